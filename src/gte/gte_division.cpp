// Perspective division: unsigned Newton-Raphson reciprocal seeded from a 257-byte table.
#include "gte/gte_internal.h"

#include <bit>

namespace Corvantis::GTE {
namespace {

constexpr unsigned DIV_TABLE_SIZE = 257;
constexpr uint32_t DIV_QUOTIENT_MAX = 0x1FFFF;
constexpr uint32_t DIV_SEED_BIAS = 0x101;

uint8_t s_gte_div_table[DIV_TABLE_SIZE];
bool s_gte_div_table_init = false;

// Each entry is a reciprocal seed refined by three Newton steps; the builder's values
// exceed a byte and only their low 8 bits are kept, which is what the divider relies on.
void build_div_table()
{
    uint32_t x = 768;
    for (uint32_t c = 256; c < 512; ++c, --x) {
        uint32_t e = x;
        for (int step = 0; step < 3; ++step)
            e = ((0x80000u - c * e) * e) >> 18;
        s_gte_div_table[c - 256] = static_cast<uint8_t>(((e + 1) >> 1) - 1);
    }
    s_gte_div_table[256] = s_gte_div_table[255];
    s_gte_div_table_init = true;
}

} // namespace

const uint8_t* division_table()
{
    if (!s_gte_div_table_init)
        build_div_table();
    return s_gte_div_table;
}

uint32_t perspective_divide(uint16_t h, uint16_t sz3, uint32_t* flag)
{
    if (h >= 2u * sz3) {
        *flag |= FLAG_DIV_OVERFLOW;
        return DIV_QUOTIENT_MAX;
    }
    const uint8_t* table = division_table();
    const unsigned shift = static_cast<unsigned>(std::countl_zero(sz3));  // 0..15 for a 16-bit value
    const uint64_t d = static_cast<uint16_t>(sz3 << shift);
    const uint64_t u = table[((d & 0x7FFF) + 0x40) >> 7] + DIV_SEED_BIAS;
    const uint64_t d2 = (0x2000080 - d * u) >> 8;
    const uint64_t d3 = (d2 * u + 0x80) >> 8;
    const uint64_t n = ((static_cast<uint64_t>(h) << shift) * d3 + 0x8000) >> 16;
    return n > DIV_QUOTIENT_MAX ? DIV_QUOTIENT_MAX : static_cast<uint32_t>(n);
}

} // namespace Corvantis::GTE
