"""The synthetic game's side-selection runs: the data the side-selection screen, its mode routine
and the hold transition read, the run-time module that sends the screen runner there, the
files of the characters and the scene the runs choose, and the two files of a sound bank the
module loads.

Used by make_game_disc.py when --screens names "select": the screen runner's module answers
with the side-selection state on every pass (game mode 2 on the first, in which each port
chooses its own side, mode 3 on the later ones, in which port 1 chooses for both; with
"select-music" mode 3 from the first pass, which also starts the music); the
screen's reset result goes to the hold transition, and its end to the match. Every datum is
(area, address, name, bytes, "given" or "choice"); every file (area, name, bytes, "given" or
"choice"). Nothing here is taken from the game.
"""

import os
import struct

import game_match

SCREEN = "select"
MODULE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_module_select.S")

# The path: the screen runner's selector 3 names its case entry of state 16, which the state
# table sends to the side-selection mode routine; its reset result 21 goes to the state entry of
# the side reset and hold transition (next 10 or 11, which go back to the screen runner), its
# normal end (9) to the match start set-up.
SELECTOR = 3
RUNNER_CASE = 0x800175BC
SELECT_STATE, RESET_STATE = 16, 21
SELECT_ENTRY, HOLD_ENTRY = 0x800190D4, 0x800190F4
FIRST_MODE, LATER_MODE = 2, 3

# The characters the runs choose for side 0 and side 1 and the scene (entries of the screen's
# lists of 10); each gets the files of the match's characters and scene. The BIOS's directory
# cache holds a directory's first 40 records, which leaves room for these few files.
SIDE0, SIDE1, SCENE = 5, 3, 2
# The name records of the 13 characters: at most 69 letters in all, so that the screen's four
# name-list copies do not overlap.
NAMES = ["ARN", "BEL", "CORA", "DUN", "ELKE", "FEO", "GUS", "HANA", "IVO", "JUNO", "KAI", "LUD", "MIRA"]

# The scene set-up's table: every scene number the screen can choose goes to the entry that
# creates nothing (the set-up's common exit).
SCENE_TABLE, SCENE_NOTHING, SCENES = 0x80010594, 0x80025984, 13

PAN_VALUE = 0x10
TABLE_INDEX = 13
# The music: the disc's second audio track (tools/game_music.py), started on the second visit,
# left a little louder than right; "select-music" starts it on the first visit, in game mode 3,
# where port 1 chooses both sides. A disc without the track (the ISO9660 form) plays its last.
MUSIC_SCREEN = "select-music"
MUSIC_TRACK, MUSIC_LEFT, MUSIC_RIGHT = 3, 0x70, 0x6F


def cstring(text):
    return text.encode("latin-1") + b"\0"


def halves(values):
    return struct.pack(f"<{len(values)}h", *values)


# The screen's fixed texts (each stored with one byte more than its letters), by address.
TEXTS = {
    0x8007BC44: "SELECT", 0x8007BC4C: "FIGHTS", 0x8007BC54: "ST", 0x8007BC58: "TIME",
    0x80011D70: "STRENGTH", 0x8007BC60: "LV", 0x8007BC64: "SOUND", 0x8007BC6C: "MONO",
    0x80011D7C: "STEREOXX", 0x8007BC74: "OFF", 0x8007BC78: "KEYS", 0x8007BC80: "ONE",
    0x8007BC84: "TW", 0x8007BC88: "SETS",
    0x8007BC18: "HUM", 0x8007BC1C: "CPU",
}
# The bottom field's two texts, letters only (they lie back to back).
FIELD_TEXTS = {0x80072FA8: "INFINITE", 0x80072FB0: "QUICK"}


def select_data(screens, game_states, runner_table):
    """The data of the side-selection runs, planted after (and so over) the common data; none
    unless screens names the side-selection screen."""
    if not chosen(screens):
        return []
    states = list(game_states)
    states[SELECT_STATE], states[RESET_STATE] = SELECT_ENTRY, HOLD_ENTRY
    runner = list(runner_table)
    runner[SELECTOR] = RUNNER_CASE
    names = b"".join(cstring(n).ljust(10, b"\0") for n in NAMES)
    data = [
        ("state-machine", 0x80010244, "select_game_state_table", words(states), "choice"),
        ("state-machine", 0x80010214, "select_runner_next_state_table", words(runner), "choice"),
        ("characters", 0x80072AE4, "select_name_records", names, "choice"),
        ("scene", SCENE_TABLE, "select_scene_table", words([SCENE_NOTHING] * SCENES), "choice"),
        ("side-select", 0x8007BC08, "select_texture_window_1", halves([0, 0, 64, 64]), "choice"),
        ("side-select", 0x8007BC10, "select_texture_window_2", halves([0, 0, 0, 0]), "choice"),
        ("side-select", 0x8007BC24, "select_row_cursor_x", halves([76, 76, 44]), "choice"),
        ("side-select", 0x8007BC2C, "select_row_cursor_y", halves([48, 72, 120]), "choice"),
        ("side-select", 0x8007BC34, "select_row_cursor_width", halves([168, 168, 240]), "choice"),
        ("side-select", 0x8007BC3C, "select_option_cursor_x", halves([160, 256]), "choice"),
        ("side-select", 0x8007BC40, "select_option_cursor_width", halves([64, 24]), "choice"),
        ("side-select", 0x8007BC90, "select_option_digits", bytes([3, 6, 9]), "choice"),
        ("side-select", 0x8007BC94, "select_fill_rectangle", halves([0, 0, 320, 224]), "choice"),
    ]
    data += [("side-select", address, f"select_text_{address:08X}", cstring(text), "choice")
             for address, text in sorted(TEXTS.items())]
    data += [("side-select", address, f"select_text_{address:08X}", text.encode("latin-1"), "choice")
             for address, text in sorted(FIELD_TEXTS.items())]
    return data


def words(values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def sound_bank_header_size(bank):
    """The bank format's header bytes: 0xA20 and 512 per program (the half at +0x12)."""
    return 0xA20 + 512 * struct.unpack_from("<H", bank, 0x12)[0]


def chosen(screens):
    return SCREEN in screens or MUSIC_SCREEN in screens


def assemble_module(screens):
    music_first = MUSIC_SCREEN in screens
    return game_match.assemble(MODULE_SOURCE, game_match.MODULE_ADDRESS, {
        "SELECTOR": SELECTOR, "FIRST_MODE": LATER_MODE if music_first else FIRST_MODE, "LATER_MODE": LATER_MODE,
        "PAN_VALUE": PAN_VALUE, "TABLE_INDEX": TABLE_INDEX, "MUSIC_PASS": 0 if music_first else 1,
        "MUSIC_TRACK": MUSIC_TRACK, "MUSIC_LEFT": MUSIC_LEFT, "MUSIC_RIGHT": MUSIC_RIGHT})


# The bank the module's first pass loads in two files, header and samples (the module names them).
# The BIOS's directory cache holds the first 40 records, so these names sort after SYSTEM.CNF.
BANK_HEADER_FILE, BANK_SAMPLE_FILE = "XSLOT.VH", "XSLOT.VB"


def select_files(screens, sound_bank):
    """The files of the side-selection runs: the module (in place of the common one) and every
    choosable character's and scene's files; none unless screens names the screen."""
    if not chosen(screens):
        return []
    pieces = game_match.PIECES
    header = sound_bank[:sound_bank_header_size(sound_bank)]
    files = [("run-time-module", game_match.MODULE_FILE, assemble_module(screens), "choice"),
             ("sound-slots", BANK_HEADER_FILE, header, "choice"),
             ("sound-slots", BANK_SAMPLE_FILE, sound_bank[len(header):], "choice")]
    for c in (SIDE0, SIDE1):
        name = lambda piece: game_match.character_file(c, pieces[piece])  # noqa: E731
        files += [("side-loading", name(0x8007BB74), game_match.character_code(c), "choice"),
                  ("side-loading", name(0x800116A8), game_match.EMPTY_SEQUENCES, "choice"),
                  ("side-loading", name(0x8007BB7C), sound_bank, "choice"),
                  ("side-loading", name(0x8001169C), game_match.character_scene(c), "choice"),
                  ("side-loading", name(0x8007BB6C), game_match.EMPTY_SCENE, "choice")]
    files += [("scene", game_match.character_file(SCENE, pieces[0x800116F0]), game_match.EMPTY_SCENE, "choice"),
              ("scene", game_match.character_file(SCENE, pieces[0x800116E4]), game_match.layer_file(), "choice")]
    return files
