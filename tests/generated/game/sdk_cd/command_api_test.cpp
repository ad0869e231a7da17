/*
 * Tests the layer between callers and the transmission routine: the issue loops with their
 * retries, the wait for completion, and the small name, setter and accessor routines. For the
 * issue tests TRANSMIT is replaced by a stub that returns scripted results and logs its arguments
 * together with the completion callback in force at that moment. Comparing the log with an
 * expected list checks the order of commands, the buffers passed and when the callback is visible.
 * The remaining tests plant state words directly and read back results.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t PARAMS = 0x80100100, CALLER_CB = 0x80031000;

class CommandApiTest : public CdLibraryTest {
protected:
    // One transmission as the stub saw it. The callback is part of the record because it must be 0
    // while a preparatory command runs and back in place for the caller's own command.
    struct Sent {
        uint32_t a0, a1, a2, a3, callback;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;

    // The transmission stubbed: each call logged with the completion callback word it finds.
    void script_transmit(std::vector<uint32_t> results)
    {
        sent.clear();
        // Results are used in order and the last one repeats, so {M1} fails however many times the
        // loop tries.
        stub(TRANSMIT, {[this](CPUState& c) {
                            sent.push_back({c.gpr[psx::A0], c.gpr[psx::A1], c.gpr[psx::A2], c.gpr[psx::A3],
                                            peek(COMPLETION_CALLBACK)});
                        },
                        std::move(results), {}, false});
    }
};

TEST_F(CommandApiTest, IssueLoopsSendPreCommandsAndHoldTheCallbackBack)
{
    const uint32_t M1 = static_cast<uint32_t>(-1);
    // Status and flag are planted before the call. Status bit 0x10 puts command 1 in front, and a
    // set flag together with a parameter block puts command 2 in front. In the expected rows the
    // fields are a0 to a3, then the callback.
    struct Case {
        const char* name;
        uint32_t routine, a0, a1, status, flag;
        std::vector<uint32_t> results;
        uint32_t result;
        std::vector<Sent> expected;
    } cases[] = {
        {"plain", ISSUE, 0x09, 0, 0, 0, {0}, 1, {{0x09, 0, BUFFER, 0, CALLER_CB}}},
        {"lid open: status first", ISSUE, 0x09, 0, 0x10, 0, {0}, 1,
         {{1, 0, 0, 0, 0}, {0x09, 0, BUFFER, 0, CALLER_CB}}},
        {"command 1 never preceded", ISSUE, 0x101, 0, 0x10, 0, {0}, 1, {{1, 0, BUFFER, 0, CALLER_CB}}},
        {"flagged with block", ISSUE, 0x06, PARAMS, 0, 1, {0}, 1,
         {{2, PARAMS, BUFFER, 0, 0}, {0x06, PARAMS, BUFFER, 0, CALLER_CB}}},
        {"flag without block", ISSUE, 0x06, 0, 0, 1, {0}, 1, {{0x06, 0, BUFFER, 0, CALLER_CB}}},
        {"block without flag", ISSUE, 0x07, PARAMS, 0, 0, {0}, 1, {{0x07, PARAMS, BUFFER, 0, CALLER_CB}}},
        {"second try succeeds", ISSUE, 0x06, PARAMS, 0x10, 1, {0, 0, M1, 0, 0, 0}, 1,
         {{1, 0, 0, 0, 0},
          {2, PARAMS, BUFFER, 0, 0},
          {0x06, PARAMS, BUFFER, 0, CALLER_CB},
          {1, 0, 0, 0, 0},
          {2, PARAMS, BUFFER, 0, 0},
          {0x06, PARAMS, BUFFER, 0, CALLER_CB}}},
        {"position fails four times", ISSUE, 0x06, PARAMS, 0, 1, {M1}, 0,
         {{2, PARAMS, BUFFER, 0, 0}, {2, PARAMS, BUFFER, 0, 0}, {2, PARAMS, BUFFER, 0, 0}, {2, PARAMS, BUFFER, 0, 0}}},
        {"no wait: no buffer anywhere", ISSUE_NO_WAIT, 0x06, PARAMS, 0x10, 1, {0}, 1,
         {{1, 0, 0, 0, 0}, {2, PARAMS, 0, 0, 0}, {0x06, PARAMS, 0, 1, CALLER_CB}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row, so that no flag or status from the row before can add a
        // preparatory command.
        SetUp();
        poke(COMPLETION_CALLBACK, CALLER_CB);
        poke(LAST_STATUS, c.status);
        // The flag table has one word per command. This is the entry of command 6, which the
        // flagged rows issue.
        poke(POSITION_FLAGS + 4 * 6, c.flag);
        script_transmit(c.results);
        EXPECT_EQ(run(c.routine, {c.a0, c.a1, BUFFER}), c.result);
        EXPECT_TRUE(sent == c.expected) << sent.size();
        // The callback must be restored on failure too: in the row where command 2 fails four
        // times, the caller's command is never reached.
        EXPECT_EQ(peek(COMPLETION_CALLBACK), CALLER_CB);
        // The status word stays as planted, which is why a retry sends command 1 again: the second
        // try row logs two runs of three commands.
        EXPECT_EQ(peek(LAST_STATUS), c.status);
    }
}

TEST_F(CommandApiTest, FourFailedTriesReturnZero)
{
    // A refusal (-2) counts as a failed try just like -1, and the loop gives up with 0 after four.
    script_transmit({static_cast<uint32_t>(-2)});
    EXPECT_EQ(run(ISSUE, {0x02, 0, 0}), 0u);
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(CommandApiTest, IssueAndCompleteWaitsForTheCompletion)
{
    // The stubbed transmission raises no interrupt, so the kind is planted beforehand and the wait
    // finds it at once. With a failed transmission the wait is not entered and the buffer stays
    // untouched.
    struct Case {
        std::vector<uint32_t> transmit;
        uint8_t kind;
        uint32_t result;
        bool waited;
    } cases[] = {{{0}, KIND_COMPLETE, 1, true}, {{0}, KIND_ERROR, 0, true}, {{static_cast<uint32_t>(-1)}, 2, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        script_transmit(c.transmit);
        set_kinds(c.kind, 0, 0);
        poke_words(COMPLETION_RESPONSE, {0x0A0B0C0D, 0});
        EXPECT_EQ(run(ISSUE_AND_COMPLETE, {0x15, 0, BUFFER}), c.result);
        EXPECT_EQ(peek(BUFFER), c.waited ? 0x0A0B0C0Du : 0u);
        // The wait consumes what it found and leaves 2 behind, even after an error kind.
        EXPECT_EQ(peek_byte(COMPLETION_KIND), c.waited ? 2u : c.kind);
    }
}

TEST_F(CommandApiTest, NameLookupsFallBackBeyondTheirTables)
{
    // The tables have 28 command names and 7 kind names, so 27 and 6 are the last valid indices.
    // Command numbers are cut to their low byte first: 0x100 becomes 0 and finds the first name,
    // while 0xFF is beyond the table.
    struct Case {
        uint32_t routine, a0, expected;
    } cases[] = {
        {COMMAND_NAME, 27, COMMAND_TEXT + 16 * 27}, {COMMAND_NAME, 28, UNKNOWN_NAME_TEXT},
        {COMMAND_NAME, 0xFF, UNKNOWN_NAME_TEXT},    {COMMAND_NAME, 0x100, COMMAND_TEXT},
        {KIND_NAME, 6, KIND_TEXT + 16 * 6},         {KIND_NAME, 7, UNKNOWN_NAME_TEXT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.routine, {c.a0}), c.expected) << c.a0;
}

TEST_F(CommandApiTest, SettersReturnTheOldWordAndAccessorsReadTheState)
{
    const std::pair<uint32_t, uint32_t> setters[] = {
        {SET_TRACE_LEVEL, TRACE_LEVEL}, {SET_COMPLETION_CALLBACK, COMPLETION_CALLBACK}, {SET_READY_CALLBACK, READY_CALLBACK}};
    for (const auto& [routine, word] : setters) {
        poke(word, 0x1234);
        // Storing 0 while expecting 0x1234 back separates the old value from the new one.
        EXPECT_EQ(run(routine, {0}), 0x1234u);
        EXPECT_EQ(peek(word), 0u);
    }
    poke(LAST_STATUS, 0x00000092);
    poke_byte(LAST_MODE, 0xA0);
    poke_byte(LAST_COMMAND, 0x1B);
    EXPECT_EQ(run(GET_LAST_STATUS), 0x92u);
    EXPECT_EQ(run(GET_LAST_MODE), 0xA0u);
    EXPECT_EQ(run(GET_LAST_COMMAND), 0x1Bu);
    // The position accessor returns the address of the stored bytes, unlike the three above, which
    // return values.
    EXPECT_EQ(run(GET_LAST_POSITION), LAST_POSITION);
}

TEST_F(CommandApiTest, PassThroughsHandTheirArgumentsToTheWaits)
{
    set_kinds(KIND_COMPLETE, KIND_DATA_READY, 0);
    poke_words(COMPLETION_RESPONSE, {0x11, 0});
    poke_words(READY_RESPONSE, {0x22, 0});
    EXPECT_EQ(run(COMPLETION_PASS_THROUGH, {1, BUFFER}), 2u);
    EXPECT_EQ(peek(BUFFER), 0x11u);
    EXPECT_EQ(run(DATA_READY_PASS_THROUGH, {1, BUFFER}), 1u);
    EXPECT_EQ(peek(BUFFER), 0x22u);
    // The previous call consumed the ready kind, so the same call now reports 0.
    EXPECT_EQ(run(DATA_READY_PASS_THROUGH, {1, BUFFER}), 0u);
}

} // namespace
