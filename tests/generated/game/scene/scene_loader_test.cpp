#include "scene_file.h"
#include "scene_rig.h"

#include <map>
#include <utility>
#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t NAME = 0x80100000, DATA = 0x80120000, TABLES = 0x80160000;
constexpr uint32_t SCRIPT_TABLE = 0x8007CF58, FRAME_TABLE = 0x8007CE58, IMAGE_TABLE = 0x80088CE0;
constexpr uint32_t DECODE_AREA = 0x801F4800;

class SceneLoaderTest : public SceneTest {
protected:
    SceneFile file;
    uint32_t position = 0;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> indexes;  // (key, group) -> entry
    uint32_t next_clut = 0;
    struct Upload {
        std::vector<uint32_t> rect;
        uint32_t source;
        // Must hold more than the longest move checked: the 144-byte move is compared from offset
        // 4, and the untouched bytes up to offset 299.
        std::vector<uint8_t> bytes;  // the source's first bytes at call time
    };
    std::vector<Upload> uploads;

    void SetUp() override
    {
        SceneTest::SetUp();
        cycle_budget = 50000000;
        stub_result(TAKE_FILE_SLOT, 2);
        // Transfers whole sectors: a request of 1 to 2048 bytes writes 2048, with zeros past the
        // file's end. position survives between calls, so a second read continues behind the
        // header sector. The result is the requested count, not the rounded one.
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
        stub(REGISTER_KEY, {[this](CPUState& c) {
                                const auto k = std::make_pair(c.gpr[psx::A0], c.gpr[psx::A1]);
                                // A pair registered again keeps its entry. The size is read before
                                // the new element is inserted (C++17 evaluates the right side
                                // first), so the first pair gets 10 and the second 11.
                                if (!indexes.count(k))
                                    indexes[k] = 10 + static_cast<uint32_t>(indexes.size());
                            },
                            {},
                            {},
                            false});
        // at() throws for a pair that was not registered, so a lookup with the wrong key or group
        // cannot pass unnoticed.
        stub(FIND_KEY_IN_GROUP, {[this](CPUState& c) {
                                     c.gpr[psx::V0] = indexes.at({c.gpr[psx::A0], c.gpr[psx::A1]});
                                 },
                                 {},
                                 {},
                                 false});
        stub(SCRIPT_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A0] & 0xF0) == 0x10 ? 8 : 4; },
                             {},
                             {},
                             false});
        // Bit 15 of these ids is set, so the tests can see the loader sign-extend them: 0xFC41 is
        // later passed on as 0xFFFFFC41.
        stub(ALLOCATE_CLUT, {[this](CPUState& c) { c.gpr[psx::V0] = 0xFC40 + next_clut++; }, {}, {}, false});
        stub(UPLOAD_CLUT, {});
        stub(REGISTER_CLUT, {});
        stub(SIDE_CLUT_STORE, {});
        stub(LZSS_DECODE, {});
        stub(RUN_LENGTH_DECODE, {});
        // The bytes are copied during the call because the loader afterwards moves later data over
        // the uploaded pixels. Comparing RAM with this copy shows how far the move went.
        stub(LOAD_IMAGE, {[this](CPUState& c) {
                              Upload u;
                              const uint32_t r = c.gpr[psx::A0];
                              u.rect = {peek_half(r), peek_half(r + 2), peek_half(r + 4), peek_half(r + 6)};
                              u.source = c.gpr[psx::A1];
                              for (uint32_t i = 0; i < 400; ++i)
                                  u.bytes.push_back(static_cast<uint8_t>(peek_byte(u.source + i)));
                              uploads.push_back(u);
                          },
                          {},
                          {},
                          false});
        stub(DRAW_SYNC, {});
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        poke_string(NAME, "\\SCENE.BIN;1");
        poke(DATA_PTR, DATA);
        poke(TABLE_PTR, TABLES);
    }

    Outcome load(const SceneFileBuilder& builder, uint32_t group, uint32_t k_word)
    {
        file = builder.build();
        position = 0;
        ctx.gpr[psx::A0] = NAME;
        ctx.gpr[psx::A1] = 0;
        // The upper half is the number of CLUT blocks per record: 0x50007 means five, 0 means
        // none.
        ctx.gpr[psx::A2] = k_word;
        ctx.gpr[psx::A3] = group;
        return call(LOAD_SCENE_FILE);
    }
    // Where a file offset lands in RAM before any compaction.
    uint32_t at(uint32_t file_offset) const { return DATA + file_offset - file.data_start; }
    // File offset of section k.
    uint32_t section(uint32_t k) const
    {
        // The section data follows a 4-byte word and one size word per section. With eight
        // sections that is 36 bytes, so section 3 of the first test starts at 36 + 12 + 40 + 32 =
        // 120.
        uint32_t off = 4 + 4 * static_cast<uint32_t>(file.sizes.size());
        for (uint32_t i = 0; i < k; ++i)
            off += file.sizes[i];
        return off;
    }
};

TEST_F(SceneLoaderTest, TwoRecordsWithScriptsClutsAndFrames)
{
    SceneFileBuilder b;
    // Bit 30 of the flags marks an image for upload; the kept frame has bit 31 alone and stays in
    // RAM. The 64 x 80 image takes 16 x 80 halfwords, or 2560 bytes, which pushes the file past
    // its first sector and forces a second read.
    SceneFramePlan big{1, 64, 80, 0x40000000, 64, 0, 0, 0, {}};
    SceneFramePlan kept{0, 8, 1, 0x80000010u, 0, 0, 0, 0, {}};
    SceneFramePlan small{2, 8, 1, 0x40000000, 128, 32, 0, 0, {}};
    b.records = {{0x0101, {{0x00, 0x05}, {0x00}}, {big, kept}}, {0x0202, {{0x00}}, {small}}};
    ASSERT_EQ(load(b, 3, 0x1ABCD), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);

    // Keys registered before the rest of the file is read.
    std::vector<uint32_t> order;
    for (const auto& c : calls)
        if (c.address == REGISTER_KEY || c.address == READ_FILE_SECTORS || c.address == FREE_FILE_SLOT)
            order.push_back(c.address);
    EXPECT_EQ(order, (std::vector<uint32_t>{READ_FILE_SECTORS, REGISTER_KEY, REGISTER_KEY, READ_FILE_SECTORS,
                                            FREE_FILE_SLOT}));
    EXPECT_EQ(calls_to(REGISTER_KEY)[0].a[0], 0x0101u);
    EXPECT_EQ(calls_to(REGISTER_KEY)[1].a[1], 3u);
    const auto reads = calls_to(READ_FILE_SECTORS);
    EXPECT_EQ(reads[0].a[0], 2u);
    EXPECT_EQ(reads[0].a[2], 2048u);
    EXPECT_EQ(reads[1].a[1], DATA + 2048 - 48);  // after the header sector's 2000 data bytes
    EXPECT_EQ(reads[1].a[2], 2048u);
    // The return address identifies the call site, so a read of the right size from the wrong
    // place in the loader still fails.
    EXPECT_EQ(reads[1].ra, 0x8001FECCu);

    // Script lists, frame lists and image lists in the table area.
    EXPECT_EQ(peek(SCRIPT_TABLE + 4 * 10), TABLES);
    // The first script record is an 8-byte header, two 4-byte instructions and a 4-byte end, 20
    // bytes in all, which puts the second one at DATA + 20.
    EXPECT_EQ(peek(TABLES), DATA);
    EXPECT_EQ(peek(TABLES + 4), DATA + 20);
    EXPECT_EQ(peek(FRAME_TABLE + 4 * 10), TABLES + 8);
    EXPECT_EQ(peek(IMAGE_TABLE + 4 * 10), TABLES + 16);
    // The big frame shrunk to its header: the kept frame now lies where its pixels were.
    EXPECT_EQ(peek(TABLES + 8), DATA + 72);
    EXPECT_EQ(peek(TABLES + 12), DATA + 100);
    // An image header lies 4 + 8n bytes into its frame. The big frame has n = 1, so 72 + 12 = 84;
    // the kept one has n = 0, so 100 + 4 = 104.
    EXPECT_EQ(peek(TABLES + 16), DATA + 84);
    EXPECT_EQ(peek(TABLES + 20), DATA + 104);
    EXPECT_EQ(peek(DATA + 104 + 4), 0x00010008u);
    EXPECT_EQ(peek(DATA + 104 + 8), 0x00000010u);  // bit 31 cleared, pixels kept
    EXPECT_EQ(peek(SCRIPT_TABLE + 4 * 11), TABLES + 24);
    EXPECT_EQ(peek(TABLES + 24), DATA + 124);
    EXPECT_EQ(peek(FRAME_TABLE + 4 * 11), TABLES + 28);
    EXPECT_EQ(peek(IMAGE_TABLE + 4 * 11), TABLES + 32);
    // The second record's script section takes 20 bytes from 124 and its CLUT 32 more, giving 176.
    // With n = 2 the image header follows at 176 + 4 + 16 = 196.
    EXPECT_EQ(peek(TABLES + 28), DATA + 176);
    EXPECT_EQ(peek(TABLES + 32), DATA + 196);
    // Nine pointers were written: two scripts, two frames and two images for the first record, one
    // of each for the second.
    EXPECT_EQ(peek(TABLE_PTR), TABLES + 36);
    // The uploaded pixels no longer count: the data ends at 196 + 16 = 212, and the 12 bytes of
    // section 0 are added to the advance.
    EXPECT_EQ(peek(DATA_PTR), DATA + 224);

    // CLUT blocks: colour 0 cleared, bit 15 in 1-15, uploaded at (id & 0x1F) * 16 and the
    // signed bits 6-15 of the id; the id is the key's value.
    EXPECT_EQ(peek_half(DATA + 40), 0u);
    EXPECT_EQ(peek_half(DATA + 42), 0x8101u);
    const auto cluts = calls_to(UPLOAD_CLUT);
    ASSERT_EQ(cluts.size(), 2u);
    EXPECT_EQ(cluts[0].a[0], DATA + 40);
    EXPECT_EQ(cluts[1].a[0], DATA + 144);
    EXPECT_EQ(cluts[1].a[1], 16u);
    // 0xFC41 is -959 as a signed halfword, and an arithmetic shift right by 6 gives -15, which is
    // 0xFFFFFFF1.
    EXPECT_EQ(cluts[1].a[2], 0xFFFFFFF1u);
    const auto values = calls_to(REGISTER_CLUT);
    EXPECT_EQ(values[1].a[0], 0x0202u);
    EXPECT_EQ(values[1].a[1], 0xFFFFFC41u);
    EXPECT_EQ(values[1].a[2], 3u);
    EXPECT_EQ(count(SIDE_CLUT_STORE), 0u);

    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].rect, (std::vector<uint32_t>{64, 0, 16, 80}));
    EXPECT_EQ(uploads[0].source, DATA + 100);
    // The pixels start 4 + 8 + 16 = 28 bytes into the big frame's section, behind the one 8-byte
    // entry and the image header.
    EXPECT_EQ(uploads[0].bytes[0], file.bytes[section(3) + 28]);
    EXPECT_EQ(uploads[1].rect, (std::vector<uint32_t>{128, 32, 2, 1}));
    EXPECT_EQ(uploads[1].source, DATA + 212);
    EXPECT_EQ(count(DRAW_SYNC), 2u);
    EXPECT_EQ(count(LZSS_DECODE) + count(RUN_LENGTH_DECODE), 0u);
}

TEST_F(SceneLoaderTest, GroupOneWithFiveClutsShiftsUploadsAndMovesTheClutSectionsToo)
{
    SceneFileBuilder b;
    b.clut_blocks = 5;
    b.records = {{0x0333, {{0x00}}, {{0, 8, 1, 0x40000000, 16, 8, 0, 0, {}}}}};
    ASSERT_EQ(load(b, 1, 0x50007), Outcome::RETURNED);
    const auto side = calls_to(SIDE_CLUT_STORE);
    ASSERT_EQ(side.size(), 5u);
    for (uint32_t c = 0; c < 5; ++c) {
        EXPECT_EQ(side[c].a[0], 1u);
        EXPECT_EQ(side[c].a[1], c);
        EXPECT_EQ(side[c].a[2], 0xFFFFFC40u + c);
        EXPECT_EQ(side[c].ra, 0x800200A4u);
    }
    EXPECT_EQ(calls_to(REGISTER_CLUT)[4].a[1], 0xFFFFFC44u);  // the last id remains
    // The image header sits behind the 20-byte script section, five CLUT blocks of 32 bytes and
    // the frame's first word.
    const uint32_t image = DATA + 20 + 5 * 32 + 4;
    // The shift of 256 is written back to the image header in RAM, so the rectangle and the stored
    // position agree on 272.
    EXPECT_EQ(peek_half(image + 12), 16u + 256u);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].rect, (std::vector<uint32_t>{272, 8, 2, 1}));
    // k = 7, s = 3: B = four CLUT sections + 16 = 144 bytes from behind the pixels move down.
    for (uint32_t i = 0; i < 144; ++i)
        ASSERT_EQ(peek_byte(image + 16 + i), uploads[0].bytes[4 + i]) << i;
    // Past the 144 moved bytes RAM keeps its old contents, so the move must not run on to the end
    // of the data.
    for (uint32_t i = 144; i < 300; ++i)
        ASSERT_EQ(peek_byte(image + 16 + i), uploads[0].bytes[i]) << i;
    // The sum of the section sizes after the upload: section 0, script, five CLUT blocks, and the
    // frame cut from 24 to 20 bytes.
    EXPECT_EQ(peek(DATA_PTR), DATA + 8 + 20 + 160 + 20);
}

TEST_F(SceneLoaderTest, CompressedImagesByUnits)
{
    // Units are width / 4 times height. 240 x 256 and 8 x 7680 both give 15,360 and take LZSS; 4 x
    // 15361 gives 15,361 and takes the run-length decoder, so the product decides, not either side
    // alone.
    struct Case {
        int16_t width, height;
        bool lzss;
    } cases[] = {{240, 256, true}, {4, 15361, false}, {8, 7680, true}};
    for (const Case& c : cases) {
        calls.clear();
        uploads.clear();
        poke(DATA_PTR, DATA);
        poke(TABLE_PTR, TABLES);
        SceneFileBuilder b;
        SceneFramePlan f{0, c.width, c.height, 0xF0ABCDEF, 0, 0, 0, 0, {}};
        f.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
        b.records = {{0x0044, {{0x00}}, {f}}};
        ASSERT_EQ(load(b, 2, 0x10000), Outcome::RETURNED);
        const uint32_t image = DATA + 20 + 32 + 4;
        const auto decode = calls_to(c.lzss ? LZSS_DECODE : RUN_LENGTH_DECODE);
        ASSERT_EQ(decode.size(), 1u) << c.height;
        EXPECT_EQ(count(c.lzss ? RUN_LENGTH_DECODE : LZSS_DECODE), 0u);
        // The two decoders take their pointers in opposite order: LZSS source first, run-length
        // destination first.
        EXPECT_EQ(decode[0].a[0], c.lzss ? image + 16 : DECODE_AREA);
        EXPECT_EQ(decode[0].a[1], c.lzss ? DECODE_AREA : image + 16);
        EXPECT_EQ(decode[0].a[2], 0x00ABCDEFu);
        EXPECT_EQ(decode[0].ra, c.lzss ? 0x80020260u : 0x80020278u);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].source, DECODE_AREA);
        EXPECT_EQ(uploads[0].rect[2], static_cast<uint32_t>(c.width / 4));
        EXPECT_EQ(peek(image + 8), 0xF0ABCDEFu);  // an uploaded image keeps its flags
    }
}

// An uploaded image's rectangle width is its signed width divided by 4, truncated toward zero.
TEST_F(SceneLoaderTest, UploadWidthIsTheSignedWidthDividedBy4TowardZero)
{
    // Negative widths separate division from a shift: -54 / 4 is -13, while an arithmetic shift
    // right by 2 would give -14. The rectangle holds the result as a halfword, here 0xFFF3.
    for (int16_t w : {-54, -51, -50, -46, -8, -7, -6, -5, -4, -3, -2, -1, 0, 3, 4, 7, 240}) {
        calls.clear();
        uploads.clear();
        poke(DATA_PTR, DATA);
        poke(TABLE_PTR, TABLES);
        SceneFileBuilder b;
        SceneFramePlan f{0, w, 1, 0xF0000010, 0, 0, 0, 0, {}};
        f.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
        b.records = {{0x0044, {{0x00}}, {f}}};
        ASSERT_EQ(load(b, 2, 0x10000), Outcome::RETURNED) << w;
        ASSERT_EQ(uploads.size(), 1u) << w;
        EXPECT_EQ(uploads[0].rect[2], static_cast<uint16_t>(w / 4)) << w;
    }
}

TEST_F(SceneLoaderTest, HeaderSectorEdgesAndTheFinalAlignment)
{
    // Without records, section 0 is 4 bytes long and still counts towards the end. The 21-byte
    // file is 4 bytes, two size words, section 0 and 5 bytes of data.
    struct Case {
        std::vector<uint32_t> extra;
        uint32_t reads;
        uint32_t end;
    } cases[] = {
        {{5}, 1, DATA + 12},    // 21-byte file: one read; 4 + 5 aligned up
        {{4}, 1, DATA + 8},     // already aligned
        {{5, 3}, 1, DATA + 12}, // 12 stays
    };
    for (const Case& c : cases) {
        calls.clear();
        poke(DATA_PTR, DATA);
        SceneFileBuilder b;
        b.extra_sizes = c.extra;
        ASSERT_EQ(load(b, 3, 0x10000), Outcome::RETURNED);
        EXPECT_EQ(count(READ_FILE_SECTORS), c.reads);
        EXPECT_EQ(peek(DATA_PTR), c.end);
        EXPECT_EQ(count(FIND_KEY_IN_GROUP), 0u);
        EXPECT_EQ(peek_byte(DATA), 0xEEu);  // the data copied from the header sector
    }

    // D = 2048: nothing copied from the header sector; the rest read straight to L.
    calls.clear();
    poke(DATA_PTR, DATA);
    // A marker that the second read has to overwrite, which proves that the data landed at DATA
    // itself.
    poke(DATA, 0x12345678);
    SceneFileBuilder b;
    // With section 0 there are 510 sizes, so the header takes 4 + 2040 + 4 = 2048 bytes and fills
    // the first sector exactly.
    b.extra_sizes = std::vector<uint32_t>(509, 0);
    b.extra_sizes[0] = 5;
    ASSERT_EQ(load(b, 3, 0x10000), Outcome::RETURNED);
    ASSERT_EQ(file.data_start, 2048u);
    const auto reads = calls_to(READ_FILE_SECTORS);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].a[1], DATA);
    EXPECT_EQ(reads[1].a[2], 2048u);
    EXPECT_EQ(peek(DATA), 0xEEEEEEEEu);
    EXPECT_EQ(peek(DATA_PTR), DATA + 12);
}

TEST_F(SceneLoaderTest, FatalLimits)
{
    // 513 sections.
    SceneFileBuilder many;
    // Section 0 is added to these 512, which makes 513.
    many.extra_sizes = std::vector<uint32_t>(512, 0);
    EXPECT_EQ(load(many, 3, 0x10000), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x8001042Cu);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001FD94u);

    // 257 script records load; the 258th is fatal; a first opcode other than 0 is fatal.
    struct Case {
        uint32_t records;
        uint8_t first;
        uint32_t message, ra;  // 0: loads
    } cases[] = {{257, 0x00, 0, 0}, {258, 0x00, 0x800103B0, 0x8001FF58}, {1, 0x05, 0x800103CC, 0x8001FF8C}};
    for (const Case& c : cases) {
        calls.clear();
        poke(DATA_PTR, DATA);
        poke(TABLE_PTR, TABLES);
        SceneFileBuilder b;
        b.clut_blocks = 0;
        // All the scripts belong to one record without frames, so the table area receives nothing
        // but script pointers.
        b.records = {{0x0055, std::vector<std::vector<uint8_t>>(c.records, std::vector<uint8_t>{c.first}), {}}};
        const Outcome outcome = load(b, 3, 0);
        if (c.message == 0) {
            ASSERT_EQ(outcome, Outcome::RETURNED);
            EXPECT_EQ(peek(TABLE_PTR), TABLES + 4 * 257);
            // Each script record is 8 + 4 + 4 = 16 bytes, so the last one, number 256 from zero,
            // starts at 16 * 256.
            EXPECT_EQ(peek(TABLES + 4 * 256), DATA + 16 * 256);
            EXPECT_EQ(count(UPLOAD_CLUT), 0u);  // K = 0: no CLUT block
        } else {
            ASSERT_EQ(outcome, Outcome::ESCAPED) << c.records;
            ASSERT_EQ(count(FATAL_SCREEN), 1u);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], c.message);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, c.ra);
        }
    }
}

} // namespace
