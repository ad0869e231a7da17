/*
 * Checks the routines that keep two linked objects facing consistently. FACING_LINK takes its mode
 * from the low half of a0: 1 gives the partner the opposite of the object's facing and flip bit 0,
 * 2 copies the partner's facing and flip flags into the object, and the other tested modes change
 * nothing. The partner is object 0, or object 1 when a1 is zero. Mode 1 reaches its bit routines
 * through a table of code addresses, which the fixture has to fill before a call.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

constexpr uint32_t OBJECT_0 = 0x80089030, OBJECT_1 = 0x8008912C, OTHER = 0x80100000;
constexpr uint32_t TABLE = 0x80010384;

class FacingMirrorTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The game's flip-bit table: entry 0 clears bit 0, entry 1 sets it.
        poke_words(TABLE, {CLEAR_FLIP_BIT_0, SET_FLIP_BIT_0, SET_FLIP_BIT_1, CLEAR_FLIP_BIT_1, 0});
    }
    void object(uint32_t o, uint32_t facing, uint32_t flags)
    {
        // Facing and flags are neighbouring halves, so a single 4-byte range covers both in the
        // change checks.
        poke_half(o + 8, facing);
        poke_half(o + 0xA, flags);
    }
};

TEST_F(FacingMirrorTest, OppositeFacing)
{
    struct Case {
        // A low half of 0x8000 turns into 0x2000 and the other tested values into 0x8000, even 0.
        // Bits above the half are dropped, so 0x18000 counts as 0x8000.
        uint32_t a0, result;
    } cases[] = {{0x8000, 0x2000}, {0x2000, 0x8000}, {0x18000, 0x2000}, {0, 0x8000}};
    for (const Case& c : cases) {
        EXPECT_EQ(run(OPPOSITE_FACING, c.a0), c.result) << std::hex << c.a0;
        EXPECT_EQ(ctx.gpr[psx::V1], c.result);
        EXPECT_EQ(ctx.gpr[psx::A0], c.a0 & 0xFFFF);
    }
}

TEST_F(FacingMirrorTest, BitEntriesChangeOneBitOfTheHalf)
{
    // Clearing bit 0 of 0x0002 leaves 0x0002, which rules out a toggle.
    struct Case {
        uint32_t entry, before, after;
    } cases[] = {
        {SET_FLIP_BIT_0, 0xF0F0, 0xF0F1},   {CLEAR_FLIP_BIT_0, 0xFFFF, 0xFFFE},
        {SET_FLIP_BIT_1, 0x8000, 0x8002},   {CLEAR_FLIP_BIT_1, 0x0003, 0x0001},
        {CLEAR_FLIP_BIT_0, 0x0002, 0x0002},
    };
    for (const Case& c : cases) {
        poke_half(OTHER, c.before);
        snapshot_ram();
        run(c.entry, OTHER);
        EXPECT_EQ(peek_half(OTHER), c.after) << std::hex << c.entry;
        EXPECT_EQ(g_psx_last_fn_entry, c.entry);
        expect_only_changed({{OTHER, 2}});
    }
}

TEST_F(FacingMirrorTest, FaceAwayTurnsThePartnerThroughTheTable)
{
    struct Case {
        uint32_t a0, a1, facing, flags, partner, partner_facing, partner_flags;
    } cases[] = {
        // a1 = object 1: object 0 turns away; bit 0 clear picks entry 1 (set bit 0).
        {1, OBJECT_1, 0x8000, 0x0000, OBJECT_0, 0x2000, 0x0011},
        {1, OBJECT_1, 0x2000, 0x0001, OBJECT_0, 0x8000, 0x0010},
        {0x10001, OBJECT_1, 0x1234, 0x0000, OBJECT_0, 0x8000, 0x0011},  // low half only
    };
    for (const Case& c : cases) {
        object(c.a1, c.facing, c.flags);
        // Bit 4 is preset in the partner's flags: 0x0011 or 0x0010 afterwards shows that bit 0
        // changed and the rest was kept.
        object(c.partner, 0x5555, 0x0010);
        snapshot_ram();
        run(FACING_LINK, c.a0, c.a1);
        EXPECT_EQ(peek_half(c.partner + 8), c.partner_facing);
        EXPECT_EQ(peek_half(c.partner + 0xA), c.partner_flags);
        expect_only_changed({{c.partner + 8, 4}});
    }
}

TEST_F(FacingMirrorTest, ObjectZeroTurnsItselfAroundAndObjectOneIsThePartnerOfNull)
{
    // Here source and destination are the same record. The set bit 0 picks table entry 0, which
    // clears it.
    object(OBJECT_0, 0x8000, 0x0001);
    run(FACING_LINK, 1, OBJECT_0);
    EXPECT_EQ(peek_half(OBJECT_0 + 8), 0x2000u);
    EXPECT_EQ(peek_half(OBJECT_0 + 0xA), 0x0000u);

    // a1 = 0: the partner is object 1, the object's fields are read at address 0.
    object(OBJECT_1, 0x1111, 0x0003);
    // Zeroing the target first proves that the values found there later came from object 1.
    object(0x80000000, 0, 0);
    run(FACING_LINK, 2, 0);
    EXPECT_EQ(peek_half(0x80000008), 0x1111u);
    EXPECT_EQ(peek_half(0x8000000A), 0x0003u);
}

TEST_F(FacingMirrorTest, CopyWritesFlipFlagsThenFacingAndOtherModesDoNothing)
{
    object(OBJECT_0, 0x2000, 0x0002);
    object(OTHER, 0x8000, 0x0001);
    run(FACING_LINK, 2, OTHER);
    EXPECT_EQ(peek_half(OTHER + 8), 0x2000u);
    EXPECT_EQ(peek_half(OTHER + 0xA), 0x0002u);
    EXPECT_EQ(g_debug_last_store_pc, 0x8001D26Cu);  // the facing store comes last

    // 0x8002 shares its low bits with mode 2 and still does nothing, so the mode is compared as a
    // whole half.
    for (uint32_t mode : {0u, 3u, 0xFFFFu, 0x8002u}) {
        object(OTHER, 0x8000, 0x0001);
        snapshot_ram();
        run(FACING_LINK, mode, OTHER);
        expect_only_changed({});
    }
}

} // namespace
