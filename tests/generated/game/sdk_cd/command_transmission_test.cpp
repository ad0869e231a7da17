/*
 * Tests the routine that sends one command to the controller, with the rig's scripted register
 * reads and logged writes in place of hardware. The path runs from the parameter check through the
 * wait for the previous command and the register writes to the first response, and the tests leave
 * it at different points: refused, sent without waiting, answered, or timed out. They check the
 * return value together with the kind bytes, since later calls depend on both.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t PARAMS = 0x80100100;

class TransmissionTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke(PARAMETER_COUNTS + 4 * CMD_SET_POSITION, 3);
        poke(PARAMETER_COUNTS + 4 * CMD_SET_MODE, 1);
        // Stored little-endian, the parameter bytes are 44, 11, 22, 00: setting the position sends
        // the first three, setting the mode just 44.
        poke_words(PARAMS, {0x00221144, 0});
    }
};

TEST_F(TransmissionTest, MissingParameterBlockRefusesAtOnceTracingByLevel)
{
    struct Case {
        int32_t level;
        std::vector<uint32_t> formats;
    } cases[] = {{0, {}}, {1, {MISSING_PARAMETERS_FORMAT}}, {2, {COMMAND_TRACE_FORMAT, MISSING_PARAMETERS_FORMAT}}};
    for (const Case& c : cases) {
        SetUp();
        poke(TRACE_LEVEL, static_cast<uint32_t>(c.level));
        // Kind 0 means a command is still open. The missing frame sync calls below show that the
        // refusal comes before the wait for it.
        set_kinds(0, 0, 0);
        EXPECT_EQ(run(TRANSMIT, {CMD_SET_POSITION, 0, BUFFER, 0}), static_cast<uint32_t>(-2));
        std::vector<uint32_t> formats;
        for (const Call& p : calls_to(BIOS_PRINTF)) {
            formats.push_back(p.a[0]);
            EXPECT_EQ(p.a[1], COMMAND_TEXT + 16 * CMD_SET_POSITION);
        }
        EXPECT_EQ(formats, c.formats) << c.level;
        EXPECT_TRUE(io.empty());
        EXPECT_EQ(count(FRAME_SYNC), 0u);
        EXPECT_EQ(peek_byte(COMPLETION_KIND), 0u);
    }
}

TEST_F(TransmissionTest, NoWaitSendRecordsAndWritesParametersThenCommand)
{
    // 0x102 must act as command 2, since the command is cut to its low byte. Command 6 records
    // neither position nor mode, so both keep their planted fill values.
    struct Case {
        uint32_t a0;
        uint32_t position, mode;  // recorded values after
    } cases[] = {
        {CMD_SET_POSITION, 0x00221144, 0xAA},
        {0x102, 0x00221144, 0xAA},
        {CMD_SET_MODE, 0xEEEEEEEE, 0x44},
        {0x06, 0xEEEEEEEE, 0xAA},
    };
    for (const Case& c : cases) {
        SetUp();
        // The position is compared as a whole word, so its fourth byte must be copied as well:
        // 0xEE becomes 00 although three bytes are sent.
        poke(LAST_POSITION, 0xEEEEEEEE);
        poke_byte(LAST_MODE, 0xAA);
        poke(DATA_FLAGS + 4 * 6, 1);
        set_kinds(2, 3, 0);
        EXPECT_EQ(run(TRANSMIT, {c.a0, PARAMS, BUFFER, 1}), 0u);
        const uint32_t cmd = c.a0 & 0xFF;
        EXPECT_EQ(peek(LAST_POSITION), c.position) << cmd;
        EXPECT_EQ(peek_byte(LAST_MODE), c.mode) << cmd;
        EXPECT_EQ(peek_byte(LAST_COMMAND), cmd);
        EXPECT_EQ(writes_to(CD_REG1), std::vector<uint32_t>{cmd});
        std::vector<uint32_t> params;
        for (uint32_t i = 0; i < peek(PARAMETER_COUNTS + 4 * cmd); ++i)
            params.push_back(peek_byte(PARAMS + i));
        EXPECT_EQ(writes_to(CD_REG2), params);
        EXPECT_EQ(peek_byte(COMPLETION_KIND), 0u);
        // The planted ready kind 3 is cleared just for command 6, the one whose data flag was set.
        EXPECT_EQ(peek_byte(READY_KIND), cmd == 6 ? 0u : 3u);
        EXPECT_EQ(peek(BUFFER), 0u);
        // Index 0 must be selected last, because register 1 takes a command only under that index.
        EXPECT_EQ(writes_to(CD_REG0).back(), 0u);
    }
}

TEST_F(TransmissionTest, FirstResponsePolledInsideDispatch)
{
    struct Case {
        const char* name;
        Interrupt answer;
        uint32_t second_response;
        uint32_t result, kind;
    } cases[] = {
        {"acknowledge ends it", {3, {0x02, 0x33}}, 0, 0, 2},
        {"completion to come", {3, {0x02, 0x33}}, 1, 0, 3},
        {"error", {5, {0x03, 0x33}}, 0, static_cast<uint32_t>(-1), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Inside interrupt dispatch the routine has to poll the controller itself. The queued
        // answer becomes pending when the command is written.
        in_dispatch = 1;
        // With this flag set the acknowledge is not the end: the call still returns 0, but the
        // kind stays 3 instead of becoming 2.
        poke(SECOND_RESPONSE_FLAGS + 4 * 0x09, c.second_response);
        on_command.push_back(c.answer);
        EXPECT_EQ(run(TRANSMIT, {0x09, 0, BUFFER, 0}), c.result);
        EXPECT_EQ(peek_byte(COMPLETION_KIND), c.kind);
        EXPECT_EQ(bytes(BUFFER, 3), (std::vector<uint8_t>{c.answer.response[0], 0x33, 0}));
        EXPECT_EQ(peek(TIMEOUT_NAME), TRANSMISSION_NAME);
    }
}

TEST_F(TransmissionTest, AnswerBeforeTheLoopSkipsIt)
{
    // Delivers completion during the frame sync that arms the time-out, after the kind was
    // cleared. Checking the command number keeps the hook quiet during the wait for the previous
    // command.
    on_frame_sync = [this](CPUState&) {
        if (peek_byte(LAST_COMMAND) == 0x09 && peek_byte(COMPLETION_KIND) == 0)
            poke_byte(COMPLETION_KIND, KIND_COMPLETE);
    };
    poke_byte(LAST_COMMAND, 0);
    EXPECT_EQ(run(TRANSMIT, {0x09, 0, 0, 0}), 0u);
    EXPECT_EQ(count(FRAME_SYNC), 3u);  // the previous command's wait: arm and one pass; the arm
}

TEST_F(TransmissionTest, TimeOutPrintsAlwaysFlushesAndLeavesTheBuffer)
{
    // No answer is queued, so the wait runs out. The message must appear even at trace level 0.
    poke(TRACE_LEVEL, 0);
    poke(BUFFER, 0x12345678);
    EXPECT_EQ(run(TRANSMIT, {0x09, 0, BUFFER, 0}), 0xFFFFFFFFu);
    ASSERT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], TRANSMISSION_NAME);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[2], COMMAND_TEXT + 16 * 9);
    // The flush leaves kind 2 (complete), so the next command does not wait for the one that timed
    // out.
    EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
    EXPECT_EQ(peek(BUFFER), 0x12345678u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
