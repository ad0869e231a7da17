// Native overlay pipeline: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// The running native overlay library's cycle flush, called before every public store; null
// while no native overlay code runs.
extern void (*g_overlay_flush_pending_cycles)(uint32_t address, uint32_t value);
// Added to the bus's shadow hit counter on every I/O access.
extern int g_shadow_mmio_watch;
// A store hit a page where native overlay code lives.
void overlay_loader_note_code_write();
// Marks every running native overlay whose RAM ranges the store overlaps as modified.
void overlay_loader_active_write_check(uint32_t offset, uint32_t width);
// Drops the cached validations after a state load.
void overlay_loader_resync_validation_after_restore();
