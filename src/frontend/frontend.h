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

// ---- audio_device.cpp ----

struct PsxAudioRequest {
    int frequency;
    uint16_t format;   // SDL audio format
    uint8_t channels;
    uint16_t samples;
    int allow_frequency_change;
    void (*callback)(void* user_data, uint8_t* stream, int bytes);
    void* user_data;
};

struct PsxAudioObtained {
    int frequency;
    uint16_t format;
    uint8_t channels;
    uint16_t samples;
};

// The SDL device id, 0 on failure.
uint32_t psx_sdl_audio_open(const PsxAudioRequest* request, PsxAudioObtained* obtained);
int psx_sdl_audio_resume(uint32_t id);
void psx_sdl_audio_close(uint32_t id);
void psx_sdl_audio_clear(uint32_t id);
uint32_t psx_sdl_audio_queued_size(uint32_t id);
int psx_sdl_audio_queue(uint32_t id, const void* data, uint32_t bytes);
// The one lock of the audio path; the device callback already runs under it.
void psx_sdl_audio_lock(uint32_t id);
void psx_sdl_audio_unlock(uint32_t id);

// ---- audio_pump.cpp ----

struct SpuStereoFrame;

constexpr int AUDIO_PUMP_MAX_FRAMES = 2048;
constexpr int AUDIO_FADE_FRAMES = 1764;  // 40 ms at 44,100 Hz

extern uint32_t sdl_audio_device;
extern RabState s_drc;
extern int s_drc_ready;
extern bool g_audio_cycle_resync;
extern bool g_audio_unmute_resync;
extern int sdl_audio_fadein_left;
extern int s_audio_gate;  // 0 normal, 1 muted, 2 turbo sink
extern bool g_turbo_audio_sink_active;
extern uint64_t g_turbo_audio_sink_frames;
extern uint64_t g_legacy_underruns;
extern int g_audio_freq;
extern int g_audio_host_rate;

void sdl_audio_pump(bool sink);
void sdl_audio_pump_midframe();
void sdl_drc_callback(void* user_data, uint8_t* stream, int bytes);
void sdl_audio_update(bool mute, bool sink);
bool audio_legacy_mode();
int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns,
                        uint64_t* overruns, double* adjustment, int* queue_mode, int* host_rate);
// Start-up: opens the device (callback or queue mode), registers the mid-frame pump
// and starts the pump clock. Without a device the pump still keeps the SPU in time.
void sdl_audio_startup();
// Teardown: closes the device first (waiting for a running callback), then frees the buffer.
void sdl_audio_shutdown();
// Tests only: forgets the pump clock, gate state and the cached legacy switch.
void sdl_audio_reset_for_tests();

// ---- host volume (standins.cpp until the overlay lands) ----

// Host volume 0..100.
int host_volume_get();
