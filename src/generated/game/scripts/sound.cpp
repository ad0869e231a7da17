// Sound handlers: play a sound effect now (bank and voice by the flags), key on a random tone in
// the object's bank, fill the four sound slots; and the small flag tests beside them.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t BANK_FLAG = 0x8000, VOICE_FLAG = 0x0800;
constexpr uint32_t FIXED_BANK = 2, ROTATING_VOICE = 3, UNREAD_ARGUMENT = 0x40;
constexpr uint32_t NO_SOUND = 0xFFFFFFFF, FIRST_TONE = 3, NOTE = 60;
constexpr int16_t GP_GAME_STATE = 0x3DC;  // 0x8007BD88: address of the game-state record
constexpr int16_t STATE_SOUND_VOLUME = 0x99;
// estimate: the play-now handler's frame, operand copies and bank-bit test
constexpr uint32_t PLAY_NOW_HEAD = 13;

// v0 = 1 when a0 has a bit of mask, else 0: andi v0, a0, mask; jr ra; sltu v0, zero, v0
void flag_test(CPUState* ctx, uint32_t mask)
{
    li(ctx, V0, reg(ctx, A0) & mask);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
}

// lbu v0, 1(a0); nop; sh v0, code(a1); lhu v0, 2(a0); jr ra; sh v0, flags(a1)
bool fill_slot(CPUState* ctx, int16_t flags)
{
    lbu_at(ctx, V0, A0, INS_BYTE_1);
    steps(ctx, 1);
    if (!sh_at(ctx, V0, A1, flags + 2) || !lhu_at(ctx, V0, A0, INS_HALF_2))
        return false;
    steps(ctx, 1);
    return sh_at(ctx, V0, A1, flags);
}

} // namespace

// v0 = 1 when bit 0x2000 of a0 is set; the return's delay slot is the next entry.
//@psx routine game_scripts::bit_2000_set 0x8002E2A8:0xC
//@psx game 0x8002E2A8 game_scripts::bit_2000_set
void bit_2000_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2A8)
    PSX_BLOCK(ctx, 0x8002E2A8, 3) {
        flag_test(ctx, 0x2000);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The delay slot of the routine above as an entry: sltu v0, zero, v0; runs on into the next.
//@psx routine game_scripts::nonzero_then_bit_1000 0x8002E2B0:0x4
//@psx game 0x8002E2B0 game_scripts::nonzero_then_bit_1000
void nonzero_then_bit_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2B0)
    PSX_BLOCK(ctx, 0x8002E2B0, 1) {
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RUN_ON_NATIVE(ctx, 0x8002E2B4, bit_1000_set);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x1000 of a0 is set.
//@psx routine game_scripts::bit_1000_set 0x8002E2B4:0xC
//@psx game 0x8002E2B4 game_scripts::bit_1000_set
void bit_1000_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2B4)
    PSX_BLOCK(ctx, 0x8002E2B4, 3) {
        flag_test(ctx, 0x1000);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 2 when bit 0x8000 of a0 is set, else 1; a0 := a0 & 0x8000.
//@psx routine game_scripts::bank_of_flags 0x8002E2C0:0x18
//@psx game 0x8002E2C0 game_scripts::bank_of_flags
//@psx game-resume 0x8002E2CC game_scripts::bank_of_flags
//@psx game-resume 0x8002E2D0 game_scripts::bank_of_flags
void bank_of_flags(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2C0)
    // andi a0, 0x8000; bne a0, zero, return; li v0, 2
    PSX_BLOCK(ctx, 0x8002E2C0, 3) {
        li(ctx, A0, reg(ctx, A0) & BANK_FLAG);
        steps(ctx, 1);
        li(ctx, V0, FIXED_BANK);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8002E2D0, 0x8002E2CC);
    }
    // li v0, 1
    PSX_RESUME(0x8002E2CC)
    PSX_BLOCK(ctx, 0x8002E2CC, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8002E2D0);
    }
    PSX_RESUME(0x8002E2D0)
    PSX_BLOCK(ctx, 0x8002E2D0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 0x800 when bit 0x800 of a0 is set, else 0. andi; sltu; jr ra; sll v0, 11
//@psx routine game_scripts::voice_bit 0x8002E2D8:0x10
//@psx game 0x8002E2D8 game_scripts::voice_bit
void voice_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2D8)
    PSX_BLOCK(ctx, 0x8002E2D8, 4) {
        li(ctx, V0, reg(ctx, A0) & VOICE_FLAG);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 11);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Plays sound code byte +1: bank 2 on flag bit 0x8000 (half +2) else owner_index; voice
// owner_index on bit 0x800 else 3 (rotating). Frame 24: ra +16.
//@psx routine game_scripts::play_sound_now 0x8002E2E8:0x8C
//@psx game 0x8002E2E8 game_scripts::play_sound_now
//@psx game-resume 0x8002E31C game_scripts::play_sound_now
//@psx game-resume 0x8002E320 game_scripts::play_sound_now
//@psx game-resume 0x8002E32C game_scripts::play_sound_now
//@psx game-resume 0x8002E338 game_scripts::play_sound_now
//@psx game-resume 0x8002E33C game_scripts::play_sound_now
//@psx game-resume 0x8002E350 game_scripts::play_sound_now
//@psx game-resume 0x8002E354 game_scripts::play_sound_now
//@psx game-resume 0x8002E364 game_scripts::play_sound_now
void play_sound_now(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E2E8)
    // addiu sp, -24; sw ra, 16(sp); move a3, a1; move a2, a0; move a1, zero; lh v0, 2(a2); nop;
    // andi v0, 0x8000; (nops); bne v0, zero, bank; li v1, 2
    PSX_BLOCK(ctx, 0x8002E2E8, PLAY_NOW_HEAD) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, A3, reg(ctx, A1));
        li(ctx, A2, reg(ctx, A0));
        li(ctx, A1, 0);
        SCRIPTS_TRY(lh_at(ctx, V0, A2, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & BANK_FLAG);
        steps(ctx, PLAY_NOW_HEAD - 10);
        steps(ctx, 1);
        li(ctx, V1, FIXED_BANK);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002E320, 0x8002E31C);
    }
    // li v1, 1
    PSX_RESUME(0x8002E31C)
    PSX_BLOCK(ctx, 0x8002E31C, 1) {
        li(ctx, V1, 1);
        PSX_GOTO(ctx, 0x8002E320);
    }
    // li v0, 1; bne v1, v0, bank 2; nop
    PSX_RESUME(0x8002E320)
    PSX_BLOCK(ctx, 0x8002E320, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E338, 0x8002E32C);
    }
    // lbu a1, owner_index(a3); j voice; nop
    PSX_RESUME(0x8002E32C)
    PSX_BLOCK(ctx, 0x8002E32C, 3) {
        lbu_at(ctx, A1, A3, OBJ_OWNER);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002E33C);
    }
    // li a1, 2
    PSX_RESUME(0x8002E338)
    PSX_BLOCK(ctx, 0x8002E338, 1) {
        li(ctx, A1, FIXED_BANK);
        PSX_GOTO(ctx, 0x8002E33C);
    }
    // lhu v0, 2(a2); nop; andi v0, 0x800; beq v0, zero, call; li a0, 3
    PSX_RESUME(0x8002E33C)
    PSX_BLOCK(ctx, 0x8002E33C, 5) {
        SCRIPTS_TRY(lhu_at(ctx, V0, A2, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & VOICE_FLAG);
        steps(ctx, 1);
        li(ctx, A0, ROTATING_VOICE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002E354, 0x8002E350);
    }
    // lbu a0, owner_index(a3)
    PSX_RESUME(0x8002E350)
    PSX_BLOCK(ctx, 0x8002E350, 1) {
        lbu_at(ctx, A0, A3, OBJ_OWNER);
        PSX_GOTO(ctx, 0x8002E354);
    }
    // lbu a2, 1(a2); li a3, 0x40; jal play_sound; nop
    PSX_RESUME(0x8002E354)
    PSX_BLOCK(ctx, 0x8002E354, 4) {
        lbu_at(ctx, A2, A2, INS_BYTE_1);
        li(ctx, A3, UNREAD_ARGUMENT);
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_SOUND, 0x8002E364);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x8002E364)
    PSX_BLOCK(ctx, 0x8002E364, 4) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Random tone: pick by mode byte +1; nothing for -1 (low half); else tone o + 3 split into
// program and tone, keyed on at note 60 in bank pool_index with the game's sound volume.
// Frame 48: s0 +40, ra +44, the split's halves at +32 and +34.
//@psx routine game_scripts::random_tone 0x8002E374:0x8C
//@psx game 0x8002E374 game_scripts::random_tone
//@psx game-resume 0x8002E390 game_scripts::random_tone
//@psx game-resume 0x8002E3A4 game_scripts::random_tone
//@psx game-resume 0x8002E3C0 game_scripts::random_tone
//@psx game-resume 0x8002E3F0 game_scripts::random_tone
void random_tone(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E374)
    // addiu sp, -48; sw s0, 40(sp); move s0, a1; sw ra, 44(sp); lbu a0, 1(a0); jal pick; nop
    PSX_BLOCK(ctx, 0x8002E374, 7) {
        open_frame(ctx, 48);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 40));
        li(ctx, S0, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 44));
        lbu_at(ctx, A0, A0, INS_BYTE_1);
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM_PICK, 0x8002E390);
    }
    // sll v0, 16; sra v1, v0, 16; li v0, -1; beq v1, v0, return; nop
    PSX_RESUME(0x8002E390)
    PSX_BLOCK(ctx, 0x8002E390, 5) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V0, NO_SOUND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002E3F0, 0x8002E3A4);
    }
    // addiu a0, v1, 3; sll a0, 16; sra a0, 16; lbu s0, pool_index(s0); addiu a1, sp, 32;
    // jal split; addiu a2, sp, 34
    PSX_RESUME(0x8002E3A4)
    PSX_BLOCK(ctx, 0x8002E3A4, 7) {
        li(ctx, A0, reg(ctx, V1) + FIRST_TONE);
        li(ctx, A0, reg(ctx, A0) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        lbu_at(ctx, S0, S0, OBJ_POOL_INDEX);
        li(ctx, A1, reg(ctx, SP) + 32);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + 34);
        PSX_CALL(ctx, SPLIT_BY_16, 0x8002E3C0);
    }
    // lh a1, 32(sp); lh a2, 34(sp); li a3, 60; sw zero, 16(sp); lw v0, state(gp);
    // lbu v0, volume(v0); sw v0, 20(sp); lw v0, state(gp); lbu v0, volume(v0); sw v0, 24(sp);
    // jal key_on; move a0, s0
    PSX_RESUME(0x8002E3C0)
    PSX_BLOCK(ctx, 0x8002E3C0, 12) {
        SCRIPTS_TRY(lh_at(ctx, A1, SP, 32));
        SCRIPTS_TRY(lh_at(ctx, A2, SP, 34));
        li(ctx, A3, NOTE);
        SCRIPTS_TRY(sw_at(ctx, ZERO, SP, 16));
        SCRIPTS_TRY(lw_at(ctx, V0, GP, GP_GAME_STATE));
        lbu_at(ctx, V0, V0, STATE_SOUND_VOLUME);
        SCRIPTS_TRY(sw_at(ctx, V0, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, V0, GP, GP_GAME_STATE));
        lbu_at(ctx, V0, V0, STATE_SOUND_VOLUME);
        SCRIPTS_TRY(sw_at(ctx, V0, SP, 24));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, KEY_ON_TONE, 0x8002E3F0);
    }
    // lw ra, 44(sp); lw s0, 40(sp); jr ra; addiu sp, 48
    PSX_RESUME(0x8002E3F0)
    PSX_BLOCK(ctx, 0x8002E3F0, 4) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 44));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 40));
        steps(ctx, 1);
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot 0: code := byte +1, then flags := half +2; v0 = half +2.
//@psx routine game_scripts::fill_sound_slot_0 0x8002E400:0x18
//@psx game 0x8002E400 game_scripts::fill_sound_slot_0
void fill_sound_slot_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E400)
    PSX_BLOCK(ctx, 0x8002E400, 6) {
        SCRIPTS_TRY(fill_slot(ctx, 0xE8));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot 1: code := byte +1, then flags := half +2; v0 = half +2.
//@psx routine game_scripts::fill_sound_slot_1 0x8002E418:0x18
//@psx game 0x8002E418 game_scripts::fill_sound_slot_1
void fill_sound_slot_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E418)
    PSX_BLOCK(ctx, 0x8002E418, 6) {
        SCRIPTS_TRY(fill_slot(ctx, 0xEC));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot 2: code := byte +1, then flags := half +2; v0 = half +2.
//@psx routine game_scripts::fill_sound_slot_2 0x8002E430:0x18
//@psx game 0x8002E430 game_scripts::fill_sound_slot_2
void fill_sound_slot_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E430)
    PSX_BLOCK(ctx, 0x8002E430, 6) {
        SCRIPTS_TRY(fill_slot(ctx, 0xF0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound slot 3: code := byte +1, then flags := half +2; v0 = half +2.
//@psx routine game_scripts::fill_sound_slot_3 0x8002E448:0x18
//@psx game 0x8002E448 game_scripts::fill_sound_slot_3
void fill_sound_slot_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E448)
    PSX_BLOCK(ctx, 0x8002E448, 6) {
        SCRIPTS_TRY(fill_slot(ctx, 0xF4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
