// The game's outermost loop: the state number lives in s0 (first 14), rec in s1. Every pass
// clears the four controller output bytes, then jumps through the state table in the game's
// data; a number outside the table shows the bad-state text for 60 frames and tries again.
// Registers kept by the loop: s3 = 0x80080000 (stream state word base), s4 = -1,
// s5 = 0x800A0000 (module load page); s2 counts drain steps or holds a side block.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr int16_t STATE_WORD = static_cast<int16_t>(STREAM_STATE - 0x80080000);
constexpr uint32_t STOP_STATE = 28;
// estimate: the file-name arguments' set-up before the name call of the second module read
constexpr uint32_t SECOND_READ_SET_UP = 9;

void store_byte(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    sb(ctx, pc, rt, base, offset);
}

// Drain loop head: lw v1, state(s3); addiu a1, zero, 28; nop; slt v0, v1, a1
bool drain_load(CPUState* ctx, uint32_t pc)
{
    if (!lw(ctx, pc, V1, S3, STATE_WORD))
        return false;
    steps(ctx, 3);
    set(ctx, A1, STOP_STATE);
    set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(STOP_STATE) ? 1 : 0);
    return true;
}

// xor a2, v1, s4 (a2 = 0 when the player is idle)
void drain_idle(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, A2, reg(ctx, V1) ^ reg(ctx, S4));
}

// slti v0, s2, 240 (the branch and its delay slot follow)
bool drain_more(CPUState* ctx)
{
    steps(ctx, 3);
    return static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(DRAIN_STEPS);
}

// jal ...; move a0, s1
void call_with_rec(CPUState* ctx)
{
    steps(ctx, 2);
    set(ctx, A0, reg(ctx, S1));
}

} // namespace

#define SM_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

//@psx alias boot::state_machine 0x80018CEC:0x538
//@psx game 0x80018CEC boot::state_machine
//@psx game 0x80018D20 boot::state_machine
//@psx game-resume 0x80018D24 boot::state_machine
//@psx game-resume 0x80018D38 boot::state_machine
//@psx game 0x80018D58 boot::state_machine
//@psx game-resume 0x80018D60 boot::state_machine
//@psx game 0x80018D68 boot::state_machine
//@psx game-resume 0x80018D70 boot::state_machine
//@psx game-resume 0x80018D7C boot::state_machine
//@psx game-resume 0x80018D9C boot::state_machine
//@psx game-resume 0x80018DA8 boot::state_machine
//@psx game-resume 0x80018DB0 boot::state_machine
//@psx game-resume 0x80018DB8 boot::state_machine
//@psx game 0x80018DC0 boot::state_machine
//@psx game-resume 0x80018DC8 boot::state_machine
//@psx game 0x80018DD0 boot::state_machine
//@psx game-resume 0x80018DD8 boot::state_machine
//@psx game 0x80018DE0 boot::state_machine
//@psx game-resume 0x80018DE4 boot::state_machine
//@psx game-resume 0x80018DF4 boot::state_machine
//@psx game-resume 0x80018DF8 boot::state_machine
//@psx game-resume 0x80018E00 boot::state_machine
//@psx game-resume 0x80018E08 boot::state_machine
//@psx game-resume 0x80018E0C boot::state_machine
//@psx game-resume 0x80018E14 boot::state_machine
//@psx game-resume 0x80018E1C boot::state_machine
//@psx game-resume 0x80018E24 boot::state_machine
//@psx game-resume 0x80018E30 boot::state_machine
//@psx game-resume 0x80018E34 boot::state_machine
//@psx game-resume 0x80018E40 boot::state_machine
//@psx game 0x80018E48 boot::state_machine
//@psx game-resume 0x80018E50 boot::state_machine
//@psx game-resume 0x80018E60 boot::state_machine
//@psx game-resume 0x80018E64 boot::state_machine
//@psx game-resume 0x80018E6C boot::state_machine
//@psx game-resume 0x80018E74 boot::state_machine
//@psx game-resume 0x80018E78 boot::state_machine
//@psx game-resume 0x80018E80 boot::state_machine
//@psx game-resume 0x80018E88 boot::state_machine
//@psx game-resume 0x80018E90 boot::state_machine
//@psx game-resume 0x80018E9C boot::state_machine
//@psx game-resume 0x80018EA0 boot::state_machine
//@psx game-resume 0x80018EAC boot::state_machine
//@psx game 0x80018EB4 boot::state_machine
//@psx game-resume 0x80018EBC boot::state_machine
//@psx game 0x80018EC4 boot::state_machine
//@psx game-resume 0x80018ECC boot::state_machine
//@psx game-resume 0x80018EE8 boot::state_machine
//@psx game-resume 0x80018F00 boot::state_machine
//@psx game 0x80018F08 boot::state_machine
//@psx game-resume 0x80018F18 boot::state_machine
//@psx game 0x80018F20 boot::state_machine
//@psx game-resume 0x80018F24 boot::state_machine
//@psx game-resume 0x80018F34 boot::state_machine
//@psx game-resume 0x80018F38 boot::state_machine
//@psx game-resume 0x80018F40 boot::state_machine
//@psx game-resume 0x80018F48 boot::state_machine
//@psx game-resume 0x80018F4C boot::state_machine
//@psx game-resume 0x80018F54 boot::state_machine
//@psx game-resume 0x80018F5C boot::state_machine
//@psx game-resume 0x80018F64 boot::state_machine
//@psx game-resume 0x80018F70 boot::state_machine
//@psx game-resume 0x80018F74 boot::state_machine
//@psx game-resume 0x80018F84 boot::state_machine
//@psx game-resume 0x80018F94 boot::state_machine
//@psx game-resume 0x80018FA8 boot::state_machine
//@psx game 0x80018FB0 boot::state_machine
//@psx game-resume 0x80018FB8 boot::state_machine
//@psx game 0x80018FC0 boot::state_machine
//@psx game-resume 0x80018FD4 boot::state_machine
//@psx game-resume 0x80018FE4 boot::state_machine
//@psx game-resume 0x80018FF0 boot::state_machine
//@psx game-resume 0x80018FF8 boot::state_machine
//@psx game-resume 0x80019008 boot::state_machine
//@psx game-resume 0x80019038 boot::state_machine
//@psx game-resume 0x80019044 boot::state_machine
//@psx game-resume 0x8001907C boot::state_machine
//@psx game-resume 0x8001908C boot::state_machine
//@psx game 0x800190A0 boot::state_machine
//@psx game-resume 0x800190A8 boot::state_machine
//@psx game-resume 0x800190BC boot::state_machine
//@psx game 0x800190C4 boot::state_machine
//@psx game-resume 0x800190CC boot::state_machine
//@psx game 0x800190D4 boot::state_machine
//@psx game-resume 0x800190DC boot::state_machine
//@psx game 0x800190E4 boot::state_machine
//@psx game-resume 0x800190EC boot::state_machine
//@psx game 0x800190F4 boot::state_machine
//@psx game-resume 0x80019104 boot::state_machine
//@psx game-resume 0x8001910C boot::state_machine
//@psx game-resume 0x80019114 boot::state_machine
//@psx game-resume 0x8001913C boot::state_machine
//@psx game-resume 0x8001915C boot::state_machine
//@psx game-resume 0x80019164 boot::state_machine
//@psx game-resume 0x8001916C boot::state_machine
//@psx game-resume 0x8001917C boot::state_machine
//@psx game-resume 0x80019180 boot::state_machine
//@psx game 0x80019188 boot::state_machine
//@psx game-resume 0x80019190 boot::state_machine
//@psx game-resume 0x80019198 boot::state_machine
//@psx game 0x800191A0 boot::state_machine
//@psx game 0x800191B4 boot::state_machine
//@psx game-resume 0x800191BC boot::state_machine
//@psx game-resume 0x800191C4 boot::state_machine
//@psx game 0x800191CC boot::state_machine
//@psx game-resume 0x800191D4 boot::state_machine
//@psx game 0x800191E4 boot::state_machine
//@psx game-resume 0x800191F4 boot::state_machine
void state_machine(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // Frame of 0x68 bytes: the 56-byte name buffer at sp+16, s0..s5 at sp+0x48.., ra at sp+0x60.
    PSX_ALIAS_ENTRY(0x80018CEC)
    PSX_BLOCK(ctx, 0x80018CEC, 13) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x68);
        SM_TRY(sw(ctx, 0x80018CF0, RA, SP, 0x60));
        SM_TRY(sw(ctx, 0x80018CF4, S5, SP, 0x5C));
        SM_TRY(sw(ctx, 0x80018CF8, S4, SP, 0x58));
        SM_TRY(sw(ctx, 0x80018CFC, S3, SP, 0x54));
        SM_TRY(sw(ctx, 0x80018D00, S2, SP, 0x50));
        SM_TRY(sw(ctx, 0x80018D04, S1, SP, 0x4C));
        SM_TRY(sw(ctx, 0x80018D08, S0, SP, 0x48));
        steps(ctx, 5);  // move s1, a0; addiu s0, zero, 14; lui s3; addiu s4, zero, -1; lui s5
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S0, 14);
        set(ctx, S3, 0x80080000);
        set(ctx, S4, 0xFFFFFFFF);
        set(ctx, S5, MODULE_LOAD & 0xFFFF0000);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- the dispatch loop ----
    PSX_ALIAS_ENTRY(0x80018D20)
    PSX_BLOCK(ctx, 0x80018D20, 1) {
        store_byte(ctx, 0x80018D20, ZERO, S1, 0x48);
        PSX_GOTO(ctx, 0x80018D24);
    }
    PSX_RESUME(0x80018D24)
    PSX_BLOCK(ctx, 0x80018D24, 5) {
        store_byte(ctx, 0x80018D24, ZERO, S1, 0x47);
        store_byte(ctx, 0x80018D28, ZERO, S1, 0x7C);
        steps(ctx, 2);  // sltiu v0, s0, 28; beqz v0, fallback
        set(ctx, V0, reg(ctx, S0) < STATE_COUNT ? 1 : 0);
        store_byte(ctx, 0x80018D34, ZERO, S1, 0x7B);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800191E4, 0x80018D38);
    }
    // sll v0, s0, 2; lui at; addu at, at, v0; lw v0, table(at); nop; nop; jr v0; nop
    PSX_RESUME(0x80018D38)
    PSX_BLOCK(ctx, 0x80018D38, 8) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S0) << 2);
        set(ctx, AT, (STATE_TABLE & 0xFFFF0000) + reg(ctx, V0));
        SM_TRY(lw(ctx, 0x80018D44, V0, AT, static_cast<int16_t>(STATE_TABLE & 0xFFFF)));
        steps(ctx, 4);
        PSX_JUMP(ctx, reg(ctx, V0));
    }

    // ---- in-play frame loop ----
    PSX_ALIAS_ENTRY(0x80018D58)
    PSX_BLOCK(ctx, 0x80018D58, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, PLAY_FRAMES, 0x80018D60);
    }
    // j loop; move s0, v0
    PSX_RESUME(0x80018D60)
    PSX_BLOCK(ctx, 0x80018D60, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- play set-up ----
    PSX_ALIAS_ENTRY(0x80018D68)
    PSX_BLOCK(ctx, 0x80018D68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CPU_CONTROL_RECORD, 0x80018D70);
    }
    // move s2, v0; jal play set-up; move a0, s1
    PSX_RESUME(0x80018D70)
    PSX_BLOCK(ctx, 0x80018D70, 3) {
        steps(ctx, 1);
        set(ctx, S2, reg(ctx, V0));
        call_with_rec(ctx);
        PSX_CALL(ctx, PLAY_SET_UP, 0x80018D7C);
    }
    PSX_RESUME(0x80018D7C)
    PSX_BLOCK(ctx, 0x80018D7C, 8) {
        steps(ctx, 1);
        set(ctx, V0, 10);
        store_byte(ctx, 0x80018D80, ZERO, S2, 1);
        store_byte(ctx, 0x80018D84, ZERO, S2, 2);
        store_byte(ctx, 0x80018D88, V0, S2, 0x1B);
        store_byte(ctx, 0x80018D8C, ZERO, S2, 3);
        lb(ctx, A1, S1, 0x16, false);
        steps(ctx, 2);  // jal; move a0, s2
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_CPU_CLASS, 0x80018D9C);
    }
    // lb a0, 0x19(s1); jal scene set-up; nop
    PSX_RESUME(0x80018D9C)
    PSX_BLOCK(ctx, 0x80018D9C, 3) {
        lb(ctx, A0, S1, 0x19, true);
        steps(ctx, 2);
        PSX_CALL(ctx, SCENE_SET_UP, 0x80018DA8);
    }
    PSX_RESUME(0x80018DA8)
    PSX_BLOCK(ctx, 0x80018DA8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, INPUT_BYTE_123, 0x80018DB0);
    }
    PSX_RESUME(0x80018DB0)
    PSX_BLOCK(ctx, 0x80018DB0, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SEQUENCE_RESULT, 0x80018DB8);
    }
    PSX_RESUME(0x80018DB8)
    PSX_BLOCK(ctx, 0x80018DB8, 2) {
        steps(ctx, 2);
        set(ctx, S0, 13);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- between matches ----
    PSX_ALIAS_ENTRY(0x80018DC0)
    PSX_BLOCK(ctx, 0x80018DC0, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, BETWEEN_MATCHES, 0x80018DC8);
    }
    PSX_RESUME(0x80018DC8)
    PSX_BLOCK(ctx, 0x80018DC8, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- screen loaded at run time ----
    PSX_ALIAS_ENTRY(0x80018DD0)
    PSX_BLOCK(ctx, 0x80018DD0, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, LOADED_SCREEN, 0x80018DD8);
    }
    PSX_RESUME(0x80018DD8)
    PSX_BLOCK(ctx, 0x80018DD8, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- stop and drain the stream, module command 6 ----
    PSX_ALIAS_ENTRY(0x80018DE0)
    PSX_BLOCK(ctx, 0x80018DE0, 1) {
        steps(ctx, 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80018DE4);
    }
    PSX_RESUME(0x80018DE4)
    PSX_BLOCK(ctx, 0x80018DE4, 4) {
        SM_TRY(drain_load(ctx, 0x80018DE4));
        PSX_GOTO(ctx, 0x80018DF4);
    }
    PSX_RESUME(0x80018DF4)
    PSX_BLOCK(ctx, 0x80018DF4, 1) {
        drain_idle(ctx);
        PSX_GOTO(ctx, 0x80018DF8);
    }
    PSX_RESUME(0x80018DF8)
    PSX_BLOCK(ctx, 0x80018DF8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80018E0C, 0x80018E00);
    }
    PSX_RESUME(0x80018E00)
    PSX_BLOCK(ctx, 0x80018E00, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80018E0C, 0x80018E08);
    }
    PSX_RESUME(0x80018E08)
    PSX_BLOCK(ctx, 0x80018E08, 1) {
        SM_TRY(sw(ctx, 0x80018E08, A1, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018E0C);
    }
    // beqz a2, done; addiu v0, zero, 6
    PSX_RESUME(0x80018E0C)
    PSX_BLOCK(ctx, 0x80018E0C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 6);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80018E34, 0x80018E14);
    }
    // jal stream step; addiu s2, s2, 1
    PSX_RESUME(0x80018E14)
    PSX_BLOCK(ctx, 0x80018E14, 2) {
        steps(ctx, 2);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80018E1C);
    }
    PSX_RESUME(0x80018E1C)
    PSX_BLOCK(ctx, 0x80018E1C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018E24);
    }
    PSX_RESUME(0x80018E24)
    PSX_BLOCK(ctx, 0x80018E24, 3) {
        const bool more = drain_more(ctx);
        set(ctx, V0, 6);
        PSX_BRANCH(ctx, more, 0x80018DE4, 0x80018E30);
    }
    PSX_RESUME(0x80018E30)
    PSX_BLOCK(ctx, 0x80018E30, 1) {
        SM_TRY(sw(ctx, 0x80018E30, S4, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018E34);
    }
    PSX_RESUME(0x80018E34)
    PSX_BLOCK(ctx, 0x80018E34, 3) {
        store_byte(ctx, 0x80018E34, V0, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_4154, 0x80018E40);
    }
    PSX_RESUME(0x80018E40)
    PSX_BLOCK(ctx, 0x80018E40, 2) {
        steps(ctx, 2);
        set(ctx, S0, 16);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- stop and drain the stream, module command 7 ----
    // move s2, zero; nop
    PSX_ALIAS_ENTRY(0x80018E48)
    PSX_BLOCK(ctx, 0x80018E48, 2) {
        steps(ctx, 2);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80018E50);
    }
    PSX_RESUME(0x80018E50)
    PSX_BLOCK(ctx, 0x80018E50, 4) {
        SM_TRY(drain_load(ctx, 0x80018E50));
        PSX_GOTO(ctx, 0x80018E60);
    }
    PSX_RESUME(0x80018E60)
    PSX_BLOCK(ctx, 0x80018E60, 1) {
        drain_idle(ctx);
        PSX_GOTO(ctx, 0x80018E64);
    }
    PSX_RESUME(0x80018E64)
    PSX_BLOCK(ctx, 0x80018E64, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80018E78, 0x80018E6C);
    }
    PSX_RESUME(0x80018E6C)
    PSX_BLOCK(ctx, 0x80018E6C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80018E78, 0x80018E74);
    }
    PSX_RESUME(0x80018E74)
    PSX_BLOCK(ctx, 0x80018E74, 1) {
        SM_TRY(sw(ctx, 0x80018E74, A1, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018E78);
    }
    PSX_RESUME(0x80018E78)
    PSX_BLOCK(ctx, 0x80018E78, 2) {
        steps(ctx, 2);
        set(ctx, V0, 7);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80018EA0, 0x80018E80);
    }
    PSX_RESUME(0x80018E80)
    PSX_BLOCK(ctx, 0x80018E80, 2) {
        steps(ctx, 2);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80018E88);
    }
    PSX_RESUME(0x80018E88)
    PSX_BLOCK(ctx, 0x80018E88, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018E90);
    }
    PSX_RESUME(0x80018E90)
    PSX_BLOCK(ctx, 0x80018E90, 3) {
        const bool more = drain_more(ctx);
        set(ctx, V0, 7);
        PSX_BRANCH(ctx, more, 0x80018E50, 0x80018E9C);
    }
    PSX_RESUME(0x80018E9C)
    PSX_BLOCK(ctx, 0x80018E9C, 1) {
        SM_TRY(sw(ctx, 0x80018E9C, S4, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018EA0);
    }
    PSX_RESUME(0x80018EA0)
    PSX_BLOCK(ctx, 0x80018EA0, 3) {
        store_byte(ctx, 0x80018EA0, V0, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_47D0, 0x80018EAC);
    }
    PSX_RESUME(0x80018EAC)
    PSX_BLOCK(ctx, 0x80018EAC, 2) {
        steps(ctx, 2);
        set(ctx, S0, 16);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- screen-effect step ----
    PSX_ALIAS_ENTRY(0x80018EB4)
    PSX_BLOCK(ctx, 0x80018EB4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, EFFECT_STEP, 0x80018EBC);
    }
    PSX_RESUME(0x80018EBC)
    PSX_BLOCK(ctx, 0x80018EBC, 2) {
        steps(ctx, 2);
        set(ctx, S0, 14);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- mode 0x8001734C, then both input pairs cleared and copied ----
    PSX_ALIAS_ENTRY(0x80018EC4)
    PSX_BLOCK(ctx, 0x80018EC4, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, MODE_734C, 0x80018ECC);
    }
    // move s0, v0; lui a0; addiu a0; sh zero, 0(a0); addiu a1, a0, 0x128; jal; sh zero, 0(a1)
    PSX_RESUME(0x80018ECC)
    PSX_BLOCK(ctx, 0x80018ECC, 7) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        set(ctx, A0, 0x80088DE0);
        SM_TRY(sh(ctx, 0x80018ED8, ZERO, A0, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A0) + 0x128);
        SM_TRY(sh(ctx, 0x80018EE4, ZERO, A1, 0));
        PSX_CALL(ctx, COPY_INPUTS, 0x80018EE8);
    }
    PSX_RESUME(0x80018EE8)
    PSX_BLOCK(ctx, 0x80018EE8, 6) {
        steps(ctx, 2);
        set(ctx, A0, 0x8008EEB0);
        SM_TRY(sh(ctx, 0x80018EF0, ZERO, A0, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A0) + 0x128);
        SM_TRY(sh(ctx, 0x80018EFC, ZERO, A1, 0));
        PSX_CALL(ctx, COPY_INPUTS, 0x80018F00);
    }
    PSX_RESUME(0x80018F00)
    PSX_BLOCK(ctx, 0x80018F00, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- module command 2 ----
    PSX_ALIAS_ENTRY(0x80018F08)
    PSX_BLOCK(ctx, 0x80018F08, 4) {
        steps(ctx, 1);
        set(ctx, V0, 2);
        store_byte(ctx, 0x80018F0C, V0, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_9370, 0x80018F18);
    }
    PSX_RESUME(0x80018F18)
    PSX_BLOCK(ctx, 0x80018F18, 2) {
        steps(ctx, 2);
        set(ctx, S0, 14);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- stop and drain, read the module of kind 14, module command 8 ----
    PSX_ALIAS_ENTRY(0x80018F20)
    PSX_BLOCK(ctx, 0x80018F20, 1) {
        steps(ctx, 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80018F24);
    }
    PSX_RESUME(0x80018F24)
    PSX_BLOCK(ctx, 0x80018F24, 4) {
        SM_TRY(drain_load(ctx, 0x80018F24));
        PSX_GOTO(ctx, 0x80018F34);
    }
    PSX_RESUME(0x80018F34)
    PSX_BLOCK(ctx, 0x80018F34, 1) {
        drain_idle(ctx);
        PSX_GOTO(ctx, 0x80018F38);
    }
    PSX_RESUME(0x80018F38)
    PSX_BLOCK(ctx, 0x80018F38, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80018F4C, 0x80018F40);
    }
    PSX_RESUME(0x80018F40)
    PSX_BLOCK(ctx, 0x80018F40, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80018F4C, 0x80018F48);
    }
    PSX_RESUME(0x80018F48)
    PSX_BLOCK(ctx, 0x80018F48, 1) {
        SM_TRY(sw(ctx, 0x80018F48, A1, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018F4C);
    }
    // beqz a2, read; addiu a2, zero, 14
    PSX_RESUME(0x80018F4C)
    PSX_BLOCK(ctx, 0x80018F4C, 2) {
        steps(ctx, 2);
        const bool idle = reg(ctx, A2) == 0;
        set(ctx, A2, 14);
        PSX_BRANCH(ctx, idle, 0x80018F74, 0x80018F54);
    }
    PSX_RESUME(0x80018F54)
    PSX_BLOCK(ctx, 0x80018F54, 2) {
        steps(ctx, 2);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80018F5C);
    }
    PSX_RESUME(0x80018F5C)
    PSX_BLOCK(ctx, 0x80018F5C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018F64);
    }
    PSX_RESUME(0x80018F64)
    PSX_BLOCK(ctx, 0x80018F64, 3) {
        const bool more = drain_more(ctx);
        set(ctx, A2, 14);
        PSX_BRANCH(ctx, more, 0x80018F24, 0x80018F70);
    }
    PSX_RESUME(0x80018F70)
    PSX_BLOCK(ctx, 0x80018F70, 1) {
        SM_TRY(sw(ctx, 0x80018F70, S4, S3, STATE_WORD));
        PSX_GOTO(ctx, 0x80018F74);
    }
    // move a0, zero; move a1, zero; jal file name; addiu a3, sp, 16
    PSX_RESUME(0x80018F74)
    PSX_BLOCK(ctx, 0x80018F74, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A3, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FILE_NAME, 0x80018F84);
    }
    // addiu a0, sp, 16; addiu a1, s5, 0x4400; jal read file; nop
    PSX_RESUME(0x80018F84)
    PSX_BLOCK(ctx, 0x80018F84, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, A1, reg(ctx, S5) + 0x4400);
        PSX_CALL(ctx, READ_FILE, 0x80018F94);
    }
    PSX_RESUME(0x80018F94)
    PSX_BLOCK(ctx, 0x80018F94, 5) {
        steps(ctx, 1);
        set(ctx, V0, 8);
        store_byte(ctx, 0x80018F98, ZERO, S1, 0x8B);
        store_byte(ctx, 0x80018F9C, V0, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_8D54, 0x80018FA8);
    }
    PSX_RESUME(0x80018FA8)
    PSX_BLOCK(ctx, 0x80018FA8, 2) {
        steps(ctx, 2);
        set(ctx, S0, 22);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- intro screen ----
    PSX_ALIAS_ENTRY(0x80018FB0)
    PSX_BLOCK(ctx, 0x80018FB0, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, INTRO_SCREEN, 0x80018FB8);
    }
    PSX_RESUME(0x80018FB8)
    PSX_BLOCK(ctx, 0x80018FB8, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- module command 9, then perhaps the second module ----
    PSX_ALIAS_ENTRY(0x80018FC0)
    PSX_BLOCK(ctx, 0x80018FC0, 5) {
        steps(ctx, 1);
        set(ctx, V0, 9);
        store_byte(ctx, 0x80018FC4, ZERO, S1, 0x8B);
        store_byte(ctx, 0x80018FC8, V0, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_91B4, 0x80018FD4);
    }
    // lbu v1, 0x8F(s1); lbu v0, 0x1E(s1); bnez v1, loop; addiu s0, zero, 14
    PSX_RESUME(0x80018FD4)
    PSX_BLOCK(ctx, 0x80018FD4, 4) {
        lb(ctx, V1, S1, 0x8F, false);
        lb(ctx, V0, S1, 0x1E, false);
        steps(ctx, 2);
        set(ctx, S0, 14);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80018D20, 0x80018FE4);
    }
    // sltu s2, zero, v0 (tested side); subu a0, zero, s2; andi a0, a0, 0x34
    PSX_RESUME(0x80018FE4)
    PSX_BLOCK(ctx, 0x80018FE4, 3) {
        steps(ctx, 3);
        set(ctx, S2, reg(ctx, V0) != 0 ? 1 : 0);
        set(ctx, A0, (0u - reg(ctx, S2)) & 0x34);
        PSX_GOTO(ctx, 0x80018FF0);
    }
    // addu a0, s1, a0; lbu v0, 0x1C(a0)
    PSX_RESUME(0x80018FF0)
    PSX_BLOCK(ctx, 0x80018FF0, 2) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S1) + reg(ctx, A0));
        lb(ctx, V0, A0, 0x1C, false);
        PSX_GOTO(ctx, 0x80018FF8);
    }
    // addiu v0, v0, -2; sltiu v0, v0, 2; beqz v0, loop; nop
    PSX_RESUME(0x80018FF8)
    PSX_BLOCK(ctx, 0x80018FF8, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) - 2 < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80018D20, 0x80019008);
    }
    // s2 := the other side's block (rec + 0x34 * (t ^ 1)); module command 12
    PSX_RESUME(0x80019008)
    PSX_BLOCK(ctx, 0x80019008, 12) {
        steps(ctx, 8);  // xori v1; sll; addu; sll; addu; sll; addu s2, s1, v0; addiu v0, zero, 12
        set(ctx, S2, reg(ctx, S1) + 0x34 * (reg(ctx, S2) ^ 1));
        set(ctx, V0, 12);
        store_byte(ctx, 0x80019028, V0, S1, 0x8C);
        call_with_rec(ctx);
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, MODULE_9858, 0x80019038);
    }
    // addiu v0, zero, 12; sb v0, 0x1C(s2); sb v0, 0x19(s1)
    PSX_RESUME(0x80019038)
    PSX_BLOCK(ctx, 0x80019038, 3) {
        steps(ctx, 1);
        set(ctx, V0, 12);
        store_byte(ctx, 0x8001903C, V0, S2, 0x1C);
        store_byte(ctx, 0x80019040, V0, S1, 0x19);
        PSX_GOTO(ctx, 0x80019044);
    }
    PSX_RESUME(0x80019044)
    PSX_BLOCK(ctx, 0x80019044, 14) {
        steps(ctx, SECOND_READ_SET_UP + 5);  // ...; move a0; move a1; addiu a2, zero, 10; jal; addiu a3
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A2, 10);
        set(ctx, A3, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FILE_NAME, 0x8001907C);
    }
    PSX_RESUME(0x8001907C)
    PSX_BLOCK(ctx, 0x8001907C, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, A1, reg(ctx, S5) + 0x4400);
        PSX_CALL(ctx, READ_FILE, 0x8001908C);
    }
    PSX_RESUME(0x8001908C)
    PSX_BLOCK(ctx, 0x8001908C, 5) {
        steps(ctx, 1);
        set(ctx, V0, 4);
        store_byte(ctx, 0x80019090, ZERO, S1, 0x8B);
        store_byte(ctx, 0x80019094, V0, S1, 0x8C);
        steps(ctx, 2);
        set(ctx, S0, 16);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- match byte, module command 4 ----
    PSX_ALIAS_ENTRY(0x800190A0)
    PSX_BLOCK(ctx, 0x800190A0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MATCH_BYTE, 0x800190A8);
    }
    PSX_RESUME(0x800190A8)
    PSX_BLOCK(ctx, 0x800190A8, 5) {
        steps(ctx, 1);
        set(ctx, V1, 4);
        store_byte(ctx, 0x800190AC, V0, S1, 0x8E);
        store_byte(ctx, 0x800190B0, V1, S1, 0x8C);
        call_with_rec(ctx);
        PSX_CALL(ctx, MODULE_2FDC, 0x800190BC);
    }
    PSX_RESUME(0x800190BC)
    PSX_BLOCK(ctx, 0x800190BC, 2) {
        steps(ctx, 2);
        set(ctx, S0, 15);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- match start ----
    PSX_ALIAS_ENTRY(0x800190C4)
    PSX_BLOCK(ctx, 0x800190C4, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, MATCH_START, 0x800190CC);
    }
    PSX_RESUME(0x800190CC)
    PSX_BLOCK(ctx, 0x800190CC, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- mode 0x80016634 ----
    PSX_ALIAS_ENTRY(0x800190D4)
    PSX_BLOCK(ctx, 0x800190D4, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, MODE_6634, 0x800190DC);
    }
    PSX_RESUME(0x800190DC)
    PSX_BLOCK(ctx, 0x800190DC, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- match preparation ----
    PSX_ALIAS_ENTRY(0x800190E4)
    PSX_BLOCK(ctx, 0x800190E4, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, MATCH_PREPARATION, 0x800190EC);
    }
    PSX_RESUME(0x800190EC)
    PSX_BLOCK(ctx, 0x800190EC, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- side reset chosen by rec+0x8D, then the transitions ----
    // lb v0, 0x8D(s1); addiu v1, zero, 1; beqz v0, side 0; nop
    PSX_ALIAS_ENTRY(0x800190F4)
    PSX_BLOCK(ctx, 0x800190F4, 4) {
        lb(ctx, V0, S1, static_cast<int16_t>(0x8D), true);
        steps(ctx, 3);
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80019114, 0x80019104);
    }
    PSX_RESUME(0x80019104)
    PSX_BLOCK(ctx, 0x80019104, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001913C, 0x8001910C);
    }
    PSX_RESUME(0x8001910C)
    PSX_BLOCK(ctx, 0x8001910C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001915C);
    }
    PSX_RESUME(0x80019114)
    PSX_BLOCK(ctx, 0x80019114, 10) {
        steps(ctx, 1);
        set(ctx, V0, 2);
        store_byte(ctx, 0x80019118, V0, S1, 0x1C);
        store_byte(ctx, 0x8001911C, ZERO, S1, 0x1E);
        steps(ctx, 1);
        set(ctx, V0, 0x80080000);
        store_byte(ctx, 0x80019124, ZERO, V0, -0x3488);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        SM_TRY(sh(ctx, 0x8001912C, ZERO, V1, -0x7100));
        SM_TRY(sw(ctx, 0x80019130, ZERO, V0, -0x3724));
        steps(ctx, 2);  // j transitions; nop
        PSX_GOTO(ctx, 0x8001915C);
    }
    PSX_RESUME(0x8001913C)
    PSX_BLOCK(ctx, 0x8001913C, 8) {
        steps(ctx, 1);
        set(ctx, V0, 3);
        store_byte(ctx, 0x80019140, V0, S1, 0x50);
        store_byte(ctx, 0x80019144, ZERO, S1, 0x52);
        steps(ctx, 1);
        set(ctx, V0, 0x80080000);
        store_byte(ctx, 0x8001914C, ZERO, V0, -0x31B8);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        SM_TRY(sh(ctx, 0x80019154, ZERO, V1, -0x6FD8));
        SM_TRY(sw(ctx, 0x80019158, ZERO, V0, -0x3454));
        PSX_GOTO(ctx, 0x8001915C);
    }
    PSX_RESUME(0x8001915C)
    PSX_BLOCK(ctx, 0x8001915C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_TRANSITION, 0x80019164);
    }
    PSX_RESUME(0x80019164)
    PSX_BLOCK(ctx, 0x80019164, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BLANK_TRANSITION, 0x8001916C);
    }
    // lbu v1, 7(s1); addiu v0, zero, 1; bne v1, v0, out; addiu s0, zero, 10
    PSX_RESUME(0x8001916C)
    PSX_BLOCK(ctx, 0x8001916C, 4) {
        lb(ctx, V1, S1, 7, false);
        steps(ctx, 3);
        set(ctx, V0, 1);
        set(ctx, S0, 10);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80019180, 0x8001917C);
    }
    PSX_RESUME(0x8001917C)
    PSX_BLOCK(ctx, 0x8001917C, 1) {
        steps(ctx, 1);
        set(ctx, S0, 11);
        PSX_GOTO(ctx, 0x80019180);
    }
    PSX_RESUME(0x80019180)
    PSX_BLOCK(ctx, 0x80019180, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- in-play sequence 60 with argument 10 ----
    PSX_ALIAS_ENTRY(0x80019188)
    PSX_BLOCK(ctx, 0x80019188, 2) {
        steps(ctx, 2);
        set(ctx, A0, 60);
        PSX_CALL(ctx, SEQUENCE_NUMBER, 0x80019190);
    }
    PSX_RESUME(0x80019190)
    PSX_BLOCK(ctx, 0x80019190, 2) {
        steps(ctx, 2);
        set(ctx, A0, 10);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT, 0x80019198);
    }
    PSX_RESUME(0x80019198)
    PSX_BLOCK(ctx, 0x80019198, 2) {
        steps(ctx, 2);
        set(ctx, S0, 13);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- module command 1 without a call ----
    PSX_ALIAS_ENTRY(0x800191A0)
    PSX_BLOCK(ctx, 0x800191A0, 5) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        store_byte(ctx, 0x800191A4, ZERO, S1, 0x8B);
        store_byte(ctx, 0x800191A8, V0, S1, 0x8C);
        steps(ctx, 2);
        set(ctx, S0, 14);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- overlay frames until the overlay reports done ----
    PSX_ALIAS_ENTRY(0x800191B4)
    PSX_BLOCK(ctx, 0x800191B4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, OVERLAY_FRAME, 0x800191BC);
    }
    PSX_RESUME(0x800191BC)
    PSX_BLOCK(ctx, 0x800191BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80018D20, 0x800191C4);
    }
    PSX_RESUME(0x800191C4)
    PSX_BLOCK(ctx, 0x800191C4, 2) {
        steps(ctx, 2);
        set(ctx, S0, 9);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- demonstration set-up ----
    PSX_ALIAS_ENTRY(0x800191CC)
    PSX_BLOCK(ctx, 0x800191CC, 2) {
        call_with_rec(ctx);
        PSX_CALL(ctx, DEMO_SET_UP, 0x800191D4);
    }
    PSX_RESUME(0x800191D4)
    PSX_BLOCK(ctx, 0x800191D4, 4) {
        steps(ctx, 1);
        set(ctx, V0, 5);
        store_byte(ctx, 0x800191D8, V0, S1, 4);
        steps(ctx, 2);
        set(ctx, S0, 9);
        PSX_GOTO(ctx, 0x80018D20);
    }

    // ---- fallback: the bad-state text for 60 frames, then the same state again ----
    PSX_ALIAS_ENTRY(0x800191E4)
    PSX_BLOCK(ctx, 0x800191E4, 4) {
        steps(ctx, 4);
        set(ctx, A0, BAD_STATE_TEXT);
        set(ctx, A1, 0);
        PSX_CALL(ctx, SHOW_TEXT, 0x800191F4);
    }
    PSX_RESUME(0x800191F4)
    PSX_BLOCK(ctx, 0x800191F4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018D20);
    }
    PSX_ALIAS_BODY_END(ctx)
}

#undef SM_TRY

} // namespace boot
