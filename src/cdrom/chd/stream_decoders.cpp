// The compressed-stream decoders behind the CHD codecs, on zlib, liblzma,
// libzstd and libFLAC.
#include "cdrom/chd/stream_decoders.h"

#include <algorithm>
#include <climits>
#include <cstring>

// ---- deflate ----

ChdInflater::ChdInflater()
{
    // Negative window bits: raw deflate, 32 KB window.
    ready_ = inflateInit2(&z_, -15) == Z_OK;
}

ChdInflater::~ChdInflater()
{
    if (ready_)
        inflateEnd(&z_);
}

bool ChdInflater::run(const unsigned char* src, size_t src_len, unsigned char* dst,
                      size_t dst_len)
{
    // zlib counts in uInt, so longer lengths are refused here instead of being cut by the casts
    // below. inflateReset drops whatever the last run left, even one that stopped halfway, and
    // keeps the allocated window.
    if (!ready_ || src_len > UINT_MAX || dst_len > UINT_MAX || inflateReset(&z_) != Z_OK)
        return false;
    z_.next_in = const_cast<Bytef*>(src);
    z_.avail_in = uInt(src_len);
    z_.next_out = dst;
    z_.avail_out = uInt(dst_len);
    // The streams end with a final block, so a whole stream gives
    // Z_STREAM_END exactly when the output is full.
    return inflate(&z_, Z_FINISH) == Z_STREAM_END && z_.total_out == dst_len;
}

// ---- LZMA ----

ChdLzmaDecoder::~ChdLzmaDecoder()
{
    lzma_end(&s_);
}

bool ChdLzmaDecoder::run(const unsigned char* src, size_t src_len, unsigned char* dst,
                         size_t dst_len)
{
    // Any dictionary at least as large as the output decodes the stream.
    const uint32_t min_dict = 4096;
    lzma_options_lzma opt{};
    // The floor matters for short outputs: 2,352 bytes still ask for 4,096, while 19,584 bytes ask
    // for 19,584.
    opt.dict_size = uint32_t(std::max<size_t>(dst_len, min_dict));
    // A raw stream does not carry these three values, so they must equal the encoder's; other
    // values would decode to wrong bytes or fail.
    opt.lc = 3;
    opt.lp = 0;
    opt.pb = 2;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Sets the stream up afresh on each run, reusing memory of the last one, so no separate reset
    // is needed.
    if (lzma_raw_decoder(&s_, filters) != LZMA_OK)
        return false;
    s_.next_in = src;
    s_.avail_in = src_len;
    s_.next_out = dst;
    s_.avail_out = dst_len;
    // The stream has no end marker: it is whole when the output is full.
    while (s_.avail_out > 0) {
        size_t in_before = s_.avail_in, out_before = s_.avail_out;
        lzma_ret r = lzma_code(&s_, LZMA_RUN);
        if (r == LZMA_STREAM_END)
            break;
        // LZMA_OK with neither side moving means the input ran out before the output was full;
        // without this test a truncated stream would need another round to be noticed.
        if (r != LZMA_OK || (s_.avail_in == in_before && s_.avail_out == out_before))
            return false;
    }
    return s_.avail_out == 0;
}

// ---- Zstandard ----

ChdZstdDecoder::ChdZstdDecoder() : ctx_(ZSTD_createDCtx()) {}

ChdZstdDecoder::~ChdZstdDecoder()
{
    ZSTD_freeDCtx(ctx_);
}

bool ChdZstdDecoder::run(const unsigned char* src, size_t src_len, unsigned char* dst,
                         size_t dst_len)
{
    // A session reset abandons a frame left unfinished by a failed run but keeps the context's
    // memory. ctx_ is null when ZSTD_createDCtx failed.
    if (!ctx_ || ZSTD_isError(ZSTD_DCtx_reset(ctx_, ZSTD_reset_session_only)))
        return false;
    ZSTD_inBuffer in{src, src_len, 0};
    ZSTD_outBuffer out{dst, dst_len, 0};
    for (;;) {
        size_t in_before = in.pos, out_before = out.pos;
        size_t r = ZSTD_decompressStream(ctx_, &out, &in);
        if (ZSTD_isError(r))
            return false;
        // Tested before the full-output check below, because a good frame that ends exactly at
        // dst_len satisfies both.
        if (r == 0) // frame complete and flushed
            return out.pos == dst_len;
        // More to come but no room or no input left: too long or truncated.
        if (out.pos == dst_len || (in.pos == in_before && out.pos == out_before))
            return false;
    }
}

// ---- FLAC ----

namespace {

constexpr uint32_t k_flac_channels = 2;
constexpr uint32_t k_flac_bits = 16;

// "fLaC", a last-block STREAMINFO header, then the 34-byte STREAMINFO with
// 44,100 Hz, 2 channels, 16 bits (bytes 10-13 of the body) and, at bytes 0-3,
// the block size twice, filled in per stream.
constexpr unsigned char k_flac_header[ChdFlacDecoder::HEADER_BYTES] = {
    'f',  'L',  'a',  'C',  0x80, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x0A, 0xC4, 0x42, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr size_t k_blocksize_offset = 8;

ChdFlacDecoder* self(void* client)
{
    return static_cast<ChdFlacDecoder*>(client);
}

// On entry *bytes is the room in buffer, on return the count delivered; zero is what tells libFLAC
// that the stream has ended.
FLAC__StreamDecoderReadStatus read_cb(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                      size_t* bytes, void* client)
{
    *bytes = self(client)->feed(buffer, *bytes);
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                       : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// run() depends on this: FLAC__stream_decoder_get_decode_position asks it how far the input was
// read and subtracts the bytes still buffered.
FLAC__StreamDecoderTellStatus tell_cb(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                      void* client)
{
    *offset = self(client)->position();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__bool eof_cb(const FLAC__StreamDecoder*, void* client)
{
    return self(client)->at_end();
}

FLAC__StreamDecoderWriteStatus write_cb(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                        const FLAC__int32* const buffer[], void* client)
{
    bool ok = self(client)->take_frame(frame->header.blocksize, frame->header.channels,
                                       frame->header.bits_per_sample, buffer);
    return ok ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
              : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

// libFLAC may resynchronise and carry on after an error, so the flag set here is what makes run()
// refuse the stream.
void error_cb(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client)
{
    self(client)->fail();
}

inline void put16(unsigned char* p, int32_t v, bool big_endian)
{
    // Keeps the low 16 bits: -2 becomes 0xFFFE, stored as FF FE in big-endian order and FE FF in
    // little-endian.
    uint16_t u = uint16_t(v);
    p[big_endian ? 0 : 1] = uint8_t(u >> 8);
    p[big_endian ? 1 : 0] = uint8_t(u);
}

} // namespace

ChdFlacDecoder::ChdFlacDecoder() : dec_(FLAC__stream_decoder_new())
{
    std::memcpy(header_, k_flac_header, HEADER_BYTES);
    // The null callbacks are seek, length and metadata. The object's address becomes the client
    // pointer, so it has to stay where it is while dec_ lives.
    if (dec_)
        ready_ = FLAC__stream_decoder_init_stream(dec_, read_cb, nullptr, tell_cb, nullptr,
                                                  eof_cb, write_cb, nullptr, error_cb,
                                                  this) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
}

ChdFlacDecoder::~ChdFlacDecoder()
{
    if (dec_)
        FLAC__stream_decoder_delete(dec_);
}

// Presents header_ and src_ as one continuous stream with pos_ as its read position. With 1,000
// source bytes and want = 8,192, the first call copies 42 and then 1,000 bytes and returns 1,042;
// the next returns 0.
size_t ChdFlacDecoder::feed(unsigned char* buffer, size_t want)
{
    size_t total = HEADER_BYTES + src_len_;
    size_t n = 0;
    while (n < want && pos_ < total) {
        const unsigned char* from = pos_ < HEADER_BYTES ? header_ + pos_ : src_ + (pos_ - HEADER_BYTES);
        size_t avail = pos_ < HEADER_BYTES ? HEADER_BYTES - pos_ : total - pos_;
        size_t take = std::min(avail, want - n);
        std::memcpy(buffer + n, from, take);
        n += take;
        pos_ += take;
    }
    return n;
}

bool ChdFlacDecoder::take_frame(uint32_t blocksize, uint32_t channels, uint32_t bits,
                                const int32_t* const* samples)
{
    // done_pairs_ never exceeds out_pairs_, so the subtraction cannot wrap. A frame larger than
    // the room left is refused before a byte of it is written.
    if (channels != k_flac_channels || bits != k_flac_bits ||
        blocksize > out_pairs_ - done_pairs_) {
        failed_ = true;
        return false;
    }
    unsigned char* p = out_ + size_t(done_pairs_) * 4;
    for (uint32_t i = 0; i < blocksize; ++i, p += 4) {
        put16(p, samples[0][i], big_endian_);
        put16(p + 2, samples[1][i], big_endian_);
    }
    done_pairs_ += blocksize;
    return true;
}

bool ChdFlacDecoder::run(const unsigned char* src, size_t src_len, uint32_t block_size,
                         unsigned char* dst, uint32_t pairs, bool big_endian, size_t* consumed)
{
    // STREAMINFO stores block sizes in 16 bits, hence the upper bound.
    if (!ready_ || block_size == 0 || block_size > 0xFFFF)
        return false;
    for (int i = 0; i < 2; ++i) { // minimum and maximum block size
        header_[k_blocksize_offset + 2 * i] = uint8_t(block_size >> 8);
        header_[k_blocksize_offset + 2 * i + 1] = uint8_t(block_size);
    }
    src_ = src;
    src_len_ = src_len;
    pos_ = 0;
    out_ = dst;
    out_pairs_ = pairs;
    done_pairs_ = 0;
    big_endian_ = big_endian;
    failed_ = false;
    // The fields above must be set first: reading the metadata already calls feed(), and pos_ = 0
    // is the rewind that a reset without a seek callback leaves to the caller.
    if (!FLAC__stream_decoder_reset(dec_) || !FLAC__stream_decoder_process_until_end_of_metadata(dec_))
        return false;
    // Every frame holds at least one sample, so this bounds the loop.
    for (uint32_t frames = 0; done_pairs_ < pairs && frames <= pairs; ++frames) {
        if (!FLAC__stream_decoder_process_single(dec_) || failed_)
            return false;
        FLAC__StreamDecoderState st = FLAC__stream_decoder_get_state(dec_);
        if (st == FLAC__STREAM_DECODER_END_OF_STREAM || st == FLAC__STREAM_DECODER_ABORTED)
            break;
    }
    if (failed_ || done_pairs_ != pairs)
        return false;
    FLAC__uint64 position = 0;
    // The position is the end of the last decoded frame, header included: 1,042 means 1,000 bytes
    // of src. The range checks keep the subtraction from wrapping and the result within src_len.
    if (!FLAC__stream_decoder_get_decode_position(dec_, &position) || position < HEADER_BYTES ||
        position - HEADER_BYTES > src_len)
        return false;
    *consumed = size_t(position - HEADER_BYTES);
    return true;
}
