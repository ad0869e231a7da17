// The library routines that only code loaded at run time calls, called by the synthetic game's
// run-time module in the real program (make_game_disc.py --tour sdk, tools/game_sdk_tour.py):
// every row's results and the words the calls wrote, as tour.txt gives them, read while the
// module waits at its hold after the tour.
#include "system/tour_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourAt = 0x801FFFF8, kTourDone = 0x801FFFFC;
constexpr int kSeconds = 300;

class SystemLibraryTour : public SystemTest {};

TEST_F(SystemLibraryTour, EveryRowRunsAndGivesWhatItsInterfaceSays)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "sdk"}, &log))
        << log;
    const Tour tour = read_tour(dir / "tour.txt");
    ASSERT_GT(tour.count, 0u) << "no rows in tour.txt";
    ASSERT_NE(tour.hold, 0u) << "no hold in tour.txt";
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourDone) != 0; }, kSeconds, "the tour's end"))
        << "at row " << program.word(kTourAt);
    ASSERT_EQ(program.word(kTourDone), tour.count)
        << "the tour stopped at row " << program.word(kTourAt) << "; the run's output:\n"
        << program.output();

    const std::vector<uint32_t> results = read_words(program, kTourResults, 2 * tour.count);
    ASSERT_EQ(results.size(), 2 * tour.count);
    expect_rows(tour, results);
    expect_words(program, tour);
    EXPECT_TRUE(release_hold(program, tour));
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
