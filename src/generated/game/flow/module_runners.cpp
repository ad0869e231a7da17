// Module screen runners: read a module file to 0x800A4400, set the module's selector and call
// its entry in the run-time code region.
#include "flow.h"

#include "core/routine_kit_unaligned.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 96;
constexpr int16_t NAME_BUFFER = 16, FRAME_S0 = 72, FRAME_RA = 88;

// lw ra, s3, s2, s1, s0; jr ra; addiu sp, 96 (7).
bool close_runner(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, FRAME_RA) || !lw_at(ctx, S3, SP, FRAME_S0 + 12) || !lw_at(ctx, S2, SP, FRAME_S0 + 8) ||
        !lw_at(ctx, S1, SP, FRAME_S0 + 4) || !lw_at(ctx, S0, SP, FRAME_S0))
        return false;
    steps(ctx, 1);
    close_frame(ctx, FRAME);
    return true;
}

// a0 = 0, a1 = 0, a2 = kind; jal; a3 = the name buffer (5).
void compose_args(CPUState* ctx, uint32_t kind)
{
    li(ctx, A0, 0);
    li(ctx, A1, 0);
    li(ctx, A2, kind);
    steps(ctx, 1);
    li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
}

// a0 = the name buffer; lui a1; jal; ori a1: the module address (4).
void read_args(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
    li(ctx, A1, MODULE_ADDRESS & 0xFFFF0000);
    steps(ctx, 1);
    li(ctx, A1, MODULE_ADDRESS);
}

} // namespace

// After a match: next state from the list position, the match result checked (2 or more is
// fatal), the kind-10 module read and, below position 11, its screen run; the side that the
// result does not name takes the list entry at the position, and the scene follows it.
// Mode 1: next state 11 when +0x07 is 1, else 10, and nothing else.
//@psx routine game_flow::after_match_runner 0x80016B70:0x230
//@psx game 0x80016B70 game_flow::after_match_runner
//@psx game-resume 0x80016BB4 game_flow::after_match_runner
//@psx game-resume 0x80016BDC game_flow::after_match_runner
//@psx game-resume 0x80016BE4 game_flow::after_match_runner
//@psx game-resume 0x80016C90 game_flow::after_match_runner
//@psx game-resume 0x80016CB4 game_flow::after_match_runner
//@psx game-resume 0x80016CC8 game_flow::after_match_runner
//@psx game-resume 0x80016CD8 game_flow::after_match_runner
//@psx game-resume 0x80016CF4 game_flow::after_match_runner
//@psx game-resume 0x80016D04 game_flow::after_match_runner
//@psx game-resume 0x80016D0C game_flow::after_match_runner
//@psx game-resume 0x80016D24 game_flow::after_match_runner
void after_match_runner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AFTER_MATCH_RUNNER)
    PSX_BLOCK(ctx, 0x80016B70, 17) {
        open_frame(ctx, 104);
        FLOW_TRY(save_regs(ctx, here(), 80, {S0, S1, S2, S3}));
        FLOW_TRY(sw_at(ctx, RA, SP, 96));
        li(ctx, S3, reg(ctx, A0));
        // lwl/lwr pairs: the rectangle may lie at any alignment
        load_unaligned(ctx, V0, GP, GP_COPY_RECT);
        load_unaligned(ctx, V1, GP, GP_COPY_RECT + 4);
        FLOW_TRY(sw_at(ctx, V0, SP, 72));
        FLOW_TRY(sw_at(ctx, V1, SP, 76));
        la(ctx, S2, LOADER_STATE);
        li(ctx, S1, 0xFFFFFFFF);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80016BB4);
    }
    PSX_RESUME(0x80016BB4) // drain: pass head
    PSX_BLOCK(ctx, 0x80016BB4, 4) {
        FLOW_TRY(lw_at(ctx, V0, S2, 0));
        steps(ctx, 2); // nop; beq v0, s1
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LOADER_STOP) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80016BF4, 0x80016BC4);
    }
    PSX_RESUME(0x80016BC4)
    PSX_BLOCK(ctx, 0x80016BC4, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80016BD0, 0x80016BCC);
    }
    PSX_RESUME(0x80016BCC)
    PSX_BLOCK(ctx, 0x80016BCC, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x80016BD0);
    }
    PSX_RESUME(0x80016BD0)
    PSX_BLOCK(ctx, 0x80016BD0, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x80016BDC);
    }
    PSX_RESUME(0x80016BDC)
    PSX_BLOCK(ctx, 0x80016BDC, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80016BE4);
    }
    PSX_RESUME(0x80016BE4)
    PSX_BLOCK(ctx, 0x80016BE4, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016BB4, 0x80016BF0);
    }
    PSX_RESUME(0x80016BF0)
    PSX_BLOCK(ctx, 0x80016BF0, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, 0));
        PSX_GOTO(ctx, 0x80016BF4);
    }
    PSX_RESUME(0x80016BF4) // mode 1: 11 or 10 by +0x07
    PSX_BLOCK(ctx, 0x80016BF4, 4) {
        lbu_at(ctx, V1, S3, REC_MODE);
        li(ctx, V0, 1);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80016C1C, 0x80016C04);
    }
    PSX_RESUME(0x80016C04)
    PSX_BLOCK(ctx, 0x80016C04, 4) {
        lbu_at(ctx, V1, S3, REC_SKIP);
        li(ctx, V0, 1);
        steps(ctx, 1); // beq v1, v0
        const bool one = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, one, 0x80016D48, 0x80016C14);
    }
    PSX_RESUME(0x80016C14)
    PSX_BLOCK(ctx, 0x80016C14, 2) {
        steps(ctx, 1); // b
        li(ctx, V0, 10);
        PSX_GOTO(ctx, 0x80016D48);
    }
    PSX_RESUME(0x80016C1C) // next state by position
    PSX_BLOCK(ctx, 0x80016C1C, 4) {
        lbu_at(ctx, S0, S3, REC_POSITION);
        li(ctx, V0, 10);
        steps(ctx, 1); // bne s0, v0
        li(ctx, S1, 3);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80016C34, 0x80016C2C);
    }
    PSX_RESUME(0x80016C2C)
    PSX_BLOCK(ctx, 0x80016C2C, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016C88);
    }
    PSX_RESUME(0x80016C34)
    PSX_BLOCK(ctx, 0x80016C34, 3) {
        li(ctx, V0, 11);
        steps(ctx, 1); // bne s0, v0
        li(ctx, S1, 4);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80016C48, 0x80016C40);
    }
    PSX_RESUME(0x80016C40)
    PSX_BLOCK(ctx, 0x80016C40, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016C88);
    }
    PSX_RESUME(0x80016C48)
    PSX_BLOCK(ctx, 0x80016C48, 3) {
        li(ctx, V0, 12);
        steps(ctx, 1); // bne s0, v0
        li(ctx, S1, 6);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80016C70, 0x80016C54);
    }
    PSX_RESUME(0x80016C54)
    PSX_BLOCK(ctx, 0x80016C54, 5) {
        FLOW_TRY(lh_at(ctx, V0, S3, REC_LIMIT));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, V0) < 12 ? 1 : 0);
        steps(ctx, 1); // beqz v0
        const bool low = reg(ctx, V0) != 0;
        li(ctx, V0, 12);
        PSX_BRANCH(ctx, !low, 0x80016C88, 0x80016C68);
    }
    PSX_RESUME(0x80016C68)
    PSX_BLOCK(ctx, 0x80016C68, 2) {
        steps(ctx, 1); // b
        FLOW_TRY(sh_at(ctx, V0, S3, REC_LIMIT));
        PSX_GOTO(ctx, 0x80016C88);
    }
    PSX_RESUME(0x80016C70)
    PSX_BLOCK(ctx, 0x80016C70, 3) {
        li(ctx, V0, 13);
        steps(ctx, 1); // bne s0, v0
        li(ctx, S1, 25);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80016C84, 0x80016C7C);
    }
    PSX_RESUME(0x80016C7C)
    PSX_BLOCK(ctx, 0x80016C7C, 2) {
        steps(ctx, 1); // b
        FLOW_TRY(sh_at(ctx, V0, S3, REC_LIMIT));
        PSX_GOTO(ctx, 0x80016C88);
    }
    PSX_RESUME(0x80016C84)
    PSX_BLOCK(ctx, 0x80016C84, 1) {
        li(ctx, S1, 16);
        PSX_GOTO(ctx, 0x80016C88);
    }
    PSX_RESUME(0x80016C88) // match result
    PSX_BLOCK(ctx, 0x80016C88, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x80016C90);
    }
    PSX_RESUME(0x80016C90)
    PSX_BLOCK(ctx, 0x80016C90, 5) {
        sb_at(ctx, V0, S3, REC_RESULT);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016CB4, 0x80016CA4);
    }
    PSX_RESUME(0x80016CA4)
    PSX_BLOCK(ctx, 0x80016CA4, 4) {
        la(ctx, A0, BAD_RESULT_TEXT);
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_ERROR, 0x80016CB4);
    }
    PSX_RESUME(0x80016CB4) // the kind-10 module
    PSX_BLOCK(ctx, 0x80016CB4, 5) {
        compose_args(ctx, 10);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80016CC8);
    }
    PSX_RESUME(0x80016CC8)
    PSX_BLOCK(ctx, 0x80016CC8, 4) {
        read_args(ctx);
        PSX_CALL(ctx, READ_FILE, 0x80016CD8);
    }
    PSX_RESUME(0x80016CD8)
    PSX_BLOCK(ctx, 0x80016CD8, 4) {
        sb_at(ctx, ZERO, S3, REC_MODULE_RESIDENT);
        li(ctx, V0, reg(ctx, S0) < 11 ? 1 : 0);
        steps(ctx, 1); // beqz v0
        const bool below = reg(ctx, V0) != 0;
        li(ctx, V0, 5);
        PSX_BRANCH(ctx, !below, 0x80016D0C, 0x80016CE8);
    }
    PSX_RESUME(0x80016CE8)
    PSX_BLOCK(ctx, 0x80016CE8, 3) {
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80016CF4);
    }
    PSX_RESUME(0x80016CF4)
    PSX_BLOCK(ctx, 0x80016CF4, 4) {
        li(ctx, A0, reg(ctx, SP) + 72);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A2, 224);
        PSX_CALL(ctx, COPY_VRAM, 0x80016D04);
    }
    PSX_RESUME(0x80016D04)
    PSX_BLOCK(ctx, 0x80016D04, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_5_ENTRY, 0x80016D0C);
    }
    PSX_RESUME(0x80016D0C) // the list entry to the side the result does not name
    PSX_BLOCK(ctx, 0x80016D0C, 6) {
        lb_at(ctx, V0, S3, REC_RESULT);
        steps(ctx, 1);
        li(ctx, S2, reg(ctx, V0) == 0 ? 1 : 0);
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LIST_ENTRY, 0x80016D24);
    }
    PSX_RESUME(0x80016D24)
    PSX_BLOCK(ctx, 0x80016D24, 9) {
        li(ctx, V1, reg(ctx, S2) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S2));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S2));
        li(ctx, V1, reg(ctx, S3) + (reg(ctx, V1) << 2));
        steps(ctx, 1); // (the shift and the add: 2 instructions)
        sb_at(ctx, V0, V1, REC_SIDE0);
        sb_at(ctx, V0, S3, REC_SCENE);
        li(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0x80016D48);
    }
    PSX_RESUME(0x80016D48)
    PSX_BLOCK(ctx, 0x80016D48, 7) {
        FLOW_TRY(lw_at(ctx, RA, SP, 96));
        FLOW_TRY(lw_at(ctx, S3, SP, 92));
        FLOW_TRY(lw_at(ctx, S2, SP, 88));
        FLOW_TRY(lw_at(ctx, S1, SP, 84));
        FLOW_TRY(lw_at(ctx, S0, SP, 80));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 104);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Loader drain; the kind-14 module; selector 8 and its entry 0x800A8D54; next state 22.
//@psx routine game_flow::screen_runner_22 0x80017618:0xD4
//@psx game 0x80017618 game_flow::screen_runner_22
//@psx game-resume 0x80017644 game_flow::screen_runner_22
//@psx game-resume 0x8001766C game_flow::screen_runner_22
//@psx game-resume 0x80017674 game_flow::screen_runner_22
//@psx game-resume 0x80017698 game_flow::screen_runner_22
//@psx game-resume 0x800176A8 game_flow::screen_runner_22
//@psx game-resume 0x800176BC game_flow::screen_runner_22
void screen_runner_22(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCREEN_RUNNER_22)
    PSX_BLOCK(ctx, 0x80017618, 11) {
        open_frame(ctx, FRAME);
        FLOW_TRY(save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3, RA}));
        li(ctx, S3, reg(ctx, A0));
        la(ctx, S2, LOADER_STATE);
        li(ctx, S1, 0xFFFFFFFF);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80017644);
    }
    PSX_RESUME(0x80017644) // drain: pass head
    PSX_BLOCK(ctx, 0x80017644, 4) {
        FLOW_TRY(lw_at(ctx, V0, S2, 0));
        steps(ctx, 2); // nop; beq v0, s1
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LOADER_STOP) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80017684, 0x80017654);
    }
    PSX_RESUME(0x80017654)
    PSX_BLOCK(ctx, 0x80017654, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017660, 0x8001765C);
    }
    PSX_RESUME(0x8001765C)
    PSX_BLOCK(ctx, 0x8001765C, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x80017660);
    }
    PSX_RESUME(0x80017660)
    PSX_BLOCK(ctx, 0x80017660, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x8001766C);
    }
    PSX_RESUME(0x8001766C)
    PSX_BLOCK(ctx, 0x8001766C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80017674);
    }
    PSX_RESUME(0x80017674)
    PSX_BLOCK(ctx, 0x80017674, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80017644, 0x80017680);
    }
    PSX_RESUME(0x80017680)
    PSX_BLOCK(ctx, 0x80017680, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, 0));
        PSX_GOTO(ctx, 0x80017684);
    }
    PSX_RESUME(0x80017684)
    PSX_BLOCK(ctx, 0x80017684, 5) {
        compose_args(ctx, 14);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80017698);
    }
    PSX_RESUME(0x80017698)
    PSX_BLOCK(ctx, 0x80017698, 4) {
        read_args(ctx);
        PSX_CALL(ctx, READ_FILE, 0x800176A8);
    }
    PSX_RESUME(0x800176A8)
    PSX_BLOCK(ctx, 0x800176A8, 5) {
        sb_at(ctx, ZERO, S3, REC_MODULE_RESIDENT);
        li(ctx, V0, 8);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_8_ENTRY, 0x800176BC);
    }
    PSX_RESUME(0x800176BC)
    PSX_BLOCK(ctx, 0x800176BC, 8) {
        li(ctx, V0, 22);
        FLOW_TRY(close_runner(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Selector 9 and the entry 0x800A91B4 (module already resident); unless +0x8F is set, a tested
// side's selection of 2 or 3 runs selector 12, gives the other side selection 12 (and the
// scene) and reads the kind-10 module: next state 16, else 14.
//@psx routine game_flow::screen_runner_pair 0x800176EC:0x114
//@psx game 0x800176EC game_flow::screen_runner_pair
//@psx game-resume 0x8001771C game_flow::screen_runner_pair
//@psx game-resume 0x80017770 game_flow::screen_runner_pair
//@psx game-resume 0x80017790 game_flow::screen_runner_pair
//@psx game-resume 0x800177A0 game_flow::screen_runner_pair
void screen_runner_pair(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCREEN_RUNNER_PAIR)
    PSX_BLOCK(ctx, 0x800176EC, 12) {
        open_frame(ctx, FRAME);
        FLOW_TRY(save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3, RA}));
        li(ctx, S3, reg(ctx, A0));
        sb_at(ctx, ZERO, S3, REC_MODULE_RESIDENT);
        li(ctx, V0, 9);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_9_ENTRY, 0x8001771C);
    }
    PSX_RESUME(0x8001771C) // tested side 0, other side 1
    PSX_BLOCK(ctx, 0x8001771C, 5) {
        lbu_at(ctx, V0, S3, REC_COMPUTER0);
        li(ctx, S1, reg(ctx, S3));
        li(ctx, S2, reg(ctx, S3) + SIDE_BLOCK_BYTES);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017738, 0x80017730);
    }
    PSX_RESUME(0x80017730)
    PSX_BLOCK(ctx, 0x80017730, 2) {
        li(ctx, S1, reg(ctx, S3) + SIDE_BLOCK_BYTES);
        li(ctx, S2, reg(ctx, S3));
        PSX_GOTO(ctx, 0x80017738);
    }
    PSX_RESUME(0x80017738)
    PSX_BLOCK(ctx, 0x80017738, 4) {
        lbu_at(ctx, V0, S3, REC_STOP);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800177B4, 0x80017748);
    }
    PSX_RESUME(0x80017748)
    PSX_BLOCK(ctx, 0x80017748, 6) {
        lbu_at(ctx, V0, S1, REC_SIDE0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 2);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800177B4, 0x80017760);
    }
    PSX_RESUME(0x80017760)
    PSX_BLOCK(ctx, 0x80017760, 4) {
        li(ctx, V0, 12);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_12_ENTRY, 0x80017770);
    }
    PSX_RESUME(0x80017770)
    PSX_BLOCK(ctx, 0x80017770, 8) {
        li(ctx, V0, 12);
        sb_at(ctx, V0, S2, REC_SIDE0);
        sb_at(ctx, V0, S3, REC_SCENE);
        compose_args(ctx, 10);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80017790);
    }
    PSX_RESUME(0x80017790)
    PSX_BLOCK(ctx, 0x80017790, 4) {
        read_args(ctx);
        PSX_CALL(ctx, READ_FILE, 0x800177A0);
    }
    PSX_RESUME(0x800177A0)
    PSX_BLOCK(ctx, 0x800177A0, 5) {
        sb_at(ctx, ZERO, S3, REC_MODULE_RESIDENT);
        li(ctx, V0, 4);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // b
        li(ctx, V0, 16);
        PSX_GOTO(ctx, 0x800177B8);
    }
    PSX_RESUME(0x800177B4)
    PSX_BLOCK(ctx, 0x800177B4, 1) {
        li(ctx, V0, 14);
        PSX_GOTO(ctx, 0x800177B8);
    }
    PSX_RESUME(0x800177B8)
    PSX_BLOCK(ctx, 0x800177B8, 7) {
        FLOW_TRY(close_runner(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
