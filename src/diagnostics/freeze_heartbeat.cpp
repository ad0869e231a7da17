// The freeze heartbeat: a thread that samples the emulation ten times a second, writes
// psx_freeze_heartbeat.json, classifies the last two seconds and writes a freeze dump
// the first time a class of freeze shows. The fatal path writes one more dump.
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/crash_internal.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"
#include "frontend/frontend.h"

// Every sample carries this count. When it differs between the two ends of the window,
// heartbeat_ring_push leaves the window unclassified, because the frame counter was set back and
// would look like a hard freeze.
std::atomic<uint64_t> g_selfcheck_load_count{0};

namespace {

constexpr size_t kHeartbeatBytes = 65536;
constexpr size_t kStreamBytes = 65536;
constexpr size_t kCpuBlockBytes = 6144;
// The size includes the terminator, so a backend name keeps at most 31 characters.
constexpr size_t kBackendBytes = 32;
constexpr size_t kPathBytes = 128;
constexpr size_t kFatalReasonBytes = 384;
// The CPU block is added only while the text is shorter than this.
constexpr size_t kCpuBlockThreshold = 65473;
constexpr long kSamplePeriodMs = 100;
constexpr int kStackSamples = 8;
constexpr long kStackSampleGapMs = 2;
constexpr uint32_t kTimerSampled = 1;
// Coprocessor 0 register numbers of the MIPS CPU: status, cause and exception return address.
constexpr unsigned kCop0Sr = 12, kCop0Cause = 13, kCop0Epc = 14;
constexpr uint32_t kSrIec = 1u << 0;
constexpr uint32_t kSrIm2 = 1u << 10;
constexpr uint32_t kScratchpadBytes = 1024;
// MIPS register numbers: s0 is 16 and the return address ra is 31.
constexpr unsigned kRegS0 = 16, kRegRa = 31;
// The window around ra is centred: 32 bytes before it and 32 from it onward, so the call that set
// ra is included. The s0 window has 16 bytes before and 32 from s0 onward.
constexpr uint32_t kRaPeekBack = 32, kRaPeekBytes = 64;
constexpr uint32_t kS0PeekBack = 16, kS0PeekBytes = 48;
constexpr uint32_t kJalPeekBytes = 64;
constexpr uint32_t kOverlayPeekAddr = 0x80165000, kOverlayPeekBytes = 64;
constexpr const char* kHeartbeatFile = "psx_freeze_heartbeat.json";
constexpr const char* kHeartbeatTemp = "psx_freeze_heartbeat.json.tmp";

// key names the section's array in the dump, and cap_key names its entry in the header's caps
// object; the two may differ, as with frame_history and frames.
struct SectionCap {
    const char* key;
    const char* cap_key;
    uint32_t cap;
    void (*write)(DumpFile&, uint32_t);
};
// The debugging rings a dump carries. A section without a writer is an empty array (its
// ring is not kept in this build); the caps are written as they would apply.
constexpr SectionCap kSections[] = {
    {"wtrace_all", "wtrace_all", 262144, debug_server_freeze_dump_wtrace_all_json},
    {"wtrace", "wtrace", 65536, debug_server_freeze_dump_wtrace_json},
    {"frame_history", "frames", 3600, debug_server_freeze_dump_frame_history_json},
    {"sio_pc_trace", "sio_pc", 65536, nullptr},
    {"thread_trace", "thread", 65536, debug_server_freeze_dump_thread_trace_json},
    {"restore_trace", "restore", 65536, debug_server_freeze_dump_restore_trace_json},
    {"fn_entry", "fn_entry", 65536, debug_server_freeze_dump_fn_entry_json},
    {"dirty_block", "dirty_block", 262144, debug_server_freeze_dump_dirty_block_json},
};

// Filled by heartbeat_write and read by whichever thread writes a dump.
HeartbeatRing s_ring;
FreezeDumpPolicy s_dump_policy;
char s_backend[kBackendBytes] = "psx-runtime";
std::atomic<bool> s_started{false};
// Held while a dump is being written, because all dumps share s_dump_file and its stream buffer. A
// second caller gets 0 at once instead of waiting, so the fatal path cannot block on a dump in
// progress.
std::atomic<int> s_dump_in_progress{0};
// Part of the file name, so two dumps within the same second do not overwrite each other.
std::atomic<uint32_t> s_dump_sequence{0};
std::atomic<bool> s_fatal_dumped{false};
// The large buffers are static, so neither the heartbeat thread nor a signal handler on its
// alternate stack needs 64 KiB of stack, and no heap is touched.
char s_heartbeat[kHeartbeatBytes];
char s_stream[kStreamBytes];
char s_cpu_block[kCpuBlockBytes];

// clock_gettime may be called from a signal handler, which the fatal dump needs. If it fails, the
// zeroed ts yields 0.
int64_t wall_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

void sleep_ms(long ms)
{
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the time left in ts, so the next pass
    // sleeps only the remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

// One ring entry, in the same form for the heartbeat file and the dump. It brings its own leading
// line break, so the callers add no separators.
void sample_line(TextOut& o, const HeartbeatSample& s)
{
    JsonTextOut w(o);
    w.gap("\n    ").begin_object().num("wall", s.wall).num("frame", s.frame).num("cyc", s.cycles)
        .num("exc_re", s.exc_re).num("dirty_insns", s.dirty_insns).hex("cur_fn", s.cur_fn).hex("store_pc", s.store_pc)
        .hex("i_stat", s.i_stat).hex("sio_stat", s.sio_stat, 4).hex("sio_ctrl", s.sio_ctrl, 4).num("in_exc", s.in_exc)
        .num("mc_max", s.mc_max).num("t1_count", s.t1_count).num("t1_irq_fired", s.t1_irq_fired)
        .num("tcp_ms", s.tcp_ms).end_object();
}

// A header member on its own line: "\n  \"name\":value", after the comma when one is due.
JsonTextOut header_line(TextOut& o)
{
    JsonTextOut w(o);
    w.gap("\n  ");
    return w;
}

void member_u(TextOut& o, const char* name, uint64_t v)
{
    header_line(o).num(name, v);
}

void member_i(TextOut& o, const char* name, int64_t v)
{
    header_line(o).num(name, v);
}

void member_hex8(TextOut& o, const char* name, uint32_t v)
{
    header_line(o).hex(name, v);
}

void member_hex4(TextOut& o, const char* name, uint32_t v)
{
    header_line(o).hex(name, v, 4);
}

void member_str(TextOut& o, const char* name, const char* v)
{
    header_line(o).str(name, v);
}

// Members the heartbeat file and the dump header share, from the front.
void common_head(TextOut& o, const FreezeGather& g)
{
    // The object opened here is left open; each caller goes on adding members and ends the text
    // with its own closing brace.
    const HeartbeatSample& s = g.sample;
    JsonTextOut(o).begin_object();
    member_str(o, "backend", s_backend);
    member_i(o, "wall_clock_epoch", s.wall);
    member_u(o, "frame_count", s.frame);
    member_u(o, "psx_cycle_count", s.cycles);
    member_hex8(o, "current_func", s.cur_fn);
    member_hex8(o, "last_store_pc", s.store_pc);
    member_u(o, "total_checks", g.total_checks);
    member_u(o, "dispatch_count", g.dispatch_count);
    member_i(o, "in_exception", g.in_exception);
}

// These are read live, not from the gathered sample, so dirty_ram_insns can be slightly ahead of
// the newest ring entry.
void dirty_counters(TextOut& o)
{
    member_u(o, "dirty_ram_blocks", g_dirty_ram_blocks_run);
    member_u(o, "dirty_ram_insns", g_dirty_ram_insns_run);
    member_u(o, "dirty_pump_max_gap_insns", g_dirty_pump_max_gap_insns);
    member_u(o, "dirty_pump_count", g_dirty_pump_count);
}

// The CPU, scratchpad and peek block into its own buffer; returns the characters.
size_t format_cpu_block(char* buffer, size_t size)
{
    // The block begins with its own separator and holds complete members, so it can be appended as
    // raw text to either file's open object.
    TextOut o(buffer, size);
    // Without a CPU state the members are still written, all zero, so both files keep the same
    // shape.
    static const CPUState kNone{};
    const CPUState& c = debug_cpu_ptr ? *debug_cpu_ptr : kNone;
    const uint32_t sr = c.cop0[kCop0Sr];
    JsonTextOut w(o);
    w.gap("\n  ").key("cpu").begin_object().hex("pc", c.pc).hex("hi", c.hi).hex("lo", c.lo).hex("sr", sr)
        .hex("cause", c.cop0[kCop0Cause]).hex("epc", c.cop0[kCop0Epc]).num("iec", (sr & kSrIec) ? 1 : 0)
        .num("im2", (sr & kSrIm2) ? 1 : 0).key("gpr").begin_array();
    for (uint32_t r : c.gpr) w.hex(r, 8);
    const uint8_t* sp = memory_get_scratchpad_ptr();
    // A null scratchpad pointer is paired with a length of 0, so nothing is read through it.
    w.end_array().end_object().gap("\n  ").key("scratchpad").hex_bytes(sp, sp ? kScratchpadBytes : 0, JSON_HEX_LOWER)
        .gap("\n  ").key("ram_peeks").begin_object();
    // Both registers are rounded down to a word boundary, since the peeks are meant to show whole
    // instructions or words.
    const uint32_t ra = c.gpr[kRegRa] & ~3u;
    const uint32_t s0 = c.gpr[kRegS0] & ~3u;
    // Stepping back is skipped when it would wrap below zero. For ra = 0x80010040 the peek covers
    // 0x80010020 to 0x8001005F; for ra = 0x10 it starts at 0x10.
    report_ram_peek(o, "ra", ra >= kRaPeekBack ? ra - kRaPeekBack : ra, kRaPeekBytes);
    report_ram_peek(o, "s0", s0 >= kS0PeekBack ? s0 - kS0PeekBack : s0, kS0PeekBytes);
    // The target is worked out from the code before the return address. A result of 0 means that
    // there is none, and the peek is then given a length of 0.
    const uint32_t target = report_call_target_before(ra);
    report_ram_peek(o, "jal_target", target, target ? kJalPeekBytes : 0);
    report_ram_peek(o, "overlay_80165000", kOverlayPeekAddr, kOverlayPeekBytes);
    w.end_object();
    return o.size();
}

// The busiest bail site, the first bail and the return-address trip-wire capture.
void bail_and_tripwire(TextOut& o)
{
    // Starting from zero means that whatever the ledger call leaves unset is reported as 0.
    uint32_t site_ra = 0, wild_pc = 0, site_sp = 0, guest_sp = 0, unique = 0;
    uint64_t count = 0;
    psx_bail_ledger_top(&site_ra, &wild_pc, &site_sp, &guest_sp, &count, &unique);
    member_hex8(o, "bail_top_site_ra", site_ra);
    member_hex8(o, "bail_top_wild_pc", wild_pc);
    member_hex8(o, "bail_top_site_sp", site_sp);
    member_hex8(o, "bail_top_guest_sp", guest_sp);
    member_u(o, "bail_top_count", count);
    member_u(o, "bail_unique_keys", unique);
    member_hex8(o, "bail_first_site_ra", g_bail_first_site_ra);
    member_hex8(o, "bail_first_wild_pc", g_bail_first_wild_pc);
    member_u(o, "bail_first_frame", g_bail_first_frame);
    member_u(o, "bail_first_in_exc", g_bail_first_in_exc);
    member_u(o, "ra_tw_latched", g_ra_tw_latched);
    member_u(o, "ra_tw_site", g_ra_tw_site);
    member_hex8(o, "ra_tw_pc", g_ra_tw_pc);
    member_hex8(o, "ra_tw_prev_ra", g_ra_tw_prev_ra);
    member_u(o, "ra_tw_frame", g_ra_tw_frame);
    member_u(o, "ra_tw_in_exc", g_ra_tw_in_exc);
    member_hex8(o, "ra_tw_sp", g_ra_tw_sp);
}

void tcp_and_bail_totals(TextOut& o)
{
    member_u(o, "tcp_send_stall_ms", debug_server_get_tcp_stall_ms());
    member_u(o, "tcp_clients_dropped", debug_server_get_tcp_drops());
    member_u(o, "bail_first", g_psx_bail_first);
    member_u(o, "bail_resolved", g_psx_bail_resolved);
    member_u(o, "bail_flattened", g_psx_bail_flattened);
    member_u(o, "bail_anomaly", g_psx_bail_anomaly);
}

void fatal_member(TextOut& o)
{
    JsonTextOut w = header_line(o);
    w.key("fatal");
    // The pointer is loaded once, so the null test and the text refer to the same reason. With no
    // fatal condition the member is null, not absent.
    if (const char* reason = g_psx_fatal_reason.load())
        w.str(reason, kFatalReasonBytes - 1);
    else
        w.null();
}

void exception_members(TextOut& o, const FreezeGather& g)
{
    member_u(o, "exception_entries", g.exception_entries);
    member_u(o, "exception_reentry_blocks", g.sample.exc_re);
}

// The serial port, the interrupt registers and the dirty-RAM counters, as both headers give them.
void port_and_irq_members(TextOut& o, const FreezeGather& g)
{
    const HeartbeatSample& s = g.sample;
    member_hex4(o, "sio_stat", s.sio_stat);
    member_hex4(o, "sio_ctrl", s.sio_ctrl);
    member_i(o, "sio_card_active", g.card_active);
    member_hex8(o, "i_stat", s.i_stat);
    member_hex8(o, "i_mask", g.i_mask);
    member_u(o, "mc_max_state", s.mc_max);
    member_i(o, "tx_writes", g.tx_writes);
    dirty_counters(o);
}

size_t compose_heartbeat(const FreezeGather& g)
{
    // Returns 0 when the text does not fit, which tells heartbeat_write to leave the previous file
    // in place.
    TextOut o(s_heartbeat, kHeartbeatBytes);
    common_head(o, g);
    member_i(o, "post_exception_cooldown", g.cooldown_left);
    exception_members(o, g);
    member_i(o, "sio_irq_pending", g.sio_irq_pending);
    member_i(o, "sio_irq_countdown", g.sio_irq_countdown);
    port_and_irq_members(o, g);
    uint16_t count = 0, target = 0;
    uint32_t mode = 0;
    uint64_t fired = 0;
    // Timer 1 is read again here for its target and mode, so t1_count can differ from the value in
    // the newest sample.
    timers_get_debug(kTimerSampled, &count, &target, &mode, &fired);
    member_u(o, "t1_count", count);
    member_u(o, "t1_target", target);
    member_hex4(o, "t1_mode", mode);
    // The clock source is bits 8 and 9 of the mode, and the interrupt-on-target flag is bit 4. A
    // mode of 0x0158 gives source 1 and flag 1.
    member_u(o, "t1_clock_src", (mode >> 8) & 3);
    member_u(o, "t1_irq_on_target", (mode >> 4) & 1);
    member_u(o, "t1_irq_fired", fired);
    bail_and_tripwire(o);
    member_u(o, "vblank_raise_count", g_vblank_raise_count);
    member_u(o, "vblank_deliver_count", g_vblank_deliver_count);
    member_u(o, "vblank_ack_count", g_vblank_ack_count);
    member_u(o, "irq_deliver_count", g_irq_deliver_count);
    tcp_and_bail_totals(o);
    // heartbeat_write settles any dump before composing, so these counts already include one made
    // for this very sample.
    member_u(o, "automatic_freeze_dumps", s_dump_policy.dumps_written);
    member_u(o, "failed_freeze_dumps", s_dump_policy.dumps_failed);
    member_u(o, "suppressed_freeze_events", s_dump_policy.events_suppressed);
    member_u(o, "automatic_freeze_dump_limit", AUTOMATIC_FREEZE_DUMP_LIMIT);
    fatal_member(o);
    // An overflow in the fixed members gives the whole text up; the ring and the CPU block after
    // them are optional and added piece by piece.
    if (o.overflowed()) return 0;
    JsonTextOut(o).gap("\n  ").key("ring").begin_array();
    // The first sample that is refused ends the list. As the ring is walked from the oldest
    // sample, those left out are the newest.
    for (uint32_t i = 0; i < s_ring.count; ++i)
        if (!o.piece([&](TextOut& t) { sample_line(t, heartbeat_ring_at(s_ring, i)); })) break;
    JsonTextOut(o).text("\n  ").end_array();
    if (o.size() < kCpuBlockThreshold) {
        format_cpu_block(s_cpu_block, sizeof s_cpu_block);
        o.piece([](TextOut& t) { JsonTextOut(t).raw(s_cpu_block); });
    }
    // The closing brace must fit as well; the overflow check after it decides whether the text is
    // used at all.
    o.piece([](TextOut& t) { t.lit("\n}\n"); });
    return o.overflowed() ? 0 : o.size();
}

// The text goes to a temporary file that then replaces the old one by rename, so a program polling
// the heartbeat sees a complete old or new file, never a half-written one.
void write_heartbeat_file(size_t n)
{
    const int fd = open(kHeartbeatTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool ok = write_all(fd, s_heartbeat, n);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write. Its own failure also counts, since a delayed write error can show up there.
    if (close(fd) == 0 && ok) {
        rename(kHeartbeatTemp, kHeartbeatFile);
        return;
    }
    unlink(kHeartbeatTemp);
}

// Leaves the dump's object open for the ring, the sections, the stacks and the CPU block that
// follow.
void dump_header(TextOut& o, uint32_t kind, const FreezeGather& g)
{
    common_head(o, g);
    exception_members(o, g);
    port_and_irq_members(o, g);
    tcp_and_bail_totals(o);
    member_u(o, "present_slow_count", static_cast<uint64_t>(g_present_slow_count));
    member_i(o, "present_vsync_disabled", g_present_vsync_disabled);
    member_u(o, "wedge_kind", kind);
    member_str(o, "wedge_kind_name", wedge_kind_name(kind));
    JsonTextOut w = header_line(o);
    w.key("caps").begin_object();
    // The caps are the limits requested for each section, not the number of records it ends up
    // with.
    for (const SectionCap& sec : kSections) w.num(sec.cap_key, sec.cap);
    w.end_object();
}

// A hard freeze gets a single stack, since the thread is not getting anywhere. The three kinds in
// which it still runs get 8 stacks about 2 ms apart, which show where the time goes. A fatal dump
// gets neither, but both arrays are still written.
void dump_stacks(DumpFile& f, uint32_t kind)
{
    JsonTextOut(f.out()).gap("\n  ").key("main_stack");
    if (kind == WEDGE_HARD_FREEZE)
        freeze_dump_main_stack_json(f);
    else
        JsonTextOut(f.out()).begin_array().end_array();
    JsonTextOut(f.out()).gap("\n  ").key("main_stack_samples").begin_array();
    if (kind == WEDGE_REENTRY_STORM || kind == WEDGE_SLOW_FRAMES || kind == WEDGE_SPIN_FREEZE) {
        for (int i = 0; i < kStackSamples; ++i) {
            freeze_dump_main_stack_json(f);
            sleep_ms(kStackSampleGapMs);
        }
    }
    JsonTextOut(f.out()).end_array();
}

// The single dump file object; s_dump_in_progress decides who may use it.
DumpFile s_dump_file;

} // namespace

// ---- dump file ----

bool DumpFile::open(const char* path)
{
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    error_ = fd_ < 0;
    // Starting on a fresh TextOut discards text and overflow state left by an earlier dump, as all
    // dumps share s_stream.
    text_ = TextOut(s_stream, kStreamBytes);
    return !error_;
}

bool DumpFile::flush()
{
    // After the first error nothing more is written, but the buffer is still drained below, so the
    // callers can go on composing without checking each step. The error is sticky and comes out of
    // close.
    if (!error_ && !write_all(fd_, text_.data(), text_.size())) error_ = true;
    if (text_.overflowed()) error_ = true;
    text_.drain();
    return !error_;
}

// Guarantees kEntryRoom free bytes at the moment of the call only. Fetch it again for each entry;
// a reference kept over many entries would fill the buffer with no flush in between.
TextOut& DumpFile::out()
{
    if (text_.room() < kEntryRoom) flush();
    return text_;
}

bool DumpFile::close()
{
    // The last partial buffer is written here, so a dump is only known to be complete once close
    // has returned true.
    flush();
    if (::close(fd_) != 0) error_ = true;
    fd_ = -1;
    return !error_;
}

// ---- sampling ----

void freeze_gather(FreezeGather* g)
{
    *g = FreezeGather{};
    // The ring entry, the heartbeat file and a dump made in the same pass all take these values
    // from one gather, so they agree with each other.
    HeartbeatSample& s = g->sample;
    s.cycles = psx_get_cycle_count();
    s.frame = s_frame_count;
    s.cur_fn = g_debug_current_func_addr;
    s.store_pc = g_debug_last_store_pc;
    // The re-entry count goes straight into the sample, because freeze_classify compares it across
    // the window; the other values only describe the present moment.
    psx_get_freeze_diag(&g->total_checks, &g->dispatch_count, &g->in_exception, &g->cooldown_left,
                        &g->exception_entries, &s.exc_re);
    sio_get_freeze_diag(&g->sio_irq_pending, &g->sio_irq_countdown, &s.sio_stat, &s.sio_ctrl, &g->card_active);
    s.in_exc = g->in_exception ? 1 : 0;
    s.mc_max = static_cast<uint8_t>(sio_get_mc_max_state());
    g->tx_writes = sio_get_tx_writes();
    s.wall = wall_seconds();
    s.i_stat = i_stat;
    g->i_mask = i_mask;
    s.dirty_insns = g_dirty_ram_insns_run;
    timers_get_debug(kTimerSampled, &s.t1_count, nullptr, nullptr, &s.t1_irq_fired);
    s.tcp_ms = debug_server_get_tcp_stall_ms();
    // Relaxed order is enough, as only the value of the counter is compared and no other data is
    // published through it.
    s.selfcheck_loads = g_selfcheck_load_count.load(std::memory_order_relaxed);
}

// Returns 1 only when the whole file was written and closed. On the heartbeat thread this result
// goes back to the dump policy, which may then allow another attempt.
int freeze_dump_write_gathered(uint32_t kind, const FreezeGather& g)
{
    int expected = 0;
    if (!s_dump_in_progress.compare_exchange_strong(expected, 1)) return 0;
    char path[kPathBytes];
    // The number is taken before the file is opened, so a failed attempt uses one up and gaps in
    // the sequence are normal.
    const uint32_t number = s_dump_sequence.fetch_add(1);
    if (!freeze_dump_format_path(path, sizeof path, s_backend, g.sample.wall, number) || !s_dump_file.open(path)) {
        // The flag has to be released on this early return too; otherwise every later dump, the
        // fatal one included, would be refused.
        s_dump_in_progress.exchange(0);
        return 0;
    }
    DumpFile& f = s_dump_file;
    dump_header(f.out(), kind, g);
    JsonTextOut(f.out()).gap("\n  ").key("heartbeat_ring").begin_array();
    // out() is called anew for each sample, which lets the stream flush between samples.
    for (uint32_t i = 0; i < s_ring.count; ++i) sample_line(f.out(), heartbeat_ring_at(s_ring, i));
    JsonTextOut(f.out()).text("\n  ").end_array();
    // The order of kSections is the order of the arrays in the dump, and each section appears even
    // when it has no writer.
    for (const SectionCap& sec : kSections) {
        JsonTextOut(f.out()).gap("\n  ").key(sec.key);
        if (sec.write)
            sec.write(f, sec.cap);
        else
            JsonTextOut(f.out()).begin_array().end_array();
    }
    dump_stacks(f, kind);
    format_cpu_block(s_cpu_block, sizeof s_cpu_block);
    f.out().piece([](TextOut& t) { JsonTextOut(t).raw(s_cpu_block); });
    f.out().lit("\n}\n");
    const bool ok = f.close();
    // A dump that failed partway is removed, so the files that remain are complete ones.
    if (!ok) unlink(path);
    s_dump_in_progress.exchange(0);
    return ok ? 1 : 0;
}

// One pass of the heartbeat. The sample must enter the ring before classification, and a dump is
// written before the heartbeat text is composed, so that the file reports its outcome.
void heartbeat_write()
{
    FreezeGather g;
    freeze_gather(&g);
    const FreezeVerdict verdict = heartbeat_ring_push(&s_ring, g.sample);
    // Until the window has filled, or when a self-check load falls inside it, the policy is not
    // consulted, so such samples do not count as quiet ones either.
    if (verdict.classified &&
        freeze_dump_policy_observe(&s_dump_policy, verdict.kind, g_psx_fatal_reason.load() != nullptr)) {
        freeze_dump_policy_record_result(&s_dump_policy, freeze_dump_write_gathered(verdict.kind, g));
    }
    const size_t n = compose_heartbeat(g);
    if (n > 0 && n < kHeartbeatBytes) write_heartbeat_file(n);
}

namespace {

void sample_period()
{
    sleep_ms(kSamplePeriodMs);
}

// What the thread does between samples: the sample period, or what a test puts in its place.
void (*s_between_samples)() = sample_period;

// The first sample is taken at once and the pause comes after it. The period is therefore 100 ms
// plus the time the work took, and longer while a dump is written.
void* heartbeat_thread(void*)
{
    for (;;) {
        heartbeat_write();
        s_between_samples();
    }
    return nullptr;
}

} // namespace

// s_started is set only after the thread exists, so a failed start can be tried again. A null or
// empty name keeps the default backend name.
void freeze_heartbeat_start(const char* name)
{
    if (s_started.load()) return;
    if (name && name[0]) {
        // The name must be in place before the thread is created, because its first pass already
        // prints s_backend.
        std::strncpy(s_backend, name, kBackendBytes - 1);
        s_backend[kBackendBytes - 1] = '\0';
    }
    // Runs on the calling thread, before the heartbeat thread can ask for a stack.
    main_stack_sampler_prepare();
    pthread_t thread;
    if (pthread_create(&thread, nullptr, heartbeat_thread, nullptr) != 0) return;
    // Nothing joins the thread; it runs until the process ends.
    pthread_detach(thread);
    s_started.store(true);
}

// The reason argument is not used: the callers store it in g_psx_fatal_reason first, and the
// freeze policy reads it there to stop automatic dumps.
void freeze_heartbeat_fatal_dump(const char*)
{
    // The flag is set before the attempt, so a fatal dump that fails is not tried again by a later
    // fatal condition.
    if (s_fatal_dumped.exchange(true)) return;
    FreezeGather g;
    freeze_gather(&g);
    // The sample gathered here appears in the dump's header but is not pushed into the ring, which
    // only heartbeat_write fills.
    freeze_dump_write_gathered(WEDGE_FATAL, g);
}

// Passing null restores the normal sample period. The pointer is a plain variable that the thread
// reads on each pass, so set it before the thread is started.
void freeze_heartbeat_set_pacing_for_tests(void (*between_samples)())
{
    s_between_samples = between_samples ? between_samples : sample_period;
}

// Clears the history, the policy and the fatal-dump flag. A running thread, the backend name and
// the pacing are left as they are. With the sequence back at 0, a dump in the same second as an
// earlier one can reuse its file name.
void freeze_heartbeat_reset_for_tests()
{
    s_ring = HeartbeatRing{};
    s_dump_policy = FreezeDumpPolicy{};
    s_dump_sequence.store(0);
    s_fatal_dumped.store(false);
}

// The reference is to the live policy, not a copy, so its counts change as further samples are
// taken.
const FreezeDumpPolicy& freeze_heartbeat_policy()
{
    return s_dump_policy;
}
