// The directory listing: a window (skip k, copy at most m) of a card's matching entries through
// first-file and next-file, the first-file call made with one device routine taken over by the
// one-shot forwarder; four failed first-file attempts end in the card check's result.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr int16_t FRAME_PATH = 0x10, FRAME_ENTRY = 0x30, FRAME_RESULT = 0x58, FRAME_ENTRY_END = 0x50;
constexpr int16_t ARG_COUNT_PTR = 0x94, ARG_FIRST = 0x98, ARG_MAX = 0x9C;
constexpr uint32_t ENTRY_BYTES = 0x28;
constexpr uint32_t FIRST_MAX_ATTEMPTS = 4;
constexpr uint32_t PREFIX_LIMIT = 0x3B;  // a prefix byte is above 0x3A (signed)
constexpr uint32_t DIVIDE_BY_80 = 0xCCCCCCCD;

// The device table's first entry in s0 and its end in s1 (size / 80 by the multiply-high), and
// v0 = s0 < s1: lw v0, 0x154(zero); lui v1; ori v1; multu v0, v1; lw s0, 0x150(zero); mfhi v0;
// srl v0, 6; sll v1, v0, 2; addu v1, v0; sll v1, 4; addu s1, s0, v1; sltu v0, s0, s1;
// beq v0, zero, ...; nop
bool table_bounds(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, ZERO, static_cast<int16_t>(DEVICE_TABLE_SIZE)))
        return false;
    li(ctx, V1, DIVIDE_BY_80 & 0xFFFF0000);
    li(ctx, V1, DIVIDE_BY_80, mask(V1));
    multu(ctx, V0, V1);
    if (!lw(ctx, here(), S0, ZERO, static_cast<int16_t>(DEVICE_TABLE)))
        return false;
    mfhi(ctx, V0);
    li(ctx, V0, reg(ctx, V0) >> 6, mask(V0));
    li(ctx, V1, reg(ctx, V0) << 2, mask(V1, V0));
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0), mask(V1, V0));
    li(ctx, V1, reg(ctx, V1) << 4, mask(V1));
    li(ctx, S1, reg(ctx, S0) + reg(ctx, V1), mask(S1, S0, V1));
    li(ctx, V0, reg(ctx, S0) < reg(ctx, S1), mask(V0, S0, S1));
    steps(ctx, 2);
    return true;
}
} // namespace

// a0 channel, a1 pattern, a2 output array or 0, a3 count pointer or 0, fifth k, sixth m.
// 0 done, -1 busy, else the card check's result after four failed first-file attempts.
//@psx routine sdk_card::list_directory 0x8006D7E0:0x20C
//@psx game 0x8006D7E0 sdk_card::list_directory
//@psx game-resume 0x8006D830 sdk_card::list_directory
//@psx game-resume 0x8006D83C sdk_card::list_directory
//@psx game-resume 0x8006D844 sdk_card::list_directory
//@psx game-resume 0x8006D850 sdk_card::list_directory
//@psx game-resume 0x8006D85C sdk_card::list_directory
//@psx game-resume 0x8006D898 sdk_card::list_directory
//@psx game-resume 0x8006D89C sdk_card::list_directory
//@psx game-resume 0x8006D8A4 sdk_card::list_directory
//@psx game-resume 0x8006D8AC sdk_card::list_directory
//@psx game-resume 0x8006D8B8 sdk_card::list_directory
//@psx game-resume 0x8006D8C4 sdk_card::list_directory
//@psx game-resume 0x8006D8CC sdk_card::list_directory
//@psx game-resume 0x8006D8D4 sdk_card::list_directory
//@psx game-resume 0x8006D8E0 sdk_card::list_directory
//@psx game-resume 0x8006D8EC sdk_card::list_directory
//@psx game-resume 0x8006D8F4 sdk_card::list_directory
//@psx game-resume 0x8006D8FC sdk_card::list_directory
//@psx game-resume 0x8006D90C sdk_card::list_directory
//@psx game-resume 0x8006D914 sdk_card::list_directory
//@psx game-resume 0x8006D91C sdk_card::list_directory
//@psx game-resume 0x8006D924 sdk_card::list_directory
//@psx game-resume 0x8006D930 sdk_card::list_directory
//@psx game-resume 0x8006D93C sdk_card::list_directory
//@psx game-resume 0x8006D944 sdk_card::list_directory
//@psx game-resume 0x8006D948 sdk_card::list_directory
//@psx game-resume 0x8006D974 sdk_card::list_directory
//@psx game-resume 0x8006D98C sdk_card::list_directory
//@psx game-resume 0x8006D9A4 sdk_card::list_directory
//@psx game-resume 0x8006D9B4 sdk_card::list_directory
//@psx game-resume 0x8006D9B8 sdk_card::list_directory
void list_directory(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIST_DIRECTORY)
    // addiu sp, -0x88; sw s5; lw s5, 0x98(sp); sw fp; move fp, a0; sw s0; move s0, a1; sw s7;
    // move s7, a2; sw ra; sw s6; sw s4; sw s3; sw s2; sw s1; lui v0; lw v0, op(v0); nop;
    // beq v0, zero, path; sw a3, 0x94(sp)
    PSX_BLOCK(ctx, 0x8006D7E0, 20) {
        move_sp(ctx, -0x88);
        CARD_SW(ctx, S5, SP, 0x74);
        CARD_LW(ctx, S5, SP, ARG_FIRST);
        CARD_SW(ctx, FP, SP, 0x80);
        li(ctx, FP, reg(ctx, A0), mask(FP, A0));
        CARD_SW(ctx, S0, SP, 0x60);
        li(ctx, S0, reg(ctx, A1), mask(S0, A1));
        CARD_SW(ctx, S7, SP, 0x7C);
        li(ctx, S7, reg(ctx, A2), mask(S7, A2));
        CARD_SW(ctx, RA, SP, 0x84);
        CARD_SW(ctx, S6, SP, 0x78);
        CARD_SW(ctx, S4, SP, 0x70);
        CARD_SW(ctx, S3, SP, 0x6C);
        CARD_SW(ctx, S2, SP, 0x68);
        CARD_SW(ctx, S1, SP, 0x64);
        lui(ctx, V0, OPERATION);
        CARD_LW(ctx, V0, V0, lo(OPERATION));
        steps(ctx, 2);
        CARD_SW(ctx, A3, SP, ARG_COUNT_PTR);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D844, 0x8006D830);
    }
    // lui a0; jal print; addiu a0, busy
    PSX_RESUME(0x8006D830)
    PSX_BLOCK(ctx, 0x8006D830, 3) {
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006D83C);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006D83C)
    PSX_BLOCK(ctx, 0x8006D83C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006D9B8);
    }
    // move a0, fp; jal device name; addiu a1, sp, 0x10
    PSX_RESUME(0x8006D844)
    PSX_BLOCK(ctx, 0x8006D844, 3) {
        li(ctx, A0, reg(ctx, FP), mask(A0, FP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + FRAME_PATH, mask(A1, SP));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006D850);
    }
    // addiu a0, sp, 0x10; jal append; move a1, s0
    PSX_RESUME(0x8006D850)
    PSX_BLOCK(ctx, 0x8006D850, 3) {
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        PSX_CALL(ctx, CALL_TEXT_APPEND, 0x8006D85C);
    }
    // move s2, zero; move s1, zero; sw zero, 0x58(sp); lui v1; lw v0, channel(v1);
    // lw a1, bits(v1); addiu a0, zero, 1; sllv a0, a0, v0; or a1, a1, a0; sw a1, bits(v1);
    // lw v0, 0x9C(sp); move s4, zero; addu v0, s5, v0; blez v0, count; addiu s6, sp, 0x50
    PSX_RESUME(0x8006D85C)
    PSX_BLOCK(ctx, 0x8006D85C, 15) {
        li(ctx, S2, 0);
        li(ctx, S1, 0);
        CARD_SW(ctx, ZERO, SP, FRAME_RESULT);
        lui(ctx, V1, CHANNEL);
        CARD_LW(ctx, V0, V1, lo(CHANNEL));
        CARD_LW(ctx, A1, V1, lo(PORT_BITS));
        li(ctx, A0, 1);
        li(ctx, A0, reg(ctx, A0) << (reg(ctx, V0) & 31), mask(A0, V0));
        li(ctx, A1, reg(ctx, A1) | reg(ctx, A0), mask(A1, A0));
        CARD_SW(ctx, A1, V1, lo(PORT_BITS));
        CARD_LW(ctx, V0, SP, ARG_MAX);
        li(ctx, S4, 0);
        li(ctx, V0, reg(ctx, S5) + reg(ctx, V0), mask(V0, S5));
        steps(ctx, 1);
        li(ctx, S6, reg(ctx, SP) + FRAME_ENTRY_END, mask(S6, SP));
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x8006D9A4, 0x8006D898);
    }
    // move s3, zero
    PSX_RESUME(0x8006D898)
    PSX_BLOCK(ctx, 0x8006D898, 1) {
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x8006D89C);
    }
    // loop: bne s1, zero, next; nop
    PSX_RESUME(0x8006D89C)
    PSX_BLOCK(ctx, 0x8006D89C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x8006D91C, 0x8006D8A4);
    }
    // first: jal clear; nop
    PSX_RESUME(0x8006D8A4)
    PSX_BLOCK(ctx, 0x8006D8A4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006D8AC);
    }
    // addiu a0, sp, 0x10; jal first entry; addiu a1, sp, 0x30
    PSX_RESUME(0x8006D8AC)
    PSX_BLOCK(ctx, 0x8006D8AC, 3) {
        li(ctx, A0, reg(ctx, SP) + FRAME_PATH, mask(A0, SP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + FRAME_ENTRY, mask(A1, SP));
        PSX_CALL(ctx, FIRST_ENTRY, 0x8006D8B8);
    }
    // move s0, v0; bne s0, zero, entry; nop
    PSX_RESUME(0x8006D8B8)
    PSX_BLOCK(ctx, 0x8006D8B8, 3) {
        li(ctx, S0, reg(ctx, V0), mask(S0, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x8006D930, 0x8006D8C4);
    }
    PSX_RESUME(0x8006D8C4)
    PSX_BLOCK(ctx, 0x8006D8C4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_B, 0x8006D8CC);
    }
    // jal map; move a0, v0
    PSX_RESUME(0x8006D8CC)
    PSX_BLOCK(ctx, 0x8006D8CC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006D8D4);
    }
    // sw v0, 0x58(sp); beq v0, zero, count; addiu s2, 1
    PSX_RESUME(0x8006D8D4)
    PSX_BLOCK(ctx, 0x8006D8D4, 3) {
        CARD_SW(ctx, V0, SP, FRAME_RESULT);
        steps(ctx, 1);
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006D9A4, 0x8006D8E0);
    }
    // slti v0, s2, 4; bne v0, zero, first; nop
    PSX_RESUME(0x8006D8E0)
    PSX_BLOCK(ctx, 0x8006D8E0, 3) {
        li(ctx, V0, sreg(ctx, S2) < static_cast<int32_t>(FIRST_MAX_ATTEMPTS), mask(V0, S2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D8A4, 0x8006D8EC);
    }
    PSX_RESUME(0x8006D8EC)
    PSX_BLOCK(ctx, 0x8006D8EC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_OFF, 0x8006D8F4);
    }
    // jal start information; move a0, fp
    PSX_RESUME(0x8006D8F4)
    PSX_BLOCK(ctx, 0x8006D8F4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP), mask(A0, FP));
        PSX_CALL(ctx, START_INFO, 0x8006D8FC);
    }
    // move a0, zero; move a1, zero; jal collect; addiu a2, sp, 0x58
    PSX_RESUME(0x8006D8FC)
    PSX_BLOCK(ctx, 0x8006D8FC, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + FRAME_RESULT, mask(A2, SP));
        PSX_CALL(ctx, COLLECT, 0x8006D90C);
    }
    PSX_RESUME(0x8006D90C)
    PSX_BLOCK(ctx, 0x8006D90C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HOOK_ON, 0x8006D914);
    }
    // j out; lw v0, 0x58(sp)
    PSX_RESUME(0x8006D914)
    PSX_BLOCK(ctx, 0x8006D914, 2) {
        steps(ctx, 1);
        CARD_LW(ctx, V0, SP, FRAME_RESULT);
        PSX_GOTO(ctx, 0x8006D9B8);
    }
    // next: jal B0 0x43; addiu a0, sp, 0x30
    PSX_RESUME(0x8006D91C)
    PSX_BLOCK(ctx, 0x8006D91C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + FRAME_ENTRY, mask(A0, SP));
        PSX_CALL(ctx, CALL_NEXT_ENTRY, 0x8006D924);
    }
    // move s0, v0; beq s0, zero, count; nop
    PSX_RESUME(0x8006D924)
    PSX_BLOCK(ctx, 0x8006D924, 3) {
        li(ctx, S0, reg(ctx, V0), mask(S0, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x8006D9A4, 0x8006D930);
    }
    // entry: slt v0, s1, s5; bne v0, zero, advance; nop
    PSX_RESUME(0x8006D930)
    PSX_BLOCK(ctx, 0x8006D930, 3) {
        li(ctx, V0, sreg(ctx, S1) < sreg(ctx, S5), mask(V0, S1, S5));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D98C, 0x8006D93C);
    }
    // beq s7, zero, advance; addiu v1, sp, 0x30
    PSX_RESUME(0x8006D93C)
    PSX_BLOCK(ctx, 0x8006D93C, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, SP) + FRAME_ENTRY, mask(V1, SP));
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x8006D98C, 0x8006D944);
    }
    // addu a0, s7, s3
    PSX_RESUME(0x8006D944)
    PSX_BLOCK(ctx, 0x8006D944, 1) {
        li(ctx, A0, reg(ctx, S7) + reg(ctx, S3), mask(A0, S7, S3));
        PSX_GOTO(ctx, 0x8006D948);
    }
    // four words: lw t0-t3, 0-0xC(v1); sw t0-t3, 0-0xC(a0); addiu v1, 16; bne v1, s6, copy;
    // addiu a0, 16
    PSX_RESUME(0x8006D948)
    PSX_BLOCK(ctx, 0x8006D948, 11) {
        for (uint32_t i = 0; i < 4; ++i)
            CARD_LW(ctx, T0 + i, V1, static_cast<int16_t>(4 * i));
        for (uint32_t i = 0; i < 4; ++i)
            CARD_SW(ctx, T0 + i, A0, static_cast<int16_t>(4 * i));
        li(ctx, V1, reg(ctx, V1) + 16, mask(V1));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, A0) + 16, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S6), 0x8006D948, 0x8006D974);
    }
    // lw t0, 0(v1); lw t1, 4(v1); sw t0, 0(a0); sw t1, 4(a0); addiu s3, 0x28; addiu s4, 1
    PSX_RESUME(0x8006D974)
    PSX_BLOCK(ctx, 0x8006D974, 6) {
        CARD_LW(ctx, T0, V1, 0);
        CARD_LW(ctx, T1, V1, 4);
        CARD_SW(ctx, T0, A0, 0);
        CARD_SW(ctx, T1, A0, 4);
        li(ctx, S3, reg(ctx, S3) + ENTRY_BYTES, mask(S3));
        li(ctx, S4, reg(ctx, S4) + 1, mask(S4));
        PSX_GOTO(ctx, 0x8006D98C);
    }
    // advance: lw v0, 0x9C(sp); addiu s1, 1; addu v0, s5, v0; slt v0, s1, v0; bne v0, zero, loop;
    // nop
    PSX_RESUME(0x8006D98C)
    PSX_BLOCK(ctx, 0x8006D98C, 6) {
        CARD_LW(ctx, V0, SP, ARG_MAX);
        li(ctx, S1, reg(ctx, S1) + 1, mask(S1));
        li(ctx, V0, reg(ctx, S5) + reg(ctx, V0), mask(V0, S5));
        li(ctx, V0, sreg(ctx, S1) < sreg(ctx, V0), mask(V0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006D89C, 0x8006D9A4);
    }
    // count: lw v1, 0x94(sp); nop; beq v1, zero, out; move v0, zero
    PSX_RESUME(0x8006D9A4)
    PSX_BLOCK(ctx, 0x8006D9A4, 4) {
        CARD_LW(ctx, V1, SP, ARG_COUNT_PTR);
        steps(ctx, 2);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006D9B8, 0x8006D9B4);
    }
    // sw s4, 0(v1)
    PSX_RESUME(0x8006D9B4)
    PSX_BLOCK(ctx, 0x8006D9B4, 1) {
        CARD_SW(ctx, S4, V1, 0);
        PSX_GOTO(ctx, 0x8006D9B8);
    }
    // lw ra; lw fp; lw s7-s0; jr ra; addiu sp, 0x88
    PSX_RESUME(0x8006D9B8)
    PSX_BLOCK(ctx, 0x8006D9B8, 12) {
        CARD_LW(ctx, RA, SP, 0x84);
        CARD_LW(ctx, FP, SP, 0x80);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_LW(ctx, S7 - i, SP, static_cast<int16_t>(0x7C - 4 * i));
        steps(ctx, 1);
        move_sp(ctx, 0x88);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First file with the device routine taken over: a0 path, a1 entry buffer. 0 when no device
// entry carries the path's device name, else the B0 0x42 result.
//@psx routine sdk_card::first_entry 0x8006E108:0x19C
//@psx game 0x8006E108 sdk_card::first_entry
//@psx game-resume 0x8006E140 sdk_card::first_entry
//@psx game-resume 0x8006E15C sdk_card::first_entry
//@psx game-resume 0x8006E198 sdk_card::first_entry
//@psx game-resume 0x8006E1A8 sdk_card::first_entry
//@psx game-resume 0x8006E1B0 sdk_card::first_entry
//@psx game-resume 0x8006E1B8 sdk_card::first_entry
//@psx game-resume 0x8006E1C8 sdk_card::first_entry
//@psx game-resume 0x8006E1D8 sdk_card::first_entry
//@psx game-resume 0x8006E1E0 sdk_card::first_entry
//@psx game-resume 0x8006E218 sdk_card::first_entry
//@psx game-resume 0x8006E228 sdk_card::first_entry
//@psx game-resume 0x8006E230 sdk_card::first_entry
//@psx game-resume 0x8006E238 sdk_card::first_entry
//@psx game-resume 0x8006E248 sdk_card::first_entry
//@psx game-resume 0x8006E258 sdk_card::first_entry
//@psx game-resume 0x8006E264 sdk_card::first_entry
void first_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FIRST_ENTRY)
    // addiu sp, -0x28; sw s2; move s2, a0; sw s3; move s3, a1; sw ra; sw s1; sw s0;
    // lb v0, 0(a0); lui v1; addiu v1, name; slti a2, v0, 0x3B; bne a2, zero, end; nop
    PSX_BLOCK(ctx, 0x8006E108, 14) {
        move_sp(ctx, -0x28);
        CARD_SW(ctx, S2, SP, 0x18);
        li(ctx, S2, reg(ctx, A0), mask(S2, A0));
        CARD_SW(ctx, S3, SP, 0x1C);
        li(ctx, S3, reg(ctx, A1), mask(S3, A1));
        CARD_SW(ctx, RA, SP, 0x20);
        CARD_SW(ctx, S1, SP, 0x14);
        CARD_SW(ctx, S0, SP, 0x10);
        lb(ctx, V0, A0, 0, true);
        la(ctx, V1, DEVICE_NAME_TEXT);
        li(ctx, A2, sreg(ctx, V0) < static_cast<int32_t>(PREFIX_LIMIT), mask(A2, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x8006E15C, 0x8006E140);
    }
    // sb v0, 0(v1); addiu a0, 1; lb v0, 0(a0); addiu v1, 1; slti a2, v0, 0x3B; beq a2, zero, copy;
    // nop
    PSX_RESUME(0x8006E140)
    PSX_BLOCK(ctx, 0x8006E140, 7) {
        sb(ctx, here(), V0, V1, 0);
        li(ctx, A0, reg(ctx, A0) + 1, mask(A0));
        lb(ctx, V0, A0, 0, true);
        li(ctx, V1, reg(ctx, V1) + 1, mask(V1));
        li(ctx, A2, sreg(ctx, V0) < static_cast<int32_t>(PREFIX_LIMIT), mask(A2, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8006E140, 0x8006E15C);
    }
    // end: sb zero, 0(v1); then the table's bounds (s0 first entry, s1 end)
    PSX_RESUME(0x8006E15C)
    PSX_BLOCK(ctx, 0x8006E15C, 15) {
        sb(ctx, here(), ZERO, V1, 0);
        if (!table_bounds(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006E1D8, 0x8006E198);
    }
    // lw a0, 0(s0); nop; beq a0, zero, next; lui a1
    PSX_RESUME(0x8006E198)
    PSX_BLOCK(ctx, 0x8006E198, 4) {
        CARD_LW(ctx, A0, S0, 0);
        steps(ctx, 2);
        lui(ctx, A1, DEVICE_NAME_TEXT);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006E1C8, 0x8006E1A8);
    }
    // jal compare; addiu a1, name
    PSX_RESUME(0x8006E1A8)
    PSX_BLOCK(ctx, 0x8006E1A8, 2) {
        steps(ctx, 1);
        li(ctx, A1, DEVICE_NAME_TEXT, mask(A1));
        PSX_CALL(ctx, CALL_TEXT_COMPARE, 0x8006E1B0);
    }
    PSX_RESUME(0x8006E1B0)
    PSX_BLOCK(ctx, 0x8006E1B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E1C8, 0x8006E1B8);
    }
    // lw v0, 0x34(s0); lui at; j found; sw v0, saved(at)
    PSX_RESUME(0x8006E1B8)
    PSX_BLOCK(ctx, 0x8006E1B8, 4) {
        CARD_LW(ctx, V0, S0, static_cast<int16_t>(DEVICE_ENTRY_ROUTINE));
        lui(ctx, AT, SAVED_DEVICE_ROUTINE);
        steps(ctx, 1);
        CARD_SW(ctx, V0, AT, lo(SAVED_DEVICE_ROUTINE));
        PSX_GOTO(ctx, 0x8006E1E0);
    }
    // addiu s0, 80; sltu v0, s0, s1; bne v0, zero, search; nop
    PSX_RESUME(0x8006E1C8)
    PSX_BLOCK(ctx, 0x8006E1C8, 4) {
        li(ctx, S0, reg(ctx, S0) + DEVICE_ENTRY_SIZE, mask(S0));
        li(ctx, V0, reg(ctx, S0) < reg(ctx, S1), mask(V0, S0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E198, 0x8006E1D8);
    }
    // no device: j out; move v0, zero
    PSX_RESUME(0x8006E1D8)
    PSX_BLOCK(ctx, 0x8006E1D8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006E264);
    }
    // found: the table's bounds again
    PSX_RESUME(0x8006E1E0)
    PSX_BLOCK(ctx, 0x8006E1E0, 14) {
        if (!table_bounds(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006E258, 0x8006E218);
    }
    // lw a0, 0(s0); nop; beq a0, zero, next; lui a1
    PSX_RESUME(0x8006E218)
    PSX_BLOCK(ctx, 0x8006E218, 4) {
        CARD_LW(ctx, A0, S0, 0);
        steps(ctx, 2);
        lui(ctx, A1, DEVICE_NAME_TEXT);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006E248, 0x8006E228);
    }
    PSX_RESUME(0x8006E228)
    PSX_BLOCK(ctx, 0x8006E228, 2) {
        steps(ctx, 1);
        li(ctx, A1, DEVICE_NAME_TEXT, mask(A1));
        PSX_CALL(ctx, CALL_TEXT_COMPARE, 0x8006E230);
    }
    PSX_RESUME(0x8006E230)
    PSX_BLOCK(ctx, 0x8006E230, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E248, 0x8006E238);
    }
    // lui v0; addiu v0, forwarder; j call; sw v0, 0x34(s0)
    PSX_RESUME(0x8006E238)
    PSX_BLOCK(ctx, 0x8006E238, 4) {
        la(ctx, V0, DEVICE_FORWARDER);
        steps(ctx, 1);
        CARD_SW(ctx, V0, S0, static_cast<int16_t>(DEVICE_ENTRY_ROUTINE));
        PSX_GOTO(ctx, 0x8006E258);
    }
    PSX_RESUME(0x8006E248)
    PSX_BLOCK(ctx, 0x8006E248, 4) {
        li(ctx, S0, reg(ctx, S0) + DEVICE_ENTRY_SIZE, mask(S0));
        li(ctx, V0, reg(ctx, S0) < reg(ctx, S1), mask(V0, S0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E218, 0x8006E258);
    }
    // call: move a0, s2; jal B0 0x42; move a1, s3
    PSX_RESUME(0x8006E258)
    PSX_BLOCK(ctx, 0x8006E258, 3) {
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S3), mask(A1, S3));
        PSX_CALL(ctx, CALL_DEVICE_WALK, 0x8006E264);
    }
    // lw ra; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 0x28
    PSX_RESUME(0x8006E264)
    PSX_BLOCK(ctx, 0x8006E264, 7) {
        CARD_LW(ctx, RA, SP, 0x20);
        CARD_LW(ctx, S3, SP, 0x1C);
        CARD_LW(ctx, S2, SP, 0x18);
        CARD_LW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
