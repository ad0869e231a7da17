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
