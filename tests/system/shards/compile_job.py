#!/usr/bin/env python3
# Stands in for the outside overlay compile job in the system tests: finds the function at
# --entry among the executed words of the capture store (--captures, else PSX_OVERLAY_CAPTURES),
# waits for the file --go when one is named, then publishes the prebuilt --library for it in
# --tier-dir with a manifest over its --words words as captured, and prints the protocol lines.
# A store without that function, or a library already published, gives a clean run that
# publishes nothing. Options it is not given come from CORV_SHARD_<OPTION> in the environment
# (the default command names only the store, the cache and the tool chain); an --out-dir other
# than the cache the program names fails the run.
import argparse
import base64
import json
import os
import shutil
import sys
import time
import zlib


def captured_code(store, entry, words):
    with open(store) as f:
        windows = json.load(f)
    pc = "0x%08X" % entry
    for w in windows:
        base = int(w["load_addr"], 16)
        if pc in w["executed_pcs"]:
            data = base64.b64decode(w["bytes_b64"])
            return data[entry - base:entry - base + 4 * words]
    return None


def main():
    p = argparse.ArgumentParser()
    env = os.environ.get
    p.add_argument("--tier-dir", default=env("CORV_SHARD_TIER_DIR"))
    p.add_argument("--library", default=env("CORV_SHARD_LIBRARY"))
    p.add_argument("--go", default=env("CORV_SHARD_GO"))
    p.add_argument("--entry", type=lambda v: int(v, 16), default=env("CORV_SHARD_ENTRY"))
    p.add_argument("--words", type=int, default=env("CORV_SHARD_WORDS"))
    p.add_argument("--captures", default=env("PSX_OVERLAY_CAPTURES"))
    p.add_argument("--out-dir")
    a, _ = p.parse_known_args()
    if a.out_dir is not None and os.path.normpath(a.out_dir) != os.path.normpath(env("PSX_OVERLAY_CACHE_DIR", "")):
        print("--out-dir %s is not the program's cache %s" % (a.out_dir, env("PSX_OVERLAY_CACHE_DIR")), flush=True)
        return 1
    store = a.captures
    code = captured_code(store, a.entry, a.words)
    base = os.path.join(a.tier_dir, "%08X_%08X" % (a.entry & 0x1FFFF000, a.entry & 0x1FFFFFFF))
    if code is None or len(code) != 4 * a.words or os.path.exists(base + ".so"):
        print("nothing to compile in %s" % store, flush=True)
        print("PSX_SHARD_RESULT ok=0 failed=0 skipped=1", flush=True)
        return 0
    # The test writes the go file when the run is where it wants the job to publish; a job whose
    # program has ended (it was handed to init) stops waiting.
    parent = os.getppid()
    if a.go and not os.path.exists(a.go):
        print("waiting for the go file %s" % a.go, flush=True)
    while a.go and not os.path.exists(a.go):
        if os.getppid() != parent:
            print("no go file %s" % a.go, flush=True)
            return 1
        time.sleep(0.05)
    os.makedirs(a.tier_dir, exist_ok=True)
    with open(base + ".ranges", "w") as f:
        f.write("# stand-in compile job\nF %08X %08X\nR %08X %X\n" % (a.entry, zlib.crc32(code), a.entry, len(code)))
    shutil.copyfile(a.library, base + ".so.tmp")
    os.rename(base + ".so.tmp", base + ".so")
    print("PSX_SHARD_PUBLISHED " + base + ".so", flush=True)
    print("PSX_SHARD_RESULT ok=1 failed=0 skipped=0 ms=1", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
