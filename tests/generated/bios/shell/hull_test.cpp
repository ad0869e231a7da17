// Orientation test of three points.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t ORIENTATION = 0x80031724;
// 131072 is 1 << 17, so a coordinate has 17 fraction bits and shifting right by 17 gives the whole
// pixel.
constexpr int32_t PX = 131072;   // one pixel in point units

class ShellHull : public ShellTest {};

TEST_F(ShellHull, OrientationSignOnWholePixels)
{
    struct Case {
        int32_t fx, fy, mx, my, lx, ly;
        uint32_t result;
    };
    // The result is the negated sign of the cross product of the two legs. In the first case that
    // product is 10 * 10 = 100, giving -1 (0xFFFFFFFF); in the second it is -100, giving 1. Points
    // on one line give 0.
    const Case cases[] = {
        {0, 0, 10 * PX, 0, 10 * PX, 10 * PX, 0xFFFFFFFF},   // first 0, second 100
        {0, 0, 10 * PX, 0, 10 * PX, -10 * PX, 1},
        {0, 0, 5 * PX, 5 * PX, 10 * PX, 10 * PX, 0},        // one line
        {0, 0, 5 * PX, 5 * PX, 10 * PX + PX - 1, 10 * PX, 0}, // sub-pixel offsets are dropped
        {-PX, -PX, 0, 0, PX, -PX, 1},
        {-1, 0, 0, 0, 0, 0, 0},                              // -1 >> 17 = -1: first 0, second 0
    };
    for (const Case& c : cases) {
        const uint32_t sp = ctx.gpr[29];
        // The first four arguments travel in registers; the fifth and sixth go on the stack at sp
        // + 16 and sp + 20, above the space reserved for those four.
        poke_words(sp + 16, {uint32_t(c.lx), uint32_t(c.ly)});
        // Register 8 is t0, which the calling convention lets a routine destroy, yet this one has
        // to preserve it.
        ctx.gpr[8] = 0x88;
        ASSERT_EQ(run(ORIENTATION, {uint32_t(c.fx), uint32_t(c.fy), uint32_t(c.mx), uint32_t(c.my)}),
                  Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.mx << " " << c.lx << " " << c.ly;
        EXPECT_EQ(ctx.gpr[8], 0x88u);
        EXPECT_EQ(ctx.gpr[29], sp);
    }
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t COMPARATOR = 0x80031788, PIVOT_PTR = 0x80044DA0;
constexpr uint32_t G = 0x80046000, P = 0x80046008, Q = 0x80046010;

TEST_F(ShellHull, ComparatorByAngleThenDistance)
{
    struct Case {
        int32_t px, py, qx, qy;
        uint32_t result;
    };
    // Orientation decides first and distance only breaks a tie on one line. Two separate points
    // with equal coordinates still give -1, not 0.
    const Case cases[] = {
        {10 * PX, 0, 10 * PX, 10 * PX, 0xFFFFFFFF},   // orientation of (G, P, Q)
        {10 * PX, 10 * PX, 10 * PX, 0, 1},
        {10 * PX, 10 * PX, 5 * PX, 5 * PX, 1},       // one line: Q nearer
        {5 * PX, 5 * PX, 10 * PX, 10 * PX, 0xFFFFFFFF},
        {5 * PX, 5 * PX, 5 * PX, 5 * PX, 0xFFFFFFFF}, // equal distances
    };
    poke(PIVOT_PTR, G);
    // The pivot is put at (1, 1) and every point is shifted by the same amount, so the expected
    // results hold only if positions are taken relative to the pivot.
    poke_words(G, {uint32_t(PX), uint32_t(PX)});
    for (const Case& c : cases) {
        poke_words(P, {uint32_t(c.px + PX), uint32_t(c.py + PX)});
        poke_words(Q, {uint32_t(c.qx + PX), uint32_t(c.qy + PX)});
        const uint32_t sp = ctx.gpr[29];
        ctx.gpr[16] = 0x1616;
        ASSERT_EQ(run(COMPARATOR, {P, Q}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.px << " " << c.py << " " << c.qx << " " << c.qy;
        EXPECT_EQ(ctx.gpr[29], sp);
        EXPECT_EQ(ctx.gpr[16], 0x1616u);
    }
    // Zero is returned for the same address passed twice; equal coordinates at two addresses gave
    // -1 above.
    ASSERT_EQ(run(COMPARATOR, {P, P}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u) << "the same point";
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t QUICKSORT = 0x8003186C, HULL = 0x800319AC, PIVOT = 0x80044DA0;
// The hull is written 64 bytes after the start of the input whatever the point count, which leaves
// room for eight input points of 8 bytes.
constexpr uint32_t BUF = 0x80046100, OUT = BUF + 64;

struct Pt {
    int32_t x, y;   // whole pixels
    bool operator==(const Pt&) const = default;
};

class ShellHullScan : public ShellTest {
protected:
    // Stores x and y as consecutive words, scaled from whole pixels to point units.
    void put(uint32_t at, const std::vector<Pt>& pts)
    {
        for (size_t i = 0; i < pts.size(); ++i)
            poke_words(at + 8 * static_cast<uint32_t>(i),
                       {static_cast<uint32_t>(pts[i].x * PX), static_cast<uint32_t>(pts[i].y * PX)});
    }
    // Dividing by PX recovers exactly what put() stored; a fraction would be cut off toward zero.
    std::vector<Pt> get(uint32_t at, size_t n) const
    {
        std::vector<Pt> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back({static_cast<int32_t>(peek(at + 8 * static_cast<uint32_t>(i))) / PX,
                           static_cast<int32_t>(peek(at + 8 * static_cast<uint32_t>(i) + 4)) / PX});
        return out;
    }
    // Call this right before a run; expect_saved_registers() then compares s0-s5 and the stack
    // pointer with what was recorded here.
    void keep_saved_registers()
    {
        for (uint32_t r = 16; r <= 21; ++r)
            ctx.gpr[r] = 0x5000 + r;
        sp = ctx.gpr[29];
    }
    void expect_saved_registers() const
    {
        for (uint32_t r = 16; r <= 21; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x5000 + r) << "s" << r - 16;
        EXPECT_EQ(ctx.gpr[29], sp);
    }
    uint32_t sp = 0;
};

TEST_F(ShellHullScan, QuicksortOrdersByAngleAroundThePivot)
{
    // Counterclockwise order as seen from the pivot at (0, 0), from just above the positive x axis
    // round to just above the negative one.
    const std::vector<Pt> sorted = {{10, 1}, {8, 6}, {5, 9}, {0, 10}, {-5, 9}, {-8, 6}, {-10, 1}};
    const std::vector<std::vector<Pt>> inputs = {
        {{-5, 9}, {10, 1}, {0, 10}, {-10, 1}, {8, 6}, {5, 9}, {-8, 6}},
        {{-10, 1}, {-8, 6}, {-5, 9}, {0, 10}, {5, 9}, {8, 6}, {10, 1}},   // reversed
        sorted,
    };
    // The pivot stands directly before the sorted range and is not part of it; the comparator
    // finds it through the PIVOT word.
    put(BUF - 8, {{0, 0}});
    poke(PIVOT, BUF - 8);
    for (const auto& in : inputs) {
        put(BUF, in);
        keep_saved_registers();
        ASSERT_EQ(run(QUICKSORT, {BUF, 7}), Outcome::RETURNED);
        EXPECT_EQ(get(BUF, 7), sorted);
        expect_saved_registers();
    }
}

TEST_F(ShellHullScan, QuicksortPutsNearerPointsOfOneRayFirst)
{
    put(BUF - 8, {{0, 0}});
    poke(PIVOT, BUF - 8);
    // Two rays: three points at 45 degrees and two straight up. The ray decides first, then the
    // distance, so (3, 3) still precedes (0, 2).
    put(BUF, {{3, 3}, {0, 5}, {1, 1}, {2, 2}, {0, 2}});
    ASSERT_EQ(run(QUICKSORT, {BUF, 5}), Outcome::RETURNED);
    EXPECT_EQ(get(BUF, 5), (std::vector<Pt>{{1, 1}, {2, 2}, {3, 3}, {0, 2}, {0, 5}}));
}

TEST_F(ShellHullScan, QuicksortLeavesFewerThanTwoAlone)
{
    put(BUF, {{5, 5}, {1, 1}});
    poke(PIVOT, BUF);
    // The buffer is deliberately out of order. Nothing but the routine's own 48-byte frame may
    // change.
    for (uint32_t count : {0u, 1u}) {
        snapshot_ram();
        ASSERT_EQ(run(QUICKSORT, {BUF, count}), Outcome::RETURNED);
        expect_only_changed({{STACK - 48, 48}});
    }
}

TEST_F(ShellHullScan, SquareOfDoubledCornersGivesFourVertices)
{
    // Each corner appears twice. Duplicates must not become extra vertices, and of the corners
    // with the lowest y the one with the lower x must become the pivot.
    put(BUF, {{10, 10}, {-10, 10}, {10, -10}, {-10, -10}, {-10, 10}, {10, 10}, {-10, -10}, {10, -10}});
    keep_saved_registers();
    ASSERT_EQ(run(HULL, {BUF, 8}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 4u);
    EXPECT_EQ(get(OUT, 4), (std::vector<Pt>{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}));
    // The chosen pivot is swapped to the front of the input, so the pointer refers to point 0.
    EXPECT_EQ(peek(PIVOT), BUF);
    expect_saved_registers();
}

TEST_F(ShellHullScan, InnerPointIsPoppedFromTheScan)
{
    // From the pivot (0, 0) the order is (10, 10), (5, 6), (-10, 10). The turn at (5, 6) goes
    // clockwise, with cross product -5 * 4 - (-4 * -15) = -80, so the point is dropped when (-10,
    // 10) arrives.
    put(BUF, {{5, 6}, {-10, 10}, {0, 0}, {10, 10}});
    ASSERT_EQ(run(HULL, {BUF, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 3u);
    EXPECT_EQ(get(OUT, 3), (std::vector<Pt>{{0, 0}, {10, 10}, {-10, 10}}));
}

TEST_F(ShellHullScan, FewerThanThreeDirectionsLeaveTheOutputAlone)
{
    struct Case {
        std::vector<Pt> pts;
        uint32_t result;
    };
    // Points on a single ray count as one direction, which together with the pivot gives 2. One
    // point and no points both return 1.
    const Case cases[] = {
        {{{2, 2}, {0, 0}, {3, 3}, {1, 1}}, 2},   // one line through the pivot
        {{{4, 4}}, 1},
        {{}, 1},
    };
    for (const Case& c : cases) {
        put(BUF, c.pts);
        // Markers in the output area; they must survive when there are too few directions for a
        // hull.
        poke_words(OUT, {0xAAAA, 0xBBBB});
        ASSERT_EQ(run(HULL, {BUF, static_cast<uint32_t>(c.pts.size())}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.pts.size();
        EXPECT_EQ(peek(OUT), 0xAAAAu);
        EXPECT_EQ(peek(OUT + 4), 0xBBBBu);
    }
    EXPECT_EQ(get(BUF, 1), (std::vector<Pt>{{4, 4}})) << "n = 0 swaps point 0 with itself";
}

TEST_F(ShellHullScan, PivotSearchComparesFullWords)
{
    // Both y coordinates are 0 in whole pixels; the full words choose point 1.
    poke_words(BUF, {0, 1, static_cast<uint32_t>(50 * PX), 0});
    ASSERT_EQ(run(HULL, {BUF, 2}), Outcome::RETURNED);
    EXPECT_EQ(peek(BUF), static_cast<uint32_t>(50 * PX));
    EXPECT_EQ(peek(BUF + 8 + 4), 1u);
}

} // namespace
