#!/usr/bin/env python3
"""Builds the mod packages the system tests install beside the program for the synthetic game.

Usage:
  make_mod_packages.py --game-dir DIR --mods DIR --case good|missing|collide

DIR of --game-dir is a folder written by make_game_disc.py (MAIN.EXE, game.iso). The packages
go to MODS/packages/<id>/<version>/ and the selections to MODS/state.toml:

- test.exe-patch: a main_exe patch of the start-up's stack-reserve word, its value taken from
  an integer option (the selection sets 0x10000 instead of 0x8000);
- test.disc-patch: a disc_user patch of the first pixel bytes of TTL.TIM (the start-up image);
- test.overlay: a disc_user overlay of LOGO.TIM's first pixel row, with the stock bytes'
  fingerprint;
- test.derived: a legacy package whose derived disc (a VCDIFF delta made with xdelta3) changes
  LOGO.TIM's second pixel row;
- psx.enhancement.cd-speed, psx.enhancement.fast-loading, psx.enhancement.pgxp and test.bezel:
  the built-in plugins with the options they read;
- test.needs (depends on test.absent, which is not installed) and test.rival (patches the
  stack-reserve word too), selected only by the missing and collide cases.

The case picks the selections. MODS/expect.txt holds what the runs must see, one "key value"
a line: the VRAM rows (as the debug server's vram_peek prints them), the heap size the
start-up hands to the BIOS, the derived image's size.
"""

import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys

USER = 2048
GAME_ID = "MAIN.EXE"
LOAD, HEADER = 0x80010000, 0x800
STACK_RESERVE = 0x800733A8
RESERVE = 0x10000
RAM_TOP_HEAP = 0x001FFF00 - 0x000A0828  # the heap size is this less the stack reserve
PIXELS = 0x40                           # a 4-bit TIM's first pixel byte (one 16-colour palette)
ROW = 32                                # bytes of one 64-pixel row

PACKAGES = ("test.exe-patch", "test.disc-patch", "test.overlay", "test.derived", "psx.enhancement.cd-speed",
            "psx.enhancement.fast-loading", "psx.enhancement.pgxp", "test.bezel", "test.needs", "test.rival")


def sha(data):
    return hashlib.sha256(data).hexdigest()


def root_files(iso):
    """The root directory's files: name -> (LBA, size)."""
    pvd = iso[16 * USER:17 * USER]
    lba, size = struct.unpack_from("<I", pvd, 156 + 2)[0], struct.unpack_from("<I", pvd, 156 + 10)[0]
    files = {}
    for sector in range(lba, lba + (size + USER - 1) // USER):
        block = iso[sector * USER:(sector + 1) * USER]
        pos = 0
        while pos < USER and block[pos]:
            length = block[pos]
            extent = struct.unpack_from("<I", block, pos + 2)[0]
            data_size = struct.unpack_from("<I", block, pos + 10)[0]
            name = block[pos + 33:pos + 33 + block[pos + 32]].decode("latin-1").split(";")[0]
            files[name] = (extent, data_size)
            pos += length
    return files


def vram_row(pixels):
    """vram_peek's text of 16 halfwords."""
    return "".join(f"{pixels[2 * i + 1]:02x}{pixels[2 * i]:02x}" for i in range(16))


def header(package_id, version="1.0.0", format_version=5, name=None, disc_sha=None, exe_sha=None):
    text = (f"format_version = {format_version}\nid = \"{package_id}\"\nversion = \"{version}\"\n"
            f"name = \"{name or package_id}\"\n\n[[target]]\ngame_id = \"{GAME_ID}\"\n")
    if exe_sha:
        text += f"exe_sha256 = \"{exe_sha}\"\n"
    if disc_sha:
        text += f"disc_sha256 = \"{disc_sha}\"\n"
    return text


def feature(feature_id, extra=""):
    return f"\n[[feature]]\nid = \"{feature_id}\"\nname = \"{feature_id}\"\n{extra}"


def write_package(mods, package_id, manifest, files=None, version="1.0.0"):
    folder = os.path.join(mods, "packages", package_id, version)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "manifest.toml"), "w") as f:
        f.write(manifest)
    for name, data in (files or {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def changed(data):
    return bytes((b ^ 0x5A) or 0x11 for b in data)


def packages(mods, game_dir, work):
    exe = open(os.path.join(game_dir, "MAIN.EXE"), "rb").read()
    iso = open(os.path.join(game_dir, "game.iso"), "rb").read()
    files = root_files(iso)
    reserve_at = HEADER + STACK_RESERVE - LOAD
    stock_reserve = exe[reserve_at:reserve_at + 4]
    expect = {"heap_size": f"{RAM_TOP_HEAP - RESERVE:08x}", "stock_heap_size":
              f"{RAM_TOP_HEAP - struct.unpack('<I', stock_reserve)[0]:08x}"}

    write_package(mods, "test.exe-patch", header("test.exe-patch", exe_sha=sha(exe)) + feature("heap") +
                  "\n[[option]]\nfeature = \"heap\"\nid = \"reserve\"\nlabel = \"Stack reserve\"\n"
                  "type = \"integer\"\nmin = 4096\nmax = 1048576\nstep = 4096\ndefault = 32768\n"
                  f"\n[[patch]]\nfeature = \"heap\"\ntarget = \"main_exe\"\naddress = {STACK_RESERVE}\n"
                  f"expected = \"{stock_reserve.hex()}\"\n"
                  "replace_from = { option = \"reserve\", encoding = \"u32le\" }\n")
    write_package(mods, "test.rival", header("test.rival") + feature("heap") +
                  f"\n[[patch]]\nfeature = \"heap\"\ntarget = \"main_exe\"\naddress = {STACK_RESERVE}\n"
                  f"expected = \"{stock_reserve.hex()}\"\nreplace = \"00c00000\"\n")

    ttl_lba, _ = files["TTL.TIM"]
    ttl_at = ttl_lba * USER + PIXELS
    ttl_stock = iso[ttl_at:ttl_at + ROW]
    ttl_new = changed(ttl_stock[:4])
    # Two versions: the store uses the higher (1.10.0 sorts before 1.9.0 as text); the older one's
    # guard would refuse the disc. The patch applies while its switch is on.
    for version, guard in (("1.10.0", ttl_stock[:4]), ("1.9.0", changed(ttl_stock[:4]))):
        write_package(mods, "test.disc-patch", header("test.disc-patch", version) + feature("image") +
                      "\n[[option]]\nfeature = \"image\"\nid = \"on\"\nlabel = \"On\"\ntype = \"boolean\"\n"
                      "default = \"true\"\n"
                      f"\n[[patch]]\nfeature = \"image\"\ntarget = \"disc_user\"\noffset = {ttl_at}\n"
                      f"expected = \"{guard.hex()}\"\nreplace = \"{ttl_new.hex()}\"\n"
                      "when_option = \"on\"\nwhen_value = \"true\"\n", version=version)
    expect["startup_row"] = vram_row(ttl_new + ttl_stock[4:])
    expect["startup_stock_row"] = vram_row(ttl_stock)

    logo_lba, _ = files["LOGO.TIM"]
    logo_at = logo_lba * USER + PIXELS
    logo_stock = iso[logo_at:logo_at + 2 * ROW]
    payload = changed(logo_stock[:ROW])
    disc_sha = sha(iso)
    write_package(mods, "test.overlay", header("test.overlay", disc_sha=disc_sha) +
                  "\n[[dependency]]\nid = \"test.disc-patch\"\nversion = \">=1.10.0\"\n" + feature("logo") +
                  f"\n[[overlay]]\nfeature = \"logo\"\ntarget = \"disc_user\"\noffset = {logo_at}\n"
                  f"file = \"row.bin\"\nsha256 = \"{sha(payload)}\"\nexpected_sha256 = \"{sha(logo_stock[:ROW])}\"\n",
                  {"row.bin": payload})
    expect["logo_row0"] = vram_row(payload)
    expect["logo_stock_row0"] = vram_row(logo_stock[:ROW])

    # The derived image: the stock image with LOGO.TIM's second pixel row changed.
    derived = bytearray(iso)
    derived[logo_at + ROW:logo_at + 2 * ROW] = changed(logo_stock[ROW:])[::-1]
    derived_path = os.path.join(work, "derived.iso")
    delta_path = os.path.join(work, "disc.vcdiff")
    with open(derived_path, "wb") as f:
        f.write(derived)
    subprocess.run(["xdelta3", "-e", "-f", "-s", os.path.join(game_dir, "game.iso"), derived_path, delta_path],
                   check=True)
    delta = open(delta_path, "rb").read()
    write_package(mods, "test.derived", header("test.derived", format_version=1) +
                  f"\n[[derived_disc]]\npatch = \"disc.vcdiff\"\npatch_sha256 = \"{sha(delta)}\"\n"
                  f"output_size = {len(derived)}\noutput_sha256 = \"{sha(bytes(derived))}\"\n",
                  {"disc.vcdiff": delta})
    expect["logo_row1"] = vram_row(derived[logo_at + ROW:logo_at + 2 * ROW])
    expect["logo_stock_row1"] = vram_row(logo_stock[ROW:])
    expect["derived_size"] = str(len(derived))

    number = "type = \"integer\"\nmin = 1\nmax = 16\ndefault = 4\n"
    write_package(mods, "psx.enhancement.cd-speed", header("psx.enhancement.cd-speed") + feature("cd-speed") +
                  f"\n[[option]]\nfeature = \"cd-speed\"\nid = \"multiplier\"\nlabel = \"Divisor\"\n{number}"
                  "\n[[option]]\nfeature = \"cd-speed\"\nid = \"instant\"\nlabel = \"Instant\"\n"
                  "type = \"boolean\"\ndefault = \"false\"\n"
                  "\n[[plugin]]\nfeature = \"cd-speed\"\nid = \"psx.cd-speed\"\n")
    write_package(mods, "psx.enhancement.fast-loading",
                  header("psx.enhancement.fast-loading") + feature("fast-loading") +
                  f"\n[[option]]\nfeature = \"fast-loading\"\nid = \"multiplier\"\nlabel = \"Multiplier\"\n{number}"
                  "\n[[plugin]]\nfeature = \"fast-loading\"\nid = \"psx.fast-loading\"\n")
    write_package(mods, "psx.enhancement.pgxp", header("psx.enhancement.pgxp") + feature("pgxp") +
                  "\n[[option]]\nfeature = \"pgxp\"\nid = \"cpu_mode\"\nlabel = \"CPU mode\"\n"
                  "type = \"boolean\"\ndefault = \"true\"\n"
                  "\n[[plugin]]\nfeature = \"pgxp\"\nid = \"psx.pgxp\"\n")
    write_package(mods, "test.bezel", header("test.bezel") + feature("frame") +
                  "\n[[resource]]\nfeature = \"frame\"\nid = \"artwork\"\nlabel = \"Artwork\"\n"
                  "\n[[plugin]]\nfeature = \"frame\"\nid = \"psx.bezel\"\n")
    write_package(mods, "test.needs", header("test.needs") + "\n[[dependency]]\nid = \"test.absent\"\n" +
                  feature("main"))
    return expect


# The selections as a user's file may hold them (a comment, integers, packages out of order);
# the program writes them back in its own form.
SELECTIONS = {
    "good": ("format_version = 2\n# chosen by hand\n\n"
             "[[feature]]\npackage_id = \"test.exe-patch\"\nid = \"heap\"\nenabled = true\n"
             f"values = {{ reserve = {RESERVE} }}\n\n"
             "[[package]]\nid = \"test.derived\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"test.disc-patch\"\nid = \"image\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"test.overlay\"\nid = \"logo\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"psx.enhancement.cd-speed\"\nid = \"cd-speed\"\nenabled = true\n"
             "values = { multiplier = 2 }\n\n"
             "[[feature]]\npackage_id = \"psx.enhancement.fast-loading\"\nid = \"fast-loading\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"psx.enhancement.pgxp\"\nid = \"pgxp\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"test.bezel\"\nid = \"frame\"\nenabled = true\n\n"
             "[[feature]]\npackage_id = \"test.rival\"\nid = \"heap\"\nenabled = false\n"),
    "missing": ("format_version = 2\n\n[[feature]]\npackage_id = \"test.needs\"\nid = \"main\"\nenabled = true\n"),
    "collide": ("format_version = 2\n\n"
                "[[feature]]\npackage_id = \"test.exe-patch\"\nid = \"heap\"\nenabled = true\n"
                f"values = {{ reserve = {RESERVE} }}\n\n"
                "[[feature]]\npackage_id = \"test.rival\"\nid = \"heap\"\nenabled = true\n"),
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--mods", required=True)
    parser.add_argument("--case", required=True, choices=sorted(SELECTIONS))
    args = parser.parse_args(argv)
    work = os.path.join(args.mods, "..", "mod-work")
    os.makedirs(work, exist_ok=True)
    shutil.rmtree(os.path.join(args.mods, "packages"), ignore_errors=True)
    shutil.rmtree(os.path.join(args.mods, "cache"), ignore_errors=True)
    expect = packages(args.mods, args.game_dir, work)
    with open(os.path.join(args.mods, "state.toml"), "w") as f:
        f.write(SELECTIONS[args.case])
    with open(os.path.join(args.mods, "expect.txt"), "w") as f:
        f.writelines(f"{key} {value}\n" for key, value in expect.items())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
