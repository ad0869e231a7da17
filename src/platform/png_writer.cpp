// The screenshot PNG writer: 8-bit RGB, rows in stored (uncompressed) deflate blocks.
#include "platform/platform.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};
constexpr size_t kStoredBlockMax = 65535;
constexpr size_t kStoredBlockHeader = 5;
constexpr size_t kAdlerBytes = 4;
constexpr size_t kIhdrBytes = 13;
constexpr uint8_t kFilterNone = 0;
// Largest side written; keeps every size inside 32 bits.
constexpr int kMaxSide = 16384;

void put_be32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

bool write_all(FILE* file, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, file) == n; }

// Length, type, data, CRC over type and data.
bool write_chunk(FILE* file, const char* type, const uint8_t* data, size_t n)
{
    uint8_t head[8];
    put_be32(head, static_cast<uint32_t>(n));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, head + 4, 4);
    if (n != 0)
        crc = crc32_z(crc, data, n);
    uint8_t tail[4];
    put_be32(tail, static_cast<uint32_t>(crc));
    return write_all(file, head, sizeof head) && write_all(file, data, n) && write_all(file, tail, sizeof tail);
}

// Filtered rows: each row prefixed by filter byte 0.
bool build_rows(const uint8_t* pixels, int w, int h, std::vector<uint8_t>& rows)
{
    const size_t stride = static_cast<size_t>(w) * 3;
    try {
        rows.resize((stride + 1) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = rows.data() + static_cast<size_t>(y) * (stride + 1);
        dst[0] = kFilterNone;
        std::memcpy(dst + 1, pixels + static_cast<size_t>(y) * stride, stride);
    }
    return true;
}

// zlib stream of stored blocks with the Adler-32 of the rows.
bool build_zlib(const std::vector<uint8_t>& rows, std::vector<uint8_t>& out)
{
    const size_t blocks = (rows.size() + kStoredBlockMax - 1) / kStoredBlockMax;
    try {
        out.resize(sizeof kZlibHeader + rows.size() + blocks * kStoredBlockHeader + kAdlerBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* p = out.data();
    std::memcpy(p, kZlibHeader, sizeof kZlibHeader);
    p += sizeof kZlibHeader;
    for (size_t off = 0; off < rows.size(); off += kStoredBlockMax) {
        const size_t n = rows.size() - off < kStoredBlockMax ? rows.size() - off : kStoredBlockMax;
        const bool last = off + n == rows.size();
        p[0] = last ? 1 : 0;
        p[1] = static_cast<uint8_t>(n);
        p[2] = static_cast<uint8_t>(n >> 8);
        p[3] = static_cast<uint8_t>(~n);
        p[4] = static_cast<uint8_t>(~n >> 8);
        std::memcpy(p + kStoredBlockHeader, rows.data() + off, n);
        p += kStoredBlockHeader + n;
    }
    put_be32(p, static_cast<uint32_t>(adler32_z(adler32(0L, Z_NULL, 0), rows.data(), rows.size())));
    return true;
}

}  // namespace

int png_write_rgb(FILE* file, const uint8_t* pixels, int width, int height)
{
    if (!file || !pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    std::vector<uint8_t> rows, idat;
    if (!build_rows(pixels, width, height, rows) || !build_zlib(rows, idat))
        return 0;
    uint8_t ihdr[kIhdrBytes] = {};
    put_be32(ihdr, static_cast<uint32_t>(width));
    put_be32(ihdr + 4, static_cast<uint32_t>(height));
    ihdr[8] = kBitDepth;
    ihdr[9] = kColourTypeRgb;
    const bool ok = write_all(file, kSignature, sizeof kSignature) && write_chunk(file, "IHDR", ihdr, sizeof ihdr) &&
                    write_chunk(file, "IDAT", idat.data(), idat.size()) && write_chunk(file, "IEND", nullptr, 0);
    return ok && std::fflush(file) == 0 && !std::ferror(file) ? 1 : 0;
}

int png_write_rgb_file(const char* path, const uint8_t* pixels, int width, int height)
{
    if (!path || !*path)
        return 0;
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "corvantis: screenshot %s: cannot open for writing\n", path);
        return 0;
    }
    const int written = png_write_rgb(file, pixels, width, height);
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return 1;
    std::fprintf(stderr, "corvantis: screenshot %s: write failed\n", path);
    // Only a partial regular file is removed, never a device the path may name.
    struct stat st;
    if (::stat(path, &st) == 0 && S_ISREG(st.st_mode))
        std::remove(path);
    return 0;
}
