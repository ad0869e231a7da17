// Operations on one input record: flag bits 0 and 1 of the word +0x11C (bit 0's routine runs on
// in three pieces), the direction clear, the button-mask clears and set, the tap-code hand-over
// to the side record and the countdown parking as a routine of its own.
#include "input.h"

#include <utility>

namespace game_input {

using namespace rk;

// Flag bit 0, a0 = record, a1 = 1 (low half, signed) to set, anything else to clear. v1 =
// 0xFFFFFFFE; equal runs on into the OR piece with v0 = the word, else on at the AND piece.
//@psx routine game_input::set_flag_0 0x8001C598:0x18
//@psx game 0x8001C598 game_input::set_flag_0
void set_flag_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_0)
    PSX_BLOCK(ctx, 0x8001C598, 6) {
        sign_extend_half(ctx, A1);
        alu(ctx, V1, 0xFFFFFFFE);
        alu(ctx, V0, 1);
        nops(ctx, 1);  // bne
        const bool set = reg(ctx, A1) == reg(ctx, V0);
        INPUT_TRY(ldw(ctx, V0, A0, IN_FLAGS));  // delay slot
        if (!set)
            PSX_JUMP(ctx, SET_FLAG_0_AND);
        PSX_RUN_ON(ctx, SET_FLAG_0_OR);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 |= 1, on at the store piece.
//@psx routine game_input::set_flag_0_or 0x8001C5B0:0x8
//@psx game 0x8001C5B0 game_input::set_flag_0_or
void set_flag_0_or(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_0_OR)
    PSX_BLOCK(ctx, 0x8001C5B0, 2) {
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V0) | 1);
        PSX_JUMP(ctx, SET_FLAG_0_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the word AND v1 (whatever v1 holds), running on into the store piece.
//@psx routine game_input::set_flag_0_and 0x8001C5B8:0xC
//@psx game 0x8001C5B8 game_input::set_flag_0_and
void set_flag_0_and(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_0_AND)
    PSX_BLOCK(ctx, 0x8001C5B8, 3) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_FLAGS));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_RUN_ON(ctx, SET_FLAG_0_STORE);
    }
    PSX_ROUTINE_END(ctx)
}

// Word +0x11C := v0; return.
//@psx routine game_input::set_flag_0_store 0x8001C5C4:0x8
//@psx game 0x8001C5C4 game_input::set_flag_0_store
void set_flag_0_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_0_STORE)
    PSX_BLOCK(ctx, 0x8001C5C4, 2) {
        nops(ctx, 1);  // jr ra
        INPUT_TRY(stw(ctx, V0, A0, IN_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = flag word AND 1.
//@psx routine game_input::test_flag_0 0x8001C5CC:0xC
//@psx game 0x8001C5CC game_input::test_flag_0
void test_flag_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEST_FLAG_0)
    PSX_BLOCK(ctx, 0x8001C5CC, 3) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_FLAGS));
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Direction clear, a0 = record: tap code and horizontal repeat counts 0; +0x06, +0x08, +0x10,
// +0x18 AND 0x0FFF; entries 12-15 of the press counts, third counters and hold counters 0.
// v1 = k, a1 = entry k's offset from the record.
//@psx routine game_input::clear_directions 0x8001C5D8:0x68
//@psx game 0x8001C5D8 game_input::clear_directions
//@psx game-resume 0x8001C61C game_input::clear_directions
void clear_directions(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_DIRECTIONS)
    PSX_BLOCK(ctx, 0x8001C5D8, 17) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_TAP_CODE));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_COUNT));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_COUNT));
        for (auto [first, second] :
             {std::pair<int16_t, int16_t>{IN_MAPPED, IN_MAPPED_HI}, {IN_PRESSED_HI, IN_RELEASED_HI}}) {
            INPUT_TRY(ldhu(ctx, V0, A0, first));
            INPUT_TRY(ldhu(ctx, V1, A0, second));
            alu(ctx, V0, reg(ctx, V0) & 0x0FFF);
            alu(ctx, V1, reg(ctx, V1) & 0x0FFF);
            INPUT_TRY(sth(ctx, V0, A0, first));
            INPUT_TRY(sth(ctx, V1, A0, second));
        }
        alu(ctx, V1, 12);
        alu(ctx, A1, reg(ctx, A0) + 24);
        PSX_GOTO(ctx, 0x8001C61C);
    }
    PSX_RESUME(0x8001C61C)
    PSX_BLOCK(ctx, 0x8001C61C, 7) {
        INPUT_TRY(sth(ctx, ZERO, A1, IN_PRESS_COUNT));
        INPUT_TRY(sth(ctx, ZERO, A1, IN_COUNTER_3));
        INPUT_TRY(sth(ctx, ZERO, A1, IN_HOLD));
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, V0, sreg(ctx, V1) < 16 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001C61C, 0x8001C638);
    }
    PSX_RESUME(0x8001C638)
    PSX_BLOCK(ctx, 0x8001C638, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x06 and +0x08 AND NOT a1.
//@psx routine game_input::clear_mapped_bits 0x8001C640:0x20
//@psx game 0x8001C640 game_input::clear_mapped_bits
void clear_mapped_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_MAPPED_BITS)
    PSX_BLOCK(ctx, 0x8001C640, 8) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_MAPPED_HI));
        alu(ctx, A1, ~reg(ctx, A1));
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, A1));
        alu(ctx, V1, reg(ctx, V1) & reg(ctx, A1));
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V1, A0, IN_MAPPED_HI));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flag bit 1, a0 = record, a1 = 1 (low half, signed) to set, anything else to clear; v0 = the
// new word.
//@psx routine game_input::set_flag_1 0x8001C660:0x34
//@psx game 0x8001C660 game_input::set_flag_1
void set_flag_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_1)
    PSX_BLOCK(ctx, 0x8001C660, 5) {
        sign_extend_half(ctx, A1);
        alu(ctx, V0, 1);
        nops(ctx, 1);  // bne
        const bool set = reg(ctx, A1) == reg(ctx, V0);
        INPUT_TRY(ldw(ctx, V0, A0, IN_FLAGS));  // delay slot
        PSX_BRANCH(ctx, !set, 0x8001C680, 0x8001C674);
    }
    PSX_RESUME(0x8001C674)
    PSX_BLOCK(ctx, 0x8001C674, 3) {
        nops(ctx, 2);  // nop; j
        alu(ctx, V0, reg(ctx, V0) | 2);
        PSX_GOTO(ctx, 0x8001C688);
    }
    PSX_RESUME(0x8001C680)
    PSX_BLOCK(ctx, 0x8001C680, 2) {
        alu(ctx, V1, 0xFFFFFFFD);
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_GOTO(ctx, 0x8001C688);
    }
    PSX_RESUME(0x8001C688)
    PSX_BLOCK(ctx, 0x8001C688, 2) {
        nops(ctx, 1);  // jr ra
        INPUT_TRY(stw(ctx, V0, A0, IN_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 1 of the flag word is set.
//@psx routine game_input::test_flag_1 0x8001C694:0x14
//@psx game 0x8001C694 game_input::test_flag_1
void test_flag_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEST_FLAG_1)
    PSX_BLOCK(ctx, 0x8001C694, 5) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_FLAGS));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) >> 1);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x06, +0x0C, +0x0A, +0x12, +0x0E, +0x1A, +0x16 OR a1, stored in that order.
//@psx routine game_input::set_button_bits 0x8001C6A8:0x58
//@psx game 0x8001C6A8 game_input::set_button_bits
void set_button_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_BUTTON_BITS)
    PSX_BLOCK(ctx, 0x8001C6A8, 22) {
        for (auto [first, second] : {std::pair<int16_t, int16_t>{IN_MAPPED, IN_MAPPED_LATCH},
                                     {IN_MAPPED_LO, IN_PRESSED_LO}}) {
            INPUT_TRY(ldhu(ctx, V0, A0, first));
            INPUT_TRY(ldhu(ctx, V1, A0, second));
            alu(ctx, V0, reg(ctx, V0) | reg(ctx, A1));
            alu(ctx, V1, reg(ctx, V1) | reg(ctx, A1));
            INPUT_TRY(sth(ctx, V0, A0, first));
            INPUT_TRY(sth(ctx, V1, A0, second));
        }
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_RELEASED_LO));
        INPUT_TRY(ldhu(ctx, T0, A0, IN_RELEASED));
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, A1));
        alu(ctx, V1, reg(ctx, V1) | reg(ctx, A1));
        alu(ctx, T0, reg(ctx, T0) | reg(ctx, A1));
        INPUT_TRY(sth(ctx, V0, A0, IN_PRESSED));
        INPUT_TRY(sth(ctx, V1, A0, IN_RELEASED_LO));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, T0, A0, IN_RELEASED));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x0A and +0x12 AND NOT a1.
//@psx routine game_input::clear_low_bits 0x8001C700:0x20
//@psx game 0x8001C700 game_input::clear_low_bits
void clear_low_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_LOW_BITS)
    PSX_BLOCK(ctx, 0x8001C700, 8) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED_LO));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_PRESSED_LO));
        alu(ctx, A1, ~reg(ctx, A1));
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, A1));
        alu(ctx, V1, reg(ctx, V1) & reg(ctx, A1));
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED_LO));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V1, A0, IN_PRESSED_LO));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The tap codes 1, 2 and 4 of +0x108 go to the side record's byte +0x2B8 (a1 = side record).
//@psx routine game_input::copy_tap_code 0x8001C720:0x2C
//@psx game 0x8001C720 game_input::copy_tap_code
void copy_tap_code(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_TAP_CODE)
    PSX_BLOCK(ctx, 0x8001C720, 4) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_TAP_CODE));
        alu(ctx, V1, 1);
        nops(ctx, 1);  // beq
        const bool one = reg(ctx, V0) == reg(ctx, V1);
        alu(ctx, V1, 2);  // delay slot
        PSX_BRANCH(ctx, one, 0x8001C740, 0x8001C730);
    }
    PSX_RESUME(0x8001C730)
    PSX_BLOCK(ctx, 0x8001C730, 2) {
        nops(ctx, 1);  // beq
        const bool two = reg(ctx, V0) == reg(ctx, V1);
        alu(ctx, V1, 4);  // delay slot
        PSX_BRANCH(ctx, two, 0x8001C740, 0x8001C738);
    }
    PSX_RESUME(0x8001C738)
    PSX_BLOCK(ctx, 0x8001C738, 2) {
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C744, 0x8001C740);
    }
    PSX_RESUME(0x8001C740)
    PSX_BLOCK(ctx, 0x8001C740, 1) {
        stb(ctx, V0, A1, SIDE_TAP_CODE);
        PSX_GOTO(ctx, 0x8001C744);
    }
    PSX_RESUME(0x8001C744)
    PSX_BLOCK(ctx, 0x8001C744, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Countdown parking of one record, frame 0x18 (s0 = record, ra).
//@psx routine game_input::park_press 0x8001C74C:0x74
//@psx game 0x8001C74C game_input::park_press
//@psx game-resume 0x8001C760 game_input::park_press
void park_press(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PARK_PRESS)
    PSX_BLOCK(ctx, 0x8001C74C, 5) {
        open_frame(ctx, 0x18);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8001C760);
    }
    PSX_RESUME(0x8001C760)
    PSX_BLOCK(ctx, 0x8001C760, 3) {
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C784, 0x8001C76C);
    }
    PSX_RESUME(0x8001C76C)
    PSX_BLOCK(ctx, 0x8001C76C, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_PRESSED_LO));
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C7AC, 0x8001C77C);
    }
    PSX_RESUME(0x8001C77C)
    PSX_BLOCK(ctx, 0x8001C77C, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, S0, IN_PARKED));
        PSX_GOTO(ctx, 0x8001C7AC);
    }
    PSX_RESUME(0x8001C784)
    PSX_BLOCK(ctx, 0x8001C784, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_PARKED));
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C7AC, 0x8001C794);
    }
    PSX_RESUME(0x8001C794)
    PSX_BLOCK(ctx, 0x8001C794, 4) {
        INPUT_TRY(ldhu(ctx, V1, S0, IN_PRESSED_LO));
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8001C7AC, 0x8001C7A4);
    }
    PSX_RESUME(0x8001C7A4)
    PSX_BLOCK(ctx, 0x8001C7A4, 2) {
        INPUT_TRY(sth(ctx, V0, S0, IN_PRESSED_LO));
        INPUT_TRY(sth(ctx, ZERO, S0, IN_PARKED));
        PSX_GOTO(ctx, 0x8001C7AC);
    }
    PSX_RESUME(0x8001C7AC)
    PSX_BLOCK(ctx, 0x8001C7AC, 4) {
        INPUT_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
