// Shared set-up of the gauge tests: the area's guest words, a call form that checks the stack
// comes back balanced, and stand-ins for the neighbours other areas own.
#pragma once

#include "generated/game/gauges/gauges.h"
#include "routine_fixture.h"

namespace gauges_rig {

using namespace routine_test;
using namespace game_gauges;

constexpr uint32_t GAME_STATE_RECORD = 0x80096298;
constexpr uint32_t GAME_MODE = GAME_STATE_RECORD + 4;
constexpr uint32_t SIDE0 = SIDE_RECORDS, SIDE1 = SIDE_RECORD_1;
// Three distinct values, so a packet shows which keyed record its CLUT was taken from.
constexpr uint32_t CLUT_HUD = 0x7E40, CLUT_GLYPHS = 0x7E80, CLUT_DIGITS = 0x7EC0;

class GaugeTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // The routines get the record's address from this stub, so a test changes the mode simply
        // by poking GAME_MODE, 4 bytes into it.
        stub_result(GAME_STATE, GAME_STATE_RECORD);
        stub_result(PLAY_SOUND, 3);
    }

    // Runs entry with the arguments; expects a return with sp balanced; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        // Arguments go into consecutive registers from a0. Four at most fit this way, because a
        // fifth belongs on the stack under the MIPS convention. Registers not given a value keep
        // what they held.
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        // A routine that pops more or less than it pushed fails here, even when its result is
        // right.
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // Stand-ins for the SDK's packet initialisers, page and draw-mode routines and packet link,
    // the keyed records (0x7A, 0x6F, 0x71) and the glyph routines, as their contracts give them.
    void stub_graphics()
    {
        // Any key other than 0x7A and 0x6F falls through to the digits' CLUT, not just 0x71.
        stub(KEYED_VALUE, {[](CPUState& c) {
                               const uint32_t key = c.gpr[psx::A0];
                               c.gpr[psx::V0] = key == 0x7A ? CLUT_HUD : key == 0x6F ? CLUT_GLYPHS : CLUT_DIGITS;
                           },
                           {},
                           {},
                           false});
        // Packs the page as the GPU expects it: x / 64 in the low four bits, y's bit 8 in bit 4,
        // blending in bits 5 and 6, colour depth from bit 7. With x = 704 and the rest 0 this
        // gives 704 >> 6 = 11, or 0x000B; a y of 256 adds 0x10.
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                const uint32_t a0 = c.gpr[psx::A0], a1 = c.gpr[psx::A1], a2 = c.gpr[psx::A2],
                                               a3 = c.gpr[psx::A3];
                                c.gpr[psx::V0] = ((a0 & 3) << 7) | ((a1 & 3) << 5) | ((a2 & 0x3FF) >> 6) |
                                                 ((a3 & 0x100) >> 4) | ((a3 & 0x200) << 2);
                            },
                            {},
                            {},
                            false});
        stub(SET_DRAW_MODE, {[](CPUState& c) {
                                 const uint32_t p = c.gpr[psx::A0];
                                 // The fifth argument lies at sp + 0x10, above the 16 bytes the
                                 // calling convention reserves for a0 to a3.
                                 EXPECT_EQ(peek(c.gpr[psx::SP] + 0x10), 0u) << "no texture window";
                                 poke_byte(p + 3, 2);
                                 // The mask drops bits 9 and 10, so what remains beside the
                                 // command byte is the page that the tests compare.
                                 poke(p + 4, 0xE1000000 | (c.gpr[psx::A3] & 0x9FF));
                                 poke(p + 8, 0);
                             },
                             {},
                             {},
                             false});
        // Lengths count words after the tag, so they fix the packet strides the tests use: 4 words
        // make 20 bytes, 3 make 16, and 9 make 40.
        stub_initialiser(INIT_SPRITE, 4, 0x64);
        stub_initialiser(INIT_SPRITE_16, 3, 0x7C);
        stub_initialiser(MAKE_TILE, 3, 0x60);
        stub_initialiser(INIT_POLY_FT4, 9, 0x2C);
        // Bit 1 of the code byte turns blending on; a zero second argument clears it and leaves
        // the other bits.
        stub(SET_SEMI_TRANS, {[](CPUState& c) {
                                  const uint32_t p = c.gpr[psx::A0] + 7;
                                  poke_byte(p, c.gpr[psx::A1] ? peek_byte(p) | 2 : peek_byte(p) & 0xFD);
                              },
                              {},
                              {},
                              false});
        // Bit 0 selects raw texture, so a textured polygon goes from 0x2C to 0x2D.
        stub(SET_RAW_TEXTURE, {[](CPUState& c) {
                                   const uint32_t p = c.gpr[psx::A0] + 7;
                                   poke_byte(p, c.gpr[psx::A1] ? peek_byte(p) | 1 : peek_byte(p) & 0xFE);
                               },
                               {},
                               {},
                               false});
        // Glyphs are 8 texels wide and start at 'A': code 0x5A gives (0x5A - 0x41) * 8 = 200 for
        // u, in the row at v = 224.
        stub(FONT_GLYPH, {[](CPUState& c) {
                              poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                              poke_byte(c.gpr[psx::A2], 0xE0);
                          },
                          {},
                          {},
                          false});
        // Digit 3 gives u = 24 and v = 240.
        stub(DIGIT_GLYPH, {[](CPUState& c) {
                               poke_byte(c.gpr[psx::A1], (c.gpr[psx::A0] & 0xFF) * 8);
                               poke_byte(c.gpr[psx::A2], 0xF0);
                           },
                           {},
                           {},
                           false});
        // Inserts the packet at the head of the entry's list: it takes over the old link, then the
        // entry points to it. The packet linked last is therefore drawn first. Both writes keep
        // the top byte, which holds the length in a packet's tag.
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], packet = c.gpr[psx::A1];
                               poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
    }

    void stub_initialiser(uint32_t address, uint32_t length, uint32_t code)
    {
        // length and code are captured by value, because the stub runs after this method has
        // returned.
        stub(address, {[length, code](CPUState& c) {
                           poke_byte(c.gpr[psx::A0] + 3, length);
                           poke_byte(c.gpr[psx::A0] + 7, code);
                       },
                       {},
                       {},
                       false});
    }

    // Sign-extends the half, so 0xFFFF reads as -1 and can be compared with a negative number.
    static int32_t shalf(uint32_t address) { return static_cast<int16_t>(peek_half(address)); }

    // The effect ids of the sounds played so far (voice selector 3, bank 2 checked).
    std::vector<uint32_t> sounds() const
    {
        std::vector<uint32_t> ids;
        // Ids are returned in the order played, so comparing the whole vector also catches an
        // extra or missing sound.
        for (const Call& c : calls_to(PLAY_SOUND)) {
            EXPECT_EQ(c.a[0], 3u);
            EXPECT_EQ(c.a[1], 2u);
            ids.push_back(c.a[2]);
        }
        return ids;
    }
};

} // namespace gauges_rig
