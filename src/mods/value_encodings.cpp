/*
 * Defines how an option value is laid out in bytes: as a little-endian number of one, two or four
 * bytes, or split over the immediates of a MIPS LUI/ORI pair. Tables indexed by the encoding give
 * its width and largest value. write_encoded_value and encoded_field_spans describe the same
 * layout, so they must change together.
 */
#include "mods/mods.h"

#include <limits>

namespace CorvantisV4 {

namespace {

struct EncodingName {
    const char* text;
    ModValueEncoding encoding;
};

constexpr EncodingName ENCODING_NAMES[] = {
    {"u8", ModValueEncoding::u8},
    {"u16le", ModValueEncoding::u16le},
    {"u32le", ModValueEncoding::u32le},
    {"mips_lui_ori_u32", ModValueEncoding::mips_lui_ori_u32},
};
// Indexed by the enumerator's number, so the order here and in ENCODING_MAXIMUM must follow
// ModValueEncoding. The pair spans 8 bytes of code but carries only 32 bits of value.
constexpr uint32_t ENCODING_WIDTH[] = {1, 2, 4, 8};
constexpr uint64_t ENCODING_MAXIMUM[] = {0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

// MIPS I-type fields.
constexpr uint32_t OPCODE_SHIFT = 26;
constexpr uint32_t RS_SHIFT = 21;
constexpr uint32_t RT_SHIFT = 16;
constexpr uint32_t REG_MASK = 0x1F;
constexpr uint32_t OP_LUI = 15;
constexpr uint32_t OP_ORI = 13;
// Offsets of the two 16-bit immediates in a little-endian LUI/ORI pair.
constexpr size_t LUI_IMMEDIATE = 0;
constexpr size_t ORI_IMMEDIATE = 4;
constexpr uint32_t IMMEDIATE_LENGTH = 2;

size_t index_of(ModValueEncoding encoding) { return static_cast<size_t>(encoding); }

uint32_t load_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Does not grow the vector; offset + width must lie within it.
void store_le(std::vector<unsigned char>& bytes, size_t offset, uint64_t v, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

// Leaves encoding untouched when the name is unknown.
bool parse_value_encoding(const std::string& text, ModValueEncoding& encoding) {
    for (const EncodingName& entry : ENCODING_NAMES) {
        if (text == entry.text) {
            encoding = entry.encoding;
            return true;
        }
    }
    return false;
}

uint32_t value_encoding_width(ModValueEncoding encoding) { return ENCODING_WIDTH[index_of(encoding)]; }

uint64_t value_encoding_maximum(ModValueEncoding encoding) { return ENCODING_MAXIMUM[index_of(encoding)]; }

bool option_range_fits_encoding(const ModOption& option, ModValueEncoding encoding, int64_t addend) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int64_t>::min();
    // Compares against the limit less the addend, because a signed sum that overflows is
    // undefined.
    if (addend > 0 && (option.min > top - addend || option.max > top - addend)) return false;
    if (addend < 0 && (option.min < bottom - addend || option.max < bottom - addend)) return false;
    if (option.min + addend < 0) return false;
    // With u8, a range of 0 to 250 fits with addend 5 (255) but not with 6 (256). The cast relies
    // on min <= max, as only min was tested for a negative sum.
    return static_cast<uint64_t>(option.max + addend) <= value_encoding_maximum(encoding);
}

// Reads 8 bytes. LUI must load the register that ORI both reads and writes, and register 0 is
// ruled out because it stays zero. 0x3C081234 followed by 0x35085678 passes, with register 8.
bool is_linked_lui_ori_pair(const unsigned char* bytes) {
    const uint32_t lui = load_le32(bytes);
    const uint32_t ori = load_le32(bytes + ORI_IMMEDIATE);
    const uint32_t r = (lui >> RT_SHIFT) & REG_MASK;
    return (lui >> OPCODE_SHIFT) == OP_LUI && ((lui >> RS_SHIFT) & REG_MASK) == 0 && r != 0 &&
           (ori >> OPCODE_SHIFT) == OP_ORI && ((ori >> RS_SHIFT) & REG_MASK) == r &&
           ((ori >> RT_SHIFT) & REG_MASK) == r;
}

void write_encoded_value(ModValueEncoding encoding, uint64_t v, std::vector<unsigned char>& bytes,
                         size_t offset) {
    if (encoding == ModValueEncoding::mips_lui_ori_u32) {
        // 0x80123456 puts 0x8012 into LUI and 0x3456 into ORI. ORI zero-extends its immediate, so
        // the upper half needs no carry correction.
        store_le(bytes, offset + LUI_IMMEDIATE, v >> 16, IMMEDIATE_LENGTH);
        store_le(bytes, offset + ORI_IMMEDIATE, v & 0xFFFF, IMMEDIATE_LENGTH);
        return;
    }
    store_le(bytes, offset, v, value_encoding_width(encoding));
}

std::vector<ModByteSpan> encoded_field_spans(ModValueEncoding encoding, uint32_t offset) {
    // Leaves out the opcode and register bytes between the immediates: offset 0x100 gives two
    // bytes at 0x100 and two at 0x104.
    if (encoding == ModValueEncoding::mips_lui_ori_u32)
        return {{offset + uint32_t(LUI_IMMEDIATE), IMMEDIATE_LENGTH},
                {offset + uint32_t(ORI_IMMEDIATE), IMMEDIATE_LENGTH}};
    return {{offset, value_encoding_width(encoding)}};
}

bool spans_overlap(const ModByteSpan& a, const ModByteSpan& b) {
    // The sums are 64-bit so that an end past the 32-bit range does not wrap. Spans that only
    // touch, such as 0 to 4 and 4 to 8, do not overlap.
    return uint64_t(a.start) < uint64_t(b.start) + b.length && uint64_t(b.start) < uint64_t(a.start) + a.length;
}

}  // namespace CorvantisV4
