#include "core/core.h"

// Stand-in for the cycle clock's counter.
uint64_t psx_cycle_count = 0;
// Stand-in for the cycle clock's current-cycle read.
uint64_t psx_get_cycle_count() { return psx_cycle_count; }
// Stand-in for the interrupt controller's line raise.
void psx_irq_raise(uint32_t, uint32_t) {}

// Stand-in for the interrupt controller's I_STAT register.
uint32_t i_stat = 0;
// Stand-in for the interrupt controller's I_MASK register.
uint32_t i_mask = 0;
// Stand-in for the guest RAM pointer (null before memory_init).
uint8_t* g_psx_ram = nullptr;
// Stand-in for the scratchpad accessor: a zeroed scratchpad.
uint8_t* memory_get_scratchpad_ptr()
{
    static uint8_t scratchpad[1024];
    return scratchpad;
}
// Stand-in for the dispatcher's nesting depth.
int g_psx_dispatch_depth = 0;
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
