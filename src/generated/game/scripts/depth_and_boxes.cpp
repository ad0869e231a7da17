// Depth, position, colour and box handlers: the layer code (a depth, the two side objects put
// in front of or behind each other, or their depths exchanged), a move by whole pixels, the
// pivot offset, colour, blend rate, scale, rotation, the box enable bits and two side marks.
// All leaf routines with a0 = instruction, a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t LAYER_BACK = 252, LAYER_FRONT = 253, LAYER_KEEP = 254, LAYER_SWAP = 255;
constexpr uint32_t DEPTH_FRONT = 14, DEPTH_BACK = 18;
constexpr uint32_t OBJ_0_DEPTH = OBJECT_POOL + OBJ_POS_Z, OBJ_1_DEPTH = OBJECT_POOL + OBJECT_SIZE + OBJ_POS_Z;

// li v0, own; sw v0, pos_z(a1); lbu v0, pool_index(a1); sltiu v0, v0, 1; a2 = the partner
// (4 instructions); li v0, partner; (nops); j end; sw v0, pos_z(a2)
bool layer_pair(CPUState* ctx, uint32_t own, uint32_t partner, uint32_t count)
{
    li(ctx, V0, own);
    if (!sw_at(ctx, V0, A1, OBJ_POS_Z))
        return false;
    lbu_at(ctx, V0, A1, OBJ_POOL_INDEX);
    li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
    steps(ctx, 3);
    li(ctx, A2, OBJECT_POOL + OBJECT_SIZE * reg(ctx, V0));
    li(ctx, V0, partner);
    steps(ctx, count - 10);
    return sw_at(ctx, V0, A2, OBJ_POS_Z);
}

// lui a2; lw v0, object 1's pos_z; lw a3, object 0's pos_z; nop; sw v0, object 0's;
// sw a3, object 1's
bool swap_side_depths(CPUState* ctx, uint32_t count)
{
    li(ctx, A2, hi_part(OBJ_0_DEPTH));
    if (!lw_at(ctx, V0, A2, lo_part(OBJ_1_DEPTH)) || !lw_at(ctx, A3, A2, lo_part(OBJ_0_DEPTH)))
        return false;
    steps(ctx, count - 5);
    return sw_at(ctx, V0, A2, lo_part(OBJ_0_DEPTH)) && sw_at(ctx, A3, A2, lo_part(OBJ_1_DEPTH));
}

// lw v0, box_flags(a1); op; jr ra; sw v0, box_flags(a1) (the operand built in between)
bool change_box_flags(CPUState* ctx, uint32_t set, uint32_t keep)
{
    if (!lw_at(ctx, V0, A1, OBJ_BOX_FLAGS))
        return false;
    steps(ctx, 1);
    li(ctx, V0, (reg(ctx, V0) | set) & keep);
    steps(ctx, 1);
    return sw_at(ctx, V0, A1, OBJ_BOX_FLAGS);
}

// lbu v1, pool_index(a1); nop; sltiu v0, v1, 2; beq v0, zero, return; nop
void test_side(CPUState* ctx)
{
    lbu_at(ctx, V1, A1, OBJ_POOL_INDEX);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V1) < 2 ? 1 : 0);
    steps(ctx, 2);
}

// byte copy: lbu v0, from(a0); (nop); sb v0, to(a1)
void copy_byte(CPUState* ctx, int16_t from, int16_t to, bool delay)
{
    lbu_at(ctx, V0, A0, from);
    steps(ctx, delay ? 1 : 0);
    sb_at(ctx, V0, A1, to);
}

} // namespace

// a0 = layer code (low 8 bits), a1 = object.
//@psx routine game_scripts::apply_layer_code 0x8002D8A0:0xCC
//@psx game 0x8002D8A0 game_scripts::apply_layer_code
//@psx game-resume 0x8002D8A4 game_scripts::apply_layer_code
//@psx game-resume 0x8002D8B0 game_scripts::apply_layer_code
//@psx game-resume 0x8002D8E4 game_scripts::apply_layer_code
//@psx game-resume 0x8002D8F0 game_scripts::apply_layer_code
//@psx game-resume 0x8002D8FC game_scripts::apply_layer_code
//@psx game-resume 0x8002D930 game_scripts::apply_layer_code
//@psx game-resume 0x8002D938 game_scripts::apply_layer_code
//@psx game-resume 0x8002D944 game_scripts::apply_layer_code
//@psx game-resume 0x8002D94C game_scripts::apply_layer_code
//@psx game-resume 0x8002D964 game_scripts::apply_layer_code
void apply_layer_code(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002D8A0)
    // andi v1, a0, 0xFF
    PSX_BLOCK(ctx, 0x8002D8A0, 1) {
        li(ctx, V1, reg(ctx, A0) & 0xFF);
        PSX_GOTO(ctx, 0x8002D8A4);
    }
    // Layer code in v1: 253?
    PSX_RESUME(0x8002D8A4)
    PSX_BLOCK(ctx, 0x8002D8A4, 3) {
        li(ctx, V0, LAYER_FRONT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D8E4, 0x8002D8B0);
    }
    PSX_RESUME(0x8002D8B0)
    PSX_BLOCK(ctx, 0x8002D8B0, 13) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_FRONT, DEPTH_BACK, 13));
        PSX_GOTO(ctx, 0x8002D964);
    }
    // sltiu v0, v1, 254; beq v0, zero, 254?; nop
    PSX_RESUME(0x8002D8E4)
    PSX_BLOCK(ctx, 0x8002D8E4, 3) {
        li(ctx, V0, reg(ctx, V1) < LAYER_KEEP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002D938, 0x8002D8F0);
    }
    // li v0, 252; bne v1, v0, store; nop
    PSX_RESUME(0x8002D8F0)
    PSX_BLOCK(ctx, 0x8002D8F0, 3) {
        li(ctx, V0, LAYER_BACK);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D930, 0x8002D8FC);
    }
    PSX_RESUME(0x8002D8FC)
    PSX_BLOCK(ctx, 0x8002D8FC, 13) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_BACK, DEPTH_FRONT, 13));
        PSX_GOTO(ctx, 0x8002D964);
    }
    // j end; sw v1, pos_z(a1)
    PSX_RESUME(0x8002D930)
    PSX_BLOCK(ctx, 0x8002D930, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V1, A1, OBJ_POS_Z));
        PSX_GOTO(ctx, 0x8002D964);
    }
    // li v0, 254; beq v1, v0, end; li v0, 255
    PSX_RESUME(0x8002D938)
    PSX_BLOCK(ctx, 0x8002D938, 3) {
        li(ctx, V0, LAYER_KEEP);
        steps(ctx, 1);
        const bool keep = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, LAYER_SWAP);
        PSX_BRANCH(ctx, keep, 0x8002D964, 0x8002D944);
    }
    // bne v1, v0, end; nop
    PSX_RESUME(0x8002D944)
    PSX_BLOCK(ctx, 0x8002D944, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D964, 0x8002D94C);
    }
    PSX_RESUME(0x8002D94C)
    PSX_BLOCK(ctx, 0x8002D94C, 6) {
        SCRIPTS_TRY(swap_side_depths(ctx, 6));
        PSX_GOTO(ctx, 0x8002D964);
    }
    PSX_RESUME(0x8002D964)
    PSX_BLOCK(ctx, 0x8002D964, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Layer code byte +3, then pivot_dx := byte +1, pivot_dy := byte +2 on every path.
//@psx routine game_scripts::set_layer_and_pivot 0x8002DA50:0xDC
//@psx game 0x8002DA50 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DA58 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DA64 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DA98 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DAA4 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DAB0 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DAE4 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DAEC game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DAF8 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DB00 game_scripts::set_layer_and_pivot
//@psx game-resume 0x8002DB18 game_scripts::set_layer_and_pivot
void set_layer_and_pivot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DA50)
    // lbu v1, 3(a0); nop
    PSX_BLOCK(ctx, 0x8002DA50, 2) {
        lbu_at(ctx, V1, A0, 3);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8002DA58);
    }
    // Layer code in v1: 253?
    PSX_RESUME(0x8002DA58)
    PSX_BLOCK(ctx, 0x8002DA58, 3) {
        li(ctx, V0, LAYER_FRONT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DA98, 0x8002DA64);
    }
    PSX_RESUME(0x8002DA64)
    PSX_BLOCK(ctx, 0x8002DA64, 13) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_FRONT, DEPTH_BACK, 13));
        PSX_GOTO(ctx, 0x8002DB18);
    }
    // sltiu v0, v1, 254; beq v0, zero, 254?; nop
    PSX_RESUME(0x8002DA98)
    PSX_BLOCK(ctx, 0x8002DA98, 3) {
        li(ctx, V0, reg(ctx, V1) < LAYER_KEEP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DAEC, 0x8002DAA4);
    }
    // li v0, 252; bne v1, v0, store; nop
    PSX_RESUME(0x8002DAA4)
    PSX_BLOCK(ctx, 0x8002DAA4, 3) {
        li(ctx, V0, LAYER_BACK);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DAE4, 0x8002DAB0);
    }
    PSX_RESUME(0x8002DAB0)
    PSX_BLOCK(ctx, 0x8002DAB0, 13) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_BACK, DEPTH_FRONT, 13));
        PSX_GOTO(ctx, 0x8002DB18);
    }
    // j end; sw v1, pos_z(a1)
    PSX_RESUME(0x8002DAE4)
    PSX_BLOCK(ctx, 0x8002DAE4, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V1, A1, OBJ_POS_Z));
        PSX_GOTO(ctx, 0x8002DB18);
    }
    // li v0, 254; beq v1, v0, end; li v0, 255
    PSX_RESUME(0x8002DAEC)
    PSX_BLOCK(ctx, 0x8002DAEC, 3) {
        li(ctx, V0, LAYER_KEEP);
        steps(ctx, 1);
        const bool keep = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, LAYER_SWAP);
        PSX_BRANCH(ctx, keep, 0x8002DB18, 0x8002DAF8);
    }
    // bne v1, v0, end; nop
    PSX_RESUME(0x8002DAF8)
    PSX_BLOCK(ctx, 0x8002DAF8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DB18, 0x8002DB00);
    }
    PSX_RESUME(0x8002DB00)
    PSX_BLOCK(ctx, 0x8002DB00, 6) {
        SCRIPTS_TRY(swap_side_depths(ctx, 6));
        PSX_GOTO(ctx, 0x8002DB18);
    }
    // lbu v0, 1(a0); lbu v1, 2(a0); sb v0, pivot_dx(a1); jr ra; sb v1, pivot_dy(a1)
    PSX_RESUME(0x8002DB18)
    PSX_BLOCK(ctx, 0x8002DB18, 5) {
        lbu_at(ctx, V0, A0, INS_BYTE_1);
        lbu_at(ctx, V1, A0, 2);
        sb_at(ctx, V0, A1, OBJ_PIVOT_DX);
        steps(ctx, 1);
        sb_at(ctx, V1, A1, OBJ_PIVOT_DY);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side object: its side's box_test_skip := 1 and box 0x2 off on pool object pool_index.
//@psx routine game_scripts::skip_side_box_test 0x8002DB2C:0x70
//@psx game 0x8002DB2C game_scripts::skip_side_box_test
//@psx game-resume 0x8002DB40 game_scripts::skip_side_box_test
//@psx game-resume 0x8002DB94 game_scripts::skip_side_box_test
void skip_side_box_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DB2C)
    PSX_BLOCK(ctx, 0x8002DB2C, 5) {
        test_side(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DB94, 0x8002DB40);
    }
    // lbu v1, pool_index; its record; lui at; addu at, v0; li v0, 1; sb v0, box_test_skip(at);
    // lbu v1, pool_index; v1 × 0xFC (4); lui at; addiu at; addu v1, at; lw v0, box_flags(v1);
    // li a0, -3; and v0, a0; sw v0, box_flags(v1)
    PSX_RESUME(0x8002DB40)
    PSX_BLOCK(ctx, 0x8002DB40, 21) {
        lbu_at(ctx, V1, A1, OBJ_POOL_INDEX);
        side_offset(ctx, V0, V1);
        li(ctx, AT, hi_part(SIDE_RECORDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        li(ctx, V0, 1);
        sb_at(ctx, V0, AT, lo_part(SIDE_RECORDS + SIDE_BOX_TEST_SKIP));
        lbu_at(ctx, V1, A1, OBJ_POOL_INDEX);
        steps(ctx, 3);
        li(ctx, V1, reg(ctx, V1) * OBJECT_SIZE);
        li(ctx, AT, hi_part(OBJECT_POOL));
        li(ctx, AT, OBJECT_POOL);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, AT));
        SCRIPTS_TRY(lw_at(ctx, V0, V1, OBJ_BOX_FLAGS));
        li(ctx, A0, 0xFFFFFFFD);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, V0, V1, OBJ_BOX_FLAGS));
        PSX_GOTO(ctx, 0x8002DB94);
    }
    PSX_RESUME(0x8002DB94)
    PSX_BLOCK(ctx, 0x8002DB94, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// box_flags |= 7.
//@psx routine game_scripts::all_boxes_on 0x8002DB9C:0x14
//@psx game 0x8002DB9C game_scripts::all_boxes_on
void all_boxes_on(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DB9C)
    PSX_BLOCK(ctx, 0x8002DB9C, 5) {
        SCRIPTS_TRY(change_box_flags(ctx, 7, 0xFFFFFFFF));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// color_r, color_g, color_b := bytes +1, +2, +3.
//@psx routine game_scripts::set_colour 0x8002DBB0:0x24
//@psx game 0x8002DBB0 game_scripts::set_colour
void set_colour(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DBB0)
    PSX_BLOCK(ctx, 0x8002DBB0, 9) {
        copy_byte(ctx, 1, 0x5E, true);
        copy_byte(ctx, 2, 0x5F, true);
        lbu_at(ctx, V0, A0, 3);
        steps(ctx, 1);
        sb_at(ctx, V0, A1, 0x60);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// blend_rate := byte +1. lbu v0, 1(a0); jr ra; sb v0, blend_rate(a1)
//@psx routine game_scripts::set_blend_rate 0x8002DBD4:0xC
//@psx game 0x8002DBD4 game_scripts::set_blend_rate
void set_blend_rate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DBD4)
    PSX_BLOCK(ctx, 0x8002DBD4, 3) {
        lbu_at(ctx, V0, A0, INS_BYTE_1);
        steps(ctx, 1);
        sb_at(ctx, V0, A1, 0x61);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// scale := half +2. lhu v0, 2(a0); jr ra; sh v0, scale(a1)
//@psx routine game_scripts::set_scale 0x8002DBE0:0xC
//@psx game 0x8002DBE0 game_scripts::set_scale
void set_scale(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DBE0)
    PSX_BLOCK(ctx, 0x8002DBE0, 3) {
        SCRIPTS_TRY(lhu_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A1, 0x1E));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// rotation := half +2. lhu v0, 2(a0); jr ra; sh v0, rotation(a1)
//@psx routine game_scripts::set_rotation 0x8002DBEC:0xC
//@psx game 0x8002DBEC game_scripts::set_rotation
void set_rotation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DBEC)
    PSX_BLOCK(ctx, 0x8002DBEC, 3) {
        SCRIPTS_TRY(lhu_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A1, 0x1C));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Move by the signed bytes +1 and +2 in whole pixels, then layer code byte +3.
//@psx routine game_scripts::move_and_layer 0x8002DBF8:0xF0
//@psx game 0x8002DBF8 game_scripts::move_and_layer
//@psx game-resume 0x8002DC24 game_scripts::move_and_layer
//@psx game-resume 0x8002DC30 game_scripts::move_and_layer
//@psx game-resume 0x8002DC60 game_scripts::move_and_layer
//@psx game-resume 0x8002DC6C game_scripts::move_and_layer
//@psx game-resume 0x8002DC78 game_scripts::move_and_layer
//@psx game-resume 0x8002DCA8 game_scripts::move_and_layer
//@psx game-resume 0x8002DCB0 game_scripts::move_and_layer
//@psx game-resume 0x8002DCBC game_scripts::move_and_layer
//@psx game-resume 0x8002DCC4 game_scripts::move_and_layer
//@psx game-resume 0x8002DCE0 game_scripts::move_and_layer
void move_and_layer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DBF8)
    // lb v0, 1(a0); lw v1, pos_x(a1); sll v0, 8; addu v1, v0; sw v1, pos_x(a1); the same for
    // y with byte +2; lbu v1, 3(a0)
    PSX_BLOCK(ctx, 0x8002DBF8, 11) {
        lb(ctx, V0, A0, 1, true);
        SCRIPTS_TRY(lw_at(ctx, V1, A1, OBJ_POS_X));
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(sw_at(ctx, V1, A1, OBJ_POS_X));
        lb(ctx, V0, A0, 2, true);
        SCRIPTS_TRY(lw_at(ctx, V1, A1, OBJ_POS_Y));
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(sw_at(ctx, V1, A1, OBJ_POS_Y));
        lbu_at(ctx, V1, A0, 3);
        PSX_GOTO(ctx, 0x8002DC24);
    }
    // Layer code in v1: 253?
    PSX_RESUME(0x8002DC24)
    PSX_BLOCK(ctx, 0x8002DC24, 3) {
        li(ctx, V0, LAYER_FRONT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DC60, 0x8002DC30);
    }
    PSX_RESUME(0x8002DC30)
    PSX_BLOCK(ctx, 0x8002DC30, 12) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_FRONT, DEPTH_BACK, 12));
        PSX_GOTO(ctx, 0x8002DCE0);
    }
    // sltiu v0, v1, 254; beq v0, zero, 254?; nop
    PSX_RESUME(0x8002DC60)
    PSX_BLOCK(ctx, 0x8002DC60, 3) {
        li(ctx, V0, reg(ctx, V1) < LAYER_KEEP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DCB0, 0x8002DC6C);
    }
    // li v0, 252; bne v1, v0, store; nop
    PSX_RESUME(0x8002DC6C)
    PSX_BLOCK(ctx, 0x8002DC6C, 3) {
        li(ctx, V0, LAYER_BACK);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DCA8, 0x8002DC78);
    }
    PSX_RESUME(0x8002DC78)
    PSX_BLOCK(ctx, 0x8002DC78, 12) {
        SCRIPTS_TRY(layer_pair(ctx, DEPTH_BACK, DEPTH_FRONT, 12));
        PSX_GOTO(ctx, 0x8002DCE0);
    }
    // j end; sw v1, pos_z(a1)
    PSX_RESUME(0x8002DCA8)
    PSX_BLOCK(ctx, 0x8002DCA8, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V1, A1, OBJ_POS_Z));
        PSX_GOTO(ctx, 0x8002DCE0);
    }
    // li v0, 254; beq v1, v0, end; li v0, 255
    PSX_RESUME(0x8002DCB0)
    PSX_BLOCK(ctx, 0x8002DCB0, 3) {
        li(ctx, V0, LAYER_KEEP);
        steps(ctx, 1);
        const bool keep = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, LAYER_SWAP);
        PSX_BRANCH(ctx, keep, 0x8002DCE0, 0x8002DCBC);
    }
    // bne v1, v0, end; nop
    PSX_RESUME(0x8002DCBC)
    PSX_BLOCK(ctx, 0x8002DCBC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002DCE0, 0x8002DCC4);
    }
    PSX_RESUME(0x8002DCC4)
    PSX_BLOCK(ctx, 0x8002DCC4, 7) {
        SCRIPTS_TRY(swap_side_depths(ctx, 7));
        PSX_GOTO(ctx, 0x8002DCE0);
    }
    PSX_RESUME(0x8002DCE0)
    PSX_BLOCK(ctx, 0x8002DCE0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// box_flags &= ~0x2.
//@psx routine game_scripts::box_2_off 0x8002DE74:0x14
//@psx game 0x8002DE74 game_scripts::box_2_off
void box_2_off(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DE74)
    PSX_BLOCK(ctx, 0x8002DE74, 5) {
        SCRIPTS_TRY(change_box_flags(ctx, 0, 0xFFFFFFFD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// box_flags &= ~0x4.
//@psx routine game_scripts::box_4_off 0x8002DE88:0x14
//@psx game 0x8002DE88 game_scripts::box_4_off
void box_4_off(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DE88)
    PSX_BLOCK(ctx, 0x8002DE88, 5) {
        SCRIPTS_TRY(change_box_flags(ctx, 0, 0xFFFFFFFB));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side object: its side's script_mark := 1.
//@psx routine game_scripts::set_side_mark 0x8002DF34:0x30
//@psx game 0x8002DF34 game_scripts::set_side_mark
//@psx game-resume 0x8002DF48 game_scripts::set_side_mark
//@psx game-resume 0x8002DF5C game_scripts::set_side_mark
void set_side_mark(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DF34)
    PSX_BLOCK(ctx, 0x8002DF34, 5) {
        test_side(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DF5C, 0x8002DF48);
    }
    // at = the side record (v1 × 0x2D0 and the base, 3 instructions); li v0, 1;
    // sb v0, script_mark(at)
    PSX_RESUME(0x8002DF48)
    PSX_BLOCK(ctx, 0x8002DF48, 5) {
        steps(ctx, 2);
        li(ctx, AT, hi_part(SIDE_RECORDS) + reg(ctx, V1) * SIDE_RECORD_SIZE);
        li(ctx, V0, 1);
        sb_at(ctx, V0, AT, lo_part(SIDE_RECORDS + SIDE_SCRIPT_MARK));
        PSX_GOTO(ctx, 0x8002DF5C);
    }
    PSX_RESUME(0x8002DF5C)
    PSX_BLOCK(ctx, 0x8002DF5C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
