/*
 * Follows DRAW_OBJECT_FRAME from an object record to the records it hands to DRAW_OBJECT. An
 * object with a zero draw byte is skipped; otherwise its position goes through view and zoom and
 * the adjusted anchor is subtracted. The texture comes either from the place in VRAM where the
 * image already lies or from a decode and upload into an area chosen by side and buffer. The
 * callees are stubs that copy the passed records into the fixture's vectors, so the tests check
 * arguments rather than pixels.
 */
#include "scene_rig.h"

#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t IMAGE = 0x80102000;
constexpr uint32_t DECODE_0 = 0x80110000, DECODE_1 = 0x80118000;
constexpr uint32_t SIDE_FRAME_VRAM = 0x80010454;
constexpr uint32_t OBJECT(uint32_t n) { return 0x80089030 + 0xFC * n; }
constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

// The four halves of a record at call time.
std::vector<uint32_t> halves(uint32_t at)
{
    // The stubs read through this during the call, because a record passed by address may be
    // overwritten once the routine goes on.
    return {SceneTest::peek_half(at), SceneTest::peek_half(at + 2), SceneTest::peek_half(at + 4),
            SceneTest::peek_half(at + 6)};
}

class FrameDrawTest : public SceneTest {
protected:
    uint32_t o = OBJECT(1);
    // These hold the records of the latest call, so a looping test has to clear one to tell a
    // missing call from a stale value.
    std::vector<uint32_t> box, texture, position, upload;

    void SetUp() override
    {
        SceneTest::SetUp();
        stub_to_pixels();
        stub_result(TEXTURE_PAGE, 0xABCD);
        stub(DRAW_OBJECT, {[this](CPUState& c) {
                               box = halves(c.gpr[psx::A0]);
                               texture = halves(c.gpr[psx::A1]);
                               position = {peek_half(c.gpr[psx::A2]), peek_half(c.gpr[psx::A2] + 2)};
                           },
                           {},
                           {},
                           false});
        stub(LOAD_IMAGE, {[this](CPUState& c) { upload = halves(c.gpr[psx::A0]); }, {}, {}, false});
        stub(DECODE_PACKED_0, {});
        stub(DECODE_PACKED_1, {});
        // View at (0, 0), zoom 256 about (160, 220).
        poke_words(VIEW, {0, 0, 0, 256, 0, 160, 220});
        poke(0x8007BA2C, DECODE_0);
        poke(0x8007BA30, DECODE_1);
        // Indexed by buffer * 2 + side, with y in the high half and x in the low: buffer 1 and
        // side 0 read the third word, 0x01800200, for (0x200, 0x180).
        poke_words(SIDE_FRAME_VRAM, {0x01000200, 0x01000300, 0x01800200, 0x01800300});
        poke(BUFFER_INDEX, 0);
        // Object at (100, 60), draw byte set, adjustments -2 and 3.
        poke(o + 0x10, 100 << 8);
        poke(o + 0x14, 60 << 8);
        poke(o + 0x30, IMAGE);
        poke_byte(o + 0x58, 1);
        poke_byte(o + 0x61, 2);
        // A signed byte, so 0xFE is -2. The adjustments are added to the anchor: (10 - 2, 20 + 3)
        // = (8, 23), which the routine stores at o + 0x20 and o + 0x22.
        poke_byte(o + 0x68, 0xFE);
        poke_byte(o + 0x69, 3);
        poke_byte(o + 0xFA, 1);
        // Resident image: anchor (10, 20), 32 x 48, at VRAM (352, 256).
        poke_words(IMAGE, {0x0014000A, 0x00300020, 0x40000000, 0x01000160});
    }
};

TEST_F(FrameDrawTest, ObjectWithoutDrawByteIsLeftAlone)
{
    poke_byte(o + 0xFA, 0);
    snapshot_ram();
    run(DRAW_OBJECT_FRAME, o);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x58, 0x58}});
}

TEST_F(FrameDrawTest, ResidentImageFromItsVramPosition)
{
    run(DRAW_OBJECT_FRAME, o);
    ASSERT_EQ(count(TEXTURE_PAGE), 1u);
    const auto page = calls_to(TEXTURE_PAGE)[0];
    EXPECT_EQ(page.a[0], 0u);
    EXPECT_EQ(page.a[1], 2u);
    EXPECT_EQ(page.a[2], 352u);
    EXPECT_EQ(page.a[3], 256u);
    EXPECT_EQ(peek_half(o + 0x0E), 0xABCDu);
    EXPECT_EQ(peek_half(o + 0x20), 8u);
    EXPECT_EQ(peek_half(o + 0x22), 23u);
    EXPECT_EQ(count(LOAD_IMAGE), 0u);
    // The box is inclusive, so its far corner is size minus one, while the texture record keeps
    // the full 32 x 48.
    EXPECT_EQ(box, (std::vector<uint32_t>{0, 0, 31, 47}));
    // A texture page starts on a multiple of 64 VRAM words, and a word holds four 4-bit texels:
    // 352 mod 64 = 32, hence u = 128.
    EXPECT_EQ(texture, (std::vector<uint32_t>{128, 0, 32, 48}));  // u = 88 mod 64 * 4, v = 256 mod 256
    EXPECT_EQ(position, (std::vector<uint32_t>{92, 37}));
    const auto draw = calls_to(DRAW_OBJECT)[0];
    EXPECT_EQ(draw.a[3], o);
    EXPECT_EQ(draw.ra, 0x80020820u);
    const auto interpolations = calls_to(TO_PIXELS);
    ASSERT_EQ(interpolations.size(), 4u);
    EXPECT_EQ(interpolations[3].ra, 0x8002078Cu);
}

TEST_F(FrameDrawTest, ViewPositionAndZoom)
{
    // The zoom acts on the object's position and leaves the adjusted anchor unscaled: zoom 0 puts
    // the position on (160, 220), and subtracting (8, 23) gives (152, 197).
    struct Case {
        int32_t view_x, view_y, zoom;
        std::vector<uint32_t> position;
    } cases[] = {
        {100, 60, 256, {u(-8) & 0xFFFF, u(-23) & 0xFFFF}},  // anchor at (0, 0)
        {40, 10, 256, {52, 27}},
        {0, 0, 0, {152, 197}},  // every anchor on the zoom centre (160, 220)
    };
    for (const Case& c : cases) {
        poke(VIEW, u(c.view_x << 8));
        poke(VIEW + 4, u(c.view_y << 8));
        poke(VIEW + 12, u(c.zoom));
        run(DRAW_OBJECT_FRAME, o);
        EXPECT_EQ(position, c.position) << c.view_x << " " << c.zoom;
    }
}

// The upload width: the kept signed width divided by 4 toward zero, one more when odd.
TEST_F(FrameDrawTest, PackedUploadWidthIsTheSignedWidthDividedBy4TowardZeroMadeEven)
{
    // -54 tells the roundings apart: toward zero it gives -13, then -12 when made even, where an
    // arithmetic shift would give -14. On the positive side 20 gives 5, then 6, while 3 gives 0.
    for (int16_t w : {-54, -51, -50, -46, -8, -7, -6, -5, -4, -3, -2, -1, 0, 3, 4, 7, 13, 20}) {
        upload.clear();
        poke_words(IMAGE, {0x0014000A, 0x00300000u | static_cast<uint16_t>(w), 0x80000000, 0xEEEEEE00});
        run(DRAW_OBJECT_FRAME, o);
        int32_t q = w / 4;
        if (q & 1)
            q += 1;
        ASSERT_EQ(upload.size(), 4u) << w;
        EXPECT_EQ(upload[2], static_cast<uint16_t>(q)) << w;
    }
}

TEST_F(FrameDrawTest, PackedImageDecodedAndUploadedIntoTheSidesArea)
{
    // Decoder 7 matches neither routine: nothing is decoded, yet the buffer is still uploaded.
    // Units are VRAM words of four texels, so width 13 gives 3, then 4.
    struct Case {
        uint32_t width, decoder, side, buffer;
        uint32_t units, vram_x, vram_y;
    } cases[] = {
        {13, 0, 1, 0, 4, 0x300, 0x100}, {16, 1, 1, 1, 4, 0x300, 0x180},
        {20, 0, 0, 1, 6, 0x200, 0x180}, {20, 7, 0, 0, 6, 0x200, 0x100},
    };
    for (const Case& c : cases) {
        calls.clear();
        upload.clear();
        poke(BUFFER_INDEX, c.buffer);
        poke_byte(o + 0x58, c.side);
        // The low byte of the fourth word picks the decoder, and the 0xEE bytes above it have to
        // be ignored.
        poke_words(IMAGE, {0x0014000A, 0x00300000 | c.width, 0x80000000, 0xEEEEEE00 | c.decoder});
        run(DRAW_OBJECT_FRAME, o);
        const uint32_t buffer = c.side ? DECODE_1 : DECODE_0;
        const uint32_t decoder = c.decoder == 0 ? DECODE_PACKED_0 : DECODE_PACKED_1;
        if (c.decoder < 2) {
            ASSERT_EQ(count(decoder), 1u) << c.width;
            // IMAGE + 12 is the word whose low byte chose the decoder, so the decoder is handed
            // that word as well as the data behind it.
            EXPECT_EQ(calls_to(decoder)[0].a[0], IMAGE + 12);
            EXPECT_EQ(calls_to(decoder)[0].a[1], buffer);
            EXPECT_EQ(calls_to(decoder)[0].ra, c.decoder == 0 ? 0x80020600u : 0x80020620u);
        } else {
            EXPECT_EQ(count(DECODE_PACKED_0) + count(DECODE_PACKED_1), 0u);
        }
        ASSERT_EQ(count(LOAD_IMAGE), 1u);
        EXPECT_EQ(calls_to(LOAD_IMAGE)[0].a[1], buffer);
        EXPECT_EQ(upload, (std::vector<uint32_t>{c.vram_x, c.vram_y, c.units, 48})) << c.width;
        EXPECT_EQ(calls_to(TEXTURE_PAGE)[0].a[2], c.vram_x);
        EXPECT_EQ(calls_to(TEXTURE_PAGE)[0].a[3], c.vram_y);
        // Texture and box keep the image's own width; the rounding affects the upload alone, so 13
        // texels are drawn out of 16 uploaded.
        EXPECT_EQ(texture, (std::vector<uint32_t>{(c.vram_x % 64) * 4, c.vram_y % 256, c.width, 48}));
        EXPECT_EQ(box, (std::vector<uint32_t>{0, 0, c.width - 1, 47}));
    }
}

} // namespace
