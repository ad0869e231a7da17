/*
 * Checks the routines that cut a textured quad from one side before it is drawn, moving two
 * corners and adjusting their texture bytes. One shared table of cases drives both the dispatcher,
 * which picks a cut by the kind stored in the object, and the four cut routines called directly. A
 * case plants the quad and the object's fields, and gives the expected quad as a change to BASE.
 * The two ways in differ in the word at +0xD4: the dispatcher clears it first, and the direct
 * routines can only set it.
 */
#include <functional>

#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t QUAD = 0x800A0000, OBJECT = OBJECTS + 5 * OBJECT_SIZE;

// The quad's corners and texture bytes as the object draw builds them.
struct Quad {
    int32_t x[4], y[4];
    uint32_t u[4], v[4];
    bool operator==(const Quad& o) const
    {
        for (int i = 0; i < 4; ++i)
            if (x[i] != o.x[i] || y[i] != o.y[i] || u[i] != o.u[i] || v[i] != o.v[i])
                return false;
        return true;
    }
};

std::ostream& operator<<(std::ostream& os, const Quad& q)
{
    for (int i = 0; i < 4; ++i)
        os << "(" << q.x[i] << "," << q.y[i] << " " << q.u[i] << "/" << q.v[i] << ")";
    return os;
}

// Corners run top left, top right, bottom left, bottom right. The quad is 32 wide and 48 high on
// the left; the top right corner is one lower, which shows how a cut treats the two top corners
// separately.
const Quad BASE = {{100, 132, 100, 132}, {50, 51, 98, 98}, {10, 42, 10, 42}, {20, 20, 68, 68}};

// One cut: the object's fields going in, the quad and the +0xD4 word coming out. The change is
// applied to BASE to form the expected quad, while before alters only the quad that is planted, so
// change must also cover whatever before touched.
struct CutCase {
    const char* what;
    int32_t kind;
    uint32_t amount, right, left, flags;
    std::function<void(Quad&)> change;
    uint32_t done;
    std::function<void(Quad&)> before = {};
};

const std::vector<CutCase>& cases()
{
    static const std::vector<CutCase> all = {
        {"kind 0", 0, 10, 10, 10, 0, [](Quad&) {}, 0},
        {"kind 5", 5, 10, 10, 10, 0, [](Quad&) {}, 0},
        {"kind -1", -1, 10, 10, 10, 0, [](Quad&) {}, 0},
        {"top by 0", 1, 0, 0, 0, 0, [](Quad&) {}, 0},
        {"top by 0 on a flat quad", 1, 0, 0, 0, 0, [](Quad& q) { q.y[0] = q.y[1] = 98; }, 1,
         [](Quad& q) { q.y[0] = 99; }},
        {"top by 10", 1, 10, 0, 0, 0, [](Quad& q) { q.y[0] = 60; q.y[1] = 61; q.v[2] = q.v[3] = 58; }, 0},
        {"top by 10, flipped", 1, 10, 0, 0, 2, [](Quad& q) { q.y[0] = 60; q.y[1] = 61; q.v[2] = q.v[3] = 58; }, 0},
        {"top by the height", 1, 48, 0, 0, 0, [](Quad& q) { q.y[0] = q.y[1] = 98; }, 1},
        {"top by 0xFFFF", 1, 0xFFFF, 0, 0, 0, [](Quad& q) { q.y[0] = 49; q.y[1] = 50; q.v[2] = q.v[3] = 69; }, 0},
        {"height 0", 2, 0, 0, 0, 0, [](Quad&) {}, 1},
        {"height 5", 2, 5, 0, 0, 0, [](Quad& q) { q.y[2] = q.y[3] = 55; q.v[2] = q.v[3] = 25; }, 0},
        {"right by the width", 3, 99, 32, 0, 0, [](Quad& q) { q.x[1] = q.x[3] = 100; q.u[1] = q.u[3] = 10; }, 0},
        {"right past the left edge", 3, 0, 33, 0, 0, [](Quad& q) { q.x[1] = q.x[3] = 100; }, 1},
        {"right by 5, mirrored", 3, 0, 5, 0, 1, [](Quad& q) { q.x[1] = q.x[3] = 127; q.u[1] = q.u[3] = 47; }, 0},
        {"right by 20", 3, 0, 20, 0, 0, [](Quad& q) { q.x[1] = q.x[3] = 112; q.u[1] = q.u[3] = 22; }, 0},
        {"left by 5", 4, 0, 0, 5, 0, [](Quad& q) { q.x[0] = q.x[2] = 105; q.u[0] = q.u[2] = 15; }, 0},
        {"left by 5, mirrored", 4, 0, 0, 5, 3, [](Quad& q) { q.x[0] = q.x[2] = 105; q.u[0] = q.u[2] = 5; }, 0},
        {"left by 20, mirrored: u wraps", 4, 0, 0, 20, 1, [](Quad& q) { q.x[0] = q.x[2] = 120; q.u[0] = q.u[2] = 246; }, 0},
        {"left by the width", 4, 0, 0, 32, 0, [](Quad& q) { q.x[0] = q.x[2] = 132; q.u[0] = q.u[2] = 42; }, 0},
        {"left past the right edge", 4, 0, 0, 33, 0, [](Quad& q) { q.x[0] = q.x[2] = 132; }, 1},
    };
    return all;
}

class QuadCutsTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        // Stands in for the mirror test with the lowest flag bit, so flags 1 and 3 mirror and flag
        // 2 does not.
        stub(MIRROR_BIT, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
    }

    void plant(const Quad& q)
    {
        // Corners are 8 bytes apart from +8: x, y, then the two texture bytes. The halfwords at
        // +0xE and +0x16 between them are the CLUT and texture page that prepare fills.
        for (uint32_t i = 0; i < 4; ++i) {
            poke_half(QUAD + 8 + 8 * i, static_cast<uint32_t>(q.x[i]));
            poke_half(QUAD + 0xA + 8 * i, static_cast<uint32_t>(q.y[i]));
            poke_byte(QUAD + 0xC + 8 * i, q.u[i]);
            poke_byte(QUAD + 0xD + 8 * i, q.v[i]);
        }
    }

    static Quad read()
    {
        Quad q{};
        for (uint32_t i = 0; i < 4; ++i) {
            q.x[i] = shalf(QUAD + 8 + 8 * i);
            q.y[i] = shalf(QUAD + 0xA + 8 * i);
            q.u[i] = peek_byte(QUAD + 0xC + 8 * i);
            q.v[i] = peek_byte(QUAD + 0xD + 8 * i);
        }
        return q;
    }

    // Plants the case; gives the quad it should end as.
    Quad prepare(const CutCase& c, uint32_t done_before)
    {
        Quad start = BASE;
        if (c.before)
            c.before(start);
        plant(start);
        poke_half(QUAD + 0xE, 0x5678);  // CLUT and texture page: untouched
        poke_half(QUAD + 0x16, 0x9ABC);
        poke_half(OBJECT + 0x06, c.amount);
        poke_half(OBJECT + 0x0A, c.flags);
        poke_byte(OBJECT + 0x4E, c.right);
        poke_byte(OBJECT + 0x4F, c.left);
        poke(OBJECT + 0xD0, static_cast<uint32_t>(c.kind));
        poke(OBJECT + 0xD4, done_before);
        Quad want = BASE;
        c.change(want);
        return want;
    }
};

TEST_F(QuadCutsTest, TheCutOfEachKind)
{
    for (const auto& c : cases()) {
        // The word starts at 1, so a case expecting 0 proves that the dispatcher cleared it, even
        // for the kinds that cut nothing.
        const Quad want = prepare(c, 1);
        run(QUAD_CUT, {QUAD, OBJECT});
        EXPECT_EQ(read(), want) << c.what;
        EXPECT_EQ(peek(OBJECT + 0xD4), c.done) << c.what << ": +0xD4 cleared first";
        EXPECT_EQ(peek_half(QUAD + 0xE), 0x5678u);
        EXPECT_EQ(peek_half(QUAD + 0x16), 0x9ABCu);
        // Only the two sideways cuts ask for the mirror bit, once each, and also when the cut runs
        // past the edge.
        EXPECT_EQ(count(MIRROR_BIT), 0u + (c.kind == 3 || c.kind == 4)) << c.what;
        if (count(MIRROR_BIT)) {
            EXPECT_EQ(calls_to(MIRROR_BIT)[0].a[0], c.flags);
        }
        calls.clear();
    }
}

TEST_F(QuadCutsTest, TheStandAloneRoutinesNeverClearTheFlag)
{
    const uint32_t routine[] = {0, CUT_TOP, CUT_HEIGHT, CUT_RIGHT, CUT_LEFT};
    for (const auto& c : cases()) {
        if (c.kind < 1 || c.kind > 4)
            continue;
        for (uint32_t before : {0u, 1u}) {
            const Quad want = prepare(c, before);
            // Must come after prepare, which stores the case's kind there.
            poke(OBJECT + 0xD0, 0);  // not read
            run(routine[c.kind], {QUAD, OBJECT});
            EXPECT_EQ(read(), want) << c.what;
            EXPECT_EQ(peek(OBJECT + 0xD4), before | c.done) << c.what << " from " << before;
        }
    }
}

TEST_F(QuadCutsTest, OnlyTheQuadTheFlagAndTheFrameChange)
{
    // Picks "top by 10" by its position, so a case inserted above it in the table would change
    // this test.
    prepare(cases()[5], 0);
    snapshot_ram();
    run(QUAD_CUT, {QUAD, OBJECT});
    // The 0x1C bytes run from the first corner's y at +0xA to the last corner's lower texture byte
    // at +0x25.
    expect_only_changed({{QUAD + 0xA, 0x1C}, {OBJECT + 0xD4, 4}, {STACK - 32, 32}});
}

} // namespace
