/*
 * Checks the routines that answer questions about a port: status, multitap, items, actuators and
 * data blocks, plus the wrappers that forward a command to a port's record. The fixture builds
 * port 1's record with pointers to small tables, and each test fills in the contents it needs.
 * Most queries find their record through the function address stored in a slot, which here leads
 * to a stub; the multitap check works the record out itself. Arguments go in through a0 to a2 and
 * the answer comes back in v0.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t LOOKUP_STUB = 0x80090420;
constexpr uint32_t RECEIVE_1 = 0x80090500;
constexpr uint32_t ID_TABLE = 0x80090600;
constexpr uint32_t ACT_TABLE = 0x80090640;
constexpr uint32_t BLOCK_TABLE = 0x80090680;
constexpr uint32_t BLOCK_DATA = 0x800906C0;

class PortQueriesTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        // The routines call the lookup through this slot, so it must hold the stub's address
        // before a query runs.
        poke(SLOT_PORT_RECORD, LOOKUP_STUB);
        // The library's lookup: bits 4-7 of the port number choose the record.
        stub(LOOKUP_STUB, effect([](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A0] & 0xF0) ? PORT_2 : PORT_1; }));
        // Field n jumps to entry n - 1, and the entries lie 0xC bytes apart: field 3 goes to
        // ACTUATOR_BYTE_0 + 0x18 and loads byte 2.
        text_words(ACTUATOR_JUMP_TABLE, {ACTUATOR_BYTE_0, ACTUATOR_BYTE_0 + 0xC, ACTUATOR_BYTE_0 + 0x18,
                                         ACTUATOR_BYTE_0 + 0x24, ACTUATOR_BYTE_0 + 0x30});
        // The status query compares this word with the record's own address, so a normal record
        // has to point to itself.
        poke(PORT_1 + REC_SELF, PORT_1);
        poke(PORT_1 + REC_RECEIVE, RECEIVE_1);
        poke(PORT_1 + REC_ID_TABLE, ID_TABLE);
        poke(PORT_1 + REC_ACT_TABLE, ACT_TABLE);
        poke(PORT_1 + REC_BLOCK_TABLE, BLOCK_TABLE);
    }

    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. The
    // stack pointer check catches a frame that was not released.
    uint32_t run(uint32_t entry, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

// ---- status ----

struct StatusCase {
    // The word in commands holds the pending and taken commands in its upper half; a row with just
    // the lower half set still counts as settled.
    uint32_t commands, self, flag, receive0, status, expected;
};

TEST_F(PortQueriesTest, StatusIsMappedWhileThePortIsNotSettled)
{
    constexpr uint32_t OTHER = 0x12345678;
    // While the port is unsettled, 2 and 3 are reported as 1, and 6 as 4; 0, 1, 4 and 7 pass
    // through. The self word and the flag matter together: a wrong address with the flag clear, or
    // the flag with a correct address, leaves 6 or 2 unchanged.
    const StatusCase cases[] = {
        // settled: as stored
        {0, PORT_1, 1, 0, 2, 2},
        {0x0000FFFF, PORT_1, 0, 0, 3, 3},
        {0, PORT_1, 0, 0, 6, 6},
        {0, OTHER, 0, 0, 6, 6},
        // a pending or taken command
        {0x00010000, PORT_1, 0, 0, 2, 1},
        {0x01000000, PORT_1, 0, 0, 3, 1},
        {0x00450000, PORT_1, 0, 0, 6, 4},
        {0x00450000, PORT_1, 0, 0, 4, 4},
        {0x00450000, PORT_1, 0, 0, 0, 0},
        {0x00450000, PORT_1, 0, 0, 7, 7},
        // the own-address word elsewhere and the flag set
        {0, OTHER, 1, 0, 6, 4},
        // the last exchange failed
        {0, PORT_1, 0, 0xFF, 2, 1},
        {0, PORT_1, 0, 0xFF, 6, 4},
        {0, PORT_1, 0, 0xFF, 1, 1},
    };
    for (const StatusCase& s : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << s.commands << " " << s.self << " " << s.flag << " "
                                        << s.receive0 << " " << s.status);
        poke(PORT_1 + REC_COMMANDS, s.commands);
        poke(PORT_1 + REC_SELF, s.self);
        poke_byte(PORT_1 + REC_STATUS_FLAG, s.flag);
        poke_byte(RECEIVE_1, s.receive0);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, s.status);
        // Taken after the inputs are written, so that the comparison sees just the query's own
        // writes. The 32 bytes below the stack top are its frame.
        snapshot_ram();
        EXPECT_EQ(run(PORT_STATUS, 0x00), s.expected);
        expect_only_changed({{STACK - 32, 32}});
    }
}

TEST_F(PortQueriesTest, StatusOfPortTwoUsesItsOwnRecord)
{
    poke(PORT_2 + REC_SELF, PORT_2);
    poke(PORT_2 + REC_RECEIVE, RECEIVE_1 + 0x40);
    poke_byte(PORT_2 + REC_CONFIG_STATUS, 6);
    // Port 1 gets a different status, so reading the wrong record would give 2 instead of 6.
    poke_byte(PORT_1 + REC_CONFIG_STATUS, 2);
    EXPECT_EQ(run(PORT_STATUS, 0x10), 6u);
    EXPECT_EQ(calls_to(LOOKUP_STUB)[0].a[0], 0x10u);
}

// ---- multitap ----

TEST_F(PortQueriesTest, MultitapNeedsTheRequestWordAndKind8)
{
    struct Case {
        uint32_t request, port, kind1, kind2, expected;
    };
    // The rows with port 0x10 give the two records different kinds, which shows that the answer
    // follows the selected record. A request word of 0 gives 0 even when both kinds are 8.
    for (const Case& c : {Case{0, 0x00, 8, 8, 0}, Case{1, 0x00, 8, 4, 1}, Case{1, 0x10, 8, 4, 0},
                          Case{1, 0x10, 4, 8, 1}, Case{0xFF00, 0x00, 7, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << c.request << " " << c.port);
        poke(MULTITAP_REQUEST, c.request);
        poke_byte(PORT_1 + REC_KIND, c.kind1);
        poke_byte(PORT_2 + REC_KIND, c.kind2);
        EXPECT_EQ(run(MULTITAP_CHECK, c.port), c.expected);
    }
    // The calls are not cleared between rows, so this covers the whole loop: the record address is
    // computed without the lookup.
    EXPECT_EQ(count(LOOKUP_STUB), 0u);
}

TEST_F(PortQueriesTest, MultitapIndexesByThePortNumberShiftedRightByFour)
{
    // 0x20 is outside the contract: the record after port 2's.
    poke(MULTITAP_REQUEST, 1);
    // 0x20 >> 4 is 2, which selects the third record position. The lookup stub would have chosen
    // PORT_2 for the same number.
    poke_byte(PORT_2 + PORT_RECORD_SIZE + REC_KIND, 8);
    EXPECT_EQ(run(MULTITAP_CHECK, 0x20), 1u);
}

// ---- items ----

TEST_F(PortQueriesTest, ItemQueryAnswersEachItem)
{
    poke_byte(PORT_1 + REC_KIND, 7);
    poke_half(PORT_1 + REC_ID_CURRENT, 0xBEEF);
    poke_byte(PORT_1 + REC_ID_INDEX, 2);
    poke_byte(PORT_1 + REC_ID_COUNT, 3);
    poke(PORT_1 + REC_FAILURES, 0x11223344);
    // The identifiers are halfwords, low half first: index 0 is 0x1234, index 1 is 0x8001 and
    // index 2 is 0x9ABC.
    poke_words(ID_TABLE, {0x80011234, 0x00009ABC});
    struct Case {
        uint32_t item, index, expected;
    };
    // For item 4, index 0xFFFFFFFF asks for the count, while index 3 equals the count and gives 0.
    // Halfwords with the top bit set, such as 0xBEEF, come back without sign extension. Unknown
    // item numbers give 0.
    const Case cases[] = {
        {1, 0, 7},      {2, 0, 0xBEEF},     {3, 0, 2},          {4, 0xFFFFFFFF, 3}, {4, 0, 0x1234},
        {4, 1, 0x8001}, {4, 2, 0x9ABC},     {4, 3, 0},          {4, 0x7FFFFFFF, 0}, {100, 0, 0x11223344},
        {0, 0, 0},      {5, 0, 0},          {99, 0, 0},         {101, 0, 0},        {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.index);
        EXPECT_EQ(run(ITEM_QUERY, 0x00, c.item, c.index), c.expected);
    }
}

// ---- actuators ----

TEST_F(PortQueriesTest, ActuatorQueryReadsBytesThroughTheJumpTable)
{
    poke_byte(PORT_1 + REC_ACT_COUNT, 2);
    for (uint32_t i = 0; i < 10; ++i)
        poke_byte(ACT_TABLE + i, 0xA0 + i);
    struct Case {
        uint32_t index, field, expected;
    };
    // Entries are five bytes long and field f reads byte f - 1, so index 1, field 3 is byte 5 + 2
    // and gives 0xA7. Both negative indexes give the count; an index equal to the count, or a
    // field outside 1 to 5, gives 0.
    const Case cases[] = {
        {0xFFFFFFFF, 0, 2}, {0xFFFFFFFF, 9, 2}, {0, 1, 0xA0}, {0, 5, 0xA4}, {1, 1, 0xA5}, {1, 3, 0xA7},
        {1, 5, 0xA9},       {0, 0, 0},          {0, 6, 0},    {2, 1, 0},    {0x80000000, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.field);
        EXPECT_EQ(run(ACTUATOR_QUERY, 0x00, c.index, c.field), c.expected);
    }
}

// Changing an entry must change the result: a jump target fixed in advance would still load byte 0
// and give 0x11.
TEST_F(PortQueriesTest, TheJumpTableIsReadWhenTheQueryRuns)
{
    poke_byte(PORT_1 + REC_ACT_COUNT, 1);
    poke_words(ACT_TABLE, {0x44332211, 0x55});
    poke(ACTUATOR_JUMP_TABLE, ACTUATOR_BYTE_0 + 0x30);  // field 1 now loads byte 4
    EXPECT_EQ(run(ACTUATOR_QUERY, 0x00, 0, 1), 0x55u);
}

TEST_F(PortQueriesTest, AnInteriorEntryLoadsFromTheEntryInV1)
{
    poke_words(ACT_TABLE, {0x44332211, 0x55});
    // The entry as a jump leaves it: a frame of the body's and v1 = the entry.
    ctx.gpr[psx::SP] = STACK - 32;
    // The shared exit reloads the return address from offset 24 of the 32-byte frame, so STOP must
    // be there for the run to end and the stack pointer to return to STACK.
    poke(STACK - 32 + 24, STOP);
    ctx.gpr[psx::V1] = ACT_TABLE;
    ASSERT_EQ(resume(ACTUATOR_BYTE_0 + 0x18), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x33u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_last_fn_entry, ACTUATOR_BYTE_0 + 0x18);
}

// ---- data blocks ----

TEST_F(PortQueriesTest, DataBlockQueryAnswersCountsLengthsAndBytes)
{
    poke_byte(PORT_1 + REC_BLOCK_COUNT, 2);
    // Each block entry is a length word followed by a data address, so block 0 has three bytes and
    // block 1 is empty.
    poke_words(BLOCK_TABLE, {3, BLOCK_DATA, 0, BLOCK_DATA + 8});
    poke_words(BLOCK_DATA, {0x00CCBBAA});
    struct Case {
        uint32_t block, byte, expected;
    };
    // A block of 0xFFFFFFFF asks for the number of blocks and a byte of 0xFFFFFFFF for a block's
    // length. Byte 3 of block 0 is past its length of 3 and gives 0, as does block 2.
    const Case cases[] = {
        {0xFFFFFFFF, 5, 2}, {0, 0xFFFFFFFF, 3}, {0, 0, 0xAA}, {0, 2, 0xCC}, {0, 3, 0},
        {1, 0xFFFFFFFF, 0}, {1, 0, 0},          {2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << " " << c.byte);
        EXPECT_EQ(run(DATA_BLOCK_QUERY, 0x00, c.block, c.byte), c.expected);
    }
}

// ---- per-port commands ----

TEST_F(PortQueriesTest, PerPortCommandsForwardTheRecordAndArguments)
{
    struct Case {
        uint32_t entry, target, a1, a2, port, want_a1, want_a2;
        bool checks_a2;
    };
    // The mode request passes just the low byte of its arguments, 0x1234 becoming 0x34, whereas
    // the actuator values call keeps 0x102 whole. The map row leaves a2 unchecked.
    const Case cases[] = {
        {PORT_ACTUATOR_MAP, SET_ACTUATOR_MAP, 0x8007BBF8, 0, 0x10, 0x8007BBF8, 0, false},
        {PORT_MODE_REQUEST, MODE_REQUEST, 0x1234, 0xFF03, 0x00, 0x34, 0x03, true},
        {PORT_ACTUATOR_VALUES, SET_ACTUATOR_VALUES, 0x80090700, 0x102, 0x10, 0x80090700, 0x102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        calls.clear();
        stub_result(c.target, 0x77);
        // s0 and s1 belong to the caller under the MIPS calling convention, so the wrapper must
        // restore them if it uses them.
        ctx.gpr[psx::S0] = 0x5050;
        ctx.gpr[psx::S1] = 0x5151;
        EXPECT_EQ(run(c.entry, c.port, c.a1, c.a2), 0x77u);
        // Has to be fatal, because the next line takes the first recorded call and would index an
        // empty list.
        ASSERT_EQ(count(c.target), 1u);
        const Call t = calls_to(c.target)[0];
        EXPECT_EQ(t.a[0], c.port ? PORT_2 : PORT_1);
        EXPECT_EQ(t.a[1], c.want_a1);
        if (c.checks_a2) {
            EXPECT_EQ(t.a[2], c.want_a2);
        }
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
        EXPECT_EQ(ctx.gpr[psx::S1], 0x5151u);
    }
}

} // namespace
