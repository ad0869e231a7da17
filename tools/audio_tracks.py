"""CD-DA tracks for the test discs: 44,100 Hz signed 16-bit stereo samples, 588 frames to a
2,352-byte sector, written after the data track into a cue sheet (one file for all tracks, or
one file per track) and from that sheet into a CHD.

Every track starts on a whole second of the disc: the data track is padded with empty data
sectors and each audio track with silence to whole seconds (75 sectors). A player that seeks to a
track's start as its minute and second (the game's CD library reads the table of contents so)
then lands on the track itself.

A waveform is given as a WAV file (PCM, 16 bits, 44,100 Hz, mono or stereo; mono is played on
both channels) or, from Python, as the PCM bytes of stereo frames.
"""

import os
import struct
import subprocess
import wave

RATE = 44100
SECTOR = 2352
FRAMES_PER_SECTOR = SECTOR // 4
SECTORS_PER_SECOND = 75
LEAD_IN = 150


def read_wav(path):
    """The stereo PCM bytes of a WAV file; ValueError naming the file when it is not 16-bit
    44,100 Hz PCM with one or two channels."""
    try:
        with wave.open(path, "rb") as w:
            channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
            data = w.readframes(w.getnframes())
    except (wave.Error, EOFError) as error:
        raise ValueError(f"{path}: not a PCM WAV file" + (f" ({error})" if str(error) else "")) from None
    if width != 2 or rate != RATE or channels not in (1, 2):
        raise ValueError(f"{path}: {channels} channel(s), {8 * width} bits, {rate} Hz; a CD-DA track needs "
                         f"16-bit samples at {RATE} Hz, mono or stereo")
    if channels == 1:
        data = b"".join(data[i:i + 2] * 2 for i in range(0, len(data), 2))
    return data


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def pcm(frames):
    """PCM bytes of (left, right) pairs."""
    return b"".join(struct.pack("<hh", left, right) for left, right in frames)


def whole_seconds(sectors):
    return -sectors % SECTORS_PER_SECOND


def track_sectors(samples):
    """The track's raw sectors: its frames, then silence to a whole second."""
    padded = samples + bytes(-len(samples) % SECTOR)
    return padded + bytes(SECTOR * whole_seconds(len(padded) // SECTOR))


def data_padding(data_sectors):
    """Empty sectors that bring the data track to a whole second with the lead-in."""
    return whole_seconds(data_sectors + LEAD_IN)


def msf(sector):
    return f"{sector // 4500:02d}:{sector // 75 % 60:02d}:{sector % 75:02d}"


def write_cue(out_dir, name, data, audio, per_track=False):
    """Writes the data track (raw MODE2/2352 sectors) and the audio tracks (PCM bytes each) as
    NAME.cue with NAME.bin, or with one file per track, "NAME (Track NN).bin"; the cue's path."""
    tracks = [("MODE2/2352", data)] + [("AUDIO", track_sectors(a)) for a in audio]
    cue_path = os.path.join(out_dir, name + ".cue")
    lines = []
    if per_track:
        for number, (kind, sectors) in enumerate(tracks, 1):
            file_name = f"{name} (Track {number:02d}).bin"
            with open(os.path.join(out_dir, file_name), "wb") as f:
                f.write(sectors)
            lines += [f'FILE "{file_name}" BINARY', f"  TRACK {number:02d} {kind}", "    INDEX 01 00:00:00"]
    else:
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            at = 0
            lines.append(f'FILE "{name}.bin" BINARY')
            for number, (kind, sectors) in enumerate(tracks, 1):
                f.write(sectors)
                lines += [f"  TRACK {number:02d} {kind}", f"    INDEX 01 {msf(at)}"]
                at += len(sectors) // SECTOR
    with open(cue_path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    return cue_path


def write_chd(cue_path, chd_path):
    result = subprocess.run(["chdman", "createcd", "-f", "-i", cue_path, "-o", chd_path],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"chdman failed:\n{result.stdout}")
    return chd_path
