// The card library's BIOS call stubs (t2 = vector, t1 = function number, on to the vector with
// a0-a3, sp and ra untouched). Each stub's fourth word is a block leader that no caller reaches;
// it runs on into the routine that follows (natively while that routine's text is intact).
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {

// addiu t2, zero, vector; jr t2; addiu t1, zero, number
void bios_call_block(CPUState* ctx, uint32_t vector, uint32_t number)
{
    li(ctx, T2, vector);
    step(ctx, mask(T2));
    li(ctx, T1, number);
}

} // namespace

// A0 0xAB
//@psx routine sdk_card::call_card_check_a0_ab 0x8006E008:0x10
//@psx game 0x8006E008 sdk_card::call_card_check_a0_ab
//@psx game-resume 0x8006E014 sdk_card::call_card_check_a0_ab
void call_card_check_a0_ab(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E008)
    PSX_BLOCK(ctx, 0x8006E008, 3) {
        bios_call_block(ctx, 0xA0, 0xAB);
        PSX_JUMP(ctx, 0xA0);
    }
    PSX_RESUME(0x8006E014)
    PSX_BLOCK(ctx, 0x8006E014, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E018, call_card_check_a0_ac);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0xAC
//@psx routine sdk_card::call_card_check_a0_ac 0x8006E018:0x10
//@psx game 0x8006E018 sdk_card::call_card_check_a0_ac
//@psx game-resume 0x8006E024 sdk_card::call_card_check_a0_ac
void call_card_check_a0_ac(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E018)
    PSX_BLOCK(ctx, 0x8006E018, 3) {
        bios_call_block(ctx, 0xA0, 0xAC);
        PSX_JUMP(ctx, 0xA0);
    }
    PSX_RESUME(0x8006E024)
    PSX_BLOCK(ctx, 0x8006E024, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E028, call_card_sector);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x4E
//@psx routine sdk_card::call_card_sector 0x8006E028:0x10
//@psx game 0x8006E028 sdk_card::call_card_sector
//@psx game-resume 0x8006E034 sdk_card::call_card_sector
void call_card_sector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E028)
    PSX_BLOCK(ctx, 0x8006E028, 3) {
        bios_call_block(ctx, 0xB0, 0x4E);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E034)
    PSX_BLOCK(ctx, 0x8006E034, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E038, call_card_clear);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x50
//@psx routine sdk_card::call_card_clear 0x8006E038:0x10
//@psx game 0x8006E038 sdk_card::call_card_clear
//@psx game-resume 0x8006E044 sdk_card::call_card_clear
void call_card_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E038)
    PSX_BLOCK(ctx, 0x8006E038, 3) {
        bios_call_block(ctx, 0xB0, 0x50);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E044)
    PSX_BLOCK(ctx, 0x8006E044, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E048, card_call_pair);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x50 then B0 0x4E (sector 0x3F, no buffer) for channel a0; the second result returned.
//@psx routine sdk_card::card_call_pair 0x8006E048:0x40
//@psx game 0x8006E048 sdk_card::card_call_pair
//@psx game-resume 0x8006E05C sdk_card::card_call_pair
//@psx game-resume 0x8006E06C sdk_card::card_call_pair
void card_call_pair(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_CALL_PAIR)
    // addiu sp; sw ra, 0x14(sp); sw s0, 0x10(sp); jal; move s0, a0
    PSX_BLOCK(ctx, 0x8006E048, 5) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x14);
        CARD_SW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        PSX_CALL(ctx, CALL_CARD_CLEAR, 0x8006E05C);
    }
    // move a0, s0; addiu a1, zero, 0x3F; jal; move a2, zero
    PSX_RESUME(0x8006E05C)
    PSX_BLOCK(ctx, 0x8006E05C, 4) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        li(ctx, A1, 0x3F);
        steps(ctx, 1);
        li(ctx, A2, 0);
        PSX_CALL(ctx, CALL_CARD_SECTOR, 0x8006E06C);
    }
    PSX_RESUME(0x8006E06C)
    PSX_BLOCK(ctx, 0x8006E06C, 4) {
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x32
//@psx routine sdk_card::call_file_open 0x8006E088:0x10
//@psx game 0x8006E088 sdk_card::call_file_open
//@psx game-resume 0x8006E094 sdk_card::call_file_open
void call_file_open(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E088)
    PSX_BLOCK(ctx, 0x8006E088, 3) {
        bios_call_block(ctx, 0xB0, 0x32);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E094)
    PSX_BLOCK(ctx, 0x8006E094, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E098, call_file_seek);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x33
//@psx routine sdk_card::call_file_seek 0x8006E098:0x10
//@psx game 0x8006E098 sdk_card::call_file_seek
//@psx game-resume 0x8006E0A4 sdk_card::call_file_seek
void call_file_seek(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E098)
    PSX_BLOCK(ctx, 0x8006E098, 3) {
        bios_call_block(ctx, 0xB0, 0x33);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0A4)
    PSX_BLOCK(ctx, 0x8006E0A4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0A8, call_file_transfer_34);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x34
//@psx routine sdk_card::call_file_transfer_34 0x8006E0A8:0x10
//@psx game 0x8006E0A8 sdk_card::call_file_transfer_34
//@psx game-resume 0x8006E0B4 sdk_card::call_file_transfer_34
void call_file_transfer_34(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0A8)
    PSX_BLOCK(ctx, 0x8006E0A8, 3) {
        bios_call_block(ctx, 0xB0, 0x34);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0B4)
    PSX_BLOCK(ctx, 0x8006E0B4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0B8, call_file_transfer_35);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x35
//@psx routine sdk_card::call_file_transfer_35 0x8006E0B8:0x10
//@psx game 0x8006E0B8 sdk_card::call_file_transfer_35
//@psx game-resume 0x8006E0C4 sdk_card::call_file_transfer_35
void call_file_transfer_35(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0B8)
    PSX_BLOCK(ctx, 0x8006E0B8, 3) {
        bios_call_block(ctx, 0xB0, 0x35);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0C4)
    PSX_BLOCK(ctx, 0x8006E0C4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0C8, call_file_close);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x36
//@psx routine sdk_card::call_file_close 0x8006E0C8:0x10
//@psx game 0x8006E0C8 sdk_card::call_file_close
//@psx game-resume 0x8006E0D4 sdk_card::call_file_close
void call_file_close(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0C8)
    PSX_BLOCK(ctx, 0x8006E0C8, 3) {
        bios_call_block(ctx, 0xB0, 0x36);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0D4)
    PSX_BLOCK(ctx, 0x8006E0D4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0D8, call_card_device_41);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x41
//@psx routine sdk_card::call_card_device_41 0x8006E0D8:0x10
//@psx game 0x8006E0D8 sdk_card::call_card_device_41
//@psx game-resume 0x8006E0E4 sdk_card::call_card_device_41
void call_card_device_41(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0D8)
    PSX_BLOCK(ctx, 0x8006E0D8, 3) {
        bios_call_block(ctx, 0xB0, 0x41);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0E4)
    PSX_BLOCK(ctx, 0x8006E0E4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0E8, call_next_entry);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x43
//@psx routine sdk_card::call_next_entry 0x8006E0E8:0x10
//@psx game 0x8006E0E8 sdk_card::call_next_entry
//@psx game-resume 0x8006E0F4 sdk_card::call_next_entry
void call_next_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0E8)
    PSX_BLOCK(ctx, 0x8006E0E8, 3) {
        bios_call_block(ctx, 0xB0, 0x43);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E0F4)
    PSX_BLOCK(ctx, 0x8006E0F4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E0F8, call_file_delete);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x45
//@psx routine sdk_card::call_file_delete 0x8006E0F8:0x10
//@psx game 0x8006E0F8 sdk_card::call_file_delete
//@psx game-resume 0x8006E104 sdk_card::call_file_delete
void call_file_delete(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E0F8)
    PSX_BLOCK(ctx, 0x8006E0F8, 3) {
        bios_call_block(ctx, 0xB0, 0x45);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E104)
    PSX_BLOCK(ctx, 0x8006E104, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006E108, first_entry);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x42
//@psx routine sdk_card::call_device_walk 0x8006E3A8:0x10
//@psx game 0x8006E3A8 sdk_card::call_device_walk
//@psx game-resume 0x8006E3B4 sdk_card::call_device_walk
void call_device_walk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006E3A8)
    PSX_BLOCK(ctx, 0x8006E3A8, 3) {
        bios_call_block(ctx, 0xB0, 0x42);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006E3B4)
    PSX_BLOCK(ctx, 0x8006E3B4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, EMPTY_LIST, empty_list);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x70 (after the driver start-up)
//@psx routine sdk_card::call_a0_70 0x8006EB6C:0x10
//@psx game 0x8006EB6C sdk_card::call_a0_70
//@psx game-resume 0x8006EB78 sdk_card::call_a0_70
void call_a0_70(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALL_A0_70)
    PSX_BLOCK(ctx, 0x8006EB6C, 3) {
        bios_call_block(ctx, 0xA0, 0x70);
        PSX_JUMP(ctx, 0xA0);
    }
    PSX_RESUME(0x8006EB78)
    PSX_BLOCK(ctx, 0x8006EB78, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, BIOS_CARD_START, driver_init);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x4A (card driver initialisation)
//@psx routine sdk_card::call_b0_4a 0x8006EC4C:0x10
//@psx game 0x8006EC4C sdk_card::call_b0_4a
//@psx game-resume 0x8006EC58 sdk_card::call_b0_4a
void call_b0_4a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALL_B0_4A)
    PSX_BLOCK(ctx, 0x8006EC4C, 3) {
        bios_call_block(ctx, 0xB0, 0x4A);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006EC58)
    PSX_BLOCK(ctx, 0x8006EC58, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, CALL_B0_4B, call_b0_4b);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x4B (card driver start)
//@psx routine sdk_card::call_b0_4b 0x8006EC5C:0x10
//@psx game 0x8006EC5C sdk_card::call_b0_4b
//@psx game-resume 0x8006EC68 sdk_card::call_b0_4b
void call_b0_4b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALL_B0_4B)
    PSX_BLOCK(ctx, 0x8006EC5C, 3) {
        bios_call_block(ctx, 0xB0, 0x4B);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006EC68)
    PSX_BLOCK(ctx, 0x8006EC68, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, CALL_B0_4C, call_b0_4c);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x4C (card driver stop)
//@psx routine sdk_card::call_b0_4c 0x8006EC6C:0x10
//@psx game 0x8006EC6C sdk_card::call_b0_4c
//@psx game-resume 0x8006EC78 sdk_card::call_b0_4c
void call_b0_4c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALL_B0_4C)
    PSX_BLOCK(ctx, 0x8006EC6C, 3) {
        bios_call_block(ctx, 0xB0, 0x4C);
        PSX_JUMP(ctx, 0xB0);
    }
    PSX_RESUME(0x8006EC78)
    PSX_BLOCK(ctx, 0x8006EC78, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, PORT_SELECT_FRAGMENT, port_select_fragment);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
