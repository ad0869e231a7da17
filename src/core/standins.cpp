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
namespace {
int32_t s_ds_enabled_standin = 0;
int32_t s_ls_window_standin[2] = {0, 0};
int32_t s_ls_func_window_standin[2] = {0, 0};
int32_t clip_json_length(int n, int32_t size) { return n < 0 ? 0 : (n >= size ? size - 1 : n); }
} // namespace
// Stand-in for the data-shard switch: stored only.
void ds_set_enabled(int32_t on) { s_ds_enabled_standin = on; }
// Stand-in for the data-shard statistics: nothing was ever captured.
int32_t ds_stats_json(char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    const int n = std::snprintf(buf, static_cast<size_t>(size),
        "\"enabled\":%d,\"enters\":0,\"replays\":0,\"captures_armed\":0,\"captures_ok\":0,"
        "\"captures_poisoned\":0,\"verify_fail\":0,\"shards\":0,\"bytes_replayed\":0,\"cyc_credited\":0,"
        "\"recording\":0,\"last_key\":\"0x00000000\",\"last_poison_key\":\"0x00000000\",\"poison_mmio\":0,"
        "\"poison_dma\":0,\"poison_thread\":0,\"poison_budget\":0,\"poison_stale\":0",
        s_ds_enabled_standin);
    return clip_json_length(n, size);
}
// Stand-in for the block lockstep window: stored only.
void ls_set_window(int32_t lo, int32_t hi) { s_ls_window_standin[0] = lo; s_ls_window_standin[1] = hi; }
// Stand-in for the block lockstep record-only switch.
void ls_set_record_only(int32_t) {}
// Stand-in for the block lockstep divergence: none found.
int32_t ls_get_diverge_json(char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    const int n = std::snprintf(buf, static_cast<size_t>(size),
        "{\"found\":0,\"kind\":\"none\",\"frame\":0,\"block\":\"0x00000000\",\"pc\":\"0x00000000\","
        "\"addr\":\"0x00000000\",\"interp_expected\":\"0x00000000\",\"compiled_actual\":\"0x00000000\",\"reg\":0,"
        "\"blocks_checked\":0,\"window\":[%u,%u],\"div_idx\":0,\"trace\":[]}",
        static_cast<unsigned>(s_ls_window_standin[0]), static_cast<unsigned>(s_ls_window_standin[1]));
    return clip_json_length(n, size);
}
// Stand-in for the function lockstep window: stored only.
void ls_func_set_window(int32_t lo, int32_t hi) { s_ls_func_window_standin[0] = lo; s_ls_func_window_standin[1] = hi; }
// Stand-in for the function lockstep record-only switch.
void ls_func_set_record_only(int32_t) {}
// Stand-in for the function lockstep divergence: none found.
int32_t ls_get_func_json(char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    const int n = std::snprintf(buf, static_cast<size_t>(size),
        "{\"found\":0,\"kind\":\"none\",\"frame\":0,\"entry\":\"0x00000000\",\"pc\":\"0x00000000\","
        "\"addr\":\"0x00000000\",\"interp_expected\":\"0x00000000\",\"compiled_actual\":\"0x00000000\",\"reg\":0,"
        "\"segments_checked\":0,\"skipped_irq\":0,\"skipped_overflow\":0,\"skipped_unhandled\":0,"
        "\"skipped_conflict\":0,\"skipped_disabled\":0,\"window\":[%u,%u],\"trace_ops\":0,\"replay_ops\":0,"
        "\"steps\":0,\"div_idx\":0,\"trace\":[]}",
        static_cast<unsigned>(s_ls_func_window_standin[0]), static_cast<unsigned>(s_ls_func_window_standin[1]));
    return clip_json_length(n, size);
}
// Stand-in for the lockstep suppression begin: counts the nesting.
void ls_suppress_begin() { ++g_ls_suppress_record; }
// Stand-in for the lockstep suppression end.
void ls_suppress_end() { if (g_ls_suppress_record > 0) --g_ls_suppress_record; }
