// The CHD reader against files written by chdman from test cue/bin and .iso
// images: every frame equals `chdman extractcd` output, the track metadata
// matches the cue sheet, and damaged files fail cleanly.
#include "chd_fixture.h"

#include "cdrom/chd/chd_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace chdtest;

namespace {

// One way of calling chdman with the result it should give. The name also becomes the output
// file's name and the test's suffix.
struct CodecSet {
    const char* name;
    std::vector<std::string> args; // -c argument, empty for chdman's default mix
    uint32_t slot0;                // codec expected in slot 0 (0: uncompressed)
};

// GoogleTest finds this by argument-dependent look-up and prints the set's name for a parameter
// instead of its raw bytes.
void PrintTo(const CodecSet& set, std::ostream* os)
{
    *os << set.name;
}

// The default mix is expected to start with the same codec as the cdlz set, so slot 0 alone does
// not tell the two apart.
const CodecSet k_codec_sets[] = {
    {"none", {"-c", "none"}, CHD_CODEC_NONE},
    {"cdzl", {"-c", "cdzl"}, CHD_CODEC_CD_ZLIB},
    {"cdlz", {"-c", "cdlz"}, CHD_CODEC_CD_LZMA},
    {"cdfl", {"-c", "cdfl"}, CHD_CODEC_CD_FLAC},
    {"default", {}, CHD_CODEC_CD_LZMA},
    {"zlib", {"-c", "zlib"}, CHD_CODEC_ZLIB},
    {"lzma", {"-c", "lzma"}, CHD_CODEC_LZMA},
    {"huff", {"-c", "huff"}, CHD_CODEC_HUFF},
    {"flac", {"-c", "flac"}, CHD_CODEC_FLAC},
};

// The two LBAs are where the pregap begins and where the track proper begins, so start_lba is
// pregap_lba + pregap whether or not the pregap is stored: 40 + 24 = 64 for track 2, 114 + 75 =
// 189 for track 3.
struct ExpectedTrack {
    ChdTrackType type;
    uint32_t frames, pregap;
    bool pregap_stored;
    uint32_t postgap;
    uint32_t pregap_lba, start_lba;
};

// mixed_disc() as the CHD describes it: stored pregap frames count in FRAMES,
// the unstored pregap occupies LBAs without data.
const ExpectedTrack k_mixed_tracks[] = {
    {ChdTrackType::Mode2Raw, 40, 0, false, 0, 0, 0},
    {ChdTrackType::Audio, 74, 24, true, 0, 40, 64},
    {ChdTrackType::Audio, 37, 75, false, 0, 114, 189},
    {ChdTrackType::Mode1Raw, 21, 0, false, 10, 226, 226},
};

class Chdman : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so a machine
        // without chdman reports this one message and not a string of later errors.
        if (!have_chdman())
            GTEST_FAIL() << "chdman (Debian package mame-tools) is needed for these tests";
        log_ = dir_.path("chdman.log");
    }

    // createcd + verify; returns the .chd path.
    std::string make_chd(const std::string& input, const std::string& name,
                         const std::vector<std::string>& extra)
    {
        // Files in the test's directory are told apart by name alone, so two images made in one
        // test need different names.
        std::string out = dir_.path(name + ".chd");
        std::vector<std::string> argv = {"chdman", "createcd", "-i", input, "-o", out};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string. A failure here is recorded and the path is returned all the same.
        EXPECT_EQ(run_program(argv, log_), 0) << log_text();
        // chdman checks its own file before our reader sees it, so an image that chdman itself
        // wrote badly shows up here and not as a reader error.
        EXPECT_EQ(run_program({"chdman", "verify", "-i", out}, log_), 0) << log_text();
        return out;
    }

    // extractcd writes a cue sheet as well, but only the .bin named by -ob is read back and
    // returned.
    Bytes extract(const std::string& chd, const std::string& name)
    {
        std::string bin = dir_.path(name + "_x.bin");
        EXPECT_EQ(run_program({"chdman", "extractcd", "-i", chd, "-o", dir_.path(name + "_x.cue"),
                               "-ob", bin},
                              log_),
                  0)
            << log_text();
        return read_file(bin);
    }

    // The log is read at the moment of the call. Streamed after an assertion, that happens only
    // when the assertion fails.
    std::string log_text() const
    {
        Bytes b = read_file(log_);
        return std::string(b.begin(), b.end());
    }

    TempDir dir_;
    std::string log_;
};

// An ASSERT in this helper returns from the helper only, so the calling test goes on. The size
// check comes first because the loop indexes both lists with the same i.
void expect_mixed_tracks(const ChdDisc& disc)
{
    ASSERT_EQ(disc.tracks().size(), std::size(k_mixed_tracks));
    for (size_t i = 0; i < disc.tracks().size(); ++i) {
        const ChdDisc::Track& t = disc.tracks()[i];
        const ExpectedTrack& e = k_mixed_tracks[i];
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(t.meta.track, int(i + 1));
        EXPECT_EQ(t.meta.type, e.type);
        EXPECT_EQ(t.meta.subtype, "NONE");
        EXPECT_EQ(t.meta.frames, e.frames);
        EXPECT_EQ(t.meta.pregap, e.pregap);
        // A pregap type that begins with V, such as VAUDIO, says that the pregap's frames are
        // stored in the file and are part of FRAMES.
        EXPECT_EQ(!t.meta.pgtype.empty() && t.meta.pgtype[0] == 'V', e.pregap_stored);
        EXPECT_EQ(t.meta.postgap, e.postgap);
        EXPECT_EQ(t.pregap_lba, e.pregap_lba);
        EXPECT_EQ(t.start_lba, e.start_lba);
    }
    // The last track starts at 226 and has 21 frames, which gives 247. Its 10 postgap frames are
    // not counted.
    EXPECT_EQ(disc.sector_count(), 247u);
}

// Every stored frame, in disc order, against the extracted .bin (raw tracks:
// 2,352 bytes a frame, audio little-endian).
void expect_frames_equal(ChdDisc& disc, const Bytes& extracted)
{
    // The position in the .bin moves only for stored frames, so it falls behind the LBA after an
    // unstored pregap. Of the 247 sectors 75 have no data, which leaves 172 frames in the .bin.
    size_t pos = 0;
    unsigned char frame[CD_SECTOR_BYTES], sub[CD_SUBCODE_BYTES];
    for (const ChdDisc::Span& s : disc.spans()) {
        for (uint32_t i = 0; i < s.sector_count; ++i) {
            uint32_t lba = s.first_lba + i;
            ASSERT_TRUE(disc.read_frame(lba, frame, sub, nullptr)) << disc.error();
            if (!s.has_data) {
                // Frames of an unstored pregap must still read successfully, as silence, and have
                // no counterpart in the .bin to compare with.
                EXPECT_TRUE(std::all_of(frame, frame + CD_SECTOR_BYTES, [](auto b) { return !b; }));
                continue;
            }
            // This must stop the helper before the memcmp, which would otherwise read past the end
            // of a .bin that is too short.
            ASSERT_LE(pos + CD_SECTOR_BYTES, extracted.size());
            ASSERT_EQ(0, std::memcmp(frame, extracted.data() + pos, CD_SECTOR_BYTES))
                << "LBA " << lba;
            // The tracks have subtype NONE, so the subcode buffer has to come back cleared and not
            // left with old bytes.
            EXPECT_TRUE(std::all_of(sub, sub + CD_SUBCODE_BYTES, [](auto b) { return !b; }));
            unsigned char user[CD_USER_BYTES];
            ASSERT_TRUE(disc.read_sector(lba, user));
            // read_sector must return the part of the same frame that the track type's user offset
            // points to, which ties the two read paths together.
            EXPECT_EQ(0, std::memcmp(user, frame + chd_track_user_offset(s.type), CD_USER_BYTES));
            pos += CD_SECTOR_BYTES;
        }
    }
    // Catches spans that end too early: the frames compared so far may all match while the tail of
    // the .bin was never reached.
    EXPECT_EQ(pos, extracted.size());
}

// Joins the chdman fixture with a CodecSet parameter, so the test below runs once for each row of
// k_codec_sets.
class ChdmanCodecs : public Chdman, public ::testing::WithParamInterface<CodecSet> {};

TEST_P(ChdmanCodecs, ReadsLikeExtractcd)
{
    const CodecSet& set = GetParam();
    std::string cue = write_cue_bin(dir_, "mixed", mixed_disc());
    Bytes original = read_file(dir_.path("mixed.bin"));
    // The set's options come last on the command line. For the default set there are none, and
    // chdman chooses the codecs itself.
    std::string chd = make_chd(cue, set.name, set.args);
    Bytes extracted = extract(chd, set.name);
    ASSERT_EQ(extracted, original); // the fixture round-trips through chdman

    ChdFile* file = nullptr;
    std::string message;
    ASSERT_EQ(chd_open(chd.c_str(), &file, &message), CHDERR_NONE) << message;
    EXPECT_EQ(chd_get_header(file)->compression[0], set.slot0);
    if (set.slot0 != CHD_CODEC_NONE) { // the codec under test decoded some hunk
        // Map type 0 marks a hunk packed with the codec in slot 0. Without such a hunk the frames
        // could match while the codec under test never ran.
        EXPECT_TRUE(std::any_of(file->map.begin(), file->map.end(),
                                [](const ChdMapEntry& m) { return m.type == 0; }));
    }
    chd_close(file);

    ChdDisc disc;
    ASSERT_TRUE(disc.open(chd)) << disc.error();
    expect_mixed_tracks(disc);
    expect_frames_equal(disc, extracted);
    unsigned char raw[CD_SECTOR_BYTES];
    // LBAs count from 0, so sector_count() is the first one past the end and must fail.
    EXPECT_FALSE(disc.read_frame(disc.sector_count(), raw, nullptr, nullptr));
    // Audio is stored big-endian; raw reads give the .bin's little-endian order.
    uint32_t audio_lba = k_mixed_tracks[1].start_lba;
    // LBA 64 is also frame 64 of the .bin, because the disc has no unstored frames before it: 40
    // frames of track 1 and 24 of stored pregap. For track 3 the two numbers would differ by 75.
    ASSERT_TRUE(disc.read_raw_sector(audio_lba, raw));
    EXPECT_EQ(0, std::memcmp(raw, original.data() + size_t(audio_lba) * CD_SECTOR_BYTES,
                             CD_SECTOR_BYTES));
}

// The set's name becomes part of the test's name, so it must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sets, ChdmanCodecs, ::testing::ValuesIn(k_codec_sets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chdman, IsoImageReadsAs2048ByteSectors)
{
    // Debian's chdman 0.251 writes broken maps for some small images (it
    // cannot read them back either); this size works.
    const uint32_t sectors = 301;
    Bytes iso;
    for (uint32_t s = 0; s < sectors; ++s) {
        Bytes m1 = mode1_sector(s, 5);
        // A raw Mode 1 sector begins with 12 sync bytes and a 4-byte header, so its 2,048 user
        // bytes start at offset 16. Only these go into the .iso.
        iso.insert(iso.end(), m1.begin() + 16, m1.begin() + 16 + CD_USER_BYTES);
    }
    std::string iso_path = dir_.path("plain.iso");
    write_file(iso_path, iso);
    std::string chd = make_chd(iso_path, "plain", {});
    Bytes extracted = extract(chd, "plain");
    ASSERT_EQ(extracted, iso);

    ChdDisc disc;
    ASSERT_TRUE(disc.open(chd)) << disc.error();
    ASSERT_EQ(disc.tracks().size(), 1u);
    EXPECT_EQ(disc.tracks()[0].meta.type, ChdTrackType::Mode1);
    EXPECT_EQ(disc.tracks()[0].meta.frames, sectors);
    // 301 is not a multiple of four, so a reader that counted padding up to a group of four frames
    // would give 304 here.
    EXPECT_EQ(disc.sector_count(), sectors);
    unsigned char user[CD_USER_BYTES], raw[CD_SECTOR_BYTES];
    for (uint32_t s = 0; s < sectors; ++s) {
        ASSERT_TRUE(disc.read_sector(s, user)) << disc.error();
        ASSERT_EQ(0, std::memcmp(user, extracted.data() + size_t(s) * CD_USER_BYTES, CD_USER_BYTES))
            << "sector " << s;
        // A cooked track holds no raw sector, as with a plain 2,048-byte image.
        EXPECT_FALSE(disc.read_raw_sector(s, raw));
    }
    // The last valid sector is 300.
    EXPECT_FALSE(disc.read_sector(sectors, user));
}

TEST_F(Chdman, ChildOfParentIsRefused)
{
    std::string cue = write_cue_bin(dir_, "mixed", mixed_disc());
    std::string parent = make_chd(cue, "parent", {});
    std::string child = dir_.path("child.chd");
    // make_chd does not fit here, since its verify step names no parent file. Child and parent
    // come from the same cue sheet, which lets the child refer to the parent's data.
    ASSERT_EQ(run_program({"chdman", "createcd", "-i", cue, "-o", child, "-op", parent}, log_), 0)
        << log_text();
    ChdFile* file = nullptr;
    std::string message;
    EXPECT_EQ(chd_open(child.c_str(), &file, &message), CHDERR_REQUIRES_PARENT);
    // A refused open must leave no handle behind, because the caller has nothing to close.
    EXPECT_EQ(file, nullptr);
    EXPECT_NE(message.find(child), std::string::npos) << message;
    EXPECT_NE(message.find("needs its parent"), std::string::npos) << message;
}

// ---- damaged files ----

class ChdmanDamage : public Chdman {
protected:
    // Makes one good image and keeps its bytes, header, map and decoded hunks. The damage tests
    // alter copies of good_ and compare what they read with hunks_.
    void SetUp() override
    {
        Chdman::SetUp();
        std::string cue = write_cue_bin(dir_, "mixed", mixed_disc());
        path_ = make_chd(cue, "good", {});
        good_ = read_file(path_);
        ChdFile* f = nullptr;
        ASSERT_EQ(chd_open(path_.c_str(), &f, nullptr), CHDERR_NONE);
        // Header and map are copied out because they belong to the open file, which is closed
        // below.
        header_ = *chd_get_header(f);
        map_ = f->map;
        hunks_.resize(header_.hunkcount);
        for (uint32_t i = 0; i < header_.hunkcount; ++i) {
            hunks_[i].resize(header_.hunkbytes);
            ASSERT_EQ(chd_read(f, i, hunks_[i].data()), CHDERR_NONE);
        }
        chd_close(f);
        // Each damaged copy is written to this one path, so a copy must be closed before the next
        // is written.
        bad_ = dir_.path("bad.chd");
    }

    // Opens a damaged copy. If it opens, every hunk either fails its read or
    // gives the original data. Returns the open result and failed hunk count.
    ChdError probe(const Bytes& damaged, std::string* message, uint32_t* failed_hunks = nullptr)
    {
        // The message pointer must not be null, as a refused open reads it. The failed hunk count
        // is optional and is set only if the file opens.
        write_file(bad_, damaged);
        ChdFile* f = nullptr;
        ChdError err = chd_open(bad_.c_str(), &f, message);
        if (err != CHDERR_NONE) {
            EXPECT_EQ(f, nullptr);
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with the path.
            EXPECT_EQ(message->rfind(bad_ + ": ", 0), 0u) << *message;
            return err;
        }
        uint32_t failed = 0;
        // The buffer follows the damaged file's own hunk size, which may differ from the good one
        // and decides how much a read can write.
        Bytes buf(chd_get_header(f)->hunkbytes);
        // A damaged header may claim more hunks than the good file has, and hunks_ has no data to
        // compare beyond its own count.
        uint32_t n = std::min(chd_get_header(f)->hunkcount, header_.hunkcount);
        for (uint32_t i = 0; i < n; ++i) {
            if (chd_read(f, i, buf.data()) != CHDERR_NONE) {
                ++failed;
                EXPECT_FALSE(chd_last_error(f).empty());
            } else if (buf.size() == hunks_[i].size()) {
                // Compared only if the hunk size is unchanged, since otherwise hunk i covers a
                // different part of the disc.
                EXPECT_EQ(buf, hunks_[i]) << "hunk " << i << " read wrong data";
            }
        }
        chd_close(f);
        if (failed_hunks)
            *failed_hunks = failed;
        return err;
    }

    std::string path_, bad_;
    Bytes good_;
    ChdHeader header_;
    std::vector<ChdMapEntry> map_;
    std::vector<Bytes> hunks_;
};

// Writes the low n bytes of v, highest byte first: value 6 in 4 bytes gives 00 00 00 06. The
// caller keeps at + n within the buffer.
void put_be(Bytes& b, size_t at, uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        b[at + size_t(i)] = uint8_t(v);
}

TEST_F(ChdmanDamage, DamagedHeadersAreRefused)
{
    // Each row overwrites one place in a good header. The two older-version rows write 8 bytes at
    // offset 8, which sets header length and version together, while the version 6 row leaves the
    // length alone. Hunk size 19583 is one byte short of eight 2,448-byte units. The huge hunk
    // size is a whole number of units, so it can only be refused for its size.
    struct Case {
        const char* what;
        size_t at;
        uint64_t value;
        int bytes;
        ChdError err;
        const char* says;
    } cases[] = {
        {"magic", 0, 'X', 1, CHDERR_INVALID_FILE, "not a CHD"},
        {"version 4", 8, (108ull << 32) | 4, 8, CHDERR_UNSUPPORTED_VERSION, "CHD version 4 is not supported"},
        {"version 3", 8, (120ull << 32) | 3, 8, CHDERR_UNSUPPORTED_VERSION, "chdman copy"},
        {"version 6", 12, 6, 4, CHDERR_INVALID_FILE, "unknown or corrupt"},
        {"header length", 8, 100, 4, CHDERR_INVALID_FILE, "corrupt CHD header"},
        {"codec avhu", 16, chd_fourcc('a', 'v', 'h', 'u'), 4, CHDERR_UNSUPPORTED_CODEC, "avhu"},
        {"huge logical size", 32, 1ull << 60, 8, CHDERR_INVALID_FILE, "too large"},
        {"map offset past end", 40, 1ull << 40, 8, CHDERR_INVALID_FILE, "map"},
        {"metadata offset past end", 48, 1ull << 40, 8, CHDERR_INVALID_FILE, "metadata"},
        {"hunk size 0", 56, 0, 4, CHDERR_INVALID_FILE, "hunk size"},
        {"hunk size not whole units", 56, 19583, 4, CHDERR_INVALID_FILE, "hunk size"},
        {"huge hunk size", 56, 2448u * 100000, 4, CHDERR_INVALID_FILE, "too large"},
        {"unit size 0", 60, 0, 4, CHDERR_INVALID_FILE, "unit size"},
        {"parent SHA-1", 104, 0x1234, 4, CHDERR_REQUIRES_PARENT, "needs its parent"},
    };
    for (const Case& c : cases) {
        Bytes d = good_;
        put_be(d, c.at, c.value, c.bytes);
        std::string message;
        EXPECT_EQ(probe(d, &message), c.err) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
    // The first three lengths end inside the 124-byte header. The last one cuts 5 bytes off the
    // map at the end of the file.
    for (size_t keep : {size_t(0), size_t(10), size_t(100), good_.size() - 5}) {
        Bytes d(good_.begin(), good_.begin() + keep);
        std::string message;
        EXPECT_NE(probe(d, &message), CHDERR_NONE) << "truncated to " << keep;
    }
}

TEST_F(ChdmanDamage, EveryHeaderAndMapByteFlipIsSafe)
{
    // Flip each byte of the header and of the map (at the end of the file).
    std::vector<size_t> positions;
    for (size_t i = 0; i < 124; ++i)
        positions.push_back(i);
    for (size_t i = header_.mapoffset; i < good_.size(); ++i)
        positions.push_back(i);
    size_t refused = 0;
    for (size_t at : positions) {
        Bytes d = good_;
        // Inverting all eight bits changes the byte whatever its value was.
        d[at] ^= 0xFF;
        std::string message;
        // A copy that still opens is not a failure here, as probe itself checks that its hunks
        // fail or give the original data.
        refused += probe(d, &message) != CHDERR_NONE;
    }
    // Every map byte is covered by the map CRC, apart from reserved bits.
    size_t map_bytes = good_.size() - header_.mapoffset;
    EXPECT_GE(refused, map_bytes - 2);
}

TEST_F(ChdmanDamage, DamagedHunksFailTheirRead)
{
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(7);
    uint64_t datastart = map_.front().offset;
    size_t tried = 0, caught = 0;
    for (int round = 0; round < 150; ++round) {
        // Picks a byte from the first hunk's data up to, but not including, the map, so header and
        // map stay intact.
        size_t at = size_t(datastart + rng() % (header_.mapoffset - datastart));
        // The stored hunk that holds the byte.
        int64_t victim = -1;
        // Only types up to CHD_HUNK_UNCOMPRESSED have bytes of their own. Reference entries are
        // skipped because their offset does not describe stored data.
        for (uint32_t i = 0; i < map_.size(); ++i)
            if (map_[i].type <= CHD_HUNK_UNCOMPRESSED && at >= map_[i].offset &&
                at < map_[i].offset + map_[i].length)
                victim = i;
        // Bytes between the hunks and the map belong to no hunk, and damage there would prove
        // nothing about hunk reads.
        if (victim < 0)
            continue;
        Bytes d = good_;
        // The mask lies between 1 and 255 and is never 0, so the byte really changes.
        d[at] ^= uint8_t(1 + rng() % 255);
        write_file(bad_, d);
        ChdFile* f = nullptr;
        std::string message;
        // The damage is in hunk data only, which opening does not check. It has to show at the
        // read.
        ASSERT_EQ(chd_open(bad_.c_str(), &f, &message), CHDERR_NONE) << message;
        Bytes buf(header_.hunkbytes);
        ChdError err = chd_read(f, uint32_t(victim), buf.data());
        ++tried;
        if (err != CHDERR_NONE) {
            ++caught;
            EXPECT_NE(chd_last_error(f).find("hunk " + std::to_string(victim)), std::string::npos);
        } else {
            // A flipped bit that the decoder does not use may leave the result intact. Success is
            // accepted only with the original data.
            EXPECT_EQ(buf, hunks_[size_t(victim)]) << "hunk " << victim << " read wrong data";
        }
        chd_close(f);
    }
    // Rounds that hit no hunk are left out of tried, so this makes sure enough of the 150 remain
    // for the rate below to mean something.
    ASSERT_GT(tried, 100u);
    // Asks for nine in ten without a division: with 140 tried, at least 126 must be caught.
    EXPECT_GE(caught * 10, tried * 9); // a byte that changes nothing is rare
}

} // namespace
