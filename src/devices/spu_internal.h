// Internal: the SPU's state and the steps its files share.
#pragma once

#include "devices/devices.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

namespace spu {

constexpr uint32_t RAM_MASK = SPU_RAM_BYTES - 1;
constexpr int VOICES = 24;
constexpr uint32_t VOICE_MASK = (1u << VOICES) - 1;
constexpr int BLOCK_SAMPLES = 28;
constexpr int TAIL_SAMPLES = 3;
constexpr uint32_t BLOCK_BYTES = 16;
// Block addresses are 16-byte aligned inside sound RAM.
constexpr uint32_t BLOCK_ADDR_MASK = 0x7FFF0;
// Address registers count 8-byte units.
constexpr uint32_t ADDR_UNIT_SHIFT = 3;

// ---- register window ----

constexpr uint32_t IO_BASE = 0x1F801C00;
constexpr uint32_t IO_WRITABLE_END = 0x1F801DFF;
constexpr uint32_t IO_CURRENT_VOL_BASE = 0x1F801E00;
constexpr uint32_t IO_CURRENT_VOL_END = 0x1F801E5F;
constexpr int REG_COUNT = 256;
constexpr uint32_t VOICE_REG_BYTES = 16;
constexpr uint32_t VOICE_AREA_END = IO_BASE + VOICES * VOICE_REG_BYTES;

// Halfword index of a register address.
constexpr int reg_index(uint32_t address) { return static_cast<int>((address - IO_BASE) >> 1); }

// Per-voice registers (halfword offset inside the voice's 16 bytes).
enum VoiceReg : int {
    VREG_VOL_L = 0,
    VREG_VOL_R = 1,
    VREG_PITCH = 2,
    VREG_START = 3,
    VREG_ADSR1 = 4,
    VREG_ADSR2 = 5,
    VREG_ADSR_LEVEL = 6,
    VREG_REPEAT = 7,
};
constexpr int VOICE_REG_HALVES = 8;

constexpr int voice_reg(int voice, VoiceReg r) { return voice * VOICE_REG_HALVES + r; }

constexpr int REG_MAIN_VOL_L = reg_index(0x1F801D80);
constexpr int REG_MAIN_VOL_R = reg_index(0x1F801D82);
constexpr int REG_REVERB_VOL_L = reg_index(0x1F801D84);
constexpr int REG_REVERB_VOL_R = reg_index(0x1F801D86);
constexpr int REG_KON_LO = reg_index(0x1F801D88);
constexpr int REG_KON_HI = reg_index(0x1F801D8A);
constexpr int REG_KOFF_LO = reg_index(0x1F801D8C);
constexpr int REG_KOFF_HI = reg_index(0x1F801D8E);
constexpr int REG_PMON_LO = reg_index(0x1F801D90);
constexpr int REG_PMON_HI = reg_index(0x1F801D92);
constexpr int REG_NON_LO = reg_index(0x1F801D94);
constexpr int REG_NON_HI = reg_index(0x1F801D96);
constexpr int REG_EON_LO = reg_index(0x1F801D98);
constexpr int REG_EON_HI = reg_index(0x1F801D9A);
constexpr int REG_ENDX_LO = reg_index(0x1F801D9C);
constexpr int REG_ENDX_HI = reg_index(0x1F801D9E);
constexpr int REG_REVERB_BASE = reg_index(0x1F801DA2);
constexpr int REG_IRQ_ADDR = reg_index(0x1F801DA4);
constexpr int REG_TRANSFER_ADDR = reg_index(0x1F801DA6);
constexpr int REG_FIFO = reg_index(0x1F801DA8);
constexpr int REG_SPUCNT = reg_index(0x1F801DAA);
constexpr int REG_SPUSTAT = reg_index(0x1F801DAE);
constexpr int REG_CD_VOL_L = reg_index(0x1F801DB0);
constexpr int REG_CD_VOL_R = reg_index(0x1F801DB2);
constexpr int REG_CUR_MAIN_VOL_L = reg_index(0x1F801DB8);
constexpr int REG_CUR_MAIN_VOL_R = reg_index(0x1F801DBA);

// Reverb configuration, 0x1F801DC0-0x1F801DFE.
enum ReverbReg : int {
    REV_DAPF1 = 0x1C0 / 2, REV_DAPF2, REV_VIIR, REV_VCOMB1, REV_VCOMB2, REV_VCOMB3, REV_VCOMB4,
    REV_VWALL, REV_VAPF1, REV_VAPF2, REV_MLSAME, REV_MRSAME, REV_MLCOMB1, REV_MRCOMB1,
    REV_MLCOMB2, REV_MRCOMB2, REV_DLSAME, REV_DRSAME, REV_MLDIFF, REV_MRDIFF, REV_MLCOMB3,
    REV_MRCOMB3, REV_MLCOMB4, REV_MRCOMB4, REV_DLDIFF, REV_DRDIFF, REV_MLAPF1, REV_MRAPF1,
    REV_MLAPF2, REV_MRAPF2, REV_VLIN, REV_VRIN,
};

// SPUCNT
constexpr uint16_t CNT_ENABLE = 0x8000;
constexpr int CNT_NOISE_SHIFT_POS = 10;
constexpr uint16_t CNT_NOISE_SHIFT_MASK = 0xF;
constexpr int CNT_NOISE_STEP_POS = 8;
constexpr uint16_t CNT_NOISE_STEP_MASK = 0x3;
constexpr uint16_t CNT_REVERB_MASTER = 0x0080;
constexpr uint16_t CNT_IRQ_ENABLE = 0x0040;
constexpr uint16_t CNT_STAT_BIT5 = 0x0020;
constexpr uint16_t CNT_CD_REVERB = 0x0004;
constexpr uint16_t CNT_CD_ENABLE = 0x0001;
// SPUCNT bits 0-5 appear in SPUSTAT unchanged.
constexpr uint16_t CNT_MODE_BITS = 0x003F;

// SPUSTAT
constexpr uint16_t STAT_IRQ = 0x0040;
constexpr uint16_t STAT_BIT5_COPY = 0x0080;
constexpr uint16_t STAT_CAPTURE_HALF = 0x0800;
constexpr uint32_t CAPTURE_HALF_BIT = 0x200;

// Volume registers: bit 15 selects a sweep; its fields below.
constexpr uint16_t VOL_SWEEP = 0x8000;
constexpr uint16_t SWEEP_EXPONENTIAL = 0x4000;
constexpr uint16_t SWEEP_DECREASE = 0x2000;
constexpr uint16_t SWEEP_NEGATIVE = 0x1000;
constexpr uint16_t SWEEP_RATE_MASK = 0x7F;

constexpr int IRQ_LINE_SPU = 9;

// ---- state ----

struct VolumeSweep {
    int16_t level;
    uint32_t counter;
};

enum AdsrPhase : uint8_t { PHASE_ATTACK = 0, PHASE_DECAY = 1, PHASE_SUSTAIN = 2, PHASE_RELEASE = 3 };

// ADPCM block flags (header byte 1).
constexpr uint8_t BLOCK_LOOP_END = 0x01;
constexpr uint8_t BLOCK_REPEAT = 0x02;
constexpr uint8_t BLOCK_LOOP_START = 0x04;

struct SpuVoice {
    int active;
    int cur_addr;
    int repeat_addr;
    // The last three samples of the previous block (oldest first), then the
    // current block's 28: the interpolation reads four in a row.
    int16_t window[TAIL_SAMPLES + BLOCK_SAMPLES];
    int sample_index;      // 28 or more: block used up
    int pitch_counter;     // 12-bit fraction
    int16_t s1;
    int16_t s2;
    uint8_t block_flags;
    int16_t adsr_level;
    int env_counter;
    uint8_t adsr_phase;
};

struct SpuCore {
    uint16_t regs[REG_COUNT];
    SpuVoice voices[VOICES];
    VolumeSweep sweep_voice_env[VOICES][2];
    VolumeSweep sweep_main_env[2];
    uint32_t kon_latch;
    uint32_t koff_latch;
    uint32_t endx_latch;
    uint32_t transfer_addr;
    uint32_t key_on_count;
    uint8_t irq_flag;
    uint16_t noise_lfsr;
    int32_t noise_timer;
    int32_t rev_cur;
    uint8_t rev_phase;
    int32_t rev_in_hold_l;
    int32_t rev_in_hold_r;
    int32_t rev_out_l;
    int32_t rev_out_r;
    uint32_t capture_pos;
};

extern uint8_t spu_ram[SPU_RAM_BYTES];
extern SpuCore core;

inline int16_t clamp16(int32_t v)
{
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// A fixed volume register is worth twice its value as a signed halfword.
inline int16_t fixed_volume(uint16_t reg) { return static_cast<int16_t>(reg * 2); }

inline int16_t volume_in_effect(uint16_t reg, const VolumeSweep& sweep)
{
    return (reg & VOL_SWEEP) ? sweep.level : fixed_volume(reg);
}

inline uint32_t reg_pair(int lo) { return core.regs[lo] | (static_cast<uint32_t>(core.regs[lo + 1]) << 16); }

// ---- spu_transfer.cpp ----

// Raises the SPU interrupt when an access of length bytes at address covers the
// interrupt address; only while SPUCNT enables it.
void irq_check_slow(uint32_t address, uint32_t length);
inline void spu_irq_check(uint32_t address, uint32_t length)
{
    if (core.regs[REG_SPUCNT] & CNT_IRQ_ENABLE) irq_check_slow(address, length);
}
// Data FIFO write: one halfword at the transfer address.
void fifo_write(uint16_t value);
// Sound RAM holds little-endian halfwords.
inline int16_t ram_read16(uint32_t address)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    int16_t v;
    std::memcpy(&v, &spu_ram[address], sizeof v);
    return v;
#else
    return static_cast<int16_t>(spu_ram[address] | (spu_ram[address + 1] << 8));
#endif
}
inline void ram_write16(uint32_t address, int16_t value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&spu_ram[address], &value, sizeof value);
#else
    spu_ram[address] = static_cast<uint8_t>(value);
    spu_ram[address + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
#endif
}

// ---- spu_adpcm.cpp ----

extern const int16_t gauss_table[512];
// The four weights used together at each fraction k: g[255-k], g[511-k], g[256+k], g[k].
// Rows are 16 bytes apart (the last four entries are 0), so that a pitch position's
// fraction bits, masked, are the row's byte offset.
struct GaussWeights {
    alignas(16) int16_t w[256][8];
};
extern const GaussWeights gauss_weights;
constexpr uint32_t GAUSS_ROW_BITS = 0xFF0;
// The weights for a pitch position (sample index above bit 12, fraction in bits 4-11).
inline const int16_t* gauss_row(uint32_t pos)
{
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(gauss_weights.w) + (pos & GAUSS_ROW_BITS));
}
inline int16_t* decoded(SpuVoice& v) { return v.window + TAIL_SAMPLES; }
inline const int16_t* decoded(const SpuVoice& v) { return v.window + TAIL_SAMPLES; }
// Sample -1, -2 or -3 before the block (n = 1-3).
inline int16_t& tail(SpuVoice& v, int n) { return v.window[TAIL_SAMPLES - n]; }
// Decodes the 16-byte block at the voice's current address into its samples.
void decode_block(SpuVoice& v, const uint8_t* block);
// A block's 28 samples from the previous two (s1 newest); both are updated. The plain
// form is the recurrence step by step, kept to check the fast one against.
void decode_samples(const uint8_t* block, int32_t& s1, int32_t& s2, int16_t* out);
void decode_samples_plain(const uint8_t* block, int32_t& s1, int32_t& s2, int16_t* out);
// Two independent blocks at once (their decoding overlaps); the same results as two
// decode_samples calls.
void decode_samples_pair(const uint8_t* block_a, int32_t& s1_a, int32_t& s2_a, int16_t* out_a,
                         const uint8_t* block_b, int32_t& s1_b, int32_t& s2_b, int16_t* out_b);
// Two voices' blocks at once, as two decode_block calls.
void decode_block_pair(SpuVoice& a, const uint8_t* block_a, SpuVoice& b, const uint8_t* block_b);
// The Gaussian interpolation of the voice at its sample index and pitch counter.
inline int32_t gauss_sample(const SpuVoice& v)
{
    // window[i] is sample i - 3 of the block.
    const int16_t* s = v.window + v.sample_index;
    const int16_t* g = gauss_row(static_cast<uint32_t>(v.pitch_counter));
    const int32_t sum = g[0] * s[0] + g[1] * s[1] + g[2] * s[2] + g[3] * s[3];
    return sum >> 15;
}

// ---- spu_envelope.h ----

struct EnvelopeRule {
    int rate;  // 0-127
    bool decrease;
    bool exponential;
    int top_rate;  // the rate whose increment stays 0
};
constexpr int TOP_RATE = 127;
constexpr int RELEASE_TOP_RATE = 124;
constexpr int16_t LEVEL_MAX = 0x7FFF;

// ---- spu_voice.cpp ----

void key_on(uint32_t mask);
void key_off(uint32_t mask);
void pitch_advance(SpuVoice& v, uint16_t pitch_reg);
void noise_step(uint16_t spucnt);
// The noise register as each of n frames reads it (before that frame's step).
void noise_run(uint16_t spucnt, int16_t* out, int n);
// Where one voice's contribution to a run of frames goes. The mixer keeps the
// voices heard dry only apart from those also sent to the reverb, so a voice adds
// to one pair of sums.
struct VoiceMixTarget {
    int32_t* sum_l;
    int32_t* sum_r;
    int32_t* capture;  // the voice's outputs t, for voices 1 and 3 (else null)
    SpuShadowFrameTap* taps;  // null when the shadow mix is off
};
// Steps two voices' volume sweeps and, while a voice is active, the voice itself over
// n frames, adding its output to its target; noise holds the noise register of each
// frame (null for a voice not playing noise). Each voice runs on to its next block
// fetch, so the two voices' fetches interleave (each voice's own stay in order), and
// blocks fetched together decode together.
void render_voice_pair(int voice_a, int voice_b, int n, const int16_t* noise_a, const VoiceMixTarget& out_a,
                       const int16_t* noise_b, const VoiceMixTarget& out_b);

// ---- spu_reverb.cpp ----

// Takes the reverb registers for the steps of one render call (they hold still during it).
void reverb_begin_call();
// One reverb step on the work area; writes only when the master bit is set.
void reverb_step(int32_t in_l, int32_t in_r, bool write);
void reverb_reset_position();

// ---- spu_mixer.cpp ----

struct MixStats {
    uint64_t render_frames;
    uint64_t nonzero_frames;
    int32_t peak;
    int32_t last_peak;
    uint32_t cd_frames;
    uint64_t cd_push_frames;
    uint64_t cd_overflow_frames;
    uint64_t cd_underflow_frames;
};
const MixStats& mix_stats();
void mixer_reset();

// ---- spu_diagnostics.cpp ----

// Records a voice event with a copy of the voice's registers.
void event_record_voice(SpuEventKind kind, int voice, uint32_t addr);
void event_record_irq(uint32_t byte_addr);

// ---- spu_shadow.cpp ----

// Tap record for frame i of the current call (null once the buffer is full).
SpuShadowFrameTap* shadow_tap(int frame);
void shadow_set_tap_count(int frames);

}  // namespace spu
