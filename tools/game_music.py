"""The synthetic game's music: the CD-DA tracks after the data track of its cue and CHD forms
(the ISO9660 form holds the data track alone), which the game's music start plays, and the
looping stream track that the run-time module starts with --screens music-loop.

Each track is one second of a chord: a different tone on each channel, so that a track heard on
the wrong channel, at the wrong volume or from the wrong place of the disc differs sample by
sample. make_game_disc.py writes the source of track N as DIR/music/trackNN.wav too (the
samples as written to the disc, before the padding to whole seconds, which they fill).
"""

import math
import os

import audio_tracks

# (track number, (left Hz, right Hz), (left amplitude, right amplitude)); the first audio track
# is track 2.
TRACKS = [(2, (330, 495), (0x2400, 0x1C00)), (3, (441, 588), (0x3000, 0x2000))]
SECONDS = 1

# The looping stream track: row LOOP_ROW of the stream track table, the first LOOP_SECTORS sectors
# of the stream file (1.6 seconds at double speed, of the intro's channel). With the screen
# LOOP_SCREEN the run-time module's main entry starts it with the game's music start, which
# queues it with the loop flag set, and steps the stream player once a frame, LOOP_STOP steps
# (some six passes), then stops the player, so that the drive reads no more, and sets bit 8 of
# the word at 0x801FFFDC (tools/game_module.S).
LOOP_SCREEN = "music-loop"
LOOP_ROW = 18
LOOP_SECTORS = 240
LOOP_STOP = 900


def samples(tones, amplitudes):
    count = audio_tracks.RATE * SECONDS
    # cosines: frame 0 is already at full amplitude
    return audio_tracks.pcm(
        (round(amplitudes[0] * math.cos(2 * math.pi * tones[0] * i / audio_tracks.RATE)),
         round(amplitudes[1] * math.cos(2 * math.pi * tones[1] * i / audio_tracks.RATE))) for i in range(count))


def tracks():
    """The PCM bytes of each audio track, in track order."""
    return [samples(tones, amplitudes) for _, tones, amplitudes in TRACKS]


def list_rows():
    """(area, place, size, name) of each track, for make_game_disc.py --list."""
    return [("music", f"track {number}", 4 * audio_tracks.RATE * SECONDS, f"cd_audio_track_{number:02d}")
            for number, _, _ in TRACKS]


def write_sources(out_dir, pcm_tracks):
    folder = os.path.join(out_dir, "music")
    os.makedirs(folder, exist_ok=True)
    for (number, _, _), data in zip(TRACKS, pcm_tracks):
        audio_tracks.write_wav(os.path.join(folder, f"track{number:02d}.wav"), data)


def module_symbols(screens):
    """The run-time module's symbols for the looping music; none unless screens names it."""
    return {"LOOP_TRACK": LOOP_ROW, "LOOP_STOP": LOOP_STOP} if LOOP_SCREEN in screens else {}
