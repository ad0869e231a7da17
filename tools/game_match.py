"""The synthetic game's match: the data the demonstration and the match preparation, the play
set-up, the per-side loading and the in-play frame loop read, and the disc files they load.

Used by make_game_disc.py, which plants the data in the executable and writes the files. Every
datum is (area, address, name, bytes, "given" or "choice"); every file (area, name, bytes,
"given" or "choice"). Nothing here is taken from the game.
"""

import os
import random
import struct
import subprocess
import tempfile

import game_cpu
import game_kinds
import game_music
import game_options

MODULE_ADDRESS = 0x800A4400
MODULE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_module.S")

# The match both runs play: character 11 on side 0, character 10 on side 1 (against 10 and 11 the
# start scripts come from the two start-script tables), scene 13 (a scene number the scene
# set-up creates nothing for).
SIDE0, SIDE1 = 11, 10
CHARACTERS = (SIDE0, SIDE1)
SCENE = 13
DEMONSTRATIONS = 5


def cstring(text):
    return text.encode("latin-1") + b"\0"


def words(values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


# Disc file names (the name composer): the piece P is empty, so the name of a kind served by
# one of the first twelve targets is [common piece] code code [kind pieces] [closing piece],
# with code the two characters of the code table's entry for the side's selection or the
# scene number; the last six targets give [first piece] [kind piece] [closing piece].
NAME_P = 0x8007BB60
CODE_TABLE = 0x80072E2C
CODES = 16
KIND_TABLE = 0x8001173C
PIECES = {
    0x8007BB64: "\\",            # common
    0x8007BBB8: ";1",            # closing
    0x8007BB6C: "B.DAT",         # kind 0: the character's frames (five palettes a record)
    0x8001169C: "F.DAT",         # kind 1: the character's scripts (one palette a record)
    0x800116A8: "S.DAT",         # kind 2: the input-sequence table
    0x8007BB74: "A.BIN",         # kind 3: the character's code
    0x8007BB7C: "V.SND",         # kind 7: the sound bank
    0x8007BB84: "X", 0x8007BB8C: ".X", 0x8007BB90: "Y",  # kinds 4, 5 (no caller)
    0x800116B4: "P0.CPU", 0x800116C0: "P1.CPU",  # kind 13: computer tables of side 0, 1
    0x800116CC: "Q0.DAT", 0x800116D8: "Q1.DAT",  # kind 6 (no caller)
    0x8007BB98: "W.SND",         # kind 16: the other sound bank
    0x800116E4: "L.DAT",         # kind 8: the scene's background layers
    0x800116F0: "G.DAT",         # kind 9: the scene
    0x800116FC: "\\DEMO", 0x8007BBA0: ".REC",  # kind 15: recording n
    0x8007BBA8: "\\",            # the last six targets' first piece
    0x80011708: "RUNMOD.BIN",    # kinds 10 and 12: the run-time module
    0x80011714: "TITLE.BIN",     # kind 14 (not on the path)
    0x80011720: "FIRST.BIN",     # kind 17 (not on the path)
    0x8001172C: "OTHER.BIN",     # kind 11 (no caller)
    0x8007BBB0: "S.BIN",
}
KIND_TARGETS = [0x80046CD8, 0x80046CE8, 0x80046CF8, 0x80046D08, 0x80046D28, 0x80046D7C, 0x80046DF0, 0x80046D18,
                0x80046E20, 0x80046E30, 0x80046E9C, 0x80046F44, 0x80046E9C, 0x80046DD0, 0x80046ED4, 0x80046E40,
                0x80046E10, 0x80046F0C]


def code(index):
    return f"C{index:X}"


def name_data():
    data = [("file-names", NAME_P, "name_piece_p", bytes(2), "choice"),
            ("file-names", CODE_TABLE, "name_code_table", b"".join(cstring(code(i)) for i in range(CODES)), "choice"),
            ("file-names", KIND_TABLE, "name_kind_table", words(KIND_TARGETS), "choice")]
    data += [("file-names", address, f"name_piece_{address:08X}", cstring(text), "choice")
             for address, text in sorted(PIECES.items())]
    return data


# Scene files (the scene loader's format): a header of section sizes and the key block, then per
# record its script section, its colour tables and its frames. A record is (key, scripts, cluts,
# frames): scripts a list of script records (8-byte header and instructions, the first opcode 0,
# the last 255), cluts a list of 16-colour lists (as many as the loader's call asks for), frames
# a list of (boxes, image): boxes a list of 8-byte entries, image the 16-byte header and pixels.
SCRIPT_LIST_END = 253


def scene_file(records):
    sections = []
    key_block = struct.pack("<HH", len(records), 0)
    for key, scripts, cluts, frames in records:
        key_block += struct.pack("<HH", len(frames), key)
        sections.append(b"".join(scripts) + bytes([SCRIPT_LIST_END, 0, 0, 0]))
        sections += [struct.pack("<16H", *clut) for clut in cluts]
        sections += [struct.pack("<I", len(boxes)) + b"".join(boxes) + image for boxes, image in frames]
    sizes = [len(key_block)] + [len(s) for s in sections]
    return struct.pack(f"<I{len(sizes)}I", len(sizes), *sizes) + key_block + b"".join(sections)


def pixels_4bit(width, height, seed):
    return bytes(((x + y + seed) % 15 + 1) | (((x * 3 + y + seed) % 15 + 1) << 4)
                 for y in range(height) for x in range(width // 2))


def palette(seed):
    rng = random.Random(seed)
    return [0] + [rng.randrange(1, 0x8000) for _ in range(15)]


# The background layer file: one layer of ground pieces sharing one image, laid across the play
# area, and the scene's background colour.
LAYER_IMAGE = (512, 256)           # VRAM x (16-bit units), y
LAYER_PIECE = (64, 16)             # pixels
LAYER_PIECES = 10
LAYER_Y = 200
BACKGROUND_COLOUR = (40, 60, 120)


def layer_file():
    width, height = LAYER_PIECE
    pieces = b"".join(struct.pack("<hhhhhh", width * j, LAYER_Y, LAYER_IMAGE[0], LAYER_IMAGE[1], width // 4, height)
                      for j in range(LAYER_PIECES))
    pixels = pixels_4bit(width, height, 7) * LAYER_PIECES
    block = (struct.pack("<iiihhHh", LAYER_PIECES, 0, 0, 0, 0, 0, 0) + pieces + struct.pack("<16H", *palette(9)) +
             pixels)
    header = struct.pack("<Hh3B5x", 0, 1, *BACKGROUND_COLOUR) + struct.pack("<iiii", 0, 0, 0, 0)
    sizes = [len(header), len(block)]
    return struct.pack(f"<i{len(sizes)}i", len(sizes), *sizes) + header + block


def character_file(character, kind_piece):
    return f"{code(character)}{code(character)}{kind_piece}"


def scene_file_name(kind_piece):
    return f"{code(SCENE)}{code(SCENE)}{kind_piece}"


MODULE_FILE = PIECES[0x80011708]


def recording_file(n):
    return f"DEMO{n}.REC"


def assemble(source, base, symbols):
    """A guest program assembled from source at base with the given symbols; its bytes from base."""
    with tempfile.TemporaryDirectory() as work:
        obj, elf, raw = (os.path.join(work, n) for n in ("prog.o", "prog.elf", "prog.bin"))
        defs = [a for k, v in symbols.items() for a in ("--defsym", f"{k}={v}")]
        for argv in (["mipsel-linux-gnu-as", "-march=r3000", "-msoft-float", "-mno-pdr", *defs, source, "-o", obj],
                     ["mipsel-linux-gnu-ld", f"-Ttext=0x{base:08X}", "-e", f"0x{base:08X}", "--build-id=none",
                      "-o", elf, obj],
                     ["mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", elf, raw]):
            result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if result.returncode != 0:
                raise RuntimeError(f"{argv[0]} failed:\n{result.stdout}")
        with open(raw, "rb") as f:
            return f.read()


# The screens the screen module's main entry answers with on its passes 0, 1, 2 and 3 on (the
# last one given repeats), by name, and the selector of each (an index of the screen runner's
# next-state table): the intro screen, the demonstration, the prepared match with side 1
# computer-driven.
# versus: the prepared match in the normal play mode with side 1 played by a person (whose
# controller, on port 2, is missing).
# "no-state": a selector the runner's table sends to the entry that keeps no state, so the runner
# returns a state beyond the state table. "music-loop": the main entry never returns (it plays the
# looping stream track, tools/game_music.py).
VERSUS = "versus"
SCREENS = {"intro": 0, "demo": 1, "match": 2, "select": 3, "select-music": 3, game_music.LOOP_SCREEN: 0,
           game_options.PRACTICE: 2,
           VERSUS: 2, **{name: 2 for name in game_cpu.SCREENS}, game_kinds.SCREEN: 2, "no-state": 11}
DEFAULT_SCREENS = ("intro", "demo")


def module_selectors(screens):
    names = list(screens)[:4]
    if not names or any(n not in SCREENS for n in names):
        raise ValueError(f"screens are {', '.join(SCREENS)}")
    names += [names[-1]] * (4 - len(names))
    return tuple(SCREENS[n] for n in names)


def assemble_module(screens, tour=False, first_pass_hold=False):
    """The run-time module (name kinds 10 and 12): its entries as game_module.S places them."""
    symbols = dict(zip(("SELECTORS_0", "SELECTORS_1", "SELECTORS_2", "SELECTORS_3"), module_selectors(screens)))
    symbols.update(SIDE0=SIDE0, SIDE1=SIDE1, SCENE=SCENE, TOUR=int(tour))
    if first_pass_hold:
        symbols["FIRST_PASS_HOLD"] = 1
    symbols.update(game_options.module_symbols(screens))
    symbols.update(game_music.module_symbols(screens))
    if VERSUS in screens:
        symbols["SIDE1_BY_COMPUTER"] = 0
    if game_cpu.chosen(screens):
        symbols.update(game_cpu.module_symbols(game_cpu.chosen(screens)))
    if game_kinds.chosen(screens):
        symbols.update(game_kinds.module_symbols())
    return assemble(MODULE_SOURCE, MODULE_ADDRESS, symbols)


# The characters' code files (name kind 3), read to the side's destination word.
CHARACTER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_character.S")
CODE_DESTINATIONS = (0x800A4800, 0x8014C800)
# The object update's call for each type (side 0, side 1) and the module set-up's entries.
UPDATE_ENTRIES = {0: (0x800A4814, 0x8014C814), 1: (0x800A4860, 0x8014C860), 2: (0x800A484C, 0x8014C84C),
                  3: (0x800A48A4, 0x8014C8A4), 4: (0x800A4814, 0x8014C814), 5: (0x800A4854, 0x8014C854),
                  6: (0x800A481C, 0x8014C81C), 7: (0x800A4908, 0x8014C908), 8: (0x800A48FC, 0x8014C8FC),
                  9: (0x800A48CC, 0x8014C8CC), 10: (0x800A4854, 0x8014C854), 11: (0x800A5030, 0x8014D030),
                  12: (0x800A4940, 0x8014C940)}
SETUP_ENTRIES = {0: (0x800AFD84, 0x80157D8C), 1: (0x800B0568, 0x8015856C), 2: (0x800B00B0, 0x801580C4),
                 3: (0x800AFE08, 0x80157E30), 4: (0x800AF278, 0x80157280), 5: (0x800B15AC, 0x801595B4),
                 6: (0x800AF6B8, 0x801576BC), 7: (0x800AF734, 0x8015773C), 8: (0x800AF8D0, 0x801578D4),
                 9: (0x800B1658, 0x8015965C), 10: (0x800AE774, 0x80156778), 11: (0x800B0DC0, 0x80158DE8),
                 12: (0x800AFCD0, 0x80157CD8)}
IDLE_SCRIPT, ATTACK_SCRIPT = 0, 1
ATTACK_VARIANT = 0x10
WALK_STEP = 0x200


def character_code(character, extra=None):
    offsets = [e - d for e, d in zip(UPDATE_ENTRIES[character], CODE_DESTINATIONS)]
    setups = sorted(e - d for e, d in zip(SETUP_ENTRIES[character], CODE_DESTINATIONS))
    if offsets[0] != offsets[1]:
        raise ValueError(f"character {character}: the update lies at two offsets")
    return assemble(CHARACTER_SOURCE, 0, {"UPDATE": offsets[0], "SETUP_FIRST": setups[0], "SETUP_LAST": setups[1],
                                          "ATTACK_SCRIPT": ATTACK_SCRIPT, "VARIANT": ATTACK_VARIANT,
                                          "STEP": WALK_STEP, **(extra or {})})


# Scripts: opcodes of the synthetic game (the case table names each one's case entry; every
# instruction is 4 bytes long).
OP_FIRST, OP_FRAME, OP_YIELD, OP_BACK, OP_END = 0x00, 0x01, 0x02, 0x03, 0xFF
CASE_NONE = 0x8002D7C0
CASES = {OP_FIRST: CASE_NONE, OP_FRAME: 0x8002D4B4, OP_YIELD: 0x8002D4C4, OP_BACK: 0x8002D574,
         OP_END: 0x8002D7B8}
CASE_TABLE = [CASES.get(op, CASE_NONE) for op in range(256)]
END_RESTART, END_START = 0, 1
END_MODES = [0x8002E8D8, 0x8002E9A0, 0x8002E9B4, 0x8002E9BC, 0x8002E9BC, 0x8002E9BC]


def instruction(op, byte1=0, half2=0):
    return struct.pack("<BBH", op, byte1, half2)


SCRIPT_COUNT = 0x43                 # scripts 0 .. 0x42: the round judgement's down and win scripts
ATTACK_STRENGTH = 100


def script_record(instructions, attributes=0, strength=0):
    return struct.pack("<IBBBB", attributes, 0, strength, 0, 0) + b"".join(instructions)


def character_scripts():
    # idle: frame 0, then back to it every frame (the end instruction, which every record ends
    # with, is not reached); attack: the hit frame for 4 frames, the idle frame for 8, then the
    # idle script again
    idle = script_record([instruction(OP_FIRST), instruction(OP_FRAME, 1, 0), instruction(OP_YIELD),
                          instruction(OP_BACK, 2), instruction(OP_END, END_RESTART)])
    attack = script_record([instruction(OP_FIRST), instruction(OP_FRAME, 4, 1), instruction(OP_YIELD),
                            instruction(OP_FRAME, 8, 0), instruction(OP_YIELD), instruction(OP_END, END_START, IDLE_SCRIPT)],
                           strength=ATTACK_STRENGTH)
    return [attack if n == ATTACK_SCRIPT else idle for n in range(SCRIPT_COUNT)]


# Frames: the body box (kind 2) on both, the hit box (kind 0) reaching forward on the attack
# frame (side 0's boxes are mirrored, so one box reaches the other side from both).
BOX_HIT, BOX_BODY = 0, 2
FRAME_W, FRAME_H = 32, 64
FRAME_VRAM = (640, 256)             # side 1's frames land 256 units to the right


def box(dx, dy, w, h, kind):
    return struct.pack("<hhBBH", dx, dy, w, h, kind)


def character_frames(character):
    body = box(-16, -64, 32, 64, BOX_BODY)
    hit = box(-100, -48, 100, 16, BOX_HIT)
    frames = []
    for n, boxes in enumerate(([body], [body, hit])):
        x = FRAME_VRAM[0] + n * FRAME_W // 4
        image = struct.pack("<HHhhIHH", FRAME_W // 2, FRAME_H - 1, FRAME_W, FRAME_H, 1 << 30, x, FRAME_VRAM[1])
        frames.append((boxes, image + pixels_4bit(FRAME_W, FRAME_H, character + n)))
    return frames


def character_scene(character):
    return scene_file([(character, character_scripts(), [palette(character)], character_frames(character))])


EMPTY_SCENE = scene_file([])
EMPTY_SEQUENCES = struct.pack("<HH", 0x1234, 0)


# The computer tables file (name kind 13): for each of the 56 situation groups the commands and
# their weights (summing to 100), the groups' end marks, and the file's end.
CPU_WALK_ATTACK, CPU_ATTACK = 0x20, 0x21


def cpu_tables():
    entries = []
    for k in range(1, 57):
        entries += [(k, 0), (CPU_WALK_ATTACK, 50), (CPU_ATTACK, 50), (0xFF, 0)]
    entries += [(0x39, 0), (0xFE, 0)] + [(0, 0), (0xFE, 0)] * 15 + [(0xFD, 0)]
    return bytes(b for pair in entries for b in pair)


CPU_NO_INPUT, CPU_FORWARD_SQUARE, CPU_CROSS = 0x80048DD4, 0x80049174, 0x8004917C
# Command 0x22 (the repeated press) only in the computer-kind matches' tables (tools/game_cpu.py).
CPU_REPEATED_PRESS, CPU_REPEATED_PRESS_CASE = 0x22, 0x8004966C
CPU_COMMANDS = [{CPU_WALK_ATTACK: CPU_FORWARD_SQUARE, CPU_ATTACK: CPU_CROSS,
                 CPU_REPEATED_PRESS: CPU_REPEATED_PRESS_CASE}.get(n + 1, CPU_NO_INPUT) for n in range(249)]


# The module set-up table: selection entry k at 0x800582A4 + 0x28 k.
MODULE_SETUP_TABLE = [0x800582A4 + 0x28 * k for k in range(13)]

# The demonstration table: five demonstrations of the one match (side 0's selection, side 1's
# selection, scene).
DEMONSTRATION_TABLE = bytes([SIDE0, SIDE1, SCENE] * DEMONSTRATIONS)
START_SCRIPTS = bytes([IDLE_SCRIPT] * 13)


# Per-character tables (13 entries, one per character; the same for every character).
def per_character(fmt, value):
    return struct.pack(f"<13{fmt}", *[value] * 13)


CHARACTER_TABLES = [
    (0x80072D2C, "B", 0), (0x8001159C, "h", 0), (0x80011564, "h", 0), (0x80011580, "h", 0), (0x800115B8, "h", 0),
    (0x800115D4, "h", 0), (0x800115F0, "h", 0), (0x80072D3C, "h", 0), (0x80072D58, "h", 0), (0x80072D74, "h", 0),
    (0x8001152C, "h", 0), (0x80011548, "h", 0), (0x80072B68, "B", 0), (0x80072B78, "B", 16), (0x8001160C, "h", 0),
    (0x80011628, "h", 0), (0x80011644, "B", 0), (0x80011654, "h", 0), (0x80011670, "h", 0), (0x8001168C, "B", 0),
    (0x80072B88, "B", 0xFF), (0x80072B98, "H", 0), (0x80072BB4, "B", 0), (0x80072BC4, "B", 0), (0x80072BD4, "I", 0),
    (0x80072C08, "I", 0), (0x80072C3C, "I", 0), (0x80072C70, "I", 0), (0x80072CA4, "B", 1), (0x80072CB4, "B", 0xFF),
    (0x80072CC4, "I", 0x7FFFFFFF), (0x80072CF8, "I", 0x7FFFFFFF), (0x80072DF8, "I", 0x3000), (0x80072DC4, "I", 0x8000),
    (0x80072D90, "I", 0),
]


def caption_records():
    return b"".join(cstring(f"SIDE {code(c)}").ljust(10, b"\0") for c in range(13))


# The option menu's ways out by the menu's result: item 5 ends the match with next state 0x15
# through the common exit, item 4 with next state 0x0B at once; any other result plays on.
OPTION_ITEM_5_END, OPTION_ITEM_4_END = 0x80015B40, 0x80015F8C


def match_data(runner_table):
    data = name_data() + [
        ("state-machine", 0x80010214, "runner_next_state_table", words(runner_table), "choice"),
        ("demonstration", 0x800727C4, "demonstration_table", DEMONSTRATION_TABLE, "choice"),
        ("side-loading", 0x800727BC, "character_code_destinations", words(CODE_DESTINATIONS), "choice"),
        ("play-set-up", 0x80011EE0, "module_setup_table", words(MODULE_SETUP_TABLE), "given"),
        ("play-set-up", 0x800727AC, "start_scripts_against_10", START_SCRIPTS, "choice"),
        ("play-set-up", 0x8007279C, "start_scripts_against_11", START_SCRIPTS, "choice"),
        ("play-set-up", 0x800114E4, "round_timer_starts",
         words([0x800445DC, 0x800445E4, 0x800445EC, 0x800445F4, 0x800445FC]), "given"),
        ("in-play", 0x80010154, "first_continuations", words([0x800164B8 if n == 15 else 0x80015B50 for n in range(17)]),
         "choice"),
        ("in-play", 0x8001019C, "option_continuations", words([OPTION_ITEM_5_END if n == 15 else
                                                               OPTION_ITEM_4_END if n == 16 else 0x80015F94
                                                               for n in range(17)]), "choice"),
        ("input", 0x80010358, "default_button_map", struct.pack("<10H", *[1 << k for k in range(10)]), "choice"),
        ("layers", 0x8001057C, "screen_effect_handlers",
         words([0x80023C8C, 0x80023CF8, 0x80023DA4, 0x80023F38, 0x80023FE4, 0x800240A0]), "given"),
        ("scripts", 0x80010D88, "script_case_table", words(CASE_TABLE), "choice"),
        ("scripts", 0x80011188, "script_end_modes", words(END_MODES), "choice"),
        ("scripts", 0x8001036C, "flag_operations", words([0x8001D15C, 0x8001D168, 0x8001D174, 0x8001D180, 0x8001D18C]),
         "choice"),
        ("scripts", 0x800111A0, "attribute_conditions", words([0x8002EF10] * 22), "choice"),
        ("records", 0x800727DC, "condition_routines", words([0x8002B318] * 64), "choice"),
        ("reaction", 0x80072934, "life_loss_types", bytes([32] * (13 * 16)), "choice"),
        ("characters", 0x80072AE4, "caption_records", caption_records(), "choice"),
        ("scripts", 0x80010840, "attachment_modes", words([0x8002D258] * 81), "choice"),
        ("scene", 0x80010384, "flip_bit_operations", words([0x8001D284, 0x8001D298]), "choice"),
        ("gauges", 0x800114F8, "type_tests", words([0x80045F9C if t % 2 == 0 else 0x80045FE8 for t in range(13)]),
         "choice"),
        ("layers", 0x800106E0, "flag_tests",
         words([{1: 0x8002703C, 2: 0x80027048, 4: 0x80027054, 8: 0x80027060, 16: 0x8002706C}.get(f, 0x80027084)
                for f in range(17)]), "choice"),
        ("hud-text", 0x80011494, "announcement_states",
         words([0x8003EEB4, 0x8003EFD4, 0x8003F0F4, 0x8003F164, 0x8003F3E4]), "choice"),
        ("hud-text", 0x800114AC, "bonus_panel_states",
         words([0x800407A8, 0x80040834, 0x8004089C, 0x800409D8, 0x80040A34]), "choice"),
        ("effects", 0x80011420, "banner_b_phases", words([0x8003A444, 0x8003A4A0, 0x8003A524, 0x8003A5AC, 0x8003A5E4]),
         "choice"),
        ("effects", 0x80011438, "banner_c_phases", words([0x8003A8B8, 0x8003A8F0, 0x8003A918, 0x8003A94C, 0x8003A9E4]),
         "choice"),
        ("effects", 0x80011450, "banner_d_phases", words([0x8003AD64, 0x8003AE78, 0x8003AF94, 0x8003AFF4, 0x8003B0E4]),
         "choice"),
        ("effects", 0x80011468, "curtain_phases", words([0x8003B708, 0x8003B740, 0x8003B780, 0x8003B784, 0x8003B784]),
         "choice"),
        ("effects", 0x80011480, "cover_states", words([0x8003B9B8, 0x8003BA20, 0x8003BA78, 0x8003BA7C]), "choice"),
        ("cpu", 0x8001184C, "cpu_command_table", words(CPU_COMMANDS), "choice"),
        ("cpu", 0x80011DD8, "cpu_kind_table", words([0x80054DE0 + 16 * k for k in range(13)]), "given"),
    ]
    data += [("characters", address, f"character_table_{address:08X}", per_character(fmt, value), "choice")
             for address, fmt, value in CHARACTER_TABLES]
    return data + game_cpu.cpu_data()


# Pad bits of the recorded words (the game's button word: a set bit is a held button).
PAD_RIGHT, PAD_CROSS = 0x2000, 0x0040
RECORDING_FRAMES = 900
OPENING_FRAMES = 400                 # the opening sequence runs before the controls are on
WALK_FRAMES = 30


def recording():
    """The recorded input: one two-port word a frame (side 0 in the low half), from index 1 on,
    ended by -1: after the opening side 0 walks right, then presses cross, again and again."""
    frames = [0]
    for n in range(1, RECORDING_FRAMES):
        t = (n - OPENING_FRAMES) % (WALK_FRAMES + 30) if n >= OPENING_FRAMES else -1
        frames.append(PAD_RIGHT if 0 <= t < WALK_FRAMES else PAD_CROSS if t == WALK_FRAMES else 0)
    frames.append(0xFFFFFFFF)
    return words(frames)


def match_files(screens, sound_bank):
    files = [("run-time-module", MODULE_FILE, assemble_module(screens), "choice"),
             ("scene", scene_file_name(PIECES[0x800116F0]), EMPTY_SCENE, "choice"),
             ("scene", scene_file_name(PIECES[0x800116E4]), layer_file(), "choice"),
             ("cpu", character_file(SIDE1, PIECES[0x800116C0]), cpu_tables(), "choice")]
    for c in CHARACTERS:
        files += [("side-loading", character_file(c, PIECES[0x8007BB74]), character_code(c), "choice"),
                  ("side-loading", character_file(c, PIECES[0x800116A8]), EMPTY_SEQUENCES, "choice"),
                  ("side-loading", character_file(c, PIECES[0x8007BB7C]), sound_bank, "choice"),
                  ("side-loading", character_file(c, PIECES[0x8001169C]), character_scene(c), "choice"),
                  ("side-loading", character_file(c, PIECES[0x8007BB6C]), EMPTY_SCENE, "choice")]
    files += [("demonstration", recording_file(n), recording(), "choice") for n in range(DEMONSTRATIONS)]
    if game_kinds.chosen(screens):
        return game_kinds.disc(files, sound_bank)
    if game_cpu.chosen(screens):
        return game_cpu.cpu_disc(files, sound_bank, game_cpu.held(screens))
    return files
