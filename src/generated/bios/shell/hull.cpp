// The outline's hull: the orientation test of three points (coordinates >> 17, the sign of
// (M.y - F.y)(L.x - M.x) - (M.x - F.x)(L.y - M.y)) and the comparator of two points by angle
// around the hull pivot.
#include "shell_kit.h"

#include <initializer_list>

using namespace shell;

namespace {

constexpr uint32_t ORIENTATION = 0x80031724;
constexpr int16_t HULL_PIVOT = 0x4DA0;

// P or Q at base: x, y >> 17 into a2, a3; d = (G.x - x)^2 + (G.y - y)^2 into out (G in a0, a1).
inline bool distance(CPUState* ctx, uint32_t pc, uint32_t base, uint32_t out)
{
    if (!lw(ctx, pc, A2, base, 0) || !lw(ctx, pc + 4, A3, base, 4))
        return false;
    steps(ctx, 4);                                      // sra; sra; subu; subu
    set(ctx, A2, reg(ctx, A0) - static_cast<uint32_t>(sreg(ctx, A2) >> 17));
    set(ctx, A3, reg(ctx, A1) - static_cast<uint32_t>(sreg(ctx, A3) >> 17));
    mult(ctx, A2, A2);
    mflo(ctx, out);
    mult(ctx, A3, A3);
    mflo(ctx, T3);
    steps(ctx, 1);
    set(ctx, out, reg(ctx, out) + reg(ctx, T3));
    return true;
}

} // namespace

// a0, a1 = F; a2, a3 = M; the stack words +16, +20 = L. v0 = 1, -1 or 0. Changes v0, v1, a0-a3.
//@psx routine ZozoDIRA_func_1FC0BC24
//@psx bios 0x1FC0BC24 ZozoDIRA_func_1FC0BC24
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC74
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC7C
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC80
void ZozoDIRA_func_1FC0BC24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BC24)
    PSX_BLOCK(ctx, 0x80031724, 20) {
        if (!lw(ctx, 0x80031724, V0, SP, 16) || !lw(ctx, 0x80031728, V1, SP, 20))
            PSX_LEAVE();
        steps(ctx, 7);                                  // nop; sra x6
        for (uint32_t r : {A0, A1, A2, A3, V0, V1})
            set(ctx, r, static_cast<uint32_t>(sreg(ctx, r) >> 17));
        steps(ctx, 3);                                  // move v0, zero; subu a1; subu v0
        set(ctx, A1, reg(ctx, A3) - reg(ctx, A1));      // M.y - F.y
        set(ctx, V0, reg(ctx, V0) - reg(ctx, A2));      // L.x - M.x
        mult(ctx, A1, V0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A2) - reg(ctx, A0));      // M.x - F.x
        set(ctx, V1, reg(ctx, V1) - reg(ctx, A3));      // L.y - M.y
        mflo(ctx, A1);                                  // first
        mult(ctx, A0, V1);
        mflo(ctx, A0);                                  // second
        rest(ctx);                                      // beq a1, a0; subu v1, a1, a0
        set(ctx, V0, 0);
        set(ctx, V1, reg(ctx, A1) - reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, A0), 0xBFC0BC80, 0xBFC0BC74);
    }
    PSX_RESUME(0xBFC0BC74)
    PSX_BLOCK(ctx, 0x80031774, 2) {
        rest(ctx);                                      // bgtz v1; li v0, 1
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, sreg(ctx, V1) > 0, 0xBFC0BC80, 0xBFC0BC7C);
    }
    PSX_RESUME(0xBFC0BC7C)
    PSX_BLOCK(ctx, 0x8003177C, 1) {
        rest(ctx);                                      // li v0, -1
        set(ctx, V0, 0xFFFFFFFFu);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0BC80)
    PSX_BLOCK(ctx, 0x80031780, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Comparator (a0 = P, a1 = Q): 0 for the same address; else the orientation of (G, P, Q) when
// not 0; else 1 when Q is nearer G than P, -1 otherwise (equal distances too). t0 = P, t1 = Q;
// a 32-byte frame with ra at +28, Q's words in the slots at +16 and +20.
//@psx routine ZozoDIRA_func_1FC0BC88
//@psx bios 0x1FC0BC88 ZozoDIRA_func_1FC0BC88
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BC90
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BCCC
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BCD4
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BD50
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BD54
//@psx cont ZozoDIRA_func_1FC0BC88 0x1FC0BC88 0xBFC0BD64
void ZozoDIRA_func_1FC0BC88(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BC88)
    PSX_BLOCK(ctx, 0x80031788, 2) {
        rest(ctx);                                      // beq a0, a1; move v0, zero
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, A1), 0xBFC0BD64, 0xBFC0BC90);
    }
    PSX_RESUME(0xBFC0BC90)
    PSX_BLOCK(ctx, 0x80031790, 15) {
        steps(ctx, 1);                                  // addiu sp, sp, -32
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, 0x80031794, RA, SP, 28))
            PSX_LEAVE();
        steps(ctx, 1);                                  // lui v0, 0x8004
        set(ctx, V0, VAR_PAGE);
        if (!lw(ctx, 0x8003179C, V0, V0, HULL_PIVOT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // move t0, a0; move t1, a1
        set(ctx, T0, reg(ctx, A0));
        set(ctx, T1, reg(ctx, A1));
        if (!lw(ctx, 0x800317A8, A0, V0, 0) || !lw(ctx, 0x800317AC, A1, V0, 4) || !lw(ctx, 0x800317B0, A2, T0, 0) ||
            !lw(ctx, 0x800317B4, A3, T0, 4) || !lw(ctx, 0x800317B8, V1, T1, 0) || !sw(ctx, 0x800317BC, V1, SP, 16) ||
            !lw(ctx, 0x800317C0, V1, T1, 4))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jal orientation
        if (!sw(ctx, 0x800317C8, V1, SP, 20))
            PSX_LEAVE();
        PSX_CALL(ctx, ORIENTATION, 0x800317CC);
    }
    PSX_RESUME(0xBFC0BCCC)
    PSX_BLOCK(ctx, 0x800317CC, 2) {
        rest(ctx);                                      // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0BD54, 0xBFC0BCD4);
    }
    PSX_RESUME(0xBFC0BCD4)                              // on one line: the nearer point first
    PSX_BLOCK(ctx, 0x800317D4, 31) {
        steps(ctx, 1);
        set(ctx, V0, VAR_PAGE);
        if (!lw(ctx, 0x800317D8, V0, V0, HULL_PIVOT) || !lw(ctx, 0x800317DC, A0, V0, 0) ||
            !lw(ctx, 0x800317E0, A1, V0, 4))
            PSX_LEAVE();
        steps(ctx, 2);                                  // sra a0; sra a1
        set(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 17));
        set(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 17));
        if (!distance(ctx, 0x800317EC, T0, T2) || !distance(ctx, 0x80031818, T1, V1))
            PSX_LEAVE();
        rest(ctx);                                      // slt v0, v1, t2; bnez v0; nop
        set(ctx, V0, sreg(ctx, V1) < sreg(ctx, T2) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0BD54, 0xBFC0BD50);
    }
    PSX_RESUME(0xBFC0BD50)
    PSX_BLOCK(ctx, 0x80031850, 1) {
        rest(ctx);                                      // li v0, -1
        set(ctx, V0, 0xFFFFFFFFu);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0BD54)
    PSX_BLOCK(ctx, 0x80031854, 4) {
        if (!lw(ctx, 0x80031854, RA, SP, 28))
            PSX_LEAVE();
        rest(ctx);                                      // nop; jr ra; addiu sp, sp, 32
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0BD64)
    PSX_BLOCK(ctx, 0x80031864, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

constexpr uint32_t COMPARATOR = 0x80031788, QUICKSORT = 0x8003186C;
constexpr uint32_t HULL_OUTPUT = 64;   // the output list's offset from the buffer

// The element at index r (8-byte points from s0) into dst: sll; addu.
inline void element(CPUState* ctx, uint32_t dst, uint32_t index_reg)
{
    steps(ctx, 2);
    set(ctx, dst, reg(ctx, S0) + (reg(ctx, index_reg) << 3));
}

} // namespace

// Quicksort of a1 points at a0 by the comparator, the pivot addressed at its current index.
// s0 = the range start, s1 = its count, s2 = i, s3 = j, s4 = the pivot's index; a 48-byte
// frame with s0-s5 at +20..+40 and ra at +44. The smaller part is sorted by recursion, the
// larger one by the loop (the right part goes straight to the partition, its count untested).
//@psx routine ZozoDIRA_func_1FC0BD6C
//@psx bios 0x1FC0BD6C ZozoDIRA_func_1FC0BD6C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BD9C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDA8
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDCC
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDD4
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDE4
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDEC
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BDF4
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE1C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE24
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE2C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE30
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE3C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE50
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE60
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE64
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE70
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE84
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE8C
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE90
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BE98
//@psx cont ZozoDIRA_func_1FC0BD6C 0x1FC0BD6C 0xBFC0BEA4
void ZozoDIRA_func_1FC0BD6C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BD6C)
    PSX_BLOCK(ctx, 0x8003186C, 10) {
        steps(ctx, 1);                                  // addiu sp, sp, -48
        set(ctx, SP, reg(ctx, SP) - 48);
        if (!save_regs(ctx, 0x80031870, 20, {S0, S1, S2, S3, S4, S5, RA}))
            PSX_LEAVE();
        steps(ctx, 2);                                  // move s0, a0; move s1, a1
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_GOTO(ctx, 0xBFC0BD9C);
    }
    PSX_RESUME(0xBFC0BD9C)                              // a range: fewer than 2 elements is sorted
    PSX_BLOCK(ctx, 0x8003189C, 3) {
        steps(ctx, 3);                                  // sltiu v0, s1, 2; bnez v0; nop
        set(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0BDA8, 0xBFC0BDCC);
    }
    PSX_RESUME(0xBFC0BDA8)
    PSX_BLOCK(ctx, 0x800318A8, 9) {
        if (!lw(ctx, 0x800318A8, RA, SP, 44) || !load_regs(ctx, 0x800318AC, 20, {S0, S1, S2, S3, S4, S5}))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jr ra; addiu sp, sp, 48
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0BDCC)                              // partition: j = count - 1, i = 0
    PSX_BLOCK(ctx, 0x800318CC, 2) {
        steps(ctx, 2);                                  // addiu s3, s1, -1; move s2, zero
        set(ctx, S3, reg(ctx, S1) - 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0xBFC0BDD4);
    }
    PSX_RESUME(0xBFC0BDD4)
    PSX_BLOCK(ctx, 0x800318D4, 1) {
        steps(ctx, 1);                                  // srl s4, s3, 1
        set(ctx, S4, reg(ctx, S3) >> 1);
        PSX_GOTO(ctx, 0xBFC0BDE4);
    }
    PSX_RESUME(0xBFC0BDE4)                              // left scan
    PSX_BLOCK(ctx, 0x800318E4, 5) {
        element(ctx, A0, S4);                           // the pivot
        steps(ctx, 3);                                  // sll v1, s2, 3; jal comparator; addu a1
        set(ctx, A1, reg(ctx, S0) + (reg(ctx, S2) << 3));
        PSX_CALL(ctx, COMPARATOR, 0x800318EC);
    }
    PSX_RESUME(0xBFC0BDEC)
    PSX_BLOCK(ctx, 0x800318EC, 3) {
        steps(ctx, 3);                                  // li v1, 1; bne v0, v1; nop
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0BE1C, 0xBFC0BDF4);
    }
    PSX_RESUME(0xBFC0BDF4)
    PSX_BLOCK(ctx, 0x800318F4, 2) {
        steps(ctx, 2);                                  // b left scan; addiu s2, s2, 1
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC0BDE4);
    }
    PSX_RESUME(0xBFC0BE1C)                              // right scan
    PSX_BLOCK(ctx, 0x8003191C, 5) {
        element(ctx, A0, S4);                           // the pivot
        steps(ctx, 3);                                  // sll v1, s3, 3; jal comparator; addu a1
        set(ctx, A1, reg(ctx, S0) + (reg(ctx, S3) << 3));
        PSX_CALL(ctx, COMPARATOR, 0x80031924);
    }
    PSX_RESUME(0xBFC0BE24)
    PSX_BLOCK(ctx, 0x80031924, 3) {
        steps(ctx, 3);                                  // li v1, -1; bne v0, v1; nop
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0BE30, 0xBFC0BE2C);
    }
    PSX_RESUME(0xBFC0BE2C)
    PSX_BLOCK(ctx, 0x8003192C, 2) {
        steps(ctx, 2);                                  // b right scan; addiu s3, s3, -1
        set(ctx, S3, reg(ctx, S3) - 1);
        PSX_GOTO(ctx, 0xBFC0BE1C);
    }
    PSX_RESUME(0xBFC0BE30)
    PSX_BLOCK(ctx, 0x80031930, 3) {
        steps(ctx, 3);                                  // sltu v0, s2, s3; beqz v0; nop
        set(ctx, V0, reg(ctx, S2) < reg(ctx, S3) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0BE84, 0xBFC0BE3C);
    }
    PSX_RESUME(0xBFC0BE3C)                              // swap elements i and j
    PSX_BLOCK(ctx, 0x8003193C, 14) {
        element(ctx, T0, S2);
        element(ctx, T1, S3);
        if (!lw(ctx, rk::here(), T2, T0, 0) || !lw(ctx, rk::here(), T3, T0, 4) ||
            !lw(ctx, rk::here(), T4, T1, 0) || !lw(ctx, rk::here(), T5, T1, 4) ||
            !sw(ctx, rk::here(), T4, T0, 0) || !sw(ctx, rk::here(), T5, T0, 4) ||
            !sw(ctx, rk::here(), T2, T1, 0) || !sw(ctx, rk::here(), T3, T1, 4))
            PSX_LEAVE();
        steps(ctx, 2);                                  // bne s4, s2; nop
        PSX_BRANCH(ctx, reg(ctx, S4) != reg(ctx, S2), 0xBFC0BE60, 0xBFC0BE50);
    }
    PSX_RESUME(0xBFC0BE50)                              // the pivot went to j
    PSX_BLOCK(ctx, 0x80031950, 2) {
        steps(ctx, 2);                                  // b; move s4, s3
        set(ctx, S4, reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC0BE70);
    }
    PSX_RESUME(0xBFC0BE60)
    PSX_BLOCK(ctx, 0x80031960, 2) {
        steps(ctx, 2);                                  // bne s4, s3; nop
        PSX_BRANCH(ctx, reg(ctx, S4) != reg(ctx, S3), 0xBFC0BE70, 0xBFC0BE64);
    }
    PSX_RESUME(0xBFC0BE64)                              // the pivot went to i
    PSX_BLOCK(ctx, 0x80031964, 1) {
        steps(ctx, 1);                                  // move s4, s2
        set(ctx, S4, reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC0BE70);
    }
    PSX_RESUME(0xBFC0BE70)
    PSX_BLOCK(ctx, 0x80031970, 3) {
        steps(ctx, 3);                                  // addiu s2, 1; b left scan; addiu s3, -1
        set(ctx, S2, reg(ctx, S2) + 1);
        set(ctx, S3, reg(ctx, S3) - 1);
        PSX_GOTO(ctx, 0xBFC0BDE4);
    }
    PSX_RESUME(0xBFC0BE84)                              // left part 0..j, right part after it
    PSX_BLOCK(ctx, 0x80031984, 5) {
        steps(ctx, 5);                                  // addiu a1, s3, 1; subu v1; sltu v0; beqz; nop
        set(ctx, A1, reg(ctx, S3) + 1);
        set(ctx, V1, reg(ctx, S1) - reg(ctx, A1));
        set(ctx, V0, reg(ctx, A1) < reg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0BE98, 0xBFC0BE8C);
    }
    PSX_RESUME(0xBFC0BE8C)
    PSX_BLOCK(ctx, 0x8003198C, 2) {
        steps(ctx, 2);                                  // jal quicksort; move a0, s0
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, QUICKSORT, 0x80031990);
    }
    PSX_RESUME(0xBFC0BE90)                              // the right part is next, partitioned at once
    PSX_BLOCK(ctx, 0x80031990, 5) {
        steps(ctx, 5);                                  // addiu v0, s3, 1; sll; addu s0; b; subu s1
        set(ctx, V0, reg(ctx, S3) + 1);
        set(ctx, S0, reg(ctx, S0) + (reg(ctx, V0) << 3));
        set(ctx, S1, reg(ctx, S1) - reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC0BDCC);
    }
    PSX_RESUME(0xBFC0BE98)
    PSX_BLOCK(ctx, 0x80031998, 5) {
        steps(ctx, 3);                                  // addiu v0, s3, 1; sll; addu a0
        set(ctx, A0, reg(ctx, S0) + ((reg(ctx, S3) + 1) << 3));
        steps(ctx, 2);                                  // jal quicksort; move a1, v1
        set(ctx, A1, reg(ctx, V1));
        PSX_CALL(ctx, QUICKSORT, 0x800319A4);
    }
    PSX_RESUME(0xBFC0BEA4)                              // the left part is next
    PSX_BLOCK(ctx, 0x800319A4, 2) {
        steps(ctx, 2);                                  // b; addiu s1, s3, 1
        set(ctx, S1, reg(ctx, S3) + 1);
        PSX_GOTO(ctx, 0xBFC0BD9C);
    }
    PSX_ROUTINE_END(ctx)
}

// Convex hull of a1 points at a0 (Graham scan), the output list 64 bytes after the buffer;
// v0 = the hull's vertex count, or the kept-point count when below 3. s0 = the buffer, s1 = n;
// a 40-byte frame with s0 at +28, s1 +32, ra +36 and the orientation test's last point in the
// slots at +16 and +20. Pivot search: t0 = the best point, t1 = k, t2 = point k. Collinear
// filter: t5 = k, t6 = m (kept points). Scan: t7 = top, t8 = the next kept point; the
// orientation test leaves the t registers alone. The pop loop stops at two entries, a guard
// the sorted input never reaches.
//@psx routine ZozoDIRA_func_1FC0BEAC
//@psx bios 0x1FC0BEAC ZozoDIRA_func_1FC0BEAC
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BEE4
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BEF0
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF24
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF2C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF30
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF34
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF40
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF4C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF94
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BF9C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFA4
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFB8
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFC0
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFDC
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFE8
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFF4
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0BFFC
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C000
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C00C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C03C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C044
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C064
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C06C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C09C
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C0A4
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C0C4
//@psx cont ZozoDIRA_func_1FC0BEAC 0x1FC0BEAC 0xBFC0C0C8
void ZozoDIRA_func_1FC0BEAC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BEAC)
    PSX_BLOCK(ctx, 0x800319AC, 11) {
        steps(ctx, 1);                                  // addiu sp, sp, -40
        set(ctx, SP, reg(ctx, SP) - 40);
        if (!save_regs(ctx, 0x800319B0, 28, {S0, S1, RA}))
            PSX_LEAVE();
        steps(ctx, 3);                                  // move s0, a0; move s1, a1; lui v0
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, V0, VAR_PAGE);
        if (!sw(ctx, 0x800319C8, A0, V0, HULL_PIVOT))
            PSX_LEAVE();
        steps(ctx, 3);                                  // move t0, a0; li t1, 1; addiu t2, a0, 8
        set(ctx, T0, reg(ctx, A0));
        set(ctx, T1, 1);
        set(ctx, T2, reg(ctx, A0) + 8);
        PSX_GOTO(ctx, 0xBFC0BEE4);
    }
    PSX_RESUME(0xBFC0BEE4)                              // pivot search over points 1..n-1
    PSX_BLOCK(ctx, 0x800319E4, 3) {
        steps(ctx, 3);                                  // slt v0, t1, s1; beqz v0; nop
        set(ctx, V0, sreg(ctx, T1) < sreg(ctx, S1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0BF40, 0xBFC0BEF0);
    }
    PSX_RESUME(0xBFC0BEF0)
    PSX_BLOCK(ctx, 0x800319F0, 6) {
        if (!lw(ctx, 0x800319F0, V1, T2, 4) || !lw(ctx, 0x800319F4, V0, T0, 4))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; slt a0, v1, v0; bnez a0; nop
        set(ctx, A0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0BF30, 0xBFC0BF24);
    }
    PSX_RESUME(0xBFC0BF24)
    PSX_BLOCK(ctx, 0x80031A24, 2) {
        steps(ctx, 2);                                  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0xBFC0BF34, 0xBFC0BF2C);
    }
    PSX_RESUME(0xBFC0BF2C)                              // equal y: the smaller x
    PSX_BLOCK(ctx, 0x80031A2C, 6) {
        if (!lw(ctx, 0x80031A2C, V1, T2, 0) || !lw(ctx, 0x80031A30, V0, T0, 0))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; slt a0, v1, v0; beqz a0; nop
        set(ctx, A0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0BF34, 0xBFC0BF30);
    }
    PSX_RESUME(0xBFC0BF30)
    PSX_BLOCK(ctx, 0x80031A30, 1) {
        steps(ctx, 1);                                  // move t0, t2
        set(ctx, T0, reg(ctx, T2));
        PSX_GOTO(ctx, 0xBFC0BF34);
    }
    PSX_RESUME(0xBFC0BF34)
    PSX_BLOCK(ctx, 0x80031A34, 3) {
        steps(ctx, 3);                                  // addiu t1, 1; b; addiu t2, 8
        set(ctx, T1, reg(ctx, T1) + 1);
        set(ctx, T2, reg(ctx, T2) + 8);
        PSX_GOTO(ctx, 0xBFC0BEE4);
    }
    PSX_RESUME(0xBFC0BF40)                              // the pivot to point 0
    PSX_BLOCK(ctx, 0x80031A40, 11) {
        if (!lw(ctx, 0x80031A40, V0, S0, 0) || !lw(ctx, 0x80031A44, V1, S0, 4) ||
            !lw(ctx, 0x80031A48, A0, T0, 0) || !lw(ctx, 0x80031A4C, A1, T0, 4) ||
            !sw(ctx, 0x80031A50, A0, S0, 0) || !sw(ctx, 0x80031A54, A1, S0, 4) ||
            !sw(ctx, 0x80031A58, V0, T0, 0) || !sw(ctx, 0x80031A5C, V1, T0, 4))
            PSX_LEAVE();
        steps(ctx, 3);                                  // slti v0, s1, 2; bnez v0; nop
        set(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0BF94, 0xBFC0BF4C);
    }
    PSX_RESUME(0xBFC0BF4C)
    PSX_BLOCK(ctx, 0x80031A4C, 3) {
        steps(ctx, 3);                                  // addiu a0, s0, 8; jal quicksort; addiu a1, s1, -1
        set(ctx, A0, reg(ctx, S0) + 8);
        set(ctx, A1, reg(ctx, S1) - 1);
        PSX_CALL(ctx, QUICKSORT, 0x80031A94);
    }
    PSX_RESUME(0xBFC0BF94)                              // drop all but the last of each ray
    PSX_BLOCK(ctx, 0x80031A94, 2) {
        steps(ctx, 2);                                  // li t6, 1; li t5, 1
        set(ctx, T6, 1);
        set(ctx, T5, 1);
        PSX_GOTO(ctx, 0xBFC0BF9C);
    }
    PSX_RESUME(0xBFC0BF9C)
    PSX_BLOCK(ctx, 0x80031A9C, 3) {
        steps(ctx, 3);                                  // slt v0, t5, s1; beqz v0; nop
        set(ctx, V0, sreg(ctx, T5) < sreg(ctx, S1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0BFF4, 0xBFC0BFA4);
    }
    PSX_RESUME(0xBFC0BFA4)
    PSX_BLOCK(ctx, 0x80031AA4, 3) {
        steps(ctx, 3);                                  // addiu v0, s1, -1; beq t5, v0; nop
        set(ctx, V0, reg(ctx, S1) - 1);
        PSX_BRANCH(ctx, reg(ctx, T5) == reg(ctx, V0), 0xBFC0BFDC, 0xBFC0BFB8);
    }
    PSX_RESUME(0xBFC0BFB8)                              // orientation of (point 0, point k, point k+1)
    PSX_BLOCK(ctx, 0x80031AB8, 11) {
        element(ctx, V0, T5);
        if (!lw(ctx, rk::here(), A2, V0, 0) || !lw(ctx, rk::here(), A3, V0, 4) ||
            !lw(ctx, rk::here(), V1, V0, 8) || !sw(ctx, rk::here(), V1, SP, 16) ||
            !lw(ctx, rk::here(), V1, V0, 12) || !sw(ctx, rk::here(), V1, SP, 20) ||
            !lw(ctx, rk::here(), A0, S0, 0))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jal orientation
        if (!lw(ctx, 0x80031AE0, A1, S0, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, ORIENTATION, 0x80031AC0);
    }
    PSX_RESUME(0xBFC0BFC0)
    PSX_BLOCK(ctx, 0x80031AC0, 2) {
        steps(ctx, 2);                                  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0BFE8, 0xBFC0BFDC);
    }
    PSX_RESUME(0xBFC0BFDC)                              // keep point k as point m
    PSX_BLOCK(ctx, 0x80031ADC, 9) {
        element(ctx, V0, T5);
        element(ctx, V1, T6);
        if (!lw(ctx, 0x80031AEC, A0, V0, 0) || !lw(ctx, 0x80031AF0, A1, V0, 4) ||
            !sw(ctx, 0x80031AF4, A0, V1, 0) || !sw(ctx, 0x80031AF8, A1, V1, 4))
            PSX_LEAVE();
        steps(ctx, 1);                                  // addiu t6, t6, 1
        set(ctx, T6, reg(ctx, T6) + 1);
        PSX_GOTO(ctx, 0xBFC0BFE8);
    }
    PSX_RESUME(0xBFC0BFE8)
    PSX_BLOCK(ctx, 0x80031AE8, 2) {
        steps(ctx, 2);                                  // b; addiu t5, t5, 1
        set(ctx, T5, reg(ctx, T5) + 1);
        PSX_GOTO(ctx, 0xBFC0BF9C);
    }
    PSX_RESUME(0xBFC0BFF4)
    PSX_BLOCK(ctx, 0x80031AF4, 3) {
        steps(ctx, 3);                                  // slti v0, t6, 3; beqz v0; nop
        set(ctx, V0, sreg(ctx, T6) < 3 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0C000, 0xBFC0BFFC);
    }
    PSX_RESUME(0xBFC0BFFC)                              // fewer than 3: m, no output list
    PSX_BLOCK(ctx, 0x80031AFC, 2) {
        steps(ctx, 2);                                  // b epilogue; move v0, t6
        set(ctx, V0, reg(ctx, T6));
        PSX_GOTO(ctx, 0xBFC0C0C8);
    }
    PSX_RESUME(0xBFC0C000)                              // output = points 0, 1, 2; top = 2
    PSX_BLOCK(ctx, 0x80031B00, 15) {
        for (int16_t at = 0; at < 24; at += 4) {
            if (!lw(ctx, rk::here(), V0, S0, at) ||
                !sw(ctx, rk::here(), V0, S0, static_cast<int16_t>(at + HULL_OUTPUT)))
                PSX_LEAVE();
        }
        steps(ctx, 3);                                  // li t7, 2; b; li t8, 3
        set(ctx, T7, 2);
        set(ctx, T8, 3);
        PSX_GOTO(ctx, 0xBFC0C0A4);
    }
    PSX_RESUME(0xBFC0C00C)                              // pop while not a right turn
    PSX_BLOCK(ctx, 0x80031B0C, 3) {
        steps(ctx, 3);                                  // slti v0, t7, 2; bnez v0; nop
        set(ctx, V0, sreg(ctx, T7) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0C06C, 0xBFC0C03C);
    }
    PSX_RESUME(0xBFC0C03C)
    PSX_BLOCK(ctx, 0x80031B3C, 14) {
        element(ctx, V0, T7);
        if (!lw(ctx, rk::here(), A0, V0, HULL_OUTPUT - 8) || !lw(ctx, rk::here(), A1, V0, HULL_OUTPUT - 4) ||
            !lw(ctx, rk::here(), A2, V0, HULL_OUTPUT) || !lw(ctx, rk::here(), A3, V0, HULL_OUTPUT + 4))
            PSX_LEAVE();
        element(ctx, V1, T8);
        if (!lw(ctx, rk::here(), T9, V1, 0) || !sw(ctx, rk::here(), T9, SP, 16) ||
            !lw(ctx, rk::here(), T9, V1, 4) || !sw(ctx, rk::here(), T9, SP, 20))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal orientation; nop
        PSX_CALL(ctx, ORIENTATION, 0x80031B44);
    }
    PSX_RESUME(0xBFC0C044)
    PSX_BLOCK(ctx, 0x80031B44, 3) {
        steps(ctx, 3);                                  // li v1, -1; beq v0, v1; nop
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC0C06C, 0xBFC0C064);
    }
    PSX_RESUME(0xBFC0C064)
    PSX_BLOCK(ctx, 0x80031B64, 2) {
        steps(ctx, 2);                                  // b; addiu t7, t7, -1
        set(ctx, T7, reg(ctx, T7) - 1);
        PSX_GOTO(ctx, 0xBFC0C00C);
    }
    PSX_RESUME(0xBFC0C06C)                              // push
    PSX_BLOCK(ctx, 0x80031B6C, 9) {
        steps(ctx, 1);                                  // addiu t7, t7, 1
        set(ctx, T7, reg(ctx, T7) + 1);
        element(ctx, V0, T7);
        element(ctx, V1, T8);
        if (!lw(ctx, rk::here(), A0, V1, 0) || !lw(ctx, rk::here(), A1, V1, 4) ||
            !sw(ctx, rk::here(), A0, V0, HULL_OUTPUT) || !sw(ctx, rk::here(), A1, V0, HULL_OUTPUT + 4))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0C09C);
    }
    PSX_RESUME(0xBFC0C09C)
    PSX_BLOCK(ctx, 0x80031B9C, 1) {
        steps(ctx, 1);                                  // addiu t8, t8, 1
        set(ctx, T8, reg(ctx, T8) + 1);
        PSX_GOTO(ctx, 0xBFC0C0A4);
    }
    PSX_RESUME(0xBFC0C0A4)
    PSX_BLOCK(ctx, 0x80031BA4, 3) {
        steps(ctx, 3);                                  // slt v0, t8, t6; bnez v0; nop
        set(ctx, V0, sreg(ctx, T8) < sreg(ctx, T6) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0C00C, 0xBFC0C0C4);
    }
    PSX_RESUME(0xBFC0C0C4)
    PSX_BLOCK(ctx, 0x80031BC4, 1) {
        steps(ctx, 1);                                  // addiu v0, t7, 1
        set(ctx, V0, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC0C0C8);
    }
    PSX_RESUME(0xBFC0C0C8)
    PSX_BLOCK(ctx, 0x80031BC8, 5) {
        if (!lw(ctx, 0x80031BC8, RA, SP, 36) || !lw(ctx, 0x80031BCC, S1, SP, 32) ||
            !lw(ctx, 0x80031BD0, S0, SP, 28))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jr ra; addiu sp, sp, 40
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
