#include "platform/platform.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

// zlib's crc32 is the standard reflected CRC-32 (polynomial 0xEDB88320) with the register
// inverted on entry and exit, and it uses the fastest kernel the host offers.
uint32_t crc32_update(uint32_t crc, const unsigned char* data, size_t len)
{
    uLong c = ~crc & 0xFFFFFFFFu;
    while (len > 0) {
        // zlib counts in uInt: larger buffers go in pieces.
        uInt n = static_cast<uInt>(std::min<size_t>(len, UINT_MAX));
        c = crc32(c, data, n);
        data += n;
        len -= n;
    }
    return ~static_cast<uint32_t>(c);
}

uint32_t crc32_compute(const unsigned char* data, size_t len)
{
    return ~crc32_update(0xFFFFFFFFu, data, len);
}
