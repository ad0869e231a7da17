// The two controller output bytes of one side's pad record: given values cut to multiples of
// 10, the constants 250 and 90, or 170/190/210 by a level. Output is wanted only outside the
// replay mode, with the record's enable byte set and its input record not computer-driven;
// otherwise both bytes are cleared. s0 = the pad record throughout.
#include "input.h"

namespace game_input {

using namespace rk;

namespace {

// After the game-state record's address in v0: lbu v1, mode(v0); li v0, 5; beq; nop (4).
bool replay_mode(CPUState* ctx)
{
    ldbu(ctx, V1, V0, GAME_MODE);
    alu(ctx, V0, REPLAY_MODE);
    nops(ctx, 2);
    return reg(ctx, V1) == reg(ctx, V0);
}

// lbu v0, enable(s0); nop; beqz; nop (4).
bool output_disabled(CPUState* ctx)
{
    ldbu(ctx, V0, S0, PAD_OUT_ENABLE);
    nops(ctx, 3);
    return reg(ctx, V0) == 0;
}

// The computer flag +0x120 of the input record named by byte +0x27 (13 instructions); false
// after a failed load.
bool load_computer_flag(CPUState* ctx)
{
    ldbu(ctx, V0, S0, PAD_RECORD_INDEX);
    nops(ctx, 1);
    alu(ctx, V1, reg(ctx, V0) << 8);
    alu(ctx, T0, reg(ctx, V0) << 5);
    alu(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
    alu(ctx, T0, reg(ctx, V0) << 3);
    alu(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
    alu(ctx, AT, 0x80090000);
    alu(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
    if (!ldhu(ctx, V0, AT, static_cast<int16_t>(INPUT_RECORDS + IN_COMPUTER - 0x80090000)))
        return false;
    nops(ctx, 3);  // nop; bnez; nop
    return true;
}

// rd = (src & 0xFF) cut down to a multiple of 10 through the multiply-high by 0xCCCCCCCD
// (v1 holds the constant; with load_constant the lui/ori pair comes first: 11, else 9).
void cut_to_tens(CPUState* ctx, uint32_t rd, uint32_t src, bool load_constant)
{
    alu(ctx, rd, reg(ctx, src) & 0xFF);
    if (load_constant) {
        alu(ctx, V1, 0xCCCC0000);
        alu(ctx, V1, 0xCCCCCCCD);
    }
    multu(ctx, rd, V1);
    mfhi(ctx, T0);
    alu(ctx, T0, reg(ctx, T0) >> 3);
    alu(ctx, V0, reg(ctx, T0) << 2);
    alu(ctx, V0, reg(ctx, V0) + reg(ctx, T0));
    alu(ctx, V0, reg(ctx, V0) << 1);
    alu(ctx, V0, reg(ctx, rd) - reg(ctx, V0));
    alu(ctx, rd, reg(ctx, rd) - reg(ctx, V0));
}

} // namespace

// a0 = pad record, a2 and a3 = the two values; v0 = 0. Frame 0x28 (s0, s1, s2, ra).
//@psx routine game_input::set_output 0x8001CD50:0x124
//@psx game 0x8001CD50 game_input::set_output
//@psx game-resume 0x8001CD78 game_input::set_output
void set_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_OUTPUT)
    PSX_BLOCK(ctx, 0x8001CD50, 10) {
        open_frame(ctx, 0x28);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2}));
        INPUT_TRY(stw(ctx, RA, SP, 0x20));
        alu(ctx, S0, reg(ctx, A0));
        alu(ctx, S1, reg(ctx, A2));
        alu(ctx, S2, reg(ctx, A3));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001CD78, game_record);
    }
    PSX_RESUME(0x8001CD78)
    PSX_BLOCK(ctx, 0x8001CD78, 4) {
        PSX_BRANCH(ctx, replay_mode(ctx), 0x8001CE28, 0x8001CD88);
    }
    PSX_RESUME(0x8001CD88)
    PSX_BLOCK(ctx, 0x8001CD88, 4) {
        PSX_BRANCH(ctx, output_disabled(ctx), 0x8001CE28, 0x8001CD98);
    }
    PSX_RESUME(0x8001CD98)
    PSX_BLOCK(ctx, 0x8001CD98, 13) {
        INPUT_TRY(load_computer_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001CE28, 0x8001CDCC);
    }
    PSX_RESUME(0x8001CDCC)
    PSX_BLOCK(ctx, 0x8001CDCC, 23) {
        cut_to_tens(ctx, A2, S1, true);
        cut_to_tens(ctx, A3, S2, false);
        stb(ctx, A2, S0, PAD_OUT_0);
        nops(ctx, 1);  // j
        stb(ctx, A3, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001CE30);
    }
    PSX_RESUME(0x8001CE28)
    PSX_BLOCK(ctx, 0x8001CE28, 2) {
        stb(ctx, ZERO, S0, PAD_OUT_0);
        stb(ctx, ZERO, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001CE30);
    }
    PSX_RESUME(0x8001CE30)
    PSX_BLOCK(ctx, 0x8001CE30, 7) {
        alu(ctx, V0, 0);
        INPUT_TRY(ldw(ctx, RA, SP, 0x20));
        INPUT_TRY(ldw(ctx, S2, SP, 0x18));
        INPUT_TRY(ldw(ctx, S1, SP, 0x14));
        INPUT_TRY(ldw(ctx, S0, SP, 0x10));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Both bytes 250, a0 = pad record. Frame 0x20 (s0, ra).
//@psx routine game_input::output_250 0x8001CE9C:0x98
//@psx game 0x8001CE9C game_input::output_250
//@psx game-resume 0x8001CEB0 game_input::output_250
void output_250(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OUTPUT_250)
    PSX_BLOCK(ctx, 0x8001CE9C, 5) {
        open_frame(ctx, 0x20);
        INPUT_TRY(stw(ctx, S0, SP, 0x10));
        INPUT_TRY(stw(ctx, RA, SP, 0x18));
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, A0));
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001CEB0, game_record);
    }
    PSX_RESUME(0x8001CEB0)
    PSX_BLOCK(ctx, 0x8001CEB0, 4) {
        PSX_BRANCH(ctx, replay_mode(ctx), 0x8001CF14, 0x8001CEC0);
    }
    PSX_RESUME(0x8001CEC0)
    PSX_BLOCK(ctx, 0x8001CEC0, 4) {
        PSX_BRANCH(ctx, output_disabled(ctx), 0x8001CF14, 0x8001CED0);
    }
    PSX_RESUME(0x8001CED0)
    PSX_BLOCK(ctx, 0x8001CED0, 13) {
        INPUT_TRY(load_computer_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001CF14, 0x8001CF04);
    }
    PSX_RESUME(0x8001CF04)
    PSX_BLOCK(ctx, 0x8001CF04, 4) {
        alu(ctx, V0, 250);
        stb(ctx, V0, S0, PAD_OUT_0);
        nops(ctx, 1);  // j
        stb(ctx, V0, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001CF1C);
    }
    PSX_RESUME(0x8001CF14)
    PSX_BLOCK(ctx, 0x8001CF14, 2) {
        stb(ctx, ZERO, S0, PAD_OUT_0);
        stb(ctx, ZERO, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001CF1C);
    }
    PSX_RESUME(0x8001CF1C)
    PSX_BLOCK(ctx, 0x8001CF1C, 4) {
        INPUT_TRY(ldw(ctx, RA, SP, 0x18));
        INPUT_TRY(ldw(ctx, S0, SP, 0x10));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Both bytes by a level (a1's low byte): at most 10 → 170, at most 20 → 190, else 210, chosen
// before the call and cut to tens like the given values. Frame 0x28 (s0, s1 = value, ra).
//@psx routine game_input::output_by_level 0x8001CF34:0x10C
//@psx game 0x8001CF34 game_input::output_by_level
//@psx game-resume 0x8001CF70 game_input::output_by_level
void output_by_level(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OUTPUT_BY_LEVEL)
    PSX_BLOCK(ctx, 0x8001CF34, 9) {
        open_frame(ctx, 0x28);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        alu(ctx, S0, reg(ctx, A0));
        alu(ctx, A1, reg(ctx, A1) & 0xFF);
        alu(ctx, V0, reg(ctx, A1) < 11 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, S1, 170);  // delay slot
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001CF68, 0x8001CF58);
    }
    PSX_RESUME(0x8001CF58)
    PSX_BLOCK(ctx, 0x8001CF58, 3) {
        alu(ctx, V0, reg(ctx, A1) < 21 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, S1, 190);  // delay slot
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001CF68, 0x8001CF64);
    }
    PSX_RESUME(0x8001CF64)
    PSX_BLOCK(ctx, 0x8001CF64, 1) {
        alu(ctx, S1, 210);
        PSX_GOTO(ctx, 0x8001CF68);
    }
    PSX_RESUME(0x8001CF68)
    PSX_BLOCK(ctx, 0x8001CF68, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001CF70, game_record);
    }
    PSX_RESUME(0x8001CF70)
    PSX_BLOCK(ctx, 0x8001CF70, 4) {
        PSX_BRANCH(ctx, replay_mode(ctx), 0x8001CFFC, 0x8001CF80);
    }
    PSX_RESUME(0x8001CF80)
    PSX_BLOCK(ctx, 0x8001CF80, 4) {
        PSX_BRANCH(ctx, output_disabled(ctx), 0x8001CFFC, 0x8001CF90);
    }
    PSX_RESUME(0x8001CF90)
    PSX_BLOCK(ctx, 0x8001CF90, 13) {
        INPUT_TRY(load_computer_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001CFFC, 0x8001CFC4);
    }
    PSX_RESUME(0x8001CFC4)
    PSX_BLOCK(ctx, 0x8001CFC4, 14) {
        cut_to_tens(ctx, A2, S1, true);
        stb(ctx, A2, S0, PAD_OUT_0);
        nops(ctx, 1);  // j
        stb(ctx, A2, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001D004);
    }
    PSX_RESUME(0x8001CFFC)
    PSX_BLOCK(ctx, 0x8001CFFC, 2) {
        stb(ctx, ZERO, S0, PAD_OUT_0);
        stb(ctx, ZERO, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001D004);
    }
    PSX_RESUME(0x8001D004)
    PSX_BLOCK(ctx, 0x8001D004, 5) {
        INPUT_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Both bytes 90, a0 = pad record. Frame 0x20 (s0, ra).
//@psx routine game_input::output_90 0x8001D040:0x98
//@psx game 0x8001D040 game_input::output_90
//@psx game-resume 0x8001D054 game_input::output_90
void output_90(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OUTPUT_90)
    PSX_BLOCK(ctx, 0x8001D040, 5) {
        open_frame(ctx, 0x20);
        INPUT_TRY(stw(ctx, S0, SP, 0x10));
        INPUT_TRY(stw(ctx, RA, SP, 0x18));
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, A0));
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001D054, game_record);
    }
    PSX_RESUME(0x8001D054)
    PSX_BLOCK(ctx, 0x8001D054, 4) {
        PSX_BRANCH(ctx, replay_mode(ctx), 0x8001D0B8, 0x8001D064);
    }
    PSX_RESUME(0x8001D064)
    PSX_BLOCK(ctx, 0x8001D064, 4) {
        PSX_BRANCH(ctx, output_disabled(ctx), 0x8001D0B8, 0x8001D074);
    }
    PSX_RESUME(0x8001D074)
    PSX_BLOCK(ctx, 0x8001D074, 13) {
        INPUT_TRY(load_computer_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001D0B8, 0x8001D0A8);
    }
    PSX_RESUME(0x8001D0A8)
    PSX_BLOCK(ctx, 0x8001D0A8, 4) {
        alu(ctx, V0, 90);
        stb(ctx, V0, S0, PAD_OUT_0);
        nops(ctx, 1);  // j
        stb(ctx, V0, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001D0C0);
    }
    PSX_RESUME(0x8001D0B8)
    PSX_BLOCK(ctx, 0x8001D0B8, 2) {
        stb(ctx, ZERO, S0, PAD_OUT_0);
        stb(ctx, ZERO, S0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001D0C0);
    }
    PSX_RESUME(0x8001D0C0)
    PSX_BLOCK(ctx, 0x8001D0C0, 4) {
        INPUT_TRY(ldw(ctx, RA, SP, 0x18));
        INPUT_TRY(ldw(ctx, S0, SP, 0x10));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
