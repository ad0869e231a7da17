/*
 * Feeds GP0 words to the GPU and checks which backend calls come out. A recording backend, g_rec,
 * keeps every call as text, and call() builds the expected text in the same form. Most drawing
 * commands are covered by one table, where each entry is played on a freshly initialised GPU and
 * only its draw calls are compared. The later tests look at what that filter hides: the state
 * setters and their order, GPUSTAT, and the captured shaded quads.
 */
#include "gpu_fixture.h"

#include <string>
#include <vector>

namespace {

// Lengths include the command word. For polygons they follow from the vertices: 0x3F, a shaded
// textured quad, has four colours, four positions and four texture words, 12 in all, because the
// first colour shares the command word. 0xA0 counts only its three header words, not the pixel
// data. Polylines give -1, as their length is known only when the terminator arrives.
TEST(Gp0WordCounts, TableOfOpcodes)
{
    const std::pair<uint8_t, int> cases[] = {
        {0x00, 1}, {0x02, 3}, {0x1E, 1}, {0x1F, 1}, {0x20, 4},  {0x27, 7}, {0x28, 5}, {0x2F, 9},
        {0x30, 6}, {0x37, 9}, {0x38, 8}, {0x3F, 12}, {0x40, 3}, {0x48, -1}, {0x50, 4}, {0x5F, -1},
        {0x60, 3}, {0x64, 4}, {0x68, 2}, {0x6C, 3}, {0x70, 2},  {0x74, 3}, {0x78, 2}, {0x7C, 3},
        {0x80, 4}, {0xA0, 3}, {0xC0, 3}, {0xE0, 1}, {0xEF, 1},  {0xF0, 0}, {0xFE, 0}, {0xFF, 1},
    };
    for (auto [op, words] : cases)
        EXPECT_EQ(gp0_command_word_count(op), words) << std::hex << int(op);
}

// One command sequence with the draw calls it must cause. An empty expected list means that the
// primitive has to be dropped.
struct Gp0Case {
    const char* name;
    // Offsets, drawing areas and draw modes go here so that the calls they cause are not in the
    // record.
    std::vector<uint32_t> setup;  // GP0 words before the recorder is cleared
    std::vector<uint32_t> words;
    std::vector<std::string> expected;  // draw calls (state setters filtered out)
};

constexpr uint32_t kWhite = 0x00FFFFFF;
// Colours reach the backend as 15 bits, five per channel with red lowest, so 24-bit white becomes
// 0x7FFF.
constexpr uint16_t kWhite15 = 0x7FFF;
// Corners (0, 0) and (100, 100). Cases at x = 200 or 300 use it to lie fully outside.
constexpr uint32_t kSmallArea[] = {0xE3000000, 0xE4000000 | (100 << 10) | 100};

// Builds the table. Flat quads split into vertices 1, 2, 3 and then 3, 2, 4, which is why the
// second expected triangle begins with the third vertex. Each half is tested for size by itself:
// in the 1100-wide case the first spans -600 to 500 and is dropped, while the second spans 100 to
// 500 and is drawn. The limits are 1023 across and 511 down.
std::vector<Gp0Case> cases()
{
    // Goes in the upper half of the first texture word. The lower half holds the coordinates, u in
    // the low byte: 0x0201 is u 1, v 2.
    const uint32_t tex_clut = (0x0041u << 16);      // CLUT x 16, y 1
    // Goes in the upper half of the second texture word. Textured rectangles have no such word and
    // take the page from the drawing mode, so their last expected argument is 0 unless the setup
    // sends 0xE1.
    const uint32_t tex_page = (0x0085u << 16);      // page x 5, 8-bit
    // Fills work in steps of 16: x 0x23 goes down to 0x20, width 1 goes up to 16, and 0x3FF goes
    // up to 1024. A polyline ends at a word that matches 0x50005000 under the mask 0xF000F000, so
    // 0x55555555 and 0x5A005A00 end it as well. In the last case the words after the terminator
    // must be read as a new triangle, not as more line vertices.
    return {
        {"flat triangle with offset", {0xE5000000 | (5 << 11) | 10},
         {0x20000000 | kWhite, vtx(0, 0), vtx(10, 0), vtx(0, 10)},
         {call("draw_flat_triangle", 10, 5, 20, 5, 10, 15, kWhite15)}},
        {"triangle over 1023 wide dropped", {}, {0x20000000, vtx(-600, 0), vtx(500, 0), vtx(0, 10)}, {}},
        {"triangle over 511 high dropped", {}, {0x20000000, vtx(0, -300), vtx(10, 300), vtx(0, 10)}, {}},
        {"triangle outside drawing area culled", {kSmallArea[0], kSmallArea[1]},
         {0x20000000, vtx(200, 200), vtx(210, 200), vtx(200, 210)}, {}},
        {"textured triangle", {},
         {0x24000000 | 0x808080, vtx(0, 0), tex_clut | 0x0201, vtx(8, 0), tex_page | 0x0209, vtx(0, 8), 0x0A01},
         {call("draw_textured_triangle", 0, 0, 1, 2, 8, 0, 9, 2, 0, 8, 1, 10, 16, 1, 0x85)}},
        {"shaded triangle", {},
         {0x300000FF, vtx(0, 0), 0x0000FF00, vtx(4, 0), 0x00FF0000, vtx(0, 4)},
         {call("draw_gouraud_triangle", 0, 0, 0x1F, 4, 0, 0x3E0, 0, 4, 0x7C00)}},
        {"opaque rectangular flat quad is two triangles", {},
         {0x28000000 | kWhite, vtx(0, 0), vtx(10, 0), vtx(0, 10), vtx(10, 10)},
         {call("draw_flat_triangle", 0, 0, 10, 0, 0, 10, kWhite15),
          call("draw_flat_triangle", 0, 10, 10, 0, 10, 10, kWhite15)}},
        {"semi-transparent rectangular flat quad is one rectangle", {},
         {0x2A000000 | kWhite, vtx(0, 0), vtx(10, 0), vtx(0, 10), vtx(10, 10)},
         {call("draw_flat_rect", 0, 0, 10, 10, kWhite15)}},
        {"quad whose triangle A spans 1100 draws only B", {},
         {0x28000000, vtx(-600, 0), vtx(100, 0), vtx(500, 10), vtx(150, 10)},
         {call("draw_flat_triangle", 500, 10, 100, 0, 150, 10, 0)}},
        {"full-screen flat quad is one rectangle despite a small area", {kSmallArea[0], kSmallArea[1]},
         {0x28000000 | kWhite, vtx(0, 0), vtx(320, 0), vtx(0, 240), vtx(320, 240)},
         {call("draw_flat_rect", 0, 0, 320, 240, kWhite15)}},
        {"sprite-shaped textured quad", {},
         {0x2C808080, vtx(10, 20), tex_clut | 0x0000, vtx(42, 20), tex_page | 0x0020, vtx(10, 52), 0x2000,
          vtx(42, 52), 0x2020},
         {call("draw_textured_rect", 10, 20, 32, 32, 0, 0, 16, 1, 0x85)}},
        {"mirrored sprite-shaped textured quad", {},
         {0x2C808080, vtx(10, 20), tex_clut | 0x0020, vtx(42, 20), tex_page | 0x0000, vtx(10, 52), 0x2020,
          vtx(42, 52), 0x2000},
         {call("draw_textured_rect_scaled", 10, 20, 32, 32, 32, 0, 0, 32, 16, 1, 0x85)}},
        {"stretched sprite-shaped textured quad", {},
         {0x2C808080, vtx(0, 0), tex_clut, vtx(64, 0), tex_page | 0x0020, vtx(0, 32), 0x2000, vtx(64, 32), 0x2020},
         {call("draw_textured_rect_scaled", 0, 0, 64, 32, 0, 0, 32, 32, 16, 1, 0x85)}},
        {"fill width 1 rounds to 16, x to 16", {}, {0x020000FF, (5u << 16) | 0x23, (4u << 16) | 1},
         {call("fill_rect", 0x20, 5, 16, 4, 0x1F)}},
        {"fill width 0x3FF fills 1024", {}, {0x02000000, 0, (2u << 16) | 0x3FF}, {call("fill_rect", 0, 0, 1024, 2, 0)}},
        {"flat rectangle of given size", {0xE5000000 | 3}, {0x60000000 | kWhite, vtx(4, 5), (7u << 16) | 6},
         {call("draw_flat_rect", 7, 5, 6, 7, kWhite15)}},
        {"flat rectangle size bits 10-15 give 1023", {}, {0x60000000, vtx(0, 0), (1u << 16) | 0x0400},
         {call("draw_flat_rect", 0, 0, 1023, 1, 0)}},
        {"flat rectangle of width 0 dropped", {}, {0x60000000, vtx(0, 0), (1u << 16)}, {}},
        {"textured rectangle of given size", {}, {0x64808080, vtx(3, 4), tex_clut | 0x0605, (9u << 16) | 8},
         {call("draw_textured_rect", 3, 4, 8, 9, 5, 6, 16, 1, 0)}},
        {"8x8 flat rectangle outside the area is culled", {kSmallArea[0], kSmallArea[1]},
         {0x70000000, vtx(300, 300)}, {}},
        {"16x16 flat rectangle is drawn outside the area", {kSmallArea[0], kSmallArea[1]},
         {0x78000000, vtx(300, 300)}, {call("draw_flat_rect", 300, 300, 16, 16, 0)}},
        {"textured 1x1 is drawn outside the area", {kSmallArea[0], kSmallArea[1]},
         {0x6C000000, vtx(300, 300), 0x0201}, {call("draw_textured_rect", 300, 300, 1, 1, 1, 2, 0, 0, 0)}},
        {"16x16 textured rectangle uses the drawing mode's page", {0xE1000000 | 0x93},
         {0x7C000000, vtx(1, 2), 0x0403}, {call("draw_textured_rect", 1, 2, 16, 16, 3, 4, 0, 0, 0x93)}},
        {"flat line", {0xE5000000 | 1}, {0x40000000 | kWhite, vtx(0, 0), vtx(5, 9)},
         {call("draw_line", 1, 0, 6, 9, kWhite15)}},
        {"shaded line takes its end colour from word 2", {}, {0x500000FF, vtx(0, 0), 0x0000FF00, vtx(5, 9)},
         {call("draw_shaded_line", 0, 0, 0x1F, 5, 9, 0x3E0)}},
        {"line over 1023 wide dropped", {}, {0x40000000, vtx(-600, 0), vtx(500, 0)}, {}},
        {"VRAM copy with zero sizes copies 1024 x 512", {}, {0x80000000, vtx(1, 2), vtx(3, 4), 0},
         {call("copy_rect", 1, 2, 3, 4, 1024, 512)}},
        {"flat polyline draws a segment per vertex", {0xE5000000 | 2},
         {0x48000000 | kWhite, vtx(0, 0), vtx(10, 0), vtx(10, 10), 0x55555555},
         {call("draw_line", 2, 0, 12, 0, kWhite15), call("draw_line", 12, 0, 12, 10, kWhite15)}},
        {"flat polyline with one vertex draws nothing", {}, {0x48000000, vtx(0, 0), 0x50005000}, {}},
        {"polyline skips over-long segments", {},
         {0x48000000, vtx(-600, 0), vtx(500, 0), vtx(500, 5), 0x50005000},
         {call("draw_line", 500, 0, 500, 5, 0)}},
        {"shaded polyline alternates colour and vertex words", {},
         {0x580000FF, vtx(0, 0), 0x0000FF00, vtx(4, 0), 0x00FF0000, vtx(4, 4), 0x50005000},
         {call("draw_shaded_line", 0, 0, 0x1F, 4, 0, 0x3E0), call("draw_shaded_line", 4, 0, 0x3E0, 4, 4, 0x7C00)}},
        {"terminator in the colour position ends a shaded polyline", {},
         {0x580000FF, vtx(0, 0), 0x5A005A00, 0x20000000, vtx(0, 0), vtx(1, 0), vtx(0, 1)},
         {call("draw_flat_triangle", 0, 0, 1, 0, 0, 1, 0)}},
    };
}

class Gp0Sequences : public GpuTest {};

TEST_F(Gp0Sequences, DrawCallsMatchTheTable)
{
    for (const Gp0Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Initialising for each case drops the offset, area and draw mode that the previous case
        // set.
        gpu_init();
        display_320x240();
        full_draw_area();
        for (uint32_t w : c.setup)
            gpu_write_gp0(w);
        // Must come after the setup words and before the tested ones, or the setup's own calls
        // would be compared too.
        g_rec.clear();
        for (uint32_t w : c.words)
            gpu_write_gp0(w);
        EXPECT_EQ(g_rec.draws(), c.expected);
    }
}

TEST_F(Gp0Sequences, TexturedTriangleRejectedBySpanStillLoadsItsTexturePage)
{
    // The span from -600 to 500 is 1100, over the limit of 1023. The page 0x1FF sits in the second
    // texture word and must show in GPUSTAT bits 0-8 although nothing is drawn.
    gp0({0x24000000, vtx(-600, 0), 0, vtx(500, 0), (0x1FFu << 16), vtx(0, 8), 0});
    EXPECT_TRUE(g_rec.draws().empty());
    EXPECT_EQ(gpu_read_gpustat() & 0x1FF, 0x1FFu);
}

TEST_F(Gp0Sequences, PrimitivesSetSemiTransparencyAndModulationBeforeDrawing)
{
    gp0({0xE1000000 | (2 << 5)});
    g_rec.clear();
    // Opcode 0x65 is a textured rectangle with bit 0 set, the last modulation argument, and bit 1
    // clear, so blending is off. Blend mode 2 comes from the 0xE1 word, where 2 << 5 also gives
    // the page value 0x40.
    gp0({0x65112233, vtx(0, 0), 0, (1u << 16) | 1});
    const std::vector<std::string> expected = {call("set_color_modulation", 0x33, 0x22, 0x11, 1),
                                               call("set_semi_transparency", 0, 2),
                                               call("draw_textured_rect", 0, 0, 1, 1, 0, 0, 0, 0, 0x40)};
    // Compares the full record rather than draws(), because the setters must come before the draw
    // they apply to.
    EXPECT_EQ(g_rec.calls, expected);
}

TEST_F(Gp0Sequences, EnvironmentCommandsReachTheBackend)
{
    // The two area corners arrive in separate commands, so the first call still has 0, 0 as its
    // far corner. Offsets are signed 11-bit values: 0x7FF is -1.
    gp0({0xE2012345, 0xE3000000 | (20 << 10) | 10, 0xE4000000 | (200 << 10) | 300, 0xE5000000 | (0x7FFu << 11) | 0x7FF,
         0xE6000003});
    // Every drawing-area command also resynchronises the wide target (none while widescreen is off).
    const std::vector<std::string> expected = {
        call("set_texture_window", 0x12345),      call("set_draw_area", 10, 20, 0, 0),
        call("wide_disable_target"),              call("set_draw_area", 10, 20, 300, 200),
        call("wide_disable_target"),              call("set_draw_offset", -1, -1),
        call("set_mask_bits", 1, 1)};
    EXPECT_EQ(g_rec.calls, expected);
    int32_t area[6];
    gpu_get_draw_area(area);
    EXPECT_EQ(std::vector<int32_t>(area, area + 6), (std::vector<int32_t>{10, 20, 300, 200, -1, -1}));
}

TEST_F(Gp0Sequences, ShadedQuadCaptureKeepsFinalPositions)
{
    gpu_arm_shaded_quad_capture();
    full_draw_area();
    gp0({0xE5000000 | 4});
    gp0({0x38000001, vtx(0, 0), 0x02, vtx(8, 0), 0x03, vtx(0, 8), 0x04, vtx(8, 8)});
    const GpuShadedQuadRecord* rec = nullptr;
    ASSERT_EQ(gpu_get_shaded_quad_capture(&rec), 1);
    // The second vertex has x = 8, and the drawing offset of 4 makes it 12.
    EXPECT_EQ(rec[0].x[1], 12);
    // The colour is kept as sent; cut to five bits, 4 would have become 0.
    EXPECT_EQ(rec[0].colour[3], 4u);
    gp0({0x38000001, vtx(0, 0), 0x02, vtx(8, 0), 0x03, vtx(0, 8), 0x04, vtx(8, 8)});
    EXPECT_EQ(gpu_get_shaded_quad_capture(&rec), 1) << "disarmed by the read";
}

} // namespace
