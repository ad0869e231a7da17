#!/usr/bin/env python3
"""Sends each line of a request file to the debug server on its own connection and checks
that every reply is one JSON object carrying the request's id (0 when it had none) and
"ok" true. A line may end in a tab and an error text: that reply must then be "ok" false
with that "error" (or "err"). Prints one line per bad reply; exits 1 when there was any."""
import json
import re
import socket
import sys


def ask(port, line):
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        s.sendall(line.encode() + b"\n")
        chunks = []
        while True:
            data = s.recv(65536)
            if not data:
                break
            chunks.append(data)
    return b"".join(chunks).decode("utf-8", "replace")


def main():
    port = int(sys.argv[1])
    bad = 0
    with open(sys.argv[2], encoding="utf-8") as f:
        requests = [l.rstrip("\n") for l in f if l.strip()]
    for entry in requests:
        req, _, want_error = entry.partition("\t")
        reply = ask(port, req)
        try:
            obj = json.loads(reply)
        except ValueError as e:
            print(f"BAD-JSON {req} -> {reply[:300]!r} ({e})")
            bad += 1
            continue
        m = re.search(r'"id":\s*(\d+)', req)
        want = int(m.group(1)) if m else 0
        if not isinstance(obj, dict) or "ok" not in obj or obj.get("id") != want:
            print(f"BAD-ENVELOPE {req} -> {reply[:300]!r}")
            bad += 1
        elif want_error and (obj["ok"] is not False or obj.get("error", obj.get("err")) != want_error):
            print(f"NOT-THE-ERROR {req} -> {reply[:300]!r} (want {want_error!r})")
            bad += 1
        elif not want_error and obj["ok"] is not True:
            print(f"NOT-OK {req} -> {reply[:300]!r}")
            bad += 1
    print(f"checked {len(requests)}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
