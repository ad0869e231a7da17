/*
 * Feeds the CD interrupt handler one pending cause at a time and checks the kinds, response areas,
 * status words and register writes it leaves. The handler reads the cause, fetches the response,
 * acknowledges it and then branches on the cause to record a kind. Its result tells the caller
 * which side has news: 2 for completion, 4 for ready, 6 for both, 1 for an acknowledge with more
 * to come, and 0 for none. The last status is kept between runs, and lid openings are counted by
 * comparing with it.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

class InterruptHandlerTest : public CdLibraryTest {};

TEST_F(InterruptHandlerTest, NoPendingCauseReturnsZeroWithoutAcknowledge)
{
    set_kinds(2, 0, 0);
    snapshot_ram();
    EXPECT_EQ(run(HANDLER), 0u);
    EXPECT_EQ(writes_to(CD_REG0), std::vector<uint32_t>{1});
    EXPECT_TRUE(writes_to(CD_REG3).empty());
    EXPECT_EQ(acknowledged(), 0u);
    // Apart from the handler's own 48-byte stack frame no RAM may change, so a call with nothing
    // pending leaves the library's state alone.
    expect_only_changed({{STACK - 48, 48}});
}

// One cause with its response and what the handler must leave behind; the flags are those of the
// command last issued.
struct CaseRow {
    const char* name;
    uint8_t cause;
    std::vector<uint8_t> response;
    uint32_t second_response;  // flag word of the last command
    uint32_t status_flag;
    uint32_t result;
    uint8_t completion, ready, data_end;  // kinds after (0xFF: unchanged from 0xEE)
    uint32_t area;                        // where the response lands (0: none)
};

TEST_F(InterruptHandlerTest, CasesRecordKindsAndResponses)
{
    // In acknowledge and complete, status bit 0x01 or 0x04 turns the kind into 5, but an
    // acknowledge whose command has no status flag is not tested: 0x11 stays 2. Data ready becomes
    // 5 only if a second byte came with the error bit.
    const CaseRow rows[] = {
        {"ack, one response", 3, {0x02, 0x11}, 0, 1, 2, 2, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"ack, second to come", 3, {0x02}, 1, 1, 1, 3, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"ack with error bit", 3, {0x03}, 1, 1, 2, 5, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"ack without status", 3, {0x11}, 0, 0, 2, 2, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"complete", 2, {0x02, 1, 2}, 0, 1, 2, 2, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"complete, seek error", 2, {0x06}, 0, 1, 2, 5, 0xEE, 0xEE, COMPLETION_RESPONSE},
        {"data ready", 1, {0x22, 9}, 0, 1, 4, 0xEE, 1, 0xEE, READY_RESPONSE},
        {"data ready, error, two bytes", 1, {0x23, 9}, 0, 1, 4, 0xEE, 5, 0xEE, READY_RESPONSE},
        {"data ready, error, one byte", 1, {0x23}, 0, 1, 4, 0xEE, 1, 0xEE, READY_RESPONSE},
        {"data end", 4, {0x80, 7, 7}, 0, 1, 4, 0xEE, 4, 4, DATA_END_RESPONSE},
        {"error", 5, {0x00, 0x40}, 0, 1, 6, 5, 5, 0xEE, COMPLETION_RESPONSE},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        poke_byte(LAST_COMMAND, 9);
        // The flag tables have one word per command, so command 9 is at offset 36.
        poke(SECOND_RESPONSE_FLAGS + 36, row.second_response);
        poke(STATUS_FLAGS + 36, row.status_flag);
        poke(LAST_STATUS, 0x77);
        // 0xEE is no real kind, so a byte that the handler did not write stands out.
        set_kinds(0xEE, 0xEE, 0xEE);
        pending.push_back({row.cause, row.response});
        EXPECT_EQ(run(HANDLER), row.result);
        EXPECT_EQ(peek_byte(COMPLETION_KIND), row.completion);
        EXPECT_EQ(peek_byte(READY_KIND), row.ready);
        EXPECT_EQ(peek_byte(DATA_END_KIND), row.data_end);
        std::vector<uint8_t> expected = row.response;
        expected.resize(8, 0);
        EXPECT_EQ(bytes(row.area, 8), expected);
        // Data end and error are also copied to the ready area, for a caller that is waiting for
        // data.
        if (row.cause == 4 || row.cause == 5) {
            EXPECT_EQ(bytes(READY_RESPONSE, 8), expected);
        }
        // The old 0x77 survives only when an acknowledge belongs to a command without the status
        // flag.
        EXPECT_EQ(peek(LAST_STATUS), row.status_flag || row.cause != 3 ? row.response[0] : 0x77u);
        EXPECT_EQ(acknowledged(), 1u);
    }
}

TEST_F(InterruptHandlerTest, ShortResponseIsZeroFilledAndAcknowledgeWritesIndexFlagsEnable)
{
    poke_words(COMPLETION_RESPONSE, {0xFFFFFFFF, 0xFFFFFFFF});
    pending.push_back({2, {0x02, 0xAB, 0xCD}});
    EXPECT_EQ(run(HANDLER), 2u);
    EXPECT_EQ(bytes(COMPLETION_RESPONSE, 8), (std::vector<uint8_t>{0x02, 0xAB, 0xCD, 0, 0, 0, 0, 0}));
    EXPECT_EQ(writes_to(CD_REG3), std::vector<uint32_t>{7});
    EXPECT_EQ(writes_to(CD_REG2), std::vector<uint32_t>{7});
    EXPECT_EQ(peek(LAST_STATUS_2), 0xABu);
}

TEST_F(InterruptHandlerTest, AtMostEightResponseBytesAreRead)
{
    // Ten bytes are offered; the last two must stay unread, as the area holds eight.
    pending.push_back({2, {2, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    EXPECT_EQ(run(HANDLER), 2u);
    EXPECT_EQ(bytes(COMPLETION_RESPONSE, 8), (std::vector<uint8_t>{2, 1, 2, 3, 4, 5, 6, 7}));
    size_t reads = 0;
    for (const IoAccess& a : io)
        reads += !a.write && a.address == CD_REG1;
    EXPECT_EQ(reads, 8u);
}

TEST_F(InterruptHandlerTest, DataReadyLeavesIndexZeroAndClearsRequest)
{
    pending.push_back({1, {0x22}});
    EXPECT_EQ(run(HANDLER), 4u);
    // Index 1 for the cause, index 1 again for the acknowledge, then 0, where the final write of 0
    // to register 3 clears the request.
    EXPECT_EQ(writes_to(CD_REG0), (std::vector<uint32_t>{1, 1, 0}));
    EXPECT_EQ(writes_to(CD_REG3), (std::vector<uint32_t>{7, 0}));
}

TEST_F(InterruptHandlerTest, CauseIsTakenWhenTwoReadsAgree)
{
    // The first two reads give 3 and 2, so the 3 is dropped and reading goes on until 2 repeats.
    cause_reads = {3, 2, 2, 2};
    pending.push_back({2, {0x02}});
    EXPECT_EQ(run(HANDLER), 2u);
    EXPECT_EQ(peek_byte(COMPLETION_KIND), 2u);
}

TEST_F(InterruptHandlerTest, LidCountRisesOnEachClearToSetEdge)
{
    // Bit 0x10 is the open lid. It is set, stays set, clears, is set again and clears, so only the
    // first and fourth status raise the count.
    const uint8_t statuses[] = {0x10, 0x10, 0x02, 0x12, 0x00};
    const uint32_t counts[] = {1, 1, 1, 2, 2};
    poke(LID_OPEN_COUNT, 0);
    poke(LAST_STATUS, 0);
    // There is no SetUp between the runs, because each edge depends on the status the run before
    // left.
    for (int i = 0; i < 5; ++i) {
        pending.push_back({2, {statuses[i]}});
        run(HANDLER);
        EXPECT_EQ(peek(LID_OPEN_COUNT), counts[i]) << i;
    }
}

TEST_F(InterruptHandlerTest, ErrorTracePrintsByLevel)
{
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        SetUp();
        poke(TRACE_LEVEL, static_cast<uint32_t>(level));
        poke_byte(LAST_COMMAND, 6);
        pending.push_back({5, {0x01, 0x80}});
        EXPECT_EQ(run(HANDLER), 6u);
        if (level == 0) {
            EXPECT_EQ(count(BIOS_PRINT_TEXT) + count(BIOS_PRINTF), 0u);
        } else {
            ASSERT_EQ(count(BIOS_PRINTF), 1u);
            EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], ERROR_TEXT);
            const Call p = calls_to(BIOS_PRINTF)[0];
            EXPECT_EQ(p.a[0], ERROR_FORMAT);
            EXPECT_EQ(p.a[1], COMMAND_TEXT + 16 * 6);
            EXPECT_EQ(p.a[2], 1u);
            EXPECT_EQ(p.a[3], 0x80u);
        }
    }
}

TEST_F(InterruptHandlerTest, UnexpectedCausePrintsAlwaysAndChangesNoKind)
{
    poke(TRACE_LEVEL, 0);
    set_kinds(2, 0, 0);
    pending.push_back({7, {0x02}});
    EXPECT_EQ(run(HANDLER), 0u);
    ASSERT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], UNEXPECTED_TEXT);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[0], UNEXPECTED_FORMAT);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], 7u);
    EXPECT_EQ(peek_byte(COMPLETION_KIND), 2u);
    // The status is stored even though the cause is not a known one.
    EXPECT_EQ(peek(LAST_STATUS), 2u);
    EXPECT_EQ(acknowledged(), 1u);
}

// The handler branches through a table in game memory, indexed by cause minus 1, so offset 4 is
// the entry for cause 2.
TEST_F(InterruptHandlerTest, CaseTargetsComeFromTheGameTable)
{
    // Cause 2 sent to the error case by the table.
    poke(CAUSE_JUMP_TABLE + 4, CASE_ERROR);
    pending.push_back({2, {0x02}});
    // The result of the error case, reached with a cause of 2.
    EXPECT_EQ(run(HANDLER), 6u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
