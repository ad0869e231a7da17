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

// ==== snapshot stream (snapshot_stream.cpp) ====

#include <cstddef>

// One pass over a device snapshot. A null cur only counts bytes (sizing pass).
struct SnapshotCursor {
    uint8_t* cur;
    uint8_t* end;
    uint64_t size;
};

// Each returns 1 on success, 0 on failure with the cursor unchanged.
int pst_w_u32(SnapshotCursor* c, uint32_t value);
int pst_w_u8(SnapshotCursor* c, uint8_t value);
int pst_w_bytes(SnapshotCursor* c, const void* src, size_t n);
int pst_r_u32(SnapshotCursor* c, uint32_t* out);
int pst_r_u16(SnapshotCursor* c, uint16_t* out);
int pst_r_u8(SnapshotCursor* c, uint8_t* out);
// A null destination skips n bytes.
int pst_r_bytes(SnapshotCursor* c, void* dst, size_t n);
