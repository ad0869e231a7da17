// Fixed-address text patches (glyph labels, in-place messages, separators)
// and VRAM texture patches re-applied after each upload.
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include "core/core.h"
#include "gpu/gpu.h"

namespace xlate {

namespace {

constexpr uint16_t SJ_SPACE = 0x8140;
// A full-width space as it lies in guest RAM. Codes are stored low byte first, so 0x8140 appears
// as 0x40, 0x81; apply_separator looks for this pair.
constexpr uint8_t FW_SPACE_LO = 0x40;
constexpr uint8_t FW_SPACE_HI = 0x81;

// Pairs a code point with the 16-bit code a message uses for it. message_code searches these
// first, because sj_glyph_code has no entry for control characters and would turn a line feed into
// a space.
struct MsgCtrl {
    uint32_t cp;
    uint16_t code;
};
// Message control characters with codes of their own.
constexpr MsgCtrl MSG_CONTROLS[] = {{0x0A, 0xFFFE}, {0x0C, 0xFC30}, {0x0D, 0xFC10}};

// An empty src matches at any address, so callers must rule it out first: message_pass skips such
// messages and load_glyph_labels drops such labels.
bool ram_matches(const uint8_t* ram, uint32_t addr, const std::vector<uint8_t>& src)
{
    for (size_t i = 0; i < src.size(); ++i)
        if (ram[(addr + i) & RAM_MASK] != src[i]) return false;
    return true;
}

// Stores each code low byte first, so 0x8260 becomes 0x60, 0x82. There is no window check here;
// callers test both ends of the range beforehand.
void put_codes(uint8_t* ram, uint32_t addr, const std::vector<uint16_t>& codes)
{
    for (size_t i = 0; i < codes.size(); ++i) {
        ram[(addr + 2 * i) & RAM_MASK] = static_cast<uint8_t>(codes[i]);
        ram[(addr + 2 * i + 1) & RAM_MASK] = static_cast<uint8_t>(codes[i] >> 8);
    }
}

// Terminator bytes past the window's end are not written.
void put_byte(uint8_t* ram, uint32_t addr, uint8_t b)
{
    if (in_window(addr)) ram[addr & RAM_MASK] = b;
}

void bless(const uint8_t* ram, uint32_t addr, uint32_t len)
{
    // The range handed over never runs past the end of guest RAM.
    const uint32_t off = addr & RAM_MASK;
    // Bytes left from off to the end of RAM. With 2 bytes left and len 4, only 2 are handed over.
    const uint32_t room = RAM_MASK + 1 - off;
    dirty_ram_text_bless(addr & psx::PHYS_MASK, ram + off, len < room ? len : room);
}

uint16_t message_code(uint32_t cp)
{
    for (const MsgCtrl& c : MSG_CONTROLS)
        if (c.cp == cp) return c.code;
    return sj_glyph_code(cp);
}

// Writes the label only while RAM still holds its source bytes. A false result leaves it pending,
// so a later pass tries again, for instance once the game has loaded the text.
bool patch_glyph(uint8_t* ram, GlyphLabel& g)
{
    const uint32_t end = g.addr + g.width - 1;
    if (!in_window(g.addr) || !in_window(end) || g.width < g.src.size() || !ram_matches(ram, g.addr, g.src))
        return false;
    // Whole codes that fit: width 7 gives 3, and the odd last byte stays untouched. Text "AB" then
    // becomes 0x8260, 0x8261 and one padding space, which overwrites what is left of the old
    // label.
    const size_t cap = (g.width & ~1u) / 2;
    std::vector<uint16_t> codes;
    for (size_t pos = 0; pos < g.text.size() && codes.size() < cap;) codes.push_back(sj_glyph_code(utf8_next(g.text, pos)));
    while (codes.size() < cap) codes.push_back(SJ_SPACE);
    if (codes.empty()) return false;
    put_codes(ram, g.addr, codes);
    bless(ram, g.addr, g.width & ~1u);
    g.patched = true;
    return true;
}

bool patch_message(uint8_t* ram, MsgInplace& m)
{
    // message_pass skips an empty src, so srclen is at least 1 and the address of the last byte
    // below cannot fall before m.addr.
    const uint32_t srclen = static_cast<uint32_t>(m.src.size());
    if (!in_window(m.addr) || !in_window(m.addr + srclen - 1) || !ram_matches(ram, m.addr, m.src)) return false;
    std::vector<uint16_t> codes;
    for (size_t pos = 0; pos < m.text.size();) codes.push_back(message_code(utf8_next(m.text, pos)));
    while (codes.size() * 2 > srclen) codes.pop_back();
    // The text is never empty here, so this happens only when the source is a single byte and no
    // code fits. Marking it patched keeps it from being retried on each pass.
    if (codes.empty()) {
        m.patched = true;
        return true;
    }
    // Padding fills the source length in whole codes, so the terminator follows the padded text:
    // with srclen 8 and two codes, two spaces are added and it goes to offset 8. With TERM_NONE
    // the rest of the old bytes stay as they are.
    if (m.term != TERM_NONE)
        while ((codes.size() + 1) * 2 <= srclen) codes.push_back(SJ_SPACE);
    put_codes(ram, m.addr, codes);
    const uint32_t out_len = static_cast<uint32_t>(codes.size() * 2);
    if (m.term == TERM_FFFF) {
        put_byte(ram, m.addr + out_len, 0xFF);
        put_byte(ram, m.addr + out_len + 1, 0xFF);
    } else if (m.term == TERM_NUL) {
        put_byte(ram, m.addr + out_len, 0x00);
    }
    // The two extra bytes take in the longest terminator, 0xFF 0xFF.
    bless(ram, m.addr, out_len + 2);
    m.patched = true;
    return true;
}

// Turns a full-width space into 0xFF 0xFF, the pair that sj_read_record takes as the end of a
// record. If other bytes are there, nothing is written and the separator stays pending.
bool apply_separator(uint8_t* ram, MsgSep& s)
{
    if (!in_window(s.addr) || !in_window(s.addr + 1)) return false;
    if (ram[s.addr & RAM_MASK] != FW_SPACE_LO || ram[(s.addr + 1) & RAM_MASK] != FW_SPACE_HI) return false;
    ram[s.addr & RAM_MASK] = 0xFF;
    ram[(s.addr + 1) & RAM_MASK] = 0xFF;
    bless(ram, s.addr, 2);
    s.applied = true;
    return true;
}

void glyph_pass(uint8_t* ram)
{
    std::lock_guard<std::mutex> lock(g_mtx);
    // Counted afresh on each pass. Labels that are done or unusable are not counted, so the total
    // can reach zero and run_ram_passes stops calling.
    int32_t pending = 0;
    for (GlyphLabel& g : g_glyph_labels) {
        if (g.patched || g.text.empty() || g.width == 0) continue;
        if (!patch_glyph(ram, g)) ++pending;
    }
    g_glyph_pending = pending;
}

void message_pass(uint8_t* ram)
{
    std::lock_guard<std::mutex> lock(g_mtx);
    int32_t pending = 0;
    for (MsgInplace& m : g_msg_inplace) {
        if (m.patched || m.text.empty() || m.src.empty()) continue;
        if (!patch_message(ram, m)) ++pending;
    }
    g_msg_inplace_pending = pending;
}

void separator_pass(uint8_t* ram)
{
    std::lock_guard<std::mutex> lock(g_mtx);
    int32_t pending = 0;
    for (MsgSep& s : g_msg_seps) {
        if (s.applied) continue;
        if (!apply_separator(ram, s)) ++pending;
    }
    g_msg_sep_pending = pending;
}

// True only when the upload covers the whole patch. The sums are made in 64 bits so that large
// coordinates cannot overflow.
bool patch_inside(const VramPatch& p, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int64_t px = p.x, py = p.y;
    return x <= p.x && y <= p.y && px + p.w <= int64_t{x} + w && py + p.h <= int64_t{y} + h;
}

// Compares VRAM with the original pixels, stored row by row. Once a differing replacement is in
// place this fails, until an upload brings the original back.
bool vram_holds(const VramPatch& p)
{
    for (int32_t r = 0; r < p.h; ++r)
        for (int32_t c = 0; c < p.w; ++c)
            if (gr_vram_read(p.x + c, p.y + r) != p.src[static_cast<size_t>(r) * p.w + c]) return false;
    return true;
}

void vram_put(const VramPatch& p)
{
    for (int32_t r = 0; r < p.h; ++r)
        for (int32_t c = 0; c < p.w; ++c) gr_vram_write(p.x + c, p.y + r, p.dst[static_cast<size_t>(r) * p.w + c]);
}

}  // namespace

// The passes lock g_mtx themselves, so the caller must not hold it.
void run_ram_passes(uint8_t* ram)
{
    if (g_glyph_pending > 0) glyph_pass(ram);
    if (g_msg_inplace_pending > 0) message_pass(ram);
    if (g_msg_sep_pending > 0) separator_pass(ram);
}

// The caller holds g_mtx. force skips only the rectangle test; a patch still needs its original
// pixels in VRAM. Returns the number of patches written.
int32_t vram_patches_apply_locked(int32_t x, int32_t y, int32_t w, int32_t h, bool force)
{
    int32_t applied = 0;
    for (VramPatch& p : g_vram_patches) {
        if (!force && !patch_inside(p, x, y, w, h)) continue;
        if (!vram_holds(p)) continue;
        vram_put(p);
        ++p.applied;
        ++applied;
    }
    return applied;
}

}  // namespace xlate

using namespace xlate;

void text_xlate_vram_upload(int x, int y, int w, int h)
{
    // Leaves before taking the lock, so uploads cost little when there is nothing to patch.
    if (g_vram_patch_n <= 0 || !g_apply_armed) return;
    std::lock_guard<std::mutex> lock(g_mtx);
    vram_patches_apply_locked(x, y, w, h, false);
}
