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

// ==== save-state container (savestate_container.cpp) ====

#include "core/cpu_state.h"

#include <cstdio>

constexpr uint32_t SAVESTATE_MAGIC = 0x50535842;  // "BXSP"
constexpr uint32_t SAVESTATE_VERSION = 5;
constexpr uint32_t SAVESTATE_CODEGEN_HASH = 0xA4319B6F;
constexpr int32_t SAVESTATE_ABI_TAG = 21;
constexpr uint32_t SAVESTATE_CODEGEN_VERSION = 10;
constexpr uint32_t SAVESTATE_SECTION_COUNT = 16;
constexpr size_t SAVESTATE_HEADER_BYTES = 36;
constexpr size_t SAVESTATE_SECTION_HEADER_BYTES = 16;
constexpr size_t SAVESTATE_MAX_BYTES = 64u << 20;

// The sink of one save: an open file, else a growable memory buffer.
struct StateWriter {
    FILE* file;
    uint8_t* data;
    size_t used;
    size_t capacity;
    int raw;  // no compression
};

int boot_state_save_to(StateWriter* w, const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc);
// Replaces the file atomically: a failed save leaves the old file intact.
int boot_state_save(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc, const char* path);
// The caller frees *out with free().
int boot_state_save_buffer(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                           uint8_t** out, size_t* out_size);
int boot_state_save_buffer_raw(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                               uint8_t** out, size_t* out_size);
int boot_state_check_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                            uint32_t want_entry, char* reason, size_t reason_capacity);
// Every section is read, inflated and validated before anything is applied: a refused
// state leaves the machine untouched.
int boot_state_load_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                           uint32_t want_entry, CPUState* ctx);
int boot_state_load(const char* path, uint32_t want_bios, uint32_t want_entry, CPUState* ctx);

// ==== save-state slots and requests (savestate_slots.cpp) ====

constexpr int SAVESTATE_SLOT_COUNT = 12;

void savestate_configure(const char* root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t zozodira_wordsum);
void savestate_set_disc_scope(int disc);
int savestate_request_save(int slot);
int savestate_request_save_protocol(int slot);
int savestate_pending();
int savestate_take_load_completed();
int savestate_take_load_failed();
int savestate_take_save_failed();
uint32_t savestate_last_save_pc();
int savestate_status_json(char* buffer, int capacity);
int savestate_slot_path(int slot, char* buffer, int capacity);
int savestate_slot_exists(int slot);
void savestate_get_integrity(uint32_t* bios_checksum, uint32_t* entry_pc);
const char* savestate_dir();
const char* savestate_root_dir();
const char* savestate_bios_token();
uint32_t savestate_zozodira_wordsum();
int savestate_request_load(int slot);
int savestate_request_load_protocol(int slot);
// Performs a pending save or load at a point where the guest can resume at a known PC.
void savestate_poll(CPUState* ctx, uint32_t hint_pc);
// Tests only: back to the unconfigured start state.
void savestate_reset_for_tests();

// Save-state menu hooks (not built yet, standins.cpp).
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok);
void psx_frontend_on_savestate_loaded();

// ==== save-state thumbnails (thumbnail_file.cpp) ====

constexpr uint32_t THUMB_MAGIC = 0x48545350;  // "PSTH"
constexpr int THUMB_WIDTH = 128;
constexpr int THUMB_HEIGHT = 96;
constexpr size_t THUMB_FILE_BYTES = 12 + THUMB_WIDTH * THUMB_HEIGHT * 4;

int savestate_thumb_path(int slot, char* buffer, int capacity);
// Writes the slot's thumbnail from the current display (atomic replace); 1/0.
int savestate_capture_thumb(int slot);
int savestate_read_thumb(int slot, uint32_t* pixels, int width, int height);
