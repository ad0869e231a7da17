// The "xlate" debug query: statistics, capture inventory, glyph labels and
// VRAM patches as JSON written into a caller's buffer.
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include "platform/json_text.h"

namespace xlate {

namespace {

constexpr int32_t PATCH_MARGIN = 159;
constexpr int32_t GLYPH_MARGIN = 255;
constexpr int32_t CAPTURE_MARGIN = 511;
constexpr int32_t HEX_MARGIN = 4;

// The writer on the caller's buffer; the length counts the whole text, as snprintf does.
struct Out {
    JsonBuffer text;
    JsonBufferWriter w{text};
    int32_t size;

    Out(char* buf, int32_t n) : text(buf, static_cast<size_t>(n)), size(n) {}
    int32_t pos() const { return static_cast<int32_t>(text.length()); }
};

void write_stats(Out& o)
{
    size_t glyph_patched = 0, msg_patched = 0;
    uint64_t vram_applied = 0;
    for (const GlyphLabel& g : g_glyph_labels) glyph_patched += g.patched;
    for (const MsgInplace& m : g_msg_inplace) msg_patched += m.patched;
    for (const VramPatch& p : g_vram_patches) vram_applied += p.applied;
    o.w.begin_object().str("lang", g_lang.c_str()).boolean("apply", g_apply_armed).boolean("capture", g_capture_on)
        .num("table_entries", g_table.size()).num("distinct_captured", g_inv.size()).num("calls", g_calls.load())
        .num("hits", g_hits.load()).num("glyph_labels", g_glyph_labels.size()).num("glyph_patched", glyph_patched)
        .num("glyph_pending", g_glyph_pending).num("vram_patches", g_vram_patches.size())
        .num("vram_applied", vram_applied).num("msg_inplace", g_msg_inplace.size())
        .num("msg_inplace_patched", msg_patched).num("msg_inplace_pending", g_msg_inplace_pending).end_object();
}

void write_vpatch(Out& o)
{
    const int32_t now = g_apply_armed ? vram_patches_apply_locked(0, 0, 0, 0, true) : 0;
    o.w.begin_object().num("applied_now", now).key("patches").begin_array();
    for (const VramPatch& p : g_vram_patches) {
        if (o.pos() >= o.size - PATCH_MARGIN) break;
        o.w.begin_object().num("x", p.x).num("y", p.y).num("w", p.w).num("h", p.h).num("applied", p.applied)
            .end_object();
    }
    o.w.end_array().end_object();
}

void write_glyphs(Out& o)
{
    o.w.begin_array();
    for (const GlyphLabel& g : g_glyph_labels) {
        if (o.pos() >= o.size - GLYPH_MARGIN) break;
        o.w.begin_object().hex("addr", g.addr, 8, JSON_HEX_LOWER | JSON_HEX_BARE).num("width", g.width)
            .boolean("patched", g.patched).str("en", g.text.c_str()).end_object();
    }
    o.w.end_array();
}

void write_capture(Out& o, uint64_t hash, const CaptureRecord& r)
{
    constexpr unsigned BARE = JSON_HEX_LOWER | JSON_HEX_BARE;
    o.w.begin_object().hex("hash", hash, 16, BARE).hex("addr", r.addr, 8, BARE).hex("pc", r.pc, 8, BARE)
        .hex("ra", r.ra, 8, BARE).num("len", static_cast<unsigned>(r.len)).num("count", r.count)
        .str("term", r.term == TERM_FFFF ? "ffff" : "nul").boolean("xl", r.translated).key("hex");
    // The bytes stop once the text reaches HEX_MARGIN characters from the end.
    const int32_t left = o.size - HEX_MARGIN - (o.pos() + 1);
    const uint32_t fit = left > 0 ? static_cast<uint32_t>(left + 1) / 2 : 0;
    o.w.hex_bytes(r.text, r.kept < fit ? r.kept : fit, JSON_HEX_LOWER).end_object();
}

void write_inventory(Out& o, bool todo_only)
{
    o.w.begin_array();
    for (const auto& [hash, rec] : g_inv) {
        if (todo_only && rec.translated) continue;
        if (o.pos() >= o.size - CAPTURE_MARGIN) break;
        write_capture(o, hash, rec);
    }
    o.w.end_array();
}

}  // namespace

}  // namespace xlate

using namespace xlate;

int32_t text_xlate_debug_json(const char* query, char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    const std::string q = query ? query : "stats";
    std::lock_guard<std::mutex> lock(g_mtx);
    Out o(buf, size);
    if (q == "reload") {
        load_tables_locked();
        o.w.begin_object().boolean("reloaded", true).num("entries", g_table.size()).end_object();
    } else if (q == "stats") {
        write_stats(o);
    } else if (q == "vpatch") {
        write_vpatch(o);
    } else if (q == "glyph") {
        write_glyphs(o);
    } else {
        write_inventory(o, q == "todo");
    }
    return o.pos();
}
