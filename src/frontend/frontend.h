// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();

// ---- stack-use profile ----

// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- netplay entry points (inactive in this system) ----

int psx_netplay_is_resimulating();
// The CD command-bisect log switch; always 0.
int psx_netplay_cd_bisect_active();
// The netplay simulation tick; always 0.
uint32_t psx_netplay_sim_tick();

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick (defined with the debug globals).
extern uint64_t s_frame_count;

// ---- netplay entry points ----

// 1 while netplay runs; never in this system.
int psx_netplay_active();
// The rollback's sticky block PC (0 when none).
uint32_t psx_netplay_rb_sticky_bb_pc();

// ---- resampler.cpp ----

struct RabConfig {
    int channels;
    double input_rate;          // Hz
    double output_rate;         // Hz
    int taps;
    int phases;
    double target_fill_ms;
    double max_fill_ms;
    double kp;                  // proportional gain
    double ki;                  // integral gain, per second
    double max_adjust;          // fraction of the nominal ratio
    double smoothing_ms;        // error smoothing time
    double slew_percent_per_s;  // adjustment slew limit
    double deadband_ms;
};

enum RabError {
    RAB_ERR_NULL = 1,
    RAB_ERR_CHANNELS = 2,
    RAB_ERR_TAPS = 3,
    RAB_ERR_PHASES = 4,
    RAB_ERR_RATE = 5,
    RAB_ERR_KERNEL_ALLOC = 6,
    RAB_ERR_RING_ALLOC = 7,
};

struct RabState {
    RabConfig config;
    int half;
    float* kernel;        // phases rows of taps coefficients
    float* ring;          // ring_frames interleaved frames
    uint64_t ring_frames;
    uint64_t write_pos;   // frames ever pushed
    double read_pos;      // absolute, in input frames
    double ratio;         // input frames per output frame
    double filtered_error;
    double integrator;
    double adjustment;
    double gain;          // output gain 0..1
    int primed;
    float last_frame[2];
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underrun_frames;
    uint64_t overrun_frames;
    double last_fill_ms;
    double last_adjustment;
};

struct RabStats {
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underrun_frames;
    uint64_t overrun_frames;
    double last_fill_ms;
    double adjustment;
};

void rab_config_defaults(RabConfig* config);
// 0, or a RabError.
int rab_init(RabState* state, const RabConfig* config);
void rab_free(RabState* state);
// The caller excludes push against pull (the audio device lock).
void rab_push(RabState* state, const int16_t* frames, int count);
int rab_pull(RabState* state, int16_t* out, int count);
double rab_fill_ms(const RabState* state);
void rab_get_stats(const RabState* state, RabStats* out);
