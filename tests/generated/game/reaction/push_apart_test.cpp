#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

constexpr uint32_t R0 = 0x8007C8B8, R1 = 0x8007CB88, O0 = 0x80089030, O1 = 0x8008912C;
constexpr uint32_t E0_FLAGS = 0x800912BA, E1_FLAGS = 0x80091366, VIEW_BYTE = 0x8007D088;
constexpr int32_t PX = 0x100;

class PushApartTest : public ReactionTest {
protected:
    void SetUp() override
    {
        ReactionTest::SetUp();
        stub_result(FREEZE_RUNS, 0);
        stub_result(FLAG_1_NOT_8, 0);
        stub_result(FLAG_2_SET, 0);
        poke_half(E0_FLAGS, 1);
        poke_half(E1_FLAGS, 1);
        // Side 0 faces right, side 1 left; 20-pixel half-widths; both standing at y 200.
        place(120 * PX, 150 * PX);
        poke_half(O0 + 8, 0x2000);
        poke_half(O1 + 8, 0x8000);
        for (uint32_t r : {R0, R1}) {
            poke_byte(r + 0x38, 20);
            poke_byte(r + 0x39, 20);
        }
        poke(O0 + 0x14, 200 * PX);
        poke(O1 + 0x14, 200 * PX);
    }
    static void place(int32_t x0, int32_t x1)
    {
        poke(O0 + 0x10, static_cast<uint32_t>(x0));
        poke(O1 + 0x10, static_cast<uint32_t>(x1));
    }
    static int32_t x(uint32_t object) { return static_cast<int32_t>(peek(object + 0x10)); }
    void push()
    {
        calls.clear();
        run(PUSH_APART);
    }
};

TEST_F(PushApartTest, HalfOverlapShiftThenFinalPlacement)
{
    poke(R0 + 0x48, 0);
    poke(R1 + 0x48, 0);
    poke(R0 + 0xFC, 0);
    poke(R0 + 0x114, 9);
    push();
    // Shift: d = 10 px, each side 5 px (115 / 155); then O0 goes to 155 - (20 + 20 + 1).
    EXPECT_EQ(x(O0), 114 * PX);
    EXPECT_EQ(x(O1), 155 * PX);
    EXPECT_EQ(peek_byte(MATCH_FLAG), 1u);
    EXPECT_EQ(peek(R0 + 0xFC), 3u);
    EXPECT_EQ(peek(R1 + 0xFC), 3u);
    EXPECT_EQ(peek(R0 + 0x114), 8u);
    EXPECT_EQ(peek(R0 + 0x48) | peek(R1 + 0x48), 0u);
    EXPECT_EQ(peek(STACK - 0x50 + 0x14), static_cast<uint32_t>(200 * PX - 0x4000));  // A.top
}

TEST_F(PushApartTest, ShiftOfOneOrThreeIsOneUnit)
{
    // Boxes overlapping by d: A.right = 140 px, B.left = 140 px - d. The shift alone shows in
    // the flag case (no final placement difference): read O1 before the placement through a
    // mover-1 road where O1 is placed from O0.
    for (const auto& [d, s] : {std::pair{1, 1}, {3, 1}, {4, 2}}) {
        place(120 * PX, 160 * PX - d);
        poke(R0 + 0x48, 0);
        poke(R1 + 0x48, 0xFFFFFF00);  // side 1 faster: mover 1
        push();
        // O0 moved left by s; O1 then placed 41 px right of it.
        EXPECT_EQ(x(O0), 120 * PX - s) << d;
        EXPECT_EQ(x(O1), 120 * PX - s + 41 * PX) << d;
    }
}

TEST_F(PushApartTest, TouchingBoxesDoNotOverlap)
{
    place(120 * PX, 160 * PX);  // A.right = B.left = 140 px
    poke_byte(MATCH_FLAG, 1);
    poke_half(R0 + 0x14, 0x2000);
    poke_half(R1 + 0x14, 0x0001);
    push();
    EXPECT_EQ(x(O0), 120 * PX);
    EXPECT_EQ(x(O1), 160 * PX);
    EXPECT_EQ(peek_byte(MATCH_FLAG), 0u);
    EXPECT_EQ(peek_half(R0 + 0x14), 0x2080u);
    EXPECT_EQ(peek_half(R1 + 0x14), 0x0001u);
    EXPECT_EQ(count(FLAG_1_NOT_8), 0u);
}

TEST_F(PushApartTest, WallCaseSetsTheOtherObjectWithoutTheExtraPixel)
{
    struct Case {
        uint32_t edge0, edge1;
        int32_t x0, x1;
    } cases[] = {
        {1, 0, 120 * PX, 160 * PX}, {2, 0, 120 * PX, 80 * PX}, {0, 1, 190 * PX, 150 * PX}, {0, 2, 110 * PX, 150 * PX},
    };
    for (const Case& c : cases) {
        place(120 * PX, 150 * PX);
        poke(R0 + 0x48, 0x80);
        poke(R1 + 0x48, 0xFFFFFF80);  // the same speed
        poke_byte(R0 + 0x126, c.edge0);
        poke_byte(R1 + 0x126, c.edge1);
        push();
        EXPECT_EQ(x(O0), c.x0) << c.edge0 << c.edge1;
        EXPECT_EQ(x(O1), c.x1) << c.edge0 << c.edge1;
        EXPECT_EQ(peek(R0 + 0x48), 0x80u);  // the motion words stay
        EXPECT_EQ(peek(R1 + 0x48), 0xFFFFFF80u);
    }
}

TEST_F(PushApartTest, FlagCasesUnlessEitherVariantIsAA)
{
    stub_result(FLAG_1_NOT_8, 1);
    stub_result(FLAG_2_SET, 1);
    poke_half(R0 + 0x14, 0x8001);
    poke_byte(VIEW_BYTE, 0x03);
    poke(R1 + 0x48, 0x300);  // side 1 faster: the speed rule would move side 1
    push();
    EXPECT_EQ(peek_half(R0 + 0x14), 0x0001u);
    EXPECT_EQ(peek_byte(VIEW_BYTE), 0x02u);
    EXPECT_EQ(x(O0), 150 * PX - 41 * PX);  // flag case: mover 0, no shift
    EXPECT_EQ(x(O1), 150 * PX);

    for (uint32_t object : {O0, O1}) {
        place(120 * PX, 150 * PX);
        poke_half(O0 + 0x46, object == O0 ? 0xAA : 0);
        poke_half(O1 + 0x46, object == O1 ? 0xAA : 0);
        poke_half(R0 + 0x14, 0x8001);
        poke(R1 + 0x48, 0x300);
        push();
        EXPECT_EQ(peek_half(R0 + 0x14), 0x8001u);
        EXPECT_EQ(x(O1), 115 * PX + 41 * PX);  // shift (O0 to 115 px), then side 1 placed
    }
}

TEST_F(PushApartTest, CountdownModeRunsBothCountdowns)
{
    struct Case {
        uint32_t flags0, flags1;
        int16_t count0, count1;
        uint32_t frozen;
        int16_t after0, after1;
        uint32_t flags0_after, flags1_after;
        size_t freeze_calls;
    } cases[] = {
        {1, 0, 0, 1, 0, 0, 0, 1, 1, 1},     // side 1's bit clear: countdown mode
        {0, 1, 1, 0, 0, 0, 0, 1, 1, 1},     // side 0's bit clear: side 1's not read
        {0, 0, 5, 5, 1, 5, 5, 0, 0, 2},     // frozen: paused
        {0, 0, -1, 2, 1, 0, 2, 1, 0, 2},    // negative: ends even frozen
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        stub_result(FREEZE_RUNS, c.frozen);
        poke_half(E0_FLAGS, c.flags0 | 0x10);
        poke_half(E1_FLAGS, c.flags1 | 0x10);
        poke_half(R0 + 0x2C8, static_cast<uint16_t>(c.count0));
        poke_half(R1 + 0x2C8, static_cast<uint16_t>(c.count1));
        poke_byte(MATCH_FLAG, 7);
        push();
        EXPECT_EQ(static_cast<int16_t>(peek_half(R0 + 0x2C8)), c.after0) << c.count0;
        EXPECT_EQ(static_cast<int16_t>(peek_half(R1 + 0x2C8)), c.after1) << c.count1;
        EXPECT_EQ(peek_half(E0_FLAGS), c.flags0_after | 0x10);
        EXPECT_EQ(peek_half(E1_FLAGS), c.flags1_after | 0x10);
        EXPECT_EQ(count(FREEZE_RUNS), c.freeze_calls);
        EXPECT_EQ(peek_byte(MATCH_FLAG), 7u);  // not touched in countdown mode
        EXPECT_EQ(x(O0), 120 * PX);
    }
}

} // namespace
