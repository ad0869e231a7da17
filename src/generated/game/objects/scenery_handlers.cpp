// The common per-type handlers of the scenery: the effect-state check, the placement of the
// scene's slot objects on background layers, and the sine sway of an object or of layer 0.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr int16_t LAYER_BASE_Y = 0x04, LAYER_X = 0x14, LAYER_Y = 0x18;
constexpr int16_t GP_EFFECT_STATE = 0x460;  // 0x8007BE0C
constexpr int16_t GP_THIRD_OBJECT = 0x48A;  // 0x8007BE36
constexpr uint32_t SLOT_OFFSETS_1500_X = 0x8001048C, SLOT_OFFSETS_1500_Y = 0x80010494;
constexpr uint32_t SLOT_OFFSETS_2200_X = 0x8001052C, SLOT_OFFSETS_2200_Y = 0x80010538;
constexpr uint32_t SLOT_OFFSETS_2400_X = 0x800727D4;  // signed halves
constexpr uint32_t LAYER_2_Y_OFFSET = 0xC200;       // 194 pixels
constexpr uint32_t SINE = 0x800677EC, COSINE = 0x800678BC;

// One coordinate of a slot object from a layer (7 instructions, a1 = 0x80090000, a2 = the
// table's upper half): the layer and the slot are read afresh.
//   lw t0, layer(a1); lw t2, slot(a1); lw t1, offset(a2); lw t0, field(t0); sll t1, 8;
//   addu t0, t1; sw t0, coordinate(t2)
bool place(CPUState* ctx, uint32_t layer, uint32_t slot, uint32_t offset_address, int16_t layer_field,
           int16_t coordinate)
{
    if (!ldw(ctx, T0, A1, lo(LAYER_LIST + 4 * layer)) || !ldw(ctx, T2, A1, lo(SCENE_SLOTS + 4 * slot)) ||
        !ldw(ctx, T1, A2, lo(offset_address)) || !ldw(ctx, T0, T0, layer_field))
        return false;
    alu(ctx, T1, reg(ctx, T1) << 8);
    alu(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
    return stw(ctx, T0, T2, coordinate);
}
bool place_slot(CPUState* ctx, uint32_t layer, uint32_t slot, uint32_t x_offsets, uint32_t y_offsets)
{
    return place(ctx, layer, slot, x_offsets + 4 * slot, LAYER_X, OBJ_X) &&
           place(ctx, layer, slot, y_offsets + 4 * slot, LAYER_Y, OBJ_Y);
}
// lui a1, 0x8009; lui a2, table
void place_bases(CPUState* ctx, uint32_t table)
{
    alu(ctx, A1, POOL_HI);
    alu(ctx, A2, hi(table));
}

// Sway step of size k of v0 (7 instructions, no branch): |s| << k >> 12 with the sign of s.
void sway(CPUState* ctx, uint32_t k)
{
    alu(ctx, T1, static_cast<uint32_t>(sreg(ctx, V0) >> 31));
    alu(ctx, V0, reg(ctx, V0) ^ reg(ctx, T1));
    alu(ctx, V0, reg(ctx, V0) - reg(ctx, T1));
    alu(ctx, V0, reg(ctx, V0) << k);
    alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 12));
    alu(ctx, V0, reg(ctx, V0) ^ reg(ctx, T1));
    alu(ctx, V0, reg(ctx, V0) - reg(ctx, T1));
}

// lw t0, field(s0); nop; addu t0, v0; sw t0, field(s0)
bool add_to(CPUState* ctx, int16_t field)
{
    if (!ldw(ctx, T0, S0, field))
        return false;
    nops(ctx, 1);
    alu(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
    return stw(ctx, T0, S0, field);
}

// A word of the object lowered by step and stored back, kept in a0 (lw; nop; addiu; sw).
bool count_down(CPUState* ctx, uint32_t object, int16_t field, uint32_t step_size, uint32_t r = A0)
{
    if (!ldw(ctx, r, object, field))
        return false;
    nops(ctx, 1);
    alu(ctx, r, reg(ctx, r) - step_size);
    return true;
}

} // namespace

// v0 = 1 for the screen-effect states 0, 2, 1 and 5 (tested in that order), else 0.
//@psx routine game_objects::effect_state_check 0x80024290:0x34
//@psx game 0x80024290 game_objects::effect_state_check
void effect_state_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_STATE_CHECK)
    PSX_BLOCK(ctx, 0x80024290, 4) {
        OBJ_TRY(ldw(ctx, V1, GP, GP_EFFECT_STATE));
        alu(ctx, V0, 1);
        nops(ctx, 1);  // beqz v1
        alu(ctx, A0, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800242BC, 0x800242A0);
    }
    PSX_RESUME(0x800242A0)
    PSX_BLOCK(ctx, 0x800242A0, 2) {
        nops(ctx, 1);  // beq v1, a0
        const bool two = reg(ctx, V1) == reg(ctx, A0);
        alu(ctx, A0, 5);
        PSX_BRANCH(ctx, two, 0x800242BC, 0x800242A8);
    }
    PSX_RESUME(0x800242A8)
    PSX_BLOCK(ctx, 0x800242A8, 2) {
        nops(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800242BC, 0x800242B0);
    }
    PSX_RESUME(0x800242B0)
    PSX_BLOCK(ctx, 0x800242B0, 2) {
        nops(ctx, 2);  // beq v1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A0), 0x800242BC, 0x800242B8);
    }
    PSX_RESUME(0x800242B8)
    PSX_BLOCK(ctx, 0x800242B8, 1) {
        alu(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800242BC);
    }
    PSX_RESUME(0x800242BC)
    PSX_BLOCK(ctx, 0x800242BC, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 1500: slots 0 and 1 on layer 1.
//@psx routine game_objects::place_on_layer_1 0x800243F4:0x80
//@psx game 0x800243F4 game_objects::place_on_layer_1
void place_on_layer_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLACE_ON_LAYER_1)
    PSX_BLOCK(ctx, 0x800243F4, 32) {
        place_bases(ctx, SLOT_OFFSETS_1500_X);
        OBJ_TRY(place_slot(ctx, 1, 0, SLOT_OFFSETS_1500_X, SLOT_OFFSETS_1500_Y));
        OBJ_TRY(place_slot(ctx, 1, 1, SLOT_OFFSETS_1500_X, SLOT_OFFSETS_1500_Y));
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 2030: +0x54 down by 8; +0x50 down by 128 (counted only); y by the size-5 and x by the
// size-6 step of the sine of +0x54, asked twice.
//@psx routine game_objects::sway_line 0x80024BF0:0xA4
//@psx game 0x80024BF0 game_objects::sway_line
//@psx game-resume 0x80024C14 game_objects::sway_line
//@psx game-resume 0x80024C58 game_objects::sway_line
void sway_line(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAY_LINE)
    PSX_BLOCK(ctx, 0x80024BF0, 9) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        alu(ctx, S0, reg(ctx, A0));
        OBJ_TRY(stw(ctx, RA, SP, 20));
        OBJ_TRY(count_down(ctx, A0, OBJ_WORK_W1, 8));
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, A0, S0, OBJ_WORK_W1));
        PSX_CALL(ctx, SINE, 0x80024C14);
    }
    PSX_RESUME(0x80024C14)
    PSX_BLOCK(ctx, 0x80024C14, 17) {
        OBJ_TRY(count_down(ctx, S0, OBJ_WORK_W0, 128, T0));
        OBJ_TRY(stw(ctx, T0, S0, OBJ_WORK_W0));
        sway(ctx, 5);
        OBJ_TRY(add_to(ctx, OBJ_Y));
        nops(ctx, 1);  // jal
        OBJ_TRY(ldw(ctx, A0, S0, OBJ_WORK_W1));
        PSX_CALL(ctx, SINE, 0x80024C58);
    }
    PSX_RESUME(0x80024C58)
    PSX_BLOCK(ctx, 0x80024C58, 15) {
        sway(ctx, 6);
        OBJ_TRY(add_to(ctx, OBJ_X));
        OBJ_TRY(ldw(ctx, RA, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 2020: +0x50 down by 8, y by the size-4 step of its sine; +0x54 down by 16, x by the
// size-4 step of its cosine. s0 = object at sp+16, ra at sp+20.
//@psx routine game_objects::sway_circle 0x80024C94:0xA0
//@psx game 0x80024C94 game_objects::sway_circle
//@psx game-resume 0x80024CB8 game_objects::sway_circle
//@psx game-resume 0x80024CF8 game_objects::sway_circle
void sway_circle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAY_CIRCLE)
    PSX_BLOCK(ctx, 0x80024C94, 9) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        alu(ctx, S0, reg(ctx, A0));
        OBJ_TRY(stw(ctx, RA, SP, 20));
        OBJ_TRY(count_down(ctx, A0, OBJ_WORK_W0, 8));
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, A0, S0, OBJ_WORK_W0));
        PSX_CALL(ctx, SINE, 0x80024CB8);
    }
    PSX_RESUME(0x80024CB8)
    PSX_BLOCK(ctx, 0x80024CB8, 16) {
        OBJ_TRY(count_down(ctx, S0, OBJ_WORK_W1, 16));
        OBJ_TRY(stw(ctx, A0, S0, OBJ_WORK_W1));
        sway(ctx, 4);
        OBJ_TRY(ldw(ctx, T0, S0, OBJ_Y));
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, T0, S0, OBJ_Y));
        PSX_CALL(ctx, COSINE, 0x80024CF8);
    }
    PSX_RESUME(0x80024CF8)
    PSX_BLOCK(ctx, 0x80024CF8, 15) {
        sway(ctx, 4);
        OBJ_TRY(add_to(ctx, OBJ_X));
        OBJ_TRY(ldw(ctx, RA, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 2000: angle +0x50 down by 16; layer 0's base y sways by the size-5 step of its sine and
// the current y follows. The object stays in v0 until the call; ra at sp+16.
//@psx routine game_objects::sway_layer_0 0x80024D34:0x74
//@psx game 0x80024D34 game_objects::sway_layer_0
//@psx game-resume 0x80024D54 game_objects::sway_layer_0
void sway_layer_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAY_LAYER_0)
    PSX_BLOCK(ctx, 0x80024D34, 8) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, RA, SP, 16));
        alu(ctx, V0, reg(ctx, A0));
        OBJ_TRY(count_down(ctx, V0, OBJ_WORK_W0, 16));
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, A0, V0, OBJ_WORK_W0));
        PSX_CALL(ctx, SINE, 0x80024D54);
    }
    PSX_RESUME(0x80024D54)
    PSX_BLOCK(ctx, 0x80024D54, 18) {
        alu(ctx, A1, hi(LAYER_LIST));
        OBJ_TRY(ldw(ctx, A1, A1, lo(LAYER_LIST)));
        sway(ctx, 5);
        OBJ_TRY(ldw(ctx, T0, A1, LAYER_BASE_Y));
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        OBJ_TRY(stw(ctx, T0, A1, LAYER_BASE_Y));
        OBJ_TRY(stw(ctx, T0, A1, LAYER_Y));
        OBJ_TRY(ldw(ctx, RA, SP, 16));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Types 2200 and 2210: slot 0 on layer 1, slot 1 on layer 2, slot 2 on layer 1 while the
// third-object flag is set.
//@psx routine game_objects::place_on_layers_1_2 0x80025098:0xD8
//@psx game 0x80025098 game_objects::place_on_layers_1_2
void place_on_layers_1_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLACE_ON_LAYERS_1_2)
    PSX_BLOCK(ctx, 0x80025098, 34) {
        place_bases(ctx, SLOT_OFFSETS_2200_X);
        OBJ_TRY(place_slot(ctx, 1, 0, SLOT_OFFSETS_2200_X, SLOT_OFFSETS_2200_Y));
        OBJ_TRY(place_slot(ctx, 2, 1, SLOT_OFFSETS_2200_X, SLOT_OFFSETS_2200_Y));
        ldbu(ctx, V0, GP, GP_THIRD_OBJECT);
        nops(ctx, 3);  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80025158, 0x80025120);
    }
    PSX_RESUME(0x80025120)
    PSX_BLOCK(ctx, 0x80025120, 14) {
        OBJ_TRY(place_slot(ctx, 1, 2, SLOT_OFFSETS_2200_X, SLOT_OFFSETS_2200_Y));
        PSX_GOTO(ctx, 0x80025158);
    }
    PSX_RESUME(0x80025158)
    PSX_BLOCK(ctx, 0x80025158, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 2400: slots 0-2 on layer 2, x offsets signed halves, y 194 pixels below the layer.
//@psx routine game_objects::place_on_layer_2 0x80025310:0x70
//@psx game 0x80025310 game_objects::place_on_layer_2
void place_on_layer_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLACE_ON_LAYER_2)
    PSX_BLOCK(ctx, 0x80025310, 4) {
        alu(ctx, A1, POOL_HI);
        alu(ctx, A2, hi(SLOT_OFFSETS_2400_X));
        alu(ctx, A3, LAYER_2_Y_OFFSET);
        alu(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80025320);
    }
    // v1 = slot
    PSX_RESUME(0x80025320)
    PSX_BLOCK(ctx, 0x80025320, 22) {
        alu(ctx, T3, reg(ctx, V1) << 1);
        alu(ctx, T3, reg(ctx, A2) + reg(ctx, T3));
        OBJ_TRY(ldh(ctx, T1, T3, lo(SLOT_OFFSETS_2400_X)));
        alu(ctx, T4, reg(ctx, V1) << 2);
        alu(ctx, T4, reg(ctx, A1) + reg(ctx, T4));
        OBJ_TRY(ldw(ctx, T2, T4, lo(SCENE_SLOTS)));
        OBJ_TRY(ldw(ctx, T0, A1, lo(LAYER_LIST + 8)));
        alu(ctx, T1, reg(ctx, T1) << 8);
        OBJ_TRY(ldw(ctx, T0, T0, LAYER_X));
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        OBJ_TRY(stw(ctx, T0, T2, OBJ_X));
        OBJ_TRY(ldw(ctx, T0, A1, lo(LAYER_LIST + 8)));
        OBJ_TRY(ldw(ctx, T2, T4, lo(SCENE_SLOTS)));
        OBJ_TRY(ldw(ctx, T0, T0, LAYER_Y));
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, A3));
        OBJ_TRY(stw(ctx, T0, T2, OBJ_Y));
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, T5, sreg(ctx, V1) < 3 ? 1 : 0);
        nops(ctx, 2);  // bnez t5; nop
        PSX_BRANCH(ctx, reg(ctx, T5) != 0, 0x80025320, 0x80025378);
    }
    PSX_RESUME(0x80025378)
    PSX_BLOCK(ctx, 0x80025378, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
