/*
 * Checks which transfer the texture and colour-table uploaders queue and which id they return.
 * Each case empties the call log, runs one routine, then reads the first logged enqueue call and
 * the rectangle it points to. That rectangle lies in the routine's popped stack frame, so it must
 * be read before another run reuses the stack.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t PIXELS = 0x80140000;

class ImageUploadTest : public LibraryTest {
protected:
    // The rectangle the queued transfer was handed, read from the caller's frame.
    std::array<uint32_t, 4> queued_rect() const
    {
        const Call e = calls_to(slot(SLOT_ENQUEUE)).at(0);
        EXPECT_EQ(e.a[0], slot(SLOT_RAM_TO_VRAM));
        const uint32_t r = e.a[1];
        return {peek_half(r), peek_half(r + 2), peek_half(r + 4), peek_half(r + 6)};
    }
};

// The width is queued in 16-bit VRAM pixels: mode 0 divides by 4 rounding towards zero, so -6
// gives -1, stored as 0xFFFF, where a plain shift would give -2. The page for mode 1, blend 2, y
// 512 is 1 << 7 | 2 << 5 | 0x800 = 0x08C0.
TEST_F(ImageUploadTest, TextureByColourMode)
{
    constexpr uint32_t FRAME_W = STACK - 48 + 0x14;
    struct Case {
        uint32_t mode, blend, x, y, width, height;
        uint32_t w, page;
    } cases[] = {
        {0, 0, 640, 0, 128, 32, 32, 0x000A},
        {0, 1, 64, 256, uint32_t(-6), 8, 0xFFFF, 0x0031},
        {1, 2, 0, 512, 7, 1, 3, 0x08C0},
        {2, 3, 960, 768, 100, 2, 100, 0x097F},
        {3, 0, 0, 0, 100, 2, 0x1234, 0x0180},  // w left as the stack held it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        calls.clear();
        poke_half(FRAME_W, 0x1234);
        ctx.gpr[psx::SP] = STACK;
        poke_words(STACK + 16, {c.y, c.width, c.height});
        EXPECT_EQ(run(UPLOAD_TEXTURE, {PIXELS, c.mode, c.blend, c.x}), c.page);
        EXPECT_EQ(queued_rect(), (std::array<uint32_t, 4>{c.x, c.y, c.w, c.height}));
        EXPECT_EQ(calls_to(slot(SLOT_ENQUEUE)).at(0).a[3], PIXELS);
    }
}

// The rectangle keeps x = 17 as given, while the id counts x in steps of 16: 3 << 6 | 17 >> 4 =
// 0xC1.
TEST_F(ImageUploadTest, ColourTables)
{
    struct Case {
        uint32_t entry, x, y, w, id;
    } cases[] = {
        {UPLOAD_CLUT_256, 0, 480, 256, 480 << 6},
        {UPLOAD_CLUT_16, 17, 3, 16, 3 << 6 | 1},
        {UPLOAD_CLUT_16, 0xFFFFFFF0, 1023, 16, 0xFFFF},  // x >> 4 is arithmetic; the id is cut to 16 bits
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(run(c.entry, {PIXELS, c.x, c.y}), c.id);
        EXPECT_EQ(queued_rect(), (std::array<uint32_t, 4>{c.x & 0xFFFF, c.y, c.w, 1}));
        EXPECT_EQ(calls_to(slot(SLOT_ENQUEUE)).at(0).a[3], PIXELS);
    }
}

} // namespace
