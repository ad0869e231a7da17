/*
 * Supplies the table of host functions and variables that native overlay code works through, and
 * decides at block ends whether an interrupt is delivered. overlay_host_table_fill has to run
 * before the table is handed to a library, and overlay_irq_switches_init loads the interrupt
 * settings from the environment into s_irq. Slots 1 and 2 share block_end_check, which either
 * counts why it skipped or makes a nested delivery call. Temporary changes around that call are
 * kept in s_defer, so that overlay_irq_defer_escape_fixup can undo them if the call is left by a
 * long jump.
 */
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/overlays.h"

#include "core/core.h"
#include "core/cpu_state.h"
#include "core/escape_points.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "platform/platform.h"

#include <cstdlib>

// Raised by psx_native_bad_entry; reading the bad-entry statistics does not lower it.
int g_native_bad_entry = 0;

namespace {
constexpr uint32_t IRQ_CDROM = 1u << 2;
constexpr uint32_t SR_IEC = 1u << 0;
constexpr uint32_t SR_IM2 = 1u << 10;
constexpr int COP0_SR = 12;
constexpr int NESTED_CALL_PHASE = 3;
// Stands for "no check made yet", so the first budget test passes at whatever cycle count it
// meets.
constexpr uint64_t NO_CHECK = ~uint64_t{0};
// Checks nested deeper than this still deliver, but change nothing that would need undoing.
constexpr int DEFER_RECORDS = 64;

OverlayHostCallbacks s_callbacks;
void* pgxp_hooks_table[5];

// Settings and counters of the interrupt checks. With suppress on, rate 0 skips every block-end
// check and rate N lets each Nth one through. A budget of 0 turns the cycle limit off.
struct IrqState {
    int suppress;
    uint32_t rate;
    uint32_t calls;
    // Also counts the pump's budget skips, which skip_suppressed does not, and is cleared whenever
    // suppression is set.
    uint64_t suppressed;
    uint32_t budget;
    uint64_t last_check;
    int no_cdrom;
    int defer_cdrom;
    int post_pump;
    // Each call of block_end_check raises exactly one of these six, so their sum is the number of
    // block-end checks.
    uint64_t skip_unit, skip_suppressed, skip_none, skip_sr, skip_delivery, entered;
} s_irq = {0, 0, 0, 0, 0, NO_CHECK, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Interrupt delivery; tests replace it.
void (*s_deliver)(CPUState*, uint32_t) = nullptr;

uint64_t s_bad_entries = 0;
uint32_t s_bad_owner = 0, s_bad_address = 0;

// What a deferring interrupt check changed around its nested call; undone after it, or by the
// escape fix-up when a long jump leaves the call.
struct DeferRecord {
    bool cdrom_cleared;
    bool idle_raised;
};
DeferRecord s_defer[DEFER_RECORDS];
int s_defer_n = 0;

// Sets the one bit again instead of restoring a saved i_stat, so interrupts raised during the
// nested call are kept. The test above zero keeps the idle counter from going negative.
void undo(const DeferRecord& r, bool restore_cdrom)
{
    if (r.cdrom_cleared && restore_cdrom) i_stat |= IRQ_CDROM;
    if (r.idle_raised && g_idle_note_suppress > 0) --g_idle_note_suppress;
}

// Only the first character counts: "0" and "01" are off, while "1" and even "no" are on.
bool switch_on(const char* name)
{
    const char* v = getenv(name);
    return v && v[0] && v[0] != '0';
}

// Budget test shared by the block-end checks and the pump; true when the check is skipped.
bool budget_skips()
{
    if (!s_irq.budget) return false;
    uint64_t now = psx_get_cycle_count();
    // With a budget of 100 and the last check at cycle 1000, cycle 1099 is skipped; cycle 1100
    // passes and starts the next interval.
    if (s_irq.last_check != NO_CHECK && now < s_irq.last_check + s_irq.budget) {
        ++s_irq.suppressed;
        return true;
    }
    s_irq.last_check = now;
    return false;
}

// True when the successor is the return address in RA or lies in a range of the candidate on top
// of the active stack. Addresses are compared after masking with PHYS_MASK, and the range end is
// computed in 64 bits so that it cannot wrap.
bool successor_in_running_code(CPUState* cpu, uint32_t successor)
{
    uint32_t s = successor & psx::PHYS_MASK;
    if (s == (cpu->gpr[psx::RA] & psx::PHYS_MASK)) return true;
    int top = overlay_loader_active_stack_top();
    if (top < 0) return false;
    const NativeCandidate& c = s_cand[top];
    for (int r = 0; r < c.nranges; ++r)
        if (s >= c.start[r] && uint64_t(s) < uint64_t(c.start[r]) + c.len[r]) return true;
    return false;
}

// The interrupt check at the end of a native block (slots 1 and 2).
void block_end_check(CPUState* cpu, bool at, uint32_t successor)
{
    // This test comes first, so block ends inside a call unit advance neither the rate counter nor
    // the budget clock.
    if (g_call_unit_depth > 0) {
        ++s_irq.skip_unit;
        return;
    }
    const uint32_t pending = i_stat & i_mask;
    // With rate 4, calls 4, 8 and 12 go on and the others are skipped. The CD-ROM switch skips
    // only when that interrupt is the sole one pending; together with another it goes through.
    if ((s_irq.suppress && (s_irq.rate == 0 || ++s_irq.calls % s_irq.rate != 0)) ||
        (s_irq.no_cdrom && pending == IRQ_CDROM)) {
        ++s_irq.skip_suppressed;
        ++s_irq.suppressed;
        return;
    }
    // The budget is spent before the pending test, so a block end with nothing pending also starts
    // a new interval.
    if (budget_skips()) {
        ++s_irq.skip_suppressed;
        return;
    }
    if (pending == 0) {
        ++s_irq.skip_none;
        return;
    }
    // Both the global interrupt enable and the mask bit of the hardware interrupt line must be
    // set, or the CPU would not take the interrupt.
    if ((cpu->cop0[COP0_SR] & (SR_IEC | SR_IM2)) != (SR_IEC | SR_IM2)) {
        ++s_irq.skip_sr;
        return;
    }
    if (!psx_interrupt_delivery_needed(cpu)) {
        ++s_irq.skip_delivery;
        return;
    }
    ++s_irq.entered;
    // The index is kept because the nested call can push records of its own or have the whole list
    // cleared.
    const int idx = s_defer_n;
    const bool recorded = idx < DEFER_RECORDS;
    // Notes only what is really changed: the CD-ROM flag is set only if the bit was pending, so
    // undoing cannot invent an interrupt. When the list is full both flags are false and nothing
    // is altered.
    DeferRecord r{recorded && s_irq.defer_cdrom && (i_stat & IRQ_CDROM),
                  recorded && at && successor_in_running_code(cpu, successor)};
    // Stored before the changes and the call, as a long jump out of the delivery would skip the
    // code after it.
    if (recorded) s_defer[s_defer_n++] = r;
    // Hides the CD-ROM interrupt from this delivery alone; undo puts it back for a later check.
    if (r.cdrom_cleared) i_stat &= ~IRQ_CDROM;
    if (r.idle_raised) ++g_idle_note_suppress;
    if (s_deliver)
        s_deliver(cpu, at ? successor : 0);
    else if (at)
        psx_check_interrupts_at(cpu, successor);
    else
        psx_check_interrupts(cpu);
    // An escape fix-up in between has undone this record already and cut the list below it.
    if (recorded && idx < s_defer_n) {
        undo(r, true);
        s_defer_n = idx;
    }
}
}  // namespace

// Slot 0: a guest call made from native code.
void overlay_dispatch_call_probed(CPUState* cpu, uint32_t target, uint32_t stop)
{
    dirty_ram_xprobe_call_note(cpu, target, stop, 0);
    // The old phase is saved, not assumed, so that nested guest calls each return to the phase of
    // their caller.
    int saved = g_exec_phase;
    g_exec_phase = NESTED_CALL_PHASE;
    psx_dispatch_call(cpu, target, stop);
    g_exec_phase = saved;
    dirty_ram_xprobe_call_note(cpu, target, stop, 1);
}

// Slot 1.
void overlay_ci_wrapper(CPUState* cpu) { block_end_check(cpu, false, 0); }
// Slot 2.
void overlay_ci_at_wrapper(CPUState* cpu, uint32_t successor) { block_end_check(cpu, true, successor); }

// Slot 16: native code entered where it has no resume point.
void psx_native_bad_entry(CPUState*, uint32_t owner, uint32_t address)
{
    // The count covers all bad entries, but owner and address describe only the latest.
    ++s_bad_entries;
    s_bad_owner = owner;
    s_bad_address = address;
    g_native_bad_entry = 1;
}

// Treats all open records as abandoned and undoes them from newest to oldest. After a state load
// the CD-ROM bit is not set again, since it was taken out of the i_stat from before the load; the
// idle counter is corrected in both cases.
void overlay_irq_defer_escape_fixup(uint64_t, uint32_t status)
{
    const bool state_loaded = status == uint32_t(EXC_ESCAPE_RESTART);
    for (int i = s_defer_n - 1; i >= 0; --i) undo(s_defer[i], !state_loaded);
    s_defer_n = 0;
}

void overlay_post_dispatch_irq_pump(CPUState* cpu)
{
    // The switch is tested first, so a disabled pump leaves the budget clock alone. When enabled,
    // it shares that clock with the block-end checks, and a pass in one place delays the other.
    if (!s_irq.post_pump || budget_skips()) return;
    if (cpu->pc)
        psx_check_interrupts_at(cpu, cpu->pc);
    else
        psx_check_interrupts(cpu);
}

const OverlayHostCallbacks* overlay_host_table() { return &s_callbacks; }

// Writes both tables from scratch, so calling it again gives the same result.
void overlay_host_table_fill()
{
    pgxp_hooks_table[0] = reinterpret_cast<void*>(&psx_pgxp_load);
    pgxp_hooks_table[1] = reinterpret_cast<void*>(&psx_pgxp_store);
    pgxp_hooks_table[2] = reinterpret_cast<void*>(&psx_pgxp_alu);
    pgxp_hooks_table[3] = reinterpret_cast<void*>(&psx_pgxp_muldiv);
    pgxp_hooks_table[4] = reinterpret_cast<void*>(&psx_pgxp_cop2);
    // The position in this list is the slot number that native code uses, so entries must not be
    // reordered or removed. Slots 9 to 11 hold addresses of variables, not functions, and the last
    // entry is a table of its own. Slots beyond the list would be null.
    void* const slots[OVERLAY_HOST_SLOTS] = {
        reinterpret_cast<void*>(&overlay_dispatch_call_probed),
        reinterpret_cast<void*>(&overlay_ci_wrapper),
        reinterpret_cast<void*>(&overlay_ci_at_wrapper),
        reinterpret_cast<void*>(&psx_advance_cycles),
        reinterpret_cast<void*>(&gte_execute),
        reinterpret_cast<void*>(&psx_syscall),
        reinterpret_cast<void*>(&psx_unknown_dispatch),
        nullptr,
        reinterpret_cast<void*>(&psx_restore_state_escape),
        static_cast<void*>(&g_psx_call_bail),
        static_cast<void*>(&g_psx_bail_first),
        static_cast<void*>(&g_psx_bail_resolved),
        reinterpret_cast<void*>(&psx_ws_backdrop_x),
        reinterpret_cast<void*>(&psx_ws_x_margin),
        reinterpret_cast<void*>(&psx_ws_sprite_tag),
        reinterpret_cast<void*>(&psx_ws_backdrop_value),
        reinterpret_cast<void*>(&psx_native_bad_entry),
        reinterpret_cast<void*>(&psx_cyc_load_word_slow),
        reinterpret_cast<void*>(&psx_cyc_load_half_slow),
        reinterpret_cast<void*>(&psx_cyc_load_byte),
        reinterpret_cast<void*>(&psx_cyc_lwc2_read),
        reinterpret_cast<void*>(&psx_icache_fetch_fn),
        reinterpret_cast<void*>(&psx_muldiv_set),
        reinterpret_cast<void*>(&psx_muldiv_stall),
        reinterpret_cast<void*>(&psx_mult_latency_s),
        reinterpret_cast<void*>(&psx_mult_latency_u),
        reinterpret_cast<void*>(&psx_gte_stall),
        reinterpret_cast<void*>(&psx_gte_read),
        reinterpret_cast<void*>(&psx_slice_block_impl),
        reinterpret_cast<void*>(&gte_read_data),
        reinterpret_cast<void*>(&gte_read_ctrl),
        reinterpret_cast<void*>(&gte_write_data),
        reinterpret_cast<void*>(&gte_write_ctrl),
        reinterpret_cast<void*>(&psx_rfe_mark_escape),
        reinterpret_cast<void*>(&psx_ws_player_x_bound),
        reinterpret_cast<void*>(&gte_precision_store_word),
        reinterpret_cast<void*>(&psx_ws_depth_bound),
        reinterpret_cast<void*>(&psx_ws_plane_nx),
        reinterpret_cast<void*>(&psx_ws_xclip_bound),
        reinterpret_cast<void*>(&psx_ws_cull_keep_result),
        reinterpret_cast<void*>(&psx_ws_aspect_cone_result),
        reinterpret_cast<void*>(&psx_ws_angle_widen),
        static_cast<void*>(pgxp_hooks_table),
    };
    for (int i = 0; i < OVERLAY_HOST_SLOTS; ++i) s_callbacks.slot[i] = slots[i];
}

// Full suppression takes precedence: the rate limit is read only when it is off. The remaining
// switches are independent of both.
void overlay_irq_switches_init()
{
    if (switch_on("PSX_OVERLAY_IRQ_SUPPRESS")) {
        overlay_loader_set_irq_suppress(1, 0);
        overlay_loader_log("PSX_OVERLAY_IRQ_SUPPRESS set: native overlay IRQ checks suppressed from boot");
    } else if (const char* v = getenv("PSX_OVERLAY_IRQ_RATELIMIT"); v && v[0]) {
        // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0.
        uint32_t rate = uint32_t(strtoul(v, nullptr, 0));
        // Zero or unreadable text becomes 1, which lets every check through; a rate of 0 would
        // have suppressed them all.
        overlay_loader_set_irq_suppress(1, rate ? rate : 1);
        overlay_loader_log("PSX_OVERLAY_IRQ_RATELIMIT set: native overlay IRQ checks every %u call(s)", s_irq.rate);
    }
    if (const char* v = getenv("PSX_OVERLAY_IRQ_BUDGET"); v && v[0]) {
        s_irq.budget = uint32_t(strtoul(v, nullptr, 0));
        s_irq.last_check = NO_CHECK;
        overlay_loader_log("PSX_OVERLAY_IRQ_BUDGET set: native overlay IRQ checks every %u guest cycle(s)",
                           s_irq.budget);
    }
    if (switch_on("PSX_OVERLAY_IRQ_NO_CDROM")) {
        s_irq.no_cdrom = 1;
        overlay_loader_log("PSX_OVERLAY_IRQ_NO_CDROM set: native overlay CDROM-only IRQ checks suppressed");
    }
    if (switch_on("PSX_OVERLAY_IRQ_DEFER_CDROM")) {
        s_irq.defer_cdrom = 1;
        overlay_loader_log("PSX_OVERLAY_IRQ_DEFER_CDROM set: native overlay CDROM IRQ delivery deferred");
    }
    if (switch_on("PSX_OVERLAY_IRQ_POST_PUMP")) {
        s_irq.post_pump = 1;
        s_irq.last_check = NO_CHECK;
        overlay_loader_log("PSX_OVERLAY_IRQ_POST_PUMP set: native overlay dispatch-return IRQ pump enabled");
    }
}

// Restarts the call count, so with rate 4 the next three checks that reach the rate test are
// skipped and the fourth goes on. Budget and CD-ROM settings are left as they are.
int overlay_loader_set_irq_suppress(int on, uint32_t rate)
{
    s_irq.calls = 0;
    s_irq.suppressed = 0;
    s_irq.rate = rate;
    s_irq.suppress = on != 0;
    return s_irq.suppress;
}

void overlay_loader_get_irq_suppress(int* on, uint32_t* rate, uint64_t* suppressed)
{
    if (on) *on = s_irq.suppress;
    if (rate) *rate = s_irq.rate;
    if (suppressed) *suppressed = s_irq.suppressed;
}

void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivery, uint64_t* entered)
{
    if (unit) *unit = s_irq.skip_unit;
    if (suppressed) *suppressed = s_irq.skip_suppressed;
    if (none) *none = s_irq.skip_none;
    if (sr) *sr = s_irq.skip_sr;
    if (delivery) *delivery = s_irq.skip_delivery;
    if (entered) *entered = s_irq.entered;
}

void overlay_loader_get_bad_entry(uint64_t* count, uint32_t* owner, uint32_t* address)
{
    if (count) *count = s_bad_entries;
    if (owner) *owner = s_bad_owner;
    if (address) *address = s_bad_address;
}

// The same figures as overlay_loader_get_bad_entry with the arguments in another order, which is
// easy to mix up when switching between the two.
void overlay_loader_bad_entry_stats(uint32_t* owner, uint32_t* address, uint64_t* count)
{
    overlay_loader_get_bad_entry(count, owner, address);
}

int overlay_unit_defer_enabled()
{
    static int cache = -1;
    return platform::env_switch(cache, "PSX_OVERLAY_UNIT_DEFER", platform::SwitchRule::DefaultOnNotNo);
}

int overlay_loader_call_unit_depth() { return g_call_unit_depth; }

// A null deliver brings back the real interrupt functions. The budget clock restarts, while
// suppression, counters and open defer records keep their state.
void overlay_irq_set_for_tests(int defer_cdrom, uint32_t budget, void (*deliver)(CPUState*, uint32_t))
{
    s_deliver = deliver;
    s_irq.defer_cdrom = defer_cdrom;
    s_irq.budget = budget;
    s_irq.last_check = NO_CHECK;
}
