// The changed-RAM interpreter's single-entry logs: block entry, control flow and instruction.
#include "core/core.h"

#include "core/records.h"

uint64_t g_dirty_ram_block_log_seq = 0;
DirtyBlockLogRecord g_dirty_ram_block_log = {};
uint64_t g_dirty_ram_flow_log_seq = 0;
DirtyFlowLogRecord g_dirty_ram_flow_log = {};
uint64_t g_dirty_ram_insn_log_seq = 0;
DirtyRamInsnLogRecord g_dirty_ram_insn_log = {};

// The marker's byte argument carries the transferred count plus 56.
constexpr int kMarkerByteBias = 56;

uint32_t dirty_ram_log_marker(int pc, int target, int byte)
{
    if (g_insn_log_frozen)
        return uint32_t(g_insn_log_frozen);
    const uint32_t frame = uint32_t(s_frame_count);
    g_dirty_ram_insn_log = {};
    g_dirty_ram_insn_log.seq = g_dirty_ram_insn_log_seq++;
    g_dirty_ram_insn_log.pc = uint32_t(pc);
    g_dirty_ram_insn_log.target = uint32_t(target);
    g_dirty_ram_insn_log.frame = frame;
    g_dirty_ram_insn_log.transferred = uint8_t(byte - kMarkerByteBias);
    return frame;
}
