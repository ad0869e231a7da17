// Small instruction forms and what the per-kind routines share: their frame, the addresses
// they hand to their state routines, the remainder of a random draw, the facing bit and the
// octant of an angle.
#pragma once

#include "cpu_kinds.h"

namespace cpu_kinds {

// An instruction setting a register to a value (li, move, addiu, andi, sll ...).
inline void li(CPUState* ctx, uint32_t r, uint32_t value)
{
    rk::steps(ctx, 1);
    rk::set(ctx, r, value);
}
inline void nop(CPUState* ctx, uint32_t n = 1) { rk::steps(ctx, n); }

// Loads and stores at the next instruction's address.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, rk::here(), rt, base, offset);
}
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, rk::here(), rt, base, offset);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, rk::here(), rt, base, offset, false);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, rk::here(), rt, base, offset);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, false); }
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, true); }
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::sb(ctx, rk::here(), rt, base, offset); }

// addiu sp, sp, -size / +size.
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// li at, n; div v0, at; mfhi rd: the signed remainder of the draw in v0.
inline void draw_mod(CPUState* ctx, uint32_t n, uint32_t rd)
{
    li(ctx, rk::AT, n);
    rk::div(ctx, rk::V0, rk::AT);
    rk::mfhi(ctx, rd);
}

// ---- per-kind routine frame: s0 record, s1 own object, s2 other object, s3 own side record,
// s4 other side record (and s5 the own side index where the frame saves it) ----

// estimate: the three products by shifts and subtractions, their two bases (a0 the side-record
// base) and the sums
constexpr uint32_t KIND_ADDRESSES = 12;

// Frame open, registers saved from sp+24 (ra last), s0 := a0, s1 := a1 (s5 := a2), the three
// addresses, lhu v1, 0xC(s0); li v0, 248; beq v1, v0; nop. True when half +0xC is 248.
// Charges 13 + KIND_ADDRESSES (frame 48) or 15 + KIND_ADDRESSES (frame 56).
inline bool kind_prologue(CPUState* ctx, uint32_t frame, bool& failed)
{
    using namespace rk;
    const bool wide = frame == 56;
    open_frame(ctx, frame);
    failed = wide ? !save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA})
                  : !save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, RA});
    if (failed)
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    if (wide)
        li(ctx, S5, reg(ctx, A2));
    steps(ctx, KIND_ADDRESSES);
    set(ctx, A0, SIDE_RECORDS);
    set(ctx, S3, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A2));
    set(ctx, S4, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A3));
    set(ctx, S2, OBJECT_POOL + OBJECT_SIZE * reg(ctx, A3));
    failed = !lhu_at(ctx, V1, S0, 0xC);
    if (failed)
        return false;
    li(ctx, V0, DRIVEN);
    nop(ctx, 2);
    return reg(ctx, V1) == DRIVEN;
}

// Registers restored, jr ra; addiu sp: 8 (frame 48) or 9 (frame 56) instructions.
inline bool kind_epilogue(CPUState* ctx, uint32_t frame)
{
    using namespace rk;
    const bool ok = frame == 56 ? load_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA})
                                : load_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, RA});
    if (!ok)
        return false;
    nop(ctx);
    close_frame(ctx, frame);
    return true;
}

// sw s4, 16(sp); move a0, s0; move a1, s1; move a2, s2; jal; move a3, s3 (6 instructions):
// the state routine's arguments, the other side record as the fifth.
inline bool state_arguments(CPUState* ctx)
{
    using namespace rk;
    if (!sw_at(ctx, S4, SP, 16))
        return false;
    li(ctx, A0, reg(ctx, S0));
    li(ctx, A1, reg(ctx, S1));
    li(ctx, A2, reg(ctx, S2));
    nop(ctx);
    li(ctx, A3, reg(ctx, S3));
    return true;
}

// The horizontal bit for a facing and a selector (1 the facing bit, 0 the other one, -1 none);
// 0 for a facing other than 0x2000 and 0x8000.
inline uint32_t horizontal_bit(uint32_t facing, uint32_t selector)
{
    if (selector != 0 && selector != 1)
        return 0;
    if (facing == 0x2000)
        return selector == 1 ? 0x2000 : 0x8000;
    if (facing == 0x8000)
        return selector == 1 ? 0x8000 : 0x2000;
    return 0;
}

// The octant of an angle: negative angles turned by 4096, then ((a + 256) >> 9) & 7.
inline uint32_t octant_of(uint32_t angle)
{
    int32_t a = static_cast<int32_t>(angle);
    if (a < 0)
        a += 0x1000;
    return static_cast<uint32_t>((a + 0x100) >> 9) & 7;
}

} // namespace cpu_kinds
