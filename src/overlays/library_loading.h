// Loading native overlay libraries: internal interface.
#pragma once

#include "overlays/overlay_manifest.h"

// The host table handed to every library through overlay_init; slot order is part of the ABI.
constexpr int OVERLAY_HOST_SLOTS = 43;
struct OverlayHostCallbacks {
    void* slot[OVERLAY_HOST_SLOTS];
};

// ---- library_loading.cpp ----

// Checks and registers one library (module: an already open handle or null); the number of
// registered candidates, 0 when nothing was registered.
int load_one_dll(const char* path, void* module);
// The last loader message.
const char* overlay_loader_last_message();
// A library's cycle flush.
using OverlayFlushFn = void (*)();
// The cycle flush of a loaded library by owner index; null out of range.
OverlayFlushFn overlay_library_flush(int dll);
// Exports named like native functions that no manifest function matches.
uint32_t overlay_loader_no_manifest_count();
// Candidates dropped for lack of room, and pair aliases.
uint64_t overlay_loader_dropped_count();
uint64_t overlay_loader_pair_alias_count();

#include <string>
#include <vector>

// ---- elf_exports.cpp ----

// Names the library file defines in its dynamic symbol table, read without loading it.
bool elf_dynamic_exports(const std::string& path, std::vector<std::string>* names, std::string* error);
