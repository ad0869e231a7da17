"""The synthetic game's flow screens (make_game_disc.py --screens flow-save or flow-load): a
run-time module (tools/game_module_flow.S) whose main entry calls the mode routines that only
run-time code calls and the card library's save or load, then prepares the next match for the
between-match reload, which loads it and hands it to play.

Every datum is (area, address, name, bytes, "given" or "choice"); every file (area, name, bytes,
"given" or "choice"). The data here are planted after the shared ones, so a table given again
here replaces the shared one in these runs only. Nothing here is taken from the game.
"""

import os
import struct

import game_match

SCREENS = {"flow-save": 0, "flow-load": 1}
MODULE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_module_flow.S")

# The next match: side 0 on character 11, side 1 (computer-driven) on character 10, which the
# reload also makes the scene.
SIDE0, SIDE1 = game_match.SIDE0, game_match.SIDE1
NEXT_SCENE = SIDE1

# The state machine's state entries these runs add: state 10 the between-match reload, state 23
# the entry that clears the main-module flag and goes back to the screen runner (14).
RELOAD_STATE, RELOAD_ENTRY = 10, 0x80018DC0
AGAIN_STATE, AGAIN_ENTRY = 23, 0x800191A0
# The screen runner's next-state table: selector 0 names the case entry of state 10, 1 that of
# state 23 (the module's RELOAD_SELECTOR and AGAIN_SELECTOR); the others keep no state.
RUNNER_CASES = {0: 0x800175B4, 1: 0x800175DC}
RUNNER_NO_STATE = 0x800175E0
# The next-state selector's table: selectors 0-8 name its nine case entries in address order.
SELECTOR_CASES = [0x80017308, 0x80017310, 0x80017318, 0x80017320, 0x80017328, 0x80017330, 0x80017338,
                  0x80017340, 0x80017344]
SELECTOR_TABLE = SELECTOR_CASES + [0x80017344] * 3
# The card information operation's state table: the paths of states 0, 10, 21, 30 and 31, the
# path that does nothing for every other state.
CARD_INFO_PATHS = {0: 0x8006CC60, 10: 0x8006CC90, 21: 0x8006CCF4, 30: 0x8006CD14, 31: 0x8006CD40}
CARD_INFO_NOTHING = 0x8006CE24
# The scene set-up's table entry for the next scene: the common exit (nothing is created).
SCENE_TABLE, SCENE_EXIT = 0x80010594, 0x80025984
# The track row the next scene's music queues: the intro's stream (start sector, sectors, channel).
NEXT_SCENE_TRACK = (0, 4, 1)
# The rectangle the after-match runner copies to (0, 224) before its screen.
AFTER_MATCH_RECTANGLE = (0, 0, 64, 32)


def chosen(screens):
    return bool(screens) and screens[0] in SCREENS


def words(values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def data(screens, game_states):
    """The flow runs' data, planted after the shared ones; nothing for the other screens."""
    if not chosen(screens):
        return []
    states = list(game_states)
    states[RELOAD_STATE], states[AGAIN_STATE] = RELOAD_ENTRY, AGAIN_ENTRY
    runner = [RUNNER_CASES.get(n, RUNNER_NO_STATE) for n in range(12)]
    return [
        ("flow", 0x80010244, "flow_game_state_table", words(states), "choice"),
        ("flow", 0x80010214, "flow_runner_next_state_table", words(runner), "choice"),
        ("flow", 0x8007B9AC, "first_module_request", words([1]), "choice"),
        ("flow", 0x800101E4, "selector_next_state_table", words(SELECTOR_TABLE), "choice"),
        ("flow", 0x8007B9CC, "after_match_rectangle", struct.pack("<4h", *AFTER_MATCH_RECTANGLE), "choice"),
        ("flow", SCENE_TABLE + 4 * NEXT_SCENE, "next_scene_setup", words([SCENE_EXIT]), "choice"),
        ("flow", 0x800725BC + 12 * NEXT_SCENE, "next_scene_track", words(NEXT_SCENE_TRACK), "choice"),
        ("sdk-card", 0x8001294C, "card_information_states",
         words([CARD_INFO_PATHS.get(n, CARD_INFO_NOTHING) for n in range(32)]), "given"),
        ("sdk-card", 0x80012A94, "card_device_template", b"bu00:\0", "choice"),
    ]


def module(screens):
    symbols = {"CARD_LOAD": SCREENS[screens[0]], "SIDE0": SIDE0, "SIDE1": SIDE1}
    return game_match.assemble(MODULE_SOURCE, game_match.MODULE_ADDRESS, symbols)


def match_files(screens, sound_bank):
    """The match's files with the flow module in every module file, and the next scene's files."""
    image = module(screens)
    files = [f for f in game_match.match_files(("match",), sound_bank) if f[1] != game_match.MODULE_FILE]
    scene = game_match.code(NEXT_SCENE) * 2
    return files + [
        ("flow", game_match.MODULE_FILE, image, "choice"),
        ("flow", game_match.PIECES[0x80011714], image, "choice"),
        ("flow", game_match.PIECES[0x80011720], image, "choice"),
        ("flow", scene + game_match.PIECES[0x800116F0], game_match.EMPTY_SCENE, "choice"),
        ("flow", scene + game_match.PIECES[0x800116E4], game_match.layer_file(), "choice"),
    ]
