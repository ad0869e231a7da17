#!/usr/bin/env python3
"""Builds the synthetic game: its executable, a disc holding it and a game description.

The executable's text is pseudo-random (a fixed seed), except the data the game's routines
read at fixed addresses of the image, which are planted here. The disc holds SYSTEM.CNF naming
the executable and the files the boot path opens, with synthetic contents. Nothing here is taken
from the game.

Usage:
  make_game_disc.py --out-dir DIR [--formats iso,cue,chd] [--omit NAME ...] [--fast-boot 0|1]
                    [--screens intro,demo] [--scripts plain|tour] [--tour sdk] [--stream stereo|mono]
                    [--track-files] [--plant ADDRESS=HEX ...]
                    [--startup-latch | --replay-latch | --practice-latch | --select-latch]
                    [--first-pass-hold]
  make_game_disc.py --list

Writes DIR/MAIN.EXE, DIR/game.toml, a copy of each other disc file in DIR/files/ and the disc
images DIR/game.iso (and .cue/.bin, .chd); prints the image paths, one a line. The .cue/.bin and
.chd hold the music as CD-DA tracks after the data track (tools/game_music.py; their sources in
DIR/music/); --track-files writes the cue form with one .bin per track. --list prints
every datum: area, address, size, name and whether the routines or the hardware give it
("given") or it was chosen here ("choice"). --omit leaves one datum out (its bytes stay as
the fill left them, or the disc file is not written). --screens names the screens the game's
screen module answers with on its first passes (the last one repeats): the intro, the
demonstration match, or the prepared match with side 1 computer-driven (tools/game_match.py);
"practice" prepares the match in game mode 3, with the option menu, and no computer side
(tools/game_options.py); "select" sends every pass to the side-selection screen
(tools/game_select.py), "select-music" too, with the music started on the first pass; "music-loop"
makes the module start the looping stream track and play it for good (tools/game_music.py);
"flow-save" and "flow-load" run the mode routines, the between-match reload and the card save (tools/game_flow.py); "cpu1", "cpu5" and "cpu7" play the computer-kind
matches (tools/game_cpu.py), "cpu1-held", "cpu5-held" and "cpu7-held" the same with side 1's holds; "no-state" makes the runner return a state beyond the state table. --scripts tour gives side 0 the tour of every script case
(tools/game_scripts.py); --tour sdk makes the run-time module call the library routines first
(tools/game_sdk_tour.py); --tour frame the display-frame, scene and HUD routines
(tools/game_frame_tour.py), --tour entries the game's entries for run-time code
(tools/game_misc_tour.py). --plant writes the given bytes at a guest address of the executable's
image, over what was planted there (texts the synthetic game does not hold, for example).
--startup-latch plants the start-up image's latch (tools/game_startup_latch.S): the sound
library's tick handler word names it, and it copies the image-upload record to 0x801FFF80 at the
first tick that finds the start-up image's upload there. --replay-latch plants the
demonstrations' replay latch there instead (tools/game_replay_latch.S): it counts the
demonstrations, leaves what each tick saw at 0x801FFFC0 and keeps each demonstration's stop word
and replay frames from 0x801FFF40. --practice-latch plants the practice match's latch there
instead (tools/game_practice_latch.S): each tick keeps its in-play frames, the module pass whose
match has begun and side 1's emptied gauge at 0x801FFF80. --select-latch plants the
side-selection screen's latch there instead (tools/game_select_latch.S): the first tick that finds
the chosen scene in the record keeps what the screen left at 0x801FFF80. --first-pass-hold makes the run-time module's first pass set its pass hold (the word at
0x801FFFE8), so the game waits in that pass until the host clears the word.

In the .cue/.bin and .chd forms the stream file MU.XA is XA audio (tools/xa_audio.py) coded as
--stream says, and DIR/stream.wav holds the waveform it carries; the ISO image, which cannot
hold such sectors, keeps zeros there.
"""

import argparse
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_close  # noqa: E402
import game_flow  # noqa: E402
import game_frame_tour  # noqa: E402
import game_kinds  # noqa: E402
import game_match  # noqa: E402
import game_match_tour  # noqa: E402
import game_music  # noqa: E402
import game_misc_tour  # noqa: E402
import game_options  # noqa: E402
import game_scripts  # noqa: E402
import game_sdk_tour  # noqa: E402
import game_seq_tour  # noqa: E402
import game_select  # noqa: E402
import game_sound  # noqa: E402
import make_bios_image  # noqa: E402
import make_test_disc  # noqa: E402
import xa_audio  # noqa: E402

HEADER = 2048
MAGIC = b"PS-X EXE"
LOAD = 0x80010000
ENTRY = 0x80012B30
GP = 0x8007B9AC
TEXT_END = 0x8014C800
TEXT_SIZE = TEXT_END - LOAD
SEED = 0x5EED1996
EXE_NAME = "MAIN.EXE"
STACK_TOP = 0x801FFF00
# The start-up clears this area itself; it holds zeros in the file as well.
BSS = (0x8007BD38, 0x800A0828)
# The data behind the last routine up to that area: the SDK's state records start at zero,
# so it holds zeros except what is planted.
DATA = (0x800725BC, BSS[0])

# The stream player's states 0..32: the entry of each (ten words for the no-action states).
STREAM_STATES = [0x80012DF8, 0x80012E00, 0x80012E1C, 0x80012EAC, 0x80012ECC, 0x80012EE8, 0x80012EF4,
                 0x80012F20, 0x80012F3C, 0x80012F68, 0x80012F84, 0x80012FE0, 0x80012FFC, 0x80013004,
                 0x80013020, 0x80013028] + [0x80013044] * 10 + [0x80013050, 0x80013058, 0x800130D8,
                                                                0x800130E0, 0x800130FC, 0x80013138,
                                                                0x8001318C]
# The state machine's first state is 14: the screen runner, whose screen module (name kind 12)
# answers with a selector of the next-state table: the intro screen (state 2, which returns 14)
# on its first pass, then the demonstration set-up (state 5, next 9). State 9 is the match start
# set-up (next 1: the match's rules, its HUD and music and the opening sequence), 1 the play entry
# (next 13), 13 the in-play frame loop, whose replay stop answers 14 again; 6 is the match
# preparation (next 9 or 14). Every other state goes back to the screen runner. No Part fixes
# the table.
SCREEN_RUNNER = 0x80018EC4
INTRO_ENTRY = 0x80018FB0
DEMO_ENTRY = 0x800191CC
MATCH_START_ENTRY = 0x800190C4
PLAY_ENTRY = 0x80018D68
IN_PLAY_ENTRY = 0x80018D58
PREPARATION_ENTRY = 0x800190E4
FIRST_STATE = 14
INTRO_STATE, DEMO_STATE, PREPARATION_STATE, MATCH_START_STATE, PLAY_STATE, IN_PLAY_STATE = 2, 5, 6, 9, 1, 13
# State 24, which the countdown screen's first row leads to after its fade, holds the full fade
# (entry 0x800191B4, next 9).
FADE_HOLD_ENTRY, FADE_OUT_STATE = 0x800191B4, 24
STATE_ENTRIES = {FIRST_STATE: SCREEN_RUNNER, INTRO_STATE: INTRO_ENTRY, DEMO_STATE: DEMO_ENTRY,
                 PREPARATION_STATE: PREPARATION_ENTRY, MATCH_START_STATE: MATCH_START_ENTRY, PLAY_STATE: PLAY_ENTRY,
                 IN_PLAY_STATE: IN_PLAY_ENTRY, FADE_OUT_STATE: FADE_HOLD_ENTRY}
GAME_STATES = [STATE_ENTRIES.get(n, SCREEN_RUNNER) for n in range(28)]
# The screen runner's next-state table: selector 0 names the case entry of state 2, 1 that of
# state 5, 2 that of state 6; the others the entry that keeps no state.
RUNNER_CASES = {0: 0x800175C4, 1: 0x800175D4, 2: 0x800175CC}
RUNNER_NO_STATE = 0x800175E0
RUNNER_TABLE = [RUNNER_CASES.get(n, RUNNER_NO_STATE) for n in range(12)]
INTRO_SELECTOR, DEMO_SELECTOR, PREPARATION_SELECTOR = 0, 1, 2

# The start-up image: a 4-bit TIM with one 16-colour palette.
IMAGE_X, IMAGE_Y, IMAGE_W, IMAGE_H = 640, 0, 64, 32
CLUT_X, CLUT_Y = 0, 480
LOGO_X, LOGO_Y = 704, 0
# The intro screen's image: 4-bit, 256 by 240 (the width its wave strips sample), at a texture
# page corner so the whole-image quad starts at texel (0, 0); its colour table upload is 256
# entries wide.
INTRO_X, INTRO_Y, INTRO_W, INTRO_H = 832, 256, 256, 240
INTRO_CLUT_X, INTRO_CLUT_Y = 0, 496
# The stream file and the track the intro screen queues (row 17 of the track table at
# 0x800725BC: start sector, length in sectors, XA channel): XA audio of file 1 (the number the
# stream player filters) for the raw disc forms (tools/xa_audio.py), channel 1 in every
# interleave step, the intro's melody. The track's 640 sectors play in 4.3 seconds at double
# speed, within the intro's wave; the file holds 64 more, as the player tests the position
# only every ten frames. The scene's track selects channel 0, which holds nothing: the match
# has no stream.
STREAM_FILE = "MU.XA"
STREAM_SECTORS = 704
STREAM_CHANNEL = 1
INTRO_TRACK = (0, 640, STREAM_CHANNEL)
LOOP_TRACK = (0, game_music.LOOP_SECTORS, STREAM_CHANNEL)
SCENE_TRACK = (0, 4, 0)
STREAM_CODINGS = {"stereo": (2, 37800), "mono": (1, 18900), "stereo-18900": (2, 18900), "mono-37800": (1, 37800)}
STREAM_WAV = "stream.wav"


def intro_stream(coding):
    """The stream file's XA stream and the waveform it carries."""
    channels, rate = STREAM_CODINGS[coding]
    per_sector = xa_audio.SECTOR_SAMPLES // channels
    count = STREAM_SECTORS // xa_audio.interleave(channels, rate) * per_sector
    samples = xa_audio.melody(channels, rate, count)
    return xa_audio.Stream(samples, channels, rate, channel=STREAM_CHANNEL, sectors=STREAM_SECTORS), samples


def cstring(text):
    return text.encode("latin-1") + b"\0"


def words(values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def tim_4bit(width, height, x, y, clut_x, clut_y, seed):
    rng = random.Random(seed)
    palette = [0] + [rng.randrange(1, 0x8000) | 0x0421 for _ in range(15)]
    header = struct.pack("<II", 0x10, 0x08)
    clut = struct.pack("<IHHHH", 12 + 32, clut_x, clut_y, 16, 1)
    clut += b"".join(struct.pack("<H", c) for c in palette)
    pixels = bytes(((i * 7 + (i // (width // 2)) * 3) % 15 + 1) | (((i * 5 + 2) % 15 + 1) << 4)
                   for i in range(width // 2 * height))
    image = struct.pack("<IHHHH", 12 + len(pixels), x, y, width // 4, height) + pixels
    return header + clut + image


# Sound bank 2, and the sides' banks: tools/game_sound.py.
def sound_bank():
    return game_sound.sound_bank()


# The resident scene file, loaded under owner group 2 with one colour table per record: the keys
# 0x6E-0x7F, among them those the start-up screen's builders look up (0x6E and 0x6F the fonts',
# 0x71 the digits', 0x7A the HUD's, 0x7B the counters', 0x7E the sparks'), and the keys of the
# match's overlay graphics (0x55-0x59, 0x80) and of the overlay's sparks (0x54), each with
# one script record (opcode 0, a yield, then the end instruction, which the next frame's script
# step meets first: end mode 0, restart); the sparks' record
# holds four, whose end mode 2 frees the object (the overlay starts its sparks on script 1); the
# record of key 0x6E has one frame whose image is uploaded while loading.
MATCH_OVERLAY_KEYS = [0x54, 0x55, 0x56, 0x57, 0x58, 0x59]
SCENE_FREED_KEYS = {0x54}
SCENE_FREED_SCRIPTS = 4
SCRIPT_END_FREE = 2
SCENE_KEYS = MATCH_OVERLAY_KEYS + list(range(0x6E, 0x81)) + game_close.SCENE_KEYS
SCENE_FRAME_KEY = 0x6E
SCENE_IMAGE_X, SCENE_IMAGE_Y, SCENE_IMAGE_W, SCENE_IMAGE_H = 768, 0, 64, 16
SCRIPT_END_OPCODE, SCRIPT_LIST_END = 255, 253
SCRIPT_YIELD_OPCODE = game_match.OP_YIELD


def scene_file(more_keys=(), script_counts=None, framed=(), freed=()):
    """more_keys: keys added after the file's own; script_counts: the scripts of a key's record
    (one when not named); framed: more keys whose record has the one frame; freed: more keys
    whose records are made like the sparks'."""
    keys = SCENE_KEYS + list(more_keys)
    sections = []
    frames = []
    for key in keys:
        end_mode, count = ((SCRIPT_END_FREE, SCENE_FREED_SCRIPTS) if key in SCENE_FREED_KEYS or key in freed else
                           (0, (script_counts or {}).get(key, 1)))
        script = ((bytes(8) + bytes([0, 0, 0, 0]) + bytes([SCRIPT_YIELD_OPCODE, 0, 0, 0]) +
                   bytes([SCRIPT_END_OPCODE, end_mode, 0, 0])) * count + bytes([SCRIPT_LIST_END, 0, 0, 0]))
        rng = random.Random(key)
        clut = struct.pack("<16H", *([0] + [rng.randrange(1, 0x8000) for _ in range(15)]))
        sections += [script, clut]
        count = 1 if key == SCENE_FRAME_KEY or key in game_close.SCENE_FRAME_KEYS or key in framed else 0
        frames.append(count)
        for _ in range(count):
            pixels = bytes(((x + y) % 15 + 1) | (((x * 3 + y) % 15 + 1) << 4)
                           for y in range(SCENE_IMAGE_H) for x in range(SCENE_IMAGE_W // 2))
            image = struct.pack("<IhhIHH", 0, SCENE_IMAGE_W, SCENE_IMAGE_H, 1 << 30, SCENE_IMAGE_X, SCENE_IMAGE_Y)
            sections.append(struct.pack("<I", 0) + image + pixels)
    key_block = struct.pack("<HH", len(keys), 0) + b"".join(
        struct.pack("<HH", f, key) for f, key in zip(frames, keys))
    sizes = [len(key_block)] + [len(s) for s in sections]
    header = struct.pack(f"<I{len(sizes)}I", len(sizes), *sizes) + key_block
    return header + b"".join(sections)


# Data in the executable's image: (area, address, name, bytes, given or choice).
def exe_data():
    return [
        ("start-up", 0x80012BE0, "ram_top", words([STACK_TOP & 0x1FFFFFFF]), "choice"),
        ("start-up", 0x800733A8, "stack_reserve", words([0x8000]), "choice"),
        ("start-up", 0x80010004, "cd_start_failed_text", cstring("CdInit failed\n"), "choice"),
        ("stream", 0x80010018, "queue_full_text", cstring("stream queue full\n"), "choice"),
        ("stream", 0x80010030, "stream_not_found_text", cstring("%s not found\n"), "choice"),
        ("stream", 0x800100CC, "stream_state_table", words(STREAM_STATES), "given"),
        ("stream", 0x8007B9B0, "stream_prefix", cstring("\\"), "choice"),
        ("state-machine", 0x80010244, "game_state_table", words(GAME_STATES), "choice"),
        ("state-machine", 0x800100B8, "bad_state_text", cstring("bad state\n"), "choice"),
        ("state-machine", 0x800100AC, "intro_image_name", cstring("\\WAVE.TIM;1"), "choice"),
        ("stream", 0x8007B9B8, "stream_file_name", cstring(STREAM_FILE), "choice"),
        ("stream", 0x80072688, "intro_track", words(INTRO_TRACK), "choice"),
        ("stream", 0x800725BC + 12 * game_music.LOOP_ROW, "loop_track", words(LOOP_TRACK), "choice"),
        ("stream", 0x800725BC + 12 * game_match.SCENE, "scene_track", words(SCENE_TRACK), "choice"),
        ("start-up-screen", 0x80010048, "startup_image_name", cstring("\\TTL.TIM;1"), "choice"),
        ("start-up-screen", 0x80010054, "sound_bank_name", cstring("\\BANK2.SND;1"), "choice"),
        ("start-up-screen", 0x80010064, "scene_file_name", cstring("\\SCN.DAT;1"), "choice"),
        ("start-up-screen", 0x80010070, "second_image_name", cstring("\\LOGO.TIM;1"), "choice"),
        ("scripts", 0x80010988, "script_length_table", words([0x8002D3D4] * 256), "choice"),
        ("disc-files", 0x8007B9E0, "cd_start_text", cstring("CdInit\n"), "choice"),
        ("disc-files", 0x8007B9F0, "name_suffix", cstring(";1"), "choice"),
        ("disc-files", 0x800102C8, "cd_retry_text", cstring("CdRetry\n"), "choice"),
        ("disc-files", 0x800102D4, "file_missing_text", cstring("%s missing\n"), "choice"),
        ("disc-files", 0x800102FC, "read_error_text", cstring("read %d\n"), "choice"),
    ]


# Tables of routine addresses the Parts give without saying where they lie: placed where no
# routine reads or writes.
SERVICE_TABLE = 0x80074490
GPU_DRIVER_RECORD = 0x8014C700


def sdk_data():
    return [
        ("sdk-system", 0x800744B0, "service_table_pointer", words([SERVICE_TABLE]), "given"),
        ("sdk-system", SERVICE_TABLE, "service_table",
         words([0, 0x80062F98, 0x80062A28, 0x80062780, 0x80062B70, 0x80062D70, 0x80062C10]), "given"),
        ("sdk-system", 0x800744B4, "irq_status_address", words([0x1F801070]), "given"),
        ("sdk-system", 0x800744B8, "irq_mask_address", words([0x1F801074]), "given"),
        ("sdk-system", 0x800744BC, "dma_control_address", words([0x1F8010F0]), "given"),
        ("sdk-system", 0x800744F4, "counter1_mode_address", words([0x1F801114]), "choice"),
        ("sdk-system", 0x80074500, "dma_irq_address", words([0x1F8010F4]), "given"),
        ("sdk-system", 0x80074524, "dma_channels_address", words([0x1F801080]), "given"),
        ("sdk-system", 0x800733B8, "gpu_status_address", words([0x1F801814]), "given"),
        ("sdk-system", 0x800733BC, "counter1_address", words([0x1F801110]), "given"),
        ("sdk-system", 0x8007A934, "sio_base_address", words([0x1F801040]), "given"),
        ("sdk-system", 0x8007A938, "irq_status_address_2", words([0x1F801070]), "given"),
        ("sdk-gpu", 0x8007A7B8, "gpu_driver_record_pointer", words([GPU_DRIVER_RECORD]), "given"),
        ("sdk-gpu", GPU_DRIVER_RECORD, "gpu_driver_record",
         words([0, 0, 0x8006AF1C, 0x8006A71C, 0x8006AE08, 0x8006AE40, 0x8006AE80, 0x8006AB88, 0x8006A94C, 0, 0,
                0x8006A63C, 0, 0x8006B42C, 0x8006A624, 0x8006B57C]), "given"),
        ("sdk-gpu", 0x8007A840, "gpu_width_limits", words([1024, 1024, 1024]), "choice"),
        ("sdk-gpu", 0x8007A84C, "gpu_height_limits", words([512, 1024, 1024]), "choice"),
        ("sdk-gpu", 0x8007A858, "vram_copy_packet_head", words([0x04FFFFFF, 0x80000000]), "given"),
        # The words the ordering tables' end packet links to: a last packet of four GP0 no-operation
        # words that ends the chain (the end packet's own four command words stay zero, no-ops too).
        ("sdk-gpu", 0x8007A86C, "chain_end_packet", words([0x04FFFFFF, 0, 0, 0, 0]), "choice"),
        # The trigonometry tables: the quarter wave of the sine and the first octant of the arctangent,
        # 4096 to a turn and 4096 to 1.0, rounded to the nearest.
        ("sdk-gpu", 0x80074BB0, "sine_quarter_wave",
         struct.pack("<1025h", *[round(4096 * math.sin(2 * math.pi * i / 4096)) for i in range(1025)]), "choice"),
        ("sdk-gpu", 0x800793D0, "arctangent_octant",
         struct.pack("<1025h", *[round(4096 * math.atan(i / 1024) / (2 * math.pi)) for i in range(1025)]), "choice"),
        # The rotation-matrix routine's table: word i the sine (low half) and cosine (high half) of
        # i 4096ths of a turn, 12 fraction bits.
        ("sdk-gpu", 0x800753D0, "sine_cosine_table",
         b"".join(struct.pack("<hh", round(4096 * math.sin(2 * math.pi * i / 4096)),
                              round(4096 * math.cos(2 * math.pi * i / 4096))) for i in range(4096)), "choice"),
        ("sdk-gpu", 0x8007A8C4, "gpu_port_addresses",
         words([0x1F801810, 0x1F801814, 0x1F8010A0, 0x1F8010A4, 0x1F8010A8, 0x1F8010E0, 0x1F8010E4, 0x1F8010E8,
                0x1F8010F0]), "given"),
    ]


# The CD controller's commands 0x00-0x1F, as the CD library's per-command tables need them.
CD_PARAMETERS = {0x02: 3, 0x0D: 2, 0x0E: 1, 0x14: 1, 0x19: 1}
CD_SECOND_RESPONSE = {0x07, 0x08, 0x09, 0x0A, 0x12, 0x15, 0x16, 0x1A, 0x1D, 0x1E}
CD_DATA = {0x03, 0x06, 0x1B}
CD_NO_STATUS = {0x00, 0x10, 0x11, 0x19}
CD_POSITION = {0x03, 0x06, 0x15, 0x16, 0x1B}
CD_UNKNOWN_NAME = 0x800120D4


def command_table(flags):
    return words([flags.get(c, 0) if isinstance(flags, dict) else int(c in flags) for c in range(32)])


def cd_data():
    return [
        ("sdk-cd", 0x800748A0, "cd_register_addresses",
         words([0x1F801800, 0x1F801801, 0x1F801802, 0x1F801803, 0x1F801020, 0x1F801C00]), "given"),
        ("sdk-cd", 0x800748BC, "cd_reset_text", cstring("CdReset\n"), "choice"),
        ("sdk-cd", 0x800748D4, "cd_dma_addresses",
         words([0x1F801018, 0x1F8010F0, 0x1F8010B0, 0x1F8010B4, 0x1F8010B8]), "given"),
        ("sdk-cd", 0x80074550, "cd_position_flags", command_table(CD_POSITION), "choice"),
        ("sdk-cd", 0x800746A0, "cd_second_response_flags", command_table(CD_SECOND_RESPONSE), "choice"),
        ("sdk-cd", 0x80074720, "cd_data_flags", command_table(CD_DATA), "choice"),
        ("sdk-cd", 0x800747A0, "cd_status_flags",
         command_table({c for c in range(32)} - CD_NO_STATUS), "choice"),
        ("sdk-cd", 0x80074820, "cd_parameter_counts", command_table(CD_PARAMETERS), "choice"),
        ("sdk-cd", 0x80074600, "cd_command_names", words([CD_UNKNOWN_NAME] * 28), "choice"),
        ("sdk-cd", 0x80074680, "cd_kind_names", words([CD_UNKNOWN_NAME] * 7), "choice"),
        ("sdk-cd", CD_UNKNOWN_NAME, "cd_unknown_name", cstring("?"), "choice"),
        ("sdk-cd", 0x800123EC, "iso_standard_identifier", b"CD001", "given"),
        ("sdk-cd", 0x800748F4, "path_table_lid_count", words([0xFFFFFFFF]), "choice"),
        ("sdk-cd", 0x80012294, "cd_cause_jump_table",
         words([0x80063D04, 0x80063CB8, 0x80063BB8, 0x80063D84, 0x80063E04]), "given"),
    ]


def all_data(screens=game_match.DEFAULT_SCREENS, scripts="plain", tour=None):
    """Every datum planted in the executable; a run's own data come after the shared ones, so
    that they replace shared tables in that run only."""
    return (exe_data() + sdk_data() + pad_data() + cd_data() + sound_data() + query_sites() +
            game_match.match_data(RUNNER_TABLE) + game_close.close_data() + game_options.options_data() +
            game_select.select_data(screens, GAME_STATES, RUNNER_TABLE) +
            (game_scripts.exe_data() if scripts == "tour" else []) + game_flow.data(screens, GAME_STATES) +
            game_match_tour.exe_data() + game_frame_tour.exe_data() +
            (game_seq_tour.exe_data() if tour == "seq" else []) + game_kinds.data(screens))


# The controller library's exchange steps 0 to 4, in step order.
PAD_STEP_ROUTINES = [0x800708BC, 0x800708FC, 0x800709D4, 0x80070A94, 0x80070B20]


def pad_data():
    return [
        ("sdk-pad", 0x8007A9D4, "pad_irq_status_address", words([0x1F801070]), "given"),
        ("sdk-pad", 0x8007A9D8, "pad_sio_address", words([0x1F801040]), "given"),
        ("sdk-pad", 0x8007A9F0, "pad_final_byte_register", words([0x1F801040]), "given"),
        ("sdk-pad", 0x8007A9F8, "pad_step_routines", words(PAD_STEP_ROUTINES), "given"),
        # The finish routine clears the half at +0xA of this block: SIO0's control register,
        # which deselects the port after each exchange.
        ("sdk-pad", 0x8007AA0C, "pad_finish_register_block", words([0x1F801040]), "choice"),
        ("sdk-pad", 0x80012AB8, "pad_actuator_byte_cases", words([0x8006F1B0 + 12 * k for k in range(5)]), "given"),
    ]


def sound_data():
    return [
        ("sdk-sound", 0x80073088, "spu_register_addresses",
         words([0x1F801C00, 0x1F8010C0, 0x1F8010C4, 0x1F8010C8, 0x1F8010F0, 0x1F801014]), "given"),
        ("sdk-sound", 0x800731F0, "tick_handler", words([0x8005B35C]), "given"),
        ("sdk-sound", 0x80011F64, "main_left_mode_cases", words([0x8005ACD4 + 8 * m for m in range(8)]), "given"),
        ("sdk-sound", 0x80011F84, "main_right_mode_cases", words([0x8005AD94 + 8 * m for m in range(8)]), "given"),
        ("sdk-sound", 0x80011FA4, "tick_mode_cases",
         words([0x8005C9C0, 0x8005C9E4, 0x8005CA04, 0x8005CA14, 0x8005CA24, 0x8005CA3C]), "choice"),
    ] + game_sound.exe_data()


# Where the SDK asks the BIOS for a call table's address (the return address of each call), and
# the known sequence of the BIOS's patch tables that the code there is. The BIOS's patch engine
# hashes the 16 words there and stops the machine on a sequence its tables do not know.
TABLE_QUERY_SITES = [(0x80067F4C, "gte_c0_6"), (0x8006C7A0, "system_hooks"), (0x8006C818, "system_clear"),
                     (0x8006ED34, "card_hook"), (0x8006EDC8, "card_b0_5b"), (0x8006EE6C, "card_stop")]


def query_sites():
    seeds = {name: seed for rows in make_bios_image.PATCH_SEQUENCES.values() for name, seed, _ in rows}
    return [("bios-patch", site, f"sdk_sequence_{name}", words(make_bios_image.patch_sequence(seeds[name])),
             "choice") for site, name in TABLE_QUERY_SITES]


# The start-up image's latch (--startup-latch): its code in the image's last bytes behind the GPU
# driver record, where no routine reads or writes, and the sound library's tick handler word
# naming it (the code goes on to the library's handler).
STARTUP_LATCH_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_startup_latch.S")
STARTUP_LATCH_CODE = GPU_DRIVER_RECORD + 0x40


def startup_latch_data():
    code = game_match.assemble(STARTUP_LATCH_SOURCE, STARTUP_LATCH_CODE, {})
    return [("start-up-latch", STARTUP_LATCH_CODE, "startup_latch_code", code, "choice"),
            ("start-up-latch", 0x800731F0, "startup_latch_tick_handler", words([STARTUP_LATCH_CODE]), "choice")]


# The demonstrations' replay latch (--replay-latch): the same place and tick handler word, so it
# goes without the start-up latch.
REPLAY_LATCH_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_replay_latch.S")


def replay_latch_data():
    code = game_match.assemble(REPLAY_LATCH_SOURCE, STARTUP_LATCH_CODE, {})
    return [("replay-latch", STARTUP_LATCH_CODE, "replay_latch_code", code, "choice"),
            ("replay-latch", 0x800731F0, "replay_latch_tick_handler", words([STARTUP_LATCH_CODE]), "choice")]


# The practice match's latch (--practice-latch): the same place and tick handler word.
PRACTICE_LATCH_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_practice_latch.S")


def practice_latch_data():
    code = game_match.assemble(PRACTICE_LATCH_SOURCE, STARTUP_LATCH_CODE, {})
    return [("practice-latch", STARTUP_LATCH_CODE, "practice_latch_code", code, "choice"),
            ("practice-latch", 0x800731F0, "practice_latch_tick_handler", words([STARTUP_LATCH_CODE]), "choice")]


# The side-selection screen's latch (--select-latch): the same place and tick handler word.
SELECT_LATCH_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_select_latch.S")


def select_latch_data():
    code = game_match.assemble(SELECT_LATCH_SOURCE, STARTUP_LATCH_CODE, {"SCENE": game_select.SCENE})
    return [("select-latch", STARTUP_LATCH_CODE, "select_latch_code", code, "choice"),
            ("select-latch", 0x800731F0, "select_latch_tick_handler", words([STARTUP_LATCH_CODE]), "choice")]


# Files on the disc besides the executable and SYSTEM.CNF: (area, name, bytes, given or choice).
def disc_files(screens=game_match.DEFAULT_SCREENS, scripts="plain", tour=None):
    match = game_flow.match_files if game_flow.chosen(screens) else game_match.match_files
    return with_replaced(with_replaced(match(screens, sound_bank()), game_scripts.files() if scripts == "tour" else []),
                         game_seq_tour.files() if tour == "seq" else []) + [
        ("start-up-screen", "TTL.TIM", tim_4bit(IMAGE_W, IMAGE_H, IMAGE_X, IMAGE_Y, CLUT_X, CLUT_Y, 1), "choice"),
        ("start-up-screen", "LOGO.TIM", tim_4bit(IMAGE_W, IMAGE_H, LOGO_X, LOGO_Y, CLUT_X + 16, CLUT_Y, 2),
         "choice"),
        ("start-up-screen", "BANK2.SND", sound_bank(), "choice"),
        ("start-up-screen", "SCN.DAT", scene_file(*game_kinds.scene_keys(screens)), "choice"),
        ("state-machine", "WAVE.TIM", tim_4bit(INTRO_W, INTRO_H, INTRO_X, INTRO_Y, INTRO_CLUT_X, INTRO_CLUT_Y, 3),
         "choice"),
        ("stream", STREAM_FILE, bytes(2048 * STREAM_SECTORS), "choice"),
    ] + game_select.select_files(screens, sound_bank())


def with_first_pass_hold(files, screens, tour):
    """The disc files with the run-time module whose first pass holds (--first-pass-hold), for
    the screens whose module is the plain one of tools/game_module.S."""
    plain = game_match.assemble_module(screens)
    if tour or {f[1]: f[2] for f in files}.get(game_match.MODULE_FILE) != plain:
        raise ValueError("--first-pass-hold holds the plain run-time module: no --tour, nor screens of another module")
    held = game_match.assemble_module(screens, first_pass_hold=True)
    return [(a, n, held if n == game_match.MODULE_FILE else d, o) for a, n, d, o in files]


def with_replaced(files, replacements):
    by_name = {f[1]: f for f in replacements}
    return [by_name.get(f[1], f) for f in files]


def executable(omit=(), screens=game_match.DEFAULT_SCREENS, scripts="plain", tour=None):
    rng = random.Random(SEED)
    text = bytearray(rng.randbytes(TEXT_SIZE))
    text[DATA[0] - LOAD:BSS[1] - LOAD] = bytes(BSS[1] - DATA[0])
    for _, address, name, data, _ in all_data(screens, scripts, tour):
        if name not in omit:
            text[address - LOAD:address - LOAD + len(data)] = data
    header = bytearray(HEADER)
    header[0:8] = MAGIC
    struct.pack_into("<12I", header, 0x10, ENTRY, GP, LOAD, TEXT_SIZE, 0, 0, 0, 0, 0, 0, 0, 0)
    return bytes(header) + bytes(text)


def game_description(exe_path, fast_boot):
    return ("[game]\n"
            "name = \"Synthetic game\"\n"
            f"id = \"{EXE_NAME}\"\n"
            f"exe = \"{exe_path}\"\n"
            f"load_address = \"0x{LOAD:08X}\"\n"
            f"entry_pc = \"{ENTRY:08X}\"\n"
            f"text_size = \"0x{TEXT_SIZE:X}\"\n"
            f"stack_base = \"0x{STACK_TOP:08X}\"\n"
            "[runtime]\n"
            f"fast_boot = {'true' if fast_boot else 'false'}\n"
            "[recompiler]\n"
            "seeds = \"seeds.toml\"\n")


# The disc files of the computer-kind matches, which --list and --omit know as well.
CPU_SCREENS = ("cpu1",)


def list_data(screens=game_match.DEFAULT_SCREENS, scripts="plain", tour=None):
    for area, address, name, data, origin in all_data(screens, scripts, tour):
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin}")
    listed = set()
    for area, name, data, origin in (disc_files(screens, scripts, tour) + disc_files(CPU_SCREENS) +
                                     game_frame_tour.disc_files()):
        if name not in listed:
            listed.add(name)
            print(f"{area:16} {'disc':10} {len(data):6} {name:24} {origin}")
    # The CD-DA tracks of the cue and CHD forms.
    for area, place, size, name in game_music.list_rows():
        print(f"{area:16} {place:10} {size:6} {name:24} choice")
    # The entry tour's own data and disc files (--tour entries).
    for area, address, name, data, origin in game_misc_tour.exe_data():
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin} (--tour entries)")
    for name, data in game_misc_tour.files(sound_bank()).items():
        if name not in listed:
            listed.add(name)
            print(f"{'entry-tour':16} {'disc':10} {len(data):6} {name:24} choice")
    for area, address, name, data, origin in startup_latch_data():
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin} (--startup-latch)")
    for area, address, name, data, origin in replay_latch_data():
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin} (--replay-latch)")
    for area, address, name, data, origin in practice_latch_data():
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin} (--practice-latch)")
    for area, address, name, data, origin in select_latch_data():
        print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin} (--select-latch)")


def planted(exe, plants):
    """The executable with each (address, bytes) of plants written into its image."""
    image = bytearray(exe)
    for address, data in plants:
        if address < LOAD or address + len(data) > LOAD + TEXT_SIZE:
            raise ValueError(f"--plant 0x{address:08X}: outside the image (0x{LOAD:08X}-0x{LOAD + TEXT_SIZE:08X})")
        image[HEADER + address - LOAD:HEADER + address - LOAD + len(data)] = data
    return bytes(image)


def plant_argument(text):
    """ADDRESS=HEX as (address, bytes)."""
    address, sep, data = text.partition("=")
    try:
        if not sep or not data:
            raise ValueError
        return int(address, 0), bytes.fromhex(data)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not ADDRESS=HEX") from None


def build(out_dir, formats, omit, fast_boot, screens=game_match.DEFAULT_SCREENS, scripts="plain", tour=None,
          stream="stereo", track_files=False, plants=(), startup_latch=False,
          replay_latch=False, practice_latch=False, select_latch=False, first_pass_hold=False):
    known = ({d[2] for d in all_data(screens, scripts, tour)} |
             {f[1] for f in disc_files(screens, scripts, tour) + disc_files(CPU_SCREENS)})
    unknown = set(omit) - known
    if unknown:
        raise ValueError(f"no datum named {', '.join(sorted(unknown))} (see --list)")
    os.makedirs(out_dir, exist_ok=True)
    if startup_latch + replay_latch + practice_latch + select_latch > 1:
        raise ValueError("--startup-latch, --replay-latch, --practice-latch and --select-latch share the tick "
                         "handler: give one")
    if startup_latch or replay_latch or practice_latch or select_latch:
        latch = (startup_latch_data() if startup_latch else replay_latch_data() if replay_latch else
                 practice_latch_data() if practice_latch else select_latch_data())
        plants = [(address, data) for _, address, _, data, _ in latch] + list(plants)
    exe = planted(executable(omit, screens, scripts, tour), plants)
    if tour == "match":
        exe = game_match_tour.with_run_data(exe, LOAD, HEADER)
    if tour == "entries":
        # The entry tour's own data in the image (tools/game_misc_tour.py); other runs keep theirs.
        exe = game_misc_tour.with_exe_data(exe, LOAD - HEADER)
    exe_path = os.path.abspath(os.path.join(out_dir, EXE_NAME))
    with open(exe_path, "wb") as f:
        f.write(exe)
    with open(os.path.join(out_dir, "game.toml"), "w") as f:
        f.write(game_description(exe_path, fast_boot))
    files = {EXE_NAME: exe,
             "SYSTEM.CNF": f"BOOT = cdrom:\\{EXE_NAME};1\r\nTCB = 4\r\nEVENT = 16\r\nSTACK = {STACK_TOP:08X}\r\n"
             .encode("latin-1")}
    os.makedirs(os.path.join(out_dir, "files"), exist_ok=True)
    disc = disc_files(screens, scripts, tour)
    if first_pass_hold:
        disc = with_first_pass_hold(disc, screens, tour)
    for _, name, data, _ in disc:
        if name not in omit:
            files[name] = data
            with open(os.path.join(out_dir, "files", name), "wb") as f:
                f.write(data)
    if tour == "sdk":
        # The module runs the library tour first; tour.txt says what its calls must give.
        files[game_match.MODULE_FILE], expectations = game_sdk_tour.module_with_tour(
            game_match.assemble_module(screens, tour=True))
        with open(os.path.join(out_dir, "tour.txt"), "w") as f:
            f.write(expectations)
    if tour == "match":
        # Side 0's character code runs the match tour; tour.txt says what its calls must give.
        replaced, expectations = game_match_tour.disc([(None, n, d, None) for n, d in files.items()])
        files = {n: d for _, n, d, _ in replaced}
        for name in game_match_tour.REPLACED:
            with open(os.path.join(out_dir, "files", name), "wb") as f:
                f.write(files[name])
        with open(os.path.join(out_dir, "tour.txt"), "w") as f:
            f.write(expectations)
    if tour == "frame":
        files[game_match.MODULE_FILE], expectations = game_frame_tour.module_with_tour(
            game_match.assemble_module(screens, tour=True))
        files.update({name: data for _, name, data, _ in game_frame_tour.disc_files()})
        files["SCN.DAT"] = scene_file([key for key, _ in game_frame_tour.SCENE_RECORDS],
                                      dict(game_frame_tour.SCENE_RECORDS),
                                      [key for key, _ in game_frame_tour.SCENE_RECORDS])
        with open(os.path.join(out_dir, "tour.txt"), "w") as f:
            f.write(expectations)
    if tour == "seq":
        # The input and layer tour (tools/game_seq_tour.py), written the same way.
        files[game_match.MODULE_FILE], expectations = game_seq_tour.module_with_tour(
            game_match.assemble_module(screens, tour=True))
        with open(os.path.join(out_dir, "tour.txt"), "w") as f:
            f.write(expectations)
    if tour == "entries":
        # The module calls the game's entries for run-time code (tools/game_misc_tour.py).
        files[game_match.MODULE_FILE], expectations = game_misc_tour.module_with_tour(
            game_match.assemble_module(screens, tour=True))
        files.update(game_misc_tour.files(sound_bank()))
        with open(os.path.join(out_dir, "tour.txt"), "w") as f:
            f.write(expectations)
    # The BIOS opens only SYSTEM.CNF and the executable; the game finds the rest itself. The cue
    # and CHD forms carry the music tracks (tools/game_music.py).
    music = game_music.tracks() if formats & {"cue", "chd"} else []
    if music:
        game_music.write_sources(out_dir, music)
    return make_test_disc.build(out_dir, "game", files, formats, rock_ridge=False,
                                bios_files=("SYSTEM.CNF", EXE_NAME), tracks=music, per_track=track_files,
                                streams=stream_files(out_dir, files, formats, stream))


def stream_files(out_dir, files, formats, coding):
    """The XA stream of the stream file for the raw forms (the ISO image keeps its zero
    sectors); its waveform goes to DIR/stream.wav."""
    if STREAM_FILE not in files or not formats & {"cue", "chd"}:
        return {}
    xa, samples = intro_stream(coding)
    xa_audio.write_wav(os.path.join(out_dir, STREAM_WAV), samples, xa.channels, xa.rate)
    return {STREAM_FILE: xa}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir")
    parser.add_argument("--formats", default="iso", help="comma-separated: iso, cue, chd")
    parser.add_argument("--omit", action="append", default=[], help="leave out a datum by name")
    parser.add_argument("--fast-boot", default="1", choices=["0", "1"])
    parser.add_argument("--list", action="store_true", help="print the planted data")
    parser.add_argument("--stream", default="stereo", choices=list(STREAM_CODINGS),
                        help="the coding of the stream file's XA audio in the .cue/.bin and .chd forms: stereo "
                             "(37,800 Hz), mono (18,900 Hz), stereo-18900, mono-37800")
    parser.add_argument("--track-files", action="store_true", help="the cue form with one file per track")
    parser.add_argument("--scripts", default="plain", choices=["plain", "tour"],
                        help="the characters' scripts: the match's, or the tour of every script case "
                             "(tools/game_scripts.py)")
    parser.add_argument("--screens", default=",".join(game_match.DEFAULT_SCREENS),
                        help="the screens the screen module answers with, in turn (intro, demo, match: the "
                             "prepared match with side 1 computer-driven; versus: the same match with side 1 played "
                             "by a person; practice: the match in game mode 3 with "
                             "the option menu; cpu1, cpu5, cpu7: the computer-kind matches (cpuK-held: with side 1's "
                             "holds for the tests); kinds: eight more "
                             "kinds in turn); the last repeats; "
                             "select: the side-selection screen on every pass (select-music: with the music from the first); music-loop: "
                             "the looping stream track (tools/game_music.py); flow-save, flow-load alone: the "
                             "mode routines and the card save")
    parser.add_argument("--tour", choices=["sdk", "match", "frame", "seq", "entries"],
                        help="sdk: the run-time module first calls the library routines of tools/game_sdk_tour.py; "
                             "match: side 0's character code calls the match routines of tools/game_match_tour.py; "
                             "frame: the module calls the frame, scene and HUD routines of tools/game_frame_tour.py; "
                             "seq: the module calls the input, sequence and layer routines of tools/game_seq_tour.py; "
                             "entries: the module calls the game's entries for run-time code of tools/game_misc_tour.py")
    parser.add_argument("--plant", action="append", default=[], type=plant_argument, metavar="ADDRESS=HEX",
                        help="write these bytes at this guest address of the executable's image")
    parser.add_argument("--startup-latch", action="store_true",
                        help="the sound library's ticks copy the start-up image's upload record to 0x801FFF80 "
                             "(tools/game_startup_latch.S)")
    parser.add_argument("--first-pass-hold", action="store_true",
                        help="the run-time module's first pass sets its pass hold (0x801FFFE8): the game "
                             "waits there until the host clears it")
    parser.add_argument("--replay-latch", action="store_true",
                        help="the sound library's ticks count the demonstrations and keep each one's stop word "
                             "and replay frames from 0x801FFF40 (tools/game_replay_latch.S)")
    parser.add_argument("--practice-latch", action="store_true",
                        help="the sound library's ticks keep the practice match's in-play frames, the module "
                             "pass whose match has begun and side 1's emptied gauge at 0x801FFF80 "
                             "(tools/game_practice_latch.S)")
    parser.add_argument("--select-latch", action="store_true",
                        help="the sound library's first tick that finds the chosen scene in the record keeps "
                             "what the side-selection screen left at 0x801FFF80 (tools/game_select_latch.S)")
    args = parser.parse_args(argv)
    if args.list:
        list_data(args.screens.split(","), args.scripts, args.tour)
        if args.tour == "match":
            for area, address, name, data, origin in game_match_tour.run_data():
                print(f"{area:16} 0x{address:08X} {len(data):6} {name:24} {origin}")
        return 0
    if not args.out_dir:
        parser.error("--out-dir is required")
    formats = set(filter(None, args.formats.split(",")))
    if not formats or not formats <= {"iso", "cue", "chd"}:
        parser.error("formats are iso, cue and chd")
    try:
        for path in build(args.out_dir, formats, args.omit, args.fast_boot == "1",
                          args.screens.split(","), args.scripts, args.tour, stream=args.stream,
                          track_files=args.track_files, plants=args.plant,
                          startup_latch=args.startup_latch, replay_latch=args.replay_latch,
                          practice_latch=args.practice_latch, select_latch=args.select_latch,
                          first_pass_hold=args.first_pass_hold).values():
            print(path)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"make_game_disc.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
