/*
 * Exercises translations written straight into guest memory: glyph labels, messages at a fixed
 * address, message separators and VRAM patches. The RAM kinds are tried on a periodic pass driven
 * by text_xlate_on_dispatch, so the tests place source bytes, call run_pass and read the RAM back.
 * VRAM patches are driven by text_xlate_vram_upload instead. A target changes when it holds the
 * expected source; otherwise it stays as it is, and labels and separators then count as pending
 * for a later pass.
 */
#include "xlate_fixture.h"

#include "core/memory_internal.h"
#include "gpu/gpu.h"

using namespace xlate_test;

namespace {

constexpr uint32_t SP = 0x80100000;

// Runs dispatches until the next pass (one every 512 calls).
void run_pass()
{
    CPUState cpu = make_cpu(SP, {});
    // The pass falls on the call that brings the count to 1 modulo 512. The body runs before the
    // test, so a second run_pass makes 512 more calls instead of stopping at once on the old
    // count.
    do {
        text_xlate_on_dispatch(cpu, 0);
    } while (xlate::g_calls.load() % 512 != 1);
}

}  // namespace

TEST_F(XlateTest, GlyphLabelsCutAndPad)
{
    // Width 7 holds three two-byte codes and a closing zero. ABCD is cut to ABC, and a lone A is
    // followed by two full-width spaces. Codes are stored low byte first, so A (0x8260) reads 60
    // 82.
    write_file("g.toml", "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"01020304\"\nwidth = 7\nen = \"ABCD\"\n"
                         "[[glyph_label]]\naddr = 0x80010010\nsrc_hex = \"01020304\"\nwidth = 7\nen = \"A\"\n"
                         "[[glyph_label]]\naddr = 0x80010020\nsrc_hex = \"09\"\nen = \"A\"\n");
    init("en");
    put_ram(0x80010000, {1, 2, 3, 4, 0, 0, 0, 0x77});
    put_ram(0x80010010, {1, 2, 3, 4, 0, 0, 0, 0x77});
    put_ram(0x80010020, {9});
    run_pass();
    EXPECT_EQ(get_ram(0x80010000, 7), (std::vector<uint8_t>{0x60, 0x82, 0x61, 0x82, 0x62, 0x82, 0}));
    EXPECT_EQ(get_ram(0x80010010, 7), (std::vector<uint8_t>{0x60, 0x82, 0x40, 0x81, 0x40, 0x81, 0}));
    EXPECT_EQ(get_ram(0x80010020, 1)[0], 9);  // width 1 holds no code
    // The one-byte label is the one left pending; the other two were written.
    EXPECT_EQ(xlate::g_glyph_pending, 1);
}

TEST_F(XlateTest, GlyphLabelWaitsForItsBytes)
{
    write_file("g.toml", "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"0102\"\nen = \"A\"\n");
    init("en");
    // RAM does not hold 01 02 yet, so this pass leaves the label pending and fixes the call count
    // for the steps below.
    run_pass();
    EXPECT_EQ(xlate::g_glyph_pending, 1);
    put_ram(0x80010000, {1, 2});
    CPUState cpu = make_cpu(SP, {});
    // 511 calls stop just short of the next pass, so the source bytes are still there; the single
    // call after them triggers it.
    for (int i = 0; i < 511; ++i) text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(get_ram(0x80010000, 2), (std::vector<uint8_t>{1, 2}));
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(get_ram(0x80010000, 2), (std::vector<uint8_t>{0x60, 0x82}));
    EXPECT_EQ(xlate::g_glyph_pending, 0);
}

TEST_F(XlateTest, InPlaceMessages)
{
    const std::string src10 = "\"83418341834183418341\"";
    // Each source is 10 bytes, room for five codes, so ABCDEF loses its F. The shorter A, line
    // break, B is filled up to 10 bytes with two spaces, the break being stored as FE FF.
    write_file("m.toml", "[[entry]]\nsrc_hex = " + src10 + "\nen = \"ABCDEF\"\nram_addr = 0x80010000\n"
                         "[[entry]]\nsrc_hex = " + src10 + "\nen = \"ABCDEF\"\nterm = \"none\"\nram_addr = 0x80010100\n"
                         "[[entry]]\nsrc_hex = " + src10 + "\nen = \"A\\nB\"\nterm = \"ffff\"\nram_addr = 0x80010200\n");
    init("en");
    const std::vector<uint8_t> src = {0x83, 0x41, 0x83, 0x41, 0x83, 0x41, 0x83, 0x41, 0x83, 0x41};
    for (uint32_t a : {0x80010000u, 0x80010100u, 0x80010200u}) {
        put_ram(a, src);
        // These two bytes after the source show how much each terminator takes: the default writes
        // one zero and leaves the second 0x77, none leaves both, and ffff replaces both.
        put_ram(a + 10, {0x77, 0x77});
    }
    run_pass();
    EXPECT_EQ(get_ram(0x80010000, 12),
              (std::vector<uint8_t>{0x60, 0x82, 0x61, 0x82, 0x62, 0x82, 0x63, 0x82, 0x64, 0x82, 0x00, 0x77}));
    EXPECT_EQ(get_ram(0x80010100, 12),
              (std::vector<uint8_t>{0x60, 0x82, 0x61, 0x82, 0x62, 0x82, 0x63, 0x82, 0x64, 0x82, 0x77, 0x77}));
    EXPECT_EQ(get_ram(0x80010200, 12),
              (std::vector<uint8_t>{0x60, 0x82, 0xFE, 0xFF, 0x61, 0x82, 0x40, 0x81, 0x40, 0x81, 0xFF, 0xFF}));
    EXPECT_EQ(xlate::g_msg_inplace_pending, 0);
}

TEST_F(XlateTest, SeparatorsNeedAFullWidthSpace)
{
    // A separator is written as FF FF where RAM holds 40 81, the full-width space stored low byte
    // first. The second address has the same bytes swapped, so it stays and remains pending.
    write_file("s.toml", "[[msg_sep]]\naddr = 0x80010000\n[[msg_sep]]\naddr = 0x80010010\n"
                         "[[entry]]\nsrc_hex = \"8341\"\nen = \"A\"\n");
    init("en");
    put_ram(0x80010000, {0x40, 0x81});
    put_ram(0x80010010, {0x81, 0x40});
    run_pass();
    EXPECT_EQ(get_ram(0x80010000, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(get_ram(0x80010010, 2), (std::vector<uint8_t>{0x81, 0x40}));
    EXPECT_EQ(xlate::g_msg_sep_pending, 1);
}

TEST_F(XlateTest, VramPatchesReappliedOnEachUpload)
{
    std::string src, dst;
    // One round for each of the 16 by 16 pixels. The hex is low byte first too: 3412 is the pixel
    // 0x1234.
    for (int i = 0; i < 256; ++i) {
        src += "3412";
        dst += "7856";
    }
    write_file("v.toml", "[[vram_patch]]\nx = 16\ny = 16\nw = 16\nh = 16\nsrc_hex = \"" + src + "\"\nen_hex = \"" +
                             dst + "\"\n");
    init("en");
    gpu_init();
    // Writing the pixels does not run the patches; each text_xlate_vram_upload call below reports
    // the rectangle that does.
    const auto upload = [](uint16_t px) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) gr_vram_write(x, y, px);
    };
    upload(0x1234);
    // This rectangle ends at x = 19 while the patch spans 16 to 31, so the patch is not applied
    // although its pixels already match.
    text_xlate_vram_upload(0, 0, 20, 64);
    EXPECT_EQ(gr_vram_read(16, 16), 0x1234);
    text_xlate_vram_upload(0, 0, 64, 64);
    EXPECT_EQ(gr_vram_read(16, 16), 0x5678);
    // (31, 31) is the patch's last pixel and (32, 32) lies just outside it.
    EXPECT_EQ(gr_vram_read(31, 31), 0x5678);
    EXPECT_EQ(gr_vram_read(32, 32), 0x1234);
    upload(0x1234);
    text_xlate_vram_upload(0, 0, 64, 64);
    // The second upload brought the source pixels back, so the patch was written again and its
    // count went from 1 to 2.
    EXPECT_EQ(xlate::g_vram_patches[0].applied, 2u);
    upload(0x1111);  // other pixels: left alone
    text_xlate_vram_upload(0, 0, 64, 64);
    EXPECT_EQ(gr_vram_read(16, 16), 0x1111);
    EXPECT_EQ(xlate::g_vram_patches[0].applied, 2u);
}

// Written text is copied into the game's text reference image over exactly the
// range the patch covers: the glyph output, and a message's output plus two.
TEST_F(XlateTest, PatchedTextIsBlessedIntoTheReferenceImage)
{
    write_file("b.toml", "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"0102\"\nen = \"A\"\n"
                         "[[entry]]\nsrc_hex = \"83418341\"\nen = \"AB\"\nram_addr = 0x80010100\n");
    init("en");
    put_ram(0x80010000, {1, 2});
    put_ram(0x80010100, {0x83, 0x41, 0x83, 0x41, 0x55, 0x66, 0x77});
    std::vector<uint8_t> image(0x1000);
    std::memcpy(image.data(), memory_get_ram_ptr() + 0x10000, image.size());
    std::vector<uint8_t> before = image;
    // The registration keeps a pointer into image, as the text that appears there shows, so the
    // vector must keep its storage until the reset below.
    dirty_ram_register_text_image(0x10000, image.data(), static_cast<uint32_t>(image.size()));
    // Guest code changes a byte the patches never cover: the image keeps its own copy.
    memory_get_ram_ptr()[0x10106] = 0x99;
    // The message's four bytes of output plus two cover offsets 0x100 to 0x105. The changed byte
    // at 0x106 is the first one past them, so the image still has 0x77 there.
    run_pass();
    psx_mem::psx_text_image_reset_for_tests();
    EXPECT_EQ(get_ram(0x80010000, 2), (std::vector<uint8_t>{0x60, 0x82}));
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 2), (std::vector<uint8_t>{0x60, 0x82}));
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 0x100, image.begin() + 0x107),
              (std::vector<uint8_t>{0x60, 0x82, 0x61, 0x82, 0x00, 0x66, 0x77}));
    before[0] = 0x60, before[1] = 0x82;
    before[0x100] = 0x60, before[0x101] = 0x82, before[0x102] = 0x61, before[0x103] = 0x82, before[0x104] = 0;
    // Comparing all 0x1000 bytes also catches a copy that reaches beyond the two patched ranges.
    EXPECT_EQ(image, before);
}
