// Shared by the HUD text tests: the SDK graphics, record look-up and match-state neighbours as
// their descriptions give them, stubbed by address, and a walk of an ordering-table entry.
#pragma once

#include "generated/game/hudtext/hudtext.h"
#include "routine_fixture.h"

#include <map>
#include <vector>

namespace hud_rig {

using namespace routine_test;
using namespace game_hudtext;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8, FRAME_COUNTER = 0x8007B9F4;
// The links hold 24 address bits, so an empty entry or the last packet of a chain is marked by all
// ones in those bits.
constexpr uint32_t END = 0x00FFFFFF;

constexpr uint32_t KEYED_TABLE = 0x80091070;

// Entry n of buffer b's ordering table.
constexpr uint32_t ot_entry(uint32_t b, uint32_t n) { return 0x800810C0 + 0x3DE8 * b + 0x70 + 4 * n; }

class HudTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // The new packet takes over the entry's old link and the entry then points at the packet,
        // so the packet linked last is met first by the GPU. The masks keep the top byte of both
        // words, because a packet's length is stored there.
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], p = c.gpr[psx::A1];
                               poke(p, (peek(p) & 0xFF000000u) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000u) | (p & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
        // Entries 0 to 31 of both buffers start as empty chains. Without this, chain() would
        // follow whatever the words held.
        for (uint32_t b : {0u, 1u})
            for (uint32_t n = 0; n < 32; ++n)
                poke(ot_entry(b, n), END);
        stub_sdk_graphics();
        // The map is read at call time, so a test may change cluts before it runs a routine. A key
        // that is not in the map gives 0xDEAD, which makes a wrong key visible in the packet's
        // CLUT field.
        stub(KEYED_LOOKUP, {[this](CPUState& c) {
                                const auto it = cluts.find(c.gpr[psx::A0]);
                                c.gpr[psx::V0] = it == cluts.end() ? 0xDEAD : it->second;
                            },
                            {},
                            {},
                            false});
    }

    // The SDK graphics services as their descriptions give them.
    void stub_sdk_graphics()
    {
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                const uint32_t a0 = c.gpr[psx::A0], a1 = c.gpr[psx::A1], a2 = c.gpr[psx::A2],
                                               a3 = c.gpr[psx::A3];
                                // For example, mode 0, blend 0, x 192 and y 256 give 192 >> 6 = 3
                                // and 0x100 >> 4 = 0x10, so the page is 0x13.
                                c.gpr[psx::V0] = ((a0 & 3) << 7) | ((a1 & 3) << 5) | ((a2 & 0x3FF) >> 6) |
                                                 ((a3 & 0x100) >> 4) | ((a3 & 0x200) << 2);
                            },
                            {},
                            {},
                            false});
        stub(INIT_DRAW_MODE, {[](CPUState& c) {
                                  const uint32_t p = c.gpr[psx::A0];
                                  poke_byte(p + 3, 2);
                                  poke(p + 4, 0xE1000000u | (c.gpr[psx::A3] & 0x9FF) | (c.gpr[psx::A2] ? 0x200 : 0) |
                                                  (c.gpr[psx::A1] ? 0x400 : 0));
                                  // The fifth argument is passed on the stack, after the 16 bytes
                                  // the calling convention reserves for the four register
                                  // arguments. A non-null rectangle yields just the bare 0xE2
                                  // command, without its fields.
                                  const uint32_t rect = peek(c.gpr[psx::SP] + 0x10);
                                  poke(p + 8, rect == 0 ? 0 : 0xE2000000u);
                              },
                              {},
                              {},
                              false});
        // Writes just the length byte and the command byte, so the three colour bytes at 4 to 6
        // keep what they held. The length counts the words after the first one: a length of 4
        // means a packet of 20 bytes, and 12 means 52 bytes.
        auto init = [](uint32_t length, uint32_t code) {
            return Stub{[=](CPUState& c) {
                            poke_byte(c.gpr[psx::A0] + 3, length);
                            poke_byte(c.gpr[psx::A0] + 7, code);
                        },
                        {},
                        {},
                        false};
        };
        stub(INIT_SPRITE_8, init(3, 0x74));
        stub(INIT_SPRITE, init(4, 0x64));
        stub(INIT_FLAT_QUAD, init(5, 0x28));
        stub(INIT_FLAT_TRIANGLE, init(4, 0x20));
        stub(INIT_TEXTURED_QUAD, init(9, 0x2C));
        stub(INIT_GOURAUD_QUAD, init(8, 0x38));
        stub(INIT_GOURAUD_TEXTURED_QUAD, init(12, 0x3C));
        stub(INIT_GOURAUD_LINE, init(4, 0x50));
        // Changes one bit of the command byte, so it has to run after the initialiser, which
        // overwrites that byte. Setting bit 1 on a sprite turns 0x64 into 0x65.
        auto flag = [](uint32_t bit) {
            return Stub{[=](CPUState& c) {
                            const uint32_t a = c.gpr[psx::A0] + 7;
                            poke_byte(a, c.gpr[psx::A1] ? (peek_byte(a) | bit) : (peek_byte(a) & ~bit));
                        },
                        {},
                        {},
                        false};
        };
        stub(SET_SEMI, flag(2));
        stub(SET_RAW, flag(1));
    }

    // a + sign(d) ((|d| 256 t + 0x8000) >> 16) on signed halves.
    void stub_interpolate()
    {
        stub(INTERPOLATE, {[](CPUState& c) {
                               const int32_t a = static_cast<int16_t>(c.gpr[psx::A0]),
                                             b = static_cast<int16_t>(c.gpr[psx::A1]),
                                             t = static_cast<int16_t>(c.gpr[psx::A2]);
                               const int32_t d = b - a;
                               // The magnitude is rounded and the sign put back afterwards, so
                               // both directions round alike. From 160 to -160 with t = 6, 320 *
                               // 256 * 6 + 0x8000 is 524288, which shifts down to 8 and gives 152.
                               // The product is formed in 64 bits because it can exceed 32.
                               const int32_t step = static_cast<int32_t>(
                                   (static_cast<int64_t>(d < 0 ? -d : d) * 256 * t + 0x8000) >> 16);
                               c.gpr[psx::V0] =
                                   static_cast<uint32_t>(static_cast<int16_t>(a + (d < 0 ? -step : step)));
                           },
                           {},
                           {},
                           false});
    }

    // Runs a routine and returns its V0, with arguments left out passed as zero. Each call also
    // checks that the routine returned and that the stack pointer is back at STACK, so a test need
    // not repeat this.
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    static void set_buffer(uint32_t b) { poke(BUFFER_INDEX, b); }

    // The packets of an entry's chain, in the order the GPU meets them.
    static std::vector<uint32_t> chain(uint32_t entry)
    {
        std::vector<uint32_t> out;
        // The limit of 200 ends the walk if a chain loops back on itself. The links lack the top
        // address byte, so 0x80000000 is added before each packet is read.
        for (uint32_t link = peek(entry) & 0xFFFFFF; link != END && out.size() < 200;
             link = peek(0x80000000u | link) & 0xFFFFFF)
            out.push_back(0x80000000u | link);
        return out;
    }

    // Sign-extends, because screen coordinates may be negative.
    static int16_t half(uint32_t a) { return static_cast<int16_t>(peek_half(a)); }

    // CLUT ids the keyed-record look-up answers, by key.
    std::map<uint32_t, uint32_t> cluts{{0x6E, 0x7E40}, {0x6F, 0x7F00}, {0x7D, 0x7D80}, {0x7F, 0x7FC0}};
};

} // namespace hud_rig
