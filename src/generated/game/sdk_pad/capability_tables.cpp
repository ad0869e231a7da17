// The capability tables: identifiers (0x4C), 5-byte actuator entries (0x46) and data blocks
// (0x47, then 0x4B while a block continues) read into a buffer laid out as three tables. The
// layout installs its own builder and parser in the port record.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t STEP_ENTER = 1, STEP_IDENTIFIERS = 2, STEP_ACTUATORS = 3, STEP_BLOCKS = 4, STEP_LEAVE = 0xFE;
constexpr uint32_t STATUS_READING = 4, STATUS_COMPLETE = 6;
constexpr uint32_t FIRST_REPLY_BYTES = 3, CONTINUATION_BYTES = 6;
constexpr int16_t FIRST_REPLY_DATA = 5, CONTINUATION_DATA = 2;

} // namespace

// a0 = record, a1 = buffer: 1 laid out and started, 0 refused. Frame 32: s0 = record, s1 = buffer.

//@psx routine sdk_pad::lay_out_tables 0x80070180:0xD4
//@psx game 0x80070180 sdk_pad::lay_out_tables
//@psx game-resume 0x8007019C sdk_pad::lay_out_tables
//@psx game-resume 0x800701AC sdk_pad::lay_out_tables
//@psx game-resume 0x800701C0 sdk_pad::lay_out_tables
//@psx game-resume 0x800701C8 sdk_pad::lay_out_tables
//@psx game-resume 0x800701D0 sdk_pad::lay_out_tables
//@psx game-resume 0x80070240 sdk_pad::lay_out_tables
void lay_out_tables(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LAY_OUT_TABLES)
    // frame; no buffer -> 0
    PSX_BLOCK(ctx, 0x80070180, 7) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), RA, SP, 24))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, S1, reg(ctx, A1), mask(S1, A1));
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80070240, 0x8007019C);
    }
    // tables already laid out -> 0
    PSX_RESUME(0x8007019C)
    PSX_BLOCK(ctx, 0x8007019C, 4) {
        if (!lw(ctx, here(), V0, S0, REC_ACT_TABLE))
            PSX_LEAVE();
        const bool laid_out = reg(ctx, V0) != 0;
        steps(ctx, 2);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, laid_out, 0x80070240, 0x800701AC);
    }
    // slot 7 (a0 = record, a1 = buffer)
    PSX_RESUME(0x800701AC)
    PSX_BLOCK(ctx, 0x800701AC, 5) {
        if (!load_global(ctx, V0, SLOT_READY))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1), mask(A1, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x800701C0);
    }
    // beqz v0 -> lay out; li v0, 4
    PSX_RESUME(0x800701C0)
    PSX_BLOCK(ctx, 0x800701C0, 2) {
        const bool ready = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, STATUS_READING);
        PSX_BRANCH(ctx, ready, 0x800701D0, 0x800701C8);
    }
    // not ready: 0
    PSX_RESUME(0x800701C8)
    PSX_BLOCK(ctx, 0x800701C8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80070240);
    }
    // status 4; step 1; builder; parser; TA; item 0; TB; TC; 1
    PSX_RESUME(0x800701D0)
    PSX_BLOCK(ctx, 0x800701D0, 28) {
        sb(ctx, here(), V0, S0, REC_CONFIG_STATUS);
        li(ctx, V0, STEP_ENTER);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        lui(ctx, V0, TABLE_BUILDER);
        li(ctx, V0, TABLE_BUILDER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_BUILDER))
            PSX_LEAVE();
        lui(ctx, V0, TABLE_PARSER);
        li(ctx, V0, TABLE_PARSER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_PARSER))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S1) + 3, mask(V0, S1));
        li(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 2), mask(V0));
        li(ctx, V0, reg(ctx, V0) << 2, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_ID_TABLE))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, S0, REC_CONFIG_ITEM);
        lb(ctx, V1, S0, REC_ID_COUNT, false);
        li(ctx, V1, reg(ctx, V1) + 1, mask(V1));
        li(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V1)) >> 1), mask(V1));
        li(ctx, V1, reg(ctx, V1) << 2, mask(V1));
        li(ctx, V1, reg(ctx, V0) + reg(ctx, V1), mask(V1, V0));
        if (!sw(ctx, here(), V1, S0, REC_ACT_TABLE))
            PSX_LEAVE();
        lb(ctx, A0, S0, REC_ACT_COUNT, false);
        li(ctx, A1, reg(ctx, A0) << 2, mask(A1, A0));
        li(ctx, A0, reg(ctx, A1) + reg(ctx, A0), mask(A0, A1));
        li(ctx, A0, reg(ctx, A0) + 3, mask(A0));
        li(ctx, A0, reg(ctx, A0) & 0xFFC, mask(A0));
        li(ctx, A0, reg(ctx, V1) + reg(ctx, A0), mask(A0, V1));
        if (!sw(ctx, here(), A0, S0, REC_BLOCK_TABLE))
            PSX_LEAVE();
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070240);
    }
    PSX_RESUME(0x80070240)
    PSX_BLOCK(ctx, 0x80070240, 5) {
        if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Builder (a0 = record), i = +0x47: step 2 -> 0x4C i; 3 -> 0x46 i; 4 -> 0x47 i when a block
// starts, else 0x4B; other steps nothing. s0 = record.

//@psx routine sdk_pad::table_builder 0x80070254:0xA8
//@psx game 0x80070254 sdk_pad::table_builder
//@psx game-resume 0x8007026C sdk_pad::table_builder
//@psx game-resume 0x80070274 sdk_pad::table_builder
//@psx game-resume 0x8007027C sdk_pad::table_builder
//@psx game-resume 0x80070284 sdk_pad::table_builder
//@psx game-resume 0x80070290 sdk_pad::table_builder
//@psx game-resume 0x80070298 sdk_pad::table_builder
//@psx game-resume 0x800702A4 sdk_pad::table_builder
//@psx game-resume 0x800702AC sdk_pad::table_builder
//@psx game-resume 0x800702B8 sdk_pad::table_builder
//@psx game-resume 0x800702C0 sdk_pad::table_builder
//@psx game-resume 0x800702D0 sdk_pad::table_builder
//@psx game-resume 0x800702DC sdk_pad::table_builder
//@psx game-resume 0x800702E4 sdk_pad::table_builder
//@psx game-resume 0x800702EC sdk_pad::table_builder
void table_builder(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_BUILDER)
    // frame; lbu v1, step; li v0, 3; beq v1, v0 -> 0x46; slti v0, v1, 4
    PSX_BLOCK(ctx, 0x80070254, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        if (!sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        li(ctx, V0, reg(ctx, V1) < 4, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_ACTUATORS, 0x800702AC, 0x8007026C);
    }
    // beqz v0 -> 4 or above; li v0, 2
    PSX_RESUME(0x8007026C)
    PSX_BLOCK(ctx, 0x8007026C, 2) {
        const bool above = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, STEP_IDENTIFIERS);
        PSX_BRANCH(ctx, above, 0x80070284, 0x80070274);
    }
    PSX_RESUME(0x80070274)
    PSX_BLOCK(ctx, 0x80070274, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80070298, 0x8007027C);
    }
    PSX_RESUME(0x8007027C)
    PSX_BLOCK(ctx, 0x8007027C, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800702EC);
    }
    PSX_RESUME(0x80070284)
    PSX_BLOCK(ctx, 0x80070284, 3) {
        li(ctx, V0, STEP_BLOCKS);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800702C0, 0x80070290);
    }
    PSX_RESUME(0x80070290)
    PSX_BLOCK(ctx, 0x80070290, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800702EC);
    }
    PSX_RESUME(0x80070298)
    PSX_BLOCK(ctx, 0x80070298, 3) {
        lb(ctx, A1, S0, REC_CONFIG_ITEM, false);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_4C, 0x800702A4);
    }
    PSX_RESUME(0x800702A4)
    PSX_BLOCK(ctx, 0x800702A4, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800702EC);
    }
    PSX_RESUME(0x800702AC)
    PSX_BLOCK(ctx, 0x800702AC, 3) {
        lb(ctx, A1, S0, REC_CONFIG_ITEM, false);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_46, 0x800702B8);
    }
    PSX_RESUME(0x800702B8)
    PSX_BLOCK(ctx, 0x800702B8, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800702EC);
    }
    // a block continues -> 0x4B
    PSX_RESUME(0x800702C0)
    PSX_BLOCK(ctx, 0x800702C0, 4) {
        lb(ctx, V0, S0, REC_BLOCK_LEFT, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800702E4, 0x800702D0);
    }
    PSX_RESUME(0x800702D0)
    PSX_BLOCK(ctx, 0x800702D0, 3) {
        lb(ctx, A1, S0, REC_CONFIG_ITEM, false);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_47, 0x800702DC);
    }
    PSX_RESUME(0x800702DC)
    PSX_BLOCK(ctx, 0x800702DC, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800702EC);
    }
    PSX_RESUME(0x800702E4)
    PSX_BLOCK(ctx, 0x800702E4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_4B, 0x800702EC);
    }
    PSX_RESUME(0x800702EC)
    PSX_BLOCK(ctx, 0x800702EC, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Parser (a0 = record), i = +0x47: 1 step done, 0 again or the step was set here. Step 2 stores
// identifier i, step 3 actuator entry i, step 4 copies a block's bytes (3 from its first reply,
// 6 from each continuation) through the write position 0x800A0590; after the last block,
// status 6 and step 0xFE. Leaf.
// Step 4: a1 = i, a2 = TC, a3 = entry, v1 = receive buffer, t0 = length, t1 + v0 = data address,
// t2 = next reply byte, t3 = bytes of this reply left, t4 the byte, t5 = write position.

//@psx routine sdk_pad::table_parser 0x800702FC:0x274
//@psx game 0x800702FC sdk_pad::table_parser
//@psx game-resume 0x80070310 sdk_pad::table_parser
//@psx game-resume 0x80070318 sdk_pad::table_parser
//@psx game-resume 0x80070320 sdk_pad::table_parser
//@psx game-resume 0x80070328 sdk_pad::table_parser
//@psx game-resume 0x80070334 sdk_pad::table_parser
//@psx game-resume 0x8007033C sdk_pad::table_parser
//@psx game-resume 0x80070384 sdk_pad::table_parser
//@psx game-resume 0x8007038C sdk_pad::table_parser
//@psx game-resume 0x80070424 sdk_pad::table_parser
//@psx game-resume 0x80070430 sdk_pad::table_parser
//@psx game-resume 0x80070448 sdk_pad::table_parser
//@psx game-resume 0x80070474 sdk_pad::table_parser
//@psx game-resume 0x80070484 sdk_pad::table_parser
//@psx game-resume 0x80070494 sdk_pad::table_parser
//@psx game-resume 0x800704AC sdk_pad::table_parser
//@psx game-resume 0x800704BC sdk_pad::table_parser
//@psx game-resume 0x800704C8 sdk_pad::table_parser
//@psx game-resume 0x800704D4 sdk_pad::table_parser
//@psx game-resume 0x800704E4 sdk_pad::table_parser
//@psx game-resume 0x80070510 sdk_pad::table_parser
//@psx game-resume 0x80070520 sdk_pad::table_parser
//@psx game-resume 0x80070528 sdk_pad::table_parser
//@psx game-resume 0x80070548 sdk_pad::table_parser
//@psx game-resume 0x8007055C sdk_pad::table_parser
//@psx game-resume 0x80070564 sdk_pad::table_parser
//@psx game-resume 0x80070568 sdk_pad::table_parser
void table_parser(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_PARSER)
    // lbu v1, step; li v0, 3; beq v1, v0 -> actuators; slti v0, v1, 4
    PSX_BLOCK(ctx, 0x800702FC, 5) {
        lb(ctx, V1, A0, REC_CONFIG_STEP, false);
        li(ctx, V0, STEP_ACTUATORS);
        const bool actuators = reg(ctx, V1) == reg(ctx, V0);
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V1) < 4, mask(V0, V1));
        PSX_BRANCH(ctx, actuators, 0x8007038C, 0x80070310);
    }
    // beqz v0 -> 4 or above; li v0, 2
    PSX_RESUME(0x80070310)
    PSX_BLOCK(ctx, 0x80070310, 2) {
        const bool above = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, STEP_IDENTIFIERS);
        PSX_BRANCH(ctx, above, 0x80070328, 0x80070318);
    }
    PSX_RESUME(0x80070318)
    PSX_BLOCK(ctx, 0x80070318, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8007033C, 0x80070320);
    }
    // any other step: j return; li v0, 1
    PSX_RESUME(0x80070320)
    PSX_BLOCK(ctx, 0x80070320, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070568);
    }
    PSX_RESUME(0x80070328)
    PSX_BLOCK(ctx, 0x80070328, 3) {
        li(ctx, V0, STEP_BLOCKS);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80070430, 0x80070334);
    }
    PSX_RESUME(0x80070334)
    PSX_BLOCK(ctx, 0x80070334, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070568);
    }
    // 0x4C reply: identifier i = receive[4] * 256 + receive[5]; item i + 1; more -> 0
    PSX_RESUME(0x8007033C)
    PSX_BLOCK(ctx, 0x8007033C, 18) {
        lb(ctx, A1, A0, REC_CONFIG_ITEM, false);
        if (!lw(ctx, here(), V1, A0, REC_RX_BUFFER) || !lw(ctx, here(), V0, A0, REC_ID_TABLE))
            PSX_LEAVE();
        li(ctx, A2, reg(ctx, A1) << 1, mask(A2, A1));
        li(ctx, A2, reg(ctx, V0) + reg(ctx, A2), mask(A2, V0));
        lb(ctx, V0, V1, 4, false);
        lb(ctx, V1, V1, 5, false);
        li(ctx, V0, reg(ctx, V0) << 8, mask(V0));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1), mask(V0, V1));
        if (!sh(ctx, here(), V0, A2, 0))
            PSX_LEAVE();
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        sb(ctx, here(), A1, A0, REC_CONFIG_ITEM);
        lb(ctx, V1, A0, REC_ID_COUNT, false);
        li(ctx, A1, reg(ctx, A1) & 0xFF, mask(A1));
        li(ctx, V1, reg(ctx, A1) < reg(ctx, V1), mask(V1, A1));
        const bool more = reg(ctx, V1) != 0;
        li(ctx, V0, 1);
        fill(ctx);
        PSX_BRANCH(ctx, more, 0x80070564, 0x80070384);
    }
    // the last identifier: j return; item 0 (v0 = 1)
    PSX_RESUME(0x80070384)
    PSX_BLOCK(ctx, 0x80070384, 2) {
        steps(ctx, 1);
        sb(ctx, here(), ZERO, A0, REC_CONFIG_ITEM);
        PSX_GOTO(ctx, 0x80070568);
    }
    // 0x46 reply: entry i = receive[4], receive[5] & 0x7F, receive[6], receive[7], receive[5] >> 7;
    // item i + 1; more -> 0
    PSX_RESUME(0x8007038C)
    PSX_BLOCK(ctx, 0x8007038C, 38) {
        lb(ctx, A1, A0, REC_CONFIG_ITEM, false);
        if (!lw(ctx, here(), V0, A0, REC_ACT_TABLE) || !lw(ctx, here(), V1, A0, REC_RX_BUFFER))
            PSX_LEAVE();
        li(ctx, A2, reg(ctx, A1) << 2, mask(A2, A1));
        li(ctx, A2, reg(ctx, A2) + reg(ctx, A1), mask(A2, A1));
        li(ctx, A2, reg(ctx, V0) + reg(ctx, A2), mask(A2, V0));
        lb(ctx, V0, V1, 4, false);
        sb(ctx, here(), V0, A2, 0);
        lb(ctx, V0, V1, 5, false);
        li(ctx, T0, reg(ctx, V0) & 0x7F, mask(T0, V0));
        sb(ctx, here(), T0, A2, 1);
        lb(ctx, T0, V1, 6, false);
        sb(ctx, here(), T0, A2, 2);
        lb(ctx, T0, V1, 7, false);
        sb(ctx, here(), T0, A2, 3);
        li(ctx, V0, reg(ctx, V0) >> 7, mask(V0));
        sb(ctx, here(), V0, A2, 4);
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        sb(ctx, here(), A1, A0, REC_CONFIG_ITEM);
        lb(ctx, V1, A0, REC_ACT_COUNT, false);
        li(ctx, A1, reg(ctx, A1) & 0xFF, mask(A1));
        li(ctx, V1, reg(ctx, A1) < reg(ctx, V1), mask(V1, A1));
        const bool more = reg(ctx, V1) != 0;
        li(ctx, V0, 1);
        fill(ctx);
        PSX_BRANCH(ctx, more, 0x80070564, 0x80070424);
    }
    // the last actuator: item 0; block bytes left 0 (v0 = 1)
    PSX_RESUME(0x80070424)
    PSX_BLOCK(ctx, 0x80070424, 3) {
        sb(ctx, here(), ZERO, A0, REC_CONFIG_ITEM);
        steps(ctx, 1);
        sb(ctx, here(), ZERO, A0, REC_BLOCK_LEFT);
        PSX_GOTO(ctx, 0x80070568);
    }
    // 0x47 / 0x4B reply for block i; a block continues -> its next bytes
    PSX_RESUME(0x80070430)
    PSX_BLOCK(ctx, 0x80070430, 6) {
        lb(ctx, V0, A0, REC_BLOCK_LEFT, false);
        if (!lw(ctx, here(), V1, A0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, A1, A0, REC_CONFIG_ITEM, false);
        if (!lw(ctx, here(), A2, A0, REC_BLOCK_TABLE))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800704C8, 0x80070448);
    }
    // first reply: entry = TC + 8i; length n to +0x48 and entry byte 0
    PSX_RESUME(0x80070448)
    PSX_BLOCK(ctx, 0x80070448, 11) {
        li(ctx, A3, reg(ctx, A1) << 3, mask(A3, A1));
        li(ctx, A3, reg(ctx, A2) + reg(ctx, A3), mask(A3, A2));
        lb(ctx, T0, V1, 4, false);
        steps(ctx, 1);
        sb(ctx, here(), T0, A0, REC_BLOCK_LEFT);
        sb(ctx, here(), T0, A3, 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80070474, 0x80070484);
    }
    // block 0: data after the entries (t1 = TC, v0 = 8 * count)
    PSX_RESUME(0x80070474)
    PSX_BLOCK(ctx, 0x80070474, 4) {
        lb(ctx, V0, A0, REC_BLOCK_COUNT, false);
        li(ctx, V0, reg(ctx, V0) << 3, mask(V0));
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, A2), mask(T1, A2));
        PSX_GOTO(ctx, 0x80070494);
    }
    // later blocks: after the previous block's data (t1 = its address, v0 = (its length + 3) & 0x1FC)
    PSX_RESUME(0x80070484)
    PSX_BLOCK(ctx, 0x80070484, 4) {
        lb(ctx, V0, A3, -8, false);
        if (!lw(ctx, here(), T1, A3, -4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + 3, mask(V0));
        li(ctx, V0, reg(ctx, V0) & 0x1FC, mask(V0));
        PSX_GOTO(ctx, 0x80070494);
    }
    PSX_RESUME(0x80070494)
    PSX_BLOCK(ctx, 0x80070494, 6) {
        li(ctx, V0, reg(ctx, T1) + reg(ctx, V0), mask(V0, T1));
        fill(ctx);
        PSX_GOTO(ctx, 0x800704AC);
    }
    // entry word 4 and the write position := the data address
    PSX_RESUME(0x800704AC)
    PSX_BLOCK(ctx, 0x800704AC, 4) {
        if (!sw(ctx, here(), V0, A3, 4) || !store_global(ctx, V0, BLOCK_WRITE_POS))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x800704BC);
    }
    // copy receive[5..7]
    PSX_RESUME(0x800704BC)
    PSX_BLOCK(ctx, 0x800704BC, 3) {
        li(ctx, T2, reg(ctx, V1) + FIRST_REPLY_DATA, mask(T2, V1));
        steps(ctx, 1);
        li(ctx, T3, FIRST_REPLY_BYTES);
        PSX_GOTO(ctx, 0x800704D4);
    }
    // a continuation: copy receive[2..7]
    PSX_RESUME(0x800704C8)
    PSX_BLOCK(ctx, 0x800704C8, 3) {
        li(ctx, T2, reg(ctx, V1) + CONTINUATION_DATA, mask(T2, V1));
        li(ctx, T3, CONTINUATION_BYTES);
        fill(ctx);
        PSX_GOTO(ctx, 0x800704D4);
    }
    // nothing left of the block -> done copying
    PSX_RESUME(0x800704D4)
    PSX_BLOCK(ctx, 0x800704D4, 4) {
        lb(ctx, V0, A0, REC_BLOCK_LEFT, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070510, 0x800704E4);
    }
    // one byte to the write position; both advance; +0x48 - 1
    PSX_RESUME(0x800704E4)
    PSX_BLOCK(ctx, 0x800704E4, 11) {
        lb(ctx, T4, T2, 0, false);
        if (!load_global(ctx, T5, BLOCK_WRITE_POS))
            PSX_LEAVE();
        sb(ctx, here(), T4, T5, 0);
        li(ctx, T5, reg(ctx, T5) + 1, mask(T5));
        if (!store_global(ctx, T5, BLOCK_WRITE_POS))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        sb(ctx, here(), V0, A0, REC_BLOCK_LEFT);
        li(ctx, T2, reg(ctx, T2) + 1, mask(T2));
        li(ctx, T3, reg(ctx, T3) - 1, mask(T3));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x800704D4, 0x80070510);
    }
    // the block goes on -> 0
    PSX_RESUME(0x80070510)
    PSX_BLOCK(ctx, 0x80070510, 4) {
        lb(ctx, V0, A0, REC_BLOCK_LEFT, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070528, 0x80070520);
    }
    PSX_RESUME(0x80070520)
    PSX_BLOCK(ctx, 0x80070520, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80070564);
    }
    // the block is complete: item i + 1; more blocks?
    PSX_RESUME(0x80070528)
    PSX_BLOCK(ctx, 0x80070528, 8) {
        lb(ctx, A1, A0, REC_CONFIG_ITEM, false);
        lb(ctx, V1, A0, REC_BLOCK_COUNT, false);
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        sb(ctx, here(), A1, A0, REC_CONFIG_ITEM);
        li(ctx, A1, reg(ctx, A1) & 0xFF, mask(A1));
        li(ctx, V1, reg(ctx, A1) < reg(ctx, V1), mask(V1, A1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8007055C, 0x80070548);
    }
    // the last block: status 6; leave configuration
    PSX_RESUME(0x80070548)
    PSX_BLOCK(ctx, 0x80070548, 5) {
        li(ctx, V0, STATUS_COMPLETE);
        sb(ctx, here(), V0, A0, REC_CONFIG_STATUS);
        li(ctx, V0, STEP_LEAVE);
        steps(ctx, 1);
        sb(ctx, here(), V0, A0, REC_CONFIG_STEP);
        PSX_GOTO(ctx, 0x80070564);
    }
    // the next block starts with its first reply
    PSX_RESUME(0x8007055C)
    PSX_BLOCK(ctx, 0x8007055C, 2) {
        steps(ctx, 1);
        sb(ctx, here(), ZERO, A0, REC_BLOCK_LEFT);
        PSX_GOTO(ctx, 0x80070564);
    }
    PSX_RESUME(0x80070564)
    PSX_BLOCK(ctx, 0x80070564, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80070568);
    }
    PSX_RESUME(0x80070568)
    PSX_BLOCK(ctx, 0x80070568, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
