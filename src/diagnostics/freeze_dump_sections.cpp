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
    escaped[json_escape(name, escaped, sizeof escaped - 1, true)] = '\0';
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
