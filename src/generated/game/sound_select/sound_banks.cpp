// Sound banks: the load that reads a bank file, places it in sound RAM by its mode, opens it
// and uploads its samples; the release that resets the table entries and closes a bank; the
// library voice reset.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t LOAD_FRAME = 0x28, RELEASE_FRAME = 0x20, RESET_FRAME = 0x18;
constexpr uint32_t HEADER_BASE = 0xA20;      // bytes before the program-dependent part
constexpr uint32_t HEADER_PER_PROGRAM = 9;   // shift: 512 bytes a program
constexpr uint32_t COMMON_BANK_BASE = 0x1010;
constexpr uint32_t SOUND_RAM_END = 0x80000;
constexpr int16_t FILE_SIZE = 0x0C, PROGRAM_COUNT = 0x12;
constexpr uint32_t FATAL_RESULT = 0xFFFFFFFE;
constexpr uint32_t NEXT_SPU = VOICE_TABLE + TABLE_NEXT_SPU;
constexpr int16_t NEXT_SPU_LO = static_cast<int16_t>(NEXT_SPU & 0xFFFF);

void sign_extend_half(CPUState* ctx, uint32_t r)
{
    li(ctx, r, reg(ctx, r) << 16);
    li(ctx, r, static_cast<uint32_t>(sreg(ctx, r) >> 16));
}

} // namespace

// Loads bank file a1 into buffer a2 by mode a0 (2 common, 0 side 0, 1 side 1); v0 = where the
// samples start in the buffer.
//@psx routine game_sound::load_bank 0x800509CC:0x160
//@psx game 0x800509CC game_sound::load_bank
//@psx game-resume 0x80050A04 game_sound::load_bank
//@psx game-resume 0x80050ABC game_sound::load_bank
//@psx game-resume 0x80050ADC game_sound::load_bank
//@psx game-resume 0x80050AF0 game_sound::load_bank
//@psx game-resume 0x80050AF8 game_sound::load_bank
void load_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_BANK)
    PSX_BLOCK(ctx, 0x800509CC, 14) {
        open_frame(ctx, LOAD_FRAME);
        SOUND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, S2, 0);
        li(ctx, S3, 0);
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, A2));
        PSX_CALL(ctx, READ_DISC_FILE, 0x80050A04);
    }
    PSX_RESUME(0x80050A04)
    PSX_BLOCK(ctx, 0x80050A04, 9) {
        lbu_at(ctx, V0, S1, PROGRAM_COUNT + 1);
        lbu_at(ctx, V1, S1, PROGRAM_COUNT);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << HEADER_PER_PROGRAM);
        li(ctx, S4, reg(ctx, V0) + HEADER_BASE);
        li(ctx, V0, 1);
        steps(ctx, 1); // beq s0, v0
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 1, 0x80050A44, 0x80050A28);
    }
    PSX_RESUME(0x80050A28)
    PSX_BLOCK(ctx, 0x80050A28, 2) {
        steps(ctx, 2); // beq s0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x80050A64, 0x80050A30);
    }
    PSX_RESUME(0x80050A30)
    PSX_BLOCK(ctx, 0x80050A30, 2) {
        steps(ctx, 2); // bnez s0; nop
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80050AA4, 0x80050A38);
    }
    PSX_RESUME(0x80050A38)
    PSX_BLOCK(ctx, 0x80050A38, 3) {
        li(ctx, V0, hi_part(NEXT_SPU));
        steps(ctx, 1); // j
        SOUND_TRY(lw_at(ctx, S2, V0, NEXT_SPU_LO));
        PSX_GOTO(ctx, 0x80050AA4);
    }
    PSX_RESUME(0x80050A44)
    PSX_BLOCK(ctx, 0x80050A44, 8) {
        li(ctx, S3, 1);
        li(ctx, V0, hi_part(NEXT_SPU));
        SOUND_TRY(lw_at(ctx, V0, V0, NEXT_SPU_LO));
        li(ctx, V1, SOUND_RAM_END);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) >> 1);
        steps(ctx, 1); // j
        li(ctx, S2, reg(ctx, V0) + reg(ctx, V1));
        PSX_GOTO(ctx, 0x80050AA4);
    }
    PSX_RESUME(0x80050A64)
    PSX_BLOCK(ctx, 0x80050A64, 16) {
        li(ctx, S3, 2);
        li(ctx, S2, COMMON_BANK_BASE);
        lbu_at(ctx, V0, S1, FILE_SIZE);
        lbu_at(ctx, V1, S1, FILE_SIZE + 1);
        li(ctx, V1, reg(ctx, V1) << 8);
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        lbu_at(ctx, V1, S1, FILE_SIZE + 2);
        li(ctx, V1, reg(ctx, V1) << 16);
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        lbu_at(ctx, V1, S1, FILE_SIZE + 3);
        li(ctx, V1, reg(ctx, V1) << 24);
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) + COMMON_BANK_BASE);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S4));
        li(ctx, V1, hi_part(NEXT_SPU));
        SOUND_TRY(sw_at(ctx, V0, V1, NEXT_SPU_LO));
        PSX_GOTO(ctx, 0x80050AA4);
    }
    PSX_RESUME(0x80050AA4)
    PSX_BLOCK(ctx, 0x80050AA4, 6) {
        li(ctx, V0, reg(ctx, S2) + 16);
        li(ctx, V1, reg(ctx, S2) & 15);
        li(ctx, A2, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, OPEN_BANK, 0x80050ABC);
    }
    PSX_RESUME(0x80050ABC)
    PSX_BLOCK(ctx, 0x80050ABC, 4) {
        sign_extend_half(ctx, V0);
        steps(ctx, 2); // beq v0, s3; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S3), 0x80050AE4, 0x80050ACC);
    }
    PSX_RESUME(0x80050ACC)
    PSX_BLOCK(ctx, 0x80050ACC, 4) {
        la(ctx, A0, BANK_OPEN_MESSAGE);
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80050ADC);
    }
    PSX_RESUME(0x80050ADC)
    PSX_BLOCK(ctx, 0x80050ADC, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, FATAL_RESULT);
        PSX_GOTO(ctx, 0x80050B0C);
    }
    PSX_RESUME(0x80050AE4)
    PSX_BLOCK(ctx, 0x80050AE4, 3) {
        li(ctx, A0, reg(ctx, S1) + reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, UPLOAD_BANK, 0x80050AF0);
    }
    PSX_RESUME(0x80050AF0)
    PSX_BLOCK(ctx, 0x80050AF0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, UPLOAD_DONE, 0x80050AF8);
    }
    PSX_RESUME(0x80050AF8)
    PSX_BLOCK(ctx, 0x80050AF8, 5) {
        sign_extend_half(ctx, V0);
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1
        const bool waiting = reg(ctx, V0) != 1;
        li(ctx, V0, reg(ctx, S1) + reg(ctx, S4));
        PSX_BRANCH(ctx, waiting, 0x80050AF0, 0x80050B0C);
    }
    PSX_RESUME(0x80050B0C)
    PSX_BLOCK(ctx, 0x80050B0C, 8) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S4, SP, 0x20));
        SOUND_TRY(lw_at(ctx, S3, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, LOAD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Resets the 24 entries (pan 0x40, age 0) and closes bank a0.
//@psx routine game_sound::release_bank 0x80050B2C:0x74
//@psx game 0x80050B2C game_sound::release_bank
//@psx game-resume 0x80050B54 game_sound::release_bank
//@psx game-resume 0x80050B60 game_sound::release_bank
//@psx game-resume 0x80050B84 game_sound::release_bank
void release_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_BANK)
    PSX_BLOCK(ctx, 0x80050B2C, 7) {
        open_frame(ctx, RELEASE_FRAME);
        SOUND_TRY(sw_at(ctx, S2, SP, 0x18));
        li(ctx, S2, reg(ctx, A0));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x1C));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80050B48);
    }
    PSX_RESUME(0x80050B48)
    PSX_BLOCK(ctx, 0x80050B48, 3) {
        li(ctx, A0, reg(ctx, S0) << 16);
        steps(ctx, 1); // jal
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        PSX_CALL_NATIVE(ctx, VOICE_NOTHING, 0x80050B54, voice_nothing);
    }
    PSX_RESUME(0x80050B54)
    PSX_BLOCK(ctx, 0x80050B54, 3) {
        li(ctx, A0, reg(ctx, S0) << 16);
        steps(ctx, 1); // jal
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        PSX_CALL_NATIVE(ctx, RESET_VOICE, 0x80050B60, reset_voice);
    }
    PSX_RESUME(0x80050B60)
    PSX_BLOCK(ctx, 0x80050B60, 6) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, reg(ctx, S0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(VOICE_COUNT) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80050B48, 0x80050B78);
    }
    PSX_RESUME(0x80050B78)
    PSX_BLOCK(ctx, 0x80050B78, 3) {
        li(ctx, A0, reg(ctx, S2) << 16);
        steps(ctx, 1); // jal
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        PSX_CALL(ctx, CLOSE_BANK, 0x80050B84);
    }
    PSX_RESUME(0x80050B84)
    PSX_BLOCK(ctx, 0x80050B84, 6) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, RELEASE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The library's voice reset; v0 is its.
//@psx routine game_sound::reset_library_voices 0x80050BA0:0x20
//@psx game 0x80050BA0 game_sound::reset_library_voices
//@psx game-resume 0x80050BB0 game_sound::reset_library_voices
void reset_library_voices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_LIBRARY_VOICES)
    PSX_BLOCK(ctx, 0x80050BA0, 4) {
        open_frame(ctx, RESET_FRAME);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, RESET_FREE_VOICES, 0x80050BB0);
    }
    PSX_RESUME(0x80050BB0)
    PSX_BLOCK(ctx, 0x80050BB0, 4) {
        SOUND_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, RESET_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
