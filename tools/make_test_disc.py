#!/usr/bin/env python3
"""Builds a test disc holding given files, as an ISO9660 image, a .cue/.bin pair and a CHD.

The ISO9660 image is made with xorriso; the .bin holds the same sectors as MODE2/2352 (form 1
sectors with sync, header and subheader), described by a one-track .cue sheet; the .chd is
made from that sheet with chdman.

Usage:
  make_test_disc.py --out-dir DIR --name NAME [--file DISC_PATH=HOST_FILE ...]
                    [--system-cnf TEXT] [--formats iso,cue,chd]

DISC_PATH is the file's path on the disc (upper case, '/' between directories). --system-cnf
writes SYSTEM.CNF with TEXT (use \\n for line ends; they are written as CR LF).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

USER = 2048
RAW = 2352
SYNC = bytes([0x00] + [0xFF] * 10 + [0x00])
FORM1_DATA = 0x08


def bcd(value):
    return (value // 10) << 4 | (value % 10)


def raw_sector(lba, user):
    absolute = lba + 150
    header = bytes([bcd(absolute // (75 * 60)), bcd(absolute // 75 % 60), bcd(absolute % 75), 2])
    subheader = bytes([0, 0, FORM1_DATA, 0] * 2)
    return SYNC + header + subheader + user + bytes(RAW - 24 - USER)


def to_mode2(iso):
    return b"".join(raw_sector(i // USER, iso[i:i + USER]) for i in range(0, len(iso) - USER + 1, USER))


def run(argv):
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed:\n{result.stdout}")


def make_iso(files, iso_path, rock_ridge=True):
    with tempfile.TemporaryDirectory() as root:
        for disc_path, data in files.items():
            target = os.path.join(root, *disc_path.split("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
        run(["xorriso", "-as", "mkisofs", "-quiet", "-iso-level", "1", "-V", "TESTDISC", "-sysid",
             "PLAYSTATION", *([] if rock_ridge else ["--norock"]), "-o", iso_path, root])


def build(out_dir, name, files, formats, rock_ridge=True):
    """The images; without Rock Ridge the directory records are the plain ISO9660 ones (a
    console disc's: the console's CD library reads a directory's first sector only)."""
    os.makedirs(out_dir, exist_ok=True)
    iso_path = os.path.join(out_dir, name + ".iso")
    make_iso(files, iso_path, rock_ridge)
    outputs = {"iso": iso_path}
    if "cue" in formats or "chd" in formats:
        bin_path = os.path.join(out_dir, name + ".bin")
        cue_path = os.path.join(out_dir, name + ".cue")
        with open(iso_path, "rb") as f:
            iso = f.read()
        with open(bin_path, "wb") as f:
            f.write(to_mode2(iso))
        with open(cue_path, "w", newline="\r\n") as f:
            f.write(f'FILE "{name}.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
        outputs["cue"] = cue_path
        if "chd" in formats:
            chd_path = os.path.join(out_dir, name + ".chd")
            run(["chdman", "createcd", "-f", "-i", cue_path, "-o", chd_path])
            outputs["chd"] = chd_path
    if "iso" not in formats:
        os.remove(iso_path)
        del outputs["iso"]
    return outputs


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--name", required=True, help="base name of the image files")
    parser.add_argument("--file", action="append", default=[], help="DISC_PATH=HOST_FILE")
    parser.add_argument("--system-cnf", help="text of SYSTEM.CNF (\\n for line ends)")
    parser.add_argument("--formats", default="iso,cue,chd", help="comma-separated: iso, cue, chd")
    args = parser.parse_args(argv)
    formats = set(filter(None, args.formats.split(",")))
    if not formats <= {"iso", "cue", "chd"}:
        parser.error("formats are iso, cue and chd")
    files = {}
    try:
        for item in args.file:
            disc_path, sep, host = item.partition("=")
            if not sep or not disc_path or not host:
                parser.error(f"--file wants DISC_PATH=HOST_FILE, got {item!r}")
            with open(host, "rb") as f:
                files[disc_path.upper()] = f.read()
        if args.system_cnf is not None:
            files["SYSTEM.CNF"] = args.system_cnf.replace("\\n", "\r\n").encode("latin-1")
        for path in build(args.out_dir, args.name, files, formats).values():
            print(path)
    except (OSError, RuntimeError) as error:
        print(f"make_test_disc.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if shutil.which("xorriso") is None:
        print("make_test_disc.py: xorriso is not installed (scripts/setup installs it)", file=sys.stderr)
        sys.exit(1)
    sys.exit(main(sys.argv[1:]))
