// The synthetic game's music in the real program: the side-selection screen's module starts a
// CD-DA track of the disc (tools/game_music.py, tools/game_select.py; the game built with
// --screens select-music) and the screen fades it out when both sides have chosen. The CD-audio
// input tap holds the track's samples with the controller's mix volumes applied, again and again
// as the track repeats, then silence.
#pragma once

#include "system/audio_support.h"
#include "system/game_support.h"

#include <cstdlib>

namespace system_test {

class CdMusicCheck {
public:
    static constexpr uint32_t kCdMix = 0x8007BCA0;   // left and right volume, faded-out flag
    static constexpr uint32_t kRecord = 0x80096298;  // GameStateRecord
    // tools/game_select.py: the track the module starts and its volumes.
    static constexpr uint32_t kTrack = 3;
    static constexpr const char* kTrackSource = "music/track03.wav";
    static constexpr uint32_t kTrackCount = 0x8009A638, kPlayList = 0x80074944;  // the CD library's
    static constexpr int32_t kLeftVolume = 0x70, kRightVolume = 0x6F;
    static constexpr uint32_t kPlaying = kRightVolume << 8 | kLeftVolume, kFaded = 0x010000;
    static constexpr int kCdInTap = 1;
    static constexpr int64_t kSectorFrames = 588;
    // Sectors that can be played while the fade-out hands its volumes to the drive, and the silent
    // sectors at least played after it (its wait of 3 vertical blanks).
    static constexpr int64_t kRampSectors = 2, kSilentSectors = 2;
    static constexpr uint16_t kCircle = 0x20, kSquare = 0x80;
    static constexpr int kSeconds = 300;
    static constexpr uint64_t kSettleFrames = 10;
    static constexpr int kTapFrames = 8;

    // The run of the game built in game_dir (the track's source is there).
    CdMusicCheck(Program& program, const fs::path& game_dir) : program_(program), game_dir_(game_dir) {}

    // Plays the screen from the disc: the music starts (the CD library read the disc's three
    // tracks and plays track 3), plays the track more than twice, the presses choose both sides and
    // the screen's end fades the music out. Then checks the tap, dumped into the program's working
    // folder. The run goes on.
    void play_and_check(const fs::path& working_folder)
    {
        const std::vector<Frame> track = wav_frames(game_dir_ / kTrackSource);
        ASSERT_FALSE(track.empty());
        const int64_t n = static_cast<int64_t>(track.size());
        ASSERT_TRUE(wait_until([&] { return (program_.word(kCdMix) & 0xFFFFFF) == kPlaying && byte(kRecord + 0x1C) == 4; },
                               "the music start and the screen"));
        // A disc of fewer tracks would have it play the last one instead.
        EXPECT_EQ(program_.word(kTrackCount), 3u);
        ASSERT_EQ(program_.word(kPlayList), kTrack) << "the track played";
        ASSERT_TRUE(wait_until([&] { return cd_in_frames() >= 2 * n + n / 2; }, "the track played twice"));
        const int64_t before_presses = cd_in_frames();
        tap(kCircle);
        tap(kSquare);
        ASSERT_TRUE(wait_until([&] { return (program_.word(kCdMix) & 0xFFFFFF) == kFaded; }, "the fade-out"));
        const uint64_t faded_at = program_.frame();
        ASSERT_TRUE(wait_until([&] { return program_.frame() >= faded_at + kSettleFrames; }, "frames after the fade"));
        const int64_t total = cd_in_frames();
        const Json dump = program_.request("{\"cmd\":\"audio_wav\",\"id\":5,\"path\":\"cd_in.wav\",\"tap\":1,"
                                           "\"start\":0,\"count\":" + std::to_string(total) + "}");
        ASSERT_TRUE(dump["ok"].boolean) << dump["err"].text;
        const std::vector<Frame> tap = wav_frames(working_folder / "cd_in.wav");
        ASSERT_EQ(static_cast<int64_t>(tap.size()), total);

        // The track from its first sample on, with the volumes: the first heard frame is the
        // track's first non-zero one.
        const auto heard = std::find_if(tap.begin(), tap.end(), [](const Frame& f) { return f != Frame{}; });
        const auto first = std::find_if(track.begin(), track.end(), [](const Frame& f) { return f != Frame{}; });
        ASSERT_NE(heard, tap.end()) << "the CD-audio input stayed silent";
        const int64_t start = (heard - tap.begin()) - (first - track.begin());
        ASSERT_GE(start, 0);
        auto expected = [&](int64_t i) { return mixed(track[(i - start) % n]); };
        int64_t changed = start;
        while (changed < total && tap[changed] == expected(changed)) ++changed;
        EXPECT_GE(changed, before_presses) << "frame " << changed << " of the tap is (" << tap[changed].left << ", "
                                           << tap[changed].right << "), the track with its volumes ("
                                           << expected(changed).left << ", " << expected(changed).right << ")";
        EXPECT_GE(changed - start, 2 * n) << "the track did not repeat";
        // The fade-out: at most two sectors at lower volumes, then silence while the drive plays on.
        int64_t silent = changed;
        while (silent < total && tap[silent] != Frame{}) {
            EXPECT_TRUE(within(tap[silent], expected(silent))) << "frame " << silent << " louder than the track";
            ++silent;
        }
        EXPECT_LE(silent - changed, kRampSectors * kSectorFrames);
        int64_t end = silent;
        while (end < total && tap[end] == Frame{}) ++end;
        EXPECT_GE(end - silent, kSilentSectors * kSectorFrames) << "no silence after the fade-out";
    }

private:
    // The controller's matrix with no cross-mixing: each channel times its volume, 0x80 = unity.
    static Frame mixed(const Frame& f) { return {(f.left * kLeftVolume) >> 7, (f.right * kRightVolume) >> 7}; }

    static bool within(const Frame& f, const Frame& bound)
    {
        return std::abs(f.left) <= std::abs(bound.left) && std::abs(f.right) <= std::abs(bound.right);
    }

    uint32_t byte(uint32_t address) { return program_.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    template <typename Done>
    bool wait_until(Done done, const std::string& what)
    {
        return poll_until(program_, done, kSeconds, what);
    }

    int64_t cd_in_frames()
    {
        return static_cast<int64_t>(
            program_.request("{\"cmd\":\"audio_stats\",\"id\":4}")["taps"][kCdInTap]["frames"].u64());
    }

    // A press of the buttons on port 1 (a set bit a held button), waited out until the game has
    // read its release.
    void tap(uint16_t buttons)
    {
        const int pad = 0xFFFF ^ ((buttons >> 8) | (buttons & 0xFF) << 8);
        program_.request("{\"cmd\":\"press\",\"id\":6,\"buttons\":" + std::to_string(pad) +
                         ",\"frames\":" + std::to_string(kTapFrames) + "}");
        wait_until([&] { return program_.request("{\"cmd\":\"pad_status\",\"id\":7}")["override"].text == "-1"; },
                   "the press's end");
        const uint64_t until = program_.frame() + kSettleFrames;
        wait_until([&] { return program_.frame() >= until; }, "frames after the press");
    }

    Program& program_;
    fs::path game_dir_;
};

}  // namespace system_test
