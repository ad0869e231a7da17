// Facing of the side objects: the opposite facing value, and the facing link of an object with
// a side object (turn it away through the flip-bit table, or copy its facing), with the four
// flip-bit entries of its own copy of the bit operation.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr int16_t OBJECT_FACING = 0x08, OBJECT_FLIP = 0x0A;
constexpr uint32_t FACING_LEFT = 0x8000, FACING_RIGHT = 0x2000;
constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t FLIP_BIT_TABLE = 0x80010384;
constexpr uint32_t MODE_COPY = 2, MODE_FACE_AWAY = 1;

// lhu v0, 0(a0); nop; <op>; jr ra; sh v0, 0(a0)
bool change_flip_bit(CPUState* ctx, bool set_bit, uint32_t bit)
{
    if (!lh_at(ctx, V0, A0, 0, false))
        return false;
    steps(ctx, 1);
    li(ctx, V0, set_bit ? (reg(ctx, V0) | bit) : (reg(ctx, V0) & (0xFFFF & ~bit)));
    steps(ctx, 1);
    return sh_at(ctx, V0, A0, 0);
}

} // namespace

// v0 = v1 = 0x2000 when a0's low half is 0x8000, else 0x8000; a0 := a0 & 0xFFFF.
//@psx routine game_scene::opposite_facing 0x8001D1D4:0x1C
//@psx game 0x8001D1D4 game_scene::opposite_facing
//@psx game-resume 0x8001D1E4 game_scene::opposite_facing
//@psx game-resume 0x8001D1E8 game_scene::opposite_facing
void opposite_facing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPPOSITE_FACING)
    // andi a0, 0xFFFF; ori v0, zero, 0x8000; bne a0, v0, out; ori v1, zero, 0x8000
    PSX_BLOCK(ctx, 0x8001D1D4, 4) {
        li(ctx, A0, reg(ctx, A0) & 0xFFFF);
        li(ctx, V0, FACING_LEFT);
        steps(ctx, 1);
        li(ctx, V1, FACING_LEFT);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8001D1E8, 0x8001D1E4);
    }
    // ori v1, zero, 0x2000
    PSX_RESUME(0x8001D1E4)
    PSX_BLOCK(ctx, 0x8001D1E4, 1) {
        li(ctx, V1, FACING_RIGHT);
        PSX_GOTO(ctx, 0x8001D1E8);
    }
    // jr ra; move v0, v1
    PSX_RESUME(0x8001D1E8)
    PSX_BLOCK(ctx, 0x8001D1E8, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Facing link of the object a1 with its partner (pool object 1 when a1 is 0, else object 0),
// by the mode in a0's low half: 2 copies the partner's flip flags, then its facing, into a1;
// 1 gives the partner the opposite of a1's facing and goes on through the flip-bit table's
// entry 1 when a1's flip bit 0 is clear, entry 0 when set, with a0 = the partner's flip flags.
// Four interior entries set or clear flip bit 0 or 1 of the half at a0. t0 = the partner.
//@psx alias game_scene::facing_link_body 0x8001D1F0:0x104
//@psx game 0x8001D1F0 game_scene::facing_link_body
//@psx game-resume 0x8001D214 game_scene::facing_link_body
//@psx game-resume 0x8001D220 game_scene::facing_link_body
//@psx game-resume 0x8001D234 game_scene::facing_link_body
//@psx game-resume 0x8001D238 game_scene::facing_link_body
//@psx game-resume 0x8001D260 game_scene::facing_link_body
//@psx game-resume 0x8001D278 game_scene::facing_link_body
//@psx game 0x8001D284 game_scene::facing_link_body
//@psx game 0x8001D298 game_scene::facing_link_body
//@psx game 0x8001D2AC game_scene::facing_link_body
//@psx game 0x8001D2C0 game_scene::facing_link_body
void facing_link_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // sltiu v0, a1, 1; sll v1, v0, 8; sll v0, 2; subu v0, v1, v0; lui t0; addiu t0, pool;
    // addu t0, v0; sll a0, 16; sra a0, 16 ... addiu v1, zero, 2; beq a0, v1, copy; nop
    PSX_ALIAS_ENTRY(0x8001D1F0)
    PSX_BLOCK(ctx, 0x8001D1F0, 9) {
        li(ctx, V0, reg(ctx, A1) == 0 ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) * OBJECT_SIZE);
        li(ctx, T0, OBJECT_POOL + reg(ctx, V0));
        li(ctx, A0, reg(ctx, A0) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        li(ctx, V1, MODE_COPY);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x8001D260, 0x8001D214);
    }
    // addiu v1, zero, 1; bne a0, v1, out; nop
    PSX_RESUME(0x8001D214)
    PSX_BLOCK(ctx, 0x8001D214, 3) {
        li(ctx, V1, MODE_FACE_AWAY);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V1), 0x8001D278, 0x8001D220);
    }
    // lhu v0, 8(a1); ori v1, zero, 0x8000; ori t1, zero, 0x2000; beq v0, v1, store; nop
    PSX_RESUME(0x8001D220)
    PSX_BLOCK(ctx, 0x8001D220, 5) {
        SCENE_TRY(lh_at(ctx, V0, A1, OBJECT_FACING, false));
        li(ctx, V1, FACING_LEFT);
        li(ctx, T1, FACING_RIGHT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001D238, 0x8001D234);
    }
    // ori t1, zero, 0x8000
    PSX_RESUME(0x8001D234)
    PSX_BLOCK(ctx, 0x8001D234, 1) {
        li(ctx, T1, FACING_LEFT);
        PSX_GOTO(ctx, 0x8001D238);
    }
    // sh t1, 8(t0); lhu v0, 0xA(a1); andi v0, 1; xori v0, 1; sll v0, 2; lui at; addu at, v0;
    // lw v0, table(at); jr v0; addiu a0, t0, 0xA
    PSX_RESUME(0x8001D238)
    PSX_BLOCK(ctx, 0x8001D238, 10) {
        SCENE_TRY(sh_at(ctx, T1, T0, OBJECT_FACING));
        SCENE_TRY(lh_at(ctx, V0, A1, OBJECT_FLIP, false));
        li(ctx, V0, reg(ctx, V0) & 1);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(FLIP_BIT_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCENE_TRY(lw_at(ctx, V0, AT, lo_part(FLIP_BIT_TABLE)));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, T0) + OBJECT_FLIP);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // Copy: flip flags first, then facing. lhu v0, 0xA(t0); sh v0, 0xA(a1); lhu v0, 8(t0);
    // sh v0, 8(a1); jr ra; nop
    PSX_RESUME(0x8001D260)
    PSX_BLOCK(ctx, 0x8001D260, 6) {
        SCENE_TRY(lh_at(ctx, V0, T0, OBJECT_FLIP, false));
        SCENE_TRY(sh_at(ctx, V0, A1, OBJECT_FLIP));
        SCENE_TRY(lh_at(ctx, V0, T0, OBJECT_FACING, false));
        SCENE_TRY(sh_at(ctx, V0, A1, OBJECT_FACING));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    // jr ra; nop
    PSX_RESUME(0x8001D278)
    PSX_BLOCK(ctx, 0x8001D278, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8001D284)
    PSX_BLOCK(ctx, 0x8001D284, 5) {
        SCENE_TRY(change_flip_bit(ctx, true, 1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8001D298)
    PSX_BLOCK(ctx, 0x8001D298, 5) {
        SCENE_TRY(change_flip_bit(ctx, false, 1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8001D2AC)
    PSX_BLOCK(ctx, 0x8001D2AC, 5) {
        SCENE_TRY(change_flip_bit(ctx, true, 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8001D2C0)
    PSX_BLOCK(ctx, 0x8001D2C0, 5) {
        SCENE_TRY(change_flip_bit(ctx, false, 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_scene
