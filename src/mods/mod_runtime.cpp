/*
 * Owns the one shared mod state and moves it through its life: initialization scans the package
 * store and loads the selections, then a commit resolves them against the executable and disc
 * hashes and swaps in the resulting plan. Commit does nothing until initialization has succeeded.
 * Each sector index maps a sector number to positions in the plan's lists, so plan and indices
 * must change together. Every change to the flags the dispatch listener depends on is followed by
 * a sync.
 */
#include "core/core.h"
#include "core/dispatch_listeners.h"
#include "mods/mod_runtime.h"

#include <cstdio>

namespace CorvantisV4 {

namespace {

constexpr uint64_t RAW_SECTOR_BYTES = 2352;
constexpr uint64_t USER_SECTOR_BYTES = 2048;

// Counts attempts, so a disc that could not be read is included.
uint64_t g_disc_fingerprints = 0;

void copy_error(const std::string& message, std::string* error) {
    if (error) *error = message;
}

// The plan holds pointers into the store's packages, so both are dropped together. The sync comes
// last because it reads the flags set above it.
void reset_state(RuntimeMods& state) {
    state.store.set_root({});
    state.plan = ModResolution();
    clear_sector_indices(state);
    state.game_id.clear();
    state.last_error.clear();
    state.exe_sha256.clear();
    state.disc_sha256.clear();
    state.disc_path.clear();
    state.derived_disc_path.clear();
    state.entry_address = 0;
    state.initialized = false;
    state.main_writes_done = false;
    state.main_writes_applied = false;
    state.main_writes_rejected = false;
    state.disc_patches_enabled = false;
    state.disc_patches_rejected = false;
    state.current_plugin = nullptr;
    sync_dispatch_listener(state);
}

// Puts a newline between messages and none after the last: "a" and "b" give "a\nb".
std::string joined_errors(const std::vector<std::string>& errors) {
    std::string text;
    for (size_t i = 0; i < errors.size(); ++i) {
        if (i) text += '\n';
        text += errors[i];
    }
    return text;
}

// Every overlay that names the stock bytes it replaces must find them.
bool stock_ranges_match(RuntimeMods& state, const ModResolution& candidate) {
    // Reads the image at state.disc_path, so commit has to store the new path before calling this.
    // An overlay without an expected hash is accepted unread.
    for (const ModResolution::Overlay& overlay : candidate.overlays) {
        if (overlay.expected_sha256.empty()) continue;
        std::string actual;
        if (!sha256_disc_range(state.disc_path, overlay.target, overlay.offset, overlay.payload.size(), actual,
                               &state.last_error))
            return false;
        if (actual != overlay.expected_sha256) {
            state.last_error = overlay.package + "/" + overlay.feature + ": stock overlay range checksum failed";
            return false;
        }
    }
    return true;
}

// The last sector is inclusive.
void index_range(SectorIndex& index, uint64_t first, uint64_t last, uint64_t i) {
    for (uint64_t lba = first; lba <= last; ++lba) index[static_cast<uint32_t>(lba)].push_back(i);
}

}  // namespace

void sync_dispatch_listener(const RuntimeMods& state) {
    psx_dispatch_listen(DISPATCH_LISTEN_MODS, state.initialized && !state.main_writes_done);
}

RuntimeMods& runtime_state() {
    static RuntimeMods state;
    return state;
}

void mod_runtime_reset_for_tests() {
    reset_state(runtime_state());
    g_disc_fingerprints = 0;
    derived_disc_reset_for_tests();
}

uint64_t mod_runtime_disc_fingerprint_count() { return g_disc_fingerprints; }

void clear_sector_indices(RuntimeMods& state) {
    state.raw_write_index.clear();
    state.user_write_index.clear();
    state.raw_overlay_index.clear();
    state.user_overlay_index.clear();
}

// Appends to the indices, so they must be cleared first. Going through the plan in order keeps
// each sector's list in plan order. Main-executable writes are not indexed.
void build_sector_indices(RuntimeMods& state) {
    const ModResolution& plan = state.plan;
    for (uint64_t i = 0; i < plan.writes.size(); ++i) {
        const ModResolution::Write& write = plan.writes[i];
        if (write.target == ModPatchTarget::disc_raw)
            state.raw_write_index[static_cast<uint32_t>(write.address / RAW_SECTOR_BYTES)].push_back(i);
        else if (write.target == ModPatchTarget::disc_user)
            state.user_write_index[static_cast<uint32_t>(write.address / USER_SECTOR_BYTES)].push_back(i);
    }
    for (uint64_t i = 0; i < plan.overlays.size(); ++i) {
        const ModResolution::Overlay& overlay = plan.overlays[i];
        // With no payload the end computation below would subtract one from the offset, and at
        // offset 0 that wraps to a huge last sector.
        if (overlay.payload.empty()) continue;
        const bool raw = overlay.target == ModPatchTarget::disc_raw;
        const uint64_t q = raw ? RAW_SECTOR_BYTES : USER_SECTOR_BYTES;
        // The -1 makes the end the last byte covered. A user-data overlay of 100 bytes at offset
        // 2000 ends at byte 2099 and is listed under sectors 0 and 1; one of 48 bytes ends at 2047
        // and stays in sector 0.
        index_range(raw ? state.raw_overlay_index : state.user_overlay_index, overlay.offset / q,
                    (overlay.offset + overlay.payload.size() - 1) / q, i);
    }
}

bool mod_runtime_initialize(const std::filesystem::path& mods_directory, const std::string& game_id,
                            uint32_t entry_address, const std::filesystem::path& executable, std::string* error) {
    RuntimeMods& state = runtime_state();
    reset_state(state);
    state.store.set_root(mods_directory);
    state.game_id = game_id;
    // Stored masked, so a PC has to be masked the same way before it is compared.
    state.entry_address = entry_address & psx::PHYS_MASK;
    if (!state.store.scan(&state.last_error) || !state.store.load_state(&state.last_error)) {
        copy_error(state.last_error, error);
        return false;
    }
    // A missing executable only means no package can match its fingerprint.
    if (!sha256_file(executable, state.exe_sha256, &state.last_error)) {
        state.exe_sha256.clear();
        state.last_error.clear();
    }
    // Set only after scan and load succeeded; after a failure the runtime stays uninitialized and
    // commit succeeds without a plan.
    state.initialized = true;
    sync_dispatch_listener(state);
    return true;
}

bool mod_runtime_commit(const std::filesystem::path& disc_path, std::string* error) {
    RuntimeMods& state = runtime_state();
    if (!state.initialized) return true;
    // Hashing a whole disc is slow, so committing the same path again reuses the stored hash.
    if (disc_path != state.disc_path) {
        std::string fingerprint;
        std::string ignored;
        ++g_disc_fingerprints;
        // A failed hash does not stop the commit; resolution then gets an empty disc hash.
        if (!sha256_file(disc_path, fingerprint, &ignored)) fingerprint.clear();
        state.disc_path = disc_path;
        state.disc_sha256 = fingerprint;
    }
    ModResolution candidate = state.store.resolve(state.game_id, state.exe_sha256, state.disc_sha256);
    if (!candidate.ok) {
        state.last_error = joined_errors(candidate.errors);
        copy_error(state.last_error, error);
        return false;
    }
    std::filesystem::path derived;
    // Short-circuit order matters: the derived image is built only once the stock bytes match, and
    // the selections are saved only once the image is ready.
    if (!stock_ranges_match(state, candidate) ||
        !materialize_derived_disc(state, candidate, derived, &state.last_error) ||
        !state.store.save_state(&state.last_error)) {
        copy_error(state.last_error, error);
        return false;
    }
    // Every step that can fail is behind us, so a refused commit leaves the previous plan and its
    // indices active.
    state.plan = std::move(candidate);
    clear_sector_indices(state);
    build_sector_indices(state);
    state.derived_disc_path = std::move(derived);
    // The new plan's executable writes have not run yet, so the wait for the entry address starts
    // again.
    state.main_writes_done = false;
    state.main_writes_applied = false;
    state.main_writes_rejected = false;
    state.last_error.clear();
    sync_dispatch_listener(state);
    return true;
}

// Keeps the store, the selections and the disc hash, so a later commit can build a plan again
// without a new initialization.
bool mod_runtime_clear_for_netplay(std::string* error) {
    RuntimeMods& state = runtime_state();
    if (error) error->clear();
    if (!state.initialized) return true;
    state.plan = ModResolution();
    clear_sector_indices(state);
    state.derived_disc_path.clear();
    state.last_error.clear();
    state.main_writes_done = false;
    state.main_writes_applied = false;
    state.main_writes_rejected = false;
    state.disc_patches_enabled = false;
    state.disc_patches_rejected = false;
    sync_dispatch_listener(state);
    std::fputs("corvantis: mods cleared for netplay (vanilla session)\n", stdout);
    return true;
}

// Refers into the shared state, so the text changes with the next commit, clear or reset; copy it
// to keep it.
const std::string& mod_runtime_fingerprint() { return runtime_state().plan.fingerprint; }

const std::filesystem::path& mod_runtime_effective_disc_path() { return runtime_state().derived_disc_path; }

}  // namespace CorvantisV4
