// The screen runner with next-state table: loader drain, an optional first module and the
// restore of the resident image and saved strip, the main module with the sound mix, then the
// module's selector through the game's table of case entries (14 becomes 27).
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 128;
constexpr int16_t NAME_BUFFER = 0x20, RECT = 0x60, FRAME_S0 = 0x68, FRAME_RA = 0x78;
constexpr uint32_t FULL_VOLUME = 127;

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

// j 0x800175E0; li a1, value (2).
void case_value(CPUState* ctx, uint32_t value)
{
    steps(ctx, 1);
    li(ctx, A1, value);
}

} // namespace

//@psx alias game_flow::screen_runner_body 0x8001734C:0x2CC
//@psx game 0x8001734C game_flow::screen_runner_body
//@psx game-resume 0x80017378 game_flow::screen_runner_body
//@psx game-resume 0x800173A0 game_flow::screen_runner_body
//@psx game-resume 0x800173A8 game_flow::screen_runner_body
//@psx game-resume 0x800173F8 game_flow::screen_runner_body
//@psx game-resume 0x80017408 game_flow::screen_runner_body
//@psx game-resume 0x8001741C game_flow::screen_runner_body
//@psx game-resume 0x8001743C game_flow::screen_runner_body
//@psx game-resume 0x80017470 game_flow::screen_runner_body
//@psx game-resume 0x8001749C game_flow::screen_runner_body
//@psx game-resume 0x800174C8 game_flow::screen_runner_body
//@psx game-resume 0x800174D8 game_flow::screen_runner_body
//@psx game-resume 0x800174E8 game_flow::screen_runner_body
//@psx game-resume 0x800174F8 game_flow::screen_runner_body
//@psx game-resume 0x80017504 game_flow::screen_runner_body
//@psx game-resume 0x8001752C game_flow::screen_runner_body
//@psx game-resume 0x80017544 game_flow::screen_runner_body
//@psx game 0x800175A4 game_flow::screen_runner_body
//@psx game 0x800175AC game_flow::screen_runner_body
//@psx game 0x800175B4 game_flow::screen_runner_body
//@psx game 0x800175BC game_flow::screen_runner_body
//@psx game 0x800175C4 game_flow::screen_runner_body
//@psx game 0x800175CC game_flow::screen_runner_body
//@psx game 0x800175D4 game_flow::screen_runner_body
//@psx game 0x800175DC game_flow::screen_runner_body
//@psx game 0x800175E0 game_flow::screen_runner_body
//@psx game-resume 0x800175F0 game_flow::screen_runner_body
//@psx game-resume 0x800175F4 game_flow::screen_runner_body
//@psx game-resume 0x800175F8 game_flow::screen_runner_body
void screen_runner_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8001734C)
    PSX_BLOCK(ctx, 0x8001734C, 11) {
        open_frame(ctx, FRAME);
        FLOW_TRY(save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3}));
        FLOW_TRY(sw_at(ctx, RA, SP, FRAME_RA));
        li(ctx, S3, reg(ctx, A0));
        la(ctx, S2, LOADER_STATE);
        li(ctx, S1, 0xFFFFFFFF);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80017378);
    }
    PSX_RESUME(0x80017378) // drain: pass head
    PSX_BLOCK(ctx, 0x80017378, 4) {
        FLOW_TRY(lw_at(ctx, V0, S2, 0));
        steps(ctx, 2); // nop; beq v0, s1
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LOADER_STOP) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x800173B8, 0x80017388);
    }
    PSX_RESUME(0x80017388)
    PSX_BLOCK(ctx, 0x80017388, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017394, 0x80017390);
    }
    PSX_RESUME(0x80017390)
    PSX_BLOCK(ctx, 0x80017390, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x80017394);
    }
    PSX_RESUME(0x80017394)
    PSX_BLOCK(ctx, 0x80017394, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x800173A0);
    }
    PSX_RESUME(0x800173A0)
    PSX_BLOCK(ctx, 0x800173A0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x800173A8);
    }
    PSX_RESUME(0x800173A8)
    PSX_BLOCK(ctx, 0x800173A8, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80017378, 0x800173B4);
    }
    PSX_RESUME(0x800173B4)
    PSX_BLOCK(ctx, 0x800173B4, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, 0));
        PSX_GOTO(ctx, 0x800173B8);
    }
    PSX_RESUME(0x800173B8)
    PSX_BLOCK(ctx, 0x800173B8, 7) {
        li(ctx, V0, hi_part(SIDE_WORD0));
        FLOW_TRY(sw_at(ctx, ZERO, V0, static_cast<int16_t>(SIDE_WORD0 & 0xFFFF)));
        FLOW_TRY(sw_at(ctx, ZERO, V0, static_cast<int16_t>(SIDE_WORD1 & 0xFFFF)));
        lbu_at(ctx, V0, S3, REC_SKIP);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001754C, 0x800173D4);
    }
    PSX_RESUME(0x800173D4)
    PSX_BLOCK(ctx, 0x800173D4, 4) {
        FLOW_TRY(lw_at(ctx, V0, GP, GP_FIRST_MODULE));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001749C, 0x800173E4);
    }
    PSX_RESUME(0x800173E4) // first module
    PSX_BLOCK(ctx, 0x800173E4, 5) {
        compose_args(ctx, 17);
        PSX_CALL(ctx, COMPOSE_NAME, 0x800173F8);
    }
    PSX_RESUME(0x800173F8)
    PSX_BLOCK(ctx, 0x800173F8, 4) {
        read_args(ctx);
        PSX_CALL(ctx, READ_FILE, 0x80017408);
    }
    PSX_RESUME(0x80017408)
    PSX_BLOCK(ctx, 0x80017408, 5) {
        FLOW_TRY(sw_at(ctx, ZERO, GP, GP_FIRST_MODULE));
        li(ctx, V0, 13);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FIRST_MODULE_ENTRY, 0x8001741C);
    }
    PSX_RESUME(0x8001741C) // resident image back: colour table
    PSX_BLOCK(ctx, 0x8001741C, 8) {
        sb_at(ctx, ZERO, S3, REC_RESET);
        la(ctx, V1, RESIDENT_IMAGE);
        FLOW_TRY(lw_at(ctx, A0, V1, 4));
        FLOW_TRY(lw_at(ctx, A1, V1, 0x10));
        FLOW_TRY(lw_at(ctx, A2, V1, 0x14));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOAD_CLUT, 0x8001743C);
    }
    PSX_RESUME(0x8001743C) // pixels
    PSX_BLOCK(ctx, 0x8001743C, 13) {
        la(ctx, V1, RESIDENT_IMAGE);
        FLOW_TRY(lw_at(ctx, A0, V1, 8));
        FLOW_TRY(lw_at(ctx, A1, V1, 0));
        li(ctx, A2, 2);
        FLOW_TRY(lw_at(ctx, A3, V1, 0x1C));
        FLOW_TRY(lw_at(ctx, V0, V1, 0x20));
        FLOW_TRY(sw_at(ctx, V0, SP, 16));
        FLOW_TRY(lw_at(ctx, V0, V1, 0x18));
        FLOW_TRY(sw_at(ctx, V0, SP, 20));
        FLOW_TRY(lw_at(ctx, V0, V1, 0xC));
        steps(ctx, 1); // jal
        FLOW_TRY(sw_at(ctx, V0, SP, 24));
        PSX_CALL(ctx, LOAD_IMAGE, 0x80017470);
    }
    PSX_RESUME(0x80017470) // the saved strip
    PSX_BLOCK(ctx, 0x80017470, 11) {
        FLOW_TRY(sh_at(ctx, ZERO, SP, RECT));
        li(ctx, V0, 456);
        FLOW_TRY(sh_at(ctx, V0, SP, RECT + 2));
        li(ctx, V0, 320);
        FLOW_TRY(sh_at(ctx, V0, SP, RECT + 4));
        li(ctx, V0, 32);
        FLOW_TRY(sh_at(ctx, V0, SP, RECT + 6));
        li(ctx, A0, reg(ctx, SP) + RECT);
        li(ctx, A1, SAVED_STRIP & 0xFFFF0000);
        steps(ctx, 1); // jal
        li(ctx, A1, SAVED_STRIP);
        PSX_CALL(ctx, LOAD_RECT, 0x8001749C);
    }
    PSX_RESUME(0x8001749C) // main module
    PSX_BLOCK(ctx, 0x8001749C, 6) {
        lbu_at(ctx, V0, S3, REC_MODULE_RESIDENT);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800174D8, 0x800174B4);
    }
    PSX_RESUME(0x800174B4)
    PSX_BLOCK(ctx, 0x800174B4, 5) {
        compose_args(ctx, 12);
        PSX_CALL(ctx, COMPOSE_NAME, 0x800174C8);
    }
    PSX_RESUME(0x800174C8)
    PSX_BLOCK(ctx, 0x800174C8, 4) {
        read_args(ctx);
        PSX_CALL(ctx, READ_FILE, 0x800174D8);
    }
    PSX_RESUME(0x800174D8) // sound mix
    PSX_BLOCK(ctx, 0x800174D8, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, FULL_VOLUME);
        steps(ctx, 1); // jal
        li(ctx, A2, FULL_VOLUME);
        PSX_CALL(ctx, SET_CD_VOLUME, 0x800174E8);
    }
    PSX_RESUME(0x800174E8)
    PSX_BLOCK(ctx, 0x800174E8, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1); // jal
        li(ctx, A2, 1);
        PSX_CALL(ctx, SET_CD_MIX, 0x800174F8);
    }
    PSX_RESUME(0x800174F8)
    PSX_BLOCK(ctx, 0x800174F8, 3) {
        li(ctx, A0, FULL_VOLUME);
        steps(ctx, 1); // jal
        li(ctx, A1, FULL_VOLUME);
        PSX_CALL(ctx, SET_MAIN_VOLUME, 0x80017504);
    }
    PSX_RESUME(0x80017504)
    PSX_BLOCK(ctx, 0x80017504, 10) {
        FLOW_TRY(lw_at(ctx, V1, GP, GP_RECORD_WORD));
        steps(ctx, 1);
        lbu_at(ctx, V0, V1, REC_CD_VOLUME);
        la(ctx, A0, CD_MIX_RECORD);
        sb_at(ctx, V0, A0, 0);
        sb_at(ctx, ZERO, A0, 1);
        sb_at(ctx, V0, A0, 2);
        steps(ctx, 1); // jal
        sb_at(ctx, ZERO, A0, 3);
        PSX_CALL(ctx, SET_CD_ATTENUATION, 0x8001752C);
    }
    PSX_RESUME(0x8001752C)
    PSX_BLOCK(ctx, 0x8001752C, 6) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S3, REC_SELECTOR);
        sb_at(ctx, ZERO, S3, REC_STOP);
        sb_at(ctx, ZERO, S3, REC_POSITION);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MAIN_MODULE_ENTRY, 0x80017544);
    }
    PSX_RESUME(0x80017544)
    PSX_BLOCK(ctx, 0x80017544, 2) {
        sb_at(ctx, ZERO, S3, REC_RESET);
        lbu_at(ctx, V0, S3, REC_SKIP);
        PSX_GOTO(ctx, 0x8001754C);
    }
    PSX_RESUME(0x8001754C) // +0x16 cleared on every path; the skip flag as last read
    PSX_BLOCK(ctx, 0x8001754C, 3) {
        sb_at(ctx, ZERO, S3, REC_POSITION);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017570, 0x80017558);
    }
    PSX_RESUME(0x80017558)
    PSX_BLOCK(ctx, 0x80017558, 4) {
        lbu_at(ctx, V1, S3, REC_MODE);
        li(ctx, V0, 3);
        steps(ctx, 1); // bne v1, v0
        const bool other = reg(ctx, V1) != reg(ctx, V0);
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, other, 0x800175F0, 0x80017568);
    }
    PSX_RESUME(0x80017568)
    PSX_BLOCK(ctx, 0x80017568, 2) {
        steps(ctx, 1); // b
        li(ctx, V0, 23);
        PSX_GOTO(ctx, 0x800175F0);
    }
    PSX_RESUME(0x80017570) // next-state selection
    PSX_BLOCK(ctx, 0x80017570, 7) {
        li(ctx, A1, hi_part(NO_STATE));
        li(ctx, A1, NO_STATE);
        lb_at(ctx, V0, S3, REC_SELECTOR);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) < 12 ? 1 : 0);
        steps(ctx, 1); // beqz v1
        li(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800175E0, 0x8001758C);
    }
    PSX_RESUME(0x8001758C)
    PSX_BLOCK(ctx, 0x8001758C, 6) {
        li(ctx, AT, hi_part(RUNNER_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        FLOW_TRY(lw_at(ctx, V0, AT, static_cast<int16_t>(RUNNER_TABLE & 0xFFFF)));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x800175A4)
    PSX_BLOCK(ctx, 0x800175A4, 2) {
        case_value(ctx, 14);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175AC)
    PSX_BLOCK(ctx, 0x800175AC, 2) {
        case_value(ctx, 20);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175B4)
    PSX_BLOCK(ctx, 0x800175B4, 2) {
        case_value(ctx, 10);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175BC)
    PSX_BLOCK(ctx, 0x800175BC, 2) {
        case_value(ctx, 16);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175C4)
    PSX_BLOCK(ctx, 0x800175C4, 2) {
        case_value(ctx, 2);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175CC)
    PSX_BLOCK(ctx, 0x800175CC, 2) {
        case_value(ctx, 6);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175D4)
    PSX_BLOCK(ctx, 0x800175D4, 2) {
        case_value(ctx, 5);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175DC)
    PSX_BLOCK(ctx, 0x800175DC, 1) {
        li(ctx, A1, 23);
        PSX_GOTO(ctx, 0x800175E0);
    }
    PSX_ALIAS_ENTRY(0x800175E0) // 14 becomes 27
    PSX_BLOCK(ctx, 0x800175E0, 3) {
        li(ctx, V1, 14);
        steps(ctx, 1); // bne a1, v1
        li(ctx, V0, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V1), 0x800175F0, 0x800175EC);
    }
    PSX_RESUME(0x800175EC)
    PSX_BLOCK(ctx, 0x800175EC, 1) {
        li(ctx, V0, 27);
        PSX_GOTO(ctx, 0x800175F0);
    }
    PSX_RESUME(0x800175F0)
    PSX_BLOCK(ctx, 0x800175F0, 1) {
        FLOW_TRY(lw_at(ctx, RA, SP, FRAME_RA));
        PSX_GOTO(ctx, 0x800175F4);
    }
    PSX_RESUME(0x800175F4)
    PSX_BLOCK(ctx, 0x800175F4, 1) {
        FLOW_TRY(lw_at(ctx, S3, SP, FRAME_S0 + 12));
        PSX_GOTO(ctx, 0x800175F8);
    }
    PSX_RESUME(0x800175F8)
    PSX_BLOCK(ctx, 0x800175F8, 5) {
        FLOW_TRY(lw_at(ctx, S2, SP, FRAME_S0 + 8));
        FLOW_TRY(lw_at(ctx, S1, SP, FRAME_S0 + 4));
        FLOW_TRY(lw_at(ctx, S0, SP, FRAME_S0));
        steps(ctx, 2); // jr ra; addiu sp (delay slot)
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_flow
