// The "xlate" debug query: statistics, capture inventory, glyph labels and
// VRAM patches as JSON written into a caller's buffer.
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace xlate {

namespace {

constexpr int32_t PATCH_MARGIN = 159;
constexpr int32_t GLYPH_MARGIN = 255;
constexpr int32_t CAPTURE_MARGIN = 511;
constexpr int32_t HEX_MARGIN = 4;

// Bounded writer: pos sums what each formatted write reported, as snprintf does.
struct Out {
    char* buf;
    int32_t size;
    int32_t pos = 0;

    void put(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        const int32_t room = pos < size ? size - pos : 0;
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(room > 0 ? buf + pos : nullptr, static_cast<size_t>(room), fmt, ap);
        va_end(ap);
        if (n > 0) pos += n;
    }
};

const char* yes_no(bool b) { return b ? "true" : "false"; }

void write_stats(Out& o)
{
    size_t glyph_patched = 0, msg_patched = 0;
    unsigned long long vram_applied = 0;
    for (const GlyphLabel& g : g_glyph_labels) glyph_patched += g.patched;
    for (const MsgInplace& m : g_msg_inplace) msg_patched += m.patched;
    for (const VramPatch& p : g_vram_patches) vram_applied += p.applied;
    o.put("{\"lang\":\"%s\",\"apply\":%s,\"capture\":%s,\"table_entries\":%zu,\"distinct_captured\":%zu,"
          "\"calls\":%llu,\"hits\":%llu,\"glyph_labels\":%zu,\"glyph_patched\":%zu,\"glyph_pending\":%d,"
          "\"vram_patches\":%zu,\"vram_applied\":%llu,\"msg_inplace\":%zu,\"msg_inplace_patched\":%zu,"
          "\"msg_inplace_pending\":%d}",
          g_lang.c_str(), yes_no(g_apply_armed), yes_no(g_capture_on), g_table.size(), g_inv.size(),
          static_cast<unsigned long long>(g_calls.load()), static_cast<unsigned long long>(g_hits.load()),
          g_glyph_labels.size(), glyph_patched, g_glyph_pending, g_vram_patches.size(), vram_applied,
          g_msg_inplace.size(), msg_patched, g_msg_inplace_pending);
}

void write_vpatch(Out& o)
{
    const int32_t now = g_apply_armed ? vram_patches_apply_locked(0, 0, 0, 0, true) : 0;
    o.put("{\"applied_now\":%d,\"patches\":[", now);
    bool first = true;
    for (const VramPatch& p : g_vram_patches) {
        if (o.pos >= o.size - PATCH_MARGIN) break;
        o.put("%s{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"applied\":%llu}", first ? "" : ",", p.x, p.y, p.w, p.h,
              static_cast<unsigned long long>(p.applied));
        first = false;
    }
    o.put("]}");
}

void write_glyphs(Out& o)
{
    o.put("[");
    bool first = true;
    for (const GlyphLabel& g : g_glyph_labels) {
        if (o.pos >= o.size - GLYPH_MARGIN) break;
        o.put("%s{\"addr\":\"%08x\",\"width\":%u,\"patched\":%s,\"en\":\"%s\"}", first ? "" : ",", g.addr, g.width,
              yes_no(g.patched), g.text.c_str());
        first = false;
    }
    o.put("]");
}

void write_capture(Out& o, uint64_t hash, const CaptureRecord& r)
{
    o.put("{\"hash\":\"%016llx\",\"addr\":\"%08x\",\"pc\":\"%08x\",\"ra\":\"%08x\",\"len\":%u,\"count\":%llu,"
          "\"term\":\"%s\",\"xl\":%s,\"hex\":\"",
          static_cast<unsigned long long>(hash), r.addr, r.pc, r.ra, static_cast<unsigned>(r.len),
          static_cast<unsigned long long>(r.count), r.term == TERM_FFFF ? "ffff" : "nul", yes_no(r.translated));
    for (uint32_t i = 0; i < r.kept && o.pos < o.size - HEX_MARGIN; ++i) o.put("%02x", r.text[i]);
    o.put("\"}");
}

void write_inventory(Out& o, bool todo_only)
{
    o.put("[");
    bool first = true;
    for (const auto& [hash, rec] : g_inv) {
        if (todo_only && rec.translated) continue;
        if (o.pos >= o.size - CAPTURE_MARGIN) break;
        if (!first) o.put(",");
        write_capture(o, hash, rec);
        first = false;
    }
    o.put("]");
}

}  // namespace

}  // namespace xlate

using namespace xlate;

int32_t text_xlate_debug_json(const char* query, char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    const std::string q = query ? query : "stats";
    std::lock_guard<std::mutex> lock(g_mtx);
    Out o{buf, size};
    if (q == "reload") {
        load_tables_locked();
        o.put("{\"reloaded\":true,\"entries\":%zu}", g_table.size());
    } else if (q == "stats") {
        write_stats(o);
    } else if (q == "vpatch") {
        write_vpatch(o);
    } else if (q == "glyph") {
        write_glyphs(o);
    } else {
        write_inventory(o, q == "todo");
    }
    return o.pos;
}
