// Mod packages: public interface.
#pragma once

// ---- runtime hooks ----

// Runs the per-vblank callback of every plugin in the mod plan.
void mod_runtime_on_vblank();
