// Test rig of the match effects and overlay graphics: the area's addresses, stand-ins for the
// SDK and game neighbours (packet initialisers, links, the texture page, key look-up, object
// creation with all eleven arguments, scripted random numbers) and an ordering-table walker.
#pragma once

#include "generated/game/effects/effects.h"
#include "routine_fixture.h"

#include <cmath>
#include <deque>
#include <initializer_list>
#include <vector>

namespace effects_rig {

using namespace routine_test;
using namespace game_effects;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t FIGHT_ACTIVE = 0x80091FD9;
constexpr uint32_t ROUND_WINNER = 0x80091FD1;
// Links are compared as 24-bit values, so this is both what an empty entry holds and what the last
// packet of a chain links to.
constexpr uint32_t OT_END = 0x00FFFFFF;
constexpr uint32_t LEFT_X = GP + GP_LEFT_X, RIGHT_X = GP + GP_RIGHT_X, HALF_WIDTH = GP + GP_HALF_WIDTH,
                   BRIGHTNESS = GP + GP_BRIGHTNESS, SCALE = GP + GP_SCALE, B_PHASE = GP + GP_B_PHASE,
                   HOLD = GP + GP_HOLD, ANGLE = GP + GP_ANGLE, SOUND_ONCE = GP + GP_SOUND_ONCE,
                   STEP_COUNT = GP + GP_STEP_COUNT;

// Each buffer has its own table, DISPLAY_BUFFER_BYTES apart, with one word per entry: entry 19 of
// buffer 0 is at 0x80081130 + 0x4C = 0x8008117C.
constexpr uint32_t ot_entry(uint32_t buffer, uint32_t n)
{
    return 0x80081130 + DISPLAY_BUFFER_BYTES * buffer + 4 * n;
}
constexpr uint32_t quad(uint32_t b) { return CENTRE_QUADS + QUAD_BYTES * b; }
constexpr uint32_t strip(uint32_t i, uint32_t b) { return STRIPS + STRIP_ROW_BYTES * i + STRIP_BYTES * b; }
constexpr uint32_t draw_mode(uint32_t b) { return OVERLAY_DRAW_MODES + DRAW_MODE_BYTES * b; }
// The CLUT value the stand-in key look-up gives for a key.
constexpr uint32_t clut_of(uint32_t key) { return 0x7000 + key; }

// The cast restores the sign that a plain half read loses, so a stored 0xFFFF compares as -1.
inline int16_t half_at(uint32_t address) { return static_cast<int16_t>(RoutineTest::peek_half(address)); }

// The stand-in cosine and sine (4096 = 1.0 and a full turn) and the truncating divisions.
inline int32_t cos4096(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::cos(a * M_PI / 2048.0))); }
inline int32_t sin4096(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::sin(a * M_PI / 2048.0))); }
// Negative values are negated before the shift so that the result rounds towards zero: -257 gives
// -1 and -255 gives 0, where a bare shift would give -2 and -1.
inline int32_t div256(int32_t v) { return v >= 0 ? v >> 8 : -((-v) >> 8); }
inline int32_t div65536(int32_t v) { return v >= 0 ? v >> 16 : -((-v) >> 16); }

// One recorded creation call. The fields stand in argument order, because the creation stub fills
// them by position: the first four come from a0 to a3, the other seven from the stack.
struct Created {
    uint32_t type, key, mode, variant, script, owner, flags, registered, x, y, depth;
};

// Fixture the effect tests derive from. SetUp empties both ordering tables and installs the stubs;
// a test then scripts randoms, calls run, and checks created, the recorded calls and emulated
// memory.
class EffectsTest : public GameRoutineTest {
protected:
    std::vector<Created> created;
    // Results for the random stub, taken from the front, one per call. Once the queue is empty the
    // stub returns 0, so a test must queue each draw that matters to it.
    std::deque<uint32_t> randoms;
    // Address the next created object will get. The stub writes nothing there, so a test may plant
    // fields at this address before the run and see afterwards what the routine added to them.
    uint32_t next_object = 0x80089030 + 0xFC * 10;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Entries must end in OT_END before anything is linked, since the first packet linked
        // inherits the entry's old value as its own link.
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t n = 0; n < 32; ++n)
                poke(ot_entry(b, n), OT_END);
        poke(BUFFER_INDEX, 0);
        poke(FRAME_COUNT, 1);
        stub_sdk();
        stub_game();
    }

    // Runs entry with a0.. = args; expects a return with sp restored; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        // Arguments fill consecutive registers from a0, so only four fit. Fifth and later
        // arguments have to be poked at STACK + 0x10 and up before the call.
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }

    // The packets of an ordering-table entry as the GPU meets them.
    static std::vector<uint32_t> walk(uint32_t entry)
    {
        std::vector<uint32_t> out;
        // Linking puts a packet at the head, so the packet linked last comes first in the result.
        // The link holds only the low 24 address bits; 0x80000000 is put back to read the packet.
        uint32_t link = peek(entry) & 0xFFFFFF;
        // The limit of 200 packets stops the walk if a packet was linked twice and the chain
        // loops.
        while (link != OT_END && out.size() < 200) {
            out.push_back(0x80000000 | link);
            link = peek(0x80000000 | link) & 0xFFFFFF;
        }
        return out;
    }

    void stub_sdk()
    {
        // Byte 3 is the top byte of the link word and holds the packet length in words; byte 7 is
        // the top byte of the first data word and holds the GPU command. The rest of the packet is
        // left untouched.
        auto code = [](uint32_t length, uint32_t gp0) {
            return Stub{[=](CPUState& c) {
                            poke_byte(c.gpr[psx::A0] + 3, length);
                            poke_byte(c.gpr[psx::A0] + 7, gp0);
                        },
                        {},
                        {},
                        false};
        };
        stub(INIT_FLAT_TRIANGLE, code(4, 0x20));
        stub(INIT_FLAT_QUAD, code(5, 0x28));
        stub(INIT_TEXTURED_QUAD, code(9, 0x2C));
        stub(INIT_SPRITE_8, code(3, 0x74));
        stub(INIT_FREE_RECT, code(4, 0x64));
        stub(INIT_TILE_8, code(2, 0x70));
        // Sets the mask bit in the command byte when a1 is non-zero and clears it otherwise; mask
        // 2 turns 0x2C into 0x2E. The packet must be initialised first, because the initialiser
        // overwrites this whole byte.
        auto bit = [](uint32_t mask) {
            return Stub{[=](CPUState& c) {
                            const uint32_t at = c.gpr[psx::A0] + 7;
                            poke_byte(at, c.gpr[psx::A1] ? (peek_byte(at) | mask) : (peek_byte(at) & ~mask));
                        },
                        {},
                        {},
                        false};
        };
        stub(SET_SEMI_TRANSPARENT, bit(2));
        stub(SET_RAW_TEXTURE, bit(1));
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                const uint32_t a0 = c.gpr[psx::A0], a1 = c.gpr[psx::A1], a2 = c.gpr[psx::A2],
                                               a3 = c.gpr[psx::A3];
                                // Packs colour mode into bits 7-8, blend mode into bits 5-6, x /
                                // 64 into bits 0-3, and y bits 8 and 9 into bits 4 and 11.
                                // Arguments 1, 1, 320, 256 give 0x80 + 0x20 + 5 + 0x10 = 0xB5.
                                c.gpr[psx::V0] = ((a0 & 3) << 7) | ((a1 & 3) << 5) | ((a3 & 0x100) >> 4) |
                                                 ((a2 & 0x3FF) >> 6) | ((a3 & 0x200) << 2);
                            },
                            {},
                            {},
                            false});
        stub(DRAW_MODE_PACKET, {[](CPUState& c) {
                                    const uint32_t p = c.gpr[psx::A0];
                                    poke_byte(p + 3, 2);
                                    // The mask 0x9FF keeps just the bits a texture page value can
                                    // have. Bits 9 and 10, dithering and drawing to the displayed
                                    // area, come from a2 and a1 instead.
                                    poke(p + 4, 0xE1000000 | (c.gpr[psx::A3] & 0x9FF) | (c.gpr[psx::A2] ? 0x200 : 0) |
                                                    (c.gpr[psx::A1] ? 0x400 : 0));
                                    poke(p + 8, 0);
                                },
                                {},
                                {},
                                false});
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], packet = c.gpr[psx::A1];
                               // The packet must take over the entry's old link before the entry
                               // is pointed at the packet; the other way round the packet would
                               // link to itself. Both top bytes are kept, as the packet's holds
                               // its length.
                               poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
    }

    void stub_game()
    {
        stub(SET_FIGHT_ACTIVE, {[](CPUState& c) { poke_byte(FIGHT_ACTIVE, c.gpr[psx::A0]); }, {}, {}, false});
        stub(FIND_KEY, {[](CPUState& c) { c.gpr[psx::V0] = clut_of(c.gpr[psx::A0]); }, {}, {}, false});
        stub(RANDOM, {[this](CPUState& c) {
                          uint32_t r = 0;
                          // Taking the front of an empty deque is undefined, hence the test and
                          // the default of 0.
                          if (!randoms.empty()) {
                              r = randoms.front();
                              randoms.pop_front();
                          }
                          c.gpr[psx::V0] = r;
                      },
                      {},
                      {},
                      false});
        stub(CREATE_OBJECT, {[this](CPUState& c) {
                                 // By the MIPS calling convention the first 16 stack bytes are
                                 // reserved for a0 to a3, so the fifth argument is at sp + 0x10
                                 // and the eleventh at sp + 0x28.
                                 const uint32_t sp = c.gpr[psx::SP];
                                 created.push_back({c.gpr[psx::A0], c.gpr[psx::A1], c.gpr[psx::A2], c.gpr[psx::A3],
                                                    peek(sp + 0x10), peek(sp + 0x14), peek(sp + 0x18),
                                                    peek(sp + 0x1C), peek(sp + 0x20), peek(sp + 0x24),
                                                    peek(sp + 0x28)});
                                 // The address is returned before it advances, so objects lie 0xFC
                                 // bytes apart in the order they were created.
                                 c.gpr[psx::V0] = next_object;
                                 next_object += 0xFC;
                             },
                             {},
                             {},
                             false});
        stub(PLAY_SOUND, {{}, {3}, {}, false});
        stub(GET_ROUND_WINNER, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(ROUND_WINNER); }, {}, {}, false});
        stub(SCREEN_EFFECT, {{}, {}, {}, false});
        stub(SCREEN_TINT, {{}, {}, {}, false});
        stub(ROTATE_QUAD, {{}, {}, {}, false});
        // Wraps a plain integer function as a stub: a0 goes in as a signed value and the result
        // comes back in v0.
        auto value = [](int32_t (*f)(int32_t)) {
            return Stub{[=](CPUState& c) {
                            c.gpr[psx::V0] = static_cast<uint32_t>(f(static_cast<int32_t>(c.gpr[psx::A0])));
                        },
                        {},
                        {},
                        false};
        };
        // links at the head of entry a0 of the current buffer's table
        stub(LINK_AT_ENTRY, {[](CPUState& c) {
                                 // Only the low half of a0 selects the entry, so 0x10013 means
                                 // entry 0x13.
                                 const int16_t n = static_cast<int16_t>(c.gpr[psx::A0]);
                                 // The buffer index is read at the time of the call, so a test has
                                 // to set BUFFER_INDEX before it runs the routine.
                                 const uint32_t entry = ot_entry(peek(BUFFER_INDEX), static_cast<uint32_t>(n));
                                 const uint32_t packet = c.gpr[psx::A1];
                                 poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                                 poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                             },
                             {},
                             {},
                             false});
        stub(COSINE, value(cos4096));
        stub(SINE, value(sin4096));
        stub(TO_PIXELS, value(div256));
        stub(FROM_16_16, value(div65536));
        // c + s x ((|e - c| x 256 x t + 0x8000) >> 16), each argument a signed half
        stub(INTERPOLATE, {[](CPUState& c) {
                               const int32_t from = static_cast<int16_t>(c.gpr[psx::A0]),
                                             to = static_cast<int16_t>(c.gpr[psx::A1]),
                                             t = static_cast<int16_t>(c.gpr[psx::A2]);
                               // The sign is taken out before the rounding shift so that both
                               // directions round alike: with t = 64, going from 0 to 10 gives 3
                               // and from 10 to 0 gives 7. At t = 256 the result is the end value.
                               const int32_t d = to - from, s = d >= 0 ? 1 : -1;
                               const int32_t m = (s * d * 256 * t + 0x8000) >> 16;
                               c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int16_t>(from + s * m));
                           },
                           {},
                           {},
                           false});
    }

    // Slot k of a phase table holds entries[order[k]].
    void plant_table(uint32_t table, std::initializer_list<uint32_t> entries, std::initializer_list<int> order)
    {
        // An initializer_list cannot be indexed, hence the copy. The order list may repeat an
        // index: entries A, B with order 0, 1, 1 fill three slots with A, B, B.
        const std::vector<uint32_t> e(entries);
        uint32_t k = 0;
        for (int p : order)
            text_word(table + 4 * k++, e[static_cast<size_t>(p)]);
    }

    // The sound ids played, in order.
    std::vector<uint32_t> sounds() const
    {
        // The sound id is the third argument of the call, a[2].
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(PLAY_SOUND))
            out.push_back(c.a[2]);
        return out;
    }
};

} // namespace effects_rig
