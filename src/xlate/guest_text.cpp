// Shift-JIS text in guest RAM: reading a text record, the capture filter and
// the conversion of UTF-8 translations into Shift-JIS.
#include "xlate/xlate_state.h"

namespace xlate {

namespace {

constexpr uint16_t SJ_SPACE = 0x8140;
// Letters and digits form unbroken runs from these bases, so an offset is enough: 'C' is 0x8260 +
// 2 = 0x8262.
constexpr uint16_t SJ_UPPER_BASE = 0x8260;  // 'A'
constexpr uint16_t SJ_LOWER_BASE = 0x8281;  // 'a'
constexpr uint16_t SJ_DIGIT_BASE = 0x824F;  // '0'
constexpr uint32_t FULLWIDTH_FIRST = 0xFF01;
constexpr uint32_t FULLWIDTH_LAST = 0xFF5E;
// Brings a full-width form back to ASCII: 0xFF21 - 0xFEE0 = 0x41, 'A'.
constexpr uint32_t FULLWIDTH_OFFSET = 0xFEE0;

struct Punct {
    uint8_t ascii;
    uint16_t code;
};

// ASCII punctuation and its full-width Shift-JIS code.
constexpr Punct PUNCTUATION[] = {
    {0x21, 0x8149}, {0x22, 0x8168}, {0x24, 0x8190}, {0x25, 0x8193}, {0x26, 0x8195}, {0x27, 0x8166},
    {0x28, 0x8169}, {0x29, 0x816A}, {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C},
    {0x2E, 0x8144}, {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183}, {0x3D, 0x8181},
    {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5D, 0x816E}, {0x5F, 0x8151},
};

bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool is_common_lead(uint8_t b) { return (b >= 0x81 && b <= 0x83) || (b >= 0x88 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA); }

bool is_ctrl_passthrough(uint32_t cp) { return cp == 0x0A || cp == 0x0C || cp == 0x0D; }

}  // namespace

// A cheap first test on a pointer's target. It takes printable ASCII, lead bytes and half-width
// katakana, and refuses control bytes, 0x80, 0xA0 and 0xFF.
bool sj_first_byte_textish(uint8_t b)
{
    return (b >= 0x20 && b <= 0x7E) || (b >= 0x81 && b <= 0x9F) || (b >= 0xA1 && b <= 0xFC);
}

// Copies the raw bytes up to the terminator, which is not counted in out_len. The end of the
// window counts as a NUL. out must hold RECORD_MAX bytes, and its contents matter only when the
// result is true.
bool sj_read_record(const uint8_t* ram, uint32_t addr, uint8_t* out, uint32_t& out_len, Term& out_term)
{
    if (!in_window(addr) || !sj_first_byte_textish(ram[addr & RAM_MASK])) return false;
    uint32_t n = 0, dbcs = 0, chars = 0;
    for (uint32_t i = 0;;) {
        // Tested before the terminator is looked for, so the longest accepted record has
        // RECORD_MAX - 1 bytes.
        if (i >= RECORD_MAX) return false;
        const uint32_t a = addr + i;
        if (!in_window(a)) break;
        const uint8_t b = ram[a & RAM_MASK];
        if (b == 0x00) break;
        const bool next_ok = in_window(a + 1);
        const uint8_t nb = next_ok ? ram[(a + 1) & RAM_MASK] : 0;
        if (b == 0xFF && next_ok && nb == 0xFF) {
            out_len = n;
            out_term = TERM_FFFF;
            // Very short runs are likely to be chance data: "OK" is refused, while "YES" or two
            // double-byte characters pass.
            return dbcs >= 2 || chars > 2;
        }
        if (is_lead(b) && next_ok && is_trail(nb) && n + 2 <= RECORD_MAX) {
            out[n++] = b;
            out[n++] = nb;
            ++dbcs;
            ++chars;
            i += 2;
            continue;
        }
        // Other bytes, such as controls, are copied but do not count as characters.
        if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) ++chars;
        out[n++] = b;
        ++i;
    }
    out_len = n;
    out_term = TERM_NUL;
    return dbcs >= 2 || chars > 2;
}

// A stricter filter than sj_read_record, used for capture only; replacement does not depend on it.
bool sj_capture_worthy(const uint8_t* bytes, uint32_t len)
{
    if (len <= 3) return false;
    uint32_t dbcs = 0, common = 0, kana = 0;
    for (uint32_t i = 0; i + 1 < len;) {
        const uint8_t b = bytes[i], t = bytes[i + 1];
        if (is_lead(b) && is_trail(t)) {
            ++dbcs;
            if (is_common_lead(b)) ++common;
            // Counts lead 0x83, and lead 0x82 from trail 0x4F on, which takes in full-width digits
            // and letters too.
            if (b == 0x83 || (b == 0x82 && t > 0x4E)) ++kana;
            i += 2;
        } else {
            ++i;
        }
    }
    // At least four fifths of the pairs need a common lead, and these pairs must fill half of the
    // bytes. Four common pairs are enough for 16 bytes (4 * 4 >= 16) but not for 17.
    return kana >= 2 && dbcs >= 1 && common * 5 >= dbcs * 4 && common * 2 * 2 >= len;
}

// Needs pos < text.size() and moves pos by at least one, so callers' loops end. Continuation bytes
// are not checked. EF BC A1 gives 0xFF21.
uint32_t utf8_next(std::string_view text, size_t& pos)
{
    const auto b = [&](size_t k) { return static_cast<uint8_t>(text[pos + k]); };
    const uint8_t b0 = b(0);
    if (b0 < 0x80) {
        pos += 1;
        return b0;
    }
    if (b0 >= 0xC0 && b0 <= 0xDF && pos + 1 < text.size()) {
        const uint32_t cp = (b0 & 0x1Fu) << 6 | (b(1) & 0x3Fu);
        pos += 2;
        return cp;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && pos + 2 < text.size()) {
        const uint32_t cp = (b0 & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
        pos += 3;
        return cp;
    }
    pos += 1;
    // Reached for four-byte sequences, stray continuation bytes and cut-off characters, one byte
    // at a time. sj_glyph_code does not know this value as a code point and so returns a space.
    return SJ_SPACE;
}

uint16_t sj_glyph_code(uint32_t cp)
{
    if (cp >= FULLWIDTH_FIRST && cp <= FULLWIDTH_LAST) cp -= FULLWIDTH_OFFSET;
    if (cp >= 'A' && cp <= 'Z') return static_cast<uint16_t>(SJ_UPPER_BASE + (cp - 'A'));
    if (cp >= 'a' && cp <= 'z') return static_cast<uint16_t>(SJ_LOWER_BASE + (cp - 'a'));
    if (cp >= '0' && cp <= '9') return static_cast<uint16_t>(SJ_DIGIT_BASE + (cp - '0'));
    for (const Punct& p : PUNCTUATION)
        if (p.ascii == cp) return p.code;
    // Whatever has no entry becomes a space, accented letters included.
    return SJ_SPACE;
}

// Appends to out. "A" becomes 82 60, or 60 82 with le set. Line feed, form feed and carriage
// return stay single bytes for rewrite_controls to handle.
void sj_transcode(std::string_view text, std::vector<uint8_t>& out, bool le)
{
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t cp = utf8_next(text, pos);
        if (is_ctrl_passthrough(cp)) {
            out.push_back(static_cast<uint8_t>(cp));
            continue;
        }
        const uint16_t code = sj_glyph_code(cp);
        const uint8_t hi = static_cast<uint8_t>(code >> 8), lo = static_cast<uint8_t>(code);
        out.push_back(le ? lo : hi);
        out.push_back(le ? hi : lo);
    }
}

}  // namespace xlate
