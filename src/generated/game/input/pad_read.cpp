// The game-state record's address, the once-a-frame pad read of both ports and the output
// decay of one pad record.
#include "input.h"

namespace game_input {

using namespace rk;

// Output decay, a0 = a pad record: while the first output byte is non-zero both bytes fall by
// 10, each cut to 8 bits with no floor.
//@psx routine game_input::decay_output 0x8001CE74:0x28
//@psx game 0x8001CE74 game_input::decay_output
void decay_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECAY_OUTPUT)
    PSX_BLOCK(ctx, 0x8001CE74, 4) {
        ldbu(ctx, V0, A0, PAD_OUT_0);
        nops(ctx, 2);  // nop; beqz
        ldbu(ctx, V1, A0, PAD_OUT_1);  // delay slot
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001CE94, 0x8001CE84);
    }
    PSX_RESUME(0x8001CE84)
    PSX_BLOCK(ctx, 0x8001CE84, 4) {
        alu(ctx, V0, reg(ctx, V0) - 10);
        alu(ctx, V1, reg(ctx, V1) - 10);
        stb(ctx, V0, A0, PAD_OUT_0);
        stb(ctx, V1, A0, PAD_OUT_1);
        PSX_GOTO(ctx, 0x8001CE94);
    }
    PSX_RESUME(0x8001CE94)
    PSX_BLOCK(ctx, 0x8001CE94, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the game-state record (lui; jr ra; addiu).
//@psx routine game_input::game_record 0x8004C504:0xC
//@psx game 0x8004C504 game_input::game_record
void game_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_GAME_RECORD)
    PSX_BLOCK(ctx, 0x8004C504, 3) {
        alu(ctx, V0, GAME_RECORD & 0xFFFF0000);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, GAME_RECORD);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad read, a0 = the game-state record. Frame 0x40: sp+0x10 the two pad records, sp+0x18 the
// two button slots, s0-s4 and ra from sp+0x28. s0 = port index, s1 = its pad-record slot,
// s2 = its state word, s3 = the port address, s4 = the pad record.
//@psx routine game_input::read_pads 0x8004C7D0:0x1DC
//@psx game 0x8004C7D0 game_input::read_pads
//@psx game-resume 0x8004C80C game_input::read_pads
//@psx game-resume 0x8004C81C game_input::read_pads
//@psx game-resume 0x8004C884 game_input::read_pads
//@psx game-resume 0x8004C8B4 game_input::read_pads
//@psx game-resume 0x8004C8DC game_input::read_pads
void read_pads(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_PADS)
    PSX_BLOCK(ctx, 0x8004C7D0, 15) {
        open_frame(ctx, 0x40);
        INPUT_TRY(save_regs(ctx, here(), 0x28, {S0, S1, S2, S3, S4, RA}));
        alu(ctx, T0, reg(ctx, A0) + PAD_RECORD_0);
        INPUT_TRY(stw(ctx, T0, SP, 0x10));
        alu(ctx, T0, reg(ctx, A0) + PAD_RECORD_1);
        INPUT_TRY(stw(ctx, T0, SP, 0x14));
        alu(ctx, S0, 0);
        alu(ctx, S1, reg(ctx, SP) + 0x10);
        alu(ctx, S2, PAD_STATE_WORDS & 0xFFFF0000);
        alu(ctx, S2, PAD_STATE_WORDS);
        PSX_GOTO(ctx, 0x8004C80C);
    }
    // Per port: its connection state.
    PSX_RESUME(0x8004C80C)
    PSX_BLOCK(ctx, 0x8004C80C, 4) {
        alu(ctx, S3, reg(ctx, S0) << 4);
        alu(ctx, A0, reg(ctx, S3));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PAD_PORT_STATE, 0x8004C81C);
    }
    PSX_RESUME(0x8004C81C)
    PSX_BLOCK(ctx, 0x8004C81C, 4) {
        INPUT_TRY(stw(ctx, V0, S2, 0));
        INPUT_TRY(ldw(ctx, S4, S1, 0));
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C848, 0x8004C82C);
    }
    // No controller: set-up flag and button bytes 0, the slot 0.
    PSX_RESUME(0x8004C82C)
    PSX_BLOCK(ctx, 0x8004C82C, 7) {
        stb(ctx, ZERO, S4, PAD_OUT_READY);
        stb(ctx, ZERO, S4, PAD_BUTTONS_LO);
        stb(ctx, ZERO, S4, PAD_BUTTONS_HI);
        alu(ctx, T0, reg(ctx, S0) << 2);
        alu(ctx, T0, reg(ctx, SP) + reg(ctx, T0));
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, ZERO, T0, 0x18));
        PSX_GOTO(ctx, 0x8004C92C);
    }
    PSX_RESUME(0x8004C848)
    PSX_BLOCK(ctx, 0x8004C848, 3) {
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004C860, 0x8004C854);
    }
    // State 1: output set-up and output bytes 0.
    PSX_RESUME(0x8004C854)
    PSX_BLOCK(ctx, 0x8004C854, 3) {
        stb(ctx, ZERO, S4, PAD_OUT_READY);
        stb(ctx, ZERO, S4, PAD_OUT_1);
        stb(ctx, ZERO, S4, PAD_OUT_0);
        PSX_GOTO(ctx, 0x8004C860);
    }
    PSX_RESUME(0x8004C860)
    PSX_BLOCK(ctx, 0x8004C860, 4) {
        ldbu(ctx, V0, S4, PAD_OUT_READY);
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C8C8, 0x8004C870);
    }
    // Set-up not done: register the two output bytes as the port's output buffer.
    PSX_RESUME(0x8004C870)
    PSX_BLOCK(ctx, 0x8004C870, 5) {
        alu(ctx, A0, reg(ctx, S3));
        alu(ctx, A1, reg(ctx, S4) + PAD_OUT_0);
        alu(ctx, A2, 2);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PAD_SET_OUTPUT_BUFFER, 0x8004C884);
    }
    PSX_RESUME(0x8004C884)
    PSX_BLOCK(ctx, 0x8004C884, 4) {
        INPUT_TRY(ldw(ctx, V1, S2, 0));
        alu(ctx, V0, 2);
        nops(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004C8BC, 0x8004C894);
    }
    PSX_RESUME(0x8004C894)
    PSX_BLOCK(ctx, 0x8004C894, 3) {
        alu(ctx, V0, 6);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8004C8E0, 0x8004C8A0);
    }
    // State 6: the output set-up request.
    PSX_RESUME(0x8004C8A0)
    PSX_BLOCK(ctx, 0x8004C8A0, 5) {
        alu(ctx, A0, reg(ctx, S3));
        alu(ctx, A1, PAD_OUTPUT_SETUP_TABLE & 0xFFFF0000);
        alu(ctx, A1, PAD_OUTPUT_SETUP_TABLE);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PAD_REQUEST_OUTPUT, 0x8004C8B4);
    }
    PSX_RESUME(0x8004C8B4)
    PSX_BLOCK(ctx, 0x8004C8B4, 2) {
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004C8E0, 0x8004C8BC);
    }
    PSX_RESUME(0x8004C8BC)
    PSX_BLOCK(ctx, 0x8004C8BC, 3) {
        alu(ctx, V0, 1);
        nops(ctx, 1);  // j
        stb(ctx, V0, S4, PAD_OUT_READY);
        PSX_GOTO(ctx, 0x8004C8E0);
    }
    // Set-up done: the information byte of kind 1.
    PSX_RESUME(0x8004C8C8)
    PSX_BLOCK(ctx, 0x8004C8C8, 5) {
        alu(ctx, A0, reg(ctx, S3));
        alu(ctx, A1, 1);
        alu(ctx, A2, 0);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PAD_INFO, 0x8004C8DC);
    }
    PSX_RESUME(0x8004C8DC)
    PSX_BLOCK(ctx, 0x8004C8DC, 1) {
        stb(ctx, V0, S4, PAD_INFO_BYTE);
        PSX_GOTO(ctx, 0x8004C8E0);
    }
    // Button word = NOT(first byte << 8 | second byte), 16 bits; a kind other than 4 or 7 gives 0.
    PSX_RESUME(0x8004C8E0)
    PSX_BLOCK(ctx, 0x8004C8E0, 15) {
        ldbu(ctx, V0, S4, PAD_BUTTONS_HI);
        ldbu(ctx, V1, S4, PAD_BUTTONS_LO);
        alu(ctx, V0, reg(ctx, V0) << 8);
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        alu(ctx, V0, ~reg(ctx, V0));
        alu(ctx, V0, reg(ctx, V0) & 0xFFFF);
        alu(ctx, T0, reg(ctx, S0) << 2);
        alu(ctx, T0, reg(ctx, SP) + reg(ctx, T0));
        INPUT_TRY(stw(ctx, V0, T0, 0x18));
        ldbu(ctx, V1, S4, PAD_TYPE);
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V1) & 0xF0);
        alu(ctx, V0, 0x40);
        nops(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004C92C, 0x8004C91C);
    }
    PSX_RESUME(0x8004C91C)
    PSX_BLOCK(ctx, 0x8004C91C, 3) {
        alu(ctx, V0, 0x70);
        nops(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004C92C, 0x8004C928);
    }
    PSX_RESUME(0x8004C928)
    PSX_BLOCK(ctx, 0x8004C928, 1) {
        INPUT_TRY(stw(ctx, ZERO, T0, 0x18));
        PSX_GOTO(ctx, 0x8004C92C);
    }
    PSX_RESUME(0x8004C92C)
    PSX_BLOCK(ctx, 0x8004C92C, 6) {
        alu(ctx, S0, reg(ctx, S0) + 1);
        alu(ctx, S1, reg(ctx, S1) + 4);
        alu(ctx, S2, reg(ctx, S2) + 4);
        alu(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C80C, 0x8004C944);
    }
    // Pad word = port 1 | port 2 << 16; the three words of every button of one or both ports give 0.
    PSX_RESUME(0x8004C944)
    PSX_BLOCK(ctx, 0x8004C944, 8) {
        INPUT_TRY(ldw(ctx, V1, SP, 0x18));
        INPUT_TRY(ldw(ctx, V0, SP, 0x1C));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) << 16);
        alu(ctx, V1, reg(ctx, V1) | reg(ctx, V0));
        alu(ctx, V0, 0xFFFFFFFF);
        nops(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004C980, 0x8004C964);
    }
    PSX_RESUME(0x8004C964)
    PSX_BLOCK(ctx, 0x8004C964, 3) {
        alu(ctx, V0, 0xFFFF0000);
        nops(ctx, 1);  // beq
        const bool none = reg(ctx, V1) == reg(ctx, V0);
        alu(ctx, V0, 0x0000FFFF);  // delay slot
        PSX_BRANCH(ctx, none, 0x8004C980, 0x8004C970);
    }
    PSX_RESUME(0x8004C970)
    PSX_BLOCK(ctx, 0x8004C970, 2) {
        nops(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004C980, 0x8004C978);
    }
    PSX_RESUME(0x8004C978)
    PSX_BLOCK(ctx, 0x8004C978, 2) {
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8004C984);
    }
    PSX_RESUME(0x8004C980)
    PSX_BLOCK(ctx, 0x8004C980, 1) {
        alu(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8004C984);
    }
    PSX_RESUME(0x8004C984)
    PSX_BLOCK(ctx, 0x8004C984, 8) {
        INPUT_TRY(load_regs(ctx, here(), 0x28, {S0, S1, S2, S3, S4, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
