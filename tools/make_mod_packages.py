#!/usr/bin/env python3
"""Builds the mod packages the system tests install beside the program for the synthetic game.

Usage:
  make_mod_packages.py --game-dir DIR --mods DIR --case good|missing|collide|derived
                       [--derived-source NAME]

DIR of --game-dir is a folder written by make_game_disc.py with the formats iso and cue
(MAIN.EXE, game.iso, game.bin). The packages go to MODS/packages/<id>/<version>/ and the
selections to MODS/state.toml; the run's own files (the delta's source and result, the bezel
artwork) to MODS/../mod-work:

- test.exe-patch: a main_exe patch of the start-up's stack-reserve word, its value taken from
  an integer option (the selection sets 0x10000 instead of 0x8000), with constraints;
- test.disc-patch, versions 1.9.0 and 1.10.0: a disc_user patch of the first pixel bytes of
  TTL.TIM (the start-up image), in sparse fields, under conditions;
- test.overlay: a disc_user overlay of LOGO.TIM's first pixel row, with the stock bytes'
  fingerprint;
- test.derived: a legacy package whose derived disc (a VCDIFF delta made with xdelta3 against
  the raw image, or against the file --derived-source names in DIR, such as the data track's
  file of a cue sheet with one file per track) changes LOGO.TIM's second pixel row;
- psx.enhancement.cd-speed, psx.enhancement.fast-loading, psx.enhancement.pgxp and test.bezel:
  the built-in plugins with the options and the resource they read;
- test.needs (depends on test.absent, which is not installed) and test.rival (patches the
  stack-reserve word too), selected only by the missing and collide cases.

The case picks the selections; "derived" selects test.derived alone. MODS/expect.txt holds what
the runs must see, one "key value" a line: the VRAM rows (as the debug server's vram_peek prints
them), the heap size the start-up hands to the BIOS, the derived image's size (the image itself
is MODS/../mod-work/derived.bin).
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


RAW = 2352
RAW_USER = 24  # the user data's place in a raw Mode 2 Form 1 sector


def packages(mods, game_dir, work, derived_source):
    exe = open(os.path.join(game_dir, "MAIN.EXE"), "rb").read()
    iso = open(os.path.join(game_dir, "game.iso"), "rb").read()
    # The packages are made for the raw image of the cue sheet (a CHD of it has the same
    # fingerprint), or for its data track's file; disc_user offsets count user data, as in the
    # ISO image.
    source_path = os.path.join(game_dir, derived_source)
    raw = open(source_path, "rb").read()
    files = root_files(iso)
    reserve_at = HEADER + STACK_RESERVE - LOAD
    stock_reserve = exe[reserve_at:reserve_at + 4]
    expect = {"heap_size": f"{RAM_TOP_HEAP - RESERVE:08x}"}

    # The executable patch: its value from an option, bounded below by another option; the
    # feature needs the package's second feature, on by default.
    write_package(mods, "test.exe-patch", header("test.exe-patch", exe_sha=sha(exe)) +
                  "author = \"Tester\"\ndescription = \"A smaller heap\"\nlicense = \"MIT\"\n"
                  "source_url = \"https://example.invalid/heap\"\n"
                  "\n[[author_link]]\nname = \"Home\"\nurl = \"https://example.invalid\"\n" +
                  feature("heap", "group = \"Memory\"\n") + feature("extra", "default_enabled = true\n") +
                  "\n[[option]]\nfeature = \"heap\"\nid = \"reserve\"\nlabel = \"Stack reserve\"\n"
                  "type = \"integer\"\nmin = 4096\nmax = 1048576\nstep = 4096\ndefault = 32768\n"
                  "\n[[option]]\nfeature = \"heap\"\nid = \"floor\"\nlabel = \"Floor\"\n"
                  "type = \"integer\"\nmin = 0\nmax = 1048576\ndefault = 4096\n"
                  "\n[[constraint]]\nfeature = \"heap\"\nkind = \"ordered_integer\"\ndirection = \"nondecreasing\"\n"
                  "options = [\"floor\", \"reserve\"]\n"
                  "\n[[constraint]]\nfeature = \"heap\"\nkind = \"requires_feature\"\nrequires_feature = \"extra\"\n"
                  f"\n[[patch]]\nfeature = \"heap\"\ntarget = \"main_exe\"\naddress = {STACK_RESERVE}\n"
                  f"expected = \"{stock_reserve.hex()}\"\n"
                  "replace_from = { option = \"reserve\", encoding = \"u32le\", omit_when_default = true }\n")
    write_package(mods, "test.rival", header("test.rival") + feature("heap") +
                  f"\n[[patch]]\nfeature = \"heap\"\ntarget = \"main_exe\"\naddress = {STACK_RESERVE}\n"
                  f"expected = \"{stock_reserve.hex()}\"\nreplace = \"00c00000\"\n")

    # The disc patch: three literal bytes and one from an option, while a switch is on and the
    # option is above 0. Two versions: the store uses the higher (1.10.0 sorts before 1.9.0 as
    # text); the older one's guard would refuse the disc.
    ttl_lba, _ = files["TTL.TIM"]
    ttl_at = ttl_lba * USER + PIXELS
    ttl_stock = iso[ttl_at:ttl_at + ROW]
    ttl_new = changed(ttl_stock[:3]) + bytes([SHADE])
    for version, guard in (("1.10.0", ttl_stock[:4]), ("1.9.0", changed(ttl_stock[:4]))):
        write_package(mods, "test.disc-patch", header("test.disc-patch", version) + feature("image") +
                      "\n[[option]]\nfeature = \"image\"\nid = \"on\"\nlabel = \"On\"\ntype = \"boolean\"\n"
                      "default = \"true\"\n"
                      "\n[[option]]\nfeature = \"image\"\nid = \"shade\"\nlabel = \"Shade\"\ntype = \"integer\"\n"
                      "min = 0\nmax = 255\ndefault = 0\n"
                      f"\n[[patch]]\nfeature = \"image\"\ntarget = \"disc_user\"\noffset = {ttl_at}\n"
                      f"expected = \"{guard.hex()}\"\n"
                      f"fields = [{{ offset = 0, replace = \"{ttl_new[:3].hex()}\" }},"
                      " { offset = 3, option = \"shade\", encoding = \"u8\" }]\n"
                      "when = { on = \"true\" }\n"
                      "when_integer = { option = \"shade\", op = \"gt\", value = 0 }\n", version=version)
    expect["startup_row"] = vram_row(ttl_new + ttl_stock[4:])

    # The overlay, over the stock bytes it names, while the disc patch's feature is on.
    logo_lba, _ = files["LOGO.TIM"]
    logo_at = logo_lba * USER + PIXELS
    logo_stock = iso[logo_at:logo_at + 2 * ROW]
    payload = changed(logo_stock[:ROW])
    write_package(mods, "test.overlay", header("test.overlay", disc_sha=sha(raw)) +
                  "\n[[dependency]]\nid = \"test.disc-patch\"\nversion = \">=1.10.0\"\n" + feature("logo") +
                  f"\n[[overlay]]\nfeature = \"logo\"\ntarget = \"disc_user\"\noffset = {logo_at}\n"
                  f"file = \"row.bin\"\nsha256 = \"{sha(payload)}\"\nexpected_sha256 = \"{sha(logo_stock[:ROW])}\"\n"
                  "when_feature = { package = \"test.disc-patch\", feature = \"image\", enabled = true }\n",
                  {"row.bin": payload})
    expect["logo_row0"] = vram_row(payload)

    # The derived image: the raw image with LOGO.TIM's second pixel row changed.
    derived = bytearray(raw)
    second_row = changed(logo_stock[ROW:])[::-1]
    at = (logo_at + ROW) // USER * RAW + RAW_USER + (logo_at + ROW) % USER
    derived[at:at + ROW] = second_row
    derived_path = os.path.join(work, "derived.bin")
    delta_path = os.path.join(work, "disc.vcdiff")
    with open(derived_path, "wb") as f:
        f.write(derived)
    subprocess.run(["xdelta3", "-e", "-f", "-s", source_path, derived_path, delta_path], check=True)
    delta = open(delta_path, "rb").read()
    write_package(mods, "test.derived", header("test.derived", format_version=1) +
                  f"\n[[derived_disc]]\npatch = \"disc.vcdiff\"\npatch_sha256 = \"{sha(delta)}\"\n"
                  f"output_size = {len(derived)}\noutput_sha256 = \"{sha(bytes(derived))}\"\n",
                  {"disc.vcdiff": delta})
    expect["logo_row1"] = vram_row(second_row)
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
    # The bezel's artwork is a resource the selection names; a caption and a width with a dotted
    # id show how the selections file writes such values.
    write_package(mods, "test.bezel", header("test.bezel") + feature("frame") +
                  "\n[[resource]]\nfeature = \"frame\"\nid = \"artwork\"\nlabel = \"Artwork\"\nformat = \"file\"\n"
                  "required = true\n"
                  "\n[[option]]\nfeature = \"frame\"\nid = \"caption\"\nlabel = \"Caption\"\ntype = \"choice\"\n"
                  "default = \"plain\"\nchoice = [{ value = \"plain\", label = \"Plain\" },"
                  " { value = 'say \"hi\" \\ bye', label = \"Quoted\" }]\n"
                  "\n[[option]]\nfeature = \"frame\"\nid = \"edge.width\"\nlabel = \"Edge\"\n" + number +
                  "\n[[plugin]]\nfeature = \"frame\"\nid = \"psx.bezel\"\n")
    with open(os.path.join(work, "art.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
    write_package(mods, "test.needs", header("test.needs") + "\n[[dependency]]\nid = \"test.absent\"\n" +
                  feature("main"))
    return expect


SHADE = 0x44


def selections(case, work):
    """The selections as a user's file may hold them (a comment, integers, packages out of
    order); the program writes them back in its own form."""
    art = os.path.abspath(os.path.join(work, "art.png"))
    heap = ("[[feature]]\npackage_id = \"test.exe-patch\"\nid = \"heap\"\nenabled = true\n"
            f"values = {{ reserve = {RESERVE} }}\n\n")
    if case == "missing":
        return ("format_version = 2\n\n" + heap +
                "[[feature]]\npackage_id = \"test.exe-patch\"\nid = \"extra\"\nenabled = false\n\n"
                "[[feature]]\npackage_id = \"test.needs\"\nid = \"main\"\nenabled = true\n")
    if case == "collide":
        return ("format_version = 2\n\n" + heap +
                "[[feature]]\npackage_id = \"test.rival\"\nid = \"heap\"\nenabled = true\n")
    if case == "derived":
        return "format_version = 2\n\n[[package]]\nid = \"test.derived\"\nenabled = true\n"
    return ("format_version = 2\n# chosen by hand\n\n" + heap +
            "[[package]]\nid = \"test.derived\"\nenabled = true\n\n"
            "[[feature]]\npackage_id = \"test.disc-patch\"\nid = \"image\"\nenabled = true\n"
            f"values = {{ shade = {SHADE} }}\n\n"
            "[[feature]]\npackage_id = \"test.overlay\"\nid = \"logo\"\nenabled = true\n\n"
            "[[feature]]\npackage_id = \"psx.enhancement.cd-speed\"\nid = \"cd-speed\"\nenabled = true\n"
            "values = { multiplier = 2 }\n\n"
            "[[feature]]\npackage_id = \"psx.enhancement.fast-loading\"\nid = \"fast-loading\"\nenabled = true\n\n"
            "[[feature]]\npackage_id = \"psx.enhancement.pgxp\"\nid = \"pgxp\"\nenabled = true\n\n"
            "[[feature]]\npackage_id = \"test.bezel\"\nid = \"frame\"\nenabled = true\n"
            "values = { caption = 'say \"hi\" \\ bye', \"edge.width\" = 3 }\n"
            f"resources = {{ artwork = '{art}' }}\n\n"
            "[[feature]]\npackage_id = \"test.rival\"\nid = \"heap\"\nenabled = false\n")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--mods", required=True)
    parser.add_argument("--case", required=True, choices=["good", "missing", "collide", "derived"])
    parser.add_argument("--derived-source", default="game.bin",
                        help="the file in the game folder the derived disc's delta is made against")
    args = parser.parse_args(argv)
    work = os.path.abspath(os.path.join(args.mods, "..", "mod-work"))
    os.makedirs(work, exist_ok=True)
    shutil.rmtree(os.path.join(args.mods, "packages"), ignore_errors=True)
    shutil.rmtree(os.path.join(args.mods, "cache"), ignore_errors=True)
    expect = packages(args.mods, args.game_dir, work, args.derived_source)
    with open(os.path.join(args.mods, "state.toml"), "w") as f:
        f.write(selections(args.case, work))
    with open(os.path.join(args.mods, "expect.txt"), "w") as f:
        f.writelines(f"{key} {value}\n" for key, value in expect.items())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
