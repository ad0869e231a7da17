// The emitting handlers: type 1800 (groups of four type-1810 objects at one of three places,
// by chance), type 2600 (one object every 24 frames while its variant is 30), and the type-1810
// handler that keeps two bytes of the emitted objects in step.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr int16_t GP_FRAME_COUNTER = 0x48;  // 0x8007B9F4
constexpr int16_t GP_FRAME_STAMP = 0x48C;   // 0x8007BE38
constexpr uint32_t CONDITION_ENABLE_0 = 0x80088F03, CONDITION_ENABLE_1 = 0x8008902B;
constexpr uint32_t PLACES_X = 0x800104CC, PLACES_Y = 0x800104D8, PLACES_DEPTH = 0x800104E4;
constexpr uint32_t EMIT_CHANCE = 220, EMIT_PLACES = 3, EMIT_JITTER_X = 32, EMIT_JITTER_Y = 64;
constexpr uint32_t EMIT_GROUP = 4, EMIT_LIVE_LIMIT = 9;
constexpr uint32_t TYPE_1810 = 1810, TYPE_2600 = 2600;
constexpr uint32_t SPAWN_VARIANT = 30, SPAWN_PERIOD = 24, SPAWN_SCRIPTS = 30, SPAWN_LIVE_LIMIT = 33;
constexpr uint32_t EMITTED_OWNER = 3;

constexpr uint32_t EMIT_FRAME = 80;  // s0 at 48 ... s5 at 68, ra at 72
constexpr uint32_t SPAWN_FRAME = 56; // s0 at 48, ra at 52

// li v1, n; div v0, v1; mfhi rd
void remainder(CPUState* ctx, uint32_t rd, uint32_t n)
{
    alu(ctx, V1, n);
    div(ctx, V0, V1);
    mfhi(ctx, rd);
}

// The creation's arguments after a0-a3: script, owner 3, flags 0, no side registration, x, y,
// depth (sp+16 ... sp+40).
bool stack_arguments(CPUState* ctx, uint32_t script, uint32_t x, uint32_t y, uint32_t depth)
{
    if (!stw(ctx, script, SP, 16))
        return false;
    alu(ctx, T0, EMITTED_OWNER);
    return stw(ctx, T0, SP, 20) && stw(ctx, ZERO, SP, 24) && stw(ctx, ZERO, SP, 28) && stw(ctx, x, SP, 32) &&
           stw(ctx, y, SP, 36) && stw(ctx, depth, SP, 40);
}

} // namespace

// Type 1810, a0 = object: +0x6A := 0xFF when it is 0 and +0x4E differs; +0x4E := +0x6A; the
// frame counter into the stamp word.
//@psx routine game_objects::follow_emitter_byte 0x8002478C:0x44
//@psx game 0x8002478C game_objects::follow_emitter_byte
void follow_emitter_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FOLLOW_EMITTER_BYTE)
    PSX_BLOCK(ctx, 0x8002478C, 5) {
        ldbu(ctx, V1, A0, OBJ_WORK_B0);
        ldb(ctx, V0, A0, OBJ_SCRIPT_6A);
        nops(ctx, 3);  // nop; beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800247AC, 0x800247A0);
    }
    PSX_RESUME(0x800247A0)
    PSX_BLOCK(ctx, 0x800247A0, 2) {
        nops(ctx, 1);  // bnez v0
        alu(ctx, V1, 0xFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800247AC, 0x800247A8);
    }
    PSX_RESUME(0x800247A8)
    PSX_BLOCK(ctx, 0x800247A8, 1) {
        stb(ctx, V1, A0, OBJ_SCRIPT_6A);
        PSX_GOTO(ctx, 0x800247AC);
    }
    PSX_RESUME(0x800247AC)
    PSX_BLOCK(ctx, 0x800247AC, 5) {
        ldbu(ctx, V0, A0, OBJ_SCRIPT_6A);
        OBJ_TRY(ldw(ctx, V1, GP, GP_FRAME_COUNTER));
        stb(ctx, V0, A0, OBJ_WORK_B0);
        nops(ctx, 1);  // jr ra
        OBJ_TRY(stw(ctx, V1, GP, GP_FRAME_STAMP));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 1800: r1 mod 220 = 0, a condition-enable byte set and fewer than 9 live objects; then
// place r2 mod 3, jitter r3 mod 32 and r4 mod 64 - 32, and four objects with scripts 0-3.
// s0 = place then count, s1/s2 = jitter, s3/s4 = x/y, s5 = depth.
//@psx routine game_objects::emit_groups 0x800247D0:0x1AC
//@psx game 0x800247D0 game_objects::emit_groups
//@psx game-resume 0x800247F8 game_objects::emit_groups
//@psx game-resume 0x80024850 game_objects::emit_groups
//@psx game-resume 0x80024864 game_objects::emit_groups
//@psx game-resume 0x80024878 game_objects::emit_groups
//@psx game-resume 0x800248B4 game_objects::emit_groups
//@psx game-resume 0x800248EC game_objects::emit_groups
void emit_groups(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMIT_GROUPS)
    PSX_BLOCK(ctx, 0x800247D0, 10) {
        open_frame(ctx, EMIT_FRAME);
        OBJ_TRY(stw(ctx, RA, SP, 72));
        OBJ_TRY(stw(ctx, S5, SP, 68));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S0, SP, 48));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800247F8);
    }
    PSX_RESUME(0x800247F8)
    PSX_BLOCK(ctx, 0x800247F8, 5) {
        remainder(ctx, V1, EMIT_CHANCE);
        nops(ctx, 2);  // bnez v1; nop
        if (reg(ctx, V1) != 0)
            PSX_GOTO(ctx, 0x80024970);
        PSX_GOTO(ctx, 0x8002480C);
    }
    PSX_RESUME(0x8002480C)
    PSX_BLOCK(ctx, 0x8002480C, 5) {
        alu(ctx, V0, hi(CONDITION_ENABLE_0));
        ldbu(ctx, V0, V0, lo(CONDITION_ENABLE_0));
        nops(ctx, 3);  // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024834, 0x80024820);
    }
    PSX_RESUME(0x80024820)
    PSX_BLOCK(ctx, 0x80024820, 5) {
        alu(ctx, V0, hi(CONDITION_ENABLE_1));
        ldbu(ctx, V0, V0, lo(CONDITION_ENABLE_1));
        nops(ctx, 3);  // nop; beqz v0; nop
        if (reg(ctx, V0) == 0)
            PSX_GOTO(ctx, 0x80024970);
        PSX_GOTO(ctx, 0x80024834);
    }
    PSX_RESUME(0x80024834)
    PSX_BLOCK(ctx, 0x80024834, 5) {
        ldbu(ctx, V0, GP, GP_LIVE_COUNT);
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) < EMIT_LIVE_LIMIT ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        if (reg(ctx, V0) == 0)
            PSX_GOTO(ctx, 0x80024970);
        PSX_GOTO(ctx, 0x80024848);
    }
    PSX_RESUME(0x80024848)
    PSX_BLOCK(ctx, 0x80024848, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80024850);
    }
    PSX_RESUME(0x80024850)
    PSX_BLOCK(ctx, 0x80024850, 5) {
        remainder(ctx, S0, EMIT_PLACES);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80024864);
    }
    PSX_RESUME(0x80024864)
    PSX_BLOCK(ctx, 0x80024864, 5) {
        remainder(ctx, S1, EMIT_JITTER_X);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80024878);
    }
    // The place's x, y and depth from the game's tables.
    PSX_RESUME(0x80024878)
    PSX_BLOCK(ctx, 0x80024878, 15) {
        remainder(ctx, S2, EMIT_JITTER_Y);
        alu(ctx, S2, reg(ctx, S2) - EMIT_JITTER_X);
        alu(ctx, T0, reg(ctx, S0) << 2);
        alu(ctx, T1, hi(PLACES_X));
        alu(ctx, T1, reg(ctx, T1) + reg(ctx, T0));
        OBJ_TRY(ldw(ctx, T2, T1, lo(PLACES_X)));
        OBJ_TRY(ldw(ctx, T3, T1, lo(PLACES_Y)));
        OBJ_TRY(ldw(ctx, S5, T1, lo(PLACES_DEPTH)));
        alu(ctx, T2, reg(ctx, T2) + reg(ctx, S1));
        alu(ctx, S3, reg(ctx, T2) << 8);
        alu(ctx, T3, reg(ctx, T3) + reg(ctx, S2));
        alu(ctx, S4, reg(ctx, T3) << 8);
        alu(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800248B4);
    }
    PSX_RESUME(0x800248B4)
    PSX_BLOCK(ctx, 0x800248B4, 14) {
        alu(ctx, A0, TYPE_1810);
        alu(ctx, A1, TYPE_1810);
        alu(ctx, A2, 0);
        alu(ctx, A3, 0);
        OBJ_TRY(stack_arguments(ctx, S0, S3, S4, S5));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, CREATE, 0x800248EC, create_object);
    }
    PSX_RESUME(0x800248EC)
    PSX_BLOCK(ctx, 0x800248EC, 7) {
        alu(ctx, T0, 1);
        stb(ctx, T0, V0, OBJ_EFFECT_CHECK);
        stb(ctx, T0, V0, OBJ_WORK_B0);
        alu(ctx, S0, reg(ctx, S0) + 1);
        alu(ctx, T1, sreg(ctx, S0) < int32_t(EMIT_GROUP) ? 1 : 0);
        nops(ctx, 2);  // bnez t1; nop
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x800248B4, 0x80024970);
    }
    // ra, s5 and s4; the rest in the epilogue entry.
    PSX_RESUME(0x80024970)
    PSX_BLOCK(ctx, 0x80024970, 3) {
        OBJ_TRY(ldw(ctx, RA, SP, 72));
        OBJ_TRY(ldw(ctx, S5, SP, 68));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        PSX_RUN_ON_NATIVE(ctx, EMIT_GROUPS_RETURN, emit_groups_return);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::emit_groups_return 0x8002497C:0x1C
//@psx game 0x8002497C game_objects::emit_groups_return
void emit_groups_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMIT_GROUPS_RETURN)
    PSX_BLOCK(ctx, 0x8002497C, 6) {
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, EMIT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Type 2600, a0 = object: variant 30, frame counter mod 24 = 0 and fewer than 33 live objects;
// +0x50 counts the objects made, each running script count mod 30.
//@psx routine game_objects::emit_periodic 0x800254BC:0xF4
//@psx game 0x800254BC game_objects::emit_periodic
//@psx game-resume 0x80025560 game_objects::emit_periodic
void emit_periodic(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMIT_PERIODIC)
    PSX_BLOCK(ctx, 0x800254BC, 8) {
        open_frame(ctx, SPAWN_FRAME);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        alu(ctx, S0, reg(ctx, A0));
        OBJ_TRY(stw(ctx, RA, SP, 52));
        OBJ_TRY(ldhu(ctx, V0, A0, OBJ_SCRIPT_VARIANT));
        alu(ctx, V1, SPAWN_VARIANT);
        nops(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80025568, 0x800254DC);
    }
    PSX_RESUME(0x800254DC)
    PSX_BLOCK(ctx, 0x800254DC, 6) {
        OBJ_TRY(ldw(ctx, V0, GP, GP_FRAME_COUNTER));
        remainder(ctx, V1, SPAWN_PERIOD);
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025568, 0x800254F4);
    }
    PSX_RESUME(0x800254F4)
    PSX_BLOCK(ctx, 0x800254F4, 5) {
        ldbu(ctx, V0, GP, GP_LIVE_COUNT);
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) < SPAWN_LIVE_LIMIT ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80025568, 0x80025508);
    }
    PSX_RESUME(0x80025508)
    PSX_BLOCK(ctx, 0x80025508, 22) {
        OBJ_TRY(ldw(ctx, V0, S0, OBJ_WORK_W0));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) + 1);
        OBJ_TRY(stw(ctx, V0, S0, OBJ_WORK_W0));
        remainder(ctx, V1, SPAWN_SCRIPTS);
        alu(ctx, A0, TYPE_2600);
        alu(ctx, A1, TYPE_2600);
        alu(ctx, A2, 0);
        alu(ctx, A3, 0);
        alu(ctx, T1, 1);
        OBJ_TRY(stack_arguments(ctx, V1, ZERO, ZERO, T1));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, CREATE, 0x80025560, create_object);
    }
    PSX_RESUME(0x80025560)
    PSX_BLOCK(ctx, 0x80025560, 2) {
        alu(ctx, T0, 1);
        stb(ctx, T0, V0, OBJ_EFFECT_CHECK);
        PSX_GOTO(ctx, 0x80025568);
    }
    PSX_RESUME(0x80025568)
    PSX_BLOCK(ctx, 0x80025568, 4) {
        OBJ_TRY(ldw(ctx, RA, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, SPAWN_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
