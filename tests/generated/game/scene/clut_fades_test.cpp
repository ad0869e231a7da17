/*
 * Tests two routines that read a palette back from video memory, change its colours in RAM and
 * upload it again: BRIGHTEN_CLUT adds a step to each 5-bit component, and FADE_CLUT moves each
 * toward a target palette. Both find the palette through a reference that holds its id and texture
 * page. The read-back stub serves vram and the upload stub records into uploads, which is where
 * the tests look for results. Nothing flows from uploads to vram by itself, so a fade over several
 * steps has to copy it back.
 */
#include "scene_rig.h"

#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t REF = 0x80100000, TARGET = 0x80100100, WORK = 0x8008F218;

// A CLUT in "VRAM" (served by the read-back stand-in) and the uploads with their source bytes
// at call time.
class ClutFadesTest : public SceneTest {
protected:
    // May be shorter than the palette, as the read-back repeats it to fill the width, but it must
    // not be empty because its size is the divisor.
    std::vector<uint16_t> vram;
    struct Upload {
        int16_t x, y, w, h;
        std::vector<uint16_t> data;
    };
    std::vector<Upload> uploads;

    void SetUp() override
    {
        SceneTest::SetUp();
        stub(STORE_IMAGE, {[this](CPUState& c) {
                               const int16_t w = static_cast<int16_t>(peek_half(c.gpr[psx::A0] + 4));
                               for (int i = 0; i < w; ++i)
                                   poke_half(c.gpr[psx::A1] + 2 * i, vram[static_cast<size_t>(i) % vram.size()]);
                           },
                           {},
                           {},
                           false});
        stub(LOAD_IMAGE, {[this](CPUState& c) {
                              const uint32_t r = c.gpr[psx::A0];
                              Upload u{static_cast<int16_t>(peek_half(r)), static_cast<int16_t>(peek_half(r + 2)),
                                       static_cast<int16_t>(peek_half(r + 4)), static_cast<int16_t>(peek_half(r + 6)), {}};
                              // Copied now because the source can be a stack frame that the next
                              // call overwrites.
                              for (int i = 0; i < u.w; ++i)
                                  u.data.push_back(static_cast<uint16_t>(peek_half(c.gpr[psx::A1] + 2 * i)));
                              uploads.push_back(u);
                          },
                          {},
                          {},
                          false});
        stub(DRAW_SYNC, {});
    }
    // Writes the two half-words the routines read: the id at +0 and the texture page at +2.
    void reference(uint32_t id, uint32_t page)
    {
        poke_half(REF, id);
        poke_half(REF + 2, page);
    }
    // Red is in the low bits and bit 15 stays clear: rgb(1, 2, 3) is 3 << 10 | 2 << 5 | 1 =
    // 0x0C41. Components must be at most 31, or they spill into the next one.
    static uint16_t rgb(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(b << 10 | g << 5 | r); }
};

TEST_F(ClutFadesTest, BrightnessClampsEachComponentAndClearsBitFifteen)
{
    vram = {rgb(1, 2, 3), static_cast<uint16_t>(0x8000 | rgb(30, 31, 0)), rgb(16, 0, 31)};
    reference(480 * 64 + 2, 0);  // x 32, y 480, 4-bit page
    // Step 0x10002 acts as 2: (30, 31, 0) becomes 32, 33, 2 and is clamped to (31, 31, 2). Step -1
    // turns (16, 0, 31) into (15, 0, 30), with green held at 0.
    struct Case {
        int32_t step;
        std::vector<uint16_t> first3;
    } cases[] = {
        {40, {rgb(31, 31, 31), rgb(31, 31, 31), rgb(31, 31, 31)}},
        {-40, {0, 0, 0}},
        {0x10002, {rgb(3, 4, 5), rgb(31, 31, 2), rgb(18, 2, 31)}},  // low half only
        {-1, {rgb(0, 1, 2), rgb(29, 30, 0), rgb(15, 0, 30)}},
    };
    for (const Case& c : cases) {
        uploads.clear();
        calls.clear();
        run(BRIGHTEN_CLUT, REF, static_cast<uint32_t>(c.step));
        ASSERT_EQ(uploads.size(), 1u);
        const Upload& u = uploads[0];
        EXPECT_EQ(u.x, 32);
        EXPECT_EQ(u.y, 480);
        EXPECT_EQ(u.w, 16);
        EXPECT_EQ(u.h, 1);
        EXPECT_EQ(std::vector<uint16_t>(u.data.begin(), u.data.begin() + 3), c.first3) << c.step;
        EXPECT_EQ(calls_to(LOAD_IMAGE)[0].a[1], WORK);
        ASSERT_EQ(count(DRAW_SYNC), 2u);  // after the read-back and after the upload
        EXPECT_EQ(calls_to(DRAW_SYNC)[1].ra, 0x80021D50u);
    }
}

TEST_F(ClutFadesTest, EightBitPagesTakeTwoHundredFiftySixEntries)
{
    vram = {rgb(5, 5, 5)};
    // The low six bits of the id are x / 16, so 0x1F means x 496, and the rest is y 500.
    reference(500 * 64 + 0x1F, 0x80);  // mode 1
    run(BRIGHTEN_CLUT, REF, 1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].x, 0x1F * 16);
    EXPECT_EQ(uploads[0].y, 500);
    EXPECT_EQ(uploads[0].w, 256);
    // One entry of vram repeats over the whole read-back, so a changed entry 255 shows that the
    // loop ran to the end.
    EXPECT_EQ(uploads[0].data[255], rgb(6, 6, 6));
}

TEST_F(ClutFadesTest, ColourModesTwoAndThreeKeepTheWidthTheStackHeld)
{
    vram = {rgb(5, 5, 5)};
    for (uint32_t page : {0x100u, 0x180u}) {
        poke_half(STACK - 40 + 0x14, 2);  // the width slot of the routine's frame
        reference(480 * 64, page);
        uploads.clear();
        run(BRIGHTEN_CLUT, REF, 1);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].w, 2) << page;
        EXPECT_EQ(uploads[0].data, (std::vector<uint16_t>{rgb(6, 6, 6), rgb(6, 6, 6)}));
    }
}

TEST_F(ClutFadesTest, FadeStepsTowardTheTargetAndTakesItOnceReached)
{
    vram = {rgb(10, 20, 31)};
    for (uint32_t i = 0; i < 16; ++i)
        poke_half(TARGET + 2 * i, rgb(15, 5, 31));
    reference(480 * 64 + 4, 0);
    // With step 2, red goes 10, 12, 14 and then takes 15, since 16 would pass the target. Green
    // starts above its target and takes 5 in the first step; blue is already there.
    const std::vector<uint16_t> expected = {rgb(12, 5, 31), rgb(14, 5, 31), rgb(15, 5, 31)};
    for (uint16_t e : expected) {
        uploads.clear();
        run(FADE_CLUT, REF, 2, TARGET);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].data[0], e);
        EXPECT_EQ(uploads[0].data[15], e);
        // The result becomes the next read-back, as it would in real video memory.
        vram = {e};
    }
    // No wait after the upload; its source is the routine's released frame.
    EXPECT_EQ(count(DRAW_SYNC), 3u);
    EXPECT_EQ(calls_to(LOAD_IMAGE).back().a[1], STACK - 0x230 + 0x18);
    EXPECT_EQ(calls_to(LOAD_IMAGE).back().ra, 0x80021F34u);

    // A negative 16-bit step takes the target at once.
    vram = {rgb(0, 31, 0)};
    uploads.clear();
    run(FADE_CLUT, REF, 0x8000, TARGET);
    EXPECT_EQ(uploads[0].data[0], rgb(15, 5, 31));
}

} // namespace
