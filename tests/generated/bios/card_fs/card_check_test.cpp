/*
 * Exercises the card routines that work above single requests: the guarded directory write-back,
 * the check of a card through its frame 0, name search, the busy test, formatting, the traps and
 * registration. A test lays out cached entries, runs a routine, then compares V0, RAM and the list
 * of requests served. The script decides how the driver reports each request, and hold_after sets
 * how many are served before the port stays busy. Entry n of the directory is written to frame n +
 * 1.
 */
#include "device_rig.h"

namespace cardfs_test {
namespace {

constexpr uint32_t CHANGED = 0x80100100;

class CardCheckTest : public DeviceRig {
protected:
    void SetUp() override
    {
        DeviceRig::SetUp();
        // One file of two 8,192-byte blocks: entry 2 holds the size and points to entry 3, whose
        // -1 ends the chain.
        lay_out(0, {{2, {0x51, 16384, 3, "SAVE"}}, {3, {0x53, 0, -1, ""}}});
        // 0xFFFFFFFF is the empty value, the same one a refused check leaves in all 20 words.
        for (uint32_t k = 0; k < 20; ++k)
            poke(reloc(0) + 4 * k, 0xFFFFFFFF);
    }
    // Fills the table that GUARD takes as its second argument, one word for each of the 15
    // entries. Entries not named in marks are set to 0, so nothing carries over from an earlier
    // case.
    void changed(std::initializer_list<std::pair<uint32_t, uint32_t>> marks)
    {
        for (uint32_t n = 0; n < 15; ++n)
            poke(CHANGED + 4 * n, 0);
        for (auto [n, m] : marks)
            poke(CHANGED + 4 * n, m);
    }
};

TEST_F(CardCheckTest, GuardWritesChainEntriesBeforeFirstEntries)
{
    // Entry 3 (frame 4) must reach the card before entry 2 (frame 3), although its index is
    // higher. If the write-back stops in between, the first entry on the card is still the old
    // one.
    changed({{2, 0x51}, {3, 0x52}});
    ASSERT_EQ(run(GUARD, {0, CHANGED}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_WRITE, 4}, {0, DRIVER_INFO, 0}, {0, DRIVER_WRITE, 3},
                                           {0, DRIVER_INFO, 0}}));
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

// A failed write-back leaves through the jump buffer, and GUARD must still answer 1 with the stack
// pointer restored. The served lists show where it stopped: when frame 4 fails, frame 3 is not
// attempted.
TEST_F(CardCheckTest, GuardAnswersOneWhenTheWriteBackJumpsBack)
{
    struct Case {
        const char* what;
        size_t hold_after;
        std::function<Report(const Served&)> script;
        std::vector<Served> served;
    } cases[] = {
        {"information request after the chain frame refused", 1, {}, {{0, DRIVER_WRITE, 4}}},
        {"chain frame failed", SIZE_MAX, [](const Served&) { return Report::ERROR; }, {{0, DRIVER_WRITE, 4}}},
        {"first entry's frame timed out", SIZE_MAX,
         [](const Served& s) { return s.frame == 3 ? Report::TIMEOUT : Report::DONE; },
         {{0, DRIVER_WRITE, 4}, {0, DRIVER_INFO, 0}, {0, DRIVER_WRITE, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        served.clear();
        calls.clear();
        // An earlier case may leave the port held, so the hold is lifted and the status set back
        // to 1, which is free.
        held = {false, false};
        poke_byte(REQ_STATUS, 1);
        hold_after = k.hold_after;
        script = k.script;
        changed({{2, 0x51}, {3, 0x52}});
        ASSERT_EQ(run(GUARD, {0, CHANGED}), Outcome::RETURNED);
        EXPECT_EQ(v0(), 1u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(served, k.served);
    }
}

TEST_F(CardCheckTest, OwnCopiesBehaveAsTheRoutineFromTheirPoint)
{
    // These entry points lie past the start of their routines, so the test builds the stack frame
    // itself: SP is lowered by frame and the return address stored at ra_slot. A frame of 0 means
    // the return goes straight through RA.
    struct Case {
        const char* what;
        uint32_t entry, frame, ra_slot, v0, v1, result;
    } cases[] = {
        {"guard end, jumped back", 0xBFC017B0, 80, 76, 5, 0, 1},
        {"guard end, written", 0xBFC017B0, 80, 76, 0, 0, 0},
        {"busy test, busy", 0xBFC01818, 24, 20, 0, 0, 1},
        {"busy test, return", 0xBFC01828, 24, 20, 0, 0, 0},
        {"mapping, final", 0xBFC025B8, 0, 0, 0, 0, 3 * 64 + 5 + 64},
        {"mapping, chain end", 0xBFC025E4, 0, 0, 0, 0, 0xFFFFFFFF},
        {"look-up, found", 0xBFC02624, 0, 0, 0, 7, 43},
        {"look-up, none", 0xBFC02638, 0, 0, 0, 7, 0xFFFFFFFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ctx.gpr[SP] = STACK - k.frame;
        ctx.gpr[RA] = STOP;
        if (k.frame)
            poke(STACK - k.frame + k.ra_slot, STOP);
        ctx.gpr[V0] = k.v0;
        ctx.gpr[V1] = k.v1;
        // For the final mapping, entry 3 and frame 5 within its block give 3 x 64 + 5 + 64 = 261;
        // the last 64 steps over the directory block.
        ctx.gpr[A1] = 3;
        ctx.gpr[A2] = 5;
        ASSERT_EQ(resume(k.entry), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(CardCheckTest, CheckAnswersByTheReadOfFrameZero)
{
    // KEEP means that neither FORMAT nor LOAD is called; the other two name the one that must be
    // called exactly once.
    enum Expect { KEEP, LOADED, FORMATTED };
    struct Case {
        const char* what;
        bool mark;
        uint32_t auto_format;
        Report report;
        uint32_t result;
        Expect then;
    } cases[] = {
        {"marked card", true, 0, Report::DONE, 1, KEEP},
        {"unmarked, no auto-format", false, 0, Report::DONE, 0, KEEP},
        {"unmarked, auto-format", false, 1, Report::DONE, 7, FORMATTED},
        {"new card", true, 0, Report::NEW_CARD, 9, LOADED},
        {"card error", true, 0, Report::ERROR, 0, KEEP},
        {"timeout", true, 0, Report::TIMEOUT, 0, KEEP},
    };
    cards[1] = formatted_card();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        served.clear();
        calls.clear();
        // Changing the first byte of frame 0 is enough to make the card count as unmarked.
        frame_of(cards[1], 0)[0] = k.mark ? 'M' : 'X';
        poke(AUTO_FORMAT, k.auto_format);
        script = [&k](const Served&) { return k.report; };
        // The answers 7 and 9 differ from CHECK's own 0 and 1, so finding them in V0 shows that
        // CHECK passes on what FORMAT or LOAD returned.
        stub(FORMAT, {{}, {7}, {}, false});
        stub(LOAD, {{}, {9}, {}, false});
        // The 15 cached entries take 32 bytes each, 480 in all. With FORMAT and LOAD stubbed,
        // CHECK must leave them alone even when the read fails.
        const auto before = ram(entry(1, 0), 480);
        ASSERT_EQ(run(CHECK, {0x10}), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(served, (std::vector<Served>{{1, DRIVER_READ, 0}}));
        EXPECT_EQ(count(FORMAT), k.then == FORMATTED ? 1u : 0u);
        EXPECT_EQ(count(LOAD), k.then == LOADED ? 1u : 0u);
        // The KEEP cases may record no call at all, and back() on an empty list is undefined.
        if (k.then != KEEP) {
            EXPECT_EQ(calls.back().a[0], 0x10u);
        }
        EXPECT_EQ(ram(entry(1, 0), 480), before);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

// Unlike a read that is accepted and then fails, a refused one wipes the cache; the answer is 0 in
// both cases.
TEST_F(CardCheckTest, RefusedCheckEmptiesTheCacheAndTheRelocationTable)
{
    poke_byte(REQ_STATUS, 0);  // a request in flight: the read is refused
    for (uint32_t k = 0; k < 20; ++k)
        poke(reloc(0) + 4 * k, 40 + k);
    ASSERT_EQ(run(CHECK, {0}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_TRUE(served.empty());
    EXPECT_EQ(ram(entry(0, 0), 480), std::vector<uint8_t>(480, 0));
    for (uint32_t k = 0; k < 20; ++k)
        EXPECT_EQ(peek(reloc(0) + 4 * k), 0xFFFFFFFFu);
}

TEST_F(CardCheckTest, BusyTestFormatOperationAndAutoFormatSetter)
{
    // The setter answers the previous setting: setting 1 over 0 gives 0, then setting 0 over 1
    // gives 1.
    poke(AUTO_FORMAT, 0);
    ASSERT_EQ(run(SET_AUTO_FORMAT, {1}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    ASSERT_EQ(run(SET_AUTO_FORMAT, {0}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);

    fcb(0x10);
    // Port 0x10 is the second slot, so its busy word is the second one.
    poke(BUSY + 4, 2);
    poke(FLAG_DONE, 1);
    ASSERT_EQ(run(BUSY_TEST, {FCB}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FLAG_DONE), 1u);  // untouched while busy
    ASSERT_EQ(run(FORMAT_OP, {FCB}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FCB + 24), 16u);

    // On an idle port the busy test also clears the done flag, which it left raised while the port
    // was busy.
    poke(BUSY + 4, 0);
    ASSERT_EQ(run(BUSY_TEST, {FCB}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FLAG_DONE), 0u);
    // FORMAT_OP turns FORMAT's answer round: 1 from FORMAT becomes 0 with error 0, and 0 becomes 1
    // with error 16.
    for (uint32_t answer : {1u, 0u}) {
        stub(FORMAT, {{}, {answer}, {}, false});
        calls.clear();
        ASSERT_EQ(run(FORMAT_OP, {FCB}), Outcome::RETURNED);
        EXPECT_EQ(v0(), answer ? 0u : 1u);
        EXPECT_EQ(peek(FCB + 24), answer ? 0u : 16u);
        ASSERT_EQ(calls_to(FORMAT).size(), 1u);
        EXPECT_EQ(calls_to(FORMAT)[0].a[0], 0x10u);
    }
}

TEST_F(CardCheckTest, SearchMatchesNamesAgainstPatterns)
{
    lay_out(0, {{1, {0x51, 0, -1, "ABC"}},
                {4, {0x51, 0, -1, "AB"}},
                {6, {0x51, 0, -1, "ABCD"}},
                {8, {0xA1, 0, -1, "ABX"}},
                {9, {0x51, 0, -1, ""}},
                {14, {0x51, 0, -1, "Z"}}});
    struct Case {
        const char* pattern;
        uint32_t start, mode;
        int32_t found;
    } cases[] = {
        {"AB?", 0, 0, 1},  {"AB?", 2, 0, 4},   {"AB?", 5, 0, -1}, {"ABCD", 0, 0, 6}, {"AB", 0, 0, 4},
        {"", 0, 0, -1},    {"???", 9, 0, 14},  {"AB?", 0, 1, 8},  {"Z", 14, 0, 14}, {"ABC", 14, 0, -1},
        {"A", 0, 0, -1},   {"ABC", 15, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.pattern) + " from " + std::to_string(k.start));
        // Mode 0 passes over entry 8, whose state is 0xA1; mode 1 passes over the 0x51 entries and
        // finds it.
        search_mode = k.mode;
        poke_string(NAME, k.pattern);
        // A marker value: a search that finds nothing must leave it in place.
        poke(LAST_FOUND, 0x77);
        ASSERT_EQ(run(SEARCH, {0, k.start, NAME}), Outcome::RETURNED);
        EXPECT_EQ(int32_t(v0()), k.found);
        EXPECT_EQ(peek(LAST_FOUND), k.found < 0 ? 0x77u : uint32_t(k.found));
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(CardCheckTest, TrapsReportWriteThePortOnceAndSpin)
{
    struct Case {
        uint32_t entry, format, name, third;
    } cases[] = {
        {FIRST_TRAP, 0xBFC09638, 0xBFC09620, 5},
        {SECOND_TRAP, 0xBFC09690, 0xBFC09684, 0x80012344},
        {THIRD_TRAP, 0xBFC09690, 0xBFC096C8, 0x80012344},
    };
    for (const Case& k : cases) {
        calls.clear();
        io.clear();
        // The traps end in an endless loop, so running out of this budget is the expected outcome
        // and not a failure.
        cycle_budget = 20000;
        ctx.gpr[SP] = STACK;
        // The second and third traps print this return address as their third argument, while the
        // first prints 5.
        ctx.gpr[RA] = 0x80012344;
        EXPECT_EQ(resume(k.entry), Outcome::RUNAWAY);
        auto prints = calls_to(DEBUG_PRINT);
        ASSERT_EQ(prints.size(), 2u);
        EXPECT_EQ(prints[0].a[0], k.format);
        EXPECT_EQ(prints[0].a[1], k.name);
        EXPECT_EQ(prints[0].a[2], k.third);
        EXPECT_EQ(prints[1].a[0], 0xBFC09670u);
        size_t port_writes = 0;
        // The mask drops the segment bits, so a write counts whichever mirror of the port it uses.
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == 0x1F802081) {
                ++port_writes;
                EXPECT_EQ(a.value, 0u);
                EXPECT_EQ(a.size, 1u);
            }
        EXPECT_EQ(port_writes, 1u);
        EXPECT_EQ(g_psx_last_fn_entry, k.entry & 0x1FFFFFFF);
    }
}

TEST_F(CardCheckTest, RegistrationAddsTheDescriptor)
{
    ASSERT_EQ(run(REGISTER, {}), Outcome::RETURNED);
    auto add = b0_calls(0x47);
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(add[0].a[0], DESCRIPTOR);
    // The return address is that of REGISTER's own caller, so the call is a tail jump and its
    // answer becomes REGISTER's.
    EXPECT_EQ(add[0].ra, STOP);
    EXPECT_EQ(v0(), 1u);
}

} // namespace
} // namespace cardfs_test
