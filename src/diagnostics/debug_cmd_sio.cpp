// Debug commands for the serial port and pads, the memory cards and the BIOS event
// callbacks: port registers and counters, the byte and acknowledge rings, the card
// transaction log and card buffers, and walks of the event control blocks.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "platform/platform.h"

// Answers debug-server requests about the serial port, the memory cards and the BIOS event control
// blocks, and defines the control-register and card-manager rings with their counters. Most list
// replies are streamed: a header opens the object and its array, entries follow with hand-placed
// commas, and a footer closes both, so errors must be answered before the header goes out. Ring
// readers turn a total or a next-write index into slots, usually oldest first, and clamp to what
// the ring still holds. Shorter replies are built in one string and sent at once.
SioCtrlRegRing s_sio_ctrl_reg_trace{"SIO control-register trace"};
// Counts the records put in the ring so far and is also the next sequence number. Record s sits in
// slot s % SIO_CTRL_REG_TRACE_SIZE and carries s in its seq field, which the readers compare.
uint64_t s_sio_ctrl_reg_trace_seq = 0;
CardMgrRing s_card_mgr_trace{"card manager trace"};
// Works like the control-register counter, for the card manager ring and CARD_MGR_TRACE_SIZE.
uint64_t s_card_mgr_trace_seq = 0;
// Total of snapshots placed in the event block ring; the dump finds snapshot s in slot s %
// EVCB_RING_SIZE. The ring itself is obtained through debug_ring and may be absent.
uint64_t s_evcb_ring_seq = 0;
uint64_t s_evcb_ring_entry_count = 0;
uint64_t s_evcb_ring_exit_count = 0;
uint64_t s_evcb_unwound_count = 0;
int32_t s_evcb_pending_active = 0;

namespace {

// Bounds the count key for both the byte ring and the acknowledge ring. Each handler then limits
// it again to what its own ring holds.
constexpr int kSioRingMax = static_cast<int>(SIO_TRACE_RING_SIZE);
constexpr int kCtrlRegMax = static_cast<int>(SIO_CTRL_REG_TRACE_SIZE);
// Size of one card image, 128 KiB. Offsets and lengths in the buffer dump are checked against it.
constexpr uint32_t kCardBytes = 131072;
constexpr int kTxnMax = static_cast<int>(SIO_TXN_RING_SIZE);
constexpr int kCardTraceMax = 65536;
constexpr int kReadSummaryCap = 32;
constexpr size_t kReadSummaryStop = 15871;
constexpr int kDataWritesMax = static_cast<int>(CARD_DATA_WRITES_CAP);
constexpr size_t kDataWritesStop = 65024;
constexpr int kCardMgrMax = static_cast<int>(CARD_MGR_TRACE_SIZE);
// Room planned for one card manager entry. The same figure sizes the reservation and decides when
// the loop must stop, so it has to grow if fields are added to the entry.
constexpr size_t kCardMgrEntryBytes = 688;
constexpr int kEvcbDumpMax = static_cast<int>(EVCB_RING_SIZE);

// The guest words the BIOS keeps its event control block table in (pointer, size in bytes).
constexpr uint32_t kEvcbTablePtr = 0x120;
constexpr uint32_t kEvcbTableSize = 0x124;
// Seven words to a block, of which the walk reads the first five.
constexpr uint32_t kEvcbBlockBytes = 28;
// The last size that division by 28 still turns into 32 blocks: 896 to 923 bytes give 32, while
// 924 would give 33 and overrun the snapshot.
constexpr uint32_t kEvcbFullTableBytes = 923; // above this the walk takes all 32 blocks
constexpr uint32_t kGuestRamBytes = 0x200000;
// Strips the segment bits of a guest address and leaves an offset in the 2 MiB of RAM: 0x80001234
// becomes 0x1234.
constexpr uint32_t kGuestRamMask = 0x1FFFFF;
constexpr uint32_t kGuestCounter7514 = 0x7514;
constexpr uint32_t kGuestFlag755A = 0x755A;
constexpr uint32_t kGuestFlag75C0 = 0x75C0;
// Register numbers from the MIPS calling convention, used as indexes into the CPU's general
// registers.
constexpr unsigned kRegV0 = 2, kRegA0 = 4, kRegA1 = 5;

constexpr uint8_t kIrqSourceCard = 1, kIrqSourcePad = 2;


// The k-th newest slot (k = 0 the newest) of a ring whose next write goes to index.
uint32_t newest_slot(uint32_t index, uint32_t cap, uint32_t k)
{
    // Adding cap first keeps the sum from going below zero for k up to cap - 1, and 64 bits keep
    // it from overflowing. With index 3 and cap 8, k = 0 gives slot 2 and k = 3 wraps to slot 7.
    // cap must not be 0.
    return static_cast<uint32_t>((static_cast<uint64_t>(index) + cap - 1 - k) % cap);
}

// The first position of a window [pos - before, pos + after]: 0 when before reaches past 0.
uint64_t window_low(int pos, int before)
{
    // Compared before subtracting, so the unsigned result cannot wrap: position 20 with 8 before
    // gives 12, position 5 gives 0.
    return before >= pos ? 0 : static_cast<uint64_t>(pos - before);
}

// A window key ("seq", "byte_seq"): false (and the error answered) when absent or negative.
bool read_window_key(int id, const char* line, const char* key, const char* error, int& out)
{
    // The default of -1 lets one test catch both an absent and a negative key. Callers return at
    // once on false, since the error has already been sent.
    out = json_get_int(line, key, -1);
    if (out >= 0) return true;
    debug_reply_error(id, error);
    return false;
}

// ---- serial-port rings ----

void send_sio_trace_entry(const SioTraceRecord& r)
{
    // Sends the bare object. The callers place the commas, since one knows in advance how many
    // entries follow and the other must skip mismatched records.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("seq", r.seq).hex("tx", r.tx, 2).hex("rx", r.rx, 2).num("mc_pre", r.mc_state_before)
            .num("mc_post", r.mc_state_after).num("dev_pre", r.device_before).num("dev_post", r.device_after)
            .hex("ctrl", r.ctrl, 4).hex("func", r.func).num("abort", r.abort).num("irq_cd", r.countdown)
            .num("in_exc", r.in_exception).num("ctr", r.guest_7514).hex("sr", r.sr).num("slot0", r.parked_state[0])
            .num("slot1", r.parked_state[1]).end_object();
    });
}

const char* irq_source_name(uint8_t source)
{
    if (source == kIrqSourceCard) return "card";
    return source == kIrqSourcePad ? "pad" : "unknown";
}

void send_sio_irq_entry(const SioIrqRecord& r)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("seq", r.seq).str("src", irq_source_name(r.source)).num("slot", r.slot)
            .num("delay", r.delay).num("byte_seq", r.byte_seq).num("mc_state", r.mc_state)
            .num("active_device", r.active_device).hex("ctrl", r.ctrl & 0xFFFFu, 4).hex("func", r.func)
            .num("counter_7514", r.guest_7514).hex("i_stat_before", r.istat_before).hex("i_stat_after", r.istat_after)
            .end_object();
    });
}

// A negative filter, the default of the src key, accepts every record. Other values are compared
// as numbers, so an unknown source simply matches nothing unless a record carries it.
bool irq_source_matches(const SioIrqRecord& r, int src)
{
    return src < 0 || r.source == static_cast<uint32_t>(src);
}

// The comma travels with the entry.
void send_ctrl_reg_entry(const SioCtrlRegRecord& r, bool first)
{
    debug_send_json([&](JsonWriter& w) {
        w.text(first ? "" : ",").begin_object().num("seq", r.seq).hex("pc", r.pc).hex("func", r.func)
            .hex("value", r.value).num("byte_seq", r.byte_seq).hex("cpu_pc", r.cpu_pc).hex("ra", r.ra).hex("sp", r.sp)
            .hex("v0", r.v0).hex("v1", r.v1).hex("a0", r.a0).hex("a1", r.a1).hex("a2", r.a2).hex("a3", r.a3)
            .hex("sr", r.sr).hex("epc", r.epc).hex("istat", r.istat).hex("imask", r.imask).num("width", r.width)
            .num("in_exc", r.in_exc).num("ctr", r.ctr).end_object();
    });
}

// Before the ring has wrapped the oldest record is 0; afterwards each new record pushes out one.
// With a total of 10 more than the ring size, the oldest is 10, and total minus oldest is the
// number still held.
uint64_t ctrl_reg_oldest()
{
    return s_sio_ctrl_reg_trace_seq > SIO_CTRL_REG_TRACE_SIZE ? s_sio_ctrl_reg_trace_seq - SIO_CTRL_REG_TRACE_SIZE : 0;
}

// ---- memory cards ----

const char* txn_end_name(uint8_t reason)
{
    // The position of a name is the end-reason code, so the order must follow the codes: 0 is
    // open, 6 is abort_other. Codes from 7 up give unknown instead of reading past the table.
    static const char* const kNames[] = {"open",        "success",    "abort_reselect", "abort_reset",
                                         "abort_slot",  "abort_bad_cmd", "abort_other"};
    return reason < sizeof(kNames) / sizeof(kNames[0]) ? kNames[reason] : "unknown";
}

// Each byte and each comma on a line of its own.
void send_byte_lines(const uint8_t* bytes, uint32_t count)
{
    // The comma goes before each byte but the first, so a count of 0 leaves an empty list and
    // there is no trailing comma. count must not exceed the array behind bytes.
    for (uint32_t i = 0; i < count; ++i) {
        if (i) debug_server_send_line(",");
        debug_send_json([&](JsonWriter& w) { w.hex(bytes[i], 2); });
    }
}

// Appends one member to the reply that handle_mc_status is building; nothing is sent here. The
// path, flags and magic start out empty, so the output is defined for whatever the query leaves
// untouched.
void send_slot_status(std::string& out, int slot)
{
    const char* path = nullptr;
    uint8_t magic[2] = {};
    int present = 0, dirty = 0;
    memcard_debug_info(slot, &path, magic, &present, &dirty);
    char text[3];
    // Bytes outside the printable ASCII range 32 to 126 become question marks in the text form.
    // The exact values still appear under magic_hex.
    for (int i = 0; i < 2; ++i) text[i] = magic[i] >= 32 && magic[i] <= 126 ? static_cast<char>(magic[i]) : '?';
    text[2] = '\0';
    JsonWriter(out).key(slot ? "slot1" : "slot0").begin_object().boolean("present", present != 0)
        .boolean("dirty", dirty != 0).str("path", path, REPLY_TEXT_LIMIT).str("magic", text, REPLY_TEXT_LIMIT)
        .key("magic_hex").hex_bytes(magic, 2).end_object();
}

void append_card_mgr_entry(std::string& out, const CardMgrRecord& r)
{
    JsonWriter w(out);
    // The name at index i labels words[i], so this list and the recorder's word order must change
    // together. If CARD_MGR_WORDS grew without new names, the added keys would be null pointers.
    static const char* const kWordKeys[CARD_MGR_WORDS] = {
        "s9f20", "s9f24", "s9f28", "s9f2c", "s9f30", "s9f34", "s7258", "s725c", "s7264", "s74bc", "s7500", "s7504",
        "s7508", "s750c", "s7510", "s7514", "s7518", "s751c", "s7520", "s7528", "s752c", "s7558", "s7568", "s756c"};
    w.begin_object().num("seq", r.seq).num("src", r.src).num("rep", r.rep).num("frame", r.frame)
        .hex("func", r.func).hex("pc", r.pc).hex("ra", r.ra).hex("a0", r.a0).hex("a1", r.a1).hex("a2", r.a2)
        .hex("a3", r.a3).hex("v0", r.v0).hex("t0", r.t0).hex("t1", r.t1);
    for (int i = 0; i < CARD_MGR_WORDS; ++i) w.hex(kWordKeys[i], r.words[i]);
    w.end_object();
}

// ---- BIOS event callbacks ----

uint32_t guest_word(uint32_t address)
{
    // Builds the word from single bytes, lowest first, so the result does not depend on the host's
    // byte order or on the address being aligned. Bytes 78 56 34 12 give 0x12345678.
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) v |= (psx_read_byte(address + i) & 0xFFu) << (8 * i);
    return v;
}

// Turns the table size into a number of blocks that fits the snapshot. An incomplete last block is
// dropped, so 60 bytes give 2 blocks, and 0 bytes give none.
uint32_t evcb_block_count(uint32_t total_bytes)
{
    if (total_bytes > kEvcbFullTableBytes) return EVCB_MAX_ENTRIES;
    return total_bytes / kEvcbBlockBytes;
}

// Fills the block words of a snapshot whose base and entry_count are already set; entry_count must
// come from evcb_block_count so that it stays within the array.
void evcb_read_blocks(EvcbSnapshot& s)
{
    const uint32_t start = s.base & kGuestRamMask;
    for (uint32_t i = 0; i < s.entry_count; ++i) {
        const uint32_t at = start + kEvcbBlockBytes * i;
        // Stops at the first block that would cross the end of RAM. entry_count stays as it was,
        // so the blocks not read are still listed with the contents the snapshot had before, zeros
        // in the on-demand one.
        if (at + kEvcbBlockBytes > kGuestRamBytes) break;
        for (uint32_t w = 0; w < 5; ++w) s.block[i][w] = guest_word(at + 4 * w);
    }
}

} // namespace

// ---- serial port and pads ----

void handle_sio_state(int id, const char*)
{
    // Gathers the port registers and the card counters in one reply. Wider values are cut to 16
    // bits before they are written as four hex digits; the button word is made unsigned first so
    // that a sign cannot spread into the upper bits.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("sio_stat", sio_peek_stat(), 4)
            .hex("sio_ctrl", sio_peek_ctrl(), 4).hex("sio_rx", sio_peek_rx_data(), 2)
            .hex("pad_buttons", static_cast<unsigned>(sio_get_pad_buttons()) & 0xFFFFu, 4)
            .num("mc_probes", static_cast<int>(sio_get_mc_probe_count()))
            .num("mc_acks", static_cast<int>(sio_get_mc_ack_count()))
            .num("mc_cmds", static_cast<int>(sio_get_mc_cmd_count()))
            .num("mc_reads", static_cast<int>(sio_get_mc_read_count()))
            .num("mc_read_done", static_cast<int>(sio_get_mc_read_done()))
            .hex("mc_last_caller", sio_get_mc_last_caller())
            .num("mc_aborts", static_cast<int>(sio_get_mc_abort_count()))
            .num("mc_abort_state", static_cast<int>(sio_get_mc_abort_state()))
            .hex("mc_abort_ctrl", sio_get_mc_abort_ctrl() & 0xFFFFu, 4)
            .num("mc_max_state", static_cast<int>(sio_get_mc_max_state()))
            .num("tx_writes", static_cast<int>(sio_get_tx_writes()))
            .num("tx_gated", static_cast<int>(sio_get_tx_gated()))
            .hex("last_ctrl_on_tx", sio_get_last_ctrl_on_tx() & 0xFFFFu, 4).end_object();
    });
}

void handle_sio_arm_audit(int id, const char*)
{
    // The index into audit is the device: 0 card, 1 pad, 2 none, matching kDevices below. The
    // array must have three elements, as the query receives just a pointer to it.
    SioArmAudit audit[3] = {};
    sio_get_card_arm_audit(audit);
    static const char* const kDevices[3] = {"card", "pad", "none"};
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true)
            .num("countdown_after_last_card", sio_get_card_arm_countdown_after()).key("by_device").begin_object();
    });
    for (int i = 0; i < 3; ++i) {
        if (i) debug_server_send_line(",");
        const SioArmAudit& a = audit[i];
        debug_send_json([&](JsonWriter& w) {
            w.key(kDevices[i]).begin_object().num("tx_total", a.arms).num("armed", a.acked_irq)
                .num("no_ack", a.not_acked).num("no_ackirqen", a.acked_irq_disabled).hex("ctrl_last", a.last_ctrl, 4)
                .hex("stat_pre_last", a.stat_before, 4).hex("stat_post_last", a.stat_after, 4).end_object();
        });
    }
    // Closes by_device and then the reply. The newline belongs to this last piece alone, because
    // the earlier sends are parts of the same object.
    debug_send_json([&](JsonWriter& w) { w.end_object().end_object().text("\n"); });
}

void handle_sio_burst_stats(int id, const char*)
{
    // calls, iterations total and max, breaks (idle, mode clear, capped), fires in a burst,
    // last iterations, last break reason, one spare.
    uint64_t s[10] = {};
    static_assert(sizeof(s) == 80, "the burst record is 80 bytes");
    // Fills the array through a bare pointer, which is why its size is pinned by the assertion
    // above.
    sio_get_burst_stats(s);
    // Reasons 1 to 3 have names; another value, such as the 0 set at the start, reads n/a. The
    // spare element s[9] is not reported.
    const char* reason = s[8] == 1 ? "idle" : s[8] == 2 ? "mode_clear" : s[8] == 3 ? "capped" : "n/a";
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("calls", s[0]).num("iters_total", s[1])
            .num("iter_max", s[2]).num("break_idle", s[3]).num("break_mode_clear", s[4])
            .num("break_capped", s[5]).num("fires_in_burst", s[6]).num("last_iters", s[7])
            .str("last_break_reason", reason).end_object().text("\n");
    });
}

void handle_pace_state(int id, const char*)
{
    SioPaceState p{};
    sio_get_pace_state(&p);
    static const char* const kOwners[3] = {"none", "card", "pad"};
    // The owner is range-checked before it is used as an index, so an unexpected value shows as
    // unknown.
    const char* owner = p.bus_owner >= 0 && p.bus_owner < 3 ? kOwners[p.bus_owner] : "unknown";
    // Gives the fields one unsigned type for the writer. A negative value would show up as a very
    // large number: -1 becomes 18446744073709551615.
    auto u = [](int64_t v) { return static_cast<unsigned long long>(v); };
    // The port's timing flag is the one the pace record carries.
    debug_send_json([&](JsonWriter& w) {
        // The two cross-device fields are fixed zeros and not measurements; they keep those keys
        // present in the reply. A model other than 1 is reported as access_legacy.
        w.begin_object().num("id", id).boolean("ok", true)
            .str("sio_model", p.model == 1 ? "cycle_paced" : "access_legacy").num("sio_quantum_cycles", u(p.quantum))
            .num("timing_active", p.timing_active).num("shift_active", u(p.shift_active))
            .num("shift_remaining", u(p.shift_remaining)).num("tx_buffered", u(p.tx_buffered))
            .num("ack_active", u(p.pending_ack)).num("ack_remaining", u(p.ack_remaining)).str("bus_owner", owner)
            .num("bus_byte_index", u(p.bus_byte_index)).num("tx_writes_buffered", u(static_cast<int64_t>(p.buffered)))
            .num("tx_writes_dropped_busy", u(static_cast<int64_t>(p.dropped_full)))
            .num("tx_writes_dropped_cross_device", 0ULL).num("tx_buffer_promoted", u(static_cast<int64_t>(p.promoted)))
            .num("tx_buffer_promoted_during_card", u(static_cast<int64_t>(p.promoted_during_card)))
            .num("pad_byte_processed_in_card_data", u(static_cast<int64_t>(p.pad_bytes_during_card)))
            .num("cross_device_pad_during_card", 0ULL).end_object().text("\n");
    });
}

void handle_sio_trace(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 64), 1, kSioRingMax);
    const SioTraceRecord* ring = nullptr;
    uint32_t index = 0;
    const uint32_t total = sio_get_trace(&ring, &index);
    const uint32_t held = std::min(total, SIO_TRACE_RING_SIZE);
    // Limits the request to records that exist. Before the ring fills, slots beyond the total hold
    // nothing recorded.
    const uint32_t n = std::min(static_cast<uint32_t>(count), held);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("count", static_cast<int>(n))
            .key("entries").begin_array();
    });
    // k counts down from n - 1 to 0, so entries run from oldest to newest. No record is skipped
    // here, which is why a comma can follow each entry while k is not yet 0. A null ring gives an
    // empty list.
    for (uint32_t k = n; ring && k-- > 0;) {
        send_sio_trace_entry(ring[newest_slot(index, SIO_TRACE_RING_SIZE, k)]);
        if (k) debug_server_send_line(",");
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().end_object().text("\n"); });
}

void handle_sio_trace_window(int id, const char* line)
{
    // Shows the bytes around one sequence number, by default 8 before and 16 after. Unlike the
    // plain dump it computes the range of sequence numbers first and then looks up each one's
    // slot.
    int seq = 0;
    if (!read_window_key(id, line, "seq", "missing seq", seq)) return;
    const int before = std::max(0, json_get_int(line, "before", 8));
    const int after = std::max(0, json_get_int(line, "after", 16));
    const SioTraceRecord* ring = nullptr;
    uint32_t index = 0;
    const uint32_t total = sio_get_trace(&ring, &index);
    const uint32_t oldest = total > SIO_TRACE_RING_SIZE ? total - SIO_TRACE_RING_SIZE : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("oldest", oldest).num("seq", seq)
            .key("entries").begin_array();
    });
    int emitted = 0;
    // With a total of 0, total - 1 below would wrap to a huge upper bound, so an empty trace skips
    // the search.
    if (total > 0 && ring) {
        const uint64_t lo = std::max<uint64_t>(oldest, window_low(seq, before));
        // The upper end is cut to the newest record. With 100 records held, seq 98 and the
        // defaults give 90 to 99. A seq far past the end puts lo above hi, and the list stays
        // empty.
        const uint64_t hi = std::min<uint64_t>(static_cast<uint64_t>(seq) + static_cast<uint64_t>(after), total - 1);
        for (uint64_t s = lo; s <= hi; ++s) {
            // Sequence s sits total - s places behind the next write.
            const SioTraceRecord& r = ring[newest_slot(index, SIO_TRACE_RING_SIZE, static_cast<uint32_t>(total - 1 - s))];
            // The slot must still carry the expected number; a record that does not belong to this
            // sequence is left out instead of being shown in the wrong place.
            if (r.seq != static_cast<uint32_t>(s)) continue;
            if (emitted++) debug_server_send_line(",");
            send_sio_trace_entry(r);
        }
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", emitted).end_object().text("\n"); });
}

void handle_sio_irq_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 64), 1, kSioRingMax);
    const int src = json_get_int(line, "src", -1);
    const SioIrqRecord* ring = nullptr;
    uint32_t index = 0;
    const uint32_t total = sio_get_irq_ring(&ring, &index);
    const uint32_t held = std::min(total, SIO_IRQ_RING_SIZE);
    // Taken before the source filter: shown is how many of the newest records are examined, while
    // emitted in the footer is how many of them passed.
    const uint32_t shown = std::min(static_cast<uint32_t>(count), held);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("shown", static_cast<int>(shown))
            .num("src_filter", src).key("entries").begin_array();
    });
    int emitted = 0;
    for (uint32_t k = shown; ring && k-- > 0;) {
        const SioIrqRecord& r = ring[newest_slot(index, SIO_IRQ_RING_SIZE, k)];
        if (!irq_source_matches(r, src)) continue;
        // The filter may skip records, so the comma goes before an entry once something has been
        // sent. Placing it after would leave a stray comma if the last record were filtered out.
        if (emitted++) debug_server_send_line(",");
        send_sio_irq_entry(r);
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", emitted).end_object().text("\n"); });
}

void handle_sio_irq_window(int id, const char* line)
{
    int byte_seq = 0;
    if (!read_window_key(id, line, "byte_seq", "missing byte_seq", byte_seq)) return;
    const int before = std::max(0, json_get_int(line, "before", 8));
    const int after = std::max(0, json_get_int(line, "after", 16));
    const int src = json_get_int(line, "src", -1);
    const SioIrqRecord* ring = nullptr;
    uint32_t index = 0;
    const uint32_t total = sio_get_irq_ring(&ring, &index);
    const uint32_t held = std::min(total, SIO_IRQ_RING_SIZE);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("available", held)
            .num("byte_seq", byte_seq).num("src_filter", src).key("entries").begin_array();
    });
    const uint64_t lo = window_low(byte_seq, before);
    // Added in 64 bits, so a large byte_seq plus a large after cannot overflow int.
    const uint64_t hi = static_cast<uint64_t>(byte_seq) + static_cast<uint64_t>(after);
    int emitted = 0;
    // The window is over the byte sequence stored in each record, not over the record's own
    // number, so slots cannot be computed from it. All held records are tested, oldest first.
    for (uint32_t k = held; ring && k-- > 0;) {
        const SioIrqRecord& r = ring[newest_slot(index, SIO_IRQ_RING_SIZE, k)];
        if (r.byte_seq < lo || r.byte_seq > hi || !irq_source_matches(r, src)) continue;
        if (emitted++) debug_server_send_line(",");
        send_sio_irq_entry(r);
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", emitted).end_object().text("\n"); });
}

void handle_sio_ctrl_reg_trace(int id, const char* line)
{
    // Here count may be 0, which returns the totals with an empty list.
    const int count = clamp_int(json_get_int(line, "count", 200), 0, kCtrlRegMax);
    const uint64_t total = s_sio_ctrl_reg_trace_seq;
    const uint64_t oldest = ctrl_reg_oldest();
    const uint64_t held = total - oldest;
    const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(count), held);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("available", held)
            .key("entries").begin_array();
    });
    bool first = true;
    const SioCtrlRegRecord* ring = s_sio_ctrl_reg_trace.get();
    // n is at most the number held, so the start does not fall below the oldest record. The ring
    // pointer is null while the ring has no memory, and the list is then empty.
    for (uint64_t s = total - n; ring && s < total; ++s) {
        const SioCtrlRegRecord& r = ring[s % SIO_CTRL_REG_TRACE_SIZE];
        // Skips a slot that does not hold sequence s. The first flag changes only after a real
        // entry, so a skipped one does not cause a leading comma.
        if (r.seq != s) continue;
        send_ctrl_reg_entry(r, first);
        first = false;
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().end_object().text("\n"); });
}

void handle_sio_ctrl_reg_window(int id, const char* line)
{
    int byte_seq = 0;
    if (!read_window_key(id, line, "byte_seq", "missing byte_seq", byte_seq)) return;
    const int before = std::max(0, json_get_int(line, "before", 8));
    const int after = std::max(0, json_get_int(line, "after", 16));
    const uint64_t total = s_sio_ctrl_reg_trace_seq;
    const uint64_t oldest = ctrl_reg_oldest();
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("available", total - oldest)
            .num("byte_seq", byte_seq).key("entries").begin_array();
    });
    const uint64_t lo = window_low(byte_seq, before);
    const uint64_t hi = static_cast<uint64_t>(byte_seq) + static_cast<uint64_t>(after);
    int emitted = 0;
    const SioCtrlRegRecord* ring = s_sio_ctrl_reg_trace.get();
    // Walks every held record, since the window applies to the byte sequence in the record and
    // several register accesses can fall on the same byte.
    for (uint64_t s = oldest; ring && s < total; ++s) {
        const SioCtrlRegRecord& r = ring[s % SIO_CTRL_REG_TRACE_SIZE];
        if (r.seq != s || r.byte_seq < lo || r.byte_seq > hi) continue;
        send_ctrl_reg_entry(r, emitted == 0);
        ++emitted;
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", emitted).end_object().text("\n"); });
}

void handle_sio_ctrl_reg_clear(int id, const char*)
{
    s_sio_ctrl_reg_trace.clear();
    // The counter goes back to 0 together with the ring, so sequence numbers and slots start again
    // from 0 and both readers report an empty trace until something new is recorded.
    s_sio_ctrl_reg_trace_seq = 0;
    debug_reply_ok(id);
}

// No serial-port PC ring is kept: the keys are read and the list stays empty.
void handle_sio_pc_trace(int id, const char* line)
{
    char lo[32], hi[32];
    (void)json_get_int(line, "count", 200);
    (void)json_get_str(line, "addr_lo", lo, sizeof(lo));
    (void)json_get_str(line, "addr_hi", hi, sizeof(hi));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", 0).num("available", 0).key("entries")
            .begin_array();
    });
    debug_send_json([&](JsonWriter& w) { w.end_array().end_object().text("\n"); });
}

void handle_sio_pc_window(int id, const char* line)
{
    int byte_seq = 0;
    // The key is still required, so a request without it gets the same error as in the other
    // window commands, although the list is empty either way.
    if (!read_window_key(id, line, "byte_seq", "missing byte_seq", byte_seq)) return;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", 0).num("available", 0)
            .num("byte_seq", byte_seq).key("entries").begin_array();
    });
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", 0).end_object().text("\n"); });
}

void handle_chain_trace(int id, const char* line)
{
    (void)json_get_int(line, "count", 200);
    // The count key has no effect on the reply; the empty list keeps the shape of the other
    // traces.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", 0).num("available", 0).key("entries")
            .begin_array().end_array().end_object();
    });
}

// ---- memory cards ----

void handle_mc_status(int id, const char*)
{
    // Both slots are appended to one string and sent in a single call, so this reply is not
    // streamed in pieces.
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true);
    send_slot_status(out, 0);
    send_slot_status(out, 1);
    w.end_object();
    debug_server_send_line(out.c_str());
}

void handle_card_buffer_dump(int id, const char* line)
{
    const int slot = json_get_int(line, "slot", 0);
    const int offset = json_get_int(line, "offset", 0);
    int len = json_get_int(line, "len", 256);
    if (slot != 0 && slot != 1) return debug_reply_error(id, "bad slot");
    // The cast makes a negative offset very large, so this one test rejects it too. An offset
    // equal to the card size passes and leaves a length of 0 below.
    if (static_cast<uint32_t>(offset) > kCardBytes) return debug_reply_error(id, "bad offset");
    if (len <= 0) return debug_reply_error(id, "bad len");
    // Cuts the length at the end of the card: offset 131000 with the default 256 leaves 72 bytes.
    len = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(len), kCardBytes - static_cast<uint32_t>(offset)));
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(len) + 1]);
    if (!bytes) return debug_reply_error(id, "alloc failed");
    // May deliver fewer bytes than requested. From here on n counts, both for the hex text and for
    // the len reported.
    const int n = memcard_debug_read_buffer(slot, static_cast<uint32_t>(offset), static_cast<uint32_t>(len), bytes.get());
    if (n <= 0) return debug_reply_error(id, "slot empty or read failed");
    std::string out;
    // Two hex digits for each byte plus 256 for the other fields; a full card needs 262400
    // characters.
    if (!debug_reserve(out, 2 * static_cast<size_t>(n) + 256)) return debug_reply_error(id, "alloc failed");
    JsonWriter(out).begin_object().num("id", id).boolean("ok", true).num("slot", slot).num("offset", offset)
        .num("len", n).key("hex").hex_bytes(bytes.get(), static_cast<size_t>(n), JSON_HEX_LOWER).end_object();
    debug_server_send_line(out.c_str());
}

static void emit_card_txn_json(const SioCardTxn& t, bool live)
{
    debug_send_json([&](JsonWriter& w) {
        // The sector is cast to 16 bits to match its four digits, so a value of -1 appears as
        // 0xFFFF. live tells the transaction still in progress from those already closed in the
        // ring.
        w.begin_object().num("txn_seq", t.number).num("slot", t.slot).hex("cmd", t.cmd, 2)
            .hex("sector", static_cast<uint16_t>(t.sector), 4).num("bytes", t.byte_count).num("acks", t.acks)
            .num("start_byte_seq", t.start_seq).num("end_byte_seq", t.end_seq).hex("start_func", t.start_func)
            .hex("end_func", t.end_func).str("end_reason", txn_end_name(t.end_reason))
            .num("terminal_state", t.terminal_state).boolean("live", live).key("tx").begin_array();
    });
    // byte_count can be larger than the bytes kept. The bytes field above reports the full count,
    // while both lists stop at SIO_TXN_BYTES.
    const uint32_t n = std::min<uint32_t>(t.byte_count, SIO_TXN_BYTES);
    send_byte_lines(t.tx, n);
    debug_send_json([](JsonWriter& w) { w.end_array().key("rx").begin_array(); });
    send_byte_lines(t.rx, n);
    debug_send_list_end(false);
}

void handle_card_txn_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 16), 1, kTxnMax);
    const int slot = json_get_int(line, "slot", -1);
    const SioCardTxn* ring = nullptr;
    uint32_t index = 0;
    int open = 0;
    const uint32_t closed = sio_get_card_txns(&ring, &index, &open);
    const uint32_t n = std::min({static_cast<uint32_t>(count), closed, SIO_TXN_RING_SIZE});
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total_closed", closed)
            .boolean("open", open != 0).num("slot_filter", slot).num("count", static_cast<int>(n))
            .key("entries").begin_array();
    });
    int emitted = 0;
    // Shared by the closed and the open transactions so that the slot filter and the comma rule
    // are the same for both. A negative slot lets both cards through.
    auto emit = [&](const SioCardTxn& t, bool live) {
        if (slot >= 0 && t.slot != static_cast<uint32_t>(slot)) return;
        if (emitted++) debug_server_send_line(",");
        emit_card_txn_json(t, live);
    };
    for (uint32_t k = n; ring && k-- > 0;) emit(ring[newest_slot(index, SIO_TXN_RING_SIZE, k)], false);
    // The open transaction is the newest, so it goes last. It is not part of count, which means
    // emitted can be one more than count.
    if (const SioCardTxn* live = open ? sio_get_card_txn_live() : nullptr) emit(*live, true);
    debug_send_json([&](JsonWriter& w) { w.end_array().num("emitted", emitted).end_object().text("\n"); });
}

// No card trace is recorded: the reply reports the request's shape only.
void handle_card_trace_dump(int id, const char* line)
{
    const int count = std::min(json_get_int(line, "count", 200), kCardTraceMax);
    char lo[32], hi[32];
    // Either bound is enough to set the flag, so when addr_lo is present addr_hi is not looked up.
    // The texts themselves are not used.
    const bool filtered = json_get_str(line, "addr_lo", lo, sizeof(lo)) || json_get_str(line, "addr_hi", hi, sizeof(hi));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", 0).num("count", count)
            .num("filtered", filtered ? 1 : 0).key("entries").begin_array().end_array().end_object().text("\n");
    });
}

void handle_card_read_summary(int id, const char*)
{
    const CardReadSummary* ring = nullptr;
    const uint32_t count = std::min<uint32_t>(card_read_summary_get(&ring), kReadSummaryCap);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("count", count).num("cap", kReadSummaryCap)
        .key("entries").begin_array();
    // These records lie from index 0 upwards without wrapping. count is written before the loop,
    // so it can exceed the number of entries when the size stop ends the list early.
    for (uint32_t i = 0; ring && i < count && out.size() <= kReadSummaryStop; ++i) {
        const CardReadSummary& r = ring[i];
        w.begin_object().num("seq", r.seq).num("cyc", r.cycle).num("slot", r.slot).hex("cmd", r.cmd, 2)
            .num("sector", r.sector).hex("checksum", r.checksum, 2).num("data_idx", r.data_idx)
            .hex("current_func", r.func).hex("last_store_pc", r.last_store_pc).hex("dest_ram", r.dest)
            .key("data_peek").hex_bytes(r.data, sizeof(r.data)).end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_card_read_summary_reset(int id, const char*)
{
    card_read_summary_reset();
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object().text("\n"); });
}

void handle_card_data_writes(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 256), 1, kDataWritesMax);
    const CardDataWrite* ring = nullptr;
    uint64_t total = 0;
    uint32_t head = 0;
    const uint32_t held = std::min(card_data_writes_get(&ring, &total, &head), CARD_DATA_WRITES_CAP);
    const uint32_t n = std::min(held, static_cast<uint32_t>(count));
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("total_seq", total).num("avail", held)
        .num("count", static_cast<int>(n)).key("entries").begin_array();
    // Goes from oldest to newest, so when the size stop takes effect it is the newest of the
    // selected writes that are missing; a smaller count brings them back.
    for (uint32_t k = n; ring && k-- > 0 && out.size() < kDataWritesStop;) {
        const CardDataWrite& r = ring[newest_slot(head, CARD_DATA_WRITES_CAP, k)];
        w.begin_object().num("seq", r.seq).num("cyc", r.cycle).hex("addr", r.address).hex("value", r.value)
            .num("width", r.width).num("mc_state", r.mc_state).num("mc_idx", r.data_idx).num("slot", r.slot)
            .hex("store_pc", r.last_store_pc).hex("func", r.func).end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_card_data_writes_reset(int id, const char*)
{
    card_data_writes_reset();
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object().text("\n"); });
}

void handle_card_handoff(int id, const char* line)
{
    const int count = json_get_int(line, "count", 64);
    uint32_t index = 0;
    uint64_t total = 0;
    const CardHandoffRecord* ring = sio_get_card_handoff(&index, &total);
    const uint32_t cap = sio_card_handoff_cap();
    // A count of 0 or less asks for no entries. Otherwise the smallest of the request, the ring
    // size and the total is used.
    const uint64_t n64 = count > 0 ? std::min<uint64_t>({static_cast<uint64_t>(count), cap, total}) : 0;
    // With no ring or a capacity of 0 nothing is shown, which also keeps newest_slot from dividing
    // by 0.
    const uint32_t n = ring && cap ? static_cast<uint32_t>(n64) : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed", sio_card_handoff_armed())
            .num("total", static_cast<int>(total)).num("count", static_cast<int>(n)).key("entries").begin_array();
    });
    for (uint32_t k = n; k-- > 0;) {
        const CardHandoffRecord& r = ring[newest_slot(index, cap, k)];
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().str("kind", sio_card_handoff_kind_name(r.kind)).hex("byte", r.byte, 2)
                .hex("imask", r.imask & 0x7FFu, 3).hex("pc", r.last_store_pc).hex("func", r.func).hex("a6c10", r.w1)
                .hex("b4e30", r.w2).hex("b4e38", r.w3).num("cyc", r.cycle).end_object();
        });
        if (k) debug_server_send_line(",");
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().end_object().text("\n"); });
}

void handle_card_mgr_trace(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 256), 1, kCardMgrMax);
    const bool newest_first = json_get_int(line, "newest", 0) != 0;
    const int before = json_get_int(line, "before", -1);
    const uint64_t total = s_card_mgr_trace_seq;
    const uint64_t oldest = total > CARD_MGR_TRACE_SIZE ? total - CARD_MGR_TRACE_SIZE : 0;
    // before is an exclusive upper bound for paging back. With 1000 records, count 256 and no
    // before, the range is 744 to 999; before 744 then gives 488 to 743, provided those are still
    // held.
    const uint64_t upper = before >= 0 && static_cast<uint64_t>(before) < total ? static_cast<uint64_t>(before) : total;
    // The test adds on the right instead of subtracting first, so it cannot wrap when fewer than
    // count records lie below upper. If before is older than the oldest record, lower ends above
    // upper and the loop does not run.
    const uint64_t lower = upper > oldest + static_cast<uint64_t>(count) ? upper - static_cast<uint64_t>(count) : oldest;
    // One planned entry size for each requested record, plus 256 bytes for the header and the
    // closing brackets.
    const size_t size = static_cast<size_t>(count) * kCardMgrEntryBytes + 256;
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve_or_oom(id, out, size)) return;
    w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("oldest", oldest)
        .key("entries").begin_array();
    const CardMgrRecord* ring = s_card_mgr_trace.get();
    for (uint64_t i = 0; ring && lower + i < upper; ++i) {
        // Ends the list when less than one planned entry is left of the reservation. In newest
        // order the entries lost are the older ones, otherwise the newer ones.
        if (size - out.size() < kCardMgrEntryBytes) break;
        // i counts the steps from whichever end is asked for: newest order starts at upper - 1 and
        // goes down, the default starts at lower and goes up.
        const uint64_t s = newest_first ? upper - 1 - i : lower + i;
        const CardMgrRecord& r = ring[s % CARD_MGR_TRACE_SIZE];
        if (r.seq != s) continue;
        append_card_mgr_entry(out, r);
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_card_mgr_clear(int id, const char*)
{
    s_card_mgr_trace.clear();
    // Reset with the ring so that the next record is number 0 again; a paging position kept from
    // before the clear no longer refers to the same records.
    s_card_mgr_trace_seq = 0;
    debug_reply_ok(id);
}

// ---- BIOS event callbacks ----

static void emit_evcb_snapshot_json(const EvcbSnapshot& s)
{
    // Writes one snapshot, either from the ring or taken on demand. Tag 0 is the state on entry
    // and other tags read as exit. The caller supplies whatever surrounds the object.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("seq", s.seq).num("fn_entry_seq", s.fn_entry_seq)
            .str("tag", s.tag == 0 ? "entry" : "exit").hex("evcb_base", s.base).num("evcb_total_bytes", s.total_bytes)
            .num("entry_count", s.entry_count).hex("a0", s.a0).hex("a1", s.a1).hex("v0", s.v0)
            .num("counter_7514", s.counter_7514).hex("flag_755A", s.flag_755a).hex("flag_75C0", s.flag_75c0)
            .num("frame", s.frame).key("entries").begin_array();
    });
    // entry_count is reported above as stored but limited here, since it indexes a block array of
    // fixed length.
    const uint32_t n = std::min<uint32_t>(s.entry_count, EVCB_MAX_ENTRIES);
    for (uint32_t i = 0; i < n; ++i) {
        if (i) debug_server_send_line(",");
        const uint32_t* b = s.block[i];
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("i", i).hex("class", b[0]).hex("status", b[1]).hex("spec", b[2]).hex("mode", b[3])
                .hex("fhandler", b[4]).end_object();
        });
    }
    debug_send_list_end(false);
}

void handle_evcb_snapshot(int id, const char*)
{
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return debug_reply_error(id, "no cpu ptr");
    EvcbSnapshot s{};
    // A snapshot taken on demand has no place in the ring, so both sequence fields get the largest
    // 64-bit value as a mark. Its tag is 0, so it prints as entry.
    s.seq = ~uint64_t{0};
    s.fn_entry_seq = ~uint64_t{0};
    s.tag = 0;
    s.base = guest_word(kEvcbTablePtr);
    s.total_bytes = guest_word(kEvcbTableSize);
    // Must be set, like the base, before evcb_read_blocks runs, because that call takes its range
    // from both.
    s.entry_count = evcb_block_count(s.total_bytes);
    s.a0 = cpu->gpr[kRegA0];
    s.a1 = cpu->gpr[kRegA1];
    s.v0 = cpu->gpr[kRegV0];
    s.counter_7514 = guest_word(kGuestCounter7514);
    s.flag_755a = psx_read_byte(kGuestFlag755A) & 0xFFu;
    s.flag_75c0 = guest_word(kGuestFlag75C0);
    s.frame = static_cast<uint32_t>(s_frame_count);
    evcb_read_blocks(s);
    // Ends on a bare key so that the snapshot object sent next becomes its value; the last send
    // closes the outer object.
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).key("snapshot"); });
    emit_evcb_snapshot_json(s);
    debug_send_json([&](JsonWriter& w) { w.end_object().text("\n"); });
}

void handle_evcb_walk_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", 8), 1, kEvcbDumpMax);
    const EvcbSnapshot* ring = static_cast<const EvcbSnapshot*>(debug_ring(RING_EVCB));
    // The ring may not have been allocated. This has to be found out before the header is sent,
    // while an error can still be the whole reply.
    if (!ring) return debug_reply_error(id, "evcb ring not allocated");
    const uint64_t total = s_evcb_ring_seq;
    // Limited by the total, so total - shown cannot wrap, and by the ring size, so no slot is
    // printed twice.
    const uint64_t shown = std::min<uint64_t>({static_cast<uint64_t>(count), total, EVCB_RING_SIZE});
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total)
            .num("entry_count", s_evcb_ring_entry_count).num("exit_count", s_evcb_ring_exit_count)
            .num("shown", static_cast<int>(shown)).key("snapshots").begin_array();
    });
    for (uint64_t s = total - shown; s < total; ++s) {
        if (s != total - shown) debug_server_send_line(",");
        emit_evcb_snapshot_json(ring[s % EVCB_RING_SIZE]);
    }
    debug_send_json([&](JsonWriter& w) { w.end_array().end_object().text("\n"); });
}

void handle_evcb_walk_stats(int id, const char*)
{
    // Reads just the counters, so it answers even when the ring has no memory.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", s_evcb_ring_seq)
            .num("entry_count", s_evcb_ring_entry_count).num("exit_count", s_evcb_ring_exit_count)
            .num("unwound_count", s_evcb_unwound_count).num("pending_active", s_evcb_pending_active)
            .num("ring_cap", static_cast<int>(EVCB_RING_SIZE)).num("max_entries", EVCB_MAX_ENTRIES).end_object()
            .text("\n");
    });
}
