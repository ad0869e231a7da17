// The CHD reader's building blocks: CRC-16, sector ECC, Huffman codes, track
// metadata text and the codecs chdman here cannot write (zstd, cdzs).
#include "chd_fixture.h"

#include "cdrom/chd/chd_internal.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <cstring>
#include <random>

using namespace chdtest;

namespace {

// The nine-digit check string pins down the CRC variant: 0x29B1 belongs to polynomial 0x1021 with
// start value 0xFFFF, high bit first and no final XOR. A start value of zero would give a
// different result.
TEST(ChdCrc16, CheckValue)
{
    const char* s = "123456789";
    EXPECT_EQ(chd_crc16(reinterpret_cast<const unsigned char*>(s), 9), 0x29B1);
}

TEST(ChdSectorEcc, Mode1ZeroSectorVector)
{
    // Mode 1 sector at LBA 0 with 2,048 zero user bytes.
    Bytes s(2352, 0);
    std::memcpy(s.data(), cd_sync_pattern, 12);
    // Bytes 12 to 14 hold the address in BCD and LBA 0 is 00:02:00, so just the seconds byte is
    // set. Byte 15 is the mode.
    s[13] = 0x02;
    s[15] = 0x01;
    {
        // The EDC covers the first 0x810 bytes and is stored low byte first. It must be in place
        // before the parity is generated, because P and Q cover these four bytes too.
        uint32_t edc = cd_edc(s.data(), 0x810);
        for (int i = 0; i < 4; ++i)
            s[0x810 + i] = uint8_t(edc >> (8 * i));
    }
    cd_sector_generate_ecc(s.data());
    auto at = [&](size_t off) { return Bytes(s.begin() + off, s.begin() + off + 4); };
    EXPECT_EQ(at(0x810), (Bytes{0xc5, 0x13, 0x68, 0x2b}));
    // P parity fills 0x81C to 0x8C7 and Q parity 0x8C8 to 0x92F. The four probes take the first
    // and last four bytes of both areas, so a wrong start or a run that stops early shows up.
    EXPECT_EQ(at(0x81C), (Bytes{0x00, 0xf7, 0x00, 0xf5}));
    EXPECT_EQ(at(0x8C4), (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(at(0x8C8), (Bytes{0x00, 0x41, 0x00, 0x00}));
    EXPECT_EQ(at(0x92C), (Bytes{0x00, 0xc1, 0x00, 0x12}));
}

TEST(ChdSectorEcc, Mode2LeavesHeaderOutOfParity)
{
    Bytes a = mode2_sector(1234, 1, false);
    Bytes b = a;
    b[12] ^= 0x55; // a different address must not change Mode 2 parity
    // Parity is computed afresh over the changed sector, so the comparison also needs the parity
    // the fixture put into `a` to agree with the generator.
    cd_sector_generate_ecc(b.data());
    EXPECT_TRUE(std::equal(a.begin() + 0x81C, a.begin() + 0x930, b.begin() + 0x81C));
    Bytes c = mode1_sector(1234, 1);
    Bytes d = c;
    // The same flip in Mode 1 has to change the parity. Without this half, a generator that
    // ignored the header in both modes would pass.
    d[12] ^= 0x55;
    cd_sector_generate_ecc(d.data());
    EXPECT_FALSE(std::equal(c.begin() + 0x81C, c.begin() + 0x930, d.begin() + 0x81C));
}

TEST(ChdHuffman, MapCodeFromRealFile)
{
    // Start of a map written by chdman: code lengths in run form, then types.
    const Bytes map = {0x04, 0x24, 0x04, 0x02, 0x33, 0x00, 0x41, 0x00, 0x40, 0x31, 0x3c, 0xed};
    // Lengths are read as nibbles with 1 as an escape: 0, 4, 2, 4 and so on up to symbol 12, then
    // 1, 0, 0 for three more zeros at symbols 13 to 15. That uses 16 nibbles, so the coded symbols
    // begin at byte 8 (0x40).
    ChdBitReader bits(map.data(), map.size());
    ChdHuffman code(16, 8);
    ASSERT_TRUE(code.import_rle(bits));
    const uint8_t lengths[16] = {0, 4, 2, 4, 0, 4, 0, 2, 3, 3, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(code.lengths(), lengths, 16));
    std::vector<int> symbols;
    for (int i = 0; i < 8; ++i)
        symbols.push_back(code.decode(bits));
    // Codes are handed out from the longest length down: 0000 to 0011 for 1, 3, 5 and 12, then 010
    // and 011 for 8 and 9, then 10 and 11 for 2 and 7. The bits 010 0000 0001 10 0010 011 11 0011
    // give this list and use 26 of the 32 bits left.
    EXPECT_EQ(symbols, (std::vector<int>{8, 1, 3, 2, 5, 9, 7, 12}));
    EXPECT_FALSE(bits.overrun());
}

TEST(ChdHuffman, RejectsImpossibleCodes)
{
    // Three 1-bit codes ask for more than the two that exist, and 9 exceeds the 8-bit limit given
    // to the constructor. In the last case the single 3-bit code has no partner to share a 2-bit
    // prefix with.
    struct Case {
        const char* what;
        std::vector<uint8_t> lengths;
    } cases[] = {
        {"three one-bit codes", {1, 1, 1}},
        {"length above the maximum", {9, 1}},
        {"odd count at a level", {2, 2, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        ChdHuffman code(16, 8);
        // Just the first few of the 16 lengths are written, so the cases count on the rest
        // starting at zero, which means "no code".
        std::copy(c.lengths.begin(), c.lengths.end(), code.lengths());
        EXPECT_FALSE(code.build()) << c.what;
    }
    ChdHuffman lone(16, 8); // a lone 1-bit code is allowed; the other half is no code
    lone.lengths()[3] = 1;
    ASSERT_TRUE(lone.build());
    // Symbol 3 holds code 0, so the leading 1 bit of 0x80 lands in the unused half and must give
    // -1.
    const unsigned char bits_data[] = {0x80};
    ChdBitReader bits(bits_data, 1);
    EXPECT_EQ(lone.decode(bits), -1);
}

TEST(ChdTrackMetadata, ParsesAndRejects)
{
    ChdTrackMetadata m;
    // The flag selects the long form, where the gap fields are required: a text that lacks just
    // POSTGAP is among the refused ones below.
    ASSERT_TRUE(chd_parse_track_metadata(
        "TRACK:2 TYPE:AUDIO SUBTYPE:NONE FRAMES:351 PREGAP:150 PGTYPE:VAUDIO PGSUB:RW "
        "POSTGAP:12",
        true, &m));
    EXPECT_EQ(m.track, 2);
    EXPECT_EQ(m.type, ChdTrackType::Audio);
    EXPECT_EQ(m.subtype, "NONE");
    EXPECT_EQ(m.frames, 351u);
    EXPECT_EQ(m.pregap, 150u);
    EXPECT_EQ(m.pgtype, "VAUDIO");
    EXPECT_EQ(m.pgsub, "RW");
    EXPECT_EQ(m.postgap, 12u);
    ASSERT_TRUE(chd_parse_track_metadata("TRACK:1 TYPE:MODE2_FORM_MIX SUBTYPE:RW_RAW FRAMES:9",
                                         false, &m));
    EXPECT_EQ(m.type, ChdTrackType::Mode2FormMix);
    // `m` still held 150 from the long form, so 0 here shows that fields the short form lacks are
    // reset.
    EXPECT_EQ(m.pregap, 0u);

    // The first seven spoil one field each: an unknown type, a lower-case type, frame counts of
    // zero, below zero and beyond 32 bits, a negative pregap, and a track above 99. The other
    // three leave fields out.
    const char* bad[] = {
        "TRACK:1 TYPE:MODE3 SUBTYPE:NONE FRAMES:9 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:1 TYPE:mode1 SUBTYPE:NONE FRAMES:9 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:0 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:-5 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:99999999999 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE "
        "POSTGAP:0",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:9 PREGAP:-1 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:100 TYPE:MODE1 SUBTYPE:NONE FRAMES:9 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:9 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE",
        "TRACK:1 TYPE:MODE1 SUBTYPE:NONE",
        "",
    };
    for (const char* text : bad)
        EXPECT_FALSE(chd_parse_track_metadata(text, true, &m)) << text;
    // Apart from the 64-character subtype this is the short form accepted above, so that word is
    // what gets it refused.
    std::string long_word = "TRACK:1 TYPE:MODE1 SUBTYPE:" + std::string(64, 'X') + " FRAMES:9";
    EXPECT_FALSE(chd_parse_track_metadata(long_word.c_str(), false, &m));
}

TEST(ChdTrackMetadata, UserDataOffsets)
{
    // Offsets count the bytes ahead of the user data: 16 is sync plus header, 8 the subheader
    // alone, 24 the three together. Audio is expected to answer like Mode2Raw.
    const struct {
        ChdTrackType type;
        uint32_t offset;
        bool raw;
    } table[] = {
        {ChdTrackType::Mode1, 0, false},       {ChdTrackType::Mode1Raw, 16, true},
        {ChdTrackType::Mode2, 8, false},       {ChdTrackType::Mode2Form1, 0, false},
        {ChdTrackType::Mode2Form2, 0, false},  {ChdTrackType::Mode2FormMix, 8, false},
        {ChdTrackType::Mode2Raw, 24, true},    {ChdTrackType::Audio, 24, true},
    };
    for (const auto& row : table) {
        EXPECT_EQ(chd_track_user_offset(row.type), row.offset) << chd_track_type_name(row.type);
        EXPECT_EQ(chd_track_is_raw(row.type), row.raw) << chd_track_type_name(row.type);
    }
}

Bytes zstd_compress(const Bytes& in)
{
    // The bound is the worst-case output size, so the single call has room enough; the buffer is
    // then cut to what was written.
    Bytes out(ZSTD_compressBound(in.size()));
    size_t n = ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 19);
    EXPECT_FALSE(ZSTD_isError(n));
    out.resize(n);
    return out;
}

Bytes text_data(size_t n, uint32_t seed)
{
    Bytes d(n);
    std::mt19937 rng(seed);
    // Eight letters carry 3 bits per byte, so the data does compress, and a fixed seed gives the
    // same bytes on each run.
    for (size_t i = 0; i < n; ++i)
        d[i] = uint8_t("abcdefgh"[rng() % 8]);
    return d;
}

TEST(ChdCodecs, ZstdMatchesLibzstd)
{
    const uint32_t hunkbytes = 19584;
    std::string why;
    auto codec = chd_make_codec(CHD_CODEC_ZSTD, hunkbytes, &why);
    ASSERT_TRUE(codec);
    Bytes out(hunkbytes);
    // One codec object serves the three rounds, so a good decode must also work right after the
    // refused inputs of the round before.
    for (uint32_t seed = 0; seed < 3; ++seed) {
        Bytes data = text_data(hunkbytes, seed);
        Bytes packed = zstd_compress(data);
        ASSERT_TRUE(codec->decompress(packed.data(), packed.size(), out.data(), out.size()));
        EXPECT_EQ(out, data);
        // Truncated, too short for the hunk, and too long for it.
        EXPECT_FALSE(codec->decompress(packed.data(), packed.size() - 3, out.data(), out.size()));
        // This is a complete zstd frame of 19,583 bytes, so the refusal has to come from checking
        // the decoded size against the hunk. The longer case has 19,585.
        Bytes short_data(data.begin(), data.end() - 1);
        Bytes short_packed = zstd_compress(short_data);
        EXPECT_FALSE(codec->decompress(short_packed.data(), short_packed.size(), out.data(),
                                       out.size()));
        data.push_back('x');
        Bytes long_packed = zstd_compress(data);
        EXPECT_FALSE(
            codec->decompress(long_packed.data(), long_packed.size(), out.data(), out.size()));
    }
}

// A cdzs hunk: ECC bitmap, base length, zstd sector data, zstd subcode. Frames
// whose bitmap bit is set are stored without sync and P/Q parity.
Bytes cdzs_hunk(const std::vector<Bytes>& frames, uint32_t hunkbytes)
{
    size_t n = frames.size();
    Bytes bitmap((n + 7) / 8, 0), base, sub;
    for (size_t f = 0; f < n; ++f) {
        Bytes sector(frames[f].begin(), frames[f].begin() + 2352);
        bool synced = std::equal(sector.begin(), sector.begin() + 12, cd_sync_pattern);
        // Byte 0x12 is the submode and 0x20 marks Form 2, which has no P/Q parity to rebuild. The
        // sync test keeps audio out, whose byte 15 is just sample data.
        if (synced && (sector[15] == 1 || (sector[15] == 2 && !(sector[0x12] & 0x20)))) {
            bitmap[f / 8] |= uint8_t(1 << (f % 8));
            // The fields are zeroed, not removed, so a sector still takes 2,352 bytes of the base
            // stream. The EDC stays in, as the decoder is asked for sync and parity alone.
            std::fill(sector.begin(), sector.begin() + 12, 0);
            std::fill(sector.begin() + 0x81C, sector.begin() + 0x930, 0);
        }
        base.insert(base.end(), sector.begin(), sector.end());
        sub.insert(sub.end(), frames[f].begin() + 2352, frames[f].end());
    }
    Bytes zb = zstd_compress(base), zs = zstd_compress(sub);
    Bytes hunk = bitmap;
    // The length is written high byte first. The subcode needs no length of its own, since it runs
    // from the end of the base data to the end of the hunk.
    int len_bytes = hunkbytes < 65536 ? 2 : 3;
    for (int i = len_bytes - 1; i >= 0; --i)
        hunk.push_back(uint8_t(zb.size() >> (8 * i)));
    hunk.insert(hunk.end(), zb.begin(), zb.end());
    hunk.insert(hunk.end(), zs.begin(), zs.end());
    return hunk;
}

std::vector<Bytes> cd_frames(size_t n)
{
    std::vector<Bytes> frames;
    for (size_t f = 0; f < n; ++f) {
        Bytes s = f % 3 == 0 ? mode1_sector(uint32_t(f), 7)
                  : f % 3 == 1 ? mode2_sector(uint32_t(f), 7, f % 2 == 0)
                               : audio_sector(uint32_t(f), 7);
        // The 96 subcode bytes start at a value that depends on the frame, so swapped or shifted
        // subcode would show.
        for (int i = 0; i < 96; ++i)
            s.push_back(uint8_t(f * 3 + i));
        frames.push_back(s);
    }
    return frames;
}

TEST(ChdCodecs, CdZstdRebuildsSyncAndParity)
{
    for (uint32_t frames_per_hunk : {8u, 32u}) { // 2- and 3-byte base lengths
        // 8 frames make 19,584 bytes, below the 65,536 limit for a 2-byte length; 32 frames make
        // 78,336 and need 3 bytes.
        uint32_t hunkbytes = frames_per_hunk * 2448;
        std::vector<Bytes> frames = cd_frames(frames_per_hunk);
        Bytes expected;
        for (const Bytes& f : frames)
            expected.insert(expected.end(), f.begin(), f.end());
        Bytes hunk = cdzs_hunk(frames, hunkbytes);
        std::string why;
        auto codec = chd_make_codec(CHD_CODEC_CD_ZSTD, hunkbytes, &why);
        ASSERT_TRUE(codec);
        Bytes out(hunkbytes);
        ASSERT_TRUE(codec->decompress(hunk.data(), hunk.size(), out.data(), out.size()));
        auto diff = std::mismatch(out.begin(), out.end(), expected.begin());
        EXPECT_EQ(diff.first, out.end())
            << frames_per_hunk << " frames: first difference at " << (diff.first - out.begin());
        // The bitmap takes one byte per eight frames, so this index (1 or 4) is the high byte of
        // the base length.
        hunk[frames_per_hunk / 8] ^= 0x40; // base length now points past the data
        EXPECT_FALSE(codec->decompress(hunk.data(), hunk.size(), out.data(), out.size()));
    }
}

TEST(ChdCodecs, RefusesUnknownAndMisfittingCodecs)
{
    std::string why;
    EXPECT_FALSE(chd_make_codec(chd_fourcc('a', 'v', 'h', 'u'), 19584, &why));
    EXPECT_NE(why.find("avhu"), std::string::npos);
    // 4,096 is not a multiple of the 2,448-byte CD frame, and 4,098 below is not a multiple of the
    // 4 bytes of a 16-bit stereo sample pair.
    EXPECT_FALSE(chd_make_codec(CHD_CODEC_CD_LZMA, 4096, &why));
    EXPECT_FALSE(chd_make_codec(CHD_CODEC_FLAC, 4098, &why));
}

TEST(ChdCodecs, GarbageNeverDecodes)
{
    const uint32_t hunkbytes = 19584;
    const uint32_t codes[] = {CHD_CODEC_ZLIB,    CHD_CODEC_LZMA,    CHD_CODEC_HUFF,
                              CHD_CODEC_FLAC,    CHD_CODEC_ZSTD,    CHD_CODEC_CD_ZLIB,
                              CHD_CODEC_CD_LZMA, CHD_CODEC_CD_FLAC, CHD_CODEC_CD_ZSTD};
    std::mt19937 rng(99);
    Bytes out(hunkbytes);
    for (uint32_t code : codes) {
        std::string why;
        auto codec = chd_make_codec(code, hunkbytes, &why);
        ASSERT_TRUE(codec) << why;
        for (int round = 0; round < 40; ++round) {
            Bytes junk(rng() % 3000);
            for (auto& b : junk)
                b = uint8_t(rng());
            // Even rounds stay fully random. Odd rounds alternate between 'B' and 0 as first byte,
            // and the size test is needed because the random length can be 0.
            if (!junk.empty() && round % 2)
                junk[0] = round % 4 == 1 ? 'B' : 0; // get past the first checks
            EXPECT_FALSE(codec->decompress(junk.data(), junk.size(), out.data(), out.size()))
                << chd_fourcc_text(code) << " round " << round;
        }
    }
}

} // namespace
