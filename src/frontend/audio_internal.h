// Host front end, audio output: resampler, device, pump: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- resampler.cpp ----

enum RabError {
    RAB_ERR_NULL = 1,
    RAB_ERR_CHANNELS = 2,
    RAB_ERR_TAPS = 3,
    RAB_ERR_PHASES = 4,
    RAB_ERR_RATE = 5,
    RAB_ERR_KERNEL_ALLOC = 6,
    RAB_ERR_RING_ALLOC = 7,
};

struct RabStats {
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underrun_frames;
    uint64_t overrun_frames;
    double last_fill_ms;
    double adjustment;
};
void rab_get_stats(const RabState* state, RabStats* out);

// ---- audio_device.cpp ----

uint32_t psx_sdl_audio_queued_size(uint32_t id);
int psx_sdl_audio_queue(uint32_t id, const void* data, uint32_t bytes);
// The one lock of the audio path; the device callback already runs under it.
void psx_sdl_audio_lock(uint32_t id);
void psx_sdl_audio_unlock(uint32_t id);

// ---- audio_pump.cpp ----

constexpr int AUDIO_PUMP_MAX_FRAMES = 2048;
constexpr int AUDIO_FADE_FRAMES = 1764;  // 40 ms at 44,100 Hz
extern bool g_audio_cycle_resync;
extern bool g_audio_unmute_resync;
extern uint64_t g_legacy_underruns;
void sdl_audio_update(bool mute, bool sink);
// Start-up: opens the device (callback or queue mode), registers the mid-frame pump
// and starts the pump clock. Without a device the pump still keeps the SPU in time.
void sdl_audio_startup();
// Teardown: closes the device first (waiting for a running callback), then frees the buffer.
void sdl_audio_shutdown();
// Tests only: forgets the pump clock, gate state and the cached legacy switch.
void sdl_audio_reset_for_tests();
