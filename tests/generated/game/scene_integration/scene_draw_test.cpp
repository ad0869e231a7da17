// A synthetic scene file loaded by the real loader (stand-ins for the CD file slots, the
// keyed-record table and the ring decompressor; VRAM transfers logged), then its frames drawn
// through the real frame draw and draw-list builder with the SDK's packet routines, and the
// display buffer's ordering table walked.
#include "generated/game/scene/scene_file.h"
#include "generated/game/scene/scene_rig.h"

#include <map>
#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t NAME = 0x80100000, DATA = 0x80120000, TABLES = 0x80160000;
constexpr uint32_t IMAGE_TABLE = 0x80088CE0, SCRIPT_TABLE = 0x8007CF58;
constexpr uint32_t DECODE_AREA = 0x801F4800;
constexpr uint32_t SINE_TABLE = 0x80074BB0;
constexpr uint32_t FRAME_COUNT = 0x8007B9F4, PULSE = 0x8007BA14, PULSE_STEP = 0x8007BA18;
constexpr uint32_t OBJECT(uint32_t n) { return 0x80089030 + 0xFC * n; }
constexpr uint32_t OT_ENTRY(uint32_t e) { return BUFFER_0 + 0x70 + 4 * e; }

std::vector<int32_t> corners(uint32_t q)
{
    std::vector<int32_t> out;
    for (uint32_t off : {8u, 10u, 16u, 18u, 24u, 26u, 32u, 34u})
        out.push_back(static_cast<int16_t>(SceneTest::peek_half(q + off)));
    return out;
}

std::vector<uint32_t> uvs(uint32_t q)
{
    std::vector<uint32_t> out;
    for (uint32_t off : {0x0Cu, 0x0Du, 0x14u, 0x15u, 0x1Cu, 0x1Du, 0x24u, 0x25u})
        out.push_back(SceneTest::peek_byte(q + off));
    return out;
}

class SceneDrawTest : public SceneTest {
protected:
    SceneFile file;
    uint32_t position = 0;
    struct Keyed {
        uint32_t index, group, value;
    };
    std::map<uint32_t, Keyed> keyed;  // stand-in keyed-record table, by key
    struct Transfer {
        std::vector<uint32_t> rect;
        std::vector<uint8_t> bytes;
    };
    std::vector<Transfer> transfers;

    void SetUp() override
    {
        SceneTest::SetUp();
        cycle_budget = 50000000;
        // CD file slots serving the file.
        stub_result(TAKE_FILE_SLOT, 0);
        stub(READ_FILE_SECTORS, {[this](CPUState& c) {
                                     const uint32_t bytes = (c.gpr[psx::A2] + 2047) / 2048 * 2048;
                                     for (uint32_t i = 0; i < bytes; ++i, ++position)
                                         poke_byte(c.gpr[psx::A1] + i,
                                                   position < file.bytes.size() ? file.bytes[position] : 0);
                                     c.gpr[psx::V0] = c.gpr[psx::A2];
                                 },
                                 {},
                                 {},
                                 false});
        stub_result(FREE_FILE_SLOT, 0);
        // The keyed-record table.
        keyed[125] = {63, 3, 0x7777};
        stub(REGISTER_KEY, {[this](CPUState& c) {
                                if (!keyed.count(c.gpr[psx::A0]))
                                    keyed[c.gpr[psx::A0]] = {static_cast<uint32_t>(keyed.size()), c.gpr[psx::A1],
                                                             0xFFFF};
                            },
                            {},
                            {},
                            false});
        stub(FIND_KEY_IN_GROUP, {[this](CPUState& c) { c.gpr[psx::V0] = keyed.at(c.gpr[psx::A0]).index; },
                                 {},
                                 {},
                                 false});
        stub(REGISTER_CLUT, {[this](CPUState& c) { keyed.at(c.gpr[psx::A0]).value = c.gpr[psx::A1] & 0xFFFF; },
                             {},
                             {},
                             false});
        stub(CLUT_OF_KEY, {[this](CPUState& c) { c.gpr[psx::V0] = keyed.at(c.gpr[psx::A0]).value; }, {}, {}, false});
        // The ring decompressor: count bytes of the stream's first byte plus their index.
        stub(LZSS_DECODE, {[](CPUState& c) {
                               const uint32_t first = peek_byte(c.gpr[psx::A0]);
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A1] + i, (first + i) & 0xFF);
                           },
                           {},
                           {},
                           false});
        stub(SCRIPT_LENGTH, {{}, {4}, {}, false});
        stub(SIDE_CLUT_STORE, {});
        // VRAM transfers: rectangle and the source bytes at call time.
        stub(LOAD_IMAGE, {[this](CPUState& c) {
                              const uint32_t r = c.gpr[psx::A0];
                              Transfer t{{peek_half(r), peek_half(r + 2), peek_half(r + 4), peek_half(r + 6)}, {}};
                              for (uint32_t i = 0; i < t.rect[2] * t.rect[3] * 2; ++i)
                                  t.bytes.push_back(static_cast<uint8_t>(peek_byte(c.gpr[psx::A1] + i)));
                              transfers.push_back(t);
                          },
                          {},
                          {},
                          false});
        stub(UPLOAD_CLUT, {});
        stub(DRAW_SYNC, {});
        stub(REVEAL_STEP, {});
        stub_result(OUTLINE_TEST, 1);
        // Game data the SDK's trigonometry reads: sin 0 = 0, cos 0 = 1.0.
        poke_half(SINE_TABLE, 0);
        poke_half(SINE_TABLE + 2 * 0x400, 4096);

        poke_string(NAME, "\\SCENE3.BIN;1");
        poke(DATA_PTR, DATA);
        poke(TABLE_PTR, TABLES);
        poke(BUFFER_INDEX, 0);
        poke(LINKED_BUFFER, 1);
        clear_ots();
        poke_words(VIEW, {0, 0, 0, 256, 0, 160, 220});
        poke(FRAME_COUNT, 1);
        poke(PULSE, 0);
        poke(PULSE_STEP, 1);
    }

    void place(uint32_t obj, uint32_t key, uint32_t frame, int32_t x, int32_t y, uint32_t z, uint32_t blend)
    {
        const uint32_t list = peek(IMAGE_TABLE + 4 * keyed.at(key).index);
        poke(obj + 0x30, peek(list + 4 * frame));
        poke_half(obj + 0x08, 0x8000);
        poke_half(obj + 0x0A, 0);
        poke_half(obj + 0x0C, keyed.at(key).value);
        poke(obj + 0x10, static_cast<uint32_t>(x << 8));
        poke(obj + 0x14, static_cast<uint32_t>(y << 8));
        poke(obj + 0x18, z);
        poke_half(obj + 0x1C, 0);
        poke_half(obj + 0x1E, 256);
        poke_words(obj + 0x5C, {0x7F7F0000, 0x0000007F});
        poke_byte(obj + 0x61, blend);
        poke_half(obj + 0x68, 0);
        poke_byte(obj + 0xFA, 1);
    }
};

TEST_F(SceneDrawTest, LoadedFramesDrawnIntoTheOrderingTable)
{
    SceneFileBuilder b;
    SceneFramePlan standing{1, 16, 8, 0x40000000, 320, 0, 8, 8, {}};
    SceneFramePlan side_frame{0, 8, 8, 0x40000000, 336, 64, 4, 8, {}};
    SceneFramePlan packed{2, 16, 4, 0xC0000020, 384, 16, 0, 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
    b.records = {{0x0010, {{0x00}}, {standing, side_frame}}, {0x0020, {{0x00}, {0x00, 0x07}}, {packed}}};
    file = b.build();
    ASSERT_EQ(call(RESET_CLUTS_3), Outcome::RETURNED);
    ctx.gpr[psx::A0] = NAME;
    ctx.gpr[psx::A2] = 0x10000;
    ctx.gpr[psx::A3] = 3;
    ASSERT_EQ(call(LOAD_SCENE_FILE), Outcome::RETURNED);

    // Loaded: script lists, two CLUT ids, three images up to VRAM and out of RAM.
    EXPECT_EQ(peek(peek(SCRIPT_TABLE + 4 * keyed.at(0x20).index) + 4), DATA + 116);  // behind two shrunk frames
    EXPECT_NE(keyed.at(0x10).value, 0xFFFFu);
    EXPECT_NE(keyed.at(0x10).value, keyed.at(0x20).value);
    ASSERT_EQ(transfers.size(), 3u);
    EXPECT_EQ(transfers[0].rect, (std::vector<uint32_t>{320, 0, 4, 8}));
    EXPECT_EQ(transfers[1].rect, (std::vector<uint32_t>{336, 64, 2, 8}));
    EXPECT_EQ(transfers[2].rect, (std::vector<uint32_t>{384, 16, 4, 4}));
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(transfers[0].bytes[i], file.bytes[file.data_start + 20 + 32 + 28 + i]) << i;
    for (uint32_t i = 0; i < 32; ++i)
        ASSERT_EQ(transfers[2].bytes[i], (0x11 + i) & 0xFF) << i;  // the decoder's output
    EXPECT_EQ(count(LZSS_DECODE), 1u);
    EXPECT_EQ(calls_to(LZSS_DECODE)[0].a[1], DECODE_AREA);

    // Draw: two ordinary objects in entry 5, side 0 in entry 6 with its outline and reflection.
    place(OBJECT(2), 0x10, 0, 100, 120, 5, 0xFF);
    place(OBJECT(3), 0x20, 0, 200, 60, 5, 1);
    place(OBJECT(0), 0x10, 1, 160, 200, 6, 0xFF);
    poke_byte(OBJECT(2) + 0x58, 2);
    poke_byte(OBJECT(3) + 0x58, 3);
    poke_byte(OBJECT(0) + 0x58, 0);
    const uint32_t side = 0x8007C8B8;
    poke_byte(side + 0xED, 0);
    poke_byte(side + 0x279, 1);
    poke_byte(side + 0x2C5, 1);
    for (uint32_t n : {2u, 3u, 0u})
        run(DRAW_OBJECT_FRAME, OBJECT(n));

    const uint32_t plain0 = BUFFER_0 + 0x140, plain1 = plain0 + 40, blended0 = BUFFER_0 + 0x23A0;
    const uint32_t outline = BUFFER_0 + 0x3D40 + 40, reflection = BUFFER_0 + 0xF0;
    EXPECT_EQ(walk_ot(OT_ENTRY(5)), (std::vector<uint32_t>{blended0, plain0}));
    EXPECT_EQ(walk_ot(OT_ENTRY(6)), (std::vector<uint32_t>{reflection, outline, plain1}));
    for (uint32_t e : {0u, 4u, 7u, 31u})
        EXPECT_TRUE(walk_ot(OT_ENTRY(e)).empty());
    EXPECT_EQ(peek(QUAD_COUNT), 2u);
    EXPECT_EQ(peek(POOL_COUNT_3), 1u);
    EXPECT_EQ(peek(LINKED_BUFFER), 0u);

    // Object 2: anchor (8, 8) on (100, 120); VRAM (320, 0) is page 5, u 0.
    EXPECT_EQ(corners(plain0), (std::vector<int32_t>{92, 112, 107, 112, 92, 119, 107, 119}));
    EXPECT_EQ(uvs(plain0), (std::vector<uint32_t>{0, 0, 15, 0, 0, 7, 15, 7}));
    EXPECT_EQ(peek_half(plain0 + 0x16), 0x65u);
    EXPECT_EQ(peek_half(plain0 + 0x0E), keyed.at(0x10).value);
    // Object 3: blend rate 1 in the blended pool; VRAM (384, 16): page 6, v 16.
    EXPECT_EQ(corners(blended0), (std::vector<int32_t>{200, 60, 215, 60, 200, 63, 215, 63}));
    EXPECT_EQ(uvs(blended0), (std::vector<uint32_t>{0, 16, 15, 16, 0, 19, 15, 19}));
    EXPECT_EQ(peek_half(blended0 + 0x16), 0x26u);
    EXPECT_EQ(peek_half(blended0 + 0x0E), keyed.at(0x20).value);
    // Side 0: its quad, the outline 12 larger, the reflection below the floor line.
    EXPECT_EQ(corners(plain1), (std::vector<int32_t>{156, 192, 163, 192, 156, 199, 163, 199}));
    EXPECT_EQ(uvs(plain1), (std::vector<uint32_t>{64, 64, 71, 64, 64, 71, 71, 71}));
    EXPECT_EQ(corners(outline), (std::vector<int32_t>{144, 180, 175, 180, 144, 211, 175, 211}));
    EXPECT_EQ(peek_byte(outline + 7) & 3, 2u);
    EXPECT_EQ(corners(reflection), (std::vector<int32_t>{156, 220, 163, 220, 156, 227, 163, 227}));
    EXPECT_EQ(uvs(reflection), (std::vector<uint32_t>{64, 70, 70, 70, 64, 64, 70, 64}));
    EXPECT_EQ(peek_half(reflection + 0x0E), 0x7777u);
}

} // namespace
