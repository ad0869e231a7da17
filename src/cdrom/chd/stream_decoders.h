// Reusable decoders for the compressed streams inside CHD hunks. Each keeps
// its library state between hunks; run() decodes one whole stream into
// exactly dst_len bytes and fails on anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <FLAC/stream_decoder.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

// Raw deflate (no zlib or gzip wrapper).
class ChdInflater {
public:
    ChdInflater();
    ~ChdInflater();
    ChdInflater(const ChdInflater&) = delete;
    ChdInflater& operator=(const ChdInflater&) = delete;
    bool run(const unsigned char* src, size_t src_len, unsigned char* dst, size_t dst_len);

private:
    z_stream z_{};
    bool ready_ = false;
};

// Raw LZMA1 (lc 3, lp 0, pb 2) without properties header, size or end marker.
class ChdLzmaDecoder {
public:
    ChdLzmaDecoder() = default;
    ~ChdLzmaDecoder();
    ChdLzmaDecoder(const ChdLzmaDecoder&) = delete;
    ChdLzmaDecoder& operator=(const ChdLzmaDecoder&) = delete;
    bool run(const unsigned char* src, size_t src_len, unsigned char* dst, size_t dst_len);

private:
    lzma_stream s_ = LZMA_STREAM_INIT;
};

// One Zstandard frame.
class ChdZstdDecoder {
public:
    ChdZstdDecoder();
    ~ChdZstdDecoder();
    ChdZstdDecoder(const ChdZstdDecoder&) = delete;
    ChdZstdDecoder& operator=(const ChdZstdDecoder&) = delete;
    bool run(const unsigned char* src, size_t src_len, unsigned char* dst, size_t dst_len);

private:
    ZSTD_DCtx* ctx_ = nullptr;
};

// Bare FLAC frames (no marker, no STREAMINFO) of 16-bit stereo at 44.1 kHz.
// The frames are fed to libFLAC behind a made-up stream header whose block
// size must equal the frames' real block size.
class ChdFlacDecoder {
public:
    ChdFlacDecoder();
    ~ChdFlacDecoder();
    ChdFlacDecoder(const ChdFlacDecoder&) = delete;
    ChdFlacDecoder& operator=(const ChdFlacDecoder&) = delete;
    // Decodes `pairs` sample pairs into dst (4 bytes per pair, L then R, each
    // sample in the byte order asked for); *consumed gets the bytes the
    // frames took from src.
    bool run(const unsigned char* src, size_t src_len, uint32_t block_size, unsigned char* dst,
             uint32_t pairs, bool big_endian, size_t* consumed);

    static constexpr size_t HEADER_BYTES = 42;

    // libFLAC callbacks (plain functions so the C library can call them).
    size_t feed(unsigned char* buffer, size_t want);
    uint64_t position() const { return pos_; }
    bool at_end() const { return pos_ >= HEADER_BYTES + src_len_; }
    bool take_frame(uint32_t blocksize, uint32_t channels, uint32_t bits,
                    const int32_t* const* samples);
    void fail() { failed_ = true; }

private:
    FLAC__StreamDecoder* dec_ = nullptr;
    bool ready_ = false;
    unsigned char header_[HEADER_BYTES] = {};
    const unsigned char* src_ = nullptr;
    size_t src_len_ = 0;
    uint64_t pos_ = 0;
    unsigned char* out_ = nullptr;
    uint32_t out_pairs_ = 0;
    uint32_t done_pairs_ = 0;
    bool big_endian_ = false;
    bool failed_ = false;
};
