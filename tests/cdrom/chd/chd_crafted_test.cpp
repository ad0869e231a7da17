// Hand-made CHDs for what chdman here cannot write or what needs exact
// control: zstd and cdzs hunks in a file, self references and their loops,
// parent references, track layouts, cooked track types and damaged metadata.
#include "chd_fixture.h"

#include "cdrom/chd/chd_internal.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <cstring>

using namespace chdtest;

namespace {

// Eight frames of 2,352 sector bytes and 96 subcode bytes make 19,584 bytes. The helpers below
// build exactly this much.
const uint32_t k_hunkbytes = 8 * CD_FRAME_BYTES;

// The buffer starts at zstd's worst-case size and is then cut to the size actually written, as the
// hunk's length is taken from it.
Bytes zstd_pack(const Bytes& in)
{
    Bytes out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

// The CRC is taken over the decoded bytes, not the packed ones, since the reader checks it after
// decoding. Types 0 to 3 name a codec slot. Type 4 is stored as is, so packed and decoded are then
// the same bytes.
HunkSpec stored(uint8_t type, const Bytes& packed, const Bytes& decoded)
{
    HunkSpec h;
    h.type = type;
    h.data = packed;
    h.crc = chd_crc16(decoded.data(), decoded.size());
    return h;
}

// A reference has no data or CRC of its own. The field gives the target for types 5 and 6. Types
// 9, 10 and 11 imply their target, so they leave it 0.
HunkSpec ref(uint8_t type, uint64_t field = 0)
{
    HunkSpec h;
    h.type = type;
    h.field = field;
    return h;
}

// Eight frames of raw Mode 1 sectors with subcode.
Bytes cd_hunk(uint32_t first_lba)
{
    Bytes hunk;
    for (uint32_t f = 0; f < 8; ++f) {
        Bytes s = mode1_sector(first_lba + f, 3);
        // The subcode depends on both frame and byte position, so a frame returned with its
        // neighbour's subcode is noticed.
        for (int i = 0; i < 96; ++i)
            s.push_back(uint8_t(first_lba + f + i));
        hunk.insert(hunk.end(), s.begin(), s.end());
    }
    return hunk;
}

// The cdzs form of cd_hunk: sync and parity left out, bitmap bits set.
Bytes cdzs_pack(const Bytes& hunk)
{
    // Sector data and subcode are gathered from the interleaved frames into two separate streams,
    // each packed by itself.
    Bytes base, sub;
    for (uint32_t f = 0; f < 8; ++f) {
        const unsigned char* fr = hunk.data() + f * CD_FRAME_BYTES;
        Bytes s(fr, fr + CD_SECTOR_BYTES);
        std::fill(s.begin(), s.begin() + 12, 0);
        // Clears the 12 sync bytes and the 276 parity bytes from 0x81C to 0x930. The hunk's CRC
        // covers the original bytes, so a read passes only if the decoder rebuilds both.
        std::fill(s.begin() + 0x81C, s.begin() + 0x930, 0);
        base.insert(base.end(), s.begin(), s.end());
        sub.insert(sub.end(), fr + CD_SECTOR_BYTES, fr + CD_FRAME_BYTES);
    }
    Bytes zb = zstd_pack(base), zs = zstd_pack(sub);
    // The first byte has one bit for each of the eight frames. Then comes the length of the sector
    // stream in two bytes, high byte first. The 18,816 sector bytes keep it within 16 bits. The
    // subcode stream needs no length because it runs to the end.
    Bytes out = {0xFF, uint8_t(zb.size() >> 8), uint8_t(zb.size())};
    out.insert(out.end(), zb.begin(), zb.end());
    out.insert(out.end(), zs.begin(), zs.end());
    return out;
}

// The default pregap type has no leading V, so a pregap given without a type counts as not stored.
std::string cht2(int track, const char* type, uint32_t frames, uint32_t pregap = 0,
                 const char* pgtype = "MODE1")
{
    return "TRACK:" + std::to_string(track) + " TYPE:" + type + " SUBTYPE:NONE FRAMES:" +
           std::to_string(frames) + " PREGAP:" + std::to_string(pregap) + " PGTYPE:" + pgtype +
           " PGSUB:NONE POSTGAP:0";
}

class Crafted : public ::testing::Test {
protected:
    std::string write(const Bytes& file)
    {
        // The counter gives each file a new name, so a test can write another image while an
        // earlier one is still open.
        std::string p = dir_.path("crafted" + std::to_string(n_++) + ".chd");
        write_file(p, file);
        return p;
    }
    ChdError open_error(const Bytes& file, std::string* message)
    {
        ChdFile* f = nullptr;
        ChdError err = chd_open(write(file).c_str(), &f, message);
        chd_close(f);
        return err;
    }
    TempDir dir_;
    int n_ = 0;
};

TEST_F(Crafted, ZstdHunksAndSelfReferencesInAFile)
{
    Bytes plain(k_hunkbytes);
    // The text has ten characters with its last space, so the index never reaches the closing NUL.
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t("zstd hunk "[i % 10]);
    Bytes cd0 = cd_hunk(8), cd1 = cd_hunk(16);
    ChdSpec spec;
    // Hunk types 0 and 1 below select these two slots, so the order here decides which decoder
    // each hunk gets.
    spec.compressors[0] = CHD_CODEC_ZSTD;
    spec.compressors[1] = CHD_CODEC_CD_ZSTD;
    spec.hunks = {
        stored(0, zstd_pack(plain), plain), // 0
        stored(1, cdzs_pack(cd0), cd0),     // 1
        ref(5, 0),                          // 2: self -> 0
        ref(9),                             // 3: same self as before -> 0
        ref(10),                            // 4: next self -> 1
        stored(4, cd1, cd1),                // 5: stored as is
        ref(5, 4),                          // 6: self -> 4 -> 1
    };
    // Seven hunks of eight frames make 56.
    spec.cht2 = {cht2(1, "MODE1_RAW", 56)};
    std::string path = write(build_chd(spec));
    ChdFile* f = nullptr;
    std::string message;
    ASSERT_EQ(chd_open(path.c_str(), &f, &message), CHDERR_NONE) << message;
    // Hunk 6 checks a chain: it refers to hunk 4, itself a reference to hunk 1, and so must read
    // as cd0.
    const Bytes expect[] = {plain, cd0, plain, plain, cd0, cd1, cd0};
    Bytes buf(k_hunkbytes);
    for (uint32_t i = 0; i < 7; ++i) {
        ASSERT_EQ(chd_read(f, i, buf.data()), CHDERR_NONE) << chd_last_error(f);
        EXPECT_EQ(buf, expect[i]) << "hunk " << i;
    }
    // The hunks are numbered 0 to 6, so 7 is the first index out of range.
    EXPECT_EQ(chd_read(f, 7, buf.data()), CHDERR_HUNK_OUT_OF_RANGE);
    chd_close(f);

    // Frames and subcode through the disc reader: LBA 8 is frame 0 of hunk 1.
    ChdDisc disc;
    ASSERT_TRUE(disc.open(path)) << disc.error();
    unsigned char sector[CD_SECTOR_BYTES], sub[CD_SUBCODE_BYTES];
    for (uint32_t lba = 8; lba < 16; ++lba) {
        ASSERT_TRUE(disc.read_frame(lba, sector, sub, nullptr)) << disc.error();
        const unsigned char* want = cd0.data() + (lba - 8) * CD_FRAME_BYTES;
        EXPECT_EQ(0, std::memcmp(sector, want, CD_SECTOR_BYTES)) << lba;
        EXPECT_EQ(0, std::memcmp(sub, want + CD_SECTOR_BYTES, CD_SUBCODE_BYTES)) << lba;
    }
}

TEST_F(Crafted, BadHunkCrcFailsOnlyThatRead)
{
    Bytes cd0 = cd_hunk(0);
    ChdSpec spec;
    // No hunk here uses the codec, but slot 0 must name one: with an empty slot 0 the file counts
    // as uncompressed, and its map has no entry types or CRCs.
    spec.compressors[0] = CHD_CODEC_ZSTD;
    HunkSpec bad = stored(4, cd0, cd0);
    // The data is the same as in hunk 0 and only the expected CRC differs by one bit, so nothing
    // but the CRC check can make the read fail.
    bad.crc ^= 1;
    spec.hunks = {stored(4, cd0, cd0), bad, ref(5, 1)};
    ChdFile* f = nullptr;
    ASSERT_EQ(chd_open(write(build_chd(spec)).c_str(), &f, nullptr), CHDERR_NONE);
    Bytes buf(k_hunkbytes);
    // Opening does not read hunk data, so the bad CRC is met only when hunk 1 is read, directly or
    // through hunk 2.
    EXPECT_EQ(chd_read(f, 0, buf.data()), CHDERR_NONE);
    EXPECT_EQ(chd_read(f, 1, buf.data()), CHDERR_DECOMPRESSION_ERROR);
    EXPECT_NE(chd_last_error(f).find("hunk 1 fails its CRC check"), std::string::npos)
        << chd_last_error(f);
    EXPECT_EQ(chd_read(f, 2, buf.data()), CHDERR_DECOMPRESSION_ERROR); // refers to hunk 1
    chd_close(f);
}

TEST_F(Crafted, BadMapsAreRefusedAtOpen)
{
    Bytes cd0 = cd_hunk(0);
    HunkSpec good = stored(4, cd0, cd0);
    // Each map starts with a good hunk, so the fault lies further on. In the first row hunk 1
    // refers to 2 and 2 back to 1. In the third, hunk 9 is asked for in a file of two. Type 2
    // fails because only slot 0 is filled.
    struct Case {
        const char* what;
        std::vector<HunkSpec> hunks;
        ChdError err;
        const char* says;
    } cases[] = {
        {"self loop", {good, ref(5, 2), ref(5, 1)}, CHDERR_INVALID_FILE, "reference loop"},
        {"self to itself", {good, ref(5, 1)}, CHDERR_INVALID_FILE, "reference loop"},
        {"self past the end", {good, ref(5, 9)}, CHDERR_INVALID_FILE, "past the end"},
        {"parent entry", {good, ref(6, 8)}, CHDERR_REQUIRES_PARENT, "needs its parent"},
        {"parent pseudo-type", {good, ref(11)}, CHDERR_REQUIRES_PARENT, "needs its parent"},
        {"empty codec slot", {good, stored(2, cd0, cd0)}, CHDERR_INVALID_FILE, "empty codec slot"},
        {"invalid type", {good, ref(14)}, CHDERR_INVALID_FILE, "map is corrupt"},
    };
    for (const Case& c : cases) {
        ChdSpec spec;
        spec.compressors[0] = CHD_CODEC_ZSTD;
        spec.hunks = c.hunks;
        std::string message;
        // A plain EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(open_error(build_chd(spec), &message), c.err) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(Crafted, TrackLayoutFromMetadata)
{
    // The expected run of LBAs, the file frame it starts at and whether it has stored data.
    struct Span {
        uint32_t first, count;
        uint64_t frame;
        bool data;
    };
    // A stored pregap lies inside FRAMES, so LBA and file frame stay in step. An unstored one
    // takes LBAs 1000 to 1149 without using file frames, so LBA 1150 is file frame 1000. Padding
    // does the reverse: 1,001 frames take 1,004 in the file, while the next track still starts at
    // LBA 1001.
    struct Case {
        const char* what;
        std::vector<std::string> meta;
        std::vector<Span> spans;
        uint32_t t2_pregap_lba, t2_start_lba;
    } cases[] = {
        {"stored pregap",
         {cht2(1, "MODE2_RAW", 1000), cht2(2, "AUDIO", 351, 150, "VAUDIO")},
         {{0, 1000, 0, true}, {1000, 351, 1000, true}},
         1000,
         1150},
        {"unstored pregap",
         {cht2(1, "MODE2_RAW", 1000), cht2(2, "AUDIO", 351, 150, "MODE1")},
         {{0, 1000, 0, true}, {1000, 150, 0, false}, {1150, 351, 1000, true}},
         1000,
         1150},
        {"padding to four frames",
         {cht2(1, "MODE1_RAW", 1001), cht2(2, "AUDIO", 20)},
         {{0, 1001, 0, true}, {1001, 20, 1004, true}},
         1001,
         1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChdDisc disc;
        // 1,400 frames cover the largest layout, which uses file frames up to 1350.
        ASSERT_TRUE(disc.open(write(build_zero_chd(1400, k_hunkbytes, c.meta)))) << disc.error();
        ASSERT_EQ(disc.spans().size(), c.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(disc.spans()[i].first_lba, c.spans[i].first);
            EXPECT_EQ(disc.spans()[i].sector_count, c.spans[i].count);
            EXPECT_EQ(disc.spans()[i].frame_offset, c.spans[i].frame);
            EXPECT_EQ(disc.spans()[i].has_data, c.spans[i].data);
        }
        ASSERT_EQ(disc.tracks().size(), 2u);
        EXPECT_EQ(disc.tracks()[1].pregap_lba, c.t2_pregap_lba);
        EXPECT_EQ(disc.tracks()[1].start_lba, c.t2_start_lba);
        // The disc ends with its last span: at 1351, 1501 and 1021 in the three cases.
        uint32_t end = c.spans.back().first + c.spans.back().count;
        EXPECT_EQ(disc.sector_count(), end);
        unsigned char user[CD_USER_BYTES], raw[CD_SECTOR_BYTES];
        // LBA 1000 is a stored pregap frame, an unstored one and the last frame of track 1 in
        // turn. Both kinds of read must work in each case, even where the file has no data.
        EXPECT_TRUE(disc.read_sector(1000, user));
        EXPECT_TRUE(disc.read_raw_sector(1000, raw));
        EXPECT_FALSE(disc.read_sector(end, user));
    }
}

TEST_F(Crafted, BadTrackMetadataIsRefused)
{
    // Hunks of 12,288 bytes are three units of 4,096 but not a whole number of 2,448-byte CD
    // frames, so the unit size is patched to match. The file then gets past the header checks and
    // is refused as a disc.
    Bytes not_cd = build_zero_chd(100, 4096 * 3, {cht2(1, "MODE1", 10)});
    not_cd[62] = 0x10; // unit size 4096, so the header itself is sound
    not_cd[63] = 0x00;
    struct Case {
        const char* what;
        Bytes file;
        const char* says;
    } cases[] = {
        {"unknown type word", build_zero_chd(100, k_hunkbytes, {cht2(1, "MODE3", 10)}),
         "does not parse"},
        {"out of sequence", build_zero_chd(100, k_hunkbytes, {cht2(2, "MODE1", 10)}),
         "out of sequence"},
        {"no track metadata", build_zero_chd(100, k_hunkbytes, {}), "no CD track metadata"},
        {"track past the data", build_zero_chd(100, k_hunkbytes, {cht2(1, "MODE1", 200)}),
         "past the end"},
        {"hunks not of CD frames", not_cd, "CD frames"},
    };
    for (const Case& c : cases) {
        ChdDisc disc;
        std::string path = write(c.file);
        EXPECT_FALSE(disc.open(path)) << c.what;
        // A failed open must leave the object closed and without tracks, even if the fault was
        // found after some metadata had been read.
        EXPECT_FALSE(disc.is_open());
        EXPECT_TRUE(disc.tracks().empty());
        EXPECT_EQ(disc.error().rfind(path + ": ", 0), 0u) << disc.error();
        EXPECT_NE(disc.error().find(c.says), std::string::npos) << c.what << ": " << disc.error();
    }
    // The older CHTR form has no gap fields.
    ChdDisc disc;
    // Without gap fields the pregap counts as zero, so the disc is just the 30 frames of the
    // track.
    ASSERT_TRUE(disc.open(write(build_zero_chd(
        100, k_hunkbytes, {"TRACK:1 TYPE:MODE2_RAW SUBTYPE:NONE FRAMES:30"}, CHD_META_CD_TRACK))))
        << disc.error();
    EXPECT_EQ(disc.sector_count(), 30u);
}

TEST_F(Crafted, DamagedMetadataChainIsRefused)
{
    const uint64_t frames = 100;
    Bytes good = build_zero_chd(frames, k_hunkbytes, {cht2(1, "MODE1", 10), cht2(2, "AUDIO", 10)});
    // A metadata entry begins with a 4-byte tag, a flag byte, a 3-byte length and the 8-byte
    // offset of the next entry. The cases below therefore write the length at + 5 and the next
    // offset at + 8.
    size_t first = size_t(zero_chd_metadata_offset(frames, k_hunkbytes));
    // Works on a fresh copy each time, so one case's damage does not reach the next. The value is
    // written high byte first.
    auto with = [&](size_t at, uint64_t value, int n) {
        Bytes d = good;
        for (int i = n - 1; i >= 0; --i, value >>= 8)
            d[at + size_t(i)] = uint8_t(value);
        return d;
    };
    struct Case {
        const char* what;
        Bytes file;
        const char* says;
    } cases[] = {
        {"loop to itself", with(first + 8, first, 8), "loops"},
        {"next past the end", with(first + 8, good.size() + 100, 8), "outside the file"},
        {"length past the end", with(first + 5, 0xFFFFFF, 3), "past the end"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(open_error(c.file, &message), CHDERR_INVALID_FILE) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
    ChdFile* f = nullptr;
    // The undamaged file must open, which shows that the refusals above come from the changed
    // bytes.
    ASSERT_EQ(chd_open(write(good).c_str(), &f, nullptr), CHDERR_NONE);
    // The array is zeroed and the call is told of only 15 bytes, so the last one stays NUL and the
    // cut text can be read as a string.
    char text[16] = {};
    uint32_t len = 0;
    // The index counts entries with the given tag from 0, so 1 is the second track.
    EXPECT_EQ(chd_get_metadata(f, CHD_META_CD_TRACK2, 1, text, sizeof text - 1, &len), CHDERR_NONE);
    EXPECT_EQ(std::string(text), "TRACK:2 TYPE:AU"); // cut to the buffer
    EXPECT_EQ(len, cht2(2, "AUDIO", 10).size() + 1); // the NUL counts
    // Two different misses: an index past the last entry of a tag that is present, and a tag that
    // the file does not have.
    EXPECT_EQ(chd_get_metadata(f, CHD_META_CD_TRACK2, 2, text, sizeof text), CHDERR_METADATA_NOT_FOUND);
    EXPECT_EQ(chd_get_metadata(f, CHD_META_CD_TRACK, 0, text, sizeof text), CHDERR_METADATA_NOT_FOUND);
    chd_close(f);
}

// Each track type's frame layout: where the user data sits, and whether a
// raw read is possible.
TEST_F(Crafted, UserDataOffsetsByTrackType)
{
    // Types without the full 2,352-byte sector give user data but must refuse a raw read. Audio
    // has no sector header, yet its user data is still taken from byte 24.
    struct Row {
        const char* type;
        uint32_t offset;
        bool raw;
    } rows[] = {
        {"MODE1", 0, false},       {"MODE1_RAW", 16, true},   {"MODE2", 8, false},
        {"MODE2_FORM1", 0, false}, {"MODE2_FORM2", 0, false}, {"MODE2_FORM_MIX", 8, false},
        {"MODE2_RAW", 24, true},   {"AUDIO", 24, true},
    };
    // One hunk of four frames per track; frame bytes are distinct per position.
    const uint32_t hunkbytes = 4 * CD_FRAME_BYTES;
    // One hunk of four frames per track needs no padding, so track t starts at both LBA and file
    // frame 4 * t.
    ChdSpec spec;
    spec.compressors[0] = CHD_CODEC_ZSTD;
    spec.hunkbytes = hunkbytes;
    std::vector<Bytes> hunks;
    for (size_t t = 0; t < std::size(rows); ++t) {
        Bytes h(hunkbytes);
        // Without the i / 251 term the pattern would repeat every 256 bytes, and a wrong offset
        // could go unseen. The t term sets the tracks apart.
        for (size_t i = 0; i < h.size(); ++i)
            h[i] = uint8_t(i * 7 + i / 251 + t * 31);
        hunks.push_back(h);
        spec.hunks.push_back(stored(4, h, h));
        spec.cht2.push_back(cht2(int(t + 1), rows[t].type, 4));
    }
    ChdDisc disc;
    ASSERT_TRUE(disc.open(write(build_chd(spec)))) << disc.error();
    unsigned char user[CD_USER_BYTES], raw[CD_SECTOR_BYTES];
    for (size_t t = 0; t < std::size(rows); ++t) {
        SCOPED_TRACE(rows[t].type);
        // Takes the second frame of each track, for example LBA 9 for t = 2, so a reader that
        // ignored the position within the hunk would fail.
        uint32_t lba = uint32_t(t * 4 + 1);
        Bytes frame(hunks[t].begin() + CD_FRAME_BYTES, hunks[t].begin() + 2 * CD_FRAME_BYTES);
        // Audio samples are big-endian in the file and come out little-endian, so the expected
        // bytes are swapped in pairs before both comparisons.
        if (std::strcmp(rows[t].type, "AUDIO") == 0)
            for (size_t i = 0; i < CD_SECTOR_BYTES; i += 2)
                std::swap(frame[i], frame[i + 1]);
        ASSERT_TRUE(disc.read_sector(lba, user)) << disc.error();
        EXPECT_EQ(0, std::memcmp(user, frame.data() + rows[t].offset, CD_USER_BYTES));
        EXPECT_EQ(disc.read_raw_sector(lba, raw), rows[t].raw);
        if (rows[t].raw) {
            // Compared only for the raw types, since a refused read promises nothing about the
            // buffer.
            EXPECT_EQ(0, std::memcmp(raw, frame.data(), CD_SECTOR_BYTES));
        }
    }
}

} // namespace
