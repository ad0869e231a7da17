/*
 * Checks the small routines that store and read per-side values: selections, two five-word
 * hand-over sets, the latched sequence word and the edge distance. One hand-over routine copies
 * its arguments into a side record instead of the entry. Arguments past the fourth are passed on
 * the emulated stack, and the changed-memory checks pin down the width of the stores.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

class SideEntryTest : public ReactionTest {};

TEST_F(SideEntryTest, SelectionsStoreLowBytesAndReadBackUnsigned)
{
    snapshot_ram();
    // Low bytes only: 0x105 is kept as 5, and 0x1FF as 0xFF, which reads back as 255 and not as
    // -1.
    run(SET_SELECTIONS, {0x105, 0x1FF});
    EXPECT_EQ(ctx.gpr[psx::V0], MATCH_STATE);
    EXPECT_EQ(peek_byte(0x80091270), 0x05u);
    EXPECT_EQ(peek_byte(0x8009131C), 0xFFu);
    expect_only_changed({{0x80091270, 1}, {0x8009131C, 1}});
    EXPECT_EQ(run(GET_SELECTION, {1}), 0xFFu);
    EXPECT_EQ(run(GET_SELECTION, {0}), 0x05u);
}

TEST_F(SideEntryTest, HandOverSetsTakeRegistersThenStackWords)
{
    for (const auto& [entry, offset] : {std::pair{SET_OUTGOING_SET, 0x04u}, std::pair{SET_INCOMING_SET, 0x18u}}) {
        const uint32_t side_entry = entry_of(1);
        // a0 holds the entry, a1 to a3 the first three words, and the MIPS calling convention puts
        // the fifth and sixth arguments at +0x10 and +0x14.
        poke(STACK + 0x10, 0xDDDD0004);
        poke(STACK + 0x14, 0xEEEE0005);
        snapshot_ram();
        run(entry, {side_entry, 0xAAAA0001, 0xBBBB0002, 0xCCCC0003});
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(peek(side_entry + offset + 4 * i), (0xAAAA0001u + 0x11110000u * i) + i) << i;
        // Each set is 20 bytes, so the one at +0x04 ends exactly where the one at +0x18 begins.
        expect_only_changed({{side_entry + offset, 20}});
    }
}

TEST_F(SideEntryTest, ApplyingASetFillsTheSideRecordFields)
{
    const uint32_t record = record_of(1);
    poke_half(record + 0x12, 0x7777);
    // The stack values are wider than their fields: 0x1FF is cut to the byte 0xFF and 0x12345678
    // to the halfword 0x5678.
    poke(STACK + 0x10, 0x1FF);
    poke(STACK + 0x14, 0x12345678);
    snapshot_ram();
    run(APPLY_HANDOVER_SET, {record, 0x11, 0x22, 0x1234});
    EXPECT_EQ(peek_half(record + 0x12), 0u);
    EXPECT_EQ(peek(record + 0x84), 0x11u);
    EXPECT_EQ(peek(record + 0x7C), 0x22u);
    EXPECT_EQ(peek(record + 0x80), 0x1234u);
    // The fourth argument lands in two fields, +0x80 and +0x08.
    EXPECT_EQ(peek(record + 0x08), 0x1234u);
    EXPECT_EQ(peek_byte(record + 0x28D), 0xFFu);
    EXPECT_EQ(peek_half(record + 0x2B4), 0x5678u);
    expect_only_changed({{record + 0x08, 4}, {record + 0x12, 2}, {record + 0x7C, 12},
                         {record + 0x28D, 1}, {record + 0x2B4, 2}});
}

TEST_F(SideEntryTest, LatchedSequenceOfOneSide)
{
    // Both sides hold a non-zero word, so clearing the wrong one would show.
    poke(entry_of(0) + 0x50, 0x10);
    poke(entry_of(1) + 0x50, 0x0F);
    snapshot_ram();
    run(SET_LATCHED_SEQUENCE, {1, 0});
    EXPECT_EQ(ctx.gpr[psx::V0], entry_of(1));
    EXPECT_EQ(ctx.gpr[psx::V1], MATCH_STATE);
    EXPECT_EQ(peek(entry_of(1) + 0x50), 0u);
    expect_only_changed({{entry_of(1) + 0x50, 4}});
}

TEST_F(SideEntryTest, EmptyRoutineAndEdgeDistance)
{
    snapshot_ram();
    // A known value in the return register proves that the empty routine leaves it alone.
    ctx.gpr[psx::V0] = 0x99;
    run(EMPTY_ENTRY_ROUTINE, {1, 2});
    EXPECT_EQ(ctx.gpr[psx::V0], 0x99u);
    expect_only_changed({});
    // The last value has its top bit set; it must come back whole, with no clamping.
    for (uint32_t value : {0u, 35u, 0xFFFFFFF0u}) {
        poke(EDGE_DISTANCE, value);
        EXPECT_EQ(run(GET_EDGE_DISTANCE), value);
    }
}

} // namespace
