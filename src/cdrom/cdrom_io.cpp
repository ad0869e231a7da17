// CD-ROM controller ports: register reads and writes, response posting and
// the presentation of interrupts on line 2, command queueing, acknowledges and
// the lid.
#include "cdrom/cdrom_internal.h"

#include "core/core.h"
#include "core/records.h"
#include "devices/devices.h"

#include <algorithm>
#include <cstring>

namespace cdrom {

Controller g_cd;
Counters g_counters;
Speed g_speed;
PS1::ISOReader* g_disc = nullptr;
uint8_t g_pending_vol[4] = {0x80, 0x00, 0x00, 0x80};
uint8_t g_decode_vol[4] = {0x80, 0x00, 0x00, 0x80};

namespace {

// Event-ring details written by the controller.
constexpr int32_t kEventRaiseDetail = 2;
constexpr int32_t kEventPostedDetail = 19;

// Volume bytes by (index, port): left->left, left->right, right->left, right->right.
constexpr int kVolLeftToLeft = 0;
constexpr int kVolLeftToRight = 1;
constexpr int kVolRightToLeft = 2;
constexpr int kVolRightToRight = 3;

constexpr uint8_t kLidErrorStat = STAT_SHELL_OPEN | STAT_ERROR;
constexpr uint8_t kLidErrorCode = 0x08;

// Counts a data request that found the current slot drained while a newer sector exists.
void note_starved_request()
{
    if (g_cd.ring_read != g_cd.ring_write)
        ++g_counters.ring_starved;
}

// Computed from live state at each read, with the index in the low two bits. Index 1, no
// parameters and unread response bytes give 0x01 | 0x08 | 0x10 | 0x20 = 0x39.
uint8_t read_status_register()
{
    uint8_t v = g_cd.index_reg & 3;
    if (g_cd.param_count == 0)
        v |= HSTS_PARAM_EMPTY;
    if (g_cd.param_count < kFifoSize)
        v |= HSTS_PARAM_NOT_FULL;
    if (g_cd.response_read < g_cd.response_count)
        v |= HSTS_RESPONSE_READY;
    if (g_cd.request_reg & REQ_WANT_DATA) {
        if (slot_has_unread(current_slot()))
            v |= HSTS_DATA_READY;
        else
            note_starved_request();
    }
    // Busy stands for a command held in the queue, not for one that has begun.
    if (g_cd.queued_cmd.queued)
        v |= HSTS_BUSY;
    return v;
}

// Reads past the end give 0 and leave the cursor in place, until post_response resets it.
uint8_t read_response_byte()
{
    if (g_cd.response_read >= g_cd.response_count)
        return 0;
    return g_cd.response_fifo[g_cd.response_read++];
}

// Shares read_pos with cdrom_dma_read, so byte and DMA reads drain the same sector in turn.
uint8_t read_data_byte()
{
    SectorSlot& slot = current_slot();
    if ((g_cd.request_reg & REQ_WANT_DATA) && slot_has_unread(slot))
        return slot.data[slot.read_pos++];
    note_starved_request();
    return 0;
}

// The parameters move out with the opcode, which frees the FIFO. There is one entry: a further
// command written before this one runs takes its place.
void queue_command(uint8_t opcode)
{
    QueuedCommand& q = g_cd.queued_cmd;
    q.opcode = opcode;
    q.count = std::clamp(g_cd.param_count, 0, kFifoSize);
    std::memset(q.params, 0, sizeof q.params);
    std::memcpy(q.params, g_cd.param_fifo, size_t(q.count));
    q.queued = 1;
    g_cd.param_count = 0;
    trace(TRACE_QUEUED, 0, opcode, 0);
    history_command(TRACE_QUEUED, opcode, q.params, q.count);
    bisect_log("QUEUE", opcode, q.params, q.count);
}

void write_command(uint8_t value)
{
    if (g_cd.irq_flag == 0)
        exec_command(value);
    else
        queue_command(value);
}

// Each 1 bit written clears that flag bit: flag 3 with 0x07 becomes 0, with 0x01 it becomes 2 and
// is still outstanding. What follows runs in order of priority, and since a step may post a
// response and set the flag again, later steps test it anew.
void acknowledge(uint8_t value)
{
    const uint8_t old = g_cd.irq_flag;
    g_cd.irq_flag &= uint8_t(~(value & IRQ_BITS));
    if ((old & IRQ_BITS) && !(g_cd.irq_flag & IRQ_BITS)) {
        g_cd.intc_latched = 0;
        if (g_cd.lid_irq_pending && g_cd.irq_flag == 0) {
            post_lid_error();
            g_cd.lid_irq_pending = 0;
        }
    }
    if (value & ACK_CLEAR_PARAMS)
        g_cd.param_count = 0;
    // Starts the short wait after which present_parked_dataready posts the parked INT1. A wait
    // already running is not restarted.
    if (g_cd.pending_dataready && g_cd.pending_present_due == 0)
        g_cd.pending_present_due = now() + kParkPresentDelay;
    if (g_cd.pending.armed && now() >= g_cd.pending.due) {
        // The due second response goes before the queued command; with the flag still set, both
        // stay for a later acknowledge or time step.
        if (g_cd.irq_flag != 0)
            return;
        process_pending();
    }
    if (g_cd.queued_cmd.queued && g_cd.irq_flag == 0)
        run_queued_command();
}

void write_request(uint8_t value)
{
    g_cd.request_reg = value;
    // Clearing the want-data bit rewinds the data FIFO to the sector's start.
    if (!(value & REQ_WANT_DATA))
        current_slot().read_pos = 0;
}

// The ports write only the pending matrix; copying its four bytes together keeps a half-written
// one out of use.
void apply_volume_set(uint8_t value)
{
    if (value & VOLUME_APPLY)
        std::memcpy(g_decode_vol, g_pending_vol, sizeof g_decode_vol);
}

void push_param(uint8_t value)
{
    if (g_cd.param_count < kFifoSize)
        g_cd.param_fifo[g_cd.param_count++] = value;
}

// The latch limits a response to one raise. post_response clears it for the next one.
void raise_now()
{
    psx_irq_raise(kIrqLine, g_cd.irq_flag);
    g_cd.intc_latched = 1;
    g_cd.intc_latched_generation = g_cd.irq_generation;
    event_ring_record(EV_ISTAT_RAISE, kEventRaiseDetail);
    trace(TRACE_RAISED, 0, g_cd.irq_flag, 0);
    if (g_cd.irq_flag == INT1_DATA_READY)
        timing_mark_exposed();
}

// A response may reach line 2 once it is enabled, due and not yet raised.
bool ready_to_raise()
{
    // A presentation time of 0 means there is nothing to wait for.
    if (g_cd.irq_present_due != 0 && now() < g_cd.irq_present_due)
        return false;
    return !g_cd.intc_latched;
}

} // namespace

uint64_t now()
{
    return psx_get_cycle_count();
}

uint32_t cycles_until(uint64_t due)
{
    const uint64_t t = now();
    if (due == 0 || due <= t)
        return 0;
    // Clamped before narrowing: a gap of 2^32 + 5 cycles would otherwise come out as 5.
    return uint32_t(std::min<uint64_t>(due - t, kMaxDistance));
}

bool lid_closed_with_disc()
{
    return g_disc != nullptr && !g_cd.lid.open;
}

SectorSlot& current_slot()
{
    // The mask wraps the index only because the slot count is a power of two.
    return g_cd.ring[g_cd.ring_read & (kRingSlots - 1)];
}

bool slot_has_unread(const SectorSlot& slot)
{
    return slot.size > 0 && slot.read_pos < slot.size;
}

// Replaces the previous response, unread bytes included, and drops bytes beyond 16. A caller that
// must not overwrite an unacknowledged response has to test irq_flag first.
void post_response(const uint8_t* bytes, int count, uint8_t irq)
{
    g_cd.response_count = 0;
    g_cd.response_read = 0;
    for (int i = 0; i < count && g_cd.response_count < kFifoSize; ++i)
        g_cd.response_fifo[g_cd.response_count++] = bytes[i];
    ++g_cd.irq_generation;
    g_cd.irq_flag = irq;
    g_cd.intc_latched = 0;
    g_cd.irq_present_due = now() + kPresentDelay;
    trace(TRACE_POSTED, 0, irq, 0);
    event_ring_record_aux(EV_DEQ, kEventPostedDetail, irq);
    // The presentation time set above is still ahead, so this call mainly traces a masked
    // response; present_cdrom_irq raises the line later.
    fire_cdrom_irq();
}

void post_status(uint8_t irq)
{
    post_response(&g_cd.stat_reg, 1, irq);
}

void post_error(uint8_t stat_bits)
{
    // The error bits go into the response only; stat_reg keeps its value.
    const uint8_t b = g_cd.stat_reg | stat_bits;
    post_response(&b, 1, INT5_ERROR);
}

void fire_cdrom_irq()
{
    if (g_cd.irq_flag == 0)
        return;
    // Tests the flag number bit by bit against the enable bits: with enable 0x02, flag 3 passes
    // and flag 5 is masked.
    if (!(g_cd.irq_flag & g_cd.irq_enable & IRQ_RAISE_BITS)) {
        trace(TRACE_MASKED, 0, g_cd.irq_flag, 0);
        return;
    }
    if (ready_to_raise())
        raise_now();
}

// Polled from the time step. Unlike fire_cdrom_irq, it leaves no trace for a masked response.
void present_cdrom_irq()
{
    if (g_cd.irq_flag == 0 || !(g_cd.irq_flag & g_cd.irq_enable & IRQ_RAISE_BITS))
        return;
    if (ready_to_raise())
        raise_now();
}

void post_lid_error()
{
    g_cd.stat_reg = kLidErrorStat;
    const uint8_t bytes[2] = {kLidErrorStat, kLidErrorCode};
    post_response(bytes, 2, INT5_ERROR);
}

void process_lid_state()
{
    if (g_cd.lid_irq_pending) {
        if (g_cd.irq_flag != 0)
            return; // the lid stays open while its error waits
        post_lid_error();
        g_cd.lid_irq_pending = 0;
    }
    if (!g_cd.lid.open || now() < g_cd.lid.close_due)
        return;
    g_cd.lid.open = 0;
    g_cd.lid.close_due = 0;
    // The shell-open bit outlasts the closing. From the lid error's 0x11, the status becomes 0x12
    // with a disc and 0x10 without.
    if (g_disc)
        g_cd.stat_reg = uint8_t((g_cd.stat_reg & (STAT_SEEK_ERROR | STAT_ID_ERROR)) | STAT_SHELL_OPEN | STAT_MOTOR);
    else
        g_cd.stat_reg = uint8_t((g_cd.stat_reg & (STAT_MOTOR | STAT_SEEK_ERROR | STAT_ID_ERROR)) | STAT_SHELL_OPEN);
    trace(TRACE_LID_CLOSED, 0, g_disc ? 1 : 0, 0);
}

void run_queued_command()
{
    QueuedCommand& q = g_cd.queued_cmd;
    std::memcpy(g_cd.param_fifo, q.params, sizeof q.params);
    g_cd.param_count = q.count;
    const uint8_t opcode = q.opcode;
    // Cleared before the command runs, so it is no longer reported as busy or run twice; the
    // opcode was copied out first because this wipes it.
    q = QueuedCommand{};
    exec_command(opcode);
}

} // namespace cdrom

using namespace cdrom;

uint32_t cdrom_read(uint32_t address)
{
    uint8_t v = 0;
    switch (address) {
    case kPortIndex:
        v = read_status_register();
        break;
    case kPortCommand:
        v = read_response_byte();
        break;
    case kPortParam:
        v = read_data_byte();
        break;
    case kPortInterrupt:
        // Only bit 0 of the index counts: 1 and 3 read the flag with the top three bits set (flag
        // 3 gives 0xE3), 0 and 2 read the enable bits.
        v = (g_cd.index_reg & 1) ? uint8_t(g_cd.irq_flag | FLAG_READ_BITS) : g_cd.irq_enable;
        break;
    default:
        return 0;
    }
    trace(TRACE_REG_READ, address, v, 1);
    return v;
}

void cdrom_write(uint32_t address, uint32_t value)
{
    if (address < kPortIndex || address > kPortInterrupt)
        return;
    const uint8_t v = uint8_t(value);
    trace(TRACE_REG_WRITE, address, v, 1);
    const int index = g_cd.index_reg;
    switch (address) {
    case kPortIndex:
        g_cd.index_reg = v & 3;
        return;
    case kPortCommand:
        if (index == 0)
            write_command(v);
        else if (index == 3)
            g_pending_vol[kVolRightToRight] = v;
        return;
    case kPortParam:
        if (index == 0)
            push_param(v);
        else if (index == 1)
            g_cd.irq_enable = v & IRQ_BITS;
        else
            g_pending_vol[index == 2 ? kVolLeftToLeft : kVolRightToLeft] = v;
        return;
    // The range check above leaves only the interrupt port for this case.
    default:
        if (index == 0)
            write_request(v);
        else if (index == 1)
            acknowledge(v);
        else if (index == 2)
            g_pending_vol[kVolLeftToRight] = v;
        else
            apply_volume_set(v);
        return;
    }
}

int cdrom_has_disc()
{
    return lid_closed_with_disc() ? 1 : 0;
}

// Acts out an open lid for kLidOpenCycles. g_disc stays open, but cdrom_has_disc reports 0 until
// process_lid_state closes the lid.
void debug_force_cd_reinsert()
{
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    stop_data_read();
    cdda_stop();
    xa_reset_stream();
    spu_cd_audio_reset();
    g_cd.stat_reg = kLidErrorStat;
    g_cd.lid.open = 1;
    g_cd.lid.shell_latch = 1;
    g_cd.lid.close_due = now() + kLidOpenCycles;
    // Stays set if a flag is outstanding; acknowledge or process_lid_state then posts the error
    // once the flag is clear.
    g_cd.lid_irq_pending = 1;
    if (g_cd.irq_flag == 0) {
        post_lid_error();
        g_cd.lid_irq_pending = 0;
    }
    trace(TRACE_UNREAD_LOST, 0, kLidOpenCycles, 0);
}
