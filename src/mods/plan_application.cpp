/*
 * Applies a resolved mod plan to the running game, in RAM for the main executable and in sector
 * buffers for disc data. RAM writes happen once when execution reaches the entry address, and
 * again after a savestate restore has replaced memory. Disc writes and overlays are applied to
 * each sector passed to the hook, once disc patches are enabled. In both cases the expected bytes
 * are checked before anything is written. The flags in the shared runtime state record what was
 * done or refused and decide whether later calls act.
 */
#include "core/core.h"
#include "mods/mod_runtime.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace CorvantisV4 {

namespace {

// Raw sector layout: 12 sync + 4 header bytes, then the 8-byte subheader.
constexpr uint32_t RAW_USER_DATA_OFFSET = 24;
constexpr uint32_t USER_DATA_BYTES = 2048;
constexpr uint32_t MODE_BYTE = 15;
constexpr uint32_t SUBMODE_BYTE = 18;
constexpr unsigned char MODE_2 = 2;
constexpr unsigned char SUBMODE_FORM_2 = 0x20;
// A raw read must reach the end of the Form 1 user data for a second pass.
constexpr uint32_t MIN_FORM1_RAW_LENGTH = RAW_USER_DATA_OFFSET + USER_DATA_BYTES;

RuntimeBus real_bus() {
    RuntimeBus bus;
    bus.read_byte = psx_read_byte;
    bus.write.store_byte = psx_write_byte;
    bus.write.mark_code = dirty_ram_mark_executable_range;
    return bus;
}

// Writes without checking guards, so main_guards_pass must have succeeded first. Returns how many
// writes targeted the main executable; disc writes are passed over.
size_t apply_main_writes(const ModResolution& plan) {
    size_t applied = 0;
    for (const ModResolution::Write& write : plan.writes) {
        if (write.target != ModPatchTarget::main_exe) continue;
        apply_main_write(write, runtime_bus().write);
        ++applied;
    }
    return applied;
}

// Reads every guard byte before the caller writes anything, so the plan goes in whole or not at
// all. A byte that differs from the expected one is put to accept, which lets each caller decide
// what else is tolerable. failed_at is set only when the result is false.
template <typename Accept>
bool main_guards_pass(const ModResolution& plan, Accept accept, uint32_t& failed_at) {
    for (const ModResolution::Write& write : plan.writes) {
        if (write.target != ModPatchTarget::main_exe) continue;
        for (size_t i = 0; i < write.expected.size(); ++i) {
            const uint32_t address = static_cast<uint32_t>(write.address + i);
            const unsigned char actual = static_cast<unsigned char>(runtime_bus().read_byte(address));
            if (actual != write.expected[i] && !accept(address, actual)) {
                failed_at = address;
                return false;
            }
        }
    }
    return true;
}

// Maps each address to the byte the plan leaves there. Guarded bytes outside the fields are
// absent, so after a restore they must still match the guard.
std::map<uint32_t, unsigned char> planned_bytes(const ModResolution& plan) {
    std::map<uint32_t, unsigned char> planned;
    auto add = [&](uint64_t address, const std::vector<unsigned char>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) planned[static_cast<uint32_t>(address + i)] = bytes[i];
    };
    for (const ModResolution::Write& write : plan.writes) {
        if (write.target != ModPatchTarget::main_exe) continue;
        if (write.fields.empty()) add(write.address, write.replace);
        for (const ModResolution::Write::Field& field : write.fields) add(write.address + field.offset, field.bytes);
    }
    return planned;
}

void apply_after_restore(RuntimeMods& state) {
    const size_t applied = apply_main_writes(state.plan);
    state.main_writes_done = true;
    state.main_writes_applied = true;
    // In this file each change of main_writes_done is followed by this call; keep the two together
    // so the listener matches the flag.
    sync_dispatch_listener(state);
    if (applied)
        std::printf("corvantis: reapplied mod plan %s after savestate restore\n", state.plan.fingerprint.c_str());
}

// One pass of the sector hook; false once a guard failed.
bool patch_pass(RuntimeMods& state, uint32_t lba, bool raw, unsigned char* data, uint32_t length) {
    // Write and overlay addresses count bytes from the start of the disc in units of this sector
    // size. For LBA 16 and length 2048 the sector covers 32768 up to 34816, and a write at 33000
    // lands at index 232. Widening first keeps the product from wrapping at 32 bits.
    const uint64_t pos = static_cast<uint64_t>(lba) * length;
    const uint64_t end = pos + length;
    const ModPatchTarget kind = raw ? ModPatchTarget::disc_raw : ModPatchTarget::disc_user;
    const SectorIndex& writes = raw ? state.raw_write_index : state.user_write_index;
    const SectorIndex& overlays = raw ? state.raw_overlay_index : state.user_overlay_index;
    const ModResolution& plan = state.plan;

    // Only writes whose whole guard lies inside this sector take part; the same test in both loops
    // ensures that every write applied was also checked.
    auto takes_part = [&](const ModResolution::Write& w) {
        return w.target == kind && w.address >= pos && w.address + w.expected.size() <= end;
    };
    auto write_it = writes.find(lba);
    if (write_it != writes.end()) {
        for (uint64_t i : write_it->second) {
            const ModResolution::Write& w = plan.writes[i];
            if (!takes_part(w)) continue;
            const size_t at = static_cast<size_t>(w.address - pos);
            if (std::memcmp(data + at, w.expected.data(), w.expected.size()) != 0) {
                std::fprintf(stderr,
                             "corvantis: disc mod plan %s rejected at LBA %u+%zu (expected-byte guard failed; disc "
                             "overlay disabled)\n",
                             plan.fingerprint.c_str(), lba, at);
                // Stops disc patching for all later sectors too, since the hook returns early once
                // this is set.
                state.disc_patches_rejected = true;
                return false;
            }
        }
        // A separate loop, so a failed guard leaves this pass without changes and no guard is
        // compared with bytes that another write has just patched.
        for (uint64_t i : write_it->second) {
            const ModResolution::Write& w = plan.writes[i];
            if (!takes_part(w)) continue;
            const size_t at = static_cast<size_t>(w.address - pos);
            // takes_part bounds the expected bytes, not the replacement. This copy relies on both
            // having the same size, which valid_write demands of writes without fields.
            if (w.fields.empty()) std::memcpy(data + at, w.replace.data(), w.replace.size());
            for (const ModResolution::Write::Field& field : w.fields) {
                if (at + field.offset + field.bytes.size() > length) continue;
                std::memcpy(data + at + field.offset, field.bytes.data(), field.bytes.size());
            }
        }
    }
    auto overlay_it = overlays.find(lba);
    if (overlay_it == overlays.end()) return true;
    for (uint64_t i : overlay_it->second) {
        const ModResolution::Overlay& o = plan.overlays[i];
        // Overlays may span sectors, so only the overlapping part is copied. An overlay at 34000
        // with 3000 bytes gives LBA 16 of 2048-byte sectors its first 816 bytes at index 1232, and
        // LBA 17 continues from payload byte 816.
        const uint64_t from = std::max(o.offset, pos);
        const uint64_t to = std::min(o.offset + o.payload.size(), end);
        if (from >= to) continue;
        std::memcpy(data + (from - pos), o.payload.data() + (from - o.offset), static_cast<size_t>(to - from));
    }
    return true;
}

// The length is tested first because the mode and submode bytes may only be read from a buffer
// that reaches them.
bool form1_raw_sector(const unsigned char* data, uint32_t length) {
    return length >= MIN_FORM1_RAW_LENGTH && data[MODE_BYTE] == MODE_2 && (data[SUBMODE_BYTE] & SUBMODE_FORM_2) == 0;
}

}  // namespace

// Memory access goes through this replaceable set of functions, created on first use;
// reset_runtime_bus puts the real ones back.
RuntimeBus& runtime_bus() {
    static RuntimeBus bus = real_bus();
    return bus;
}

void reset_runtime_bus() { runtime_bus() = real_bus(); }

}  // namespace CorvantisV4

using namespace CorvantisV4;

void mod_runtime_on_dispatch(uint32_t pc) {
    RuntimeMods& state = runtime_state();
    // The mask makes mirrored addresses of the same physical RAM match, so entry_address must be
    // held in masked form.
    if (!state.initialized || state.main_writes_done || (pc & psx::PHYS_MASK) != state.entry_address) return;
    // Set before the guards are checked, so the attempt happens once whether it succeeds or fails.
    state.main_writes_done = true;
    sync_dispatch_listener(state);
    uint32_t failed_at = 0;
    // At boot nothing has been patched yet, so only the expected bytes are accepted.
    if (!main_guards_pass(state.plan, [](uint32_t, unsigned char) { return false; }, failed_at)) {
        state.main_writes_rejected = true;
        std::fprintf(stderr,
                     "corvantis: mod plan %s rejected at 0x%08X (expected-byte guard failed; booting unmodified)\n",
                     state.plan.fingerprint.c_str(), failed_at);
        return;
    }
    apply_main_writes(state.plan);
    state.main_writes_applied = true;
    if (!state.plan.writes.empty()) std::printf("corvantis: applied mod plan %s\n", state.plan.fingerprint.c_str());
}

void mod_runtime_on_savestate_loaded() {
    RuntimeMods& state = runtime_state();
    if (!state.initialized || !state.plan.ok) return;
    // A plan refused at the entry address told the user the game boots
    // unmodified; it stays unapplied for this commit.
    if (state.main_writes_rejected) return;
    if (state.plan.writes.empty()) {
        state.main_writes_done = true;
        sync_dispatch_listener(state);
        return;
    }
    // The restored RAM may come from any run, with or without the plan:
    // every planned byte must be stock or already planned.
    const std::map<uint32_t, unsigned char> planned = planned_bytes(state.plan);
    // With expected bytes 10 20 30 and a field that puts 99 at offset 1, restored bytes 10 99 30
    // pass because 99 is planned, while 10 55 30 fail at the second byte.
    auto already_planned = [&](uint32_t address, unsigned char actual) {
        auto it = planned.find(address);
        return it != planned.end() && it->second == actual;
    };
    uint32_t failed_at = 0;
    if (!main_guards_pass(state.plan, already_planned, failed_at)) {
        std::fprintf(stderr,
                     "corvantis: mod plan %s rejected after savestate restore at 0x%08X (expected-byte guard failed)\n",
                     state.plan.fingerprint.c_str(), failed_at);
        // Checked again at the entry address or the next state load.
        state.main_writes_done = false;
        state.main_writes_applied = false;
        sync_dispatch_listener(state);
        return;
    }
    apply_after_restore(state);
}

// Has no effect before the runtime state is initialized, so it must be called after that.
void mod_runtime_enable_disc_patches() {
    RuntimeMods& state = runtime_state();
    if (state.initialized) state.disc_patches_enabled = true;
}

void mod_runtime_patch_disc_sector(uint32_t lba, int raw, unsigned char* data, uint32_t length) {
    RuntimeMods& state = runtime_state();
    if (!state.initialized || !state.disc_patches_enabled || state.disc_patches_rejected) return;
    if (!data || length == 0) return;
    // Decided before the first pass, which may itself patch the mode bytes.
    const bool second_pass = raw != 0 && form1_raw_sector(data, length);
    if (!patch_pass(state, lba, raw != 0, data, length)) return;
    if (second_pass && !state.disc_patches_rejected)
        patch_pass(state, lba, false, data + RAW_USER_DATA_OFFSET, USER_DATA_BYTES);
}
