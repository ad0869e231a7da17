// The synthetic game's music in the real program: the side-selection screen's module starts a
// CD-DA track of the disc (tools/game_music.py, tools/game_select.py) and the screen fades it
// out when both sides have chosen. The CD-audio input tap holds the track's samples with the
// controller's mix volumes applied, again and again as the track repeats, then silence; from
// the one-file cue sheet given as its .cue and as its .bin, from the CHD and from the sheet with
// one file per track.
#include "system/audio_support.h"
#include "system/game_support.h"

#include <cstdlib>

namespace {

using namespace system_test;

constexpr uint32_t kCdMix = 0x8007BCA0;     // left and right volume, faded-out flag
constexpr uint32_t kRecord = 0x80096298;    // GameStateRecord
// tools/game_select.py: the track the module starts and its volumes.
constexpr uint32_t kTrack = 3;
constexpr const char* kTrackSource = "music/track03.wav";
constexpr uint32_t kTrackCount = 0x8009A638, kPlayList = 0x80074944;  // the CD library's
constexpr int32_t kLeftVolume = 0x70, kRightVolume = 0x6F;
constexpr uint32_t kPlaying = kRightVolume << 8 | kLeftVolume, kFaded = 0x010000;
constexpr int kCdInTap = 1;
constexpr int64_t kSectorFrames = 588;
// Sectors that can be played while the fade-out hands its volumes to the drive, and the silent
// sectors at least played after it (its wait of 3 vertical blanks).
constexpr int64_t kRampSectors = 2, kSilentSectors = 2;
constexpr uint16_t kCircle = 0x20, kSquare = 0x80;
constexpr int kSeconds = 300;
constexpr uint64_t kSettleFrames = 10;
constexpr int kTapFrames = 8;

// The controller's matrix with no cross-mixing: each channel times its volume, 0x80 = unity.
Frame mixed(const Frame& f) { return {(f.left * kLeftVolume) >> 7, (f.right * kRightVolume) >> 7}; }

bool within(const Frame& f, const Frame& bound)
{
    return std::abs(f.left) <= std::abs(bound.left) && std::abs(f.right) <= std::abs(bound.right);
}

class SystemCdMusic : public SystemTest {
protected:
    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    template <typename Done>
    bool wait_until(Done done, const std::string& what)
    {
        return poll_until(program, done, kSeconds, what);
    }

    int64_t cd_in_frames()
    {
        return static_cast<int64_t>(
            program.request("{\"cmd\":\"audio_stats\",\"id\":4}")["taps"][kCdInTap]["frames"].u64());
    }

    // A press of the buttons on port 1 (a set bit a held button), waited out until the game has
    // read its release.
    void tap(uint16_t buttons)
    {
        const int pad = 0xFFFF ^ ((buttons >> 8) | (buttons & 0xFF) << 8);
        program.request("{\"cmd\":\"press\",\"id\":6,\"buttons\":" + std::to_string(pad) +
                        ",\"frames\":" + std::to_string(kTapFrames) + "}");
        wait_until([&] { return program.request("{\"cmd\":\"pad_status\",\"id\":7}")["override"].text == "-1"; },
                   "the press's end");
        const uint64_t until = program.frame() + kSettleFrames;
        wait_until([&] { return program.frame() >= until; }, "frames after the press");
    }

    // Plays the screen from the disc: the music starts, plays the track more than twice, the
    // presses choose both sides and the screen's end fades the music out. Then checks the tap.
    void play_and_check(const std::vector<std::string>& args)
    {
        const std::vector<Frame> track = wav_frames(dir / kTrackSource);
        ASSERT_FALSE(track.empty());
        const int64_t n = static_cast<int64_t>(track.size());
        ASSERT_TRUE(program.start(dir, args)) << program.output();
        ASSERT_TRUE(wait_until([&] { return (program.word(kCdMix) & 0xFFFFFF) == kPlaying && byte(kRecord + 0x1C) == 4; },
                               "the music start and the screen"));
        // The CD library read the disc's three tracks and plays track 3 (a disc of fewer tracks
        // would have it play the last one instead).
        EXPECT_EQ(program.word(kTrackCount), 3u);
        ASSERT_EQ(program.word(kPlayList), kTrack) << "the track played";
        ASSERT_TRUE(wait_until([&] { return cd_in_frames() >= 2 * n + n / 2; }, "the track played twice"));
        const int64_t before_presses = cd_in_frames();
        tap(kCircle);
        tap(kSquare);
        ASSERT_TRUE(wait_until([&] { return (program.word(kCdMix) & 0xFFFFFF) == kFaded; }, "the fade-out"));
        const uint64_t faded_at = program.frame();
        ASSERT_TRUE(wait_until([&] { return program.frame() >= faded_at + kSettleFrames; }, "frames after the fade"));
        const int64_t total = cd_in_frames();
        const Json dump = program.request("{\"cmd\":\"audio_wav\",\"id\":5,\"path\":\"cd_in.wav\",\"tap\":1,"
                                          "\"start\":0,\"count\":" + std::to_string(total) + "}");
        ASSERT_TRUE(dump["ok"].boolean) << dump["err"].text;
        const std::vector<Frame> tap = wav_frames(dir / "cd_in.wav");
        ASSERT_EQ(static_cast<int64_t>(tap.size()), total);
        EXPECT_EQ(program.quit(), 0) << program.output();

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

    Program program;
};

struct Form {
    const char* name;
    const char* disc;
    bool track_files;
    bool remembered;  // no --disc: a link to the program in the work folder reads disc.cfg beside it
};

class SystemCdMusicForms : public SystemCdMusic, public ::testing::WithParamInterface<Form> {};

TEST_P(SystemCdMusicForms, TrackWithItsVolumesThenFadedToSilence)
{
    const bool chd = fs::path(GetParam().disc).extension() == ".chd";
    std::vector<std::string> argv = {"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--formats",
                                     chd ? "cue,chd" : "cue", "--screens", "select-music"};
    if (GetParam().track_files) argv.push_back("--track-files");
    std::string log;
    ASSERT_TRUE(run_tool(argv, &log)) << log;
    if (!GetParam().remembered) {
        play_and_check(disc_args(dir / GetParam().disc));
        return;
    }
    const fs::path linked = dir / "corvantis";
    std::error_code ec;
    fs::create_hard_link(CORV_PROGRAM, linked, ec);
    if (ec) fs::copy_file(CORV_PROGRAM, linked, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::ofstream(dir / "disc.cfg") << (dir / GetParam().disc).string() << "\n";
    program.set_program(linked);
    play_and_check({"--memcard-dir", (dir / "cards").string()});
}

// The one-file sheet given as its .cue, as its .bin and through disc.cfg (which remembers a .cue
// as its .bin), the CHD, and the sheet with one file per track.
INSTANTIATE_TEST_SUITE_P(Forms, SystemCdMusicForms,
                         ::testing::Values(Form{"cue", "game.cue", false, false}, Form{"bin", "game.bin", false, false},
                                           Form{"disc_cfg", "game.bin", false, true},
                                           Form{"chd", "game.chd", false, false},
                                           Form{"track_files", "game.cue", true, false}),
                         [](const ::testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

}  // namespace
