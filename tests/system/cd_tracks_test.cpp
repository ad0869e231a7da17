// The BIOS's CD driver on a disc of two tracks (data, then audio): a test program drives the
// controller and the driver's handlers take its answers; the results are read from guest memory.
#include "system/system_support.h"

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;
constexpr int kAudioSectors = 75;

class SystemCdTracks : public SystemTest {
protected:
    // A CHD disc holding programs/<source> as GAME.EXE, with an audio track after the data (a
    // .cue would be mounted through its one-track .bin of the same name).
    fs::path two_track_disc(const std::string& source)
    {
        const fs::path exe = build_program(source);
        write_game_description(exe, 0x801FFF00);
        std::string log;
        EXPECT_TRUE(run_tool({"python3", tool("make_test_disc.py"), "--out-dir", (dir / "discs").string(), "--name",
                              "tracks", "--formats", "chd", "--audio-sectors", std::to_string(kAudioSectors),
                              "--file=GAME.EXE=" + exe.string(),
                              "--system-cnf=BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n"},
                             &log))
            << log;
        return dir / "discs" / "tracks.chd";
    }
};

// The track-time walk goes on to the second track and ends after it; Play of the audio track is
// accepted, its position reports land in the driver's report bytes with their events, and the
// end of the track ends the play with the data-end event. A walk that finds the parameter FIFO
// full recovers with Init.
TEST_F(SystemCdTracks, WalkOverBothTracksAndAudioPlayToItsEnd)
{
    const fs::path disc = two_track_disc("cd_tracks.c");
    const uint32_t data_sectors = uint32_t(fs::file_size(dir / "discs" / "tracks.bin") / 2352) - kAudioSectors;
    // Also with precise slices on: they cut only the game's blocks, the BIOS's run as they are.
    for (const char* slices : {"PSX_PRECISE_SLICE=0", "PSX_PRECISE_SLICE=1"}) {
        SCOPED_TRACE(slices);
        Program program;
        ASSERT_TRUE(program.start(dir, disc_args(disc), {slices})) << program.output();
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
}

}  // namespace
