// Match preparation: the stream drained, the module of kind 10 read and its two entries run
// (command 3; a command byte of 1 after either asks to leave: 14), the selections copied and
// the computer requests cleared when rec+0x8D is 2 or more (which loses 2), the computer-control
// flags and the scene number from the requests, the side ids, and the loading of scene,
// background and both sides in the order the load-order flag gives; returns 9. One 152-byte
// frame: names at sp+16 and sp+72; s3 = rec; s0..s2 the drain's registers, then s0 = 1,
// s1 = 0x800B0000, s2 = 0x80160000.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t PAGE = 0x80080000;
constexpr int16_t STATE_WORD = static_cast<int16_t>(STREAM_STATE - PAGE);
constexpr uint32_t MODULE_B261C = 0x800B261C;
constexpr uint32_t SCENE_OF_STEP = 0x80051CD8;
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
constexpr uint32_t OPPONENT_DATA = 0x80048984;
constexpr int16_t GP_SIDE0_2BE = static_cast<int16_t>(SIDE_RECORD + 0x2BE - psx::GAME_GP);
constexpr int16_t GP_SIDE0_2C0 = static_cast<int16_t>(SIDE_RECORD + 0x2C0 - psx::GAME_GP);
constexpr int16_t GP_SIDE1_2BE = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x2BE - psx::GAME_GP);
constexpr int16_t GP_SIDE1_2C0 = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x2C0 - psx::GAME_GP);
constexpr int16_t INPUT0_FLAG = -0x7100;  // 0x80088F00 from 0x80090000
constexpr int16_t INPUT1_FLAG = -0x6FD8;  // 0x80089028
constexpr int16_t TYPE0 = static_cast<int16_t>(SIDE_OBJECT + 0x5C - 0x80090000);
constexpr int16_t TYPE1 = static_cast<int16_t>(SIDE_OBJECT + 0xFC + 0x5C - 0x80090000);
// estimate: instructions the description does not give (address arithmetic, load delays)
constexpr uint32_t PREP_EXTRA = 4;

bool command_is_one(CPUState* ctx) { return reg(ctx, V1) == reg(ctx, V0); }

} // namespace

#define PM_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

//@psx routine boot::prepare_match 0x80017800:0x534
//@psx game 0x80017800 boot::prepare_match
//@psx game-resume 0x8001782C boot::prepare_match
//@psx game-resume 0x8001783C boot::prepare_match
//@psx game-resume 0x80017840 boot::prepare_match
//@psx game-resume 0x80017848 boot::prepare_match
//@psx game-resume 0x80017850 boot::prepare_match
//@psx game-resume 0x80017854 boot::prepare_match
//@psx game-resume 0x8001785C boot::prepare_match
//@psx game-resume 0x80017864 boot::prepare_match
//@psx game-resume 0x8001786C boot::prepare_match
//@psx game-resume 0x80017878 boot::prepare_match
//@psx game-resume 0x8001787C boot::prepare_match
//@psx game-resume 0x8001788C boot::prepare_match
//@psx game-resume 0x8001789C boot::prepare_match
//@psx game-resume 0x800178B0 boot::prepare_match
//@psx game-resume 0x800178C4 boot::prepare_match
//@psx game-resume 0x800178E8 boot::prepare_match
//@psx game-resume 0x80017924 boot::prepare_match
//@psx game-resume 0x8001792C boot::prepare_match
//@psx game-resume 0x8001793C boot::prepare_match
//@psx game-resume 0x80017944 boot::prepare_match
//@psx game-resume 0x8001796C boot::prepare_match
//@psx game-resume 0x80017970 boot::prepare_match
//@psx game-resume 0x80017980 boot::prepare_match
//@psx game-resume 0x80017998 boot::prepare_match
//@psx game-resume 0x800179A8 boot::prepare_match
//@psx game-resume 0x800179B8 boot::prepare_match
//@psx game-resume 0x800179D0 boot::prepare_match
//@psx game-resume 0x800179F4 boot::prepare_match
//@psx game-resume 0x80017A00 boot::prepare_match
//@psx game-resume 0x80017A04 boot::prepare_match
//@psx game-resume 0x80017A14 boot::prepare_match
//@psx game-resume 0x80017A1C boot::prepare_match
//@psx game-resume 0x80017A28 boot::prepare_match
//@psx game-resume 0x80017A44 boot::prepare_match
//@psx game-resume 0x80017A54 boot::prepare_match
//@psx game-resume 0x80017A5C boot::prepare_match
//@psx game-resume 0x80017A70 boot::prepare_match
//@psx game-resume 0x80017A80 boot::prepare_match
//@psx game-resume 0x80017A88 boot::prepare_match
//@psx game-resume 0x80017A9C boot::prepare_match
//@psx game-resume 0x80017AAC boot::prepare_match
//@psx game-resume 0x80017ABC boot::prepare_match
//@psx game-resume 0x80017AC4 boot::prepare_match
//@psx game-resume 0x80017AC8 boot::prepare_match
//@psx game-resume 0x80017AD8 boot::prepare_match
//@psx game-resume 0x80017AE0 boot::prepare_match
//@psx game-resume 0x80017AE8 boot::prepare_match
//@psx game-resume 0x80017AF4 boot::prepare_match
//@psx game-resume 0x80017AFC boot::prepare_match
//@psx game-resume 0x80017B04 boot::prepare_match
//@psx game-resume 0x80017B14 boot::prepare_match
//@psx game-resume 0x80017B1C boot::prepare_match
//@psx game-resume 0x80017B24 boot::prepare_match
//@psx game-resume 0x80017B30 boot::prepare_match
//@psx game-resume 0x80017B3C boot::prepare_match
//@psx game-resume 0x80017B48 boot::prepare_match
//@psx game-resume 0x80017B50 boot::prepare_match
//@psx game-resume 0x80017B58 boot::prepare_match
//@psx game-resume 0x80017B60 boot::prepare_match
//@psx game-resume 0x80017B74 boot::prepare_match
//@psx game-resume 0x80017B88 boot::prepare_match
//@psx game-resume 0x80017B9C boot::prepare_match
//@psx game-resume 0x80017BA4 boot::prepare_match
//@psx game-resume 0x80017BB8 boot::prepare_match
//@psx game-resume 0x80017BC0 boot::prepare_match
//@psx game-resume 0x80017BC8 boot::prepare_match
//@psx game-resume 0x80017BE8 boot::prepare_match
//@psx game-resume 0x80017BF4 boot::prepare_match
//@psx game-resume 0x80017BFC boot::prepare_match
//@psx game-resume 0x80017C04 boot::prepare_match
//@psx game-resume 0x80017C0C boot::prepare_match
//@psx game-resume 0x80017C1C boot::prepare_match
//@psx game-resume 0x80017C24 boot::prepare_match
//@psx game-resume 0x80017C2C boot::prepare_match
//@psx game-resume 0x80017C34 boot::prepare_match
//@psx game-resume 0x80017C40 boot::prepare_match
//@psx game-resume 0x80017C4C boot::prepare_match
//@psx game-resume 0x80017C54 boot::prepare_match
//@psx game-resume 0x80017C5C boot::prepare_match
//@psx game-resume 0x80017C64 boot::prepare_match
//@psx game-resume 0x80017C78 boot::prepare_match
//@psx game-resume 0x80017C8C boot::prepare_match
//@psx game-resume 0x80017CA0 boot::prepare_match
//@psx game-resume 0x80017CA8 boot::prepare_match
//@psx game-resume 0x80017CBC boot::prepare_match
//@psx game-resume 0x80017CC4 boot::prepare_match
//@psx game-resume 0x80017CCC boot::prepare_match
//@psx game-resume 0x80017CEC boot::prepare_match
//@psx game-resume 0x80017CF8 boot::prepare_match
//@psx game-resume 0x80017CFC boot::prepare_match
//@psx game-resume 0x80017D04 boot::prepare_match
//@psx game-resume 0x80017D08 boot::prepare_match
//@psx game-resume 0x80017D10 boot::prepare_match
//@psx game-resume 0x80017D14 boot::prepare_match
void prepare_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATCH_PREPARATION)
    // addiu sp, -0x98; sw ra, s3, s2, s1, s0; move s3, a0; lui s1; addiu s2, zero, -1;
    // move s0, zero; nop
    PSX_BLOCK(ctx, 0x80017800, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x98);
        PM_TRY(sw(ctx, 0x80017804, RA, SP, 0x90));
        PM_TRY(sw(ctx, 0x80017808, S3, SP, 0x8C));
        PM_TRY(sw(ctx, 0x8001780C, S2, SP, 0x88));
        PM_TRY(sw(ctx, 0x80017810, S1, SP, 0x84));
        PM_TRY(sw(ctx, 0x80017814, S0, SP, 0x80));
        steps(ctx, 5);
        set(ctx, S3, reg(ctx, A0));
        set(ctx, S1, PAGE);
        set(ctx, S2, 0xFFFFFFFF);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8001782C);
    }
    // ---- stop and drain ----
    PSX_RESUME(0x8001782C)
    PSX_BLOCK(ctx, 0x8001782C, 4) {
        PM_TRY(lw(ctx, 0x8001782C, V1, S1, STATE_WORD));
        steps(ctx, 3);
        set(ctx, A1, 28);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < 28 ? 1 : 0);
        PSX_GOTO(ctx, 0x8001783C);
    }
    PSX_RESUME(0x8001783C)
    PSX_BLOCK(ctx, 0x8001783C, 1) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, V1) ^ reg(ctx, S2));
        PSX_GOTO(ctx, 0x80017840);
    }
    PSX_RESUME(0x80017840)
    PSX_BLOCK(ctx, 0x80017840, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017854, 0x80017848);
    }
    PSX_RESUME(0x80017848)
    PSX_BLOCK(ctx, 0x80017848, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80017854, 0x80017850);
    }
    PSX_RESUME(0x80017850)
    PSX_BLOCK(ctx, 0x80017850, 1) {
        PM_TRY(sw(ctx, 0x80017850, A1, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x80017854);
    }
    PSX_RESUME(0x80017854)
    PSX_BLOCK(ctx, 0x80017854, 2) {
        steps(ctx, 2);
        {
            const bool idle = reg(ctx, A2) == 0;
            set(ctx, A2, 10);
            PSX_BRANCH(ctx, idle, 0x8001787C, 0x8001785C);
        }
    }
    PSX_RESUME(0x8001785C)
    PSX_BLOCK(ctx, 0x8001785C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80017864);
    }
    PSX_RESUME(0x80017864)
    PSX_BLOCK(ctx, 0x80017864, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x8001786C);
    }
    PSX_RESUME(0x8001786C)
    PSX_BLOCK(ctx, 0x8001786C, 3) {
        steps(ctx, 3);
        {
            const bool more = static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(DRAIN_STEPS);
            set(ctx, A2, 10);
            PSX_BRANCH(ctx, more, 0x8001782C, 0x80017878);
        }
    }
    PSX_RESUME(0x80017878)
    PSX_BLOCK(ctx, 0x80017878, 1) {
        PM_TRY(sw(ctx, 0x80017878, S2, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x8001787C);
    }
    // ---- the module of kind 10, command 3, first entry ----
    PSX_RESUME(0x8001787C)
    PSX_BLOCK(ctx, 0x8001787C, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A3, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FILE_NAME, 0x8001788C);
    }
    PSX_RESUME(0x8001788C)
    PSX_BLOCK(ctx, 0x8001788C, 4) {
        steps(ctx, 4);
        set(ctx, A1, MODULE_LOAD);
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL(ctx, READ_FILE, 0x8001789C);
    }
    PSX_RESUME(0x8001789C)
    PSX_BLOCK(ctx, 0x8001789C, 5) {
        steps(ctx, 1);
        set(ctx, V0, 3);
        sb(ctx, 0x800178A0, ZERO, S3, static_cast<int16_t>(0x8B));
        sb(ctx, 0x800178A4, V0, S3, static_cast<int16_t>(0x8C));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_B261C, 0x800178B0);
    }
    // sb zero, 0x9B(s3); lb v0, 0x8D(s3); slti v0, v0, 2; bnez v0, types; nop
    PSX_RESUME(0x800178B0)
    PSX_BLOCK(ctx, 0x800178B0, 5) {
        sb(ctx, 0x800178B0, ZERO, S3, static_cast<int16_t>(0x9B));
        lb(ctx, V0, S3, static_cast<int16_t>(0x8D), true);
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800178E8, 0x800178C4);
    }
    // both selections copied, both requests cleared, rec+0x8D - 2
    PSX_RESUME(0x800178C4)
    PSX_BLOCK(ctx, 0x800178C4, 9) {
        lb(ctx, V0, S3, 0x1C, false);
        lb(ctx, V1, S3, 0x50, false);
        lb(ctx, A0, S3, static_cast<int16_t>(0x8D), false);
        sb(ctx, 0x800178D0, V0, S3, static_cast<int16_t>(0x88));
        sb(ctx, 0x800178D4, V1, S3, static_cast<int16_t>(0x89));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) - 2);
        sb(ctx, 0x800178DC, ZERO, S3, 0x52);
        sb(ctx, 0x800178E0, ZERO, S3, 0x1E);
        sb(ctx, 0x800178E4, A0, S3, static_cast<int16_t>(0x8D));
        PSX_GOTO(ctx, 0x800178E8);
    }
    // the type ids; lb v1, 0x8C(s3); addiu v0, zero, 1; ...; bne v1, v0, go on; nop
    PSX_RESUME(0x800178E8)
    PSX_BLOCK(ctx, 0x800178E8, 15) {
        lb(ctx, V0, S3, 0x1C, true);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        PM_TRY(sh(ctx, 0x800178F0, V0, V1, TYPE0));
        lb(ctx, V0, S3, 0x50, true);
        steps(ctx, 1);
        PM_TRY(sh(ctx, 0x800178FC, V0, V1, TYPE1));
        lb(ctx, V1, S3, static_cast<int16_t>(0x8C), true);
        steps(ctx, 1 + PREP_EXTRA + 3);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, !command_is_one(ctx), 0x8001792C, 0x80017924);
    }
    // j out; addiu v0, zero, 14
    PSX_RESUME(0x80017924)
    PSX_BLOCK(ctx, 0x80017924, 2) {
        steps(ctx, 2);
        set(ctx, V0, 14);
        PSX_GOTO(ctx, 0x80017D14);
    }
    PSX_RESUME(0x8001792C)
    PSX_BLOCK(ctx, 0x8001792C, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, MODULE_2FDC, 0x8001793C);
    }
    PSX_RESUME(0x8001793C)
    PSX_BLOCK(ctx, 0x8001793C, 2) {
        lb(ctx, V1, S3, static_cast<int16_t>(0x8C), true);
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80017944);
    }
    // ...; bne v1, v0, go on; addiu v0, zero, 14
    PSX_RESUME(0x80017944)
    PSX_BLOCK(ctx, 0x80017944, 10) {
        steps(ctx, 10);
        {
            const bool go_on = !command_is_one(ctx);
            set(ctx, V0, 14);
            PSX_BRANCH(ctx, go_on, 0x80017970, 0x8001796C);
        }
    }
    // j out; lbu a2, 0x1D(s3) (the next block's first instruction)
    PSX_RESUME(0x8001796C)
    PSX_BLOCK(ctx, 0x8001796C, 2) {
        steps(ctx, 1);
        lb(ctx, A2, S3, 0x1D, false);
        PSX_GOTO(ctx, 0x80017D14);
    }
    // both sides' +0x2BE from the side blocks' +1
    PSX_RESUME(0x80017970)
    PSX_BLOCK(ctx, 0x80017970, 4) {
        lb(ctx, A2, S3, 0x1D, false);
        lb(ctx, A3, S3, 0x51, false);
        sb(ctx, 0x80017978, A2, GP, GP_SIDE0_2BE);
        sb(ctx, 0x8001797C, A3, GP, GP_SIDE1_2BE);
        PSX_GOTO(ctx, 0x80017980);
    }
    // lbu v0, 0x16(s3); addiu s0, zero, 1; lui s1; lui s2; bnez v0, flags; nop
    PSX_RESUME(0x80017980)
    PSX_BLOCK(ctx, 0x80017980, 6) {
        lb(ctx, V0, S3, 0x16, false);
        steps(ctx, 5);
        set(ctx, S0, 1);
        set(ctx, S1, 0x800B0000);
        set(ctx, S2, 0x80160000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800179A8, 0x80017998);
    }
    PSX_RESUME(0x80017998)
    PSX_BLOCK(ctx, 0x80017998, 4) {
        sb(ctx, 0x80017998, S0, S3, 0x16);
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x800179A8);
    }
    // ---- computer-control flags ----
    // lbu v0, 0x1E(s3); nop; beqz v0, side 1; lui v1
    PSX_RESUME(0x800179A8)
    PSX_BLOCK(ctx, 0x800179A8, 4) {
        lb(ctx, V0, S3, 0x1E, false);
        steps(ctx, 3);
        set(ctx, V1, 0x80090000);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800179F4, 0x800179B8);
    }
    // side 0 computer: its flags 1; the scene of the step; side 1's flags 0
    PSX_RESUME(0x800179B8)
    PSX_BLOCK(ctx, 0x800179B8, 6) {
        sb(ctx, 0x800179B8, S0, GP, GP_SIDE0_2C0);
        PM_TRY(sh(ctx, 0x800179BC, S0, V1, INPUT0_FLAG));
        lb(ctx, A1, S3, 0x16, false);
        steps(ctx, 3);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SCENE_OF_STEP, 0x800179D0);
    }
    // sb v0, 0x19(s3); side 1's flags 0; ...; j ids; nop
    PSX_RESUME(0x800179D0)
    PSX_BLOCK(ctx, 0x800179D0, 9) {
        sb(ctx, 0x800179D0, V0, S3, 0x19);
        sb(ctx, 0x800179D4, ZERO, GP, GP_SIDE1_2C0);
        steps(ctx, 1);
        set(ctx, V1, 0x80090000);
        PM_TRY(sh(ctx, 0x800179DC, ZERO, V1, INPUT1_FLAG));
        steps(ctx, PREP_EXTRA + 1);
        PSX_GOTO(ctx, 0x80017A88);
    }
    // lbu v0, 0x52(s3); beqz v0, neither; lui v1
    PSX_RESUME(0x800179F4)
    PSX_BLOCK(ctx, 0x800179F4, 3) {
        lb(ctx, V0, S3, 0x52, false);
        steps(ctx, 2);
        set(ctx, V1, 0x80090000);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017A44, 0x80017A00);
    }
    // side 1 computer
    PSX_RESUME(0x80017A00)
    PSX_BLOCK(ctx, 0x80017A00, 1) {
        sb(ctx, 0x80017A00, ZERO, GP, GP_SIDE0_2C0);
        PSX_GOTO(ctx, 0x80017A04);
    }
    PSX_RESUME(0x80017A04)
    PSX_BLOCK(ctx, 0x80017A04, 4) {
        PM_TRY(sh(ctx, 0x80017A04, ZERO, V1, INPUT0_FLAG));
        sb(ctx, 0x80017A08, S0, GP, GP_SIDE1_2C0);
        PM_TRY(sh(ctx, 0x80017A0C, S0, V1, INPUT1_FLAG));
        lb(ctx, A1, S3, 0x16, false);
        PSX_GOTO(ctx, 0x80017A14);
    }
    PSX_RESUME(0x80017A14)
    PSX_BLOCK(ctx, 0x80017A14, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_GOTO(ctx, 0x80017A1C);
    }
    PSX_RESUME(0x80017A1C)
    PSX_BLOCK(ctx, 0x80017A1C, 3) {
        steps(ctx, 3);
        PSX_CALL(ctx, SCENE_OF_STEP, 0x80017A28);
    }
    PSX_RESUME(0x80017A28)
    PSX_BLOCK(ctx, 0x80017A28, 7) {
        sb(ctx, 0x80017A28, V0, S3, 0x19);
        steps(ctx, PREP_EXTRA + 2);
        PSX_GOTO(ctx, 0x80017A88);
    }
    // neither: all four flags 0; the scene of the step only in game mode 2
    PSX_RESUME(0x80017A44)
    PSX_BLOCK(ctx, 0x80017A44, 4) {
        sb(ctx, 0x80017A44, ZERO, GP, GP_SIDE0_2C0);
        sb(ctx, 0x80017A48, ZERO, GP, GP_SIDE1_2C0);
        PM_TRY(sh(ctx, 0x80017A4C, ZERO, V1, INPUT0_FLAG));
        PM_TRY(sh(ctx, 0x80017A50, ZERO, V1, INPUT1_FLAG));
        PSX_GOTO(ctx, 0x80017A54);
    }
    PSX_RESUME(0x80017A54)
    PSX_BLOCK(ctx, 0x80017A54, 2) {
        lb(ctx, V0, S3, 4, false);
        steps(ctx, 1);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80017A5C);
    }
    // move a0, zero; lbu a1, 0x16(s3); nop; bne v0, v1, ids; nop
    PSX_RESUME(0x80017A5C)
    PSX_BLOCK(ctx, 0x80017A5C, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x16, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80017A88, 0x80017A70);
    }
    PSX_RESUME(0x80017A70)
    PSX_BLOCK(ctx, 0x80017A70, 4) {
        steps(ctx, 4);
        PSX_CALL(ctx, SCENE_OF_STEP, 0x80017A80);
    }
    PSX_RESUME(0x80017A80)
    PSX_BLOCK(ctx, 0x80017A80, 2) {
        sb(ctx, 0x80017A80, V0, S3, 0x19);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80017A88);
    }
    // ---- side ids ----
    PSX_RESUME(0x80017A88)
    PSX_BLOCK(ctx, 0x80017A88, 5) {
        lb(ctx, A0, S3, 0x1C, true);
        lb(ctx, A1, S3, 0x50, true);
        steps(ctx, 3);
        PSX_CALL(ctx, SET_SIDE_IDS, 0x80017A9C);
    }
    PSX_RESUME(0x80017A9C)
    PSX_BLOCK(ctx, 0x80017A9C, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SIDE_ID, 0x80017AAC);
    }
    PSX_RESUME(0x80017AAC)
    PSX_BLOCK(ctx, 0x80017AAC, 4) {
        sb(ctx, 0x80017AAC, V0, S3, 0x1C);
        steps(ctx, 3);
        set(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_ID, 0x80017ABC);
    }
    // ---- load order: 0 when side 1 alone is computer-controlled ----
    PSX_RESUME(0x80017ABC)
    PSX_BLOCK(ctx, 0x80017ABC, 2) {
        sb(ctx, 0x80017ABC, V0, S3, 0x50);
        lb(ctx, V0, GP, GP_SIDE0_2C0, false);
        PSX_GOTO(ctx, 0x80017AC4);
    }
    PSX_RESUME(0x80017AC4)
    PSX_BLOCK(ctx, 0x80017AC4, 1) {
        lb(ctx, V1, GP, GP_SIDE1_2C0, false);
        PSX_GOTO(ctx, 0x80017AC8);
    }
    PSX_RESUME(0x80017AC8)
    PSX_BLOCK(ctx, 0x80017AC8, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80017AE0, 0x80017AD8);
    }
    // beq v1, s0, order 0; sb zero, 0x18(s3)
    PSX_RESUME(0x80017AD8)
    PSX_BLOCK(ctx, 0x80017AD8, 2) {
        steps(ctx, 1);
        sb(ctx, 0x80017ADC, ZERO, S3, 0x18);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, S0), 0x80017AE8, 0x80017AE0);
    }
    // j order 1; sb s0, 0x18(s3)
    PSX_RESUME(0x80017AE0)
    PSX_BLOCK(ctx, 0x80017AE0, 2) {
        steps(ctx, 1);
        sb(ctx, 0x80017AE4, S0, S3, 0x18);
        PSX_GOTO(ctx, 0x80017C0C);
    }
    // ---- order 0: side 0, the scene, side 1 ----
    PSX_RESUME(0x80017AE8)
    PSX_BLOCK(ctx, 0x80017AE8, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, SIDE_RESOURCES, 0x80017AF4);
    }
    PSX_RESUME(0x80017AF4)
    PSX_BLOCK(ctx, 0x80017AF4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 3);
        PSX_CALL(ctx, RELEASE_GROUP, 0x80017AFC);
    }
    PSX_RESUME(0x80017AFC)
    PSX_BLOCK(ctx, 0x80017AFC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, 0x80017B04);
    }
    // lbu v1, 0x18(s3); nop; beq v1, s0, area 1; nop
    PSX_RESUME(0x80017B04)
    PSX_BLOCK(ctx, 0x80017B04, 4) {
        lb(ctx, V1, S3, 0x18, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, S0), 0x80017B3C, 0x80017B14);
    }
    PSX_RESUME(0x80017B14)
    PSX_BLOCK(ctx, 0x80017B14, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80017B50, 0x80017B1C);
    }
    PSX_RESUME(0x80017B1C)
    PSX_BLOCK(ctx, 0x80017B1C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2) - 0x4000);
        PSX_CALL(ctx, SET_LOAD_BASE, 0x80017B24);
    }
    PSX_RESUME(0x80017B24)
    PSX_BLOCK(ctx, 0x80017B24, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S2) - 0x3E00);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80017B30);
    }
    PSX_RESUME(0x80017B30)
    PSX_BLOCK(ctx, 0x80017B30, 3) {
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x80017B50);
    }
    PSX_RESUME(0x80017B3C)
    PSX_BLOCK(ctx, 0x80017B3C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S1) + 0x4000);
        PSX_CALL(ctx, SET_LOAD_BASE, 0x80017B48);
    }
    PSX_RESUME(0x80017B48)
    PSX_BLOCK(ctx, 0x80017B48, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1) + 0x4200);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80017B50);
    }
    PSX_RESUME(0x80017B50)
    PSX_BLOCK(ctx, 0x80017B50, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80017B58);
    }
    PSX_RESUME(0x80017B58)
    PSX_BLOCK(ctx, 0x80017B58, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, 0x80017B60);
    }
    // scene steps 4 to 6: names of kinds 9 and 8, the scene and background loads, the mark
    PSX_RESUME(0x80017B60)
    PSX_BLOCK(ctx, 0x80017B60, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 9);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x80017B74);
    }
    PSX_RESUME(0x80017B74)
    PSX_BLOCK(ctx, 0x80017B74, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, SP) + 72);
        set(ctx, A1, 0);
        set(ctx, A2, 0x10000);
        set(ctx, A3, 3);
        PSX_CALL(ctx, LOAD_SCENE, 0x80017B88);
    }
    PSX_RESUME(0x80017B88)
    PSX_BLOCK(ctx, 0x80017B88, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 8);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x80017B9C);
    }
    PSX_RESUME(0x80017B9C)
    PSX_BLOCK(ctx, 0x80017B9C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80017BA4);
    }
    PSX_RESUME(0x80017BA4)
    PSX_BLOCK(ctx, 0x80017BA4, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0x80088C90);
        set(ctx, A1, reg(ctx, V0) + 0x1000);
        set(ctx, A2, reg(ctx, SP) + 72);
        PSX_CALL(ctx, LOAD_BACKGROUND, 0x80017BB8);
    }
    PSX_RESUME(0x80017BB8)
    PSX_BLOCK(ctx, 0x80017BB8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80017BC0);
    }
    PSX_RESUME(0x80017BC0)
    PSX_BLOCK(ctx, 0x80017BC0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LOAD_MARK, 0x80017BC8);
    }
    // rec+0x8A; side 1's opponent data when it is computer-controlled; side 1's resources
    PSX_RESUME(0x80017BC8)
    PSX_BLOCK(ctx, 0x80017BC8, 8) {
        lb(ctx, V0, S3, 0x19, false);
        lb(ctx, V1, GP, GP_SIDE1_2C0, false);
        sb(ctx, 0x80017BD0, V0, S3, static_cast<int16_t>(0x8A));
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017BF4, 0x80017BE8);
    }
    PSX_RESUME(0x80017BE8)
    PSX_BLOCK(ctx, 0x80017BE8, 3) {
        lb(ctx, A1, S3, 0x50, true);
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, OPPONENT_DATA, 0x80017BF4);
    }
    // addiu a0, zero, 1; move a1, s3
    PSX_RESUME(0x80017BF4)
    PSX_BLOCK(ctx, 0x80017BF4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, S3));
        PSX_GOTO(ctx, 0x80017BFC);
    }
    PSX_RESUME(0x80017BFC)
    PSX_BLOCK(ctx, 0x80017BFC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SIDE_RESOURCES, 0x80017C04);
    }
    // j done; addiu v0, zero, 9
    PSX_RESUME(0x80017C04)
    PSX_BLOCK(ctx, 0x80017C04, 2) {
        steps(ctx, 2);
        set(ctx, V0, 9);
        PSX_GOTO(ctx, 0x80017D14);
    }
    // ---- order 1: the scene, then side 0 (with its opponent data) and side 1 ----
    PSX_RESUME(0x80017C0C)
    PSX_BLOCK(ctx, 0x80017C0C, 4) {
        steps(ctx, 4);
        set(ctx, A0, 3);
        PSX_CALL(ctx, RELEASE_GROUP, 0x80017C1C);
    }
    PSX_RESUME(0x80017C1C)
    PSX_BLOCK(ctx, 0x80017C1C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, 0x80017C24);
    }
    PSX_RESUME(0x80017C24)
    PSX_BLOCK(ctx, 0x80017C24, 2) {
        lb(ctx, V1, S3, 0x18, false);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80017C2C);
    }
    // beqz v1, area call; addiu s1, s2, -0x4000 (area 0)
    PSX_RESUME(0x80017C2C)
    PSX_BLOCK(ctx, 0x80017C2C, 2) {
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S2) - 0x4000);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017C40, 0x80017C34);
    }
    // lui s1, 0x800B; bne v1, s0, skip; addiu s1, s1, 0x4000 (area 1)
    PSX_RESUME(0x80017C34)
    PSX_BLOCK(ctx, 0x80017C34, 3) {
        steps(ctx, 3);
        set(ctx, S1, 0x800B4000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S0), 0x80017C54, 0x80017C40);
    }
    PSX_RESUME(0x80017C40)
    PSX_BLOCK(ctx, 0x80017C40, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_LOAD_BASE, 0x80017C4C);
    }
    PSX_RESUME(0x80017C4C)
    PSX_BLOCK(ctx, 0x80017C4C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1) + 0x200);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80017C54);
    }
    PSX_RESUME(0x80017C54)
    PSX_BLOCK(ctx, 0x80017C54, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80017C5C);
    }
    PSX_RESUME(0x80017C5C)
    PSX_BLOCK(ctx, 0x80017C5C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET_LOADER, 0x80017C64);
    }
    // scene steps 4 to 6: names of kinds 9 and 8, the scene and background loads, the mark
    PSX_RESUME(0x80017C64)
    PSX_BLOCK(ctx, 0x80017C64, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 9);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x80017C78);
    }
    PSX_RESUME(0x80017C78)
    PSX_BLOCK(ctx, 0x80017C78, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, SP) + 72);
        set(ctx, A1, 0);
        set(ctx, A2, 0x10000);
        set(ctx, A3, 3);
        PSX_CALL(ctx, LOAD_SCENE, 0x80017C8C);
    }
    PSX_RESUME(0x80017C8C)
    PSX_BLOCK(ctx, 0x80017C8C, 5) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        lb(ctx, A1, S3, 0x19, true);
        steps(ctx, 3);
        set(ctx, A2, 8);
        set(ctx, A3, reg(ctx, SP) + 72);
        PSX_CALL(ctx, FILE_NAME, 0x80017CA0);
    }
    PSX_RESUME(0x80017CA0)
    PSX_BLOCK(ctx, 0x80017CA0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80017CA8);
    }
    PSX_RESUME(0x80017CA8)
    PSX_BLOCK(ctx, 0x80017CA8, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0x80088C90);
        set(ctx, A1, reg(ctx, V0) + 0x1000);
        set(ctx, A2, reg(ctx, SP) + 72);
        PSX_CALL(ctx, LOAD_BACKGROUND, 0x80017CBC);
    }
    PSX_RESUME(0x80017CBC)
    PSX_BLOCK(ctx, 0x80017CBC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80017CC4);
    }
    PSX_RESUME(0x80017CC4)
    PSX_BLOCK(ctx, 0x80017CC4, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LOAD_MARK, 0x80017CCC);
    }
    PSX_RESUME(0x80017CCC)
    PSX_BLOCK(ctx, 0x80017CCC, 8) {
        lb(ctx, V0, S3, 0x19, false);
        lb(ctx, V1, GP, GP_SIDE0_2C0, false);
        sb(ctx, 0x80017CD4, V0, S3, static_cast<int16_t>(0x8A));
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80017CF8, 0x80017CEC);
    }
    PSX_RESUME(0x80017CEC)
    PSX_BLOCK(ctx, 0x80017CEC, 3) {
        lb(ctx, A1, S3, 0x1C, true);
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, OPPONENT_DATA, 0x80017CF8);
    }
    PSX_RESUME(0x80017CF8)
    PSX_BLOCK(ctx, 0x80017CF8, 1) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S3));
        PSX_GOTO(ctx, 0x80017CFC);
    }
    PSX_RESUME(0x80017CFC)
    PSX_BLOCK(ctx, 0x80017CFC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SIDE_RESOURCES, 0x80017D04);
    }
    PSX_RESUME(0x80017D04)
    PSX_BLOCK(ctx, 0x80017D04, 1) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S3));
        PSX_GOTO(ctx, 0x80017D08);
    }
    PSX_RESUME(0x80017D08)
    PSX_BLOCK(ctx, 0x80017D08, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_RESOURCES, 0x80017D10);
    }
    PSX_RESUME(0x80017D10)
    PSX_BLOCK(ctx, 0x80017D10, 1) {
        steps(ctx, 1);
        set(ctx, V0, 9);
        PSX_GOTO(ctx, 0x80017D14);
    }
    // lw ra, s3, s2, s1, s0; nop; jr ra; addiu sp, 0x98
    PSX_RESUME(0x80017D14)
    PSX_BLOCK(ctx, 0x80017D14, 8) {
        PM_TRY(lw(ctx, 0x80017D14, RA, SP, 0x90));
        PM_TRY(lw(ctx, 0x80017D18, S3, SP, 0x8C));
        PM_TRY(lw(ctx, 0x80017D1C, S2, SP, 0x88));
        PM_TRY(lw(ctx, 0x80017D20, S1, SP, 0x84));
        PM_TRY(lw(ctx, 0x80017D24, S0, SP, 0x80));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x98);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef PM_TRY

} // namespace boot
