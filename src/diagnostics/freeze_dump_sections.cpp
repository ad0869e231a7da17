// Freeze dump sections read from the debug server's rings. They run on the heartbeat
// thread or inside the fatal path while the emulation thread may still write, so they
// take no locks, allocate nothing and tolerate records from different moments: each
// record is copied once and a slot whose frame or sequence does not match is skipped.
#include <cstring>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/freeze_internal.h"

namespace {

void frame_entry(TextOut& o, const FrameRecord& r, bool first)
{
    char name[sizeof r.last_func + 1];
    std::memcpy(name, r.last_func, sizeof r.last_func);
    name[sizeof r.last_func] = '\0';
    char escaped[2 * sizeof r.last_func + 1];
    escaped[json_escape(name, escaped, sizeof escaped - 1)] = '\0';
    o.lit(first ? "{\"frame\":" : ",{\"frame\":").dec(r.frame).lit(",\"verify\":").sdec(r.verify);
    o.lit(",\"sr\":\"").hex8(r.cop0_sr).lit("\",\"cause\":\"").hex8(r.cop0_cause);
    o.lit("\",\"epc\":\"").hex8(r.cop0_epc).lit("\",\"i_stat\":\"").hex8(r.i_stat);
    o.lit("\",\"i_mask\":\"").hex8(r.i_mask).lit("\",\"pad\":\"0x").hex(r.pad_buttons, 4);
    o.lit("\",\"sio_stat\":\"0x").hex(r.sio_stat, 4).lit("\",\"sio_ctrl\":\"0x").hex(r.sio_ctrl, 4);
    o.lit("\",\"dispatch_count\":").dec(r.dispatch_count).lit(",\"total_dispatches\":").dec(r.total_dispatches);
    o.lit(",\"disp\":{\"x\":").dec(r.display_x).lit(",\"y\":").dec(r.display_y).lit(",\"w\":").dec(r.display_w);
    o.lit(",\"h\":").dec(r.display_h).lit(",\"off\":").dec(r.display_disabled);
    o.lit("},\"last_func\":\"").lit(escaped).lit("\"}");
}

} // namespace

void debug_server_freeze_dump_frame_history_json(DumpFile& file, uint32_t cap)
{
    const FrameRecord* ring = debug_frame_history();
    const uint64_t total = s_history_count;
    file.out().ch('[');
    if (ring) {
        uint64_t from = total > cap ? total - cap : 0;
        if (total > FRAME_HISTORY_SIZE && total - FRAME_HISTORY_SIZE > from) from = total - FRAME_HISTORY_SIZE;
        bool first = true;
        for (uint64_t f = from; f < total; ++f) {
            FrameRecord r;
            std::memcpy(&r, &ring[f % FRAME_HISTORY_SIZE], sizeof r);
            if (r.frame != static_cast<uint32_t>(f)) continue;
            frame_entry(file.out(), r, first);
            first = false;
        }
    }
    file.out().ch(']');
}

void debug_server_freeze_dump_fn_entry_json(DumpFile& file, uint32_t cap)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    const uint64_t total = s_fn_entry_seq;
    TextOut& o = file.out();
    o.ch('[');
    if (ring) {
        uint64_t from = total > cap ? total - cap : 0;
        if (total > FN_RING_ENTRIES && total - FN_RING_ENTRIES > from) from = total - FN_RING_ENTRIES;
        bool first = true;
        for (uint64_t seq = from; seq < total; ++seq) {
            FnEntryRecord r;
            std::memcpy(&r, &ring[seq % FN_RING_ENTRIES], sizeof r);
            if (r.seq != seq) continue;
            TextOut& e = file.out();
            e.lit(first ? "{\"seq\":" : ",{\"seq\":").dec(r.seq).lit(",\"func\":\"").hex8(r.func);
            e.lit("\",\"ra\":\"").hex8(r.ra).lit("\",\"a0\":\"").hex8(r.a0).lit("\",\"a1\":\"").hex8(r.a1);
            e.lit("\",\"a2\":\"").hex8(r.a2).lit("\",\"a3\":\"").hex8(r.a3).lit("\",\"t1\":\"").hex8(r.t1);
            e.lit("\",\"frame\":").dec(r.frame).ch('}');
            first = false;
        }
    }
    file.out().ch(']');
}

void debug_server_freeze_dump_dirty_block_json(DumpFile& file, uint32_t)
{
    const uint64_t total = g_dirty_ram_block_log_seq;
    const DirtyBlockLogRecord e = g_dirty_ram_block_log;
    TextOut& o = file.out();
    o.ch('[');
    if (total > 0 && e.seq == total - 1) {
        o.lit("{\"seq\":").dec(e.seq).lit(",\"target\":\"").hex8(e.target).lit("\",\"ra\":\"").hex8(e.ra);
        o.lit("\",\"a0\":\"").hex8(e.a0).lit("\",\"a1\":\"").hex8(e.a1).lit("\",\"a2\":\"").hex8(e.a2);
        o.lit("\",\"a3\":\"").hex8(e.a3).lit("\",\"t0\":\"").hex8(e.t0).lit("\",\"t1\":\"").hex8(e.t1);
        o.lit("\",\"sp\":\"").hex8(e.sp).lit("\",\"frame\":").dec(e.frame).ch('}');
    }
    o.ch(']');
}

namespace {

// The newest k records of a ring with a head: k = min(total, capacity, cap), from the
// slot k places behind the head once the ring has filled.
template <class Record, class Entry>
void head_ring_section(DumpFile& file, const Record* ring, uint32_t capacity, uint64_t total, uint32_t head,
                       uint32_t cap, Entry entry)
{
    file.out().ch('[');
    if (ring) {
        uint64_t k = total < capacity ? total : capacity;
        if (k > cap) k = cap;
        const uint64_t first_slot = total >= capacity ? (uint64_t{head} + capacity - k) % capacity : total - k;
        bool first = true;
        for (uint64_t i = 0; i < k; ++i) {
            Record r;
            std::memcpy(&r, &ring[(first_slot + i) % capacity], sizeof r);
            if (r.seq != total - k + i) continue;
            entry(file.out(), r, first);
            first = false;
        }
    }
    file.out().ch(']');
}

// The newest k = min(total, capacity, cap) records of a ring that keeps sequence s in slot s mod capacity.
template <class Record, class Entry>
void seq_ring_section(DumpFile& file, const Record* ring, uint32_t capacity, uint64_t total, uint32_t cap,
                      Entry entry)
{
    file.out().ch('[');
    uint64_t k = !ring ? 0 : total < capacity ? total : capacity;
    if (k > cap) k = cap;
    bool first = true;
    for (uint64_t s = total - k; s < total; ++s) {
        Record r;
        std::memcpy(&r, &ring[s % capacity], sizeof r);
        if (r.seq != s) continue;
        entry(file.out(), r, first);
        first = false;
    }
    file.out().ch(']');
}

TextOut& hex_key(TextOut& o, const char* key, uint32_t v)
{
    return o.lit(",\"").lit(key).lit("\":\"").hex8(v).ch('"');
}

void wtrace_all_entry(TextOut& o, const WriteAllRecord& r, bool first)
{
    o.lit(first ? "{\"seq\":" : ",{\"seq\":").dec(r.seq);
    hex_key(o, "addr", r.addr);
    hex_key(o, "new", r.new_value);
    hex_key(o, "pc", r.pc);
    hex_key(o, "ra", r.ra);
    o.lit(",\"frame\":").dec(r.frame).lit(",\"w\":").dec(r.w).ch('}');
}

void wtrace_entry(TextOut& o, const WriteTraceRecord& r, bool first)
{
    o.lit(first ? "{\"seq\":" : ",{\"seq\":").dec(r.seq);
    const struct {
        const char* key;
        uint32_t value;
    } words[] = {
        {"addr", r.addr}, {"old", r.old_value}, {"new", r.new_value}, {"ra", r.ra}, {"func", r.func},
        {"pc", r.pc},     {"cpu_pc", r.cpu_pc}, {"sp", r.sp},         {"v0", r.v0}, {"v1", r.v1},
        {"a0", r.a0},     {"a1", r.a1},         {"a2", r.a2},         {"a3", r.a3}, {"t0", r.t0},
        {"t1", r.t1},
    };
    for (const auto& w : words) hex_key(o, w.key, w.value);
    o.lit(",\"frame\":").dec(static_cast<uint32_t>(r.frame)).lit(",\"w\":").dec(r.w).ch('}');
}

void thread_entry(TextOut& o, const ThreadTraceRecord& r, bool first)
{
    o.lit(first ? "{\"seq\":" : ",{\"seq\":").dec(r.seq).lit(",\"kind\":").dec(r.kind);
    o.lit(",\"name\":\"").lit(thread_kind_name(r.kind)).ch('"');
    const struct {
        const char* key;
        uint32_t value;
    } words[] = {
        {"current_tcb", r.current_tcb}, {"target_tcb", r.target_tcb}, {"current_state", r.current_state},
        {"target_state", r.target_state}, {"target_pc", r.target_pc}, {"func", r.func},
        {"store_pc", r.store_pc},       {"ra", r.ra},                 {"sp", r.sp},
        {"a0", r.a0},                   {"a1", r.a1},                 {"sr", r.sr},
        {"epc", r.epc},                 {"istat", r.istat},           {"imask", r.imask},
    };
    for (const auto& w : words) hex_key(o, w.key, w.value);
    o.lit(",\"frame\":").dec(r.frame).lit(",\"in_exc\":").dec(r.in_exc).ch('}');
}

void restore_entry(TextOut& o, const RestoreTraceRecord& r, bool first)
{
    o.lit(first ? "{\"seq\":" : ",{\"seq\":").dec(r.seq).lit(",\"kind\":").dec(r.kind);
    o.lit(",\"name\":\"").lit(restore_kind_name(r.kind)).lit("\",\"jmp\":").dec(r.jmp);
    hex_key(o, "target", r.target);
    hex_key(o, "cpu_pc", r.cpu_pc);
    hex_key(o, "func", r.func);
    hex_key(o, "store_pc", r.store_pc);
    o.lit(",\"byte_seq\":").dec(r.byte_seq);
    const struct {
        const char* key;
        uint32_t value;
    } words[] = {{"ra", r.ra}, {"sp", r.sp}, {"sr", r.sr}, {"epc", r.epc}, {"istat", r.istat}, {"imask", r.imask}};
    for (const auto& w : words) hex_key(o, w.key, w.value);
    o.lit(",\"frame\":").dec(r.frame).lit(",\"in_exc\":").dec(r.in_exc).ch('}');
}

} // namespace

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
    seq_ring_section(file, s_thread_trace.get(), THREAD_TRACE_SIZE, s_thread_trace_seq, cap, thread_entry);
}

void debug_server_freeze_dump_restore_trace_json(DumpFile& file, uint32_t cap)
{
    seq_ring_section(file, s_restore_trace.get(), RESTORE_TRACE_SIZE, s_restore_trace_seq, cap, restore_entry);
}
