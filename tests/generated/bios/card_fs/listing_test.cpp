/*
 * Tests the directory listing: a first call that turns the caller's pattern into a search pattern,
 * and a next call that continues after the entry found last. Both calls share the pattern buffer
 * and the LAST_FOUND index in kernel RAM, so a listing depends on these staying unchanged between
 * calls. A hit returns the address of the record; 0 ends the listing, and the error word tells
 * why: 2 for no further file, 16 for a busy port or a failed card check.
 */
#include "device_rig.h"

namespace cardfs_test {
namespace {

class ListingTest : public DeviceRig {
protected:
    void SetUp() override
    {
        DeviceRig::SetUp();
        // A file of two blocks, a deleted one, a name that fills its field and a file in the last
        // entry: later blocks and deleted files must not be listed, and the search has to reach
        // entry 14.
        lay_out(0, {{0, {0x51, 8192, -1, "FIRST"}},
                    {2, {0x51, 16384, 5, "XYZ"}},
                    {5, {0x53, 0, -1, ""}},
                    {7, {0xA1, 8192, -1, "GONE"}},
                    {9, {0x51, 8192, -1, "ABCDEFGHIJKLMNOPQRST"}},
                    {14, {0x51, 8192, -1, "XYLOPHONE"}}});
        fcb(0);
    }
    // Runs a listing to its end. The name is read before the next call, because that call reuses
    // the same record.
    std::vector<std::string> list(const std::string& pattern)
    {
        std::vector<std::string> names;
        poke_string(NAME, pattern);
        EXPECT_EQ(run(FIRST_FILE, {FCB, NAME, RECORD}), Outcome::RETURNED);
        while (v0() == RECORD) {
            names.push_back(peek_string(RECORD, 21));
            EXPECT_EQ(peek(FCB + 24), 0u);
            EXPECT_EQ(run(NEXT_FILE, {FCB, RECORD}), Outcome::RETURNED);
        }
        EXPECT_EQ(v0(), 0u);
        EXPECT_EQ(peek(FCB + 24), 2u);
        return names;
    }
};

TEST_F(ListingTest, PatternsBecomeSearchPatterns)
{
    // A '*' ends the pattern and fills it with '?' up to 20 characters, so the Z in "XY*Z" is
    // ignored and XYLOPHONE matches. An empty pattern gives just 19, which leaves out the
    // 20-character name. A '?' also matches past the end of a name.
    const std::string q19(19, '?');
    struct Case {
        const char* pattern;
        std::string search;  // the pattern buffer up to and including its zero
        std::vector<std::string> names;
    } cases[] = {
        {"", q19 + '\0', {"FIRST", "XYZ", "XYLOPHONE"}},
        {"*", q19 + "?" + '\0', {"FIRST", "XYZ", "ABCDEFGHIJKLMNOPQRST", "XYLOPHONE"}},
        {"XYZ", std::string("XYZ") + '\0', {"XYZ"}},
        {"XY*Z", "XY" + std::string(18, '?') + '\0', {"XYZ", "XYLOPHONE"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", std::string("ABCDEFGHIJKLMNOPQRST") + '\0', {"ABCDEFGHIJKLMNOPQRST"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        // The buffer holds 20 characters and a zero, bytes 0-20.
        poke_byte(PATTERN + 21, 0xEE);
        EXPECT_EQ(list(k.pattern), k.names);
        const auto buf = ram(PATTERN, uint32_t(k.search.size()));
        EXPECT_EQ(std::string(buf.begin(), buf.end()), k.search);
        EXPECT_EQ(peek_byte(PATTERN + 21), 0xEEu);  // nothing past the buffer
    }
}

TEST_F(ListingTest, RecordsGiveAttributeSizeAndFirstFrame)
{
    poke_string(NAME, "*");
    for (uint32_t k = 0; k < 40; ++k)
        poke_byte(RECORD + k, 0xCC);
    ASSERT_EQ(run(FIRST_FILE, {FCB, NAME, RECORD}), Outcome::RETURNED);
    ASSERT_EQ(v0(), RECORD);
    EXPECT_EQ(peek_string(RECORD, 21), "FIRST");
    EXPECT_EQ(peek(RECORD + 20), 0x50u);
    EXPECT_EQ(peek(RECORD + 24), 8192u);
    // The first frame is (entry + 1) * 64: 64 for entry 0 and 960 for entry 14.
    EXPECT_EQ(peek(RECORD + 32), 64u);
    // The word at +28 is not part of what the call fills in.
    EXPECT_EQ(peek(RECORD + 28), 0xCCCCCCCCu);
    EXPECT_EQ(peek(LAST_FOUND), 0u);
    for (uint32_t n = 0; n < 3; ++n)
        ASSERT_EQ(run(NEXT_FILE, {FCB, RECORD}), Outcome::RETURNED);
    EXPECT_EQ(peek_string(RECORD, 21), "XYLOPHONE");
    EXPECT_EQ(peek(RECORD + 32), 960u);
    EXPECT_EQ(peek(RECORD + 24), 8192u);
}

TEST_F(ListingTest, RecordNameCopyStopsAfterTwentyFourBytes)
{
    // A crafted directory: no zero after a 20-character name for a long way, and a search
    // pattern in kernel RAM that lets it match.
    for (uint32_t k = 30; k < 32; ++k)
        poke_byte(entry(0, 9) + k, 'x');
    for (uint32_t k = 0; k < 32; ++k)
        poke_byte(entry(0, 10) + k, 'y');
    for (uint32_t k = 0; k < 40; ++k)
        poke_byte(RECORD + k, 0xCC);
    poke_string(PATTERN, std::string(60, '?'));
    // The search goes on after the index stored here, so it starts at entry 9 without a first
    // call.
    poke(LAST_FOUND, 8);
    ASSERT_EQ(run(NEXT_FILE, {FCB, RECORD}), Outcome::RETURNED);
    ASSERT_EQ(v0(), RECORD);
    // 20 characters of the name, the last two bytes of entry 9 and two of entry 10 make 24. The
    // copy runs over the attribute at +20 but stops before the size at +24.
    EXPECT_EQ(peek_string(RECORD, 24), "ABCDEFGHIJKLMNOPQRSTxxyy");
    EXPECT_EQ(peek(RECORD + 24), 8192u);
    EXPECT_EQ(peek(RECORD + 32), 640u);
}

TEST_F(ListingTest, BusyPortLeavesTheListingAlone)
{
    poke_string(NAME, "X*");
    ASSERT_EQ(run(FIRST_FILE, {FCB, NAME, RECORD}), Outcome::RETURNED);
    ASSERT_EQ(v0(), RECORD);
    const auto pattern = ram(PATTERN, 21);
    poke(BUSY, 2);
    for (uint32_t entry_point : {FIRST_FILE, NEXT_FILE}) {
        poke(FCB + 24, 0);
        // A different name shows whether a refused first call has replaced the stored pattern.
        poke_string(NAME, "FIRST");
        ASSERT_EQ(entry_point == FIRST_FILE ? run(FIRST_FILE, {FCB, NAME, RECORD}) : run(NEXT_FILE, {FCB, RECORD}),
                  Outcome::RETURNED);
        EXPECT_EQ(v0(), 0u);
        EXPECT_EQ(peek(FCB + 24), 16u);
        EXPECT_EQ(ram(PATTERN, 21), pattern);
        EXPECT_EQ(peek(LAST_FOUND), 2u);
    }
    settle();
    ASSERT_EQ(run(NEXT_FILE, {FCB, RECORD}), Outcome::RETURNED);
    // The listing continues behind entry 2 with the old pattern, as if the refused calls had not
    // been made.
    EXPECT_EQ(peek_string(RECORD, 21), "XYLOPHONE");
}

TEST_F(ListingTest, FailedCheckReturnsZeroWithError16)
{
    frame_of(cards[0], 0)[0] = 'X';
    poke(AUTO_FORMAT, 0);
    // An index no call here would produce by itself; it must still be there after the failed
    // check.
    poke(LAST_FOUND, 3);
    poke_string(NAME, "*");
    ASSERT_EQ(run(FIRST_FILE, {FCB, NAME, RECORD}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FCB + 24), 16u);
    EXPECT_EQ(peek(LAST_FOUND), 3u);
}

} // namespace
} // namespace cardfs_test
