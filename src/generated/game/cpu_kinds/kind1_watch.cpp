// Kind 1, variant 1150: the side's character code reports an object to watch; the side stands
// and, by that object's variant (through the game's handler table), presses its three-button
// sequence near the other side, paces it by a count of flagged frames, or counts those frames.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: the sequence button for index 0, 1 or 2 (two compares, their branches, the value)
constexpr uint32_t SEQUENCE_BUTTON = 5;

namespace {

uint32_t sequence_button(uint32_t index)
{
    return index == 0 ? 0x0020 : index == 1 ? 0x0010 : 0x0080;
}

} // namespace

void watch_handlers(CPUState* ctx, uint32_t entry);

// a0 = control record, a1 = own object, a2 = other object, a3 = own side record. Frame 32:
// s0 record +16, s1 other object +20, ra +24. At the handler jump: v1 = the watched object,
// a1 = |dx|.
//@psx routine cpu_kinds::watch_object 0x800552EC:0x298
//@psx game 0x800552EC cpu_kinds::watch_object
//@psx game-resume 0x80055330 cpu_kinds::watch_object
//@psx game-resume 0x80055340 cpu_kinds::watch_object
void watch_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WATCH_OBJECT)
    // addiu sp, -32; sw s0, 16(sp); sw s1, 20(sp); sw ra, 24(sp); move s0, a0; move s1, a2;
    // li v0, 248; sh v0, 0xA(a0); sh v0, 0xC(a0); li v0, 1; sb v0, 1(a0); lbu v0, 0x58(a1);
    // nop; bne v0, zero, side_1; nop
    PSX_BLOCK(ctx, 0x800552EC, 15) {
        open_frame(ctx, 32);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 1);
        lbu_at(ctx, V0, A1, 0x58);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055338, 0x80055328);
    }
    // jal side 0's code; nop
    PSX_RESUME(0x80055328)
    PSX_BLOCK(ctx, 0x80055328, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, WATCHED_OBJECT_CODE[0], 0x80055330);
    }
    // b got; nop
    PSX_RESUME(0x80055330)
    PSX_BLOCK(ctx, 0x80055330, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80055340);
    }
    // jal side 1's code; nop
    PSX_RESUME(0x80055338)
    PSX_BLOCK(ctx, 0x80055338, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, WATCHED_OBJECT_CODE[1], 0x80055340);
    }
    // beq v0, zero, out; move v1, v0
    PSX_RESUME(0x80055340)
    PSX_BLOCK(ctx, 0x80055340, 2) {
        nop(ctx);
        li(ctx, V1, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005556C, 0x80055348);
    }
    // lw a0, 0x10(s1); lw a1, 0x10(v1); lw v0, 0x34(s0); subu a0, a0, a1; bne v0, zero, kept;
    // sra a2, a0, 31
    PSX_RESUME(0x80055348)
    PSX_BLOCK(ctx, 0x80055348, 6) {
        CPU_TRY(lw_at(ctx, A0, S1, 0x10));
        CPU_TRY(lw_at(ctx, A1, V1, 0x10));
        CPU_TRY(lw_at(ctx, V0, S0, 0x34));
        li(ctx, A0, reg(ctx, A0) - reg(ctx, A1));
        nop(ctx);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, A0) >> 31));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055364, 0x80055360);
    }
    // sw a0, 0x38(s0)
    PSX_RESUME(0x80055360)
    PSX_BLOCK(ctx, 0x80055360, 1) {
        CPU_TRY(sw_at(ctx, A0, S0, 0x38));
        PSX_GOTO(ctx, 0x80055364);
    }
    // xor a1, a0, a2; subu a1, a1, a2; sh zero, 6(s0); sh zero, 8(s0); lw v0, 0x34(s0); nop;
    // addiu v0, 1; sw v0, 0x34(s0); lhu v0, 0x46(v1); nop; sltiu a0, v0, 5; beq a0, zero, out;
    // sll v0, v0, 2
    PSX_RESUME(0x80055364)
    PSX_BLOCK(ctx, 0x80055364, 13) {
        li(ctx, A1, reg(ctx, A0) ^ reg(ctx, A2));
        li(ctx, A1, reg(ctx, A1) - reg(ctx, A2));
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));
        CPU_TRY(sh_at(ctx, ZERO, S0, 8));
        CPU_TRY(lw_at(ctx, V0, S0, 0x34));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        CPU_TRY(sw_at(ctx, V0, S0, 0x34));
        CPU_TRY(lhu_at(ctx, V0, V1, 0x46));
        nop(ctx);
        li(ctx, A0, reg(ctx, V0) < 5 ? 1 : 0);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8005556C, 0x80055398);
    }
    // lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x80055398)
    PSX_BLOCK(ctx, 0x80055398, 6) {
        li(ctx, AT, hi_part(WATCH_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        CPU_TRY(lw_at(ctx, V0, AT, lo_part(WATCH_TABLE)));
        nop(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
    PSX_RESUME(0x8005556C)
    PSX_BLOCK(ctx, 0x8005556C, 5) {
        CPU_TRY(lw_at(ctx, RA, SP, 24));
        CPU_TRY(lw_at(ctx, S1, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The handler entries: near press, count press, flag count, and the return.
//@psx alias cpu_kinds::watch_handlers 0x800552EC:0x298
//@psx game 0x800553B8 cpu_kinds::watch_handlers
//@psx game-resume 0x800553CC cpu_kinds::watch_handlers
//@psx game 0x80055428 cpu_kinds::watch_handlers
//@psx game-resume 0x80055440 cpu_kinds::watch_handlers
//@psx game 0x80055548 cpu_kinds::watch_handlers
//@psx game 0x8005556C cpu_kinds::watch_handlers
void watch_handlers(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // near press: slti v0, a1, 0x3000; beq v0, zero, out; nop
    PSX_ALIAS_ENTRY(0x800553B8)
    PSX_BLOCK(ctx, 0x800553B8, 3) {
        li(ctx, V0, sreg(ctx, A1) < 0x3000 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005556C, 0x800553C4);
    }
    // jal random; nop
    PSX_RESUME(0x800553C4)
    PSX_BLOCK(ctx, 0x800553C4, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x800553CC);
    }
    // r mod 5; bne v0, zero, out; nop
    PSX_RESUME(0x800553CC)
    PSX_BLOCK(ctx, 0x800553CC, 5) {
        draw_mod(ctx, 5, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005556C, 0x800553E0);
    }
    // press step: lbu v1, 0x31(s0); nop; sltiu v0, v1, 3; beq v0, zero, count; nop
    PSX_RESUME(0x800553E0)
    PSX_BLOCK(ctx, 0x800553E0, 5) {
        lbu_at(ctx, V1, S0, 0x31);
        nop(ctx);
        li(ctx, V0, reg(ctx, V1) < 3 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005540C, 0x800553F4);
    }
    // the button of the sequence; sh v0, 8(s0)
    PSX_RESUME(0x800553F4)
    PSX_BLOCK(ctx, 0x800553F4, SEQUENCE_BUTTON + 1) {
        nop(ctx, SEQUENCE_BUTTON - 1);
        li(ctx, V0, sequence_button(reg(ctx, V1)));
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        PSX_GOTO(ctx, 0x8005540C);
    }
    // lbu v0, 0x31(s0); nop; addiu v0, 1; b out; sb v0, 0x31(s0)
    PSX_RESUME(0x8005540C)
    PSX_BLOCK(ctx, 0x8005540C, 5) {
        lbu_at(ctx, V0, S0, 0x31);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        nop(ctx);
        sb_at(ctx, V0, S0, 0x31);
        PSX_GOTO(ctx, 0x8005556C);
    }
    // count press: lbu v0, 0x31(s0); nop; bne v0, zero, later; nop
    PSX_ALIAS_ENTRY(0x80055428)
    PSX_BLOCK(ctx, 0x80055428, 4) {
        lbu_at(ctx, V0, S0, 0x31);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005545C, 0x80055438);
    }
    // jal random; nop
    PSX_RESUME(0x80055438)
    PSX_BLOCK(ctx, 0x80055438, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055440);
    }
    // r mod 10; bne v0, zero, out; nop
    PSX_RESUME(0x80055440)
    PSX_BLOCK(ctx, 0x80055440, 5) {
        draw_mod(ctx, 10, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005556C, 0x80055454);
    }
    // b press step; nop
    PSX_RESUME(0x80055454)
    PSX_BLOCK(ctx, 0x80055454, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800553E0);
    }
    // lbu v1, 0x30(s0); nop; beq v1, zero, out; nop
    PSX_RESUME(0x8005545C)
    PSX_BLOCK(ctx, 0x8005545C, 4) {
        lbu_at(ctx, V1, S0, 0x30);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005556C, 0x8005546C);
    }
    // lbu v0, 0x2F(s0); nop; beq v1, v0, out; slti v0, a1, 0x3000
    PSX_RESUME(0x8005546C)
    PSX_BLOCK(ctx, 0x8005546C, 4) {
        lbu_at(ctx, V0, S0, 0x2F);
        nop(ctx, 2);
        const bool same = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, sreg(ctx, A1) < 0x3000 ? 1 : 0);
        PSX_BRANCH(ctx, same, 0x8005556C, 0x8005547C);
    }
    // beq v0, zero, take; nop
    PSX_RESUME(0x8005547C)
    PSX_BLOCK(ctx, 0x8005547C, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800554C0, 0x80055484);
    }
    // press step: lbu a2, 0x31(s0); nop; sltiu v0, a2, 3; beq v0, zero, count; nop
    PSX_RESUME(0x80055484)
    PSX_BLOCK(ctx, 0x80055484, 5) {
        lbu_at(ctx, A2, S0, 0x31);
        nop(ctx);
        li(ctx, V0, reg(ctx, A2) < 3 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800554B0, 0x80055498);
    }
    PSX_RESUME(0x80055498)
    PSX_BLOCK(ctx, 0x80055498, SEQUENCE_BUTTON + 1) {
        nop(ctx, SEQUENCE_BUTTON - 1);
        li(ctx, V0, sequence_button(reg(ctx, A2)));
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        PSX_GOTO(ctx, 0x800554B0);
    }
    // lbu v0, 0x31(s0); nop; addiu v0, 1; sb v0, 0x31(s0)
    PSX_RESUME(0x800554B0)
    PSX_BLOCK(ctx, 0x800554B0, 4) {
        lbu_at(ctx, V0, S0, 0x31);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S0, 0x31);
        PSX_GOTO(ctx, 0x800554C0);
    }
    // take the count: lbu v0, 0x30(s0); nop; b out; sb v0, 0x2F(s0)
    PSX_RESUME(0x800554C0)
    PSX_BLOCK(ctx, 0x800554C0, 4) {
        lbu_at(ctx, V0, S0, 0x30);
        nop(ctx, 2);
        sb_at(ctx, V0, S0, 0x2F);
        PSX_GOTO(ctx, 0x8005556C);
    }
    // flag count: lw v0, 0x6C(v1); nop; andi v0, 8; beq v0, zero, out; nop
    PSX_ALIAS_ENTRY(0x80055548)
    PSX_BLOCK(ctx, 0x80055548, 5) {
        CPU_TRY(lw_at(ctx, V0, V1, 0x6C));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) & 8);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005556C, 0x8005555C);
    }
    // lbu v0, 0x30(s0); nop; addiu v0, 1; sb v0, 0x30(s0)
    PSX_RESUME(0x8005555C)
    PSX_BLOCK(ctx, 0x8005555C, 4) {
        lbu_at(ctx, V0, S0, 0x30);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S0, 0x30);
        PSX_GOTO(ctx, 0x8005556C);
    }
    // lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
    PSX_ALIAS_ENTRY(0x8005556C)
    PSX_BLOCK(ctx, 0x8005556C, 5) {
        CPU_TRY(lw_at(ctx, RA, SP, 24));
        CPU_TRY(lw_at(ctx, S1, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace cpu_kinds
