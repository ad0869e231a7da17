// A layer file loaded through the real loader, the scene's CLUT allocator and load pointers
// and the SDK's CLUT upload; then frames of the effect tick and the state machine through the
// dispatcher, drawing through the real layer drawing and quad emitter, with a white flash.
#include "core/core.h"
#include "generated/game/layers/layers.h"
#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace game_layers;

constexpr uint32_t B0 = 0x800810C0, B1 = 0x80084EA8, OT_OFFSET = 0x70;
constexpr uint32_t INDEX = 0x8007B9F8, STATE = 0x8007BE0C, COUNT = 0x8007BD80, VIEW_ADDR = 0x8007D058;
constexpr uint32_t RESET_LOAD_POINTERS = 0x8001F718, RESET_CLUTS_3 = 0x80021878, INIT_CLUTS = 0x80021890;
constexpr uint32_t NAME = 0x80100000;
constexpr uint32_t TERMINATOR = 0x00FFFFFF;

// Two layers of one 16 x 16 piece each, background colour (0x20, 0x40, 0x60).
std::vector<uint8_t> layer_file()
{
    std::vector<uint8_t> f;
    auto w32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto w16 = [&](uint32_t v) {
        f.push_back(static_cast<uint8_t>(v));
        f.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t block = 20 + 12 + 32 + 4 * 2 * 16;
    w32(3);
    w32(0);
    w32(block);
    w32(0);
    w32(2 << 16);
    for (uint8_t b : {0x20, 0x40, 0x60, 0, 0, 0, 0, 0})
        f.push_back(b);
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 4; ++i)
            w32(0);
    for (uint32_t l = 0; l < 2; ++l) {
        w32(1);
        w32(0);
        w32(0);
        w16(0);
        w16(0);
        w16(0);
        w16(0);
        for (uint32_t v : {10 + 40 * l, 20u, 640 + 4 * l, 0u, 4u, 16u})
            w16(v);
        for (int i = 0; i < 16; ++i)
            w16(0x7FFF);
        for (int i = 0; i < 4 * 2 * 16; ++i)
            f.push_back(0x11);
    }
    return f;
}

class ScreenEffectsIntegrationTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        const uint32_t handlers[6] = {0x80023C8C, 0x80023CF8, 0x80023DA4, 0x80023F38, 0x80023FE4, 0x800240A0};
        for (uint32_t i = 0; i < 6; ++i)
            text_word(0x8001057C + 4 * i, handlers[i]);
        // The disc and the GPU queue.
        stub(READ_FILE, {[](CPUState& c) {
                             const auto f = layer_file();
                             for (size_t i = 0; i < f.size(); ++i)
                                 poke_byte(c.gpr[psx::A1] + static_cast<uint32_t>(i), f[i]);
                         },
                         {},
                         {},
                         false});
        stub(LOAD_IMAGE, {{}, {0}, {}, false});
        stub(DRAW_SYNC, {{}, {0}, {}, false});
        stub(0x80063080, {{}, {0}, {}, false});  // the video mode: NTSC
        poke_half(VIEW_ADDR + 0xC, 256);
        poke(VIEW_ADDR + 0x14, 160);
        poke(VIEW_ADDR + 0x18, 220);
    }
    Outcome go(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }
    static uint32_t clear_colour(uint32_t buffer)
    {
        return peek_byte(buffer + 0x19) << 16 | peek_byte(buffer + 0x1A) << 8 | peek_byte(buffer + 0x1B);
    }
};

TEST_F(ScreenEffectsIntegrationTest, LayersEveryFrameAndAWhiteFlashFromFrameTen)
{
    ASSERT_EQ(go(RESET_LOAD_POINTERS), Outcome::RETURNED);
    ASSERT_EQ(go(INIT_CLUTS), Outcome::RETURNED);
    ASSERT_EQ(go(RESET_CLUTS_3), Outcome::RETURNED);
    ASSERT_EQ(go(CLEAR_EFFECT), Outcome::RETURNED);
    ASSERT_EQ(go(DATA_POINTER, {3}), Outcome::RETURNED);
    const uint32_t pointer = ctx.gpr[psx::V0];
    ASSERT_EQ(go(LOAD_LAYERS, {0x80088C90, pointer + 0x1000, NAME}), Outcome::RETURNED);
    ASSERT_EQ(peek(COUNT), 2u);
    ASSERT_EQ(go(NORMAL_SETUP), Outcome::RETURNED);

    std::vector<uint32_t> white_frames, end_frames;
    for (uint32_t n = 1; n <= 120; ++n) {
        // The frame flip: the other buffer, its ordering table cleared.
        const uint32_t index = n & 1, buffer = index ? B1 : B0;
        poke(INDEX, index);
        for (uint32_t e = 0; e < 32; ++e)
            poke(buffer + OT_OFFSET + 4 * e, TERMINATOR);
        if (n == 10) {
            poke(STACK + 16, 255);
            ASSERT_EQ(go(START_FLASH, {3, 4, 255, 255}), Outcome::RETURNED);
        }
        const uint32_t state_before = peek(STATE);
        ASSERT_EQ(go(TICK_EFFECT), Outcome::RETURNED);
        ASSERT_EQ(go(EFFECT_FRAME), Outcome::RETURNED) << n;
        const uint32_t colour = clear_colour(B0);
        EXPECT_EQ(clear_colour(B1), colour) << n;
        const bool layer0 = (peek(buffer + OT_OFFSET) & TERMINATOR) != TERMINATOR;
        const bool layer1 = (peek(buffer + OT_OFFSET + 4) & TERMINATOR) != TERMINATOR;
        EXPECT_EQ(layer0, layer1) << n;
        if (colour == 0xFFFFFF) {
            white_frames.push_back(n);
            EXPECT_FALSE(layer0) << n;
        } else {
            EXPECT_EQ(colour, 0x204060u) << n;
            EXPECT_TRUE(layer0) << n;
        }
        if (state_before == 2 && peek(STATE) == 0)
            end_frames.push_back(n);
    }
    // Started on frame 10 (3 flashes every 4th frame): flash frames when the phase reaches
    // 4, 8, 12; the end sequence when it reaches 16.
    EXPECT_EQ(white_frames, (std::vector<uint32_t>{13, 17, 21}));
    EXPECT_EQ(end_frames, (std::vector<uint32_t>{25}));
    EXPECT_EQ(peek(STATE), 0u);
}

} // namespace
