"""The synthetic game's sound effects: the sound library's pitch table in the executable and the
sound bank that every bank file of the disc holds (the common bank 2 and the sides' banks).

The bank gives every tone of its first programs one audible sample: a sine of a fixed period in
SPU ADPCM blocks that plays once and ends, with an envelope that rises at once and then dies
away, so that each sound effect the game plays is a short beep of one pitch. Every datum is
(area, address, name, bytes, "given" or "choice"). Nothing here is taken from the game.
"""

import math
import struct

# The pitch table of the voice library: entry 16 x s + f is the SPU pitch word for s semitones
# and f sixteenths of a semitone above the tone's centre note; 0x1000 plays a sample at the SPU's
# own 44,100 Hz.
PITCH_TABLE = 0x80073208
PITCH_UNITY = 0x1000


def pitch_word(steps):
    """The pitch word for steps sixteenths of a semitone (0 to 191)."""
    return round(PITCH_UNITY * 2 ** (steps / 192))


def exe_data():
    table = struct.pack("<192H", *(pitch_word(i) for i in range(192)))
    return [("sdk-sound", PITCH_TABLE, "pitch_table", table, "choice")]


# The bank: the sound library's bank format (version 7: 128 program slots, sample sizes in
# 8-byte units), full master volume, and PROGRAMS programs of 16 tones each, all of them sample
# number 1 (sound ids 0x00 to 16 x PROGRAMS - 1 all sound).
PROGRAMS = 8
TONES = 16
MASTER_VOLUME = 127
# Every tone: centre note 57, so the sound-effect service's note 60 plays the sample three
# semitones up (pitch word 0x1307).
CENTRE_NOTE = 57
# The envelope: linear attack at rate 0x20 (about 13 ms), no decay (sustain level 15), then an
# exponential decrease at rate 44 (the level falls by a factor of e in 4,096 samples) until the
# sample ends; the release, should a key-off come first, is linear at rate 40.
ADSR1 = 0x20 << 8 | 0xF << 4 | 0xF
ADSR2 = 0x8000 | 0x4000 | 44 << 6 | 10
# The sample: a sine of SAMPLE_PERIOD samples over SAMPLE_BLOCKS ADPCM blocks (28 samples each),
# filter 0 and shift 1 (full nibble 7 is 14,336); the last block ends the sample without a repeat.
SAMPLE_PERIOD = 112
SAMPLE_BLOCKS = 240
SAMPLE_SHIFT = 1
BLOCK_SAMPLES = 28
FLAG_END, FLAG_LOOP_START = 0x01, 0x04


def sample():
    out = bytearray()
    for block in range(SAMPLE_BLOCKS):
        flags = FLAG_LOOP_START if block == 0 else FLAG_END if block == SAMPLE_BLOCKS - 1 else 0
        nibbles = [round(7 * math.sin(2 * math.pi * (block * BLOCK_SAMPLES + i) / SAMPLE_PERIOD)) & 0xF
                   for i in range(BLOCK_SAMPLES)]
        out += bytes([SAMPLE_SHIFT, flags]) + bytes(lo | hi << 4 for lo, hi in zip(nibbles[0::2], nibbles[1::2]))
    return bytes(out)


def sound_bank():
    samples = sample()
    header_size = 0xA20 + 512 * PROGRAMS
    head = struct.pack("<4sIIIHHHBBB", b"pBAV", 7, 0, header_size + len(samples), 0, PROGRAMS, PROGRAMS * TONES, 1, 0,
                       MASTER_VOLUME)
    head = head.ljust(0x20, b"\0")
    programs = bytearray(128 * 16)
    tones = bytearray(512 * PROGRAMS)
    for program in range(PROGRAMS):
        # tone count, full volume, centre pan; the open writes the tone-block index
        programs[16 * program:16 * program + 5] = bytes([TONES, 127, 0, 0, 64])
        for tone in range(TONES):
            record = 512 * program + 32 * tone
            # priority, mode, volume, pan, centre note, fine, key range; envelope; sample 1
            tones[record:record + 8] = bytes([1, 0, 127, 64, CENTRE_NOTE, 0, 0, 127])
            struct.pack_into("<HHxxH", tones, record + 0x10, ADSR1, ADSR2, 1)
    # Sample-size entry 0 is the empty sample before sample number 1.
    sizes = struct.pack("<256H", 0, len(samples) // 8, *[0] * 254)
    return head + bytes(programs) + bytes(tones) + sizes + samples
