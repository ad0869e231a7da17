/*
 * Checks what the completion handler and the error callbacks do when a card request ends: raise a
 * flag, move a running transfer on to its next frame, and deliver events when it is over. start()
 * fills in the transfer words and sends the first request; drive() then serves requests and enters
 * the handler or callback that fits each report until none waits. The port's busy word picks the
 * handler's step: 2 for a read, 3 for a write, 7 for the close of a write. The wait routines are
 * not replaced by fakes here.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

// Descriptors are 44 bytes apart, so this one is at 0x6238 + 132 = 0x62BC.
constexpr uint32_t FCB = 0x6238 + 44 * 3;  // descriptor 3
constexpr uint32_t BUF = 0x80100000;
constexpr uint32_t FIRST_BLOCK = 5;        // frames 384-447
// Lies outside the file's own frames, so a request for 40 can only come from the spare lookup.
constexpr uint32_t SPARE_FOR_385 = 40;

class CompletionTest : public CardRig {
protected:
    void SetUp() override
    {
        CardRig::SetUp();
        // The word at +40 is the class of the file's event, +16 is the position that grows by 128
        // a frame, and +36 is the block handed to the frame map.
        poke(FCB + 40, 3);
        poke(FCB + 16, 0);
        poke(FCB + 36, FIRST_BLOCK);
        // Frame n of the file is card frame 64 x (block + 1) + n; a0 = port index.
        stub(FRAME_MAP, {[](CPUState& c) { c.gpr[V0] = 64 * (c.gpr[A1] + 1) + c.gpr[A2]; }, {}, {}, false});
        // 0xFFFFFFFF means the frame has no spare and is used itself.
        stub(SPARE_LOOKUP, {[](CPUState& c) { c.gpr[V0] = c.gpr[A1] == 385 ? SPARE_FOR_385 : 0xFFFFFFFF; },
                            {}, {}, false});
        // Byte k of frame n is n + k modulo 256, so frames 384, 385 and 40 begin with 0x80, 0x81
        // and 0x28, and data from the wrong frame shows.
        for (uint32_t n = 0; n < FRAMES; ++n)
            for (uint32_t k = 0; k < FRAME; ++k)
                cards[0][FRAME * n + k] = uint8_t(n + k);
    }
    // An asynchronous transfer of `frames` frames on port 0, started as the file layer starts it:
    // the transfer words, the busy word and the first frame's request.
    void start(uint32_t state, uint32_t frames)
    {
        poke(BUSY, state);
        poke(XFER_FCB, FCB);
        poke(XFER_BUFFER, BUF);
        // The count includes the first frame, which is requested below.
        poke(XFER_LEFT, frames);
        poke(XFER_FRAME, 0);
        poke(XFER_CARD_FRAME, 384);
        ctx.gpr[A0] = 0;
        ctx.gpr[A1] = 384;
        ctx.gpr[A2] = BUF;
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(state == 2 ? READ_REQ : WRITE_REQ), Outcome::RETURNED);
        ASSERT_EQ(ctx.gpr[V0], 1u);
        served.clear();
    }
    std::vector<uint32_t> frames_served() const
    {
        std::vector<uint32_t> out;
        // Information requests show up as 0xFFFF, a number past the card's 1024 frames.
        for (const Served& s : served)
            out.push_back(s.routine == DRIVER_INFO ? 0xFFFF : s.frame);
        return out;
    }
};

TEST_F(CompletionTest, ASynchronousRequestsCompletionOnlyRaisesTheDoneFlag)
{
    // The busy word is 0, so the handler has no transfer to go on with and sends no event.
    ctx.gpr[A0] = 0;
    ctx.gpr[A1] = 0;
    ctx.gpr[A2] = BUF;
    ASSERT_EQ(call(READ_REQ), Outcome::RETURNED);
    drive();
    EXPECT_EQ(peek(FLAG_DONE), 1u);
    EXPECT_TRUE(events.empty());
    ctx.gpr[SP] = STACK;
    // The wait routine itself runs here, finds the done flag already raised and returns code 0.
    ASSERT_EQ(call(WAIT_CODED), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
}

TEST_F(CompletionTest, AThreeFrameReadEndsWithTheCardEventThenTheFilesEvent)
{
    start(2, 3);
    drive();
    // Frame 1 of the file maps to 64 * (5 + 1) + 1 = 385, which the spare lookup turns into 40.
    EXPECT_EQ(frames_served(), (std::vector<uint32_t>{384, SPARE_FOR_385, 386}));
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 4}, {3, 4}}));
    EXPECT_EQ(peek(FCB + 16), 256u);
    EXPECT_EQ(peek(XFER_FRAME), 2u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(ram(BUF, 128), card_frame(0, 384));
    EXPECT_EQ(ram(BUF + 128, 128), card_frame(0, SPARE_FOR_385));
    EXPECT_EQ(ram(BUF + 256, 128), card_frame(0, 386));
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(CompletionTest, ATwoFrameWriteClosesWithAnInformationRequest)
{
    for (uint32_t k = 0; k < 256; ++k)
        poke_byte(BUF + k, 0xC0 ^ k);
    start(3, 2);
    const int i = pending();
    ASSERT_EQ(i, 0);
    // Served by hand instead of through drive(), so that the words between two frames can be
    // checked.
    serve(0);
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(HANDLER), Outcome::RETURNED);
    EXPECT_EQ(peek(XFER_CARD_FRAME), SPARE_FOR_385);
    EXPECT_EQ(peek(FCB + 16), 128u);
    serve(0);
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(HANDLER), Outcome::RETURNED);
    // All data is on the card, but the transfer stays open in state 7 until an information request
    // completes, so neither the flag nor an event may appear yet.
    EXPECT_EQ(peek(BUSY), 7u);
    EXPECT_EQ(peek(FLAG_DONE), 0u);
    EXPECT_TRUE(events.empty());
    drive();
    EXPECT_EQ(frames_served(), (std::vector<uint32_t>{384, SPARE_FOR_385, 0xFFFF}));
    // The reverse of the order after a read: the file's event comes before the card's.
    EXPECT_EQ(events, (std::vector<Event>{{3, 4}, {CARD_CLASS, 4}}));
    EXPECT_EQ(peek(FCB + 16), 256u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(card_frame(0, 384), ram(BUF, 128));
    EXPECT_EQ(card_frame(0, SPARE_FOR_385), ram(BUF + 128, 128));
}

TEST_F(CompletionTest, RefusalsEndTheTransferWithTheErrorSpec)
{
    struct Case {
        const char* what;
        uint32_t state, frames;
        // With 1, the first frame is served and leaves the port busy, so the handler's follow-up
        // request is refused. For the one-frame write that follow-up is the closing information
        // request.
        size_t hold_after;
        bool map_fails;
        size_t served;
    } cases[] = {
        {"next write frame refused", 3, 3, 1, false, 1},
        {"next read frame refused", 2, 3, 1, false, 1},
        {"closing information request refused", 3, 1, 1, false, 1},
        {"read past the file's chain", 2, 3, SIZE_MAX, true, 1},
        {"write past the file's chain", 3, 3, SIZE_MAX, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        events.clear();
        // Undoes the busy port of the pass before; otherwise start() would be refused and
        // pending() would skip the port.
        held = {false, false};
        poke_byte(REQ_STATUS, 1);
        poke(FLAG_ERROR, 0);
        poke(FCB + 16, 0);
        hold_after = SIZE_MAX;
        // This stub stays in place for later passes, so the cases that use it must come last in
        // the table.
        if (k.map_fails)
            stub_result(FRAME_MAP, 0xFFFFFFFF);
        start(k.state, k.frames);
        hold_after = k.hold_after;
        drive();
        EXPECT_EQ(served.size(), k.served);
        // Only the card's event is sent; the file's class 3 gets none.
        EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 0x8000}}));
        EXPECT_EQ(peek(FLAG_ERROR), 1u);
        EXPECT_EQ(peek(FLAG_DONE), 0u);
        EXPECT_EQ(peek(BUSY), 0u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(CompletionTest, AStateAboveEightIsRefused)
{
    // The step table has nine words, for states 0 to 8, so 9 has no step to jump to.
    poke(BUSY + 4, 9);
    // No request is made in this test, so the port number and the last index are put in by hand;
    // index 1 goes with port 0x10.
    poke(REQ_PORT + 4, 0x10);
    poke(LAST_INDEX, 1);
    ASSERT_EQ(call(HANDLER), Outcome::RETURNED);
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 0x8000}}));
    EXPECT_EQ(peek(FLAG_ERROR), 1u);
    EXPECT_EQ(peek(BUSY + 4), 0u);
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(CompletionTest, CallbacksRaiseTheirFlagAndEndOnlyABusyPort)
{
    struct Case {
        uint32_t callback, flag, spec;
    } cases[] = {{CB_ERROR, FLAG_ERROR, 0x8000}, {CB_TIMEOUT, FLAG_TIMEOUT, 0x100}, {CB_NEW_CARD, FLAG_NEW_CARD, 0x2000}};
    for (const Case& k : cases) {
        for (uint32_t busy : {0u, 4u}) {
            SCOPED_TRACE(testing::Message() << std::hex << k.callback << " busy " << busy);
            events.clear();
            poke(k.flag, 0);
            poke(BUSY + 4, busy);
            // Nonzero start values make the difference visible: an idle port keeps its load phase,
            // while a busy one has phase and count set to 0.
            poke(LOAD_PHASE + 4, 2);
            poke(LOAD_COUNT + 4, 5);
            poke(REQ_PORT + 4, 0x10);
            poke(LAST_INDEX, 1);
            ctx.gpr[SP] = STACK;
            ASSERT_EQ(call(k.callback), Outcome::RETURNED);
            EXPECT_EQ(peek(k.flag), 1u);
            EXPECT_EQ(ctx.gpr[SP], STACK);
            if (busy == 0) {
                EXPECT_TRUE(events.empty());
                EXPECT_EQ(peek(LOAD_PHASE + 4), 2u);
            } else {
                EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, k.spec}}));
                EXPECT_EQ(peek(BUSY + 4), 0u);
                EXPECT_EQ(peek(LOAD_PHASE + 4), 0u);
                EXPECT_EQ(peek(LOAD_COUNT + 4), 0u);
            }
        }
    }
}

} // namespace
} // namespace cardfs_test
