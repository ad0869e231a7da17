// The library routines that only code loaded at run time calls, called by the synthetic game's
// run-time module in the real program (make_game_disc.py --tour sdk, tools/game_sdk_tour.py):
// every row's results and the words the calls wrote, as tour.txt gives them.
#include "system/game_support.h"

#include <sstream>

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourAt = 0x801FFFF8, kTourDone = 0x801FFFFC;
constexpr int kSeconds = 300;
constexpr uint32_t kReadWords = 256;  // the debug server's longest read

struct RowCheck {
    uint32_t index;
    std::string name;
    uint32_t v0, v1, mask0, mask1;
};

struct WordCheck {
    uint32_t address, value, mask;
    std::string name;
};

class SystemLibraryTour : public SystemTest {
protected:
    std::vector<RowCheck> rows;
    std::vector<WordCheck> checks;
    uint32_t row_count = 0;

    void read_expectations()
    {
        std::ifstream in(dir / "tour.txt");
        ASSERT_TRUE(in) << "no tour.txt";
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string kind;
            s >> kind;
            if (kind == "row") {
                RowCheck r;
                s >> r.index >> r.name >> std::hex >> r.v0 >> r.v1 >> r.mask0 >> r.mask1;
                rows.push_back(r);
            } else if (kind == "word") {
                WordCheck w;
                s >> std::hex >> w.address >> w.value >> w.mask >> std::dec;
                std::getline(s, w.name);
                checks.push_back(w);
            } else if (kind == "rows") {
                s >> row_count;
            }
        }
        ASSERT_GT(row_count, 0u);
    }
};

TEST_F(SystemLibraryTour, EveryRowRunsAndGivesWhatItsInterfaceSays)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "sdk"}, &log))
        << log;
    read_expectations();
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    while (program.word(kTourDone) == 0 && !program.ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(program.word(kTourDone), row_count)
        << "the tour stopped at row " << program.word(kTourAt) << "; the run's output:\n"
        << program.output();

    std::vector<uint32_t> results;
    for (uint32_t at = 0; at < 2 * row_count; at += kReadWords) {
        const std::vector<uint32_t> part = program.words(kTourResults + 4 * at, std::min(kReadWords, 2 * row_count - at));
        results.insert(results.end(), part.begin(), part.end());
    }
    ASSERT_EQ(results.size(), 2 * row_count);
    for (const RowCheck& r : rows) {
        EXPECT_EQ(results[2 * r.index] & r.mask0, r.v0) << r.name << " v0";
        EXPECT_EQ(results[2 * r.index + 1] & r.mask1, r.v1) << r.name << " v1";
    }
    for (const WordCheck& w : checks)
        EXPECT_EQ(program.word(w.address) & w.mask, w.value) << w.name;
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
