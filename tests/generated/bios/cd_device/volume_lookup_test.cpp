// The volume load and the path lookup over xorriso images and crafted sectors.
#include "cd_rig.h"

namespace {

using namespace cdt;
using Outcome = routine_test::RoutineTest::Outcome;

// Checks how the volume load fills the path-table cache and the identity, and how the lookup walks
// a path to an index in the directory cache. One group of tests uses an image made by xorriso; the
// other builds sectors by hand, to reach record counts and name lengths at the edges of the
// caches. A volume load has to run before a lookup, because the lookup finds directories through
// the path-table cache and then reads a directory's sector when another one is cached. Markers and
// RAM snapshots around the calls show that nothing outside the expected ranges changes.
uint32_t le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// A disc of crafted sectors: volume descriptor at 16, path table at 18, directories from 20.
struct CraftedDisc {
    // Zero-filled, so the first unused length byte after the records is 0 and ends a table or
    // directory.
    Bytes image = Bytes(40 * 2048, 0);
    // Sets the identifier, the volume size at offset 80 and the path table's sector at offset 140.
    // Of these fields, which ISO 9660 stores in both byte orders or once per order, just the
    // little-endian form is written.
    CraftedDisc(uint32_t volume_size = 40)
    {
        uint8_t* pvd = &image[16 * 2048];
        pvd[0] = 1;
        std::memcpy(pvd + 1, "CD001", 5);
        put32(16 * 2048 + 80, volume_size);
        put32(16 * 2048 + 140, 18);
    }
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            image[at + i] = uint8_t(v >> (8 * i));
    }
    // Path-table records in order: (name, extent, parent).
    void path_table(const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& records)
    {
        size_t at = 18 * 2048;
        for (const auto& [name, extent, parent] : records) {
            image[at] = uint8_t(name.size());
            put32(at + 2, extent);
            image[at + 6] = uint8_t(parent);
            image[at + 7] = uint8_t(parent >> 8);
            std::memcpy(&image[at + 8], name.data(), name.size());
            at += 8 + name.size() + (name.size() & 1);
        }
    }
    // Directory records of sector s: (name, extent, size); "\0" and "\1" for self and parent.
    void directory(uint32_t s, const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& records)
    {
        size_t at = s * 2048;
        for (const auto& [name, extent, size] : records) {
            size_t length = 33 + name.size() + ((name.size() & 1) ? 0 : 1);
            image[at] = uint8_t(length);
            put32(at + 2, extent);
            put32(at + 10, size);
            image[at + 32] = uint8_t(name.size());
            std::memcpy(&image[at + 33], name.data(), name.size());
            at += length;
        }
    }
};

class VolumeTest : public CdRig {
protected:
    static Bytes& iso()
    {
        static Bytes image = build_iso(test_tree(), "CDDEV");
        return image;
    }

    // Loads the image but not the volume; each test runs the volume load itself, so the reads it
    // makes stay in the drive's log.
    void SetUp() override
    {
        CdRig::SetUp();
        ASSERT_FALSE(iso().empty()) << "xorriso did not make the test image";
        plant_events();
        load_image(iso());
    }

    // Returns the index of the match in the directory cache, or 0xFFFFFFFF. The search begins at
    // entry start. The path is written to DATA on each call, after any snapshot the test has
    // taken.
    uint32_t lookup(const std::string& path, uint32_t start = 0)
    {
        poke_string(DATA, path);
        EXPECT_EQ(run(LOOKUP, {start, DATA}), Outcome::RETURNED);
        return v0();
    }
    // Cache entries are 24 bytes long, with the name at offset 12.
    std::string cached_name(uint32_t index) const { return peek_string(DIR_CACHE + 24 * index + 12); }

    // The expected identity and path-table records of the image.
    uint32_t identity(const Bytes& image) const
    {
        uint32_t v = le32(image, 16 * 2048 + 80);
        size_t table = size_t(le32(image, 16 * 2048 + 140)) * 2048;
        for (size_t i = 0; i < 512; ++i)
            v ^= le32(image, table + 4 * i);
        return v;
    }
};

TEST_F(VolumeTest, VolumeLoadFillsThePathTableCacheAndTheIdentity)
{
    // A stale directory number, which a successful load must reset to 0 so that the next lookup
    // reads its directory afresh.
    poke(DIR_NUMBER, 3);
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(IDENTITY), identity(iso()));
    EXPECT_EQ(peek(DIR_NUMBER), 0u);
    EXPECT_EQ(drive.read_lbas, (std::vector<uint32_t>{16, le32(iso(), 16 * 2048 + 140)}));
    // Root, A, BIG, DATA, then B (under A) and SUB (under DATA) ...: path-table order.
    EXPECT_EQ(peek(PT_COUNT), 12u);
    EXPECT_EQ(peek(PT_CACHE + 0), 1u);
    EXPECT_EQ(peek(PT_CACHE + 4), 1u);
    EXPECT_EQ(peek_string(PT_CACHE + 12), "");
    EXPECT_EQ(peek_string(PT_CACHE + 44 + 12), "A");
    EXPECT_EQ(peek_string(PT_CACHE + 2 * 44 + 12), "BIG");
    EXPECT_EQ(peek_string(PT_CACHE + 3 * 44 + 12), "DATA");
    // Entries are 44 bytes: the directory's own number, its parent's number, the extent, then the
    // name at offset 12. Numbers count from 1, so DATA at index 3 is directory 4, and its parent 1
    // is the root.
    EXPECT_EQ(peek(PT_CACHE + 3 * 44), 4u);
    EXPECT_EQ(peek(PT_CACHE + 3 * 44 + 4), 1u);
    // The root's extent is the descriptor's root record's.
    EXPECT_EQ(peek(PT_CACHE + 8), le32(iso(), 16 * 2048 + 156 + 2));
}

TEST_F(VolumeTest, StartupEndsInTheVolumeLoad)
{
    // Stands in for two calls that start-up makes through the A0 table; the first has to return 1
    // in v0.
    a0_calls[0x95] = [](CPUState* c) { c->gpr[2] = 1; };
    a0_calls[0xA2] = [](CPUState*) {};
    // Clears the status words of the events planted by SetUp, so that start-up does not find them
    // in place.
    for (uint32_t i = 0; i < EVENT_COUNT; ++i)
        poke(event(i) + 4, 0);
    ASSERT_EQ(run(START), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(IDENTITY), identity(iso()));
}

struct IdCase {
    const char* name;
    std::string rom_id;
    std::string disc_id;  // bytes 1 to 5 of the descriptor
    uint32_t result;
    // Two reads mean that the identifier was accepted and the path table fetched; one means that
    // the load stopped at the descriptor.
    size_t reads;
};

class StandardIdTest : public VolumeTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(StandardIdTest, ComparesFiveBytesEqualAtACommonZero)
{
    const IdCase& c = GetParam();
    // The routine compares the disc with a string in ROM, so both sides can be varied.
    rom.string(0xBFC096F8, c.rom_id);
    for (size_t i = 0; i < 5; ++i)
        drive.image[16 * 2048 + 1 + i] = uint8_t(c.disc_id[i]);
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    EXPECT_EQ(v0(), c.result);
    EXPECT_EQ(drive.read_lbas.size(), c.reads);
}

// In the last case both strings are zero at the third byte. The comparison ends there as equal and
// never reaches "QQ". The explicit length 5 keeps the bytes behind the embedded zero in the
// string.
INSTANTIATE_TEST_SUITE_P(Cases, StandardIdTest,
                         ::testing::Values(IdCase{"Standard", "CD001", "CD001", 1, 2},
                                           IdCase{"LastByteDiffers", "CD001", "CD002", 0, 1},
                                           IdCase{"FirstByteDiffers", "CD001", "XD001", 0, 1},
                                           IdCase{"CommonZero", "CD", std::string("CD\0QQ", 5), 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeTest, FailedPathTableReadLeavesTheBareSizeAndTheCaches)
{
    poke(PT_COUNT, 7);
    poke(PT_CACHE, 0xCAFE);
    poke(DIR_NUMBER, 2);
    // One outcome per seek: the descriptor's succeeds and the path table's fails. By then the
    // identity already holds the volume size, not yet XORed with the table, while the caches keep
    // the values planted above.
    drive.seek_outcomes = {0x20, 0x8000};
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(IDENTITY), le32(iso(), 16 * 2048 + 80));
    EXPECT_EQ(peek(PT_COUNT), 7u);
    EXPECT_EQ(peek(PT_CACHE), 0xCAFEu);
    EXPECT_EQ(peek(DIR_NUMBER), 2u);
}

struct LookupCase {
    const char* name;
    std::string current, path;
    uint32_t start;
    std::string found;  // cached name of the match; empty string with found_index for index checks
    int32_t index;      // expected result when found is empty (-1: no match)
    uint32_t size;
};

class LookupTest : public VolumeTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, ResolvesPaths)
{
    const LookupCase& c = GetParam();
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    poke_string(CURRENT_DIR, c.current);
    // A marker: a failed lookup must leave the last match as it was.
    poke(LAST_MATCH, 0x99);
    uint32_t r = lookup(c.path, c.start);
    // An empty name selects the check by index, which the failing cases need as well; the size is
    // not compared then.
    if (c.found.empty()) {
        EXPECT_EQ(int32_t(r), c.index);
        EXPECT_EQ(peek(LAST_MATCH), c.index < 0 ? 0x99u : uint32_t(c.index));
        return;
    }
    ASSERT_NE(r, 0xFFFFFFFFu);
    EXPECT_EQ(cached_name(r), c.found);
    EXPECT_EQ(peek(DIR_CACHE + 24 * r + 8), c.size);
    EXPECT_EQ(peek(LAST_MATCH), r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(
        LookupCase{"RootFile", "", "\\SYSTEM.CNF;1", 0, "SYSTEM.CNF;1", 0, 50},
        LookupCase{"LoneBackslashIsTheDirectoryItself", "", "\\", 0, "", 0, 0},
        LookupCase{"NestedFile", "", "\\DATA\\FILE.TXT;1", 0, "FILE.TXT;1", 0, 5000},
        LookupCase{"ThreeLevels", "", "\\DATA\\SUB\\DEEP.TXT;1", 0, "DEEP.TXT;1", 0, 4},
        LookupCase{"SevenDirectories", "", "\\A\\B\\C\\D\\E\\F\\G\\SEVEN.TXT;1", 0, "SEVEN.TXT;1", 0, 5},
        LookupCase{"EightDirectoriesFail", "", "\\A\\B\\C\\D\\E\\F\\G\\H\\EIGHT.TXT;1", 0, "", -1, 0},
        LookupCase{"NoSuffixNoMatch", "", "\\DATA\\FILE.TXT", 0, "", -1, 0},
        LookupCase{"CaseSensitive", "", "\\data\\FILE.TXT;1", 0, "", -1, 0},
        LookupCase{"WrongParent", "", "\\SUB\\DEEP.TXT;1", 0, "", -1, 0},
        LookupCase{"MissingDirectory", "", "\\NOPE\\FILE.TXT;1", 0, "", -1, 0},
        LookupCase{"QuestionMarkMatchesACharacter", "", "\\DATA\\FILE.TXT;?", 0, "FILE.TXT;1", 0, 5000},
        LookupCase{"QuestionMarkMeetsTheNameEnd", "", "\\DATA\\FILE.TXT;1??", 0, "FILE.TXT;1", 0, 5000},
        LookupCase{"ShorterPatternFails", "", "\\DATA\\FILE.TX", 0, "", -1, 0},
        LookupCase{"RelativeWithEmptyCurrentDirectory", "", "SYSTEM.CNF;1", 0, "SYSTEM.CNF;1", 0, 50},
        LookupCase{"RelativeToTheCurrentDirectory", "\\DATA", "FILE.TXT;1", 0, "FILE.TXT;1", 0, 5000},
        LookupCase{"LastRecordOfTheFirstSector", "", "\\BIG\\F014.DAT;1", 0, "F014.DAT;1", 0, 8},
        LookupCase{"SecondSectorIsNotRead", "", "\\BIG\\F015.DAT;1", 0, "", -1, 0},
        LookupCase{"LowestIndexWins", "", "\\BIG\\F0??.DAT;1", 0, "", 2, 0},
        LookupCase{"SearchFromAStartIndex", "", "\\BIG\\F0??.DAT;1", 7, "", 7, 0},
        LookupCase{"EmptyComponentAtTheRootStays", "", "\\\\SYSTEM.CNF;1", 0, "SYSTEM.CNF;1", 0, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeTest, DirectoryIsReadOnlyWhenAnotherOneIsNeeded)
{
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    size_t reads = drive.read_lbas.size();
    EXPECT_NE(lookup("\\DATA\\FILE.TXT;1"), 0xFFFFFFFFu);
    EXPECT_EQ(drive.read_lbas.size(), reads + 1);
    EXPECT_EQ(peek(DIR_NUMBER), 4u);
    // The last component is searched as a record in its parent, so finding SUB needs DATA's sector
    // and not SUB's own.
    EXPECT_NE(lookup("\\DATA\\SUB"), 0xFFFFFFFFu);  // the same directory: no read
    EXPECT_EQ(drive.read_lbas.size(), reads + 1);
}

TEST_F(VolumeTest, FailedDirectoryReadSearchesTheOldCache)
{
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    uint32_t in_data = lookup("\\DATA\\FILE.TXT;1");
    ASSERT_NE(in_data, 0xFFFFFFFFu);
    // Fails the seek for BIG's sector. The directory number stays at 4, DATA, because it changes
    // only with a successful read.
    drive.seek_outcomes = {0x8000};
    // BIG holds no FILE.TXT, but its read fails and DATA's cache answers.
    EXPECT_EQ(lookup("\\BIG\\FILE.TXT;1"), in_data);
    EXPECT_EQ(peek(DIR_NUMBER), 4u);
}

TEST_F(VolumeTest, LongComponentFailsWithoutTouchingTheFrame)
{
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    // Registers 16 to 23 and 30 are s0 to s7 and fp, which the caller expects back.
    for (uint32_t r = 16; r <= 23; ++r)
        ctx.gpr[r] = 0x1000 + r;
    ctx.gpr[30] = 0x1030;
    // The component buffer has 44 bytes, so 43 characters and a terminator fit, and this name is
    // one too long.
    std::string component(44, 'X');
    // The lookup's frame is 112 bytes, so this is its stack pointer while it runs.
    uint32_t below = STACK - 112;
    snapshot_ram();
    EXPECT_EQ(lookup("\\" + component), 0xFFFFFFFFu);
    for (uint32_t r = 16; r <= 23; ++r)
        EXPECT_EQ(ctx.gpr[r], 0x1000 + r);
    EXPECT_EQ(ctx.gpr[30], 0x1030u);
    EXPECT_EQ(ctx.gpr[29], STACK);
    // The path buffer, and the component buffer (sp + 16, 44 bytes) and the frame's saves.
    expect_only_changed({{PATH_BUFFER, 46}, {below + 16, 43}, {below + 68, 40}, {DATA, 64}});
}

TEST_F(VolumeTest, ComponentOf43CharactersIsSearched)
{
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    size_t reads = drive.read_lbas.size();
    // The longest component that fits its buffer. It is a directory part here, so it is compared
    // with the path table and no sector is read for it.
    EXPECT_EQ(lookup("\\" + std::string(43, 'X') + "\\F.TXT;1"), 0xFFFFFFFFu);
    EXPECT_EQ(drive.read_lbas.size(), reads);  // not found in the path table
    EXPECT_EQ(peek_string(PATH_BUFFER), "\\" + std::string(43, 'X') + "\\F.TXT;1");
}

TEST_F(VolumeTest, JoinedPathOver127CharactersFails)
{
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    poke_string(CURRENT_DIR, "\\" + std::string(100, 'D'));
    poke_string(PATTERN, "KEEP");
    snapshot_ram();
    // The current directory has 101 characters; with a separator and 26 letters the path would be
    // 128. It fails before the path buffer is written, which is why that buffer is missing from
    // the ranges below. With 25 letters it is exactly 127.
    EXPECT_EQ(lookup(std::string(26, 'P')), 0xFFFFFFFFu);
    EXPECT_EQ(peek_string(PATTERN), "KEEP");
    expect_only_changed({{STACK - 112, 112}, {DATA, 32}});
    // 127 characters joined still build (the 100-character component then fails).
    EXPECT_EQ(lookup(std::string(25, 'P')), 0xFFFFFFFFu);
    EXPECT_EQ(peek_string(PATH_BUFFER).size(), 127u);
}

// ---- crafted sectors ----

class CraftedTest : public CdRig {
protected:
    // Leaves the drive without an image, since each test crafts its own disc and loads it.
    void SetUp() override
    {
        CdRig::SetUp();
        plant_events();
    }
};

TEST_F(CraftedTest, PathTableIdentifierStopsBeforeTheIdentity)
{
    CraftedDisc disc;
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> records = {{std::string(1, '\0'), 20, 1}};
    // The root and D1 to D43 fill 44 entries, which puts the long name in the last one.
    for (int i = 1; i < 44; ++i)
        records.push_back({"D" + std::to_string(i), 21, 1});
    records.push_back({std::string(100, 'L'), 22, 1});  // the 45th: runs past 0x5E30
    disc.path_table(records);
    load_image(disc.image);
    // Markers behind the cache. Neither is among the ranges allowed to change, so an identifier
    // copied at full length would show up.
    poke_string(CURRENT_DIR, "\\KEPT");
    poke_words(0x5EB8, {0x11, 0x22, 0x33, 0x44});
    snapshot_ram();
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(PT_COUNT), 45u);
    // Starts from the crafted disc's default volume size of 40.
    uint32_t expected = 40;
    for (size_t i = 0; i < 512; ++i)
        expected ^= le32(disc.image, 18 * 2048 + 4 * i);
    EXPECT_EQ(peek(IDENTITY), expected);
    // The last entry has 44 - 12 = 32 bytes for its name, so 32 of the 100 letters are kept and no
    // terminator follows. Reading on as a string meets 0x2D, which is 45, the number of records.
    EXPECT_EQ(peek_string(PT_CACHE + 44 * 44 + 12, 64), std::string(32, 'L') + std::string("\x2D", 1));
    expect_only_changed({{PT_CACHE, IDENTITY + 4 - PT_CACHE},
                         {DIR_NUMBER, 4},
                         {SECTOR_BUFFER, 2048},
                         {STACK - 0x100, 0x100},
                         {EVENTS, EVENT_BYTES * EVENT_COUNT}});
}

TEST_F(CraftedTest, PathTableIsCutAt45Records)
{
    CraftedDisc disc;
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> records = {{std::string(1, '\0'), 20, 1}};
    for (int i = 1; i < 60; ++i)
        records.push_back({"D" + std::to_string(i), 21, 1});
    disc.path_table(records);
    load_image(disc.image);
    snapshot_ram();
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    EXPECT_EQ(peek(PT_COUNT), 45u);
    // The root is entry 0, so D44 is the 45th and last one kept; D45 to D59 are dropped.
    EXPECT_EQ(peek_string(PT_CACHE + 44 * 44 + 12), "D44");
    expect_only_changed({{PT_CACHE, IDENTITY + 4 - PT_CACHE},
                         {DIR_NUMBER, 4},
                         {SECTOR_BUFFER, 2048},
                         {STACK - 0x100, 0x100},
                         {EVENTS, EVENT_BYTES * EVENT_COUNT}});
}

TEST_F(CraftedTest, DirectoryIdentifierStopsBeforeThePathTableCache)
{
    CraftedDisc disc;
    disc.path_table({{std::string(1, '\0'), 20, 1}});
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> records = {{std::string(1, '\0'), 20, 2048},
                                                                        {std::string(1, '\1'), 20, 2048}};
    // Names start at F2 because self and parent take entries 0 and 1, so a file's number equals
    // its index.
    for (int i = 2; i < 39; ++i)
        records.push_back({"F" + std::to_string(i) + ";1", 30, 10});
    records.push_back({std::string(100, 'N'), 31, 11});  // the 40th
    disc.directory(20, records);
    load_image(disc.image);
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    uint32_t pt_first = peek(PT_CACHE);
    // Written before the snapshot, so DATA need not be listed among the changed ranges.
    poke_string(DATA, "\\F2;1");
    snapshot_ram();
    ASSERT_EQ(run(LOOKUP, {0, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 2u);
    EXPECT_EQ(peek(DIR_COUNT), 40u);
    EXPECT_EQ(peek(DIR_NUMBER), 1u);
    // The long name sits in the last entry, just before the path-table cache. An overrun would
    // spoil that cache's first word, and later lookups would go to the wrong directory.
    EXPECT_EQ(peek(PT_CACHE), pt_first);
    EXPECT_EQ(peek(DIR_CACHE + 39 * 24 + 4), 31u);
    expect_only_changed({{PATH_BUFFER, 6},
                         {LAST_MATCH, 4},
                         {DIR_CACHE, PT_CACHE - DIR_CACHE},
                         {SECTOR_BUFFER, 2048},
                         {STACK - 0x100, 0x100},
                         {EVENTS, EVENT_BYTES * EVENT_COUNT}});
}

TEST_F(CraftedTest, DirectoryIsCutAt40Records)
{
    CraftedDisc disc;
    disc.path_table({{std::string(1, '\0'), 20, 1}});
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> records = {{std::string(1, '\0'), 20, 2048},
                                                                        {std::string(1, '\1'), 20, 2048}};
    for (int i = 2; i < 50; ++i)
        records.push_back({"F" + std::to_string(i) + ";1", 30 + i, 10});
    disc.directory(20, records);
    load_image(disc.image);
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    poke_string(DATA, "\\F39;1");
    ASSERT_EQ(run(LOOKUP, {0, DATA}), Outcome::RETURNED);
    // F39 has index 39 and is the last of the 40 entries. F40 is in the sector but not in the
    // cache, so it cannot be found.
    EXPECT_EQ(v0(), 39u);
    EXPECT_EQ(peek(DIR_COUNT), 40u);
    poke_string(DATA, "\\F40;1");
    ASSERT_EQ(run(LOOKUP, {0, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0xFFFFFFFFu);
}

TEST_F(CraftedTest, RecordCrossingTheSectorEndIsReadPastTheBuffer)
{
    CraftedDisc disc;
    disc.path_table({{std::string(1, '\0'), 20, 1}});
    // Self and parent (34 bytes each), eight records of 240 bytes, then one of 114 bytes at
    // sector offset 1,988 whose 80-character name runs 53 bytes past the sector's end.
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> records = {{std::string(1, '\0'), 20, 2048},
                                                                        {std::string(1, '\1'), 20, 2048}};
    // Each takes 33 + 206 + 1 = 240 bytes, so the next record starts at 68 + 8 * 240 = 1988.
    for (int i = 0; i < 8; ++i)
        records.push_back({std::string(206, char('A' + i)), 30, 1});
    // At 33 + 27 = 60 bytes this record ends exactly at 2048, so it can be laid out within the
    // sector before its lengths are raised below.
    records.push_back({std::string(27, 'Z'), 31, 2});
    disc.directory(20, records);
    // Changes only the two length bytes: 33 + 80 + 1 = 114 for the record and 80 for the name. The
    // name starts at 1988 + 33 = 2021, which leaves 27 of its bytes inside the sector.
    disc.image[20 * 2048 + 1988] = 114;
    disc.image[20 * 2048 + 1988 + 32] = 80;
    load_image(disc.image);
    ASSERT_EQ(run(VOLUME_LOAD), Outcome::RETURNED);
    // Fills the guest RAM behind the sector buffer, so the bytes taken from there can be
    // recognised in the cached name.
    for (uint32_t i = 0; i < 53; ++i)
        poke_byte(SECTOR_BUFFER + 2048 + i, 'T');
    // The lone backslash matches entry 0, the directory itself; the lookup is made for its side
    // effect of caching the root.
    poke_string(DATA, "\\");
    ASSERT_EQ(run(LOOKUP, {0, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    // Self, parent, the eight long records and the crossing one, which is therefore entry 10.
    EXPECT_EQ(peek(DIR_COUNT), 11u);
    EXPECT_EQ(peek_string(DIR_CACHE + 10 * 24 + 12), std::string(27, 'Z') + std::string(53, 'T'));
    EXPECT_EQ(peek(DIR_CACHE + 10 * 24 + 4), 31u);
}

} // namespace
