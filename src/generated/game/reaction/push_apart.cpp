// The per-frame push-apart of the two side objects: contact mode (both sides' bit 0x1) pushes
// overlapping bodies apart along x to one pixel of space; otherwise each side's contact
// countdown runs (paused in freeze frames) and sets the bit when it runs out.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t PUSH_FRAME = 0x50;
// The two body boxes on the stack: left, top, right, bottom.
constexpr int16_t BOX_A = 0x10, BOX_B = 0x20, BOX_LEFT = 0, BOX_TOP = 4, BOX_RIGHT = 8, BOX_BOTTOM = 12;
constexpr int16_t E0_FLAGS = static_cast<int16_t>(0x800912BA - MATCH_HIGH);
constexpr int16_t E1_FLAGS = static_cast<int16_t>(0x80091366 - MATCH_HIGH);
constexpr uint32_t VIEW_HIGH = 0x80080000;
constexpr int16_t VIEW_FLAGS = static_cast<int16_t>(0x8007D088 - VIEW_HIGH);
constexpr uint32_t BODY_HEIGHT = 0x4000;
constexpr uint32_t VARIANT_NO_FLAGS = 0xAA;
constexpr int16_t RECORD_STATE = 0x14, RECORD_MOTION_X = 0x48, RECORD_CONTACT = 0xFC, RECORD_MOTION_WORD = 0x114,
                  RECORD_EXTENT = 0x38, RECORD_EDGE = 0x126, OBJECT_VARIANT = 0x46;
constexpr uint32_t STATE_HELD = 0x2000, STATE_HELD_MARK = 0x0080, STATE_TURN = 0x8000;
constexpr uint32_t CONTACT_MODE_WORD = 3;
constexpr uint32_t ONE_PIXEL = 0x100;

// lw v0, a(sp); lw v1, b(sp); nop; slt v0, v0, v1; beqz v0, exit; nop
bool box_less(CPUState* ctx, int16_t a, int16_t b)
{
    if (!lw_at(ctx, V0, SP, a) || !lw_at(ctx, V1, SP, b))
        return false;
    steps(ctx, 1);
    op(ctx, mask(V0, V1), V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
    step(ctx, mask(V0));
    steps(ctx, 1);
    return true;
}

// lw v0, 0x14(o); nop (or addiu a0, sp, next box); addiu v1, v0, -0x4000; sw v1, top;
// sw v0, bottom
bool box_height(CPUState* ctx, uint32_t object, int16_t box, int16_t next_box = 0)
{
    if (!lw_at(ctx, V0, object, OBJECT_Y))
        return false;
    if (next_box)
        op(ctx, mask(A0, SP), A0, reg(ctx, SP) + next_box);
    else
        steps(ctx, 1);
    op(ctx, mask(V1, V0), V1, reg(ctx, V0) - BODY_HEIGHT);
    return sw_at(ctx, V1, SP, box + BOX_TOP) && sw_at(ctx, V0, SP, box + BOX_BOTTOM);
}

// lhu v0, 0x14(r); nop; andi v1, v0, 0x2000; beqz v1, skip; nop
bool held_test(CPUState* ctx, uint32_t record)
{
    if (!lh_at(ctx, V0, record, RECORD_STATE, false))
        return false;
    steps(ctx, 1);
    op(ctx, mask(V1, V0), V1, reg(ctx, V0) & STATE_HELD);
    step(ctx, mask(V1));
    steps(ctx, 1);
    return true;
}

// Flag case end: bit 0x8000 of r's +0x14 and bit 0 of the view byte cleared; b place.
bool flag_case(CPUState* ctx, uint32_t record)
{
    if (!lh_at(ctx, V0, record, RECORD_STATE, false))
        return false;
    op(ctx, mask(V1), V1, VIEW_HIGH);
    op(ctx, mask(V0), V0, reg(ctx, V0) & (STATE_TURN - 1));
    if (!sh_at(ctx, V0, record, RECORD_STATE))
        return false;
    lb(ctx, V0, V1, VIEW_FLAGS, false);
    steps(ctx, 1);
    op(ctx, mask(V0), V0, reg(ctx, V0) & 0xFE);
    steps(ctx, 1);
    sb_at(ctx, V0, V1, VIEW_FLAGS);
    return true;
}

// Wall case: t = u.x + wA + wB (edge 1) or u.x − (wB + wA) (edge 2) into the other object.
bool wall_place(CPUState* ctx, uint32_t from, uint32_t to, bool edge_1)
{
    if (!lw_at(ctx, V0, from, OBJECT_X))
        return false;
    if (edge_1) {
        op(ctx, mask(V0, T0), V0, reg(ctx, V0) + reg(ctx, T0));
        op(ctx, mask(V0, T1), V0, reg(ctx, V0) + reg(ctx, T1));
    } else {
        op(ctx, mask(V1, T0, T1), V1, reg(ctx, T1) + reg(ctx, T0));
        op(ctx, mask(V0, V1), V0, reg(ctx, V0) - reg(ctx, V1));
    }
    steps(ctx, 1);
    return sw_at(ctx, V0, to, OBJECT_X);
}

} // namespace

// s0/s1 = side records 0 and 1, s2/s3 = side objects 0 and 1, s4 = the mover, s5 = the variant
// flag, then whether object 0 is left of object 1.
//@psx routine game_reaction::push_apart 0x80035D24:0x55C
//@psx game 0x80035D24 game_reaction::push_apart
//@psx game-resume 0x80035D74 game_reaction::push_apart
//@psx game-resume 0x80035D88 game_reaction::push_apart
//@psx game-resume 0x80035D98 game_reaction::push_apart
//@psx game-resume 0x80035DB4 game_reaction::push_apart
//@psx game-resume 0x80035DDC game_reaction::push_apart
//@psx game-resume 0x80035DE4 game_reaction::push_apart
//@psx game-resume 0x80035DF8 game_reaction::push_apart
//@psx game-resume 0x80035E00 game_reaction::push_apart
//@psx game-resume 0x80035E18 game_reaction::push_apart
//@psx game-resume 0x80035E30 game_reaction::push_apart
//@psx game-resume 0x80035E48 game_reaction::push_apart
//@psx game-resume 0x80035E60 game_reaction::push_apart
//@psx game-resume 0x80035EA0 game_reaction::push_apart
//@psx game-resume 0x80035EB0 game_reaction::push_apart
//@psx game-resume 0x80035EB4 game_reaction::push_apart
//@psx game-resume 0x80035EBC game_reaction::push_apart
//@psx game-resume 0x80035EC4 game_reaction::push_apart
//@psx game-resume 0x80035ECC game_reaction::push_apart
//@psx game-resume 0x80035ED4 game_reaction::push_apart
//@psx game-resume 0x80035EDC game_reaction::push_apart
//@psx game-resume 0x80035F00 game_reaction::push_apart
//@psx game-resume 0x80035F08 game_reaction::push_apart
//@psx game-resume 0x80035F10 game_reaction::push_apart
//@psx game-resume 0x80035F18 game_reaction::push_apart
//@psx game-resume 0x80035F20 game_reaction::push_apart
//@psx game-resume 0x80035F28 game_reaction::push_apart
//@psx game-resume 0x80035F4C game_reaction::push_apart
//@psx game-resume 0x80035F5C game_reaction::push_apart
//@psx game-resume 0x80035F60 game_reaction::push_apart
//@psx game-resume 0x80035F68 game_reaction::push_apart
//@psx game-resume 0x80035F6C game_reaction::push_apart
//@psx game-resume 0x80035F78 game_reaction::push_apart
//@psx game-resume 0x80035F80 game_reaction::push_apart
//@psx game-resume 0x80035F88 game_reaction::push_apart
//@psx game-resume 0x80035FA8 game_reaction::push_apart
//@psx game-resume 0x80035FBC game_reaction::push_apart
//@psx game-resume 0x80035FC4 game_reaction::push_apart
//@psx game-resume 0x80035FD8 game_reaction::push_apart
//@psx game-resume 0x80035FE8 game_reaction::push_apart
//@psx game-resume 0x80035FFC game_reaction::push_apart
//@psx game-resume 0x80036004 game_reaction::push_apart
//@psx game-resume 0x80036018 game_reaction::push_apart
//@psx game-resume 0x80036030 game_reaction::push_apart
//@psx game-resume 0x8003603C game_reaction::push_apart
//@psx game-resume 0x80036048 game_reaction::push_apart
//@psx game-resume 0x80036054 game_reaction::push_apart
//@psx game-resume 0x80036058 game_reaction::push_apart
//@psx game-resume 0x80036060 game_reaction::push_apart
//@psx game-resume 0x8003607C game_reaction::push_apart
//@psx game-resume 0x80036094 game_reaction::push_apart
//@psx game-resume 0x800360AC game_reaction::push_apart
//@psx game-resume 0x800360B8 game_reaction::push_apart
//@psx game-resume 0x800360C8 game_reaction::push_apart
//@psx game-resume 0x800360E4 game_reaction::push_apart
//@psx game-resume 0x800360FC game_reaction::push_apart
//@psx game-resume 0x80036104 game_reaction::push_apart
//@psx game-resume 0x80036110 game_reaction::push_apart
//@psx game-resume 0x8003611C game_reaction::push_apart
//@psx game-resume 0x80036128 game_reaction::push_apart
//@psx game-resume 0x80036134 game_reaction::push_apart
//@psx game-resume 0x80036144 game_reaction::push_apart
//@psx game-resume 0x8003614C game_reaction::push_apart
//@psx game-resume 0x80036158 game_reaction::push_apart
//@psx game-resume 0x80036164 game_reaction::push_apart
//@psx game-resume 0x80036170 game_reaction::push_apart
//@psx game-resume 0x8003617C game_reaction::push_apart
//@psx game-resume 0x80036188 game_reaction::push_apart
//@psx game-resume 0x80036198 game_reaction::push_apart
//@psx game-resume 0x800361A0 game_reaction::push_apart
//@psx game-resume 0x800361A8 game_reaction::push_apart
//@psx game-resume 0x800361B4 game_reaction::push_apart
//@psx game-resume 0x800361C4 game_reaction::push_apart
//@psx game-resume 0x800361CC game_reaction::push_apart
//@psx game-resume 0x800361D4 game_reaction::push_apart
//@psx game-resume 0x800361E4 game_reaction::push_apart
//@psx game-resume 0x800361F4 game_reaction::push_apart
//@psx game-resume 0x80036208 game_reaction::push_apart
//@psx game-resume 0x80036218 game_reaction::push_apart
//@psx game-resume 0x80036220 game_reaction::push_apart
//@psx game-resume 0x80036228 game_reaction::push_apart
//@psx game-resume 0x80036238 game_reaction::push_apart
//@psx game-resume 0x80036248 game_reaction::push_apart
//@psx game-resume 0x8003625C game_reaction::push_apart
void push_apart(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PUSH_APART)
    PSX_BLOCK(ctx, 0x80035D24, 20) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - PUSH_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x30, {S0, S1, S2, S3, S4, S5, RA}));
        op(ctx, mask(S0), S0, (SIDE_RECORDS + 0x8000) & 0xFFFF0000);
        op(ctx, mask(S0), S0, SIDE_RECORDS);
        op(ctx, mask(S1, S0), S1, reg(ctx, S0) + SIDE_RECORD_SIZE);
        op(ctx, mask(S2), S2, MATCH_HIGH);
        op(ctx, mask(S2), S2, OBJECTS);
        op(ctx, mask(S3, S2), S3, reg(ctx, S2) + OBJECT_SIZE);
        op(ctx, mask(V1), V1, MATCH_HIGH);
        REACTION_TRY(lh_at(ctx, V0, V1, E0_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & FLAG_CONTACT);
        step(ctx, mask(V0));
        op(ctx, mask(S4), S4, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800361B4, 0x80035D74);
    }
    PSX_RESUME(0x80035D74)
    PSX_BLOCK(ctx, 0x80035D74, 5) {
        REACTION_TRY(lh_at(ctx, V0, V1, E1_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & FLAG_CONTACT);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800361B4, 0x80035D88);
    // Contact mode: the two body boxes.
    }
    PSX_RESUME(0x80035D88)
    PSX_BLOCK(ctx, 0x80035D88, 4) {
        sb_at(ctx, ZERO, GP, GP_MATCH_FLAG);
        op(ctx, mask(A0, SP), A0, reg(ctx, SP) + BOX_A);
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 0);
        PSX_CALL_NATIVE(ctx, BODY_EXTENT, 0x80035D98, body_extent);
    }
    PSX_RESUME(0x80035D98)
    PSX_BLOCK(ctx, 0x80035D98, 7) {
        REACTION_TRY(box_height(ctx, S2, BOX_A, BOX_B));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 1);
        PSX_CALL_NATIVE(ctx, BODY_EXTENT, 0x80035DB4, body_extent);
    }
    PSX_RESUME(0x80035DB4)
    PSX_BLOCK(ctx, 0x80035DB4, 10) {
        REACTION_TRY(box_height(ctx, S3, BOX_B));
        REACTION_TRY(held_test(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80035DE4, 0x80035DDC);
    }
    PSX_RESUME(0x80035DDC)
    PSX_BLOCK(ctx, 0x80035DDC, 2) {
        op(ctx, mask(V0), V0, reg(ctx, V0) | STATE_HELD_MARK);
        REACTION_TRY(sh_at(ctx, V0, S0, RECORD_STATE));
        PSX_GOTO(ctx, 0x80035DE4);
    }
    PSX_RESUME(0x80035DE4)
    PSX_BLOCK(ctx, 0x80035DE4, 5) {
        REACTION_TRY(held_test(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80035E00, 0x80035DF8);
    }
    PSX_RESUME(0x80035DF8)
    PSX_BLOCK(ctx, 0x80035DF8, 2) {
        op(ctx, mask(V0), V0, reg(ctx, V0) | STATE_HELD_MARK);
        REACTION_TRY(sh_at(ctx, V0, S1, RECORD_STATE));
        PSX_GOTO(ctx, 0x80035E00);
    // Overlap, strict, in this order.
    }
    PSX_RESUME(0x80035E00)
    PSX_BLOCK(ctx, 0x80035E00, 6) {
        REACTION_TRY(box_less(ctx, BOX_A + BOX_LEFT, BOX_B + BOX_RIGHT));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003625C, 0x80035E18);
    }
    PSX_RESUME(0x80035E18)
    PSX_BLOCK(ctx, 0x80035E18, 6) {
        REACTION_TRY(box_less(ctx, BOX_B + BOX_LEFT, BOX_A + BOX_RIGHT));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003625C, 0x80035E30);
    }
    PSX_RESUME(0x80035E30)
    PSX_BLOCK(ctx, 0x80035E30, 6) {
        REACTION_TRY(box_less(ctx, BOX_A + BOX_TOP, BOX_B + BOX_BOTTOM));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003625C, 0x80035E48);
    }
    PSX_RESUME(0x80035E48)
    PSX_BLOCK(ctx, 0x80035E48, 6) {
        REACTION_TRY(box_less(ctx, BOX_B + BOX_TOP, BOX_A + BOX_BOTTOM));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003625C, 0x80035E60);
    // Contact: the contact byte, both records' contact words; the variant flag.
    }
    PSX_RESUME(0x80035E60)
    PSX_BLOCK(ctx, 0x80035E60, 16) {
        op(ctx, mask(V0), V0, 1);
        sb_at(ctx, V0, GP, GP_MATCH_FLAG);
        op(ctx, mask(V0), V0, CONTACT_MODE_WORD);
        REACTION_TRY(sw_at(ctx, V0, S0, RECORD_CONTACT));
        REACTION_TRY(sw_at(ctx, V0, S1, RECORD_CONTACT));
        REACTION_TRY(lw_at(ctx, V0, S0, RECORD_MOTION_WORD));
        REACTION_TRY(lw_at(ctx, T0, S1, RECORD_MOTION_WORD));
        op(ctx, mask(V1), V1, 0xFFFFFFFE);
        op(ctx, mask(V0, V1), V0, reg(ctx, V0) & reg(ctx, V1));
        op(ctx, mask(T0, V1), T0, reg(ctx, T0) & reg(ctx, V1));
        REACTION_TRY(sw_at(ctx, V0, S0, RECORD_MOTION_WORD));
        REACTION_TRY(sw_at(ctx, T0, S1, RECORD_MOTION_WORD));
        REACTION_TRY(lh_at(ctx, V0, S2, OBJECT_VARIANT, false));
        op(ctx, mask(V1), V1, VARIANT_NO_FLAGS);
        step(ctx, mask(V0, V1));
        op(ctx, mask(S5), S5, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80035EB4, 0x80035EA0);
    }
    PSX_RESUME(0x80035EA0)
    PSX_BLOCK(ctx, 0x80035EA0, 4) {
        REACTION_TRY(lh_at(ctx, V0, S3, OBJECT_VARIANT, false));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80035EB4, 0x80035EB0);
    }
    PSX_RESUME(0x80035EB0)
    PSX_BLOCK(ctx, 0x80035EB0, 1) {
        op(ctx, mask(S5), S5, 0);
        PSX_GOTO(ctx, 0x80035EB4);
    // Flag case 1: side 0's test, side 1's test, no variant 0xAA.
    }
    PSX_RESUME(0x80035EB4)
    PSX_BLOCK(ctx, 0x80035EB4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, FLAG_1_NOT_8, 0x80035EBC);
    }
    PSX_RESUME(0x80035EBC)
    PSX_BLOCK(ctx, 0x80035EBC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035F00, 0x80035EC4);
    }
    PSX_RESUME(0x80035EC4)
    PSX_BLOCK(ctx, 0x80035EC4, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_2_SET, 0x80035ECC);
    }
    PSX_RESUME(0x80035ECC)
    PSX_BLOCK(ctx, 0x80035ECC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035F00, 0x80035ED4);
    }
    PSX_RESUME(0x80035ED4)
    PSX_BLOCK(ctx, 0x80035ED4, 2) {
        branch_nop(ctx, mask(S5));
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80035F00, 0x80035EDC);
    }
    PSX_RESUME(0x80035EDC)
    PSX_BLOCK(ctx, 0x80035EDC, 9) {
        REACTION_TRY(flag_case(ctx, S0));
        PSX_GOTO(ctx, 0x80036094);
    // Flag case 2: the same, sides swapped (mover still 0).
    }
    PSX_RESUME(0x80035F00)
    PSX_BLOCK(ctx, 0x80035F00, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_1_NOT_8, 0x80035F08);
    }
    PSX_RESUME(0x80035F08)
    PSX_BLOCK(ctx, 0x80035F08, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035F4C, 0x80035F10);
    }
    PSX_RESUME(0x80035F10)
    PSX_BLOCK(ctx, 0x80035F10, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        PSX_CALL(ctx, FLAG_2_SET, 0x80035F18);
    }
    PSX_RESUME(0x80035F18)
    PSX_BLOCK(ctx, 0x80035F18, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035F4C, 0x80035F20);
    }
    PSX_RESUME(0x80035F20)
    PSX_BLOCK(ctx, 0x80035F20, 2) {
        branch_nop(ctx, mask(S5));
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80035F4C, 0x80035F28);
    }
    PSX_RESUME(0x80035F28)
    PSX_BLOCK(ctx, 0x80035F28, 9) {
        REACTION_TRY(flag_case(ctx, S1));
        PSX_GOTO(ctx, 0x80036094);
    // Mover by speed: the faster side moves; equal speeds, the wall case.
    }
    PSX_RESUME(0x80035F4C)
    PSX_BLOCK(ctx, 0x80035F4C, 4) {
        REACTION_TRY(lw_at(ctx, V0, S0, RECORD_MOTION_X));
        REACTION_TRY(lw_at(ctx, V1, S1, RECORD_MOTION_X));
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80035F60, 0x80035F5C);
    }
    PSX_RESUME(0x80035F5C)
    PSX_BLOCK(ctx, 0x80035F5C, 1) {
        op(ctx, mask(V0), V0, 0 - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80035F60);
    }
    PSX_RESUME(0x80035F60)
    PSX_BLOCK(ctx, 0x80035F60, 2) {
        branch_nop(ctx, mask(V1));
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0x80035F6C, 0x80035F68);
    }
    PSX_RESUME(0x80035F68)
    PSX_BLOCK(ctx, 0x80035F68, 1) {
        op(ctx, mask(V1), V1, 0 - reg(ctx, V1));
        PSX_GOTO(ctx, 0x80035F6C);
    }
    PSX_RESUME(0x80035F6C)
    PSX_BLOCK(ctx, 0x80035F6C, 3) {
        op(ctx, mask(T0, V0, V1), T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        step(ctx, mask(T0));
        const bool faster_0 = reg(ctx, T0) != 0;
        op(ctx, mask(T0, V0, V1), T0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, faster_0, 0x80036018, 0x80035F78);
    }
    PSX_RESUME(0x80035F78)
    PSX_BLOCK(ctx, 0x80035F78, 2) {
        branch_nop(ctx, mask(T0));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x80035F88, 0x80035F80);
    }
    PSX_RESUME(0x80035F80)
    PSX_BLOCK(ctx, 0x80035F80, 2) {
        steps(ctx, 1);
        op(ctx, mask(S4), S4, 1);
        PSX_GOTO(ctx, 0x80036018);
    // Wall case: the side at a play-area edge keeps its place, the other is set against it.
    }
    PSX_RESUME(0x80035F88)
    PSX_BLOCK(ctx, 0x80035F88, 8) {
        lb(ctx, T0, S0, RECORD_EXTENT, false);
        lb(ctx, T1, S1, RECORD_EXTENT, false);
        op(ctx, mask(T0), T0, reg(ctx, T0) << 8);
        op(ctx, mask(T1), T1, reg(ctx, T1) << 8);
        lb(ctx, V0, S0, RECORD_EDGE, false);
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(V0, V1));
        op(ctx, mask(V1), V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80035FBC, 0x80035FA8);
    }
    PSX_RESUME(0x80035FA8)
    PSX_BLOCK(ctx, 0x80035FA8, 5) {
        REACTION_TRY(wall_place(ctx, S2, S3, true));
        PSX_GOTO(ctx, 0x8003625C);
    }
    PSX_RESUME(0x80035FBC)
    PSX_BLOCK(ctx, 0x80035FBC, 2) {
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 2, 0x80035FD8, 0x80035FC4);
    }
    PSX_RESUME(0x80035FC4)
    PSX_BLOCK(ctx, 0x80035FC4, 5) {
        REACTION_TRY(wall_place(ctx, S2, S3, false));
        PSX_GOTO(ctx, 0x8003625C);
    }
    PSX_RESUME(0x80035FD8)
    PSX_BLOCK(ctx, 0x80035FD8, 4) {
        lb(ctx, V0, S1, RECORD_EDGE, false);
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(V0, V1));
        op(ctx, mask(V1), V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80035FFC, 0x80035FE8);
    }
    PSX_RESUME(0x80035FE8)
    PSX_BLOCK(ctx, 0x80035FE8, 5) {
        REACTION_TRY(wall_place(ctx, S3, S2, true));
        PSX_GOTO(ctx, 0x8003625C);
    }
    PSX_RESUME(0x80035FFC)
    PSX_BLOCK(ctx, 0x80035FFC, 2) {
        branch_nop(ctx, mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 2, 0x80036018, 0x80036004);
    }
    PSX_RESUME(0x80036004)
    PSX_BLOCK(ctx, 0x80036004, 5) {
        REACTION_TRY(wall_place(ctx, S3, S2, false));
        PSX_GOTO(ctx, 0x8003625C);
    // Half-overlap shift: each object moves by half the overlap (1/256 pixel when it is 1).
    }
    PSX_RESUME(0x80036018)
    PSX_BLOCK(ctx, 0x80036018, 6) {
        REACTION_TRY(lw_at(ctx, V0, SP, BOX_A + BOX_LEFT));
        REACTION_TRY(lw_at(ctx, V1, SP, BOX_B + BOX_LEFT));
        steps(ctx, 1);
        op(ctx, mask(T2, V0, V1), T2, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(T2));
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8003603C, 0x80036030);
    }
    PSX_RESUME(0x80036030)
    PSX_BLOCK(ctx, 0x80036030, 3) {
        REACTION_TRY(lw_at(ctx, T0, SP, BOX_A + BOX_RIGHT));
        steps(ctx, 1);
        op(ctx, mask(T0, V1), T0, reg(ctx, T0) - reg(ctx, V1));
        PSX_GOTO(ctx, 0x80036048);
    }
    PSX_RESUME(0x8003603C)
    PSX_BLOCK(ctx, 0x8003603C, 3) {
        REACTION_TRY(lw_at(ctx, T0, SP, BOX_B + BOX_RIGHT));
        steps(ctx, 1);
        op(ctx, mask(T0, V0), T0, reg(ctx, T0) - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80036048);
    }
    PSX_RESUME(0x80036048)
    PSX_BLOCK(ctx, 0x80036048, 3) {
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(T0, V1));
        op(ctx, mask(T1, V1), T1, reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, T0) == 1, 0x80036058, 0x80036054);
    }
    PSX_RESUME(0x80036054)
    PSX_BLOCK(ctx, 0x80036054, 1) {
        op(ctx, mask(T1, T0), T1, static_cast<uint32_t>(sreg(ctx, T0) >> 1));
        PSX_GOTO(ctx, 0x80036058);
    }
    PSX_RESUME(0x80036058)
    PSX_BLOCK(ctx, 0x80036058, 2) {
        branch_nop(ctx, mask(T2));
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8003607C, 0x80036060);
    }
    PSX_RESUME(0x80036060)
    PSX_BLOCK(ctx, 0x80036060, 7) {
        REACTION_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        REACTION_TRY(lw_at(ctx, V1, S3, OBJECT_X));
        op(ctx, mask(V0, T1), V0, reg(ctx, V0) - reg(ctx, T1));
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        op(ctx, mask(V1, T1), V1, reg(ctx, V1) + reg(ctx, T1));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        PSX_GOTO(ctx, 0x80036094);
    }
    PSX_RESUME(0x8003607C)
    PSX_BLOCK(ctx, 0x8003607C, 6) {
        REACTION_TRY(lw_at(ctx, V1, S3, OBJECT_X));
        REACTION_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        op(ctx, mask(V1, T1), V1, reg(ctx, V1) - reg(ctx, T1));
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        op(ctx, mask(V0, T1), V0, reg(ctx, V0) + reg(ctx, T1));
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        PSX_GOTO(ctx, 0x80036094);
    // Final placement: the mover is set the facing half-widths plus one pixel from the other.
    }
    PSX_RESUME(0x80036094)
    PSX_BLOCK(ctx, 0x80036094, 6) {
        REACTION_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        REACTION_TRY(lw_at(ctx, V1, S3, OBJECT_X));
        op(ctx, mask(A0, SP), A0, reg(ctx, SP) + BOX_A);
        op(ctx, mask(S5, V0, V1), S5, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 0);
        PSX_CALL_NATIVE(ctx, BODY_EXTENT, 0x800360AC, body_extent);
    }
    PSX_RESUME(0x800360AC)
    PSX_BLOCK(ctx, 0x800360AC, 3) {
        op(ctx, mask(A0, SP), A0, reg(ctx, SP) + BOX_B);
        steps(ctx, 1);
        op(ctx, mask(A1), A1, 1);
        PSX_CALL_NATIVE(ctx, BODY_EXTENT, 0x800360B8, body_extent);
    }
    PSX_RESUME(0x800360B8)
    PSX_BLOCK(ctx, 0x800360B8, 4) {
        REACTION_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        REACTION_TRY(lw_at(ctx, V1, S3, OBJECT_X));
        branch_nop(ctx, mask(S5));
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x800360E4, 0x800360C8);
    }
    PSX_RESUME(0x800360C8)
    PSX_BLOCK(ctx, 0x800360C8, 7) {
        REACTION_TRY(lw_at(ctx, T0, SP, BOX_A + BOX_RIGHT));
        REACTION_TRY(lw_at(ctx, T1, SP, BOX_B + BOX_LEFT));
        op(ctx, mask(T0, V0), T0, reg(ctx, T0) - reg(ctx, V0));
        op(ctx, mask(T1, V1), T1, reg(ctx, V1) - reg(ctx, T1));
        op(ctx, mask(T0, T1), T0, reg(ctx, T0) + reg(ctx, T1));
        steps(ctx, 1);
        op(ctx, mask(T0), T0, reg(ctx, T0) + ONE_PIXEL);
        PSX_GOTO(ctx, 0x800360FC);
    }
    PSX_RESUME(0x800360E4)
    PSX_BLOCK(ctx, 0x800360E4, 6) {
        REACTION_TRY(lw_at(ctx, T0, SP, BOX_B + BOX_RIGHT));
        REACTION_TRY(lw_at(ctx, T1, SP, BOX_A + BOX_LEFT));
        op(ctx, mask(T0, V1), T0, reg(ctx, T0) - reg(ctx, V1));
        op(ctx, mask(T1, V0), T1, reg(ctx, V0) - reg(ctx, T1));
        op(ctx, mask(T0, T1), T0, reg(ctx, T0) + reg(ctx, T1));
        op(ctx, mask(T0), T0, reg(ctx, T0) + ONE_PIXEL);
        PSX_GOTO(ctx, 0x800360FC);
    }
    PSX_RESUME(0x800360FC)
    PSX_BLOCK(ctx, 0x800360FC, 2) {
        branch_nop(ctx, mask(S4));
        PSX_BRANCH(ctx, reg(ctx, S4) != 0, 0x80036158, 0x80036104);
    // Mover 0.
    }
    PSX_RESUME(0x80036104)
    PSX_BLOCK(ctx, 0x80036104, 3) {
        op(ctx, mask(T1, V0, V1), T1, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        branch_nop(ctx, mask(T1));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x8003611C, 0x80036110);
    }
    PSX_RESUME(0x80036110)
    PSX_BLOCK(ctx, 0x80036110, 3) {
        op(ctx, mask(V0, V1, T0), V0, reg(ctx, V1) + reg(ctx, T0));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x8003611C)
    PSX_BLOCK(ctx, 0x8003611C, 3) {
        op(ctx, mask(T1, V0, V1), T1, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(T1));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80036134, 0x80036128);
    }
    PSX_RESUME(0x80036128)
    PSX_BLOCK(ctx, 0x80036128, 3) {
        op(ctx, mask(V0, V1, T0), V0, reg(ctx, V1) - reg(ctx, T0));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x80036134)
    PSX_BLOCK(ctx, 0x80036134, 4) {
        REACTION_TRY(lw_at(ctx, T1, S0, RECORD_MOTION_X));
        steps(ctx, 1);
        step(ctx, mask(T1));
        op(ctx, mask(V0, V1, T0), V0, reg(ctx, V1) + reg(ctx, T0));
        PSX_BRANCH(ctx, sreg(ctx, T1) > 0, 0x8003614C, 0x80036144);
    }
    PSX_RESUME(0x80036144)
    PSX_BLOCK(ctx, 0x80036144, 2) {
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x8003614C)
    PSX_BLOCK(ctx, 0x8003614C, 3) {
        op(ctx, mask(V0, V1, T0), V0, reg(ctx, V1) - reg(ctx, T0));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V0, S2, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    // Mover 1.
    }
    PSX_RESUME(0x80036158)
    PSX_BLOCK(ctx, 0x80036158, 3) {
        op(ctx, mask(T1, V0, V1), T1, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        branch_nop(ctx, mask(T1));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80036170, 0x80036164);
    }
    PSX_RESUME(0x80036164)
    PSX_BLOCK(ctx, 0x80036164, 3) {
        op(ctx, mask(V1, V0, T0), V1, reg(ctx, V0) + reg(ctx, T0));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x80036170)
    PSX_BLOCK(ctx, 0x80036170, 3) {
        op(ctx, mask(T1, V0, V1), T1, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        branch_nop(ctx, mask(T1));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80036188, 0x8003617C);
    }
    PSX_RESUME(0x8003617C)
    PSX_BLOCK(ctx, 0x8003617C, 3) {
        op(ctx, mask(V1, V0, T0), V1, reg(ctx, V0) - reg(ctx, T0));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x80036188)
    PSX_BLOCK(ctx, 0x80036188, 4) {
        REACTION_TRY(lw_at(ctx, T1, S1, RECORD_MOTION_X));
        steps(ctx, 1);
        step(ctx, mask(T1));
        op(ctx, mask(V1, V0, T0), V1, reg(ctx, V0) - reg(ctx, T0));
        PSX_BRANCH(ctx, sreg(ctx, T1) <= 0, 0x800361A0, 0x80036198);
    }
    PSX_RESUME(0x80036198)
    PSX_BLOCK(ctx, 0x80036198, 2) {
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x800361A0)
    PSX_BLOCK(ctx, 0x800361A0, 2) {
        op(ctx, mask(V1, V0, T0), V1, reg(ctx, V0) + reg(ctx, T0));
        REACTION_TRY(sw_at(ctx, V1, S3, OBJECT_X));
        PSX_GOTO(ctx, 0x800361A8);
    }
    PSX_RESUME(0x800361A8)
    PSX_BLOCK(ctx, 0x800361A8, 3) {
        REACTION_TRY(sw_at(ctx, ZERO, S0, RECORD_MOTION_X));
        steps(ctx, 1);
        REACTION_TRY(sw_at(ctx, ZERO, S1, RECORD_MOTION_X));
        PSX_GOTO(ctx, 0x8003625C);
    // Countdown mode, side 0 then side 1.
    }
    PSX_RESUME(0x800361B4)
    PSX_BLOCK(ctx, 0x800361B4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_DELAY, true));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80036208, 0x800361C4);
    }
    PSX_RESUME(0x800361C4)
    PSX_BLOCK(ctx, 0x800361C4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_RUNS, 0x800361CC);
    }
    PSX_RESUME(0x800361CC)
    PSX_BLOCK(ctx, 0x800361CC, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800361E4, 0x800361D4);
    }
    PSX_RESUME(0x800361D4)
    PSX_BLOCK(ctx, 0x800361D4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_DELAY, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) - 1);
        REACTION_TRY(sh_at(ctx, V0, S0, RECORD_DELAY));
        PSX_GOTO(ctx, 0x800361E4);
    }
    PSX_RESUME(0x800361E4)
    PSX_BLOCK(ctx, 0x800361E4, 4) {
        REACTION_TRY(lh_at(ctx, V0, S0, RECORD_DELAY, true));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x80036208, 0x800361F4);
    }
    PSX_RESUME(0x800361F4)
    PSX_BLOCK(ctx, 0x800361F4, 5) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        REACTION_TRY(lh_at(ctx, V0, V1, E0_FLAGS, false));
        REACTION_TRY(sh_at(ctx, ZERO, S0, RECORD_DELAY));
        op(ctx, mask(V0), V0, reg(ctx, V0) | FLAG_CONTACT);
        REACTION_TRY(sh_at(ctx, V0, V1, E0_FLAGS));
        PSX_GOTO(ctx, 0x80036208);
    }
    PSX_RESUME(0x80036208)
    PSX_BLOCK(ctx, 0x80036208, 4) {
        REACTION_TRY(lh_at(ctx, V0, S1, RECORD_DELAY, true));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003625C, 0x80036218);
    }
    PSX_RESUME(0x80036218)
    PSX_BLOCK(ctx, 0x80036218, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_RUNS, 0x80036220);
    }
    PSX_RESUME(0x80036220)
    PSX_BLOCK(ctx, 0x80036220, 2) {
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036238, 0x80036228);
    }
    PSX_RESUME(0x80036228)
    PSX_BLOCK(ctx, 0x80036228, 4) {
        REACTION_TRY(lh_at(ctx, V0, S1, RECORD_DELAY, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) - 1);
        REACTION_TRY(sh_at(ctx, V0, S1, RECORD_DELAY));
        PSX_GOTO(ctx, 0x80036238);
    }
    PSX_RESUME(0x80036238)
    PSX_BLOCK(ctx, 0x80036238, 4) {
        REACTION_TRY(lh_at(ctx, V0, S1, RECORD_DELAY, true));
        steps(ctx, 1);
        branch_nop(ctx, mask(V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x8003625C, 0x80036248);
    }
    PSX_RESUME(0x80036248)
    PSX_BLOCK(ctx, 0x80036248, 5) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        REACTION_TRY(lh_at(ctx, V0, V1, E1_FLAGS, false));
        REACTION_TRY(sh_at(ctx, ZERO, S1, RECORD_DELAY));
        op(ctx, mask(V0), V0, reg(ctx, V0) | FLAG_CONTACT);
        REACTION_TRY(sh_at(ctx, V0, V1, E1_FLAGS));
        PSX_GOTO(ctx, 0x8003625C);
    }
    PSX_RESUME(0x8003625C)
    PSX_BLOCK(ctx, 0x8003625C, 9) {
        REACTION_TRY(load_regs(ctx, here(), 0x30, {S0, S1, S2, S3, S4, S5, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + PUSH_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction

