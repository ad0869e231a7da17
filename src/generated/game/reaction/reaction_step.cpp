// The per-side reaction step: early exits (round-loss request, side switch, no contact, the
// attacking side), the hit intake with its tints, texts, life loss and points, the gauge drain
// while guarding, the countdown and motion from the hit class, the parameter copy, the reaction
// code by the side record's state, and the round-loss sequence.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t STEP_FRAME = 0x68;
// Working values on the stack: the hit attribute word's copy (its address is the conditions'
// argument), the contact point, entry condition 4, the life-loss amount, the other side, the
// slot index of the frees; the fifth and sixth call arguments at 0x10 and 0x14.
constexpr int16_t ATTR = 0x28, CONTACT_X = 0x2C, CONTACT_Y = 0x30, COND_4 = 0x34, AMOUNT = 0x38, OTHER = 0x3C,
                  SLOT_INDEX = 0x18, ARG_5 = 0x10, ARG_6 = 0x14, SAVES = 0x40;
constexpr int16_t ENTRY_CONTACT_FLAGS = 0x30, ENTRY_DIRECTION = 0x31, ENTRY_ATTR = 0x34, ENTRY_STRENGTH = 0x38,
                  ENTRY_POINT_X = 0x3C, ENTRY_POINT_Y = 0x3E, ENTRY_STRIKER = 0x58, ENTRY_SIDE_OBJECT = 0x2C;
constexpr int16_t OBJECT_FRAME = 0x3C, OBJECT_VARIANT = 0x46;
constexpr int16_t R_GAUGE = 0x20, R_CLASS_BYTE = 0x22, R_SCORE = 0x24, R_MOTION_X = 0x48, R_WORD_100 = 0x100,
                  R_WORD_104 = 0x104, R_HALF_110 = 0x110, R_HITS = 0x146, R_GUARD = 0x147, R_SPARK = 0x255,
                  R_GAUGE_STEP = 0x27E, R_STRENGTH_MIN = 0x28C, R_LIMIT = 0x29C, R_STRENGTH_LIMIT = 0x2A0,
                  R_BYTE_2BD = 0x2BD, R_BYTE_2BF = 0x2BF;
constexpr int16_t INPUT_BITS = 0x0A;
constexpr uint32_t ROUND_LOSS_HIGH = 0x80080000;
constexpr int16_t ROUND_LOSS = static_cast<int16_t>(PAIR_4 - ROUND_LOSS_HIGH);
constexpr int16_t VARIANT_0 = static_cast<int16_t>(0x80089030 + 0x46 - MATCH_HIGH);
constexpr int16_t VARIANT_1 = static_cast<int16_t>(0x8008912C + 0x46 - MATCH_HIGH);
constexpr uint32_t VARIANT_1A9 = 0x1A9;
constexpr uint32_t TEXT_LIMIT = 0x8007BA94, TEXT_ATTACKER = 0x8007BA9C, TEXT_STRENGTH = 0x8007BAA4;
constexpr uint32_t FACING_POSITIVE = 0x2000, FACING_NEGATIVE = 0x8000;
constexpr uint32_t DRAIN_CAP = 25;
constexpr uint32_t INPUT_ADDRESS_STEPS = 6;  // estimate: 0x128 × s by shifts, lui/addiu of the base, add

constexpr uint32_t hi_of(uint32_t value) { return (value + 0x8000) & 0xFFFF0000; }

// addiu a0, sp, copy; jal condition; addiu a1, zero, n
void cond_args(CPUState* ctx, uint32_t n)
{
    op(ctx, mask(A0, SP), A0, reg(ctx, SP) + ATTR);
    steps(ctx, 1);
    op(ctx, mask(A1), A1, n);
}

// addiu v0, zero, code; sh v0, 0x3A(s0)
bool store_code(CPUState* ctx, uint32_t code)
{
    op(ctx, mask(V0), V0, code);
    return sh_at(ctx, V0, S0, ENTRY_REACTION);
}

// v0 := base + (class, with 3 taken as 2): srl, and, andi, subu, addiu
void class_code(CPUState* ctx, uint32_t base)
{
    op(ctx, mask(T0, S5), T0, reg(ctx, S5) >> 1);
    op(ctx, mask(T0, S5), T0, reg(ctx, T0) & reg(ctx, S5));
    op(ctx, mask(T0), T0, reg(ctx, T0) & 1);
    op(ctx, mask(V0, S5, T0), V0, reg(ctx, S5) - reg(ctx, T0));
    op(ctx, mask(V0), V0, reg(ctx, V0) + base);
}

// lui a0; addiu a0 (text); addiu a1, zero, time; jal pop-up text; move a2, s1
void text_args(CPUState* ctx, uint32_t text, uint32_t time)
{
    op(ctx, mask(A0), A0, hi_of(text));
    op(ctx, mask(A0), A0, text);
    op(ctx, mask(A1), A1, time);
    steps(ctx, 1);
    op(ctx, mask(A2, S1), A2, reg(ctx, S1));
}

// Blue through the stack word (addiu v0; sw, or sw zero); a0..a3; jal tint in between.
bool tint_args(CPUState* ctx, uint32_t duration, uint32_t period, uint32_t red, uint32_t green, uint32_t blue)
{
    if (blue) {
        op(ctx, mask(V0), V0, blue);
        if (!sw_at(ctx, V0, SP, ARG_5))
            return false;
    } else if (!sw_at(ctx, ZERO, SP, ARG_5)) {
        return false;
    }
    op(ctx, mask(A0), A0, duration);
    op(ctx, mask(A1), A1, period);
    op(ctx, mask(A2), A2, red);
    steps(ctx, 1);
    op(ctx, mask(A3), A3, green);
    return true;
}

// lw a0, x; lw a1, y; sll a0, 8; jal; sll a1, 8
bool contact_args(CPUState* ctx)
{
    if (!lw_at(ctx, A0, SP, CONTACT_X) || !lw_at(ctx, A1, SP, CONTACT_Y))
        return false;
    op(ctx, mask(A0), A0, reg(ctx, A0) << 8);
    steps(ctx, 1);
    op(ctx, mask(A1), A1, reg(ctx, A1) << 8);
    return true;
}

// lhu v0, code; addiu v1, zero, variant; ori v0, bit; sh v0, code; sb v1, +0x255; jal; move a0, s1
bool spark_tail(CPUState* ctx, uint32_t bit, uint32_t variant)
{
    if (!lh_at(ctx, V0, S0, ENTRY_REACTION, false))
        return false;
    op(ctx, mask(V1), V1, variant);
    op(ctx, mask(V0), V0, reg(ctx, V0) | bit);
    if (!sh_at(ctx, V0, S0, ENTRY_REACTION))
        return false;
    sb_at(ctx, V1, S2, R_SPARK);
    steps(ctx, 1);
    op(ctx, mask(A0, S1), A0, reg(ctx, S1));
    return true;
}

// v1 := side s's input record (estimate); lhu v0, 0xA(v1); nop; andi v0, 8; bnez v0, skip; nop
bool input_bit_8(CPUState* ctx)
{
    steps(ctx, INPUT_ADDRESS_STEPS - 1);
    op(ctx, mask(V1, S1), V1, input_of(reg(ctx, S1)));
    if (!lh_at(ctx, V0, V1, INPUT_BITS, false))
        return false;
    steps(ctx, 1);
    op(ctx, mask(V0), V0, reg(ctx, V0) & 0x8);
    branch_nop(ctx, mask(V0));
    return true;
}

// move a0, s0; move a1, s6; move a2, s7; jal life loss; addiu a3, zero, 1
void drain_loss_args(CPUState* ctx)
{
    op(ctx, mask(A0, S0), A0, reg(ctx, S0));
    op(ctx, mask(A1, S6), A1, reg(ctx, S6));
    op(ctx, mask(A2, S7), A2, reg(ctx, S7));
    steps(ctx, 1);
    op(ctx, mask(A3), A3, 1);
}

} // namespace

// a0 = side entry E. s0 = E, s1 = side, s2 = its record R, s3 = the other record, s4 = its
// object, s5 = hit class, s6 = limit flag (then the state), s7 = attacker flag, fp = strength
// flag; v0 = 0 after no contact or the attacking side's branch, else 1.
//@psx routine game_reaction::reaction_step 0x80033F98:0x10C0
//@psx game 0x80033F98 game_reaction::reaction_step
//@psx game-resume 0x8003404C game_reaction::reaction_step
//@psx game-resume 0x80034064 game_reaction::reaction_step
//@psx game-resume 0x80034080 game_reaction::reaction_step
//@psx game-resume 0x8003408C game_reaction::reaction_step
//@psx game-resume 0x8003409C game_reaction::reaction_step
//@psx game-resume 0x800340A4 game_reaction::reaction_step
//@psx game-resume 0x800340AC game_reaction::reaction_step
//@psx game-resume 0x800340B4 game_reaction::reaction_step
//@psx game-resume 0x800340C4 game_reaction::reaction_step
//@psx game-resume 0x800340D8 game_reaction::reaction_step
//@psx game-resume 0x800340E0 game_reaction::reaction_step
//@psx game-resume 0x800340F0 game_reaction::reaction_step
//@psx game-resume 0x800340FC game_reaction::reaction_step
//@psx game-resume 0x80034104 game_reaction::reaction_step
//@psx game-resume 0x80034118 game_reaction::reaction_step
//@psx game-resume 0x80034128 game_reaction::reaction_step
//@psx game-resume 0x80034130 game_reaction::reaction_step
//@psx game-resume 0x80034144 game_reaction::reaction_step
//@psx game-resume 0x8003414C game_reaction::reaction_step
//@psx game-resume 0x80034174 game_reaction::reaction_step
//@psx game-resume 0x80034180 game_reaction::reaction_step
//@psx game-resume 0x80034188 game_reaction::reaction_step
//@psx game-resume 0x800341A0 game_reaction::reaction_step
//@psx game-resume 0x800341AC game_reaction::reaction_step
//@psx game-resume 0x800341B8 game_reaction::reaction_step
//@psx game-resume 0x800341C0 game_reaction::reaction_step
//@psx game-resume 0x800341D8 game_reaction::reaction_step
//@psx game-resume 0x800341E8 game_reaction::reaction_step
//@psx game-resume 0x80034200 game_reaction::reaction_step
//@psx game-resume 0x8003420C game_reaction::reaction_step
//@psx game-resume 0x80034228 game_reaction::reaction_step
//@psx game-resume 0x80034234 game_reaction::reaction_step
//@psx game-resume 0x8003423C game_reaction::reaction_step
//@psx game-resume 0x80034258 game_reaction::reaction_step
//@psx game-resume 0x8003426C game_reaction::reaction_step
//@psx game-resume 0x80034270 game_reaction::reaction_step
//@psx game-resume 0x80034278 game_reaction::reaction_step
//@psx game-resume 0x80034290 game_reaction::reaction_step
//@psx game-resume 0x800342A4 game_reaction::reaction_step
//@psx game-resume 0x800342B4 game_reaction::reaction_step
//@psx game-resume 0x800342CC game_reaction::reaction_step
//@psx game-resume 0x800342D8 game_reaction::reaction_step
//@psx game-resume 0x800342F4 game_reaction::reaction_step
//@psx game-resume 0x8003430C game_reaction::reaction_step
//@psx game-resume 0x80034324 game_reaction::reaction_step
//@psx game-resume 0x8003432C game_reaction::reaction_step
//@psx game-resume 0x80034334 game_reaction::reaction_step
//@psx game-resume 0x80034338 game_reaction::reaction_step
//@psx game-resume 0x80034340 game_reaction::reaction_step
//@psx game-resume 0x80034348 game_reaction::reaction_step
//@psx game-resume 0x80034350 game_reaction::reaction_step
//@psx game-resume 0x80034358 game_reaction::reaction_step
//@psx game-resume 0x80034360 game_reaction::reaction_step
//@psx game-resume 0x8003436C game_reaction::reaction_step
//@psx game-resume 0x80034384 game_reaction::reaction_step
//@psx game-resume 0x80034390 game_reaction::reaction_step
//@psx game-resume 0x80034398 game_reaction::reaction_step
//@psx game-resume 0x800343A8 game_reaction::reaction_step
//@psx game-resume 0x800343B0 game_reaction::reaction_step
//@psx game-resume 0x800343B8 game_reaction::reaction_step
//@psx game-resume 0x800343CC game_reaction::reaction_step
//@psx game-resume 0x800343D0 game_reaction::reaction_step
//@psx game-resume 0x800343DC game_reaction::reaction_step
//@psx game-resume 0x80034420 game_reaction::reaction_step
//@psx game-resume 0x80034424 game_reaction::reaction_step
//@psx game-resume 0x80034444 game_reaction::reaction_step
//@psx game-resume 0x80034458 game_reaction::reaction_step
//@psx game-resume 0x80034460 game_reaction::reaction_step
//@psx game-resume 0x8003447C game_reaction::reaction_step
//@psx game-resume 0x80034490 game_reaction::reaction_step
//@psx game-resume 0x80034498 game_reaction::reaction_step
//@psx game-resume 0x800344A4 game_reaction::reaction_step
//@psx game-resume 0x800344AC game_reaction::reaction_step
//@psx game-resume 0x800344B8 game_reaction::reaction_step
//@psx game-resume 0x800344C0 game_reaction::reaction_step
//@psx game-resume 0x800344CC game_reaction::reaction_step
//@psx game-resume 0x800344D4 game_reaction::reaction_step
//@psx game-resume 0x800344E8 game_reaction::reaction_step
//@psx game-resume 0x800344F0 game_reaction::reaction_step
//@psx game-resume 0x800344F8 game_reaction::reaction_step
//@psx game-resume 0x80034504 game_reaction::reaction_step
//@psx game-resume 0x8003450C game_reaction::reaction_step
//@psx game-resume 0x80034518 game_reaction::reaction_step
//@psx game-resume 0x80034520 game_reaction::reaction_step
//@psx game-resume 0x8003452C game_reaction::reaction_step
//@psx game-resume 0x80034534 game_reaction::reaction_step
//@psx game-resume 0x80034548 game_reaction::reaction_step
//@psx game-resume 0x8003454C game_reaction::reaction_step
//@psx game-resume 0x80034560 game_reaction::reaction_step
//@psx game-resume 0x80034578 game_reaction::reaction_step
//@psx game-resume 0x80034580 game_reaction::reaction_step
//@psx game-resume 0x800345A0 game_reaction::reaction_step
//@psx game-resume 0x800345A8 game_reaction::reaction_step
//@psx game-resume 0x800345B4 game_reaction::reaction_step
//@psx game-resume 0x800345BC game_reaction::reaction_step
//@psx game-resume 0x800345C4 game_reaction::reaction_step
//@psx game-resume 0x800345CC game_reaction::reaction_step
//@psx game-resume 0x800345D4 game_reaction::reaction_step
//@psx game-resume 0x800345D8 game_reaction::reaction_step
//@psx game-resume 0x800345EC game_reaction::reaction_step
//@psx game-resume 0x800345F0 game_reaction::reaction_step
//@psx game-resume 0x800345F8 game_reaction::reaction_step
//@psx game-resume 0x80034604 game_reaction::reaction_step
//@psx game-resume 0x80034614 game_reaction::reaction_step
//@psx game-resume 0x80034628 game_reaction::reaction_step
//@psx game-resume 0x80034638 game_reaction::reaction_step
//@psx game-resume 0x80034644 game_reaction::reaction_step
//@psx game-resume 0x8003464C game_reaction::reaction_step
//@psx game-resume 0x80034658 game_reaction::reaction_step
//@psx game-resume 0x80034660 game_reaction::reaction_step
//@psx game-resume 0x800346B8 game_reaction::reaction_step
//@psx game-resume 0x800346E4 game_reaction::reaction_step
//@psx game-resume 0x800346EC game_reaction::reaction_step
//@psx game-resume 0x800346F4 game_reaction::reaction_step
//@psx game-resume 0x800346FC game_reaction::reaction_step
//@psx game-resume 0x80034704 game_reaction::reaction_step
//@psx game-resume 0x8003470C game_reaction::reaction_step
//@psx game-resume 0x80034714 game_reaction::reaction_step
//@psx game-resume 0x8003471C game_reaction::reaction_step
//@psx game-resume 0x80034724 game_reaction::reaction_step
//@psx game-resume 0x8003472C game_reaction::reaction_step
//@psx game-resume 0x80034740 game_reaction::reaction_step
//@psx game-resume 0x8003474C game_reaction::reaction_step
//@psx game-resume 0x80034754 game_reaction::reaction_step
//@psx game-resume 0x80034778 game_reaction::reaction_step
//@psx game-resume 0x80034780 game_reaction::reaction_step
//@psx game-resume 0x80034788 game_reaction::reaction_step
//@psx game-resume 0x80034794 game_reaction::reaction_step
//@psx game-resume 0x800347A8 game_reaction::reaction_step
//@psx game-resume 0x800347B4 game_reaction::reaction_step
//@psx game-resume 0x800347BC game_reaction::reaction_step
//@psx game-resume 0x800347C8 game_reaction::reaction_step
//@psx game-resume 0x800347D4 game_reaction::reaction_step
//@psx game-resume 0x800347E0 game_reaction::reaction_step
//@psx game-resume 0x800347FC game_reaction::reaction_step
//@psx game-resume 0x80034818 game_reaction::reaction_step
//@psx game-resume 0x80034834 game_reaction::reaction_step
//@psx game-resume 0x80034840 game_reaction::reaction_step
//@psx game-resume 0x80034848 game_reaction::reaction_step
//@psx game-resume 0x80034854 game_reaction::reaction_step
//@psx game-resume 0x80034860 game_reaction::reaction_step
//@psx game-resume 0x80034868 game_reaction::reaction_step
//@psx game-resume 0x80034874 game_reaction::reaction_step
//@psx game-resume 0x80034880 game_reaction::reaction_step
//@psx game-resume 0x8003488C game_reaction::reaction_step
//@psx game-resume 0x80034894 game_reaction::reaction_step
//@psx game-resume 0x800348A0 game_reaction::reaction_step
//@psx game-resume 0x800348B4 game_reaction::reaction_step
//@psx game-resume 0x800348BC game_reaction::reaction_step
//@psx game-resume 0x800348C8 game_reaction::reaction_step
//@psx game-resume 0x800348DC game_reaction::reaction_step
//@psx game-resume 0x800348E8 game_reaction::reaction_step
//@psx game-resume 0x800348F0 game_reaction::reaction_step
//@psx game-resume 0x800348FC game_reaction::reaction_step
//@psx game-resume 0x80034908 game_reaction::reaction_step
//@psx game-resume 0x80034924 game_reaction::reaction_step
//@psx game-resume 0x80034940 game_reaction::reaction_step
//@psx game-resume 0x80034948 game_reaction::reaction_step
//@psx game-resume 0x80034954 game_reaction::reaction_step
//@psx game-resume 0x80034968 game_reaction::reaction_step
//@psx game-resume 0x80034974 game_reaction::reaction_step
//@psx game-resume 0x8003497C game_reaction::reaction_step
//@psx game-resume 0x80034988 game_reaction::reaction_step
//@psx game-resume 0x80034990 game_reaction::reaction_step
//@psx game-resume 0x8003499C game_reaction::reaction_step
//@psx game-resume 0x800349A8 game_reaction::reaction_step
//@psx game-resume 0x800349C4 game_reaction::reaction_step
//@psx game-resume 0x800349D0 game_reaction::reaction_step
//@psx game-resume 0x800349D8 game_reaction::reaction_step
//@psx game-resume 0x800349E4 game_reaction::reaction_step
//@psx game-resume 0x800349F0 game_reaction::reaction_step
//@psx game-resume 0x800349FC game_reaction::reaction_step
//@psx game-resume 0x80034A04 game_reaction::reaction_step
//@psx game-resume 0x80034A10 game_reaction::reaction_step
//@psx game-resume 0x80034A3C game_reaction::reaction_step
//@psx game-resume 0x80034A48 game_reaction::reaction_step
//@psx game-resume 0x80034A5C game_reaction::reaction_step
//@psx game-resume 0x80034A64 game_reaction::reaction_step
//@psx game-resume 0x80034A6C game_reaction::reaction_step
//@psx game-resume 0x80034A80 game_reaction::reaction_step
//@psx game-resume 0x80034A88 game_reaction::reaction_step
//@psx game-resume 0x80034AA4 game_reaction::reaction_step
//@psx game-resume 0x80034AD0 game_reaction::reaction_step
//@psx game-resume 0x80034ADC game_reaction::reaction_step
//@psx game-resume 0x80034AF8 game_reaction::reaction_step
//@psx game-resume 0x80034B04 game_reaction::reaction_step
//@psx game-resume 0x80034B0C game_reaction::reaction_step
//@psx game-resume 0x80034B28 game_reaction::reaction_step
//@psx game-resume 0x80034B30 game_reaction::reaction_step
//@psx game-resume 0x80034B3C game_reaction::reaction_step
//@psx game-resume 0x80034B44 game_reaction::reaction_step
//@psx game-resume 0x80034B60 game_reaction::reaction_step
//@psx game-resume 0x80034B68 game_reaction::reaction_step
//@psx game-resume 0x80034B70 game_reaction::reaction_step
//@psx game-resume 0x80034B7C game_reaction::reaction_step
//@psx game-resume 0x80034B84 game_reaction::reaction_step
//@psx game-resume 0x80034BA0 game_reaction::reaction_step
//@psx game-resume 0x80034BA8 game_reaction::reaction_step
//@psx game-resume 0x80034BB4 game_reaction::reaction_step
//@psx game-resume 0x80034BBC game_reaction::reaction_step
//@psx game-resume 0x80034BD8 game_reaction::reaction_step
//@psx game-resume 0x80034BE0 game_reaction::reaction_step
//@psx game-resume 0x80034BE8 game_reaction::reaction_step
//@psx game-resume 0x80034BF0 game_reaction::reaction_step
//@psx game-resume 0x80034BF8 game_reaction::reaction_step
//@psx game-resume 0x80034C00 game_reaction::reaction_step
//@psx game-resume 0x80034C08 game_reaction::reaction_step
//@psx game-resume 0x80034C10 game_reaction::reaction_step
//@psx game-resume 0x80034C1C game_reaction::reaction_step
//@psx game-resume 0x80034C58 game_reaction::reaction_step
//@psx game-resume 0x80034C84 game_reaction::reaction_step
//@psx game-resume 0x80034C8C game_reaction::reaction_step
//@psx game-resume 0x80034C90 game_reaction::reaction_step
void reaction_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REACTION_STEP)
    // Frame; O, s, t, R, the other record; the attribute copy and contact point; the flags.
    PSX_BLOCK(ctx, 0x80033F98, 45) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - STEP_FRAME);
        REACTION_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        op(ctx, mask(S0, A0), S0, reg(ctx, A0));
        REACTION_TRY(lw_at(ctx, S4, A0, ENTRY_SIDE_OBJECT));
        steps(ctx, 1);
        lb(ctx, S1, S4, OBJECT_SIDE, false);
        op(ctx, mask(T0, S1), T0, reg(ctx, S1) < 1 ? 1 : 0);
        REACTION_TRY(sw_at(ctx, T0, SP, OTHER));
        record_address(ctx, S2, S1);
        record_address(ctx, S3, T0);
        REACTION_TRY(lw_at(ctx, V0, S0, ENTRY_ATTR));
        REACTION_TRY(lh_at(ctx, V1, S0, ENTRY_POINT_X, true));
        REACTION_TRY(lh_at(ctx, T1, S0, ENTRY_POINT_Y, true));
        REACTION_TRY(sw_at(ctx, V0, SP, ATTR));
        REACTION_TRY(sw_at(ctx, V1, SP, CONTACT_X));
        REACTION_TRY(sw_at(ctx, T1, SP, CONTACT_Y));
        op(ctx, mask(S5), S5, 0);
        op(ctx, mask(S6), S6, 0);
        op(ctx, mask(S7), S7, 0);
        op(ctx, mask(FP), FP, 0);
        REACTION_TRY(sw_at(ctx, ZERO, SP, AMOUNT));
        op(ctx, mask(A0, SP), A0, reg(ctx, SP) + ATTR);
        steps(ctx, 2);
        PSX_CALL(ctx, HIT_CLASS, 0x8003404C);
    // Class; code 0xFF; entry condition 4.
    }
    PSX_RESUME(0x8003404C)
    PSX_BLOCK(ctx, 0x8003404C, 6) {
        op(ctx, mask(S5, V0), S5, reg(ctx, V0));
        REACTION_TRY(store_code(ctx, 0xFF));
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x80034064);
    // The round-loss request of the side.
    }
    PSX_RESUME(0x80034064)
    PSX_BLOCK(ctx, 0x80034064, 7) {
        REACTION_TRY(sw_at(ctx, V0, SP, COND_4));
        op(ctx, mask(V1), V1, ROUND_LOSS_HIGH);
        op(ctx, mask(V1, S1), V1, reg(ctx, V1) + reg(ctx, S1));
        lb(ctx, V0, V1, ROUND_LOSS, false);
        op(ctx, mask(T0), T0, 1);
        branch_nop(ctx, mask(V0, T0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8003408C, 0x80034080);
    }
    PSX_RESUME(0x80034080)
    PSX_BLOCK(ctx, 0x80034080, 3) {
        sb_at(ctx, ZERO, V1, ROUND_LOSS);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034C08);
    // The pop-up text above the side object.
    }
    PSX_RESUME(0x8003408C)
    PSX_BLOCK(ctx, 0x8003408C, 4) {
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        REACTION_TRY(lw_at(ctx, A1, S4, OBJECT_X));
        steps(ctx, 1);
        REACTION_TRY(lw_at(ctx, A2, S4, OBJECT_Y));
        PSX_CALL(ctx, POPUP_DRAW, 0x8003409C);
    }
    PSX_RESUME(0x8003409C)
    PSX_BLOCK(ctx, 0x8003409C, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, HAS_SWITCH, 0x800340A4, has_switch);
    }
    PSX_RESUME(0x800340A4)
    PSX_BLOCK(ctx, 0x800340A4, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800340C4, 0x800340AC);
    // Side switch on: flag 0x40, code 0xFE.
    }
    PSX_RESUME(0x800340AC)
    PSX_BLOCK(ctx, 0x800340AC, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, MARK_RECORD, 0x800340B4);
    }
    PSX_RESUME(0x800340B4)
    PSX_BLOCK(ctx, 0x800340B4, 4) {
        REACTION_TRY(store_code(ctx, 0xFE));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034C84);
    }
    PSX_RESUME(0x800340C4)
    PSX_BLOCK(ctx, 0x800340C4, 5) {
        lb(ctx, V0, S0, ENTRY_CONTACT_FLAGS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034C8C, 0x800340D8);
    }
    PSX_RESUME(0x800340D8)
    PSX_BLOCK(ctx, 0x800340D8, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, STAMP_FRAME, 0x800340E0, stamp_frame);
    }
    PSX_RESUME(0x800340E0)
    PSX_BLOCK(ctx, 0x800340E0, 4) {
        lb(ctx, V0, S0, ENTRY_CONTACT_FLAGS, false);
        op(ctx, mask(V1), V1, 3);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 3, 0x8003414C, 0x800340F0);
    // The attacking side: flag 0x40 cleared unless condition 4 or a variant 0x1A9; the gauge.
    }
    PSX_RESUME(0x800340F0)
    PSX_BLOCK(ctx, 0x800340F0, 3) {
        REACTION_TRY(lw_at(ctx, A0, S4, OBJECT_FRAME));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 4);
        PSX_CALL(ctx, CONDITION, 0x800340FC);
    }
    PSX_RESUME(0x800340FC)
    PSX_BLOCK(ctx, 0x800340FC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034130, 0x80034104);
    }
    PSX_RESUME(0x80034104)
    PSX_BLOCK(ctx, 0x80034104, 5) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        REACTION_TRY(lh_at(ctx, V0, V1, VARIANT_0, false));
        op(ctx, mask(T0), T0, VARIANT_1A9);
        branch_nop(ctx, mask(V0, T0));
        PSX_BRANCH(ctx, reg(ctx, V0) == VARIANT_1A9, 0x80034130, 0x80034118);
    }
    PSX_RESUME(0x80034118)
    PSX_BLOCK(ctx, 0x80034118, 4) {
        REACTION_TRY(lh_at(ctx, V0, V1, VARIANT_1, false));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0, T0));
        PSX_BRANCH(ctx, reg(ctx, V0) == VARIANT_1A9, 0x80034130, 0x80034128);
    }
    PSX_RESUME(0x80034128)
    PSX_BLOCK(ctx, 0x80034128, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, UNMARK_RECORD, 0x80034130);
    }
    PSX_RESUME(0x80034130)
    PSX_BLOCK(ctx, 0x80034130, 5) {
        REACTION_TRY(store_code(ctx, 0xFF));
        lb(ctx, A1, S2, R_GAUGE_STEP, false);
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, GAUGE_ADD, 0x80034144);
    }
    PSX_RESUME(0x80034144)
    PSX_BLOCK(ctx, 0x80034144, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034C8C);
    // Attacker flag: the other record's +0x104 (low 24 bits, signed) below its +0x100.
    }
    PSX_RESUME(0x8003414C)
    PSX_BLOCK(ctx, 0x8003414C, 10) {
        REACTION_TRY(lw_at(ctx, V0, S3, R_WORD_104));
        REACTION_TRY(lw_at(ctx, V1, S3, R_WORD_100));
        op(ctx, mask(V0), V0, reg(ctx, V0) << 8);
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 8));
        op(ctx, mask(S7, V0, V1), S7, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        lb(ctx, V0, S0, ENTRY_CONTACT_FLAGS, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 4);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003447C, 0x80034174);
    // Hit intake: particles unless condition 0.
    }
    PSX_RESUME(0x80034174)
    PSX_BLOCK(ctx, 0x80034174, 3) {
        cond_args(ctx, 0);
        PSX_CALL(ctx, CONDITION, 0x80034180);
    }
    PSX_RESUME(0x80034180)
    PSX_BLOCK(ctx, 0x80034180, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800341A0, 0x80034188);
    }
    PSX_RESUME(0x80034188)
    PSX_BLOCK(ctx, 0x80034188, 6) {
        REACTION_TRY(lw_at(ctx, A0, SP, OTHER));
        REACTION_TRY(lw_at(ctx, A1, SP, CONTACT_X));
        REACTION_TRY(lw_at(ctx, A2, SP, CONTACT_Y));
        op(ctx, mask(A1), A1, reg(ctx, A1) << 8);
        steps(ctx, 1);
        op(ctx, mask(A2), A2, reg(ctx, A2) << 8);
        PSX_CALL(ctx, PARTICLES, 0x800341A0);
    // Class-2 tint on condition 4.
    }
    PSX_RESUME(0x800341A0)
    PSX_BLOCK(ctx, 0x800341A0, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x800341AC);
    }
    PSX_RESUME(0x800341AC)
    PSX_BLOCK(ctx, 0x800341AC, 3) {
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(V0, V1));
        op(ctx, mask(V1), V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x800341D8, 0x800341B8);
    }
    PSX_RESUME(0x800341B8)
    PSX_BLOCK(ctx, 0x800341B8, 2) {
        branch_nop(ctx, mask(S5, V1));
        PSX_BRANCH(ctx, reg(ctx, S5) != 2, 0x800341D8, 0x800341C0);
    }
    PSX_RESUME(0x800341C0)
    PSX_BLOCK(ctx, 0x800341C0, 6) {
        REACTION_TRY(tint_args(ctx, 2, 2, 0xFF, 0, 0));
        PSX_CALL(ctx, TINT, 0x800341D8);
    // Limit flag: the x movement past +0x29C toward the facing, or frame bit 0x2000.
    }
    PSX_RESUME(0x800341D8)
    PSX_BLOCK(ctx, 0x800341D8, 4) {
        REACTION_TRY(lh_at(ctx, T2, S4, OBJECT_FACING, false));
        op(ctx, mask(V1), V1, FACING_POSITIVE);
        branch_nop(ctx, mask(T2, V1));
        PSX_BRANCH(ctx, reg(ctx, T2) != FACING_POSITIVE, 0x80034200, 0x800341E8);
    }
    PSX_RESUME(0x800341E8)
    PSX_BLOCK(ctx, 0x800341E8, 6) {
        REACTION_TRY(lw_at(ctx, V0, S2, R_LIMIT));
        REACTION_TRY(lw_at(ctx, V1, S2, R_MOTION_X));
        steps(ctx, 1);
        op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003423C, 0x80034200);
    }
    PSX_RESUME(0x80034200)
    PSX_BLOCK(ctx, 0x80034200, 3) {
        op(ctx, mask(V1), V1, FACING_NEGATIVE);
        branch_nop(ctx, mask(T2, V1));
        PSX_BRANCH(ctx, reg(ctx, T2) != FACING_NEGATIVE, 0x80034228, 0x8003420C);
    }
    PSX_RESUME(0x8003420C)
    PSX_BLOCK(ctx, 0x8003420C, 7) {
        REACTION_TRY(lw_at(ctx, V0, S2, R_MOTION_X));
        REACTION_TRY(lw_at(ctx, V1, S2, R_LIMIT));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, 0 - reg(ctx, V1));
        op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003423C, 0x80034228);
    }
    PSX_RESUME(0x80034228)
    PSX_BLOCK(ctx, 0x80034228, 3) {
        REACTION_TRY(lw_at(ctx, A0, S4, OBJECT_FRAME));
        steps(ctx, 2);
        PSX_CALL(ctx, FRAME_BIT_2000, 0x80034234);
    }
    PSX_RESUME(0x80034234)
    PSX_BLOCK(ctx, 0x80034234, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034270, 0x8003423C);
    }
    PSX_RESUME(0x8003423C)
    PSX_BLOCK(ctx, 0x8003423C, 7) {
        REACTION_TRY(tint_args(ctx, 2, 2, 0, 0, 0xFF));
        PSX_CALL(ctx, TINT, 0x80034258);
    }
    PSX_RESUME(0x80034258)
    PSX_BLOCK(ctx, 0x80034258, 5) {
        text_args(ctx, TEXT_LIMIT, 0x10);
        PSX_CALL(ctx, POPUP_TEXT, 0x8003426C);
    }
    PSX_RESUME(0x8003426C)
    PSX_BLOCK(ctx, 0x8003426C, 1) {
        op(ctx, mask(S6), S6, 1);
        PSX_GOTO(ctx, 0x80034270);
    // Attacker flag: red tint and its text.
    }
    PSX_RESUME(0x80034270)
    PSX_BLOCK(ctx, 0x80034270, 2) {
        branch_nop(ctx, mask(S7));
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x800342A4, 0x80034278);
    }
    PSX_RESUME(0x80034278)
    PSX_BLOCK(ctx, 0x80034278, 6) {
        REACTION_TRY(tint_args(ctx, 4, 2, 0xFF, 0, 0));
        PSX_CALL(ctx, TINT, 0x80034290);
    }
    PSX_RESUME(0x80034290)
    PSX_BLOCK(ctx, 0x80034290, 5) {
        text_args(ctx, TEXT_ATTACKER, 0x14);
        PSX_CALL(ctx, POPUP_TEXT, 0x800342A4);
    // Strength flag: the x movement past +0x2A0 and a strength above +0x28C.
    }
    PSX_RESUME(0x800342A4)
    PSX_BLOCK(ctx, 0x800342A4, 4) {
        REACTION_TRY(lh_at(ctx, T2, S4, OBJECT_FACING, false));
        op(ctx, mask(V1), V1, FACING_POSITIVE);
        branch_nop(ctx, mask(T2, V1));
        PSX_BRANCH(ctx, reg(ctx, T2) != FACING_POSITIVE, 0x800342CC, 0x800342B4);
    }
    PSX_RESUME(0x800342B4)
    PSX_BLOCK(ctx, 0x800342B4, 6) {
        REACTION_TRY(lw_at(ctx, V0, S2, R_STRENGTH_LIMIT));
        REACTION_TRY(lw_at(ctx, V1, S2, R_MOTION_X));
        steps(ctx, 1);
        op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800342F4, 0x800342CC);
    }
    PSX_RESUME(0x800342CC)
    PSX_BLOCK(ctx, 0x800342CC, 3) {
        op(ctx, mask(V1), V1, FACING_NEGATIVE);
        branch_nop(ctx, mask(T2, V1));
        PSX_BRANCH(ctx, reg(ctx, T2) != FACING_NEGATIVE, 0x80034324, 0x800342D8);
    }
    PSX_RESUME(0x800342D8)
    PSX_BLOCK(ctx, 0x800342D8, 7) {
        REACTION_TRY(lw_at(ctx, V0, S2, R_MOTION_X));
        REACTION_TRY(lw_at(ctx, V1, S2, R_STRENGTH_LIMIT));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, 0 - reg(ctx, V1));
        op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034324, 0x800342F4);
    }
    PSX_RESUME(0x800342F4)
    PSX_BLOCK(ctx, 0x800342F4, 6) {
        lb(ctx, V0, S2, R_STRENGTH_MIN, false);
        REACTION_TRY(lh_at(ctx, V1, S0, ENTRY_STRENGTH, true));
        steps(ctx, 1);
        op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034324, 0x8003430C);
    }
    PSX_RESUME(0x8003430C)
    PSX_BLOCK(ctx, 0x8003430C, 6) {
        op(ctx, mask(FP), FP, 1);
        text_args(ctx, TEXT_STRENGTH, 0x10);
        PSX_CALL(ctx, POPUP_TEXT, 0x80034324);
    // Record resets of the hit side.
    }
    PSX_RESUME(0x80034324)
    PSX_BLOCK(ctx, 0x80034324, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S3), A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_2_SET, 0x8003432C);
    }
    PSX_RESUME(0x8003432C)
    PSX_BLOCK(ctx, 0x8003432C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034338, 0x80034334);
    }
    PSX_RESUME(0x80034334)
    PSX_BLOCK(ctx, 0x80034334, 1) {
        REACTION_TRY(sh_at(ctx, ZERO, S2, R_HALF_110));
        PSX_GOTO(ctx, 0x80034338);
    }
    PSX_RESUME(0x80034338)
    PSX_BLOCK(ctx, 0x80034338, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, CLEAR_MOTION_WORDS, 0x80034340);
    }
    PSX_RESUME(0x80034340)
    PSX_BLOCK(ctx, 0x80034340, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_100_SET, 0x80034348);
    }
    PSX_RESUME(0x80034348)
    PSX_BLOCK(ctx, 0x80034348, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034358, 0x80034350);
    }
    PSX_RESUME(0x80034350)
    PSX_BLOCK(ctx, 0x80034350, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, MOTION_END, 0x80034358);
    }
    PSX_RESUME(0x80034358)
    PSX_BLOCK(ctx, 0x80034358, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, MASK_STATE, 0x80034360);
    }
    PSX_RESUME(0x80034360)
    PSX_BLOCK(ctx, 0x80034360, 3) {
        cond_args(ctx, 0x14);
        PSX_CALL(ctx, CONDITION, 0x8003436C);
    // +0x2BF := (condition 0x14 != 1); the accumulator unless strength or condition 0xB.
    }
    PSX_RESUME(0x8003436C)
    PSX_BLOCK(ctx, 0x8003436C, 6) {
        op(ctx, mask(V0), V0, reg(ctx, V0) ^ 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) != 0 ? 1 : 0);
        sb_at(ctx, V0, S2, R_BYTE_2BF);
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(FP, V1));
        PSX_BRANCH(ctx, reg(ctx, FP) == 1, 0x800343A8, 0x80034384);
    }
    PSX_RESUME(0x80034384)
    PSX_BLOCK(ctx, 0x80034384, 3) {
        cond_args(ctx, 0xB);
        PSX_CALL(ctx, CONDITION, 0x80034390);
    }
    PSX_RESUME(0x80034390)
    PSX_BLOCK(ctx, 0x80034390, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800343A8, 0x80034398);
    }
    PSX_RESUME(0x80034398)
    PSX_BLOCK(ctx, 0x80034398, 4) {
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        op(ctx, mask(A1, S2), A1, reg(ctx, S2));
        steps(ctx, 1);
        op(ctx, mask(A2, S5), A2, reg(ctx, S5));
        PSX_CALL(ctx, ACCUMULATOR, 0x800343A8);
    // Life loss only while the round timer runs.
    }
    PSX_RESUME(0x800343A8)
    PSX_BLOCK(ctx, 0x800343A8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMER_LEFT, 0x800343B0);
    }
    PSX_RESUME(0x800343B0)
    PSX_BLOCK(ctx, 0x800343B0, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800343D0, 0x800343B8);
    }
    PSX_RESUME(0x800343B8)
    PSX_BLOCK(ctx, 0x800343B8, 5) {
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        op(ctx, mask(A1, S6), A1, reg(ctx, S6));
        REACTION_TRY(lw_at(ctx, A3, SP, COND_4));
        steps(ctx, 1);
        op(ctx, mask(A2, S7), A2, reg(ctx, S7));
        PSX_CALL_NATIVE(ctx, LIFE_LOSS, 0x800343CC, life_loss);
    }
    PSX_RESUME(0x800343CC)
    PSX_BLOCK(ctx, 0x800343CC, 1) {
        REACTION_TRY(sw_at(ctx, V0, SP, AMOUNT));
        PSX_GOTO(ctx, 0x800343D0);
    // Points for the other side; the hit count to its ring.
    }
    PSX_RESUME(0x800343D0)
    PSX_BLOCK(ctx, 0x800343D0, 3) {
        REACTION_TRY(lw_at(ctx, A0, SP, AMOUNT));
        steps(ctx, 2);
        PSX_CALL(ctx, POINTS, 0x800343DC);
    }
    PSX_RESUME(0x800343DC)
    PSX_BLOCK(ctx, 0x800343DC, 11 + OBJECT_ADDRESS_STEPS) {
        REACTION_TRY(lw_at(ctx, V1, S3, R_SCORE));
        steps(ctx, 1);
        op(ctx, mask(V1, V0), V1, reg(ctx, V1) + reg(ctx, V0));
        REACTION_TRY(sw_at(ctx, V1, S3, R_SCORE));
        lb(ctx, A0, S2, R_HITS, false);
        REACTION_TRY(lw_at(ctx, T0, SP, OTHER));
        op(ctx, mask(A0), A0, reg(ctx, A0) + 1);
        op(ctx, mask(A0), A0, reg(ctx, A0) & 0xFF);
        sb_at(ctx, A0, S2, R_HITS);
        object_address(ctx, T1, T0);
        steps(ctx, 1);
        lb(ctx, A1, T1, OBJECT_SIDE, false);
        PSX_CALL(ctx, RING_APPEND, 0x80034420);
    // The slot objects with a mode bit of 0x6A are freed (the slots are not written).
    }
    PSX_RESUME(0x80034420)
    PSX_BLOCK(ctx, 0x80034420, 1) {
        REACTION_TRY(sw_at(ctx, ZERO, SP, SLOT_INDEX));
        PSX_GOTO(ctx, 0x80034424);
    }
    PSX_RESUME(0x80034424)
    PSX_BLOCK(ctx, 0x80034424, 8) {
        REACTION_TRY(lw_at(ctx, V0, SP, SLOT_INDEX));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) << 2);
        op(ctx, mask(V0, S0), V0, reg(ctx, S0) + reg(ctx, V0));
        REACTION_TRY(lw_at(ctx, A0, V0, ENTRY_OBJECT_SLOTS));
        steps(ctx, 1);
        branch_nop(ctx, mask(A0));
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80034460, 0x80034444);
    }
    PSX_RESUME(0x80034444)
    PSX_BLOCK(ctx, 0x80034444, 5) {
        REACTION_TRY(lw_at(ctx, V0, A0, OBJECT_MODE));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & FREED_MODES);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034460, 0x80034458);
    }
    PSX_RESUME(0x80034458)
    PSX_BLOCK(ctx, 0x80034458, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_OBJECT, 0x80034460);
    }
    PSX_RESUME(0x80034460)
    PSX_BLOCK(ctx, 0x80034460, 7) {
        REACTION_TRY(lw_at(ctx, V0, SP, SLOT_INDEX));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        REACTION_TRY(sw_at(ctx, V0, SP, SLOT_INDEX));
        op(ctx, mask(V0), V0, sreg(ctx, V0) < static_cast<int32_t>(ENTRY_SLOT_COUNT) ? 1 : 0);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034424, 0x8003447C);
    // Gauge drain while guarding.
    }
    PSX_RESUME(0x8003447C)
    PSX_BLOCK(ctx, 0x8003447C, 5) {
        lb(ctx, V0, S2, R_GUARD, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 2);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800345A0, 0x80034490);
    }
    PSX_RESUME(0x80034490)
    PSX_BLOCK(ctx, 0x80034490, 2) {
        branch_nop(ctx, mask(S7));
        PSX_BRANCH(ctx, reg(ctx, S7) != 0, 0x800344C0, 0x80034498);
    }
    PSX_RESUME(0x80034498)
    PSX_BLOCK(ctx, 0x80034498, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x800344A4);
    }
    PSX_RESUME(0x800344A4)
    PSX_BLOCK(ctx, 0x800344A4, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800344C0, 0x800344AC);
    }
    PSX_RESUME(0x800344AC)
    PSX_BLOCK(ctx, 0x800344AC, 3) {
        cond_args(ctx, 0x13);
        PSX_CALL(ctx, CONDITION, 0x800344B8);
    }
    PSX_RESUME(0x800344B8)
    PSX_BLOCK(ctx, 0x800344B8, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800344F0, 0x800344C0);
    }
    PSX_RESUME(0x800344C0)
    PSX_BLOCK(ctx, 0x800344C0, 3) {
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 0x3C);
        PSX_CALL(ctx, SIDE_CONDITION, 0x800344CC);
    }
    PSX_RESUME(0x800344CC)
    PSX_BLOCK(ctx, 0x800344CC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800344F0, 0x800344D4);
    }
    PSX_RESUME(0x800344D4)
    PSX_BLOCK(ctx, 0x800344D4, 5) {
        drain_loss_args(ctx);
        PSX_CALL_NATIVE(ctx, LIFE_LOSS, 0x800344E8, life_loss);
    }
    PSX_RESUME(0x800344E8)
    PSX_BLOCK(ctx, 0x800344E8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800345A0);
    // The drain condition again, and condition 0x3C a second time.
    }
    PSX_RESUME(0x800344F0)
    PSX_BLOCK(ctx, 0x800344F0, 2) {
        branch_nop(ctx, mask(S7));
        PSX_BRANCH(ctx, reg(ctx, S7) != 0, 0x80034520, 0x800344F8);
    }
    PSX_RESUME(0x800344F8)
    PSX_BLOCK(ctx, 0x800344F8, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x80034504);
    }
    PSX_RESUME(0x80034504)
    PSX_BLOCK(ctx, 0x80034504, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034520, 0x8003450C);
    }
    PSX_RESUME(0x8003450C)
    PSX_BLOCK(ctx, 0x8003450C, 3) {
        cond_args(ctx, 0x13);
        PSX_CALL(ctx, CONDITION, 0x80034518);
    }
    PSX_RESUME(0x80034518)
    PSX_BLOCK(ctx, 0x80034518, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800345A0, 0x80034520);
    }
    PSX_RESUME(0x80034520)
    PSX_BLOCK(ctx, 0x80034520, 3) {
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 0x3C);
        PSX_CALL(ctx, SIDE_CONDITION, 0x8003452C);
    }
    PSX_RESUME(0x8003452C)
    PSX_BLOCK(ctx, 0x8003452C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800345A0, 0x80034534);
    // m = strength capped at 25: the gauge empties when gauge − m ≤ 0, else loses m >> 1.
    }
    PSX_RESUME(0x80034534)
    PSX_BLOCK(ctx, 0x80034534, 5) {
        REACTION_TRY(lh_at(ctx, V0, S0, ENTRY_STRENGTH, true));
        steps(ctx, 1);
        op(ctx, mask(V1, V0), V1, sreg(ctx, V0) < static_cast<int32_t>(DRAIN_CAP + 1) ? 1 : 0);
        branch_nop(ctx, mask(V1));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003454C, 0x80034548);
    }
    PSX_RESUME(0x80034548)
    PSX_BLOCK(ctx, 0x80034548, 1) {
        op(ctx, mask(V0), V0, DRAIN_CAP);
        PSX_GOTO(ctx, 0x8003454C);
    }
    PSX_RESUME(0x8003454C)
    PSX_BLOCK(ctx, 0x8003454C, 5) {
        REACTION_TRY(lh_at(ctx, V1, S2, R_GAUGE, true));
        steps(ctx, 1);
        op(ctx, mask(T0, V1, V0), T0, reg(ctx, V1) - reg(ctx, V0));
        branch_nop(ctx, mask(T0));
        PSX_BRANCH(ctx, sreg(ctx, T0) > 0, 0x80034580, 0x80034560);
    }
    PSX_RESUME(0x80034560)
    PSX_BLOCK(ctx, 0x80034560, 6) {
        REACTION_TRY(sh_at(ctx, ZERO, S2, R_GAUGE));
        drain_loss_args(ctx);
        PSX_CALL_NATIVE(ctx, LIFE_LOSS, 0x80034578, life_loss);
    }
    PSX_RESUME(0x80034578)
    PSX_BLOCK(ctx, 0x80034578, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800345A0);
    }
    PSX_RESUME(0x80034580)
    PSX_BLOCK(ctx, 0x80034580, 8) {
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 1));
        op(ctx, mask(V1, V0), V1, reg(ctx, V1) - reg(ctx, V0));
        REACTION_TRY(sh_at(ctx, V1, S2, R_GAUGE));
        REACTION_TRY(lw_at(ctx, A1, S4, OBJECT_Y));
        REACTION_TRY(lw_at(ctx, A0, S4, OBJECT_X));
        op(ctx, mask(A1), A1, reg(ctx, A1) - 0x2000);
        steps(ctx, 2);
        PSX_CALL(ctx, SMALL_EFFECT, 0x800345A0);
    // Countdown and +0x13A from the class before its reset; the reset; the motion.
    }
    PSX_RESUME(0x800345A0)
    PSX_BLOCK(ctx, 0x800345A0, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S5), A0, reg(ctx, S5));
        PSX_CALL(ctx, SET_COUNTDOWN, 0x800345A8);
    }
    PSX_RESUME(0x800345A8)
    PSX_BLOCK(ctx, 0x800345A8, 3) {
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        steps(ctx, 1);
        op(ctx, mask(A1, S5), A1, reg(ctx, S5));
        PSX_CALL(ctx, SET_RECORD_COUNTDOWN, 0x800345B4);
    }
    PSX_RESUME(0x800345B4)
    PSX_BLOCK(ctx, 0x800345B4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_2_SET, 0x800345BC);
    }
    PSX_RESUME(0x800345BC)
    PSX_BLOCK(ctx, 0x800345BC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800345D8, 0x800345C4);
    }
    PSX_RESUME(0x800345C4)
    PSX_BLOCK(ctx, 0x800345C4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S3), A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_1_NOT_8, 0x800345CC);
    }
    PSX_RESUME(0x800345CC)
    PSX_BLOCK(ctx, 0x800345CC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800345D8, 0x800345D4);
    }
    PSX_RESUME(0x800345D4)
    PSX_BLOCK(ctx, 0x800345D4, 1) {
        op(ctx, mask(S5), S5, 0);
        PSX_GOTO(ctx, 0x800345D8);
    }
    PSX_RESUME(0x800345D8)
    PSX_BLOCK(ctx, 0x800345D8, 5) {
        lb(ctx, V0, S0, ENTRY_DIRECTION, false);
        op(ctx, mask(A1), A1, FACING_NEGATIVE);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 1);
        step(ctx, mask(V0));
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800345F0, 0x800345EC);
    }
    PSX_RESUME(0x800345EC)
    PSX_BLOCK(ctx, 0x800345EC, 1) {
        op(ctx, mask(A1), A1, FACING_POSITIVE);
        PSX_GOTO(ctx, 0x800345F0);
    }
    PSX_RESUME(0x800345F0)
    PSX_BLOCK(ctx, 0x800345F0, 2) {
        steps(ctx, 1);
        op(ctx, mask(A2, S5), A2, reg(ctx, S5));
        PSX_CALL(ctx, REACTION_MOTION, 0x800345F8);
    // Strength exit: code 0x14, countdown 20, the burst, +0x2BF := 1.
    }
    PSX_RESUME(0x800345F8)
    PSX_BLOCK(ctx, 0x800345F8, 3) {
        op(ctx, mask(V0), V0, 1);
        branch_nop(ctx, mask(FP, V0));
        PSX_BRANCH(ctx, reg(ctx, FP) != 1, 0x80034638, 0x80034604);
    }
    PSX_RESUME(0x80034604)
    PSX_BLOCK(ctx, 0x80034604, 4) {
        REACTION_TRY(store_code(ctx, 0x14));
        steps(ctx, 1);
        op(ctx, mask(A0), A0, 0x14);
        PSX_CALL(ctx, SET_COUNTDOWN, 0x80034614);
    }
    PSX_RESUME(0x80034614)
    PSX_BLOCK(ctx, 0x80034614, 5) {
        REACTION_TRY(contact_args(ctx));
        PSX_CALL(ctx, BURST, 0x80034628);
    }
    PSX_RESUME(0x80034628)
    PSX_BLOCK(ctx, 0x80034628, 4) {
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, V0, S2, R_BYTE_2BF);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034C84);
    // The parameter copy on condition 0xA or 5.
    }
    PSX_RESUME(0x80034638)
    PSX_BLOCK(ctx, 0x80034638, 3) {
        cond_args(ctx, 0xA);
        PSX_CALL(ctx, CONDITION, 0x80034644);
    }
    PSX_RESUME(0x80034644)
    PSX_BLOCK(ctx, 0x80034644, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034660, 0x8003464C);
    }
    PSX_RESUME(0x8003464C)
    PSX_BLOCK(ctx, 0x8003464C, 3) {
        cond_args(ctx, 5);
        PSX_CALL(ctx, CONDITION, 0x80034658);
    }
    PSX_RESUME(0x80034658)
    PSX_BLOCK(ctx, 0x80034658, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800346E4, 0x80034660);
    }
    PSX_RESUME(0x80034660)
    PSX_BLOCK(ctx, 0x80034660, 22) {
        REACTION_TRY(lw_at(ctx, A0, SP, OTHER));
        steps(ctx, 1);
        entry_address(ctx);
        REACTION_TRY(lw_at(ctx, T1, V0, ENTRY_OUTGOING + 12));
        REACTION_TRY(lw_at(ctx, T2, V0, ENTRY_OUTGOING + 16));
        REACTION_TRY(sw_at(ctx, T1, SP, ARG_5));
        REACTION_TRY(sw_at(ctx, T2, SP, ARG_6));
        REACTION_TRY(lw_at(ctx, A1, V0, ENTRY_OUTGOING));
        REACTION_TRY(lw_at(ctx, A2, V0, ENTRY_OUTGOING + 4));
        REACTION_TRY(lw_at(ctx, A3, V0, ENTRY_OUTGOING + 8));
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_INCOMING_SET, 0x800346B8, set_incoming_set);
    }
    PSX_RESUME(0x800346B8)
    PSX_BLOCK(ctx, 0x800346B8, 11) {
        REACTION_TRY(lw_at(ctx, V0, S0, ENTRY_INCOMING));
        REACTION_TRY(lw_at(ctx, V1, S0, ENTRY_INCOMING + 4));
        REACTION_TRY(sw_at(ctx, V0, S2, 0x84));
        REACTION_TRY(lw_at(ctx, V0, S0, ENTRY_INCOMING + 8));
        REACTION_TRY(sw_at(ctx, V1, S2, 0x7C));
        lb(ctx, V1, S0, ENTRY_INCOMING + 12, false);
        REACTION_TRY(sw_at(ctx, V0, S2, 0x80));
        REACTION_TRY(lh_at(ctx, V0, S0, ENTRY_INCOMING + 16, false));
        sb_at(ctx, V1, S2, 0x28D);
        REACTION_TRY(sh_at(ctx, ZERO, S2, 0x12));
        REACTION_TRY(sh_at(ctx, V0, S2, 0x2B4));
        PSX_GOTO(ctx, 0x800346E4);
    // Reaction code: the state of R (s6), first that holds.
    }
    PSX_RESUME(0x800346E4)
    PSX_BLOCK(ctx, 0x800346E4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, STATE_1_TEST, 0x800346EC);
    }
    PSX_RESUME(0x800346EC)
    PSX_BLOCK(ctx, 0x800346EC, 2) {
        step(ctx, mask(V0));
        op(ctx, mask(S6), S6, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003472C, 0x800346F4);
    }
    PSX_RESUME(0x800346F4)
    PSX_BLOCK(ctx, 0x800346F4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, STATE_2_TEST, 0x800346FC);
    }
    PSX_RESUME(0x800346FC)
    PSX_BLOCK(ctx, 0x800346FC, 2) {
        step(ctx, mask(V0));
        op(ctx, mask(S6), S6, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003472C, 0x80034704);
    }
    PSX_RESUME(0x80034704)
    PSX_BLOCK(ctx, 0x80034704, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_1_NOT_8, 0x8003470C);
    }
    PSX_RESUME(0x8003470C)
    PSX_BLOCK(ctx, 0x8003470C, 2) {
        step(ctx, mask(V0));
        op(ctx, mask(S6), S6, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800348A0, 0x80034714);
    }
    PSX_RESUME(0x80034714)
    PSX_BLOCK(ctx, 0x80034714, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_8_SET, 0x8003471C);
    }
    PSX_RESUME(0x8003471C)
    PSX_BLOCK(ctx, 0x8003471C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034940, 0x80034724);
    }
    PSX_RESUME(0x80034724)
    PSX_BLOCK(ctx, 0x80034724, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    // States 1 and 2.
    }
    PSX_RESUME(0x8003472C)
    PSX_BLOCK(ctx, 0x8003472C, 5) {
        lb(ctx, V0, S2, R_GUARD, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 2);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034A10, 0x80034740);
    }
    PSX_RESUME(0x80034740)
    PSX_BLOCK(ctx, 0x80034740, 3) {
        cond_args(ctx, 0xB);
        PSX_CALL(ctx, CONDITION, 0x8003474C);
    }
    PSX_RESUME(0x8003474C)
    PSX_BLOCK(ctx, 0x8003474C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034780, 0x80034754);
    }
    PSX_RESUME(0x80034754)
    PSX_BLOCK(ctx, 0x80034754, 9) {
        REACTION_TRY(store_code(ctx, 0x14));
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, V0, S2, R_BYTE_2BF);
        REACTION_TRY(contact_args(ctx));
        PSX_CALL(ctx, BURST, 0x80034778);
    }
    PSX_RESUME(0x80034778)
    PSX_BLOCK(ctx, 0x80034778, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034780)
    PSX_BLOCK(ctx, 0x80034780, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, CLASS_OF_22, 0x80034788);
    }
    PSX_RESUME(0x80034788)
    PSX_BLOCK(ctx, 0x80034788, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x800347A8, 0x80034794);
    }
    PSX_RESUME(0x80034794)
    PSX_BLOCK(ctx, 0x80034794, 5) {
        REACTION_TRY(store_code(ctx, 0x16));
        op(ctx, mask(V0), V0, 4);
        steps(ctx, 1);
        sb_at(ctx, V0, S2, R_CLASS_BYTE);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x800347A8)
    PSX_BLOCK(ctx, 0x800347A8, 3) {
        cond_args(ctx, 9);
        PSX_CALL(ctx, CONDITION, 0x800347B4);
    }
    PSX_RESUME(0x800347B4)
    PSX_BLOCK(ctx, 0x800347B4, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034834, 0x800347BC);
    }
    PSX_RESUME(0x800347BC)
    PSX_BLOCK(ctx, 0x800347BC, 3) {
        op(ctx, mask(V1), V1, 2);
        branch_nop(ctx, mask(S6, V1));
        PSX_BRANCH(ctx, reg(ctx, S6) == 2, 0x80034818, 0x800347C8);
    }
    PSX_RESUME(0x800347C8)
    PSX_BLOCK(ctx, 0x800347C8, 3) {
        op(ctx, mask(A0, S4), A0, reg(ctx, S4));
        steps(ctx, 1);
        REACTION_TRY(lh_at(ctx, A1, S0, ENTRY_POINT_Y, true));
        PSX_CALL(ctx, HEIGHT_TEST, 0x800347D4);
    }
    PSX_RESUME(0x800347D4)
    PSX_BLOCK(ctx, 0x800347D4, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x800347FC, 0x800347E0);
    }
    PSX_RESUME(0x800347E0)
    PSX_BLOCK(ctx, 0x800347E0, 7) {
        class_code(ctx, 0);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    }
    PSX_RESUME(0x800347FC)
    PSX_BLOCK(ctx, 0x800347FC, 7) {
        class_code(ctx, 3);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    }
    PSX_RESUME(0x80034818)
    PSX_BLOCK(ctx, 0x80034818, 7) {
        class_code(ctx, 6);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    // Rows 5-7, states 1 to 3.
    }
    PSX_RESUME(0x80034834)
    PSX_BLOCK(ctx, 0x80034834, 3) {
        cond_args(ctx, 5);
        PSX_CALL(ctx, CONDITION, 0x80034840);
    }
    PSX_RESUME(0x80034840)
    PSX_BLOCK(ctx, 0x80034840, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034854, 0x80034848);
    }
    PSX_RESUME(0x80034848)
    PSX_BLOCK(ctx, 0x80034848, 3) {
        op(ctx, mask(V0), V0, 0x15);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034B70);
    }
    PSX_RESUME(0x80034854)
    PSX_BLOCK(ctx, 0x80034854, 3) {
        cond_args(ctx, 0xA);
        PSX_CALL(ctx, CONDITION, 0x80034860);
    }
    PSX_RESUME(0x80034860)
    PSX_BLOCK(ctx, 0x80034860, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034880, 0x80034868);
    }
    PSX_RESUME(0x80034868)
    PSX_BLOCK(ctx, 0x80034868, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x80034874);
    }
    PSX_RESUME(0x80034874)
    PSX_BLOCK(ctx, 0x80034874, 3) {
        op(ctx, mask(V0), V0, reg(ctx, V0) + 0x12);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034B70);
    }
    PSX_RESUME(0x80034880)
    PSX_BLOCK(ctx, 0x80034880, 3) {
        cond_args(ctx, 6);
        PSX_CALL(ctx, CONDITION, 0x8003488C);
    }
    PSX_RESUME(0x8003488C)
    PSX_BLOCK(ctx, 0x8003488C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034BE8, 0x80034894);
    }
    PSX_RESUME(0x80034894)
    PSX_BLOCK(ctx, 0x80034894, 3) {
        op(ctx, mask(V0), V0, 0x17);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034BE8);
    // State 3: no condition 0xB row.
    }
    PSX_RESUME(0x800348A0)
    PSX_BLOCK(ctx, 0x800348A0, 5) {
        lb(ctx, V0, S2, R_GUARD, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 2);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034AA4, 0x800348B4);
    }
    PSX_RESUME(0x800348B4)
    PSX_BLOCK(ctx, 0x800348B4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, CLASS_OF_22, 0x800348BC);
    }
    PSX_RESUME(0x800348BC)
    PSX_BLOCK(ctx, 0x800348BC, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x800348DC, 0x800348C8);
    }
    PSX_RESUME(0x800348C8)
    PSX_BLOCK(ctx, 0x800348C8, 5) {
        REACTION_TRY(store_code(ctx, 0x16));
        op(ctx, mask(V0), V0, 4);
        steps(ctx, 1);
        sb_at(ctx, V0, S2, R_CLASS_BYTE);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x800348DC)
    PSX_BLOCK(ctx, 0x800348DC, 3) {
        cond_args(ctx, 9);
        PSX_CALL(ctx, CONDITION, 0x800348E8);
    }
    PSX_RESUME(0x800348E8)
    PSX_BLOCK(ctx, 0x800348E8, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034834, 0x800348F0);
    }
    PSX_RESUME(0x800348F0)
    PSX_BLOCK(ctx, 0x800348F0, 3) {
        op(ctx, mask(A0, S4), A0, reg(ctx, S4));
        steps(ctx, 1);
        REACTION_TRY(lh_at(ctx, A1, S0, ENTRY_POINT_Y, true));
        PSX_CALL(ctx, HEIGHT_TEST, 0x800348FC);
    }
    PSX_RESUME(0x800348FC)
    PSX_BLOCK(ctx, 0x800348FC, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80034924, 0x80034908);
    }
    PSX_RESUME(0x80034908)
    PSX_BLOCK(ctx, 0x80034908, 7) {
        class_code(ctx, 9);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    }
    PSX_RESUME(0x80034924)
    PSX_BLOCK(ctx, 0x80034924, 7) {
        class_code(ctx, 0xC);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    // State 4: no guard row.
    }
    PSX_RESUME(0x80034940)
    PSX_BLOCK(ctx, 0x80034940, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, CLASS_OF_22, 0x80034948);
    }
    PSX_RESUME(0x80034948)
    PSX_BLOCK(ctx, 0x80034948, 3) {
        op(ctx, mask(V1), V1, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80034968, 0x80034954);
    }
    PSX_RESUME(0x80034954)
    PSX_BLOCK(ctx, 0x80034954, 5) {
        REACTION_TRY(store_code(ctx, 0x16));
        op(ctx, mask(V0), V0, 4);
        steps(ctx, 1);
        sb_at(ctx, V0, S2, R_CLASS_BYTE);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034968)
    PSX_BLOCK(ctx, 0x80034968, 3) {
        cond_args(ctx, 9);
        PSX_CALL(ctx, CONDITION, 0x80034974);
    }
    PSX_RESUME(0x80034974)
    PSX_BLOCK(ctx, 0x80034974, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800349C4, 0x8003497C);
    }
    PSX_RESUME(0x8003497C)
    PSX_BLOCK(ctx, 0x8003497C, 3) {
        cond_args(ctx, 5);
        PSX_CALL(ctx, CONDITION, 0x80034988);
    }
    PSX_RESUME(0x80034988)
    PSX_BLOCK(ctx, 0x80034988, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800349A8, 0x80034990);
    }
    PSX_RESUME(0x80034990)
    PSX_BLOCK(ctx, 0x80034990, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x8003499C);
    }
    PSX_RESUME(0x8003499C)
    PSX_BLOCK(ctx, 0x8003499C, 3) {
        op(ctx, mask(V0), V0, reg(ctx, V0) + 0x12);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    }
    PSX_RESUME(0x800349A8)
    PSX_BLOCK(ctx, 0x800349A8, 7) {
        class_code(ctx, 0xF);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x800349C4)
    PSX_BLOCK(ctx, 0x800349C4, 3) {
        cond_args(ctx, 0xA);
        PSX_CALL(ctx, CONDITION, 0x800349D0);
    }
    PSX_RESUME(0x800349D0)
    PSX_BLOCK(ctx, 0x800349D0, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800349F0, 0x800349D8);
    }
    PSX_RESUME(0x800349D8)
    PSX_BLOCK(ctx, 0x800349D8, 3) {
        cond_args(ctx, 4);
        PSX_CALL(ctx, CONDITION, 0x800349E4);
    }
    PSX_RESUME(0x800349E4)
    PSX_BLOCK(ctx, 0x800349E4, 3) {
        op(ctx, mask(V0), V0, reg(ctx, V0) + 0x12);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034AF8);
    }
    PSX_RESUME(0x800349F0)
    PSX_BLOCK(ctx, 0x800349F0, 3) {
        cond_args(ctx, 5);
        PSX_CALL(ctx, CONDITION, 0x800349FC);
    }
    PSX_RESUME(0x800349FC)
    PSX_BLOCK(ctx, 0x800349FC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034BE8, 0x80034A04);
    }
    PSX_RESUME(0x80034A04)
    PSX_BLOCK(ctx, 0x80034A04, 3) {
        op(ctx, mask(V0), V0, 0x15);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034B70);
    // Guard branch G1 (states 1 and 2).
    }
    PSX_RESUME(0x80034A10)
    PSX_BLOCK(ctx, 0x80034A10, INPUT_ADDRESS_STEPS + 5) {
        REACTION_TRY(input_bit_8(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034A48, 0x80034A3C);
    }
    PSX_RESUME(0x80034A3C)
    PSX_BLOCK(ctx, 0x80034A3C, 3) {
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 1);
        PSX_CALL(ctx, GAUGE_ADD, 0x80034A48);
    }
    PSX_RESUME(0x80034A48)
    PSX_BLOCK(ctx, 0x80034A48, 5) {
        REACTION_TRY(lw_at(ctx, V0, S0, ENTRY_STRIKER));
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        REACTION_TRY(lw_at(ctx, A1, V0, OBJECT_FRAME));
        steps(ctx, 2);
        PSX_CALL(ctx, RECENT_INPUT, 0x80034A5C);
    }
    PSX_RESUME(0x80034A5C)
    PSX_BLOCK(ctx, 0x80034A5C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034A6C, 0x80034A64);
    }
    PSX_RESUME(0x80034A64)
    PSX_BLOCK(ctx, 0x80034A64, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, FREEZE_START, 0x80034A6C);
    }
    PSX_RESUME(0x80034A6C)
    PSX_BLOCK(ctx, 0x80034A6C, 5) {
        lb(ctx, V0, S2, R_GUARD, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 0x40);
        step(ctx, mask(V0));
        op(ctx, mask(V1), V1, 0x1C);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034A88, 0x80034A80);
    }
    PSX_RESUME(0x80034A80)
    PSX_BLOCK(ctx, 0x80034A80, 2) {
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034A88)
    PSX_BLOCK(ctx, 0x80034A88, 7) {
        REACTION_TRY(lw_at(ctx, V0, SP, ATTR));
        op(ctx, mask(V1), V1, 0x1B);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 0x20);
        op(ctx, mask(V0), V0, reg(ctx, V0) != 0 ? 1 : 0);
        op(ctx, mask(V1, V0), V1, reg(ctx, V1) - reg(ctx, V0));
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034BE8);
    // Guard branch G2 (state 3).
    }
    PSX_RESUME(0x80034AA4)
    PSX_BLOCK(ctx, 0x80034AA4, INPUT_ADDRESS_STEPS + 5) {
        REACTION_TRY(input_bit_8(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034ADC, 0x80034AD0);
    }
    PSX_RESUME(0x80034AD0)
    PSX_BLOCK(ctx, 0x80034AD0, 3) {
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 1);
        PSX_CALL(ctx, GAUGE_ADD, 0x80034ADC);
    }
    PSX_RESUME(0x80034ADC)
    PSX_BLOCK(ctx, 0x80034ADC, 7) {
        REACTION_TRY(lw_at(ctx, V0, SP, ATTR));
        op(ctx, mask(V1), V1, 0x1E);
        op(ctx, mask(V0), V0, reg(ctx, V0) & 0x20);
        op(ctx, mask(V0), V0, reg(ctx, V0) != 0 ? 1 : 0);
        op(ctx, mask(V1, V0), V1, reg(ctx, V1) - reg(ctx, V0));
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, S0, ENTRY_REACTION));
        PSX_GOTO(ctx, 0x80034BE8);
    // Sparks R (random speeds).
    }
    PSX_RESUME(0x80034AF8)
    PSX_BLOCK(ctx, 0x80034AF8, 3) {
        cond_args(ctx, 0xF);
        PSX_CALL(ctx, CONDITION, 0x80034B04);
    }
    PSX_RESUME(0x80034B04)
    PSX_BLOCK(ctx, 0x80034B04, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034B30, 0x80034B0C);
    }
    PSX_RESUME(0x80034B0C)
    PSX_BLOCK(ctx, 0x80034B0C, 7) {
        REACTION_TRY(spark_tail(ctx, 0x8000, 2));
        PSX_CALL(ctx, SPARKS_RED_RANDOM, 0x80034B28);
    }
    PSX_RESUME(0x80034B28)
    PSX_BLOCK(ctx, 0x80034B28, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034B30)
    PSX_BLOCK(ctx, 0x80034B30, 3) {
        cond_args(ctx, 0x10);
        PSX_CALL(ctx, CONDITION, 0x80034B3C);
    }
    PSX_RESUME(0x80034B3C)
    PSX_BLOCK(ctx, 0x80034B3C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034B68, 0x80034B44);
    }
    PSX_RESUME(0x80034B44)
    PSX_BLOCK(ctx, 0x80034B44, 7) {
        REACTION_TRY(spark_tail(ctx, 0x4000, 1));
        PSX_CALL(ctx, SPARKS_BLUE_RANDOM, 0x80034B60);
    }
    PSX_RESUME(0x80034B60)
    PSX_BLOCK(ctx, 0x80034B60, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034B68)
    PSX_BLOCK(ctx, 0x80034B68, 2) {
        steps(ctx, 1);
        sb_at(ctx, ZERO, S2, R_SPARK);
        PSX_GOTO(ctx, 0x80034BE8);
    // Sparks F (fixed speeds).
    }
    PSX_RESUME(0x80034B70)
    PSX_BLOCK(ctx, 0x80034B70, 3) {
        cond_args(ctx, 0xF);
        PSX_CALL(ctx, CONDITION, 0x80034B7C);
    }
    PSX_RESUME(0x80034B7C)
    PSX_BLOCK(ctx, 0x80034B7C, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034BA8, 0x80034B84);
    }
    PSX_RESUME(0x80034B84)
    PSX_BLOCK(ctx, 0x80034B84, 7) {
        REACTION_TRY(spark_tail(ctx, 0x8000, 2));
        PSX_CALL(ctx, SPARKS_RED_FIXED, 0x80034BA0);
    }
    PSX_RESUME(0x80034BA0)
    PSX_BLOCK(ctx, 0x80034BA0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034BA8)
    PSX_BLOCK(ctx, 0x80034BA8, 3) {
        cond_args(ctx, 0x10);
        PSX_CALL(ctx, CONDITION, 0x80034BB4);
    }
    PSX_RESUME(0x80034BB4)
    PSX_BLOCK(ctx, 0x80034BB4, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034BE0, 0x80034BBC);
    }
    PSX_RESUME(0x80034BBC)
    PSX_BLOCK(ctx, 0x80034BBC, 7) {
        REACTION_TRY(spark_tail(ctx, 0x4000, 1));
        PSX_CALL(ctx, SPARKS_BLUE_FIXED, 0x80034BD8);
    }
    PSX_RESUME(0x80034BD8)
    PSX_BLOCK(ctx, 0x80034BD8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80034BE8);
    }
    PSX_RESUME(0x80034BE0)
    PSX_BLOCK(ctx, 0x80034BE0, 2) {
        steps(ctx, 1);
        sb_at(ctx, ZERO, S2, R_SPARK);
        PSX_GOTO(ctx, 0x80034BE8);
    // Round-loss check: life at or below 0 and flag 0x10 clear.
    }
    PSX_RESUME(0x80034BE8)
    PSX_BLOCK(ctx, 0x80034BE8, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, SIDE_DOWN, 0x80034BF0);
    }
    PSX_RESUME(0x80034BF0)
    PSX_BLOCK(ctx, 0x80034BF0, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80034C84, 0x80034BF8);
    }
    PSX_RESUME(0x80034BF8)
    PSX_BLOCK(ctx, 0x80034BF8, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_10_SET, 0x80034C00);
    }
    PSX_RESUME(0x80034C00)
    PSX_BLOCK(ctx, 0x80034C00, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80034C84, 0x80034C08);
    // Round-loss sequence.
    }
    PSX_RESUME(0x80034C08)
    PSX_BLOCK(ctx, 0x80034C08, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S2), A0, reg(ctx, S2));
        PSX_CALL(ctx, DOWN_RESET, 0x80034C10);
    }
    PSX_RESUME(0x80034C10)
    PSX_BLOCK(ctx, 0x80034C10, 3) {
        op(ctx, mask(A0), A0, 30);
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 3);
        PSX_CALL_NATIVE(ctx, START_SLOW_DOWN, 0x80034C1C, start_slow_down);
    }
    PSX_RESUME(0x80034C1C)
    PSX_BLOCK(ctx, 0x80034C1C, 15) {
        REACTION_TRY(store_code(ctx, 0x12));
        op(ctx, mask(V0), V0, 0x233);
        REACTION_TRY(sw_at(ctx, V0, S2, 0x7C));
        op(ctx, mask(V0), V0, 0x600);
        REACTION_TRY(sw_at(ctx, V0, S2, 0x80));
        op(ctx, mask(V0), V0, 0x5C);
        REACTION_TRY(sw_at(ctx, V0, S2, 0x84));
        sb_at(ctx, ZERO, S2, R_SPARK);
        op(ctx, mask(V0), V0, 2);
        sb_at(ctx, V0, S2, 0x28D);
        sb_at(ctx, ZERO, S2, R_BYTE_2BD);
        sb_at(ctx, ZERO, S3, R_BYTE_2BD);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, 0);
        PSX_CALL(ctx, TIMER_RUN, 0x80034C58);
    }
    PSX_RESUME(0x80034C58)
    PSX_BLOCK(ctx, 0x80034C58, 5 + OBJECT_ADDRESS_STEPS) {
        REACTION_TRY(lw_at(ctx, T0, SP, OTHER));
        steps(ctx, 1);
        object_address(ctx, T1, T0);
        lb(ctx, A0, T1, OBJECT_SIDE, false);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_ROUND_WINNER, 0x80034C84, set_round_winner);
    }
    PSX_RESUME(0x80034C84)
    PSX_BLOCK(ctx, 0x80034C84, 2) {
        steps(ctx, 1);
        op(ctx, mask(V0), V0, 1);
        PSX_GOTO(ctx, 0x80034C90);
    }
    PSX_RESUME(0x80034C8C)
    PSX_BLOCK(ctx, 0x80034C8C, 1) {
        op(ctx, mask(V0), V0, 0);
        PSX_GOTO(ctx, 0x80034C90);
    }
    PSX_RESUME(0x80034C90)
    PSX_BLOCK(ctx, 0x80034C90, 12) {
        REACTION_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction

