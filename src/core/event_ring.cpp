// The event ring: interrupt, DMA and device-scheduler events stamped with the guest clock.
#include "core/records.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/core.h"
#include "platform/json_text.h"
#include "platform/platform.h"

// Each recording call fills one slot picked by a running sequence number, and the dumps later work
// out the oldest held event from that number alone. Recorders return the execution mode they would
// stamp, whether or not the ring could be reserved. The file dump writes a plain JSON array of
// everything held, while the buffer dump wraps the newest events in an object that also gives the
// running total.
uint32_t g_native_overlay_in_progress = 0;

namespace {

platform::LazyRing<EventRecord, EVENT_RING_SIZE> s_ring{"event"};
// Number of events stored since the last clear and the sequence number of the next one. It runs on
// past the ring size; the slot is its remainder.
uint64_t s_seq = 0;

// A JSON dump stops adding events once fewer than this many bytes remain.
constexpr int32_t kJsonEventRoom = 600;
constexpr int32_t kJsonDefaultEvents = 256;

constexpr const char* kKindNames[] = {"NONE", "IRQ_DELIVER", "IRQ_GATE", "ISTAT_RAISE", "ISTAT_CHANGE", "DMA_KICK",
                                      "DMA_DONE", "MODE", "DMA_SCHED", "ENQ", "DEQ"};
constexpr const char* kModeNames[] = {"UNKNOWN", "STATIC", "NATIVE_OVERLAY", "INTERP"};

// A nonzero overlay entry wins even while the interpreter is active.
uint8_t current_mode(uint32_t overlay_entry)
{
    if (overlay_entry != 0) return EV_MODE_NATIVE_OVERLAY;
    if (dirty_ram_interp_is_active()) return EV_MODE_INTERP;
    return EV_MODE_STATIC;
}

// Zero until the ring exists, so neither dump indexes a null ring. After EVENT_RING_SIZE + 5
// events it gives EVENT_RING_SIZE, and the oldest one held is number 5.
uint64_t held_count()
{
    if (!s_ring.get()) return 0;
    return s_seq < EVENT_RING_SIZE ? s_seq : EVENT_RING_SIZE;
}

void write_event(JsonTextOut& w, const EventRecord& e)
{
    w.begin_object().num("seq", e.seq).num("cycle", e.cycle).str("kind", event_kind_str(e.kind))
        .str("mode", event_mode_str(e.mode)).hex("pc", e.pc).hex("func", e.func).hex("ovl", e.ovl)
        .hex("istat", e.istat).hex("imask", e.imask).num("detail", static_cast<unsigned>(e.detail)).hex("aux", e.aux)
        .end_object();
}

} // namespace

int32_t event_ring_record_aux(int32_t kind, int32_t detail, uint32_t aux)
{
    EventRecord* ring = s_ring.reserve();
    // Without a ring the sequence stays put, so the total counts stored events only.
    if (!ring) return current_mode(g_native_overlay_in_progress);
    const uint64_t seq = s_seq++;
    EventRecord& e = ring[seq % EVENT_RING_SIZE];
    e.seq = seq;
    e.cycle = psx_get_cycle_count();
    e.pc = g_debug_last_store_pc;
    e.func = g_debug_current_func_addr;
    e.ovl = g_native_overlay_in_progress;
    e.istat = i_stat;
    e.imask = i_mask;
    e.aux = aux;
    e.kind = static_cast<uint16_t>(kind);
    e.mode = current_mode(e.ovl);
    e.detail = static_cast<uint8_t>(detail);
    return e.mode;
}

int32_t event_ring_record(int32_t kind, int32_t detail)
{
    return event_ring_record_aux(kind, detail, 0);
}

void event_ring_clear()
{
    s_ring.clear();
    s_seq = 0;
}

uint64_t event_ring_total()
{
    return s_seq;
}

// An unknown kind reads as "NONE" instead of indexing past the table.
const char* event_kind_str(uint32_t kind)
{
    return kind < std::size(kKindNames) ? kKindNames[kind] : kKindNames[0];
}

const char* event_mode_str(uint32_t mode)
{
    return mode < std::size(kModeNames) ? kModeNames[mode] : kModeNames[0];
}

int32_t event_ring_dump_file(const char* path)
{
    std::FILE* f = std::fopen(path ? path : "event_ring.json", "w");
    if (!f) return -1;
    const uint64_t n = held_count();
    std::fputs("[", f);
    char line[512];
    for (uint64_t i = 0; i < n; ++i) {
        TextOut text(line, sizeof line);
        JsonTextOut w(text);
        write_event(w, s_ring.get()[(s_seq - n + i) % EVENT_RING_SIZE]);
        std::fprintf(f, "%s%s", i ? ",\n" : "", line);
    }
    std::fputs("]\n", f);
    // The error flag must be read before fclose ends the stream; fclose itself can still fail
    // while flushing.
    const bool ok = !std::ferror(f);
    if (std::fclose(f) != 0 || !ok) return -1;
    return static_cast<int32_t>(n);
}

int32_t event_ring_dump_json(char* buf, int32_t size, int32_t n)
{
    if (!buf || size <= 0) return 0;
    const uint64_t want = static_cast<uint64_t>(n <= 0 ? kJsonDefaultEvents : n);
    const uint64_t count = want < held_count() ? want : held_count();
    TextOut text(buf, static_cast<size_t>(size));
    JsonTextOut w(text);
    w.begin_object().num("total", s_seq).key("events").begin_array();
    if (text.overflowed()) return 0;
    // Goes from oldest to newest. With size 4096, another event starts only while fewer than 3496
    // bytes are used, which leaves room for it and the closing brackets.
    for (uint64_t i = 0; i < count && static_cast<int32_t>(text.size()) < size - kJsonEventRoom; ++i)
        write_event(w, s_ring.get()[(s_seq - count + i) % EVENT_RING_SIZE]);
    w.end_array().end_object();
    return static_cast<int32_t>(text.size());
}
