// Voice-table set-up: the transfer lock, the SPU-RAM area table's first entry, the pending
// changes, bank states and every voice record cleared, each voice's SPU registers given silent
// defaults through the driver's attribute writer and keyed off, then one pass of the per-tick
// service. Also the transfer lock's set and test.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;
using sdk_sound::store_word;

namespace {

// Default voice attributes: volumes 0, pitch 0x1000, start 0x1000, envelope 0x80FF / 0x4000.
constexpr uint32_t DEFAULT_ATTRIBUTES = 0x60093;
constexpr uint32_t DEFAULT_PITCH = 0x1000, DEFAULT_START = 0x1000;
constexpr uint32_t DEFAULT_ADSR1 = 0x80FF, DEFAULT_ADSR2 = 0x4000;
constexpr uint32_t CHANGE_HALVES = 192;

} // namespace

// a0 = voice count (its low byte as s8; 0-23 as is, else 24). s0 = voice, s1 = its record,
// s2 = a0. Frame 0x60: the attribute record at sp+16, s0-s2 at sp+0x50..0x58, ra at sp+0x5C.
//@psx routine sdk_voices::voice_table_setup 0x8005F03C:0x350
//@psx game 0x8005F03C sdk_voices::voice_table_setup
//@psx game-resume 0x8005F05C sdk_voices::voice_table_setup
//@psx game-resume 0x8005F074 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F080 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F094 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0A0 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0B4 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0C8 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0DC sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0F0 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F0F4 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F144 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F1C0 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F1D0 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F1F4 sdk_voices::voice_table_setup
//@psx game-resume 0x8005F274 sdk_voices::voice_table_setup
void voice_table_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VOICE_TABLE_SETUP)
    PSX_BLOCK(ctx, 0x8005F03C, 8) {
        op(ctx, SP, reg(ctx, SP) - 0x60);
        SND_TRY(save_regs(ctx, here(), 0x50, {S0, S1, S2, RA}));
        op(ctx, S2, reg(ctx, A0));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x8005F05C, set_transfer_lock);
    }
    PSX_RESUME(0x8005F05C)
    PSX_BLOCK(ctx, 0x8005F05C, 6) {
        SND_TRY(store_half(ctx, ZERO, ENVELOPE_ADJUST));
        op(ctx, A1, hi_part(AREA_ENTRIES));
        op(ctx, A1, AREA_ENTRIES);
        steps(ctx, 1);
        op(ctx, A0, AREA_SETUP_CAPACITY);
        PSX_CALL_NATIVE(ctx, AREA_TABLE_START, 0x8005F074, area_table_start);
    }
    PSX_RESUME(0x8005F074)
    PSX_BLOCK(ctx, 0x8005F074, 3) {
        op(ctx, V0, hi_part(CHANGE_ENTRIES));
        op(ctx, V0, CHANGE_ENTRIES);
        op(ctx, V1, CHANGE_HALVES - 1);
        PSX_GOTO(ctx, 0x8005F080);
    }
    PSX_RESUME(0x8005F080)
    PSX_BLOCK(ctx, 0x8005F080, 5) {
        SND_TRY(sh(ctx, here(), ZERO, V0, 0));
        op(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) + 2);
        steps(ctx, 1);
        PSX_BRANCH(ctx, s32(reg(ctx, V1)) >= 0, 0x8005F080, 0x8005F094);
    }
    PSX_RESUME(0x8005F094)
    PSX_BLOCK(ctx, 0x8005F094, 3) {
        op(ctx, V0, hi_part(CHANGE_FLAGS));
        op(ctx, V0, CHANGE_FLAGS);
        op(ctx, V1, VOICES - 1);
        PSX_GOTO(ctx, 0x8005F0A0);
    }
    PSX_RESUME(0x8005F0A0)
    PSX_BLOCK(ctx, 0x8005F0A0, 5) {
        sb(ctx, here(), ZERO, V0, 0);
        op(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, s32(reg(ctx, V1)) >= 0, 0x8005F0A0, 0x8005F0B4);
    }
    PSX_RESUME(0x8005F0B4)
    PSX_BLOCK(ctx, 0x8005F0B4, 5) {
        SND_TRY(store_half(ctx, ZERO, OPEN_BANKS));
        op(ctx, V0, hi_part(BANK_STATE));
        op(ctx, V0, BANK_STATE);
        op(ctx, V1, BANK_SLOTS - 1);
        PSX_GOTO(ctx, 0x8005F0C8);
    }
    PSX_RESUME(0x8005F0C8)
    PSX_BLOCK(ctx, 0x8005F0C8, 5) {
        sb(ctx, here(), ZERO, V0, 0);
        op(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, s32(reg(ctx, V1)) >= 0, 0x8005F0C8, 0x8005F0DC);
    }
    // The count: the low byte as s8, kept when below 24 compared unsigned.
    PSX_RESUME(0x8005F0DC)
    PSX_BLOCK(ctx, 0x8005F0DC, 5) {
        op(ctx, V0, reg(ctx, S2) << 24);
        op(ctx, V0, sx8(reg(ctx, V0) >> 24));
        op(ctx, V1, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005F0F4, 0x8005F0F0);
    }
    PSX_RESUME(0x8005F0F0)
    PSX_BLOCK(ctx, 0x8005F0F0, 1) {
        op(ctx, V0, VOICES);
        PSX_GOTO(ctx, 0x8005F0F4);
    }
    PSX_RESUME(0x8005F0F4)
    PSX_BLOCK(ctx, 0x8005F0F4, 20) {
        store_byte(ctx, V0, VOICE_COUNT);
        op(ctx, V0, DEFAULT_ATTRIBUTES & 0xFFFF0000);
        op(ctx, V0, DEFAULT_ATTRIBUTES);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_MASK));
        SND_TRY(sh(ctx, here(), ZERO, SP, 16 + VA_LEFT));
        SND_TRY(sh(ctx, here(), ZERO, SP, 16 + VA_RIGHT));
        op(ctx, V0, DEFAULT_PITCH);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_PITCH));
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_START));
        op(ctx, V0, DEFAULT_ADSR1);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_ADSR1));
        op(ctx, V0, DEFAULT_ADSR2);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_ADSR2));
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, S0, 0);
        op(ctx, S1, hi_part(VOICE_RECORDS));
        steps(ctx, 1);
        op(ctx, S1, VOICE_RECORDS);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005F1F4, 0x8005F144);
    }
    // Voice s0: its record, its default attributes, then the key-off bookkeeping.
    PSX_RESUME(0x8005F144)
    PSX_BLOCK(ctx, 0x8005F144, 31) {
        op(ctx, V0, 0xFF);
        SND_TRY(sh(ctx, here(), V0, S1, VR_SAMPLE));
        op(ctx, V1, VOICES);
        SND_TRY(sh(ctx, here(), V1, S1, VR_AGE));
        for (int16_t f : {VR_PITCH, VR_LEVEL, VR_VOLUME})
            SND_TRY(sh(ctx, here(), ZERO, S1, f));
        op(ctx, V1, 0x40);
        sb(ctx, here(), V1, S1, VR_PAN);
        SND_TRY(sh(ctx, here(), ZERO, S1, VR_FACTOR_INDEX));
        op(ctx, V1, 0xFFFFFFFF);
        SND_TRY(sh(ctx, here(), V1, S1, VR_OWNER));
        SND_TRY(sh(ctx, here(), ZERO, S1, VR_TONE_BLOCK));
        SND_TRY(sh(ctx, here(), ZERO, S1, VR_PROGRAM));
        SND_TRY(sh(ctx, here(), V0, S1, VR_TONE));
        sb(ctx, here(), ZERO, S1, VR_STATE);
        for (int16_t f : {0x1E, 0x20, 0x22, 0x24, 0x26, 0x2A, 0x2C, 0x2E, 0x30, 0x32})
            SND_TRY(sh(ctx, here(), ZERO, S1, f));
        op(ctx, V0, 1);
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, S0) & 31));
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_VOICES));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL_NATIVE(ctx, sdk_sound::VOICE_ATTRIBUTE_WRITER, 0x8005F1C0, sdk_sound::attribute_writer);
    }
    PSX_RESUME(0x8005F1C0)
    PSX_BLOCK(ctx, 0x8005F1C0, 4) {
        SND_TRY(store_half(ctx, S0, CURRENT_VOICE));
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, KEY_OFF_CURRENT, 0x8005F1D0, key_off_current);
    }
    PSX_RESUME(0x8005F1D0)
    PSX_BLOCK(ctx, 0x8005F1D0, 9) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, S1, reg(ctx, S1) + VOICE_RECORD_BYTES);
        load_byte(ctx, V1, VOICE_COUNT, true);
        op(ctx, V0, reg(ctx, S0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005F144, 0x8005F1F4);
    }
    // Only the low key-off half is cleared here: voices 16-23 reach the SPU at the tick below.
    PSX_RESUME(0x8005F1F4)
    PSX_BLOCK(ctx, 0x8005F1F4, 32) {
        SND_TRY(store_word(ctx, ZERO, VOICE_WORD_D48));
        op(ctx, V0, 0x3FFF);
        SND_TRY(store_half(ctx, V0, VOICE_HALF_D50));
        SND_TRY(store_half(ctx, V0, VOICE_HALF_D52));
        SND_TRY(store_word(ctx, ZERO, VOICE_WORD_D4C));
        for (uint32_t a : {KEY_ON_LO, KEY_ON_HI, KEY_OFF_LO, REVERB_LO, REVERB_HI, NOISE_LO, NOISE_HI})
            SND_TRY(store_half(ctx, ZERO, a));
        store_byte(ctx, ZERO, END_DETECTION_OFF);
        SND_TRY(store_half(ctx, ZERO, MONO_FLAG));
        op(ctx, V0, 0x80);
        SND_TRY(store_half(ctx, V0, PROGRAM_SLOTS));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, VOICE_SERVICE, 0x8005F274, voice_service);
    }
    PSX_RESUME(0x8005F274)
    PSX_BLOCK(ctx, 0x8005F274, 6) {
        SND_TRY(load_regs(ctx, here(), 0x50, {S0, S1, S2, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x60);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = capacity, a1 = entry array: entry 0 the end marker at 0x1010 up to 0x10000 << shift;
// v0 = a0, or 0 (nothing written) when a0 <= 0.
//@psx routine sdk_voices::area_table_start 0x8005F38C:0x60
//@psx game 0x8005F38C sdk_voices::area_table_start
//@psx game-resume 0x8005F394 sdk_voices::area_table_start
//@psx game-resume 0x8005F3D8 sdk_voices::area_table_start
void area_table_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AREA_TABLE_START)
    PSX_BLOCK(ctx, 0x8005F38C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A0)) <= 0, 0x8005F3D8, 0x8005F394);
    }
    PSX_RESUME(0x8005F394)
    PSX_BLOCK(ctx, 0x8005F394, 17) {
        SND_TRY(load_word(ctx, V1, sdk_sound::ADDRESS_SHIFT));
        op(ctx, V0, AREA_END);
        op(ctx, V0, AREA_END | SPU_RAM_FIRST);
        SND_TRY(sw(ctx, here(), V0, A1, 0));
        SND_TRY(store_word(ctx, A1, AREA_ARRAY));
        SND_TRY(store_word(ctx, ZERO, AREA_LAST));
        SND_TRY(store_word(ctx, A0, AREA_CAPACITY));
        op(ctx, V0, 0x10000);
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, V1) & 31));
        op(ctx, V0, reg(ctx, V0) - SPU_RAM_FIRST);
        SND_TRY(sw(ctx, here(), V0, A1, 4));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005F3D8)
    PSX_BLOCK(ctx, 0x8005F3D8, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = 1 takes the transfer lock (idle word 0), anything else gives it back (1); v0 = 1.
//@psx routine sdk_voices::set_transfer_lock 0x8005F3EC:0x28
//@psx game 0x8005F3EC sdk_voices::set_transfer_lock
//@psx game-resume 0x8005F3F8 sdk_voices::set_transfer_lock
//@psx game-resume 0x8005F404 sdk_voices::set_transfer_lock
void set_transfer_lock(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRANSFER_LOCK)
    PSX_BLOCK(ctx, 0x8005F3EC, 3) {
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8005F404, 0x8005F3F8);
    }
    PSX_RESUME(0x8005F3F8)
    PSX_BLOCK(ctx, 0x8005F3F8, 3) {
        op(ctx, AT, hi_part(sdk_sound::TRANSFER_IDLE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(sdk_sound::TRANSFER_IDLE)));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005F404)
    PSX_BLOCK(ctx, 0x8005F404, 3) {
        op(ctx, AT, hi_part(sdk_sound::TRANSFER_IDLE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(sdk_sound::TRANSFER_IDLE)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 while a transfer is pending (idle word not 1), else 0.
//@psx routine sdk_voices::test_transfer_lock 0x8005F414:0x18
//@psx game 0x8005F414 sdk_voices::test_transfer_lock
void test_transfer_lock(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEST_TRANSFER_LOCK)
    PSX_BLOCK(ctx, 0x8005F414, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::TRANSFER_IDLE));
        op(ctx, V0, reg(ctx, V0) ^ 1);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
