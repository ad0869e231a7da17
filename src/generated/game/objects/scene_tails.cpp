// The scene set-up's tail pieces: the code from 0x800257DC on, cut into four routines in which
// the returns of its calls resume (the second body holds the same code for its entries).
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

constexpr uint32_t MATCH_COUNTER = 0x80036A48;  // v0 = the match counter byte
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr int16_t GP_LAYER_COUNT = 0x3D4;     // 0x8007BD80
constexpr int16_t LAYER_BASE_X = 0x00, LAYER_BASE_Y = 0x04, LAYER_X = 0x14, LAYER_Y = 0x18;
constexpr uint32_t SCENE_TABLE = 0x80010594;
constexpr uint32_t SCENES = 13;
constexpr uint32_t FRAME = 72;
constexpr uint32_t FACING_LEFT = 0x8000;
constexpr uint32_t SPAWN_OWNER = 3;

void fill(CPUState* ctx, uint32_t after)
{
    if (g_block.charged + after > g_block.count)
        block_count_mismatch(g_block);
    steps(ctx, g_block.count - g_block.charged - after);
}
bool table_word(CPUState* ctx, uint32_t r, uint32_t table, uint32_t k)
{
    alu(ctx, T9, reg(ctx, k) << 2);
    alu(ctx, T8, hi(table));
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, T8));
    return ldw(ctx, r, T9, lo(table));
}
bool table_half(CPUState* ctx, uint32_t r, uint32_t table, uint32_t k)
{
    alu(ctx, T9, reg(ctx, k) << 1);
    alu(ctx, T8, hi(table));
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, T8));
    return ldh(ctx, r, T9, lo(table));
}
bool arg(CPUState* ctx, int16_t offset) { return stw(ctx, T0, SP, offset); }
bool arg_value(CPUState* ctx, int16_t offset, uint32_t value)
{
    alu(ctx, T0, value);
    return arg(ctx, offset);
}
bool common_arguments(CPUState* ctx)
{
    return arg_value(ctx, 20, SPAWN_OWNER) && stw(ctx, ZERO, SP, 24) && stw(ctx, ZERO, SP, 28);
}
void type_arguments(CPUState* ctx, uint32_t type, uint32_t variant)
{
    alu(ctx, A0, type);
    alu(ctx, A1, type);
    alu(ctx, A2, 0);
    alu(ctx, A3, variant);
}
bool enable_and_face(CPUState* ctx, uint32_t object)
{
    alu(ctx, T0, 1);
    stb(ctx, T0, object, OBJ_EFFECT_CHECK);
    alu(ctx, T0, FACING_LEFT);
    return sth(ctx, T0, object, OBJ_FACING);
}
bool enable(CPUState* ctx, uint32_t object)
{
    alu(ctx, T0, 1);
    stb(ctx, T0, object, OBJ_EFFECT_CHECK);
    return true;
}
bool face(CPUState* ctx, uint32_t object)
{
    alu(ctx, T0, FACING_LEFT);
    return sth(ctx, T0, object, OBJ_FACING);
}

} // namespace

// The jump to the exit after the slot spawner's call.
//@psx routine game_objects::scene_tail_exit 0x800257DC:0xC
//@psx game 0x800257DC game_objects::scene_tail_exit
void scene_tail_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCENE_TAIL_EXIT)
    PSX_BLOCK(ctx, 0x800257DC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_JUMP(ctx, SCENE_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// The type-2300 group's table set-up, on into its loop head.
//@psx routine game_objects::scene_tail_2300_setup 0x800257E8:0x10
//@psx game 0x800257E8 game_objects::scene_tail_2300_setup
void scene_tail_2300_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCENE_TAIL_2300_SETUP)
    PSX_BLOCK(ctx, 0x800257E8, 4) {
        load_address(ctx, S2, 0x80010544);
        load_address(ctx, S3, 0x8001054C);
        PSX_RUN_ON_NATIVE(ctx, SCENE_TAIL_2300_HEAD, scene_tail_2300_head);
    }
    PSX_ROUTINE_END(ctx)
}

// The loop head: x of the next object, on into the rest of the loop.
//@psx routine game_objects::scene_tail_2300_head 0x800257F8:0x8
//@psx game 0x800257F8 game_objects::scene_tail_2300_head
void scene_tail_2300_head(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCENE_TAIL_2300_HEAD)
    PSX_BLOCK(ctx, 0x800257F8, 2) {
        OBJ_TRY(ldh(ctx, T2, S2, 0));
        nops(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, SCENE_TAIL, scene_tail);
    }
    PSX_ROUTINE_END(ctx)
}

// The rest: the type-2300 loop, the last three scene entries and the common exit.
//@psx routine game_objects::scene_tail 0x80025800:0x1A8
//@psx game 0x80025800 game_objects::scene_tail
//@psx game-resume 0x80025840 game_objects::scene_tail
//@psx game-resume 0x80025848 game_objects::scene_tail
//@psx game-resume 0x80025854 game_objects::scene_tail
//@psx game-resume 0x80025858 game_objects::scene_tail
//@psx game-resume 0x8002587C game_objects::scene_tail
//@psx game-resume 0x8002588C game_objects::scene_tail
//@psx game-resume 0x800258BC game_objects::scene_tail
//@psx game-resume 0x80025908 game_objects::scene_tail
//@psx game-resume 0x80025918 game_objects::scene_tail
//@psx game-resume 0x80025924 game_objects::scene_tail
//@psx game-resume 0x80025928 game_objects::scene_tail
//@psx game-resume 0x80025940 game_objects::scene_tail
//@psx game-resume 0x80025980 game_objects::scene_tail
void scene_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCENE_TAIL)
    // the rest of the type-2300 loop
    PSX_BLOCK(ctx, 0x80025800, 18) {
        alu(ctx, T0, reg(ctx, T2) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldh(ctx, T0, S3, 0));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        OBJ_TRY(arg_value(ctx, 40, 8));
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        type_arguments(ctx, 2300, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80025840, create_object);
    }
    PSX_RESUME(0x80025840)
    PSX_BLOCK(ctx, 0x80025840, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025848);
    }
    PSX_RESUME(0x80025848)
    PSX_BLOCK(ctx, 0x80025848, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80025858, 0x80025854);
    }
    PSX_RESUME(0x80025854)
    PSX_BLOCK(ctx, 0x80025854, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025858);
    }
    PSX_RESUME(0x80025858)
    PSX_BLOCK(ctx, 0x80025858, 10) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, S2, reg(ctx, S2) + 2);
        alu(ctx, S3, reg(ctx, S3) + 2);
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, T1) != 0, 0x800257F8, 0x8002587C);
    }
    PSX_RESUME(0x8002587C)
    PSX_BLOCK(ctx, 0x8002587C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_RESUME(0x80025884)
    PSX_BLOCK(ctx, 0x80025884, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80025240, 0x8002588C);
    }
    PSX_RESUME(0x8002588C)
    PSX_BLOCK(ctx, 0x8002588C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_RESUME(0x80025894)
    PSX_BLOCK(ctx, 0x80025894, 10) {
        alu(ctx, S1, 3);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800258BC);
    }
    PSX_RESUME(0x800258BC)
    PSX_BLOCK(ctx, 0x800258BC, 30) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x80010554, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x80010564, S1));
        alu(ctx, T0, reg(ctx, T0) - 88);
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        OBJ_TRY(table_half(ctx, T2, 0x80010574, S1));
        type_arguments(ctx, reg(ctx, T2), 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80025908, create_object);
    }
    PSX_RESUME(0x80025908)
    PSX_BLOCK(ctx, 0x80025908, 5) {
        alu(ctx, S0, reg(ctx, V0));
        OBJ_TRY(face(ctx, S0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025918);
    }
    PSX_RESUME(0x80025918)
    PSX_BLOCK(ctx, 0x80025918, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80025928, 0x80025924);
    }
    PSX_RESUME(0x80025924)
    PSX_BLOCK(ctx, 0x80025924, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025928);
    }
    PSX_RESUME(0x80025928)
    PSX_BLOCK(ctx, 0x80025928, 6) {
        OBJ_TRY(enable(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) - 1);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S1) >= 0, 0x800258BC, 0x80025940);
    }
    PSX_RESUME(0x80025940)
    PSX_BLOCK(ctx, 0x80025940, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_RESUME(0x80025948)
    PSX_BLOCK(ctx, 0x80025948, 14) {
        OBJ_TRY(arg_value(ctx, 16, 30));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(stw(ctx, ZERO, SP, 32));
        OBJ_TRY(stw(ctx, ZERO, SP, 36));
        type_arguments(ctx, 2600, 30);
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, ZERO, SP, 40));
        PSX_CALL_NATIVE(ctx, CREATE, 0x80025980, create_object);
    }
    PSX_RESUME(0x80025980)
    PSX_BLOCK(ctx, 0x80025980, 1) {
        OBJ_TRY(stw(ctx, ZERO, V0, OBJ_WORK_W0));
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_RESUME(0x80025984)
    PSX_BLOCK(ctx, 0x80025984, 9) {
        OBJ_TRY(ldw(ctx, RA, SP, 68));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
