#include "mods/mods.h"

#include <gtest/gtest.h>

using namespace CorvantisV4;

namespace {

ModOption integer_option(int64_t min, int64_t max) {
    ModOption o;
    o.type = ModOptionType::integer;
    o.min = min;
    o.max = max;
    return o;
}

std::vector<unsigned char> hex(const char* text) {
    std::vector<unsigned char> out;
    for (size_t i = 0; text[i] && text[i + 1]; i += 2) out.push_back(std::stoi(std::string(text + i, 2), nullptr, 16));
    return out;
}

}  // namespace

TEST(ValueEncodings, Names) {
    const std::pair<const char*, int> cases[] = {
        {"u8", 0}, {"u16le", 1}, {"u32le", 2}, {"mips_lui_ori_u32", 3}, {"U8", -1}, {"u16", -1}, {"", -1},
    };
    for (const auto& [text, value] : cases) {
        ModValueEncoding e = ModValueEncoding::u8;
        EXPECT_EQ(parse_value_encoding(text, e), value >= 0) << text;
        if (value >= 0) {
            EXPECT_EQ(static_cast<int>(e), value) << text;
        }
    }
    EXPECT_EQ(value_encoding_width(ModValueEncoding::mips_lui_ori_u32), 8u);
    EXPECT_EQ(value_encoding_maximum(ModValueEncoding::u16le), 65535u);
}

TEST(ValueEncodings, RangeFits) {
    struct Case { int64_t min, max; ModValueEncoding e; int64_t addend; bool fits; };
    const Case cases[] = {
        {0, 255, ModValueEncoding::u8, 0, true}, {0, 255, ModValueEncoding::u8, 1, false},
        {0, 255, ModValueEncoding::u16le, -1, false}, {-10, 10, ModValueEncoding::u8, 10, true},
        {-10, 10, ModValueEncoding::u8, 9, false}, {0, 4294967295, ModValueEncoding::u32le, 0, true},
        {0, 4294967296, ModValueEncoding::mips_lui_ori_u32, 0, false},
        {0, INT64_MAX, ModValueEncoding::u32le, 1, false}, {INT64_MIN, 0, ModValueEncoding::u8, -1, false},
        {-1, 0, ModValueEncoding::u8, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(option_range_fits_encoding(integer_option(c.min, c.max), c.e, c.addend), c.fits)
            << c.min << ".." << c.max << " + " << c.addend;
}

TEST(ValueEncodings, ByteImages) {
    auto guard = hex("1F80053C3412A534");
    ASSERT_TRUE(is_linked_lui_ori_pair(guard.data()));
    auto image = guard;
    write_encoded_value(ModValueEncoding::mips_lui_ori_u32, 0x12345678, image, 0);
    EXPECT_EQ(image, hex("3412053C7856A534"));
    write_encoded_value(ModValueEncoding::mips_lui_ori_u32, 0x8000, image, 0);
    EXPECT_EQ(image, hex("0000053C0080A534"));

    std::vector<unsigned char> bytes(5, 0xEE);
    write_encoded_value(ModValueEncoding::u16le, 0x1234, bytes, 1);
    EXPECT_EQ(bytes, hex("EE3412EEEE"));
    write_encoded_value(ModValueEncoding::u32le, 0x1234, bytes, 1);
    EXPECT_EQ(bytes, hex("EE34120000"));
    write_encoded_value(ModValueEncoding::u8, 0x7F, bytes, 4);
    EXPECT_EQ(bytes, hex("EE3412007F"));
}

TEST(ValueEncodings, LinkedPairs) {
    const std::pair<const char*, bool> cases[] = {
        {"1F80053C3412A534", true},   // lui a1 / ori a1, a1
        {"1F80253C3412A534", false},  // LUI with rs != 0
        {"1F80003C34120034", false},  // loads r0
        {"1F80053C3412A634", false},  // ORI writes another register
        {"1F80053C3412C534", false},  // ORI reads another register
        {"1F800534341205A4", false},  // not LUI / ORI opcodes
    };
    for (const auto& [text, linked] : cases) EXPECT_EQ(is_linked_lui_ori_pair(hex(text).data()), linked) << text;
}

TEST(ValueEncodings, OwnedSpans) {
    const auto mips = encoded_field_spans(ModValueEncoding::mips_lui_ori_u32, 0);
    ASSERT_EQ(mips.size(), 2u);
    for (uint32_t offset = 0; offset < 7; ++offset) {
        const ModByteSpan literal{offset, 2};
        bool overlaps = spans_overlap(mips[0], literal) || spans_overlap(mips[1], literal);
        bool expected = !(offset == 2 || offset == 6);
        EXPECT_EQ(overlaps, expected) << offset;
    }
    const auto word = encoded_field_spans(ModValueEncoding::u32le, 4);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(word[0].start, 4u);
    EXPECT_EQ(word[0].length, 4u);
}
