"""The synthetic game's computer-kind matches (make_game_disc.py --screens cpu1, cpu5 or cpu7):
side 1 is played by the computer with a character of kind 1, 5 or 7, the one named first and the
others in turn in later matches, in rounds of three seconds; side 0 reads the released pad on
port 1. With "cpu1-held", "cpu5-held" or "cpu7-held" side 1's update also holds at the moments
the tests read (game_character.S, SEQ_HOLD).

The module's match preparation (game_module.S with CPU_MATCHES) takes side 1's character from
MATCHES by its own pass count. Each of these characters has a code file (game_character.S with
CPU_CHARACTER) whose attacks take their variants in turn from the character's list, so that the
kind's computer routines meet the variants they act on, and whose entries answer the kind's
calls into run-time code. Their scripts hit harder from farther than the demonstration's, but
lightly, so that rounds end by time-out with side 1 ahead. Every datum is (area, address, name,
bytes, "given" or "choice"); every file (area, name, bytes, "given" or "choice"). Nothing here is
taken from the game.
"""

import game_match as gm

# Side 1's characters (the kind is the character), by the screen name that puts each first;
# "cpuK-held" gives the same matches with side 1's holds for the test (SEQ_HOLD below).
MATCHES = (1, 5, 7)
HELD = "-held"
SCREENS = {f"cpu{c}{held}": c for c in MATCHES for held in ("", HELD)}
# The round-time setting of the game-state record (+0x84): timer mode 4, three seconds.
ROUND_TIME_MODE = 4

# The variants the attacks take in turn (six at most): the kind-1 routine acts on 1030 and 1150,
# the kind-5 routine on 1120, 1130, 1150 (also 1160, 1170, 1320), 1190 and 1220; the kind-7
# routine reads none (its active flag is the variant's low byte, 0x10 here).
VARIANTS = {1: (1030, 1150), 5: (1120, 1130, 1150, 1190, 1220, 1320), 7: (0x10,)}
# Side 0's character comes to rest the same way (its own code, otherwise the demonstration's).
# Work byte +0x4E of the side object: bit 0 lets the kind-5 occasional press act; 11 is the
# kind-7 routine's steerable state.
WORK_BYTES = {1: 0, 5: 1, 7: 11}

# The kind-1 character hits lightly, so that its rounds end by time-out, the kind-7 one so that side
# 0 has the time to knock it down; the kind-5 one knocks side 0 down;
# side 0's character hits as the demonstration's does (a press of cross), from as far as they do.
ATTACK_STRENGTH = {1: 4, 5: 30, 7: 10}
HIT_REACH = 150
# The kind-5 character's latch of the states its update finds (a word in the zeros of its code
# file, read by the test), and the computer's control record it looks at; every side 1
# character's latch of the passing states of its match, its round end and the screens after
# it (game_character.S, SEQ_SEEN: a word above the stack's top, which the next match's
# loading leaves alone).
SIDE1_CODE = 0x8014C800
KIND5_SEEN = 0x8000
SEQ_SEEN = 0x801FFFE0
CPU_RECORD = 0x80095DD0
# Side 1's holds (game_character.S, SEQ_HOLD): a half above the stack's top, the point held and
# the kind, which the test ends by writing its low byte.
SEQ_HOLD = 0x801FFFDC


def chosen(screens):
    """The character that the first of the named screens puts first, or None."""
    return next((SCREENS[n] for n in screens if n in SCREENS), None)


def held(screens):
    """Whether the first of the named screens that is a computer-kind one asks for the holds."""
    return next((n.endswith(HELD) for n in screens if n in SCREENS), False)


def module_symbols(first):
    k = MATCHES.index(first)
    return {"CPU_MATCHES": 1, "ROUND_TIME_MODE": ROUND_TIME_MODE,
            **{f"MATCH_{n}": c for n, c in enumerate(MATCHES[k:] + MATCHES[:k])}}


def character_code(character, hold=False):
    own = VARIANTS.get(character, (gm.ATTACK_VARIANT,))
    variants = list(own) + [0] * (6 - len(own))
    symbols = {"CPU_CHARACTER": 1, "KIND": character, "VARIANTS": len(own), "WORK_BYTE": WORK_BYTES.get(character, 0),
               **{f"VARIANT_{n}": v for n, v in enumerate(variants)}}
    if character == 5:
        symbols.update({"SEEN": SIDE1_CODE + KIND5_SEEN})
    if character in MATCHES:
        symbols.update({"SEQ_SEEN": SEQ_SEEN, "CPU_RECORD": CPU_RECORD})
        if hold:
            symbols["SEQ_HOLD"] = SEQ_HOLD
    return gm.character_code(character, symbols)


def character_scripts(character):
    scripts = gm.character_scripts()
    attack = gm.script_record([gm.instruction(gm.OP_FIRST), gm.instruction(gm.OP_FRAME, 4, 1), gm.instruction(gm.OP_YIELD),
                               gm.instruction(gm.OP_FRAME, 8, 0), gm.instruction(gm.OP_YIELD),
                               gm.instruction(gm.OP_END, gm.END_START, gm.IDLE_SCRIPT)],
                              strength=ATTACK_STRENGTH.get(character, gm.ATTACK_STRENGTH))
    scripts[gm.ATTACK_SCRIPT] = attack
    return scripts


def character_frames(character):
    frames = gm.character_frames(character)
    boxes, image = frames[1]
    frames[1] = ([boxes[0], gm.box(-HIT_REACH, -48, HIT_REACH, 16, gm.BOX_HIT)], image)
    return frames


def character_scene(character):
    return gm.scene_file([(character, character_scripts(character), [gm.palette(character)], character_frames(character))])


# The kinds' jump tables in the game's data: the variant-1150 watch handlers by the watched
# object's variant (near press, count press, flag count, return, return); the four aiming steps'
# tables and the steering table, octant k to the k-th entry in address order.
WATCH_HANDLERS = [0x800553B8, 0x80055428, 0x80055548, 0x8005556C, 0x8005556C]
AIM_TABLES = {
    0x80011E40: [0x80055B78, 0x80055B84, 0x80055B90, 0x80055B98, 0x80055BA4, 0x80055BB0, 0x80055BB8, 0x80055BBC],
    0x80011E60: [0x80055CE4, 0x80055CF0, 0x80055CFC, 0x80055D04, 0x80055D10, 0x80055D1C, 0x80055D24, 0x80055D28],
    0x80011E80: [0x80055EE0, 0x80055EEC, 0x80055EF8, 0x80055F00, 0x80055F0C, 0x80055F18, 0x80055F20, 0x80055F24],
    0x80011EA0: [0x80056064, 0x80056070, 0x8005607C, 0x80056084, 0x80056090, 0x8005609C, 0x800560A4, 0x800560A8],
}
STEER_TABLE = [0x80056644, 0x80056654, 0x80056660, 0x80056668, 0x80056674, 0x80056684, 0x8005668C, 0x80056690]


def cpu_data():
    data = [("cpu", 0x80011E0C, "cpu_watch_handlers", gm.words(WATCH_HANDLERS), "choice"),
            ("cpu", 0x80011EC0, "cpu_steer_table", gm.words(STEER_TABLE), "choice")]
    data += [("cpu", address, f"cpu_aim_table_{address:08X}", gm.words(table), "choice")
             for address, table in sorted(AIM_TABLES.items())]
    return data


# The computer tables of side 1's characters: the demonstration's walk-and-attack and attack
# commands and the repeated press, for each of the 56 situation groups (weights summing to 100).
def cpu_tables():
    entries = []
    for k in range(1, 57):
        entries += [(k, 0), (gm.CPU_WALK_ATTACK, 40), (gm.CPU_ATTACK, 40), (gm.CPU_REPEATED_PRESS, 20), (0xFF, 0)]
    entries += [(0x39, 0), (0xFE, 0)] + [(0, 0), (0xFE, 0)] * 15 + [(0xFD, 0)]
    return bytes(b for pair in entries for b in pair)


def cpu_disc(files, sound_bank, hold=False):
    """The disc files of the computer-kind matches: side 1's characters (with their holds when
    hold is true) instead of the demonstration's side 1 and its recordings (the root directory
    holds one sector's worth of names that the boot's file search reads)."""
    dropped = {gm.recording_file(n) for n in range(gm.DEMONSTRATIONS)}
    dropped |= {f for _, f, _, _ in files if f.startswith(gm.character_file(gm.SIDE1, ""))}
    side0_code = gm.character_file(gm.SIDE0, gm.PIECES[0x8007BB74])
    side0_scene = gm.character_file(gm.SIDE0, gm.PIECES[0x8001169C])
    dropped |= {side0_code, side0_scene}
    return ([f for f in files if f[1] not in dropped] + [("cpu", side0_code, character_code(gm.SIDE0), "choice"),
                                                         ("cpu", side0_scene, character_scene(gm.SIDE0), "choice")] +
            cpu_files(sound_bank, hold))


def cpu_files(sound_bank, hold=False):
    files = []
    for c in MATCHES:
        files += [("cpu", gm.character_file(c, gm.PIECES[0x8007BB7C]), sound_bank, "choice"),
                  ("cpu", gm.character_file(c, gm.PIECES[0x800116C0]), cpu_tables(), "choice"),
                  ("cpu", gm.character_file(c, gm.PIECES[0x8007BB74]), character_code(c, hold), "choice"),
                  ("cpu", gm.character_file(c, gm.PIECES[0x800116A8]), gm.EMPTY_SEQUENCES, "choice"),
                  ("cpu", gm.character_file(c, gm.PIECES[0x8001169C]), character_scene(c), "choice"),
                  ("cpu", gm.character_file(c, gm.PIECES[0x8007BB6C]), gm.EMPTY_SCENE, "choice")]
    return files

