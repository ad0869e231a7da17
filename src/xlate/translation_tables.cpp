// Translation tables: the TOML files of the translations folder, the language
// choice and the source hash that keys the string table.
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include "config/toml_document.h"
#include "core/dispatch_listeners.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace xlate {

// Guards the tables and the capture inventory. Functions ending in _locked expect the caller to
// hold it; it is not recursive, so they must not lock it again.
std::mutex g_mtx;
std::string g_lang = "en";
std::string g_dir;
bool g_capture_on = false;
bool g_apply_armed = false;
// Keyed by source_hash of the original bytes. Those bytes are not compared again on lookup, so a
// match rests on the hash alone.
std::unordered_map<uint64_t, XlateEntry> g_table;
std::vector<GlyphLabel> g_glyph_labels;
std::vector<MsgInplace> g_msg_inplace;
std::vector<MsgSep> g_msg_seps;
std::vector<VramPatch> g_vram_patches;
// Patches still waiting for their source bytes. Loading sets these to the table sizes, and each
// pass in fixed_patches.cpp then stores its own new count.
int32_t g_glyph_pending = 0, g_msg_inplace_pending = 0, g_msg_sep_pending = 0;
int32_t g_vram_patch_n = 0;
std::unordered_map<uint64_t, CaptureRecord> g_inv;
std::atomic<uint64_t> g_calls{0};
std::atomic<uint64_t> g_hits{0};

namespace {

constexpr uint64_t HASH_BASIS = 0x14650fb0739d0383ull;
constexpr uint64_t HASH_PRIME = 0x100000001b3ull;
// VRAM size in 16-bit units, the same units as a patch's x and w.
constexpr int32_t VRAM_WIDTH = 1024;
constexpr int32_t VRAM_HEIGHT = 512;

struct LoadCounts {
    size_t entries = 0, glyphs = 0, vram = 0, files = 0;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives null for a missing key and for a value that is not a table. The readers below accept null,
// so calls can be nested without checks.
const toml::value* find_key(const toml::value& rec, const std::string& key)
{
    if (!rec.is_table()) return nullptr;
    const auto& t = rec.as_table();
    auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}

// A missing key and a wrong type both give an empty string, which the loaders treat as a reason to
// drop the record.
std::string string_of(const toml::value* v)
{
    return (v && v->is_string()) ? v->as_string().str : std::string();
}

// Leaves out untouched when there is no integer, so a caller can set a default first, as
// load_glyph_labels does for width.
bool integer_of(const toml::value* v, uint32_t& out)
{
    if (!v || !v->is_integer()) return false;
    // Keeps the low 32 bits. A guest address such as 0x80012345 fits, and -1 becomes 0xFFFFFFFF,
    // which int_or turns back into -1.
    out = static_cast<uint32_t>(static_cast<uint64_t>(v->as_integer()));
    return true;
}

int32_t int_or(const toml::value* v, int32_t fallback)
{
    uint32_t u = 0;
    return integer_of(v, u) ? static_cast<int32_t>(u) : fallback;
}

// A present key of the language wins even when empty; otherwise "en".
std::string language_text(const toml::value& rec)
{
    // An empty text makes the loaders drop the record, so a language can leave one string
    // untranslated by giving it an empty value.
    if (const toml::value* v = find_key(rec, g_lang)) return string_of(v);
    return string_of(find_key(rec, "en"));
}

// A missing or unknown value counts as TERM_NUL. patch_message then writes a NUL, whereas
// replace_register keeps the terminator found in the guest.
Term term_of(const toml::value& rec)
{
    const std::string t = string_of(find_key(rec, "term"));
    if (t == "ffff" || t == "FFFF") return TERM_FFFF;
    if (t == "none") return TERM_NONE;
    return TERM_NUL;
}

const toml::array* array_of(const toml::value& doc, const char* key)
{
    const toml::value* v = find_key(doc, key);
    return (v && v->is_array()) ? &v->as_array() : nullptr;
}

void load_entries(const toml::value& doc, LoadCounts& counts)
{
    const toml::array* arr = array_of(doc, "entry");
    if (!arr) return;
    for (const toml::value& rec : *arr) {
        const toml::value* hex = find_key(rec, "src_hex");
        if (!hex) continue;
        std::vector<uint8_t> src = hex_to_bytes(string_of(hex));
        std::string text = language_text(rec);
        if (src.empty() || text.empty()) continue;
        Term term = term_of(rec);
        uint32_t ram_addr = 0;
        // A record with an address is also patched in place. This must stay ahead of the table
        // insert, which moves text away.
        if (integer_of(find_key(rec, "ram_addr"), ram_addr) && ram_addr != 0)
            g_msg_inplace.push_back(MsgInplace{ram_addr, src, text, term, false});
        // A later record with the same source bytes replaces the earlier one, though both are
        // counted.
        g_table[source_hash(src.data(), src.size())] = XlateEntry{std::move(text), term};
        ++counts.entries;
    }
}

void load_glyph_labels(const toml::value& doc, LoadCounts& counts)
{
    const toml::array* arr = array_of(doc, "glyph_label");
    if (!arr) return;
    for (const toml::value& rec : *arr) {
        uint32_t addr = 0;
        const toml::value* hex = find_key(rec, "src_hex");
        if (!integer_of(find_key(rec, "addr"), addr) || !hex || addr == 0) continue;
        std::vector<uint8_t> src = hex_to_bytes(string_of(hex));
        std::string text = language_text(rec);
        // Without a width key the label may use exactly the bytes of its source.
        uint32_t width = static_cast<uint32_t>(src.size());
        integer_of(find_key(rec, "width"), width);
        // patch_glyph would refuse a width smaller than the source on every pass, and the label
        // would stay pending for good.
        if (src.empty() || text.empty() || width == 0 || width < src.size()) continue;
        g_glyph_labels.push_back(GlyphLabel{addr, width, std::move(src), std::move(text), false});
        ++counts.glyphs;
    }
}

bool vram_rect_ok(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Comparing x with VRAM_WIDTH - w avoids the overflow that x + w could cause. For w 24, x may
    // be at most 1000.
    return x >= 0 && y >= 0 && w >= 1 && h >= 1 && x <= VRAM_WIDTH - w && y <= VRAM_HEIGHT - h;
}

void load_vram_patches(const toml::value& doc, LoadCounts& counts)
{
    const toml::array* arr = array_of(doc, "vram_patch");
    if (!arr) return;
    for (const toml::value& rec : *arr) {
        const toml::value* hex = find_key(rec, "src_hex");
        if (!hex) continue;
        VramPatch p;
        // The fallbacks -1 and 0 fail vram_rect_ok, so a record lacking a coordinate or a size is
        // dropped.
        p.x = int_or(find_key(rec, "x"), -1);
        p.y = int_or(find_key(rec, "y"), -1);
        p.w = int_or(find_key(rec, "w"), 0);
        p.h = int_or(find_key(rec, "h"), 0);
        if (!vram_rect_ok(p.x, p.y, p.w, p.h)) continue;
        const toml::value* dst = find_key(rec, g_lang + "_hex");
        // If this key is missing too, dst converts to an empty list and the size test below drops
        // the record.
        if (!dst) dst = find_key(rec, "en_hex");
        p.src = hex_to_halfwords(string_of(hex));
        p.dst = hex_to_halfwords(string_of(dst));
        const size_t n = static_cast<size_t>(p.w) * static_cast<size_t>(p.h);
        // vram_holds and vram_put index both lists by row and column without a bounds check and
        // rely on this. A 2 by 3 patch needs 6 halfwords, that is 24 hex digits.
        if (p.src.size() != n || p.dst.size() != n) continue;
        g_vram_patches.push_back(std::move(p));
        ++counts.vram;
    }
}

void load_msg_seps(const toml::value& doc)
{
    const toml::array* arr = array_of(doc, "msg_sep");
    if (!arr) return;
    for (const toml::value& rec : *arr) {
        uint32_t addr = 0;
        if (integer_of(find_key(rec, "addr"), addr) && addr != 0) g_msg_seps.push_back(MsgSep{addr, false});
    }
}

// For these choices the string table is still loaded, so captured strings can be marked as
// translated, but nothing is applied.
bool language_applies() { return !(g_lang.empty() || g_lang == "jp" || g_lang == "off"); }

bool is_translation_file(const std::filesystem::directory_entry& e)
{
    // With an error code, an entry that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return e.is_regular_file(ec) && e.path().extension() == ".toml";
}

// Adds one file's records to the tables. Fixed patches are read only when the language applies.
void load_file(const std::filesystem::path& path, bool applies, LoadCounts& counts)
{
    toml::value doc;
    try {
        doc = CorvantisV4::parse_toml_file(path);
    } catch (const std::exception& e) {
        // The file is left out of the tables and the count; the translator learns why.
        std::fprintf(stderr, "%s\n", CorvantisV4::skipped_file_report("xlate", path, e.what()).c_str());
        return;
    }
    if (!doc.is_table()) return;
    load_entries(doc, counts);
    if (applies) {
        load_glyph_labels(doc, counts);
        load_vram_patches(doc, counts);
        load_msg_seps(doc);
    }
    ++counts.files;
}

// The caller holds g_mtx. Captured strings survive a reload; only their translated mark is
// cleared, and load_tables_locked sets it again from the new table.
void clear_tables_locked()
{
    g_table.clear();
    g_glyph_labels.clear();
    g_msg_inplace.clear();
    g_msg_seps.clear();
    g_vram_patches.clear();
    g_glyph_pending = g_msg_inplace_pending = g_msg_sep_pending = 0;
    g_vram_patch_n = 0;
    for (auto& kv : g_inv) kv.second.translated = false;
}

const char* env_nonempty(const char* name)
{
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

}  // namespace

// XORs each byte in before multiplying, so the order of bytes matters. Table keys and guest
// strings must both go through this function.
uint64_t source_hash(const uint8_t* bytes, size_t len)
{
    uint64_t h = HASH_BASIS;
    for (size_t i = 0; i < len; ++i) {
        h ^= bytes[i];
        h *= HASH_PRIME;
    }
    return h;
}

// "8260" gives 0x82, 0x60. One bad character, even a space, makes the whole result empty, so a
// damaged record is dropped rather than half used.
std::vector<uint8_t> hex_to_bytes(std::string_view text)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    // A final unpaired digit is ignored, but any other character spoils the value.
    if (text.size() % 2 != 0 && hex_digit(text.back()) < 0) return {};
    return out;
}

// Reads the low byte first: "3412" gives 0x1234. An odd number of bytes gives an empty result.
std::vector<uint16_t> hex_to_halfwords(std::string_view text)
{
    const std::vector<uint8_t> bytes = hex_to_bytes(text);
    if (bytes.empty() || bytes.size() % 2 != 0) return {};
    std::vector<uint16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

// Must be called after either flag changes; otherwise the core goes on with the old choice of
// whether to call the dispatch hook.
void sync_dispatch_listener()
{
    psx_dispatch_listen(DISPATCH_LISTEN_XLATE, g_capture_on || g_apply_armed);
}

// Rebuilds all tables from the folder; the caller holds g_mtx. Without a folder, translation is
// disarmed, though capture can stay on.
void load_tables_locked()
{
    clear_tables_locked();
    std::error_code ec;
    if (g_dir.empty() || !std::filesystem::exists(g_dir, ec)) {
        g_apply_armed = false;
        sync_dispatch_listener();
        return;
    }
    const bool applies = language_applies();
    LoadCounts counts;
    // Files are taken in the order the listing yields; later records win.
    for (std::filesystem::directory_iterator it(g_dir, ec), end; !ec && it != end; it.increment(ec)) {
        // An error while listing ends the loop without throwing, and the records read so far stay
        // in use.
        if (is_translation_file(*it)) load_file(it->path(), applies, counts);
    }
    // Starting from the full sizes makes run_ram_passes try each new record.
    g_glyph_pending = static_cast<int32_t>(g_glyph_labels.size());
    g_msg_inplace_pending = static_cast<int32_t>(g_msg_inplace.size());
    g_msg_sep_pending = static_cast<int32_t>(g_msg_seps.size());
    g_vram_patch_n = static_cast<int32_t>(g_vram_patches.size());
    // Armed only when the language applies and at least one record was loaded, so empty tables do
    // not keep the hook busy.
    g_apply_armed = applies && (!g_table.empty() || !g_glyph_labels.empty() || !g_msg_inplace.empty() ||
                                !g_msg_seps.empty() || !g_vram_patches.empty());
    for (auto& kv : g_inv) kv.second.translated = g_table.count(kv.first) != 0;
    sync_dispatch_listener();
    std::fprintf(stderr,
                 "[xlate] loaded %zu entries + %zu glyph-labels + %zu vram-patches + %zu msg-inplace from %zu "
                 "file(s) in %s (lang=%s apply=%s)\n",
                 counts.entries, counts.glyphs, counts.vram, g_msg_inplace.size(), counts.files, g_dir.c_str(),
                 g_lang.c_str(), g_apply_armed ? "on" : "off");
}

}  // namespace xlate

using namespace xlate;

void text_xlate_init(const char* root, const char* language)
{
    // With neither the variable nor an argument, g_lang keeps its value, "en" at start.
    if (const char* env = env_nonempty("PSX_LANG"))
        g_lang = env;
    else if (language && *language)
        g_lang = language;
    if (root && *root) g_dir = (std::filesystem::path(root) / "translations").string();
    // Read before the tables are loaded, because loading tells the core whether the dispatch hook
    // is needed. Values not starting with 0 or 1 leave the flag as it is.
    if (const char* cap = std::getenv("PSX_XLATE_CAPTURE")) {
        if (cap[0] == '0') g_capture_on = false;
        if (cap[0] == '1') g_capture_on = true;
    }
    std::lock_guard<std::mutex> lock(g_mtx);
    load_tables_locked();
}

void text_xlate_set_language(const char* language)
{
    // Stays empty when there is neither PSX_LANG nor a language, and an empty language turns
    // replacement off.
    std::string chosen;
    if (const char* env = env_nonempty("PSX_LANG"))
        chosen = env;
    else if (language)
        chosen = language;
    std::lock_guard<std::mutex> lock(g_mtx);
    // Compared under the lock. An unchanged language keeps the tables along with their record of
    // which patches are done.
    if (chosen == g_lang) return;
    g_lang = chosen;
    load_tables_locked();
}
