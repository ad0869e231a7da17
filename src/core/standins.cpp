#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

// Stand-in for the lockstep mode.
int32_t g_ls_mode = 0;
// Stand-in for the lockstep record-suppression counter.
int32_t g_ls_suppress_record = 0;
// Stand-in for the data-shard recording flag.
int32_t g_ds_recording = 0;
// Stand-in for the dispatcher's nesting depth.
int32_t g_psx_dispatch_depth = 0;
// Stand-in for the dispatcher's last BIOS-table key.
uint32_t g_debug_current_func_addr = 0;
// Stand-in for the active BIOS image record: no backend active.
BiosImage psx_bios_image = {};
// Stand-in for the active kernel-body table: none.
const BiosKernelBody* psx_bios_kernel_bodies = nullptr;
// Stand-in for the active kernel-body count.
uint32_t psx_bios_kernel_body_count = 0;
// Stand-in for the interpreter's executed-page bitmap.
uint32_t g_dirty_ram_exec_page_bitmap[16] = {};
// Stand-in for the interpreter's executed-word bitmap.
uint32_t g_dirty_ram_exec_pc_bitmap[16384] = {};
// Stand-in for the interpreter's dispatched-word bitmap.
uint32_t g_dirty_ram_dispatch_pc_bitmap[16384] = {};

namespace {
int s_game_started = 0;
}

// Stand-in for the lockstep read hook: the value read passes unchanged.
uint32_t ls_read_hook(uint32_t, int, uint32_t value) { return value; }
// Stand-in for the lockstep write hook.
void ls_write_hook(uint32_t, int, uint32_t) {}
// Stand-in for the data-shard read note.
void ds_note_read(uint32_t, int) {}
// Stand-in for the data-shard write note.
void ds_note_write(uint32_t, int) {}
// Stand-in for the data-shard DMA poison.
void ds_note_dma_write() {}
// Stand-in for the game-start latch.
int fntrace_is_game_started() { return s_game_started; }
// Stand-in for arming game-start detection: clears the latch.
void fntrace_set_game_range(uint32_t, uint32_t) { s_game_started = 0; }
// Stand-in for the unconditional game start: sets the latch only.
void fntrace_mark_game_started(CPUState*) { s_game_started = 1; }
// Stand-in for the interpreter's delayed-load discard.
void dirty_ram_ld_delay_discard() {}
// Stand-in for the interpreter's interrupt bookkeeping resync.
void dirty_ram_irq_ambient_resync_after_restore() {}
// Stand-in for the exception-side state reset of the interrupt check and delivery.
void psx_exception_state_reset() { in_exception = 0; }
// Stand-in for the idle-loop detector's reset.
void psx_idle_detector_reset(uint64_t) {}
