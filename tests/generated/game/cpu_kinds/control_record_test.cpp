/*
 * Checks three small routines of the computer side: two that reset parts of the control record,
 * and a menu request that depends on the match byte and the pads. The record is filled with a
 * non-zero pattern first, so both cleared and preserved bytes can be told apart.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class ControlRecordTest : public CpuKindsTest {};

TEST_F(ControlRecordTest, ClearsOnlyThePerCommandFields)
{
    fill_record();
    snapshot_ram();
    run(CLEAR_COMMAND_FIELDS, RECORD);
    for (uint32_t off = 0x2E; off < 0x32; ++off)
        EXPECT_EQ(peek_byte(RECORD + off), 0u) << off;
    for (uint32_t off = 0x34; off < 0x44; off += 4)
        EXPECT_EQ(peek(RECORD + off), 0u) << off;
    // The bytes at +0x32 and +0x33 lie between the two cleared ranges and must keep their pattern.
    expect_only_changed({{RECORD + 0x2E, 4}, {RECORD + 0x34, 16}});
}

TEST_F(ControlRecordTest, IdleResetClearsTheWaitBytesAndSetsTen)
{
    fill_record();
    const uint32_t pads = peek(RECORD + 4), command = peek(RECORD + 8), fields = peek(RECORD + 0x30);
    snapshot_ram();
    EXPECT_EQ(run(IDLE_RESET, RECORD), 10u);
    EXPECT_EQ(peek_byte(RECORD + 1), 0u);
    EXPECT_EQ(peek_byte(RECORD + 2), 0u);
    EXPECT_EQ(peek_byte(RECORD + 3), 0u);
    EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
    EXPECT_EQ(peek(RECORD + 4), pads);
    EXPECT_EQ(peek(RECORD + 8), command);
    EXPECT_EQ(peek(RECORD + 0x30), fields);
    expect_only_changed({{RECORD + 1, 3}, {RECORD + 0x1B, 1}});
}

TEST_F(ControlRecordTest, MenuRequestReadsThePadsOnlyWhenTheMatchByteIsOne)
{
    struct Case {
        uint32_t match_byte, pads, result;
        size_t reads;
    };
    // The match byte is compared as a whole word, so 0x101 is refused. Of the pads, bit 0x0100
    // decides; 0x01000000 does not count.
    const Case cases[] = {
        {0, 0x0100, 0, 0},          {2, 0x0100, 0, 0},      {1, 0x0100, 1, 1}, {1, 0x0000, 0, 1},
        {1, 0x01000000, 0, 1},      {1, 0xFFFF, 1, 1},      {0x101, 0x0100, 0, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        stub_result(MATCH_BYTE_GET, c.match_byte);
        stub_result(READ_PADS, c.pads);
        // s0 and s1 belong to the caller under the MIPS convention, so the routine must restore
        // them.
        ctx.gpr[psx::S0] = 0x5150;
        ctx.gpr[psx::S1] = 0x5151;
        snapshot_ram();
        EXPECT_EQ(run(MENU_REQUEST, STATE_RECORD), c.result) << c.match_byte << " " << c.pads;
        ASSERT_EQ(count(READ_PADS), c.reads);
        if (c.reads) {
            EXPECT_EQ(calls_to(READ_PADS)[0].a[0], STATE_RECORD);
        }
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5150u);
        EXPECT_EQ(ctx.gpr[psx::S1], 0x5151u);
        expect_only_changed({{STACK - 32, 32}});
    }
}

} // namespace
