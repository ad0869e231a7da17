// The hunk codecs a CHD header can name: the generic ones that compress the
// whole hunk, and the CD forms that compress sector data and subcode apart.
#include "cdrom/chd/chd_internal.h"
#include "cdrom/chd/stream_decoders.h"

#include <cstdio>
#include <cstring>

namespace {

// ---- generic codecs ----

template <class Decoder>
class StreamCodec final : public ChdCodec {
public:
    bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                    size_t dst_len) override
    {
        return decoder_.run(src, src_len, dst, dst_len);
    }

private:
    Decoder decoder_;
};

class HuffCodec final : public ChdCodec {
public:
    bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                    size_t dst_len) override
    {
        // The source opens with this hunk's own code lengths, and the same reader then runs
        // straight on into the symbols with no realignment to a byte boundary. That is why `bits`
        // is shared by the import and the decode loop.
        ChdBitReader bits(src, src_len);
        if (!code_.import_tree(bits))
            return false;
        for (size_t i = 0; i < dst_len; ++i) {
            int s = code_.decode(bits);
            if (s < 0)
                return false;
            dst[i] = uint8_t(s);
        }
        // Past the end the reader supplies zero bits, which can still decode as valid symbols. A
        // source that is too short is therefore caught here, after dst has already been filled.
        return !bits.overrun();
    }

private:
    ChdHuffman code_{256, 16};
};

// Byte 0 says in which byte order the 16-bit samples go into the hunk.
class FlacCodec final : public ChdCodec {
public:
    // Halves the block size until it fits the limit. A hunk of 19584 bytes has 4896 pairs, which
    // go to 2448 and then to 1224; a hunk of 8192 bytes has 2048 pairs and stays as it is.
    explicit FlacCodec(uint32_t hunkbytes) : block_size_(hunkbytes / BYTES_PER_PAIR)
    {
        while (block_size_ > MAX_BLOCK)
            block_size_ /= 2;
    }
    bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                    size_t dst_len) override
    {
        // The length test must come first, since an empty source has no byte 0 to look at.
        if (src_len < 1 || (src[0] != ORDER_LITTLE && src[0] != ORDER_BIG))
            return false;
        // The call needs somewhere to put the number of bytes consumed. No second stream follows
        // the samples here, so the value is not looked at.
        size_t used = 0;
        return flac_.run(src + 1, src_len - 1, block_size_, dst,
                         uint32_t(dst_len / BYTES_PER_PAIR), src[0] == ORDER_BIG, &used);
    }

private:
    static constexpr uint32_t BYTES_PER_PAIR = 4;
    static constexpr uint32_t MAX_BLOCK = 2048;
    static constexpr unsigned char ORDER_LITTLE = 'L';
    static constexpr unsigned char ORDER_BIG = 'B';
    uint32_t block_size_;
    ChdFlacDecoder flac_;
};

// ---- CD codecs ----

constexpr uint32_t k_pairs_per_frame = CD_SECTOR_BYTES / 4;
constexpr uint32_t k_short_length_limit = 65536; // hunks from here on use 3-byte lengths

// Frames f of the hunk: sector from `base`, subcode from `sub`; where the ECC
// bitmap has bit f set, sync and P/Q parity were left out and are rebuilt.
void assemble_frames(uint32_t frames, const unsigned char* base, const unsigned char* sub,
                     const unsigned char* ecc_bitmap, unsigned char* dst)
{
    for (uint32_t f = 0; f < frames; ++f) {
        unsigned char* frame = dst + size_t(f) * CD_FRAME_BYTES;
        // The two inputs hold all sectors back to back and all subcode back to back; the hunk
        // interleaves them, each sector followed by its own subcode.
        std::memcpy(frame, base + size_t(f) * CD_SECTOR_BYTES, CD_SECTOR_BYTES);
        std::memcpy(frame + CD_SECTOR_BYTES, sub + size_t(f) * CD_SUBCODE_BYTES,
                    CD_SUBCODE_BYTES);
        // Bits count from the least significant end of each byte, so frame 10 is bit 2 of byte 1.
        // A null bitmap means that no frame is rebuilt.
        if (ecc_bitmap && (ecc_bitmap[f >> 3] & (1u << (f & 7)))) {
            std::memcpy(frame, cd_sync_pattern, CD_SYNC_BYTES);
            // Needs the sector copied first: byte 15 selects how the header is treated, and the
            // parity is computed from the bytes already in the frame.
            cd_sector_generate_ecc(frame);
        }
    }
}

// [ECC bitmap][base length][base stream][subcode stream]
template <class Base, class Sub>
class CdCodec final : public ChdCodec {
public:
    // frames_ has to stay declared ahead of the other members, because their initialisers use it.
    // Eight frames need one bitmap byte and nine need two.
    explicit CdCodec(uint32_t hunkbytes)
        : frames_(hunkbytes / CD_FRAME_BYTES), bitmap_bytes_((frames_ + 7) / 8),
          length_bytes_(hunkbytes < k_short_length_limit ? 2 : 3),
          base_(size_t(frames_) * CD_SECTOR_BYTES), sub_(size_t(frames_) * CD_SUBCODE_BYTES)
    {
    }
    bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                    size_t dst_len) override
    {
        size_t header = bitmap_bytes_ + length_bytes_;
        // Besides rejecting a wrong output size, this makes the length bytes readable and keeps
        // `src_len - header` below from wrapping around.
        if (dst_len != size_t(frames_) * CD_FRAME_BYTES || src_len < header)
            return false;
        size_t base_len = 0;
        // The length is big-endian: bytes 0x01 0x2C give 300.
        for (uint32_t i = 0; i < length_bytes_; ++i)
            base_len = (base_len << 8) | src[bitmap_bytes_ + i];
        // Compared by subtraction so that a huge stored length cannot overflow a sum. Whatever
        // follows the base stream is the subcode stream, which has no length field of its own.
        if (base_len > src_len - header)
            return false;
        const unsigned char* sub_src = src + header + base_len;
        // Both streams decode into scratch buffers, so dst is not touched until both have
        // succeeded.
        if (!base_decoder_.run(src + header, base_len, base_.data(), base_.size()) ||
            !sub_decoder_.run(sub_src, src_len - header - base_len, sub_.data(), sub_.size()))
            return false;
        // src doubles as the bitmap pointer because the bitmap starts at byte 0 of the hunk's
        // data.
        assemble_frames(frames_, base_.data(), sub_.data(), src, dst);
        return true;
    }

private:
    uint32_t frames_;
    uint32_t bitmap_bytes_;
    uint32_t length_bytes_;
    std::vector<unsigned char> base_;
    std::vector<unsigned char> sub_;
    Base base_decoder_;
    Sub sub_decoder_;
};

// [FLAC frames of big-endian samples][deflate subcode]: no bitmap, no length.
class CdFlacCodec final : public ChdCodec {
public:
    // The whole hunk's sample pairs are halved down to the limit. With 2352-byte sectors, eight
    // frames make 4704 pairs and give a block of 2352, while a single frame keeps its 588.
    explicit CdFlacCodec(uint32_t hunkbytes)
        : frames_(hunkbytes / CD_FRAME_BYTES), block_size_(frames_ * k_pairs_per_frame),
          base_(size_t(frames_) * CD_SECTOR_BYTES), sub_(size_t(frames_) * CD_SUBCODE_BYTES)
    {
        while (block_size_ > MAX_BLOCK)
            block_size_ /= 2;
    }
    bool decompress(const unsigned char* src, size_t src_len, unsigned char* dst,
                    size_t dst_len) override
    {
        size_t used = 0;
        // The order of these tests matters: the FLAC decoder has to run first, because `used` then
        // tells where the deflate stream begins. The samples come out big-endian, and
        // ChdDisc::read_frame swaps them for its callers.
        if (dst_len != size_t(frames_) * CD_FRAME_BYTES ||
            !flac_.run(src, src_len, block_size_, base_.data(), frames_ * k_pairs_per_frame, true,
                       &used) ||
            !inflater_.run(src + used, src_len - used, sub_.data(), sub_.size()))
            return false;
        assemble_frames(frames_, base_.data(), sub_.data(), nullptr, dst);
        return true;
    }

private:
    static constexpr uint32_t MAX_BLOCK = 2352;
    uint32_t frames_;
    uint32_t block_size_;
    std::vector<unsigned char> base_;
    std::vector<unsigned char> sub_;
    ChdFlacDecoder flac_;
    ChdInflater inflater_;
};

bool is_cd_codec(uint32_t fourcc)
{
    return fourcc == CHD_CODEC_CD_ZLIB || fourcc == CHD_CODEC_CD_LZMA ||
           fourcc == CHD_CODEC_CD_FLAC || fourcc == CHD_CODEC_CD_ZSTD;
}

} // namespace

std::string chd_fourcc_text(uint32_t fourcc)
{
    char text[16];
    bool printable = true;
    for (int i = 0; i < 4; ++i) {
        // Takes the most significant byte first, so 0x63646C7A reads "cdlz".
        unsigned char c = uint8_t(fourcc >> (24 - 8 * i));
        printable = printable && c >= 0x20 && c < 0x7F;
        text[i] = char(c);
    }
    // text has no terminator at this point, so the length is passed explicitly.
    if (printable)
        return std::string(text, 4);
    std::snprintf(text, sizeof text, "0x%08X", unsigned(fourcc));
    return text;
}

// Checks the hunk size before building anything, as the codec constructors divide it without
// looking at remainders. `why` is written on failure without a null test, so callers must supply a
// string; on success it is left unchanged.
std::unique_ptr<ChdCodec> chd_make_codec(uint32_t fourcc, uint32_t hunkbytes, std::string* why)
{
    const uint32_t flac_pair_bytes = 4;
    // Zero needs its own test because it would pass the remainder test.
    if (is_cd_codec(fourcc) && (hunkbytes == 0 || hunkbytes % CD_FRAME_BYTES != 0)) {
        *why = "codec '" + chd_fourcc_text(fourcc) + "' needs hunks of whole CD frames";
        return nullptr;
    }
    if (fourcc == CHD_CODEC_FLAC && hunkbytes % flac_pair_bytes != 0) {
        *why = "codec 'flac' needs hunks of whole sample pairs";
        return nullptr;
    }
    switch (fourcc) {
    case CHD_CODEC_ZLIB: return std::make_unique<StreamCodec<ChdInflater>>();
    case CHD_CODEC_LZMA: return std::make_unique<StreamCodec<ChdLzmaDecoder>>();
    case CHD_CODEC_ZSTD: return std::make_unique<StreamCodec<ChdZstdDecoder>>();
    case CHD_CODEC_HUFF: return std::make_unique<HuffCodec>();
    case CHD_CODEC_FLAC: return std::make_unique<FlacCodec>(hunkbytes);
    case CHD_CODEC_CD_ZLIB: return std::make_unique<CdCodec<ChdInflater, ChdInflater>>(hunkbytes);
    // LZMA covers only the sector data here; the subcode is deflate, as with the zlib form. The
    // zstd form uses zstd for both streams.
    case CHD_CODEC_CD_LZMA: return std::make_unique<CdCodec<ChdLzmaDecoder, ChdInflater>>(hunkbytes);
    case CHD_CODEC_CD_ZSTD: return std::make_unique<CdCodec<ChdZstdDecoder, ChdZstdDecoder>>(hunkbytes);
    case CHD_CODEC_CD_FLAC: return std::make_unique<CdFlacCodec>(hunkbytes);
    default: break;
    }
    *why = "codec '" + chd_fourcc_text(fourcc) + "' is not supported";
    return nullptr;
}
