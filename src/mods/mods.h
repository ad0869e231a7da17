// Mod packages: public interface.
#pragma once

#include <cstdint>

// ---- disc patches ----

// Applies the active mod plan's disc writes and overlays to one sector in
// place: raw != 0 for a whole 2,352-byte sector, 0 for 2,048 user-data bytes.
void mod_runtime_patch_disc_sector(uint32_t lba, int raw, unsigned char* data, uint32_t length);

// ---- runtime hooks ----

// Runs the per-vblank callback of every plugin in the mod plan.
void mod_runtime_on_vblank();
