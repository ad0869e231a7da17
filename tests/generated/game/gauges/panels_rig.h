// Shared set-up of the match-end panel tests: the rectangle pool as its initialiser leaves it,
// the keyed records 0x6E and 0x7D, the panel words, and a walker of ordering-table entry 31.
#pragma once

#include "gauges_rig.h"

#include <ostream>

namespace panels_rig {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF;
constexpr uint32_t CLUT_LETTERS = 0x7A00, CLUT_SHADOWS = 0x7A40;
constexpr uint32_t MATCH_BYTE = 0x80091FD9;
constexpr uint32_t POOL = 0x80093E98, POOL_END = 0x80094780;

// A textured rectangle's placement and glyph.
struct Rect {
    int32_t x, y;
    uint32_t u, v, clut, w, h;
    bool operator==(const Rect&) const = default;
};

inline uint32_t entry31(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 31; }

class PanelTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        stub(KEYED_VALUE, {[](CPUState& c) {
                               c.gpr[psx::V0] = c.gpr[psx::A0] == 0x6E ? CLUT_LETTERS
                                                : c.gpr[psx::A0] == 0x7D ? CLUT_SHADOWS
                                                                         : 0xDEAD;
                           },
                           {},
                           {},
                           false});
        stub_initialiser(INIT_POLY_G4, 8, 0x38);
        stub(SET_MATCH_BYTE, {[](CPUState& c) { poke_byte(MATCH_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
        init_pool();
        poke_byte(MATCH_BYTE, 0x55);
        poke_byte(PANEL_LATCH, 1);
        poke_byte(PANEL_STATE, 9);
        poke_half(PANEL_COUNTER, 0x1234);
        poke(BUFFER_INDEX, 0);
        poke(entry31(0), END);
        poke(entry31(1), END);
    }

    // The pool as its initialiser leaves it: length 4, command 0x64 with the raw-texture bit.
    static void init_pool()
    {
        for (uint32_t p = POOL; p < POOL_END; p += 20) {
            poke(p, 0x04FFFFFF);
            poke(p + 4, 0x65313131);
            for (uint32_t o = 8; o < 20; o += 4)
                poke(p + o, 0x3C3C3C3C);
        }
    }

    // One step call with buffer b current and its entry 31 emptied first: the result.
    uint32_t step(uint32_t entry, uint32_t b)
    {
        poke(BUFFER_INDEX, b);
        poke(entry31(b), END);
        calls.clear();
        return run(entry);
    }

    // The chain of entry 31 of buffer b in the GPU's order.
    static std::vector<uint32_t> chain(uint32_t b)
    {
        std::vector<uint32_t> order;
        for (uint32_t a = peek(entry31(b)) & 0xFFFFFF; a != END && order.size() < 100;
             a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }

    static Rect rect(uint32_t p)
    {
        return {shalf(p + 8),       shalf(p + 0xA),      peek_byte(p + 0xC), peek_byte(p + 0xD),
                peek_half(p + 0xE), peek_half(p + 0x10), peek_half(p + 0x12)};
    }
    static uint32_t command(uint32_t p) { return peek_byte(p + 7); }
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << "," << r.y << " u" << r.u << " v" << r.v << " clut" << std::hex << r.clut << std::dec
              << " " << r.w << "x" << r.h << ")";
}

} // namespace panels_rig
