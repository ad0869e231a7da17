// Freeze dump sections read from the debug server's rings. They run on the heartbeat
// thread or inside the fatal path while the emulation thread may still write, so they
// take no locks, allocate nothing and tolerate records from different moments: each
// record is copied once and a slot whose frame or sequence does not match is skipped.
#include <cstring>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/freeze_internal.h"
#include "platform/json_text.h"

namespace {

void frame_entry(JsonTextOut& w, const FrameRecord& r)
{
    // The copy is one byte longer than the field, so the name is terminated even when last_func
    // fills its whole array.
    char name[sizeof r.last_func + 1];
    std::memcpy(name, r.last_func, sizeof r.last_func);
    name[sizeof r.last_func] = '\0';
    w.begin_object().num("frame", r.frame).num("verify", r.verify).hex("sr", r.cop0_sr).hex("cause", r.cop0_cause);
    w.hex("epc", r.cop0_epc).hex("i_stat", r.i_stat).hex("i_mask", r.i_mask).hex("pad", r.pad_buttons, 4);
    w.hex("sio_stat", r.sio_stat, 4).hex("sio_ctrl", r.sio_ctrl, 4).num("dispatch_count", r.dispatch_count);
    w.num("total_dispatches", r.total_dispatches).key("disp").begin_object().num("x", r.display_x);
    w.num("y", r.display_y).num("w", r.display_w).num("h", r.display_h).num("off", r.display_disabled).end_object();
    w.str("last_func", name, 2 * sizeof r.last_func).end_object();
}

// The newest k = min(total, capacity, cap) records of a ring that keeps sequence s in slot
// s mod capacity; seq_of gives a record's sequence (its seq field unless told otherwise).
template <class Record, class Entry, class SeqOf>
void seq_ring_section(DumpFile& file, const Record* ring, uint32_t capacity, uint64_t total, uint32_t cap,
                      Entry entry, SeqOf seq_of)
{
    // Each call to file.out() may flush, so a fresh writer is taken for the brackets and for each
    // record instead of one being held across the loop.
    JsonTextOut(file.out()).begin_array();
    // A ring that was never allocated gives k = 0 and so an empty array, which keeps the dump
    // valid JSON.
    uint64_t k = !ring ? 0 : total < capacity ? total : capacity;
    if (k > cap) k = cap;
    // With capacity 100, total 250 and cap 30, s runs from 220 to 249 and reads slots 20 to 49,
    // oldest first. As k never exceeds total, the subtraction cannot wrap.
    for (uint64_t s = total - k; s < total; ++s) {
        Record r;
        std::memcpy(&r, &ring[s % capacity], sizeof r);
        // The test is made on the local copy, so the sequence checked belongs to the same copy
        // that is printed. A slot that the writer has already reused for a newer record fails it.
        if (!seq_of(r, s)) continue;
        JsonTextOut w(file.out());
        entry(w, r);
    }
    JsonTextOut(file.out()).end_array();
}

// Shorthand for rings whose records carry their own seq field.
template <class Record, class Entry>
void seq_ring_section(DumpFile& file, const Record* ring, uint32_t capacity, uint64_t total, uint32_t cap,
                      Entry entry)
{
    seq_ring_section(file, ring, capacity, total, cap, entry, [](const Record& r, uint64_t s) { return r.seq == s; });
}

} // namespace

// Frame records are matched by frame number instead of seq. The running count is cut to 32 bits
// before the comparison, so the match does not depend on the count staying below 2^32.
void debug_server_freeze_dump_frame_history_json(DumpFile& file, uint32_t cap)
{
    seq_ring_section(file, debug_frame_history(), FRAME_HISTORY_SIZE, s_history_count, cap, frame_entry,
                     [](const FrameRecord& r, uint64_t f) { return r.frame == static_cast<uint32_t>(f); });
}

void debug_server_freeze_dump_fn_entry_json(DumpFile& file, uint32_t cap)
{
    // The total is passed by value, so records added while the section is being written do not
    // move the range.
    seq_ring_section(file, debug_fn_entry_ring(), FN_RING_ENTRIES, s_fn_entry_seq, cap,
                     [](JsonTextOut& w, const FnEntryRecord& r) {
                         w.begin_object().num("seq", r.seq).hex("func", r.func).hex("ra", r.ra).hex("a0", r.a0)
                             .hex("a1", r.a1).hex("a2", r.a2).hex("a3", r.a3).hex("t1", r.t1).num("frame", r.frame)
                             .end_object();
                     });
}

// Only the latest record is kept, not a ring, so the array has one element or none and the cap has
// no effect.
void debug_server_freeze_dump_dirty_block_json(DumpFile& file, uint32_t)
{
    const uint64_t total = g_dirty_ram_block_log_seq;
    const DirtyBlockLogRecord e = g_dirty_ram_block_log;
    JsonTextOut w(file.out());
    w.begin_array();
    // The total is read before the record is copied. If the emulation thread logs another block in
    // between, the sequence no longer equals total - 1 and the array stays empty. The test for
    // total > 0 keeps total - 1 from wrapping.
    if (total > 0 && e.seq == total - 1) {
        w.begin_object().num("seq", e.seq).hex("target", e.target).hex("ra", e.ra).hex("a0", e.a0).hex("a1", e.a1);
        w.hex("a2", e.a2).hex("a3", e.a3).hex("t0", e.t0).hex("t1", e.t1).hex("sp", e.sp).num("frame", e.frame);
        w.end_object();
    }
    w.end_array();
}

namespace {

// The newest k records of a ring with a head: k = min(total, capacity, cap), from the
// slot k places behind the head once the ring has filled.
template <class Record, class Entry>
void head_ring_section(DumpFile& file, const Record* ring, uint32_t capacity, uint64_t total, uint32_t head,
                       uint32_t cap, Entry entry)
{
    // The brackets are written even for a null ring, so the section is an array in either case.
    JsonTextOut(file.out()).begin_array();
    if (ring) {
        uint64_t k = total < capacity ? total : capacity;
        if (k > cap) k = cap;
        // Here the slot comes from the head, not from the sequence. With capacity 8, head 3, total
        // 20 and cap 5, the start is (3 + 8 - 5) % 8 = 6, and slots 6, 7, 0, 1, 2 should hold
        // sequences 15 to 19. Before the ring has filled, records lie from slot 0 up, so total - k
        // is the slot itself.
        const uint64_t first_slot = total >= capacity ? (uint64_t{head} + capacity - k) % capacity : total - k;
        for (uint64_t i = 0; i < k; ++i) {
            Record r;
            std::memcpy(&r, &ring[(first_slot + i) % capacity], sizeof r);
            // Position i must hold sequence total - k + i; a record overwritten since the head was
            // read does not, and is dropped from the output.
            if (r.seq != total - k + i) continue;
            JsonTextOut w(file.out());
            entry(w, r);
        }
    }
    JsonTextOut(file.out()).end_array();
}

// One member of a record that is printed as hexadecimal under the given key.
struct HexWord {
    const char* key;
    uint32_t value;
};

// N is deduced from the braced list at the call, so members can be added there without a count to
// keep in step. They are written in the order listed.
template <size_t N> void hex_words(JsonTextOut& w, const HexWord (&words)[N])
{
    for (const HexWord& h : words) w.hex(h.key, h.value);
}

void wtrace_all_entry(JsonTextOut& w, const WriteAllRecord& r)
{
    w.begin_object().num("seq", r.seq).hex("addr", r.addr).hex("new", r.new_value).hex("pc", r.pc).hex("ra", r.ra);
    w.num("frame", r.frame).num("w", r.w).end_object();
}

void wtrace_entry(JsonTextOut& w, const WriteTraceRecord& r)
{
    w.begin_object().num("seq", r.seq);
    hex_words(w, {
        {"addr", r.addr}, {"old", r.old_value}, {"new", r.new_value}, {"ra", r.ra}, {"func", r.func},
        {"pc", r.pc},     {"cpu_pc", r.cpu_pc}, {"sp", r.sp},         {"v0", r.v0}, {"v1", r.v1},
        {"a0", r.a0},     {"a1", r.a1},         {"a2", r.a2},         {"a3", r.a3}, {"t0", r.t0},
        {"t1", r.t1},
    });
    // The frame number is cut to its low 32 bits here, unlike seq, which is written as it is
    // stored.
    w.num("frame", static_cast<uint32_t>(r.frame)).num("w", r.w).end_object();
}

// The kind is written twice, as its number and as the name from thread_kind_name, so a reader of
// the dump needs no table.
void thread_entry(JsonTextOut& w, const ThreadTraceRecord& r)
{
    w.begin_object().num("seq", r.seq).num("kind", r.kind).str("name", thread_kind_name(r.kind));
    hex_words(w, {
        {"current_tcb", r.current_tcb}, {"target_tcb", r.target_tcb}, {"current_state", r.current_state},
        {"target_state", r.target_state}, {"target_pc", r.target_pc}, {"func", r.func},
        {"store_pc", r.store_pc},       {"ra", r.ra},                 {"sp", r.sp},
        {"a0", r.a0},                   {"a1", r.a1},                 {"sr", r.sr},
        {"epc", r.epc},                 {"istat", r.istat},           {"imask", r.imask},
    });
    w.num("frame", r.frame).num("in_exc", r.in_exc).end_object();
}

// The hexadecimal members come in two groups because byte_seq, a decimal, stands between them;
// merging the groups would change the member order of the dump.
void restore_entry(JsonTextOut& w, const RestoreTraceRecord& r)
{
    w.begin_object().num("seq", r.seq).num("kind", r.kind).str("name", restore_kind_name(r.kind)).num("jmp", r.jmp);
    hex_words(w, {{"target", r.target}, {"cpu_pc", r.cpu_pc}, {"func", r.func}, {"store_pc", r.store_pc}});
    w.num("byte_seq", r.byte_seq);
    hex_words(w, {{"ra", r.ra}, {"sp", r.sp}, {"sr", r.sr}, {"epc", r.epc}, {"istat", r.istat}, {"imask", r.imask}});
    w.num("frame", r.frame).num("in_exc", r.in_exc).end_object();
}

} // namespace

// The write traces use the head form, since their slot is found from a separately kept head; the
// thread and restore traces derive it from the sequence alone.
void debug_server_freeze_dump_wtrace_all_json(DumpFile& file, uint32_t cap)
{
    head_ring_section(file, debug_wtrace_all(), WTRACE_ALL_SIZE, s_wtrace_all_seq, s_wtrace_all_head, cap,
                      wtrace_all_entry);
}

void debug_server_freeze_dump_wtrace_json(DumpFile& file, uint32_t cap)
{
    head_ring_section(file, debug_wtrace(), WTRACE_SIZE, s_wtrace_seq, s_wtrace_head, cap, wtrace_entry);
}

void debug_server_freeze_dump_thread_trace_json(DumpFile& file, uint32_t cap)
{
    // The smart pointer holds null until the ring is allocated, and seq_ring_section then writes
    // an empty array.
    seq_ring_section(file, s_thread_trace.get(), THREAD_TRACE_SIZE, s_thread_trace_seq, cap, thread_entry);
}

void debug_server_freeze_dump_restore_trace_json(DumpFile& file, uint32_t cap)
{
    // As with the thread trace, a ring that does not exist yet comes out as an empty array.
    seq_ring_section(file, s_restore_trace.get(), RESTORE_TRACE_SIZE, s_restore_trace_seq, cap, restore_entry);
}
