// The game's sound driver: its words, routine entries and neighbours, and the small access
// forms its routines repeat (absolute loads and stores, SPU registers through the register-base
// word, DMA registers through their pointer words).
#pragma once

#include "core/routine_kit.h"

#include <initializer_list>

// A load or store that may fail (misaligned): the routine leaves.
#define SND_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace sdk_sound {

// ---- transfer layer words ----
constexpr uint32_t SPU_REG_BASE = 0x80073088;
constexpr uint32_t DMA4_ADDRESS_REG = 0x8007308C;
constexpr uint32_t DMA4_BLOCK_REG = 0x80073090;
constexpr uint32_t DMA4_CONTROL_REG = 0x80073094;
constexpr uint32_t DMA_CONTROL_REG = 0x80073098;
constexpr uint32_t SPU_BUS_DELAY_REG = 0x8007309C;
constexpr uint32_t TRANSFER_ADDRESS = 0x800730A0;
constexpr uint32_t TRANSFER_MODE = 0x800730A4;
constexpr uint32_t SPARE_STATE_WORD = 0x800730A8;
constexpr uint32_t ALIGN_ENABLE = 0x800730AC;
constexpr uint32_t ADDRESS_SHIFT = 0x800730B0;
constexpr uint32_t ALIGN_UNIT = 0x800730B4;
constexpr uint32_t ALIGN_MASK = 0x800730B8;
constexpr uint32_t TRANSFER_IDLE = 0x800730BC;
constexpr uint32_t TRANSFER_CALLBACK = 0x800730C0;
constexpr uint32_t AUX_CALLBACK = 0x800730C4;
constexpr uint32_t INIT_BLOCK = 0x800730C8;
constexpr uint32_t DMA_DIRECTION = 0x800730D8;
constexpr uint32_t DMA_RAM_ADDRESS = 0x800730DC;
constexpr uint32_t DMA_BLOCK_COUNT = 0x800730E0;
constexpr uint32_t KEY_MASK_WORDS = 0x80096CF0;  // ten halfwords

// ---- library words ----
constexpr uint32_t FP_ERROR_CODE = 0x80073080;
constexpr uint32_t FP_ERROR_DETAIL = 0x80073084;
constexpr uint32_t DEFAULT_VOICE_REGISTERS = 0x800730F4;
constexpr uint32_t DEFAULT_GLOBAL_REGISTERS = 0x80073104;
constexpr uint32_t SPU_TRANSFER_EVENT = 0x80073130;
constexpr uint32_t VOICE_STATE_134 = 0x80073134;
constexpr uint32_t TRANSFER_SETUP_WORD = 0x80073138;
constexpr uint32_t LIBRARY_STATE_13C = 0x8007313C;
constexpr uint32_t ALLOCATOR_FLAG = 0x80073140;
constexpr uint32_t REVERB_WORK_START = 0x80073144;
constexpr uint32_t LIBRARY_STATE_RECORD = 0x8007314C;
constexpr uint32_t KEY_VOICE_MASK_15C = 0x8007315C;
constexpr uint32_t KEY_VOICE_MASK_160 = 0x80073160;
constexpr uint32_t VOICE_BASE_NOTES = 0x80073164;
constexpr uint32_t KEY_FLAG_WORD = 0x80073194;
constexpr uint32_t SPU_LIBRARY_OPEN = 0x80073198;
constexpr uint32_t ALLOCATOR_WORD_1A8 = 0x800731A8;
constexpr uint32_t ALLOCATOR_WORD_1AC = 0x800731AC;
constexpr uint32_t ALLOCATOR_WORD_1B0 = 0x800731B0;
constexpr uint32_t REVERB_WORK_START_DEFAULT = 0x800731B8;
constexpr uint32_t SEQUENCER_STORAGE = 0x80096E28;  // 32 records of 64 bytes
constexpr uint32_t SOUND_BUSY = 0x80096D9C;
constexpr uint32_t OPEN_SEQUENCE_MASK = 0x80096DA0;
constexpr uint32_t SEQUENCER_TICK_RATE = 0x80096DA4;

// ---- texts of the game image ----
constexpr uint32_t TIMEOUT_FORMAT = 0x80011F14;
constexpr uint32_t INIT_WAIT_NAME = 0x80011F24;
constexpr uint32_t CHUNK_WAIT_NAME = 0x80011F34;
constexpr uint32_t END_WAIT_NAME = 0x80011F48;

// ---- SPU register offsets from the register base ----
constexpr int16_t SPU_MAIN_VOL_L = 0x180, SPU_MAIN_VOL_R = 0x182;
constexpr int16_t SPU_REVERB_VOL_L = 0x184, SPU_REVERB_VOL_R = 0x186;
constexpr int16_t SPU_KEY_ON_LO = 0x188, SPU_KEY_ON_HI = 0x18A;
constexpr int16_t SPU_KEY_OFF_LO = 0x18C, SPU_KEY_OFF_HI = 0x18E;
constexpr int16_t SPU_PMON_LO = 0x190, SPU_PMON_HI = 0x192;
constexpr int16_t SPU_NOISE_LO = 0x194, SPU_NOISE_HI = 0x196;
constexpr int16_t SPU_REVERB_ON_LO = 0x198, SPU_REVERB_ON_HI = 0x19A;
constexpr int16_t SPU_TRANSFER_ADDR = 0x1A6, SPU_FIFO = 0x1A8, SPU_CONTROL = 0x1AA;
constexpr int16_t SPU_TRANSFER_CONTROL = 0x1AC, SPU_STATUS = 0x1AE;
constexpr int16_t SPU_CD_VOL_L = 0x1B0, SPU_CD_VOL_R = 0x1B2, SPU_EXT_VOL_L = 0x1B4, SPU_EXT_VOL_R = 0x1B6;
constexpr int16_t SPU_CUR_VOL_L = 0x1B8, SPU_CUR_VOL_R = 0x1BA;

constexpr uint32_t SPU_VOICES = 0x1F801C00;
constexpr uint32_t SPU_GLOBALS = 0x1F801D80;

// Bounded waits give up when the read counter passes this.
constexpr int32_t WAIT_LIMIT = 0xF00;

constexpr uint32_t DMA4_WRITE = 0x01000201;
constexpr uint32_t DMA4_READ = 0x01000200;
constexpr uint32_t SPU_TRANSFER_EVENT_CLASS = 0xF0000009;
constexpr uint32_t SPU_TRANSFER_EVENT_SPEC = 0x20;
constexpr uint32_t FP_ERROR_EVENT_CLASS = 0xF4000002;

// ---- neighbours (game SDK system layer, sound voices) ----
constexpr uint32_t CRITICAL_ENTER = 0x8006C24C;
constexpr uint32_t CRITICAL_LEAVE = 0x8006C25C;
constexpr uint32_t BIOS_PRINTF = 0x8006C13C;
constexpr uint32_t DELIVER_EVENT = 0x8006C1AC;
constexpr uint32_t OPEN_EVENT = 0x8006C1BC;
constexpr uint32_t CLOSE_EVENT = 0x8006C1CC;
constexpr uint32_t ENABLE_EVENT = 0x8006C1EC;
constexpr uint32_t DISABLE_EVENT = 0x8006C1FC;
constexpr uint32_t SERVICE_START = 0x800625EC;
constexpr uint32_t SET_INTERRUPT_CALLBACK = 0x8006261C;
constexpr uint32_t SET_DMA_CALLBACK = 0x8006264C;
constexpr uint32_t VOICE_TABLE_SETUP = 0x8005F03C;

// ---- driver routines ----
constexpr uint32_t FP_ERROR_REPORT = 0x8005968C;
constexpr uint32_t SPU_INIT = 0x80059D0C;
constexpr uint32_t IO_UPLOAD = 0x80059F8C;
constexpr uint32_t DMA_DONE = 0x8005A14C;
constexpr uint32_t DMA_READ_UNCHECKED = 0x8005A208;
constexpr uint32_t TRANSFER_SPILL = 0x8005A2B0;
constexpr uint32_t TRANSFER_COMMAND = 0x8005A2C0;
constexpr uint32_t UPLOAD = 0x8005A530;
constexpr uint32_t DOWNLOAD = 0x8005A5B4;
constexpr uint32_t WRITE_REGISTER = 0x8005A618;
constexpr uint32_t WRITE_ADDRESS_REGISTER = 0x8005A65C;
constexpr uint32_t READ_REGISTER = 0x8005A700;
constexpr uint32_t DMA_PRIORITY = 0x8005A73C;
constexpr uint32_t BUS_TIMING_WRITE = 0x8005A794;
constexpr uint32_t BUS_TIMING_READ = 0x8005A7BC;
constexpr uint32_t FIXED_DELAY = 0x8005A7E4;
constexpr uint32_t REGISTER_DEFAULTS = 0x8005A84C;
constexpr uint32_t LIBRARY_START = 0x8005A93C;
constexpr uint32_t LIBRARY_START_INNER = 0x8005A96C;
constexpr uint32_t LIBRARY_RESET = 0x8005A98C;
constexpr uint32_t LIBRARY_OPEN = 0x8005AA74;
constexpr uint32_t SET_TRANSFER_CALLBACK = 0x8005AAEC;
constexpr uint32_t LIBRARY_STOP = 0x8005AB1C;
constexpr uint32_t LIBRARY_CLOSE = 0x8005AB3C;

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

inline int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }
inline uint32_t sx16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }
inline uint32_t sx8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }

// One plain instruction setting rt (li, addiu, or, ...).
inline void op(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// lui rt; lw rt, lo(rt): 2 instructions.
inline bool load_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    op(ctx, rt, hi_part(address));
    return rk::lw(ctx, here(), rt, rt, lo_part(address));
}

// lui rt; lh/lhu rt, lo(rt): 2 instructions.
inline bool load_half(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    op(ctx, rt, hi_part(address));
    return rk::lh(ctx, here(), rt, rt, lo_part(address), is_signed);
}

// lui at; sw rt, lo(at): 2 instructions.
inline bool store_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    op(ctx, rk::AT, hi_part(address));
    return rk::sw(ctx, here(), rt, rk::AT, lo_part(address));
}

// lui at; sh rt, lo(at): 2 instructions.
inline bool store_half(CPUState* ctx, uint32_t rt, uint32_t address)
{
    op(ctx, rk::AT, hi_part(address));
    return rk::sh(ctx, here(), rt, rk::AT, lo_part(address));
}

// SPU register read, base reloaded: lui; lw base; lhu rt, off(base): 3 instructions.
inline bool spu_read(CPUState* ctx, uint32_t rt, int16_t offset)
{
    return load_word(ctx, rt, SPU_REG_BASE) && rk::lh(ctx, here(), rt, rt, offset, false);
}

// SPU register write, base reloaded into scratch: lui; lw scratch; sh rt, off(scratch): 3.
inline bool spu_write(CPUState* ctx, uint32_t rt, int16_t offset, uint32_t scratch)
{
    return load_word(ctx, scratch, SPU_REG_BASE) && rk::sh(ctx, here(), rt, scratch, offset);
}

// A register read through its pointer word: lui; lw; lw rt, 0(rt): 3 instructions.
inline bool pointer_read(CPUState* ctx, uint32_t rt, uint32_t pointer_word)
{
    return load_word(ctx, rt, pointer_word) && rk::lw(ctx, here(), rt, rt, 0);
}

// A register write through its pointer word: lui; lw scratch; sw rt, 0(scratch): 3 instructions.
inline bool pointer_write(CPUState* ctx, uint32_t rt, uint32_t pointer_word, uint32_t scratch)
{
    return load_word(ctx, scratch, pointer_word) && rk::sw(ctx, here(), rt, scratch, 0);
}

// SPU register base into rt: lui; lw (2 instructions).
inline bool spu_base(CPUState* ctx, uint32_t rt) { return load_word(ctx, rt, SPU_REG_BASE); }

// jal/jalr with a nop in the delay slot: the 2 instructions before the call.
inline void call_pair(CPUState* ctx) { rk::steps(ctx, 2); }

void fixed_delay(CPUState* ctx);
void bus_timing_write(CPUState* ctx);
void bus_timing_read(CPUState* ctx);
void transfer_command(CPUState* ctx);
void transfer_spill(CPUState* ctx);
void io_upload(CPUState* ctx);
void spu_init(CPUState* ctx);
void write_register(CPUState* ctx);
void set_transfer_callback(CPUState* ctx);
void library_start_inner(CPUState* ctx);
void library_reset(CPUState* ctx);
void library_open(CPUState* ctx);
void library_close(CPUState* ctx);
void register_defaults(CPUState* ctx);

// ---- global attributes ----
constexpr uint32_t SET_GLOBAL_ATTRIBUTES = 0x8005AC7C;
constexpr uint32_t GET_GLOBAL_ATTRIBUTES = 0x800599FC;
constexpr uint32_t GET_MAIN_VOLUME = 0x8005997C;
constexpr uint32_t SET_MAIN_VOLUME = 0x8005AFFC;
constexpr uint32_t SET_INPUT_VOLUME = 0x8005C82C;
constexpr uint32_t SET_INPUT_SWITCH = 0x8005ABBC;
constexpr uint32_t LEFT_MODE_TABLE = 0x80011F64;
constexpr uint32_t RIGHT_MODE_TABLE = 0x80011F84;

void set_global_attributes(CPUState* ctx);
void get_global_attributes(CPUState* ctx);

// ---- sequencer tick timer ----
constexpr uint32_t TICK_MODE = 0x800731E8;
constexpr uint32_t MANUAL_TICK = 0x800731EC;
constexpr uint32_t TICK_HANDLER = 0x800731F0;
constexpr uint32_t CHAINED_VBLANK_HANDLER = 0x800731F4;
constexpr uint32_t IN_VBLANK_SLOT = 0x800731F8;  // byte
constexpr uint32_t HALF_RATE = 0x800731F9;       // byte
constexpr uint32_t TICK_LINE = 0x800731FA;       // signed byte
constexpr uint32_t HALF_PHASE = 0x800731FC;
constexpr uint32_t TICK_MODE_TABLE = 0x80011FA4;
constexpr uint32_t ROOT_COUNTER_2 = 0xF2000002;
constexpr uint32_t ROOT_COUNTER_3 = 0xF2000003;
constexpr uint32_t NO_TICK_LINE = 127;

constexpr uint32_t VIDEO_STANDARD = 0x80063080;
constexpr uint32_t COUNTER_CLEAR = 0x8006C3C4;
constexpr uint32_t COUNTER_SET = 0x8006C28C;
constexpr uint32_t SET_SLOT4_HANDLER = 0x8006267C;

constexpr uint32_t STOP_TICK = 0x800598CC;
constexpr uint32_t START_TICK = 0x8005B04C;
constexpr uint32_t START_TICK_CHAINED = 0x8005B27C;
constexpr uint32_t START_TICK_SLOT = 0x8005B29C;
constexpr uint32_t VBLANK_CHAIN = 0x8005B2BC;
constexpr uint32_t HALF_RATE_TICK = 0x8005B308;
constexpr uint32_t SET_TICK_MODE = 0x8005C93C;

void start_tick(CPUState* ctx);

// ---- sequencer ----
constexpr uint32_t SEQUENCE_TRACKS = 0x80096DA8;
constexpr uint32_t SEQUENCE_COUNT = 0x80097628;       // s16
constexpr uint32_t TRACKS_PER_SEQUENCE = 0x8009762A;  // s16
constexpr uint32_t TRACK_BYTES = 0xB0;
constexpr uint32_t EVENT_HANDLERS = 0x80096D08;

// SequenceTrack fields
constexpr int16_t TR_READ_PTR = 0x00, TR_DATA_START = 0x04, TR_REWIND_PTR = 0x08, TR_LOOP_PTR = 0x0C;
constexpr int16_t TR_LOOP_END_PTR = 0x10, TR_SOUNDING = 0x14, TR_RUNNING_STATUS = 0x16, TR_CHANNEL = 0x17;
constexpr int16_t TR_PLAY_LIMIT = 0x20, TR_PLAY_COUNT = 0x21, TR_CHAIN_SEQUENCE = 0x22, TR_CHAIN_TRACK = 0x23;
constexpr int16_t TR_VOLUME_RAMP_TARGET = 0x48, TR_VOLUME_RAMP_COUNT = 0x4A, TR_VOLUME_RAMP_STEP = 0x4C;
constexpr int16_t TR_TEMPO_RAMP_STEP = 0x4E, TR_RESOLUTION = 0x50, TR_TICK_DIVIDER = 0x52, TR_TICK_STEP = 0x54;
constexpr int16_t TR_INITIAL_TICK_STEP = 0x56, TR_VOLUME_LEFT = 0x58, TR_VOLUME_RIGHT = 0x5A;
constexpr int16_t TR_INITIAL_WAIT = 0x84, TR_ELAPSED_TIME = 0x88, TR_INITIAL_TEMPO = 0x8C, TR_WAIT = 0x90;
constexpr int16_t TR_TEMPO = 0x94, TR_FLAGS = 0x98, TR_VOLUME_RAMP_LENGTH = 0x9C, TR_VOLUME_RAMP_LEFT = 0xA0;
constexpr int16_t TR_TEMPO_RAMP_LEFT = 0xA8, TR_TEMPO_RAMP_TARGET = 0xAC;

constexpr uint32_t FLAG_PLAYING = 0x1, FLAG_SILENCE = 0x2, FLAG_STOP = 0x4, FLAG_RESUME = 0x8;
constexpr uint32_t FLAG_VOLUME_UP = 0x10, FLAG_VOLUME_DOWN = 0x20, FLAG_TEMPO_RAMP = 0x40, FLAG_TEMPO_RAMP_2 = 0x80;
constexpr uint32_t FLAG_FINISHED = 0x200, FLAG_LOOP = 0x400;

constexpr uint32_t VOICE_SERVICE = 0x8005E6AC;

constexpr uint32_t TICK_HANDLER_ROUTINE = 0x8005B35C;
constexpr uint32_t VOLUME_RAMP_UP = 0x8005B5CC;
constexpr uint32_t VOLUME_RAMP_DOWN = 0x8005B8DC;
constexpr uint32_t SILENCE_TRACK = 0x8005BC7C;
constexpr uint32_t ADVANCE_TRACK = 0x8005BD1C;
constexpr uint32_t END_OF_TRACK = 0x8005BE48;
constexpr uint32_t READ_EVENT = 0x8005C08C;
constexpr uint32_t READ_DELTA = 0x8005C43C;
constexpr uint32_t START_TRACK = 0x8005C4EC;
constexpr uint32_t RESUME_TRACK = 0x8005C5EC;
constexpr uint32_t STOP_TRACK = 0x8005C64C;
constexpr uint32_t TEMPO_RAMP = 0x8005CB1C;

// The record of track a1 of sequence a0 (both 16-bit signed) into rd, the table word read:
// sll v0, a0, 2; lui at; addu at, v0; lw v0, table(at); t * 11 (4); sll 4; addu (10).
inline bool track_record(CPUState* ctx, uint32_t rd, uint32_t seq_reg, uint32_t track_reg)
{
    op(ctx, rk::V0, rk::reg(ctx, seq_reg) << 2);
    op(ctx, rk::AT, hi_part(SEQUENCE_TRACKS));
    op(ctx, rk::AT, rk::reg(ctx, rk::AT) + rk::reg(ctx, rk::V0));
    if (!rk::lw(ctx, here(), rk::V0, rk::AT, lo_part(SEQUENCE_TRACKS)))
        return false;
    const uint32_t t = rk::reg(ctx, track_reg);
    op(ctx, rk::V1, t << 1);
    op(ctx, rk::V1, rk::reg(ctx, rk::V1) + t);
    op(ctx, rk::V1, rk::reg(ctx, rk::V1) << 2);
    op(ctx, rk::V1, rk::reg(ctx, rk::V1) - t);
    op(ctx, rk::V1, rk::reg(ctx, rk::V1) << 4);
    op(ctx, rd, rk::reg(ctx, rk::V0) + rk::reg(ctx, rk::V1));
    return true;
}

constexpr uint32_t ADVANCE_TRACK_BODY = 0x8005BD4C;
constexpr uint32_t RELEASE_TRACK_VOICES = 0x80061124;

// The track key (sequence | track << 8), sign-extended from 16 bits, into a0:
// sll a0, t, 8; or a0, s; sll a0, 16; sra a0, 16 (4).
inline void track_key(CPUState* ctx, uint32_t seq_reg, uint32_t track_reg)
{
    op(ctx, rk::A0, rk::reg(ctx, track_reg) << 8);
    op(ctx, rk::A0, rk::reg(ctx, rk::A0) | rk::reg(ctx, seq_reg));
    op(ctx, rk::A0, rk::reg(ctx, rk::A0) << 16);
    op(ctx, rk::A0, sx16(rk::reg(ctx, rk::A0) >> 16));
}

// The record's table word reloaded, plus a kept track offset, into rd:
// sll v0, s, 2; lui at; addu at, v0; lw v0, table(at); addu rd, v0, offset (5).
inline bool track_record_again(CPUState* ctx, uint32_t rd, uint32_t seq_reg, uint32_t offset_reg)
{
    op(ctx, rk::V0, rk::reg(ctx, seq_reg) << 2);
    op(ctx, rk::AT, hi_part(SEQUENCE_TRACKS));
    op(ctx, rk::AT, rk::reg(ctx, rk::AT) + rk::reg(ctx, rk::V0));
    if (!rk::lw(ctx, here(), rk::V0, rk::AT, lo_part(SEQUENCE_TRACKS)))
        return false;
    op(ctx, rd, rk::reg(ctx, rk::V0) + rk::reg(ctx, offset_reg));
    return true;
}

constexpr uint32_t CLEAR_VOICE_SETUP_HALF = 0x8005E69C;
constexpr uint32_t STOP_SEQUENCE_TRACK0 = 0x8005C7CC;
constexpr uint32_t STOP_SEQUENCE_TRACK = 0x8005C7F4;

// One stream byte: lw v1, 0(rec); lbu rt, 0(v1); addiu v1, 1; sw v1, 0(rec) (4).
inline bool stream_byte(CPUState* ctx, uint32_t rt, uint32_t rec)
{
    if (!rk::lw(ctx, here(), rk::V1, rec, TR_READ_PTR))
        return false;
    rk::lb(ctx, rt, rk::V1, 0, false);
    op(ctx, rk::V1, rk::reg(ctx, rk::V1) + 1);
    return rk::sw(ctx, here(), rk::V1, rec, TR_READ_PTR);
}

// flags read-modify-write through rec: lw; li; and; sw (4) to clear, lw; ori; sw (3) to set.
inline bool clear_flag(CPUState* ctx, uint32_t rec, uint32_t bit)
{
    if (!rk::lw(ctx, here(), rk::V0, rec, TR_FLAGS))
        return false;
    op(ctx, rk::V1, ~bit);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) & rk::reg(ctx, rk::V1));
    return rk::sw(ctx, here(), rk::V0, rec, TR_FLAGS);
}
inline bool set_flag(CPUState* ctx, uint32_t rec, uint32_t bit)
{
    if (!rk::lw(ctx, here(), rk::V0, rec, TR_FLAGS))
        return false;
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) | bit);
    return rk::sw(ctx, here(), rk::V0, rec, TR_FLAGS);
}

// ---- sequence close, key wrappers, voice reset ----
constexpr uint32_t CLOSE_SEQUENCE = 0x800596FC;
constexpr uint32_t CLOSE_SEQUENCE_ENTRY = 0x80059878;
constexpr uint32_t CLOSE_SEQUENCE_ENTRY_2 = 0x8005989C;
constexpr uint32_t KEY_OFF_WRAPPER = 0x8005CA8C;
constexpr uint32_t KEY_ON_WRAPPER = 0x8005CACC;
constexpr uint32_t RESET_VOICES = 0x8005CD3C;
constexpr uint32_t VOICE_ATTRIBUTE_WRITER = 0x8005CE7C;

constexpr uint32_t SET_TRACK_VOLUME = 0x80060AAC;
constexpr uint32_t KEY_OFF_BY_KEYS = 0x8005FBF4;
constexpr uint32_t KEY_ON_BY_KEYS = 0x8005FB08;
constexpr uint32_t KEY_OFF_CURRENT_VOICE = 0x8006050C;
constexpr uint32_t VOICE_TABLE = 0x80097638;  // 54-byte records
constexpr uint32_t VOICE_COUNT = 0x80097E3C;  // signed byte
constexpr uint32_t CURRENT_VOICE = 0x80097E5A;
constexpr uint32_t RESERVED_VOICES = 0x800730E8;

// ---- note and pitch conversion ----
constexpr uint32_t PITCH_INTERPOLATE = 0x8005D484;
constexpr uint32_t NOTE_TO_PITCH = 0x8005D508;
constexpr uint32_t PITCH_TO_NOTE = 0x8005D640;
constexpr uint32_t QUARTER_STEP = 4155;

// m := (4155 * m) >> 12 in place, the product formed as ((m * 65 * 16 - m) * 4) - m (7).
inline void next_quarter_step(CPUState* ctx, uint32_t m_reg)
{
    const uint32_t m = rk::reg(ctx, m_reg);
    op(ctx, rk::V0, m << 6);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) + m);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) << 4);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) - m);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) << 2);
    op(ctx, rk::V0, rk::reg(ctx, rk::V0) - m);
    op(ctx, m_reg, rk::reg(ctx, rk::V0) >> 12);
}

constexpr uint32_t GET_TRACK_VOLUME = 0x80061030;
constexpr uint32_t LEFT_VOLUME_TABLE = 0x80011FC4;
constexpr uint32_t RIGHT_VOLUME_TABLE = 0x80011FE4;

} // namespace sdk_sound
