/*
 * Computes the reflected CRC-32 with polynomial 0xEDB88320 from tables filled at compile time.
 * crc32_update() handles eight bytes per step, then the tail byte by byte, and works on the bare
 * running value, so data can be fed in pieces; its caller supplies the start value 0xFFFFFFFF and
 * the final inversion. crc32_compute() does both for one buffer.
 */
#include "cdrom/cdrom.h"

#include <array>

namespace {

using Table8 = std::array<std::array<uint32_t, 256>, 8>;

// Slicing-by-8 tables, built at compile time so concurrent first calls cannot race.
constexpr Table8 make_tables()
{
    Table8 t{};
    for (uint32_t v = 0; v < 256; ++v) {
        uint32_t c = v;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][v] = c;
    }
    for (int row = 1; row < 8; ++row)
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t prev = t[row - 1][v];
            // Row k holds the effect of a byte followed by k zero bytes, so data[0], with seven
            // bytes behind it, uses row 7.
            t[row][v] = (prev >> 8) ^ t[0][prev & 0xFF];
        }
    return t;
}

constexpr Table8 s_table8 = make_tables();
constexpr const std::array<uint32_t, 256>& s_table = s_table8[0];

static_assert(s_table[1] == 0x77073096u);
static_assert(s_table[255] == 0x2D02EF8Du);

} // namespace

uint32_t crc32_update(uint32_t crc, const unsigned char* data, size_t len)
{
    while (len >= 8) {
        uint32_t lo = crc ^ (uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                             uint32_t(data[3]) << 24);
        crc = s_table8[7][lo & 0xFF] ^ s_table8[6][(lo >> 8) & 0xFF] ^
              s_table8[5][(lo >> 16) & 0xFF] ^ s_table8[4][lo >> 24] ^ s_table8[3][data[4]] ^
              s_table8[2][data[5]] ^ s_table8[1][data[6]] ^ s_table8[0][data[7]];
        data += 8;
        len -= 8;
    }
    while (len--)
        crc = (crc >> 8) ^ s_table[(crc ^ *data++) & 0xFF];
    return crc;
}

uint32_t crc32_compute(const unsigned char* data, size_t len)
{
    return ~crc32_update(0xFFFFFFFFu, data, len);
}
