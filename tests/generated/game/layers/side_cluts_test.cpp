/*
 * Checks the routines that store, fetch and copy halves in a table of three rows of five, and one
 * that clears an object's sound slots. Rows are filled with distinct values so that a copy shows
 * which elements it took and which it left. The copy code is entered at three points, which differ
 * in what the caller must set up beforehand.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t TABLE = 0x8008F418, OBJECT = 0x80089030;

class SideClutsTest : public LayersTest {
protected:
    void fill_rows()
    {
        // Element e of row r becomes 0x100 + 5r + e, so row 2 starts out as 0x10A to 0x10E.
        for (uint32_t i = 0; i < 15; ++i)
            poke_half(TABLE + 2 * i, 0x100 + i);
    }
    std::vector<uint32_t> row(uint32_t r)
    {
        std::vector<uint32_t> out;
        for (uint32_t e = 0; e < 5; ++e)
            out.push_back(peek_half(TABLE + 10 * r + 2 * e));
        return out;
    }
};

TEST_F(SideClutsTest, StoreAndFetchAnElement)
{
    snapshot_ram();
    run(SIDE_CLUT_STORE, 1, 4, 0xABCD1234);
    // Row 1, element 4 is at 1 * 10 + 4 * 2 = 18 bytes into the table.
    EXPECT_EQ(peek_half(0x8008F42A), 0x1234u);
    expect_only_changed({{0x8008F42A, 2}});
    EXPECT_EQ(run(SIDE_CLUT_FETCH, 1, 4), 0x1234u);
    run(SIDE_CLUT_STORE, 1, 4, 0x8001);
    // A fetch sign-extends the half.
    EXPECT_EQ(run(SIDE_CLUT_FETCH, 1, 4), 0xFFFF8001u);
    // No bound: row 3 element 1 lies past the table.
    run(SIDE_CLUT_STORE, 3, 1, 0x55);
    EXPECT_EQ(peek_half(TABLE + 32), 0x55u);
}

TEST_F(SideClutsTest, RowCopiesTakeFiveLessTheStartCountHalves)
{
    struct Case {
        uint32_t entry, start;
        std::vector<uint32_t> row2;
    } cases[] = {
        {SIDE_CLUT_COPY_ROW, 99, {0x100, 0x101, 0x102, 0x103, 0x104}},  // a2 set to 0
        {SIDE_CLUT_COPY_FROM, 3, {0x100, 0x101, 0x10C, 0x10D, 0x10E}},
        {SIDE_CLUT_COPY_FROM, 4, {0x100, 0x10B, 0x10C, 0x10D, 0x10E}},
        {SIDE_CLUT_COPY_FROM, 7, {0x100, 0x10B, 0x10C, 0x10D, 0x10E}},  // at least one half
    };
    for (const Case& c : cases) {
        fill_rows();
        // The start sets how many halves are copied, not where copying begins: start 3 copies 5 -
        // 3 = 2 halves, elements 0 and 1. Start 7 would give -2, but the loop copies before it
        // tests.
        run(c.entry, 2, 0, c.start);
        EXPECT_EQ(row(2), c.row2) << c.start;
        EXPECT_EQ(row(0), (std::vector<uint32_t>{0x100, 0x101, 0x102, 0x103, 0x104}));
    }
    // Entered through the copy body with the table and 4 x a0 given.
    fill_rows();
    // This entry point skips the code that sets V0 and V1, and run() leaves both as they are.
    ctx.gpr[psx::V0] = TABLE;
    ctx.gpr[psx::V1] = 4;
    run(SIDE_CLUT_COPY_BODY, 1, 2, 0);
    EXPECT_EQ(row(1), (std::vector<uint32_t>{0x10A, 0x10B, 0x10C, 0x10D, 0x10E}));
}

TEST_F(SideClutsTest, SoundSlotClearingTouchesOnlyTheFirstHalves)
{
    for (uint32_t i = 0; i < 8; ++i)
        poke_half(OBJECT + 0xE8 + 2 * i, 0x7000 + i);
    snapshot_ram();
    run(CLEAR_SOUND_SLOTS, OBJECT);
    // Four slots of two halves: the even halves are zeroed and the odd ones keep their values.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(peek_half(OBJECT + 0xE8 + 2 * i), i % 2 ? 0x7000 + i : 0u) << i;
    expect_only_changed({{OBJECT + 0xE8, 2}, {OBJECT + 0xEC, 2}, {OBJECT + 0xF0, 2}, {OBJECT + 0xF4, 2}});
    snapshot_ram();
    run(EMPTY_ROUTINE);
    expect_only_changed({});
}

} // namespace
