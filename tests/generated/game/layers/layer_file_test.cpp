/*
 * Exercises loading background layers from a file and drawing them, with the library routines
 * stubbed. The loader tests build a file image, let the stubbed read copy it into the buffer, then
 * follow the palette and image uploads and the records written at a moving data pointer. The
 * drawing tests bypass the loader: they write a record directly, set a view and capture the quads
 * handed to the emitter. The record layout is therefore stated twice, in the loader's expectations
 * and in the drawing fixture, and the two must agree.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t LIST = 0x80088C90, COUNT = 0x8007BD80, BACKGROUND = 0x8007BE33, QUAD0 = 0x80081090,
                   QUAD1 = 0x800810A8, VIEW_ADDR = 0x8007D058;
// The file buffer starts 0x1000 bytes past the first record, so the small records built here
// cannot run into the file still being read.
constexpr uint32_t RECORDS = 0x80120000, BUFFER = RECORDS + 0x1000, NAME = 0x80100000;

// Screen position, VRAM position and size. In a file w counts 16-bit VRAM units; in a loaded
// record it counts pixels, four times as many, because a texel takes 4 bits.
struct Piece {
    int16_t x, y, vx, vy, w, h;
};
struct Layer {
    int32_t desc[4];
    int32_t px, py;
    int16_t ox, oy;
    std::vector<Piece> pieces;
};

// A layer file: size table (entry 0 and entries past M-1 filled with junk), header, blocks.
std::vector<uint8_t> layer_file(const std::vector<Layer>& layers, uint32_t n_sizes, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<std::vector<uint8_t>> blocks;
    for (const Layer& l : layers) {
        std::vector<uint8_t> blk;
        auto w32 = [&](int32_t v) {
            for (int i = 0; i < 4; ++i)
                blk.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        };
        auto w16 = [&](int32_t v) {
            blk.push_back(static_cast<uint8_t>(v));
            blk.push_back(static_cast<uint8_t>(v >> 8));
        };
        w32(static_cast<int32_t>(l.pieces.size()));
        w32(l.px);
        w32(l.py);
        w16(l.ox);
        w16(l.oy);
        w16(0x7777);  // CLUT id, ignored
        w16(0x7777);  // CLUT row, ignored
        for (const Piece& p : l.pieces)
            for (int16_t v : {p.x, p.y, p.vx, p.vy, p.w, p.h})
                w16(v);
        for (int i = 0; i < 16; ++i)
            w16(0x1000 + i);  // the CLUT; colour 0 becomes 0
        for (const Piece& p : l.pieces) {
            // With w in 16-bit units, a 3 by 5 piece has 3 x 2 x 5 = 30 bytes. The padding follows
            // each piece rather than the whole block, so the next piece's pixels start on a word
            // boundary.
            for (int i = 0; i < p.w * 2 * p.h; ++i)
                blk.push_back(static_cast<uint8_t>(0x80 + i));
            while (blk.size() % 4)
                blk.push_back(0xEE);
        }
        blocks.push_back(blk);
    }
    std::vector<uint8_t> f;
    auto w32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    w32(n_sizes);
    // The size of block i sits at entry i + 1, so n_sizes must be at least the number of layers
    // plus one, or a real size is left out of the table.
    for (uint32_t i = 0; i < n_sizes; ++i)
        w32(i >= 1 && i <= blocks.size() ? static_cast<uint32_t>(blocks[i - 1].size()) : 0xDEAD0000 + i);
    // The layer count is the upper half of this word; the lower half is filler.
    w32(static_cast<uint32_t>(layers.size()) << 16 | 0xAAAA);
    f.insert(f.end(), {r, g, b, 1, 2, 3, 4, 5});
    for (const Layer& l : layers)
        for (int32_t d : l.desc)
            w32(static_cast<uint32_t>(d));
    for (const auto& blk : blocks)
        f.insert(f.end(), blk.begin(), blk.end());
    return f;
}

class LayerFileTest : public LayersTest {
protected:
    std::vector<uint8_t> file;
    // Shared by two stubs: DATA_POINTER returns it and ADVANCE_DATA moves it, so a record lands
    // where the previous advance ended.
    uint32_t pointer = RECORDS;
    struct Upload {
        int16_t x, y, w, h;
        uint32_t source;
    };
    std::vector<Upload> uploads;
    std::vector<uint32_t> clut_colour0;

    void SetUp() override
    {
        LayersTest::SetUp();
        stub(READ_FILE, {[this](CPUState& c) {
                             EXPECT_EQ(c.gpr[psx::A0], NAME);
                             poke_bytes(c.gpr[psx::A1], file);
                         },
                         {12345},
                         {},
                         false});
        stub(ALLOCATE_CLUT, {{}, {static_cast<uint32_t>(500 << 6 | 3), static_cast<uint32_t>(501 << 6 | 0x25)}, {}, false});
        // Colour 0 is sampled during the call, as the upload would see it. The returned id packs
        // the row above x / 16: row 500 and x 48 give 500 << 6 | 3.
        stub(UPLOAD_CLUT, {[this](CPUState& c) {
                               clut_colour0.push_back(peek_half(c.gpr[psx::A0]));
                               c.gpr[psx::V0] = (c.gpr[psx::A2] << 6 | ((c.gpr[psx::A1] >> 4) & 0x3F)) & 0xFFFF;
                           },
                           {},
                           {},
                           false});
        stub(DRAW_SYNC, {});
        stub(LOAD_IMAGE, {[this](CPUState& c) {
                              const uint32_t r = c.gpr[psx::A0];
                              uploads.push_back({static_cast<int16_t>(peek_half(r)), static_cast<int16_t>(peek_half(r + 2)),
                                                 static_cast<int16_t>(peek_half(r + 4)),
                                                 static_cast<int16_t>(peek_half(r + 6)), c.gpr[psx::A1]});
                          },
                          {},
                          {},
                          false});
        stub(DATA_POINTER, {[this](CPUState& c) {
                                EXPECT_EQ(c.gpr[psx::A0], 3u);
                                c.gpr[psx::V0] = pointer;
                            },
                            {},
                            {},
                            false});
        stub(ADVANCE_DATA, {[this](CPUState& c) {
                                EXPECT_EQ(c.gpr[psx::A1], 3u);
                                pointer += c.gpr[psx::A0];
                            },
                            {},
                            {},
                            false});
    }
    void load() { run(LOAD_LAYERS, LIST, BUFFER, NAME); }
};

TEST_F(LayerFileTest, AFileWithoutLayersSetsOnlyTheColourAndCount)
{
    // The single size entry is the unused entry 0. The stale count of 9 proves that the loader
    // stores 0 instead of leaving the count alone.
    file = layer_file({}, 1, 0x11, 0x22, 0x33);
    poke(COUNT, 9);
    load();
    EXPECT_EQ(peek_bytes(BACKGROUND, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(peek_bytes(QUAD0 + 4, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(peek_bytes(QUAD1 + 4, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(peek(COUNT), 0u);
    EXPECT_EQ(count(ALLOCATE_CLUT), 0u);
    EXPECT_EQ(count(DATA_POINTER), 0u);
    EXPECT_EQ(pointer, RECORDS);
}

TEST_F(LayerFileTest, TwoLayersBuildTheirRecordsCLUTsAndPieces)
{
    const Layer l0{{0x100, 0x200, 7, 8}, 0x1000, 0x2000, -5, 6, {{1, 2, 70, 300, 3, 5}, {10, 20, 64, 0, 2, 2}}};
    const Layer l1{{9, 10, 11, 12}, 0x3000, 0x4000, 0, 0, {}};
    file = layer_file({l0, l1}, 4, 1, 2, 3);  // size entries 0 and 3 are junk
    load();
    EXPECT_EQ(peek(COUNT), 2u);

    // One group-3 CLUT row each, colour 0 forced to 0, uploaded at x (id & 0x1F) x 16.
    ASSERT_EQ(count(ALLOCATE_CLUT), 2u);
    EXPECT_EQ(calls_to(ALLOCATE_CLUT)[0].a[0], 3u);
    EXPECT_EQ(clut_colour0, (std::vector<uint32_t>{0, 0}));
    const auto cluts = calls_to(UPLOAD_CLUT);
    EXPECT_EQ(cluts[0].a[1], 3u * 16);
    EXPECT_EQ(cluts[0].a[2], 500u);
    EXPECT_EQ(cluts[1].a[1], 5u * 16);  // 0x25 & 0x1F
    EXPECT_EQ(cluts[1].a[2], 501u);

    // Pieces: rectangles as in the file; 30 bytes of pixels padded to 32.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].x, 70);
    EXPECT_EQ(uploads[0].y, 300);
    EXPECT_EQ(uploads[0].w, 3);
    EXPECT_EQ(uploads[0].h, 5);
    EXPECT_EQ(uploads[1].source - uploads[0].source, 32u);
    EXPECT_EQ(peek_byte(uploads[0].source), 0x80u);
    EXPECT_EQ(count(DRAW_SYNC), 2u + 2u);

    // Records at the load pointer, listed; each advance is L + 16.
    const uint32_t r0 = RECORDS, r1 = RECORDS + 0x24 + 24;
    // A record is 16 bytes of description, 20 of header and 12 per piece. The first layer takes 36
    // + 24 = 60 bytes, which fixes where the second starts; with no pieces that one takes 36.
    EXPECT_EQ(peek(LIST), r0);
    EXPECT_EQ(peek(LIST + 4), r1);
    EXPECT_EQ(pointer, r1 + 0x24);
    EXPECT_EQ(calls_to(ADVANCE_DATA)[0].a[0], 0x24u + 24);
    EXPECT_EQ(peek(r0), 0x100u);
    EXPECT_EQ(peek(r0 + 0xC), 8u);
    EXPECT_EQ(peek(r0 + 0x10), 2u);
    EXPECT_EQ(peek(r0 + 0x14), 0x1000u);
    EXPECT_EQ(peek(r0 + 0x18), 0x2000u);
    EXPECT_EQ(peek_half(r0 + 0x1C), 0xFFFBu);
    EXPECT_EQ(peek_half(r0 + 0x20), (500u << 6) | 3);  // the upload's id
    EXPECT_EQ(peek_half(r0 + 0x22), 500u);
    // 3 units of 16 bits hold 3 x 4 = 12 texels, while the height of 5 is copied unchanged.
    EXPECT_EQ(peek_half(r0 + 0x24 + 8), 12u);  // width in pixels
    EXPECT_EQ(peek_half(r0 + 0x24 + 12 + 8), 8u);
    EXPECT_EQ(peek_half(r0 + 0x24 + 10), 5u);
    EXPECT_EQ(peek(r1 + 0x10), 0u);
    EXPECT_EQ(peek(r1 + 0xC), 12u);
    EXPECT_EQ(peek_half(r1 + 0x22), 501u);
}

TEST_F(LayerFileTest, ClutRowsTakeTheIdBitsAsASignedTenBitValue)
{
    stub(ALLOCATE_CLUT, {{}, {0x8000 | 0x41}, {}, false});  // bits 6-15 = 0x201: -511
    file = layer_file({Layer{{0, 0, 0, 0}, 0, 0, 0, 0, {}}}, 2, 0, 0, 0);
    load();
    // 0x201 is 513, and 513 - 1024 = -511, sign-extended over the whole register. The low five
    // bits are 1, hence x 16 on the next line.
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[0].a[2], 0xFFFFFE01u);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[0].a[1], 0x10u);
}

class LayerDrawTest : public LayersTest {
protected:
    // One captured emitter call. sx and sy keep the raw halfwords, so -3 shows up as 0xFFFD.
    struct Quad {
        int16_t screen[4];
        uint8_t tex[4];
        uint32_t clut, page, flip, t, z, sx, sy;
    };
    std::vector<Quad> quads;
    static constexpr uint32_t REC = 0x80120000;

    void SetUp() override
    {
        LayersTest::SetUp();
        // Converts 24.8 fixed point by shifting the magnitude, which truncates toward zero: -0x80
        // gives 0, where a plain arithmetic shift would give -1.
        stub(TO_INTEGER, {[](CPUState& c) {
                              const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                              c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
                          },
                          {},
                          {},
                          false});
        // Scales the distance from the centre by z / 256 and rounds its magnitude: centre 160,
        // position 0 and z 128 give 160 - 80 = 80. The 64-bit d is needed because the anchor test
        // reaches 32988 x 256 x 256, beyond a signed 32-bit value.
        stub(INTERPOLATE, {[](CPUState& c) {
                               const int32_t centre = static_cast<int16_t>(c.gpr[psx::A0]),
                                             a = static_cast<int16_t>(c.gpr[psx::A1]),
                                             z = static_cast<int16_t>(c.gpr[psx::A2]);
                               const int64_t d = a - centre, m = ((d < 0 ? -d : d) * 256 * z + 0x8000) >> 16;
                               c.gpr[psx::V0] = static_cast<uint32_t>(centre + (d < 0 ? -m : m));
                           },
                           {},
                           {},
                           false});
        stub(TEXTURE_PAGE, {[](CPUState& c) { c.gpr[psx::V0] = 0x4000 | (c.gpr[psx::A2] & 0x3FF) >> 6; }, {}, {}, false});
        // The first four arguments come in registers and the rest on the stack from sp + 16, as in
        // the MIPS o32 convention. The arrays are copied during the call, so later writes to that
        // memory cannot alter the capture.
        stub(EMIT_MOVED_QUAD, {[this](CPUState& c) {
                                   Quad q{};
                                   for (uint32_t i = 0; i < 4; ++i) {
                                       q.screen[i] = static_cast<int16_t>(peek_half(c.gpr[psx::A0] + 2 * i));
                                       q.tex[i] = static_cast<uint8_t>(peek_half(c.gpr[psx::A1] + 2 * i));
                                   }
                                   q.clut = peek_half(c.gpr[psx::A2]);
                                   q.page = peek_half(c.gpr[psx::A2] + 2);
                                   q.flip = c.gpr[psx::A3];
                                   const uint32_t sp = c.gpr[psx::SP];
                                   q.t = peek(sp + 16);
                                   q.z = peek(sp + 20);
                                   q.sx = peek_half(sp + 24);
                                   q.sy = peek_half(sp + 28);
                                   quads.push_back(q);
                               },
                               {},
                               {},
                               false});
        poke(VIEW_ADDR + 0x14, 160);
        poke(VIEW_ADDR + 0x18, 220);
    }
    // Writes a record at the offsets the loader test checks, leaving out the four description
    // words. Widths are given in pixels here.
    void record(int32_t x, int32_t y, int16_t ox, int16_t oy, const std::vector<Piece>& pieces)
    {
        poke(REC + 0x10, static_cast<uint32_t>(pieces.size()));
        poke(REC + 0x14, static_cast<uint32_t>(x));
        poke(REC + 0x18, static_cast<uint32_t>(y));
        poke_half(REC + 0x1C, static_cast<uint16_t>(ox));
        poke_half(REC + 0x1E, static_cast<uint16_t>(oy));
        poke_half(REC + 0x20, 0x7E03);
        for (size_t j = 0; j < pieces.size(); ++j) {
            const Piece& p = pieces[j];
            int16_t v[6] = {p.x, p.y, p.vx, p.vy, p.w, p.h};
            for (uint32_t i = 0; i < 6; ++i)
                poke_half(REC + 0x24 + 12 * static_cast<uint32_t>(j) + 2 * i, static_cast<uint16_t>(v[i]));
        }
    }
    void view(int32_t x, int32_t y)
    {
        poke(VIEW_ADDR, static_cast<uint32_t>(x));
        poke(VIEW_ADDR + 4, static_cast<uint32_t>(y));
    }
};

TEST_F(LayerDrawTest, PiecesAreDrawnRelativeToTheViewWithItsZoom)
{
    // sx and sy come from layer minus view, divided by 256 and then scaled about the centre. In
    // the last case x gives 0x1000 / 256 = 16 and y gives -0x300 / 256 = -3. The offsets ox and oy
    // do not enter them; they are added to the piece's screen position.
    struct Case {
        int32_t zoom, view_x, view_y;
        int16_t ox, oy;
        uint32_t sx, sy;
    } cases[] = {
        {256, 0x5000, 0x6000, 0, 0, 0, 0},              // at the view: the entry's own place
        {128, 0x5000, 0x6000, 0, 0, 80, 110},           // pulled halfway to (160, 220)
        {256, 0x5000 - 0x1000, 0x6000 + 0x300, 3, -2, 16, 0xFFFD},  // moved with the view
    };
    for (const Case& c : cases) {
        quads.clear();
        record(0x5000, 0x6000, c.ox, c.oy, {{0, 0, 70, 300, 64, 32}, {64, 8, -1, 255, 16, 16}});
        view(c.view_x, c.view_y);
        // The last argument has a bit set above its low half, and the emitter must still receive
        // 3.
        run(DRAW_LAYER, REC, static_cast<uint32_t>(c.zoom), 0x10003);
        ASSERT_EQ(quads.size(), 2u);
        const Quad& q = quads[0];
        EXPECT_EQ(q.screen[0], c.ox);
        EXPECT_EQ(q.screen[1], c.oy);
        EXPECT_EQ(q.screen[2], 64);
        EXPECT_EQ(q.screen[3], 32);
        EXPECT_EQ(q.sx, c.sx) << c.zoom;
        EXPECT_EQ(q.sy, c.sy) << c.zoom;
        EXPECT_EQ(q.t, 3u);
        EXPECT_EQ(q.z, static_cast<uint32_t>(c.zoom));
        EXPECT_EQ(q.flip, 0u);
        EXPECT_EQ(q.clut, 0x7E03u);
        EXPECT_EQ(q.page, 0x4001u);
        // u is the remainder of VRAM x by 64, times 4 texels per unit: 70 leaves 6, giving 24. v
        // is the remainder of y by 256: 300 leaves 44.
        EXPECT_EQ(std::vector<uint8_t>(q.tex, q.tex + 4), (std::vector<uint8_t>{24, 44, 64, 32}));
        // Remainders truncate toward zero: VRAM x -1 gives u = -4.
        EXPECT_EQ(std::vector<uint8_t>(quads[1].tex, quads[1].tex + 4), (std::vector<uint8_t>{0xFC, 255, 16, 16}));
        EXPECT_EQ(quads[1].screen[0], 64 + c.ox);
    }
    EXPECT_EQ(calls_to(EMIT_MOVED_QUAD)[0].ra, 0x800233DCu);
}

TEST_F(LayerDrawTest, NoPiecesDrawNothing)
{
    // The count is signed, so 0xFFFFFFFF is -1 and also draws nothing. INTERPOLATE still runs
    // twice because the layer's x and y are worked out regardless of the pieces.
    for (uint32_t k : {0u, 0xFFFFFFFFu}) {
        record(0, 0, 0, 0, {});
        poke(REC + 0x10, k);
        run(DRAW_LAYER, REC, 256, 0);
        EXPECT_TRUE(quads.empty());
        EXPECT_EQ(count(INTERPOLATE), 2u);
        calls.clear();
    }
}

TEST_F(LayerDrawTest, AnchorYAndThePassOverEveryLayer)
{
    record(0x6000, 0x6400, 0, 7, {});
    view(0, 0x6000);
    // DRAW_LAYER is handed its zoom, but the two routines run here read it from the view, and the
    // fixture does not set that field.
    poke_half(VIEW_ADDR + 0xC, 128);
    // dy = 4; ay = 11; 220 + (11 - 220) / 2 rounded: 220 - 105 = 115.
    EXPECT_EQ(run(LAYER_ANCHOR_Y, REC), 115u);
    poke_half(VIEW_ADDR + 0xC, 256);
    record(0, 0x800000, 0, 0, {});
    view(0, 0);
    EXPECT_EQ(run(LAYER_ANCHOR_Y, REC), 0xFFFF8000u);  // ay = 0x8000 taken as a signed half

    // With drawing stubbed, the list entries can be plain numbers instead of records. The zoom
    // 0xFFF0 must reach the second argument sign-extended, as -16, with the list index in the
    // third.
    stub(DRAW_LAYER, {});
    poke(COUNT, 3);
    for (uint32_t i = 0; i < 3; ++i)
        poke(LIST + 4 * i, 0x80130000 + i);
    poke_half(VIEW_ADDR + 0xC, 0xFFF0);
    run(DRAW_ALL_LAYERS);
    const auto layers = calls_to(DRAW_LAYER);
    ASSERT_EQ(layers.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i].a[0], 0x80130000 + i);
        EXPECT_EQ(layers[i].a[1], 0xFFFFFFF0u);
        EXPECT_EQ(layers[i].a[2], i);
    }
    calls.clear();
    poke(COUNT, 0);
    run(DRAW_ALL_LAYERS);
    EXPECT_EQ(count(DRAW_LAYER), 0u);
}

TEST_F(LayerDrawTest, BackgroundColourSetter)
{
    // The snapshot has to precede the run, since the final check compares against it. Arguments
    // are cut to a byte, 0x101 to 1, and unlike the loader this setter leaves the colours of the
    // two quads untouched.
    snapshot_ram();
    run(SET_BACKGROUND, 0x101, 0x202, 0x303);
    EXPECT_EQ(peek_bytes(BACKGROUND, 3), (std::vector<uint8_t>{1, 2, 3}));
    expect_only_changed({{BACKGROUND, 3}});
}

} // namespace
