#include "overlays/overlays.h"

// Stand-in for the cycle-flush hook: none.
void (*g_overlay_flush_pending_cycles)(uint32_t, uint32_t) = nullptr;
// Stand-in for the shadow comparison's I/O watch.
int g_shadow_mmio_watch = 0;
// Stand-in for the code-write note.
void overlay_loader_note_code_write() {}
// Stand-in for the running overlays' write check.
void overlay_loader_active_write_check(uint32_t, uint32_t) {}
// Stand-in for the validation resync after a restore.
void overlay_loader_resync_validation_after_restore() {}
