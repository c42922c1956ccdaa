#!/usr/bin/python3
"""A recording stand-in for HylaFAX's sendfax, put on PATH by the fax tests.

It accepts only the argument list the fax application builds:
    -n -m [-h HOST] [-o USER] [-i IDENTIFIER] -d DIALSTRING FILE...
(without -h: the default server)
with every FILE an existing absolute path, appends what it got as one JSON line to the file named
by $SENDFAX_RECORD, and then acts as $SENDFAX_MODE says: "ok" (default) prints a request id as
sendfax does, "fail" reports a server error and exits 1, "hang" never ends on its own. With
$SENDFAX_ONLY set, the mode holds only for that dial string; other faxes go through.
"""
import json
import os
import sys
import time


def fail(why: str) -> None:
    print("sendfax stand-in: " + why, file=sys.stderr)
    sys.exit(2)


def main() -> None:
    args = sys.argv[1:]
    if args[:2] != ["-n", "-m"]:
        fail("expected -n -m first: %r" % args)
    host = "localhost"
    rest = args[2:]
    if rest and rest[0] == "-h":
        if len(rest) < 2 or rest[1].startswith("-"):
            fail("-h without a host: %r" % args)
        host = rest[1]
        rest = rest[2:]
    options = {}
    while rest and rest[0] in ("-o", "-i"):
        if len(rest) < 2 or rest[0] in options:
            fail("option %s without a value or twice: %r" % (rest[0], args))
        options[rest[0]] = rest[1]
        rest = rest[2:]
    if len(rest) < 3 or rest[0] != "-d":
        fail("expected -d DIALSTRING FILE...: %r" % args)
    files = rest[2:]
    for f in files:
        if not os.path.isabs(f) or not os.path.isfile(f):
            fail("not an existing absolute file: %r" % f)
    record = {
        "args": args,
        "pid": os.getpid(),
        "files": [{"path": f, "size": os.path.getsize(f), "head": open(f, "rb").read(4).hex()} for f in files],
    }
    with open(os.environ["SENDFAX_RECORD"], "a", encoding="utf-8") as out:
        out.write(json.dumps(record, ensure_ascii=False) + "\n")
    mode = os.environ.get("SENDFAX_MODE", "ok")
    only = os.environ.get("SENDFAX_ONLY")
    if only is not None and rest[1] != only:
        mode = "ok"
    if mode == "fail":
        print("Unable to contact server: Connection refused", file=sys.stderr)
        sys.exit(1)
    if mode == "hang":
        while True:
            time.sleep(1)
    print("request id is 42 (group id 42) for host %s (%d files)" % (host, len(files)))


if __name__ == "__main__":
    main()
