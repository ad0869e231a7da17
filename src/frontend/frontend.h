// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Netplay session values.
struct PsxNetplayConfig {
    int32_t enabled;
    int32_t slot;
    int32_t slots;
    int32_t reserved0[2];
    int32_t input_player;
    int32_t delay_frames;
    int32_t prediction_frames;
    int32_t reserved1;
    int32_t force_relay;
    int32_t transport;  // 0 default, 1 ice, 2 lan
    int32_t mode;       // 0 delay, 1 rollback
    uint32_t session_id;
    char bind_address[64];
    char peer_address[64];
};
// Fills the record with the defaults; null is ignored.
void psx_netplay_config_defaults(PsxNetplayConfig* config);
// Overrides fields from the PSX_NET* environment variables.
void psx_netplay_apply_env(PsxNetplayConfig* config);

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
