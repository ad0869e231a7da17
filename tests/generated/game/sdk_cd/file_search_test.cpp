/*
 * Searches for files on a small disc built in memory and checks the record returned, the sectors
 * read and the traces printed. The fixture replaces the drive: a set-position command stores the
 * sector, and the following read start copies that sector from the disc to the caller's buffer and
 * logs it. A search loads the volume descriptor and path table when the lid count differs from the
 * loaded one, then walks the path and reads the target directory unless it is the one held. The
 * log therefore shows which of these steps ran.
 */
#include "cd_rig.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace cd_rig;

constexpr uint32_t RESULT = 0x80100300, PATH = 0x80100400;
constexpr uint32_t PATH_TABLE_SECTOR = 18, FIRST_DIR_SECTOR = 20;

// A small disc: the volume descriptor, a one-sector path table and one sector per directory.
// Directory 1 is the root; directory k (2..8) is "Dk-1" inside directory k-1. Every directory
// holds a file "F.DAT;1" (size 100 x its number), directory 1 also "LONGNAME.DAT;1" and
// "ABC;1", and each directory the next one.
struct Disc {
    // Sector number to contents. A sector that is not in the map reads as zeros through the read
    // stub.
    std::map<uint32_t, std::vector<uint8_t>> sectors;

    // Stores the value low byte first. ISO 9660 keeps a high-byte-first copy behind such fields,
    // which stays zero here.
    static void put32(std::vector<uint8_t>& s, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    // Appends one directory record at the offset and moves the offset past it. The fixed part is
    // 33 bytes and the length is padded to an even number: "F.DAT;1" has 7 characters and gives
    // 40, "D1" has 2 and gives 33 + 2 + 1 = 36.
    static void record(std::vector<uint8_t>& s, size_t& at, uint32_t extent, uint32_t size, const std::string& id)
    {
        const size_t m = id.size(), length = 33 + m + (m % 2 == 0 ? 1 : 0);
        s[at] = static_cast<uint8_t>(length);
        put32(s, at + 2, extent);
        put32(s, at + 10, size);
        s[at + 32] = static_cast<uint8_t>(m);
        std::memcpy(&s[at + 33], id.data(), m);
        at += length;
    }

    Disc()
    {
        std::vector<uint8_t> pvd(SECTOR_BYTES, 0);
        pvd[0] = 1;
        std::memcpy(&pvd[1], "CD001", 5);
        put32(pvd, 140, PATH_TABLE_SECTOR);
        sectors[16] = pvd;
        std::vector<uint8_t> table(SECTOR_BYTES, 0);
        size_t at = 0;
        // Path table entries are numbered from 1 and name their parent by that number; the root is
        // its own parent. An entry takes 8 bytes plus the name, padded to even, so the root's
        // one-byte name and "D1" both give 10.
        for (uint32_t k = 1; k <= 8; ++k) {
            const std::string id = k == 1 ? std::string(1, '\0') : "D" + std::to_string(k - 1);
            table[at] = static_cast<uint8_t>(id.size());
            put32(table, at + 2, FIRST_DIR_SECTOR + k);
            table[at + 6] = static_cast<uint8_t>(k == 1 ? 1 : k - 1);
            std::memcpy(&table[at + 8], id.data(), id.size());
            at += 8 + id.size() + (id.size() & 1);
        }
        sectors[PATH_TABLE_SECTOR] = table;
        for (uint32_t k = 1; k <= 8; ++k) {
            std::vector<uint8_t> dir(SECTOR_BYTES, 0);
            size_t r = 0;
            // A directory names itself with a single 0 byte and its parent with a single 1 byte.
            // The explicit length is needed because a plain literal would end at the 0.
            record(dir, r, FIRST_DIR_SECTOR + k, SECTOR_BYTES, std::string(1, '\0'));
            record(dir, r, FIRST_DIR_SECTOR + (k == 1 ? 1 : k - 1), SECTOR_BYTES, std::string(1, '\1'));
            record(dir, r, 1000 + k, 100 * k, "F.DAT;1");
            if (k == 1) {
                record(dir, r, 2000, 7, "LONGNAME.DAT;1");
                record(dir, r, 2001, 8, "ABC;1");
            }
            if (k < 8)
                record(dir, r, FIRST_DIR_SECTOR + k + 1, SECTOR_BYTES, "D" + std::to_string(k));
            // The rest of the sector stays zero, so a record length of 0 follows the last entry.
            sectors[FIRST_DIR_SECTOR + k] = dir;
        }
    }
};

// Turns a minute, second, frame position in BCD into a sector number: 75 frames to a second, less
// the 150 frames before sector 0. Bytes 0x00, 0x15, 0x26 give 15 * 75 + 26 - 150 = 1001.
int32_t sector_of(uint32_t loc)
{
    auto bcd = [](uint32_t b) { return static_cast<int32_t>((b >> 4) * 10 + (b & 0xF)); };
    return (bcd(RoutineTest::peek_byte(loc)) * 60 + bcd(RoutineTest::peek_byte(loc + 1))) * 75 +
           bcd(RoutineTest::peek_byte(loc + 2)) - 150;
}

class FileSearchTest : public CdLibraryTest {
protected:
    // SetUp does not rebuild the disc, so a change made by a test lasts for all its later
    // searches.
    Disc disc;
    std::vector<int32_t> reads;
    int32_t position = 0;

    // Tests with several cases call this again between them, so it has to clear the read log
    // itself.
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        reads.clear();
        poke_string(STANDARD_ID_TEXT, "CD001");
        poke_string(OWN_ENTRY_NAME, ".");
        poke_string(PARENT_ENTRY_NAME, "..");
        // The two counts differ, which makes the first search load the volume.
        poke(LID_OPEN_COUNT, 1);
        poke(LOADED_LID_COUNT, 0);
        // Only set-position has an effect; it takes the BCD position from the address in A1. The
        // stub returns 1, as for a command that succeeded.
        stub(ISSUE, {[this](CPUState& c) {
                         if (c.gpr[psx::A0] == CMD_SET_POSITION)
                             position = sector_of(c.gpr[psx::A1]);
                     },
                     {1}, {}, false});
        // Copies one sector to the address in A1 whatever the other arguments are, and logs its
        // number.
        stub(READ_START, {[this](CPUState& c) {
                              reads.push_back(position);
                              auto it = disc.sectors.find(static_cast<uint32_t>(position));
                              for (uint32_t i = 0; i < SECTOR_BYTES; ++i)
                                  poke_byte(c.gpr[psx::A1] + i, it == disc.sectors.end() ? 0 : it->second[i]);
                          },
                          {1}, {}, false});
        stub_result(READ_WAIT, 0);
        stub(BIOS_STRCMP, {[](CPUState& c) {
                               c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]) == peek_string(c.gpr[psx::A1]) ? 0 : 1;
                           },
                           {}, {}, false});
        stub(BIOS_STRNCMP, {[](CPUState& c) {
                                const std::string a = peek_string(c.gpr[psx::A0]), b = peek_string(c.gpr[psx::A1]);
                                c.gpr[psx::V0] = a.substr(0, c.gpr[psx::A2]) == b.substr(0, c.gpr[psx::A2]) ? 0 : 1;
                            },
                            {}, {}, false});
        stub(BIOS_MEMCPY, {[](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, peek_byte(c.gpr[psx::A1] + i));
                           },
                           {}, {}, false});
    }

    uint32_t search(const std::string& path)
    {
        poke_string(PATH, path);
        return run(FILE_SEARCH, {RESULT, PATH});
    }

    // Gives the format address of each printf call in order, which identifies a trace without
    // formatting its text.
    std::vector<uint32_t> formats() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(BIOS_PRINTF))
            out.push_back(c.a[0]);
        return out;
    }
};

TEST_F(FileSearchTest, FindsARootFileAfterLoadingTheVolume)
{
    poke_words(RESULT, {0xEEEEEEEE});
    const uint32_t found = search("\\F.DAT;1");
    ASSERT_NE(found, 0u);
    // The volume descriptor, the path table and the root directory, in this order.
    EXPECT_EQ(reads, (std::vector<int32_t>{16, static_cast<int32_t>(PATH_TABLE_SECTOR), FIRST_DIR_SECTOR + 1}));
    EXPECT_EQ(sector_of(RESULT), 1001);
    EXPECT_EQ(peek_byte(RESULT + 3), 0u);
    EXPECT_EQ(peek(RESULT + 4), 100u);
    EXPECT_EQ(peek_string(RESULT + 8), "F.DAT;1");
    // The entries "." and ".." take records 0 and 1, so the first file is record 2.
    EXPECT_EQ(found, FILE_CACHE + 2 * FILE_RECORD_BYTES);
    EXPECT_EQ(peek(LOADED_LID_COUNT), 1u);
    EXPECT_EQ(peek(HELD_DIRECTORY), 1u);
    // Records 0 and 1 carry the fixed names.
    EXPECT_EQ(peek_string(FILE_CACHE + 8), ".");
    EXPECT_EQ(peek_string(FILE_CACHE + FILE_RECORD_BYTES + 8), "..");
}

TEST_F(FileSearchTest, SixLevelsPassSevenFail)
{
    poke(TRACE_LEVEL, 1);
    ASSERT_NE(search("\\D1\\D2\\D3\\D4\\D5\\D6\\F.DAT;1"), 0u);
    EXPECT_EQ(peek(RESULT + 4), 700u);
    calls.clear();
    // The disc does hold D7 and its file, so this failure comes from the depth limit and not from
    // a missing name.
    EXPECT_EQ(search("\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\F.DAT;1"), 0u);
    ASSERT_EQ(formats(), std::vector<uint32_t>{TOO_DEEP_FORMAT});
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[2], MAX_LOOKUPS);
}

TEST_F(FileSearchTest, TheHeldDirectoryIsReusedAndTheLidForcesAReload)
{
    ASSERT_NE(search("\\D1\\F.DAT;1"), 0u);
    reads.clear();
    ASSERT_NE(search("\\D1\\F.DAT;1"), 0u);
    EXPECT_TRUE(reads.empty());
    ASSERT_NE(search("\\F.DAT;1"), 0u);
    // The volume is still loaded, so changing the directory costs a single read.
    EXPECT_EQ(reads, std::vector<int32_t>{FIRST_DIR_SECTOR + 1});
    reads.clear();
    poke(LID_OPEN_COUNT, 2);
    ASSERT_NE(search("\\F.DAT;1"), 0u);
    EXPECT_EQ(reads, (std::vector<int32_t>{16, static_cast<int32_t>(PATH_TABLE_SECTOR), FIRST_DIR_SECTOR + 1}));
    EXPECT_EQ(peek(LOADED_LID_COUNT), 2u);
}

TEST_F(FileSearchTest, FailuresReturnZeroWithTheirTraces)
{
    struct Case {
        const char* path;
        std::vector<uint32_t> formats;
        // A 0 means the search failed before it read a directory.
        size_t reads;  // after the volume load (2 sectors)
    } cases[] = {
        {"F.DAT;1", {}, 0},
        {"\\", {NOT_FOUND_FORMAT}, 0},
        {"\\NOPE\\F.DAT;1", {NOT_FOUND_FORMAT}, 0},
        {"\\D1\\", {NOT_IN_DIR_FORMAT}, 1},
        {"\\G.DAT;1", {NOT_IN_DIR_FORMAT}, 1},
        {"\\ABC", {NOT_IN_DIR_FORMAT}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetUp();
        poke(TRACE_LEVEL, 1);
        poke_words(RESULT, {0x11111111});
        EXPECT_EQ(search(c.path), 0u);
        EXPECT_EQ(formats(), c.formats);
        EXPECT_EQ(reads.size(), 2 + c.reads);
        // The caller's record must stay untouched when the search fails.
        EXPECT_EQ(peek(RESULT), 0x11111111u);
    }
}

TEST_F(FileSearchTest, FileNamesCompareOnTwelveCharacters)
{
    // The name without its version is exactly 12 characters, so neither a missing ";1" nor a
    // longer tail takes part in the comparison. For "ABC;1" the version lies within the 12, which
    // is why "\ABC" fails above.
    ASSERT_NE(search("\\LONGNAME.DAT"), 0u);
    EXPECT_EQ(peek(RESULT + 4), 7u);
    ASSERT_NE(search("\\LONGNAME.DATXYZ"), 0u);
    ASSERT_NE(search("\\ABC;1"), 0u);
    EXPECT_EQ(peek(RESULT + 4), 8u);
}

TEST_F(FileSearchTest, ABadIdentifierFailsTheVolumeLoadAndEveryLaterSearchRetries)
{
    poke(TRACE_LEVEL, 1);
    // Byte 3 is the third letter of the identifier, so it becomes "CDX01".
    disc.sectors[16][3] = 'X';
    EXPECT_EQ(search("\\F.DAT;1"), 0u);
    EXPECT_EQ(formats(), std::vector<uint32_t>{NOT_ISO_FORMAT});
    EXPECT_EQ(peek(LOADED_LID_COUNT), 0u);
    reads.clear();
    EXPECT_EQ(search("\\F.DAT;1"), 0u);
    // The loaded count was left at 0, so the load starts again, and it stops at the descriptor
    // without reading the path table.
    EXPECT_EQ(reads, std::vector<int32_t>{16});
}

TEST_F(FileSearchTest, PathTableCopyEndsWithAZeroParent)
{
    ASSERT_NE(search("\\F.DAT;1"), 0u);
    EXPECT_EQ(peek(PATH_TABLE + 4), 1u);
    EXPECT_EQ(peek(PATH_TABLE + 8), FIRST_DIR_SECTOR + 1);
    EXPECT_EQ(peek_string(PATH_TABLE + PATH_ENTRY_BYTES + 12), "D1");
    // Entries 0 to 7 hold the eight directories; the ninth has parent 0, which no real entry uses,
    // and so marks the end.
    EXPECT_EQ(peek(PATH_TABLE + 8 * PATH_ENTRY_BYTES + 4), 0u);
    EXPECT_EQ(peek(HELD_DIRECTORY), 1u);
}

} // namespace
