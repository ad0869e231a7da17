// Post-load probe: for a number of vblanks after a state load, one line per vblank of the
// machine's progress, with stall tracking on the GP0 word count.
#include <cstdio>
#include <cstring>

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "core/records.h"
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/present_internal.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"

namespace {

// Arming the probe stores a baseline of the counters. A vblank call then reads the machine and the
// counters again, subtracts the baseline and replaces it, so the counter fields of a line cover
// the time since the previous call. All state between calls sits in s_probe, where one field
// counts down the vblanks left and another numbers the probes. The stall tracker runs before the
// decision to print, which makes stalled vblanks print even where lines are thinned out. The last
// vblank adds the totals and switches the cycle diagnostics off again.
constexpr int kTableSize = 8;
// Probes 1 to 32 print a line each, and after that only multiples of 15 do: 45, 60, 75. A stalled
// vblank and the last one print whatever their number.
constexpr int kDenseProbes = 32;
constexpr int kThinStride = 15;
constexpr uint32_t kGpWord9F8 = 0x9F8, kGpWordA48 = 0xA48;
// With either bit clear in SR the CPU does not take a hardware interrupt, so the line shows both
// next to the raw register.
constexpr uint32_t kSrIec = 1u << 0, kSrIm2 = 1u << 10;
constexpr int kGpReg = 28, kRaReg = 31;
constexpr int kCop0Sr = 12, kCop0Cause = 13;

struct AddressCount {
    uint32_t address;
    uint32_t count;
};

// Only the first `used` entries are valid, in order of first sight. Once eight addresses are in, a
// new one is dropped while the known ones go on counting.
struct AddressTable {
    AddressCount entries[kTableSize];
    int used;
};

// Counters reported as changes since the previous probe vblank.
struct Counters {
    // Fields must stay uint64_t, because difference() walks the struct as a flat array of words. A
    // new counter is then subtracted without more code, but needs a line in read_counters() and a
    // place in print_line().
    uint64_t gp0;
    uint64_t vb_raise, vb_deliver, vb_ack;
    uint64_t dirty_blocks, dirty_insns, dirty_pump, stores;
    uint64_t cycles;
    // The slots have meaning by position only: print_line() labels them e, fsr, fn, mid, eval and
    // irq in this order.
    uint64_t chk[6];
    uint64_t ci[6];
    uint64_t adv_calls, adv_sum, svc_calls;
    uint64_t idle_n, idle_cycles;
    uint64_t horizon_n, horizon_cycles;
    uint64_t host_counter;
};

struct Probe {
    // Nonzero means the probe is running; it drops by one per vblank while index rises from 1.
    unsigned left;
    int index;
    Counters prev;
    uint64_t swap_total, skip_total, dirty_total, gp0_total;
    bool stalled;
    int stall_length;
    AddressTable stall_pcs, live_pcs;
};

Probe s_probe;

Counters read_counters()
{
    // Zeroed first, so a slot that a query below leaves unwritten reads as 0 and not as garbage.
    Counters c{};
    c.gp0 = gpu_get_gp0_count();
    c.vb_raise = g_vblank_raise_count;
    c.vb_deliver = g_vblank_deliver_count;
    c.vb_ack = g_vblank_ack_count;
    c.dirty_blocks = g_dirty_ram_blocks_run;
    c.dirty_insns = g_dirty_ram_insns_run;
    c.dirty_pump = g_dirty_pump_count;
    c.stores = g_guest_store_count;
    c.cycles = psx_cycle_count;
    psx_interrupt_check_path_diag(&c.chk[0], &c.chk[1], &c.chk[2], &c.chk[3], &c.chk[4], &c.chk[5]);
    g_overlay_status_hooks.get_ci_skip_diag(&c.ci[0], &c.ci[1], &c.ci[2], &c.ci[3], &c.ci[4], &c.ci[5]);
    c.adv_calls = g_plp_adv_calls;
    c.adv_sum = g_plp_adv_sum;
    c.svc_calls = g_plp_svc_calls;
    c.idle_n = g_idle_skip_count;
    c.idle_cycles = g_idle_skip_cycles;
    psx_vsync_query_hle_horizon_totals(&c.horizon_n, &c.horizon_cycles);
    c.host_counter = host_clock_counter();
    return c;
}

// Adds 1 to the address's count (saturating), or appends it while there is room.
void count_address(AddressTable* t, uint32_t address)
{
    for (int i = 0; i < t->used; ++i)
        if (t->entries[i].address == address) {
            if (t->entries[i].count != UINT32_MAX)
                ++t->entries[i].count;
            return;
        }
    if (t->used < kTableSize)
        t->entries[t->used++] = {address, 1};
}

void print_table(const char* name, const AddressTable& t, const char* when)
{
    if (t.used == 0)
        return;
    std::fprintf(stderr, "post_load_probe %s (%s):", name, when);
    // The escaped bytes are the UTF-8 multiplication sign; the second escape ends at the percent
    // sign because that is not a hex digit.
    for (int i = 0; i < t.used; ++i)
        std::fprintf(stderr, " 0x%08X\xC3\x97%u", t.entries[i].address, t.entries[i].count);
    std::fprintf(stderr, "\n");
}

void print_tables(const char* when)
{
    print_table("stall_pcs", s_probe.stall_pcs, when);
    print_table("live_pcs", s_probe.live_pcs, when);
}

void clear_stall()
{
    // Setting `used` to 0 is enough to empty a table, since entries beyond it are not read.
    s_probe.stalled = false;
    s_probe.stall_length = 0;
    s_probe.stall_pcs.used = 0;
    s_probe.live_pcs.used = 0;
}

// Everything one probe line shows besides the counters.
struct Machine {
    uint32_t live, ra, irq_pc, resume, func, store, idle, sr, cause, tcb;
    int32_t gp9f8, gpa48;
    int unit, disp;
    uint64_t swaps, skips, marks;
    int force, rect_dirty;
    GpuDisplayInfo display;
    CdromDebugSnapshot cd;
    int cd_xa, cd_wait, cd_boost;
    uint32_t in_exception, cooldown;
};

void read_machine(Machine* m)
{
    // Fields taken from the CPU stay 0 when there is no CPU pointer, and the guest memory words
    // stay 0 when it has no read accessor.
    std::memset(m, 0, sizeof *m);
    // These amounts are added to the totals as they come, not differenced like Counters. Skips
    // come before swaps, and both are uint64_t, so the compiler would not notice a swap of the
    // two.
    gl_renderer_present_probe_take(&m->skips, &m->swaps, &m->marks, &m->force);
    CPUState* cpu = debug_cpu_ptr;
    if (cpu) {
        m->live = cpu->pc;
        m->ra = cpu->gpr[kRaReg];
        m->sr = cpu->cop0[kCop0Sr];
        m->cause = cpu->cop0[kCop0Cause];
        // Guest memory is read only through a registered accessor.
        if (cpu->read_word) {
            m->tcb = psx_sched_current_tcb(cpu);
            const uint32_t gp = cpu->gpr[kGpReg];
            m->gp9f8 = static_cast<int32_t>(cpu->read_word(gp + kGpWord9F8));
            m->gpa48 = static_cast<int32_t>(cpu->read_word(gp + kGpWordA48));
        }
    }
    m->irq_pc = psx_last_irq_check_pc();
    m->resume = psx_compiled_irq_resume_pc();
    m->func = g_debug_current_func_addr;
    m->store = g_debug_last_store_pc;
    m->idle = g_idle_skip_last_pc;
    m->unit = g_call_unit_depth;
    m->disp = g_psx_dispatch_depth;
    // Must come before the dirty test below, which asks about this display rectangle.
    gpu_get_display_info(&m->display);
    m->rect_dirty = gl_renderer_present_rect_dirty(m->display.display_x, m->display.display_y, m->display.width,
                                                   m->display.height);
    cdrom_debug_snapshot(&m->cd);
    m->cd_xa = cdrom_xa_stream_active();
    m->cd_wait = cdrom_savestate_cd_wait_active();
    m->cd_boost = cdrom_savestate_boost_vblanks_remaining();
    psx_get_freeze_diag(nullptr, nullptr, &m->in_exception, &m->cooldown, nullptr, nullptr);
}

using ull = unsigned long long;

void print_line(const Machine& m, const Counters& d, uint32_t adv_max, int turbo, int reached)
{
    // Ticks to milliseconds: 166,667 ticks at 10,000,000 per second give 16.67. The conversion to
    // double comes first so the division keeps its fraction.
    const double host_ms = static_cast<double>(d.host_counter) * 1000.0 / static_cast<double>(host_clock_frequency());
    // Arguments must follow the format in order and width. The 64-bit values are cast because
    // uint64_t is not unsigned long long on every platform, while %llu demands exactly that.
    std::fprintf(
        stderr,
        "post_load_probe #%d: live=0x%08X ra=0x%08X irq_pc=0x%08X resume=0x%08X func=0x%08X store=0x%08X "
        "idle=0x%08X unit=%d disp=%d turbo=%d reached=%d swap=%llu skip=%llu dirty_marks=%llu force=%d "
        "rect_dirty=%d fb=%ux%u@(%u,%u) dis=%d d24=%d gp0=%llu cd(pend=%d cmd=0x%02X dly=%d read=%d rdly=%d xa=%d "
        "wait=%d boost=%d) exc=%d cool=%d istat=0x%X imask=0x%X vb(r=%llu d=%llu a=%llu) tcb=0x%08X gp9f8=%d "
        "gpA48=%d dirty_blks=%llu dins=%llu dpump=%llu stores=%llu sr=0x%08X iec=%d im2=%d cause=0x%08X cyc=%llu "
        "host_ms=%.2f chk(e=%llu fsr=%llu fn=%llu mid=%llu eval=%llu irq=%llu) ci(unit=%llu supp=%llu none=%llu "
        "sr=%llu deliv=%llu enter=%llu) adv(n=%llu sum=%llu max=%u svc=%llu) idle_skip(n=%llu cyc=%llu) "
        "hz(n=%llu cyc=%llu)\n",
        s_probe.index, m.live, m.ra, m.irq_pc, m.resume, m.func, m.store, m.idle, m.unit, m.disp, turbo, reached,
        static_cast<ull>(m.swaps), static_cast<ull>(m.skips), static_cast<ull>(m.marks), m.force, m.rect_dirty,
        static_cast<unsigned>(m.display.width), static_cast<unsigned>(m.display.height),
        static_cast<unsigned>(m.display.display_x), static_cast<unsigned>(m.display.display_y), m.display.disabled ? 1 : 0,
        m.display.depth24 ? 1 : 0, static_cast<ull>(d.gp0), m.cd.pending_armed ? 1 : 0, m.cd.pending_cmd,
        static_cast<int>(m.cd.pending_cycles), m.cd.reading ? 1 : 0, m.cd.read_delay, m.cd_xa, m.cd_wait,
        m.cd_boost, static_cast<int>(m.in_exception), static_cast<int>(m.cooldown), i_stat, i_mask,
        static_cast<ull>(d.vb_raise), static_cast<ull>(d.vb_deliver), static_cast<ull>(d.vb_ack), m.tcb, m.gp9f8,
        m.gpa48, static_cast<ull>(d.dirty_blocks), static_cast<ull>(d.dirty_insns), static_cast<ull>(d.dirty_pump),
        static_cast<ull>(d.stores), m.sr, (m.sr & kSrIec) ? 1 : 0, (m.sr & kSrIm2) ? 1 : 0, m.cause,
        static_cast<ull>(d.cycles), host_ms, static_cast<ull>(d.chk[0]), static_cast<ull>(d.chk[1]),
        static_cast<ull>(d.chk[2]), static_cast<ull>(d.chk[3]), static_cast<ull>(d.chk[4]),
        static_cast<ull>(d.chk[5]), static_cast<ull>(d.ci[0]), static_cast<ull>(d.ci[1]), static_cast<ull>(d.ci[2]),
        static_cast<ull>(d.ci[3]), static_cast<ull>(d.ci[4]), static_cast<ull>(d.ci[5]),
        static_cast<ull>(d.adv_calls), static_cast<ull>(d.adv_sum), adv_max, static_cast<ull>(d.svc_calls),
        static_cast<ull>(d.idle_n), static_cast<ull>(d.idle_cycles), static_cast<ull>(d.horizon_n),
        static_cast<ull>(d.horizon_cycles));
}

static_assert(sizeof(Counters) % sizeof(uint64_t) == 0, "counters are 64-bit words only");

// Unsigned subtraction stays right when a counter wraps: from 2^64 - 2 to 3 the result is 5.
Counters difference(const Counters& now, const Counters& prev)
{
    Counters d;
    const auto* a = reinterpret_cast<const uint64_t*>(&now);
    const auto* b = reinterpret_cast<const uint64_t*>(&prev);
    auto* out = reinterpret_cast<uint64_t*>(&d);
    for (size_t i = 0; i < sizeof(Counters) / sizeof(uint64_t); ++i)
        out[i] = a[i] - b[i];
    return d;
}

// A vblank without GP0 words counts the places the guest is stuck at; GP0 words flowing again
// end the stall with its summary.
void track_stall(const Machine& m, uint64_t gp0_words)
{
    if (gp0_words == 0) {
        s_probe.stalled = true;
        ++s_probe.stall_length;
        // The resume address stands in only when irq_pc is 0. The function address goes into the
        // same table, so if both are equal one vblank adds 2 and a count can exceed the stall
        // length.
        count_address(&s_probe.stall_pcs, m.irq_pc ? m.irq_pc : m.resume);
        if (m.func)
            count_address(&s_probe.stall_pcs, m.func);
        if (m.live)
            count_address(&s_probe.live_pcs, m.live);
        return;
    }
    if (!s_probe.stalled)
        return;
    // The machine values are those of the vblank where words flowed again. With 0, 0, 0 and 5
    // words at probes 10 to 13, this reports the end at #13 after 3 vblanks.
    std::fprintf(stderr,
                 "post_load_probe STALL_END at #%d after %d vblanks (irq_pc=0x%08X resume=0x%08X func=0x%08X "
                 "live=0x%08X ra=0x%08X unit=%d disp=%d)\n",
                 s_probe.index, s_probe.stall_length, m.irq_pc, m.resume, m.func, m.live, m.ra, m.unit, m.disp);
    print_tables("end");
    clear_stall();
}

} // namespace

void post_load_probe_arm(unsigned vblanks)
{
    // Arming during a run starts over and drops an open stall without its summary; arming with 0
    // just switches the probe off.
    s_probe = Probe{};
    // Must precede read_counters() below. A baseline taken before this reset would make the first
    // difference of these counters wrap to a huge number.
    g_plp_adv_calls = g_plp_adv_sum = 0;
    g_plp_adv_max_chunk = 0;
    g_plp_cycle_diag = vblanks != 0 ? 1 : 0;
    if (vblanks == 0)
        return;
    s_probe.left = vblanks;
    s_probe.prev = read_counters();
}

int post_load_probe_active() { return s_probe.left != 0; }

// Returns 1 when this vblank was probed, 0 when the probe is idle. Both arguments are only
// printed, as turbo and reached.
int post_load_probe_on_vblank(int turbo, int presented)
{
    if (s_probe.left == 0)
        return 0;
    --s_probe.left;
    ++s_probe.index;
    Machine m;
    read_machine(&m);
    const Counters now = read_counters();
    const Counters d = difference(now, s_probe.prev);
    // A maximum cannot be had by subtraction, so it is read and set back to 0 for the next vblank.
    const uint32_t adv_max = g_plp_adv_max_chunk;
    g_plp_adv_max_chunk = 0;
    s_probe.prev = now;
    s_probe.swap_total += m.swaps;
    s_probe.skip_total += m.skips;
    s_probe.dirty_total += m.marks;
    s_probe.gp0_total += d.gp0;
    // Goes before the print test. If a stall ends at probe 40, the summary appears but no line
    // follows, since the stall flag is already clear and 40 is not a multiple of 15.
    track_stall(m, d.gp0);
    const bool last = s_probe.left == 0;
    if (s_probe.stalled || s_probe.index <= kDenseProbes || s_probe.index % kThinStride == 0 || last)
        print_line(m, d, adv_max, turbo, presented);
    if (last) {
        // A stall still open here has had no summary, so its tables would otherwise be lost.
        if (s_probe.stalled)
            print_tables("done-still-stalled");
        std::fprintf(stderr, "post_load_probe DONE: n=%d swap_tot=%llu skip_tot=%llu dirty_tot=%llu gp0_tot=%llu\n",
                     s_probe.index, static_cast<ull>(s_probe.swap_total), static_cast<ull>(s_probe.skip_total),
                     static_cast<ull>(s_probe.dirty_total), static_cast<ull>(s_probe.gp0_total));
        g_plp_cycle_diag = 0;
    }
    std::fflush(stderr);
    return 1;
}
