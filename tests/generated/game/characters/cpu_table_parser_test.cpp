/*
 * Feeds hand-built table files to the parser and checks the pointers it stores, the order it
 * leaves entries in and the screens it shows for faulty files; the pair sort and the position
 * rings are tested on their own. TableFile collects the bytes and notes where groups and lists
 * start, and parse() copies the bytes to emulated memory before the run, so the expected pointers
 * come from the builder. The parser returns the number of pointers stored, which is the groups
 * plus 16 lists.
 */
#include "characters_rig.h"

#include <cstdint>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t TABLE = 0x80095B90, WORK = 0x80095D90, FILE_AT = 0x800B0000;
constexpr uint32_t SORTED = 0x800A0000;

using Entries = std::vector<std::pair<uint8_t, uint8_t>>;

// Builds a table file: groups (their entries), then 16 lists.
struct TableFile {
    std::vector<uint8_t> bytes;
    // Addresses of the first entry after a header, worked out while building; they hold because
    // plant() puts the bytes at FILE_AT.
    std::vector<uint32_t> group_starts, list_starts;

    void entry(uint8_t b0, uint8_t b1 = 0xEE)
    {
        bytes.push_back(b0);
        bytes.push_back(b1);
    }
    // In a well-formed file the headers count up from 1, so callers pass the group's 1-based
    // position. The item loop may run zero times, which leaves the closing 0xFF right after the
    // header.
    void group(uint8_t header, const Entries& items)
    {
        entry(header);
        group_starts.push_back(FILE_AT + static_cast<uint32_t>(bytes.size()));
        for (const auto& [item, weight] : items)
            entry(item, weight);
        entry(0xFF);
    }
    // The header 0x39 is 57, one past the 56 groups of the largest file here, and tells the parser
    // that the lists begin. An end byte other than 0xFD makes the file faulty.
    void lists(const std::vector<int>& lengths, uint8_t end = 0xFD)
    {
        entry(0x39);
        for (size_t j = 0; j < lengths.size(); ++j) {
            if (j)
                entry(0x11);  // header, not read
            list_starts.push_back(FILE_AT + static_cast<uint32_t>(bytes.size()));
            for (int i = 0; i < lengths[j]; ++i)
                entry(static_cast<uint8_t>(0x20 + i), 1);
            entry(0xFE);
        }
        entry(end);
    }
    void plant() const
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            RoutineTest::poke_byte(FILE_AT + static_cast<uint32_t>(i), bytes[i]);
    }
};

const std::vector<int> SIXTEEN(16, 2);

class CpuTableParserTest : public CharactersTest {
protected:
    void SetUp() override
    {
        CharactersTest::SetUp();
        // Both stubs return to the parser, so a test can see how it carries on after showing a
        // screen.
        stub(TEXT_SCREEN, {});
        stub(FATAL_SCREEN, {});
    }

    uint32_t parse(const TableFile& f)
    {
        f.plant();
        calls.clear();
        return run(PARSE_CPU_TABLE, TABLE, WORK, FILE_AT);
    }

    static Entries read_entries(uint32_t at, size_t n)
    {
        Entries out;
        for (size_t i = 0; i < n; ++i)
            out.emplace_back(peek_byte(at + 2 * i), peek_byte(at + 2 * i + 1));
        return out;
    }
};

TEST_F(CpuTableParserTest, AWellFormedFilePointsAtEveryGroupAndList)
{
    TableFile f;
    f.group(1, {{'a', 30}, {'b', 10}, {'c', 50}, {'d', 10}});
    f.group(2, {{'x', 100}});
    f.group(3, {{'p', 200}, {'q', 156}});  // 356: low byte 100
    std::vector<int> lengths = SIXTEEN;
    lengths[4] = 0;  // an empty list points at its own 0xFE entry
    f.lists(lengths);
    // Planting before the snapshot matters: parse() plants again, and writing the same bytes then
    // does not count as a change.
    f.plant();
    snapshot_ram();
    EXPECT_EQ(parse(f), 19u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(peek(TABLE + 4 * k), f.group_starts[k]) << k;
    for (uint32_t j = 0; j < 16; ++j)
        EXPECT_EQ(peek(TABLE + 4 * (3 + j)), f.list_starts[j]) << j;
    // Word 7 is 3 groups + list 4, the empty one.
    EXPECT_EQ(peek_byte(peek(TABLE + 4 * 7)), 0xFEu);
    // The entries b and d share weight 10 and keep their file order.
    EXPECT_EQ(read_entries(f.group_starts[0], 4), (Entries{{'b', 10}, {'d', 10}, {'a', 30}, {'c', 50}}));
    EXPECT_EQ(read_entries(f.group_starts[2], 2), (Entries{{'q', 156}, {'p', 200}}));
    EXPECT_TRUE(calls.empty());
    // Sorting rewrites 4 pairs (8 bytes) and 2 pairs (4 bytes) in place, and the one-entry group
    // stays as it was. WORK is not listed, so that area must end unchanged although the parser
    // receives its address.
    expect_only_changed({{TABLE, 4 * 19}, {f.group_starts[0], 8}, {f.group_starts[2], 4}, {STACK - 40, 40}});
}

TEST_F(CpuTableParserTest, AFileWithoutGroupsHasOnlyTheLists)
{
    TableFile f;
    f.lists(SIXTEEN);
    EXPECT_EQ(parse(f), 16u);
    // With no groups the first list takes word 0; it starts 2 bytes into the file, after the 0x39
    // header.
    EXPECT_EQ(peek(TABLE), FILE_AT + 2);
    EXPECT_EQ(peek(TABLE + 60), f.list_starts[15]);
}

TEST_F(CpuTableParserTest, FiftySixGroupsGiveSeventyTwoWords)
{
    TableFile f;
    for (int k = 1; k <= 56; ++k)
        f.group(static_cast<uint8_t>(k), {{1, 60}, {2, 40}});
    f.lists(SIXTEEN);
    // 56 groups + 16 lists = 72, with the first list pointer directly after the last group's.
    EXPECT_EQ(parse(f), 72u);
    EXPECT_EQ(peek(TABLE + 4 * 55), f.group_starts[55]);
    EXPECT_EQ(peek(TABLE + 4 * 56), f.list_starts[0]);
}

TEST_F(CpuTableParserTest, FaultyFilesShowTheirScreenAndParsingGoesOn)
{
    struct Case {
        int gap_group;      // header written wrong in this group (1-based), 0: none
        int empty_group;    // this group has no entries, 0: none
        uint8_t end;
        uint32_t screen, message, argument;
    };
    // The argument is the group's position, not the header found: group 1 carrying header 2
    // reports 1. Later groups with correct headers raise no further screen, so the expected number
    // moves on past a wrong one. The empty group's weights sum to 0 instead of 100.
    const std::vector<Case> cases = {
        {1, 0, 0xFD, TEXT_SCREEN, 0x80011784, 1},
        {2, 0, 0xFD, TEXT_SCREEN, 0x80011784, 2},
        {0, 2, 0xFD, TEXT_SCREEN, 0x800117A0, 2},
        {0, 0, 0xFC, FATAL_SCREEN, 0x800117B8, 0},
    };
    for (const Case& c : cases) {
        TableFile f;
        for (int k = 1; k <= 3; ++k) {
            const uint8_t header = static_cast<uint8_t>(k == c.gap_group ? k + 1 : k);
            f.group(header, k == c.empty_group ? Entries{} : Entries{{7, 100}});
        }
        f.lists(SIXTEEN, c.end);
        EXPECT_EQ(parse(f), 19u);  // runs on as if the test had passed
        ASSERT_EQ(calls.size(), 1u) << c.message;
        EXPECT_EQ(calls[0].address, c.screen);
        EXPECT_EQ(calls[0].a[0], c.message);
        EXPECT_EQ(calls[0].a[1], c.argument);
        EXPECT_EQ(peek(TABLE + 4 * 2), f.group_starts[2]);
    }
}

class PairSortTest : public CharactersTest {};

TEST_F(PairSortTest, SortsStablyByTheSecondByte)
{
    struct Case {
        int32_t n;
        Entries before, after;
    };
    const Entries mixed = {{1, 30}, {2, 10}, {3, 50}, {4, 10}, {5, 0}, {6, 255}};
    // Weight 255 sorts last, so the bytes compare as unsigned. With n = 3 the first three pairs
    // are sorted and the rest stay in place.
    const std::vector<Case> cases = {
        {6, mixed, {{5, 0}, {2, 10}, {4, 10}, {1, 30}, {3, 50}, {6, 255}}},
        {3, mixed, {{2, 10}, {1, 30}, {3, 50}, {4, 10}, {5, 0}, {6, 255}}},
        {1, mixed, mixed},
        {0, mixed, mixed},
        {-5, mixed, mixed},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.before.size(); ++i) {
            poke_byte(SORTED + 2 * static_cast<uint32_t>(i), c.before[i].first);
            poke_byte(SORTED + 2 * static_cast<uint32_t>(i) + 1, c.before[i].second);
        }
        // The count is read as signed: -5 arrives as 0xFFFFFFFB and has to leave the pairs alone,
        // as 0 does.
        run(SORT_PAIRS, static_cast<uint32_t>(c.n), SORTED);
        Entries got;
        for (size_t i = 0; i < c.after.size(); ++i)
            got.emplace_back(peek_byte(SORTED + 2 * static_cast<uint32_t>(i)), peek_byte(SORTED + 2 * static_cast<uint32_t>(i) + 1));
        EXPECT_EQ(got, c.after) << c.n;
    }
}

// The side record holds two pairs of rings: 5 words of x at 0x8C and of y at 0xA0, then 7 words of
// x at 0xB4 and of y at 0xD0. The bytes at 0xFA and 0xFB are their next slots, and the byte at
// 0xED switches recording on.
class PositionHistoryTest : public CharactersTest {
protected:
    static constexpr uint32_t OBJECTS = 0x80089030;
    void place(uint32_t side, uint32_t x, uint32_t y)
    {
        poke(OBJECTS + 0xFC * side + 0x10, x);
        poke(OBJECTS + 0xFC * side + 0x14, y);
    }
};

// Index 9 is out of range for the 5-slot ring yet must stay 9, so the flags are tested before the
// index is reduced.
TEST_F(PositionHistoryTest, FlagsZeroWriteNothing)
{
    poke_byte(side_record(1) + 0xED, 0);
    poke_byte(side_record(1) + 0xFA, 9);
    snapshot_ram();
    run(RECORD_POSITION, 1);
    expect_only_changed({});
}

// 7 mod 5 = 2 and 9 mod 7 = 2, so both rings write slot 2, at byte offset 8, and both indices
// become 3.
TEST_F(PositionHistoryTest, IndicesAreReducedBeforeUse)
{
    const uint32_t r = side_record(0);
    poke_byte(r + 0xED, 3);
    poke_byte(r + 0xFA, 7);
    poke_byte(r + 0xFB, 9);
    place(0, 0x1234, 0x5678);
    snapshot_ram();
    run(RECORD_POSITION, 0);
    EXPECT_EQ(peek(r + 0x8C + 8), 0x1234u);
    EXPECT_EQ(peek(r + 0xA0 + 8), 0x5678u);
    EXPECT_EQ(peek(r + 0xB4 + 8), 0x1234u);
    EXPECT_EQ(peek(r + 0xD0 + 8), 0x5678u);
    EXPECT_EQ(peek_byte(r + 0xFA), 3u);
    EXPECT_EQ(peek_byte(r + 0xFB), 3u);
    expect_only_changed({{r + 0x8C + 8, 4}, {r + 0xA0 + 8, 4}, {r + 0xB4 + 8, 4}, {r + 0xD0 + 8, 4}, {r + 0xFA, 2}});
}

TEST_F(PositionHistoryTest, SevenCallsFillBothRingsForEveryFlagValue)
{
    for (uint32_t flags : {1u, 2u, 3u}) {
        const uint32_t r = side_record(1);
        poke_byte(r + 0xED, flags);
        poke_byte(r + 0xFA, 0);
        poke_byte(r + 0xFB, 0);
        for (uint32_t i = 0; i < 7; ++i) {
            place(1, 100 + i, 200 + i);
            run(RECORD_POSITION, 1);
        }
        for (uint32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(peek(r + 0xB4 + 4 * i), 100 + i);
            EXPECT_EQ(peek(r + 0xD0 + 4 * i), 200 + i);
        }
        // The 5-ring holds calls 5 and 6 over slots 0 and 1.
        EXPECT_EQ(peek(r + 0x8C), 105u);
        EXPECT_EQ(peek(r + 0x8C + 4), 106u);
        EXPECT_EQ(peek(r + 0x8C + 8), 102u);
        // Seven calls from 0 leave 7 mod 5 = 2 here, and the 7-ring's index is stored wrapped, as
        // 0 instead of 7.
        EXPECT_EQ(peek_byte(r + 0xFA), 2u);
        EXPECT_EQ(peek_byte(r + 0xFB), 0u);
    }
}

} // namespace
