/*
 * Runs the card request, clear and wait routines on the emulated CPU and checks the registers and
 * RAM they leave. A test puts arguments in A0 to A2 and the stack top in SP, runs a routine with
 * call and reads its answer from V0. A request occupies its port's slot until serve plays the
 * driver's part and finishes it, so the order of request and serve decides whether the next
 * request is accepted.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

class CardAccessTest : public CardRig {};

// The status is poked into the slot before the call. An accepted request answers 1 and fills the
// slot; a refused one answers 0.
struct RequestCase {
    const char* what;
    uint32_t routine, port, frame, status;
    bool accepted;
};

// What a request set-up leaves in the table: the port's slot, the step counter, the status byte.
TEST_F(CardAccessTest, RequestsFillThePortsSlotOrChangeNothing)
{
    // In these rows a status with bit 0 set (1, 0x11, 0x21) leaves the port free, while 0, 2 and 4
    // mean it waits for information, a read or a write. The slot is the port divided by 16,
    // rounded toward zero: 0xFFFFFFF1 is -15 and gives slot 0, not -1.
    const RequestCase cases[] = {
        {"read, frame 0", READ_REQ, 0x00, 0, 1, true},
        {"read, frame 1,024", READ_REQ, 0x00, 1024, 1, true},
        {"read, frame 1,025", READ_REQ, 0x00, 1025, 1, false},
        {"read, frame -1", READ_REQ, 0x10, 0xFFFFFFFF, 1, false},
        {"write, second slot", WRITE_REQ, 0x10, 63, 1, true},
        {"write, port 0x0F is slot 0", WRITE_REQ, 0x0F, 5, 1, true},
        {"write, negative port is slot 0", WRITE_REQ, 0xFFFFFFF1, 5, 1, true},
        {"read on a port waiting for a read", READ_REQ, 0x00, 1, 2, false},
        {"read on a port waiting for a write", READ_REQ, 0x00, 1, 4, false},
        {"write on a port waiting for information", WRITE_REQ, 0x10, 1, 0, false},
        {"read after a timeout report", READ_REQ, 0x00, 1, 0x11, true},
        {"read after an error report", READ_REQ, 0x10, 1, 0x21, true},
        {"information, second slot", INFO_REQ, 0x10, 0, 1, true},
        {"information on a busy port", INFO_REQ, 0x00, 0, 2, false},
    };
    for (const RequestCase& k : cases) {
        SCOPED_TRACE(k.what);
        const uint32_t i = k.port == 0x10 ? 1 : 0;
        poke_byte(REQ_STATUS + i, k.status);
        // A non-zero start value, so that the 0 expected after an accepted request shows a real
        // reset.
        poke(REQ_STEP, 7);
        // Taken after the pokes above, so they do not count as changes made by the routine.
        snapshot_ram();
        ctx.gpr[A0] = k.port;
        ctx.gpr[A1] = k.frame;
        ctx.gpr[A2] = 0x80100000;
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(k.routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], k.accepted ? 1u : 0u);
        if (!k.accepted) {
            expect_only_changed({});
            continue;
        }
        const bool info = k.routine == INFO_REQ;
        EXPECT_EQ(peek(REQ_STEP), 0u);
        EXPECT_EQ(peek(REQ_PORT + 4 * i), k.port);
        // A1 and A2 are loaded for information requests too, so the zeros show that the routine
        // clears these fields and does not copy the registers.
        EXPECT_EQ(peek(REQ_BUFFER + 4 * i), info ? 0u : 0x80100000u);
        EXPECT_EQ(peek(REQ_FRAME + 4 * i), info ? 0u : k.frame);
        EXPECT_EQ(peek(REQ_ROUTINE + 4 * i),
                  info ? DRIVER_INFO : k.routine == READ_REQ ? DRIVER_READ : DRIVER_WRITE);
        EXPECT_EQ(peek_byte(REQ_STATUS + i), info ? 0u : k.routine == READ_REQ ? 2u : 4u);
        expect_only_changed({{REQ_FRAME, 0x48}});
    }
}

TEST_F(CardAccessTest, AnInformationRequestHoldsThePortUntilTheDriverReports)
{
    ctx.gpr[A0] = 0x00;
    ASSERT_EQ(call(INFO_REQ), Outcome::RETURNED);
    ctx.gpr[SP] = STACK;
    ctx.gpr[A1] = 1;
    ASSERT_EQ(call(READ_REQ), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    // The read was refused because the information request left the status at 0. Once that request
    // is served, the same read is accepted.
    serve(0);
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(READ_REQ), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
}

TEST_F(CardAccessTest, ThePortQueryAnswersThePortNumberAsPassed)
{
    ctx.gpr[A0] = 0x10;
    ctx.gpr[A1] = 3;
    ctx.gpr[A2] = 0x80100000;
    ASSERT_EQ(call(READ_REQ), Outcome::RETURNED);
    // Port 0x10 lives in slot 1, yet the query must answer 0x10 and not the slot number.
    serve(1);
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(LAST_PORT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0x10u);
}

TEST_F(CardAccessTest, TheClearZeroesTheFlagsAndTakesBackTheFourCardEvents)
{
    for (uint32_t f : {FLAG_DONE, FLAG_ERROR, FLAG_TIMEOUT, FLAG_NEW_CARD, FLAG_FOURTH})
        poke(f, 1);
    ASSERT_EQ(call(CLEAR), Outcome::RETURNED);
    for (uint32_t f : {FLAG_DONE, FLAG_ERROR, FLAG_TIMEOUT, FLAG_NEW_CARD, FLAG_FOURTH})
        EXPECT_EQ(peek(f), 0u);
    // Five flags are cleared but four events are taken back, and the comparison fixes their order
    // as well.
    EXPECT_EQ(undelivered, (std::vector<Event>{{CARD_CLASS, 4}, {CARD_CLASS, 0x8000}, {CARD_CLASS, 0x2000},
                                               {CARD_CLASS, 0x100}}));
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

// The same flags give two answers: pass_fail is 1 when the done flag wins and 0 otherwise, while
// coded is the winning flag's place in the order, from 0 for done to 4 for the fourth.
struct WaitCase {
    std::vector<uint32_t> raised;
    uint32_t pass_fail, coded;
};

TEST_F(CardAccessTest, WaitsReportTheFirstRaisedFlagInOrderAndClearEverything)
{
    const WaitCase cases[] = {
        {{FLAG_DONE}, 1, 0},
        {{FLAG_ERROR}, 0, 1},
        {{FLAG_TIMEOUT}, 0, 2},
        {{FLAG_NEW_CARD}, 0, 3},
        {{FLAG_FOURTH}, 0, 4},
        {{FLAG_DONE, FLAG_ERROR}, 1, 0},
        {{FLAG_TIMEOUT, FLAG_FOURTH}, 0, 2},
    };
    for (const WaitCase& k : cases) {
        for (uint32_t coded : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "flag 0x" << std::hex << k.raised[0] << (coded ? " coded" : ""));
            for (uint32_t f : k.raised)
                poke(f, 1);
            // Emptied for each run, so the count of four below belongs to this wait alone.
            undelivered.clear();
            ctx.gpr[SP] = STACK;
            ASSERT_EQ(call(coded ? WAIT_CODED : WAIT_PASS), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[V0], coded ? k.coded : k.pass_fail);
            for (uint32_t f : {FLAG_DONE, FLAG_ERROR, FLAG_TIMEOUT, FLAG_NEW_CARD, FLAG_FOURTH})
                EXPECT_EQ(peek(f), 0u);
            EXPECT_EQ(undelivered.size(), 4u);
            EXPECT_EQ(ctx.gpr[SP], STACK);
        }
    }
}

// The four words after the coded wait call the driver's poll and return into the routine after
// them.
TEST_F(CardAccessTest, ThePollFragmentCallsTheDriversPoll)
{
    stub(0x3554, {});
    // Four words from 0xBFC076F4 end at 0xBFC07704, which is therefore the poll's return address.
    // The stub there ends the run as ESCAPED before the next routine starts.
    stub(0xBFC07704, {{}, {}, {}, true});
    ASSERT_EQ(resume(0xBFC076F4), Outcome::ESCAPED);
    ASSERT_EQ(count(0x3554), 1u);
    EXPECT_EQ(calls_to(0x3554)[0].ra, 0xBFC07704u);
}


} // namespace
} // namespace cardfs_test
