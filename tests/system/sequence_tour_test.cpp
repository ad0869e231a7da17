// The input, sequence, layer and text routines that no resident routine calls, called by the
// synthetic game's run-time module in the real program (make_game_disc.py --tour seq,
// tools/game_seq_tour.py) on records of the module's own: every row's results and the words the
// calls wrote, as tour.txt gives them, read while the module waits at its hold after the tour.
// Words that lie in the copy of the display buffer being built are checked in the copy that the
// tour's first row found.
#include "system/tour_support.h"

#include <algorithm>
#include <map>

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourDone = 0x801FFFFC, kTourAt = 0x801FFFF8;
constexpr int kSeconds = 300;
constexpr uint32_t kReadWords = 256;  // the debug server's longest read
constexpr uint32_t kCaptionGlyphs = 0x80090FD8, kCaptionMode = 0x80091058;  // buffer 0's copies

struct WordCheck {
    uint32_t address, stride, value, mask;
    std::string name;
    uint32_t first = 0, last = 0;  // demonstration checks: the frames of a period they are read in
};

struct Period {
    uint32_t opening = 0, length = 0;
    uint32_t ring_address = 0;
    std::vector<uint32_t> ring;  // the decoder's history ring after side 0's scene load
};

// The tour's rows and count, its checked words (plain ones and those in the display buffer being
// built, "bword ADDRESS STRIDE VALUE MASK NAME"), the demonstration's checks and its period.
Tour read_expectations(const fs::path& path, std::vector<WordCheck>& words, std::vector<WordCheck>& demo_words,
                       Period& period)
{
    Tour tour = read_tour(path, [&](const std::string& kind, std::istringstream& s) {
        if (kind == "bword") {
            WordCheck w{};
            s >> std::hex >> w.address >> w.stride >> w.value >> w.mask >> std::dec;
            std::getline(s, w.name);
            words.push_back(w);
        } else if (kind == "demo") {
            WordCheck w{};
            s >> w.first >> w.last >> std::hex >> w.address >> w.value >> w.mask >> std::dec;
            std::getline(s, w.name);
            demo_words.push_back(w);
        } else if (kind == "period") {
            s >> period.opening >> period.length;
        } else if (kind == "ring") {
            s >> std::hex >> period.ring_address;
            for (uint32_t w; s >> w;)
                period.ring.push_back(w);
        }
    });
    for (const TourWord& t : tour.words) {
        WordCheck w{};
        w.address = t.address;
        w.value = t.value;
        w.mask = t.mask;
        w.name = t.name;
        words.push_back(w);
    }
    return tour;
}

class SystemSequenceTour : public SystemTest {};

TEST_F(SystemSequenceTour, EveryRowRunsAndGivesWhatItsInterfaceSays)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "seq", "--screens", "demo"}, &log))
        << log;
    std::vector<WordCheck> words, demo_words;
    Period period;
    const Tour tour = read_expectations(dir / "tour.txt", words, demo_words, period);
    ASSERT_GT(tour.count, 0u);
    ASSERT_NE(tour.hold, 0u);
    ASSERT_GT(period.length, 0u);

    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourDone) != 0; }, kSeconds, "the tour's end"))
        << "at row " << program.word(kTourAt);
    ASSERT_EQ(program.word(kTourDone), tour.count)
        << "the tour stopped at row " << program.word(kTourAt) << "; the run's output:\n"
        << program.output();

    const std::vector<uint32_t> results = read_words(program, kTourResults, 2 * tour.count);
    ASSERT_EQ(results.size(), 2 * tour.count);
    const uint32_t buffer = results[0];  // row 0 read the display-buffer index
    ASSERT_LE(buffer, 1u);
    expect_rows(tour, results);
    // The checked words, read in windows of the debug server's longest read (one request each).
    std::map<uint32_t, uint32_t> memory;
    std::vector<uint32_t> wanted;
    for (const WordCheck& w : words)
        wanted.push_back(w.address + w.stride * buffer);
    std::sort(wanted.begin(), wanted.end());
    for (uint32_t address : wanted) {
        if (memory.count(address))
            continue;
        const std::vector<uint32_t> part = program.words(address, kReadWords);
        for (size_t k = 0; k < part.size(); ++k)
            memory[address + 4 * static_cast<uint32_t>(k)] = part[k];
    }
    for (const WordCheck& w : words) {
        const uint32_t address = w.address + w.stride * buffer;
        ASSERT_TRUE(memory.count(address)) << w.name;
        EXPECT_EQ(memory[address] & w.mask, w.value) << w.name;
    }
    ASSERT_TRUE(release_hold(program, tour));

    // Then the demonstration (game mode 5), whose caption blink word starts positive in this
    // run: from replay frame 61 the in-play loop links the four-letter caption into the text
    // entry, glyph 0 to 3 and its draw mode, each at the head of the chain. Side 0's character
    // brings input sequences of its own, matched against the recording's walk and cross.
    // Each window's words are read between two looks at the replay frame that both fall in the
    // window of one period (from the second period on).
    auto phase = [&](const Replay& r) { return (r.frame - period.opening) % period.length; };
    auto cycle = [&](const Replay& r) { return (r.frame - period.opening) / period.length; };
    std::map<std::pair<uint32_t, uint32_t>, std::vector<const WordCheck*>> windows;
    for (const WordCheck& w : demo_words)
        windows[{w.first, w.last}].push_back(&w);
    for (const auto& [window, checks] : windows) {
        std::vector<uint32_t> seen;
        ASSERT_TRUE(poll_until(
            program,
            [&] {
                const Replay before = read_replay(program);
                if (!before.ok || before.demo < 1 || before.frame < period.opening + period.length ||
                    phase(before) < window.first || phase(before) > window.second)
                    return false;
                seen.clear();
                for (const WordCheck* w : checks)
                    seen.push_back(program.word(w->address));
                const Replay after = read_replay(program);
                return after.ok && cycle(after) == cycle(before) && phase(after) <= window.second;
            },
            kSeconds, "the demonstration's frames " + std::to_string(window.first) + " to " +
                          std::to_string(window.second) + " of a period"));
        for (size_t k = 0; k < checks.size(); ++k)
            EXPECT_EQ(seen[k] & checks[k]->mask, checks[k]->value) << checks[k]->name;
    }
    // Side 0's frames came as LZSS streams: the ring in the scratchpad holds the last frame's
    // bytes, but for the few words that other code of the match uses the scratchpad for.
    ASSERT_EQ(period.ring.size(), kReadWords);
    const std::vector<uint32_t> ring = program.words(period.ring_address, kReadWords);
    ASSERT_EQ(ring.size(), kReadWords);
    uint32_t same = 0;
    for (uint32_t k = 0; k < kReadWords; ++k)
        same += ring[k] == period.ring[k];
    EXPECT_GE(same, kReadWords * 3 / 4) << "the LZSS history ring";
    for (uint32_t b = 0; b < 2; ++b) {
        const uint32_t glyphs = kCaptionGlyphs + 64 * b;
        const std::vector<uint32_t> g = program.words(glyphs, 16);
        ASSERT_EQ(g.size(), 16u);
        for (uint32_t i = 1; i < 4; ++i)
            EXPECT_EQ(g[4 * i] & 0xFFFFFF, (glyphs + 16 * (i - 1)) & 0xFFFFFF) << "caption glyph " << i << ", buffer " << b;
        EXPECT_EQ(program.word(kCaptionMode + 12 * b) & 0xFFFFFF, (glyphs + 48) & 0xFFFFFF) << "caption draw mode, buffer " << b;
    }
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
