// Shared by the text tests: the link and fixed-point neighbours as their descriptions give
// them, and a walk of an ordering-table entry.
#pragma once

#include "generated/game/records/texts.h"

#include "routine_fixture.h"

#include <vector>

namespace text_rig {

using namespace routine_test;
using namespace game_records;

constexpr uint32_t END = 0x00FFFFFF;

// A glyph's x, y, u and v.
struct Glyph {
    int16_t x, y;
    uint8_t u, v;
    bool operator==(const Glyph&) const = default;
};

class TextTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // The primitive takes the entry's link; the entry points at the primitive.
        stub(LINK_PRIMITIVE, {[](CPUState& c) {
                 const uint32_t entry = c.gpr[psx::A0], prim = c.gpr[psx::A1];
                 poke(prim, (peek(prim) & 0xFF000000u) | (peek(entry) & 0xFFFFFF));
                 poke(entry, (peek(entry) & 0xFF000000u) | (prim & 0xFFFFFF));
             }, {}, {}, false});
        stub(FIXED_TO_INT, {[](CPUState& c) {
                 const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                 c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
             }, {}, {}, false});
        for (uint32_t b : {0u, 1u})
            poke(text_entry(b), END);
    }

    static void set_buffer(uint32_t b) { poke(GP + BUFFER_INDEX_GP, b); }

    // The primitives of an entry's chain, first reached first.
    static std::vector<uint32_t> chain(uint32_t entry)
    {
        std::vector<uint32_t> out;
        for (uint32_t link = peek(entry) & 0xFFFFFF; link != END && out.size() < 100; link = peek(0x80000000u | link) & 0xFFFFFF)
            out.push_back(0x80000000u | link);
        return out;
    }

    static Glyph glyph(uint32_t p)
    {
        return {static_cast<int16_t>(peek_half(p + 8)), static_cast<int16_t>(peek_half(p + 0xA)),
                static_cast<uint8_t>(peek_byte(p + 0xC)), static_cast<uint8_t>(peek_byte(p + 0xD))};
    }
};

} // namespace text_rig
