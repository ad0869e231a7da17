#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

namespace {

constexpr uint32_t RAM_BYTES = 2 * 1024 * 1024;
constexpr uint32_t RAM_SELECT_BITS = 0x1F800000;
uint8_t s_ram[RAM_BYTES];

uint32_t ram_read(uint32_t address, unsigned width)
{
    if (address & RAM_SELECT_BITS)
        return 0;
    uint32_t v = 0;
    uint32_t offset = address & (RAM_BYTES - 1);
    for (unsigned i = 0; i < width && offset + i < RAM_BYTES; ++i)
        v |= uint32_t(s_ram[offset + i]) << (8 * i);
    return v;
}

} // namespace

// Stand-in for the bus's RAM pointer.
uint8_t* g_psx_ram = s_ram;
// Stand-in for the lockstep mode.
int32_t g_ls_mode = 0;
// Stand-in for the lockstep record-suppression counter.
int32_t g_ls_suppress_record = 0;
// Stand-in for the data-shard recording flag.
int32_t g_ds_recording = 0;
// Stand-in for the dispatcher's nesting depth.
int32_t g_psx_dispatch_depth = 0;

// Stand-in for the bus word read (RAM only, other addresses read 0).
uint32_t psx_read_word(uint32_t address) { return ram_read(address, 4); }
// Stand-in for the bus half read (RAM only, other addresses read 0).
uint32_t psx_read_half(uint32_t address) { return ram_read(address, 2); }
// Stand-in for the bus byte read (RAM only, other addresses read 0).
uint32_t psx_read_byte(uint32_t address) { return ram_read(address, 1); }
// Stand-in for the interpreter's delayed-load discard.
void dirty_ram_ld_delay_discard() {}
// Stand-in for the interpreter's interrupt bookkeeping resync.
void dirty_ram_irq_ambient_resync_after_restore() {}
// Stand-in for the exception-side state reset of the interrupt check and delivery.
void psx_exception_state_reset() { in_exception = 0; }
// Stand-in for the idle-loop detector's reset.
void psx_idle_detector_reset(uint64_t) {}
// Stand-in for the guest SR accessor: no CPUState bound.
uint32_t memory_get_sr() { return 0; }
// Stand-in for the scratchpad accessor: a zeroed scratchpad.
uint8_t* memory_get_scratchpad_ptr()
{
    static uint8_t scratchpad[1024];
    return scratchpad;
}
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
// Stand-in for the memory map's RAM base.
uint8_t* memory_get_ram_ptr() { return g_psx_ram; }
// Stand-in for the execution-phase code.
int g_exec_phase = 0;
// Stand-in for the compiled interrupt-resume PC.
uint32_t psx_compiled_irq_resume_pc() { return 0; }
// Stand-in for the last interrupt-check PC.
uint32_t psx_last_irq_check_pc() { return 0; }
// Stand-in for the interpreter's active flag.
int g_dirty_interp_active = 0;
