// The voice library's guest records: the voice table (staged key, reverb and noise masks, the
// 54-byte voice records, change flags and pending voice registers, the silence ring), the key-on
// block, the sound-bank table and the records of a bank image; the routine entries of the library
// and of the sound driver it calls; and the access forms its routines repeat.
//
// Clock: the routines' instructions are not known, so every block's count is an estimate by one
// rule: one instruction per load, store and value formed (an absolute address costs its lui),
// one for each branch or jump with one for its delay slot, and the frame's saves and restores.
#pragma once

#include "generated/game/sdk_sound/sound_driver.h"

namespace sdk_sound {
// The driver's voice-attribute writer, called natively by the tick and the set-up.
void attribute_writer(CPUState* ctx);
void upload(CPUState* ctx);
void write_address_register(CPUState* ctx);
} // namespace sdk_sound

namespace sdk_voices {

using sdk_sound::hi_part;
using sdk_sound::lo_part;
using sdk_sound::op;
using sdk_sound::s32;
using sdk_sound::sx16;
using sdk_sound::sx8;

// ---- voice table ----
constexpr uint32_t KEY_ON_LO = 0x80097638, KEY_ON_HI = 0x8009763A;
constexpr uint32_t REVERB_LO = 0x8009763C, REVERB_HI = 0x8009763E;
constexpr uint32_t NOISE_LO = 0x80097640, NOISE_HI = 0x80097642;
constexpr uint32_t VOICE_RECORDS = 0x80097648;
constexpr uint32_t VOICE_RECORD_BYTES = 54;
constexpr uint32_t VOICES = 24;
constexpr uint32_t CHANGE_FLAGS = 0x80097B58;      // byte per voice
constexpr uint32_t HOOK_A = 0x80097B70;            // routine for voices with field +0x2A set
constexpr uint32_t CHANGE_ENTRIES = 0x80097B78;    // 16 bytes per voice
constexpr uint32_t HOOK_B = 0x80097CF8;            // routine for voices with field +0x1E set
constexpr uint32_t SILENCE_RING_INDEX = 0x80097CFC;
constexpr uint32_t SILENCE_RING = 0x80097D00;      // 16 voice masks
constexpr uint32_t SILENCE_SLOTS = 16;
constexpr uint32_t KEY_OFF_LO = 0x80097D40, KEY_OFF_HI = 0x80097D42;
constexpr uint32_t VOICE_WORD_D48 = 0x80097D48, VOICE_WORD_D4C = 0x80097D4C;
constexpr uint32_t VOICE_HALF_D50 = 0x80097D50, VOICE_HALF_D52 = 0x80097D52;
constexpr uint32_t ENVELOPE_ADJUST = 0x80097DE0;   // u16
constexpr uint32_t END_DETECTION_OFF = 0x80097E70; // byte: non-zero keeps silent voices on

// VoiceRecord fields
constexpr int16_t VR_SAMPLE = 0x00, VR_AGE = 0x02, VR_PITCH = 0x04, VR_LEVEL = 0x06, VR_VOLUME = 0x08;
constexpr int16_t VR_PAN = 0x0A, VR_FACTOR_INDEX = 0x0C, VR_NOTE = 0x0E, VR_OWNER = 0x10, VR_TONE_BLOCK = 0x12;
constexpr int16_t VR_PROGRAM = 0x14, VR_TONE = 0x16, VR_BANK = 0x18, VR_PRIORITY = 0x1A, VR_STATE = 0x1D;
constexpr int16_t VR_HOOK_B = 0x1E, VR_HOOK_A = 0x2A;
constexpr uint32_t STATE_FREE = 0, STATE_KEYED = 1, STATE_NOISE = 2;
constexpr uint32_t OWNER_DIRECT = 0x21;

// VoiceChangeEntry fields and the change-flag bits the tick applies
constexpr int16_t VC_LEFT = 0x0, VC_RIGHT = 0x2, VC_PITCH = 0x4, VC_START = 0x6, VC_ADSR1 = 0x8, VC_ADSR2 = 0xA;
constexpr uint32_t CHANGE_VOLUME = 0x01, CHANGE_PITCH = 0x04, CHANGE_START = 0x08, CHANGE_ENVELOPE = 0x10;

// VoiceAttributeRecord of the driver's writer: fields and attribute-mask bits
constexpr int16_t VA_VOICES = 0x00, VA_MASK = 0x04, VA_LEFT = 0x08, VA_RIGHT = 0x0A, VA_PITCH = 0x14;
constexpr int16_t VA_START = 0x1C, VA_ADSR1 = 0x3A, VA_ADSR2 = 0x3C;
constexpr uint32_t VA_BIT_VOLUMES = 0x3, VA_BIT_PITCH = 0x10, VA_BIT_START = 0x80, VA_BIT_ENVELOPE = 0x60000;

// ---- key-on block ----
constexpr uint32_t KEY_ON_BLOCK = 0x80097E28;
constexpr uint32_t MONO_FLAG = 0x80097E28;        // s16
constexpr uint32_t PROGRAM_SLOTS = 0x80097E2A;    // s16, slot count of the bank opened last
constexpr uint32_t SELECTED_PROGRAMS = 0x80097E2C;
constexpr uint32_t SELECTED_HEADER = 0x80097E34;
constexpr uint32_t SELECTED_TONES = 0x80097E38;
constexpr uint32_t VOICE_COUNT = 0x80097E3C;      // s8
constexpr uint32_t KEY_ON_OWNER = 0x80097E56;     // s16
constexpr uint32_t CURRENT_VOICE = 0x80097E5A;    // u16

// ---- sound-bank table ----
constexpr uint32_t BANK_SLOTS = 16;
constexpr uint32_t BANK_STATE = 0x80097E60;       // byte per id
constexpr uint32_t BANK_HEADER = 0x80097DA0;      // word per id
constexpr uint32_t BANK_PROGRAMS = 0x80097D60;    // word per id
constexpr uint32_t BANK_TONES = 0x80097DE8;       // word per id
constexpr uint32_t BANK_SAMPLE_SIZE = 0x80097E78; // word per id
constexpr uint32_t BANK_SPU_ADDRESS = 0x80097EC0; // word per id
constexpr uint32_t OPEN_BANKS = 0x80097EB8;       // u16
constexpr uint32_t BANK_READY = 1, BANK_OPENED = 2;

// Bank image: SoundBankHeader, ProgramRecord, ToneBlock
constexpr uint32_t BANK_KIND = 0x564142;          // kind word >> 8
constexpr uint32_t KIND_SLOTS_BY_VERSION = 0x70;  // kind word's low byte
constexpr int16_t BH_KIND = 0x00, BH_VERSION = 0x04, BH_TONE_BLOCKS = 0x12, BH_LAST_SAMPLE = 0x16;
constexpr uint32_t BANK_HEADER_BYTES = 0x20, PROGRAM_BYTES = 16, TONE_BLOCK_BYTES = 512;
constexpr int16_t PR_TONES = 0x00, PR_TONE_BLOCK = 0x08, PR_SAMPLE_EVEN = 0x0C, PR_SAMPLE_ODD = 0x0E;

// ---- SPU-RAM area table ----
constexpr uint32_t AREA_CAPACITY = 0x800731A8;    // s32
constexpr uint32_t AREA_LAST = 0x800731AC;        // s32: index of the end marker
constexpr uint32_t AREA_ARRAY = 0x800731B0;
constexpr uint32_t AREA_ENTRIES = 0x80097F08;
constexpr uint32_t AREA_SETUP_CAPACITY = 32;
constexpr uint32_t AREA_FREE = 0x80000000, AREA_END = 0x40000000, AREA_DELETED = 0x2FFFFFFF;
constexpr uint32_t AREA_ADDRESS_MASK = 0x0FFFFFFF;
constexpr uint32_t SPU_RAM_FIRST = 0x1010, SPU_RAM_BYTES = 0x80000;

// ---- piecewise upload ----
constexpr uint32_t PIECE_REMAINING = 0x80073398;
constexpr uint32_t PIECE_BANK = 0x8007339C;       // s16

// ---- routine entries ----
constexpr uint32_t RELEASE_MATCHING = 0x8005DACC;
constexpr uint32_t RELEASE_VOICE = 0x8005DF7C;
constexpr uint32_t CLEAR_ENVELOPE_ADJUST = 0x8005E69C;
constexpr uint32_t VOICE_SERVICE = 0x8005E6AC;
constexpr uint32_t NOISE_MASK_WRITER = 0x8005EB3C;
constexpr uint32_t MASK_PAIR_WRITER = 0x8005EB6C;
constexpr uint32_t REVERB_MASK_WRITER = 0x8005EE2C;
constexpr uint32_t KEY_WRITER = 0x8005EE5C;
constexpr uint32_t READ_ENVELOPE = 0x8005F01C;
constexpr uint32_t VOICE_TABLE_SETUP = 0x8005F03C;
constexpr uint32_t AREA_TABLE_START = 0x8005F38C;
constexpr uint32_t SET_TRANSFER_LOCK = 0x8005F3EC;
constexpr uint32_t TEST_TRANSFER_LOCK = 0x8005F414;
constexpr uint32_t CLEAR_VOICE = 0x800604CC;
constexpr uint32_t KEY_OFF_CURRENT = 0x8006050C;
constexpr uint32_t RELEASE_OWNER = 0x80061124;
constexpr uint32_t SET_MONO = 0x8006136C;
constexpr uint32_t SET_STEREO = 0x8006137C;
constexpr uint32_t CLOSE_BANK = 0x8006138C;
constexpr uint32_t FREE_AREA = 0x8006140C;
constexpr uint32_t TIDY_AREAS = 0x8006148C;
constexpr uint32_t OPEN_BANK = 0x8006178C;
constexpr uint32_t OPEN_BANK_AT = 0x800617BC;
constexpr uint32_t OPEN_BANK_AT_2 = 0x800617EC;
constexpr uint32_t OPEN_BANK_MODE = 0x8006181C;
constexpr uint32_t ALLOCATE_AREA = 0x80061BEC;
constexpr uint32_t UPLOAD_BANK = 0x80061EBC;
constexpr uint32_t SEND_SAMPLES = 0x80061F7C;
constexpr uint32_t SET_TRANSFER_START = 0x80061FDC;
constexpr uint32_t SET_TRANSFER_MODE = 0x8006203C;
constexpr uint32_t UPLOAD_BANK_PIECE = 0x8006206C;
constexpr uint32_t SEND_CHUNK = 0x800621CC;
constexpr uint32_t TRANSFER_STATUS = 0x8006225C;
constexpr uint32_t TRANSFER_STATUS_WORD = 0x8006228C;

// Neighbours: the system layer's event test stub and the driver's routines.
constexpr uint32_t TEST_EVENT = 0x8006C1DC;
constexpr uint32_t SPU_COPY_REGISTERS = 0x80096B68;  // the driver's RAM copy of the SPU registers

// ---- routines (for native calls within the library) ----
void write_mask_pair(CPUState* ctx);
void write_noise_mask(CPUState* ctx);
void write_reverb_mask(CPUState* ctx);
void write_keys(CPUState* ctx);
void read_envelope(CPUState* ctx);
void voice_service(CPUState* ctx);
void clear_envelope_adjust(CPUState* ctx);
void clear_voice(CPUState* ctx);
void key_off_current(CPUState* ctx);
void tidy_areas(CPUState* ctx);
void area_table_start(CPUState* ctx);
void set_transfer_lock(CPUState* ctx);
void test_transfer_lock(CPUState* ctx);
void allocate_area(CPUState* ctx);
void free_area(CPUState* ctx);
void open_bank_mode(CPUState* ctx);
void send_samples(CPUState* ctx);
void set_transfer_start(CPUState* ctx);
void set_transfer_mode(CPUState* ctx);
void send_chunk(CPUState* ctx);
void transfer_status_word(CPUState* ctx);

// ---- access forms ----

using rk::here;

// rd := the record of the voice in v: v * 54 formed by shifts and adds, plus the table (8).
inline void voice_record(CPUState* ctx, uint32_t rd, uint32_t v)
{
    const uint32_t n = rk::reg(ctx, v);
    op(ctx, rd, n << 1);
    op(ctx, rd, rk::reg(ctx, rd) + n);
    op(ctx, rk::AT, rk::reg(ctx, rd) << 3);
    op(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, rk::AT));
    op(ctx, rd, rk::reg(ctx, rd) << 1);
    op(ctx, rk::AT, hi_part(VOICE_RECORDS));
    op(ctx, rk::AT, VOICE_RECORDS);
    op(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, rk::AT));
}

// rd := table + scale * index (sll; lui at; addiu at; addu: 4, or 3 for scale 1).
inline void table_entry(CPUState* ctx, uint32_t rd, uint32_t table, uint32_t index, uint32_t shift)
{
    const uint32_t i = rk::reg(ctx, index);
    if (shift)
        op(ctx, rd, i << shift);
    else
        op(ctx, rd, i);
    op(ctx, rk::AT, hi_part(table));
    op(ctx, rk::AT, table);
    op(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, rk::AT));
}

// lui rt; lb/lbu rt, lo(rt): 2 instructions.
inline void load_byte(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    op(ctx, rt, hi_part(address));
    rk::lb(ctx, rt, rt, lo_part(address), is_signed);
}

// lui at; sb rt, lo(at): 2 instructions.
inline void store_byte(CPUState* ctx, uint32_t rt, uint32_t address)
{
    op(ctx, rk::AT, hi_part(address));
    rk::sb(ctx, here(), rt, rk::AT, lo_part(address));
}

// A 24-bit voice mask from a staged pair into rd: lhu hi; andi 0xFF; sll 16; lhu lo; or (7).
inline bool staged_mask(CPUState* ctx, uint32_t rd, uint32_t lo_address)
{
    if (!sdk_sound::load_half(ctx, rd, lo_address + 2, false))
        return false;
    op(ctx, rd, rk::reg(ctx, rd) & 0xFF);
    op(ctx, rd, rk::reg(ctx, rd) << 16);
    if (!sdk_sound::load_half(ctx, rk::V1, lo_address, false))
        return false;
    op(ctx, rd, rk::reg(ctx, rd) | rk::reg(ctx, rk::V1));
    return true;
}

// ---- key-on path ----
// KeyOnBlock fields by address (block at KEY_ON_BLOCK)
constexpr uint32_t KB_TONE_COUNT = 0x80097E40, KB_BANK = 0x80097E41, KB_NOTE = 0x80097E42;
constexpr uint32_t KB_FINE = 0x80097E43, KB_VOLUME = 0x80097E44, KB_PAN = 0x80097E45;
constexpr uint32_t KB_PROGRAM = 0x80097E46, KB_TONE_BLOCK = 0x80097E47;
constexpr uint32_t KB_PROGRAM_VOLUME = 0x80097E4A, KB_PROGRAM_PAN = 0x80097E4B, KB_TONE = 0x80097E4C;
constexpr uint32_t KB_TONE_VOLUME = 0x80097E4D, KB_TONE_PAN = 0x80097E4E, KB_PRIORITY = 0x80097E4F;
constexpr uint32_t KB_CENTRE = 0x80097E50, KB_TONE_FINE = 0x80097E51, KB_LOWEST = 0x80097E52;
constexpr uint32_t KB_HIGHEST = 0x80097E53, KB_MODE = 0x80097E54, KB_SAMPLE = 0x80097E58;
constexpr uint32_t KB_VOICE_X8 = 0x80097E5C, KB_TONE_INDEX = 0x80097E5E;
constexpr uint32_t MODE_REVERB = 0x04;
constexpr uint32_t SAMPLE_NOISE = 255;
constexpr uint32_t CHANGE_ENVELOPES = 0x30;

// ProgramRecord and ToneRecord fields
constexpr int16_t PR_VOLUME = 0x01, PR_PAN = 0x04;
constexpr int16_t TN_PRIORITY = 0x00, TN_MODE = 0x01, TN_VOLUME = 0x02, TN_PAN = 0x03, TN_CENTRE = 0x04;
constexpr int16_t TN_FINE = 0x05, TN_LOWEST = 0x06, TN_HIGHEST = 0x07, TN_ADSR1 = 0x10, TN_ADSR2 = 0x12;
constexpr int16_t TN_SAMPLE = 0x16;
constexpr uint32_t TONE_BYTES = 32, TONES_PER_BLOCK = 16;
constexpr int16_t BH_MASTER_VOLUME = 0x18;

// The driver's pitch table: 12 semitones of 16 steps.
constexpr uint32_t PITCH_TABLE = 0x80073208;

constexpr uint32_t KEY_ON_PICKED = 0x8005D76C;
constexpr uint32_t KEY_ON_VOICE = 0x8005DC1C;
constexpr uint32_t GET_VOLUME = 0x8005DFFC;
constexpr uint32_t SET_VOLUME_RAW = 0x8005E038;
constexpr uint32_t GET_VOLUME_LEVELS = 0x8005E09C;
constexpr uint32_t SET_VOLUME_LEVELS = 0x8005E148;
constexpr uint32_t READ_VOLUME_REGISTERS = 0x8005E1CC;
constexpr uint32_t PICK_VOICE = 0x8005E22C;
constexpr uint32_t SET_UP_SAMPLE = 0x8005E4BC;
constexpr uint32_t START_BY_OWNER = 0x8005F42C;
constexpr uint32_t RELEASE_BY_OWNER_NOTE = 0x8005F9A0;
constexpr uint32_t START_BY_NOTE = 0x8005FB08;
constexpr uint32_t RELEASE_BY_NOTE = 0x8005FBF4;
constexpr uint32_t EMPTY_ROUTINE = 0x8005FC28;
constexpr uint32_t PITCH_FROM_REQUEST = 0x8005FC3C;
constexpr uint32_t PITCH_FROM_NOTE = 0x8005FD10;
constexpr uint32_t PITCH_FROM_ARGUMENTS = 0x8005FE18;
constexpr uint32_t NOISE_KEY_ON = 0x8005FEFC;
constexpr uint32_t SET_NOISE_CLOCK = 0x8006047C;
constexpr uint32_t KEY_ON_VOLUMES = 0x800605DC;
constexpr uint32_t SET_TRACK_VOLUMES = 0x80060AAC;
constexpr uint32_t GET_TRACK_VOLUMES = 0x80061030;
constexpr uint32_t GET_TRACK_LEFT = 0x80061094;
constexpr uint32_t GET_TRACK_RIGHT = 0x800610DC;
constexpr uint32_t LIST_TONES = 0x800611DC;
constexpr uint32_t SELECT_BANK_PROGRAM = 0x800612AC;

void select_bank_program(CPUState* ctx);
void pick_voice(CPUState* ctx);
void set_up_sample(CPUState* ctx);
void pitch_from_note(CPUState* ctx);
void pitch_from_request(CPUState* ctx);
void key_on_volumes(CPUState* ctx);
void noise_key_on(CPUState* ctx);
void set_noise_clock(CPUState* ctx);
void list_tones(CPUState* ctx);
void release_by_owner_note(CPUState* ctx);
void read_volume_registers(CPUState* ctx);

// rt := the byte at address, unsigned or signed (lui; lbu/lb: 2 instructions).
inline void load_u8(CPUState* ctx, uint32_t rt, uint32_t address) { load_byte(ctx, rt, address, false); }
inline void load_s8(CPUState* ctx, uint32_t rt, uint32_t address) { load_byte(ctx, rt, address, true); }

} // namespace sdk_voices
