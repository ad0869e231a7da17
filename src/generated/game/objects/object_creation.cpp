// Object creation: a pool entry given its type, key, attach mode, owner, flags, position and
// defaults, bound to its keyed record and palette, optionally entered in its side's object
// table, its script started and its boxes built. The last restores are an entry of their own.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr uint32_t CREATE_FRAME = 64;  // s0-s7 at 24..52, ra at 56
constexpr int16_t ARG_SCRIPT = CREATE_FRAME + 16, ARG_OWNER = CREATE_FRAME + 20, ARG_FLAGS = CREATE_FRAME + 24,
                  ARG_SIDE_REG = CREATE_FRAME + 28, ARG_X = CREATE_FRAME + 32, ARG_Y = CREATE_FRAME + 36,
                  ARG_DEPTH = CREATE_FRAME + 40;

// v1 = the pool entry of the index in r (sll, sll, subu, lui, addiu, addu).
void pool_entry(CPUState* ctx, uint32_t r)
{
    alu(ctx, V1, reg(ctx, r) << 8);
    alu(ctx, T0, reg(ctx, r) << 2);
    alu(ctx, V1, reg(ctx, V1) - reg(ctx, T0));
    load_address(ctx, T0, OBJECTS);
    alu(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
}

} // namespace

// a0 = type, a1 = key, a2 = attach mode, a3 = script variant; sp+16 script number, +20 owner
// (low byte), +24 flag half, +28 side registration (1 in the signed low half), +32 x, +36 y,
// +40 depth. s0 = object, s1 type, s2 key, s3 attach mode, s4 variant, s5 registration,
// s6 owner, s7 flags. v0 = the object.
//@psx routine game_objects::create_object 0x80026DA8:0x1F4
//@psx game 0x80026DA8 game_objects::create_object
//@psx game-resume 0x80026DF0 game_objects::create_object
//@psx game-resume 0x80026E28 game_objects::create_object
//@psx game-resume 0x80026E50 game_objects::create_object
//@psx game-resume 0x80026EE8 game_objects::create_object
//@psx game-resume 0x80026F60 game_objects::create_object
//@psx game-resume 0x80026F88 game_objects::create_object
void create_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE)
    PSX_BLOCK(ctx, 0x80026DA8, 18) {
        open_frame(ctx, CREATE_FRAME);
        OBJ_TRY(save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        OBJ_TRY(ldw(ctx, S5, SP, ARG_SIDE_REG));
        ldbu(ctx, S6, SP, ARG_OWNER);
        OBJ_TRY(ldhu(ctx, S7, SP, ARG_FLAGS));
        alu(ctx, S1, reg(ctx, A0));
        alu(ctx, S2, reg(ctx, A1));
        alu(ctx, S3, reg(ctx, A2));
        nops(ctx, 1);  // jal
        alu(ctx, S4, reg(ctx, A3));
        PSX_CALL_NATIVE(ctx, ALLOCATE, 0x80026DF0, allocate);
    }
    PSX_RESUME(0x80026DF0)
    PSX_BLOCK(ctx, 0x80026DF0, 12) {
        alu(ctx, S0, reg(ctx, V0));
        alu(ctx, V0, 1);
        stb(ctx, V0, S0, OBJ_EFFECT_FLAG);
        stb(ctx, ZERO, S0, OBJ_EFFECT_CHECK);
        OBJ_TRY(sth(ctx, S1, S0, OBJ_TYPE));
        OBJ_TRY(sth(ctx, S2, S0, OBJ_KEY));
        OBJ_TRY(stw(ctx, S3, S0, OBJ_ATTACH_MODE));
        alu(ctx, V0, reg(ctx, S5) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        alu(ctx, V1, 1);
        nops(ctx, 1);  // bne v0, v1
        alu(ctx, A0, reg(ctx, S6));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80026E30, 0x80026E20);
    }
    PSX_RESUME(0x80026E20)
    PSX_BLOCK(ctx, 0x80026E20, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_REGISTER, 0x80026E28);
    }
    PSX_RESUME(0x80026E28)
    PSX_BLOCK(ctx, 0x80026E28, 2) {
        nops(ctx, 1);  // j
        OBJ_TRY(sth(ctx, V0, S0, OBJ_SIDE_SLOT));
        PSX_GOTO(ctx, 0x80026E38);
    }
    PSX_RESUME(0x80026E30)
    PSX_BLOCK(ctx, 0x80026E30, 2) {
        alu(ctx, V0, 0xFFFFFFFF);
        OBJ_TRY(sth(ctx, V0, S0, OBJ_SIDE_SLOT));
        PSX_GOTO(ctx, 0x80026E38);
    }
    // Owner bytes; the index look-up gets the key sign-extended.
    PSX_RESUME(0x80026E38)
    PSX_BLOCK(ctx, 0x80026E38, 6) {
        stb(ctx, S6, S0, OBJ_OWNER);
        stb(ctx, S6, S0, OBJ_OWNER_2);
        alu(ctx, A0, reg(ctx, S2) << 16);
        alu(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        nops(ctx, 1);  // jal
        alu(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, RECORD_INDEX, 0x80026E50);
    }
    // Record index, drawing mode, position, depth; the owner's facing; then the palette's source.
    PSX_RESUME(0x80026E50)
    PSX_BLOCK(ctx, 0x80026E50, 25) {
        alu(ctx, V0, reg(ctx, V0) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        OBJ_TRY(stw(ctx, V0, S0, OBJ_RECORD_INDEX));
        alu(ctx, V0, 0xFF);
        stb(ctx, V0, S0, OBJ_DRAW_MODE);
        OBJ_TRY(ldw(ctx, V0, SP, ARG_X));
        OBJ_TRY(stw(ctx, V0, S0, OBJ_X));
        OBJ_TRY(ldw(ctx, V0, SP, ARG_Y));
        OBJ_TRY(stw(ctx, V0, S0, OBJ_Y));
        stb(ctx, ZERO, S0, OBJ_DRAWN);
        OBJ_TRY(ldw(ctx, V0, SP, ARG_DEPTH));
        OBJ_TRY(stw(ctx, V0, S0, OBJ_DEPTH));
        pool_entry(ctx, S6);
        OBJ_TRY(ldhu(ctx, V1, V1, OBJ_FACING));
        OBJ_TRY(sth(ctx, S7, S0, OBJ_FLAGS));
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_DRAW_HALF));
        OBJ_TRY(sth(ctx, V1, S0, OBJ_FACING));
        alu(ctx, V0, reg(ctx, S3) & 0x10);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80026EDC, 0x80026EB4);
    }
    // Attach mode bit 4: the palette of the entry named by byte +0x04.
    PSX_RESUME(0x80026EB4)
    PSX_BLOCK(ctx, 0x80026EB4, 10) {
        ldbu(ctx, V0, S0, OBJ_OWNER);
        load_address(ctx, T0, OBJECTS);
        alu(ctx, V1, reg(ctx, V0) << 8);
        alu(ctx, V0, reg(ctx, V0) << 2);
        alu(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        OBJ_TRY(ldhu(ctx, V1, V1, OBJ_PALETTE));
        nops(ctx, 1);  // j
        OBJ_TRY(sth(ctx, V1, S0, OBJ_PALETTE));
        PSX_GOTO(ctx, 0x80026EEC);
    }
    // Otherwise the record's value, the key read back zero-extended.
    PSX_RESUME(0x80026EDC)
    PSX_BLOCK(ctx, 0x80026EDC, 3) {
        OBJ_TRY(ldhu(ctx, A0, S0, OBJ_KEY));
        nops(ctx, 1);  // jal
        alu(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, RECORD_VALUE, 0x80026EE8);
    }
    PSX_RESUME(0x80026EE8)
    PSX_BLOCK(ctx, 0x80026EE8, 1) {
        OBJ_TRY(sth(ctx, V0, S0, OBJ_PALETTE));
        PSX_GOTO(ctx, 0x80026EEC);
    }
    // Defaults, the view's zoom, then the script start.
    PSX_RESUME(0x80026EEC)
    PSX_BLOCK(ctx, 0x80026EEC, 29) {
        alu(ctx, V1, (VIEW_ZOOM_HALF + 0x8000) & 0xFFFF0000);
        OBJ_TRY(ldhu(ctx, V1, V1, static_cast<int16_t>(VIEW_ZOOM_HALF & 0xFFFF)));
        alu(ctx, V0, 0x7F);
        stb(ctx, V0, S0, OBJ_BLUE);
        stb(ctx, V0, S0, OBJ_GREEN);
        stb(ctx, V0, S0, OBJ_RED);
        alu(ctx, V0, 1);
        stb(ctx, V0, S0, OBJ_SCRIPT_STATE);
        stb(ctx, ZERO, S0, OBJ_WORK_B0);
        stb(ctx, ZERO, S0, OBJ_WORK_B1);
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_W0));
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_W1));
        stb(ctx, ZERO, S0, OBJ_CLEAR_62);
        stb(ctx, ZERO, S0, OBJ_CLEAR_63);
        stb(ctx, ZERO, S0, OBJ_CLEAR_64);
        stb(ctx, ZERO, S0, OBJ_SCRIPT_68);
        stb(ctx, ZERO, S0, OBJ_SCRIPT_69);
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_D0));
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_D4));
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_D8));
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_DC));
        alu(ctx, V0, 0xFF);
        stb(ctx, V0, S0, OBJ_SCRIPT_6A);
        OBJ_TRY(sth(ctx, V1, S0, OBJ_ZOOM));
        alu(ctx, A0, reg(ctx, S0));
        alu(ctx, A1, reg(ctx, S4));
        OBJ_TRY(ldw(ctx, A2, SP, ARG_SCRIPT));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SCRIPT_START, 0x80026F60);
    }
    // The boxes of the frame the script's first run chose.
    PSX_RESUME(0x80026F60)
    PSX_BLOCK(ctx, 0x80026F60, 10) {
        alu(ctx, A0, reg(ctx, S0) + OBJ_X);
        OBJ_TRY(ldh(ctx, A1, S0, OBJ_RECORD_INDEX));
        alu(ctx, A2, reg(ctx, S0) + OBJ_BOX_COUNT);
        OBJ_TRY(ldhu(ctx, A3, S0, OBJ_FLAGS));
        alu(ctx, V0, reg(ctx, S0) + OBJ_BOXES);
        OBJ_TRY(stw(ctx, V0, SP, 16));
        OBJ_TRY(ldhu(ctx, V0, S0, OBJ_FRAME));
        OBJ_TRY(stw(ctx, V0, SP, 20));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, BUILD_BOXES, 0x80026F88, build_boxes);
    }
    PSX_RESUME(0x80026F88)
    PSX_BLOCK(ctx, 0x80026F88, 5) {
        alu(ctx, V0, reg(ctx, S0));
        OBJ_TRY(ldw(ctx, RA, SP, 56));
        OBJ_TRY(ldw(ctx, S7, SP, 52));
        OBJ_TRY(ldw(ctx, S6, SP, 48));
        OBJ_TRY(ldw(ctx, S5, SP, 44));
        PSX_RUN_ON_NATIVE(ctx, CREATE_RETURN, create_object_return);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the object, ra and s5-s7 restored: s4-s0, then the frame.
//@psx routine game_objects::create_object_return 0x80026F9C:0x20
//@psx game 0x80026F9C game_objects::create_object_return
void create_object_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_RETURN)
    PSX_BLOCK(ctx, 0x80026F9C, 7) {
        OBJ_TRY(ldw(ctx, S4, SP, 40));
        OBJ_TRY(ldw(ctx, S3, SP, 36));
        OBJ_TRY(ldw(ctx, S2, SP, 32));
        OBJ_TRY(ldw(ctx, S1, SP, 28));
        OBJ_TRY(ldw(ctx, S0, SP, 24));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, CREATE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
