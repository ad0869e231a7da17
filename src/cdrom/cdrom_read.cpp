// CD-ROM read pipeline: initialisation, read streams, the eight-slot sector
// ring, the controller's time step and next-event query, and the DMA port.
#include "cdrom/cdrom_internal.h"

#include "core/core.h"
#include "devices/devices.h"
#include "core/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cdrom {

namespace {

// Moves sectors from the disc image to the guest in emulated time. start_read_stream sets the
// position and the first delay, and cdrom_advance counts that delay down. When it runs out, one
// sector is read: it goes to XA audio, is filtered out, or fills a ring slot that the data port
// and DMA then drain. If the guest still has a flag set and no DMA is running, the sector's INT1
// is parked until after an acknowledge. cdrom_cycles_to_irq predicts the next event from the same
// state, so a change to the conditions in cdrom_advance needs a matching change there.
constexpr int32_t kEventReadStartDetail = 18;
// About a thousandth of a second at 33,868,800 cycles a second.
constexpr uint32_t kTickCycles = 33868;
// Sector sizes in 32-bit words: 2,340 / 4 = 585 and 2,048 / 4 = 512.
constexpr uint32_t kWholeSectorWords = 585;
constexpr uint32_t kUserSectorWords = 512;

// The bytes of one sector as read from the image.
struct SectorRead {
    uint8_t raw[kRawBytes];
    // Points into raw of the same object, so a copied SectorRead would still refer to the source's
    // buffer.
    const uint8_t* user; // 2,048 bytes
    bool have_raw;
    uint8_t header[8]; // mode byte, file, channel, submode, coding, 0, 0, 0
};

void read_from_image(int32_t lba, SectorRead& s)
{
    std::memset(s.header, 0, sizeof s.header);
    s.have_raw = false;
    s.user = s.raw + kRawUserOffset;
    if (g_disc && iso_read_raw_sector(g_disc, lba, s.raw, kRawBytes)) {
        s.have_raw = true;
        s.header[0] = s.raw[kRawModeOffset];
        // For other modes the subheader fields stay 0, so nothing in them can pass for XA audio.
        if (s.header[0] == HEADER_MODE2)
            std::memcpy(s.header + 1, s.raw + kRawSubheaderOffset, 4);
        return;
    }
    // Without raw data the user bytes sit at the start of the buffer.
    s.user = s.raw;
    // With no disc or a failed read the user data is all zeros, and the stream carries on as with
    // a real sector.
    if (!g_disc || !iso_read_sector(g_disc, lba, s.raw))
        std::memset(s.raw, 0, kUserBytes);
}

// Both submode bits must be set: 0x64 & 0x44 = 0x44 is dropped, while 0x08 is kept. Together with
// the test in read_sector_at, this keeps real-time audio that the XA decoder did not take out of
// the ring.
bool dropped_by_filter(const SectorRead& s)
{
    return (g_cd.mode_reg & MODE_XA_FILTER) && s.header[0] == HEADER_MODE2 &&
           (s.header[3] & SUBMODE_RT_AUDIO) == SUBMODE_RT_AUDIO;
}

// Fills the next ring slot; returns it.
SectorSlot& fill_ring_slot(const SectorRead& s, int m, int sec, int f)
{
    // Advances before filling, so the first sector after empty_ring lands in slot 1; slot 7 is
    // followed by 0.
    const int index = (g_cd.ring_write + 1) % kRingSlots;
    SectorSlot& slot = g_cd.ring[index];
    // The oldest slot is reused whether or not it was drained; unread bytes are lost and only
    // counted.
    if (slot.size > 0 && slot.size > slot.read_pos)
        ++g_counters.ring_dropped;
    std::memset(slot.data, 0, sizeof slot.data);
    if (!(g_cd.mode_reg & MODE_WHOLE_SECTOR)) {
        std::memcpy(slot.data, s.user, kUserBytes);
        slot.size = kUserBytes;
    } else if (s.have_raw) {
        // Without the 12 sync bytes, a raw sector of 2,352 fills the slot's 2,340 exactly.
        std::memcpy(slot.data, s.raw + kRawSkipSync, kSlotBytes);
        slot.size = kSlotBytes;
    } else {
        // A 2,048-byte image: a made-up header before the user data.
        slot.data[0] = to_bcd(m);
        slot.data[1] = to_bcd(sec);
        slot.data[2] = to_bcd(f);
        slot.data[3] = HEADER_MODE2;
        // Bytes 4 to 11 stay zero from the memset above, and 12 + 2,048 gives the size of 2,060.
        std::memcpy(slot.data + kCookedHeaderBytes, s.user, kUserBytes);
        slot.size = kCookedWholeSize;
    }
    slot.read_pos = 0;
    // Only the write index moves here; deliver_due_sector decides what the guest sees next.
    g_cd.ring_write = index;
    return slot;
}

void store_last_sector(const SectorRead& s)
{
    g_cd.last_sector_frame = uint32_t(s_frame_count);
    g_cd.last_sector_mode = g_cd.mode_reg;
    g_cd.last_sector_have_raw = s.have_raw ? 1 : 0;
    g_cd.last_sector_raw_mode = s.have_raw ? s.header[0] : 0;
    g_cd.last_sector_xa_file = s.header[1];
    g_cd.last_sector_xa_channel = s.header[2];
    g_cd.last_sector_xa_submode = s.header[3];
    g_cd.last_sector_xa_coding = s.header[4];
}

void bisect_read_start(uint32_t delay)
{
    if (!read_bisect_enabled())
        return;
    std::fprintf(stderr,
                 "corvantis: rb cd-bisect ReadN-arm cyc=%llu csv=%u rd0=%d mode=%02x div=%d cmd=%02x "
                 "lba=%d seek=%02d:%02d:%02d irq_f=%02x present_d=%d\n",
                 static_cast<unsigned long long>(now()), interrupts_get_cycles_since_vblank(), int(delay),
                 g_cd.mode_reg, g_speed.disc_speed_divisor, g_cd.read_cmd, read_position_lba(), g_cd.read_min,
                 g_cd.read_sec, g_cd.read_sect, g_cd.irq_flag, int(cycles_until(g_cd.irq_present_due)));
}

void present_parked_dataready()
{
    if (g_cd.pending_present_due == 0 || now() < g_cd.pending_present_due)
        return;
    // Cleared even if a new flag stops the post below. The sector then stays parked, and the next
    // acknowledge can start a fresh wait, since it does so only when this is 0.
    g_cd.pending_present_due = 0;
    if (!g_cd.pending_dataready || g_cd.irq_flag != 0)
        return;
    // Set before posting, so that the guest answering this INT1 reads the slot that was parked.
    g_cd.ring_read = g_cd.pending_dataready_slot;
    g_cd.pending_dataready = 0;
    const uint8_t stat = g_cd.pending_dataready_stat;
    post_response(&stat, 1, INT1_DATA_READY);
    ++g_counters.dataready_fires;
    timing_mark_pending_posted();
}

// Any outstanding flag counts, not just INT1, unless a DMA transfer is already draining the data.
bool guest_holds_previous_sector()
{
    return g_cd.pending_dataready || (g_cd.irq_flag != 0 && !dma_cdrom_transfer_active());
}

uint32_t stock_period()
{
    return (g_cd.mode_reg & MODE_DOUBLE_SPEED) ? kDoubleSpeedPeriod : kSingleSpeedPeriod;
}

// Stall of a sped-up drive: at most one stock period ahead of the guest.
bool accelerated_stall(uint32_t elapsed)
{
    // The stall applies to plain user-data reads at a changed speed, outside warm-route stalls.
    // While it lasts read_delay stands still, for about one stock period in all (225,792 cycles at
    // double speed); then the sector comes even if the guest has not caught up.
    // schedule_next_sector clears the total.
    if (g_cd.xa_stream_active || (g_cd.mode_reg & (MODE_STREAMING | MODE_WHOLE_SECTOR)) ||
        g_speed.disc_speed_divisor == 1 || !guest_holds_previous_sector() ||
        g_speed.accel_block_accum >= stock_period())
        return false;
    ++g_counters.accel_consumer_waits;
    g_speed.accel_block_accum += elapsed;
    g_counters.accel_consumer_wait_cycles += elapsed;
    return true;
}

void park_dataready()
{
    // There is room for one parked interrupt. A newer sector takes it over, and the older one
    // never gets its own INT1.
    if (g_cd.pending_dataready) {
        ++g_counters.int1_lost;
        trace(TRACE_PARK_REPLACED, 0, uint32_t(g_cd.last_sector_lba), 0);
        timing_mark_parked_replaced();
    }
    g_cd.pending_dataready = 1;
    // The status is saved now, so the INT1 reports the drive as it was when the sector arrived.
    g_cd.pending_dataready_stat = g_cd.stat_reg;
    g_cd.pending_dataready_slot = g_cd.ring_write;
    ++g_counters.int1_pended;
    timing_mark_parked();
}

void deliver_due_sector()
{
    const uint64_t due = g_cd.timing_next_due ? g_cd.timing_next_due : now();
    timing_open(due, read_position_lba());
    // Sampled before the read, so the choice below rests on the state in which the sector came
    // due.
    const bool irq_set = g_cd.irq_flag != 0;
    const bool dma_active = dma_cdrom_transfer_active() != 0;
    if (!irq_set && slot_has_unread(current_slot()))
        trace(TRACE_UNREAD_LOST, 0, uint32_t(current_slot().read_pos), 0);
    const int into_ring = read_sector_at(g_cd.read_min, g_cd.read_sec, g_cd.read_sect);
    // The position moves on even for sectors kept out of the ring: they use up their time slot but
    // raise no INT1.
    advance_read_position();
    if (!into_ring)
        return;
    g_cd.ring_read = g_cd.ring_write;
    // With a transfer running, the new sector just becomes the current slot; no INT1 is posted or
    // parked for it.
    if (irq_set && dma_active) {
        timing_mark(TIMING_IN_RING | TIMING_DMA_REFILL);
    } else if (irq_set) {
        timing_mark(TIMING_IN_RING);
        park_dataready();
    } else {
        timing_mark(TIMING_IN_RING);
        post_status(INT1_DATA_READY);
        ++g_counters.dataready_fires;
        timing_mark_posted();
    }
}

void schedule_next_sector()
{
    g_speed.accel_block_accum = 0;
    const int64_t period = sector_period();
    // The delay is zero or negative here, so an overshoot shortens the next wait: -1,000 plus
    // 225,792 gives 224,792. If a step overran by a whole period or more, a full period starts
    // afresh instead of a burst of late sectors.
    int64_t next = int64_t(g_cd.read_delay) + period;
    if (next <= 0)
        next = period;
    g_cd.read_delay = int32_t(std::min<int64_t>(next, kMaxDistance));
    g_cd.timing_next_due = now() + uint64_t(g_cd.read_delay);
}

// Step 5 of the time step; false when the step ends here (the stall).
bool advance_reading(uint32_t elapsed)
{
    // The countdown is held while the guest catches up, but the rest of the time step still runs.
    if (warm_route_active() && guest_holds_previous_sector()) {
        ++g_speed.route_consumer_waits;
        g_speed.route_consumer_wait_cycles += elapsed;
        return true;
    }
    // Returning false makes cdrom_advance stop, so its closing audio, lid and interrupt work is
    // done here.
    if (accelerated_stall(elapsed)) {
        process_cdda_stream(elapsed);
        process_lid_state();
        present_cdrom_irq();
        return false;
    }
    // Widened so that a large elapsed value cannot overflow the subtraction.
    const int64_t left = int64_t(g_cd.read_delay) - int64_t(elapsed);
    g_cd.read_delay = int32_t(std::max<int64_t>(left, INT32_MIN));
    if (g_cd.read_delay > 0)
        return true;
    deliver_due_sector();
    schedule_next_sector();
    return true;
}

} // namespace

int32_t read_position_lba()
{
    return msf_to_lba(g_cd.read_min, g_cd.read_sec, g_cd.read_sect);
}

void empty_ring()
{
    // A size of 0 is what marks a slot as empty; the old bytes remain.
    for (SectorSlot& slot : g_cd.ring) {
        slot.size = 0;
        slot.read_pos = 0;
    }
    g_cd.ring_write = 0;
    g_cd.ring_read = 0;
}

// Leaves the ring alone, so a sector already delivered can still be drained, and leaves the
// reading bit in stat_reg to the caller.
void stop_data_read()
{
    g_cd.reading = 0;
    g_cd.timing_next_due = 0;
    g_cd.pending_dataready = 0;
    g_cd.pending_present_due = 0;
}

int start_read_stream(uint8_t opcode)
{
    // The guest has to request data again before it can read from the new stream.
    g_cd.request_reg &= uint8_t(~REQ_WANT_DATA);
    cdda_stop();
    empty_ring();
    g_cd.pending_dataready = 0;
    g_cd.pending_present_due = 0;
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    if (g_cd.mode_reg & MODE_XA_ADPCM) {
        xa_reset_stream();
        spu_cd_audio_reset();
    }
    g_cd.read_cmd = opcode;
    // The seek target is taken over here, so a later read command does not treat it as new.
    g_cd.setloc_pending = 0;
    g_cd.read_min = g_cd.seek_min;
    g_cd.read_sec = g_cd.seek_sec;
    g_cd.read_sect = g_cd.seek_sect;

    const uint32_t delay = first_read_delay();
    g_cd.read_delay = int32_t(delay);
    // advance_reading goes by read_delay; this absolute time is what deliver_due_sector passes to
    // timing_open.
    g_cd.timing_next_due = now() + delay;
    g_cd.stat_reg |= STAT_READING;
    g_cd.reading = 1;
    count_stream_start();
    probe_add(PROBE_READ_START, delay);
    event_ring_record_aux(EV_ENQ, kEventReadStartDetail, delay);
    bisect_read_start(delay);
    return 1;
}

// Lets a repeated read command keep the ring and the countdown. It fails if no stream runs or a
// new target differs from the next sector to be read: at LBA 1000 a target of 1000 continues, 1001
// does not. On success the command is already acknowledged.
int read_continues_current_stream()
{
    if (!g_cd.reading)
        return 0;
    if (g_cd.setloc_pending && read_position_lba() != g_cd.setloc_lba)
        return 0;
    g_cd.setloc_pending = 0;
    post_status(INT3_ACKNOWLEDGE);
    return 1;
}

int read_sector_at(int m, int s, int f)
{
    const int32_t lba = msf_to_lba(m, s, f);
    static SectorRead sector; // one sector at a time, emulation thread only
    read_from_image(lba, sector);
    // XA audio has first claim on a sector; the filter only matters for what it leaves.
    const int by_xa = maybe_deliver_xa_audio(sector.have_raw ? sector.raw : nullptr, lba, sector.header);
    const bool into_ring = !by_xa && !dropped_by_filter(sector);
    const uint8_t* kept;
    if (into_ring) {
        const SectorSlot& slot = fill_ring_slot(sector, m, s, f);
        std::memcpy(g_cd.last_sector_buffer, slot.data, size_t(slot.size));
        record_burst();
        g_cd.last_sector_size = slot.size;
        kept = slot.data;
    } else {
        std::memset(g_cd.last_sector_buffer, 0, sizeof g_cd.last_sector_buffer);
        std::memcpy(g_cd.last_sector_buffer, sector.user, kUserBytes);
        g_cd.last_sector_size = kUserBytes;
        kept = sector.user;
    }
    g_cd.last_sector_lba = lba;
    store_last_sector(sector);

    const uint8_t* h = sector.header;
    history_sector(SectorInfo{lba, g_cd.last_sector_size, uint8_t(sector.have_raw), h[0], h[1], h[2], h[3], h[4],
                              uint8_t(into_ring), uint8_t(by_xa), uint8_t(!into_ring), kept});
    trace(TRACE_SECTOR, 0, uint32_t(lba), 0);
    // Packs file, channel, submode and coding from the top byte down: 1, 2, 0x64, 0x01 give
    // 0x01026401.
    if (!into_ring)
        trace(TRACE_NOT_DELIVERED, 0, uint32_t(h[1]) << 24 | uint32_t(h[2]) << 16 | uint32_t(h[3]) << 8 | h[4], 0);
    return into_ring ? 1 : 0;
}

// Carries frames into seconds and seconds into minutes: 00:59:74 is followed by 01:00:00.
void advance_read_position()
{
    if (++g_cd.read_sect < kFramesPerSecond)
        return;
    g_cd.read_sect = 0;
    if (++g_cd.read_sec < kSecondsPerMinute)
        return;
    g_cd.read_sec = 0;
    ++g_cd.read_min;
}

} // namespace cdrom

using namespace cdrom;

void cdrom_init(const char* path)
{
    g_cd = Controller{};
    g_cd.irq_enable = IRQ_BITS;
    // -1 marks that there is no sector or seek target yet, since 0 is a valid LBA.
    g_cd.last_sector_lba = -1;
    g_cd.setloc_lba = -1;
    g_cd.xa_stream_file = g_cd.xa_stream_channel = g_cd.xa_stream_coding = 0xFF;
    g_speed.disc_speed_divisor = 1;
    g_speed.accel_block_accum = 0;
    warm_routes_forget();
    spu_cd_audio_reset();
    // A null path keeps the disc that is already open.
    if (path) {
        iso_close(g_disc);
        g_disc = iso_open(path);
    }
    // Has to follow the open above, because the status depends on g_disc.
    g_cd.stat_reg = lid_closed_with_disc() ? STAT_MOTOR : STAT_SHELL_OPEN;
    diagnostics_clear_on_init();
    trace(TRACE_INIT, 0, g_disc ? 1 : 0, 0);
}

void cdrom_advance(uint32_t elapsed)
{
    process_lid_state();
    present_cdrom_irq();
    bool blocked = false;
    if (g_cd.pending.armed && now() >= g_cd.pending.due) {
        if (g_cd.irq_flag == 0)
            process_pending();
        else
            blocked = true;
    }
    // process_pending may have set the flag, so it is tested again; the command then waits for an
    // acknowledge or a later step.
    if (!blocked && g_cd.queued_cmd.queued && g_cd.irq_flag == 0)
        run_queued_command();
    // Runs before reading, so a parked INT1 that is due goes out before a new sector can replace
    // it.
    present_parked_dataready();
    if (g_cd.reading && !advance_reading(elapsed))
        return;
    process_cdda_stream(elapsed);
    // Repeated because the lid's closing time may have come or a flag cleared since the start of
    // the step.
    process_lid_state();
    present_cdrom_irq();
}

// Gives the nearest deadline, 0 for work already due and kNoEvent for none. With a response 4,000
// cycles from presentation and a sector due in 3,000, the result is 3,000.
uint32_t cdrom_cycles_to_irq(uint32_t mask)
{
    constexpr uint32_t kLineBit = 1u << kIrqLine;
    if (!(mask & kLineBit))
        return kNoEvent;
    uint32_t ev = kNoEvent;
    const uint64_t t = now();
    const bool pending_ahead = g_cd.pending.armed && g_cd.pending.due > t;
    if (g_cd.irq_flag & g_cd.irq_enable & IRQ_RAISE_BITS) {
        // Once raised, the response has no presentation left to wait for.
        if (!g_cd.intc_latched)
            ev = cycles_until(g_cd.irq_present_due);
        if (pending_ahead)
            ev = std::min(ev, cycles_until(g_cd.pending.due));
    } else if (g_cd.pending.armed) {
        // An overdue second response can run at once if the flag is clear; otherwise it waits for
        // an acknowledge, which has no time of its own.
        if (!pending_ahead)
            ev = g_cd.irq_flag == 0 ? 0 : kNoEvent;
        else
            ev = cycles_until(g_cd.pending.due);
    }
    if (g_cd.pending_present_due)
        ev = std::min(ev, cycles_until(g_cd.pending_present_due));
    // A warm-route stall freezes read_delay, so it is no deadline then.
    if (g_cd.reading && !(warm_route_active() && guest_holds_previous_sector()) && g_cd.read_delay > 0)
        ev = std::min(ev, uint32_t(g_cd.read_delay));
    return ev;
}

void cdrom_tick()
{
    cdrom_advance(kTickCycles);
}

uint32_t cdrom_dma_read()
{
    SectorSlot& slot = current_slot();
    // A word needs four bytes left in the slot; with fewer the result is 0 and the cursor stays.
    if (!(g_cd.request_reg & REQ_WANT_DATA) || slot.size <= 0 || slot.read_pos + 3 >= slot.size)
        return 0;
    const uint8_t* p = slot.data + slot.read_pos;
    // Lowest byte first: 01 02 03 04 in the sector become 0x04030201.
    const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    slot.read_pos += 4;
    if (dma_trace_enabled())
        trace(TRACE_DMA_WORD, 0, word, 4);
    return word;
}

// Uses the same limits as cdrom_dma_read, so 1 means that a full word is waiting.
int cdrom_dma_ready()
{
    if (!(g_cd.request_reg & REQ_WANT_DATA))
        return 0;
    const SectorSlot& slot = current_slot();
    if (slot_has_unread(slot))
        return slot.read_pos + 3 < slot.size ? 1 : 0;
    if (g_cd.ring_read != g_cd.ring_write)
        ++g_counters.ring_starved;
    return 0;
}

// Counts the whole sector, not what is left of it, rounded up: 2,060 bytes give 515 words. With an
// empty slot, the mode decides the size.
uint32_t cdrom_dma_sector_word_count()
{
    const SectorSlot& slot = current_slot();
    if (slot.size > 0)
        return uint32_t(slot.size + 3) / 4;
    return (g_cd.mode_reg & MODE_WHOLE_SECTOR) ? kWholeSectorWords : kUserSectorWords;
}

int32_t cdrom_get_setloc_lba()
{
    return g_cd.setloc_lba;
}

// The last sector read from the image, including those taken by XA audio or filtered out; -1
// before the first.
int32_t cdrom_get_delivered_lba()
{
    return g_cd.last_sector_lba;
}
