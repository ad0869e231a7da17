// Match start: HUD primitives, the music track (the scene's, or 13 for four selection
// pairings), the stream drained and the track queued looping, the mix from the music volume,
// the side-name sprites, the match rules and the round-win counts; returns 1. The register
// that held rec counts the drain's passes, so rec is not used after the drain.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t HUD_PRIMITIVES = 0x80043044;
constexpr uint32_t TEXT_SPRITES = 0x800298AC;
constexpr uint32_t NAME_SPRITES = 0x800288EC;
constexpr uint32_t PAIRING_TRACK = 13;
// gp-relative words and bytes
constexpr int16_t GP_STATE = static_cast<int16_t>(STREAM_STATE - psx::GAME_GP);
constexpr int16_t GP_FILE_NAME = static_cast<int16_t>(STREAM_FILE_NAME - psx::GAME_GP);
constexpr int16_t GP_WINS0 = static_cast<int16_t>(SIDE_RECORD + 0x27A - psx::GAME_GP);
constexpr int16_t GP_WINS1 = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x27A - psx::GAME_GP);
constexpr int16_t GP_HALF0 = static_cast<int16_t>(SIDE_RECORD + 0x20 - psx::GAME_GP);
constexpr int16_t GP_HALF1 = static_cast<int16_t>(SIDE_RECORD + 0x2D0 + 0x20 - psx::GAME_GP);
constexpr uint32_t PAGE = 0x80080000;

bool below(uint32_t a, uint32_t b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); }

} // namespace

#define MT_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// Frame 32: the stream request's fifth argument (the loop flag) at sp+16, then s0 (rec, later
// the pass count) 20, s1 (track) 24, ra 28.
constexpr int16_t FRAME_S0 = 20, FRAME_S1 = 24, FRAME_RA = 28;

//@psx routine boot::start_match 0x80017D98:0x20C
//@psx game 0x80017D98 boot::start_match
//@psx game-resume 0x80017DC4 boot::start_match
//@psx game-resume 0x80017DCC boot::start_match
//@psx game-resume 0x80017DDC boot::start_match
//@psx game-resume 0x80017DEC boot::start_match
//@psx game-resume 0x80017DF4 boot::start_match
//@psx game-resume 0x80017E04 boot::start_match
//@psx game-resume 0x80017E14 boot::start_match
//@psx game-resume 0x80017E24 boot::start_match
//@psx game-resume 0x80017E2C boot::start_match
//@psx game-resume 0x80017E3C boot::start_match
//@psx game-resume 0x80017E40 boot::start_match
//@psx game-resume 0x80017E50 boot::start_match
//@psx game-resume 0x80017E60 boot::start_match
//@psx game-resume 0x80017E70 boot::start_match
//@psx game-resume 0x80017E80 boot::start_match
//@psx game-resume 0x80017E84 boot::start_match
//@psx game-resume 0x80017E8C boot::start_match
//@psx game-resume 0x80017E94 boot::start_match
//@psx game-resume 0x80017E98 boot::start_match
//@psx game-resume 0x80017EA0 boot::start_match
//@psx game-resume 0x80017EA8 boot::start_match
//@psx game-resume 0x80017EB0 boot::start_match
//@psx game-resume 0x80017EBC boot::start_match
//@psx game-resume 0x80017EC0 boot::start_match
//@psx game-resume 0x80017EF4 boot::start_match
//@psx game-resume 0x80017F20 boot::start_match
//@psx game-resume 0x80017F28 boot::start_match
//@psx game-resume 0x80017F38 boot::start_match
//@psx game-resume 0x80017F40 boot::start_match
//@psx game-resume 0x80017F48 boot::start_match
//@psx game-resume 0x80017F50 boot::start_match
//@psx game-resume 0x80017F58 boot::start_match
//@psx game-resume 0x80017F60 boot::start_match
//@psx game-resume 0x80017F70 boot::start_match
//@psx game-resume 0x80017F78 boot::start_match
void start_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATCH_START)
    // addiu sp, -32; sw ra; sw s1; sw s0; move s0, a0; lbu v0, 4(a0); lb s1, 0x19(a0);
    // addiu v1, zero, 3; nop; beq v0, v1, no HUD; nop
    PSX_BLOCK(ctx, 0x80017D98, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        MT_TRY(sw(ctx, 0x80017D9C, RA, SP, FRAME_RA));
        MT_TRY(sw(ctx, 0x80017DA0, S1, SP, FRAME_S1));
        MT_TRY(sw(ctx, 0x80017DA4, S0, SP, FRAME_S0));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        lb(ctx, V0, A0, 4, false);
        lb(ctx, S1, A0, 0x19, true);
        steps(ctx, 4);
        set(ctx, V1, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80017DCC, 0x80017DC4);
    }
    PSX_RESUME(0x80017DC4)
    PSX_BLOCK(ctx, 0x80017DC4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HUD_PRIMITIVES, 0x80017DCC);
    }
    // pairing (3, 2): lb a0, 0x1C(s0); lb a1, 0x50(s0); addiu v1, zero, 3 (v1 does not survive
    // the HUD call); bne a0, v1, next; addiu v0, zero, 2
    PSX_RESUME(0x80017DCC)
    PSX_BLOCK(ctx, 0x80017DCC, 5) {
        lb(ctx, A0, S0, 0x1C, true);
        lb(ctx, A1, S0, 0x50, true);
        steps(ctx, 3);
        set(ctx, V1, 3);
        set(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V1), 0x80017DEC, 0x80017DDC);
    }
    PSX_RESUME(0x80017DDC)
    PSX_BLOCK(ctx, 0x80017DDC, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V0), 0x80017E3C, 0x80017DEC);
    }
    // pairing (2, 3)
    PSX_RESUME(0x80017DEC)
    PSX_BLOCK(ctx, 0x80017DEC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80017E04, 0x80017DF4);
    }
    PSX_RESUME(0x80017DF4)
    PSX_BLOCK(ctx, 0x80017DF4, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V1), 0x80017E3C, 0x80017E04);
    }
    // pairing (1, 7): addiu v0, zero, 1; addiu v1, zero, 7; bne a0, v0, next; nop
    PSX_RESUME(0x80017E04)
    PSX_BLOCK(ctx, 0x80017E04, 4) {
        steps(ctx, 4);
        set(ctx, V0, 1);
        set(ctx, V1, 7);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80017E24, 0x80017E14);
    }
    PSX_RESUME(0x80017E14)
    PSX_BLOCK(ctx, 0x80017E14, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V1), 0x80017E3C, 0x80017E24);
    }
    // pairing (7, 1)
    PSX_RESUME(0x80017E24)
    PSX_BLOCK(ctx, 0x80017E24, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V1), 0x80017E40, 0x80017E2C);
    }
    PSX_RESUME(0x80017E2C)
    PSX_BLOCK(ctx, 0x80017E2C, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80017E40, 0x80017E3C);
    }
    PSX_RESUME(0x80017E3C)
    PSX_BLOCK(ctx, 0x80017E3C, 1) {
        steps(ctx, 1);
        set(ctx, S1, PAIRING_TRACK);
        PSX_GOTO(ctx, 0x80017E40);
    }
    PSX_RESUME(0x80017E40)
    PSX_BLOCK(ctx, 0x80017E40, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 127);
        set(ctx, A2, 127);
        PSX_CALL(ctx, SPU_CD_VOLUME, 0x80017E50);
    }
    PSX_RESUME(0x80017E50)
    PSX_BLOCK(ctx, 0x80017E50, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A2, 1);
        PSX_CALL(ctx, SPU_CD_MIX, 0x80017E60);
    }

    // ---- stop and drain: s0 counts the passes ----
    PSX_RESUME(0x80017E60)
    PSX_BLOCK(ctx, 0x80017E60, 4) {
        steps(ctx, 4);  // move s0, zero; three nops
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80017E70);
    }
    // lui a2; lw v1, state(a2); addiu a1, zero, 28; slt v0, v1, a1
    PSX_RESUME(0x80017E70)
    PSX_BLOCK(ctx, 0x80017E70, 4) {
        steps(ctx, 1);
        set(ctx, A2, PAGE);
        MT_TRY(lw(ctx, 0x80017E74, V1, A2, static_cast<int16_t>(STREAM_STATE - PAGE)));
        steps(ctx, 2);
        set(ctx, A1, 28);
        set(ctx, V0, below(reg(ctx, V1), 28) ? 1 : 0);
        PSX_GOTO(ctx, 0x80017E80);
    }
    // nor a3, v1, zero (0 when idle)
    PSX_RESUME(0x80017E80)
    PSX_BLOCK(ctx, 0x80017E80, 1) {
        steps(ctx, 1);
        set(ctx, A3, ~reg(ctx, V1));
        PSX_GOTO(ctx, 0x80017E84);
    }
    PSX_RESUME(0x80017E84)
    PSX_BLOCK(ctx, 0x80017E84, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80017E98, 0x80017E8C);
    }
    PSX_RESUME(0x80017E8C)
    PSX_BLOCK(ctx, 0x80017E8C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x80017E98, 0x80017E94);
    }
    PSX_RESUME(0x80017E94)
    PSX_BLOCK(ctx, 0x80017E94, 1) {
        MT_TRY(sw(ctx, 0x80017E94, A1, A2, static_cast<int16_t>(STREAM_STATE - PAGE)));
        PSX_GOTO(ctx, 0x80017E98);
    }
    PSX_RESUME(0x80017E98)
    PSX_BLOCK(ctx, 0x80017E98, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x80017EC0, 0x80017EA0);
    }
    PSX_RESUME(0x80017EA0)
    PSX_BLOCK(ctx, 0x80017EA0, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80017EA8);
    }
    PSX_RESUME(0x80017EA8)
    PSX_BLOCK(ctx, 0x80017EA8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80017EB0);
    }
    // slti v0, s0, 240; bnez v0, loop; addiu v1, zero, -1
    PSX_RESUME(0x80017EB0)
    PSX_BLOCK(ctx, 0x80017EB0, 3) {
        steps(ctx, 3);
        {
            const bool more = below(reg(ctx, S0), DRAIN_STEPS);
            set(ctx, V1, 0xFFFFFFFF);
            PSX_BRANCH(ctx, more, 0x80017E70, 0x80017EBC);
        }
    }
    // sw v1, state(gp)
    PSX_RESUME(0x80017EBC)
    PSX_BLOCK(ctx, 0x80017EBC, 1) {
        MT_TRY(sw(ctx, 0x80017EBC, V1, GP, GP_STATE));
        PSX_GOTO(ctx, 0x80017EC0);
    }
    // the track entry (s1); addiu v0, zero, 1; sw v0, 16(sp); jal queue; addiu a0, gp, name
    PSX_RESUME(0x80017EC0)
    PSX_BLOCK(ctx, 0x80017EC0, 13) {
        steps(ctx, 6);
        set(ctx, V1, TRACK_TABLE + 12 * reg(ctx, S1));
        MT_TRY(lw(ctx, 0x80017ED8, A1, V1, 0));
        MT_TRY(lw(ctx, 0x80017EDC, A2, V1, 4));
        MT_TRY(lw(ctx, 0x80017EE0, A3, V1, 8));
        steps(ctx, 1);
        set(ctx, V0, 1);
        MT_TRY(sw(ctx, 0x80017EE8, V0, SP, 16));
        steps(ctx, 2);
        set(ctx, A0, rk::addr(ctx, GP, GP_FILE_NAME));
        PSX_CALL(ctx, STREAM_QUEUE, 0x80017EF4);
    }
    // lui v0; lw v0, record pointer; nop; lui a0; lbu v1, 0x9A(v0); addiu a0, mix;
    // sb zero, 1(a0); sb zero, 3(a0); sb v1, 0(a0); jal apply; sb v1, 2(a0)
    PSX_RESUME(0x80017EF4)
    PSX_BLOCK(ctx, 0x80017EF4, 11) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        MT_TRY(lw(ctx, 0x80017EF8, V0, V0, static_cast<int16_t>(GAME_STATE_POINTER - PAGE)));
        steps(ctx, 2);
        lb(ctx, V1, V0, 0x9A, false);
        steps(ctx, 1);
        set(ctx, A0, CD_MIX);
        sb(ctx, 0x80017F0C, ZERO, A0, 1);
        sb(ctx, 0x80017F10, ZERO, A0, 3);
        sb(ctx, 0x80017F14, V1, A0, 0);
        steps(ctx, 1);
        sb(ctx, 0x80017F1C, V1, A0, 2);
        PSX_CALL(ctx, CD_APPLY_MIX, 0x80017F20);
    }
    PSX_RESUME(0x80017F20)
    PSX_BLOCK(ctx, 0x80017F20, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TEXT_SPRITES, 0x80017F28);
    }
    // lui a0; addiu a0, side 0 name; jal; addiu a1, a0, 0x2D0
    PSX_RESUME(0x80017F28)
    PSX_BLOCK(ctx, 0x80017F28, 4) {
        steps(ctx, 4);
        set(ctx, A0, SIDE_RECORD + 0x27F);
        set(ctx, A1, reg(ctx, A0) + 0x2D0);
        PSX_CALL(ctx, NAME_SPRITES, 0x80017F38);
    }
    PSX_RESUME(0x80017F38)
    PSX_BLOCK(ctx, 0x80017F38, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, 0x80036A20, 0x80017F40);
    }
    PSX_RESUME(0x80017F40)
    PSX_BLOCK(ctx, 0x80017F40, 2) {
        steps(ctx, 2);
        set(ctx, A0, 4);
        PSX_CALL(ctx, 0x800369E0, 0x80017F48);
    }
    PSX_RESUME(0x80017F48)
    PSX_BLOCK(ctx, 0x80017F48, 2) {
        steps(ctx, 2);
        set(ctx, A0, 2);
        PSX_CALL(ctx, 0x80037340, 0x80017F50);
    }
    PSX_RESUME(0x80017F50)
    PSX_BLOCK(ctx, 0x80017F50, 2) {
        steps(ctx, 2);
        set(ctx, A0, 2);
        PSX_CALL(ctx, 0x80036A98, 0x80017F58);
    }
    PSX_RESUME(0x80017F58)
    PSX_BLOCK(ctx, 0x80017F58, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, 0x80036AB4, 0x80017F60);
    }
    // sb zero, wins0(gp); move a0, zero; jal; sb zero, wins1(gp)
    PSX_RESUME(0x80017F60)
    PSX_BLOCK(ctx, 0x80017F60, 4) {
        sb(ctx, 0x80017F60, ZERO, GP, GP_WINS0);
        steps(ctx, 2);
        set(ctx, A0, 0);
        sb(ctx, 0x80017F6C, ZERO, GP, GP_WINS1);
        PSX_CALL(ctx, SEQUENCE_NUMBER, 0x80017F70);
    }
    PSX_RESUME(0x80017F70)
    PSX_BLOCK(ctx, 0x80017F70, 2) {
        steps(ctx, 2);
        set(ctx, A0, 40);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT, 0x80017F78);
    }
    // sh zero, half0(gp); sh zero, half1(gp); addiu v0, zero, 1; lw ra; lw s1; lw s0; nop;
    // nop; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x80017F78)
    PSX_BLOCK(ctx, 0x80017F78, 11) {
        MT_TRY(sh(ctx, 0x80017F78, ZERO, GP, GP_HALF0));
        MT_TRY(sh(ctx, 0x80017F7C, ZERO, GP, GP_HALF1));
        steps(ctx, 1);
        set(ctx, V0, 1);
        MT_TRY(lw(ctx, 0x80017F84, RA, SP, FRAME_RA));
        MT_TRY(lw(ctx, 0x80017F88, S1, SP, FRAME_S1));
        MT_TRY(lw(ctx, 0x80017F8C, S0, SP, FRAME_S0));
        steps(ctx, 5);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef MT_TRY

} // namespace boot
