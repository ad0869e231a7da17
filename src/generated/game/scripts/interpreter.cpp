// The script interpreter: an instruction's length through the game's length table, the two
// pointer steps, and one instruction executed through the game's case table, whose entries
// call their handler and decide the status (0 go on, 0xFE yield, 0x0C jumped).
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// estimate: the length routine's bound test and table jump (lui, addu, lw, nop, jr, nop, nop)
constexpr uint32_t LENGTH_TABLE_JUMP = 7;
// estimate: the interpreter's table jump (sll, lui, addu, lw, nop, jr, nop, nop)
constexpr uint32_t CASE_TABLE_JUMP = 8;

// jal <handler>; move a1, s0 (a0 is still the instruction)
void call_handler(CPUState* ctx)
{
    steps(ctx, 1);
    li(ctx, A1, reg(ctx, S0));
}

// j <common end>; <delay slot: r = value>
void end_case(CPUState* ctx, uint32_t r, uint32_t value)
{
    steps(ctx, 1);
    li(ctx, r, value);
}

// Frame of the two pointer steps: addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); move s0, a0;
// lbu a0, 0(a0); jal <length>; nop
bool open_step(CPUState* ctx)
{
    open_frame(ctx, 24);
    if (!save_regs(ctx, here(), 16, {S0, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    lbu_at(ctx, A0, A0, 0);
    steps(ctx, 2);
    return true;
}

// lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24 (after the block's first instruction)
bool close_step(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 24);
    return true;
}

} // namespace

// a0 = opcode (low 8 bits); v0 = the instruction's length: the table word names one of four
// entries (16, 8 or 4 bytes, or the fatal-error screen with the table's message). Frame 24:
// s0 +16, ra +20.
//@psx alias game_scripts::instruction_length_body 0x8002D388:0x7C
//@psx game 0x8002D388 game_scripts::instruction_length_body
//@psx game-resume 0x8002D3A8 game_scripts::instruction_length_body
//@psx game 0x8002D3C4 game_scripts::instruction_length_body
//@psx game 0x8002D3CC game_scripts::instruction_length_body
//@psx game 0x8002D3D4 game_scripts::instruction_length_body
//@psx game 0x8002D3DC game_scripts::instruction_length_body
//@psx game-resume 0x8002D3EC game_scripts::instruction_length_body
void instruction_length_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // addiu sp, -24; sw s0, 16(sp); move s0, zero; sw ra, 20(sp); andi a0, 0xFF;
    // sltiu v0, a0, 256; beq v0, zero, fatal; sll v0, a0, 2
    PSX_ALIAS_ENTRY(0x8002D388)
    PSX_BLOCK(ctx, 0x8002D388, 8) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, 0);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, A0, reg(ctx, A0) & 0xFF);
        li(ctx, V0, reg(ctx, A0) < 256 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) << 2);
        PSX_BRANCH(ctx, reg(ctx, A0) >= 256, 0x8002D3DC, 0x8002D3A8);
    }
    // The table word: an entry of this routine.
    PSX_RESUME(0x8002D3A8)
    PSX_BLOCK(ctx, 0x8002D3A8, LENGTH_TABLE_JUMP) {
        li(ctx, AT, hi_part(LENGTH_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(LENGTH_TABLE)));
        steps(ctx, LENGTH_TABLE_JUMP - 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // j 0x8002D3EC; addiu s0, zero, 16 (and 8, 4)
    PSX_ALIAS_ENTRY(0x8002D3C4)
    PSX_BLOCK(ctx, 0x8002D3C4, 2) {
        end_case(ctx, S0, 16);
        PSX_GOTO(ctx, 0x8002D3EC);
    }
    PSX_ALIAS_ENTRY(0x8002D3CC)
    PSX_BLOCK(ctx, 0x8002D3CC, 2) {
        end_case(ctx, S0, 8);
        PSX_GOTO(ctx, 0x8002D3EC);
    }
    PSX_ALIAS_ENTRY(0x8002D3D4)
    PSX_BLOCK(ctx, 0x8002D3D4, 2) {
        end_case(ctx, S0, 4);
        PSX_GOTO(ctx, 0x8002D3EC);
    }
    // lui a0; addiu a0, message; jal fatal; move a1, zero (the screen does not come back; if it
    // did, s0 would still be 0)
    PSX_ALIAS_ENTRY(0x8002D3DC)
    PSX_BLOCK(ctx, 0x8002D3DC, 4) {
        li(ctx, A0, hi_part(LENGTH_MESSAGE));
        li(ctx, A0, LENGTH_MESSAGE);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002D3EC);
    }
    // move v0, s0; lw ra, 20(sp); lw s0, 16(sp); addiu sp, 24; jr ra; nop
    PSX_RESUME(0x8002D3EC)
    PSX_BLOCK(ctx, 0x8002D3EC, 6) {
        li(ctx, V0, reg(ctx, S0));
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 24);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// v0 = a0 + the length of the instruction at a0. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::next_instruction 0x8002D404:0x34
//@psx game 0x8002D404 game_scripts::next_instruction
//@psx game-resume 0x8002D420 game_scripts::next_instruction
void next_instruction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEXT_INSTRUCTION)
    PSX_BLOCK(ctx, 0x8002D404, 7) {
        SCRIPTS_TRY(open_step(ctx));
        PSX_CALL_NATIVE_ENTRY(ctx, INSTRUCTION_LENGTH, 0x8002D420, instruction_length_body);
    }
    // addu v0, s0, v0; lw ra; lw s0; jr ra; addiu sp, 24
    PSX_RESUME(0x8002D420)
    PSX_BLOCK(ctx, 0x8002D420, 6) {
        li(ctx, V0, reg(ctx, S0) + reg(ctx, V0));
        SCRIPTS_TRY(close_step(ctx));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = a0 - the length of the instruction at a0 itself (not of the one before it).
//@psx routine game_scripts::previous_instruction 0x8002D438:0x34
//@psx game 0x8002D438 game_scripts::previous_instruction
//@psx game-resume 0x8002D454 game_scripts::previous_instruction
void previous_instruction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PREVIOUS_INSTRUCTION)
    PSX_BLOCK(ctx, 0x8002D438, 7) {
        SCRIPTS_TRY(open_step(ctx));
        PSX_CALL_NATIVE_ENTRY(ctx, INSTRUCTION_LENGTH, 0x8002D454, instruction_length_body);
    }
    // subu v0, s0, v0; lw ra; lw s0; jr ra; addiu sp, 24
    PSX_RESUME(0x8002D454)
    PSX_BLOCK(ctx, 0x8002D454, 6) {
        li(ctx, V0, reg(ctx, S0) - reg(ctx, V0));
        SCRIPTS_TRY(close_step(ctx));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = instruction, a1 = object; v0 = status. The case table word names one of 50 case
// entries; a plain case returns 0 whatever its handler leaves, the yield case 0xFE, the jump
// case stores v0 in script_ptr and returns 0x0C, the return case stores it and returns 0.
// Frame 32: s0 +16, s1 +20, ra +24; s0 = the object, s1 = the status.
//@psx alias game_scripts::interpreter_body 0x8002D46C:0x370
//@psx game 0x8002D46C game_scripts::interpreter_body
//@psx game-resume 0x8002D494 game_scripts::interpreter_body
//@psx game 0x8002D4B4 game_scripts::interpreter_body
//@psx game-resume 0x8002D4BC game_scripts::interpreter_body
//@psx game 0x8002D4C4 game_scripts::interpreter_body
//@psx game-resume 0x8002D4CC game_scripts::interpreter_body
//@psx game 0x8002D4D4 game_scripts::interpreter_body
//@psx game-resume 0x8002D4DC game_scripts::interpreter_body
//@psx game 0x8002D4E4 game_scripts::interpreter_body
//@psx game-resume 0x8002D4EC game_scripts::interpreter_body
//@psx game 0x8002D4F4 game_scripts::interpreter_body
//@psx game-resume 0x8002D4FC game_scripts::interpreter_body
//@psx game 0x8002D504 game_scripts::interpreter_body
//@psx game-resume 0x8002D50C game_scripts::interpreter_body
//@psx game 0x8002D514 game_scripts::interpreter_body
//@psx game-resume 0x8002D51C game_scripts::interpreter_body
//@psx game 0x8002D524 game_scripts::interpreter_body
//@psx game-resume 0x8002D52C game_scripts::interpreter_body
//@psx game 0x8002D534 game_scripts::interpreter_body
//@psx game-resume 0x8002D53C game_scripts::interpreter_body
//@psx game 0x8002D544 game_scripts::interpreter_body
//@psx game-resume 0x8002D54C game_scripts::interpreter_body
//@psx game 0x8002D554 game_scripts::interpreter_body
//@psx game-resume 0x8002D55C game_scripts::interpreter_body
//@psx game 0x8002D564 game_scripts::interpreter_body
//@psx game-resume 0x8002D56C game_scripts::interpreter_body
//@psx game 0x8002D574 game_scripts::interpreter_body
//@psx game-resume 0x8002D57C game_scripts::interpreter_body
//@psx game 0x8002D588 game_scripts::interpreter_body
//@psx game-resume 0x8002D590 game_scripts::interpreter_body
//@psx game 0x8002D598 game_scripts::interpreter_body
//@psx game-resume 0x8002D5A0 game_scripts::interpreter_body
//@psx game 0x8002D5A8 game_scripts::interpreter_body
//@psx game-resume 0x8002D5B0 game_scripts::interpreter_body
//@psx game 0x8002D5B8 game_scripts::interpreter_body
//@psx game-resume 0x8002D5C0 game_scripts::interpreter_body
//@psx game 0x8002D5C8 game_scripts::interpreter_body
//@psx game-resume 0x8002D5D0 game_scripts::interpreter_body
//@psx game 0x8002D5D8 game_scripts::interpreter_body
//@psx game-resume 0x8002D5E0 game_scripts::interpreter_body
//@psx game 0x8002D5E8 game_scripts::interpreter_body
//@psx game-resume 0x8002D5F0 game_scripts::interpreter_body
//@psx game 0x8002D5F8 game_scripts::interpreter_body
//@psx game-resume 0x8002D600 game_scripts::interpreter_body
//@psx game 0x8002D608 game_scripts::interpreter_body
//@psx game-resume 0x8002D610 game_scripts::interpreter_body
//@psx game 0x8002D618 game_scripts::interpreter_body
//@psx game-resume 0x8002D620 game_scripts::interpreter_body
//@psx game 0x8002D628 game_scripts::interpreter_body
//@psx game-resume 0x8002D630 game_scripts::interpreter_body
//@psx game 0x8002D638 game_scripts::interpreter_body
//@psx game-resume 0x8002D640 game_scripts::interpreter_body
//@psx game 0x8002D648 game_scripts::interpreter_body
//@psx game-resume 0x8002D650 game_scripts::interpreter_body
//@psx game 0x8002D658 game_scripts::interpreter_body
//@psx game-resume 0x8002D660 game_scripts::interpreter_body
//@psx game 0x8002D668 game_scripts::interpreter_body
//@psx game-resume 0x8002D670 game_scripts::interpreter_body
//@psx game 0x8002D678 game_scripts::interpreter_body
//@psx game-resume 0x8002D680 game_scripts::interpreter_body
//@psx game 0x8002D688 game_scripts::interpreter_body
//@psx game-resume 0x8002D690 game_scripts::interpreter_body
//@psx game 0x8002D698 game_scripts::interpreter_body
//@psx game-resume 0x8002D6A0 game_scripts::interpreter_body
//@psx game 0x8002D6A8 game_scripts::interpreter_body
//@psx game-resume 0x8002D6B0 game_scripts::interpreter_body
//@psx game 0x8002D6B8 game_scripts::interpreter_body
//@psx game-resume 0x8002D6C0 game_scripts::interpreter_body
//@psx game 0x8002D6C8 game_scripts::interpreter_body
//@psx game-resume 0x8002D6D0 game_scripts::interpreter_body
//@psx game 0x8002D6D8 game_scripts::interpreter_body
//@psx game-resume 0x8002D6E0 game_scripts::interpreter_body
//@psx game 0x8002D6E8 game_scripts::interpreter_body
//@psx game-resume 0x8002D6F0 game_scripts::interpreter_body
//@psx game 0x8002D6F8 game_scripts::interpreter_body
//@psx game-resume 0x8002D700 game_scripts::interpreter_body
//@psx game 0x8002D708 game_scripts::interpreter_body
//@psx game-resume 0x8002D710 game_scripts::interpreter_body
//@psx game 0x8002D718 game_scripts::interpreter_body
//@psx game-resume 0x8002D720 game_scripts::interpreter_body
//@psx game 0x8002D728 game_scripts::interpreter_body
//@psx game-resume 0x8002D730 game_scripts::interpreter_body
//@psx game 0x8002D738 game_scripts::interpreter_body
//@psx game-resume 0x8002D740 game_scripts::interpreter_body
//@psx game 0x8002D748 game_scripts::interpreter_body
//@psx game-resume 0x8002D750 game_scripts::interpreter_body
//@psx game 0x8002D758 game_scripts::interpreter_body
//@psx game-resume 0x8002D760 game_scripts::interpreter_body
//@psx game 0x8002D768 game_scripts::interpreter_body
//@psx game-resume 0x8002D770 game_scripts::interpreter_body
//@psx game 0x8002D778 game_scripts::interpreter_body
//@psx game-resume 0x8002D780 game_scripts::interpreter_body
//@psx game 0x8002D788 game_scripts::interpreter_body
//@psx game-resume 0x8002D790 game_scripts::interpreter_body
//@psx game 0x8002D798 game_scripts::interpreter_body
//@psx game-resume 0x8002D7A0 game_scripts::interpreter_body
//@psx game 0x8002D7A8 game_scripts::interpreter_body
//@psx game-resume 0x8002D7B0 game_scripts::interpreter_body
//@psx game 0x8002D7B8 game_scripts::interpreter_body
//@psx game 0x8002D7C0 game_scripts::interpreter_body
//@psx game-resume 0x8002D7C4 game_scripts::interpreter_body
void interpreter_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // addiu sp, -32; sw s0, 16(sp); move s0, a1; sw ra, 24(sp); sw s1, 20(sp); lbu v1, 0(a0);
    // move s1, zero; sltiu v0, v1, 256; beq v0, zero, 0x8002D7C0; nop
    PSX_ALIAS_ENTRY(0x8002D46C)
    PSX_BLOCK(ctx, 0x8002D46C, 10) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        lbu_at(ctx, V1, A0, 0);
        li(ctx, S1, 0);
        li(ctx, V0, reg(ctx, V1) < 256 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002D7C0, 0x8002D494);
    }
    // The table word: one of the case entries.
    PSX_RESUME(0x8002D494)
    PSX_BLOCK(ctx, 0x8002D494, CASE_TABLE_JUMP) {
        li(ctx, V0, reg(ctx, V1) << 2);
        li(ctx, AT, hi_part(CASE_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(CASE_TABLE)));
        steps(ctx, CASE_TABLE_JUMP - 4);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x8002D4B4)
    PSX_BLOCK(ctx, 0x8002D4B4, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002D96C, 0x8002D4BC);
    }
    PSX_RESUME(0x8002D4BC)
    PSX_BLOCK(ctx, 0x8002D4BC, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D4C4)
    PSX_BLOCK(ctx, 0x8002D4C4, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DA40, 0x8002D4CC);
    }
    PSX_RESUME(0x8002D4CC)
    PSX_BLOCK(ctx, 0x8002D4CC, 2) {
        end_case(ctx, S1, STATUS_YIELD);  // j 0x8002D7C0; addiu s1, zero, 0xFE
        PSX_GOTO(ctx, 0x8002D7C0);
    }
    PSX_ALIAS_ENTRY(0x8002D4D4)
    PSX_BLOCK(ctx, 0x8002D4D4, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DA50, 0x8002D4DC);
    }
    PSX_RESUME(0x8002D4DC)
    PSX_BLOCK(ctx, 0x8002D4DC, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D4E4)
    PSX_BLOCK(ctx, 0x8002D4E4, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DB2C, 0x8002D4EC);
    }
    PSX_RESUME(0x8002D4EC)
    PSX_BLOCK(ctx, 0x8002D4EC, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D4F4)
    PSX_BLOCK(ctx, 0x8002D4F4, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DB9C, 0x8002D4FC);
    }
    PSX_RESUME(0x8002D4FC)
    PSX_BLOCK(ctx, 0x8002D4FC, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D504)
    PSX_BLOCK(ctx, 0x8002D504, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DBB0, 0x8002D50C);
    }
    PSX_RESUME(0x8002D50C)
    PSX_BLOCK(ctx, 0x8002D50C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D514)
    PSX_BLOCK(ctx, 0x8002D514, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DBD4, 0x8002D51C);
    }
    PSX_RESUME(0x8002D51C)
    PSX_BLOCK(ctx, 0x8002D51C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D524)
    PSX_BLOCK(ctx, 0x8002D524, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DBE0, 0x8002D52C);
    }
    PSX_RESUME(0x8002D52C)
    PSX_BLOCK(ctx, 0x8002D52C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D534)
    PSX_BLOCK(ctx, 0x8002D534, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DBEC, 0x8002D53C);
    }
    PSX_RESUME(0x8002D53C)
    PSX_BLOCK(ctx, 0x8002D53C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D544)
    PSX_BLOCK(ctx, 0x8002D544, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DBF8, 0x8002D54C);
    }
    PSX_RESUME(0x8002D54C)
    PSX_BLOCK(ctx, 0x8002D54C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D554)
    PSX_BLOCK(ctx, 0x8002D554, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DCE8, 0x8002D55C);
    }
    PSX_RESUME(0x8002D55C)
    PSX_BLOCK(ctx, 0x8002D55C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D564)
    PSX_BLOCK(ctx, 0x8002D564, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DD5C, 0x8002D56C);
    }
    PSX_RESUME(0x8002D56C)
    PSX_BLOCK(ctx, 0x8002D56C, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D574)
    PSX_BLOCK(ctx, 0x8002D574, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DD70, 0x8002D57C);
    }
    PSX_RESUME(0x8002D57C)
    PSX_BLOCK(ctx, 0x8002D57C, 3) {
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_SCRIPT_PTR));
        end_case(ctx, S1, STATUS_JUMPED);  // j 0x8002D7C0; addiu s1, zero, 0x0C
        PSX_GOTO(ctx, 0x8002D7C0);
    }
    PSX_ALIAS_ENTRY(0x8002D588)
    PSX_BLOCK(ctx, 0x8002D588, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DE74, 0x8002D590);
    }
    PSX_RESUME(0x8002D590)
    PSX_BLOCK(ctx, 0x8002D590, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D598)
    PSX_BLOCK(ctx, 0x8002D598, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DE88, 0x8002D5A0);
    }
    PSX_RESUME(0x8002D5A0)
    PSX_BLOCK(ctx, 0x8002D5A0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5A8)
    PSX_BLOCK(ctx, 0x8002D5A8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DE9C, 0x8002D5B0);
    }
    PSX_RESUME(0x8002D5B0)
    PSX_BLOCK(ctx, 0x8002D5B0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5B8)
    PSX_BLOCK(ctx, 0x8002D5B8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DEEC, 0x8002D5C0);
    }
    PSX_RESUME(0x8002D5C0)
    PSX_BLOCK(ctx, 0x8002D5C0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5C8)
    PSX_BLOCK(ctx, 0x8002D5C8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DF10, 0x8002D5D0);
    }
    PSX_RESUME(0x8002D5D0)
    PSX_BLOCK(ctx, 0x8002D5D0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5D8)
    PSX_BLOCK(ctx, 0x8002D5D8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DF34, 0x8002D5E0);
    }
    PSX_RESUME(0x8002D5E0)
    PSX_BLOCK(ctx, 0x8002D5E0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5E8)
    PSX_BLOCK(ctx, 0x8002D5E8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DF64, 0x8002D5F0);
    }
    PSX_RESUME(0x8002D5F0)
    PSX_BLOCK(ctx, 0x8002D5F0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D5F8)
    PSX_BLOCK(ctx, 0x8002D5F8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DF88, 0x8002D600);
    }
    PSX_RESUME(0x8002D600)
    PSX_BLOCK(ctx, 0x8002D600, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D608)
    PSX_BLOCK(ctx, 0x8002D608, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002DFC4, 0x8002D610);
    }
    PSX_RESUME(0x8002D610)
    PSX_BLOCK(ctx, 0x8002D610, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D618)
    PSX_BLOCK(ctx, 0x8002D618, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E020, 0x8002D620);
    }
    PSX_RESUME(0x8002D620)
    PSX_BLOCK(ctx, 0x8002D620, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D628)
    PSX_BLOCK(ctx, 0x8002D628, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E07C, 0x8002D630);
    }
    PSX_RESUME(0x8002D630)
    PSX_BLOCK(ctx, 0x8002D630, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D638)
    PSX_BLOCK(ctx, 0x8002D638, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E168, 0x8002D640);
    }
    PSX_RESUME(0x8002D640)
    PSX_BLOCK(ctx, 0x8002D640, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D648)
    PSX_BLOCK(ctx, 0x8002D648, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E214, 0x8002D650);
    }
    PSX_RESUME(0x8002D650)
    PSX_BLOCK(ctx, 0x8002D650, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D658)
    PSX_BLOCK(ctx, 0x8002D658, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E280, 0x8002D660);
    }
    PSX_RESUME(0x8002D660)
    PSX_BLOCK(ctx, 0x8002D660, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D668)
    PSX_BLOCK(ctx, 0x8002D668, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E2E8, 0x8002D670);
    }
    PSX_RESUME(0x8002D670)
    PSX_BLOCK(ctx, 0x8002D670, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D678)
    PSX_BLOCK(ctx, 0x8002D678, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E400, 0x8002D680);
    }
    PSX_RESUME(0x8002D680)
    PSX_BLOCK(ctx, 0x8002D680, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D688)
    PSX_BLOCK(ctx, 0x8002D688, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E418, 0x8002D690);
    }
    PSX_RESUME(0x8002D690)
    PSX_BLOCK(ctx, 0x8002D690, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D698)
    PSX_BLOCK(ctx, 0x8002D698, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E430, 0x8002D6A0);
    }
    PSX_RESUME(0x8002D6A0)
    PSX_BLOCK(ctx, 0x8002D6A0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6A8)
    PSX_BLOCK(ctx, 0x8002D6A8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E448, 0x8002D6B0);
    }
    PSX_RESUME(0x8002D6B0)
    PSX_BLOCK(ctx, 0x8002D6B0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6B8)
    PSX_BLOCK(ctx, 0x8002D6B8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E374, 0x8002D6C0);
    }
    PSX_RESUME(0x8002D6C0)
    PSX_BLOCK(ctx, 0x8002D6C0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6C8)
    PSX_BLOCK(ctx, 0x8002D6C8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E490, 0x8002D6D0);
    }
    PSX_RESUME(0x8002D6D0)
    PSX_BLOCK(ctx, 0x8002D6D0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6D8)
    PSX_BLOCK(ctx, 0x8002D6D8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E4CC, 0x8002D6E0);
    }
    PSX_RESUME(0x8002D6E0)
    PSX_BLOCK(ctx, 0x8002D6E0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6E8)
    PSX_BLOCK(ctx, 0x8002D6E8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E508, 0x8002D6F0);
    }
    PSX_RESUME(0x8002D6F0)
    PSX_BLOCK(ctx, 0x8002D6F0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D6F8)
    PSX_BLOCK(ctx, 0x8002D6F8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E544, 0x8002D700);
    }
    PSX_RESUME(0x8002D700)
    PSX_BLOCK(ctx, 0x8002D700, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D708)
    PSX_BLOCK(ctx, 0x8002D708, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E580, 0x8002D710);
    }
    PSX_RESUME(0x8002D710)
    PSX_BLOCK(ctx, 0x8002D710, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D718)
    PSX_BLOCK(ctx, 0x8002D718, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E468, 0x8002D720);
    }
    PSX_RESUME(0x8002D720)
    PSX_BLOCK(ctx, 0x8002D720, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D728)
    PSX_BLOCK(ctx, 0x8002D728, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E5BC, 0x8002D730);
    }
    PSX_RESUME(0x8002D730)
    PSX_BLOCK(ctx, 0x8002D730, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D738)
    PSX_BLOCK(ctx, 0x8002D738, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E630, 0x8002D740);
    }
    PSX_RESUME(0x8002D740)
    PSX_BLOCK(ctx, 0x8002D740, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));  // j 0x8002D7C0; sw v0, script_ptr(s0)
        PSX_GOTO(ctx, 0x8002D7C0);
    }
    PSX_ALIAS_ENTRY(0x8002D748)
    PSX_BLOCK(ctx, 0x8002D748, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E6D8, 0x8002D750);
    }
    PSX_RESUME(0x8002D750)
    PSX_BLOCK(ctx, 0x8002D750, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D758)
    PSX_BLOCK(ctx, 0x8002D758, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E6E4, 0x8002D760);
    }
    PSX_RESUME(0x8002D760)
    PSX_BLOCK(ctx, 0x8002D760, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D768)
    PSX_BLOCK(ctx, 0x8002D768, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E728, 0x8002D770);
    }
    PSX_RESUME(0x8002D770)
    PSX_BLOCK(ctx, 0x8002D770, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D778)
    PSX_BLOCK(ctx, 0x8002D778, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E76C, 0x8002D780);
    }
    PSX_RESUME(0x8002D780)
    PSX_BLOCK(ctx, 0x8002D780, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D788)
    PSX_BLOCK(ctx, 0x8002D788, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E780, 0x8002D790);
    }
    PSX_RESUME(0x8002D790)
    PSX_BLOCK(ctx, 0x8002D790, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D798)
    PSX_BLOCK(ctx, 0x8002D798, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E470, 0x8002D7A0);
    }
    PSX_RESUME(0x8002D7A0)
    PSX_BLOCK(ctx, 0x8002D7A0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    PSX_ALIAS_ENTRY(0x8002D7A8)
    PSX_BLOCK(ctx, 0x8002D7A8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E484, 0x8002D7B0);
    }
    PSX_RESUME(0x8002D7B0)
    PSX_BLOCK(ctx, 0x8002D7B0, 2) {
        end_case(ctx, V0, reg(ctx, S1));  // j 0x8002D7C4; move v0, s1
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    // The end routine: jal; move a1, s0; it returns to 0x8002D7C0.
    PSX_ALIAS_ENTRY(0x8002D7B8)
    PSX_BLOCK(ctx, 0x8002D7B8, 2) {
        call_handler(ctx);
        PSX_CALL(ctx, 0x8002E890, 0x8002D7C0);
    }
    // No handler: v0 = s1.
    PSX_ALIAS_ENTRY(0x8002D7C0)
    PSX_BLOCK(ctx, 0x8002D7C0, 1) {
        li(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0x8002D7C4);
    }
    // lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); addiu sp, 32; jr ra; nop
    PSX_RESUME(0x8002D7C4)
    PSX_BLOCK(ctx, 0x8002D7C4, 6) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 32);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_scripts
