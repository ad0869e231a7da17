// CD-ROM controller recorders: the trace ring, command and sector histories,
// per-sector timing records with their statistics, the debug snapshot and
// the command-bisect log. None of them changes the emulation.
#include "cdrom/cdrom_internal.h"

#include "core/core.h"
#include "core/records.h"
#include "platform/json_text.h"
#include "core/host_hooks.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace cdrom {

namespace {

// Keeps records of what the controller did, for debug tools to read back. trace, history_command
// and history_sector copy current state into rings indexed by a running sequence number, so old
// entries are overwritten once a ring is full. For timing, timing_open starts a record for a
// sector, the timing_mark functions stamp it as its interrupt is posted, parked, lost or raised,
// and cdrom_timing_stats_json condenses the records since the last reset. Three cursors hold
// sequence numbers of such records, because a sector's interrupt may come after later sectors have
// opened theirs.
platform::LazyRing<CdromTraceRecord, CDROM_TRACE_RECORDS> s_trace{"CD-ROM register trace"};
uint64_t s_trace_seq = 0;
platform::LazyRing<CdromCommandRecord, CDROM_COMMAND_RECORDS> s_commands{"CD-ROM command history"};
uint64_t s_command_seq = 0;
platform::LazyRing<CdromSectorRecord, CDROM_SECTOR_RECORDS> s_sectors{"CD-ROM sector history"};
uint64_t s_sector_seq = 0;

// Record seq lives in slot seq % CDROM_TIMING_RECORDS; s_timing_total is the next number and is
// not set back by a reset.
CdromTimingRecord s_timing[CDROM_TIMING_RECORDS];
uint64_t s_timing_total = 0;
// The cursors hold sequence numbers, or -1 for none. They are not pointers, because a slot can be
// reused while a cursor still names its old record; timing_at detects that.
int64_t s_timing_current = -1;
// The sector whose INT1 is parked until it can be posted.
int64_t s_timing_pending_seq = -1;
int64_t s_timing_irq_seq = -1;
// Start of the statistics window. A reset moves it and leaves the records in place.
uint64_t s_timing_reset_seq = 0;
uint64_t s_timing_reset_cycle = 0;
uint64_t s_stream_starts = 0;
uint64_t s_probe_count[PROBE_COUNT] = {};
uint64_t s_probe_cycles[PROBE_COUNT] = {};

int s_env_dma_trace = -1;
int s_env_read_bisect = -1;

// Inclusive upper bounds of the lateness bins in cycles: 0, 1 to 64, 65 to 1024, 1025 to 5000, and
// above. A sector 1000 cycles late falls in the third bin.
constexpr uint32_t kLateBin1 = 64;
constexpr uint32_t kLateBin2 = 1024;
constexpr uint32_t kLateBin3 = 5000;

uint32_t pending_cycles()
{
    // exec_command cancels by clearing armed alone and leaves due as it was, so due means
    // something only while armed is set.
    return g_cd.pending.armed ? cycles_until(g_cd.pending.due) : 0;
}

CdromTimingRecord* timing_at(int64_t seq)
{
    // The range test comes first so that the subtraction cannot wrap. With room for 1000 records
    // and 1500 opened, 500 is the oldest that passes; 499 has been overwritten.
    if (seq < 0 || uint64_t(seq) >= s_timing_total || s_timing_total - uint64_t(seq) > CDROM_TIMING_RECORDS)
        return nullptr;
    CdromTimingRecord& r = s_timing[uint64_t(seq) % CDROM_TIMING_RECORDS];
    return r.seq == uint64_t(seq) ? &r : nullptr;
}

void mark_posted(CdromTimingRecord* r)
{
    if (!r)
        return;
    r->flags |= TIMING_POSTED;
    r->posted_cycle = now();
    s_timing_irq_seq = int64_t(r->seq);
}

uint64_t avg(uint64_t sum, uint64_t n)
{
    return n ? sum / n : 0;
}

std::string hex_bytes(const uint8_t* bytes, int count)
{
    // Bytes 0x01 and 0xAB print as 01,ab. An empty list prints as a dash so the log field is not
    // blank, and output stops at kFifoSize bytes.
    if (count <= 0)
        return "-";
    std::string s;
    char b[4];
    for (int i = 0; i < std::min(count, kFifoSize); ++i) {
        std::snprintf(b, sizeof b, "%02x", bytes[i]);
        if (i)
            s += ',';
        s += b;
    }
    return s;
}

} // namespace

void trace(uint8_t kind, uint32_t address, uint32_t value, uint8_t width)
{
    // If reserve gives null, the record is dropped and the sequence number stays, so the numbering
    // has no gaps.
    CdromTraceRecord* ring = s_trace.reserve();
    if (!ring) return;
    CdromTraceRecord& r = ring[s_trace_seq % CDROM_TRACE_RECORDS];
    const SectorSlot& slot = current_slot();
    r.seq = s_trace_seq++;
    r.address = address;
    r.value = value;
    r.func = g_debug_current_func_addr;
    r.store_pc = g_debug_last_store_pc;
    r.frame = uint32_t(s_frame_count);
    r.i_stat = i_stat;
    r.kind = kind;
    r.width = width;
    r.index_reg = g_cd.index_reg, r.stat_reg = g_cd.stat_reg;
    r.irq_enable = g_cd.irq_enable, r.irq_flag = g_cd.irq_flag;
    r.param_count = uint8_t(g_cd.param_count), r.response_read = uint8_t(g_cd.response_read);
    r.response_count = uint8_t(g_cd.response_count);
    r.slot_has_unread = slot_has_unread(slot) ? 1 : 0;
    r.request_reg = g_cd.request_reg, r.mode_reg = g_cd.mode_reg;
    r.pending_cmd = g_cd.pending.cmd, r.pending_armed = uint8_t(g_cd.pending.armed);
    r.reading = uint8_t(g_cd.reading), r.read_cmd = g_cd.read_cmd;
    r.slot_read_pos = slot.read_pos, r.slot_size = slot.size;
    r.pending_cycles = pending_cycles();
    r.read_delay = g_cd.read_delay;
}

void history_command(uint8_t kind, uint8_t opcode, const uint8_t* params, int count)
{
    CdromCommandRecord* ring = s_commands.reserve();
    if (!ring) return;
    CdromCommandRecord& r = ring[s_command_seq % CDROM_COMMAND_RECORDS];
    // The reused slot is cleared first; otherwise parameter bytes past param_count would still
    // show the overwritten command.
    r = CdromCommandRecord{};
    r.seq = s_command_seq++;
    r.cycle = now();
    r.frame = uint32_t(s_frame_count);
    r.func = g_debug_current_func_addr;
    r.store_pc = g_debug_last_store_pc;
    r.i_stat = i_stat;
    r.kind = kind;
    r.opcode = opcode;
    // The count is limited before it sizes the copy. With null params the array stays zero.
    r.param_count = uint8_t(std::clamp(count, 0, kFifoSize));
    if (params)
        std::memcpy(r.params, params, r.param_count);
    r.stat_reg = g_cd.stat_reg, r.request_reg = g_cd.request_reg, r.irq_enable = g_cd.irq_enable;
    r.irq_flag = g_cd.irq_flag, r.mode_reg = g_cd.mode_reg;
    r.seek_min = g_cd.seek_min, r.seek_sec = g_cd.seek_sec, r.seek_sect = g_cd.seek_sect;
    r.read_min = uint8_t(g_cd.read_min), r.read_sec = uint8_t(g_cd.read_sec), r.read_sect = uint8_t(g_cd.read_sect);
    r.read_cmd = g_cd.read_cmd, r.reading = g_cd.reading ? 1 : 0;
    r.pending_cmd = g_cd.pending.cmd, r.pending_armed = g_cd.pending.armed ? 1 : 0;
    r.queued_opcode = g_cd.queued_cmd.opcode, r.queued = g_cd.queued_cmd.queued ? 1 : 0;
}

void history_sector(const SectorInfo& info)
{
    CdromSectorRecord* ring = s_sectors.reserve();
    if (!ring) return;
    CdromSectorRecord& r = ring[s_sector_seq % CDROM_SECTOR_RECORDS];
    r.seq = s_sector_seq++;
    r.lba = info.lba;
    r.bytes = info.delivered_bytes;
    r.frame = uint32_t(s_frame_count);
    r.mode_reg = g_cd.mode_reg, r.have_raw = info.have_raw, r.raw_mode = info.raw_mode;
    r.file = info.file, r.channel = info.channel, r.submode = info.submode, r.coding = info.coding;
    r.into_ring = info.into_ring, r.taken_by_xa = info.taken_by_xa, r.not_delivered = info.not_delivered;
    r.kept = CDROM_SECTOR_KEEP_BYTES;
    // Copies a fixed number of bytes whatever delivered_bytes says, so info.data must be readable
    // for at least CDROM_SECTOR_KEEP_BYTES.
    std::memcpy(r.data, info.data, CDROM_SECTOR_KEEP_BYTES);
}

void probe_add(Probe probe, uint32_t cycles)
{
    // arm_probe passes the delay it is about to arm, so its sums are planned and not measured
    // time. probe is an unchecked index and must be below PROBE_COUNT.
    ++s_probe_count[probe];
    s_probe_cycles[probe] += cycles;
}

void count_stream_start()
{
    ++s_stream_starts;
}

// Must run before a sector's first timing_mark, since that acts on the record opened last.
// Assigning a blank record also removes the flags of the old sector in this slot.
void timing_open(uint64_t due, int32_t lba)
{
    CdromTimingRecord& r = s_timing[s_timing_total % CDROM_TIMING_RECORDS];
    r = CdromTimingRecord{};
    r.seq = s_timing_total;
    r.due_cycle = due;
    r.read_cycle = now();
    r.frame = uint32_t(s_frame_count);
    r.lba = lba;
    s_timing_current = int64_t(s_timing_total++);
}

void timing_mark(uint8_t flags)
{
    if (CdromTimingRecord* r = timing_at(s_timing_current))
        r->flags |= flags;
}

void timing_mark_posted()
{
    mark_posted(timing_at(s_timing_current));
}

void timing_mark_parked()
{
    // The parked sector gets its own cursor because the next timing_open moves s_timing_current
    // on.
    timing_mark(TIMING_PARKED);
    s_timing_pending_seq = s_timing_current;
}

void timing_mark_parked_replaced()
{
    // To be called before the next timing_mark_parked: that call moves the cursor, and the lost
    // flag would then land on the new sector.
    if (CdromTimingRecord* r = timing_at(s_timing_pending_seq))
        r->flags |= TIMING_LOST;
}

void timing_mark_pending_posted()
{
    mark_posted(timing_at(s_timing_pending_seq));
    // Cleared so that one parked interrupt is not stamped twice.
    s_timing_pending_seq = -1;
}

void timing_mark_exposed()
{
    CdromTimingRecord* r = timing_at(s_timing_irq_seq);
    // Only the first raise counts, so raised_cycle keeps the earliest time if the call repeats.
    if (!r || (r->flags & TIMING_RAISED))
        return;
    r->flags |= TIMING_RAISED;
    r->raised_cycle = now();
}

void diagnostics_clear_on_init()
{
    // Timing records and probe sums are kept; cdrom_timing_reset handles those.
    cdrom_debug_clear_trace();
    cdrom_debug_clear_command_history();
    cdrom_debug_clear_sector_history();
}

int dma_trace_enabled()
{
    return platform::env_switch(s_env_dma_trace, "PSX_CD_DMA_TRACE", platform::SwitchRule::NotZero);
}

int read_bisect_enabled()
{
    return platform::env_switch(s_env_read_bisect, "PSX_RB_CD_BISECT", platform::SwitchRule::NotZero);
}

void bisect_log(const char* tag, uint8_t opcode, const uint8_t* params, int count)
{
    if (!g_netplay_hooks.cd_bisect_active())
        return;
    const int tracks = opcode == CMD_GETTN ? iso_track_count(g_disc) : 0;
    // params may be null, as in process_pending's call; the count is tested first so that
    // params[0] is not touched then. -1 marks a line without a track lookup.
    const int td_lba = opcode == CMD_GETTD && count >= 1 ? int(iso_track_start_lba(g_disc, from_bcd(params[0]))) : -1;
    const uint32_t pending = pending_cycles();
    // The strings from hex_bytes are temporaries that live until the fprintf call ends, so their
    // c_str pointers must not be kept.
    std::fprintf(stderr,
                 "corvantis: rb cd-cmd %s sim=%u cyc=%llu csv=%u cmd=%02x n=%d params=%s stat=%02x rn=%d "
                 "resp=%s irq_f=%02x mode=%02x reading=%d pend=%d/%d pend_cmd=%02x seek=%02d:%02d:%02d lba=%d "
                 "rMSF=%02d:%02d:%02d tracks=%d td_lba=%d resim=%d\n",
                 tag, g_netplay_hooks.sim_tick(), static_cast<unsigned long long>(now()),
                 interrupts_get_cycles_since_vblank(), opcode, count, hex_bytes(params, count).c_str(),
                 g_cd.stat_reg, g_cd.response_count, hex_bytes(g_cd.response_fifo, g_cd.response_count).c_str(),
                 g_cd.irq_flag, g_cd.mode_reg, g_cd.reading, g_cd.pending.armed, int(pending),
                 g_cd.pending.armed ? g_cd.pending.cmd : 0, g_cd.seek_min, g_cd.seek_sec, g_cd.seek_sect,
                 g_cd.setloc_lba, g_cd.read_min, g_cd.read_sec, g_cd.read_sect, tracks, td_lba,
                 g_netplay_hooks.is_resimulating());
    std::fflush(stderr);
}

// The ring's records and the records ever appended.
template <class Record, size_t N>
uint64_t ring_view(const platform::LazyRing<Record, N>& ring, uint64_t seq, const Record** out)
{
    if (out)
        *out = ring.get();
    // The count starts again at ring_clear and may exceed N: with N at 100 and a count of 250,
    // records 150 to 249 are in the ring and the newest is in slot 49.
    return seq;
}

template <class Record, size_t N> void ring_clear(platform::LazyRing<Record, N>& ring, uint64_t& seq)
{
    ring.clear();
    seq = 0;
}

} // namespace cdrom

using namespace cdrom;

uint32_t g_cd_overwrite_count = 0;
uint8_t g_cd_overwrite_first_prev = 0, g_cd_overwrite_first_new = 0;
uint8_t g_cd_overwrite_last_prev = 0, g_cd_overwrite_last_new = 0;
uint32_t g_cd_overwrite_first_frame = 0, g_cd_overwrite_last_frame = 0;

uint64_t cdrom_debug_get_trace(const CdromTraceRecord** out)
{
    return ring_view(s_trace, s_trace_seq, out);
}

void cdrom_debug_clear_trace()
{
    ring_clear(s_trace, s_trace_seq);
}

uint64_t cdrom_debug_get_command_history(const CdromCommandRecord** out)
{
    return ring_view(s_commands, s_command_seq, out);
}

void cdrom_debug_clear_command_history()
{
    ring_clear(s_commands, s_command_seq);
}

uint64_t cdrom_debug_get_sector_history(const CdromSectorRecord** out)
{
    return ring_view(s_sectors, s_sector_seq, out);
}

void cdrom_debug_clear_sector_history()
{
    ring_clear(s_sectors, s_sector_seq);
}

// Copies state out without changing it. The struct is zeroed first, so a field that is not filled
// here reads as 0.
CdromDebugSnapshot* cdrom_debug_snapshot(CdromDebugSnapshot* out)
{
    if (!out)
        return nullptr;
    *out = CdromDebugSnapshot{};
    const SectorSlot& slot = current_slot();
    out->trace_seq = s_trace_seq;
    out->index_reg = g_cd.index_reg, out->stat_reg = g_cd.stat_reg, out->request_reg = g_cd.request_reg;
    out->irq_enable = g_cd.irq_enable, out->irq_flag = g_cd.irq_flag, out->mode_reg = g_cd.mode_reg;
    out->seek_min = g_cd.seek_min, out->seek_sec = g_cd.seek_sec, out->seek_sect = g_cd.seek_sect;
    out->pending_cmd = g_cd.pending.cmd, out->queued_opcode = g_cd.queued_cmd.opcode;
    out->queued_flag = uint8_t(g_cd.queued_cmd.queued), out->queued_param_count = uint8_t(g_cd.queued_cmd.count);
    out->disc_present = lid_closed_with_disc() ? 1 : 0;
    out->param_count = uint32_t(g_cd.param_count), out->response_read = uint32_t(g_cd.response_read);
    out->response_count = uint32_t(g_cd.response_count);
    out->slot_read_pos = uint32_t(slot.read_pos), out->slot_has_unread = slot_has_unread(slot) ? 1 : 0;
    out->slot_size = uint32_t(slot.size);
    out->reading = uint32_t(g_cd.reading), out->read_min = uint32_t(g_cd.read_min);
    out->read_sec = uint32_t(g_cd.read_sec), out->read_sect = uint32_t(g_cd.read_sect);
    out->read_cmd = g_cd.read_cmd, out->filter_file = g_cd.filter_file, out->filter_channel = g_cd.filter_channel;
    out->cd_muted = g_cd.cd_muted;
    out->read_delay = g_cd.read_delay;
    out->present_cycles = cycles_until(g_cd.irq_present_due);
    out->pending_armed = uint32_t(g_cd.pending.armed), out->pending_cycles = pending_cycles();
    out->pending_stage = uint32_t(g_cd.pending.stage);
    out->disc_speed_divisor = g_speed.disc_speed_divisor;
    out->i_stat = i_stat;
    out->last_sector_lba = g_cd.last_sector_lba, out->last_sector_size = uint32_t(g_cd.last_sector_size);
    out->last_sector_frame = g_cd.last_sector_frame;
    out->last_sector_mode = g_cd.last_sector_mode, out->last_sector_have_raw = g_cd.last_sector_have_raw;
    out->int1_pended = g_counters.int1_pended, out->int1_lost = g_counters.int1_lost;
    out->ring_starved = g_counters.ring_starved, out->ring_dropped = g_counters.ring_dropped;
    out->accel_consumer_waits = g_counters.accel_consumer_waits;
    out->accel_consumer_wait_cycles = g_counters.accel_consumer_wait_cycles;
    out->pending_dataready = g_cd.pending_dataready;
    return out;
}

uint32_t cdrom_debug_copy_last_sector(uint32_t offset, uint32_t length, uint8_t* dst, CdromLastSectorInfo* info)
{
    // The info is filled in even if no bytes are copied, so a call with a null dst can ask for the
    // size first.
    if (info) {
        const SectorSlot& slot = current_slot();
        *info = CdromLastSectorInfo{slot_has_unread(slot) ? 1u : 0u, uint32_t(slot.read_pos), uint32_t(slot.size),
                                    g_cd.last_sector_lba, uint32_t(g_cd.last_sector_size), g_cd.last_sector_frame,
                                    g_cd.last_sector_mode, g_cd.last_sector_have_raw};
    }
    const uint32_t size = uint32_t(std::max(g_cd.last_sector_size, 0));
    if (!dst || offset >= size)
        return 0;
    // offset is below size here, so the subtraction cannot wrap: size 2048, offset 2000 and length
    // 100 copy 48 bytes.
    const uint32_t n = std::min(length, size - offset);
    std::memcpy(dst, g_cd.last_sector_buffer + offset, n);
    return n;
}

uint64_t cdrom_timing_total()
{
    return s_timing_total;
}

int cdrom_timing_record(uint64_t seq, CdromTimingRecord* out)
{
    // Numbers above INT64_MAX would turn negative in the cast, so they are refused first.
    const CdromTimingRecord* r = seq <= uint64_t(INT64_MAX) ? timing_at(int64_t(seq)) : nullptr;
    if (!r || !out)
        return 0;
    *out = *r;
    return 1;
}

uint64_t cdrom_timing_reset()
{
    // Nothing is erased: marks for sectors opened earlier can still land, but those sectors fall
    // outside the window.
    s_timing_reset_seq = s_timing_total;
    s_timing_reset_cycle = now();
    s_stream_starts = 0;
    std::fill(std::begin(s_probe_count), std::end(s_probe_count), 0);
    std::fill(std::begin(s_probe_cycles), std::end(s_probe_cycles), 0);
    return s_timing_reset_cycle;
}

int cdrom_timing_stats_json(char* buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    struct {
        uint64_t counted = 0, exact = 0, early = 0, late = 0, late_sum = 0, late_max = 0;
        uint64_t bins[5] = {};
        uint64_t armed = 0, arm_sum = 0, arm_max = 0, exposed = 0, expo_sum = 0, expo_max = 0, expo_over = 0;
        // first_due starts at the maximum so that the first std::min takes the real value; it is
        // used only when something was counted.
        uint64_t pended = 0, lost = 0, refills = 0, first_due = UINT64_MAX, last_read = 0;
    } st;
    const uint64_t total = s_timing_total;
    // The window starts at the reset or at the oldest record still held, whichever is later. With
    // room for 2048, 5000 opened and a reset at 1000, it starts at 2952.
    const uint64_t from = std::max(s_timing_reset_seq, total > CDROM_TIMING_RECORDS ? total - CDROM_TIMING_RECORDS : 0);
    for (uint64_t seq = from; seq < total; ++seq) {
        const CdromTimingRecord* r = timing_at(int64_t(seq));
        // Records without TIMING_IN_RING are skipped here but still count in the records total.
        if (!r || !(r->flags & TIMING_IN_RING))
            continue;
        ++st.counted;
        st.first_due = std::min(st.first_due, r->due_cycle);
        st.last_read = std::max(st.last_read, r->read_cycle);
        // Tested before subtracting, because the unsigned difference would wrap. Early sectors
        // enter neither the bins nor the lateness sum.
        if (r->read_cycle < r->due_cycle) {
            ++st.early;
        } else {
            const uint64_t late = r->read_cycle - r->due_cycle;
            st.late_sum += late;
            st.late_max = std::max(st.late_max, late);
            if (late == 0)
                ++st.exact, ++st.bins[0];
            else
                ++st.late, ++st.bins[late <= kLateBin1 ? 1 : late <= kLateBin2 ? 2 : late <= kLateBin3 ? 3 : 4];
        }
        if (r->flags & TIMING_POSTED) {
            // Both this delay and the one below run from the read, so time spent parked is
            // included.
            const uint64_t d = r->posted_cycle - r->read_cycle;
            ++st.armed, st.arm_sum += d, st.arm_max = std::max(st.arm_max, d);
        }
        if (r->flags & TIMING_RAISED) {
            const uint64_t d = r->raised_cycle - r->read_cycle;
            ++st.exposed, st.expo_sum += d, st.expo_max = std::max(st.expo_max, d);
            st.expo_over += d > kSingleSpeedPeriod ? 1 : 0;
        }
        st.pended += (r->flags & TIMING_PARKED) ? 1 : 0;
        st.lost += (r->flags & TIMING_LOST) ? 1 : 0;
        st.refills += (r->flags & TIMING_DMA_REFILL) ? 1 : 0;
    }
    // Taken from the reset and not from the window, so records already overwritten are included;
    // the excess is reported as dropped.
    const uint64_t records = total - s_timing_reset_seq;
    uint64_t latency = 0;
    // Command delays are added when armed, even if a later command cancels the wait, so the sum is
    // an upper limit.
    for (uint64_t c : s_probe_cycles)
        latency += c;
    JsonBuffer text(buf, static_cast<size_t>(size));
    JsonBufferWriter w(text);
    w.num("stream_starts", s_stream_starts).num("records", records)
        .num("dropped", records > CDROM_TIMING_RECORDS ? records - CDROM_TIMING_RECORDS : 0)
        .num("data_sectors", st.counted).num("schedule_exact", st.exact).num("schedule_early", st.early)
        .num("schedule_late", st.late).num("late_cycles_avg", avg(st.late_sum, st.late))
        .num("late_cycles_max", st.late_max).key("late_bins").begin_array();
    for (uint64_t bin : st.bins)
        w.num(bin);
    // The data span is given as 0 without a counted sector, since first_due would still be
    // UINT64_MAX and the difference would wrap.
    w.end_array().num("irq_armed", st.armed).num("arm_delay_avg", avg(st.arm_sum, st.armed))
        .num("arm_delay_max", st.arm_max).num("intc_exposed", st.exposed)
        .num("exposure_delay_avg", avg(st.expo_sum, st.exposed)).num("exposure_delay_max", st.expo_max)
        .num("exposure_over_1x_sector", st.expo_over).num("pended", st.pended).num("lost", st.lost)
        .num("dma_refills", st.refills).num("data_span_cycles", st.counted ? st.last_read - st.first_due : 0)
        .num("window_cycles", now() - s_timing_reset_cycle)
        .num("read_start_count", s_probe_count[PROBE_READ_START])
        .num("read_start_cycles", s_probe_cycles[PROBE_READ_START]).num("pause_count", s_probe_count[PROBE_PAUSE])
        .num("pause_cycles", s_probe_cycles[PROBE_PAUSE]).num("seek_count", s_probe_count[PROBE_SEEK])
        .num("seek_cycles", s_probe_cycles[PROBE_SEEK]).num("motor_count", s_probe_count[PROBE_MOTOR])
        .num("motor_cycles", s_probe_cycles[PROBE_MOTOR]).num("stop_count", s_probe_count[PROBE_STOP])
        .num("stop_cycles", s_probe_cycles[PROBE_STOP]).num("latency_upper_cycles", latency);
    return static_cast<int>(text.length());
}

uint64_t cdrom_get_dataready_fires()
{
    return g_counters.dataready_fires;
}
