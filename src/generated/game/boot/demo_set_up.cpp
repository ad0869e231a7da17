// Demonstration match: the next of five recordings (counter mod 5, by the multiply-high
// reciprocal), its selections and scene from the table, the module entry with rec+0x16 = 13,
// both sides player-controlled, the scene load steps and both sides' resources; returns 9.
// Three routines on one 152-byte frame: s3 = rec; s0..s2 the drain's registers, then s0 = 1,
// s1 = 0x800B0000 and s2 = 0x80160000 for the load area.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t PAGE = 0x80080000;
constexpr int16_t STATE_WORD = static_cast<int16_t>(STREAM_STATE - PAGE);
constexpr uint32_t SIDE_RESOURCES = 0x8001501C;
constexpr uint32_t SET_SIDE_IDS = 0x800363E0;
constexpr uint32_t SIDE_ID = 0x800363F4;
constexpr uint32_t RELEASE_GROUP = 0x8002C884;
constexpr uint32_t RESET_LOADER = 0x80021878;
constexpr uint32_t SET_LOAD_BASE = 0x8001F86C;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t LOAD_POINTER = 0x8001F768;
constexpr uint32_t SET_LOAD_MARK = 0x8001F878;
constexpr uint32_t LOAD_SCENE = 0x8001FD18;
constexpr uint32_t LOAD_BACKGROUND = 0x80022E7C;
constexpr int16_t GP_COUNTER = static_cast<int16_t>(DEMO_COUNTER - psx::GAME_GP);
constexpr int16_t GP_POSITION = static_cast<int16_t>(DEMO_POSITION - psx::GAME_GP);
constexpr int16_t GP_SIDE0_2BE = static_cast<int16_t>(SIDE_RECORD + 0x2BE - psx::GAME_GP);
constexpr int16_t GP_SIDE0_2C0 = static_cast<int16_t>(SIDE_RECORD + 0x2C0 - psx::GAME_GP);
constexpr int16_t GP_SIDE1_2BE = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x2BE - psx::GAME_GP);
constexpr int16_t GP_SIDE1_2C0 = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x2C0 - psx::GAME_GP);
// estimates: address arithmetic and load delays the description does not give
constexpr uint32_t ENTRY_SET_UP_EXTRA = 17;
constexpr uint32_t FLAGS_EXTRA = 5;

} // namespace

#define DS_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

//@psx routine boot::demo_set_up 0x80017FA4:0x284
//@psx game 0x80017FA4 boot::demo_set_up
//@psx game-resume 0x80017FD0 boot::demo_set_up
//@psx game-resume 0x80017FE0 boot::demo_set_up
//@psx game-resume 0x80017FE4 boot::demo_set_up
//@psx game-resume 0x80017FEC boot::demo_set_up
//@psx game-resume 0x80017FF4 boot::demo_set_up
//@psx game-resume 0x80017FF8 boot::demo_set_up
//@psx game-resume 0x80018000 boot::demo_set_up
//@psx game-resume 0x80018008 boot::demo_set_up
//@psx game-resume 0x80018010 boot::demo_set_up
//@psx game-resume 0x8001801C boot::demo_set_up
//@psx game-resume 0x80018020 boot::demo_set_up
//@psx game-resume 0x80018030 boot::demo_set_up
//@psx game-resume 0x80018040 boot::demo_set_up
//@psx game-resume 0x80018090 boot::demo_set_up
//@psx game-resume 0x800180A0 boot::demo_set_up
//@psx game-resume 0x8001814C boot::demo_set_up
//@psx game-resume 0x80018154 boot::demo_set_up
//@psx game-resume 0x80018160 boot::demo_set_up
//@psx game-resume 0x800181A4 boot::demo_set_up
//@psx game-resume 0x800181AC boot::demo_set_up
//@psx game-resume 0x800181B8 boot::demo_set_up
//@psx game-resume 0x800181C8 boot::demo_set_up
//@psx game-resume 0x800181D0 boot::demo_set_up
//@psx game-resume 0x800181E0 boot::demo_set_up
//@psx game-resume 0x800181E8 boot::demo_set_up
//@psx game-resume 0x800181F0 boot::demo_set_up
//@psx game-resume 0x800181F8 boot::demo_set_up
//@psx game-resume 0x80018204 boot::demo_set_up
//@psx game-resume 0x80018210 boot::demo_set_up
//@psx game-resume 0x80018218 boot::demo_set_up
//@psx game-resume 0x80018220 boot::demo_set_up
void demo_set_up(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEMO_SET_UP)
    // addiu sp, -0x98; sw ra, s3, s2, s1, s0 (0x90 .. 0x80); move s3, a0; lui s1;
    // addiu s2, zero, -1; move s0, zero; nop
    PSX_BLOCK(ctx, 0x80017FA4, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x98);
        DS_TRY(sw(ctx, 0x80017FA8, RA, SP, 0x90));
        DS_TRY(sw(ctx, 0x80017FAC, S3, SP, 0x8C));
        DS_TRY(sw(ctx, 0x80017FB0, S2, SP, 0x88));
        DS_TRY(sw(ctx, 0x80017FB4, S1, SP, 0x84));
        DS_TRY(sw(ctx, 0x80017FB8, S0, SP, 0x80));
        steps(ctx, 5);
        set(ctx, S3, reg(ctx, A0));
        set(ctx, S1, PAGE);
        set(ctx, S2, 0xFFFFFFFF);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80017FD0);
    }
    // ---- stop and drain ----
    PSX_RESUME(0x80017FD0)
    PSX_BLOCK(ctx, 0x80017FD0, 4) {
        DS_TRY(lw(ctx, 0x80017FD0, V1, S1, STATE_WORD));
        steps(ctx, 3);
        set(ctx, A1, 28);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < 28 ? 1 : 0);
        PSX_GOTO(ctx, 0x80017FE0);
    }
    PSX_RESUME(0x80017FE0)
    PSX_BLOCK(ctx, 0x80017FE0, 1) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, V1) ^ reg(ctx, S2));
        PSX_GOTO(ctx, 0x80017FE4);
    }
    PSX_RESUME(0x80017FE4)
    PSX_BLOCK(ctx, 0x80017FE4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017FF8, 0x80017FEC);
    }
    PSX_RESUME(0x80017FEC)
    PSX_BLOCK(ctx, 0x80017FEC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80017FF8, 0x80017FF4);
    }
    PSX_RESUME(0x80017FF4)
    PSX_BLOCK(ctx, 0x80017FF4, 1) {
        DS_TRY(sw(ctx, 0x80017FF4, A1, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x80017FF8);
    }
    // beqz a2, read; addiu a2, zero, 10
    PSX_RESUME(0x80017FF8)
    PSX_BLOCK(ctx, 0x80017FF8, 2) {
        steps(ctx, 2);
        {
            const bool idle = reg(ctx, A2) == 0;
            set(ctx, A2, 10);
            PSX_BRANCH(ctx, idle, 0x80018020, 0x80018000);
        }
    }
    PSX_RESUME(0x80018000)
    PSX_BLOCK(ctx, 0x80018000, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80018008);
    }
    PSX_RESUME(0x80018008)
    PSX_BLOCK(ctx, 0x80018008, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018010);
    }
    PSX_RESUME(0x80018010)
    PSX_BLOCK(ctx, 0x80018010, 3) {
        steps(ctx, 3);
        {
            const bool more = static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(DRAIN_STEPS);
            set(ctx, A2, 10);
            PSX_BRANCH(ctx, more, 0x80017FD0, 0x8001801C);
        }
    }
    PSX_RESUME(0x8001801C)
    PSX_BLOCK(ctx, 0x8001801C, 1) {
        DS_TRY(sw(ctx, 0x8001801C, S2, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x80018020);
    }
    // ---- the module: name of kind 10, read, command 4 ----
    PSX_RESUME(0x80018020)
    PSX_BLOCK(ctx, 0x80018020, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A3, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FILE_NAME, 0x80018030);
    }
    PSX_RESUME(0x80018030)
    PSX_BLOCK(ctx, 0x80018030, 4) {
        steps(ctx, 4);
        set(ctx, A1, MODULE_LOAD);
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL(ctx, READ_FILE, 0x80018040);
    }
    // command bytes; n := c mod 5 (multiply-high by 0xCCCCCCCD, >> 2); the position word;
    // the recording's name (kind 15, n)
    PSX_RESUME(0x80018040)
    PSX_BLOCK(ctx, 0x80018040, 20) {
        steps(ctx, 1);
        set(ctx, V0, 4);
        sb(ctx, 0x80018044, ZERO, S3, static_cast<int16_t>(0x8B));
        sb(ctx, 0x80018048, V0, S3, static_cast<int16_t>(0x8C));
        lb(ctx, V1, GP, GP_COUNTER, false);
        steps(ctx, 2);
        set(ctx, V0, 0xCCCCCCCD);
        multu(ctx, V1, V0);
        steps(ctx, 2);  // nop; nop
        mfhi(ctx, V0);
        steps(ctx, 4);  // srl v0, 2; sll t0, v0, 2; addu t0, t0, v0; subu a1, v1, t0
        set(ctx, V0, reg(ctx, V0) >> 2);
        set(ctx, T0, reg(ctx, V0) * 5);
        set(ctx, A1, reg(ctx, V1) - reg(ctx, T0));
        sb(ctx, 0x80018078, A1, GP, GP_COUNTER);
        DS_TRY(sw(ctx, 0x8001807C, ZERO, GP, GP_POSITION));
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A2, 15);
        set(ctx, A3, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FILE_NAME, 0x80018090);
    }
    PSX_RESUME(0x80018090)
    PSX_BLOCK(ctx, 0x80018090, 4) {
        steps(ctx, 4);
        set(ctx, A1, DEMO_RECORDING);
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL(ctx, READ_FILE, 0x800180A0);
    }
    // the table entry n: selections and scene; counter n + 1; type ids; rec+0x16 := 13; module
    PSX_RESUME(0x800180A0)
    PSX_BLOCK(ctx, 0x800180A0, 43) {
        lb(ctx, V1, GP, GP_COUNTER, false);
        steps(ctx, 5);
        set(ctx, A0, DEMO_TABLE + 3 * reg(ctx, V1));
        lb(ctx, V0, A0, 0, false);
        sb(ctx, 0x800180BC, ZERO, S3, 0x1D);
        sb(ctx, 0x800180C0, V0, S3, 0x1C);
        lb(ctx, V0, A0, 1, false);
        sb(ctx, 0x800180C8, ZERO, S3, 0x51);
        sb(ctx, 0x800180CC, V0, S3, 0x50);
        lb(ctx, V0, A0, 2, false);
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        sb(ctx, 0x800180D8, V0, S3, 0x19);
        sb(ctx, 0x800180DC, V1, GP, GP_COUNTER);
        lb(ctx, V0, S3, 0x1C, true);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        DS_TRY(sh(ctx, 0x800180E8, V0, V1, static_cast<int16_t>(SIDE_OBJECT + 0x5C - 0x80090000)));
        lb(ctx, V0, S3, 0x50, true);
        steps(ctx, 1);
        DS_TRY(sh(ctx, 0x800180F4, V0, V1, static_cast<int16_t>(SIDE_OBJECT + 0xFC + 0x5C - 0x80090000)));
        steps(ctx, ENTRY_SET_UP_EXTRA + 1);
        set(ctx, V0, 13);
        sb(ctx, 0x80018140, V0, S3, 0x16);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_2FDC, 0x8001814C);
    }
    // sb zero, 0x16(s3); lbu v0, 0x1D(s3)
    PSX_RESUME(0x8001814C)
    PSX_BLOCK(ctx, 0x8001814C, 2) {
        sb(ctx, 0x8001814C, ZERO, S3, 0x16);
        lb(ctx, V0, S3, 0x1D, false);
        PSX_GOTO(ctx, 0x80018154);
    }
    // sb v0, side 0 +0x2BE; sb zero, side 0 +0x2C0; lui v1
    PSX_RESUME(0x80018154)
    PSX_BLOCK(ctx, 0x80018154, 3) {
        sb(ctx, 0x80018154, V0, GP, GP_SIDE0_2BE);
        sb(ctx, 0x80018158, ZERO, GP, GP_SIDE0_2C0);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        PSX_GOTO(ctx, 0x80018160);
    }
    // input 0 flag; side 1 flag; input 1 flag; side 1 +0x2BE; s0 = 1, s1, s2; side ids
    PSX_RESUME(0x80018160)
    PSX_BLOCK(ctx, 0x80018160, 17) {
        DS_TRY(sh(ctx, 0x80018160, ZERO, V1, -0x7100));
        sb(ctx, 0x80018164, ZERO, GP, GP_SIDE1_2C0);
        DS_TRY(sh(ctx, 0x80018168, ZERO, V1, -0x6FD8));
        lb(ctx, V0, S3, 0x51, false);
        steps(ctx, 1);
        set(ctx, S0, 1);
        sb(ctx, 0x80018174, V0, GP, GP_SIDE1_2BE);
        steps(ctx, 2);
        set(ctx, S1, 0x800B0000);
        set(ctx, S2, 0x80160000);
        lb(ctx, A0, S3, 0x1C, true);
        lb(ctx, A1, S3, 0x50, true);
        steps(ctx, FLAGS_EXTRA + 2);
        PSX_CALL(ctx, SET_SIDE_IDS, 0x800181A4);
    }
    PSX_RESUME(0x800181A4)
    PSX_BLOCK(ctx, 0x800181A4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SIDE_ID, 0x800181AC);
    }
    PSX_RESUME(0x800181AC)
    PSX_BLOCK(ctx, 0x800181AC, 3) {
        sb(ctx, 0x800181AC, V0, S3, 0x1C);
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_ID, 0x800181B8);
    }
    // sb v0, 0x50(s3); addiu a0, zero, 3; jal release; sb s0, 0x18(s3)
    PSX_RESUME(0x800181B8)
    PSX_BLOCK(ctx, 0x800181B8, 4) {
        sb(ctx, 0x800181B8, V0, S3, 0x50);
        steps(ctx, 2);
        set(ctx, A0, 3);
        sb(ctx, 0x800181C4, S0, S3, 0x18);
        PSX_CALL(ctx, RELEASE_GROUP, 0x800181C8);
    }
    PSX_RESUME(0x800181C8)
    PSX_BLOCK(ctx, 0x800181C8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, 0x800181D0);
    }
    // lbu v1, 0x18(s3); nop; beq v1, s0, area 1; nop
    PSX_RESUME(0x800181D0)
    PSX_BLOCK(ctx, 0x800181D0, 4) {
        lb(ctx, V1, S3, 0x18, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, S0), 0x80018204, 0x800181E0);
    }
    PSX_RESUME(0x800181E0)
    PSX_BLOCK(ctx, 0x800181E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80018218, 0x800181E8);
    }
    // area 0: jal base; addiu a0, s2, -0x4000
    PSX_RESUME(0x800181E8)
    PSX_BLOCK(ctx, 0x800181E8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2) - 0x4000);
        PSX_CALL(ctx, SET_LOAD_BASE, 0x800181F0);
    }
    PSX_RESUME(0x800181F0)
    PSX_BLOCK(ctx, 0x800181F0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2) - 0x3E00);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x800181F8);
    }
    // nop; j join; nop
    PSX_RESUME(0x800181F8)
    PSX_BLOCK(ctx, 0x800181F8, 3) {
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x80018218);
    }
    // area 1: nop; jal base; addiu a0, s1, 0x4000
    PSX_RESUME(0x80018204)
    PSX_BLOCK(ctx, 0x80018204, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S1) + 0x4000);
        PSX_CALL(ctx, SET_LOAD_BASE, 0x80018210);
    }
    PSX_RESUME(0x80018210)
    PSX_BLOCK(ctx, 0x80018210, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1) + 0x4200);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80018218);
    }
    PSX_RESUME(0x80018218)
    PSX_BLOCK(ctx, 0x80018218, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018220);
    }
    // the loader reset again; it returns into the second part
    PSX_RESUME(0x80018220)
    PSX_BLOCK(ctx, 0x80018220, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, DEMO_SET_UP_SCENE);
    }
    PSX_ROUTINE_END(ctx)
}

// Scene and background names (kinds 9 and 8), their loads, the load mark, both sides'
// resources; v0 = 9, on into the exit.
//@psx routine boot::demo_set_up_scene 0x80018228:0x8C
//@psx game 0x80018228 boot::demo_set_up_scene
//@psx game-resume 0x8001823C boot::demo_set_up_scene
//@psx game-resume 0x80018250 boot::demo_set_up_scene
//@psx game-resume 0x80018264 boot::demo_set_up_scene
//@psx game-resume 0x8001826C boot::demo_set_up_scene
//@psx game-resume 0x80018280 boot::demo_set_up_scene
//@psx game-resume 0x80018288 boot::demo_set_up_scene
//@psx game-resume 0x80018290 boot::demo_set_up_scene
//@psx game-resume 0x800182A4 boot::demo_set_up_scene
//@psx game-resume 0x800182B0 boot::demo_set_up_scene
void demo_set_up_scene(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEMO_SET_UP_SCENE)
    // move a0, zero; lb a1, 0x19(s3); addiu a2, zero, 9; jal name; addiu a3, sp, 72
    PSX_BLOCK(ctx, 0x80018228, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 9);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x8001823C);
    }
    // addiu a0, sp, 72; move a1, zero; lui a2, 1; jal scene; addiu a3, zero, 3
    PSX_RESUME(0x8001823C)
    PSX_BLOCK(ctx, 0x8001823C, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, SP) + 72);
        set(ctx, A1, 0);
        set(ctx, A2, 0x10000);
        set(ctx, A3, 3);
        PSX_CALL(ctx, LOAD_SCENE, 0x80018250);
    }
    PSX_RESUME(0x80018250)
    PSX_BLOCK(ctx, 0x80018250, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 8);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x80018264);
    }
    PSX_RESUME(0x80018264)
    PSX_BLOCK(ctx, 0x80018264, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x8001826C);
    }
    // lui a0; addiu a0, 0x88C90; addiu a1, v0, 0x1000; jal background; addiu a2, sp, 72
    PSX_RESUME(0x8001826C)
    PSX_BLOCK(ctx, 0x8001826C, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0x80088C90);
        set(ctx, A1, reg(ctx, V0) + 0x1000);
        set(ctx, A2, reg(ctx, SP) + 72);
        PSX_CALL(ctx, LOAD_BACKGROUND, 0x80018280);
    }
    PSX_RESUME(0x80018280)
    PSX_BLOCK(ctx, 0x80018280, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80018288);
    }
    PSX_RESUME(0x80018288)
    PSX_BLOCK(ctx, 0x80018288, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LOAD_MARK, 0x80018290);
    }
    // lbu v0, 0x19(s3); move a0, zero; sb v0, 0x8A(s3); jal side resources; move a1, s3
    PSX_RESUME(0x80018290)
    PSX_BLOCK(ctx, 0x80018290, 5) {
        lb(ctx, V0, S3, 0x19, false);
        steps(ctx, 1);
        set(ctx, A0, 0);
        sb(ctx, 0x80018298, V0, S3, static_cast<int16_t>(0x8A));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, SIDE_RESOURCES, 0x800182A4);
    }
    PSX_RESUME(0x800182A4)
    PSX_BLOCK(ctx, 0x800182A4, 3) {
        steps(ctx, 3);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, SIDE_RESOURCES, 0x800182B0);
    }
    PSX_RESUME(0x800182B0)
    PSX_BLOCK(ctx, 0x800182B0, 1) {
        steps(ctx, 1);
        set(ctx, V0, 9);
        PSX_RUN_ON(ctx, DEMO_SET_UP_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// lw ra, s3, s2, s1, s0; nop; jr ra; addiu sp, 0x98
//@psx routine boot::demo_set_up_exit 0x800182B4:0x20
//@psx game 0x800182B4 boot::demo_set_up_exit
void demo_set_up_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEMO_SET_UP_EXIT)
    PSX_BLOCK(ctx, 0x800182B4, 8) {
        DS_TRY(lw(ctx, 0x800182B4, RA, SP, 0x90));
        DS_TRY(lw(ctx, 0x800182B8, S3, SP, 0x8C));
        DS_TRY(lw(ctx, 0x800182BC, S2, SP, 0x88));
        DS_TRY(lw(ctx, 0x800182C0, S1, SP, 0x84));
        DS_TRY(lw(ctx, 0x800182C4, S0, SP, 0x80));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x98);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef DS_TRY

} // namespace boot
