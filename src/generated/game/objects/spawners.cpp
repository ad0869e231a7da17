// The scene object spawners: each creates its scene's group of objects through the create
// routine with the common arguments (attach mode 0, owner 3, flags 0, no side registration),
// then gives every object facing 0x8000, zoom 0 while the match counter is 0 and the
// effect-state check enable, plus its own writes. Block starts are the guest code's; each block
// charges its named loads and stores and the rest of its instructions as plain ones.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

constexpr uint32_t MATCH_COUNTER = 0x80036A48;  // v0 = the match counter byte
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr int16_t GP_THIRD_OBJECT = 0x48A;  // 0x8007BE36
constexpr uint32_t FACING_LEFT = 0x8000;
constexpr uint32_t SPAWN_OWNER = 3;

// The rest of the block's instructions, before the last `after` ones, as plain instructions.
void fill(CPUState* ctx, uint32_t after)
{
    if (g_block.charged + after > g_block.count)
        block_count_mismatch(g_block);
    steps(ctx, g_block.count - g_block.charged - after);
}

// A local word or half of the frame, element k.
// A stack argument from t0.
bool arg(CPUState* ctx, int16_t offset) { return stw(ctx, T0, SP, offset); }
bool arg_value(CPUState* ctx, int16_t offset, uint32_t value)
{
    alu(ctx, T0, value);
    return arg(ctx, offset);
}
// The common stack arguments: owner 3, flags 0, no side registration.
bool common_arguments(CPUState* ctx)
{
    return arg_value(ctx, 20, SPAWN_OWNER) && stw(ctx, ZERO, SP, 24) && stw(ctx, ZERO, SP, 28);
}
// a0 = a1 = type (from t0 unless given), a2 = 0, a3 = variant.
void type_arguments(CPUState* ctx, uint32_t type, uint32_t variant)
{
    alu(ctx, A0, type);
    alu(ctx, A1, type);
    alu(ctx, A2, 0);
    alu(ctx, A3, variant);
}
// The after-creation writes of every object but the zoom: +0xF9 := 1, facing := 0x8000.
bool enable_and_face(CPUState* ctx, uint32_t object)
{
    alu(ctx, T0, 1);
    stb(ctx, T0, object, OBJ_EFFECT_CHECK);
    alu(ctx, T0, FACING_LEFT);
    return sth(ctx, T0, object, OBJ_FACING);
}
// Slot k := the object in s0.

} // namespace


//@psx routine game_objects::spawn_1610 0x80024474:0x20
//@psx game 0x80024474 game_objects::spawn_1610
void spawn_1610(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80024474)
    PSX_BLOCK(ctx, 0x80024474, 8) {
        open_frame(ctx, 64);
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, RA, SP, 60));
        OBJ_TRY(stw(ctx, S0, SP, 48));
        alu(ctx, S1, 0);
        load_address(ctx, S2, 0x8001049C);
        OBJ_RUN_ON(ctx, 0x80024494, spawn_1610_loop);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_loop 0x80024494:0x44
//@psx game 0x80024494 game_objects::spawn_1610_loop
void spawn_1610_loop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80024494)
    PSX_BLOCK(ctx, 0x80024494, 17) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(arg_value(ctx, 36, 0x9A00));
        OBJ_TRY(arg_value(ctx, 40, 8));
        type_arguments(ctx, 1610, 0);
        OBJ_TRY(ldw(ctx, V1, S2, 0));
        alu(ctx, V1, reg(ctx, V1) << 8);
        fill(ctx, 2);  // jal; sw v1, 32(sp)
        nops(ctx, 1);
        OBJ_TRY(stw(ctx, V1, SP, 32));
        PSX_CALL_NATIVE(ctx, CREATE, 0x800244D8, create_object);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_store 0x800244D4:0x4
//@psx game 0x800244D4 game_objects::spawn_1610_store
void spawn_1610_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800244D4)
    PSX_BLOCK(ctx, 0x800244D4, 1) {
        OBJ_TRY(stw(ctx, V1, SP, 32));
        OBJ_RUN_ON(ctx, 0x800244D8, spawn_1610_after);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_after 0x800244D8:0x54
//@psx game 0x800244D8 game_objects::spawn_1610_after
//@psx game-resume 0x800244E0 game_objects::spawn_1610_after
//@psx game-resume 0x800244EC game_objects::spawn_1610_after
//@psx game-resume 0x800244F0 game_objects::spawn_1610_after
//@psx game-resume 0x80024510 game_objects::spawn_1610_after
void spawn_1610_after(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800244D8)
    PSX_BLOCK(ctx, 0x800244D8, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, V0));
        PSX_CALL(ctx, MATCH_COUNTER, 0x800244E0);
    }
    PSX_RESUME(0x800244E0)
    PSX_BLOCK(ctx, 0x800244E0, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800244F0, 0x800244EC);
    }
    PSX_RESUME(0x800244EC)
    PSX_BLOCK(ctx, 0x800244EC, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        PSX_GOTO(ctx, 0x800244F0);
    }
    PSX_RESUME(0x800244F0)
    PSX_BLOCK(ctx, 0x800244F0, 8) {
        alu(ctx, S1, reg(ctx, S1) + 1);
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        alu(ctx, S2, reg(ctx, S2) + 4);
        PSX_BRANCH_OUT(ctx, reg(ctx, T1) != 0, 0x80024494, 0x80024510);
    }
    PSX_RESUME(0x80024510)
    PSX_BLOCK(ctx, 0x80024510, 7) {
        OBJ_TRY(ldw(ctx, RA, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1700 0x8002452C:0x8
//@psx game 0x8002452C game_objects::spawn_1700
void spawn_1700(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002452C)
    PSX_BLOCK(ctx, 0x8002452C, 2) {
        open_frame(ctx, 72);
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_RUN_ON(ctx, 0x80024534, spawn_1700_body);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1700_body 0x80024534:0xDC
//@psx game 0x80024534 game_objects::spawn_1700_body
//@psx game-resume 0x80024564 game_objects::spawn_1700_body
//@psx game-resume 0x800245AC game_objects::spawn_1700_body
//@psx game-resume 0x800245B4 game_objects::spawn_1700_body
//@psx game-resume 0x800245C0 game_objects::spawn_1700_body
//@psx game-resume 0x800245C4 game_objects::spawn_1700_body
//@psx game-resume 0x800245EC game_objects::spawn_1700_body
void spawn_1700_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80024534)
    PSX_BLOCK(ctx, 0x80024534, 12) {
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, RA, SP, 68));
        alu(ctx, S4, 0);
        load_address(ctx, S1, 0x800104A8);
        load_address(ctx, S2, 0x800104B4);
        load_address(ctx, S3, 0x800104C0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024564);
    }
    PSX_RESUME(0x80024564)
    PSX_BLOCK(ctx, 0x80024564, 18) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(ldw(ctx, T0, S1, 0));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, 0));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        OBJ_TRY(ldw(ctx, T0, S3, 0));
        OBJ_TRY(arg(ctx, 40));
        alu(ctx, A0, 1700);
        alu(ctx, A1, 1700);
        alu(ctx, A2, 0);
        nops(ctx, 1);  // jal
        alu(ctx, A3, 0);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800245AC, create_object);
    }
    PSX_RESUME(0x800245AC)
    PSX_BLOCK(ctx, 0x800245AC, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, V0));
        PSX_CALL(ctx, MATCH_COUNTER, 0x800245B4);
    }
    PSX_RESUME(0x800245B4)
    PSX_BLOCK(ctx, 0x800245B4, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800245C4, 0x800245C0);
    }
    PSX_RESUME(0x800245C0)
    PSX_BLOCK(ctx, 0x800245C0, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        PSX_GOTO(ctx, 0x800245C4);
    }
    PSX_RESUME(0x800245C4)
    PSX_BLOCK(ctx, 0x800245C4, 10) {
        alu(ctx, S4, reg(ctx, S4) + 1);
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 4);
        alu(ctx, S2, reg(ctx, S2) + 4);
        alu(ctx, T1, sreg(ctx, S4) < 3 ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        alu(ctx, S3, reg(ctx, S3) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024564, 0x800245EC);
    }
    PSX_RESUME(0x800245EC)
    PSX_BLOCK(ctx, 0x800245EC, 9) {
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

//@psx routine game_objects::scene_slot_objects 0x80024E8C:0x20C
//@psx game 0x80024E8C game_objects::scene_slot_objects
//@psx game-resume 0x80024F08 game_objects::scene_slot_objects
//@psx game-resume 0x80024F1C game_objects::scene_slot_objects
//@psx game-resume 0x80024F28 game_objects::scene_slot_objects
//@psx game-resume 0x80024F34 game_objects::scene_slot_objects
//@psx game-resume 0x80024F80 game_objects::scene_slot_objects
//@psx game-resume 0x80024F8C game_objects::scene_slot_objects
//@psx game-resume 0x80024FB8 game_objects::scene_slot_objects
//@psx game-resume 0x80024FFC game_objects::scene_slot_objects
//@psx game-resume 0x80025008 game_objects::scene_slot_objects
//@psx game-resume 0x8002500C game_objects::scene_slot_objects
//@psx game-resume 0x80025014 game_objects::scene_slot_objects
//@psx game-resume 0x80025020 game_objects::scene_slot_objects
//@psx game-resume 0x80025030 game_objects::scene_slot_objects
//@psx game-resume 0x80025034 game_objects::scene_slot_objects
//@psx game-resume 0x8002503C game_objects::scene_slot_objects
//@psx game-resume 0x80025048 game_objects::scene_slot_objects
//@psx game-resume 0x8002506C game_objects::scene_slot_objects
void scene_slot_objects(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80024E8C)
    PSX_BLOCK(ctx, 0x80024E8C, 31) {
        open_frame(ctx, 80);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, S5, SP, 68));
        OBJ_TRY(stw(ctx, S6, SP, 72));
        OBJ_TRY(stw(ctx, RA, SP, 76));
        alu(ctx, S5, hi(SCENE_SLOTS));
        alu(ctx, S6, FACING_LEFT);
        alu(ctx, S2, hi(0x8001052C));
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(arg_value(ctx, 40, 8));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 0)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 0)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        type_arguments(ctx, 2200, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024F08, create_object);
    }
    PSX_RESUME(0x80024F08)
    PSX_BLOCK(ctx, 0x80024F08, 5) {
        alu(ctx, S0, reg(ctx, V0));
        OBJ_TRY(stw(ctx, S0, S5, lo(SCENE_SLOTS)));
        OBJ_TRY(sth(ctx, S6, S0, OBJ_FACING));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024F1C);
    }
    PSX_RESUME(0x80024F1C)
    PSX_BLOCK(ctx, 0x80024F1C, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024F34, 0x80024F28);
    }
    PSX_RESUME(0x80024F28)
    PSX_BLOCK(ctx, 0x80024F28, 3) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024F34);
    }
    PSX_RESUME(0x80024F34)
    PSX_BLOCK(ctx, 0x80024F34, 19) {
        alu(ctx, T0, 1);
        stb(ctx, T0, S0, OBJ_EFFECT_CHECK);
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 4)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 4)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        type_arguments(ctx, 2210, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024F80, create_object);
    }
    PSX_RESUME(0x80024F80)
    PSX_BLOCK(ctx, 0x80024F80, 3) {
        OBJ_TRY(stw(ctx, V0, S5, lo(SCENE_SLOTS + 4)));
        nops(ctx, 1);  // jal
        OBJ_TRY(sth(ctx, S6, V0, OBJ_FACING));
        PSX_CALL(ctx, RANDOM, 0x80024F8C);
    }
    PSX_RESUME(0x80024F8C)
    PSX_BLOCK(ctx, 0x80024F8C, 11) {
        alu(ctx, V1, 5);
        div(ctx, V0, V1);
        mfhi(ctx, V1);
        fill(ctx, 2);  // bnez v1; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025008, 0x80024FB8);
    }
    PSX_RESUME(0x80024FB8)
    PSX_BLOCK(ctx, 0x80024FB8, 17) {
        alu(ctx, T0, 1);
        stb(ctx, T0, GP, GP_THIRD_OBJECT);
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 8)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 8)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        OBJ_TRY(arg_value(ctx, 40, 2));
        type_arguments(ctx, 2220, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024FFC, create_object);
    }
    PSX_RESUME(0x80024FFC)
    PSX_BLOCK(ctx, 0x80024FFC, 3) {
        OBJ_TRY(stw(ctx, V0, S5, lo(SCENE_SLOTS + 8)));
        nops(ctx, 1);  // j
        OBJ_TRY(sth(ctx, S6, V0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002500C);
    }
    PSX_RESUME(0x80025008)
    PSX_BLOCK(ctx, 0x80025008, 1) {
        stb(ctx, ZERO, GP, GP_THIRD_OBJECT);
        PSX_GOTO(ctx, 0x8002500C);
    }
    PSX_RESUME(0x8002500C)
    PSX_BLOCK(ctx, 0x8002500C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025014);
    }
    PSX_RESUME(0x80025014)
    PSX_BLOCK(ctx, 0x80025014, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002506C, 0x80025020);
    }
    PSX_RESUME(0x80025020)
    PSX_BLOCK(ctx, 0x80025020, 4) {
        ldbu(ctx, V0, GP, GP_THIRD_OBJECT);
        alu(ctx, S2, 2);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80025034, 0x80025030);
    }
    PSX_RESUME(0x80025030)
    PSX_BLOCK(ctx, 0x80025030, 1) {
        alu(ctx, S2, 3);
        PSX_GOTO(ctx, 0x80025034);
    }
    PSX_RESUME(0x80025034)
    PSX_BLOCK(ctx, 0x80025034, 2) {
        alu(ctx, S3, 0);
        alu(ctx, S4, 1);
        PSX_GOTO(ctx, 0x8002503C);
    }
    PSX_RESUME(0x8002503C)
    PSX_BLOCK(ctx, 0x8002503C, 3) {
        alu(ctx, V0, sreg(ctx, S3) < sreg(ctx, S2) ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002506C, 0x80025048);
    }
    PSX_RESUME(0x80025048)
    PSX_BLOCK(ctx, 0x80025048, 9) {
        alu(ctx, T9, reg(ctx, S3) << 2);
        alu(ctx, T9, reg(ctx, T9) + reg(ctx, S5));
        OBJ_TRY(ldw(ctx, T1, T9, lo(SCENE_SLOTS)));
        nops(ctx, 1);
        OBJ_TRY(sth(ctx, ZERO, T1, OBJ_ZOOM));
        stb(ctx, S4, T1, OBJ_EFFECT_CHECK);
        fill(ctx, 2);  // j; addiu s3
        nops(ctx, 1);
        alu(ctx, S3, reg(ctx, S3) + 1);
        PSX_GOTO(ctx, 0x8002503C);
    }
    PSX_RESUME(0x8002506C)
    PSX_BLOCK(ctx, 0x8002506C, 11) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, S5, SP, 68));
        OBJ_TRY(ldw(ctx, S6, SP, 72));
        OBJ_TRY(ldw(ctx, RA, SP, 76));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_2600 0x8002546C:0x50
//@psx game 0x8002546C game_objects::spawn_2600
//@psx game-resume 0x800254AC game_objects::spawn_2600
void spawn_2600(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002546C)
    PSX_BLOCK(ctx, 0x8002546C, 16) {
        open_frame(ctx, 56);
        OBJ_TRY(stw(ctx, RA, SP, 48));
        OBJ_TRY(arg_value(ctx, 16, 30));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(stw(ctx, ZERO, SP, 32));
        OBJ_TRY(stw(ctx, ZERO, SP, 36));
        type_arguments(ctx, 2600, 30);
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, ZERO, SP, 40));
        PSX_CALL_NATIVE(ctx, CREATE, 0x800254AC, create_object);
    }
    PSX_RESUME(0x800254AC)
    PSX_BLOCK(ctx, 0x800254AC, 4) {
        OBJ_TRY(stw(ctx, ZERO, V0, OBJ_WORK_W0));
        OBJ_TRY(ldw(ctx, RA, SP, 48));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
