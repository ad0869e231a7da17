// Building blocks of the CHD reader: bit reader, Huffman codes, CRC-16,
// CD sector ECC and the hunk codecs.
#pragma once

#include "cdrom/chd/chd.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// ---- huffman.cpp ----

// Reads a byte buffer most significant bit first. Reading past the end gives
// zero bits and marks the reader overrun.
class ChdBitReader {
public:
    ChdBitReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    // The next n (0..32) bits without consuming them.
    uint32_t peek(int n) const;
    void skip(int n) { bitpos_ += uint64_t(n); }
    uint32_t read(int n)
    {
        uint32_t v = peek(n);
        skip(n);
        return v;
    }
    bool overrun() const { return bitpos_ > uint64_t(size_) * 8; }
    // Whole bytes touched so far (the bit position rounded up).
    size_t bytes_used() const { return size_t((bitpos_ + 7) / 8); }

private:
    const unsigned char* data_;
    size_t size_;
    uint64_t bitpos_ = 0;
};

// A static Huffman code with up to 256 symbols and codes up to 16 bits, as the
// hunk map and the huff codec store it.
class ChdHuffman {
public:
    ChdHuffman(int numcodes, int maxbits);
    // Code lengths in the map's run-length form.
    bool import_rle(ChdBitReader& bits);
    // Code lengths coded with a small Huffman code (the huff codec's form).
    bool import_tree(ChdBitReader& bits);
    // Assigns codes from lengths_ and fills the lookup table.
    bool build();
    // The next symbol, or -1 for a bit pattern that is no code.
    int decode(ChdBitReader& bits) const
    {
        uint16_t e = lookup_[bits.peek(maxbits_)];
        if ((e & LEN_MASK) == 0)
            return -1;
        bits.skip(e & LEN_MASK);
        return e >> LEN_BITS;
    }
    uint8_t* lengths() { return lengths_; }

private:
    static constexpr int LEN_BITS = 5;
    static constexpr uint16_t LEN_MASK = (1u << LEN_BITS) - 1;
    int numcodes_;
    int maxbits_;
    uint8_t lengths_[256] = {};
    std::vector<uint16_t> lookup_;
};

// ---- integrity.cpp ----

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF), the map's and the
// hunks' check.
uint16_t chd_crc16(const unsigned char* data, size_t len, uint16_t crc = 0xFFFF);

// ---- sector_ecc.cpp ----

constexpr unsigned CD_SYNC_BYTES = 12;
extern const unsigned char cd_sync_pattern[CD_SYNC_BYTES];
// Computes the P then Q parity of a Mode 1 or Mode 2 Form 1 sector into
// bytes 0x81C-0x92F. Mode 2 sectors (byte 15 = 2) leave the header out.
void cd_sector_generate_ecc(unsigned char* sector);

// ---- codecs.cpp ----

// Decompresses one hunk of one codec. Owns its decoder state and scratch
// space, so a decompression allocates nothing.
class ChdCodec {
public:
    virtual ~ChdCodec() = default;
    // Fills exactly dst_len bytes; false for data that does not decode to that.
    virtual bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                            size_t dst_len) = 0;
};

// The codec for a header fourCC and hunk size; null with *why set when the
// code is unknown or does not fit the hunk size.
std::unique_ptr<ChdCodec> chd_make_codec(uint32_t fourcc, uint32_t hunkbytes, std::string* why);
// "cdlz" for a fourCC of printable characters (codecs, metadata tags), else
// the hex value.
std::string chd_fourcc_text(uint32_t fourcc);

// ---- chd_file.cpp ----

// How a hunk is stored, after the map's pseudo-types are resolved.
enum ChdHunkType : uint8_t {
    CHD_HUNK_CODEC0 = 0, // 0-3: compressed with the codec of that slot
    CHD_HUNK_UNCOMPRESSED = 4,
    CHD_HUNK_SELF = 5,
    CHD_HUNK_PARENT = 6,
    CHD_HUNK_ZERO = 16, // not stored (uncompressed files): all zeros
};
constexpr int CHD_CODEC_SLOTS = 4;

struct ChdMapEntry {
    uint64_t offset = 0; // file offset; hunk number for SELF, unit for PARENT
    uint32_t length = 0;
    uint16_t crc = 0;
    uint8_t type = CHD_HUNK_ZERO;
    bool has_crc = false;
};

struct ChdMetadataEntry {
    uint32_t tag = 0;
    uint8_t flags = 0;
    uint32_t length = 0;
    uint64_t data_offset = 0;
};

struct ChdFile {
    std::string path;
    std::ifstream file;
    uint64_t file_size = 0;
    ChdHeader header;
    std::vector<ChdMapEntry> map;
    std::vector<ChdMetadataEntry> metadata;
    std::unique_ptr<ChdCodec> codecs[CHD_CODEC_SLOTS];
    std::vector<unsigned char> compressed;
    std::string last_error;

    // Reads exactly len bytes at offset.
    bool read_at(uint64_t offset, void* dst, size_t len);
    ChdError fail(ChdError err, const std::string& what);
};

// Reads the metadata chain into chd->metadata; false with *why on a chain
// that leaves the file or loops.
bool chd_read_metadata_chain(ChdFile* chd, std::string* why);
