// Fixed-point 3-D maths: matrix product, matrix scale, vector transform and depth row. Matrices
// are nine 8.24 words, row-major; fx(a, b) = bits 24-55 of the signed product, formed as
// (HI << 8) + (LO >> 24).
#include "shell_kit.h"

using namespace shell;

namespace {

// mult a, b; mfhi hi_reg; mflo lo_reg; sll; srl; addu: hi_reg = fx(a, b).
inline void fx_into(CPUState* ctx, uint32_t a, uint32_t b, uint32_t hi_reg, uint32_t lo_reg)
{
    mult(ctx, a, b);
    mfhi(ctx, hi_reg);
    mflo(ctx, lo_reg);
    steps(ctx, 3);
    set(ctx, hi_reg, (reg(ctx, hi_reg) << 8) + (reg(ctx, lo_reg) >> 24));
}

} // namespace

// Cosine of an angle (2048 per turn) from the quarter table: q = a0 & 0x7FF; T[q], -T[1023 - q],
// -T[q - 1024] or T[2047 - q]. a1 = the variable page. Changes v0, v1, a0, a1.
//@psx routine ZozoDIRA_func_1FC0C354
//@psx bios 0x1FC0C354 ZozoDIRA_func_1FC0C354
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C368
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C37C
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C388
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C38C
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C3A0
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C3AC
//@psx cont ZozoDIRA_func_1FC0C354 0x1FC0C354 0xBFC0C3B4
void ZozoDIRA_func_1FC0C354(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C354)
    PSX_BLOCK(ctx, 0x80031E54, 5) {
        rest(ctx);                                      // andi a0; andi v0; lui a1; bnez v0; nop
        set(ctx, A0, reg(ctx, A0) & 0x7FF);
        set(ctx, V0, reg(ctx, A0) & 0x600);
        set(ctx, A1, VAR_PAGE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0C37C, 0xBFC0C368);
    }
    PSX_RESUME(0xBFC0C368)                              // T[a0]
    PSX_BLOCK(ctx, 0x80031E68, 5) {
        steps(ctx, 2);                                  // sll v0, a0, 2; addu v0, v0, a1
        set(ctx, V0, (reg(ctx, A0) << 2) + reg(ctx, A1));
        if (!lw(ctx, 0x80031E70, V0, V0, COS_TABLE))
            PSX_LEAVE();
        rest(ctx);                                      // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C37C)
    PSX_BLOCK(ctx, 0x80031E7C, 3) {
        rest(ctx);                                      // andi v0, a0, 0x400; bnez v0; li v1, 1023
        set(ctx, V0, reg(ctx, A0) & 0x400);
        set(ctx, V1, 1023);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0C3A0, 0xBFC0C388);
    }
    PSX_RESUME(0xBFC0C388)
    PSX_BLOCK(ctx, 0x80031E88, 1) {
        rest(ctx);                                      // subu a0, v1, a0
        set(ctx, A0, reg(ctx, V1) - reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0C38C)                              // -T[a0]
    PSX_BLOCK(ctx, 0x80031E8C, 5) {
        steps(ctx, 2);
        set(ctx, V0, (reg(ctx, A0) << 2) + reg(ctx, A1));
        if (!lw(ctx, 0x80031E94, V0, V0, COS_TABLE))
            PSX_LEAVE();
        rest(ctx);                                      // jr ra; subu v0, zero, v0
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C3A0)
    PSX_BLOCK(ctx, 0x80031EA0, 3) {
        rest(ctx);                                      // slti v0, a0, 1536; beqz v0; nop
        set(ctx, V0, reg(ctx, A0) < 1536 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0C3B4, 0xBFC0C3AC);
    }
    PSX_RESUME(0xBFC0C3AC)
    PSX_BLOCK(ctx, 0x80031EAC, 2) {
        rest(ctx);                                      // b; addiu a0, a0, -1024
        set(ctx, A0, reg(ctx, A0) - 1024);
        PSX_GOTO(ctx, 0xBFC0C38C);
    }
    PSX_RESUME(0xBFC0C3B4)
    PSX_BLOCK(ctx, 0x80031EB4, 3) {
        rest(ctx);                                      // li v0, 2047; b; subu a0, v0, a0
        set(ctx, V0, 2047);
        set(ctx, A0, reg(ctx, V0) - reg(ctx, A0));
        PSX_GOTO(ctx, 0xBFC0C368);
    }
    PSX_ROUTINE_END(ctx)
}

// Matrix product P = B x A (a0 = A, a1 = B, a2 = P): all eighteen words are read first, so P
// may be A or B. A in t0-t8, B in s0-s6, t9, a3; s0-s6 are saved in a 32-byte frame.
//@psx routine ZozoDIRA_func_1FC0C4A8
//@psx bios 0x1FC0C4A8 ZozoDIRA_func_1FC0C4A8
void ZozoDIRA_func_1FC0C4A8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C4A8)
    PSX_BLOCK(ctx, 0x80031FA8, 224) {
        static constexpr uint32_t A_REGS[9] = {T0, T1, T2, T3, T4, T5, T6, T7, T8};
        static constexpr uint32_t B_REGS[9] = {S0, S1, S2, S3, S4, S5, S6, T9, A3};
        steps(ctx, 1);                                  // addiu sp, sp, -32
        set(ctx, SP, reg(ctx, SP) - 32);
        uint32_t pc = 0x80031FAC;
        for (int k = 0; k < 7; ++k, pc += 4)
            if (!sw(ctx, pc, S0 + k, SP, static_cast<int16_t>(4 + 4 * k)))
                PSX_LEAVE();
        for (int k = 0; k < 9; ++k, pc += 4)
            if (!lw(ctx, pc, A_REGS[k], A0, static_cast<int16_t>(4 * k)))
                PSX_LEAVE();
        for (int k = 0; k < 9; ++k, pc += 4)
            if (!lw(ctx, pc, B_REGS[k], A1, static_cast<int16_t>(4 * k)))
                PSX_LEAVE();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                fx_into(ctx, B_REGS[3 * i], A_REGS[j], V0, V1);
                set(ctx, A0, reg(ctx, V0));
                fx_into(ctx, B_REGS[3 * i + 1], A_REGS[3 + j], V0, V1);
                steps(ctx, 1);                          // addu a0, a0, v0
                set(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
                fx_into(ctx, B_REGS[3 * i + 2], A_REGS[6 + j], V0, V1);
                steps(ctx, 1);
                set(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
                pc += 4 * 20;
                if (!sw(ctx, pc, A0, A2, static_cast<int16_t>(12 * i + 4 * j)))
                    PSX_LEAVE();
                pc += 4;
            }
        }
        for (int k = 6; k >= 0; --k, pc += 4)
            if (!lw(ctx, pc, S0 + k, SP, static_cast<int16_t>(4 + 4 * k)))
                PSX_LEAVE();
        steps(ctx, 2);                                  // jr ra; addiu sp, sp, 32
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Matrix scale in place: M[k] = fx(M[k], a1) for k = 0..8.
//@psx routine ZozoDIRA_func_1FC0C828
//@psx bios 0x1FC0C828 ZozoDIRA_func_1FC0C828
void ZozoDIRA_func_1FC0C828(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C828)
    PSX_BLOCK(ctx, 0x80032328, 74) {
        uint32_t pc = 0x80032328;
        for (int k = 0; k < 9; ++k) {
            if (!lw(ctx, pc, A2, A0, static_cast<int16_t>(4 * k)))
                PSX_LEAVE();
            fx_into(ctx, A2, A1, V0, V1);
            if (!sw(ctx, pc + 28, V0, A0, static_cast<int16_t>(4 * k)))
                PSX_LEAVE();
            pc += 32;
        }
        steps(ctx, 2);                                  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Transform W = M x V (a0 = M, a1 = V, a2 = W): V read first (t0-t2), the results written last
// in the order W.y, W.z, W.x, so W may be V. Results in t3 (x), a1 (y), a3 (z).
//@psx routine ZozoDIRA_func_1FC0C970
//@psx bios 0x1FC0C970 ZozoDIRA_func_1FC0C970
void ZozoDIRA_func_1FC0C970(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C970)
    PSX_BLOCK(ctx, 0x80032470, 76) {
        if (!lw(ctx, 0x80032470, T0, A1, 0) || !lw(ctx, 0x80032474, T1, A1, 4) || !lw(ctx, 0x80032478, T2, A1, 8))
            PSX_LEAVE();
        static constexpr uint32_t OUT[3] = {T3, A1, A3};
        uint32_t pc = 0x8003247C;
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k) {
                if (!lw(ctx, pc, V0, A0, static_cast<int16_t>(12 * i + 4 * k)))
                    PSX_LEAVE();
                fx_into(ctx, V0, T0 + k, V0, V1);
                if (k == 0) {
                    set(ctx, OUT[i], reg(ctx, V0));
                } else {
                    steps(ctx, 1);                      // addu out, out, v0
                    set(ctx, OUT[i], reg(ctx, OUT[i]) + reg(ctx, V0));
                }
                pc += k == 0 ? 28 : 32;
            }
        }
        if (!sw(ctx, pc, A1, A2, 4) || !sw(ctx, pc + 4, A3, A2, 8))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jr ra
        if (!sw(ctx, pc + 12, T3, A2, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Depth row: v0 = fx(M(2,0), V.x) + fx(M(2,1), V.y) + fx(M(2,2), V.z); writes nothing.
//@psx routine ZozoDIRA_func_1FC0CAB0
//@psx bios 0x1FC0CAB0 ZozoDIRA_func_1FC0CAB0
void ZozoDIRA_func_1FC0CAB0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CAB0)
    PSX_BLOCK(ctx, 0x800325B0, 28) {
        uint32_t pc = 0x800325B0;
        for (int k = 0; k < 3; ++k) {
            if (!lw(ctx, pc, A2, A0, static_cast<int16_t>(24 + 4 * k)) || !lw(ctx, pc + 4, A3, A1, static_cast<int16_t>(4 * k)))
                PSX_LEAVE();
            fx_into(ctx, A2, A3, A2, A3);
            if (k == 0) {
                set(ctx, V0, reg(ctx, A2));
            } else {
                steps(ctx, 1);                          // addu v0, v0, a2
                set(ctx, V0, reg(ctx, V0) + reg(ctx, A2));
            }
            pc += k == 0 ? 32 : 36;
        }
        steps(ctx, 2);                                  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
