// Fixed-point 3-D maths: matrix product, matrix scale, vector transform and depth row. Matrices
// are nine 8.24 words, row-major; fx(a, b) = bits 24-55 of the signed product, formed as
// (HI << 8) + (LO >> 24).
#include "shell_kit.h"

#include <initializer_list>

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

// subu v0, zero, a3 (-s), then the first eight words from the given registers into the
// matrix at t0 (axis 2, which runs on into the store of the last word).
inline bool write_rows(CPUState* ctx, uint32_t pc, std::initializer_list<uint32_t> regs)
{
    steps(ctx, 1);
    set(ctx, V0, 0 - reg(ctx, A3));
    int16_t offset = 0;
    for (uint32_t r : regs) {
        pc += 4;
        if (!sw(ctx, pc, r, T0, offset))
            return false;
        offset += 4;
    }
    return true;
}

// lui v1, 0x0100, the first eight words from the given registers (v1 = 1.0 among them), then
// b to the last word's store with move v1, a1 (c) in the delay slot (axes 0 and 1).
inline bool write_tail_rows(CPUState* ctx, uint32_t pc, std::initializer_list<uint32_t> regs)
{
    steps(ctx, 1);
    set(ctx, V1, 0x01000000);
    int16_t offset = 0;
    for (uint32_t r : regs) {
        pc += 4;
        if (!sw(ctx, pc, r, T0, offset))
            return false;
        offset += 4;
    }
    steps(ctx, 2);                                      // b; move v1, a1
    set(ctx, V1, reg(ctx, A1));
    return true;
}

constexpr uint32_t COSINE = 0x80031E54, ONE = 0x01000000;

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

// Rotation matrix about axis a2 (0, 1, 2) by angle a1 into a0: s = cos(angle - quarter turn),
// c = cos(angle); any other axis writes nothing. t0 = the matrix, t1 = the angle, a3 = s,
// a1 = c, v1 = 1.0, v0 = -s; ra in a 24-byte frame. The last word is stored from v1 by the
// shared tail: 1.0 for axis 2, c (moved there on the way) for axes 0 and 1.
//@psx routine ZozoDIRA_func_1FC0C3C0
//@psx bios 0x1FC0C3C0 ZozoDIRA_func_1FC0C3C0
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C3DC
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C3E0
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C3E8
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C3F4
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C400
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C408
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C410
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C434
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C438
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C448
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C450
//@psx cont ZozoDIRA_func_1FC0C3C0 0x1FC0C3C0 0xBFC0C47C
void ZozoDIRA_func_1FC0C3C0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C3C0)
    PSX_BLOCK(ctx, 0x80031EC0, 7) {
        steps(ctx, 1);                                  // addiu sp, sp, -24
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80031EC4, RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);                                      // move t0; move t1; andi v0; bnez; andi a0
        set(ctx, T0, reg(ctx, A0));
        set(ctx, T1, reg(ctx, A1));
        set(ctx, V0, reg(ctx, A1) & 0x600);
        set(ctx, A0, reg(ctx, A1) & 0x7FF);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0C3E0, 0xBFC0C3DC);
    }
    PSX_RESUME(0xBFC0C3DC)
    PSX_BLOCK(ctx, 0x80031EDC, 1) {
        rest(ctx);                                      // addiu a0, a0, 2048
        set(ctx, A0, reg(ctx, A0) + 2048);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0C3E0)
    PSX_BLOCK(ctx, 0x80031EE0, 2) {
        rest(ctx);                                      // jal cosine; addiu a0, a0, -512
        set(ctx, A0, reg(ctx, A0) - 512);
        PSX_CALL(ctx, COSINE, 0x80031EE8);
    }
    PSX_RESUME(0xBFC0C3E8)
    PSX_BLOCK(ctx, 0x80031EE8, 3) {
        rest(ctx);                                      // move a3, v0; jal cosine; andi a0, t1, 0x7FF
        set(ctx, A3, reg(ctx, V0));
        set(ctx, A0, reg(ctx, T1) & 0x7FF);
        PSX_CALL(ctx, COSINE, 0x80031EF4);
    }
    PSX_RESUME(0xBFC0C3F4)
    PSX_BLOCK(ctx, 0x80031EF4, 3) {
        rest(ctx);                                      // move a1, v0; beqz a2, axes 0/1; li v0, 1
        set(ctx, A1, reg(ctx, V0));
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC0C448, 0xBFC0C400);
    }
    PSX_RESUME(0xBFC0C400)
    PSX_BLOCK(ctx, 0x80031F00, 2) {
        rest(ctx);                                      // beq a2, v0, axes 0/1; li v0, 2
        const bool one = reg(ctx, A2) == reg(ctx, V0);
        set(ctx, V0, 2);
        PSX_BRANCH(ctx, one, 0xBFC0C448, 0xBFC0C408);
    }
    PSX_RESUME(0xBFC0C408)
    PSX_BLOCK(ctx, 0x80031F08, 2) {
        rest(ctx);                                      // bne a2, v0, out; lui v1, 0x0100
        const bool other = reg(ctx, A2) != reg(ctx, V0);
        set(ctx, V1, ONE);
        PSX_BRANCH(ctx, other, 0xBFC0C438, 0xBFC0C410);
    }
    PSX_RESUME(0xBFC0C410)                              // axis 2: (c, s, 0), (-s, c, 0), (0, 0, 1)
    PSX_BLOCK(ctx, 0x80031F10, 9) {
        if (!write_rows(ctx, 0x80031F10, {A1, A3, ZERO, V0, A1, ZERO, ZERO, ZERO}))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0C434)                              // last word from v1
    PSX_BLOCK(ctx, 0x80031F34, 1) {
        if (!sw(ctx, 0x80031F34, V1, T0, 32))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0C438)
    PSX_BLOCK(ctx, 0x80031F38, 4) {
        if (!lw(ctx, 0x80031F38, RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);                                      // nop; jr ra; addiu sp, sp, 24
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C448)                              // axes 0 and 1: -s, then by axis
    PSX_BLOCK(ctx, 0x80031F48, 2) {
        rest(ctx);                                      // bnez a2, axis 1; subu v0, zero, a3
        const bool axis1 = reg(ctx, A2) != 0;
        set(ctx, V0, 0 - reg(ctx, A3));
        PSX_BRANCH(ctx, axis1, 0xBFC0C47C, 0xBFC0C450);
    }
    PSX_RESUME(0xBFC0C450)                              // axis 0: (1, 0, 0), (0, c, s), (0, -s, c)
    PSX_BLOCK(ctx, 0x80031F50, 11) {
        if (!write_tail_rows(ctx, 0x80031F50, {V1, ZERO, ZERO, ZERO, A1, A3, ZERO, V0}))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0C434);
    }
    PSX_RESUME(0xBFC0C47C)                              // axis 1: (c, 0, -s), (0, 1, 0), (s, 0, c)
    PSX_BLOCK(ctx, 0x80031F7C, 11) {
        if (!write_tail_rows(ctx, 0x80031F7C, {A1, ZERO, V0, ZERO, V1, ZERO, A3, ZERO}))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0C434);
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

// Signed 8.24 division: v0 = (a0 << 24) / a1 truncated toward zero, low 32 bits. Magnitudes in
// a0 (n) and a1 (d), sign in t3; N = a2:a3, D = t0:a1, the quotient bit B = t1:t2, Q = v0.
// The normalising loop tests bit 63 and zero only after a shift (D = d, not 0, on entry).
//@psx routine ZozoDIRA_func_1FC0CB20
//@psx bios 0x1FC0CB20 ZozoDIRA_func_1FC0CB20
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB28
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB30
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB38
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB40
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB54
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB5C
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB60
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB78
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB84
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CB88
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBA4
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBAC
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBB4
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBBC
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBC4
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBCC
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBD4
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBD8
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBE0
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBE8
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CBF0
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CC08
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CC0C
//@psx cont ZozoDIRA_func_1FC0CB20 0x1FC0CB20 0xBFC0CC30
void ZozoDIRA_func_1FC0CB20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CB20)
    PSX_BLOCK(ctx, 0x80032620, 2) {
        rest(ctx);                                      // bgez a0; li t3, 1
        set(ctx, T3, 1);
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC0CB30, 0xBFC0CB28);
    }
    PSX_RESUME(0xBFC0CB28)
    PSX_BLOCK(ctx, 0x80032628, 2) {
        rest(ctx);                                      // subu a0, zero, a0; li t3, -1
        set(ctx, A0, 0 - reg(ctx, A0));
        set(ctx, T3, 0xFFFFFFFFu);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CB30)
    PSX_BLOCK(ctx, 0x80032630, 2) {
        rest(ctx);                                      // bgez a1; nop
        PSX_BRANCH(ctx, sreg(ctx, A1) >= 0, 0xBFC0CB40, 0xBFC0CB38);
    }
    PSX_RESUME(0xBFC0CB38)
    PSX_BLOCK(ctx, 0x80032638, 2) {
        rest(ctx);                                      // subu a1, zero, a1; subu t3, zero, t3
        set(ctx, A1, 0 - reg(ctx, A1));
        set(ctx, T3, 0 - reg(ctx, T3));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CB40)                              // N; high word below d: no reduction
    PSX_BLOCK(ctx, 0x80032640, 5) {
        steps(ctx, 4);                                  // sra a2, a0, 8; sll a3, a0, 24; sltu; bnez
        set(ctx, A2, static_cast<uint32_t>(sreg(ctx, A0) >> 8));
        set(ctx, A3, reg(ctx, A0) << 24);
        set(ctx, V1, reg(ctx, A2) < reg(ctx, A1) ? 1 : 0);
        divu(ctx, A2, A1);                              // delay slot
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0CB60, 0xBFC0CB54);
    }
    PSX_RESUME(0xBFC0CB54)                              // reduce the high word modulo d
    PSX_BLOCK(ctx, 0x80032654, 2) {
        steps(ctx, 1);                                  // bnez a1
        mfhi(ctx, A2);                                  // delay slot
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC0CB60, 0xBFC0CB5C);
    }
    PSX_RESUME(0xBFC0CB5C)
    PSX_BLOCK(ctx, 0x8003265C, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0x8003265C);
    }
    PSX_RESUME(0xBFC0CB60)                              // D = d, B = 1, Q = 0; to the test
    PSX_BLOCK(ctx, 0x80032660, 6) {
        rest(ctx);                                      // move t0; move t1; li t2, 1; move v0; b; nop
        set(ctx, T0, 0);
        set(ctx, T1, 0);
        set(ctx, T2, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC0CBA4);
    }
    PSX_RESUME(0xBFC0CB78)                              // normalise: D left by one, carry by branch
    PSX_BLOCK(ctx, 0x80032678, 3) {
        rest(ctx);                                      // sll t0, t0, 1; bgez a1; sll a1, a1, 1
        const bool no_carry = sreg(ctx, A1) >= 0;
        set(ctx, T0, reg(ctx, T0) << 1);
        set(ctx, A1, reg(ctx, A1) << 1);
        PSX_BRANCH(ctx, no_carry, 0xBFC0CB88, 0xBFC0CB84);
    }
    PSX_RESUME(0xBFC0CB84)
    PSX_BLOCK(ctx, 0x80032684, 1) {
        rest(ctx);                                      // ori t0, t0, 1
        set(ctx, T0, reg(ctx, T0) | 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CB88)                              // B left by one; D zero: divide
    PSX_BLOCK(ctx, 0x80032688, 7) {
        rest(ctx);                                      // srl; sll; or; sll; or v1, t0, a1; beqz; nop
        set(ctx, V1, reg(ctx, T2) >> 31);
        set(ctx, T1, reg(ctx, T1) << 1 | reg(ctx, V1));
        set(ctx, T2, reg(ctx, T2) << 1);
        set(ctx, V1, reg(ctx, T0) | reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0CBC4, 0xBFC0CBA4);
    }
    PSX_RESUME(0xBFC0CBA4)                              // bit 63 of D set: divide
    PSX_BLOCK(ctx, 0x800326A4, 2) {
        rest(ctx);                                      // bltz t0; sltu v1, t0, a2
        const bool top = sreg(ctx, T0) < 0;
        set(ctx, V1, reg(ctx, T0) < reg(ctx, A2) ? 1 : 0);
        PSX_BRANCH(ctx, top, 0xBFC0CBC4, 0xBFC0CBAC);
    }
    PSX_RESUME(0xBFC0CBAC)                              // D.hi below N.hi: shift
    PSX_BLOCK(ctx, 0x800326AC, 2) {
        rest(ctx);                                      // bnez v1; sltu v1, a1, a3
        const bool below = reg(ctx, V1) != 0;
        set(ctx, V1, reg(ctx, A1) < reg(ctx, A3) ? 1 : 0);
        PSX_BRANCH(ctx, below, 0xBFC0CB78, 0xBFC0CBB4);
    }
    PSX_RESUME(0xBFC0CBB4)                              // high words differ: D above N, divide
    PSX_BLOCK(ctx, 0x800326B4, 2) {
        rest(ctx);                                      // bne t0, a2; nop
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, A2), 0xBFC0CBC4, 0xBFC0CBBC);
    }
    PSX_RESUME(0xBFC0CBBC)                              // equal high words: D.lo below N.lo?
    PSX_BLOCK(ctx, 0x800326BC, 2) {
        rest(ctx);                                      // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0CB78, 0xBFC0CBC4);
    }
    PSX_RESUME(0xBFC0CBC4)                              // divide: v1 = N below D
    PSX_BLOCK(ctx, 0x800326C4, 2) {
        rest(ctx);                                      // bne a2, t0; sltu v1, a2, t0
        const bool differ = reg(ctx, A2) != reg(ctx, T0);
        set(ctx, V1, reg(ctx, A2) < reg(ctx, T0) ? 1 : 0);
        PSX_BRANCH(ctx, differ, 0xBFC0CBD4, 0xBFC0CBCC);
    }
    PSX_RESUME(0xBFC0CBCC)
    PSX_BLOCK(ctx, 0x800326CC, 2) {
        rest(ctx);                                      // sltu v1, a3, a1; nop
        set(ctx, V1, reg(ctx, A3) < reg(ctx, A1) ? 1 : 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CBD4)
    PSX_BLOCK(ctx, 0x800326D4, 1) {
        rest(ctx);                                      // sltu a0, a3, a1 (the borrow)
        set(ctx, A0, reg(ctx, A3) < reg(ctx, A1) ? 1 : 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CBD8)
    PSX_BLOCK(ctx, 0x800326D8, 2) {
        rest(ctx);                                      // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0CBF0, 0xBFC0CBE0);
    }
    PSX_RESUME(0xBFC0CBE0)                              // N -= D with the borrow; Q += B.lo
    PSX_BLOCK(ctx, 0x800326E0, 2) {
        rest(ctx);                                      // subu a3, a3, a1; subu a2, a2, t0
        set(ctx, A3, reg(ctx, A3) - reg(ctx, A1));
        set(ctx, A2, reg(ctx, A2) - reg(ctx, T0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CBE8)
    PSX_BLOCK(ctx, 0x800326E8, 2) {
        rest(ctx);                                      // subu a2, a2, a0; addu v0, v0, t2
        set(ctx, A2, reg(ctx, A2) - reg(ctx, A0));
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CBF0)                              // D right by one; B's carry bit by branch
    PSX_BLOCK(ctx, 0x800326F0, 6) {
        rest(ctx);                                      // sll v1, t0, 31; srl a1; or a1; andi v1, t1, 1;
        set(ctx, A1, reg(ctx, A1) >> 1 | reg(ctx, T0) << 31); // beqz v1; move a0, zero
        const bool no_carry = (reg(ctx, T1) & 1) == 0;
        set(ctx, V1, reg(ctx, T1) & 1);
        set(ctx, A0, 0);
        PSX_BRANCH(ctx, no_carry, 0xBFC0CC0C, 0xBFC0CC08);
    }
    PSX_RESUME(0xBFC0CC08)
    PSX_BLOCK(ctx, 0x80032708, 1) {
        rest(ctx);                                      // lui a0, 0x8000
        set(ctx, A0, 0x80000000u);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CC0C)                              // B right by one; until B is 0
    PSX_BLOCK(ctx, 0x8003270C, 9) {
        rest(ctx);                                      // srl t0; srl t1; srl t2; or t2, t2, a0;
        set(ctx, T0, reg(ctx, T0) >> 1);               // or v1, t1, t2; nop; nop; bnez; nop
        set(ctx, T1, reg(ctx, T1) >> 1);
        set(ctx, T2, reg(ctx, T2) >> 1 | reg(ctx, A0));
        set(ctx, V1, reg(ctx, T1) | reg(ctx, T2));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0CBC4, 0xBFC0CC30);
    }
    PSX_RESUME(0xBFC0CC30)
    PSX_BLOCK(ctx, 0x80032730, 4) {
        mult(ctx, V0, T3);
        mflo(ctx, V0);
        rest(ctx);                                      // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
