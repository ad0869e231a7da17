// The synthetic game's music in the real program: the side-selection screen's module starts a
// CD-DA track of the disc (tools/game_music.py, tools/game_select.py) and the screen fades it
// out when both sides have chosen. The CD-audio input tap holds the track's samples with the
// controller's mix volumes applied, again and again as the track repeats, then silence; from
// the one-file cue sheet given as its .cue and as its .bin, from the CHD and from the sheet with
// one file per track.
#include "system/cd_music_support.h"

namespace {

using namespace system_test;

class SystemCdMusic : public SystemTest {
protected:
    void play_and_check(const std::vector<std::string>& args)
    {
        ASSERT_TRUE(program.start(dir, args)) << program.output();
        ASSERT_NO_FATAL_FAILURE(CdMusicCheck(program, dir).play_and_check(dir));
        EXPECT_EQ(program.quit(), 0) << program.output();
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
    const fs::path linked = link_program(dir);
    ASSERT_FALSE(linked.empty());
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
