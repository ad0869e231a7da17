// Precision shadows through CPU arithmetic: moves, half-word assembly, offsets and shifts
// by 16 keep a register's precise halves; everything else leaves a plain shadow.
#include "gte/gte.h"
#include "gte/pgxp_internal.h"

namespace Corvantis::PGXP {
namespace {

// Immediate opcodes.
constexpr unsigned OP_SPECIAL = 0x00;
constexpr unsigned OP_ADDI = 0x08, OP_ADDIU = 0x09, OP_SLTI = 0x0A, OP_SLTIU = 0x0B;
constexpr unsigned OP_ANDI = 0x0C, OP_ORI = 0x0D, OP_XORI = 0x0E, OP_LUI = 0x0F;
// SPECIAL functions.
constexpr unsigned F_SLL = 0x00, F_SRL = 0x02, F_SRA = 0x03, F_SLLV = 0x04, F_SRLV = 0x06, F_SRAV = 0x07;
constexpr unsigned F_MFHI = 0x10, F_MTHI = 0x11, F_MFLO = 0x12, F_MTLO = 0x13;
constexpr unsigned F_ADD = 0x20, F_ADDU = 0x21, F_SUB = 0x22, F_SUBU = 0x23, F_OR = 0x25;

// Only a shift by exactly one half moves a precise half between x and y.
constexpr unsigned HALF_SHIFT = 16;
constexpr uint32_t LOW_HALF = 0xFFFF;
constexpr uint32_t HIGH_HALF = 0xFFFF0000;

// The shadow of register r, or null for register 0 (which has none).
const PgxpShadow* source(unsigned r) { return r == 0 ? nullptr : &gpr_shadow(r); }

// A precise x may stand in for the operand's low half only if the shadow is current, x is flagged
// and its low 16 bits equal the operand's. This catches registers changed without a shadow update.
bool usable_x(const PgxpShadow* s, uint32_t v)
{
    return s && is_current(*s) && (s->flags & FLAG_X_VALID) && ((s->value ^ v) & LOW_HALF) == 0;
}

bool usable_y(const PgxpShadow* s, uint32_t v)
{
    return s && is_current(*s) && (s->flags & FLAG_Y_VALID) && ((s->value ^ v) & HIGH_HALF) == 0;
}

// Without precision a half is used as a whole number in 16.16: 0x00050003 gives x 0x00030000 and y
// 0x00050000.
inline int32_t low_default(uint32_t v) { return static_cast<int32_t>(v << 16); }
inline int32_t high_default(uint32_t v) { return static_cast<int32_t>(v & HIGH_HALF); }
int32_t x_or_default(const PgxpShadow* s, uint32_t v) { return usable_x(s, v) ? s->x : low_default(v); }
int32_t y_or_default(const PgxpShadow* s, uint32_t v) { return usable_y(s, v) ? s->y : high_default(v); }
bool has_usable_half(const PgxpShadow* s, uint32_t v) { return usable_x(s, v) || usable_y(s, v); }

// Depth stays zero and unflagged, because a computed position no longer belongs to the vertex the
// depth came from.
PgxpShadow with_xy(uint32_t result, int32_t x, int32_t y)
{
    PgxpShadow r = plain(result);
    r.x = x;
    r.y = y;
    r.flags = FLAGS_XY_VALID;
    return r;
}

// Guest arithmetic wraps, while signed overflow is undefined in C++, so the sum is formed in
// unsigned.
inline int32_t wrap_add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// A register move: the source's shadow, validated against the result, or plain.
PgxpShadow move_of(unsigned src, uint32_t result)
{
    if (src != 0 && is_current(gpr_shadow(src))) {
        validate(gpr_shadow(src), result);
        return gpr_shadow(src);
    }
    return plain(result);
}

PgxpShadow addiu_rule(uint32_t w, uint32_t result, uint32_t a)
{
    const unsigned rs = insn_rs(w);
    const int32_t imm = static_cast<int16_t>(insn_imm(w));
    // Adding zero is a register move. It keeps the whole shadow, depth included, and works with
    // CPU mode off too.
    if (imm == 0)
        return move_of(rs, result);
    const PgxpShadow* s = source(rs);
    // The immediate may change x only if no carry or borrow reaches the high half. Low half 0x20
    // plus 5 gives 0x25 and x grows by 0x00050000; low half 2 plus -3 gives -1, which would
    // disturb y, so the result is plain.
    const int32_t low_sum = static_cast<int32_t>(a & LOW_HALF) + imm;
    if (!s_cpu_mode || result != a + static_cast<uint32_t>(imm) || low_sum < 0 || low_sum > 0xFFFF ||
        !has_usable_half(s, a))
        return plain(result);
    return with_xy(result, wrap_add(x_or_default(s, a), static_cast<int32_t>(static_cast<uint32_t>(imm) << 16)),
                   y_or_default(s, a));
}

PgxpShadow ori_rule(uint32_t w, uint32_t result, uint32_t a)
{
    const unsigned rs = insn_rs(w);
    const uint32_t imm = insn_imm(w);
    const PgxpShadow* s = source(rs);
    PgxpShadow r = plain(result);
    // Acts as a move that copies each usable half separately, without depth.
    if (imm == 0) {
        if (s && is_current(*s)) {
            if (usable_y(s, a)) {
                r.y = s->y;
                r.flags |= FLAG_Y_VALID;
            }
            if (usable_x(s, a)) {
                r.x = s->x;
                r.flags |= FLAG_X_VALID;
            }
        }
        return r;
    }
    // With an empty low half the OR simply places the immediate there. LUI 0x0012 followed by ORI
    // 0x0034 gives x 0x00340000 and y 0x00120000, both exact.
    if (!s_cpu_mode || (a & LOW_HALF) != 0)
        return r;
    r.x = static_cast<int32_t>(imm << 16);
    r.flags = FLAG_X_VALID;
    if (usable_y(s, a)) {
        r.y = s->y;
        r.flags |= FLAG_Y_VALID;
    }
    return r;
}

// Both halves of a LUI result are known constants, so they are valid without any source shadow.
PgxpShadow lui_rule(uint32_t result) { return with_xy(result, 0, high_default(result)); }

void immediate_op(uint32_t w, uint32_t result, uint32_t a)
{
    const unsigned rt = insn_rt(w);
    if (rt == 0)
        return;
    // Built in a local and stored last, since rt may also be the source register the rule reads.
    PgxpShadow r;
    switch (insn_op(w)) {
    case OP_ADDI:
    case OP_ADDIU: r = addiu_rule(w, result, a); break;
    case OP_ORI: r = ori_rule(w, result, a); break;
    case OP_LUI: r = lui_rule(result); break;
    case OP_SLTI:
    case OP_SLTIU:
    case OP_ANDI:
    case OP_XORI:
    default: r = plain(result); break;
    }
    gpr_shadow(rt) = r;
}

// SLL/SLLV by 16 moves x into y; the right shifts by 16 move y into x.
PgxpShadow shift_rule(uint32_t w, uint32_t result, uint32_t a, uint32_t b, bool left)
{
    const unsigned rt = insn_rt(w);
    const unsigned funct = insn_funct(w);
    const bool variable = funct == F_SLLV || funct == F_SRLV || funct == F_SRAV;
    // The variable forms take their amount from the low five bits of b, so 48 also counts as a
    // shift by 16.
    const unsigned amount = variable ? (b & 31) : insn_shamt(w);
    if (!s_cpu_mode || rt == 0 || amount != HALF_SHIFT || !is_current(gpr_shadow(rt)))
        return plain(result);
    PgxpShadow& s = gpr_shadow(rt);
    // Here a is the value of rt, the register being shifted. Halves that no longer match it are
    // dropped before one is moved.
    validate(s, a);
    PgxpShadow r = plain(result);
    if (left) {
        // Value 0x00000012 with x 0x00128000 shifts to 0x00120000 with y 0x00128000, so the
        // fraction .5 survives.
        if (s.flags & FLAG_X_VALID) {
            r.y = s.x;
            r.flags |= FLAG_Y_VALID;
        }
        // The low half of the result is zero, which plain already put in x, so x is exact even
        // when y is not.
        r.flags |= FLAG_X_VALID;
    } else {
        if (s.flags & FLAG_Y_VALID) {
            r.x = s.y;
            r.flags |= FLAG_X_VALID;
        }
        // After a right shift the high half is zero or sign fill, so it is read exactly from the
        // result.
        r.y = high_default(result);
        r.flags |= FLAG_Y_VALID;
    }
    return r;
}

PgxpShadow add_rule(uint32_t w, uint32_t result, uint32_t a, uint32_t b)
{
    const PgxpShadow* s = source(insn_rs(w));
    const PgxpShadow* t = source(insn_rt(w));
    // A carry out of the low half would add one to the high half that the separate y sum lacks, so
    // such results stay plain. At least one operand must also bring a precise half, or nothing is
    // gained.
    if (!s_cpu_mode || result != a + b || (a & LOW_HALF) + (b & LOW_HALF) > LOW_HALF ||
        !(has_usable_half(s, a) || has_usable_half(t, b)))
        return plain(result);
    // Fractions add up as well: x of 2.75 and 4.5 make 7.25 although the low halves sum to 6.
    // accept_candidate turns such a position down when the decoded integer is 6.
    return with_xy(result, wrap_add(x_or_default(s, a), x_or_default(t, b)),
                   wrap_add(y_or_default(s, a), y_or_default(t, b)));
}

PgxpShadow sub_rule(uint32_t w, uint32_t result, uint32_t a, uint32_t b)
{
    const PgxpShadow* s = source(insn_rs(w));
    const PgxpShadow* t = source(insn_rt(w));
    // The mirror of the carry test in add_rule: a low half that must borrow would take one from
    // the high half.
    if (!s_cpu_mode || result != a - b || (a & LOW_HALF) < (b & LOW_HALF) ||
        !(has_usable_half(s, a) || has_usable_half(t, b)))
        return plain(result);
    return with_xy(result, wrap_sub(x_or_default(s, a), x_or_default(t, b)),
                   wrap_sub(y_or_default(s, a), y_or_default(t, b)));
}

// OR of two registers with no common bits assembles a word from their halves.
PgxpShadow or_rule(uint32_t w, uint32_t result, uint32_t a, uint32_t b)
{
    if (!s_cpu_mode || (a & b) != 0)
        return plain(result);
    const PgxpShadow* s = source(insn_rs(w));
    const PgxpShadow* t = source(insn_rt(w));
    // rs supplies a half in which it has bits set, otherwise rt does. For a = 0x00120000 and b =
    // 0x00000034, y comes from rs and x from rt.
    const bool low_from_rs = (a & LOW_HALF) != 0;
    const bool high_from_rs = a > LOW_HALF;
    const PgxpShadow* low_src = low_from_rs ? s : t;
    const uint32_t low_val = low_from_rs ? a : b;
    const PgxpShadow* high_src = high_from_rs ? s : t;
    const uint32_t high_val = high_from_rs ? a : b;
    PgxpShadow r = plain(result);
    if (usable_x(low_src, low_val)) {
        r.x = low_src->x;
        // A half that is zero in the result is exactly zero, so it is valid even without a usable
        // source.
        r.flags |= FLAG_X_VALID;
    } else if ((result & LOW_HALF) == 0) {
        r.flags |= FLAG_X_VALID;
    }
    if (usable_y(high_src, high_val)) {
        r.y = high_src->y;
        r.flags |= FLAG_Y_VALID;
    } else if (result <= LOW_HALF) {
        r.flags |= FLAG_Y_VALID;
    }
    return r;
}

void hi_lo_move_in(uint32_t w, uint32_t result, unsigned target)
{
    const unsigned rs = insn_rs(w);
    gpr_shadow(target) = s_cpu_mode ? move_of(rs, result) : plain(result);
}

PgxpShadow hi_lo_move_out(uint32_t result, unsigned from)
{
    // Reading HI or LO revalidates its shadow, so precision parked there by MTHI or MTLO comes
    // back only where the halves still match.
    PgxpShadow& s = gpr_shadow(from);
    if (s_cpu_mode && is_current(s)) {
        validate(s, result);
        return s;
    }
    return plain(result);
}

// An add or OR with register 0 is the usual register move, so it keeps the full shadow, depth
// included, in either CPU mode. If both operands are register 0, move_of returns a plain shadow.
PgxpShadow add_or_or(uint32_t w, uint32_t result, uint32_t a, uint32_t b, bool is_or)
{
    const unsigned rs = insn_rs(w), rt = insn_rt(w);
    if (rt == 0)
        return move_of(rs, result);
    if (rs == 0)
        return move_of(rt, result);
    return is_or ? or_rule(w, result, a, b) : add_rule(w, result, a, b);
}

void register_op(uint32_t w, uint32_t result, uint32_t a, uint32_t b)
{
    const unsigned funct = insn_funct(w);
    // Handled before the rd test because these instructions write HI or LO and name no destination
    // in rd.
    if (funct == F_MTHI || funct == F_MTLO) {
        hi_lo_move_in(w, result, funct == F_MTHI ? SHADOW_HI : SHADOW_LO);
        return;
    }
    const unsigned rd = insn_rd(w);
    if (rd == 0)
        return;
    // The result stays local until the end, so rd may equal rs or rt without spoiling a source
    // still to be read.
    PgxpShadow r;
    switch (funct) {
    case F_MFHI: r = hi_lo_move_out(result, SHADOW_HI); break;
    case F_MFLO: r = hi_lo_move_out(result, SHADOW_LO); break;
    case F_SLL:
    case F_SLLV: r = shift_rule(w, result, a, b, true); break;
    case F_SRL:
    case F_SRA:
    case F_SRLV:
    case F_SRAV: r = shift_rule(w, result, a, b, false); break;
    case F_ADD:
    case F_ADDU: r = add_or_or(w, result, a, b, false); break;
    case F_OR: r = add_or_or(w, result, a, b, true); break;
    case F_SUB:
    case F_SUBU: r = sub_rule(w, result, a, b); break;
    default: r = plain(result); break;
    }
    gpr_shadow(rd) = r;
}

} // namespace
} // namespace Corvantis::PGXP

using namespace Corvantis::PGXP;

void psx_pgxp_alu(CPUState*, uint32_t instruction, uint32_t result, uint32_t a, uint32_t b)
{
    if (!g_pgxp_active)
        return;
    if (insn_op(instruction) == OP_SPECIAL)
        register_op(instruction, result, a, b);
    else
        immediate_op(instruction, result, a);
}

// Products and quotients have no precise halves. Both shadows are replaced so that older contents
// of HI and LO are not taken for the new ones.
void psx_pgxp_muldiv(CPUState*, uint32_t, uint32_t hi, uint32_t lo, uint32_t, uint32_t)
{
    if (!g_pgxp_active)
        return;
    gpr_shadow(SHADOW_HI) = plain(hi);
    gpr_shadow(SHADOW_LO) = plain(lo);
}
