// The game's main routine and the start values of the game-state record: start values, the
// start-up screen, the vertical-blank count, the hidden-mode pad code and the state machine.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t MAIN_FRAME = 32;
constexpr int16_t MAIN_PAD_WORD = 0x10, MAIN_S0 = 0x18, MAIN_RA = 0x1C;
constexpr uint32_t HIDDEN_MODE_CODE = 0x2811;
constexpr uint32_t HIDDEN_SOUNDS = 64;
constexpr uint32_t HIDDEN_VOICE = 3, HIDDEN_BANK = 2;
constexpr uint32_t START_MODE = 2, START_LEVEL_HALF = 10;
constexpr uint32_t START_TIME = 60;
constexpr uint32_t START_FIVE = 5;

// Record fields main copies the globals into (addressed absolutely).
constexpr uint32_t RECORD_A0 = 0x80096338, RECORD_A4 = 0x8009633C, RECORD_A8 = 0x80096340,
                   RECORD_AC = 0x80096344, RECORD_B0 = 0x80096348;

// Start values.
constexpr uint32_t INPUT0_MAP = 0x80088E22, INPUT1_MAP = 0x80088F4A;
constexpr uint32_t INPUT0_CPU_HALF = 0x80088F00, INPUT1_CPU_HALF = 0x80089028;
constexpr uint32_t SIDE0_HALF_2CC = 0x8007CB84, SIDE1_HALF_2CC = 0x8007CE54;
constexpr uint32_t SIDE0_BYTE_2C0 = 0x8007CB78, SIDE1_BYTE_2C0 = 0x8007CE48;
constexpr uint32_t SIDE_BLOCK_BYTES = 0x34;

} // namespace

// Start values of the game-state record (a0) and of the words around it; a leaf, no stack.
// The side loop clears byte +3 of side 1's block, then side 0's.
//@psx routine game_frame::write_start_values 0x80019224:0xE8
//@psx game 0x80019224 game_frame::write_start_values
//@psx game-resume 0x800192E4 game_frame::write_start_values
//@psx game-resume 0x800192F8 game_frame::write_start_values
void write_start_values(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_START_VALUES)
    PSX_BLOCK(ctx, 0x80019224, 48) {
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, A0, 0x8D);
        sb_at(ctx, V0, A0, 0x89);
        sb_at(ctx, V0, A0, 0x88);
        sb_at(ctx, V0, A0, 0x8A);
        li(ctx, V0, 10);
        FRAME_TRY(sh_at(ctx, V0, A0, 0x86));
        li(ctx, V0, 13);
        sb_at(ctx, V0, A0, 0x17);
        li(ctx, V0, 2);
        sb_at(ctx, V0, A0, 4);
        sb_at(ctx, V0, A0, 0x84);
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 0x18);
        sb_at(ctx, ZERO, A0, 0x8F);
        sb_at(ctx, V0, A0, 7);
        sb_at(ctx, ZERO, A0, 0x16);
        sb_at(ctx, ZERO, A0, 0x1E);
        sb_at(ctx, ZERO, A0, 0x52);
        li(ctx, AT, hi_part(INPUT0_CPU_HALF));
        FRAME_TRY(sh_at(ctx, ZERO, AT, lo_part(INPUT0_CPU_HALF)));
        FRAME_TRY(sh_at(ctx, ZERO, AT, lo_part(INPUT1_CPU_HALF)));
        li(ctx, V0, 4);
        li(ctx, AT, hi_part(SIDE0_HALF_2CC));
        FRAME_TRY(sh_at(ctx, V0, AT, lo_part(SIDE0_HALF_2CC)));
        FRAME_TRY(sh_at(ctx, V0, AT, lo_part(SIDE1_HALF_2CC)));
        sb_at(ctx, ZERO, AT, lo_part(SIDE0_BYTE_2C0));
        sb_at(ctx, ZERO, AT, lo_part(SIDE1_BYTE_2C0));
        la(ctx, V0, SIDE1_HALF_2CC);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_SIDE1_HALF_PTR));
        la(ctx, V0, SIDE0_HALF_2CC);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_SIDE0_HALF_PTR));
        li(ctx, V0, 0x7C);
        sb_at(ctx, V0, A0, 0x9A);
        li(ctx, V0, 0x7F);
        sb_at(ctx, V0, A0, 0x99);
        la(ctx, V0, INPUT0_MAP);
        FRAME_TRY(sw_at(ctx, V0, A0, 0x20));
        la(ctx, V0, INPUT1_MAP);
        FRAME_TRY(sw_at(ctx, V0, A0, 0x54));
        li(ctx, V0, 1);
        sb_at(ctx, ZERO, A0, 0x4B);
        sb_at(ctx, V0, A0, 0x7F);
        li(ctx, V1, 1);  // side
        PSX_GOTO(ctx, 0x800192E4);
    }
    // v1 = side: byte +3 of its block (record +0x1F + 0x34 x side).
    PSX_RESUME(0x800192E4)
    PSX_BLOCK(ctx, 0x800192E4, 5) {
        steps(ctx, 2);  // sll/addu of the side's block offset
        set(ctx, V0, reg(ctx, A0) + SIDE_BLOCK_BYTES * reg(ctx, V1));
        sb_at(ctx, ZERO, V0, 0x1F);
        li(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 1);  // bgez
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) >= 0, 0x800192E4, 0x800192F8);
    }
    PSX_RESUME(0x800192F8)
    PSX_BLOCK(ctx, 0x800192F8, 5) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 0x8C);
        sb_at(ctx, ZERO, A0, 0x8B);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, A0, 0x9B);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// main: no arguments, v0 = 0. Frame 32 bytes: the pad word at sp+0x10, s0 at +0x18, ra at
// +0x1C; s0 counts the hidden-mode sounds.
//@psx routine game_frame::main_routine 0x80019430:0x190
//@psx game 0x80019430 game_frame::main_routine
//@psx game-resume 0x80019444 game_frame::main_routine
//@psx game-resume 0x80019468 game_frame::main_routine
//@psx game-resume 0x80019474 game_frame::main_routine
//@psx game-resume 0x8001947C game_frame::main_routine
//@psx game-resume 0x80019484 game_frame::main_routine
//@psx game-resume 0x800194CC game_frame::main_routine
//@psx game-resume 0x800194D8 game_frame::main_routine
//@psx game-resume 0x800194EC game_frame::main_routine
//@psx game-resume 0x800194F8 game_frame::main_routine
//@psx game-resume 0x80019508 game_frame::main_routine
//@psx game-resume 0x80019510 game_frame::main_routine
//@psx game-resume 0x80019520 game_frame::main_routine
//@psx game-resume 0x8001953C game_frame::main_routine
//@psx game-resume 0x80019544 game_frame::main_routine
void main_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAIN)
    PSX_BLOCK(ctx, 0x80019430, 5) {
        open_frame(ctx, MAIN_FRAME);
        FRAME_TRY(sw_at(ctx, RA, SP, MAIN_RA));
        FRAME_TRY(sw_at(ctx, S0, SP, MAIN_S0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, EMPTY_START, 0x80019444);
    }
    PSX_RESUME(0x80019444)
    PSX_BLOCK(ctx, 0x80019444, 9) {
        li(ctx, V0, START_TIME);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_TIME_WORD));
        FRAME_TRY(sh_at(ctx, ZERO, GP, GP_HIDDEN_MODE));
        FRAME_TRY(sw_at(ctx, ZERO, GP, GP_START_WORD));
        li(ctx, V0, START_FIVE);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_START_FIVE));
        FRAME_TRY(sw_at(ctx, ZERO, GP, GP_START_ZERO));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, GET_RECORD, 0x80019468);
    }
    PSX_RESUME(0x80019468)
    PSX_BLOCK(ctx, 0x80019468, 3) {
        FRAME_TRY(sw_at(ctx, V0, GP, GP_RECORD_WORD));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, WRITE_START_VALUES, 0x80019474);
    }
    PSX_RESUME(0x80019474)
    PSX_BLOCK(ctx, 0x80019474, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STARTUP_SCREEN, 0x8001947C);
    }
    PSX_RESUME(0x8001947C)
    PSX_BLOCK(ctx, 0x8001947C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80019484);
    }
    // v0 = the vertical-blank count.
    PSX_RESUME(0x80019484)
    PSX_BLOCK(ctx, 0x80019484, 18) {
        FRAME_TRY(lw_at(ctx, V1, GP, GP_TIME_WORD));
        FRAME_TRY(lw_at(ctx, A0, GP, GP_START_FIVE));
        FRAME_TRY(lw_at(ctx, A1, GP, GP_START_ZERO));
        FRAME_TRY(sw_at(ctx, V0, GP, GP_VBLANK_COUNT));
        li(ctx, AT, hi_part(RECORD_B0));
        FRAME_TRY(sw_at(ctx, V0, AT, lo_part(RECORD_B0)));
        li(ctx, V0, reg(ctx, V1) << 4);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 2);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_TIME_WORD));
        FRAME_TRY(sw_at(ctx, V0, AT, lo_part(RECORD_A4)));
        FRAME_TRY(lw_at(ctx, V0, GP, GP_START_WORD));
        steps(ctx, 1);  // nop
        FRAME_TRY(sw_at(ctx, V0, AT, lo_part(RECORD_A0)));
        FRAME_TRY(sw_at(ctx, A0, AT, lo_part(RECORD_A8)));
        FRAME_TRY(sw_at(ctx, A1, AT, lo_part(RECORD_AC)));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x800194CC);
    }
    PSX_RESUME(0x800194CC)
    PSX_BLOCK(ctx, 0x800194CC, 3) {
        FRAME_TRY(lw_at(ctx, A0, GP, GP_RECORD_WORD));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, READ_PADS, 0x800194D8);
    }
    // Only the exact two-port word counts: port 1 the code, port 2 nothing.
    PSX_RESUME(0x800194D8)
    PSX_BLOCK(ctx, 0x800194D8, 5) {
        FRAME_TRY(sw_at(ctx, V0, SP, MAIN_PAD_WORD));
        FRAME_TRY(lw_at(ctx, V1, SP, MAIN_PAD_WORD));
        li(ctx, V0, HIDDEN_MODE_CODE);
        steps(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80019520, 0x800194EC);
    }
    PSX_RESUME(0x800194EC)
    PSX_BLOCK(ctx, 0x800194EC, 3) {
        li(ctx, V0, 1);
        FRAME_TRY(sh_at(ctx, V0, GP, GP_HIDDEN_MODE));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800194F8);
    }
    // One sound per frame: ids 0-31, twice.
    PSX_RESUME(0x800194F8)
    PSX_BLOCK(ctx, 0x800194F8, 4) {
        li(ctx, A0, HIDDEN_VOICE);
        li(ctx, A1, HIDDEN_BANK);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, S0) & 31);
        PSX_CALL(ctx, PLAY_SOUND, 0x80019508);
    }
    PSX_RESUME(0x80019508)
    PSX_BLOCK(ctx, 0x80019508, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80019510);
    }
    PSX_RESUME(0x80019510)
    PSX_BLOCK(ctx, 0x80019510, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(HIDDEN_SOUNDS) ? 1 : 0);
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800194F8, 0x80019520);
    }
    PSX_RESUME(0x80019520)
    PSX_BLOCK(ctx, 0x80019520, 7) {
        FRAME_TRY(lw_at(ctx, A0, GP, GP_RECORD_WORD));
        li(ctx, V0, START_MODE);
        sb_at(ctx, V0, A0, 4);
        li(ctx, V0, START_LEVEL_HALF);
        FRAME_TRY(sh_at(ctx, V0, A0, 0x86));
        steps(ctx, 1);  // jal
        sb_at(ctx, ZERO, A0, 7);
        PSX_CALL(ctx, STATE_MACHINE, 0x8001953C);
    }
    PSX_RESUME(0x8001953C)
    PSX_BLOCK(ctx, 0x8001953C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, CLOSE_DISPLAY, 0x80019544);
    }
    PSX_RESUME(0x80019544)
    PSX_BLOCK(ctx, 0x80019544, 5) {
        li(ctx, V0, 0);
        FRAME_TRY(lw_at(ctx, RA, SP, MAIN_RA));
        FRAME_TRY(lw_at(ctx, S0, SP, MAIN_S0));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, MAIN_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
