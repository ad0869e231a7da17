// Open, read, first and next match and change directory over a xorriso image.
#include "cd_rig.h"

#include "core/core.h"

namespace {

using namespace cdt;
using Outcome = routine_test::RoutineTest::Outcome;

// Runs the CD device's file routines against a drive that serves a generated disc image, then
// checks v0, guest RAM, saved registers and the log of drive accesses. The fixture loads the
// volume and clears that log, so a test sees what it caused itself. Helpers put a name in guest
// RAM, run one routine and return v0. An open fills the block at FCB, which a read then continues
// from; a first match leaves the state that the next match goes on from. Many tests plant marker
// values first, to tell an untouched field from a written one.
constexpr uint32_t FCB = DATA + 0x1000, RECORD = DATA + 0x1100, NAME = DATA, BUFFER = DATA + 0x10000;
// Byte offsets into the block at FCB. Offset 24 is word 6, which is why the marker 0x77 stands
// seventh in the list of words planted before an open.
constexpr uint32_t F_IDENTITY = 4, F_POSITION = 16, F_ERROR = 24, F_SIZE = 32, F_SECTOR = 36;

// The top byte is made unsigned before the shift: a byte of 0x80 or more moved up by 24 would not
// fit the int it is promoted to.
uint32_t le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

class FileOpsTest : public CdRig {
protected:
    // Built on first use and then shared by the tests of this fixture. An empty image means the
    // build failed, which SetUp turns into a fatal failure.
    static Bytes& iso()
    {
        static Bytes image = build_iso(test_tree(), "CDDEV");
        return image;
    }
    // Plays the swapped disc. It still holds LONG.BIN and the rest of the tree, so a read that
    // fails on it fails because the volume is another one, not because the file is gone.
    static Bytes& other_iso()
    {
        static Bytes image = [] {
            Tree t = test_tree();
            t.push_back({"EXTRA.TXT", text("another disc")});
            return build_iso(t, "OTHER");
        }();
        return image;
    }

    void SetUp() override
    {
        CdRig::SetUp();
        ASSERT_FALSE(iso().empty()) << "xorriso did not make the test image";
        plant_events();
        load_image(iso());
        ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
        ASSERT_EQ(v0(), 1u);
        // The volume load above has already used the drive, so its traces are dropped here; the
        // exact LBA lists and counts in the tests depend on it.
        calls.clear();
        drive.read_lbas.clear();
        drive.seek_lbas.clear();
        drive.status_calls = drive.seek_calls = drive.read_calls = 0;
    }

    // Returns 0 for an opened file and 0xFFFFFFFF for a failure, whose code is then at FCB +
    // F_ERROR. The name is written on each call, so a RAM snapshot taken earlier sees NAME change.
    uint32_t open(const std::string& name)
    {
        poke_string(NAME, name);
        EXPECT_EQ(run(OPEN, {FCB, NAME}), Outcome::RETURNED);
        return v0();
    }
    // Starts at the position stored in the block, so open() has to come first. Returns the number
    // of bytes read, or 0xFFFFFFFF.
    uint32_t read(uint32_t count)
    {
        EXPECT_EQ(run(READ, {FCB, BUFFER, count}), Outcome::RETURNED);
        return v0();
    }
    uint32_t first(const std::string& pattern)
    {
        poke_string(NAME, pattern);
        EXPECT_EQ(run(FIRST_MATCH, {0x1234, NAME, RECORD}), Outcome::RETURNED);
        return v0();
    }
    uint32_t next()
    {
        EXPECT_EQ(run(NEXT_MATCH, {0x1234, RECORD}), Outcome::RETURNED);
        return v0();
    }
    std::vector<std::string> listing(const std::string& pattern)
    {
        std::vector<std::string> names;
        // The limit of 100 names ends the loop even if the next match never returns 0.
        for (uint32_t r = first(pattern); r != 0 && names.size() < 100; r = next())
            names.push_back(peek_string(RECORD));
        return names;
    }
    uint32_t chdir(const std::string& path)
    {
        poke_string(NAME, path);
        EXPECT_EQ(run(CHDIR, {0x1234, NAME}), Outcome::RETURNED);
        return v0();
    }
    // Extent and size of a file from the image's directory records, found by the lookup.
    std::pair<uint32_t, uint32_t> file_record(const std::string& path)
    {
        // The path goes to its own spot, away from NAME. The plain lookup appends no suffix and
        // folds no case, so callers spell the name as on the disc, with ";1".
        poke_string(DATA + 0x800, path);
        EXPECT_EQ(run(LOOKUP, {0, DATA + 0x800}), Outcome::RETURNED);
        uint32_t e = DIR_CACHE + 24 * v0();
        return {peek(e + 4), peek(e + 8)};
    }
};

struct OpenCase {
    const char* name;
    // A size is compared only for cases whose result is 0; failing cases leave it at 0 as filler.
    std::string path;
    uint32_t result, error, size;
};

class OpenTest : public FileOpsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, OpensByName)
{
    const OpenCase& c = GetParam();
    // Fills the block with markers, so the zero position and the zero error checked below must
    // have been written by the open itself.
    poke_words(FCB, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x77, 0xAA, 0xAA, 0xAA});
    EXPECT_EQ(open(c.path), c.result);
    EXPECT_EQ(peek(FCB + F_ERROR), c.error);
    if (c.result == 0) {
        EXPECT_EQ(peek(FCB + F_SIZE), c.size);
        EXPECT_EQ(peek(FCB + F_POSITION), 0u);
        EXPECT_EQ(peek(FCB + F_IDENTITY), peek(IDENTITY));
        EXPECT_NE(peek(FCB + F_SECTOR), 0u);
    }
    EXPECT_EQ(ctx.gpr[29], STACK);
}

// Names without a semicolon get ";1" appended. "FILE.TXT;" already has one, so it is looked up as
// it stands and not found. The last two cases give the same result and error 2 for different
// reasons: 33 characters plus the suffix make 35 and are searched, while 34 plus the suffix make
// 36 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTest,
    ::testing::Values(OpenCase{"SuffixAppended", "\\DATA\\FILE.TXT", 0, 0, 5000},
                      OpenCase{"LowerCaseUpperCased", "\\data\\file.txt", 0, 0, 5000},
                      OpenCase{"WithSemicolonUnchanged", "\\DATA\\FILE.TXT;1", 0, 0, 5000},
                      OpenCase{"SemicolonAnywhereNoSuffix", "\\DATA\\FILE.TXT;", 0xFFFFFFFF, 2, 0},
                      OpenCase{"Missing", "\\DATA\\NONE.TXT", 0xFFFFFFFF, 2, 0},
                      OpenCase{"LongFile", "\\LONG.BIN", 0, 0, 6244},
                      OpenCase{"NameOf33WithSuffixIsLookedUp", "\\" + std::string(32, 'N'), 0xFFFFFFFF, 2, 0},
                      OpenCase{"NameOverTheBufferRefused", "\\" + std::string(33, 'N'), 0xFFFFFFFF, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpsTest, OpenRefusesANameThatWouldOverrunItsBuffer)
{
    // Registers 16 and 17 are s0 and s1, which a routine must hand back unchanged, on the refusing
    // path too.
    for (uint32_t r = 16; r <= 17; ++r)
        ctx.gpr[r] = 0x1000 + r;
    poke_string(PATH_BUFFER, "OLD");
    snapshot_ram();
    EXPECT_EQ(open("\\" + std::string(33, 'N')), 0xFFFFFFFFu);
    EXPECT_EQ(peek_string(PATH_BUFFER), "OLD");  // no lookup
    EXPECT_EQ(ctx.gpr[16], 0x1010u);
    EXPECT_EQ(ctx.gpr[17], 0x1011u);
    // NAME is listed because open() writes 34 characters and a terminator there after the
    // snapshot.
    expect_only_changed({{NAME, 40}, {FCB + F_ERROR, 4}, {STACK - 64, 64}, {STACK - 0x100, 0x100},
                         {EVENTS, EVENT_BYTES * EVENT_COUNT}});
    // 35 characters with the suffix fit: the lookup runs.
    EXPECT_EQ(open("\\" + std::string(32, 'N')), 0xFFFFFFFFu);
    EXPECT_EQ(peek_string(PATH_BUFFER), "\\" + std::string(32, 'N') + ";1");
}

TEST_F(FileOpsTest, OpenAfterALidEventReloadsTheVolume)
{
    // Bit 0x10 is the lid bit. Sector 16 holds the volume descriptor, so a first read there shows
    // that the volume was loaded again before the lookup.
    drive.status = 0x12;
    EXPECT_EQ(open("\\SYSTEM.CNF"), 0u);
    EXPECT_EQ(drive.read_lbas.front(), 16u);
    // A failed status query counts as the lid bit too.
    drive.read_lbas.clear();
    drive.status_refusals = 9;
    EXPECT_EQ(open("\\SYSTEM.CNF"), 0u);
    ASSERT_FALSE(drive.read_lbas.empty());
    EXPECT_EQ(drive.read_lbas.front(), 16u);
}

TEST_F(FileOpsTest, OpenAfterALidEventWithoutAVolumeFails)
{
    drive.status = 0x10;
    // Spoils the first letter of the "CD001" identifier, so the reload that the lid bit causes
    // rejects the volume.
    drive.image[16 * 2048 + 1] = 'X';
    EXPECT_EQ(open("\\SYSTEM.CNF"), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 16u);
}

struct ReadCase {
    const char* name;
    std::string file;
    uint32_t position, count;
    uint32_t result, error, position_after;
    bool drive_touched;
};

class ReadTest : public FileOpsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ValidatesThenReadsWholeSectors)
{
    const ReadCase& c = GetParam();
    ASSERT_EQ(open(c.file), 0u);
    // Position and error are planted after the open. The 0x77 must survive a successful read,
    // which leaves the error field alone, and must give way to 22 when the arguments are refused.
    poke(FCB + F_POSITION, c.position);
    poke(FCB + F_ERROR, 0x77);
    drive.status_calls = drive.seek_calls = drive.read_calls = 0;
    EXPECT_EQ(read(c.count), c.result);
    EXPECT_EQ(peek(FCB + F_ERROR), c.error);
    EXPECT_EQ(peek(FCB + F_POSITION), c.position_after);
    EXPECT_EQ(drive.accesses() != 0, c.drive_touched);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

// The bad arguments are refused before the drive is touched. 0x80000000 is a multiple of 2,048, so
// it is its sign that fails, and 6144 is three whole sectors but lies past the 5,000 bytes of
// FILE.TXT. A read over the end is cut: 6244 - 4096 = 2148 bytes, and the position stops at 6244.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(ReadCase{"CountNotWholeSectors", "\\LONG.BIN", 0, 1000, 0xFFFFFFFF, 22, 0, false},
                      ReadCase{"PositionNotWholeSectors", "\\LONG.BIN", 100, 2048, 0xFFFFFFFF, 22, 100, false},
                      ReadCase{"NegativeCount", "\\LONG.BIN", 0, 0x80000000, 0xFFFFFFFF, 22, 0, false},
                      ReadCase{"PositionAtTheSize", "\\DATA\\BLOCK.BIN", 4096, 2048, 0xFFFFFFFF, 22, 4096,
                               false},
                      ReadCase{"PositionPastTheSize", "\\DATA\\FILE.TXT", 6144, 2048, 0xFFFFFFFF, 22, 6144,
                               false},
                      ReadCase{"FirstSector", "\\LONG.BIN", 0, 2048, 2048, 0x77, 2048, true},
                      ReadCase{"CutAtTheEnd", "\\LONG.BIN", 4096, 4096, 2148, 0x77, 6244, true},
                      ReadCase{"WholeFileInOne", "\\LONG.BIN", 0, 8192, 6244, 0x77, 6244, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpsTest, ReadReloadsTheVolumeAndLandsWholeSectors)
{
    ASSERT_EQ(open("\\LONG.BIN"), 0u);
    uint32_t sector = peek(FCB + F_SECTOR);
    poke(FCB + F_POSITION, 4096);
    drive.read_lbas.clear();
    EXPECT_EQ(read(4096), 2148u);
    uint32_t table = le32(iso(), 16 * 2048 + 140);
    // A read first loads the volume again, descriptor and path table, and then fetches the data:
    // position 4096 is two sectors into the file. The reload also leaves no directory cached,
    // hence DIR_NUMBER 0.
    EXPECT_EQ(drive.read_lbas, (std::vector<uint32_t>{16, table, sector + 2}));
    EXPECT_EQ(peek(DIR_NUMBER), 0u);
    // Compares samples from both full sectors, although only 2,148 bytes were reported: the drive
    // delivers whole sectors, so the buffer needs room for the count rounded up, not just for the
    // file's tail.
    for (uint32_t i = 0; i < 4096; i += 97)
        EXPECT_EQ(peek_byte(BUFFER + i), iso()[size_t(sector + 2) * 2048 + i]) << i;
    // The position is no longer a multiple of 2,048.
    EXPECT_EQ(read(2048), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 22u);
}

TEST_F(FileOpsTest, ReadOfZeroBytesGivesUpAfterTheCallBudget)
{
    ASSERT_EQ(open("\\LONG.BIN"), 0u);
    drive.read_calls = 0;
    // Zero counts as a whole number of sectors and passes the argument checks, so the request goes
    // as far as the drive.
    EXPECT_EQ(read(0), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 16u);
    EXPECT_EQ(drive.read_calls, 2u + 99999u);  // the two volume reads, then 99,999 refusals
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<uint32_t, uint32_t>{0x44, 0x0C}));
}

TEST_F(FileOpsTest, ReadAfterTheDiscWasSwappedFails)
{
    ASSERT_FALSE(other_iso().empty());
    ASSERT_EQ(open("\\LONG.BIN"), 0u);
    // The lid bit stays clear, as the last check confirms, so the swap can be noticed only through
    // the identity computed when the read reloads the volume.
    load_image(other_iso());
    EXPECT_EQ(read(2048), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 16u);
    EXPECT_EQ(peek(FCB + F_POSITION), 0u);
    EXPECT_EQ(drive.status & 0x10, 0u);
}

struct ReadFailCase {
    const char* name;
    uint32_t status;
    std::vector<uint32_t> read_outcomes;
};

class ReadFailureTest : public FileOpsTest, public ::testing::WithParamInterface<ReadFailCase> {};

TEST_P(ReadFailureTest, FailsWithSixteen)
{
    const ReadFailCase& c = GetParam();
    ASSERT_EQ(open("\\LONG.BIN"), 0u);
    drive.status = c.status;
    drive.read_outcomes.assign(c.read_outcomes.begin(), c.read_outcomes.end());
    EXPECT_EQ(read(2048), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 16u);
    EXPECT_EQ(peek(FCB + F_POSITION), 0u);
}

// Outcomes are used up one per read: descriptor, path table, data. So {0x80} fails the first, and
// {0x20, 0x20, 0x80} lets two through and fails the third. Unlike an open, a read does not recover
// from the lid bit by reloading.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFailureTest,
                         ::testing::Values(ReadFailCase{"Lid", 0x10, {}},
                                           ReadFailCase{"DescriptorReadFails", 0x02, {0x80}},
                                           ReadFailCase{"DataReadFails", 0x02, {0x20, 0x20, 0x80}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpsTest, EmptyAndStarPatternsListTheParentFirst)
{
    // The directory's own record is left out and the parent, whose identifier is the byte 1, comes
    // first.
    const std::vector<std::string> root = {"\x01", "A", "BIG", "DATA", "LONG.BIN;1", "SLUS_123.45;1",
                                           "SYSTEM.CNF;1"};
    EXPECT_EQ(listing(""), root);
    // An empty pattern and "*" both become twenty question marks. A question mark also matches
    // past the end of a name, so names shorter than twenty characters still match.
    EXPECT_EQ(peek_string(PATTERN), std::string(20, '?'));
    EXPECT_EQ(listing("*"), root);
    EXPECT_EQ(listing("s*"), (std::vector<std::string>{"SLUS_123.45;1", "SYSTEM.CNF;1"}));
    EXPECT_EQ(peek_string(PATTERN), "S" + std::string(19, '?'));
    EXPECT_EQ(listing("SYSTEM.CNF;1"), (std::vector<std::string>{"SYSTEM.CNF;1"}));
}

TEST_F(FileOpsTest, MatchFillsTheRecord)
{
    auto [sector, size] = file_record("\\SYSTEM.CNF;1");
    poke_words(RECORD, {0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE,
                        0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE});
    EXPECT_NE(first("SYSTEM*"), 0u);
    EXPECT_EQ(peek_string(RECORD), "SYSTEM.CNF;1");
    EXPECT_EQ(peek(RECORD + 20), 0u);
    EXPECT_EQ(peek(RECORD + 24), size);
    EXPECT_EQ(peek(RECORD + 32), sector);
    // The word at offset 28 is not part of what a match writes, so its marker has to survive.
    EXPECT_EQ(peek(RECORD + 28), 0xEEEEEEEEu);
    EXPECT_EQ(peek(LIST_DIR), 1u);
    EXPECT_EQ(next(), 0u);
}

TEST_F(FileOpsTest, ListingEndsWhenAnotherLookupOrAReadReplacedTheDirectory)
{
    EXPECT_NE(first(""), 0u);
    // The listing belongs to the root, directory 1. Opening a file in DATA puts another directory
    // in the cache, so the next match has nothing valid to go on from and ends.
    ASSERT_EQ(open("\\DATA\\FILE.TXT"), 0u);
    EXPECT_EQ(next(), 0u);
    EXPECT_NE(first(""), 0u);
    // Here it is the volume reload inside the read that drops the cached directory.
    EXPECT_EQ(read(2048), 2048u);
    EXPECT_EQ(next(), 0u);
}

TEST_F(FileOpsTest, FirstMatchWithoutAVolumeReturnsZero)
{
    drive.image[16 * 2048 + 1] = 'X';
    EXPECT_EQ(first(""), 0u);
}

TEST_F(FileOpsTest, NextMatchAfterALidEventWithAnotherDiscPutsTheIdentityBack)
{
    ASSERT_FALSE(other_iso().empty());
    EXPECT_NE(first(""), 0u);
    uint32_t identity = peek(IDENTITY);
    load_image(other_iso());
    // With the lid bit set, the next match loads the volume again and meets a different identity.
    // The old one must be back afterwards, so that the new disc is not taken for the one being
    // listed.
    drive.status = 0x10;
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(peek(IDENTITY), identity);
}

TEST_F(FileOpsTest, PatternIsCutAtTwentyCharacters)
{
    // In little-endian order the low zero byte is the pattern's terminator at offset 20; the three
    // bytes 0xEE behind it must not be written.
    poke_words(PATTERN + 20, {0xEEEEEE00});
    snapshot_ram();
    EXPECT_EQ(first("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0u);
    EXPECT_EQ(peek_string(PATTERN), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(peek(PATTERN + 20), 0xEEEEEE00u);
    // The star is the 23rd character and falls away with the cut. In the next call it is the 20th
    // and expands to a single question mark.
    EXPECT_EQ(first("ABCDEFGHIJKLMNOPQRSTUV*"), 0u);
    EXPECT_EQ(peek_string(PATTERN), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(peek(PATTERN + 20), 0xEEEEEE00u);
    EXPECT_EQ(first("ABCDEFGHIJKLMNOPQRS*"), 0u);
    EXPECT_EQ(peek_string(PATTERN), "ABCDEFGHIJKLMNOPQRS?");
}

TEST_F(FileOpsTest, ChangeDirectoryMakesRelativeNamesWork)
{
    EXPECT_EQ(chdir("\\data"), 1u);
    EXPECT_EQ(peek_string(CURRENT_DIR), "\\DATA");
    EXPECT_EQ(open("FILE.TXT"), 0u);
    EXPECT_EQ(peek(FCB + F_SIZE), 5000u);
    EXPECT_EQ(listing("f*"), (std::vector<std::string>{"FILE.TXT;1"}));
}

TEST_F(FileOpsTest, ChangeDirectoryToAMissingPathSucceedsAndLaterLookupsFail)
{
    // The path is stored without a check that it exists, so the error 2 appears only at the later
    // open.
    EXPECT_EQ(chdir("\\NOPE"), 1u);
    EXPECT_EQ(open("FILE.TXT"), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 2u);
}

TEST_F(FileOpsTest, ChangeDirectoryStoresThePathEvenWhenTheVolumeFails)
{
    drive.image[16 * 2048 + 1] = 'X';
    EXPECT_EQ(chdir("\\sub"), 0u);
    EXPECT_EQ(peek_string(CURRENT_DIR), "\\SUB");
}

TEST_F(FileOpsTest, ChangeDirectoryRefusesAPathOverTheString)
{
    poke_string(CURRENT_DIR, "\\KEPT");
    poke_words(0x5EB8, {0x11, 0x22});
    snapshot_ram();
    // One backslash and 127 letters make 128 characters, one too many; with 126 letters the 127
    // characters fit. The refusal comes before the volume load, hence no drive access.
    EXPECT_EQ(chdir("\\" + std::string(127, 'P')), 0u);
    EXPECT_EQ(peek_string(CURRENT_DIR), "\\KEPT");
    EXPECT_EQ(drive.accesses(), 0u);
    expect_only_changed({{NAME, 130}});
    EXPECT_EQ(chdir("\\" + std::string(126, 'P')), 1u);
    EXPECT_EQ(peek_string(CURRENT_DIR).size(), 127u);
    EXPECT_EQ(peek(0x5EB8), 0x11u);
}

// The length check before the copy is the device's own guard: it reads no guest memory as the
// guest would, so a refused path leaves nothing for the access recorder to compare.
TEST_F(FileOpsTest, ChangeDirectoryLengthCheckMakesNoGuestAccess)
{
    ls_reset_for_tests();
    poke_string(NAME, "\\" + std::string(127, 'P'));
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    EXPECT_EQ(run(CHDIR, {0x1234, NAME}), Outcome::RETURNED);
    // Starts at -1 so that the zero checked below must come from the recorder.
    int entries = -1;
    EXPECT_EQ(ls_shadow_record_end(&entries, nullptr), 1);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(entries, 0);
}

TEST_F(FileOpsTest, ChangeDirectoryEndRunsFromItsOwnCopy)
{
    // Enters the routine near its end with a0 pointing at the fourth character of the stored path.
    // The terminator lands there, so "\ABCD" becomes "\AB".
    ctx.gpr[4] = 0x80000000 | (CURRENT_DIR + 3);
    poke_string(CURRENT_DIR, "\\ABCD");
    ASSERT_EQ(call(0xBFC03A4C), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek_string(CURRENT_DIR), "\\AB");
}

} // namespace
