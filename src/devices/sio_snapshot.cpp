// Serial port snapshot: the port, pads, card protocol and pacing state as a flat
// little-endian block of 557 bytes (541 in the older layout without the rumble state).
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include <cstring>

namespace sio {
namespace {

// Saves and restores the serial port's globals through one table, kFields, whose entry order is
// the stream format. Writing walks the table with put and reading walks it with get, each entry
// pointing straight at a live variable. A read overwrites the live state first, then checks it,
// and puts back a saved copy if the values are unusable. After a good read, fields the stream
// lacks are either derived again, defaulted for the older layout, or left as they were.
enum FieldKind : uint8_t {
    FIELD_INT,     // little-endian integer of the field's own size
    FIELD_BYTES,   // raw bytes
    FIELD_I8_AS_16 // signed byte stored sign-extended to 16 bits
};

struct SnapField {
    void* p;
    uint16_t size;  // bytes in memory (FIELD_I8_AS_16: 1)
    FieldKind kind;
};

constexpr SnapField INT(void* p, uint16_t n) { return {p, n, FIELD_INT}; }
constexpr SnapField BYTES(void* p, uint16_t n) { return {p, n, FIELD_BYTES}; }

// The size comes from the variable itself, so changing a field's type also changes the stream
// layout.
#define I(f) INT(&(f), sizeof(f))
#define B(f) BYTES(&(f), sizeof(f))
// The same nine fields, in the same order, as the g_mc entries of the table, without the slot
// number that sits among those.
#define PARKED(r)                                                                          \
    I(r.state), I(r.cmd), I(r.sector), I(r.sector_msb), I(r.sector_lsb), B(r.data),           \
        I(r.data_idx), I(r.checksum), I(r.flag)

// Layout order; the last three fields are absent from the older layout.
constexpr SnapField kFields[] = {
    // registers
    I(g_port.tx_data), I(g_port.rx_data), I(g_port.stat), I(g_port.mode), I(g_port.ctrl),
    I(g_port.baud),
    // pads
    B(g_pad.analog), I(g_pad.connected), I(g_pad.state), I(g_port.selected_slot),
    B(g_pad.response), I(g_pad.response_len), I(g_pad.response_idx), I(g_pad.current_cmd),
    B(g_pad.in_config), SnapField{&g_pad.type_req[0], 1, FIELD_I8_AS_16},
    SnapField{&g_pad.type_req[1], 1, FIELD_I8_AS_16},
    // cards
    I(g_mc.state), I(g_mc_slot), I(g_mc.cmd), I(g_mc.sector), I(g_mc.sector_msb),
    I(g_mc.sector_lsb), B(g_mc.data), I(g_mc.data_idx), I(g_mc.checksum), I(g_mc.flag),
    PARKED(g_mc_slots[0]), PARKED(g_mc_slots[1]),
    // pacing
    I(g_port.active_device), I(g_port.timing_active), I(g_port.shift_active),
    I(g_port.shift_byte), I(g_port.shift_remaining), I(g_port.tx_buffered),
    I(g_port.tx_buffer), I(g_port.shift_ack_irq_en), I(g_port.tx_buffer_ack_irq_en),
    I(g_port.pending_ack), I(g_port.ack_remaining), I(g_port.pending_ack_irq_en),
    I(g_port.bus_owner), I(g_port.bus_byte_index), I(g_port.irq_pending),
    I(g_port.irq_countdown), I(g_port.ack_visible_reads),
    // acknowledge metadata
    I(g_port.irq_pending_source), I(g_port.irq_pending_slot), I(g_port.irq_pending_delay),
    I(g_port.irq_pending_mc_state), I(g_port.irq_pending_byte_seq),
    // rumble
    B(g_pad.rumble_map), B(g_pad.rumble_small), B(g_pad.rumble_large),
};

#undef I
#undef B
#undef PARKED

constexpr size_t FIELD_COUNT = sizeof kFields / sizeof kFields[0];
// Must equal the number of trailing table entries the older layout lacks. They hold 12 + 2 + 2 =
// 16 bytes, the difference between 557 and 541.
constexpr size_t RUMBLE_FIELDS = 3;
// Running end offsets of the sections. The last one spans both the acknowledge metadata (533 to
// 541) and the rumble state (541 to 557). The first four are plain numbers, so a change of field
// sizes has to be carried over here by hand.
constexpr uint32_t SECTION_ENDS[5] = {10, 38, 475, 533, SIO_SNAPSHOT_BYTES};
// Rumble maps an older snapshot restores: byte 0 drives the small motor, byte 1 the large.
constexpr uint8_t OLD_RUMBLE_MAP[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};

// Bytes the field takes in the stream, which differs from its memory size only for the type
// requests: one byte in memory, two in the stream.
constexpr size_t stream_size(const SnapField& f) { return f.kind == FIELD_I8_AS_16 ? 2 : f.size; }

constexpr size_t layout_bytes(size_t fields)
{
    size_t n = 0;
    for (size_t i = 0; i < fields; ++i)
        n += stream_size(kFields[i]);
    return n;
}
// These two checks catch a changed total size at compile time. Swapping two fields keeps the
// total, and so passes them while breaking existing snapshots.
static_assert(layout_bytes(FIELD_COUNT) == SIO_SNAPSHOT_BYTES);
static_assert(layout_bytes(FIELD_COUNT - RUMBLE_FIELDS) == SIO_SNAPSHOT_BYTES_OLD);

void put(const SnapField& f, uint8_t* out)
{
    if (f.kind == FIELD_BYTES) {
        std::memcpy(out, f.p, f.size);
        return;
    }
    int64_t v = 0;
    if (f.kind == FIELD_I8_AS_16) {
        v = *static_cast<const int8_t*>(f.p);
    } else {
        uint64_t u = 0;
        // Copies into the low bytes of a zeroed word, so fields of 1, 2 or 4 bytes share one path
        // without typed pointers.
        std::memcpy(&u, f.p, f.size);  // little-endian host
        v = int64_t(u);
    }
    // Emits the low byte first: a 16-bit 0x1234 becomes 34 12. A type request of -1 was
    // sign-extended above and becomes FF FF.
    for (size_t i = 0; i < stream_size(f); ++i)
        out[i] = static_cast<uint8_t>(uint64_t(v) >> (8 * i));
}

void get(const SnapField& f, const uint8_t* in)
{
    if (f.kind == FIELD_BYTES) {
        std::memcpy(f.p, in, f.size);
        return;
    }
    // The low byte alone carries the value; the second is just its sign extension.
    if (f.kind == FIELD_I8_AS_16) {
        *static_cast<int8_t*>(f.p) = static_cast<int8_t>(in[0]);
        return;
    }
    uint64_t u = 0;
    for (size_t i = 0; i < f.size; ++i)
        u |= uint64_t(in[i]) << (8 * i);
    std::memcpy(f.p, &u, f.size);  // little-endian host
}

bool index_ok(int32_t i) { return i >= 0 && i <= CARD_SECTOR_BYTES; }

// Values that index arrays must be in range; anything else is a damaged snapshot.
bool restored_state_valid()
{
    return (g_mc_slot == 0 || g_mc_slot == 1) && index_ok(g_mc.data_idx) &&
           index_ok(g_mc_slots[0].data_idx) && index_ok(g_mc_slots[1].data_idx) &&
           g_port.active_device >= DEVICE_NONE && g_port.active_device <= DEVICE_CARD;
}

// Holds whole structures, not just the fields in the table, so a rollback is a plain assignment.
struct SavedState {
    PortState port;
    PadState pad;
    McSlotProtocol mc;
    int32_t mc_slot;
    McSlotProtocol slots[2];
    uint32_t trace_seq;
};

SavedState save_state()
{
    return {g_port, g_pad, g_mc, g_mc_slot, {g_mc_slots[0], g_mc_slots[1]}, g_trace_seq};
}

void restore_saved(const SavedState& s)
{
    g_port = s.port;
    g_pad = s.pad;
    g_mc = s.mc;
    g_mc_slot = s.mc_slot;
    g_mc_slots[0] = s.slots[0];
    g_mc_slots[1] = s.slots[1];
    g_trace_seq = s.trace_seq;
}

// Without this, a session's current rumble map and motor levels would carry over into the restored
// state, since the older stream does not overwrite them.
void apply_old_layout_defaults()
{
    for (int slot = 0; slot < 2; ++slot) {
        std::memcpy(g_pad.rumble_map[slot], OLD_RUMBLE_MAP, sizeof OLD_RUMBLE_MAP);
        g_pad.rumble_small[slot] = 0;
        g_pad.rumble_large[slot] = 0;
    }
}

void after_restore()
{
    int32_t slot = g_port.selected_slot;
    // The latched slot is not in the stream, so it is taken from the port's selection. An exchange
    // saved midway then continues with that slot.
    g_pad.active_logical = (slot == 0 || slot == 1) ? slot : -1;
    // A length beyond the array cannot belong to a real reply, so the exchange is dropped.
    if (g_pad.response_len > PAD_REPLY_MAX)
        pad_protocol_reset();
    // Byte numbering resumes from the number stored with the last completed shift.
    g_trace_seq = g_port.irq_pending_byte_seq;
}

}  // namespace
}  // namespace sio

using namespace sio;

uint32_t sio_snapshot_bytes() { return SIO_SNAPSHOT_BYTES; }

// The buffer must have room for sio_snapshot_bytes() bytes, as no size is passed in. The newer
// layout is the one written. Returns 0 only for a null buffer.
int sio_snapshot_write(void* buffer)
{
    if (!buffer)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (const SnapField& f : kFields) {
        put(f, out);
        out += stream_size(f);
    }
    return 1;
}

int sio_snapshot_read(const void* buffer, size_t size)
{
    // The size alone identifies the layout, so any length other than 557 or 541 is refused before
    // the live state is touched.
    if (!buffer || (size != SIO_SNAPSHOT_BYTES && size != SIO_SNAPSHOT_BYTES_OLD))
        return 0;
    bool old_layout = size == SIO_SNAPSHOT_BYTES_OLD;
    size_t count = old_layout ? FIELD_COUNT - RUMBLE_FIELDS : FIELD_COUNT;
    // Pad fields outside the table, such as buttons, sticks and the mode lock, keep their current
    // values through a successful read.
    SavedState before = save_state();
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        get(kFields[i], in);
        in += stream_size(kFields[i]);
    }
    // Checked only now because get writes straight into the live variables. On failure the caller
    // gets 0 and the state it had before.
    if (!restored_state_valid()) {
        restore_saved(before);
        return 0;
    }
    if (old_layout)
        apply_old_layout_defaults();
    after_restore();
    return 1;
}

void sio_snapshot_section_ends(uint32_t out[5])
{
    if (out)
        std::memcpy(out, SECTION_ENDS, sizeof SECTION_ENDS);
}
