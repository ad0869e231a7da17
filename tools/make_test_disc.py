#!/usr/bin/env python3
"""Builds a test disc holding given files, as an ISO9660 image, a .cue/.bin pair and a CHD.

The ISO9660 image is made with xorriso; the .bin holds the same sectors as MODE2/2352 (form 1
sectors with sync, header and subheader), described by a one-track .cue sheet; the .chd is
made from that sheet with chdman.

Usage:
  make_test_disc.py --out-dir DIR --name NAME [--file DISC_PATH=HOST_FILE ...]
                    [--system-cnf TEXT] [--formats iso,cue,chd] [--no-rock-ridge]
                    [--audio-sectors N] [--audio-track WAV ...] [--track-files]

DISC_PATH is the file's path on the disc (upper case, '/' between directories). --system-cnf
writes SYSTEM.CNF with TEXT (use \\n for line ends; they are written as CR LF). A disc holding
a file that the BIOS could not find (see check_reachable) is refused. --audio-sectors adds a
second track of N audio sectors after the data to the .cue/.bin and .chd (the .iso stays one
track); its samples are a square wave of +-0x2000 on both channels. --audio-track adds an audio
track with the samples of a WAV file (after the square wave's). Tracks start on whole seconds
(tools/audio_tracks.py pads the data track and each audio track). --track-files writes the cue
form as one .bin per track, "NAME (Track NN).bin", instead of NAME.bin.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audio_tracks  # noqa: E402

USER = 2048
RAW = 2352
SYNC = bytes([0x00] + [0xFF] * 10 + [0x00])
FORM1_DATA = 0x08

# What the BIOS's CD file layer sees of a disc: the first 45 records of the path table's first
# sector, the first 40 records of a directory's first sector, at most 7 directories in a path,
# a cached file identifier of at most 15 characters (11 in the 40th record).
PATH_TABLE_RECORDS = 45
DIRECTORY_RECORDS = 40
DIRECTORY_DEPTH = 7
NAME_ROOM = 15
LAST_NAME_ROOM = 11


def bcd(value):
    return (value // 10) << 4 | (value % 10)


def raw_sector(lba, user):
    absolute = lba + 150
    header = bytes([bcd(absolute // (75 * 60)), bcd(absolute // 75 % 60), bcd(absolute % 75), 2])
    subheader = bytes([0, 0, FORM1_DATA, 0] * 2)
    return SYNC + header + subheader + user + bytes(RAW - 24 - USER)


def to_mode2(iso, replaced=None):
    """The raw sectors of an ISO image; replaced gives raw sectors of its own by LBA."""
    replaced = replaced or {}
    return b"".join(replaced.get(i // USER) or raw_sector(i // USER, iso[i:i + USER])
                    for i in range(0, len(iso) - USER + 1, USER))


def file_extent(iso, disc_path):
    """(first sector, size in bytes) of a file's directory record; None when it is not there."""
    *folders, name = disc_path.split("/")
    table = path_table(iso, False)
    number = 1
    for folder in folders:
        found = [r for r in table if r[1] == number and r[3] == folder]
        if not found:
            return None
        number = found[0][0]
    first = table[number - 1][2]
    size = le32(iso, first * USER + 10)
    for sector in range(first, first + (size + USER - 1) // USER):
        at = sector * USER
        while at < (sector + 1) * USER and iso[at] != 0:
            if iso[at + 33:at + 33 + iso[at + 32]].decode("latin-1") == name + ";1":
                return le32(iso, at + 2), le32(iso, at + 10)
            at += iso[at]
    return None


def form2_sectors(iso, streams):
    """The raw sectors of the files given as streams (disc path -> an object with `sectors`
    and `sector(index, lba)`, e.g. tools/xa_audio.py's Stream), by LBA; each file on the image
    holds exactly its stream's sectors."""
    replaced = {}
    for disc_path, stream in streams.items():
        extent = file_extent(iso, disc_path)
        if extent is None or extent[1] != stream.sectors * USER:
            raise RuntimeError(f"{disc_path}: the image's file does not hold the {stream.sectors} sectors "
                               "of its stream")
        for index in range(stream.sectors):
            replaced[extent[0] + index] = stream.sector(index, extent[0] + index)
    return replaced


def run(argv):
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed:\n{result.stdout}")


def le32(data, at):
    return int.from_bytes(data[at:at + 4], "little")


def path_table(iso, first_sector_only):
    """Path-table records as (number, parent, first sector, name), in order."""
    descriptor = 16 * USER
    start = le32(iso, descriptor + 140) * USER
    end = start + (USER if first_sector_only else le32(iso, descriptor + 132))
    records, at = [], start
    while at + 8 <= end and iso[at] != 0:
        if first_sector_only and len(records) == PATH_TABLE_RECORDS:
            break
        length = iso[at]
        records.append((len(records) + 1, int.from_bytes(iso[at + 6:at + 8], "little"), le32(iso, at + 2),
                        iso[at + 8:at + 8 + length].decode("latin-1")))
        at += 8 + length + (length & 1)
    return records


def directory_names(iso, first, size):
    """All file identifiers of the directory whose extent starts at sector first."""
    names = []
    for sector in range(first, first + (size + USER - 1) // USER):
        at = sector * USER
        while at < (sector + 1) * USER and iso[at] != 0:
            names.append(iso[at + 33:at + 33 + iso[at + 32]].decode("latin-1"))
            at += iso[at]
    return names


def cached_names(iso, first):
    """The identifiers the BIOS caches of the directory at sector first."""
    names, at, end = [], first * USER, (first + 1) * USER
    while len(names) < DIRECTORY_RECORDS and iso[at] != 0:
        names.append(iso[at + 33:at + 33 + iso[at + 32]].decode("latin-1"))
        at += iso[at]
        if at >= end:
            break
    return names


def check_reachable(iso, disc_paths):
    """Raises RuntimeError naming the limit when the BIOS could not find one of the files."""
    cached_table, table = path_table(iso, True), path_table(iso, False)
    problems = []
    for disc_path in sorted(disc_paths):
        *folders, name = disc_path.split("/")
        if len(folders) > DIRECTORY_DEPTH:
            problems.append(f"{disc_path}: more than {DIRECTORY_DEPTH} directories in its path (the BIOS "
                            f"follows at most {DIRECTORY_DEPTH})")
            continue
        number = 1
        for folder in folders:
            found = [r for r in cached_table if r[1] == number and r[3] == folder]
            if not found:
                if any(r[1] == number and r[3] == folder for r in table):
                    problems.append(f"{disc_path}: directory {folder} lies past the first {PATH_TABLE_RECORDS} "
                                    "records of the path table's first sector, all the BIOS reads of it")
                break
            number = found[0][0]
        else:
            first = table[number - 1][2]
            size = le32(iso, first * USER + 10)
            identifier = name + ";1"
            if identifier not in directory_names(iso, first, size):
                continue  # not on the disc under this name: no limit of the BIOS
            cached = cached_names(iso, first)
            where = "/".join(folders) or "the root directory"
            if identifier not in cached:
                problems.append(f"{disc_path}: its record lies past the first {DIRECTORY_RECORDS} records of the "
                                f"first sector of {where}, all the BIOS reads of a directory ({len(cached)} "
                                "records there)")
            elif len(identifier) > (LAST_NAME_ROOM if cached.index(identifier) == DIRECTORY_RECORDS - 1
                                    else NAME_ROOM):
                problems.append(f"{disc_path}: identifier {identifier} is longer than the BIOS keeps of "
                                f"record {cached.index(identifier) + 1} of {where}")
    if problems:
        raise RuntimeError("the BIOS could not find these files on the disc:\n  " + "\n  ".join(problems))


def make_iso(files, iso_path, rock_ridge=True, bios_files=None):
    with tempfile.TemporaryDirectory() as root:
        for disc_path, data in files.items():
            target = os.path.join(root, *disc_path.split("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
        run(["xorriso", "-as", "mkisofs", "-quiet", "-iso-level", "1", "-V", "TESTDISC", "-sysid",
             "PLAYSTATION", *([] if rock_ridge else ["--norock"]), "-o", iso_path, root])
    with open(iso_path, "rb") as f:
        iso = f.read()
    try:
        check_reachable(iso, files if bios_files is None else bios_files)
    except RuntimeError:
        os.remove(iso_path)
        raise


def audio_sectors(count):
    """count raw 2352-byte audio sectors: 16-bit little-endian pairs, a square wave (period 84
    frames) of amplitude 0x2000 on both channels."""
    frames = bytearray()
    for i in range(2352 // 4):
        value = 0x2000 if (i // 42) % 2 == 0 else -0x2000
        frames += struct.pack("<hh", value, value)
    return bytes(frames) * count


def build(out_dir, name, files, formats, rock_ridge=True, bios_files=None, audio=0, tracks=(), per_track=False,
          streams=None):
    """The images; without Rock Ridge the directory records are the plain ISO9660 ones (a
    console disc's: the console's CD library reads a directory's first sector only). bios_files
    names the files the BIOS itself opens (all of them when None); the others a game finds with
    its own library. audio adds a square-wave track of that many sectors, tracks more audio
    tracks (PCM bytes each, tools/audio_tracks.py) to the cue and CHD forms; per_track writes
    the cue form with one file per track. streams (see form2_sectors) gives the raw forms'
    sectors of files that only they can hold (Form 2 audio); the ISO image keeps the files' own
    bytes there."""
    os.makedirs(out_dir, exist_ok=True)
    iso_path = os.path.join(out_dir, name + ".iso")
    make_iso(files, iso_path, rock_ridge, bios_files)
    outputs = {"iso": iso_path}
    all_tracks = ([audio_sectors(audio)] if audio else []) + list(tracks)
    if "cue" in formats or "chd" in formats:
        with open(iso_path, "rb") as f:
            iso = f.read()
        form2 = form2_sectors(iso, streams or {})
        if all_tracks:
            iso += bytes(USER * audio_tracks.data_padding(len(iso) // USER))
        cue_path = audio_tracks.write_cue(out_dir, name, to_mode2(iso, form2), all_tracks, per_track)
        outputs["cue"] = cue_path
        if "chd" in formats:
            outputs["chd"] = audio_tracks.write_chd(cue_path, os.path.join(out_dir, name + ".chd"))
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
    parser.add_argument("--no-rock-ridge", action="store_true", help="plain ISO9660 directory records")
    parser.add_argument("--audio-sectors", type=int, default=0, help="a second, audio track of N sectors")
    parser.add_argument("--audio-track", action="append", default=[], metavar="WAV",
                        help="an audio track from a WAV file (16-bit, 44,100 Hz); repeatable, in track order")
    parser.add_argument("--track-files", action="store_true", help="the cue form with one file per track")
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
        tracks = [audio_tracks.read_wav(path) for path in args.audio_track]
        for path in build(args.out_dir, args.name, files, formats, not args.no_rock_ridge, None, args.audio_sectors,
                          tracks, args.track_files).values():
            print(path)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"make_test_disc.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if shutil.which("xorriso") is None:
        print("make_test_disc.py: xorriso is not installed (scripts/setup installs it)", file=sys.stderr)
        sys.exit(1)
    sys.exit(main(sys.argv[1:]))
