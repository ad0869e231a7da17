/*
 * Checks how an attached object is placed from its owner: position, facing, flip and wait byte,
 * first through ATTACH_UPDATE and its mode table, then through four standalone routines that must
 * write the same results. The fixture fills the table, stubs the owner lookup and gives object 3
 * known values; attached() then resets the object under test. A test sets the COUNTDOWN_RUNS
 * result before it runs a routine, because that result decides whether the wait byte grows. Where
 * calls are checked, the log is cleared just before the run that counts.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t OWNER = object(3), OBJ = object(7);
constexpr uint32_t ENTRY_1 = 0x8002CF90, ENTRY_2 = 0x8002D054, ENTRY_3 = 0x8002D10C, ENTRY_4 = 0x8002D1BC,
                   ENTRY_5 = 0x8002D258;

class AttachmentTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        // Modes 0-4 select entries 1-5; 0x50 entry 1; the word past the table entry 1 too.
        text_words(ATTACH_TABLE, {ENTRY_1, ENTRY_2, ENTRY_3, ENTRY_4, ENTRY_5});
        text_word(ATTACH_TABLE + 4 * 0x50, ENTRY_1);
        // Entry 1 calls OWNER_OF and moves the object, so a bounds check that let mode 0x51
        // through would show up as logged calls and changed RAM.
        text_word(ATTACH_TABLE + 4 * 0x51, ENTRY_1);
        stub(OWNER_OF, {[](CPUState& s) { s.gpr[psx::V0] = object(peek_byte(s.gpr[psx::A0] + OBJ_OWNER)); },
                        {},
                        {},
                        false});
        // With the offsets from attached(), X becomes 0x1000 - 0x100 = 0xF00 or 0x1000 + 0x100 =
        // 0x1100, and Y becomes 0x2000 - 0x80 = 0x1F80.
        poke(OWNER + OBJ_POS_X, 0x1000);
        poke(OWNER + OBJ_POS_Y, 0x2000);
        poke(OWNER + OBJ_POS_Z, 10);
        poke_half(OWNER + OBJ_FACING, 0x2000);
        poke_half(OWNER + OBJ_FLIP, 3);
        attached(OBJ, 3, 0);
    }
    // Puts the object back to a known state before a run. The 0x5555 positions match no expected
    // result, so a coordinate the routine fails to write is noticed. The DY word is -0x80 in two's
    // complement.
    static void attached(uint32_t o, uint32_t owner, uint32_t mode, uint32_t dz = 1)
    {
        poke(o + OBJ_ATTACH_MODE, mode);
        poke_byte(o + OBJ_OWNER, owner);
        poke_half(o + OBJ_FACING, 0x8000);
        poke_half(o + OBJ_FLIP, 0);
        poke(o + OBJ_ATTACH_DX, 0x100);
        poke(o + OBJ_ATTACH_DY, 0xFFFFFF80);
        poke(o + OBJ_ATTACH_DZ, dz);
        poke(o + OBJ_POS_X, 0x5555);
        poke(o + OBJ_POS_Y, 0x5555);
        poke(o + OBJ_POS_Z, 0x5555);
        poke_byte(o + OBJ_WAIT, 0);
    }
};

TEST_F(AttachmentTest, EntriesByModeFacingDepthAndCountdown)
{
    // Facing 0x8000 adds DX and the other facings here subtract it; entry 3 uses the object's own
    // 0x8000, so it adds although the owner faces 0x2000. For depth, dz 1 gives the owner's Z less
    // one (10 to 9), dz 2 gives one more (11), and the other values, 0 and 7, become the depth
    // itself.
    struct Case {
        uint32_t mode, dz, owner_facing, countdown;
        uint32_t x, z, facing, flip, wait, countdown_calls;
    } cases[] = {
        {0, 1, 0x2000, 1, 0xF00, 9, 0x2000, 3, 1, 1},     // entry 1: facing and flip copied, held
        {0, 2, 0x8000, 0, 0x1100, 11, 0x8000, 3, 0, 1},   // the copied facing 0x8000 adds
        {1, 2, 0x2000, 1, 0xF00, 11, 0x2000, 0, 1, 1},    // entry 2: facing only
        {1, 0, 0x2000, 2, 0xF00, 0, 0x2000, 0, 0, 1},     // only a result of exactly 1 holds
        {2, 0, 0x2000, 1, 0x1100, 0, 0x8000, 0, 1, 1},    // entry 3: own facing kept
        {2, 7, 0x2000, 0, 0x1100, 7, 0x8000, 0, 0, 1},
        {3, 7, 0x2000, 1, 0xF00, 7, 0x2000, 0, 0, 0},     // entry 4: no hold
        {3, 1, 0x8000, 1, 0x1100, 9, 0x8000, 0, 0, 0},
        {0x50, 2, 0, 1, 0xF00, 11, 0, 3, 1, 1},           // facing 0 subtracts
    };
    for (const Case& c : cases) {
        attached(OBJ, 3, c.mode, c.dz);
        poke_half(OWNER + OBJ_FACING, c.owner_facing);
        calls.clear();
        stub_result(COUNTDOWN_RUNS, c.countdown);
        snapshot_ram();
        run(ATTACH_UPDATE, {OBJ});
        EXPECT_EQ(peek(OBJ + OBJ_POS_X), c.x) << c.mode << " " << c.dz;
        EXPECT_EQ(peek(OBJ + OBJ_POS_Y), 0x1F80u);
        EXPECT_EQ(peek(OBJ + OBJ_POS_Z), c.z) << c.mode << " " << c.dz;
        EXPECT_EQ(peek_half(OBJ + OBJ_FACING), c.facing) << c.mode;
        EXPECT_EQ(peek_half(OBJ + OBJ_FLIP), c.flip) << c.mode;
        EXPECT_EQ(peek_byte(OBJ + OBJ_WAIT), c.wait) << c.mode;
        EXPECT_EQ(count(COUNTDOWN_RUNS), c.countdown_calls) << c.mode;
        // The owner must be looked up first, since position and facing are derived from it.
        EXPECT_EQ(calls[0].address, OWNER_OF);
        EXPECT_EQ(calls[0].a[0], OBJ);
        // The four bytes at OBJ_FACING take in the flip half as well, and the last range is the
        // routine's own stack frame.
        expect_only_changed({{OBJ + OBJ_FACING, 4}, {OBJ + OBJ_POS_X, 12}, {OBJ + OBJ_WAIT, 1}, {STACK - 32, 32}});
    }
}

TEST_F(AttachmentTest, ModesPastTheTableAndTheFifthEntryChangeNothing)
{
    stub_result(COUNTDOWN_RUNS, 1);
    // Mode 4 is inside the table, but its entry does nothing. 0x51 is the first mode past the end,
    // and 0x80000000 would slip through a signed upper-bound check.
    for (uint32_t mode : {4u, 0x51u, 0x80000000u}) {
        attached(OBJ, 3, mode);
        calls.clear();
        snapshot_ram();
        run(ATTACH_UPDATE, {OBJ});
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 32, 32}});
    }
}

TEST_F(AttachmentTest, AnObjectOwnedByItselfMovesOnEveryCall)
{
    stub_result(COUNTDOWN_RUNS, 1);
    // Owner 7 is OBJ itself, so each call reads the position the previous one wrote. The setup
    // stays outside the loop to let the steps add up: Z goes 20, 19, 18, 17.
    attached(OBJ, 7, 2, 1);
    poke(OBJ + OBJ_POS_X, 0x4000);
    poke(OBJ + OBJ_POS_Y, 0x4000);
    poke(OBJ + OBJ_POS_Z, 20);
    for (uint32_t n = 1; n <= 3; ++n) {
        run(ATTACH_UPDATE, {OBJ});
        EXPECT_EQ(peek(OBJ + OBJ_POS_X), 0x4000 + 0x100 * n);
        EXPECT_EQ(peek(OBJ + OBJ_POS_Y), 0x4000 - 0x80 * n);
        EXPECT_EQ(peek(OBJ + OBJ_POS_Z), 20 - n);
        // A countdown result of 1 adds one to the wait byte instead of storing 1.
        EXPECT_EQ(peek_byte(OBJ + OBJ_WAIT), n);  // no decrement between direct calls
    }
}

TEST_F(AttachmentTest, StandaloneRoutinesPlaceAsTheirEntries)
{
    struct Case {
        uint32_t routine, mode;
    } cases[] = {{0x8002CBC8, 0}, {0x8002CCC0, 1}, {0x8002CDAC, 2}, {0x8002CE90, 3}};
    const uint32_t other = object(8);
    for (const Case& c : cases)
        for (uint32_t countdown : {0u, 1u})
            for (uint32_t dz : {0u, 1u, 2u, 9u})
                for (uint32_t owner_facing : {0x8000u, 0x2000u}) {
                    stub_result(COUNTDOWN_RUNS, countdown);
                    poke_half(OWNER + OBJ_FACING, owner_facing);
                    attached(OBJ, 3, c.mode, dz);
                    // Mode 0x7777 lies outside the table, so the standalone routine must do its
                    // work without consulting the mode. OBJ goes through the table first and
                    // supplies the expected values.
                    attached(other, 3, 0x7777, dz);
                    run(ATTACH_UPDATE, {OBJ});
                    calls.clear();
                    run(c.routine, {other});
                    for (int16_t field : {OBJ_POS_X, OBJ_POS_Y, OBJ_POS_Z})
                        EXPECT_EQ(peek(other + field), peek(OBJ + field)) << std::hex << c.routine << " " << field;
                    // A whole-word read compares facing and flip together.
                    EXPECT_EQ(peek(other + OBJ_FACING), peek(OBJ + OBJ_FACING)) << std::hex << c.routine;
                    EXPECT_EQ(peek_byte(other + OBJ_WAIT), peek_byte(OBJ + OBJ_WAIT)) << std::hex << c.routine;
                    EXPECT_EQ(count(COUNTDOWN_RUNS), c.mode == 3 ? 0u : 1u);
                }
}

TEST_F(AttachmentTest, EndOpcodeTest)
{
    // The address is odd because script bytes need no alignment; 0xFE and 0x7F each differ from
    // the end opcode 0xFF by a single bit.
    const uint32_t at = 0x80100003;
    for (uint32_t b : {0xFFu, 0xFEu, 0x00u, 0x7Fu}) {
        poke_byte(at, b);
        EXPECT_EQ(run(IS_END_OPCODE, {at}), b == 0xFF ? 1u : 0u) << b;
    }
}

} // namespace
