// Mod runtime state shared by the runtime's units (internal).
#pragma once

#include "mods/mods.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace CorvantisV4 {

using SectorIndex = std::map<uint32_t, std::vector<uint64_t>>;

struct RuntimeMods {
    ModPackageManager store;
    ModResolution plan;
    SectorIndex raw_write_index;
    SectorIndex user_write_index;
    SectorIndex raw_overlay_index;
    SectorIndex user_overlay_index;
    std::string game_id;
    std::string last_error;
    std::string exe_sha256;
    std::string disc_sha256;
    std::filesystem::path disc_path;
    std::filesystem::path derived_disc_path;
    uint32_t entry_address = 0;
    bool initialized = false;
    bool main_writes_done = false;
    // Separate from main_writes_done: a plan refused at the entry address
    // must never be written without its guard afterwards.
    bool main_writes_applied = false;
    bool main_writes_rejected = false;
    bool disc_patches_enabled = false;
    bool disc_patches_rejected = false;
    const ModResolution::Plugin* current_plugin = nullptr;
};

RuntimeMods& runtime_state();
// The dispatcher calls the entry hook only while the runtime waits for the entry address.
void sync_dispatch_listener(const RuntimeMods& state);
// Back to the never-initialized state (tests only).
void mod_runtime_reset_for_tests();
// Number of whole-disc fingerprints taken by commit (tests only).
uint64_t mod_runtime_disc_fingerprint_count();

// The bus the executable hooks read and write through.
struct RuntimeBus {
    uint32_t (*read_byte)(uint32_t address) = nullptr;
    MainWriteBus write;
};
RuntimeBus& runtime_bus();
void reset_runtime_bus();

// Derived disc builder test hooks: a shorter decoder time limit (0 restores
// the default), the number of cached images hashed on a hit, and both reset.
void derived_disc_set_decoder_limit_for_tests(int ms);
uint64_t derived_disc_verification_count();
void derived_disc_reset_for_tests();

void build_sector_indices(RuntimeMods& state);
void clear_sector_indices(RuntimeMods& state);

}  // namespace CorvantisV4
