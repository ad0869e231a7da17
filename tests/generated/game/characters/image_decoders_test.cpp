#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t IMAGE = 0x80160000, BUFFER = 0x80170000, BUFFER_SPAN = 0x40;

class ImageDecoderTest : public CharactersTest {
protected:
    // An image from its bytes; the buffer filled with 0xEE.
    static void plant(const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(IMAGE + static_cast<uint32_t>(i), bytes[i]);
        for (uint32_t i = 0; i < BUFFER_SPAN; ++i)
            poke_byte(BUFFER + i, 0xEE);
    }
    static std::vector<uint8_t> buffer(size_t n)
    {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(peek_byte(BUFFER + i)));
        return out;
    }
};

TEST_F(ImageDecoderTest, DecodesBlocksRowPairsAndRuns)
{
    struct Case {
        uint32_t decoder;
        std::vector<uint8_t> image;
        std::vector<uint8_t> out;  // the whole extent written; the byte after it stays 0xEE
        const char* what;
    };
    const std::vector<uint8_t> worked_a = {0x00, 0x00, 0x04, 0x01, 0x0C, 0x00, 0x10, 0x00, 0x47, 0x19,
                                           0x00, 0x00, 0xC3, 0x0A, 0x00, 0x00, 0x21, 0x75, 0x00, 0x00};
    std::vector<uint8_t> worked_a_r7 = worked_a;
    worked_a_r7[2] = 7;
    const std::vector<Case> cases = {
        {DECODE_IMAGE_A, worked_a, {0x21, 0x21, 0x77, 0x3C, 0x75, 0x75, 0x77, 0x3C}, "A: literal, repeat, flat B, two-colour"},
        {DECODE_IMAGE_A, worked_a_r7, {0x21, 0x21, 0x77, 0x3C, 0x75, 0x75, 0x77, 0x3C}, "A: R0 = 7 makes 4-byte rows"},
        {DECODE_IMAGE_B,
         {0x01, 0x00, 0x04, 0x01, 0x0C, 0x00, 0x10, 0x00, 0x61, 0x02, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x21, 0x75,
          0x00, 0x00},
         {0x21, 0x21, 0x99, 0x99, 0x75, 0x75, 0x99, 0x99},
         "B: literal, repeat, flat nibble, run dropped at the end"},
        // B: literal 12/5A, a run of 2 + 2 + 1 carried into the next row pair, flat A (1), flat F
        {DECODE_IMAGE_B,
         {0x01, 0x00, 0x04, 0x02, 0x0C, 0x00, 0x10, 0x00, 0x29, 0x03, 0x00, 0x00, 0xF2, 0x00, 0x00, 0x00, 0x12, 0x5A,
          0x00, 0x00},
         {0x12, 0x12, 0x12, 0x12, 0x5A, 0x5A, 0x5A, 0x5A, 0x12, 0x12, 0x11, 0xFF, 0x5A, 0x5A, 0x11, 0xFF},
         "B: run across row pairs"},
        // A: repeat, flat A, flat B and a run before any literal or colour: all zero
        {DECODE_IMAGE_A,
         {0x00, 0x00, 0x04, 0x01, 0x0C, 0x00, 0x10, 0x00, 0x11, 0x2D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0, 0, 0, 0, 0, 0, 0, 0},
         "A: nothing set yet"},
        // A: literal 0x5634 (A = 3, B = 5), flat A, flat B, two-colour 0 0 0 0 mask 0101
        {DECODE_IMAGE_A,
         {0x00, 0x00, 0x04, 0x01, 0x0C, 0x00, 0x10, 0x00, 0x8B, 0x02, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x34, 0x56,
          0x00, 0x00},
         {0x34, 0x33, 0x55, 0x53, 0x56, 0x33, 0x55, 0x53},
         "A: literal sets both colours; mask 0101"},
    };
    for (const Case& c : cases) {
        plant(c.image);
        snapshot_ram();
        run(c.decoder, IMAGE, BUFFER);
        EXPECT_EQ(buffer(c.out.size() + 1), [&] {
            std::vector<uint8_t> v = c.out;
            v.push_back(0xEE);
            return v;
        }()) << c.what;
        expect_only_changed({{BUFFER, static_cast<uint32_t>(c.out.size())}, {STACK - 24, 24}});
    }
}

TEST_F(ImageDecoderTest, HeaderAloneDecidesWhatIsWritten)
{
    struct Case {
        uint8_t row_bytes, row_pairs;
        const char* what;
    };
    const std::vector<Case> cases = {{4, 0, "no row pairs"}, {3, 2, "rows of 0 bytes"}, {0, 5, "R0 = 0"}};
    for (uint32_t decoder : {DECODE_IMAGE_A, DECODE_IMAGE_B})
        for (const Case& c : cases) {
            plant({0x00, 0x00, c.row_bytes, c.row_pairs, 0x0C, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
            snapshot_ram();
            run(decoder, IMAGE, BUFFER);
            expect_only_changed({{STACK - 24, 24}});
        }
}

TEST_F(ImageDecoderTest, ControlBitsCarryAcrossWords)
{
    // A: one literal, then 47 repeats (1 0 0): 143 bits over five words; 48-byte rows.
    std::vector<bool> bits = {true, true};
    for (int i = 0; i < 47; ++i)
        bits.insert(bits.end(), {true, false, false});
    std::vector<uint8_t> image = {0x00, 0x00, 48, 0x01, 0x1C, 0x00, 0x20, 0x00};
    for (size_t w = 0; w < 5; ++w)
        for (size_t b = 0; b < 4; ++b) {
            uint8_t byte = 0;
            for (size_t k = 0; k < 8; ++k) {
                const size_t i = 32 * w + 8 * b + k;
                if (i < bits.size() && bits[i])
                    byte = static_cast<uint8_t>(byte | (1u << k));
            }
            image.push_back(byte);
        }
    image.insert(image.end(), {0x00, 0x00, 0x00, 0x00, 0xB4, 0x6A, 0x00, 0x00});
    plant(image);
    run(DECODE_IMAGE_A, IMAGE, BUFFER);
    std::vector<uint8_t> expected(48, 0xB4);
    expected.insert(expected.end(), 48, 0x6A);
    std::vector<uint8_t> got;
    for (uint32_t i = 0; i < 96; ++i)
        got.push_back(static_cast<uint8_t>(peek_byte(BUFFER + i)));
    EXPECT_EQ(got, expected);
}

TEST_F(ImageDecoderTest, StreamWordsAreLoadedOnlyWhenAUnitIsNeeded)
{
    // no nibble and no literal code: the two misaligned stream offsets are never loaded from
    // A: repeat, flat A, flat B, repeat (1 0 0 | 0 1 0 0 | 0 1 0 1 | 1 0 0)
    plant({0x00, 0x00, 0x04, 0x01, 0x0D, 0x00, 0x0E, 0x00, 0x11, 0x0D, 0x00, 0x00});
    run(DECODE_IMAGE_A, IMAGE, BUFFER);
    EXPECT_EQ(buffer(8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    // B: repeat, flat A, repeat, flat A (0 0 0 | 0 1 0 | 0 0 0 | 0 1 0)
    plant({0x01, 0x00, 0x04, 0x01, 0x0D, 0x00, 0x0E, 0x00, 0x10, 0x04, 0x00, 0x00});
    run(DECODE_IMAGE_B, IMAGE, BUFFER);
    EXPECT_EQ(buffer(8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
