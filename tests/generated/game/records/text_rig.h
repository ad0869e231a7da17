// Shared by the text tests: the link and fixed-point neighbours as their descriptions give
// them, and a walk of an ordering-table entry.
#pragma once

#include "generated/game/records/texts.h"

#include "routine_fixture.h"

#include <vector>

namespace text_rig {

using namespace routine_test;
using namespace game_records;

// A link of 24 one bits marks the end of a primitive list.
constexpr uint32_t END = 0x00FFFFFF;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C, BUILD_DRAW_MODE = 0x80069F7C, CLUT_ID = 0x8006BD7C, INIT_RECT_8 = 0x8006BF3C,
                   INIT_RECT = 0x8006BF7C, INIT_FLAT_RECT = 0x8006BFBC, INIT_FLAT_QUAD = 0x8006BEBC, SMALL_GLYPH = 0x8003D0A4, SET_SEMI = 0x8006BDFC, SET_RAW = 0x8006BE2C;

// A glyph's x, y, u and v.
struct Glyph {
    int16_t x, y;
    uint8_t u, v;
    bool operator==(const Glyph&) const = default;
};

// Base for the text tests. The link and fixed-point stubs are in place for all of them, while the
// graphics stubs are installed by a separate call after SetUp.
class TextTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // The primitive takes the entry's link; the entry points at the primitive.
        stub(LINK_PRIMITIVE, {[](CPUState& c) {
                 const uint32_t entry = c.gpr[psx::A0], prim = c.gpr[psx::A1];
                 // The top byte holds the primitive's length and must survive linking. With an
                 // empty entry, a primitive at 0x80090E80 of length 4 becomes 0x04FFFFFF and the
                 // entry 0x00090E80. Linking at the front means the last primitive linked is drawn
                 // first.
                 poke(prim, (peek(prim) & 0xFF000000u) | (peek(entry) & 0xFFFFFF));
                 poke(entry, (peek(entry) & 0xFF000000u) | (prim & 0xFFFFFF));
             }, {}, {}, false});
        stub(FIXED_TO_INT, {[](CPUState& c) {
                 const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                 // Rounds towards zero: -300 gives -(300 >> 8) = -1, where a plain shift would
                 // give -2.
                 c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
             }, {}, {}, false});
        for (uint32_t b : {0u, 1u})
            poke(text_entry(b), END);
    }

    // The SDK graphics services as their descriptions give them.
    void stub_sdk_graphics()
    {
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                 const uint32_t a0 = c.gpr[psx::A0], a1 = c.gpr[psx::A1], a2 = c.gpr[psx::A2], a3 = c.gpr[psx::A3];
                 // For a0 = 0, a1 = 1, x = 128 and y = 256 this gives 0x20 | 2 | 0x10 = 0x32.
                 c.gpr[psx::V0] = ((a0 & 3) << 7) | ((a1 & 3) << 5) | ((a2 & 0x3FF) >> 6) | ((a3 & 0x100) >> 4) |
                                  ((a3 & 0x200) << 2);
             }, {}, {}, false});
        stub(BUILD_DRAW_MODE, {[](CPUState& c) {
                 const uint32_t p = c.gpr[psx::A0];
                 poke_byte(p + 3, 2);
                 // a2 sets bit 0x200 and a1 bit 0x400; the page in a3 is masked so that it cannot
                 // set either of them.
                 poke(p + 4, 0xE1000000u | (c.gpr[psx::A3] & 0x9FF) | (c.gpr[psx::A2] ? 0x200 : 0) |
                                 (c.gpr[psx::A1] ? 0x400 : 0));
                 poke(p + 8, 0);
             }, {}, {}, false});
        auto init = [](uint32_t length, uint32_t code) {
            // Only the length and code bytes are written, so position, size and texture fields
            // must come from the routine under test. The captures are by value because the stub
            // runs after init has returned.
            return Stub{[=](CPUState& c) {
                            poke_byte(c.gpr[psx::A0] + 3, length);
                            poke_byte(c.gpr[psx::A0] + 7, code);
                        }, {}, {}, false};
        };
        stub(INIT_RECT_8, init(3, 0x74));
        stub(INIT_RECT, init(4, 0x64));
        auto flag = [](uint32_t bit) {
            return Stub{[=](CPUState& c) {
                            const uint32_t a = c.gpr[psx::A0] + 7;
                            // Sets or clears one bit of the code byte and keeps the rest: 0x64
                            // with the raw bit becomes 0x65.
                            poke_byte(a, c.gpr[psx::A1] ? (peek_byte(a) | bit) : (peek_byte(a) & ~bit));
                        }, {}, {}, false};
        };
        stub(SET_SEMI, flag(2));
        stub(SET_RAW, flag(1));
        stub(CLUT_ID, {[](CPUState& c) {
                 // y goes above the low six bits, which hold x / 16: x = 160 and y = 511 give
                 // 0x7FCA.
                 c.gpr[psx::V0] = ((c.gpr[psx::A1] << 6) | ((static_cast<int32_t>(c.gpr[psx::A0]) >> 4) & 0x3F)) & 0xFFFF;
             }, {}, {}, false});
        stub(INIT_FLAT_RECT, init(3, 0x60));
        stub(INIT_FLAT_QUAD, init(5, 0x28));
        stub(SMALL_GLYPH, {[](CPUState& c) {
                 poke_byte(c.gpr[psx::A1], glyph_u(c.gpr[psx::A0]));
                 poke_byte(c.gpr[psx::A2], SMALL_FONT_V);
             }, {}, {}, false});
    }

    static void set_buffer(uint32_t b) { poke(GP + BUFFER_INDEX_GP, b); }

    // The primitives of an entry's chain, first reached first.
    static std::vector<uint32_t> chain(uint32_t entry)
    {
        std::vector<uint32_t> out;
        // Links keep 24 address bits, so the 0x80000000 base is put back before reading. The limit
        // of 100 stops the walk if a faulty list loops.
        for (uint32_t link = peek(entry) & 0xFFFFFF; link != END && out.size() < 100; link = peek(0x80000000u | link) & 0xFFFFFF)
            out.push_back(0x80000000u | link);
        return out;
    }

    static Glyph glyph(uint32_t p)
    {
        // Coordinates are signed halfwords at +8 and +0xA; the texture position is two bytes at
        // +0xC and +0xD.
        return {static_cast<int16_t>(peek_half(p + 8)), static_cast<int16_t>(peek_half(p + 0xA)),
                static_cast<uint8_t>(peek_byte(p + 0xC)), static_cast<uint8_t>(peek_byte(p + 0xD))};
    }
};

} // namespace text_rig
