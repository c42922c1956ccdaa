#!/usr/bin/python3
"""SMTP server of the tests, on aiosmtpd, listening on loopback.

    smtp_server.py serve MAILDIR [--starttls CERT KEY] [--smtps CERT KEY] [--auth USER PASSWORD]
        Prints "PORT n" once it listens and runs until its standard input closes. Every message it
        accepts becomes MAILDIR/NNN.eml (the bytes received) and MAILDIR/NNN.json (envelope and
        the message decoded by Python's email package). Receivers steer it by their local part:
          reject550@...  the RCPT is refused with 550
          busy421@...    the RCPT is answered 421
          full452@...    the DATA is refused with 452 after the message was received
          reset@...      the connection is reset after the first line of DATA
          stall@...      the DATA is received and never answered
    smtp_server.py decode FILE
        Prints the decoded JSON of one .eml file.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import struct
import sys
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def decode(raw: bytes) -> dict:
    message = email.message_from_bytes(raw, policy=email.policy.default)
    out = {
        "subject": str(message["subject"] or ""),
        "from": str(message["from"] or ""),
        "to": str(message["to"] or ""),
        "content_type": message.get_content_type(),
        "body": None,
        "attachments": [],
    }
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True)
        if part.get_content_disposition() == "attachment":
            out["attachments"].append({
                "name": part.get_filename(),
                "type": part.get_content_type(),
                "data": base64.b64encode(payload).decode("ascii"),
            })
        elif part.get_content_type() == "text/plain" and out["body"] is None:
            out["body"] = payload.decode(part.get_content_charset() or "ascii")
    return out


def local_part(address: str) -> str:
    return address.split("@")[0].lower()


class Handler:
    def __init__(self, maildir: str):
        self.maildir = maildir
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if local_part(address) == "reject550":
            return f"550 5.1.1 <{address}>: Recipient address rejected: User unknown"
        if local_part(address) == "busy421":
            return "421 4.3.2 Service not available, closing transmission channel"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 Ok"

    async def handle_DATA(self, server, session, envelope):
        if any(local_part(r) == "full452" for r in envelope.rcpt_tos):
            return "452 4.3.1 Insufficient system storage"
        if any(local_part(r) == "stall" for r in envelope.rcpt_tos):
            await asyncio.Event().wait()
        self.count += 1
        base = os.path.join(self.maildir, "%03d" % self.count)
        raw = envelope.original_content
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None or server.transport.get_extra_info("sslcontext") is not None,
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            "message": decode(raw),
        }
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(base + ".tmp", base + ".json")
        return "250 2.0.0 Ok: queued as %d" % self.count


class TestSMTP(SMTP):
    async def smtp_DATA(self, arg):
        if any(local_part(r) == "reset" for r in self.envelope.rcpt_tos):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.readuntil(b"\r\n")
            sock = self.transport.get_extra_info("socket")
            # Linger 0: the close sends a reset, not an orderly end.
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.transport.abort()
            self._reader._buffer.clear()  # the rest of the message is no command
            return
        await super().smtp_DATA(arg)


def tls_context(cert: str, key: str) -> ssl.SSLContext:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def serve(args) -> None:
    # Refused handshakes and logins are what the tests make happen: keep them out of the test output.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore")
    handler = Handler(args.maildir)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and args.auth is not None
              and auth_data.login == args.auth[0].encode() and auth_data.password == args.auth[1].encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    def factory():
        options = dict(hostname="mail.test", loop=loop, auth_require_tls=False)
        if args.starttls:
            options.update(tls_context=tls_context(*args.starttls), require_starttls=True)
        if args.auth:
            options.update(authenticator=authenticator, auth_required=True)
        return TestSMTP(handler, **options)

    implicit = tls_context(*args.smtps) if args.smtps else None
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0, ssl=implicit))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    def wait_for_stdin_end():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=wait_for_stdin_end, daemon=True).start()
    loop.run_forever()
    server.close()


def main() -> None:
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve")
    s.add_argument("maildir")
    s.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    s.add_argument("--smtps", nargs=2, metavar=("CERT", "KEY"))
    s.add_argument("--auth", nargs=2, metavar=("USER", "PASSWORD"))
    d = sub.add_parser("decode")
    d.add_argument("file")
    args = parser.parse_args()
    if args.command == "decode":
        with open(args.file, "rb") as f:
            json.dump(decode(f.read()), sys.stdout, ensure_ascii=False)
    else:
        serve(args)


if __name__ == "__main__":
    main()
