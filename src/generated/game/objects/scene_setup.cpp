// The scene set-up: every background layer back at its base position, then the scene's own
// set-up through the game's scene table: a spawner call, or a group created in line, each
// ending at the common exit. The scene entries form a second body entered through generated
// stubs; the code from 0x800257DC on is also cut into four tail pieces, which the returns of its
// calls resume in.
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


//@psx routine game_objects::scene_empty 0x800255B0:0x8
//@psx game 0x800255B0 game_objects::scene_empty
void scene_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800255B0)
    PSX_BLOCK(ctx, 0x800255B0, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = scene number (unsigned < 13). s1 = layer index, s2 = the layer list's upper half, s3 = count.
//@psx routine game_objects::scene_setup 0x800255B8:0x224
//@psx game 0x800255B8 game_objects::scene_setup
//@psx game-resume 0x800255E4 game_objects::scene_setup
//@psx game-resume 0x800255EC game_objects::scene_setup
//@psx game-resume 0x80025620 game_objects::scene_setup
//@psx game-resume 0x8002562C game_objects::scene_setup
void scene_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCENE_SETUP)
    PSX_BLOCK(ctx, 0x800255B8, 11) {
        open_frame(ctx, FRAME);
        OBJ_TRY(ldw(ctx, V0, GP, GP_LAYER_COUNT));
        OBJ_TRY(stw(ctx, RA, SP, 68));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S0, SP, 48));
        nops(ctx, 1);  // blez v0
        alu(ctx, S1, 0);
        nops(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80025620, 0x800255E4);
    }
    PSX_RESUME(0x800255E4)
    PSX_BLOCK(ctx, 0x800255E4, 2) {
        alu(ctx, S2, hi(LAYER_LIST));
        alu(ctx, S3, reg(ctx, V0));
        PSX_GOTO(ctx, 0x800255EC);
    }
    // Layer k back at its base: current x := base x, then (the list read again) y := base y.
    PSX_RESUME(0x800255EC)
    PSX_BLOCK(ctx, 0x800255EC, 14) {
        alu(ctx, T0, reg(ctx, S1) << 2);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, S2));
        OBJ_TRY(ldw(ctx, T1, T0, lo(LAYER_LIST)));
        nops(ctx, 1);
        OBJ_TRY(ldw(ctx, T2, T1, LAYER_BASE_X));
        OBJ_TRY(stw(ctx, T2, T1, LAYER_X));
        OBJ_TRY(ldw(ctx, T1, T0, lo(LAYER_LIST)));
        nops(ctx, 1);
        OBJ_TRY(ldw(ctx, T2, T1, LAYER_BASE_Y));
        OBJ_TRY(stw(ctx, T2, T1, LAYER_Y));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T3, sreg(ctx, S1) < sreg(ctx, S3) ? 1 : 0);
        nops(ctx, 2);  // bnez t3; nop
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x800255EC, 0x80025620);
    }
    // Scene numbers 13 and above (unsigned) go to the common exit.
    PSX_RESUME(0x80025620)
    PSX_BLOCK(ctx, 0x80025620, 3) {
        alu(ctx, V0, reg(ctx, A0) < SCENES ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, SCENE_EXIT);
        PSX_GOTO(ctx, 0x8002562C);
    }
    // The scene table word, jumped to unchecked.
    PSX_RESUME(0x8002562C)
    PSX_BLOCK(ctx, 0x8002562C, 7) {
        alu(ctx, T0, reg(ctx, A0) << 2);
        alu(ctx, T1, hi(SCENE_TABLE));
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        OBJ_TRY(ldw(ctx, V0, T0, lo(SCENE_TABLE)));
        nops(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The scene entries: s0 = object, s1 = index, s2/s3 = table pointers of the type-2300 group.
//@psx alias game_objects::scene_entries 0x80025648:0x360
//@psx game 0x80025648 game_objects::scene_entries
//@psx game-resume 0x80025650 game_objects::scene_entries
//@psx game 0x80025658 game_objects::scene_entries
//@psx game-resume 0x80025664 game_objects::scene_entries
//@psx game-resume 0x800256A8 game_objects::scene_entries
//@psx game-resume 0x800256B0 game_objects::scene_entries
//@psx game-resume 0x800256BC game_objects::scene_entries
//@psx game-resume 0x800256C0 game_objects::scene_entries
//@psx game-resume 0x800256E0 game_objects::scene_entries
//@psx game 0x800256E8 game_objects::scene_entries
//@psx game-resume 0x80025704 game_objects::scene_entries
//@psx game-resume 0x8002574C game_objects::scene_entries
//@psx game-resume 0x80025754 game_objects::scene_entries
//@psx game-resume 0x80025760 game_objects::scene_entries
//@psx game-resume 0x80025764 game_objects::scene_entries
//@psx game-resume 0x8002578C game_objects::scene_entries
//@psx game 0x80025794 game_objects::scene_entries
//@psx game-resume 0x8002579C game_objects::scene_entries
//@psx game 0x800257A4 game_objects::scene_entries
//@psx game-resume 0x800257AC game_objects::scene_entries
//@psx game 0x800257B4 game_objects::scene_entries
//@psx game-resume 0x800257BC game_objects::scene_entries
//@psx game 0x800257C4 game_objects::scene_entries
//@psx game-resume 0x800257CC game_objects::scene_entries
//@psx game 0x800257D4 game_objects::scene_entries
//@psx game 0x800257E4 game_objects::scene_entries
//@psx game 0x80025884 game_objects::scene_entries
//@psx game 0x80025894 game_objects::scene_entries
//@psx game 0x80025948 game_objects::scene_entries
//@psx game 0x80025984 game_objects::scene_entries
void scene_entries(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80025648)
    PSX_BLOCK(ctx, 0x80025648, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800242C4, 0x80025650);
    }
    PSX_RESUME(0x80025650)
    PSX_BLOCK(ctx, 0x80025650, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x80025658)
    PSX_BLOCK(ctx, 0x80025658, 3) {
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025664);
    }
    PSX_RESUME(0x80025664)
    PSX_BLOCK(ctx, 0x80025664, 21) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x8001049C, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        alu(ctx, T0, 0x00009A00);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1610, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800256A8, create_object);
    }
    PSX_RESUME(0x800256A8)
    PSX_BLOCK(ctx, 0x800256A8, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x800256B0);
    }
    PSX_RESUME(0x800256B0)
    PSX_BLOCK(ctx, 0x800256B0, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800256C0, 0x800256BC);
    }
    PSX_RESUME(0x800256BC)
    PSX_BLOCK(ctx, 0x800256BC, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800256C0);
    }
    PSX_RESUME(0x800256C0)
    PSX_BLOCK(ctx, 0x800256C0, 8) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80025664, 0x800256E0);
    }
    PSX_RESUME(0x800256E0)
    PSX_BLOCK(ctx, 0x800256E0, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800256E8)
    PSX_BLOCK(ctx, 0x800256E8, 7) {
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025704);
    }
    PSX_RESUME(0x80025704)
    PSX_BLOCK(ctx, 0x80025704, 28) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x800104A8, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x800104B4, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        OBJ_TRY(table_word(ctx, T0, 0x800104C0, S1));
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1700, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x8002574C, create_object);
    }
    PSX_RESUME(0x8002574C)
    PSX_BLOCK(ctx, 0x8002574C, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025754);
    }
    PSX_RESUME(0x80025754)
    PSX_BLOCK(ctx, 0x80025754, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80025764, 0x80025760);
    }
    PSX_RESUME(0x80025760)
    PSX_BLOCK(ctx, 0x80025760, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025764);
    }
    PSX_RESUME(0x80025764)
    PSX_BLOCK(ctx, 0x80025764, 10) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80025704, 0x8002578C);
    }
    PSX_RESUME(0x8002578C)
    PSX_BLOCK(ctx, 0x8002578C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x80025794)
    PSX_BLOCK(ctx, 0x80025794, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80024610, 0x8002579C);
    }
    PSX_RESUME(0x8002579C)
    PSX_BLOCK(ctx, 0x8002579C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800257A4)
    PSX_BLOCK(ctx, 0x800257A4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80024998, 0x800257AC);
    }
    PSX_RESUME(0x800257AC)
    PSX_BLOCK(ctx, 0x800257AC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800257B4)
    PSX_BLOCK(ctx, 0x800257B4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80024AD8, 0x800257BC);
    }
    PSX_RESUME(0x800257BC)
    PSX_BLOCK(ctx, 0x800257BC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800257C4)
    PSX_BLOCK(ctx, 0x800257C4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80024DA8, 0x800257CC);
    }
    PSX_RESUME(0x800257CC)
    PSX_BLOCK(ctx, 0x800257CC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800257D4)
    PSX_BLOCK(ctx, 0x800257D4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80024E8C, 0x800257DC);
    }
    PSX_RESUME(0x800257DC)
    PSX_BLOCK(ctx, 0x800257DC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x800257E4)
    PSX_BLOCK(ctx, 0x800257E4, 5) {
        alu(ctx, S1, 0);
        load_address(ctx, S2, 0x80010544);
        load_address(ctx, S3, 0x8001054C);
        PSX_GOTO(ctx, 0x800257F8);
    }
    PSX_RESUME(0x800257F8)
    PSX_BLOCK(ctx, 0x800257F8, 2) {
        OBJ_TRY(ldh(ctx, T2, S2, 0));
        nops(ctx, 1);
        PSX_GOTO(ctx, 0x80025800);
    }
    PSX_RESUME(0x80025800)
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
    PSX_ALIAS_ENTRY(0x80025884)
    PSX_BLOCK(ctx, 0x80025884, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80025240, 0x8002588C);
    }
    PSX_RESUME(0x8002588C)
    PSX_BLOCK(ctx, 0x8002588C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025984);
    }
    PSX_ALIAS_ENTRY(0x80025894)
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
    PSX_ALIAS_ENTRY(0x80025948)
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
    PSX_ALIAS_ENTRY(0x80025984)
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
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_objects
