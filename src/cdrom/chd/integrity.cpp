// CRC-16/CCITT-FALSE: polynomial 0x1021, MSB first, no reflection, no final
// XOR. Guards the expanded hunk map and every compressed file's hunks.
#include "cdrom/chd/chd_internal.h"

#include <array>

namespace {

constexpr uint16_t k_poly = 0x1021;

constexpr std::array<uint16_t, 256> make_table()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t r = uint16_t(i << 8);
        for (int b = 0; b < 8; ++b)
            r = uint16_t((r & 0x8000) ? (r << 1) ^ k_poly : (r << 1));
        t[i] = r;
    }
    return t;
}

constexpr std::array<uint16_t, 256> k_table = make_table();

} // namespace

uint16_t chd_crc16(const unsigned char* data, size_t len, uint16_t crc)
{
    for (size_t i = 0; i < len; ++i)
        crc = uint16_t((crc << 8) ^ k_table[(crc >> 8) ^ data[i]]);
    return crc;
}
