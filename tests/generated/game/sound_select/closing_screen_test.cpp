/*
 * Checks the guest routines that prepare and run a closing screen with a caption, a full-screen
 * quad and two bars that close in. The build routine lays out two copies of the packets, clears
 * the counters, waits for the disc loader and queues a load. The step routine then runs once per
 * frame: phase 0 fades the quad and may create objects at random, and in phase 2 the bars move
 * until the counter runs out. The step tests poke the phase and counters directly instead of
 * running the build.
 */
#include "sound_rig.h"
#include <algorithm>

namespace {

using namespace sound_rig;

constexpr uint32_t CAPTION = 0x80011D9C;
// Each copy has eight 20-byte sprites, 160 bytes in all, and a 12-byte draw mode. The bars take 16
// bytes each: both top copies first, then both bottom copies from BARS + 32.
constexpr uint32_t SPRITES = 0x800966B0, DRAW_MODES = 0x800967F0, BARS = 0x80096810;
constexpr uint32_t GREY = GP + GP_GREY_LEVEL, PHASE = GP + GP_CLOSING_PHASE, RED = GP + GP_RED_LEVEL,
                   COUNTER = GP + GP_CLOSING_COUNTER, BUFFER_INDEX = GP + GP_BUFFER_INDEX;
constexpr uint32_t VIEW = 0x8007D058;
// What the CREATE_OBJECT stub returns: an address in guest RAM, so that the step's change to the
// new object can be read back.
constexpr uint32_t OBJECT = 0x80089030 + 0xFC * 5;

class ClosingTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        stub_result(FIND_KEY, 0x7FC4);
        stub_result(TEXTURE_PAGE, 0x33);
        for (uint32_t a : {DRAW_MODE_PACKET, INIT_FLAT_RECT, INIT_FREE_SPRITE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE,
                           DRAIN_DISC_LOADER, IDLE_DISC_LOADER, QUEUE_DISC_LOAD, SET_CD_MIX_RECORD, LINK_PACKET,
                           SCREEN_QUAD})
            stub(a, {});
        // 20 is the value on which the build stops polling, so by default the wait ends at its
        // first call.
        stub_result(STEP_DISC_LOADER, 20);
        stub(GLYPH_8X16, {[](CPUState& c) {
                              poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                              poke_byte(c.gpr[psx::A2], 0xE0);
                          },
                          {}, {}, false});
        stub_result(CREATE_OBJECT, OBJECT);
    }
    // Packs each quad's levels into one number, the first argument above the second: 0x7C7E means
    // 124 and 126. The third must equal the second and the fourth must be 2. EXPECT is needed here
    // because the ASSERT macros work only in functions that return void.
    std::vector<uint32_t> quads() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(SCREEN_QUAD)) {
            EXPECT_EQ(c.a[3], 2u);
            EXPECT_EQ(c.a[1], c.a[2]);
            out.push_back(c.a[0] << 8 | c.a[1]);
        }
        return out;
    }
};

TEST_F(ClosingTest, BuildPreparesBothCopiesAndQueuesTheLoad)
{
    const char caption[] = "GAME OVE@";
    for (uint32_t i = 0; i < 9; ++i)
        poke_byte(CAPTION + i, caption[i]);
    // These three words must come back as the second to fourth arguments of the queued load.
    poke_words(0x80072688, {0x800A0000, 0x11, 0x22});
    poke_byte(GAME_RECORD + 0x9A, 0x66);
    // These six variables start non-zero, so the zeros expected later prove that the build clears
    // them.
    poke(0x8007C8DC, 5);
    poke(0x8007CBAC, 6);
    poke_byte(GREY, 9);
    poke_byte(PHASE, 2);
    poke_byte(RED, 9);
    poke_half(COUNTER, 99);
    // 3 and 17 keep the wait going and 20 ends it, hence exactly three calls.
    stub(STEP_DISC_LOADER, {{}, {3, 17, 20}, {}, false});
    EXPECT_EQ(run(BUILD_CLOSING), 0u);
    EXPECT_EQ(count(STEP_DISC_LOADER), 3u);
    EXPECT_EQ((std::vector<uint32_t>{peek(0x8007C8DC), peek(0x8007CBAC), peek_byte(GREY), peek_byte(PHASE),
                                     peek_byte(RED), peek_half(COUNTER)}),
              (std::vector<uint32_t>(6, 0)));
    // Sprites are 8 apart except after the fourth, where the step is 16: 148 to 164.
    const uint32_t xs[8] = {124, 132, 140, 148, 164, 172, 180, 188};
    for (uint32_t copy = 0; copy < 2; ++copy)
        for (uint32_t i = 0; i < 8; ++i) {
            const uint32_t s = SPRITES + 160 * copy + 20 * i;
            EXPECT_EQ(peek_half(s + 8), xs[i]);
            EXPECT_EQ(peek_half(s + 0xA), 108u);
            EXPECT_EQ(peek_byte(s + 0xC), ((caption[i] - 0x41) * 8) & 0xFFu);
            EXPECT_EQ(peek_half(s + 0xE), 0x7FC4u);
            EXPECT_EQ(peek_half(s + 0x10), 8u);
            EXPECT_EQ(peek_half(s + 0x12), 16u);
        }
    // The position is kept as a byte: (0x20 - 0x41) * 8 = -264, whose low byte is 0xF8.
    EXPECT_EQ(peek_byte(SPRITES + 20 * 4 + 0xC), 0xF8u); // a space
    for (uint32_t copy = 0; copy < 2; ++copy) {
        const uint32_t top = BARS + 16 * copy, bottom = BARS + 32 + 16 * copy;
        EXPECT_EQ((std::vector<uint32_t>{peek_half(top + 8), peek_half(top + 0xA), peek_half(top + 0xC),
                                         peek_half(top + 0xE)}),
                  (std::vector<uint32_t>{0, 0, 320, 0}));
        EXPECT_EQ((std::vector<uint32_t>{peek_half(bottom + 8), peek_half(bottom + 0xA), peek_half(bottom + 0xC),
                                         peek_half(bottom + 0xE)}),
                  (std::vector<uint32_t>{0, 240, 320, 120}));
    }
    EXPECT_EQ(count(INIT_FLAT_RECT), 4u);
    EXPECT_EQ(calls_to(INIT_FLAT_RECT)[1].a[0], BARS + 16);
    EXPECT_EQ(calls_to(INIT_FLAT_RECT)[2].a[0], BARS + 32);
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[1].a[0], DRAW_MODES + 12);
    const Call q = calls_to(QUEUE_DISC_LOAD)[0];
    EXPECT_EQ((std::vector<uint32_t>{q.a[0], q.a[1], q.a[2], q.a[3], q.stack[0]}),
              (std::vector<uint32_t>{0x8007BCA8, 0x800A0000, 0x11, 0x22, 0}));
    const Call m = calls_to(SET_CD_MIX_RECORD)[0];
    EXPECT_EQ(m.a[0], 0x66u);
    EXPECT_EQ(m.a[1], 0x66u);
    const std::vector<uint32_t> o = order();
    // Position of the first call to an address. The loader has to be drained and idle before the
    // new load is queued.
    auto at = [&](uint32_t a) { return std::find(o.begin(), o.end(), a) - o.begin(); };
    EXPECT_LT(at(DRAIN_DISC_LOADER), at(IDLE_DISC_LOADER));
    EXPECT_LT(at(IDLE_DISC_LOADER), at(QUEUE_DISC_LOAD));
    EXPECT_LT(at(QUEUE_DISC_LOAD), at(SET_CD_MIX_RECORD));
}

TEST_F(ClosingTest, FadeTimelineReachesTheClosingPhaseAfter95Frames)
{
    poke_byte(PHASE, 0);
    poke_byte(GREY, 0);
    poke_byte(RED, 0);
    stub_result(RANDOM, 1); // never a spawn
    int frames = 0;
    // The limit of 200 ends the loop if the phase never changes, so the test fails and does not
    // hang.
    while (peek_byte(PHASE) == 0 && frames < 200) {
        EXPECT_EQ(run(CLOSING_STEP_ENTRY), 0u);
        ++frames;
    }
    EXPECT_EQ(frames, 95);
    const std::vector<uint32_t> q = quads();
    ASSERT_EQ(q.size(), 95u);
    // The second level is twice the frame index until it stops at 130. The first follows one frame
    // behind up to 126 at index 64, then drops by 4 a frame: 122 at index 65 and 126 - 4 * 30 = 6
    // at index 94.
    EXPECT_EQ(q[0], 0u);
    EXPECT_EQ(q[1], 2u);
    EXPECT_EQ(q[2], (2u << 8) | 4);
    EXPECT_EQ(q[63], (124u << 8) | 126);
    EXPECT_EQ(q[64], (126u << 8) | 128);
    EXPECT_EQ(q[65], (122u << 8) | 130);
    EXPECT_EQ(q[94], (6u << 8) | 130);
    // Three numbers are drawn on a frame without a spawn; a spawn takes two more for the position.
    EXPECT_EQ(count(RANDOM), 3u * 95);
    EXPECT_EQ(count(CREATE_OBJECT), 0u);
    // Eight sprites, one draw mode and two bars.
    EXPECT_EQ(count(LINK_PACKET), 11u * 95);
}

TEST_F(ClosingTest, SpawnsOnlyWhenTheThirdNumberIsAMultipleOfFour)
{
    poke_byte(PHASE, 0);
    poke(VIEW, 0x10000);
    poke(VIEW + 4, 0x20000);
    // Close to the top of the half, so adding 60 wraps: 0xFFF0 + 60 is stored as 0x2C.
    poke_half(OBJECT + 0x1E, 0xFFF0);
    // The third number, 8, allows the spawn. The fourth gives the x offset, 479 * 0x100 = 0x1DF00,
    // and the fifth the y offset, (0 - 32) * 0x100 = -0x2000, both added to the view position.
    stub(RANDOM, {{}, {7, 7, 8, 479, 0}, {}, false});
    EXPECT_EQ(run(CLOSING_STEP), 0u);
    ASSERT_EQ(count(CREATE_OBJECT), 1u);
    const Call c = calls_to(CREATE_OBJECT)[0];
    EXPECT_EQ((std::vector<uint32_t>{c.a[0], c.a[1], c.a[2], c.a[3]}), (std::vector<uint32_t>{0x43, 0x43, 0, 0}));
    EXPECT_EQ(c.stack[0], 0u);
    // The position was built in the step's stack frame, and its words can still be read there
    // after the return.
    EXPECT_EQ(peek(STACK - 0x40 + 0x20), 0x10000u + 0x1DF00);
    EXPECT_EQ(peek(STACK - 0x40 + 0x24), 0x20000u - 0x2000);
    EXPECT_EQ(peek(STACK - 0x40 + 0x28), 21u);
    EXPECT_EQ(peek_half(OBJECT + 0x1E), (0xFFF0u + 60) & 0xFFFF);
    // A negative draw keeps the sign of its remainder.
    calls.clear();
    // Both position draws are -1: x moves by -0x100 and y by (-1 - 32) * 0x100.
    stub(RANDOM, {{}, {0, 0, 4, 0xFFFFFFFF, 0xFFFFFFFF}, {}, false});
    run(CLOSING_STEP);
    EXPECT_EQ(peek(STACK - 0x40 + 0x20), 0x10000u - 0x100);
    EXPECT_EQ(peek(STACK - 0x40 + 0x24), 0x20000u - 33 * 0x100);
}

TEST_F(ClosingTest, ClosingBarsAndTheEnd)
{
    for (uint32_t copy = 0; copy < 2; ++copy) {
        // Puts the bars where the build would leave them, in both copies.
        poke_half(BARS + 16 * copy + 0xE, 0);
        poke_half(BARS + 32 + 16 * copy + 0xA, 240);
    }
    poke_byte(PHASE, 2);
    poke_half(COUNTER, 0);
    for (uint32_t n = 1; n <= 181; ++n) {
        calls.clear();
        poke(BUFFER_INDEX, n & 1);
        const uint32_t r = run(CLOSING_STEP_ENTRY);
        // Frame n moves the bars by 2n, so the total is 2 + 4 + ... + 2n = n * (n + 1). After 8
        // frames that is 72; after 9 it is 90, which the top bar cuts to 80 while the bottom one
        // stands at 150. At 10 the total of 110 passes 96, and the bottom bar stays at 144.
        const uint32_t moved = n * (n + 1);
        // Both copies move on every frame, though only one is linked; otherwise the two buffers
        // would show different bars.
        for (uint32_t copy = 0; copy < 2; ++copy) {
            EXPECT_EQ(peek_half(BARS + 16 * copy + 0xE), std::min(moved, 80u)) << n;
            EXPECT_EQ(peek_half(BARS + 32 + 16 * copy + 0xA), moved >= 96 ? 144u : 240 - moved) << n;
        }
        if (n <= 180) {
            ASSERT_EQ(r, 0u);
            EXPECT_EQ(quads(), std::vector<uint32_t>{0xFF});
            ASSERT_EQ(count(LINK_PACKET), 11u);
            const uint32_t b = n & 1;
            const auto links = calls_to(LINK_PACKET);
            EXPECT_EQ(links[0].a[0], 0x80081180 + 0x3DE8 * b);
            EXPECT_EQ(links[0].a[1], SPRITES + 160 * b);
            EXPECT_EQ(links[7].a[1], SPRITES + 160 * b + 140);
            EXPECT_EQ(links[8].a[1], DRAW_MODES + 12 * b);
            // The bars go to another list entry, 28 bytes below the one that takes the caption.
            EXPECT_EQ(links[9].a[0], 0x80081164 + 0x3DE8 * b);
            EXPECT_EQ(links[9].a[1], BARS + 16 * b);
            EXPECT_EQ(links[10].a[1], BARS + 32 + 16 * b);
        } else {
            // Frame 181 reports the end and makes no call, so nothing is drawn on it.
            EXPECT_EQ(r, 1u);
            EXPECT_TRUE(calls.empty());
        }
    }
}

} // namespace
