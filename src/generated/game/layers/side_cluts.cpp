// The side CLUT table (rows of five halves, 10 bytes a row, at 0x8008F418; no bound on row or
// element), its row copy, an empty routine and the clearing of an object's sound slots.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr int16_t SOUND_SLOTS[] = {0xE8, 0xEC, 0xF0, 0xF4};

// sll v0, a0, 2; addu v0, a0; addu v0, a1; sll v0, 1; lui at, hi; addu at, v0:
// at = the element's address less the table's low half.
void element_address(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, A0) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
    li(ctx, V0, reg(ctx, V0) << 1);
    li(ctx, AT, hi_part(SIDE_CLUT_TABLE));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
}

} // namespace

// Stores the half a2 as element a1 of row a0.
//@psx routine game_layers::side_clut_store 0x80022364:0x28
//@psx game 0x80022364 game_layers::side_clut_store
void side_clut_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CLUT_STORE)
    // the address; sh a2, lo(at); jr ra; nop; nop
    PSX_BLOCK(ctx, 0x80022364, 10) {
        element_address(ctx);
        LAYERS_TRY(sh_at(ctx, A2, AT, lo_part(SIDE_CLUT_TABLE)));
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = element a1 of row a0, sign-extended.
//@psx routine game_layers::side_clut_fetch 0x8002238C:0x2C
//@psx game 0x8002238C game_layers::side_clut_fetch
void side_clut_fetch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CLUT_FETCH)
    // the address; lh v0, lo(at); nop; jr ra; nop; nop
    PSX_BLOCK(ctx, 0x8002238C, 11) {
        element_address(ctx);
        LAYERS_TRY(lh_at(ctx, V0, AT, lo_part(SIDE_CLUT_TABLE), true));
        steps(ctx, 4);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// move a2, zero; runs on into the copy with the whole row.
//@psx routine game_layers::side_clut_copy_row 0x800223B8:0x4
//@psx game 0x800223B8 game_layers::side_clut_copy_row
void side_clut_copy_row(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CLUT_COPY_ROW)
    PSX_BLOCK(ctx, 0x800223B8, 1) {
        li(ctx, A2, 0);
        PSX_RUN_ON_NATIVE_WITH(ctx, SIDE_CLUT_COPY_FROM, side_clut_copy_from(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0; addiu v0 (the table); sll v1, a0, 2; runs on into the copy body.
//@psx routine game_layers::side_clut_copy_from 0x800223BC:0xC
//@psx game 0x800223BC game_layers::side_clut_copy_from
void side_clut_copy_from(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CLUT_COPY_FROM)
    PSX_BLOCK(ctx, 0x800223BC, 3) {
        la(ctx, V0, SIDE_CLUT_TABLE);
        li(ctx, V1, reg(ctx, A0) << 2);
        PSX_RUN_ON_NATIVE_WITH(ctx, SIDE_CLUT_COPY_BODY, side_clut_copy_body(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Copies halves from the start of row a1 to the start of row a0 until a2, counted up after
// each half, reaches 5: at least one half. v0 = the table, v1 = 4 x a0 as the entry set them.
//@psx routine game_layers::side_clut_copy_body 0x800223C8:0x40
//@psx game 0x800223C8 game_layers::side_clut_copy_body
//@psx game-resume 0x800223E4 game_layers::side_clut_copy_body
//@psx game-resume 0x80022400 game_layers::side_clut_copy_body
void side_clut_copy_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CLUT_COPY_BODY)
    // addu v1, a0; sll v1, 1; addu a3, v1, v0; sll t0, a1, 2; addu t0, a1; sll t0, 1;
    // addu t0, v0, t0
    PSX_BLOCK(ctx, 0x800223C8, 7) {
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        li(ctx, V1, reg(ctx, V1) << 1);
        li(ctx, A3, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, T0, reg(ctx, A1) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, A1));
        li(ctx, T0, reg(ctx, T0) << 1);
        li(ctx, T0, reg(ctx, V0) + reg(ctx, T0));
        PSX_GOTO(ctx, 0x800223E4);
    }
    // lhu v1, 0(t0); addiu t0, 2; sh v1, 0(a3); addiu a2, 1; slti v0, a2, 5; bne v0, zero,
    // loop; addiu a3, 2
    PSX_RESUME(0x800223E4)
    PSX_BLOCK(ctx, 0x800223E4, 7) {
        LAYERS_TRY(lh_at(ctx, V1, T0, 0, false));
        li(ctx, T0, reg(ctx, T0) + 2);
        LAYERS_TRY(sh_at(ctx, V1, A3, 0));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < 5 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, A3) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800223E4, 0x80022400);
    }
    PSX_RESUME(0x80022400)
    PSX_BLOCK(ctx, 0x80022400, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop
//@psx routine game_layers::empty_routine 0x80022408:0x8
//@psx game 0x80022408 game_layers::empty_routine
void empty_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_ROUTINE)
    PSX_BLOCK(ctx, 0x80022408, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Zeroes the first half of each of the object a0's four sound slots (the last store in the
// return's delay slot).
//@psx routine game_layers::clear_sound_slots 0x80022BBC:0x14
//@psx game 0x80022BBC game_layers::clear_sound_slots
void clear_sound_slots(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_SOUND_SLOTS)
    PSX_BLOCK(ctx, 0x80022BBC, 5) {
        for (int i = 0; i < 3; ++i)
            LAYERS_TRY(sh_at(ctx, ZERO, A0, SOUND_SLOTS[i]));
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, ZERO, A0, SOUND_SLOTS[3]));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
