#!/usr/bin/env python3
"""Independent reader of a save-state container: checks the header and every
section, inflating compressed ones with zlib. Prints the section ids in file
order and exits non-zero on the first problem."""
import struct
import sys
import zlib

HEADER = (0x50535842, 5, None, None, 0xA4319B6F, 21, 10, 16, 0)


def main(path, bios, entry):
    data = open(path, "rb").read()
    words = struct.unpack_from("<9I", data, 0)
    want = list(HEADER)
    want[2], want[3] = bios, entry
    for i, (got, w) in enumerate(zip(words, want)):
        if got != w:
            sys.exit(f"header word {i}: {got:#x} != {w:#x}")
    off, ids = 36, []
    for _ in range(words[7]):
        sid, comp, stored = struct.unpack_from("<IIQ", data, off)
        off += 16
        payload = data[off:off + stored]
        if len(payload) != stored:
            sys.exit(f"section {sid}: truncated")
        off += stored
        if comp == 1:
            raw_len = struct.unpack_from("<I", payload, 0)[0]
            raw = zlib.decompress(payload[4:])
            if len(raw) != raw_len:
                sys.exit(f"section {sid}: inflated {len(raw)} != {raw_len}")
        elif comp != 0:
            sys.exit(f"section {sid}: compressed flag {comp}")
        ids.append(str(sid))
    if off != len(data):
        sys.exit(f"{len(data) - off} bytes after the last section")
    print(" ".join(ids))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2], 16), int(sys.argv[3], 16))
