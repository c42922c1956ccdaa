#!/usr/bin/python3
# A CUPS backend that keeps each job in a folder instead of printing it: DEVICE_URI
# folder:/path writes /path/job-ID.pdf (the document as the queue received it) and
# /path/job-ID.json (job ID, user, title, copies and the job's options as CUPS passed them).
import json
import os
import shlex
import sys


def options_of(text):
    options = {}
    for item in shlex.split(text or ""):
        name, _, value = item.partition("=")
        options[name] = value if _ else "true"
    return options


def write_whole(path, data):
    temp = path + ".part"
    with open(temp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.rename(temp, path)


def main():
    if len(sys.argv) == 1:
        print('direct folder "Unknown" "Folder of print jobs"')
        return 0
    if len(sys.argv) not in (6, 7):
        print("Usage: folder job-id user title copies options [file]", file=sys.stderr)
        return 1
    job, user, title, copies, options = sys.argv[1:6]
    uri = os.environ.get("DEVICE_URI", "")
    folder = uri.partition(":")[2]
    if not folder.startswith("/"):
        print("ERROR: the device URI names no folder: " + uri, file=sys.stderr)
        return 1
    if len(sys.argv) == 7:
        with open(sys.argv[6], "rb") as f:
            data = f.read()
    else:
        data = sys.stdin.buffer.read()
    base = os.path.join(folder, "job-" + job)
    write_whole(base + ".pdf", data)
    record = {"job": int(job), "user": user, "title": title, "copies": int(copies),
              "options": options_of(options), "bytes": len(data)}
    write_whole(base + ".json", json.dumps(record).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
