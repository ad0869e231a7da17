// The two sides' objects turned towards each other (a dead zone of 2560 units, strict signed
// compares) and the pending moves of the side records committed to the objects.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t DEAD_ZONE = 0xA00;
constexpr uint16_t FACE_UP = 0x2000;
constexpr uint16_t FACE_DOWN = 0x8000;
constexpr uint32_t OBJECT_SIZE = 0xFC;
constexpr uint32_t RECORD_SIZE = 0x2D0;
constexpr int16_t FACING0 = static_cast<int16_t>(SIDE_RECORD + 0x138 - 0x80080000);
constexpr int16_t FACING1 = static_cast<int16_t>(SIDE_RECORD + RECORD_SIZE + 0x138 - 0x80080000);
constexpr int16_t X0 = static_cast<int16_t>(SIDE_OBJECT + 0x10 - 0x80090000);
constexpr int16_t X1 = static_cast<int16_t>(SIDE_OBJECT + OBJECT_SIZE + 0x10 - 0x80090000);
// estimate: load delays and address arithmetic of one pass of the move loop
constexpr uint32_t MOVE_PASS_EXTRA = 6;

bool less(uint32_t a, uint32_t b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); }

} // namespace

#define SF_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// Side record of s0 (720 * s: sll 2; addu; sll 3; addu; sll 4), then lui at; addu at;
// and the facing half stored.
#define SF_STORE_FACING(ctx, pc)                                                                   \
    do {                                                                                           \
        steps(ctx, 7);                                                                             \
        set(ctx, AT, 0x80080000 + RECORD_SIZE * reg(ctx, S0));                                     \
        SF_TRY(sh(ctx, pc, V0, AT, FACING0));                                                      \
    } while (0)

// Frame 32: s0 (side) 16, s1 (its object) 20, ra 24.
//@psx routine boot::face_other_side 0x8001365C:0xD4
//@psx game 0x8001365C boot::face_other_side
//@psx game-resume 0x800136B0 boot::face_other_side
//@psx game-resume 0x800136B8 boot::face_other_side
//@psx game-resume 0x800136E0 boot::face_other_side
//@psx game-resume 0x800136EC boot::face_other_side
//@psx game-resume 0x800136F4 boot::face_other_side
//@psx game-resume 0x80013718 boot::face_other_side
//@psx game-resume 0x8001371C boot::face_other_side
void face_other_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACE_OTHER)
    // addiu sp; sw ra; sw s1; sw s0; andi s0, a0, 0xFF; sltiu v0, s0, 1; sll v1, s0, 6;
    // subu v1, v1, s0; sll v1, 2; lui a1; addiu a1; addu s1, a1, v1; subu v1, zero, v0;
    // andi v1, 0xFC; addu v1, a1, v1; lw a3, x(s1); lw a2, x(v1); addiu t0, a3, 0xA00;
    // slt t1, t0, a2; beqz t1, else; addiu t2, a3, -0xA00
    PSX_BLOCK(ctx, 0x8001365C, 21) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SF_TRY(sw(ctx, 0x80013660, RA, SP, 24));
        SF_TRY(sw(ctx, 0x80013664, S1, SP, 20));
        SF_TRY(sw(ctx, 0x80013668, S0, SP, 16));
        steps(ctx, 11);
        set(ctx, S0, reg(ctx, A0) & 0xFF);
        set(ctx, V0, reg(ctx, S0) == 0 ? 1 : 0);
        set(ctx, A1, SIDE_OBJECT);
        set(ctx, S1, reg(ctx, A1) + OBJECT_SIZE * reg(ctx, S0));
        set(ctx, V1, reg(ctx, A1) + ((0u - reg(ctx, V0)) & OBJECT_SIZE));
        SF_TRY(lw(ctx, 0x80013698, A3, S1, 0x10));
        SF_TRY(lw(ctx, 0x8001369C, A2, V1, 0x10));
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, A3) + DEAD_ZONE);
        set(ctx, T1, less(reg(ctx, T0), reg(ctx, A2)) ? 1 : 0);
        set(ctx, T2, reg(ctx, A3) - DEAD_ZONE);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x800136E0, 0x800136B0);
    }
    // jal turn up; move a0, s1
    PSX_RESUME(0x800136B0)
    PSX_BLOCK(ctx, 0x800136B0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, TURN_UP, 0x800136B8);
    }
    // ori v0, zero, 0x2000; the side record; j out; sh v0, facing(at)
    PSX_RESUME(0x800136B8)
    PSX_BLOCK(ctx, 0x800136B8, 10) {
        steps(ctx, 2);
        set(ctx, V0, FACE_UP);
        SF_STORE_FACING(ctx, 0x800136DC);
        PSX_GOTO(ctx, 0x8001371C);
    }
    // slt v0, a2, t2; beqz v0, out; nop
    PSX_RESUME(0x800136E0)
    PSX_BLOCK(ctx, 0x800136E0, 3) {
        steps(ctx, 3);
        set(ctx, V0, less(reg(ctx, A2), reg(ctx, T2)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001371C, 0x800136EC);
    }
    PSX_RESUME(0x800136EC)
    PSX_BLOCK(ctx, 0x800136EC, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, TURN_DOWN, 0x800136F4);
    }
    PSX_RESUME(0x800136F4)
    PSX_BLOCK(ctx, 0x800136F4, 9) {
        steps(ctx, 1);
        set(ctx, V0, FACE_DOWN);
        SF_STORE_FACING(ctx, 0x80013714);
        PSX_GOTO(ctx, 0x80013718);
    }
    PSX_RESUME(0x80013718)
    PSX_BLOCK(ctx, 0x80013718, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8001371C);
    }
    // lw ra; lw s1; lw s0; jr ra; addiu sp, 32
    PSX_RESUME(0x8001371C)
    PSX_BLOCK(ctx, 0x8001371C, 5) {
        SF_TRY(lw(ctx, 0x8001371C, RA, SP, 24));
        SF_TRY(lw(ctx, 0x80013720, S1, SP, 20));
        SF_TRY(lw(ctx, 0x80013724, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine boot::set_facings 0x80013730:0x60
//@psx game 0x80013730 boot::set_facings
//@psx game-resume 0x8001375C boot::set_facings
//@psx game-resume 0x80013764 boot::set_facings
//@psx game-resume 0x80013768 boot::set_facings
//@psx game-resume 0x80013784 boot::set_facings
//@psx game-resume 0x80013788 boot::set_facings
void set_facings(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FACINGS)
    // lui a0; lw v0, x0(a0); lw v1, x1(a0); nop; addiu v0, 0xA00; slt v0, v0, v1; lui a1;
    // ori a2, 0x2000; ori a3, 0x8000; beqz v0, down; nop
    PSX_BLOCK(ctx, 0x80013730, 11) {
        steps(ctx, 1);
        set(ctx, A0, 0x80090000);
        SF_TRY(lw(ctx, 0x80013734, V0, A0, X0));
        SF_TRY(lw(ctx, 0x80013738, V1, A0, X1));
        steps(ctx, 8);
        set(ctx, V0, less(reg(ctx, V0) + DEAD_ZONE, reg(ctx, V1)) ? 1 : 0);
        set(ctx, A1, 0x80080000);
        set(ctx, A2, FACE_UP);
        set(ctx, A3, FACE_DOWN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80013764, 0x8001375C);
    }
    // j side 1; sh a2, facing0(a1)
    PSX_RESUME(0x8001375C)
    PSX_BLOCK(ctx, 0x8001375C, 2) {
        steps(ctx, 1);
        SF_TRY(sh(ctx, 0x80013760, A2, A1, FACING0));
        PSX_GOTO(ctx, 0x80013768);
    }
    PSX_RESUME(0x80013764)
    PSX_BLOCK(ctx, 0x80013764, 1) {
        SF_TRY(sh(ctx, 0x80013764, A3, A1, FACING0));
        PSX_GOTO(ctx, 0x80013768);
    }
    // lw v0, x1(a0); lw v1, x0(a0); nop; addiu v0, 0xA00; slt v0, v0, v1; beqz v0, store; nop
    PSX_RESUME(0x80013768)
    PSX_BLOCK(ctx, 0x80013768, 7) {
        SF_TRY(lw(ctx, 0x80013768, V0, A0, X1));
        SF_TRY(lw(ctx, 0x8001376C, V1, A0, X0));
        steps(ctx, 5);
        set(ctx, V0, less(reg(ctx, V0) + DEAD_ZONE, reg(ctx, V1)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80013788, 0x80013784);
    }
    // move a3, a2
    PSX_RESUME(0x80013784)
    PSX_BLOCK(ctx, 0x80013784, 1) {
        steps(ctx, 1);
        set(ctx, A3, reg(ctx, A2));
        PSX_GOTO(ctx, 0x80013788);
    }
    // jr ra; sh a3, facing1(a1)
    PSX_RESUME(0x80013788)
    PSX_BLOCK(ctx, 0x80013788, 2) {
        steps(ctx, 1);
        SF_TRY(sh(ctx, 0x8001378C, A3, A1, FACING1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = count of sides; a1 = side record, a2 = side object, t0 = i.
//@psx routine boot::commit_moves 0x80013790:0x98
//@psx game 0x80013790 boot::commit_moves
//@psx game-resume 0x80013798 boot::commit_moves
//@psx game-resume 0x800137A8 boot::commit_moves
//@psx game-resume 0x80013820 boot::commit_moves
void commit_moves(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMMIT_MOVES)
    // blez a0, out; move t0, zero
    PSX_BLOCK(ctx, 0x80013790, 2) {
        steps(ctx, 2);
        set(ctx, T0, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) <= 0, 0x80013820, 0x80013798);
    }
    PSX_RESUME(0x80013798)
    PSX_BLOCK(ctx, 0x80013798, 4) {
        steps(ctx, 4);
        set(ctx, A1, SIDE_RECORD);
        set(ctx, A2, SIDE_OBJECT);
        PSX_GOTO(ctx, 0x800137A8);
    }
    PSX_RESUME(0x800137A8)
    PSX_BLOCK(ctx, 0x800137A8, 30) {
        SF_TRY(lw(ctx, 0x800137A8, V0, A2, 0x10));
        SF_TRY(lw(ctx, 0x800137AC, V1, A2, 0x14));
        SF_TRY(lw(ctx, 0x800137B0, T1, A2, 0x18));
        SF_TRY(sw(ctx, 0x800137B4, V0, A1, 0x3C));
        SF_TRY(sw(ctx, 0x800137B8, V1, A1, 0x40));
        SF_TRY(sw(ctx, 0x800137BC, T1, A1, 0x44));
        SF_TRY(lw(ctx, 0x800137C0, T2, A1, 0x48));
        SF_TRY(lw(ctx, 0x800137C4, T3, A1, 0x4C));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
        SF_TRY(sw(ctx, 0x800137CC, V0, A2, 0x10));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, T3));
        SF_TRY(sw(ctx, 0x800137D4, V1, A2, 0x14));
        SF_TRY(lw(ctx, 0x800137D8, T2, A1, 0x134));
        SF_TRY(lw(ctx, 0x800137DC, V0, A2, 0x10));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
        SF_TRY(sw(ctx, 0x800137E4, V0, A2, 0x10));
        SF_TRY(sw(ctx, 0x800137E8, ZERO, A1, 0x134));
        SF_TRY(sw(ctx, 0x800137EC, ZERO, A1, 0x48));
        SF_TRY(sw(ctx, 0x800137F0, ZERO, A1, 0x4C));
        steps(ctx, 5 + MOVE_PASS_EXTRA);  // addiu t0; slt v0, t0, a0; addiu a1; bnez; addiu a2
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, V0, less(reg(ctx, T0), reg(ctx, A0)) ? 1 : 0);
        set(ctx, A1, reg(ctx, A1) + RECORD_SIZE);
        set(ctx, A2, reg(ctx, A2) + OBJECT_SIZE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800137A8, 0x80013820);
    }
    PSX_RESUME(0x80013820)
    PSX_BLOCK(ctx, 0x80013820, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef SF_STORE_FACING
#undef SF_TRY

} // namespace boot
