// The display-frame, scene and HUD routines that only code loaded at run time calls, called by
// the synthetic game's run-time module in the real program (make_game_disc.py --tour frame,
// tools/game_frame_tour.py): every row's results and written words as tour.txt gives them, and
// what the drawing rows left in the current display buffer. The last row's missing file ends
// the run on the fatal-error screen, so no frame flip follows the rows.
#include "system/tour_support.h"

#include <map>
#include <set>

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourAt = 0x801FFFF8, kTourDone = 0x801FFFFC;
constexpr int kSeconds = 300;

constexpr uint32_t kBufferIndex = 0x8007B9F8, kBuffer0 = 0x800810C0, kBufferSize = 0x3DE8;
constexpr uint32_t kOrderingTable = 0x70, kQuadPool = 0x140, kQuadSize = 0x28;
constexpr uint32_t kQuadCount = 0x8007BA04, kCountedBuffer = 0x8007BA00;
constexpr uint32_t kMarkerLines = 0x8007C3B0, kLineCount = 0x8007BD6C, kLineBuffer = 0x8007BD68;
constexpr uint32_t kFlatQuad = 0x8008F438, kFlatMode = 0x8008F468, kGouraudQuad = 0x8008F488, kGouraudMode = 0x8008F4D8;
constexpr uint32_t kPool = 0x80089030, kObjectSize = 0xFC, kPoolObjects = 96;
constexpr uint32_t kStackLow = 0x801FE000, kStackTop = 0x801FFF00;

struct Delta {
    uint32_t from, to, value;
};

// The emitted quads, in emission order: corners (x, y) and texture coordinates (u, v), from the
// rectangle (100, 60, 32, 16) and the texture (0, 0, 32, 16) as the tour gives them.
struct Quad {
    const char* name;
    int corners[4][2];
    int texels[4][2];
};
constexpr Quad kQuads[] = {
    {"plain", {{100, 60}, {132, 60}, {100, 76}, {132, 76}}, {{0, 0}, {31, 0}, {0, 15}, {31, 15}}},
    {"quarter turn, mirrored", {{124, 52}, {124, 84}, {108, 52}, {108, 84}}, {{31, 0}, {0, 0}, {31, 15}, {0, 15}}},
    {"doubled, upside down", {{84, 52}, {148, 52}, {84, 84}, {148, 84}}, {{0, 15}, {31, 15}, {0, 0}, {31, 0}}},
    {"half turn, both mirrored", {{132, 76}, {100, 76}, {132, 60}, {100, 60}}, {{31, 15}, {0, 15}, {31, 0}, {0, 0}}},
};

int16_t low(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }
int16_t high(uint32_t w) { return static_cast<int16_t>(w >> 16); }

class SystemFrameTour : public SystemTest {
protected:
    Tour tour;
    std::vector<Delta> deltas;
    uint32_t last = 0;

    void read_expectations()
    {
        tour = read_tour(dir / "tour.txt", [&](const std::string& kind, std::istringstream& s) {
            if (kind == "delta") {
                Delta d;
                s >> d.from >> d.to >> std::hex >> d.value;
                deltas.push_back(d);
            } else if (kind == "last") {
                s >> last;
            }
        });
        ASSERT_GT(tour.count, 0u);
    }
};

TEST_F(SystemFrameTour, EveryRowRunsAndTheFatalScreenEndsTheRun)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "frame"}, &log))
        << log;
    read_expectations();
    ASSERT_EQ(last + 1, tour.count);
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The last row never comes back; the run then stays in the BIOS's report of the exit call.
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourAt) == last; }, kSeconds, "the tour's last row"));
    // Half a second of the guest's frames for the row to come back in.
    program.wait_frames(30);
    EXPECT_EQ(program.word(kTourAt), last);
    EXPECT_EQ(program.word(kTourDone), 0u) << "the fatal-error screen came back";

    const std::vector<uint32_t> results = read_words(program, kTourResults, 2 * last);
    ASSERT_EQ(results.size(), 2 * last);
    Tour returned = tour;  // the last row never comes back
    std::erase_if(returned.rows, [&](const TourRow& r) { return r.index >= last; });
    expect_rows(returned, results);
    for (const Delta& d : deltas)
        EXPECT_EQ(results[2 * d.to] - results[2 * d.from], d.value) << "rows " << d.from << " and " << d.to;
    expect_words(program, tour);

    // The fatal-error screen's message: the prefix and the message appended in its frame.
    const std::vector<uint32_t> stack = read_words(program, kStackLow, (kStackTop - kStackLow) / 4);
    std::string text(reinterpret_cast<const char*>(stack.data()), 4 * stack.size());
    EXPECT_NE(text.find("ERR:%s missing\n"), std::string::npos) << "no fatal-error message on the stack";

    // What the drawing rows left in the buffer they drew into.
    const uint32_t b = program.word(kBufferIndex);
    ASSERT_LT(b, 2u);
    const uint32_t buffer = kBuffer0 + b * kBufferSize;
    const std::vector<uint32_t> ot = program.words(buffer + kOrderingTable, 32);
    ASSERT_EQ(ot.size(), 32u);
    auto linked = [&](int entry) { return ot[entry] & 0xFFFFFFu; };

    // Cross marker (100, 50) in slots 0 and 1, the world marker's cross in slots 2 and 3.
    EXPECT_EQ(program.word(kLineBuffer), b);
    EXPECT_EQ(program.word(kLineCount), 4u);
    std::vector<uint32_t> line[4];
    for (uint32_t s = 0; s < 4; ++s) line[s] = program.words(kMarkerLines + 32 * s + 16 * b, 4);
    EXPECT_EQ(line[0][2], 50u << 16 | 84u);
    EXPECT_EQ(line[0][3], 50u << 16 | 116u);
    EXPECT_EQ(line[1][2], 34u << 16 | 100u);
    EXPECT_EQ(line[1][3], 66u << 16 | 100u);
    EXPECT_EQ(line[1][1] & 0xFFFFFF, line[0][1] & 0xFFFFFF) << "one colour per marker";
    EXPECT_EQ(linked(5), (kMarkerLines + 32 + 16 * b) & 0xFFFFFF);
    EXPECT_EQ(high(line[2][2]), high(line[2][3]));
    EXPECT_EQ(low(line[2][3]) - low(line[2][2]), 32);
    EXPECT_EQ(low(line[3][2]), low(line[2][2]) + 16);
    EXPECT_EQ(high(line[3][2]) + 16, high(line[2][2]));
    EXPECT_EQ(high(line[3][3]) - high(line[3][2]), 32);
    EXPECT_EQ(linked(6), (kMarkerLines + 3 * 32 + 16 * b) & 0xFFFFFF);

    // The four emitted quads: the last four of the pool, the last one at the head of entry 7.
    const uint32_t count = program.word(kQuadCount);
    EXPECT_EQ(program.word(kCountedBuffer), b);
    ASSERT_GE(count, 4u);
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t at = buffer + kQuadPool + (count - 4 + q) * kQuadSize;
        const std::vector<uint32_t> w = program.words(at, 10);
        ASSERT_EQ(w.size(), 10u);
        const Quad& e = kQuads[q];
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(low(w[2 + 2 * k]), e.corners[k][0]) << e.name << " corner " << k << " x";
            EXPECT_EQ(high(w[2 + 2 * k]), e.corners[k][1]) << e.name << " corner " << k << " y";
            EXPECT_EQ(w[3 + 2 * k] & 0xFF, uint32_t(e.texels[k][0])) << e.name << " corner " << k << " u";
            EXPECT_EQ(w[3 + 2 * k] >> 8 & 0xFF, uint32_t(e.texels[k][1])) << e.name << " corner " << k << " v";
        }
        EXPECT_EQ(w[3] >> 16, 0x7815u) << e.name << " clut";
        EXPECT_EQ(w[5] >> 16, 0x0059u) << e.name << " page";
        if (q == 3) {
            EXPECT_EQ(linked(7), at & 0xFFFFFF);
        }
    }

    // Full-screen quads: the flat one (subtract) heads entry 31 behind its mode, the flash's
    // Gouraud one entry 9.
    EXPECT_EQ(linked(31), (kFlatMode + 12 * b) & 0xFFFFFF);
    EXPECT_EQ(program.word(kFlatMode + 12 * b + 4), 0xE1000040u);
    EXPECT_EQ(program.word(kFlatQuad + 24 * b + 4), 0x2A101010u);
    EXPECT_EQ(linked(9), (kGouraudMode + 12 * b) & 0xFFFFFF);
    EXPECT_EQ(program.word(kGouraudMode + 12 * b + 4), 0xE1000020u);
    EXPECT_EQ(program.word(kGouraudQuad + 36 * b + 4), 0x3A00FFF6u);

    // The label bars of side 0 head entry 22: a packet outside the ordering table.
    const uint32_t table = (buffer + kOrderingTable) & 0xFFFFFF;
    EXPECT_TRUE(linked(22) < table || linked(22) >= table + 0x80) << std::hex << linked(22);

    // The scene groups in the object pool: type-1610 objects at the table's x and 154 px, facing
    // 0x8000 and marked for the effect state; the type-1700 and type-2300 groups and the typed
    // group (two of each); one type-2600 object, its work word cleared.
    const std::vector<uint32_t> pool = read_words(program, kPool, kPoolObjects * kObjectSize / 4);
    ASSERT_EQ(pool.size(), kPoolObjects * kObjectSize / 4);
    auto field = [&](uint32_t object, uint32_t offset) { return pool[(object * kObjectSize + offset) / 4]; };
    std::map<uint32_t, int> types;
    std::set<uint32_t> xs_1610;
    // No side is in play on this screen: creation hands out entries 0 and 1 too; entry 0's
    // facing is the one the facing rows turned away.
    for (uint32_t i = 0; i < kPoolObjects; ++i) {
        const uint32_t type = field(i, 0x5C) & 0xFFFF;
        ++types[type];
        if (type == 1610) {
            xs_1610.insert(field(i, 0x10));
            EXPECT_EQ(field(i, 0x14), 0x9A00u);
            if (i != 0) {
                EXPECT_EQ(field(i, 0x08) & 0xFFFF, 0x8000u);
            }
            EXPECT_EQ(field(i, 0xF8) >> 8 & 0xFF, 1u);
        }
        if (type == 2600) {
            EXPECT_EQ(field(i, 0x50), 0u);
        }
    }
    EXPECT_EQ(xs_1610, (std::set<uint32_t>{40 << 8, 80 << 8, 120 << 8}));
    EXPECT_EQ(types[1700], 5);
    EXPECT_EQ(types[2300], 5);
    EXPECT_EQ(types[2600], 1);

    // The display set-up left both buffers' display x moved right by 5.
    EXPECT_EQ(program.word(kBuffer0 + 0x5C) & 0xFFFF, 5u);
    EXPECT_EQ(program.word(kBuffer0 + kBufferSize + 0x5C) & 0xFFFF, 5u);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The screen runner's first pass sends the game to a state beyond the state table: the state
// machine shows its text over the picture in blocks of 60 frame flips for ever, each block with
// both display buffers saved in the overlay's frame and put back afterwards.
TEST_F(SystemFrameTour, AStateBeyondTheTableShowsTheTextOverlay)
{
    constexpr uint32_t kPasses = 0x801FFFF0, kFrameCounter = 0x8007B9F4, kDrawEnvWords = 16;
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "no-state"},
                         &log))
        << log;
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kPasses) == 1; }, kSeconds, "the runner's pass"));
    const uint32_t frames = program.word(kFrameCounter);
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kFrameCounter) >= frames + 130; }, kSeconds,
                           "two blocks of the overlay's flips"));
    EXPECT_EQ(program.word(kPasses), 1u) << "the runner ran again";
    // Both records' drawing environments, as the overlay's frame on the stack holds them.
    const std::vector<uint32_t> env0 = program.words(kBuffer0, kDrawEnvWords);
    const std::vector<uint32_t> env1 = program.words(kBuffer0 + kBufferSize, kDrawEnvWords);
    const std::vector<uint32_t> stack = read_words(program, kStackLow - 0x8000, (kStackTop - kStackLow + 0x8000) / 4);
    bool saved = false;
    for (size_t i = 0; !saved && i + kBufferSize / 4 + kDrawEnvWords <= stack.size(); ++i)
        saved = std::equal(env0.begin(), env0.end(), stack.begin() + long(i)) &&
                std::equal(env1.begin(), env1.end(), stack.begin() + long(i + kBufferSize / 4));
    EXPECT_TRUE(saved) << "no copy of the display buffers on the stack";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
