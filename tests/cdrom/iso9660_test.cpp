/*
 * Exercises ISOReader's file lookup, directory listing and file reads on two kinds of image. The
 * GameImage tests share a fixture that builds a standard tree, wraps it in raw sectors and opens
 * it through a cue sheet. The later tests lay out directory records by hand and open the result as
 * a plain image, which lets records carry false sizes and lengths. The last of them uses noise as
 * the root directory.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using fixtures::Bytes;
using fixtures::TempDir;
using PS1::ISOFileEntry;
using PS1::ISOReader;

// A raw Mode 2 image of the standard game tree, built once per test.
class GameImage : public ::testing::Test {
protected:
    // The cue names game.bin without a folder, so both files are written side by side. If the
    // ASSERT fails, the test body does not run.
    void SetUp() override
    {
        iso = fixtures::build_iso(dir, fixtures::game_tree(), "GAME");
        fixtures::write_file(dir / "game.bin", fixtures::wrap_mode2(iso));
        fixtures::write_text(dir / "game.cue", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
        ASSERT_TRUE(reader.Open((dir / "game.cue").string()));
    }

    TempDir dir;
    Bytes iso;
    ISOReader reader;
};

TEST_F(GameImage, RootFilesByNameInAnyCase)
{
    for (const char* path : {"SYSTEM.CNF", "system.cnf", "/System.Cnf", "\\SYSTEM.CNF"}) {
        ISOFileEntry e;
        ASSERT_TRUE(reader.FindFile(path, e)) << path;
        EXPECT_EQ(e.name, "SYSTEM.CNF");
        EXPECT_FALSE(e.directory);
        EXPECT_EQ(e.data_length, fixtures::game_tree()[0].second.size());
    }
    // A fresh entry shows that a failed lookup leaves the caller's object as it was. The version
    // suffix ;1 is not part of a searchable name.
    ISOFileEntry e;
    e.name = "untouched";
    EXPECT_FALSE(reader.FindFile("SYSTEM.CNF;1", e));
    EXPECT_FALSE(reader.FindFile("NOPE.BIN", e));
    EXPECT_EQ(e.name, "untouched");
    EXPECT_EQ(reader.GetFileSize("slus_123.45"), 3000u);
    EXPECT_EQ(reader.GetFileSize("missing"), 0u);
}

TEST_F(GameImage, OneLevelDownOnly)
{
    ISOFileEntry e;
    for (const char* path : {"DATA/FILE.TXT", "data\\file.txt", "Data/File.Txt"}) {
        ASSERT_TRUE(reader.FindFile(path, e)) << path;
        EXPECT_EQ(e.data_length, 5000u);
    }
    // DATA/SUB itself is found below, so a directory one level down can be looked up but not
    // entered: listing it gives nothing.
    EXPECT_FALSE(reader.FindFile("DATA/SUB/DEEP.TXT", e));
    EXPECT_FALSE(reader.FindFile("DATA\\SUB\\DEEP.TXT", e));
    ASSERT_TRUE(reader.FindFile("DATA/SUB", e));
    EXPECT_TRUE(e.directory);
    ASSERT_TRUE(reader.FindFile("data", e));
    EXPECT_TRUE(e.directory);
    EXPECT_EQ(e.name, "DATA");
    EXPECT_TRUE(reader.ListFiles("DATA/SUB").empty());
}

TEST_F(GameImage, DirectoryLongerThanOneSector)
{
    ISOFileEntry big;
    ASSERT_TRUE(reader.FindFile("BIG", big));
    // Guards the premise of the test: 80 records of at least 42 bytes (33 fixed, 8 for the name, 1
    // of padding) need 3,360 bytes or more. ISO 9660 records do not cross sectors, so the reader
    // has to step over the zero fill at a sector's end instead of stopping there.
    ASSERT_GT(big.data_length, 2048u);
    const auto entries = reader.ListFiles("big");
    ASSERT_EQ(entries.size(), 80u);
    for (int i = 0; i < 80; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%03d.DAT", i);
        EXPECT_EQ(entries[i].name, name);
    }
    ISOFileEntry e;
    ASSERT_TRUE(reader.FindFile("BIG/F079.DAT", e));
    std::vector<unsigned char> buf(64);
    EXPECT_EQ(reader.ReadFile("BIG/F079.DAT", buf.data(), buf.size()), 8u);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + 8), "entry 79");
}

TEST_F(GameImage, ReadFileWholeAndPartial)
{
    const Bytes want = fixtures::file_txt_content();
    // 0xEE marks bytes the reader must not touch. The file ends 904 bytes into its third sector,
    // and buf[5000] shows that the rest of that sector is not copied out.
    Bytes buf(8192, 0xEE);
    EXPECT_EQ(reader.ReadFile("DATA/FILE.TXT", buf.data(), buf.size()), 5000u);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), buf.begin()));
    EXPECT_EQ(buf[5000], 0xEE);

    std::fill(buf.begin(), buf.end(), 0xEE);
    // 2,100 is one sector and 52 bytes, so the caller's limit falls inside the second sector.
    EXPECT_EQ(reader.ReadFile("DATA/FILE.TXT", buf.data(), 2100), 2100u);
    EXPECT_TRUE(std::equal(want.begin(), want.begin() + 2100, buf.begin()));
    EXPECT_EQ(buf[2100], 0xEE);
    EXPECT_EQ(reader.ReadFile("DATA/FILE.TXT", nullptr, 10), 0u);
    EXPECT_EQ(reader.ReadFile("DATA/NONE.TXT", buf.data(), 10), 0u);

    const auto root = reader.ListFiles("");
    EXPECT_TRUE(std::none_of(root.begin(), root.end(), [](const ISOFileEntry& e) {
        return e.name == "." || e.name == "..";
    }));
    reader.Close();
    EXPECT_EQ(reader.ReadFile("DATA/FILE.TXT", buf.data(), buf.size()), 0u);
    EXPECT_TRUE(reader.ListFiles("").empty());
}

// ---- hand-made directories ----

Bytes dir_record(uint32_t extent, uint32_t length, bool directory, const std::string& id)
{
    // 33 fixed bytes, the identifier, and a pad byte when needed to keep the record length even:
    // an 11-character name gives 44, a 10-character one 33 + 10 + 1 = 44.
    Bytes r(33 + id.size() + (id.size() % 2 == 0 ? 1 : 0), 0);
    r[0] = static_cast<unsigned char>(r.size());
    // Only the little-endian halves of these two numbers are filled; their big-endian copies at 6
    // and 14 stay zero.
    for (int i = 0; i < 4; ++i) {
        r[2 + i] = static_cast<unsigned char>(extent >> (8 * i));
        r[10 + i] = static_cast<unsigned char>(length >> (8 * i));
    }
    r[25] = directory ? 2 : 0;
    r[32] = static_cast<unsigned char>(id.size());
    std::memcpy(r.data() + 33, id.data(), id.size());
    return r;
}

// Overwrites in place and does not grow the image, so at + b.size() must not exceed img.size().
void put(Bytes& img, size_t at, const Bytes& b)
{
    std::copy(b.begin(), b.end(), img.begin() + at);
}

// A 2,048-byte-sector image of 24 sectors: descriptor at 16, root at 18.
Bytes handmade_image(uint32_t root_size, const std::vector<Bytes>& root_records)
{
    Bytes img(24 * 2048, 0);
    unsigned char* pvd = img.data() + 16 * 2048;
    pvd[0] = 1;
    std::memcpy(pvd + 1, "CD001", 5);
    pvd[6] = 1;
    put(img, 16 * 2048 + 156, dir_record(18, root_size, true, std::string(1, '\0')));
    size_t at = 18 * 2048;
    // Records are packed end to end with no sector fill, so a test's list has to fit in sector 18.
    for (const Bytes& r : root_records) {
        put(img, at, r);
        at += r.size();
    }
    return img;
}

TEST(ISO9660, CorruptRecordsAreSkipped)
{
    TempDir dir;
    // The record is 44 bytes long, but byte 32 will claim an identifier ending at 33 + 200 = 233.
    // short_rec, at 20 bytes, is shorter than the 33 fixed bytes.
    Bytes long_id = dir_record(20, 10, false, "LONGID.BIN;1");
    long_id[32] = 200; // identifier reaches past its record
    Bytes short_rec(20, 0);
    short_rec[0] = 20;
    const Bytes img = handmade_image(2048, {dir_record(18, 2048, true, std::string(1, '\0')),
                                            dir_record(18, 2048, true, std::string(1, '\1')), long_id, short_rec,
                                            dir_record(20, 10, false, "GOOD.BIN;1")});
    fixtures::write_file(dir / "c.iso", img);
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "c.iso").string()));
    const auto list = r.ListFiles("");
    // GOOD.BIN comes last, so it is listed only if the reader steps over the bad records and goes
    // on. The two leading records, for the directory itself and its parent, are dropped as well.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "GOOD.BIN");

    ISOFileEntry e;
    EXPECT_FALSE(r.ParseDirectoryRecord(long_id.data(), e));
    EXPECT_FALSE(r.ParseDirectoryRecord(short_rec.data(), e));
}

TEST(ISO9660, DirectorySizesAreBoundedByTheImage)
{
    TempDir dir;
    // HUGE and ZERO share sector 19, which will hold INNER.TXT, so HUGE comes out empty because of
    // its size and not for want of records. FAR starts beyond the 24 sectors.
    const Bytes img = handmade_image(2048, {dir_record(19, 0xFFFFFFFFu, true, "HUGE"),
                                            dir_record(5000, 2048, true, "FAR"),
                                            dir_record(19, 0, true, "ZERO"),
                                            dir_record(23, 0xFFFFFFF0u, false, "LONG.BIN;1")});
    Bytes with_sub = img;
    put(with_sub, 19 * 2048, dir_record(21, 5, false, "INNER.TXT;1"));
    fixtures::write_file(dir / "b.iso", with_sub);
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "b.iso").string()));
    EXPECT_TRUE(r.ListFiles("HUGE").empty());
    EXPECT_TRUE(r.ListFiles("FAR").empty());
    // Asked for by sector, a size of 0 lists nothing; reading 0 as one sector applies when the
    // directory is opened by name.
    EXPECT_TRUE(r.ListFilesByLBA(19, 0).empty());
    EXPECT_TRUE(r.ListFilesByLBA(0, 2048).empty());
    const auto zero = r.ListFiles("ZERO"); // data length 0 lists one sector
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].name, "INNER.TXT");
    // A file claiming to run past the image reads up to the image's end.
    Bytes buf(8192);
    // LONG.BIN starts at sector 23, the last of 24, so one sector is left.
    EXPECT_EQ(r.ReadFile("LONG.BIN", buf.data(), buf.size()), 2048u);

    // A root whose size is absurd lists nothing.
    fixtures::write_file(dir / "h.iso", handmade_image(0xFFFFFFFFu, {dir_record(20, 1, false, "A;1")}));
    ASSERT_TRUE(r.Open((dir / "h.iso").string()));
    EXPECT_TRUE(r.ListFiles("").empty());
    ISOFileEntry e;
    EXPECT_FALSE(r.FindFile("A", e));
}

// The results are ignored, as noise has no right answer: the test fails only if Open fails or the
// process dies.
TEST(ISO9660, RandomDirectoryBytesNeverReadOutside)
{
    TempDir dir;
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        Bytes img = handmade_image(4096, {});
        const Bytes noise = fixtures::pattern(4096, seed);
        put(img, 18 * 2048, noise);
        if (seed % 2)
            img[18 * 2048 + (seed * 37) % 2048] = 0; // zero padding in odd places
        fixtures::write_file(dir / "n.iso", img);
        ISOReader r;
        ASSERT_TRUE(r.Open((dir / "n.iso").string()));
        // Names taken from the noise go back in as paths, so random extents and lengths can be
        // followed too.
        for (const auto& e : r.ListFiles(""))
            r.ListFiles(e.name);
        ISOFileEntry e;
        r.FindFile("X/Y", e);
        unsigned char buf[4096];
        r.ReadFile("A", buf, sizeof buf);
    }
}

} // namespace
