#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <initializer_list>

// Stand-in for the lockstep mode.
int32_t g_ls_mode = 0;
// Stand-in for the lockstep record-suppression counter.
int32_t g_ls_suppress_record = 0;
// Stand-in for the data-shard recording flag.
int32_t g_ds_recording = 0;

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
// Stand-in for the recursion record.
uint32_t g_psx_recursion_func = 0;
// Stand-in for the recent-function ring.
uint32_t g_psx_recent_fn[64] = {};
// Stand-in for the recent-function count.
uint32_t g_psx_recent_fn_i = 0;
// Stand-in for the dirty-block log count.
uint64_t g_dirty_ram_block_log_seq = 0;
// Stand-in for the dirty-block log record.
DirtyBlockLogRecord g_dirty_ram_block_log = {};
// Stand-in for the resume-context site: none active.
int psx_irq_resume_context_snapshot_site() { return 0; }
// Stand-in for the resume-context safe PC: none.
uint32_t psx_irq_resume_context_snapshot_pc() { return 0; }
// Stand-in for the lockstep's note of a delivered interrupt.
void ls_note_exception_entry() {}
// Stand-in for the data-shard note of a thread switch.
void ds_note_thread_switch() {}
// Stand-in for the precise-slice flag: no slice runs.
int32_t g_precise_mode = 0;
// Stand-in for the lockstep function-entry note.
void ls_func_enter(uint32_t, CPUState*) {}
// Stand-in for the lockstep function-exit note.
void ls_func_exit(uint32_t, CPUState*, int) {}
// Stand-in for the precise-slice switch: off.
int32_t g_psx_precise_slice = 0;
// Stand-in for the precise slice: the block always runs as generated code.
int psx_slice_block_impl(CPUState*, uint32_t, uint32_t, uint32_t) { return 0; }
// Stand-ins for the precise-slice counters: no slice ever runs.
uint64_t g_slice_fired = 0;
uint64_t g_slice_irq_taken = 0;
uint32_t g_slice_exit_pc = 0;
uint32_t g_slice_exit_reason = 0;
uint32_t g_slice_exit_iter = 0;
uint32_t g_slice_exit_want = 0;
uint32_t g_slice_exit_dispatchable = 0;
uint32_t g_slice_exit_dirty = 0;
uint32_t g_slice_exit_in_text = 0;
// Stand-in for reading PSX_PRECISE_SLICE: slices stay off.
int psx_precise_slice_init_from_env() { return g_psx_precise_slice; }
