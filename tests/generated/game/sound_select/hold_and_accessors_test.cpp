/*
 * Checks a guest routine that holds a picture for a number of frames, and a few short routines
 * that test or look up records. The hold copies a picture area, sets up and applies the drawing
 * and display environments, then waits a frame and steps the disc loader on each pass until its
 * counter runs out, and last releases the sequence lock. The lookup tests run without the hold's
 * stubs and compare results and registers.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t HOLD_COUNTER = GP + GP_HOLD_COUNTER;
constexpr uint32_t LOCK_BYTE = 0x8007BFC8;

class HoldTest : public SoundTest {
protected:
    // Copies of the structures that the hold passes by address, taken by the stubs during the
    // calls.
    std::vector<uint32_t> draw_env, disp_env, rect;

    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t a : {COPY_VRAM, DRAW_SYNC, FILL_DRAW_ENV, FILL_DISP_ENV, FRAME_SYNC, STEP_DISC_LOADER})
            stub(a, {});
        // Replaces the empty stub given by the loop above.
        stub(COPY_VRAM, {[this](CPUState& c) {
                             const uint32_t r = c.gpr[psx::A0];
                             rect = {peek_half(r), peek_half(r + 2), peek_half(r + 4), peek_half(r + 6)};
                         },
                         {}, {}, false});
        stub(APPLY_DISP_ENV, {[this](CPUState& c) {
                                  const uint32_t r = c.gpr[psx::A0];
                                  disp_env = {peek_half(r + 0xA), peek_half(r + 0xE)};
                              },
                              {}, {}, false});
        stub(APPLY_DRAW_ENV, {[this](CPUState& c) {
                                  const uint32_t r = c.gpr[psx::A0];
                                  draw_env = {peek_half(r + 8), peek_half(r + 0xA), peek_byte(r + 0x16),
                                              peek_byte(r + 0x17), peek_byte(r + 0x18), peek_byte(r + 0x19),
                                              peek_byte(r + 0x1A), peek_byte(r + 0x1B)};
                              },
                              {}, {}, false});
        // Stores the argument as the lock byte, so the test can see the lock go from 1 to 0.
        stub(SET_SEQUENCE_LOCK, {[](CPUState& c) { poke_byte(LOCK_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
    }
};

TEST_F(HoldTest, ClearSetsTheCounterToZero)
{
    poke_half(HOLD_COUNTER, 77);
    // The clear routine returns nothing: V0 has to come back with the value it had before.
    ctx.gpr[psx::V0] = 5;
    EXPECT_EQ(run(CLEAR_HOLD), 5u);
    EXPECT_EQ(peek_half(HOLD_COUNTER), 0u);
}

TEST_F(HoldTest, SetsUpThePictureAndWaits120Frames)
{
    // The fill routines leave values the hold must overwrite.
    stub(FILL_DRAW_ENV, {[](CPUState& c) {
                             for (uint32_t i = 0; i < 0x1C; ++i)
                                 poke_byte(c.gpr[psx::A0] + i, 0xEE);
                         },
                         {}, {}, false});
    poke_byte(LOCK_BYTE, 1);
    poke_half(HOLD_COUNTER, 0);
    EXPECT_EQ(run(HOLD), 1u);
    const std::vector<uint32_t> o = order();
    // Six calls for the picture, 120 pairs of frame wait and loader step, and one for the lock.
    ASSERT_EQ(o.size(), 6u + 240u + 1u);
    EXPECT_EQ(std::vector<uint32_t>(o.begin(), o.begin() + 6),
              (std::vector<uint32_t>{COPY_VRAM, DRAW_SYNC, FILL_DRAW_ENV, FILL_DISP_ENV, APPLY_DISP_ENV, APPLY_DRAW_ENV}));
    // The pairs start at index 6, so the frame wait falls on the even indices.
    for (size_t i = 6; i < 246; ++i)
        EXPECT_EQ(o[i], (i % 2 == 0) ? FRAME_SYNC : STEP_DISC_LOADER);
    EXPECT_EQ(o.back(), SET_SEQUENCE_LOCK);
    // The counter goes up before it is compared, so the increment that ends the hold counts too:
    // 120 passes leave 121.
    EXPECT_EQ(peek_half(HOLD_COUNTER), 121u);
    EXPECT_EQ(peek_byte(LOCK_BYTE), 0u);
    // A 320 by 224 area at the origin, copied to x 320, y 0.
    EXPECT_EQ(rect, (std::vector<uint32_t>{0, 0, 320, 224}));
    EXPECT_EQ(calls[0].a[1], 320u);
    EXPECT_EQ(calls[0].a[2], 0u);
    EXPECT_EQ(calls[1].a[0], 0u);
    for (int i : {2, 3}) {
        EXPECT_EQ(calls[i].a[1], 0u);
        EXPECT_EQ(calls[i].a[2], 0u);
        EXPECT_EQ(calls[i].a[3], 320u);
        EXPECT_EQ(calls[i].stack[0], 224u);
    }
    // Both environments lie in the hold's own stack frame, 0x60 bytes apart.
    EXPECT_EQ(calls[2].a[0], STACK - 0xC0 + 0x18);
    EXPECT_EQ(calls[3].a[0], STACK - 0xC0 + 0x78);
    // The 0xEE bytes from the fill stub must be gone from these fields, which shows that the hold
    // writes them after the fill.
    EXPECT_EQ(draw_env, (std::vector<uint32_t>{0, 216, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(disp_env, (std::vector<uint32_t>{8, 224}));
    EXPECT_EQ(calls_to(FRAME_SYNC)[0].a[0], 0u);
}

// The counter on entry, the passes made and the counter afterwards.
struct HoldCase {
    uint32_t counter, passes, after;
};

TEST_F(HoldTest, PassesDependOnTheCounterFound)
{
    // The counter is a signed half, raised first, and the hold ends at 121 or more. 119 makes one
    // pass, at 120. 32767 wraps to -32768 and runs up to 120, which is 32889 passes. 65535 becomes
    // 0 and makes 121.
    for (const HoldCase& c : std::vector<HoldCase>{{0, 120, 121}, {119, 1, 121}, {120, 0, 121}, {121, 0, 122},
                                                    {32766, 0, 32767}, {32767, 65656 - 32767, 121},
                                                    {65535, 121, 121}}) {
        SCOPED_TRACE(c.counter);
        calls.clear();
        poke_half(HOLD_COUNTER, c.counter);
        // The wrapped counter needs over thirty thousand passes, so the cycle budget is raised.
        cycle_budget = 50000000;
        EXPECT_EQ(run(HOLD), 1u);
        EXPECT_EQ(count(FRAME_SYNC), c.passes);
        EXPECT_EQ(count(STEP_DISC_LOADER), c.passes);
        EXPECT_EQ(peek_half(HOLD_COUNTER), c.after);
    }
}

class AccessorTest : public SoundTest {};

// The object's half, the side record's half and flag byte, and the results expected from tests A
// and B.
struct FacingCase {
    uint32_t object, side, flag, a, b;
};

TEST_F(AccessorTest, FacingTests)
{
    constexpr uint32_t OBJECT = 0x80089030, SIDE = 0x8007C8B8;
    // Test A wants 0x8000 in the object and 0x2000 in the side record; B wants the reverse. Both
    // also need a flag that is not 0, and 0x80 serves as well as 1.
    for (const FacingCase& c : std::vector<FacingCase>{{0x8000, 0x2000, 1, 1, 0},
                                                        {0x2000, 0x8000, 0x80, 0, 1},
                                                        {0x8000, 0x8000, 1, 0, 0},
                                                        {0x8000, 0x2000, 0, 0, 0},
                                                        {0x2000, 0x8000, 0, 0, 0},
                                                        {0x4000, 0x2000, 1, 0, 0}}) {
        poke_half(OBJECT + 8, c.object);
        poke_half(SIDE + 0x138, c.side);
        poke_byte(SIDE + 0x2BD, c.flag);
        EXPECT_EQ(run(FACING_TEST_A, {OBJECT, SIDE}), c.a);
        EXPECT_EQ(run(FACING_TEST_B, {OBJECT, SIDE}), c.b);
    }
}

TEST_F(AccessorTest, AFailedObjectTestDoesNotReadTheSideRecord)
{
    constexpr uint32_t OBJECT = 0x80089030;
    // 0x4000 fails the object check of both tests, so each has its answer before the side record
    // matters.
    poke_half(OBJECT + 8, 0x4000);
    // A misaligned side record would fail its half load: it is never read.
    EXPECT_EQ(run(FACING_TEST_A, {OBJECT, 0x80100001}), 0u);
    EXPECT_EQ(run(FACING_TEST_B, {OBJECT, 0x80100001}), 0u);
}

TEST_F(AccessorTest, SequenceEntryReadsTheLowByteIndexWithoutBound)
{
    stub_result(GET_RECORD, GAME_RECORD);
    // Entry i holds 0xA0 + i, so the result names the entry that was read: 0x103 is cut to 3 and
    // gives 0xA3.
    for (uint32_t i = 0; i < 16; ++i)
        poke_byte(GAME_RECORD + 8 + i, 0xA0 + i);
    EXPECT_EQ(run(SEQUENCE_ENTRY, {0x55, 3}), 0xA3u);
    EXPECT_EQ(run(SEQUENCE_ENTRY, {0, 0x103}), 0xA3u);
    EXPECT_EQ(run(SEQUENCE_ENTRY, {0, 14}), 0xAEu);
    EXPECT_EQ(calls[0].a[0], 0x55u);
}

TEST_F(AccessorTest, TableEntryAddresses)
{
    // Entries are 12 bytes and the index is cut to a byte: 13 gives 156 = 0x9C past the start, 255
    // gives 3060, and 256 is entry 0 again.
    for (auto [index, address] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0, 0x80072FB8}, {13, 0x80073054}, {255, 0x80072FB8 + 3060}, {256, 0x80072FB8}}) {
        EXPECT_EQ(run(TABLE_ENTRY, {index}), address);
        // The cut index is left in A0.
        EXPECT_EQ(ctx.gpr[psx::A0], index & 0xFF);
    }
}

} // namespace
