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
// The screen module's pass count, and its hold: while not 0, a pass waits once counted
// (tools/game_module.S).
constexpr uint32_t kModulePasses = 0x801FFFF0, kModuleHold = 0x801FFFE8;
constexpr int kHoldTries = 4;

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
    // Each window's words are read in one request with the replay frame that places them in the
    // window of the recording's second period: side 0's cross in it takes side 1's last life and
    // ends the round, and from then on side 0 walks no more.
    auto phase = [&](const Replay& r) { return (r.frame - period.opening) % period.length; };
    auto second_period = [&](const Replay& r) {
        return r.frame >= period.opening + period.length && r.frame < period.opening + 2 * period.length;
    };
    std::map<std::pair<uint32_t, uint32_t>, std::vector<const WordCheck*>> windows;
    uint32_t last_address = Replay::kFrame;
    for (const WordCheck& w : demo_words) {
        windows[{w.first, w.last}].push_back(&w);
        last_address = std::max(last_address, w.address);
    }
    for (const auto& [window, checks] : windows) {
        RamSnapshot seen;
        ASSERT_TRUE(poll_until(
            program,
            [&] {
                seen = program.snapshot(Replay::kCounter, last_address + 4);
                const Replay r = replay_of(seen);
                return r.ok && r.demo >= 1 && second_period(r) && phase(r) >= window.first &&
                       phase(r) <= window.second;
            },
            kSeconds,
            "the demonstration's frames " + std::to_string(window.first) + " to " + std::to_string(window.second) +
                " of the recording's second period",
            0));
        for (const WordCheck* w : checks)
            EXPECT_EQ(seen.u32(w->address) & w->mask, w->value) << w->name;
    }
    // The rest is read while the screen module's next pass waits at its hold: a demonstration
    // has ended and the next one's set-up, which loads side 0's scene again, has not begun. The
    // hold is set between two reads of the pass count that agree, so the next pass counts after
    // it and waits.
    uint32_t passes = 0;
    for (int k = 0;; ++k) {
        ASSERT_LT(k, kHoldTries) << "a pass came with every setting of the module's hold";
        const uint32_t before = program.word(kModulePasses);
        ASSERT_TRUE(program.write_byte(kModuleHold, 1));
        passes = program.word(kModulePasses);
        if (passes == before) break;
        ASSERT_TRUE(program.write_byte(kModuleHold, 0));
    }
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kModulePasses) > passes; }, kSeconds,
                           "the screen module's next pass"));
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
    EXPECT_TRUE(program.write_byte(kModuleHold, 0));
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
