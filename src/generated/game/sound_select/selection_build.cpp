// The side-selection screen build: every packet of the screen, both display-buffer copies, with
// its fixed fields; the name lengths, the name lists and the chain of group start words.
// The groups after the name lists run through one element engine: per element a short list of
// calls (initialiser, flag setters, look-ups, glyphs) and then the fixed fields.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

// The stack frame from the bottom up: outgoing arguments with the fifth at 0x10, the two glyph
// bytes, fourteen text slots (0x20 to 0xAB), six result words (0xB0 to 0xC7), the four values of
// the current name, and the saved registers from 0xE0. There is little space between these areas,
// so growing one means moving what lies above it.
constexpr uint32_t BUILD_FRAME = 0x108;
constexpr int16_t SAVE_S0 = 0xE0, SAVE_RA = 0x104, SAVE_FP = 0x100;
constexpr int16_t GLYPH_U = 0x18, GLYPH_V = 0x19;
constexpr int16_t TEXTS = 0x20, TEXT_SLOT = 10;
// Six words fit before NAME_ADDRESS at 0xC8. The longest call list, that of G_BACKGROUND, fills
// four of them.
constexpr int16_t RESULTS = 0xB0; // v0 of the element's calls, one word per call
constexpr int16_t NAME_ADDRESS = 0xC8, NAME_LENGTH = 0xCC, NAME_X0 = 0xD0, NAME_Y = 0xD4;

constexpr uint32_t GET_NAME = 0x80046880;
constexpr uint32_t GLYPH_8X8 = 0x8003D0A4;
constexpr uint32_t DIGIT_GLYPH = 0x80045C34;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t INIT_LINE = 0x8006BFDC;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED_QUAD = 0x8006BEDC;
constexpr uint32_t INIT_GOURAUD_QUAD = 0x8006BEFC;
constexpr uint32_t TEXTURE_WINDOW_PACKET = 0x80069E34;

// The header packets sit at fixed addresses outside the chain of groups. Two copies of six letters
// of 0x14 bytes take 0xF0 bytes, so HEADER_TEXT1 ends exactly where HEADER_TEXT2 starts, and that
// one ends at FIXED_PRIMS2.
constexpr uint32_t FIXED_PRIMS = 0x80096350, HEADER_TEXT1 = 0x80096370, HEADER_TEXT2 = 0x80096460,
                   FIXED_PRIMS2 = 0x80096550;
constexpr uint32_t NAME_LENGTHS = 0x80096570;
constexpr uint32_t PRIM_AREA = 0x801F4800;
// One name list has room for 69 letters, so the thirteen name lengths together may come to at most
// 69; beyond that a list runs into the next one. 207 is 3 x 69, the slot where the fourth and last
// list starts.
constexpr uint32_t NAME_COUNT = 13, LIST_SLOTS = 69, NAME_LISTS_BYTES = 16 * 207;
constexpr uint32_t WORDS_BASE = 0x8007BFE8; // SelectPrimGroups
// Signed offset from the gp value 0x8007B9AC; WORDS_BASE gives 0x63C. The cast does not check the
// range, so an address further than 16 signed bits from gp would silently give a wrong offset.
constexpr int16_t gp_of(uint32_t address) { return static_cast<int16_t>(address - 0x8007B9AC); }
constexpr uint32_t FADE_LEVEL = 0x8007C024, PANEL_ROW = 0x8007BC20, TWO_WAY_OPTION = 0x8007BD8E;
constexpr uint32_t LEVEL0 = 0x8007CB84, LEVEL1 = 0x8007CE54;

// The fixed texts copied into the frame: address, bytes.
struct Text {
    uint32_t address;
    uint32_t bytes;
};
// The position in this table is the text number used by letter_glyph and TEXT_ROWS. Each byte
// count is one more than the letters drawn from that text: entry 0 has 7 bytes and feeds six
// header letters. A text may not exceed the 10 bytes of TEXT_SLOT.
constexpr Text FIXED_TEXTS[14] = {{0x8007BC44, 7}, {0x8007BC4C, 7}, {0x8007BC54, 3}, {0x8007BC58, 5},
                                  {0x80011D70, 9}, {0x8007BC60, 3}, {0x8007BC64, 6}, {0x8007BC6C, 5},
                                  {0x80011D7C, 9}, {0x8007BC74, 4}, {0x8007BC78, 5}, {0x8007BC80, 4},
                                  {0x8007BC84, 3}, {0x8007BC88, 5}};

// Groups of the element engine; 0 is the fixed header, the rest follow the name lists.
struct Group {
    uint32_t word;       // its SelectPrimGroups word (0: none)
    uint32_t prev_word;  // start := word(prev) + prev_bytes (0: start already written)
    // Must equal count x bytes of the group before: G_BARS has 4 elements of 24 bytes, so
    // G_CAPTION1 carries 0x60. A change to a group's count or packet size therefore also needs a
    // change in the row that follows it.
    uint32_t prev_bytes;
    uint32_t count;      // elements, both copies
    uint32_t bytes;      // packet bytes
};
// The order is both the index into GROUPS and the build order, because s2 simply counts up. A
// group's start is computed from the word of its predecessor, so that word has to be written
// first.
enum : uint32_t {
    G_HEADER, G_BARS, G_CAPTION1, G_CHOSEN, G_CAPTION2, G_NUMBER, G_FIELD, G_BACKGROUND, G_WINDOW1,
    G_WINDOW2, G_TOP_LINE, G_STRIP, G_PICTURE, G_PICTURE_MODE, G_FADE, G_SIDE_STRIPS, G_SIDE_LABELS,
    G_SIDE_FIELDS, G_R1_LABEL, G_R1_TEXT1, G_R1_TEXT2, G_R1_DIGIT, G_R2_LABEL, G_R2_TEXT1, G_R2_TEXT2,
    G_R2_DIGIT, G_R3_TEXT1, G_R3_TEXT2, G_R3_TEXT3, G_R3_TEXT4, G_ROW_CURSOR, G_OPTION_CURSOR,
    G_R4_TEXT1, G_R4_LABEL_L, G_R4_TEXT2, G_R4_LABEL_R, G_R4_TEXT3, G_R4_TEXT4, G_PANEL_LINE, G_COUNT
};
// The words do not simply ascend, which is why the predecessor is named in the row. 0x8007C024 is
// skipped after G_FADE because FADE_LEVEL lives there, and G_ROW_CURSOR uses 0x8007C068 before
// G_OPTION_CURSOR uses 0x8007C064.
constexpr Group GROUPS[G_COUNT] = {
    {0, 0, 0, 28, 0},
    {0x8007BFEC, 0, 0, 4, 24},
    {0x8007BFF0, 0x8007BFEC, 0x60, 4, 20},
    {0x8007BFF4, 0x8007BFF0, 0x50, 18, 16},
    {0x8007BFF8, 0x8007BFF4, 0x120, 8, 20},
    {0x8007BFFC, 0x8007BFF8, 0xA0, 4, 16},
    {0x8007C000, 0x8007BFFC, 0x40, 16, 16},
    {0x8007C004, 0x8007C000, 0x100, 2, 40},
    {0x8007C008, 0x8007C004, 0x50, 2, 12},
    {0x8007C00C, 0x8007C008, 0x18, 2, 12},
    {0x8007C010, 0x8007C00C, 0x18, 2, 16},
    {0x8007C014, 0x8007C010, 0x20, 2, 36},
    {0x8007C018, 0x8007C014, 0x48, 2, 20},
    {0x8007C01C, 0x8007C018, 0x28, 2, 12},
    {0x8007C020, 0x8007C01C, 0x18, 2, 24},
    {0x8007C028, 0x8007C020, 0x30, 4, 36},
    {0x8007C02C, 0x8007C028, 0x90, 8, 16},
    {0x8007C030, 0x8007C02C, 0x80, 12, 16},
    {0x8007C034, 0x8007C030, 0xC0, 4, 16},
    {0x8007C038, 0x8007C034, 0x40, 16, 16},
    {0x8007C03C, 0x8007C038, 0x100, 4, 16},
    {0x8007C040, 0x8007C03C, 0x40, 2, 16},
    {0x8007C044, 0x8007C040, 0x20, 4, 16},
    {0x8007C048, 0x8007C044, 0x40, 16, 16},
    {0x8007C04C, 0x8007C048, 0x100, 4, 16},
    {0x8007C050, 0x8007C04C, 0x40, 2, 16},
    {0x8007C054, 0x8007C050, 0x20, 10, 16},
    {0x8007C058, 0x8007C054, 0xA0, 8, 16},
    {0x8007C05C, 0x8007C058, 0x80, 16, 16},
    {0x8007C060, 0x8007C05C, 0x100, 6, 16},
    {0x8007C068, 0x8007C060, 0x60, 2, 16},
    {0x8007C064, 0x8007C068, 0x20, 2, 16},
    {0x8007C06C, 0x8007C064, 0x20, 8, 16},
    {0x8007C070, 0x8007C06C, 0x80, 4, 16},
    {0x8007C074, 0x8007C070, 0x40, 6, 16},
    {0x8007C078, 0x8007C074, 0x60, 4, 16},
    {0x8007C07C, 0x8007C078, 0x40, 4, 16},
    {0x8007C080, 0x8007C07C, 0x40, 8, 16},
    {0x8007C084, 0x8007C080, 0x80, 2, 16},
};

// A text sprite group: fixed text (or none), x0, y.
struct TextRow {
    uint32_t group;
    int text;
    int32_t x0, y;
};
// Letter k of a row stands at x0 + 8k, so the second letter of G_R1_TEXT2 is at x 200. The number
// of letters is not stored here; it is half of the group's count in GROUPS.
constexpr TextRow TEXT_ROWS[] = {
    {G_R1_TEXT1, 4, 112, 48},  {G_R1_TEXT2, 5, 192, 48},  {G_R2_TEXT1, 4, 112, 72},
    {G_R2_TEXT2, 5, 192, 72},  {G_R3_TEXT1, 6, 48, 120},  {G_R3_TEXT2, 7, 96, 120},
    {G_R3_TEXT3, 8, 160, 120}, {G_R3_TEXT4, 9, 256, 120}, {G_R4_TEXT1, 10, 72, 152},
    {G_R4_TEXT2, 11, 136, 152}, {G_R4_TEXT3, 12, 192, 152}, {G_R4_TEXT4, 13, 216, 152},
};
// A null result means the group has no fixed text. The default cases of element_call and
// element_fields rely on it to tell text groups from groups that have nothing more to do.
constexpr const TextRow* text_row(uint32_t g)
{
    for (const TextRow& r : TEXT_ROWS)
        if (r.group == g)
            return &r;
    return nullptr;
}

// Instruction emitter: live, or a dry run that only counts the charges of the same sequence.
struct Out {
    CPUState* ctx;
    // A dry run changes neither registers nor memory. The path through the emitting code may
    // therefore depend only on values present before the block starts, such as s2, s3 and s4, and
    // not on something the same block computes; otherwise the count would differ from the live
    // run.
    bool dry;
    uint32_t n = 0;
    // Turns false when a halfword or word access reports failure and stays false, so the block can
    // test it once after the last instruction. The byte accesses do not take part.
    bool ok = true;

    void li(uint32_t r, uint32_t v) { dry ? void(++n) : game_sound::li(ctx, r, v); }
    void steps(uint32_t k) { dry ? void(n += k) : rk::steps(ctx, k); }
    void sw(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : void(ok &= sw_at(ctx, r, base, off)); }
    void sh(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : void(ok &= sh_at(ctx, r, base, off)); }
    void sb(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : sb_at(ctx, r, base, off); }
    void lw(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : void(ok &= lw_at(ctx, r, base, off)); }
    void lh(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : void(ok &= lh_at(ctx, r, base, off)); }
    void lhu(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : void(ok &= lhu_at(ctx, r, base, off)); }
    void lbu(uint32_t r, uint32_t base, int16_t off) { dry ? void(++n) : lbu_at(ctx, r, base, off); }
    // Counts as two instructions, the upper part and then the full address, and leaves the address
    // in r.
    void la(uint32_t r, uint32_t a) { li(r, hi_part(a)), li(r, a); }
    uint32_t reg(uint32_t r) const { return rk::reg(ctx, r); }

    // Fields of the packet in s1.
    void byte(int16_t off, uint32_t v) { li(T0, v), sb(T0, S1, off); }
    void half(int16_t off, uint32_t v) { li(T0, v & 0xFFFF), sh(T0, S1, off); }
    // Writes three bytes only. The fourth byte of the first colour word, at offset 7, holds the
    // primitive code and must keep what the initialiser and the flag setters left there.
    void rgb(int16_t off, uint32_t r, uint32_t g, uint32_t b) { byte(off, r), byte(off + 1, g), byte(off + 2, b); }
    void xy(int16_t off, int32_t x, int32_t y) { half(off, uint32_t(x)), half(off + 2, uint32_t(y)); }
    void reg_half(int16_t off, uint32_t r) { sh(r, S1, off); }
    // The two frame bytes are shared by all elements, so this is valid only after a glyph call
    // made for the same element. Otherwise it would copy the texture position of an earlier
    // letter.
    void glyph() { lbu(T0, SP, GLYPH_U), sb(T0, S1, 0xC), lbu(T0, SP, GLYPH_V), sb(T0, S1, 0xD); }
    // Calls are numbered from 0 and the initialiser counts, so call 1 is the first one after it.
    void result_half(int16_t off, uint32_t call) { lw(T0, SP, int16_t(RESULTS + 4 * call)), sh(T0, S1, off); }
    // 8x8 or free sprite: colour 0x7F, x, y, CLUT from a register, size for free sprites.
    void sprite(int32_t x, int32_t y, uint32_t clut, bool sized)
    {
        rgb(4, 0x7F, 0x7F, 0x7F);
        xy(8, x, y);
        reg_half(0xE, clut);
        // Only the 20-byte free sprite has a size word. In a 16-byte sprite, offset 0x10 already
        // belongs to the next packet.
        if (sized)
            half(0x10, 8), half(0x12, 16);
    }
    // Vertices come as top left, top right, bottom left, bottom right. The stride is 4 for flat
    // quads and 8 where a colour or texture word stands between the vertices.
    void quad(int16_t first, int16_t stride, const int32_t (&v)[8])
    {
        for (int i = 0; i < 4; ++i)
            xy(int16_t(first + stride * i), v[2 * i], v[2 * i + 1]);
    }
};

// One element's coordinates.
struct Element {
    // index is the packet's position inside the group and can differ from the order in which the
    // elements are visited. side shifts the coordinates to the left or right half, and k is the
    // letter within its text.
    uint32_t buf, side, k, index;
};
Element element_of(uint32_t g, uint32_t e)
{
    // By default the first half of the elements is one buffer copy and the second half the other,
    // with k restarting at 0. The cases below cover groups with two sides or another packet order.
    const uint32_t per = GROUPS[g].count / 2;
    Element el{e / per, 0, e % per, e};
    switch (g) {
    // For the two mode packets (e % 14 below 2) this wraps to a huge value. That does no harm,
    // because both users of the element return before they use k for those packets.
    case G_HEADER: el.k = (e % 14 - 2) >> 1; break;
    case G_BARS: el = {e & 1, e >> 1, 0, e}; break;
    // Here the two copies of one letter lie next to each other: elements 0, 1, 2, 3 go to packets
    // 0, 2, 1, 3. The letters are still visited copy by copy.
    case G_CAPTION1: el = {e >> 1, 0, e & 1, 2 * (e & 1) + (e >> 1)}; break;
    case G_SIDE_STRIPS: el = {e >> 1, e & 1, 0, e}; break;
    case G_SIDE_LABELS: el = {e / 4, (e / 2) & 1, e & 1, e}; break;
    case G_SIDE_FIELDS: el = {e / 6, (e % 6) / 3, e % 3, e}; break;
    default: break;
    }
    return el;
}

uint32_t header_packet(uint32_t e)
{
    // Fourteen packets per copy: two drawing-mode packets, then the letters of the two header
    // texts in turn. Element 17 has buf 1 and j 3, so it is the first letter of the second text at
    // HEADER_TEXT2 + 0x78.
    const uint32_t buf = e / 14, j = e % 14;
    if (j < 2)
        return (j == 0 ? FIXED_PRIMS : FIXED_PRIMS2) + 12 * buf;
    return ((j - 2) & 1 ? HEADER_TEXT2 : HEADER_TEXT1) + 0x78 * buf + 0x14 * ((j - 2) >> 1);
}

// Argument forms of the calls.
void call1(Out& o, uint32_t& target, uint32_t routine, uint32_t a1_value, bool with_a1)
{
    // The called routine gets the packet address from s1 as its first argument, so s1 must already
    // be set by the element head.
    target = routine;
    o.li(A0, o.reg(S1));
    if (with_a1)
        o.li(A1, a1_value);
}
void letter_glyph(Out& o, uint32_t& target, uint32_t routine, int text, uint32_t k)
{
    // Loads the letter from the text copied into the frame and passes the addresses of the two
    // glyph bytes as output. The matching glyph() in the fields step moves them into the packet.
    target = routine;
    o.lbu(A0, SP, int16_t(TEXTS + TEXT_SLOT * text + k));
    o.li(A1, o.reg(SP) + GLYPH_U);
    o.li(A2, o.reg(SP) + GLYPH_V);
}
void fixed_glyph(Out& o, uint32_t& target, uint32_t letter)
{
    target = GLYPH_8X8;
    o.li(A0, letter);
    o.li(A1, o.reg(SP) + GLYPH_U);
    o.li(A2, o.reg(SP) + GLYPH_V);
}
void four_args(Out& o, uint32_t& target, uint32_t routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    target = routine;
    o.li(A0, a0), o.li(A1, a1), o.li(A2, a2), o.li(A3, a3);
}
void draw_mode(Out& o, uint32_t& target)
{
    // Takes its fourth argument from result word 0, so the TEXTURE_PAGE call has to be call 0 of
    // the same element. The zero at sp + 0x10 is the fifth argument, which this calling convention
    // passes on the stack.
    target = DRAW_MODE_PACKET;
    o.li(A0, o.reg(S1)), o.li(A1, 0), o.li(A2, 0);
    o.lw(A3, SP, RESULTS);
    o.sw(ZERO, SP, 0x10);
}

uint32_t init_of(uint32_t g)
{
    // The header, both window groups and G_PICTURE_MODE do not get here, since element_call
    // handles them first. Any other group not listed gets an 8x8 sprite, so a new group with
    // another packet type needs its own case and a matching size in GROUPS.
    switch (g) {
    case G_BARS:
    case G_FADE: return INIT_FLAT_QUAD;
    case G_CAPTION1:
    case G_CAPTION2:
    case G_PICTURE: return INIT_FREE_SPRITE;
    case G_BACKGROUND: return INIT_TEXTURED_QUAD;
    case G_TOP_LINE:
    case G_PANEL_LINE: return INIT_LINE;
    case G_STRIP:
    case G_SIDE_STRIPS: return INIT_GOURAUD_QUAD;
    case G_ROW_CURSOR:
    case G_OPTION_CURSOR: return INIT_FLAT_RECT;
    default: return INIT_SPRITE_8;
    }
}

// Sets the arguments of call op of element e of group g; false when the element has no more.
bool element_call(Out& o, uint32_t g, uint32_t e, uint32_t op, uint32_t& target)
{
    // The engine asks for op 0, 1, 2 and so on until the answer is false. target is left untouched
    // in that case, and call_block depends on this because it reports the end as target 0.
    const Element el = element_of(g, e);
    if (g == G_HEADER) {
        const uint32_t j = e % 14;
        if (j < 2) {
            // The result of this call lands in result word 0, where draw_mode picks it up in the
            // next op.
            if (op == 0)
                return four_args(o, target, TEXTURE_PAGE, 0, 1, j == 0 ? 0xC0 : 0x2C0, j == 0 ? 0x1E0 : 0xF6), true;
            if (op == 1)
                return draw_mode(o, target), true;
            return false;
        }
        if (op == 0)
            return call1(o, target, INIT_FREE_SPRITE, 0, false), true;
        if (op == 1)
            return letter_glyph(o, target, GLYPH_8X16, int((j - 2) & 1), el.k), true;
        return false;
    }
    if (g == G_WINDOW1 || g == G_WINDOW2) {
        if (op > 0)
            return false;
        // A window packet is complete after this single call; element_fields writes nothing for
        // these groups.
        target = TEXTURE_WINDOW_PACKET;
        o.li(A0, o.reg(S1));
        o.la(A1, g == G_WINDOW1 ? 0x8007BC08 : 0x8007BC10);
        return true;
    }
    if (g == G_PICTURE_MODE) {
        if (op == 0)
            return four_args(o, target, TEXTURE_PAGE, 0, 1, 0x2C0, 0x6D), true;
        if (op == 1)
            return draw_mode(o, target), true;
        return false;
    }
    // The initialiser comes first because the flag setters and the field writes that follow work
    // on a packet that is already set up.
    if (op == 0)
        return call1(o, target, init_of(g), 0, false), true;
    const uint32_t rest = op - 1;
    switch (g) {
    case G_BARS:
        return rest == 0 ? (call1(o, target, SET_SEMI_TRANSPARENT, 0, true), true) : false;
    case G_STRIP:
    case G_FADE:
    case G_SIDE_STRIPS:
        return rest == 0 ? (call1(o, target, SET_SEMI_TRANSPARENT, 1, true), true) : false;
    case G_CAPTION1:
        return rest == 0 ? (letter_glyph(o, target, GLYPH_8X16, 2, el.k), true) : false;
    case G_CAPTION2:
        return rest == 0 ? (letter_glyph(o, target, GLYPH_8X16, 3, el.k), true) : false;
    case G_NUMBER:
        // Only the second of the two digits gets a glyph here, that of 0. The first one receives
        // its position, colour and CLUT but no texture position.
        return rest == 0 && el.k == 1 ? (call1(o, target, DIGIT_GLYPH, 0, true), true) : false;
    case G_BACKGROUND:
        if (rest == 0)
            return call1(o, target, SET_SEMI_TRANSPARENT, 0, true), true;
        // The order of these calls is fixed by element_fields, which reads the texture page from
        // result 2 and the CLUT from result 3.
        if (rest == 1)
            return four_args(o, target, TEXTURE_PAGE, 0, 3, 0x340, 0), true;
        if (rest == 2) {
            target = FIND_KEY;
            o.li(A0, 0x7F), o.li(A1, 2);
            return true;
        }
        return false;
    case G_PICTURE:
        if (rest == 0) {
            target = FIND_KEY;
            o.li(A0, 0x7A), o.li(A1, 2);
            return true;
        }
        return false;
    case G_SIDE_LABELS:
        if (rest > 0)
            return false;
        // DIGIT_GLYPH is handed the packet itself, while the letter routine only fills the two
        // frame bytes. That is why element_fields calls glyph() for the letter of a label and not
        // for its digit.
        if (el.k == 0)
            return fixed_glyph(o, target, 0x50), true;
        return call1(o, target, DIGIT_GLYPH, el.side + 1, true), true;
    case G_R1_LABEL:
    case G_R2_LABEL:
        if (rest > 0)
            return false;
        // The digit comes first in this label and the letter second, the reverse of G_SIDE_LABELS;
        // the test for glyph() in element_fields is reversed to match.
        if (el.k == 0)
            return call1(o, target, DIGIT_GLYPH, g == G_R1_LABEL ? 1 : 2, true), true;
        return fixed_glyph(o, target, 0x50), true;
    case G_R4_LABEL_L:
    case G_R4_LABEL_R:
        if (rest > 0)
            return false;
        if (el.k == 0)
            return fixed_glyph(o, target, g == G_R4_LABEL_L ? 0x4C : 0x52), true;
        return call1(o, target, DIGIT_GLYPH, 2, true), true;
    case G_R1_DIGIT:
    case G_R2_DIGIT:
        if (rest > 0)
            return false;
        target = DIGIT_GLYPH;
        o.li(A0, o.reg(S1));
        o.li(T1, hi_part(g == G_R1_DIGIT ? LEVEL0 : LEVEL1));
        o.lhu(A1, T1, int16_t((g == G_R1_DIGIT ? LEVEL0 : LEVEL1) - hi_part(g == G_R1_DIGIT ? LEVEL0 : LEVEL1)));
        // The stored level counts from 0 and is shown from 1, so a level of 2 gives the digit 3.
        // The sum is then cut to 16 bits and sign-extended, which takes two shifts: one charged by
        // li, one by the extra step.
        o.li(A1, o.reg(A1) + 1);
        o.li(A1, uint32_t(int32_t(int16_t(o.reg(A1)))));   // sll 16
        o.steps(1);                                          // sra 16
        return true;
    default:
        if (const TextRow* row = text_row(g))
            return rest == 0 ? (letter_glyph(o, target, GLYPH_8X8, row->text, el.k), true) : false;
        return false;
    }
}

// Writes the fixed fields of element e of group g (packet in s1).
void element_fields(Out& o, uint32_t g, uint32_t e)
{
    // Runs after the last call of the element, so the result words and glyph bytes still belong to
    // it.
    const Element el = element_of(g, e);
    const int32_t k8 = int32_t(8 * el.k), s160 = int32_t(160 * el.side), s240 = int32_t(240 * el.side);
    switch (g) {
    case G_HEADER: {
        const uint32_t j = e % 14;
        // Stores the start of the packet area in the first group word. The name lists and, through
        // them, every later group address are derived from it, so the header must be built first.
        // The second copy stores the same value again.
        if (j == 0) {
            o.la(T1, PRIM_AREA);
            o.sw(T1, GP, gp_of(WORDS_BASE));
        }
        if (j < 2)
            return;
        o.sprite(((j - 2) & 1 ? 176 : 96) + k8, 26, S6, true);
        o.glyph();
        return;
    }
    case G_BARS:
        o.rgb(4, 0, 0x80, 0);
        o.quad(8, 4, {42 + s160, 49, 118 + s160, 49, 42 + s160, 59, 118 + s160, 59});
        return;
    case G_CAPTION1: o.sprite(32 + k8, 206, S6, true), o.glyph(); return;
    case G_CHOSEN: o.sprite(64 + k8, 210, S5, false); return;
    case G_CAPTION2: o.sprite(160 + k8, 206, S6, true), o.glyph(); return;
    case G_NUMBER:
    case G_FIELD: o.sprite(208 + k8, 210, S5, false); return;
    case G_BACKGROUND:
        o.rgb(4, 0x1E, 0x1E, 0x1E);
        o.quad(8, 8, {0, 0, 320, 0, 0, 240, 320, 240});
        o.byte(0xC, 0), o.byte(0xD, 0), o.byte(0x14, 168), o.byte(0x15, 0);
        o.byte(0x1C, 0), o.byte(0x1D, 160), o.byte(0x24, 168), o.byte(0x25, 160);
        // Result 2 is the texture page and result 3 the CLUT; they go into the texture words of
        // the second and the first vertex.
        o.result_half(0x16, 2);
        o.result_half(0xE, 3);
        return;
    case G_TOP_LINE: o.rgb(4, 0xFF, 0, 0), o.xy(8, 88, 43), o.xy(0xC, 232, 43); return;
    case G_STRIP:
        o.quad(8, 8, {16, 205, 304, 205, 16, 223, 304, 223});
        o.rgb(4, 0xFF, 0, 0xFF), o.rgb(0xC, 0, 0, 0), o.rgb(0x14, 0, 0, 0), o.rgb(0x1C, 0xFF, 0, 0xFF);
        return;
    case G_PICTURE:
        o.rgb(4, 0x3F, 0x3F, 0x3F);
        o.xy(8, 136, 100), o.half(0x10, 48), o.half(0x12, 40);
        o.byte(0xC, 0), o.byte(0xD, 109);
        // Result 1 is the FIND_KEY call, the only one after the initialiser.
        o.result_half(0xE, 1);
        return;
    case G_FADE: o.rgb(4, 0, 0, 0), o.quad(8, 4, {0, 0, 320, 0, 0, 240, 320, 240}); return;
    case G_SIDE_STRIPS:
        o.quad(8, 8, {16 + s240, 33, 64 + s240, 33, 16 + s240, 45, 64 + s240, 45});
        o.rgb(4, 0, 0, 0xFF), o.rgb(0xC, 0, 0, 0), o.rgb(0x14, 0, 0, 0), o.rgb(0x1C, 0, 0, 0xFF);
        return;
    case G_SIDE_LABELS:
        o.sprite(16 + s240 + k8, 35, S5, false);
        if (el.k == 0)
            o.glyph();
        return;
    case G_SIDE_FIELDS: o.sprite(40 + s240 + k8, 35, S5, false); return;
    case G_R1_LABEL:
    case G_R2_LABEL:
        o.sprite(80 + k8, g == G_R1_LABEL ? 48 : 72, S5, false);
        if (el.k == 1)
            o.glyph();
        return;
    case G_R1_DIGIT:
    case G_R2_DIGIT: o.sprite(232, g == G_R1_DIGIT ? 48 : 72, S5, false); return;
    case G_ROW_CURSOR:
    case G_OPTION_CURSOR: {
        const bool row = g == G_ROW_CURSOR;
        o.rgb(4, 0, 0xFF, row ? 0 : 0xFF);
        if (row)
            o.lw(T2, GP, gp_of(PANEL_ROW));
        else
            o.lh(T2, GP, gp_of(TWO_WAY_OPTION));
        // The tables hold halfwords, so the index is doubled.
        o.li(T2, o.reg(T2) << 1);
        o.la(T1, row ? 0x8007BC24 : 0x8007BC3C);
        o.li(T1, o.reg(T1) + o.reg(T2));
        o.lhu(T0, T1, 0), o.sh(T0, S1, 8);                              // x
        if (row) {
            // The row table is three runs of four halfwords: x at 0, y at 8, width at 0x10. The
            // row must therefore lie in 0 to 3; build_selection_screen sets it to 0 before the
            // groups are built.
            o.lhu(T0, T1, 8), o.li(T0, o.reg(T0) - 2), o.sh(T0, S1, 0xA); // y = table - 2
            o.lhu(T0, T1, 0x10), o.sh(T0, S1, 0xC);                      // width
            o.half(0xE, 12);
        } else {
            o.half(0xA, 119);
            // The option table has two x values followed by two widths, 4 bytes further on. Only
            // options 0 and 1 fit; a value of 2 would read a width as x.
            o.lhu(T0, T1, 4), o.sh(T0, S1, 0xC);
            o.half(0xE, 10);
        }
        return;
    }
    case G_R4_LABEL_L:
    case G_R4_LABEL_R:
        o.sprite((g == G_R4_LABEL_L ? 112 : 168) + k8, 152, S5, false);
        if (el.k == 0)
            o.glyph();
        return;
    case G_PANEL_LINE: o.rgb(4, 0, 0, 0xFF), o.xy(8, 72, 161), o.xy(0xC, 248, 161); return;
    default:
        // The window and drawing-mode groups also arrive here. They have no text row, so nothing
        // is written for them.
        if (const TextRow* r = text_row(g))
            o.sprite(r->x0 + k8, r->y, S5, false), o.glyph();
        return;
    }
}

// Block bodies whose charges depend on the element: run once dry for the count, then live.
uint32_t call_block(Out& o)
{
    uint32_t target = 0;
    // Both outcomes cost two instructions, but the arguments set by element_call vary, which is
    // why the block needs a counted charge.
    if (!element_call(o, o.reg(S2), o.reg(S3), o.reg(S4), target))
        o.steps(2); // branch to the fields; nop
    else
        o.steps(2); // jal; nop
    return target;
}
uint32_t count_call_block(CPUState* ctx)
{
    // Walks the same code as the live run and returns only the count, so the two cannot drift
    // apart when a call or an argument is added.
    Out o{ctx, true};
    call_block(o);
    return o.n;
}
void fields_block(Out& o)
{
    element_fields(o, o.reg(S2), o.reg(S3));
    // Moves on to the next element here, after the fields, because element_fields still needs the
    // old value in s3.
    o.li(S3, o.reg(S3) + 1);
    o.steps(2); // b; nop
}
uint32_t count_fields_block(CPUState* ctx)
{
    Out o{ctx, true};
    fields_block(o);
    return o.n;
}

constexpr uint32_t text_copy_charges()
{
    // Two instructions per address and a load and a store per byte. With 75 bytes in 14 texts that
    // is 28 + 150, plus 4 for the call at the end: 182.
    uint32_t n = 0;
    for (const Text& t : FIXED_TEXTS)
        n += 2 + 2 * t.bytes;
    return n + 2 + 2; // the two CLUT look-up arguments; jal; nop
}

} // namespace

// Builds every packet of the side-selection screen for the game-state record a0.
// s0 = record, s1 = packet, s2 = group, s3 = element (name letter k in the lists), s4 = call
// (name index i), s5/s6 = 8x8/8x16 font CLUTs, s7 = group start (letter count c), fp = list pair.
//@psx routine game_sound::build_selection_screen 0x8004C9AC:0x230C
//@psx game 0x8004C9AC game_sound::build_selection_screen
//@psx game-resume 0x8004C9E8 game_sound::build_selection_screen
//@psx game-resume 0x8004CD10 game_sound::build_selection_screen
//@psx game-resume 0x8004CD20 game_sound::build_selection_screen
//@psx game-resume 0x8004CD40 game_sound::build_selection_screen
//@psx game-resume 0x8004CD80 game_sound::build_selection_screen
//@psx game-resume 0x8004CDC0 game_sound::build_selection_screen
//@psx game-resume 0x8004CE00 game_sound::build_selection_screen
//@psx game-resume 0x8004CE40 game_sound::build_selection_screen
//@psx game-resume 0x8004D000 game_sound::build_selection_screen
//@psx game-resume 0x8004D010 game_sound::build_selection_screen
//@psx game-resume 0x8004D020 game_sound::build_selection_screen
//@psx game-resume 0x8004D040 game_sound::build_selection_screen
//@psx game-resume 0x8004D060 game_sound::build_selection_screen
//@psx game-resume 0x8004D0A0 game_sound::build_selection_screen
//@psx game-resume 0x8004D0C0 game_sound::build_selection_screen
//@psx game-resume 0x8004D100 game_sound::build_selection_screen
//@psx game-resume 0x8004D110 game_sound::build_selection_screen
//@psx game-resume 0x8004D120 game_sound::build_selection_screen
//@psx game-resume 0x8004D140 game_sound::build_selection_screen
//@psx game-resume 0x8004D180 game_sound::build_selection_screen
//@psx game-resume 0x8004D1A0 game_sound::build_selection_screen
//@psx game-resume 0x8004D1C0 game_sound::build_selection_screen
//@psx game-resume 0x8004EC80 game_sound::build_selection_screen
void build_selection_screen(CPUState* ctx)
{
    // The routine is left at each call and entered again at the resume address given with it.
    // Whatever must outlive a call is therefore kept in the saved registers or the frame, not in
    // C++ locals.
    PSX_ROUTINE(ctx, BUILD_SELECTION_SCREEN)
    PSX_BLOCK(ctx, 0x8004C9AC, 13) {
        open_frame(ctx, BUILD_FRAME);
        SOUND_TRY(sw_at(ctx, A0, SP, BUILD_FRAME)); // home slot of a0
        SOUND_TRY(sw_at(ctx, RA, SP, SAVE_RA));
        SOUND_TRY(sw_at(ctx, FP, SP, SAVE_FP));
        for (int16_t i = 0; i < 8; ++i)
            SOUND_TRY(sw_at(ctx, S0 + i, SP, int16_t(SAVE_S0 + 4 * i)));
        // a0 does not survive the calls, so the record address moves to s0, where the name lists
        // read the name count from it.
        li(ctx, S0, reg(ctx, A0));
        PSX_GOTO(ctx, 0x8004C9E8);
    }
    PSX_RESUME(0x8004C9E8)
    PSX_BLOCK(ctx, 0x8004C9E8, text_copy_charges()) {
        int16_t slot = TEXTS;
        for (const Text& t : FIXED_TEXTS) {
            la(ctx, T1, t.address);
            for (uint32_t b = 0; b < t.bytes; ++b) {
                lbu_at(ctx, T0, T1, int16_t(b));
                sb_at(ctx, T0, SP, int16_t(slot + b));
            }
            slot = int16_t(slot + TEXT_SLOT);
        }
        li(ctx, A0, 0x6E);
        li(ctx, A1, 2);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FIND_KEY, 0x8004CD10);
    }
    PSX_RESUME(0x8004CD10)
    PSX_BLOCK(ctx, 0x8004CD10, 5) {
        // Stays in s5 for the rest of the routine as the CLUT of the 8x8 sprites; s6 gets the one
        // for the 8x16 letters from the next look-up.
        li(ctx, S5, reg(ctx, V0));
        li(ctx, A0, 0x6F);
        li(ctx, A1, 2);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FIND_KEY, 0x8004CD20);
    }
    PSX_RESUME(0x8004CD20)
    PSX_BLOCK(ctx, 0x8004CD20, 5) {
        li(ctx, S6, reg(ctx, V0));
        // Has to happen before G_ROW_CURSOR is built, since its position is looked up with this
        // row.
        SOUND_TRY(sw_at(ctx, ZERO, GP, gp_of(PANEL_ROW)));
        li(ctx, S2, G_HEADER);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004CD40);
    }

    // ---- element engine: group head ----
    PSX_RESUME(0x8004CD40)
    PSX_BLOCK(ctx, 0x8004CD40, (reg(ctx, S2) == G_FADE ? 2 : 0) + (GROUPS[reg(ctx, S2)].prev_word ? 3 : 0) + 4) {
        // s2 is a valid index here because the element head leaves for the return block as soon as
        // it reaches G_COUNT.
        const Group& grp = GROUPS[reg(ctx, S2)];
        if (reg(ctx, S2) == G_FADE) {
            sb_at(ctx, ZERO, GP, gp_of(FADE_LEVEL));
            sb_at(ctx, ZERO, GP, gp_of(FADE_LEVEL + 1));
        }
        // Computes and stores this group's start from the previous one. G_BARS skips it, as its
        // word was written at the end of the name lists, and so does the header, which has no
        // word.
        if (grp.prev_word) {
            SOUND_TRY(lw_at(ctx, T0, GP, gp_of(grp.prev_word)));
            li(ctx, T0, reg(ctx, T0) + grp.prev_bytes);
            SOUND_TRY(sw_at(ctx, T0, GP, gp_of(grp.word)));
        }
        if (grp.word)
            SOUND_TRY(lw_at(ctx, S7, GP, gp_of(grp.word)));
        else
            li(ctx, S7, 0);
        li(ctx, S3, 0);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004CD80);
    }
    // ---- element head: the packet, or the next group ----
    PSX_RESUME(0x8004CD80)
    PSX_BLOCK(ctx, 0x8004CD80, 7) {
        const uint32_t g = reg(ctx, S2), e = reg(ctx, S3);
        const bool more = e < GROUPS[g].count;
        // Also covers a finished group: s3 equal to count gives 0 and the code below moves on.
        li(ctx, V0, more ? 1 : 0); // sltu
        if (more) {
            const Element el = element_of(g, e);
            // Recomputed from the group start for each element, so the order of visiting does not
            // matter and no running pointer is kept.
            li(ctx, S1, g == G_HEADER ? header_packet(e) : reg(ctx, S7) + el.index * GROUPS[g].bytes);
            li(ctx, S4, 0);
            steps(ctx, 4); // index x bytes; bnez; nop
            PSX_GOTO(ctx, 0x8004CDC0);
        }
        li(ctx, S2, g + 1);
        // Besides clearing the call number, this gives the name-length loop its starting index
        // when the header is done.
        li(ctx, S4, 0);
        steps(ctx, 4); // bnez; nop; b; nop
        // The name lists are built between the header and the other groups: they need the base
        // word written by the header, and G_BARS needs the place where they end.
        if (g == G_HEADER)
            PSX_GOTO(ctx, 0x8004D000);
        if (g + 1 == G_COUNT)
            PSX_GOTO(ctx, 0x8004EC80);
        PSX_GOTO(ctx, 0x8004CD40);
    }
    // ---- call op of the element, or its fields ----
    PSX_RESUME(0x8004CDC0)
    PSX_BLOCK(ctx, 0x8004CDC0, count_call_block(ctx)) {
        Out o{ctx, false};
        const uint32_t target = call_block(o);
        if (!o.ok)
            PSX_LEAVE();
        // Zero means the call list is finished, so the fields come next. Otherwise every call of
        // every element returns to the same address, 0x8004CE00.
        if (target == 0)
            PSX_GOTO(ctx, 0x8004CE40);
        PSX_CALL(ctx, target, 0x8004CE00);
    }
    PSX_RESUME(0x8004CE00)
    PSX_BLOCK(ctx, 0x8004CE00, 7) {
        li(ctx, T0, reg(ctx, S4) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        // Stores v0 at RESULTS + 4 x op, even when nobody reads it, so that the numbering used by
        // draw_mode and result_half holds.
        SOUND_TRY(sw_at(ctx, V0, T0, RESULTS));
        li(ctx, S4, reg(ctx, S4) + 1);
        steps(ctx, 3); // b; nop; (loop test)
        PSX_GOTO(ctx, 0x8004CDC0);
    }
    PSX_RESUME(0x8004CE40)
    PSX_BLOCK(ctx, 0x8004CE40, count_fields_block(ctx)) {
        Out o{ctx, false};
        fields_block(o);
        if (!o.ok)
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8004CD80);
    }

    // ---- name lengths: s4 = i ----
    PSX_RESUME(0x8004D000)
    PSX_BLOCK(ctx, 0x8004D000, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_NAME, 0x8004D010);
    }
    PSX_RESUME(0x8004D010)
    PSX_BLOCK(ctx, 0x8004D010, 3) {
        li(ctx, A0, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STRING_LENGTH, 0x8004D020);
    }
    PSX_RESUME(0x8004D020)
    PSX_BLOCK(ctx, 0x8004D020, 9) {
        la(ctx, T0, NAME_LENGTHS);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S4));
        // Keeps the length as one byte per name, so the lists can centre and lay out the names
        // without measuring them again.
        sb_at(ctx, V0, T0, 0);
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, A0, reg(ctx, S4));
        li(ctx, V0, reg(ctx, S4) < NAME_COUNT ? 1 : 0);
        // Sets up the first list, side 0 and buffer 0, for the loop that follows.
        li(ctx, FP, 0);
        steps(ctx, 1); // bnez
        if (reg(ctx, V0) != 0)
            PSX_GOTO(ctx, 0x8004D000);
        PSX_GOTO(ctx, 0x8004D040);
    }

    // ---- name lists: fp = 2 x side + buf, s4 = i, s3 = k, s7 = c ----
    PSX_RESUME(0x8004D040)
    PSX_BLOCK(ctx, 0x8004D040, 4) {
        // The letter count restarts for each list, because a list has its own fixed block of 69
        // slots.
        li(ctx, S7, 0);
        li(ctx, S4, 0);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004D060);
    }
    PSX_RESUME(0x8004D060)
    PSX_BLOCK(ctx, 0x8004D060, 21) {
        SOUND_TRY(lh_at(ctx, V1, S0, REC_COUNT));
        const int32_t n = int32_t(reg(ctx, V1));
        // Fewer names start lower on the screen: 50 for 13 or more, 60 for 12, 70 below that.
        // Lines are 12 apart, so with 12 names the third one is at 60 + 24 = 84. All thirteen
        // names are built whatever the count says.
        const uint32_t base = n >= 13 ? 50 : n == 12 ? 60 : 70;
        steps(ctx, 4); // slti; beqz; li; branch
        li(ctx, V0, base + 12 * reg(ctx, S4));
        SOUND_TRY(sw_at(ctx, V0, SP, NAME_Y));
        la(ctx, T0, NAME_LENGTHS);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S4));
        lbu_at(ctx, V0, T0, 0);
        SOUND_TRY(sw_at(ctx, V0, SP, NAME_LENGTH));
        li(ctx, V0, reg(ctx, V0) << 3);
        // Centres the name in a half screen of 160 pixels at 8 pixels per letter. A length of 7
        // gives (160 - 56) / 2 = 52, or 212 on the second side. The shift is arithmetic, so a name
        // longer than 20 letters gets a negative offset rather than a huge one.
        li(ctx, V0, 160 - reg(ctx, V0));
        li(ctx, V0, uint32_t(int32_t(reg(ctx, V0)) >> 1));
        li(ctx, T1, (reg(ctx, FP) >> 1) * 160);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
        SOUND_TRY(sw_at(ctx, V0, SP, NAME_X0));
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1); // jal
        li(ctx, S3, 0);
        PSX_CALL(ctx, GET_NAME, 0x8004D0A0);
    }
    PSX_RESUME(0x8004D0A0)
    PSX_BLOCK(ctx, 0x8004D0A0, 3) {
        // Kept in the frame because several calls are made for each letter and v0 is lost in the
        // first of them.
        SOUND_TRY(sw_at(ctx, V0, SP, NAME_ADDRESS));
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004D0C0);
    }
    PSX_RESUME(0x8004D0C0)
    PSX_BLOCK(ctx, 0x8004D0C0, 4) {
        SOUND_TRY(lw_at(ctx, V0, SP, NAME_LENGTH));
        // Tested before the first letter, so an empty name makes no packets and takes no slots.
        li(ctx, V0, int32_t(reg(ctx, S3)) < int32_t(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2); // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004D180, 0x8004D0E0);
    }
    PSX_RESUME(0x8004D0E0)
    PSX_BLOCK(ctx, 0x8004D0E0, 8) {
        // p := list start + 16 x (138 side + 69 buf + c + k)
        SOUND_TRY(lw_at(ctx, T0, GP, gp_of(WORDS_BASE)));
        const uint32_t fp = reg(ctx, FP);
        // Example: side 1, buffer 0, 10 letters already placed and k 3 give slot 138 + 13 = 151,
        // which is 0x970 bytes from the start of the area.
        li(ctx, V0, 138 * (fp >> 1) + LIST_SLOTS * (fp & 1));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S7));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S3));
        li(ctx, V0, reg(ctx, V0) << 4);
        li(ctx, S1, reg(ctx, T0) + reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_SPRITE_8, 0x8004D100);
    }
    PSX_RESUME(0x8004D100)
    PSX_BLOCK(ctx, 0x8004D100, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8004D110);
    }
    PSX_RESUME(0x8004D110)
    PSX_BLOCK(ctx, 0x8004D110, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004D120);
    }
    PSX_RESUME(0x8004D120)
    PSX_BLOCK(ctx, 0x8004D120, 7) {
        SOUND_TRY(lw_at(ctx, T0, SP, NAME_ADDRESS));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S3));
        lbu_at(ctx, A0, T0, 0);
        li(ctx, A1, reg(ctx, SP) + GLYPH_U);
        li(ctx, A2, reg(ctx, SP) + GLYPH_V);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GLYPH_8X8, 0x8004D140);
    }
    PSX_RESUME(0x8004D140)
    PSX_BLOCK(ctx, 0x8004D140, 26) {
        li(ctx, T0, 0x7F);
        sb_at(ctx, T0, S1, 4);
        sb_at(ctx, T0, S1, 5);
        sb_at(ctx, T0, S1, 6);
        SOUND_TRY(lw_at(ctx, T0, SP, NAME_X0));
        li(ctx, T1, reg(ctx, S3) << 3);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        SOUND_TRY(sh_at(ctx, T0, S1, 8));
        SOUND_TRY(lw_at(ctx, T0, SP, NAME_Y));
        SOUND_TRY(sh_at(ctx, T0, S1, 0xA));
        SOUND_TRY(sh_at(ctx, S5, S1, 0xE));
        lbu_at(ctx, T0, SP, GLYPH_U);
        sb_at(ctx, T0, S1, 0xC);
        lbu_at(ctx, T0, SP, GLYPH_V);
        sb_at(ctx, T0, S1, 0xD);
        li(ctx, S3, reg(ctx, S3) + 1);
        steps(ctx, 10); // loop test and branch, spare moves
        PSX_GOTO(ctx, 0x8004D0C0);
    }
    PSX_RESUME(0x8004D180)
    PSX_BLOCK(ctx, 0x8004D180, 6) {
        SOUND_TRY(lw_at(ctx, V0, SP, NAME_LENGTH));
        // Adds the whole name at once; inside a name the slot comes from c + k, so c must not
        // change before its last letter.
        li(ctx, S7, reg(ctx, S7) + reg(ctx, V0));
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, reg(ctx, S4) < NAME_COUNT ? 1 : 0);
        steps(ctx, 2); // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004D060, 0x8004D1A0);
    }
    PSX_RESUME(0x8004D1A0)
    PSX_BLOCK(ctx, 0x8004D1A0, 4) {
        // Runs through 0 to 3: both copies of the first side, then both copies of the second.
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, V0, reg(ctx, FP) < 4 ? 1 : 0);
        steps(ctx, 2); // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004D040, 0x8004D1C0);
    }
    PSX_RESUME(0x8004D1C0)
    PSX_BLOCK(ctx, 0x8004D1C0, 9) {
        // The cursor bars follow the last letter of the last list copy.
        SOUND_TRY(lw_at(ctx, T0, GP, gp_of(WORDS_BASE)));
        // s7 still holds the letter count of the fourth list. With a full list of 69 letters the
        // next group starts 276 x 16 = 0x1140 bytes into the area; with shorter names it moves
        // down and the later groups follow.
        li(ctx, V0, reg(ctx, S7) << 4);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        li(ctx, T0, reg(ctx, T0) + NAME_LISTS_BYTES);
        // This is the word of G_BARS, the one group after the lists whose start is not derived
        // from a predecessor.
        SOUND_TRY(sw_at(ctx, T0, GP, gp_of(0x8007BFEC)));
        li(ctx, S2, G_BARS);
        steps(ctx, 3); // b; nop; (spare)
        PSX_GOTO(ctx, 0x8004CD40);
    }

    // ---- return ----
    PSX_RESUME(0x8004EC80)
    PSX_BLOCK(ctx, 0x8004EC80, 12) {
        // Everything is reloaded before the frame is closed, as the offsets count from the lowered
        // stack pointer. v0 is not set, so the routine has no return value.
        SOUND_TRY(lw_at(ctx, RA, SP, SAVE_RA));
        SOUND_TRY(lw_at(ctx, FP, SP, SAVE_FP));
        for (int16_t i = 0; i < 8; ++i)
            SOUND_TRY(lw_at(ctx, S0 + i, SP, int16_t(SAVE_S0 + 4 * i)));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
