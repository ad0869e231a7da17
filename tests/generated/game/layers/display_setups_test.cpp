/*
 * Runs the four display set-ups and the clear colour routine and checks the two buffer records
 * they fill. The stubs write the plain defaults of the SDK fills, so a field that differs from
 * them must have been written by the set-up after its fill call. The call log adds what the
 * records cannot show: the order of the fills and where they were called from. Clear colour bytes
 * are checked as black after a set-up, because the fills reset them and a caller has to set the
 * colour afterwards.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

// The two buffer records, 0x3DE8 bytes apart. A record starts with its draw environment and holds
// its display environment at + 0x5C.
constexpr uint32_t B0 = 0x800810C0, B1 = 0x80084EA8;

class DisplaySetupsTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        // The SDK fills: area and offset from the arguments, fill 0, draw-on-display 1,
        // clear colour black; the display area likewise, screen range 0.
        stub(FILL_DRAW_ENV, {[](CPUState& c) {
                                 const uint32_t r = c.gpr[psx::A0];
                                 poke_half(r, c.gpr[psx::A1]);
                                 poke_half(r + 2, c.gpr[psx::A2]);
                                 poke_half(r + 4, c.gpr[psx::A3]);
                                 // The height is the fifth argument, so it comes from the stack at
                                 // sp + 16, not from a register.
                                 poke_half(r + 6, peek(c.gpr[psx::SP] + 16));
                                 poke_half(r + 8, c.gpr[psx::A1]);
                                 poke_half(r + 10, c.gpr[psx::A2]);
                                 poke_byte(r + 0x17, 1);
                                 for (uint32_t i = 0x18; i < 0x1C; ++i)
                                     poke_byte(r + i, 0);
                             },
                             {},
                             {},
                             false});
        stub(FILL_DISP_ENV, {[](CPUState& c) {
                                 const uint32_t r = c.gpr[psx::A0];
                                 poke_half(r, c.gpr[psx::A1]);
                                 poke_half(r + 2, c.gpr[psx::A2]);
                                 poke_half(r + 4, c.gpr[psx::A3]);
                                 poke_half(r + 6, peek(c.gpr[psx::SP] + 16));
                                 for (uint32_t i = 8; i < 0x10; ++i)
                                     poke_byte(r + i, 0);
                             },
                             {},
                             {},
                             false});
        // Starts the colour bytes at a value that is not black, so the zeros checked later prove
        // that the fills ran on both records.
        for (uint32_t b : {B0, B1})
            for (uint32_t i = 0x19; i < 0x1C; ++i)
                poke_byte(b + i, 0x55);
    }
};

TEST_F(DisplaySetupsTest, EachSetUpPlacesBothBuffers)
{
    // In three of the set-ups a buffer is shown from the area it does not draw to, at y 0 or 224.
    // The single set-up draws and shows both buffers at y 0, so there on_display is 1.
    struct Case {
        uint32_t entry;
        int32_t draw0, show0, draw1, show1;
        uint32_t fill, on_display;
        uint32_t first_ra;
    } cases[] = {
        {NORMAL_SETUP, 0, 224, 224, 0, 1, 0, 0x800234C8},
        {PERSISTENT_SETUP, 0, 224, 224, 0, 0, 1, 0x8002359C},
        {MIRRORED_SETUP, 224, 0, 0, 224, 1, 0, 0x80023674},
        {SINGLE_SETUP, 0, 0, 0, 0, 0, 1, 0x80023750},
    };
    for (const Case& c : cases) {
        calls.clear();
        run(c.entry);
        ASSERT_EQ(calls.size(), 4u);
        // The return address of the first fill ties the calls to the set-up under test.
        EXPECT_EQ(calls[0].ra, c.first_ra);
        for (const auto& call : calls) {
            EXPECT_EQ(call.a[1], 0u);
            EXPECT_EQ(call.a[3], 320u);
            EXPECT_EQ(call.stack[0], 224u);
        }
        const struct {
            uint32_t buffer;
            int32_t draw, show;
        } buffers[] = {{B0, c.draw0, c.show0}, {B1, c.draw1, c.show1}};
        for (const auto& b : buffers) {
            EXPECT_EQ(peek_half(b.buffer + 2), static_cast<uint32_t>(b.draw)) << std::hex << c.entry;
            EXPECT_EQ(peek_half(b.buffer + 6), 224u);
            EXPECT_EQ(peek_half(b.buffer + 8), 0u);
            // The fill stores the draw y as offset, and the set-up then takes 8 away: 224 becomes
            // 216 and 0 becomes -8, hence the signed read.
            EXPECT_EQ(static_cast<int16_t>(peek_half(b.buffer + 0xA)), b.draw - 8) << std::hex << c.entry;
            EXPECT_EQ(peek_half(b.buffer + 0x5E), static_cast<uint32_t>(b.show)) << std::hex << c.entry;
            // Screen y 8 and, below, screen height 224 replace the zeros the fill leaves there, so
            // they must be written after it.
            EXPECT_EQ(peek_half(b.buffer + 0x66), 8u);
            EXPECT_EQ(peek_half(b.buffer + 0x6A), 224u);
            EXPECT_EQ(peek_byte(b.buffer + 0x18), c.fill);
            EXPECT_EQ(peek_byte(b.buffer + 0x17), c.on_display);
            for (uint32_t i = 0x19; i < 0x1C; ++i)
                EXPECT_EQ(peek_byte(b.buffer + i), 0u);  // black until the colour is set
        }
        // Draw environments first, then display environments.
        EXPECT_EQ(calls[0].address & 0x1FFFFFFF, FILL_DRAW_ENV & 0x1FFFFFFF);
        // The mask drops the segment bits, so cached and uncached addresses of one routine compare
        // equal.
        EXPECT_EQ(calls[2].address & 0x1FFFFFFF, FILL_DISP_ENV & 0x1FFFFFFF);
        // The mirrored set-up fills buffer 1 first, the others buffer 0.
        EXPECT_EQ(calls[2].a[0], (c.entry == MIRRORED_SETUP ? B1 : B0) + 0x5C);
    }
}

TEST_F(DisplaySetupsTest, ClearColourTakesTheLowBytesIntoBothBuffers)
{
    snapshot_ram();
    run(SET_CLEAR_COLOUR, 0x1FF, 0x80, 0x1234);
    for (uint32_t b : {B0, B1}) {
        EXPECT_EQ(peek_byte(b + 0x19), 0xFFu);
        EXPECT_EQ(peek_byte(b + 0x1A), 0x80u);
        EXPECT_EQ(peek_byte(b + 0x1B), 0x34u);
    }
    // Six bytes in total; not even the stack is written.
    expect_only_changed({{B0 + 0x19, 3}, {B1 + 0x19, 3}});
}

} // namespace
