// MSB-first bit reader and the static Huffman codes of CHD maps and the huff
// codec. Code values are assigned longest code first (not DEFLATE's order).
#include "cdrom/chd/chd_internal.h"

#include <algorithm>

uint32_t ChdBitReader::peek(int n) const
{
    if (n == 0)
        return 0;
    uint64_t bytepos = bitpos_ >> 3;
    uint64_t window = 0;
    if (bytepos + 8 <= size_) {
        const unsigned char* p = data_ + bytepos;
        for (int i = 0; i < 8; ++i)
            window = (window << 8) | p[i];
    } else {
        for (int i = 0; i < 8; ++i) {
            uint64_t at = bytepos + uint64_t(i);
            window = (window << 8) | (at < size_ ? data_[at] : 0u);
        }
    }
    window <<= (bitpos_ & 7);
    return uint32_t(window >> (64 - n));
}

ChdHuffman::ChdHuffman(int numcodes, int maxbits)
    : numcodes_(numcodes), maxbits_(maxbits), lookup_(size_t(1) << maxbits)
{
}

bool ChdHuffman::import_rle(ChdBitReader& bits)
{
    // Field width grows with the longest code allowed.
    const int width = maxbits_ >= 16 ? 5 : maxbits_ >= 8 ? 4 : 3;
    // A field of 1 escapes: 1 again is a literal 1, else a run of value v
    // repeated (next field + 3) times.
    const uint32_t escape = 1;
    const uint32_t min_run = 3;
    int cur = 0;
    while (cur < numcodes_) {
        uint32_t v = bits.read(width);
        if (v != escape) {
            lengths_[cur++] = uint8_t(v);
            continue;
        }
        v = bits.read(width);
        if (v == escape) {
            lengths_[cur++] = uint8_t(v);
            continue;
        }
        uint32_t run = bits.read(width) + min_run;
        if (run > uint32_t(numcodes_ - cur))
            return false;
        std::fill_n(lengths_ + cur, run, uint8_t(v));
        cur += int(run);
    }
    return !bits.overrun() && build();
}

bool ChdHuffman::import_tree(ChdBitReader& bits)
{
    // The code lengths are themselves coded with a 24-symbol code whose
    // lengths come as 3-bit fields; symbol t >= 1 is length t - 1, symbol 0
    // repeats the last length.
    const int small_codes = 24;
    const int small_bits = 6;
    const uint32_t stop_field = 7;
    ChdHuffman small(small_codes, small_bits);
    small.lengths_[0] = uint8_t(bits.read(3));
    uint32_t start = bits.read(3) + 1;
    uint32_t field = 0;
    for (int i = 1; i < small_codes; ++i) {
        if (uint32_t(i) < start || field == stop_field) {
            small.lengths_[i] = 0;
        } else {
            field = bits.read(3);
            small.lengths_[i] = field == stop_field ? 0 : uint8_t(field);
        }
    }
    if (bits.overrun() || !small.build())
        return false;

    int repeat_bits = 0;
    for (int t = numcodes_ - 9; t > 0; t >>= 1)
        ++repeat_bits;
    const uint32_t long_run = 9;
    uint8_t last = 0;
    int cur = 0;
    while (cur < numcodes_) {
        int t = small.decode(bits);
        if (t < 0 || bits.overrun())
            return false;
        if (t != 0) {
            last = uint8_t(t - 1);
            lengths_[cur++] = last;
            continue;
        }
        uint32_t count = bits.read(3) + 2;
        if (count == long_run)
            count += bits.read(repeat_bits);
        for (uint32_t j = 0; j < count && cur < numcodes_; ++j)
            lengths_[cur++] = last;
    }
    return !bits.overrun() && build();
}

bool ChdHuffman::build()
{
    const int max_length = 32;
    uint32_t count[max_length + 1] = {};
    for (int s = 0; s < numcodes_; ++s) {
        if (lengths_[s] > maxbits_)
            return false;
        ++count[lengths_[s]];
    }
    uint32_t first[max_length + 1] = {};
    uint32_t c = 0;
    for (int len = max_length; len >= 1; --len) {
        first[len] = c;
        if (len > 1 && ((c + count[len]) & 1))
            return false;
        if (uint64_t(c) + count[len] > (uint64_t(1) << len))
            return false;
        c = (c + count[len]) / 2;
    }
    std::fill(lookup_.begin(), lookup_.end(), uint16_t(0));
    for (int s = 0; s < numcodes_; ++s) {
        int len = lengths_[s];
        if (len == 0)
            continue;
        uint32_t code = first[len]++;
        int shift = maxbits_ - len;
        uint16_t entry = uint16_t((s << LEN_BITS) | len);
        std::fill(lookup_.begin() + (size_t(code) << shift),
                  lookup_.begin() + (size_t(code + 1) << shift), entry);
    }
    return true;
}
