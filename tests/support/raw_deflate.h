// Raw DEFLATE (no zlib header) from zlib, for tests, seeds and benchmarks that need
// compressed input.
#pragma once

#include <zlib.h>

#include <vector>

inline std::vector<unsigned char> raw_deflate(const std::vector<unsigned char>& in, int level = 9)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&z, in.size()));
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
