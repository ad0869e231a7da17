// CD-ROM controller snapshot: one flat little-endian block of 4,915 bytes.
// Deadlines travel as distances from the current cycle so a block can be
// restored at any cycle count.
#include "cdrom/cdrom_internal.h"

#include <algorithm>
#include <cstring>

namespace cdrom {

namespace {

// At 60 seconds a minute and 75 frames a second, 400,000 minutes come to 1,800,000,000 sectors,
// which still fits a signed 32-bit sector number.
constexpr uint32_t kMaxReadMinute = 400000;

// The block's fields, in block order, with deadlines as delays.
struct Image {
    // The width of each member here is also its width in the block. The struct itself may hold
    // padding between members, so it is walked field by field and never copied whole.
    uint8_t index_reg, stat_reg, request_reg, irq_enable, irq_flag;
    // Signed controller values and flags travel as uint32_t with their bit pattern kept: -1 is
    // stored as 0xFFFFFFFF and becomes -1 again when apply() casts it back.
    uint32_t intc_latched, irq_generation, intc_latched_generation, present_delay;
    uint8_t param_fifo[kFifoSize];
    uint32_t param_count;
    uint8_t response_fifo[kFifoSize];
    uint32_t response_read, response_count;
    uint8_t slot_data[kSlotBytes];
    uint32_t slot_read_pos, slot_unread, slot_size;
    uint8_t last_buffer[kSlotBytes];
    uint32_t last_lba, last_size, last_frame;
    uint8_t last_mode, last_have_raw, last_raw_mode, last_file, last_channel, last_submode, last_coding;
    uint8_t seek_min, seek_sec, seek_sect;
    uint32_t setloc_lba, setloc_seek_far, reading, read_min, read_sec, read_sect;
    uint8_t mode_reg, read_cmd;
    uint32_t read_delay;
    uint8_t filter_file, filter_channel, cd_muted;
    uint32_t cdda_playing, cdda_track, cdda_lba, cdda_delay, cdda_data_end_pending;
    uint64_t cdda_sectors_played;
    uint32_t xa_hist_l0, xa_hist_l1, xa_hist_r0, xa_hist_r1;
    uint8_t xa_file, xa_channel, xa_coding;
    uint32_t xa_active;
    uint32_t divisor, game_divisor, instant_rate;
    uint8_t pending_cmd;
    uint32_t pending_armed, pending_delay, pending_stage;
    uint8_t queued_opcode;
    uint8_t queued_params[kFifoSize];
    uint32_t queued_count, queued_flag;
    uint8_t pending_dataready, pending_dataready_stat;
};

// Sizes the block (no buffer), writes it, or reads it; the same walk for all.
struct Cursor {
    // At most one of the two pointers is set. With out set the walk writes, with in set it reads,
    // and with both null it only advances pos.
    uint8_t* out;
    const uint8_t* in;
    size_t pos;

    // There is no bounds check here, so the caller must supply a buffer of at least block_size()
    // bytes. p is not const because reading stores through it.
    void bytes(void* p, size_t n)
    {
        if (out)
            std::memcpy(out + pos, p, n);
        else if (in)
            std::memcpy(p, in + pos, n);
        // The position moves in all three modes, which is what lets a walk without a buffer yield
        // the block size.
        pos += n;
    }
    void u8(uint8_t& v) { bytes(&v, 1); }
    // Splits the value by shifts rather than by copying its memory, so the layout does not depend
    // on the host's byte order: a uint32_t 0x12345678 is stored as 78 56 34 12.
    template <class T> void le(T& v)
    {
        uint8_t b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            b[i] = uint8_t(uint64_t(v) >> (8 * i));
        // When reading, this replaces the bytes prepared above with those from the block, and the
        // value is then rebuilt from them. When writing or sizing, v is left as it was.
        bytes(b, sizeof b);
        if (in) {
            uint64_t x = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                x |= uint64_t(b[i]) << (8 * i);
            v = T(x);
        }
    }
};

// The order of these calls is the block format. Adding or resizing a field changes the total, so
// cdrom_snapshot_read() refuses older blocks, but swapping two fields of equal width keeps the
// size and would misread them unnoticed. A new field also needs its line in capture() and in
// apply().
void walk(Cursor& c, Image& m)
{
    c.u8(m.index_reg), c.u8(m.stat_reg), c.u8(m.request_reg), c.u8(m.irq_enable), c.u8(m.irq_flag);
    c.le(m.intc_latched), c.le(m.irq_generation), c.le(m.intc_latched_generation), c.le(m.present_delay);
    c.bytes(m.param_fifo, kFifoSize), c.le(m.param_count);
    c.bytes(m.response_fifo, kFifoSize), c.le(m.response_read), c.le(m.response_count);
    c.bytes(m.slot_data, kSlotBytes), c.le(m.slot_read_pos), c.le(m.slot_unread), c.le(m.slot_size);
    c.bytes(m.last_buffer, kSlotBytes), c.le(m.last_lba), c.le(m.last_size), c.le(m.last_frame);
    c.u8(m.last_mode), c.u8(m.last_have_raw), c.u8(m.last_raw_mode), c.u8(m.last_file);
    c.u8(m.last_channel), c.u8(m.last_submode), c.u8(m.last_coding);
    c.u8(m.seek_min), c.u8(m.seek_sec), c.u8(m.seek_sect);
    c.le(m.setloc_lba), c.le(m.setloc_seek_far), c.le(m.reading);
    c.le(m.read_min), c.le(m.read_sec), c.le(m.read_sect);
    c.u8(m.mode_reg), c.u8(m.read_cmd), c.le(m.read_delay);
    c.u8(m.filter_file), c.u8(m.filter_channel), c.u8(m.cd_muted);
    c.le(m.cdda_playing), c.le(m.cdda_track), c.le(m.cdda_lba), c.le(m.cdda_delay);
    c.le(m.cdda_data_end_pending), c.le(m.cdda_sectors_played);
    c.le(m.xa_hist_l0), c.le(m.xa_hist_l1), c.le(m.xa_hist_r0), c.le(m.xa_hist_r1);
    c.u8(m.xa_file), c.u8(m.xa_channel), c.u8(m.xa_coding), c.le(m.xa_active);
    c.le(m.divisor), c.le(m.game_divisor), c.le(m.instant_rate);
    c.u8(m.pending_cmd), c.le(m.pending_armed), c.le(m.pending_delay), c.le(m.pending_stage);
    c.u8(m.queued_opcode), c.bytes(m.queued_params, kFifoSize), c.le(m.queued_count), c.le(m.queued_flag);
    c.u8(m.pending_dataready), c.u8(m.pending_dataready_stat);
}

size_t block_size()
{
    // Static storage keeps the large struct off the stack and starts it zeroed, so le() reads
    // defined values even though nothing is stored from them.
    static Image sizing; // the walk only counts
    Cursor c{nullptr, nullptr, 0};
    walk(c, sizing);
    return c.pos;
}

// Fills the image from g_cd and g_speed. Absolute deadlines are turned into distances here, and
// apply() adds them to the cycle count at the time of the restore.
void capture(Image& m)
{
    const Controller& s = g_cd;
    m.index_reg = s.index_reg, m.stat_reg = s.stat_reg, m.request_reg = s.request_reg;
    m.irq_enable = s.irq_enable, m.irq_flag = s.irq_flag;
    m.intc_latched = uint32_t(s.intc_latched), m.irq_generation = s.irq_generation;
    m.intc_latched_generation = s.intc_latched_generation;
    m.present_delay = cycles_until(s.irq_present_due);
    std::memcpy(m.param_fifo, s.param_fifo, kFifoSize), m.param_count = uint32_t(s.param_count);
    std::memcpy(m.response_fifo, s.response_fifo, kFifoSize);
    m.response_read = uint32_t(s.response_read), m.response_count = uint32_t(s.response_count);
    // Only the slot at the read position is saved; sectors waiting in the other slots are not part
    // of the block. The mask acts as a modulo only while kRingSlots is a power of two.
    const SectorSlot& slot = g_cd.ring[s.ring_read & (kRingSlots - 1)];
    std::memcpy(m.slot_data, slot.data, kSlotBytes);
    m.slot_read_pos = uint32_t(slot.read_pos), m.slot_size = uint32_t(slot.size);
    m.slot_unread = slot_has_unread(slot) ? 1 : 0;
    std::memcpy(m.last_buffer, s.last_sector_buffer, kSlotBytes);
    // The frame number of the last sector is written as 0, so a block made here restores
    // last_sector_frame to 0.
    m.last_lba = uint32_t(s.last_sector_lba), m.last_size = uint32_t(s.last_sector_size), m.last_frame = 0;
    m.last_mode = s.last_sector_mode, m.last_have_raw = s.last_sector_have_raw;
    m.last_raw_mode = s.last_sector_raw_mode, m.last_file = s.last_sector_xa_file;
    m.last_channel = s.last_sector_xa_channel, m.last_submode = s.last_sector_xa_submode;
    m.last_coding = s.last_sector_xa_coding;
    m.seek_min = s.seek_min, m.seek_sec = s.seek_sec, m.seek_sect = s.seek_sect;
    m.setloc_lba = uint32_t(s.setloc_lba), m.setloc_seek_far = uint32_t(s.setloc_seek_far);
    m.reading = uint32_t(s.reading), m.read_min = uint32_t(s.read_min), m.read_sec = uint32_t(s.read_sec);
    m.read_sect = uint32_t(s.read_sect), m.mode_reg = s.mode_reg, m.read_cmd = s.read_cmd;
    // read_delay is already a relative count and needs no conversion. The matching absolute
    // deadline, timing_next_due, is not stored; apply() derives it again.
    m.read_delay = uint32_t(s.read_delay);
    m.filter_file = s.filter_file, m.filter_channel = s.filter_channel, m.cd_muted = s.cd_muted;
    m.cdda_playing = uint32_t(s.cdda_playing), m.cdda_track = uint32_t(s.cdda_track), m.cdda_lba = s.cdda_lba;
    m.cdda_delay = uint32_t(s.cdda_delay), m.cdda_data_end_pending = uint32_t(s.cdda_data_end_pending);
    m.cdda_sectors_played = s.cdda_sectors_played;
    m.xa_hist_l0 = uint32_t(s.xa_hist_l[0]), m.xa_hist_l1 = uint32_t(s.xa_hist_l[1]);
    m.xa_hist_r0 = uint32_t(s.xa_hist_r[0]), m.xa_hist_r1 = uint32_t(s.xa_hist_r[1]);
    m.xa_file = s.xa_stream_file, m.xa_channel = s.xa_stream_channel, m.xa_coding = s.xa_stream_coding;
    m.xa_active = uint32_t(s.xa_stream_active);
    // The speed settings travel with the controller, so a restore also replaces the divisor, game
    // divisor and instant rate in force at that moment.
    m.divisor = uint32_t(g_speed.disc_speed_divisor), m.game_divisor = uint32_t(g_speed.game_divisor);
    m.instant_rate = uint32_t(g_speed.instant_max_per_frame);
    m.pending_cmd = s.pending.cmd, m.pending_armed = uint32_t(s.pending.armed);
    // The due cycle counts only for an armed command; otherwise 0 is stored and a leftover
    // deadline stays out of the block.
    m.pending_delay = s.pending.armed ? cycles_until(s.pending.due) : 0;
    m.pending_stage = uint32_t(s.pending.stage);
    m.queued_opcode = s.queued_cmd.opcode;
    std::memcpy(m.queued_params, s.queued_cmd.params, kFifoSize);
    m.queued_count = uint32_t(s.queued_cmd.count), m.queued_flag = uint32_t(s.queued_cmd.queued);
    m.pending_dataready = s.pending_dataready, m.pending_dataready_stat = s.pending_dataready_stat;
}

// The stored slot becomes slot 0; the rest of the ring is empty.
void restore_ring(const Image& m)
{
    // Emptying comes first, since it would otherwise discard the slot filled below.
    empty_ring();
    SectorSlot& slot = g_cd.ring[0];
    std::memcpy(slot.data, m.slot_data, kSlotBytes);
    // An oversized slot is dropped to size 0 instead of being cut to kSlotBytes, so no partly
    // valid sector is offered to the reader.
    slot.size = m.slot_size > uint32_t(kSlotBytes) ? 0 : int32_t(m.slot_size);
    const int32_t pos = int32_t(m.slot_read_pos);
    // A position equal to the size is kept, as it means a fully read sector. With size 2048, a
    // stored position of 3000 or a negative one goes back to 0.
    slot.read_pos = (pos < 0 || pos > slot.size) ? 0 : pos;
    // The stored sector now sits in slot 0, so the data-ready slot index must point there whatever
    // it was before.
    g_cd.pending_dataready_slot = 0;
    // This deadline is not in the block and is an absolute cycle, so the value from before the
    // restore is cleared.
    g_cd.pending_present_due = 0;
}

// A restored open lid comes back like a reinsert, without the error response.
void restore_lid()
{
    // The lid has no fields of its own in the block. It is reset and then rebuilt from the
    // restored status register, and it stays reset when there is no disc or the shell-open bit is
    // clear.
    g_cd.lid = Lid{};
    g_cd.lid_irq_pending = 0;
    if (!g_disc || !(g_cd.stat_reg & STAT_SHELL_OPEN))
        return;
    g_cd.lid.shell_latch = 1;
    // The shell-open bit alone restores just the latch. With the error bit set as well, the lid
    // counts as still open and closes kLidOpenCycles from now.
    if (g_cd.stat_reg & STAT_ERROR) {
        g_cd.lid.open = 1;
        g_cd.lid.close_due = now() + kLidOpenCycles;
    }
}

// Copies the image into g_cd and g_speed. Counts, sizes and positions used for indexing are forced
// into range on the way, because the block's contents are checked nowhere else.
void apply(const Image& m)
{
    Controller& s = g_cd;
    // One reading of the clock serves the deadlines computed in this function, so their distances
    // from each other match those in the block.
    const uint64_t t = now();
    s.index_reg = m.index_reg, s.stat_reg = m.stat_reg, s.request_reg = m.request_reg;
    s.irq_enable = m.irq_enable, s.irq_flag = m.irq_flag;
    s.intc_latched = int32_t(m.intc_latched), s.irq_generation = m.irq_generation;
    s.intc_latched_generation = m.intc_latched_generation;
    // 0 stands for no deadline. A stored delay of 0, or one that turns negative as a signed value,
    // gives 0 rather than a deadline at the current cycle.
    s.irq_present_due = int32_t(m.present_delay) > 0 ? t + m.present_delay : 0;
    std::memcpy(s.param_fifo, m.param_fifo, kFifoSize);
    // The cast to signed comes before the clamp, so 0xFFFFFFFF is taken as -1 and becomes 0 rather
    // than a full FIFO.
    s.param_count = std::clamp(int32_t(m.param_count), 0, kFifoSize);
    std::memcpy(s.response_fifo, m.response_fifo, kFifoSize);
    s.response_count = std::clamp(int32_t(m.response_count), 0, kFifoSize);
    s.response_read = std::clamp(int32_t(m.response_read), 0, kFifoSize);
    restore_ring(m);
    std::memcpy(s.last_sector_buffer, m.last_buffer, kSlotBytes);
    s.last_sector_lba = int32_t(m.last_lba);
    s.last_sector_size = std::clamp(int32_t(m.last_size), 0, kSlotBytes);
    s.last_sector_frame = m.last_frame;
    s.last_sector_mode = m.last_mode, s.last_sector_have_raw = m.last_have_raw;
    s.last_sector_raw_mode = m.last_raw_mode, s.last_sector_xa_file = m.last_file;
    s.last_sector_xa_channel = m.last_channel, s.last_sector_xa_submode = m.last_submode;
    s.last_sector_xa_coding = m.last_coding;
    s.seek_min = m.seek_min, s.seek_sec = m.seek_sec, s.seek_sect = m.seek_sect;
    s.setloc_lba = int32_t(m.setloc_lba), s.setloc_seek_far = int32_t(m.setloc_seek_far);
    // Not carried in the block, so a restore leaves no Setloc pending.
    s.setloc_pending = 0;
    // The read position stays within what sector arithmetic can hold.
    s.reading = int32_t(m.reading);
    // The comparison is unsigned, so a value that would be negative as int32_t is capped at the
    // maximum and the position cannot fall below zero.
    s.read_min = int32_t(std::min<uint32_t>(m.read_min, kMaxReadMinute));
    s.read_sec = int32_t(std::min<uint32_t>(m.read_sec, kSecondsPerMinute - 1));
    s.read_sect = int32_t(std::min<uint32_t>(m.read_sect, kFramesPerSecond - 1));
    s.mode_reg = m.mode_reg, s.read_cmd = m.read_cmd;
    s.read_delay = int32_t(m.read_delay);
    s.filter_file = m.filter_file, s.filter_channel = m.filter_channel, s.cd_muted = m.cd_muted;
    s.cdda_playing = int32_t(m.cdda_playing), s.cdda_track = int32_t(m.cdda_track), s.cdda_lba = m.cdda_lba;
    s.cdda_delay = int32_t(m.cdda_delay), s.cdda_data_end_pending = int32_t(m.cdda_data_end_pending);
    s.cdda_sectors_played = m.cdda_sectors_played;
    s.xa_hist_l[0] = int32_t(m.xa_hist_l0), s.xa_hist_l[1] = int32_t(m.xa_hist_l1);
    s.xa_hist_r[0] = int32_t(m.xa_hist_r0), s.xa_hist_r[1] = int32_t(m.xa_hist_r1);
    s.xa_stream_file = m.xa_file, s.xa_stream_channel = m.xa_channel, s.xa_stream_coding = m.xa_coding;
    s.xa_stream_active = int32_t(m.xa_active);
    g_speed.disc_speed_divisor = int32_t(m.divisor), g_speed.game_divisor = int32_t(m.game_divisor);
    g_speed.instant_max_per_frame = int32_t(m.instant_rate);
    s.pending.cmd = m.pending_cmd, s.pending.armed = int32_t(m.pending_armed);
    // A negative delay counts as 0, which makes the command due at once. With 500 stored and a
    // restore at cycle 1,000,000, it falls due at 1,000,500.
    s.pending.due = s.pending.armed ? t + uint64_t(std::max(int32_t(m.pending_delay), 0)) : 0;
    s.pending.stage = int32_t(m.pending_stage);
    s.queued_cmd.opcode = m.queued_opcode;
    std::memcpy(s.queued_cmd.params, m.queued_params, kFifoSize);
    s.queued_cmd.count = std::clamp(int32_t(m.queued_count), 0, kFifoSize);
    s.queued_cmd.queued = int32_t(m.queued_flag);
    s.pending_dataready = m.pending_dataready, s.pending_dataready_stat = m.pending_dataready_stat;
    // Rebuilds the sector deadline from read_delay: an idle drive gets 0, and a read with 500
    // cycles left gets t + 500.
    if (!s.reading)
        s.timing_next_due = 0;
    else if (s.read_delay > 0)
        s.timing_next_due = t + uint64_t(s.read_delay);
    // Must follow the assignment of stat_reg above, because the lid state is derived from its
    // bits.
    restore_lid();
}

} // namespace

} // namespace cdrom

using namespace cdrom;

// The size comes from the same walk that writes and reads, so it follows the field list without a
// constant to maintain.
uint32_t cdrom_snapshot_bytes()
{
    return uint32_t(block_size());
}

// buf must have room for cdrom_snapshot_bytes() bytes, since no size is passed in. A null buffer
// is ignored.
void cdrom_snapshot_write(uint8_t* buf)
{
    if (!buf)
        return;
    static Image image; // 4.7 KB; emulation thread only
    capture(image);
    Cursor c{buf, nullptr, 0};
    walk(c, image);
}

// Returns 1 after a restore. On a null buffer or a size that differs from the current format it
// returns 0 and leaves the controller untouched.
int cdrom_snapshot_read(const uint8_t* buf, uint32_t size)
{
    if (!buf || size != cdrom_snapshot_bytes())
        return 0;
    static Image image;
    Cursor c{nullptr, buf, 0};
    // The whole block is decoded before apply() changes any live state. The size test above is
    // what keeps this walk inside buf.
    walk(c, image);
    apply(image);
    return 1;
}
