/*
 * Exercises the library's reset, its setters, the display mask, the drawing sync and the rectangle
 * check against a stubbed driver record. The routines share one state block, whose bytes hold GPU
 * type, queue mode, debug level and reverse flag; tests poke it, run a routine, then inspect the
 * block and the call log. Driver slots answer 0x100 plus their offset, so a return value shows
 * which slot's result was passed on. Trace output is seen as calls to the print hook, and the log
 * must be cleared between cases for the counts to hold.
 */
#include "library_rig.h"

#include <array>

namespace {

using namespace library_rig;

constexpr uint32_t INTERRUPTS_STARTED = 0x11, A0_49_RESULT = 0x22;

class LibraryCoreTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        stub_result(INTERRUPTS_START, INTERRUPTS_STARTED);
        // The two start-up stubs answer values that differ from every GPU type, so a reset that
        // returned one of them instead of the type would fail.
        stub_result(BIOS_A0_49, A0_49_RESULT);
        // The GPU reset answers type 2 for m = 0, 0 otherwise.
        stub(RESET_DRIVER, {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A0] & 7) == 0 ? 2 : 0; }, {}, {}, false});
        // Both tables are indexed by GPU type: type 0 reads 256 x 240 and type 2 reads 1024 x 512.
        // The middle entries are there to expose a wrong index.
        poke_words(WIDTH_TABLE, {256, 640, 1024});
        poke_words(HEIGHT_TABLE, {240, 480, 512});
    }

    // A state block full of a pattern, so that what the reset leaves stands out.
    void dirty_state()
    {
        for (uint32_t i = 0; i < STATE_BLOCK_BYTES; i += 4)
            poke(STATE_BLOCK + i, 0x5A5A5A5A);
    }
};

// The low three bits of the mode choose the path: 0 and 3 print the banner and reset fully, 5
// resets fully without it, and 1 and 6 only cancel the queue. Mode 8 acts as 0, since 8 & 7 = 0.
TEST_F(LibraryCoreTest, ResetByMode)
{
    struct Case {
        uint32_t mode;
        bool banner, full;
        uint32_t type;
    } cases[] = {
        {0, true, true, 2}, {1, false, false, 0}, {3, true, true, 0},
        {5, false, true, 0}, {8, true, true, 2}, {6, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        calls.clear();
        dirty_state();
        // Must follow dirty_state, which would otherwise leave 0x5A as the debug level and let a
        // partial reset trace through the hook.
        level(0);
        const uint32_t v0 = run(RESET_LIBRARY, {c.mode});
        EXPECT_EQ(count(BIOS_PRINTF), c.banner ? 1u : 0u);
        if (c.banner) {
            const Call b = calls_to(BIOS_PRINTF)[0];
            EXPECT_EQ(b.a[0], BANNER_FORMAT);
            EXPECT_EQ(b.a[1], BANNER_TABLE);
            EXPECT_EQ(b.a[2], STATE_BLOCK);
        }
        if (!c.full) {
            EXPECT_EQ(v0, 0x100u + SLOT_CANCEL);
            ASSERT_EQ(count(slot(SLOT_CANCEL)), 1u);
            EXPECT_EQ(calls_to(slot(SLOT_CANCEL))[0].a[0], 1u);
            EXPECT_EQ(peek(STATE_BLOCK), 0x5A005A5Au);  // level byte from level(0); the rest kept
            EXPECT_EQ(count(RESET_DRIVER), 0u);
            continue;
        }
        EXPECT_EQ(v0, c.type);
        EXPECT_EQ(count(INTERRUPTS_START), 1u);
        ASSERT_EQ(count(BIOS_A0_49), 1u);
        EXPECT_EQ(calls_to(BIOS_A0_49)[0].a[0], DRIVER & 0x00FFFFFF);
        ASSERT_EQ(count(RESET_DRIVER), 1u);
        // The driver gets the mode unmasked: 8 arrives as 8, not as 0.
        EXPECT_EQ(calls_to(RESET_DRIVER)[0].a[0], c.mode);
        EXPECT_EQ(peek(STATE_BLOCK), c.type | 0x100u);  // type, queue mode 1, level 0, reverse 0
        EXPECT_EQ(peek_half(LIMIT_W), c.type == 2 ? 1024u : 256u);
        EXPECT_EQ(peek_half(LIMIT_H), c.type == 2 ? 512u : 240u);
        EXPECT_EQ(peek(DRAW_DONE_PENDING), 0u);
        EXPECT_EQ(peek(DRAW_DONE_CALLBACK), 0u);
        // One loop covers both saved environments, which relies on the display one lying directly
        // after the drawing one. Bytes of 0xFF replace the 0x5A pattern.
        for (uint32_t i = 0; i < SAVED_DRAW_ENV_BYTES + SAVED_DISP_ENV_BYTES; ++i)
            ASSERT_EQ(peek_byte(SAVED_DRAW_ENV + i), 0xFFu) << i;
        EXPECT_EQ(count(slot(SLOT_CANCEL)), 0u);
    }
}

TEST_F(LibraryCoreTest, PartialResetTracesAtLevelTwo)
{
    level(2);
    EXPECT_EQ(run(RESET_LIBRARY, {1}), 0x100u + SLOT_CANCEL);
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], PARTIAL_RESET_FORMAT);
    EXPECT_EQ(prints()[0][1], 1u);
    EXPECT_EQ(peek_byte(DEBUG_LEVEL_BYTE), 2u);
    // A full reset prints nothing through the hook, whatever the level.
    calls.clear();
    // The level is still 2 here because the partial reset kept it, so the silent hook is not owed
    // to a low level.
    run(RESET_LIBRARY, {3});
    EXPECT_TRUE(prints().empty());
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
}

TEST_F(LibraryCoreTest, DebugLevelSetterAndGetter)
{
    poke_byte(GPU_TYPE_BYTE, 1);
    poke_byte(REVERSE_BYTE, 1);
    level(2);
    // Only the low byte is stored, so 0x100 sets level 0. The trace depends on the new level
    // rather than the old one: going from 2 to 0 prints nothing, going from 0 to 2 prints.
    EXPECT_EQ(run(SET_DEBUG_LEVEL, {0x100}), 2u);
    EXPECT_EQ(peek_byte(DEBUG_LEVEL_BYTE), 0u);
    EXPECT_TRUE(prints().empty());
    EXPECT_EQ(run(GET_DEBUG_LEVEL, {}), 0u);

    EXPECT_EQ(run(SET_DEBUG_LEVEL, {0x102}), 0u);
    EXPECT_EQ(run(SET_DEBUG_LEVEL, {2}), 2u);
    auto p = prints();
    ASSERT_EQ(p.size(), 2u);
    for (const auto& line : p)
        EXPECT_EQ(line, (std::array<uint32_t, 4>{DEBUG_LEVEL_FORMAT, 2, 1, 1}));
    EXPECT_EQ(run(GET_DEBUG_LEVEL, {}), 2u);
}

// The old byte is compared with the full argument, so 0x101 counts as a change from 1 even though
// the stored byte is 1 again. A change cancels the queue and clears the channel 2 DMA callback
// before the new mode is used; an equal value touches neither.
TEST_F(LibraryCoreTest, QueueModeSetterComparesTheWholeWord)
{
    struct Case {
        uint32_t old_mode, arg, level;
        bool cancels;
        uint32_t stored;
    } cases[] = {
        {1, 1, 0, false, 1},
        {1, 0, 0, true, 0},
        {0, 1, 2, true, 1},
        {1, 0x101, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        calls.clear();
        poke_byte(QUEUEING_BYTE, c.old_mode);
        level(c.level);
        EXPECT_EQ(run(SET_QUEUE_MODE, {c.arg}), c.old_mode);
        EXPECT_EQ(peek_byte(QUEUEING_BYTE), c.stored);
        EXPECT_EQ(count(slot(SLOT_CANCEL)), c.cancels ? 1u : 0u);
        const auto dma = calls_to(SET_DMA_CALLBACK);
        ASSERT_EQ(dma.size(), c.cancels ? 1u : 0u);
        if (c.cancels) {
            EXPECT_EQ(calls_to(slot(SLOT_CANCEL))[0].a[0], 1u);
            EXPECT_EQ(dma[0].a[0], 2u);
            EXPECT_EQ(dma[0].a[1], 0u);
        }
        EXPECT_EQ(prints().size(), c.level >= 2 ? 1u : 0u);
    }
}

TEST_F(LibraryCoreTest, CompletionCallbackSetter)
{
    // The old callback is returned and the new one is traced, so two different addresses are
    // needed to tell them apart.
    poke(DRAW_DONE_CALLBACK, 0x80050000);
    level(2);
    EXPECT_EQ(run(SET_COMPLETION_CALLBACK, {0x80060000}), 0x80050000u);
    EXPECT_EQ(peek(DRAW_DONE_CALLBACK), 0x80060000u);
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], CALLBACK_FORMAT);
    EXPECT_EQ(prints()[0][1], 0x80060000u);
}

TEST_F(LibraryCoreTest, DisplayMask)
{
    for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
        poke_byte(SAVED_DISP_ENV + i, i);
    // In GP1 command 0x03 a clear bit 0 turns the display on. Argument 2 has bit 0 clear and still
    // turns it on, so the argument is tested for being nonzero.
    EXPECT_EQ(run(SET_DISPLAY_MASK, {2}), 0x100u + SLOT_GP1);
    ASSERT_EQ(count(slot(SLOT_GP1)), 1u);
    EXPECT_EQ(calls_to(slot(SLOT_GP1))[0].a[0], 0x03000000u);
    EXPECT_EQ(peek_byte(SAVED_DISP_ENV + 5), 5u);

    calls.clear();
    level(2);
    EXPECT_EQ(run(SET_DISPLAY_MASK, {0}), 0x100u + SLOT_GP1);
    EXPECT_EQ(calls_to(slot(SLOT_GP1))[0].a[0], 0x03000001u);
    // Turning the display off also fills the saved display environment with 0xFF; turning it on
    // left the counting pattern alone, as byte 5 showed above.
    for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
        EXPECT_EQ(peek_byte(SAVED_DISP_ENV + i), 0xFFu);
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], DISPLAY_MASK_FORMAT);
}

TEST_F(LibraryCoreTest, DrawingSyncHandsBackTheSlot)
{
    stub_result(slot(SLOT_SYNC), 5);
    EXPECT_EQ(run(SYNC_DRAWING, {1}), 5u);
    EXPECT_EQ(calls_to(slot(SLOT_SYNC))[0].a[0], 1u);
    EXPECT_TRUE(prints().empty());
    // Level 3 traces as well, so the sync prints from level 2 upwards or at least not at 2 alone.
    level(3);
    run(SYNC_DRAWING, {0});
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(prints()[0][0], SYNC_FORMAT);
    EXPECT_EQ(prints()[0][1], 0u);
}

// Level 1 reports bad rectangles only, level 2 reports good ones too, and levels 0 and 3 stay
// silent even for a bad one. An edge may touch the limit but not pass it: 0 + 1024 is accepted,
// 1000 + 25 = 1025 is not.
TEST_F(LibraryCoreTest, RectangleCheckByLevel)
{
    unstub(RECT_CHECK);
    constexpr uint32_t RECT = 0x80100000, NAME = 0x80012814;
    struct Case {
        int16_t x, y, w, h;
        uint32_t level;
        bool printed;
    } cases[] = {
        {0, 0, 1024, 512, 1, false},   // ends exactly at the limits
        {10, 20, 30, 40, 1, false},
        {0, 0, 0, 1, 1, true},         // w = 0
        {0, 0, 1, 0, 1, true},         // h = 0
        {-1, 0, 1, 1, 1, true},
        {0, -1, 1, 1, 1, true},
        {1000, 0, 25, 1, 1, true},     // x + w > W
        {0, 500, 1, 13, 1, true},      // y + h > H
        {0, 0, 1025, 1, 1, true},
        {-1, 0, 1, 1, 0, false},
        {-1, 0, 1, 1, 3, false},
        {10, 20, 30, 40, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h << " level " << c.level);
        calls.clear();
        level(c.level);
        poke_half(RECT, uint16_t(c.x));
        poke_half(RECT + 2, uint16_t(c.y));
        poke_half(RECT + 4, uint16_t(c.w));
        poke_half(RECT + 6, uint16_t(c.h));
        // Taken after the pokes, so that the routine's 32-byte stack frame is the only change
        // allowed.
        snapshot_ram();
        run(RECT_CHECK, {NAME, RECT});
        expect_only_changed({{STACK - 32, 32}});
        const auto hook = calls_to(HOOK);
        ASSERT_EQ(hook.size(), c.printed ? 2u : 0u);
        if (!c.printed)
            continue;
        EXPECT_EQ(hook[0].a[0], c.level == 1 ? BAD_RECT_FORMAT : RECT_NAME_FORMAT);
        EXPECT_EQ(hook[0].a[1], NAME);
        EXPECT_EQ(hook[1].a[0], RECT_FORMAT);
        EXPECT_EQ(hook[1].a[1], uint32_t(int32_t(c.x)));
        EXPECT_EQ(hook[1].a[2], uint32_t(int32_t(c.y)));
        EXPECT_EQ(hook[1].a[3], uint32_t(int32_t(c.w)));
        // The height is the fifth argument and so travels on the stack. All four coordinates are
        // sign-extended: x = -1 reaches the hook as 0xFFFFFFFF.
        EXPECT_EQ(hook[1].stack[0], uint32_t(int32_t(c.h)));
    }
}

} // namespace
