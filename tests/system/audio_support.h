// Sound read back from the real program: the debug server's audio taps and their WAV dumps
// (and the tools' WAV files), raw 16-bit stereo files, and the main frequency of a stretch of
// samples.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "system/game_support.h"

namespace system_test {

// Interleaved 16-bit stereo frames and their rate.
struct Pcm {
    std::vector<int16_t> samples;  // left, right, left, ...
    uint32_t rate = 0;
    size_t frames() const { return samples.size() / 2; }
};

inline std::vector<char> file_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Pcm raw_pcm(const std::vector<char>& bytes, size_t offset, uint32_t rate)
{
    Pcm pcm;
    pcm.rate = rate;
    const size_t count = offset < bytes.size() ? (bytes.size() - offset) / 4 * 2 : 0;
    pcm.samples.resize(count);
    if (count) std::memcpy(pcm.samples.data(), bytes.data() + offset, 2 * count);
    return pcm;
}

// A dump of the debug server's "audio_wav": the canonical 44-byte header, stereo 16-bit PCM.
// Empty (rate 0) when the file is not such a WAV.
inline Pcm wav_pcm(const fs::path& file)
{
    const std::vector<char> bytes = file_bytes(file);
    auto u16 = [&](size_t p) { return uint32_t(uint8_t(bytes[p])) | uint32_t(uint8_t(bytes[p + 1])) << 8; };
    auto u32 = [&](size_t p) { return u16(p) | u16(p + 2) << 16; };
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0 ||
        u16(20) != 1 || u16(22) != 2 || u16(34) != 16 || u32(40) != bytes.size() - 44)
        return {};
    return raw_pcm(bytes, 44, u32(24));
}

inline int peak_of(const Pcm& pcm, size_t first = 0, size_t count = SIZE_MAX)
{
    int peak = 0;
    const size_t end = std::min(pcm.frames(), first + std::min(count, pcm.frames()));
    for (size_t i = 2 * first; i < 2 * end; ++i) peak = std::max(peak, std::abs(int{pcm.samples[i]}));
    return peak;
}

// The frequency (Hz) of the largest peak in the spectrum of the left channel's count frames from
// first on (Hann window, count a power of two), refined between its neighbouring bins.
inline double main_frequency(const Pcm& pcm, size_t first, size_t count)
{
    std::vector<std::complex<double>> x(count);
    for (size_t i = 0; i < count && first + i < pcm.frames(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / count);
        x[i] = window * pcm.samples[2 * (first + i)];
    }
    // In-place radix-2 transform.
    for (size_t i = 1, j = 0; i < count; ++i) {
        size_t bit = count >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= count; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / len);
        for (size_t i = 0; i < count; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    size_t best = 1;
    for (size_t k = 1; k < count / 2; ++k)
        if (std::abs(x[k]) > std::abs(x[best])) best = k;
    const double l = std::abs(x[best - 1]), c = std::abs(x[best]), r = std::abs(x[best + 1]);
    const double shift = (l - 2 * c + r) != 0 ? 0.5 * (l - r) / (l - 2 * c + r) : 0;
    return (best + shift) * pcm.rate / count;
}

// The stretches [begin, end) of the count frames from first on that an output device with buffers
// of buffer frames played from its stream. The device fills a buffer under the lock that keeps the
// emulation from adding frames, so its stream jumps only between two buffers (frames dropped from
// a full ring, or time spent waiting on an empty one); short of frames mid-buffer, it repeats its
// last frame, fading it to silence, up to the buffer's end. A run of frames on one straight line in
// both channels that ends a buffer (tail frames or more) is such a fade, and one of gap frames or
// more anywhere is silence or a fade that goes on: none is part of a stretch.
inline std::vector<std::pair<size_t, size_t>> played_stretches(const Pcm& pcm, size_t first, size_t count,
                                                               size_t buffer, size_t gap = 8, size_t tail = 3)
{
    std::vector<std::pair<size_t, size_t>> stretches;
    const size_t end = std::min(pcm.frames(), first + count);
    // Frames i - 1, i and i + 1 on a line, up to the rounding of each to a whole sample.
    auto straight = [&](size_t i) {
        for (size_t c = 0; c < 2; ++c) {
            const int before = pcm.samples[2 * (i - 1) + c], at = pcm.samples[2 * i + c],
                      after = pcm.samples[2 * (i + 1) + c];
            if (std::abs(after - 2 * at + before) > 2) return false;
        }
        return true;
    };
    for (size_t begin = first; begin < end;) {
        const size_t stop = std::min(end, (begin / buffer + 1) * buffer);
        size_t from = begin;
        for (size_t i = begin + 1; i + 1 < stop;) {
            if (!straight(i)) {
                ++i;
                continue;
            }
            size_t last = i + 1;  // the line runs from frame i - 1 to frame last
            while (last + 1 < stop && straight(last)) ++last;
            const size_t length = last - i + 2;
            if (length >= gap || (length >= tail && last + 1 == stop && stop % buffer == 0)) {
                if (i - 1 > from) stretches.emplace_back(from, i - 1);
                from = last + 1;
            }
            i = last + 1;
        }
        if (stop > from) stretches.emplace_back(from, stop);
        begin = stop;
    }
    return stretches;
}

// The frequency (Hz) of a tone from the rising zero crossings of the left channel's count frames
// from first on, counted only within the stretches an output device with buffers of buffer frames
// played from its stream (played_stretches); 0 when no stretch holds two crossings.
inline double crossing_frequency(const Pcm& pcm, size_t first, size_t count, size_t buffer)
{
    auto left = [&](size_t i) { return int{pcm.samples[2 * i]}; };
    double periods = 0, span = 0;
    for (const auto& [begin, end] : played_stretches(pcm, first, count, buffer)) {
        double first_crossing = 0, last_crossing = 0;
        int crossings = 0;
        for (size_t i = begin + 1; i < end; ++i) {
            const int a = left(i - 1), b = left(i);
            if (a >= 0 || b < 0) continue;
            last_crossing = double(i - 1) + double(-a) / double(b - a);
            if (crossings++ == 0) first_crossing = last_crossing;
        }
        if (crossings >= 2) periods += crossings - 1, span += last_crossing - first_crossing;
    }
    return span > 0 ? periods / span * pcm.rate : 0;
}

// The first frame of the count frames, starting at a multiple of step, whose left channel holds
// the most energy.
inline size_t loudest_stretch(const Pcm& pcm, size_t count, size_t step)
{
    size_t loudest = 0;
    double most = 0;
    for (size_t first = 0; first + count <= pcm.frames(); first += step) {
        double energy = 0;
        for (size_t i = 2 * first; i < 2 * (first + count); i += 2) energy += double(pcm.samples[i]) * pcm.samples[i];
        if (energy > most) loudest = first, most = energy;
    }
    return loudest;
}

// The debug server's view of one audio tap ("audio_stats").
struct TapStats {
    uint64_t frames = 0, audible = 0;
    int peak = 0;
    uint32_t rate = 0;
};

inline TapStats tap_stats(Program& program, int tap)
{
    const Json taps = program.request("{\"cmd\":\"audio_stats\",\"id\":11}")["taps"];
    TapStats s;
    if (taps.items.size() <= static_cast<size_t>(tap)) return s;
    const Json& t = taps.items[tap];
    s.frames = t["frames"].u64();
    s.audible = t["audible"].u64();
    s.peak = static_cast<int>(t["peak"].i64());
    s.rate = static_cast<uint32_t>(t["rate"].u64());
    return s;
}

// A key-on as the SPU saw it ("spu_events") with the tap-0 frame of the key-on register write
// that started it ("audio_events"); found false when none came yet.
struct KeyOn {
    bool found = false;
    int voice = -1;
    uint32_t frame = 0, pitch = 0, vol_l = 0, vol_r = 0;
    uint64_t tap_frame = 0;
};

// The first key-on of the SPU's event ring that came at vblank from_frame or later, without its
// tap frame (voice -1 when none came yet). The SPU's ring logs key-ons, key-offs, voice ends and
// interrupts, so its last 4096 events reach far back; the audio ring's last 8192 events (every
// SPU register write) cover only some 1500 frames, which a fast guest runs while a starved test
// process waits.
inline KeyOn first_spu_key_on(Program& program, uint32_t from_frame)
{
    KeyOn k;
    const Json spu = program.request("{\"cmd\":\"spu_events\",\"id\":12,\"count\":4096}");
    for (const Json& e : spu["events"].items) {
        if (e["kind"].text != "KEYON" || e["frame"].u64() < from_frame) continue;
        k.voice = static_cast<int>(e["v"].i64());
        k.frame = static_cast<uint32_t>(e["frame"].u64());
        k.pitch = hex_value(e["pitch"]);
        k.vol_l = hex_value(e["vol_l"]);
        k.vol_r = hex_value(e["vol_r"]);
        break;
    }
    return k;
}

// The first key-on of the SPU's event ring that came at vblank from_frame or later, with the
// tap frame of its register write.
inline KeyOn first_key_on(Program& program, uint32_t from_frame)
{
    constexpr uint32_t kKeyOnLow = 0x1F801D88, kKeyOnHigh = 0x1F801D8A;
    KeyOn k = first_spu_key_on(program, from_frame);
    if (k.voice < 0) return k;
    const uint32_t reg = k.voice < 16 ? kKeyOnLow : kKeyOnHigh;
    const uint32_t bit = 1u << (k.voice & 15);
    const Json audio = program.request("{\"cmd\":\"audio_events\",\"id\":13,\"count\":8192}");
    for (const Json& e : audio["events"].items) {
        if (e["kind"].text != "REG" || e["frame"].u64() < k.frame || hex_value(e["a"]) != reg ||
            !(hex_value(e["b"]) & bit))
            continue;
        k.tap_frame = e["smp"].u64();
        k.found = true;
        break;
    }
    return k;
}

// The demonstration match's first effect in the SPU output: waits for the match's in-play loop
// and a key-on in it, then dumps count frames of the SPU output tap from the key-on's register
// write on into the work folder's effect.wav; false (with a failure added) when not reached.
struct Effect {
    KeyOn key_on;
    Pcm spu;
};

inline bool match_effect(Program& program, const fs::path& dir, size_t count, int seconds, Effect* out)
{
    constexpr uint32_t kGameMode = 0x80096298 + 4;  // GameStateRecord +4
    constexpr uint32_t kReplayMode = 5, kReplayFrame = 0x8007BDB8;
    if (!poll_until(
            program,
            [&] {
                return (program.word(kGameMode) & 0xFF) == kReplayMode && program.word(kReplayFrame) >= 1;
            },
            seconds, "the demonstration's in-play loop"))
        return false;
    const uint32_t match_frame = static_cast<uint32_t>(program.frame());
    if (!poll_until(program, [&] { return (out->key_on = first_key_on(program, match_frame)).found; }, seconds,
                    "a key-on in the match"))
        return false;
    const uint64_t end = out->key_on.tap_frame + count;
    if (!poll_until(program, [&] { return tap_stats(program, 0).frames >= end; }, seconds,
                    "the SPU output past the effect"))
        return false;
    // The debug server writes dumps into its working folder only.
    const std::string request = std::string("{\"cmd\":\"audio_wav\",\"id\":9,\"tap\":0,\"path\":\"effect.wav\",") +
                                "\"start\":" + std::to_string(out->key_on.tap_frame) +
                                ",\"count\":" + std::to_string(count) + "}";
    const Json dump = program.request(request);
    EXPECT_TRUE(dump["ok"].boolean) << request;
    out->spu = wav_pcm(dir / "effect.wav");
    EXPECT_EQ(out->spu.frames(), count);
    return dump["ok"].boolean && out->spu.frames() == count;
}

// One stereo frame of 16-bit samples, widened for arithmetic.
struct Frame {
    int32_t left = 0, right = 0;
    bool operator==(const Frame&) const = default;
};

// The frames of a 16-bit stereo PCM WAV file; empty when it is not one.
inline std::vector<Frame> wav_frames(const fs::path& path)
{
    const Pcm pcm = wav_pcm(path);
    std::vector<Frame> out(pcm.frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = {pcm.samples[2 * i], pcm.samples[2 * i + 1]};
    return out;
}

}  // namespace system_test
