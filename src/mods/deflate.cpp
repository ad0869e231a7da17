// Raw DEFLATE decoder for package archive entries. The output is bounded by
// the size the archive declares; the whole output is the back-reference
// window, so a distance may never reach before the first byte produced.
#include "mods/mods.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace CorvantisV4 {

namespace {

constexpr unsigned MAX_CODE_BITS = 15;
// The fixed code gives all 288 symbols a length, though decode_block refuses 286 and 287.
constexpr size_t MAX_LITLEN_SYMBOLS = 288;
// Likewise the fixed distance code covers 32 symbols, of which copy_match refuses 30 and 31.
constexpr size_t MAX_DISTANCE_SYMBOLS = 32;
constexpr size_t CODE_LENGTH_SYMBOLS = 19;

constexpr unsigned BTYPE_STORED = 0;
constexpr unsigned BTYPE_FIXED = 1;
constexpr unsigned BTYPE_DYNAMIC = 2;

constexpr uint16_t END_OF_BLOCK = 256;
constexpr uint16_t FIRST_LENGTH_SYMBOL = 257;
constexpr uint16_t LAST_LENGTH_SYMBOL = 285;
constexpr uint16_t LAST_DISTANCE_SYMBOL = 29;

constexpr uint16_t REPEAT_PREVIOUS = 16;
constexpr uint16_t REPEAT_ZERO_SHORT = 17;
constexpr uint16_t REPEAT_ZERO_LONG = 18;

// Order in which a dynamic block lists the code-length code's lengths.
constexpr std::array<uint8_t, CODE_LENGTH_SYMBOLS> CODE_LENGTH_ORDER = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Length symbols 257-285: base length and extra bits.
constexpr std::array<uint16_t, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbols 0-29: base distance and extra bits.
constexpr std::array<uint16_t, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DISTANCE_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bit reader over the caller's bytes. The low `count` bits of `buffer` are loaded but unread, the
// next one lowest; the bits above them are zero, so that new bytes can be ORed in. `cursor` is the
// first byte not yet loaded.
struct DeflateBits {
    const unsigned char* cursor = nullptr;
    const unsigned char* end = nullptr;
    uint64_t buffer = 0;
    unsigned count = 0;
};

// Canonical code: how many codes of each length, and the coded symbols
// ordered by length, then by value. `size` 0 stands for a code with no symbols.
struct DeflateHuffman {
    std::array<uint16_t, MAX_CODE_BITS + 1> counts{};
    std::array<uint16_t, MAX_LITLEN_SYMBOLS> symbols{};
    size_t size = 0;
};

// Tops the bit buffer up with as many whole bytes as fit and remain.
void refill(DeflateBits& bits) {
    // With 56 bits held one more byte still fits the 64-bit buffer; with 57 its top bit would be
    // lost.
    while (bits.count <= 56 && bits.cursor != bits.end) {
        bits.buffer |= uint64_t{*bits.cursor++} << bits.count;
        bits.count += 8;
    }
}

// Loads only what `wanted` needs and fails if the input ends first. refill may stop short without
// an error, because the last codes of a stream can be shorter than 15 bits.
bool fill_bits(DeflateBits& bits, unsigned wanted) {
    while (bits.count < wanted) {
        if (bits.cursor == bits.end) return false;
        bits.buffer |= uint64_t{*bits.cursor++} << bits.count;
        bits.count += 8;
    }
    return true;
}

// Reads `n` (at most 16) bits, least significant first.
bool read_bits(DeflateBits& bits, unsigned n, uint32_t& value) {
    if (!fill_bits(bits, n)) return false;
    // For `n` 0 the mask is 0: the value is 0 and nothing is consumed, which symbols without extra
    // bits rely on.
    value = static_cast<uint32_t>(bits.buffer & ((uint64_t{1} << n) - 1));
    bits.buffer >>= n;
    bits.count -= n;
    return true;
}

// Builds the table from one code length per symbol, 0 meaning unused. It fails on a length over
// 15, on a set with no used symbol and on more codes than the lengths leave room for. An
// incomplete set is accepted; decode_symbol then fails on a bit pattern that belongs to no symbol.
bool build_huffman(const uint8_t* lengths, size_t n, DeflateHuffman& table) {
    table = DeflateHuffman();
    for (size_t symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] > MAX_CODE_BITS) return false;
        ++table.counts[lengths[symbol]];
    }
    if (table.counts[0] == n) return false;
    // Each further bit doubles the codes still free. Lengths 1, 2, 2 leave 1, then 0; lengths 1,
    // 1, 1 give -1 and are refused.
    int free_codes = 1;
    for (unsigned length = 1; length <= MAX_CODE_BITS; ++length) {
        free_codes = free_codes * 2 - table.counts[length];
        if (free_codes < 0) return false;
    }
    // Lengths 2, 1, 2 for symbols 0, 1, 2 are stored as 1, 0, 2, which gives them the codes 10, 0
    // and 11.
    for (unsigned length = 1; length <= MAX_CODE_BITS; ++length)
        for (size_t symbol = 0; symbol < n; ++symbol)
            if (lengths[symbol] == length) table.symbols[table.size++] = static_cast<uint16_t>(symbol);
    return true;
}

// Bit-serial canonical decoding: the first code of each length follows the
// last code of the previous length, doubled.
bool decode_symbol(DeflateBits& bits, const DeflateHuffman& table, uint16_t& symbol) {
    // `first` is the lowest code of the current length and `index` the position of its symbol in
    // the table. With the lengths 2, 1, 2, the bits 1, 0 miss at length 1 (code 1, first 0, count
    // 1), then give code 2, first 2, index 1: position 1, symbol 0.
    uint32_t code = 0;
    uint32_t first = 0;
    uint32_t index = 0;
    // One refill covers the longest code, so `count` reaches 0 inside the loop only when the input
    // is used up.
    if (bits.count < MAX_CODE_BITS) refill(bits);
    for (unsigned length = 1; length <= MAX_CODE_BITS; ++length) {
        if (bits.count == 0) return false;
        code |= static_cast<uint32_t>(bits.buffer & 1);
        bits.buffer >>= 1;
        --bits.count;
        const uint32_t count = table.counts[length];
        // `code` never falls below `first`: a miss leaves it at `first + count` or above, and both
        // are then doubled. The subtraction below cannot wrap.
        if (code < first + count) {
            const uint32_t at = index + code - first;
            if (at >= table.size) return false;
            symbol = table.symbols[at];
            return true;
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return false;
}

// Decodes one stream in a single run. It keeps pointers into the input and a reference to the
// output, so both must outlive it. Each append is preceded by a check against `expected_`, which
// keeps `expected_ - out_.size()` from wrapping.
class Inflater {
public:
    Inflater(const unsigned char* data, size_t size, size_t expected, std::vector<unsigned char>& out)
        : expected_(expected), out_(out) {
        bits_.cursor = data;
        bits_.end = data + size;
    }

    bool run() {
        out_.clear();
        out_.reserve(expected_);
        uint32_t final_block = 0;
        do {
            uint32_t type = 0;
            if (!read_bits(bits_, 1, final_block) || !read_bits(bits_, 2, type)) return false;
            if (!block(type)) return false;
        } while (!final_block);
        // Output that is too short fails here; output that would be too long was refused before it
        // was written. Input left after the final block is ignored.
        return out_.size() == expected_;
    }

private:
    bool block(uint32_t type) {
        switch (type) {
        case BTYPE_STORED: return stored_block();
        case BTYPE_FIXED: return fixed_block();
        case BTYPE_DYNAMIC: return dynamic_block();
        default: return false;
        }
    }

    bool stored_block() {
        // Stored data starts on a byte boundary. Bytes are loaded whole, so `count % 8` is the
        // unread rest of the current byte: of 13 bits held, 5 are dropped and 8 stay. The shift
        // must come before `count` changes.
        bits_.buffer >>= bits_.count % 8;
        bits_.count -= bits_.count % 8;
        uint32_t len = 0;
        uint32_t nlen = 0;
        if (!read_bits(bits_, 16, len) || !read_bits(bits_, 16, nlen)) return false;
        // The second field must be the 16-bit complement of the first, such as 0x0005 and 0xFFFA.
        if ((len ^ 0xFFFFu) != nlen) return false;
        if (len > expected_ - out_.size()) return false;
        // Whole bytes still held in the bit buffer come first.
        for (; len > 0 && bits_.count >= 8; --len) {
            out_.push_back(static_cast<unsigned char>(bits_.buffer));
            bits_.buffer >>= 8;
            bits_.count -= 8;
        }
        // If bytes are still wanted, the bit buffer is empty by now and `cursor` is the next input
        // byte. If not, nothing is copied and the buffered bytes stay for the next block.
        if (len > static_cast<size_t>(bits_.end - bits_.cursor)) return false;
        out_.insert(out_.end(), bits_.cursor, bits_.cursor + len);
        bits_.cursor += len;
        return true;
    }

    bool fixed_block() {
        std::array<uint8_t, MAX_LITLEN_SYMBOLS> litlen{};
        std::fill(litlen.begin(), litlen.begin() + 144, 8);
        std::fill(litlen.begin() + 144, litlen.begin() + 256, 9);
        std::fill(litlen.begin() + 256, litlen.begin() + 280, 7);
        std::fill(litlen.begin() + 280, litlen.end(), 8);
        std::array<uint8_t, MAX_DISTANCE_SYMBOLS> distance{};
        distance.fill(5);
        // Both tables are members that a dynamic block overwrites, so they are built again for
        // each fixed block.
        if (!build_huffman(litlen.data(), litlen.size(), litlen_) ||
            !build_huffman(distance.data(), distance.size(), distance_))
            return false;
        return decode_block();
    }

    bool read_code_length_code(DeflateHuffman& table, uint32_t hclen) {
        // Symbols beyond the `hclen` lengths sent keep length 0 and are unused.
        std::array<uint8_t, CODE_LENGTH_SYMBOLS> lengths{};
        for (uint32_t i = 0; i < hclen; ++i) {
            uint32_t length = 0;
            if (!read_bits(bits_, 3, length)) return false;
            lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(length);
        }
        return build_huffman(lengths.data(), lengths.size(), table);
    }

    // Decodes `total` code lengths with the code-length code.
    bool read_code_lengths(const DeflateHuffman& table, uint8_t* lengths, uint32_t total) {
        // Literal and distance lengths are filled as one run, so a repeat may cross from the first
        // set into the second.
        uint32_t filled = 0;
        while (filled < total) {
            uint16_t symbol = 0;
            if (!decode_symbol(bits_, table, symbol)) return false;
            if (symbol <= MAX_CODE_BITS) {
                lengths[filled++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint32_t repeat = 0;
            uint8_t value = 0;
            if (symbol == REPEAT_PREVIOUS) {
                // A repeat needs a length before it, so it cannot come first.
                if (filled == 0 || !read_bits(bits_, 2, repeat)) return false;
                repeat += 3;
                value = lengths[filled - 1];
            } else if (symbol == REPEAT_ZERO_SHORT) {
                if (!read_bits(bits_, 3, repeat)) return false;
                repeat += 3;
            } else if (symbol == REPEAT_ZERO_LONG) {
                if (!read_bits(bits_, 7, repeat)) return false;
                repeat += 11;
            } else {
                return false;
            }
            // Keeps the memset inside the `total` entries the caller asked for.
            if (repeat > total - filled) return false;
            std::memset(lengths + filled, value, repeat);
            filled += repeat;
        }
        return true;
    }

    bool dynamic_block() {
        uint32_t hlit = 0;
        uint32_t hdist = 0;
        uint32_t hclen = 0;
        if (!read_bits(bits_, 5, hlit) || !read_bits(bits_, 5, hdist) || !read_bits(bits_, 4, hclen)) return false;
        // The ranges become 257-288, 1-32 and 4-19, so `hlit + hdist` is at most 320, the size of
        // `lengths`.
        hlit += 257;
        hdist += 1;
        hclen += 4;
        DeflateHuffman code_lengths;
        if (!read_code_length_code(code_lengths, hclen)) return false;
        std::array<uint8_t, MAX_LITLEN_SYMBOLS + MAX_DISTANCE_SYMBOLS> lengths{};
        if (!read_code_lengths(code_lengths, lengths.data(), hlit + hdist)) return false;
        if (!build_huffman(lengths.data(), hlit, litlen_)) return false;
        // A distance code with no lengths at all is how literal-only data
        // says it needs none; a length symbol then fails in decode_block.
        const uint8_t* distance = lengths.data() + hlit;
        // build_huffman refuses a set of zeros, so the empty table is assigned here, which also
        // drops the previous block's distance code.
        if (std::all_of(distance, distance + hdist, [](uint8_t l) { return l == 0; })) {
            distance_ = DeflateHuffman();
        } else if (!build_huffman(distance, hdist, distance_)) {
            return false;
        }
        return decode_block();
    }

    // `symbol` must be 257-285, since it indexes the length tables; decode_block ensures that.
    // Symbol 266 is slot 9, base 13 with one extra bit: length 13 or 14.
    bool copy_match(uint16_t symbol) {
        const size_t slot = symbol - FIRST_LENGTH_SYMBOL;
        uint32_t extra = 0;
        if (!read_bits(bits_, LENGTH_EXTRA[slot], extra)) return false;
        const size_t length = LENGTH_BASE[slot] + extra;
        uint16_t distance_symbol = 0;
        if (distance_.size == 0 || !decode_symbol(bits_, distance_, distance_symbol)) return false;
        if (distance_symbol > LAST_DISTANCE_SYMBOL) return false;
        if (!read_bits(bits_, DISTANCE_EXTRA[distance_symbol], extra)) return false;
        const size_t distance = DISTANCE_BASE[distance_symbol] + extra;
        // The bases start at 1, so `distance` is never 0 and the copy reads only bytes already
        // produced.
        if (distance > out_.size() || length > expected_ - out_.size()) return false;
        // Byte by byte: an overlapping copy repeats the pattern.
        size_t from = out_.size() - distance;
        // With "ab" produced, distance 2 and length 5 append "ababa"; a block copy would read
        // bytes not yet written.
        for (size_t i = 0; i < length; ++i) out_.push_back(out_[from++]);
        return true;
    }

    bool decode_block() {
        for (;;) {
            uint16_t symbol = 0;
            if (!decode_symbol(bits_, litlen_, symbol)) return false;
            // Symbols below 256 are the output bytes themselves.
            if (symbol < END_OF_BLOCK) {
                if (out_.size() == expected_) return false;
                out_.push_back(static_cast<unsigned char>(symbol));
            } else if (symbol == END_OF_BLOCK) {
                // Bits already loaded stay in `bits_`, where run reads the next block's header.
                return true;
            } else if (symbol > LAST_LENGTH_SYMBOL || !copy_match(symbol)) {
                return false;
            }
        }
    }

    DeflateBits bits_;
    size_t expected_;
    std::vector<unsigned char>& out_;
    DeflateHuffman litlen_;
    DeflateHuffman distance_;
};

}  // namespace

// Replaces the contents of `out`. On false it may hold the part decoded before the failure, so
// callers must not use it as a result.
bool inflate_deflate(const unsigned char* data, size_t size, size_t expected_size, std::vector<unsigned char>& out) {
    return Inflater(data, size, expected_size, out).run();
}

}  // namespace CorvantisV4
