/*
 * Runs the guest routines that put up a plain text screen, along with two small text helpers,
 * against stubbed services and then checks the recorded calls. The fixture installs the stubs
 * before each test and keeps what the print and draw stubs saw. The three screen tests share one
 * check of the display reset, which is given the routine's stack frame size and the places of its
 * two environments in that frame. The screens differ in how they end: two leave through the exit
 * call, one waits and returns.
 */
#include "frame_rig.h"

#include <algorithm>
#include <string>

namespace {

using namespace frame_rig;

constexpr uint32_t MESSAGE = 0x80100000, PREFIX = 0x800102B4;

class TextScreensTest : public FrameTest {
protected:
    // Copied while the print stub runs, because the fatal screen builds its text in its own stack
    // frame, which is released by the time the assertions run.
    std::string printed;
    uint32_t print_a1 = 0;
    // Word at offset 0x18 of the draw environment, read at the moment it is applied, since that
    // structure also lives in the routine's frame.
    uint32_t draw_fill = 0;

    void SetUp() override
    {
        FrameTest::SetUp();
        stub_all({RESET_GPU, FILL_DRAW_ENV, FILL_DISP_ENV, DISPLAY_ON, APPLY_DISP_ENV, UPLOAD_FONT, SET_STREAM,
                  FLUSH_TEXT, BIOS_EXIT, FRAME_SYNC});
        // The handle 3 has to come back as the argument of SET_STREAM, which shows that the
        // routine passes on the result of the open call.
        stub_result(OPEN_STREAM, 3);
        stub(APPLY_DRAW_ENV, {[this](CPUState& c) { draw_fill = peek(c.gpr[psx::A0] + 0x18); }, {}, {}, false});
        stub(PRINT_TEXT, {[this](CPUState& c) {
                              printed = peek_string(c.gpr[psx::A0]);
                              print_a1 = c.gpr[psx::A1];
                          },
                          {}, {}, false});
        // The BIOS string and memory services as the BIOS does them.
        stub(MEMORY_FILL, {[](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, c.gpr[psx::A1]);
                           },
                           {}, {}, false});
        stub(STRING_APPEND, {[](CPUState& c) {
                                 // Both strings are read before the write. The append finds its
                                 // place by the end of the destination string, so the routine must
                                 // have terminated its buffer before this call.
                                 const std::string s = peek_string(c.gpr[psx::A0]) + peek_string(c.gpr[psx::A1]);
                                 poke_string(c.gpr[psx::A0], s);
                             },
                             {}, {}, false});
        poke_string(PREFIX, "ERR:");
        poke_string(MESSAGE, "no file %s");
    }

    // frame is the number of bytes the routine takes from the guest stack; draw and disp are
    // offsets from the lowered stack pointer. For the fatal screen, 0x110 and 0x80 put the draw
    // environment at STACK - 0x90. The record must hold one run only, or the sequence appears
    // twice and the comparison fails.
    void expect_screen_reset(uint32_t frame, uint32_t draw, uint32_t disp)
    {
        const uint32_t sp = STACK - frame;
        const std::vector<uint32_t> reset = {RESET_GPU,      FILL_DRAW_ENV,  FILL_DISP_ENV, DISPLAY_ON,
                                             APPLY_DRAW_ENV, APPLY_DISP_ENV, UPLOAD_FONT,   OPEN_STREAM,
                                             SET_STREAM};
        std::vector<uint32_t> seen;
        // Keeps only addresses from the reset list, so calls made in between, such as the memory
        // fill or the print, do not disturb the order check.
        for (const Call& c : calls)
            if (std::find(reset.begin(), reset.end(), c.address) != reset.end())
                seen.push_back(c.address);
        EXPECT_EQ(seen, reset);
        EXPECT_EQ(calls_to(RESET_GPU)[0].a[0], 0u);
        for (uint32_t fill : {FILL_DRAW_ENV, FILL_DISP_ENV}) {
            const Call c = calls_to(fill)[0];
            // The OR is zero only when both arguments are, so one check covers the two.
            EXPECT_EQ(c.a[1] | c.a[2], 0u);
            EXPECT_EQ(c.a[3], 320u);
            // The calling convention passes four arguments in registers, so the fifth, the height
            // after the width of 320, is read from the stack.
            EXPECT_EQ(c.stack[0], 240u);
        }
        EXPECT_EQ(calls_to(FILL_DRAW_ENV)[0].a[0], sp + draw);
        EXPECT_EQ(calls_to(FILL_DISP_ENV)[0].a[0], sp + disp);
        EXPECT_EQ(calls_to(APPLY_DRAW_ENV)[0].a[0], sp + draw);
        EXPECT_EQ(calls_to(APPLY_DISP_ENV)[0].a[0], sp + disp);
        // The whole word is compared: the low byte must be 1 and the three bytes above it zero.
        EXPECT_EQ(draw_fill, 1u);
        EXPECT_EQ(calls_to(DISPLAY_ON)[0].a[0], 1u);
        EXPECT_EQ(calls_to(UPLOAD_FONT)[0].a[0], 960u);
        EXPECT_EQ(calls_to(UPLOAD_FONT)[0].a[1], 256u);
        const Call stream = calls_to(OPEN_STREAM)[0];
        EXPECT_EQ(stream.a[0], 16u);
        EXPECT_EQ(stream.a[1], 20u);
        EXPECT_EQ(stream.a[2], 290u);
        EXPECT_EQ(stream.a[3], 200u);
        EXPECT_EQ(stream.stack[0], 0u);
        EXPECT_EQ(stream.stack[1], 512u);
        EXPECT_EQ(calls_to(SET_STREAM)[0].a[0], 3u);
    }
};

TEST_F(TextScreensTest, FatalErrorScreenPrintsPrefixAndMessageThenExits)
{
    struct Case {
        uint32_t argument;
    } cases[] = {{0}, {0x80100100}};
    for (const Case& c : cases) {
        // The second case needs an empty record, because the checks below take the first entry for
        // an address.
        calls.clear();
        ctx.gpr[psx::A0] = MESSAGE;
        ctx.gpr[psx::A1] = c.argument;
        // The exit is stubbed to come back: the routine then returns to its caller.
        ASSERT_EQ(call(FATAL_SCREEN), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        // The stub does not format, so %s stays in the text: the joined string is itself the
        // format, with its argument beside it in A1.
        EXPECT_EQ(printed, "ERR:no file %s");
        if (c.argument != 0) {
            EXPECT_EQ(print_a1, c.argument);
        }
        EXPECT_EQ(calls_to(PRINT_TEXT)[0].a[0], STACK - 0x110 + 0x18);
        // The text starts at 0x18 and the fill four bytes later, just past the length of "ERR:".
        // Its 96 bytes cover 0x1C to 0x7B and so end below the draw environment at 0x80.
        EXPECT_EQ(calls_to(MEMORY_FILL)[0].a[0], STACK - 0x110 + 0x1C);
        EXPECT_EQ(calls_to(MEMORY_FILL)[0].a[2], 96u);
        expect_screen_reset(0x110, 0x80, 0xE0);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[calls.size() - 2].address, FLUSH_TEXT);
        // This is -1 as an unsigned word. The flush must come directly before the exit.
        EXPECT_EQ(calls[calls.size() - 2].a[0], 0xFFFFFFFFu);
        EXPECT_EQ(calls.back().address, BIOS_EXIT);
        EXPECT_EQ(calls.back().a[0], 0xFFFFFFFFu);
        EXPECT_EQ(count(FRAME_SYNC), 0u);
    }
}

TEST_F(TextScreensTest, ExitScreenPrintsFormatAndArgument)
{
    ctx.gpr[psx::A0] = MESSAGE;
    ctx.gpr[psx::A1] = 0;
    ASSERT_EQ(call(EXIT_SCREEN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The caller's own format pointer goes straight to the print call, so this screen needs no
    // buffer and its draw environment can sit at 0x18.
    EXPECT_EQ(calls_to(PRINT_TEXT)[0].a[0], MESSAGE);
    EXPECT_EQ(print_a1, 0u);
    expect_screen_reset(0xA8, 0x18, 0x78);
    EXPECT_EQ(calls.back().address, BIOS_EXIT);
    EXPECT_EQ(count(MEMORY_FILL), 0u);
}

TEST_F(TextScreensTest, TimedScreenWaitsSixHundredFramesAndReturns)
{
    ctx.gpr[psx::A0] = MESSAGE;
    ctx.gpr[psx::A1] = 7;
    // S0 is callee-saved, so this marker must survive the wait loop.
    ctx.gpr[psx::S0] = 0x1234;
    cycle_budget = 20000000;
    ASSERT_EQ(call(TIMED_SCREEN), Outcome::RETURNED);
    EXPECT_EQ(count(FRAME_SYNC), 600u);
    EXPECT_EQ(calls_to(FRAME_SYNC)[0].a[0], 0u);
    EXPECT_EQ(count(BIOS_EXIT), 0u);
    EXPECT_EQ(print_a1, 7u);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x1234u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    expect_screen_reset(0xA8, 0x18, 0x78);
}

TEST_F(TextScreensTest, DebugTextSetUpOpensTheStream)
{
    ASSERT_EQ(call(DEBUG_TEXT_SETUP), Outcome::RETURNED);
    // The complete call list is compared, so a GPU reset or an environment call here would fail
    // the test.
    EXPECT_EQ(order(), (std::vector<uint32_t>{UPLOAD_FONT, OPEN_STREAM, SET_STREAM}));
    EXPECT_EQ(calls[0].a[0], 960u);
    EXPECT_EQ(calls[0].a[1], 256u);
    EXPECT_EQ(calls[1].a[2], 290u);
    EXPECT_EQ(calls[1].stack[1], 512u);
    EXPECT_EQ(calls[2].a[0], 3u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(TextScreensTest, SideNameCopyWritesTheNameField)
{
    stub(STRING_COPY, {[](CPUState& c) { poke_string(c.gpr[psx::A0], peek_string(c.gpr[psx::A1])); }, {}, {}, false});
    poke_string(MESSAGE, "KAEDE");
    ctx.gpr[psx::A0] = 0x8007C8B8;
    ctx.gpr[psx::A1] = MESSAGE;
    ASSERT_EQ(call(SIDE_NAME_COPY), Outcome::RETURNED);
    // A0 holds the start of the record; the routine adds 0x27F itself, which gives 0x8007CB37 as
    // the copy's destination.
    EXPECT_EQ(calls.at(0).a[0], 0x8007C8B8u + 0x27F);
    EXPECT_EQ(peek_string(0x8007C8B8 + 0x27F), "KAEDE");
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
