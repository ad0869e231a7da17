// A synthetic scene file loaded by the real loader with the real keyed-record table, ring
// decompressor, script lengths and the SDK's uploads into the GPU's VRAM, then its frames drawn
// through the real frame draw and draw-list builder with the SDK's packet routines, and the
// display buffer's ordering table walked. Only the CD file slots are stand-ins.
#include "generated/game/records/records.h"
#include "generated/game/scene/scene_file.h"
#include "generated/game/scene/scene_rig.h"
#include "generated/game/scripts/scripts.h"
#include "generated/game/sdk_gpu/gpu_driver.h"
#include "gpu/gpu.h"

#include <utility>
#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t NAME = 0x80100000, DATA = 0x80120000, TABLES = 0x80160000;
constexpr uint32_t IMAGE_TABLE = 0x80088CE0, SCRIPT_TABLE = 0x8007CF58;
constexpr uint32_t DECODE_AREA = 0x801F4800;
constexpr uint32_t SINE_TABLE = 0x80074BB0;
constexpr uint32_t SCRIPT_LENGTH_4 = 0x8002D3D4;  // the length routine's one-word case
constexpr uint32_t DRIVER_RECORD = 0x80105000, DRIVER_RESET = 0x8006B42C;
// Driver record slots and the driver routines serving them.
constexpr std::pair<uint32_t, uint32_t> DRIVER_SLOTS[] = {
    {0x08, 0x8006AF1C}, {0x0C, 0x8006A71C}, {0x10, 0x8006AE08}, {0x14, 0x8006AE40},
    {0x18, 0x8006AE80}, {0x1C, 0x8006AB88}, {0x20, 0x8006A94C}, {0x2C, 0x8006A63C},
    {0x34, 0x8006B42C}, {0x38, 0x8006A624}, {0x3C, 0x8006B57C}};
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

// The keyed-record table's entry of a key: its index, or KEYED_ENTRIES when none.
uint32_t key_index(uint32_t key)
{
    uint32_t i = 0;
    while (i < game_records::KEYED_ENTRIES && SceneTest::peek(game_records::KEYED_TABLE + 8 * i) != key)
        ++i;
    return i;
}
uint32_t key_value(uint32_t key) { return SceneTest::peek_half(game_records::KEYED_TABLE + 8 * key_index(key) + 4); }

// An LZSS stream of literals only: a flag byte 0xFF before every eight bytes.
std::vector<uint8_t> literal_stream(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 8 == 0)
            out.push_back(0xFF);
        out.push_back(bytes[i]);
    }
    return out;
}

// The 16-bit VRAM pixels of a w x h rectangle at (x, y), as bytes in transfer order.
std::vector<uint8_t> vram_bytes(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> out;
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < w; ++i) {
            const uint16_t p = gpu_vram_peek(x + i, y + j);
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
        }
    return out;
}

class SceneDrawTest : public SceneTest {
protected:
    SceneFile file;
    uint32_t position = 0;
    static constexpr uint32_t REFLECTION_KEY = 125, REFLECTION_GROUP = 3, REFLECTION_CLUT = 0x7777;

    void SetUp() override
    {
        SceneTest::SetUp();
        cycle_budget = 50000000;
        // The CD file slots serve the file from memory: the disc read beneath them needs the CD
        // library's interrupt-driven transfer, which a routine test has no disc or BIOS for.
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
        // The keyed-record table with one record before the file's: the reflection's palette.
        run(game_records::KEYED_RESET);
        run(game_records::KEYED_REGISTER, REFLECTION_KEY, REFLECTION_GROUP);
        run(game_records::KEYED_SET_VALUE, REFLECTION_KEY, REFLECTION_CLUT, REFLECTION_GROUP);
        // The script length table: every synthetic opcode of the file is one word long.
        for (uint32_t op = 0; op < 256; ++op)
            text_word(game_scripts::LENGTH_TABLE + 4 * op, SCRIPT_LENGTH_4);
        // The GPU driver record (image data; at a free address here) with the driver routines of
        // its slots, the library's register-address words, its drawing limits and queueing as
        // the library's reset leaves them, then the driver's own full reset.
        poke(sdk_gpu::DRIVER_RECORD_WORD, DRIVER_RECORD);
        for (const auto& [slot, routine] : DRIVER_SLOTS)
            poke(DRIVER_RECORD + slot, routine);
        poke_words(sdk_gpu::GP0_WORD, {0x1F801810, 0x1F801814, 0x1F8010A0, 0x1F8010A4, 0x1F8010A8, 0x1F8010E0,
                                       0x1F8010E4, 0x1F8010E8, 0x1F8010F0});
        poke_half(sdk_gpu::LIMIT_W, 1024);
        poke_half(sdk_gpu::LIMIT_H, 512);
        poke_byte(sdk_gpu::QUEUEING_BYTE, 1);
        run(DRIVER_RESET, 0);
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
        const uint32_t list = peek(IMAGE_TABLE + 4 * key_index(key));
        poke(obj + 0x30, peek(list + 4 * frame));
        poke_half(obj + 0x08, 0x8000);
        poke_half(obj + 0x0A, 0);
        poke_half(obj + 0x0C, key_value(key));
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
    std::vector<uint8_t> unpacked;
    for (uint32_t i = 0; i < 32; ++i)
        unpacked.push_back(static_cast<uint8_t>(0x11 + i));
    SceneFramePlan packed{2, 16, 4, 0xC0000020, 384, 16, 0, 0, literal_stream(unpacked)};
    b.records = {{0x0010, {{0x00}}, {standing, side_frame}}, {0x0020, {{0x00}, {0x00, 0x07}}, {packed}}};
    file = b.build();
    ASSERT_EQ(call(RESET_CLUTS_3), Outcome::RETURNED);
    ctx.gpr[psx::A0] = NAME;
    ctx.gpr[psx::A2] = 0x10000;
    ctx.gpr[psx::A3] = 3;
    ASSERT_EQ(call(LOAD_SCENE_FILE), Outcome::RETURNED);

    // Loaded: script lists, two CLUT ids, three images up to VRAM and out of RAM.
    EXPECT_EQ(peek(peek(SCRIPT_TABLE + 4 * key_index(0x20)) + 4), DATA + 116);  // behind two shrunk frames
    EXPECT_NE(key_value(0x10), 0xFFFFu);
    EXPECT_NE(key_value(0x10), key_value(0x20));
    EXPECT_EQ(key_value(REFLECTION_KEY), REFLECTION_CLUT);
    // Each record's CLUT block in VRAM where its CLUT id points (x / 16 in bits 0-5, y above):
    // colour 0 cleared, the semi-transparency bit set in colours 1-15.
    for (uint32_t key : {0x10u, 0x20u}) {
        const uint32_t id = key_value(key);
        for (uint32_t e = 0; e < 16; ++e) {
            const uint32_t colour = e == 0 ? 0 : 0x8000 | (0x0100 + e);
            ASSERT_EQ(gpu_vram_peek((id & 0x3F) * 16 + e, id >> 6), colour) << key << " " << e;
        }
    }
    // The frames' pixels: the first frame's section follows the first script (20 bytes) and
    // CLUT block (32), its pixels 28 bytes in (one box); the side frame's 20 bytes into the next.
    const uint32_t standing_section = file.data_start + 20 + 32;
    const uint32_t side_pixels = standing_section + file.sizes[3] + 20;
    const std::vector<uint8_t> standing_bytes(file.bytes.begin() + standing_section + 28,
                                              file.bytes.begin() + standing_section + 28 + 64);
    const std::vector<uint8_t> side_bytes(file.bytes.begin() + side_pixels, file.bytes.begin() + side_pixels + 32);
    EXPECT_EQ(vram_bytes(320, 0, 4, 8), standing_bytes);
    EXPECT_EQ(vram_bytes(336, 64, 2, 8), side_bytes);
    EXPECT_EQ(vram_bytes(384, 16, 4, 4), unpacked);  // the decoder's output
    for (uint32_t i = 0; i < 32; ++i)
        ASSERT_EQ(peek_byte(DECODE_AREA + i), unpacked[i]) << i;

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
    poke_half(side, 50);  // life low enough for the outline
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
    EXPECT_EQ(peek_half(plain0 + 0x0E), key_value(0x10));
    // Object 3: blend rate 1 in the blended pool; VRAM (384, 16): page 6, v 16.
    EXPECT_EQ(corners(blended0), (std::vector<int32_t>{200, 60, 215, 60, 200, 63, 215, 63}));
    EXPECT_EQ(uvs(blended0), (std::vector<uint32_t>{0, 16, 15, 16, 0, 19, 15, 19}));
    EXPECT_EQ(peek_half(blended0 + 0x16), 0x26u);
    EXPECT_EQ(peek_half(blended0 + 0x0E), key_value(0x20));
    // Side 0: its quad, the outline 12 larger, the reflection below the floor line.
    EXPECT_EQ(corners(plain1), (std::vector<int32_t>{156, 192, 163, 192, 156, 199, 163, 199}));
    EXPECT_EQ(uvs(plain1), (std::vector<uint32_t>{64, 64, 71, 64, 64, 71, 71, 71}));
    EXPECT_EQ(corners(outline), (std::vector<int32_t>{144, 180, 175, 180, 144, 211, 175, 211}));
    EXPECT_EQ(peek_byte(outline + 7) & 3, 2u);
    EXPECT_EQ(corners(reflection), (std::vector<int32_t>{156, 220, 163, 220, 156, 227, 163, 227}));
    EXPECT_EQ(uvs(reflection), (std::vector<uint32_t>{64, 70, 70, 70, 64, 64, 70, 64}));
    EXPECT_EQ(peek_half(reflection + 0x0E), REFLECTION_CLUT);
}

} // namespace
