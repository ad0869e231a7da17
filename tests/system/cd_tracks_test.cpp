// The BIOS's CD driver on a disc of two tracks (data, then audio): a test program drives the
// controller and the driver's handlers take its answers; the results are read from guest memory.
#include "system/system_support.h"

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;
constexpr int kAudioSectors = 75;

class SystemCdTracks : public SystemTest {
protected:
    // The disc holding programs/<source> as GAME.EXE, with an audio track after the data, as a
    // cue sheet with one .bin ("tracks"), its CHD, and a cue sheet with one file per track
    // ("split").
    void make_discs(const std::string& source)
    {
        const fs::path exe = build_program(source);
        write_game_description(exe, 0x801FFF00);
        for (const char* name : {"tracks", "split"}) {
            std::vector<std::string> argv = {"python3", tool("make_test_disc.py"), "--out-dir", (dir / "discs").string(),
                                             "--name", name, "--formats", "cue,chd", "--audio-sectors",
                                             std::to_string(kAudioSectors), "--file=GAME.EXE=" + exe.string(),
                                             "--system-cnf=BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n"};
            if (name == std::string("split")) argv.push_back("--track-files");
            std::string log;
            EXPECT_TRUE(run_tool(argv, &log)) << log;
        }
        data_sectors = uint32_t(fs::file_size(dir / "discs" / "tracks.bin") / 2352) - kAudioSectors;
    }

    // The walk's results in the program's result block.
    void expect_walk(Program& program)
    {
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds))
            << ask(program.port(), "{\"cmd\":\"get_registers\",\"id\":1}") << program.output();
        const std::vector<uint32_t> r = program.words(kResult, 13);
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(r[1], 3u) << "the walk's completion, idle after it";
        EXPECT_EQ(r[2], 0x030201u) << "first track 1, last 2, next 3";
        // Track starts (minute, second): 00:02 and the second's, after the data and the lead-in.
        const uint32_t second = (data_sectors + 150) / 75 % 60;
        EXPECT_EQ(r[3], 0x00000200u | second / 10 << 28 | second % 10 << 24) << std::hex << r[3];
        EXPECT_EQ(r[4], 3u) << "the report mode set";
        EXPECT_EQ(r[5], 3u) << "Play accepted, still current";
        EXPECT_EQ(r[6], 1u) << "a report";
        EXPECT_EQ(r[7] & 0xFFFF00u, 0x010200u) << std::hex << r[7] << ": track 2, index 1";
        EXPECT_NE(r[7] & 0x80u, 0u) << std::hex << r[7] << ": playing";
        EXPECT_EQ(r[8], 3u) << "the data end, idle after it";
        EXPECT_GE(r[9], 2u);
        EXPECT_LE(r[9], uint32_t(kAudioSectors / 10 + 1));
        EXPECT_EQ(r[10], 1u);
        // The walk with the parameter FIFO full: the recovery Init, its error bytes, its completion
        // as the error event (the recovery flag cleared again), next track back to the first.
        EXPECT_EQ(r[11], 3u) << "the error event, idle after it";
        EXPECT_EQ(r[12], 0x00018001u) << std::hex << r[12];
        EXPECT_EQ(program.quit(), 0) << program.output();
    }

    uint32_t data_sectors = 0;
};

// The track-time walk goes on to the second track and ends after it; Play of the audio track is
// accepted, its position reports land in the driver's report bytes with their events, and the
// end of the track ends the play with the data-end event. A walk that finds the parameter FIFO
// full recovers with Init.
TEST_F(SystemCdTracks, WalkOverBothTracksAndAudioPlayToItsEnd)
{
    make_discs("cd_tracks.c");
    const fs::path chd = dir / "discs" / "tracks.chd";
    // Also with precise slices on: they cut only the game's blocks, the BIOS's run as they are.
    for (const char* slices : {"PSX_PRECISE_SLICE=0", "PSX_PRECISE_SLICE=1"}) {
        SCOPED_TRACE(slices);
        Program program;
        ASSERT_TRUE(program.start(dir, disc_args(chd), {slices})) << program.output();
        expect_walk(program);
    }
}

// Every form that keeps the audio track mounts both tracks: the one-file cue sheet given as its
// .cue, as its .bin (mounted through the sheet, which the program says) and remembered in
// disc.cfg (as its .bin), and the sheet with one file per track.
TEST_F(SystemCdTracks, CueSheetFormsMountBothTracks)
{
    make_discs("cd_tracks.c");
    const fs::path discs = dir / "discs";
    const std::string note = "Mounting \"tracks.cue\" instead of \"tracks.bin\"";
    // A link to the program in the work folder, which keeps disc.cfg beside itself.
    const fs::path linked = dir / "corvantis";
    std::error_code ec;
    fs::create_hard_link(CORV_PROGRAM, linked, ec);
    if (ec) fs::copy_file(CORV_PROGRAM, linked, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::ofstream(dir / "disc.cfg") << (discs / "tracks.bin").string() << "\n";
    struct Form {
        const char* name;
        std::vector<std::string> args;
        bool remembered;     // no --disc: the linked program reads its disc.cfg
        bool through_sheet;  // a .bin given, the one-file sheet mounted
    };
    const std::vector<Form> forms = {
        {"tracks.cue", disc_args(discs / "tracks.cue"), false, true},
        {"tracks.bin", disc_args(discs / "tracks.bin"), false, true},
        {"disc.cfg", {"--memcard-dir", (dir / "cards").string()}, true, true},
        {"split.cue", disc_args(discs / "split.cue"), false, false},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        Program program;
        if (form.remembered) program.set_program(linked);
        ASSERT_TRUE(program.start(dir, form.args)) << program.output();
        expect_walk(program);
        if (form.through_sheet) {
            EXPECT_NE(program.output().find(note), std::string::npos) << program.output();
        }
    }
}

}  // namespace
