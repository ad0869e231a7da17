/*
 * Checks how one instruction is dispatched and how long it is. The interpreter uses the opcode to
 * pick a case, the case calls a handler, and the status tells the caller whether to go on, yield
 * or accept a jump. The length routine reads a second table, and the two stepping routines build
 * on it. The opcodes are the synthetic ones planted by the rig, so opcode k below 50 reaches case
 * entry k.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t SCRIPT = 0x80100000, OBJ = 0x80101000, NEW_PTR = 0x80102340;

class InterpreterTest : public ScriptsTest {};

TEST_F(InterpreterTest, EachCaseCallsItsHandlerAndDecidesTheStatus)
{
    for (const CaseEntry& c : case_entries())
        if (c.handler != 0)
            stub(c.handler, {{}, {NEW_PTR}, {}, false});  // every handler leaves a pointer in v0
    for (uint32_t op = 0; op < 50; ++op) {
        const CaseEntry& c = case_entries()[op];
        write_script(SCRIPT, {{op, 0x12, 0x3456}});
        poke(OBJ + OBJ_SCRIPT_PTR, SCRIPT);
        calls.clear();
        snapshot_ram();
        const uint32_t status = run(INTERPRET, {SCRIPT, OBJ});
        // Two handlers have their v0 stored as the new script pointer. They differ in status:
        // GO_BACK reports a jump, while 0x8002E630 (opcode 40) gives 0, like a plain case.
        const bool stores = c.handler == GO_BACK || c.handler == 0x8002E630;
        EXPECT_EQ(status, c.handler == YIELD ? STATUS_YIELD : c.handler == GO_BACK ? STATUS_JUMPED : 0u)
            << std::hex << c.entry;
        EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), stores ? NEW_PTR : SCRIPT) << std::hex << c.entry;
        if (c.handler == 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u) << std::hex << c.entry;
            EXPECT_EQ(calls[0].address, c.handler);
            EXPECT_EQ(calls[0].a[0], SCRIPT);
            EXPECT_EQ(calls[0].a[1], OBJ);
        }
        expect_only_changed({{STACK - 32, 32}, {OBJ + OBJ_SCRIPT_PTR, 4}});
    }
}

TEST_F(InterpreterTest, OpcodesOutsideTheCasesDoNothingAndKeepTheSavedRegisters)
{
    // S0 and S1 belong to the caller under the MIPS calling convention, so they must come back
    // unchanged.
    ctx.gpr[psx::S0] = 0x11;
    ctx.gpr[psx::S1] = 0x22;
    write_script(SCRIPT, {{OP_NONE}});
    snapshot_ram();
    EXPECT_EQ(run(INTERPRET, {SCRIPT, OBJ}), 0u);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x11u);
    EXPECT_EQ(ctx.gpr[psx::S1], 0x22u);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 32, 32}});
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(InterpreterTest, LengthByTheTableOfTheLowByte)
{
    struct Case {
        // Just the low byte selects the length: 0x1FF is looked up as 0xFF and gives 4, 0xFFFFFF50
        // as 0x50 and gives 16.
        uint32_t a0, length;
    } cases[] = {{0x00, 4}, {0x41, 8}, {0x5F, 16}, {0x1FF, 4}, {0x140, 8}, {0xFFFFFF50, 16}};
    for (const Case& c : cases) {
        snapshot_ram();
        EXPECT_EQ(run(INSTRUCTION_LENGTH, {c.a0}), c.length) << std::hex << c.a0;
        expect_only_changed({{STACK - 24, 24}});
    }
}

TEST_F(InterpreterTest, AnUnknownLengthShowsTheFatalScreen)
{
    stub(FATAL_SCREEN, {{}, {0x77}, {}, false});  // should it come back, the length is 0
    ctx.gpr[psx::S0] = 0x55;
    EXPECT_EQ(run(INSTRUCTION_LENGTH, {OP_BAD_LENGTH}), 0u);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls[0].a[0], LENGTH_MESSAGE);
    EXPECT_EQ(calls[0].a[1], 0u);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x55u);
}

TEST_F(InterpreterTest, StepsUseTheLengthOfTheInstructionAtTheAddress)
{
    write_script(SCRIPT, {{OP_FRAME}, {OP_LONG8}, {OP_LONG16}});
    struct Case {
        // Both directions use the length of the instruction at the given address. Stepping back
        // from SCRIPT + 12, where a 16-byte instruction starts, therefore gives SCRIPT - 4, not
        // the start of the preceding one at SCRIPT + 4.
        uint32_t entry, at, result;
    } cases[] = {
        {NEXT_INSTRUCTION, SCRIPT, SCRIPT + 4},          {NEXT_INSTRUCTION, SCRIPT + 4, SCRIPT + 12},
        {NEXT_INSTRUCTION, SCRIPT + 12, SCRIPT + 28},    {PREVIOUS_INSTRUCTION, SCRIPT + 4, SCRIPT - 4},
        {PREVIOUS_INSTRUCTION, SCRIPT + 12, SCRIPT - 4}, {PREVIOUS_INSTRUCTION, SCRIPT, SCRIPT - 4},
    };
    for (const Case& c : cases) {
        ctx.gpr[psx::S0] = 0x99;
        EXPECT_EQ(run(c.entry, {c.at}), c.result) << std::hex << c.entry << " " << c.at;
        EXPECT_EQ(ctx.gpr[psx::S0], 0x99u);
    }
}

} // namespace
