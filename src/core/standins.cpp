#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

// Stand-in for the lockstep mode.
int32_t g_ls_mode = 0;
// Stand-in for the lockstep record-suppression counter.
int32_t g_ls_suppress_record = 0;
// Stand-in for the data-shard recording flag.
int32_t g_ds_recording = 0;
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
// Stand-in for the idle-loop detector's reset.
void psx_idle_detector_reset(uint64_t) {}
// Stand-in for the recursion record.
uint32_t g_psx_recursion_func = 0;
// Stand-in for the recent-function ring.
uint32_t g_psx_recent_fn[64] = {};
// Stand-in for the recent-function count.
uint32_t g_psx_recent_fn_i = 0;
// Stand-in for the interpreter's activity flag.
bool dirty_ram_interp_is_active() { return false; }
// Stand-in for the interpreter's mid-block unsupported count.
uint64_t g_dirty_ram_unsupported_midblock = 0;
// Stand-in for the last unsupported PC.
uint32_t g_dirty_ram_last_unsupported_pc = 0;
// Stand-in for the last unsupported instruction word.
uint32_t g_dirty_ram_last_unsupported_insn = 0;
// Stand-in for the last unsupported block entry.
uint32_t g_dirty_ram_last_unsupported_entry = 0;
// Stand-in for the last unsupported entry ra.
uint32_t g_dirty_ram_last_unsupported_entry_ra = 0;
// Stand-in for the last unsupported entry sp.
uint32_t g_dirty_ram_last_unsupported_entry_sp = 0;
// Stand-in for the last unsupported instruction count.
uint32_t g_dirty_ram_last_unsupported_insns = 0;
// Stand-in for the last unsupported reason.
const char* g_dirty_ram_last_unsupported_reason = nullptr;
// Stand-in for the dirty-block log count.
uint64_t g_dirty_ram_block_log_seq = 0;
// Stand-in for the dirty-block log record.
DirtyBlockLogRecord g_dirty_ram_block_log = {};
// Stand-in for the re-entry site JSON: writes nothing.
int dirty_ram_re954_json(char*, int) { return 0; }
// Stand-in for the call-boundary probe JSON: writes nothing.
int dirty_ram_xprobe_json(char*, int) { return 0; }
// Stand-in for the execution-phase code.
int g_exec_phase = 0;
// Stand-in for the interpreter's active flag.
int g_dirty_interp_active = 0;
// Stand-in for the resume-context site: none active.
int psx_irq_resume_context_snapshot_site() { return 0; }
// Stand-in for the resume-context safe PC: none.
uint32_t psx_irq_resume_context_snapshot_pc() { return 0; }
// Stand-in for the function trace: records nothing.
void fntrace_record(CPUState*, uint32_t) {}
// Stand-in for the RAM-code dispatcher: runs nothing.
int dirty_ram_dispatch(CPUState*, uint32_t, uint32_t) { return 0; }
// Stand-in for the vsync-query accelerator: always declines.
int psx_vsync_query_hle_try(CPUState*, uint32_t) { return 0; }
// Stand-in for the lockstep's note of a delivered interrupt.
void ls_note_exception_entry() {}
// Stand-in for the idle-loop skip switch: off.
int psx_idle_skip_is_enabled() { return 0; }
// Stand-in for the idle-loop detector.
void psx_idle_note_check(CPUState*, uint32_t) {}
// Stand-in for the data-shard note of a thread switch.
void ds_note_thread_switch() {}

// Stand-in for the generated BIOS unit's registry: empty. Weak, so a linked
// generated unit or a test unit replaces it.
extern const uint32_t psx_bios_registry_count __attribute__((weak)) = 0;
extern const BiosBackend* const psx_bios_registry[] __attribute__((weak)) = {nullptr};
// Stand-in for the changed-RAM instruction counter.
uint64_t g_dirty_ram_insns_run = 0;
// Stand-in for the changed-RAM window dispatch counter.
uint64_t g_dirty_window_dispatches = 0;
