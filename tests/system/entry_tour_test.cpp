// The game's entries for code loaded at run time, called by the synthetic game's run-time module
// in the real program (make_game_disc.py --tour entries, tools/game_misc_tour.py): the option
// setter and the option-gated pair creator, the random selection order, the side hand-over, the
// stream player's reset, track switch and music start, the match reset, the side facings and
// pending moves, the module-entry states, the pitch interpolation core and a sequence track read
// over a note-on and its end. Every row's results and the words the calls left, as tour.txt
// gives them.
#include "system/game_support.h"

#include <array>
#include <sstream>

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourAt = 0x801FFFF8, kTourDone = 0x801FFFFC;
constexpr int kSeconds = 300;
constexpr uint32_t kReadWords = 256;  // the debug server's longest read
// The module's pass count; the sector read engine's sectors still to read and transfer mode.
constexpr uint32_t kPasses = 0x801FFFF0;
constexpr uint32_t kReadLeft = 0x80074918, kTransferMode = 0x80074934;

struct Expected {
    std::vector<std::pair<uint32_t, std::array<uint32_t, 4>>> rows;  // index, v0 v1 mask0 mask1
    std::vector<std::string> row_names;
    std::vector<std::array<uint32_t, 3>> words;                        // address value mask
    std::vector<std::string> word_names;
    uint32_t count = 0;
};

Expected read_expected(const fs::path& file)
{
    Expected e;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "row") {
            uint32_t index;
            std::string name;
            std::array<uint32_t, 4> v{};
            s >> index >> name >> std::hex >> v[0] >> v[1] >> v[2] >> v[3];
            e.rows.emplace_back(index, v);
            e.row_names.push_back(name);
        } else if (kind == "word") {
            std::array<uint32_t, 3> w{};
            s >> std::hex >> w[0] >> w[1] >> w[2] >> std::dec;
            std::string name;
            std::getline(s, name);
            e.words.push_back(w);
            e.word_names.push_back(name);
        } else if (kind == "rows") {
            s >> e.count;
        }
    }
    return e;
}

class SystemEntryTour : public SystemTest {};

TEST_F(SystemEntryTour, EveryEntryGivesWhatItsInterfaceSays)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "entries"}, &log))
        << log;
    const Expected e = read_expected(dir / "tour.txt");
    ASSERT_GT(e.count, 0u);
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourDone) != 0; }, kSeconds, "the tour's end"))
        << "at row " << program.word(kTourAt);
    ASSERT_EQ(program.word(kTourDone), e.count);

    std::vector<uint32_t> results;
    for (uint32_t at = 0; at < 2 * e.count; at += kReadWords) {
        const std::vector<uint32_t> part = program.words(kTourResults + 4 * at, std::min(kReadWords, 2 * e.count - at));
        results.insert(results.end(), part.begin(), part.end());
    }
    ASSERT_EQ(results.size(), 2 * e.count);
    for (size_t i = 0; i < e.rows.size(); ++i) {
        const auto& [index, v] = e.rows[i];
        EXPECT_EQ(results[2 * index] & v[2], v[0]) << e.row_names[i] << " v0";
        EXPECT_EQ(results[2 * index + 1] & v[3], v[1]) << e.row_names[i] << " v1";
    }
    for (size_t i = 0; i < e.words.size(); ++i)
        EXPECT_EQ(program.word(e.words[i][0]) & e.words[i][2], e.words[i][1]) << e.word_names[i];

    // The tour's last row left the read engine in its DMA-completion mode: the intro screen reads
    // its image that way and returns to the screen runner, whose second pass then comes.
    EXPECT_TRUE(poll_until(program, [&] { return program.word(kPasses) >= 2; }, kSeconds, "the intro's end"));
    EXPECT_EQ(program.word(kTransferMode), 1u);
    EXPECT_EQ(program.word(kReadLeft), 0u);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The countdown choice screen after a computer-played match (make_game_disc.py --screens cpu1):
// cross held on port 1 chooses the first row, and the in-play sequence fades the screen out with
// the fade overlay's set-up and steps, up to full level, before it hands over to state 24, the
// hold of the full fade.
TEST_F(SystemEntryTour, CountdownFirstRowFadesOut)
{
    constexpr uint32_t kSelector = 0x8007BBC8, kStep = 0x8007BBC9;  // in-play sequence and its step
    constexpr uint32_t kFlowScreens = 60, kCountdownFrames = 11, kFadeFrames = 13;
    constexpr uint32_t kExitCounter = 0x8007BFE0, kFadeLevel = 0x8007BBF2, kFadeHoldCount = 0x8007BBF4;
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "cpu1"}, &log))
        << log;
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    auto byte = [&](uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; };
    auto half = [&](uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; };
    ASSERT_TRUE(poll_until(program, [&] { return byte(kSelector) == kFlowScreens && byte(kStep) == kCountdownFrames; },
                           kSeconds, "the countdown choice screen"));
    // Cross is pressed again now and then until the choice is seen: a busy machine can let one
    // short press fall where the screen does not take it yet.
    uint32_t polls = 0;
    ASSERT_TRUE(poll_until(program, [&] {
        if (polls++ % 25 == 0)
            program.request("{\"cmd\":\"press\",\"id\":9,\"buttons\":\"0xBFFF\",\"frames\":4}");
        return (byte(kExitCounter) & 0x80) != 0;
    }, kSeconds, "the first row chosen"));
    bool fading = false;
    ASSERT_TRUE(poll_until(program, [&] {
        fading = fading || (byte(kSelector) == kFlowScreens && byte(kStep) == kFadeFrames);
        return fading && half(kFadeLevel) == 0xFF;
    }, kSeconds, "the fade to full level"));
    // The sequence hands over to state 24, which holds the full fade for three frames (its call
    // counter) and goes on to the match start set-up.
    EXPECT_TRUE(poll_until(program, [&] { return static_cast<int16_t>(half(kFadeHoldCount)) >= 3; }, kSeconds,
                           "the hold of the full fade"));
    EXPECT_EQ(half(kFadeLevel), 0xFFu);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
