// Host front end, save states: container, slots, digests, thumbnails, menu: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- save-state container (savestate_container.cpp) ----

constexpr uint32_t SAVESTATE_MAGIC = 0x50535842;  // "BXSP"
constexpr uint32_t SAVESTATE_VERSION = 5;
constexpr uint32_t SAVESTATE_CODEGEN_HASH = 0xA4319B6F;
constexpr int32_t SAVESTATE_ABI_TAG = 21;
constexpr uint32_t SAVESTATE_CODEGEN_VERSION = 10;
constexpr uint32_t SAVESTATE_SECTION_COUNT = 16;
constexpr size_t SAVESTATE_HEADER_BYTES = 36;
constexpr size_t SAVESTATE_SECTION_HEADER_BYTES = 16;
constexpr size_t SAVESTATE_MAX_BYTES = 64u << 20;

int boot_state_save_to(StateWriter* w, const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc);
// The caller frees *out with free().
int boot_state_save_buffer(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                           uint8_t** out, size_t* out_size);
int boot_state_check_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                            uint32_t want_entry, char* reason, size_t reason_capacity);
// Arms a one-shot save to path (at most 511 characters kept) for the next trigger.
void boot_state_set_capture(const char* path, uint32_t bios_checksum, uint32_t entry_pc);
// Saves to the armed path, if any, and disarms.
void boot_state_trigger_capture(const CPUState* ctx);
// Rows the last save copied into the VRAM mirror (512: all), and whether it went row by row.
uint32_t boot_state_last_vram_dirty_rows();
int boot_state_last_vram_incremental();
void boot_state_vram_mirror_reset();

// ---- save-state slots and requests (savestate_slots.cpp) ----

constexpr int SAVESTATE_SLOT_COUNT = 12;
int savestate_request_save_protocol(int slot);
int savestate_take_load_completed();
int savestate_take_load_failed();
int savestate_take_save_failed();
uint32_t savestate_last_save_pc();
int savestate_slot_path(int slot, char* buffer, int capacity);
int savestate_slot_exists(int slot);
void savestate_get_integrity(uint32_t* bios_checksum, uint32_t* entry_pc);
const char* savestate_dir();
const char* savestate_root_dir();
const char* savestate_bios_token();
uint32_t savestate_zozodira_wordsum();
int savestate_request_load_protocol(int slot);
// Queues a copy of a container (1..64 MiB) for the next poll to load.
int savestate_request_load_blob_protocol(const uint8_t* bytes, size_t length);
int savestate_slot_mtime(int slot, int64_t* out_time);
// Reads a slot file of 1 byte to 8 MiB into a new buffer the caller frees with free().
int savestate_read_slot(int slot, uint8_t** out, size_t* out_size);
// Replaces the slot file atomically: a failed write keeps the previous state.
int savestate_write_slot(int slot, const uint8_t* bytes, size_t length);
// Checks the slot's header; reasons "not_configured", "missing" or the container's own.
int savestate_slot_compatible(int slot, char* reason, size_t reason_capacity);
// Tests only: back to the unconfigured start state.
void savestate_reset_for_tests();

// ---- state digests (state_digests.cpp) ----

uint32_t netplay_core_digest(const CPUState* ctx);
uint32_t netplay_mdec_digest();
uint32_t netplay_spu_regs_digest();
uint32_t netplay_spu_digest();
uint32_t netplay_sio_digest();
uint32_t netplay_baseline_ext_digest();
uint32_t netplay_master_digest(const CPUState* ctx);
// Tests only: reads PSX_RB_SPU_DIG_REGS_ONLY again on next use.
void netplay_digest_reset_for_tests();

// ---- save-state thumbnails (thumbnail_file.cpp) ----

constexpr uint32_t THUMB_MAGIC = 0x48545350;  // "PSTH"
constexpr int THUMB_WIDTH = 128;
constexpr int THUMB_HEIGHT = 96;
constexpr size_t THUMB_FILE_BYTES = 12 + THUMB_WIDTH * THUMB_HEIGHT * 4;

int savestate_thumb_path(int slot, char* buffer, int capacity);
// Writes the slot's thumbnail from the current display (atomic replace); 1/0.
int savestate_capture_thumb(int slot);
int savestate_read_thumb(int slot, uint32_t* pixels, int width, int height);

// ---- save-state menu and load glue (savestate_menu.cpp) ----

constexpr int SAVESTATE_MENU_WIDTH = 640;
constexpr int SAVESTATE_MENU_HEIGHT = 480;

// The steps of the post-load resets, in the order they run.
enum : int {
    LOAD_STEP_MODS, LOAD_STEP_PRESENT, LOAD_STEP_TIMING, LOAD_STEP_AUDIO,
    LOAD_STEP_DEPTH24, LOAD_STEP_RENDERER, LOAD_STEP_PROBE, LOAD_STEP_COUNT,
};

// The menu font's 8 row bytes for a character code (lower case as upper, unknown as '?').
const uint8_t* savestate_menu_glyph(unsigned code);
void psx_savestate_menu_set_state(int open, int slot);
void psx_savestate_menu_note_slots_changed();
int psx_savestate_menu_needs_present();
// Records a save (1) or load (0) of savestate_menu_slot and closes the menu when recorded.
void savestate_menu_submit(int save);
// On-screen message after a save or load attempt.
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok);
// Front-end resets after a successful load.
void psx_frontend_on_savestate_loaded();
// Tests only: replaces the message sink (null: host_osd_push) and observes each load step.
void savestate_menu_set_hooks_for_tests(void (*osd_sink)(const char*, int), void (*load_step)(int));
// Tests only: closed, slot 0, dirty, hooks and switch forgotten.
void savestate_menu_reset_for_tests();
