/*
 * Runs the ready-flag and slot-clearing routines on emulated RAM and registers, checking memory,
 * return registers and neighbouring bytes. Each side has its own entry, with the ready byte at +2
 * and twenty word slots from +0x5C. The tests fill memory with a pattern first, so a store that is
 * too wide or a loop that runs too far shows up.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

class ReadyAndSlotsTest : public ReactionTest {};

TEST_F(ReadyAndSlotsTest, ReadyFlagSetAndGetPerSide)
{
    // The third value is what must be stored: the low byte of a1, so 0x101 becomes 1 and 0x2FF
    // becomes 0xFF.
    for (const auto& [side, a1, stored] : {std::tuple{0u, 1u, 1u}, {1u, 0x101u, 1u}, {1u, 0u, 0u}, {0u, 0x2FFu, 0xFFu}}) {
        poke(entry_of(side), 0xAAAAAAAA);
        snapshot_ram();
        EXPECT_EQ(run(SET_READY_FLAG, {side, a1}), entry_of(side));
        EXPECT_EQ(ctx.gpr[psx::V1], MATCH_STATE);
        EXPECT_EQ(peek_byte(entry_of(side) + 2), stored);
        expect_only_changed({{entry_of(side) + 2, 1}});
        EXPECT_EQ(run(GET_READY_FLAG, {side}), stored);
    }
}

TEST_F(ReadyAndSlotsTest, SetterReachesSideOneAtItsFixedAddress)
{
    run(SET_READY_FLAG, {1, 0x101});
    EXPECT_EQ(peek_byte(0x8009131E), 1u);
}

TEST_F(ReadyAndSlotsTest, ClearsTheTwentySlotsFromTheTopDown)
{
    for (uint32_t side : {0u, 1u}) {
        // Covers 22 words: the twenty slots plus one guard word below (+0x58) and one above
        // (+0xAC).
        for (uint32_t a = entry_of(side) + 0x58; a < entry_of(side) + 0xAC + 4; a += 4)
            poke(a, 0xC0DE0000 + a);
        snapshot_ram();
        run(CLEAR_OBJECT_SLOTS, {side});
        EXPECT_EQ(ctx.gpr[psx::A1], 0xFFFFFFFFu);
        // The pointer starts at entry + 0x4C and clears at +0x5C from itself; twenty steps of 4
        // down leave it at entry - 4.
        EXPECT_EQ(ctx.gpr[psx::V0], entry_of(side) - 4);
        EXPECT_EQ(ctx.gpr[psx::V1], MATCH_STATE);
        for (uint32_t i = 0; i < ENTRY_SLOT_COUNT; ++i)
            EXPECT_EQ(peek(entry_of(side) + 0x5C + 4 * i), 0u);
        expect_only_changed({{entry_of(side) + 0x5C, 80}});
    }
    // The guards around side 0's slots keep their pattern; the upper one is also the first word of
    // side 1's entry.
    EXPECT_EQ(peek(0x800912C8), 0xC0DE0000u + 0x800912C8u);
    EXPECT_EQ(peek(0x8009131C), 0xC0DE0000u + 0x8009131Cu);
}

TEST_F(ReadyAndSlotsTest, LoopResumesWithItsCountAndPointerInRegisters)
{
    // The last pass (a1 = 0) of a loop started at the top clears +0xA8 only: the first pass
    // clears the highest slot.
    poke(entry_of(0) + 0xA8, 0x12345678);
    poke(entry_of(0) + 0xA4, 0x12345678);
    ctx.gpr[psx::A1] = 0;
    ctx.gpr[psx::V0] = entry_of(0) + 0x4C;
    ctx.gpr[psx::RA] = STOP;
    ASSERT_EQ(resume(CLEAR_SLOTS_LOOP), Outcome::RETURNED);
    EXPECT_EQ(peek(entry_of(0) + 0xA8), 0u);
    EXPECT_EQ(peek(entry_of(0) + 0xA4), 0x12345678u);
    EXPECT_EQ(ctx.gpr[psx::V0], entry_of(0) + 0x48);
}

} // namespace
