#!/usr/bin/env python3
"""XA-ADPCM audio for the test discs: an encoder, Mode 2 Form 2 audio sectors and interleaved
streams.

A sector's 2,324 user bytes hold 18 sound groups of 128 bytes (then 20 zero bytes). A group has
16 header bytes (the headers of units 0-3, the same again, those of units 4-7, the same again)
and 28 words of 4 bytes: byte k of word j holds sample j of unit 2k in its low nibble and of
unit 2k + 1 in its high nibble. A unit's header is filter << 4 | range; a sample decodes as
(nibble << (12 - range)) plus the filter's prediction from the two previous outputs. Mono
sectors hold 8 units of 28 samples per group in order; stereo ones left in the even units and
right in the odd ones. The coding byte gives the channels (bit 0) and the rate (bits 2-3:
37,800 or 18,900 Hz).

Usage (a contiguous stream of one channel, for tests of the decoder):
  xa_audio.py --bin OUT.bin --wav SOURCE.wav [--channels 1|2] [--rate 37800|18900]
              [--sectors N] [--file 1] [--channel 1]

Writes OUT.bin (N raw sectors from LBA 0; OUT.cue beside it names it as one MODE2/2352 track)
and SOURCE.wav, the waveform encoded, at the stream's rate.
"""

import argparse
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_test_disc import SYNC, bcd  # noqa: E402

RAW = 2352
FORM2_USER = 2324
GROUPS = 18
GROUP_BYTES = 128
UNITS = 8
UNIT_SAMPLES = 28
SECTOR_SAMPLES = GROUPS * UNITS * UNIT_SAMPLES  # 4,032 mono samples, 2,016 stereo frames

# Subheader submode bits.
SUBMODE_EOR = 0x01
SUBMODE_AUDIO = 0x04
SUBMODE_FORM2 = 0x20
SUBMODE_REALTIME = 0x40
SUBMODE_EOF = 0x80
AUDIO_SUBMODE = SUBMODE_REALTIME | SUBMODE_FORM2 | SUBMODE_AUDIO
RATES = {37800: 0, 18900: 1}
CODING_STEREO = 0x01

# Prediction filters: output = nibble << shift + (s1 * K0 + s2 * K1 + 32) >> 6.
K0 = (0, 60, 115, 98)
K1 = (0, 0, -52, -55)
MAX_RANGE = 12
MAX_CHANNEL = 31


def coding(channels, rate):
    return (RATES[rate] << 2) | (CODING_STEREO if channels == 2 else 0)


def sectors_per_second(double_speed=True):
    return 150 if double_speed else 75


def interleave(channels, rate, double_speed=True):
    """Sectors between two sectors of one stream so that it plays in real time."""
    frames = SECTOR_SAMPLES // channels
    return int(sectors_per_second(double_speed) * frames / rate)


def _clamp16(v):
    return -32768 if v < -32768 else 32767 if v > 32767 else v


def _encode_unit(x, hist, filt, shift):
    """Nibbles, decoded outputs and squared error of one unit with the decoder in the loop."""
    k0, k1 = K0[filt], K1[filt]
    s1, s2 = hist
    nibbles, error = [], 0
    half = (1 << shift) >> 1
    for v in x:
        p = (s1 * k0 + s2 * k1 + 32) >> 6
        n = (v - p + half) >> shift
        n = -8 if n < -8 else 7 if n > 7 else n
        y = _clamp16((n << shift) + p)
        error += (v - y) * (v - y)
        nibbles.append(n & 0x0F)
        s2, s1 = s1, y
    return nibbles, (s1, s2), error


def _best_unit(x, hist):
    """Header, nibbles and new history of one unit: the filter whose prediction from the
    waveform itself leaves the smallest residual, with the smallest shift that holds that
    residual or the next larger one, whichever decodes closer."""
    best_peak, best_filter = None, 0
    for filt in range(4):
        k0, k1 = K0[filt], K1[filt]
        s1, s2 = hist
        peak = 0
        for v in x:
            e = v - ((s1 * k0 + s2 * k1 + 32) >> 6)
            peak = max(peak, e if e >= 0 else -e)
            s2, s1 = s1, v
        if best_peak is None or peak < best_peak:
            best_peak, best_filter = peak, filt
    shift = 0
    while shift < MAX_RANGE and (7 << shift) < best_peak:
        shift += 1
    best = None
    for s in (shift, shift + 1) if shift < MAX_RANGE else (shift,):
        nibbles, new_hist, error = _encode_unit(x, hist, best_filter, s)
        if best is None or error < best[0]:
            best = (error, best_filter << 4 | (MAX_RANGE - s), nibbles, new_hist)
    return best[1], best[2], best[3]


def encode_sector(samples, state):
    """2,304 bytes of sound groups from 4,032 mono samples or 2,016 (left, right) frames;
    state is the decoder history per channel ([(s1, s2)] or [(s1, s2), (s1, s2)]), updated."""
    stereo = len(state) == 2
    out = bytearray()
    for g in range(GROUPS):
        headers = [0] * UNITS
        nibbles = [None] * UNITS
        for u in range(UNITS):
            if stereo:
                base = g * 112 + (u // 2) * UNIT_SAMPLES
                x = [f[u & 1] for f in samples[base:base + UNIT_SAMPLES]]
                c = u & 1
            else:
                base = g * 224 + u * UNIT_SAMPLES
                x = samples[base:base + UNIT_SAMPLES]
                c = 0
            headers[u], nibbles[u], state[c] = _best_unit(x, state[c])
        group = bytearray(headers[0:4] * 2 + headers[4:8] * 2)
        for j in range(UNIT_SAMPLES):
            group += bytes(nibbles[2 * k][j] | nibbles[2 * k + 1][j] << 4 for k in range(4))
        out += group
    return bytes(out)


def encode(samples, channels):
    """The sound-group bytes (2,304 a sector) of a waveform: a list of ints (mono) or of
    (left, right) pairs, padded with silence to whole sectors."""
    per_sector = SECTOR_SAMPLES // channels
    silence = 0 if channels == 1 else (0, 0)
    samples = list(samples)
    samples += [silence] * (-len(samples) % per_sector)
    state = [(0, 0)] * channels
    return [encode_sector(samples[i:i + per_sector], state) for i in range(0, len(samples), per_sector)]


def _edc_table():
    table = []
    for i in range(256):
        v = i
        for _ in range(8):
            v = (v >> 1) ^ (0xD8018001 if v & 1 else 0)
        table.append(v)
    return table


EDC_TABLE = _edc_table()


def edc(data):
    """The CD-ROM error detection code (CRC-32, polynomial 0x8001801B, reflected, no
    inversion)."""
    v = 0
    for b in data:
        v = EDC_TABLE[(v ^ b) & 0xFF] ^ (v >> 8)
    return v


def form2_sector(lba, file, channel, submode, coding_byte, user):
    """A raw Mode 2 Form 2 sector: sync, header, the subheader twice, 2,324 user bytes and
    the EDC over subheader and user bytes."""
    absolute = lba + 150
    header = bytes([bcd(absolute // 4500), bcd(absolute // 75 % 60), bcd(absolute % 75), 2])
    body = bytes([file, channel, submode, coding_byte] * 2) + user.ljust(FORM2_USER, b"\0")
    return SYNC + header + body + struct.pack("<I", edc(body))


class Stream:
    """An interleaved XA file for a drive at double speed: every `step`-th sector (from the
    first) is one of channel `channel`, carrying the waveform; the sectors in between are
    silent ones of other channels (never 0, which a track table's empty rows select); every
    sector is audio of file `file`. The last sector of each channel ends the record and file."""

    def __init__(self, samples, channels, rate, file=1, channel=1, sectors=0, double_speed=True):
        self.channels, self.rate, self.file, self.channel = channels, rate, file, channel
        self.coding = coding(channels, rate)
        self.step = interleave(channels, rate, double_speed)
        self.groups = encode(samples, channels)
        self.sectors = max(sectors, len(self.groups) * self.step)
        self.fillers = [c for c in range(1, MAX_CHANNEL + 1) if c != channel]

    def channel_of(self, index):
        slot = index % self.step
        return self.channel if slot == 0 else self.fillers[(slot - 1) % len(self.fillers)]

    def sector(self, index, lba):
        """The raw sector at `index` in the file, placed at `lba` on the disc."""
        channel = self.channel_of(index)
        last = index + self.step >= self.sectors
        submode = AUDIO_SUBMODE | (SUBMODE_EOR | SUBMODE_EOF if last else 0)
        data = b""
        if channel == self.channel and index // self.step < len(self.groups):
            data = self.groups[index // self.step]
        return form2_sector(lba, self.file, channel, submode, self.coding, data)


def melody(channels, rate, count):
    """count samples of a waveform: notes of a fixed sequence (a quarter second each, with a
    short attack and decay) fading out over the last half second, the right channel a fifth
    above the left; mono is their sum."""
    notes = [262.5, 337.5, 393.75, 525.0, 393.75, 337.5]
    note_length = rate // 4
    out = []
    for i in range(count):
        n, t = divmod(i, note_length)
        f = notes[n % len(notes)]
        envelope = min(1.0, t / 200.0, (note_length - t) / 400.0, (count - i) / (rate / 2))
        left = envelope * math.sin(2 * math.pi * f * i / rate)
        right = envelope * math.sin(2 * math.pi * 1.5 * f * i / rate)
        if channels == 1:
            out.append(int(round(6000 * (left + right))))
        else:
            out.append((int(round(10000 * left)), int(round(10000 * right))))
    return out


def write_wav(path, samples, channels, rate):
    flat = samples if channels == 1 else [v for frame in samples for v in frame]
    data = struct.pack(f"<{len(flat)}h", *flat)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * 2 * channels, 2 * channels, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--wav", required=True)
    parser.add_argument("--channels", type=int, default=2, choices=[1, 2])
    parser.add_argument("--rate", type=int, default=37800, choices=sorted(RATES))
    parser.add_argument("--sectors", type=int, default=4)
    parser.add_argument("--file", type=int, default=1)
    parser.add_argument("--channel", type=int, default=1)
    args = parser.parse_args(argv)
    per_sector = SECTOR_SAMPLES // args.channels
    samples = melody(args.channels, args.rate, args.sectors * per_sector)
    groups = encode(samples, args.channels)
    code = coding(args.channels, args.rate)
    try:
        with open(args.bin, "wb") as f:
            for lba, data in enumerate(groups):
                f.write(form2_sector(lba, args.file, args.channel, AUDIO_SUBMODE, code, data))
        with open(os.path.splitext(args.bin)[0] + ".cue", "w", newline="\r\n") as f:
            f.write(f'FILE "{os.path.basename(args.bin)}" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
        write_wav(args.wav, samples, args.channels, args.rate)
    except OSError as error:
        print(f"xa_audio.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
