// Data-ready, completion and acknowledge interrupts by current operation, reached through the
// CD verifier; the command chains they continue (seek, read, the track-time walk, the session
// step); the answers with nowhere to go.
#include "cd_driver_rig.h"

namespace cd_driver_test {
namespace {

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;
constexpr uint32_t DATA_READY_T = 1, COMPLETE_T = 2, ACK_T = 3;

// The fixture replaces the sector transfer with a stub, so a test can count the transfers a
// handler asks for without any data being moved.
class Responses : public CdDriverTest {
protected:
    void SetUp() override
    {
        CdDriverTest::SetUp();
        stub(SECTOR_TRANSFER, {});
    }
    // Queues the answer bytes and the controller status, then raises one interrupt of the given
    // type. The default status 0x18 lets a step that sends a parameter go on; 0x00 makes such a
    // step recover instead. The outcome is returned for the caller to assert, because a fatal
    // gtest assertion needs a function that returns void.
    Outcome run_answer(uint32_t type, std::vector<uint32_t> bytes, uint32_t status = 0x18)
    {
        calls.clear();
        answer(std::move(bytes), status);
        const Outcome o = run_type(type);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return o;
    }
};

TEST_F(Responses, CodeByInterruptType)
{
    // A row gives the state before the interrupt, the specs that must be delivered in order, the
    // state after it, and how often the sector transfer must be called.
    struct Case {
        uint32_t current, parked, mode, type;
        std::vector<uint32_t> events;
        uint32_t current_after, parked_after;
        size_t transfers;
    };
    // Rows follow an operation from step to step. 0xF2 turns into 0x15 at its acknowledge with no
    // event, and 0x15 ends with 0x20 at its completion. For 0xFE and 0xEE the next code depends on
    // bit 0x100 of the mode: 0xEE with 0x1A0 has the bit and gives 0xEB, with 0 it gives 0xE6.
    // Completing 0x15, 0x16 or 0x08 also empties the parked slot, while 0x09, 0x14 and 0x50 leave
    // it. On data-ready, 0xF6 and 0xFB call the transfer, while 0xE6 and 0xEB deliver 0x40.
    const Case cases[] = {
        {IDLE, IDLE, 0, DATA_READY_T, {0x200}, IDLE, IDLE, 0},
        {IDLE, IDLE, 0, COMPLETE_T, {0x200}, IDLE, IDLE, 0},
        {IDLE, IDLE, 0, ACK_T, {0x200}, IDLE, IDLE, 0},
        {0x01, IDLE, 0, DATA_READY_T, {0x200}, 0x01, IDLE, 0},
        {0x01, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xF2, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xF2, IDLE, 0, ACK_T, {}, 0x15, IDLE, 0},
        {0xE2, IDLE, 0, ACK_T, {}, 0x16, IDLE, 0},
        {0x15, 0xE6, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0x16, 0x05, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0x09, 0xF6, 0, COMPLETE_T, {0x20}, IDLE, 0xF6, 0},
        {0x08, 0xEB, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0x14, 0xE6, 0, COMPLETE_T, {0x20}, IDLE, 0xE6, 0},
        {0xFE, IDLE, 0x80, ACK_T, {}, 0xF6, IDLE, 0},
        {0xFE, IDLE, 0x100, ACK_T, {}, 0xFB, IDLE, 0},
        {0xEE, IDLE, 0, ACK_T, {}, 0xE6, IDLE, 0},
        {0xEE, IDLE, 0x1A0, ACK_T, {}, 0xEB, IDLE, 0},
        {0xFE, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xF6, IDLE, 0, DATA_READY_T, {}, 0xF6, IDLE, 1},
        {0xFB, IDLE, 0, DATA_READY_T, {}, 0xFB, IDLE, 1},
        {0xF6, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xE6, IDLE, 0, DATA_READY_T, {0x40}, 0xE6, IDLE, 0},
        {0xEB, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0x15, 0xF6, 0, DATA_READY_T, {}, 0x15, 0xF6, 1},  // a parked buffer read first
        {0x01, 0xEB, 0, DATA_READY_T, {0x40}, 0x01, 0xEB, 0},
        {0x04, IDLE, 0, DATA_READY_T, {0x40}, 0x04, IDLE, 0},
        {0x03, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xFFF, IDLE, 0, DATA_READY_T, {0x200}, 0xFFF, IDLE, 0},
        {0xFFF, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0xFFF, IDLE, 0, ACK_T, {}, 0xFFF, IDLE, 0},
        {0xCCC, IDLE, 0, ACK_T, {}, 0xCCC, IDLE, 0},
        {0xDDD, IDLE, 0, ACK_T, {}, 0xDDD, IDLE, 0},
        {0xDDD, IDLE, 0, COMPLETE_T, {0x8000}, IDLE, IDLE, 0},
        {0x13, IDLE, 0, COMPLETE_T, {0x20}, IDLE, IDLE, 0},
        {0x50, 0xE6, 0, ACK_T, {0x20}, 0xE6, IDLE, 0},
        {0x50, 0xE6, 0, COMPLETE_T, {0x20}, IDLE, 0xE6, 0},
        {0x0E, IDLE, 0, ACK_T, {0x20}, IDLE, IDLE, 0},
        {0x00, IDLE, 0, ACK_T, {}, 0x00, IDLE, 0},
        {0x15, IDLE, 0, ACK_T, {}, 0x15, IDLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "current 0x" << c.current << " parked 0x" << c.parked
                                        << " type " << c.type);
        // The handlers change this state, so every row sets it again and does not depend on the
        // row before.
        poke(CURRENT, c.current);
        poke(PARKED, c.parked);
        poke(MODE, c.mode);
        poke(RECOVERING, 1);
        ASSERT_EQ(run_answer(c.type, {0x02, 0x11, 0x22}), Outcome::RETURNED);
        EXPECT_EQ(delivered(), c.events);
        EXPECT_EQ(peek(CURRENT), c.current_after);
        EXPECT_EQ(peek(PARKED), c.parked_after);
        // run_answer empties the call log first, so the count belongs to this row alone.
        EXPECT_EQ(count(SECTOR_TRANSFER), c.transfers);
        for (const Event& e : b0())
            EXPECT_EQ(e.event_class, CD_CLASS);
    }
}

TEST_F(Responses, ChainsWriteTheCommandLast)
{
    struct Case {
        uint32_t current, mode;
        Writes writes;
    };
    // The code kept as current and the byte sent can differ: 0xFE in mode 0x80 becomes 0xF6 but
    // sends 0x06, and in mode 0x100 it becomes 0xFB but sends 0x1B.
    const Case cases[] = {
        {0xF2, 0, {{CD_INDEX, 0}, {CD_CMD, 0x15}}},
        {0xE2, 0, {{CD_INDEX, 0}, {CD_CMD, 0x16}}},
        {0xFE, 0x80, {{CD_INDEX, 0}, {CD_CMD, 0x06}}},
        {0xFE, 0x100, {{CD_INDEX, 0}, {CD_CMD, 0x1B}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        poke(CURRENT, c.current);
        poke(MODE, c.mode);
        // None of these commands takes a parameter, so they must go out even with the status that
        // stops a parameter from being sent.
        ASSERT_EQ(run_answer(ACK_T, {0x02}, 0x00), Outcome::RETURNED); // no FIFO test
        EXPECT_EQ(cd_writes(), c.writes);
    }
}

TEST_F(Responses, GetstatStoresOneStatusByte)
{
    poke(CURRENT, 0x01);
    // The destination is odd on purpose. Address 0x9001 is the second byte of the word at 0x9000,
    // so storing 0x42 turns 0xAAAAAAAA into 0xAAAA42AA; a wider store would spoil its neighbours.
    poke(STATUS_DEST, 0x80009001);
    poke(0x9000, 0xAAAAAAAA);
    ASSERT_EQ(run_answer(ACK_T, {0x42}), Outcome::RETURNED);
    EXPECT_EQ(peek(0x9000), 0xAAAA42AAu);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x20}));
}

TEST_F(Responses, AReadsAcknowledgeMarksIt)
{
    for (uint32_t op : {0xE6u, 0xEBu, 0xF6u, 0xFBu}) {
        poke(CURRENT, op);
        // Cleared for each code, so the 1 checked below can only come from this acknowledge.
        poke(ACKNOWLEDGED, 0);
        ASSERT_EQ(run_answer(ACK_T, {0x22}), Outcome::RETURNED);
        EXPECT_EQ(peek(ACKNOWLEDGED), 1u);
        EXPECT_TRUE(delivered().empty());
    }
}

TEST_F(Responses, PlayReportKeepsEightBytesInOrder)
{
    poke(CURRENT, 0x03);
    // Nine bytes are queued and the first eight are compared: the status 0x82, then 1 to 7.
    ASSERT_EQ(run_answer(DATA_READY_T, {0x82, 1, 2, 3, 4, 5, 6, 7, 8}), Outcome::RETURNED);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(peek_byte(PLAY_REPORT + i), i == 0 ? 0x82u : i);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x40}));
}

// The start-up polls the result word and waits for no event, so this completion writes 1 there and
// delivers nothing.
TEST_F(Responses, StartUpInitCompletion)
{
    poke(CURRENT, 0xCCC);
    ASSERT_EQ(run_answer(COMPLETE_T, {0x02}), Outcome::RETURNED);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(peek(INIT_RESULT), 1u);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(Responses, SessionStepAsksForTrackZeroOrRecovers)
{
    // With the parameter FIFO ready, the completion goes on by itself: parameter 0, then command
    // 0x14, with 0xF14 as the new current code. No event is due yet, as the operation has not
    // ended.
    poke(CURRENT, 0x12);
    ASSERT_EQ(run_answer(COMPLETE_T, {0x02}), Outcome::RETURNED);
    EXPECT_EQ(peek(CURRENT), 0xF14u);
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_PARAM, 0}, {CD_CMD, 0x14}}));
    EXPECT_TRUE(delivered().empty());

    // The first half left 0xF14 as current, so the step is set up again. With status 0x00 the
    // parameter cannot be sent, and the driver sends command 0x0A under the code 0xDDD.
    poke(CURRENT, 0x12);
    ASSERT_EQ(run_answer(COMPLETE_T, {0x02}, 0x00), Outcome::RETURNED);
    EXPECT_EQ(peek(CURRENT), 0xDDDu);
    EXPECT_EQ(peek(RECOVERING), 1u);
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_CMD, 0x0A}}));
    EXPECT_TRUE(delivered().empty());
}

// Answers whose result pointer no routine sets: the listed bytes are read, nothing is stored,
// no event.
TEST_F(Responses, AnswersWithNowhereToGoStoreNothing)
{
    struct Case {
        uint32_t current, type;
        size_t fifo_reads;
    };
    const Case cases[] = {
        {0x10, ACK_T, 1}, {0x11, ACK_T, 5}, {0xF14, ACK_T, 2}, {0x1A, COMPLETE_T, 2},
        {0x05, ACK_T, 1},  // case 0x0F28: the byte at guest address 1
        {0x07, ACK_T, 2},  // case 0x0FF8
    };
    // Command 0x07 gets this case for the test, so that its two-byte answer is reached.
    command_case(0x07, CASE_NOWHERE_B);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        poke(CURRENT, c.current);
        poke(PARKED, 0xE6);
        // Taken after the pokes, so only what the interrupt itself writes counts as a change.
        snapshot_ram();
        ASSERT_EQ(run_answer(c.type, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55}), Outcome::RETURNED);
        // CURRENT and PARKED lie outside the allowed ranges, so this also checks that the
        // operation stays current and the parked code stays put.
        expect_only_changed({{STACK - 0x40, 0x40}, {0, 4}, {FLAGS, 1}}); // the verifier's own
        // Reading the command address takes bytes from the response FIFO. Six bytes are queued and
        // no row expects more than five, so the count is set by the handler and not by the queue
        // running out.
        EXPECT_EQ(reads_of(CD_CMD), c.fifo_reads);
        EXPECT_TRUE(delivered().empty());
        EXPECT_TRUE(cd_writes().empty());
    }
}

// Plays the drive's side of the walk. The first answer gives the track range, and the driver then
// sends one request per track until its current code is no longer 0x14.
class TrackWalk : public Responses {
protected:
    // GetTN's answer, then one GetTD answer (minute = 0x10 + t, second = 0x20 + t) per request.
    std::vector<uint32_t> walk(uint32_t first_bcd, uint32_t last_bcd)
    {
        poke(CURRENT, 0x13);
        std::vector<uint32_t> params;
        EXPECT_EQ(run_answer(ACK_T, {0x02, first_bcd, last_bcd}), Outcome::RETURNED);
        // The guard ends the loop if the driver never leaves 0x14; a disc has at most 99 tracks,
        // so a proper walk stays below it.
        for (int guard = 0; guard < 120 && peek(CURRENT) == 0x14; ++guard) {
            // The parameter of the request just sent must be collected before the next answer is
            // run, as each pass looks only at the writes of the latest run.
            for (const auto& [address, value] : cd_writes())
                if (address == CD_PARAM)
                    params.push_back(value);
            // The driver has already moved its counter past the track it asked for. After the
            // request for track 1 the counter is 2, so t is 1 and the answer is minute 0x11,
            // second 0x21.
            const uint32_t t = peek_byte(NEXT_TRACK) - 1;
            EXPECT_EQ(run_answer(ACK_T, {0x02, 0x10 + t, 0x20 + t}), Outcome::RETURNED);
        }
        return params;
    }
};

TEST_F(TrackWalk, FillsOneEntryPerTrackAtThreeTimesItsNumber)
{
    // The fill covers the table from address 0 up to 0x3F, so bytes the walk leaves alone can be
    // told from bytes it writes.
    for (uint32_t a = 0; a < 0x40; a += 4)
        poke(a, 0xEEEEEEEE);
    EXPECT_EQ(walk(0x01, 0x05), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(peek_byte(FIRST_TRACK), 1u);
    EXPECT_EQ(peek_byte(LAST_TRACK), 5u);
    // Track 1's minute shares the word at address 0, which the verifier clears at every
    // acknowledge after it.
    EXPECT_EQ(peek_byte(3), 0u);
    for (uint32_t t = 1; t <= 5; ++t) {
        if (t > 1) {
            EXPECT_EQ(peek_byte(3 * t), 0x10 + t);
        }
        EXPECT_EQ(peek_byte(3 * t + 1), 0x20 + t);
        // An entry is three bytes long but only the minute and second are stored, so the third
        // byte keeps its fill. For track 2 these are bytes 6, 7 and 8.
        EXPECT_EQ(peek_byte(3 * t + 2), 0xEEu);
    }
    // Byte 18 would be the minute of track 6; the walk has to stop at the last track.
    EXPECT_EQ(peek_byte(3 * 6), 0xEEu);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x20}));
}

TEST_F(TrackWalk, LaterRequestsSendTheCounterInBcd)
{
    // The step from 9 to 10 shows the conversion: the parameter must be 0x10, not 0x0A. The two
    // stored track numbers are binary, so 0x11 is kept as 11.
    EXPECT_EQ(walk(0x09, 0x11), (std::vector<uint32_t>{0x09, 0x10, 0x11}));
    EXPECT_EQ(peek_byte(FIRST_TRACK), 9u);
    EXPECT_EQ(peek_byte(LAST_TRACK), 11u);
}

TEST_F(TrackWalk, OneTrackDiscEndsWithTheFirstAnswer)
{
    EXPECT_EQ(walk(0x07, 0x07), (std::vector<uint32_t>{0x07}));
    // Track 7's entry starts at byte 21, and its minute is 0x10 + 7.
    EXPECT_EQ(peek_byte(21), 0x17u);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x20}));
}

TEST_F(TrackWalk, FifoNotReadyAtTheStartKeepsTheFirstTrackAndRecovers)
{
    poke(CURRENT, 0x13);
    ASSERT_EQ(run_answer(ACK_T, {0x02, 0x12, 0x20}, 0x00), Outcome::RETURNED);
    // The BCD answers 0x12 and 0x20 are kept as 12 and 20. No request went out, so the counter
    // still holds the first track and has not moved on.
    EXPECT_EQ(peek_byte(NEXT_TRACK), 12u);
    EXPECT_EQ(peek_byte(LAST_TRACK), 20u);
    EXPECT_EQ(peek(CURRENT), 0xDDDu);
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 0}, {CD_CMD, 0x0A}}));
    EXPECT_TRUE(delivered().empty());
}

} // namespace
} // namespace cd_driver_test
