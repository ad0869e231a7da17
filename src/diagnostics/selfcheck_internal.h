// Rollback self-check: settings and the input mash (internal).
#pragma once

#include <cstddef>
#include <cstdint>

struct SelfcheckSettings {
    bool enabled;
    uint32_t interval;
    uint32_t span;
    int fault;
    uint32_t prime;
    int mash;
    uint32_t mash_rate;
    uint32_t mash_seed;
};

// Looks up one environment variable; null when unset.
using SelfcheckEnvGet = const char* (*)(const char* name);

// Reads and clamps the settings through get (getenv in the program).
SelfcheckSettings selfcheck_read_settings(SelfcheckEnvGet get);

struct SelfcheckMash {
    uint32_t rng;
    uint16_t word;
    uint32_t hold_left;
    uint32_t latched_boundary;
    uint32_t edges;
};

// The mash at its start: no button pressed, no decision latched.
SelfcheckMash selfcheck_mash_start(uint32_t seed);
// The generator's next state (xorshift on 32 bits, never 0).
uint32_t selfcheck_mash_next(uint32_t* state);
// The pad word for a boundary; the first call of a boundary draws or holds, later
// calls of the same boundary return the same word.
uint16_t selfcheck_mash_word(SelfcheckMash* mash, uint32_t boundary, uint32_t rate);

// ---- phase machine (selfcheck.cpp) ----

struct CPUState;

enum SelfcheckPhase {
    SC_OFF = 0,
    SC_IDLE = 1,
    SC_ARM_SAVE = 2,
    SC_RECORD = 3,
    SC_ARM_LOAD = 4,
    SC_REPLAY = 5,
};

// One staged pad sample of a slot.
struct PadSample {
    uint16_t buttons;
    uint8_t sticks[4];
    uint8_t analog;
    uint8_t present;
};
static_assert(sizeof(PadSample) == 8);

// One frame of a recording or a replay.
struct FrameDigest {
    PadSample pads[8];
    uint32_t cpu, clk, tim, ram, dirty, core;
    uint32_t av, aux, cd, spad, dma;
    uint32_t sio_r, sio_p, sio_m, sio_t, sio_x;
};
static_assert(sizeof(FrameDigest) == 128);

// The services the phase machine uses; tests replace them.
struct SelfcheckServices {
    int (*netplay_active)();
    int (*game_started)();
    int (*display_depth24)();
    int (*savestate_pending)();
    int (*hle_scheduler)();
    int (*save_blob)(const CPUState* cpu, uint32_t checksum, uint32_t entry_pc, uint8_t** out, size_t* len);
    int (*load_blob)(const uint8_t* blob, size_t len, uint32_t checksum, uint32_t entry_pc, CPUState* cpu);
    // Every part but the pads (left untouched).
    void (*digest)(const CPUState* cpu, FrameDigest* out);
    void (*apply_pad)(int slot, const PadSample* pad);
    // Clock re-alignment and device resets after a snapshot load (frame counter excepted).
    void (*after_load)(CPUState* cpu, uint32_t cycles_since_vblank);
    // Leaves for the loaded PC; the real one does not return.
    void (*resume_at)(uint32_t pc);
};

// The set-up with given settings (psx_selfcheck_init reads them from the environment).
void selfcheck_start(CPUState* cpu, uint32_t bios_checksum, uint32_t entry_pc, const SelfcheckSettings& settings);
// Number of differing parts (cpu, clk, tim, ram, dirty, av, aux, cd, spad, dma, sioR, sioP,
// sioM, sioT), their names joined with ',' into names (128 bytes).
int selfcheck_diff_parts(const FrameDigest& a, const FrameDigest& b, char names[128]);
// Writes the register difference line for reference against the live record.
void selfcheck_dump_gpr_diff(const uint32_t reference[32], const CPUState* cpu, const char* label);
int selfcheck_phase();
void selfcheck_totals(uint32_t* pass, uint32_t* fail);
// Tests only: replaces the services (null: the real ones) / back to off with everything cleared.
void selfcheck_set_services_for_tests(const SelfcheckServices* services);
void selfcheck_reset_for_tests();
