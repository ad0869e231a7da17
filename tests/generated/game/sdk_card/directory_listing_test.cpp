/*
 * Checks the directory listing and the first-entry call it is built on. The listing tests stub the
 * first-entry routine, the BIOS next-entry function and the event wait, so a made-up card can
 * serve numbered entries while the window, the retries and the count word are checked. The
 * first-entry tests run the real routine against a device table in low RAM, where it swaps the
 * forwarder into the matching entry before calling the BIOS. The last test joins the two halves by
 * letting the BIOS call run that forwarder, which undoes the swap.
 */
#include "sdk_card_test.h"

#include <string>

namespace {

using namespace card_test;

constexpr uint32_t PATTERN = 0x80062000, ARRAY = 0x80064000, COUNT_WORD = 0x80063000;

// A card's matching entries: 40 bytes each, word j of entry i = 0xE0000000 + 0x100 i + j.
class DirectoryListingTest : public CardTest {
protected:
    // Start of the listing routine's stack frame. The tests find the full path at +0x10, the entry
    // buffer at +0x30 and the card check's result word at +0x58.
    static constexpr uint32_t FRAME = STACK - 0x88;
    // Number of matching entries on the made-up card; served counts those handed out since the
    // last first-entry call.
    uint32_t files = 0;
    uint32_t served = 0;
    // Results of successive event waits. When they run out the last one repeats, so {0} makes each
    // wait succeed.
    std::vector<uint32_t> wait_codes{0};
    size_t next_wait = 0;

    // Writes the next numbered entry into the buffer. Word 3 of entry 2, for example, is
    // 0xE0000203, so a copied word shows where it came from.
    void serve(uint32_t buffer)
    {
        for (uint32_t j = 0; j < 10; ++j)
            poke(buffer + 4 * j, 0xE0000000 + 0x100 * served + j);
        ++served;
    }
    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(PATTERN, "BASLUS*");
        // Appends the second text at the end of the first, as the listing needs to join the device
        // name and the pattern.
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    poke_string(dest + uint32_t(peek_string(dest).size()), peek_string(c.gpr[psx::A1]));
                                },
                                {},
                                {},
                                false});
        stub(FIRST_ENTRY, {[this](CPUState& c) {
                               // A retry starts the directory over, so the count goes back to the
                               // first entry.
                               served = 0;
                               c.gpr[psx::V0] = files > 0 ? 1 : 0;
                               if (files > 0)
                                   serve(c.gpr[psx::A1]);
                           },
                           {},
                           {},
                           false});
        fake_bios(0xB0, 0x43, {[this](CPUState& c) {
                                   // Returns 0 once all entries have been served, which is how the
                                   // walk learns that it has reached the end. Unlike the
                                   // first-entry call, this one takes its buffer in A0.
                                   c.gpr[psx::V0] = served < files ? 1 : 0;
                                   if (served < files)
                                       serve(c.gpr[psx::A0]);
                               },
                               {},
                               {},
                               false});
        stub(WAIT_GROUP_B, {[this](CPUState& c) {
                                c.gpr[psx::V0] = wait_codes[std::min(next_wait, wait_codes.size() - 1)];
                                ++next_wait;
                            },
                            {},
                            {},
                            false});
        stub_result(HOOK_OFF, 0);
        stub_result(HOOK_ON, 0);
        stub_result(START_INFO, 1);
        // The card check ends with result 0x8007, written through the pointer in A2; a listing
        // that gives up has to return that value.
        stub(COLLECT, {[](CPUState& c) { poke(c.gpr[psx::A2], 0x8007); }, {1}, {}, false});
        // Differs on purpose from the channel 0x01 that list() passes: the port bit follows this
        // word, giving 1 shifted left by 16, while the path is built from the argument, giving
        // "bu01:".
        poke(CHANNEL, 0x10);
        poke(PORT_BITS, 0);
        poke(COUNT_WORD, 0xC0C0C0C0);
    }
    // Calls the listing with six arguments. Four go in registers, and the last two lie at 0x10 and
    // 0x14 above SP, since the calling convention reserves the first 16 bytes for the register
    // arguments.
    uint32_t list(int32_t first, int32_t max, uint32_t array = ARRAY, uint32_t count_word = COUNT_WORD)
    {
        ctx.gpr[psx::A0] = 0x01;
        ctx.gpr[psx::A1] = PATTERN;
        ctx.gpr[psx::A2] = array;
        ctx.gpr[psx::A3] = count_word;
        poke(STACK + 0x10, uint32_t(first));
        poke(STACK + 0x14, uint32_t(max));
        EXPECT_EQ(call(LIST_DIRECTORY), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Counts the BIOS next-entry calls. The mask drops the segment bits, so the vector is
    // recognised through any mirror of low RAM, and T1 tells the function.
    size_t nexts() const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += (c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == 0x43;
        return n;
    }
};

TEST_F(DirectoryListingTest, RefusesWhileAnOperationIsSet)
{
    poke(OPERATION, 1);
    snapshot_ram();
    EXPECT_EQ(list(0, 5), 0xFFFFFFFFu);
    ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
    EXPECT_EQ(calls[0].a[0], MSG_BUSY_2);
    // The 12 bytes above the frame are the home slot of the fourth argument and the two stack
    // arguments that list() pokes after the snapshot. COUNT_WORD is not in the list, so a refusal
    // must leave it alone.
    expect_only_changed({{FRAME, 0x88}, {STACK + 0x0C, 12}});
}

TEST_F(DirectoryListingTest, AnEmptyWindowWritesACountOfZero)
{
    files = 3;
    // In each pair first plus max is 0 or less, so the window ends before entry 0. The directory
    // is then not read at all, though the card has three entries.
    for (auto [k, m] : {std::pair{0, 0}, {2, -2}, {-1, 0}, {-5, 3}}) {
        calls.clear();
        poke(COUNT_WORD, 0xC0C0C0C0);
        EXPECT_EQ(list(k, m), 0u);
        EXPECT_EQ(peek(COUNT_WORD), 0u);
        EXPECT_EQ(count(FIRST_ENTRY), 0u);
        EXPECT_EQ(nexts(), 0u);
        EXPECT_EQ(peek(PORT_BITS), 0x10000u);  // the channel word's bit
        EXPECT_EQ(peek_string(FRAME + 0x10), "bu01:BASLUS*");
    }
}

TEST_F(DirectoryListingTest, TheWindowSkipsKAndCopiesAtMostM)
{
    // The walk stops at entry k + m or when next-entry returns 0, whichever comes first. With 5
    // files, k = 2 and m = 2, it needs entries 0 to 3: one first-entry call and three next calls,
    // with entries 2 and 3 copied.
    const struct {
        uint32_t files;
        int32_t k, m;
        uint32_t array;
        uint32_t first_copied, copied, next_calls;
    } cases[] = {
        {3, 1, 5, ARRAY, 1, 2, 3},  // next-file's 0 ends the walk
        {5, 0, 2, ARRAY, 0, 2, 1},  // no third entry asked for
        {5, 2, 2, ARRAY, 2, 2, 3},
        {3, 0, 5, 0, 0, 0, 3},      // no array: walked, not copied
        {0, 0, 5, ARRAY, 0, 0, 0},
    };
    for (const auto& c : cases) {
        calls.clear();
        files = c.files;
        wait_codes = {0};
        next_wait = 0;
        // The fill pattern reaches well past the two entries that a case copies at most, so the
        // word after the last copy shows whether one too many was written.
        for (uint32_t a = ARRAY; a < ARRAY + 0x100; a += 4)
            poke(a, 0xAAAAAAAA);
        EXPECT_EQ(list(c.k, c.m, c.array), 0u);
        EXPECT_EQ(peek(COUNT_WORD), c.copied);
        EXPECT_EQ(count(FIRST_ENTRY), 1u);
        EXPECT_EQ(nexts(), c.next_calls);
        for (uint32_t e = 0; e < c.copied; ++e)
            for (uint32_t j = 0; j < 10; ++j)
                EXPECT_EQ(peek(ARRAY + 0x28 * e + 4 * j), 0xE0000000 + 0x100 * (c.first_copied + e) + j);
        EXPECT_EQ(peek(ARRAY + 0x28 * c.copied), 0xAAAAAAAAu);
        if (const auto first = calls_to(FIRST_ENTRY); !first.empty()) {
            EXPECT_EQ(first[0].a[0], FRAME + 0x10);
            EXPECT_EQ(first[0].a[1], FRAME + 0x30);
        }
    }
}

TEST_F(DirectoryListingTest, FailedFirstFileAttempts)
{
    // A wait code other than 0 makes the listing try again, up to four attempts. {2, 2, 0}
    // succeeds on the third with an empty directory and a count of 0. After four failures the card
    // check runs once, its result is returned and the count word keeps its old value.
    const struct {
        std::vector<uint32_t> codes;
        uint32_t result, attempts, checks, count_word;
    } cases[] = {
        {{0}, 0, 1, 0, 0},                       // only the done event: nothing listed
        {{1, 2, 4, 3}, 0x8007, 4, 1, 0xC0C0C0C0},  // four failures: the card check's result
        {{2, 2, 0}, 0, 3, 0, 0},
    };
    files = 0;
    for (const auto& c : cases) {
        calls.clear();
        wait_codes = c.codes;
        next_wait = 0;
        poke(COUNT_WORD, 0xC0C0C0C0);
        EXPECT_EQ(list(0, 4), c.result);
        EXPECT_EQ(count(FIRST_ENTRY), c.attempts);
        EXPECT_EQ(count(CLEAR_EVENTS), 0u);  // not stubbed: runs, so count the event tests
        // Each attempt clears the events first, which tests all eight. The wait is stubbed and
        // adds no tests of its own.
        EXPECT_EQ(count(CALL_TEST_EVENT), 8 * c.attempts);
        EXPECT_EQ(count(START_INFO), c.checks);
        EXPECT_EQ(count(HOOK_OFF), c.checks);
        EXPECT_EQ(count(HOOK_ON), c.checks);
        EXPECT_EQ(peek(COUNT_WORD), c.count_word);
        EXPECT_EQ(nexts(), 0u);
        for (const Call& info : calls_to(START_INFO))
            EXPECT_EQ(info.a[0], 0x01u);
        // The check is collected in waiting mode, with a null pointer for the code because only
        // the result is wanted.
        for (const Call& wait : calls_to(COLLECT)) {
            EXPECT_EQ(wait.a[0], 0u);
            EXPECT_EQ(wait.a[1], 0u);
            EXPECT_EQ(wait.a[2], FRAME + 0x58);
        }
    }
}

TEST_F(DirectoryListingTest, ANullCountPointerIsNotWritten)
{
    files = 2;
    snapshot_ram();
    EXPECT_EQ(list(0, 5, ARRAY, 0), 0u);
    // the stack from the callees' frames up to the caller's argument words
    expect_only_changed({{FRAME - 0x20, 0xC0}, {ARRAY, 0x50}, {PORT_BITS, 4}, {EVENT_FLAGS, 0x20}});
}

// The device table for the first-file call: names in low RAM, 80-byte entries.
class FirstEntryTest : public CardTest {
protected:
    static constexpr uint32_t TABLE = 0x0000A000, NAMES = 0x0000B000;
    static constexpr uint32_t PATH = 0x80062000, BUFFER = 0x80063000;

    void SetUp() override
    {
        CardTest::SetUp();
        stub(CALL_TEXT_COMPARE, {[](CPUState& c) {
                                     c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]) == peek_string(c.gpr[psx::A1]) ? 0 : 1;
                                 },
                                 {},
                                 {},
                                 false});
        fake_bios(0xB0, 0x42, {{}, {0x2A}, {}, false});
        poke_string(NAMES, "tty");
        poke_string(NAMES + 0x10, "bu");
        poke_string(NAMES + 0x20, "cdrom");
        // Entry 0 has no name and entries 2 and 3 both match "bu", so a search for it compares
        // entries 1 and 2 and stops there.
        table({0, NAMES, NAMES + 0x10, NAMES + 0x10, NAMES + 0x20});
        // A marker that shows whether the saved routine was overwritten.
        poke(SAVED_DEVICE_ROUTINE, 0x5AFE);
    }
    void table(std::vector<uint32_t> names, uint32_t extra_bytes = 0)
    {
        poke(DEVICE_TABLE, TABLE);
        // The extra bytes let a test end the table in the middle of an entry.
        poke(DEVICE_TABLE_SIZE, uint32_t(names.size()) * 80 + extra_bytes);
        for (uint32_t i = 0; i < names.size(); ++i) {
            poke(TABLE + 80 * i, names[i]);
            poke(TABLE + 80 * i + 0x34, 0x80050000 + 0x100 * i);
        }
    }
    uint32_t first(const std::string& path)
    {
        poke_string(PATH, path);
        ctx.gpr[psx::A0] = PATH;
        ctx.gpr[psx::A1] = BUFFER;
        EXPECT_EQ(call(FIRST_ENTRY), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Picks out the calls to BIOS function 0x42 of the B0 vector, the one the routine ends in when
    // a device matches.
    std::vector<Call> walks() const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == 0x42)
                out.push_back(c);
        return out;
    }
};

TEST_F(FirstEntryTest, TakesOverTheFirstMatchingDeviceRoutine)
{
    EXPECT_EQ(first("bu10:BASLUS*"), 0x2Au);
    EXPECT_EQ(peek_string(DEVICE_NAME_TEXT), "bu");
    // Entry 2's own routine, 0x80050000 + 0x200, is saved before the forwarder takes its place.
    EXPECT_EQ(peek(SAVED_DEVICE_ROUTINE), 0x80050200u);
    EXPECT_EQ(peek(TABLE + 80 * 2 + 0x34), DEVICE_FORWARDER);
    EXPECT_EQ(peek(TABLE + 80 * 3 + 0x34), 0x80050300u);  // only the first match
    EXPECT_EQ(count(CALL_TEXT_COMPARE), 4u);              // two named entries per search
    ASSERT_EQ(walks().size(), 1u);
    EXPECT_EQ(walks()[0].a[0], PATH);
    EXPECT_EQ(walks()[0].a[1], BUFFER);
}

TEST_F(FirstEntryTest, NoMatchingDeviceMakesNoCall)
{
    // The literal is split because "\xC1bu" would read the b as another hex digit. The byte is an
    // 'A' with its top bit set and must not lead to a match.
    for (const std::string path : {"0bu:X", "\xC1" "bu10:X", "mc:X", ":bu"}) {
        calls.clear();
        snapshot_ram();
        EXPECT_EQ(first(path), 0u);
        EXPECT_TRUE(walks().empty());
        // Four comparisons are a single search over the four named entries; the second search is
        // made only after a match.
        EXPECT_EQ(count(CALL_TEXT_COMPARE), 4u);  // every named entry compared
        EXPECT_EQ(peek(SAVED_DEVICE_ROUTINE), 0x5AFEu);
        // The path is listed because first() pokes it after the snapshot.
        expect_only_changed({{STACK - 0x28, 0x28}, {PATH, 0x10}, {DEVICE_NAME_TEXT, 4}});
    }
    EXPECT_EQ(peek_string(DEVICE_NAME_TEXT), "");  // ":bu" stops at the colon
    first("mc:X");
    EXPECT_EQ(peek_string(DEVICE_NAME_TEXT), "mc");
}

TEST_F(FirstEntryTest, OnlyWholeEntriesAreSearched)
{
    // Two entries and 79 bytes come to 239, so the third is cut short and not searched. Entry 1
    // has no name, which leaves one comparison.
    table({NAMES, 0}, 79);  // "bu" would lie in the partial third entry
    poke(TABLE + 160, NAMES + 0x10);
    EXPECT_EQ(first("bu00:X"), 0u);
    EXPECT_EQ(count(CALL_TEXT_COMPARE), 1u);
    EXPECT_TRUE(walks().empty());
}

TEST_F(FirstEntryTest, ASecondSearchWithoutAMatchStillCalls)
{
    // The first search uses up the results 1 and 0 and matches entry 2. The second gets 1 for all
    // four named entries, so no forwarder is installed, yet the routine has already been saved and
    // the BIOS call is still made.
    stub(CALL_TEXT_COMPARE, {{}, {1, 0, 1, 1, 1, 1}, {}, false});  // matches once: entry 2
    EXPECT_EQ(first("bu00:X"), 0x2Au);
    EXPECT_EQ(peek(SAVED_DEVICE_ROUTINE), 0x80050200u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(peek(TABLE + 80 * i + 0x34), 0x80050000 + 0x100 * i);
    EXPECT_EQ(walks().size(), 1u);
}

// The BIOS's B0 0x42 reaching the taken-over routine: the forwarder puts it back and forwards.
TEST_F(FirstEntryTest, TheBiosCallReachesTheForwarderOnce)
{
    // The made-up BIOS function jumps to whatever routine entry 2 holds at that moment, which is
    // the forwarder put there by the first-entry call.
    fake_bios(0xB0, 0x42, {{}, {}, [](const CPUState&) { return peek(TABLE + 80 * 2 + 0x34); }, false});
    // The device's own routine writes 0xD1 only if the buffer argument came through intact, and
    // its 0x2B must travel back through the forwarder and the BIOS to the caller.
    stub(0x80050200, {[](CPUState& c) { poke(BUFFER, c.gpr[psx::A1] == BUFFER ? 0xD1 : 0xBAD); }, {0x2B}, {}, false});
    EXPECT_EQ(first("bu10:BASLUS*"), 0x2Bu);
    EXPECT_EQ(peek(TABLE + 80 * 2 + 0x34), 0x80050200u);  // put back
    EXPECT_EQ(peek(TABLE + 80 * 3 + 0x34), 0x80050300u);
    EXPECT_EQ(peek(BUFFER), 0xD1u);
    ASSERT_EQ(count(0x80050200), 1u);
    EXPECT_EQ(calls_to(0x80050200)[0].a[0], PATH);
}

} // namespace
