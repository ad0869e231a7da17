// The status query, the sector read with its retries and the string append.
#include "cd_rig.h"

namespace {

using namespace cdt;
using Outcome = routine_test::RoutineTest::Outcome;

class DriveCommandsTest : public CdRig {
protected:
    void SetUp() override
    {
        CdRig::SetUp();
        plant_events();
        load_image(Bytes(64 * 2048, 0x5A));
    }
    // Strips the letter from the reports after checking that it is 0x44, leaving the codes in the
    // order they were reported.
    std::vector<uint32_t> codes() const
    {
        std::vector<uint32_t> c;
        for (auto [letter, code] : reports) {
            EXPECT_EQ(letter, 0x44u);
            c.push_back(code);
        }
        return c;
    }
};

// A sector number and the packed BCD bytes the seek call should receive for it.
struct PositionCase {
    uint32_t sector;
    uint8_t minutes, seconds, frames;
};

class SeekPositionTest : public DriveCommandsTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SeekPositionTest, SeekCallGetsTheBcdPosition)
{
    const PositionCase& c = GetParam();
    ASSERT_EQ(run(SECTOR_READ, {1, c.sector, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    ASSERT_EQ(drive.positions.size(), 1u);
    EXPECT_EQ(drive.positions[0], (std::vector<uint8_t>{c.minutes, c.seconds, c.frames}));
}

// The position is the sector plus 150 frames, split at 75 frames a second. 4350 gives 4500 frames,
// exactly one minute; 329849 gives 329999 = (73 * 60 + 19) * 75 + 74, so 73:19:74.
INSTANTIATE_TEST_SUITE_P(Sectors, SeekPositionTest,
                         ::testing::Values(PositionCase{0, 0x00, 0x02, 0x00}, PositionCase{16, 0x00, 0x02, 0x16},
                                           PositionCase{4350, 0x01, 0x00, 0x00},
                                           PositionCase{329849, 0x73, 0x19, 0x74}));

TEST_F(DriveCommandsTest, ReadReturnsItsCountArgumentAndTheDataArrives)
{
    snapshot_ram();
    ASSERT_EQ(run(SECTOR_READ, {3, 5, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 3u);
    EXPECT_EQ(drive.read_lbas, (std::vector<uint32_t>{5}));
    // The last byte of the third sector, so the whole count arrived and not just the first sector.
    EXPECT_EQ(peek_byte(DATA + 3 * 2048 - 1), 0x5Au);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ctx.gpr[29], STACK);
    // The destination waits in the caller's third argument slot.
    EXPECT_EQ(peek(STACK + 8), DATA);
    // Besides the data, the routine may change 64 bytes of its own stack, the caller's first three
    // argument slots and the event states.
    expect_only_changed({{DATA, 3 * 2048}, {STACK - 64, 64 + 12}, {EVENTS, EVENT_BYTES * EVENT_COUNT}});
}

// The refusals and outcomes script the drive; the result is the sector count 2 on success or
// 0xFFFFFFFF on failure, and codes lists the expected reports in order.
struct RetryCase {
    const char* name;
    uint32_t seek_refusals, read_refusals;
    std::vector<uint32_t> seek_outcomes, read_outcomes;
    uint32_t result;
    std::vector<uint32_t> codes;
    uint32_t seeks, reads;  // accepted calls
};

class SectorReadRetryTest : public DriveCommandsTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(SectorReadRetryTest, ReportsAndRetriesWithinTheBounds)
{
    const RetryCase& c = GetParam();
    drive.seek_refusals = c.seek_refusals;
    drive.read_refusals = c.read_refusals;
    drive.seek_outcomes.assign(c.seek_outcomes.begin(), c.seek_outcomes.end());
    drive.read_outcomes.assign(c.read_outcomes.begin(), c.read_outcomes.end());
    ASSERT_EQ(run(SECTOR_READ, {2, 20, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), c.result);
    EXPECT_EQ(codes(), c.codes);
    EXPECT_EQ(drive.seek_lbas.size(), c.seeks);
    EXPECT_EQ(drive.read_lbas.size(), c.reads);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

const std::vector<uint32_t> TEN_ERRORS(10, 0x8000);

// A read error reports 0x16 and starts again from the seek, so ten errors make ten seeks and ten
// reads, then a last 0x0C; after nine errors the tenth read still succeeds. A data end or a seek
// error is not retried. The seek call may be refused 99,998 times and pass on attempt 99,999; one
// more refusal gives up with 0x0B. When reads are refused instead, the single accepted seek is not
// repeated.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectorReadRetryTest,
    ::testing::Values(
        RetryCase{"OneReadErrorThenCompletion", 0, 0, {}, {0x8000, 0x20}, 2, {0x16}, 2, 2},
        RetryCase{"TenReadErrors", 0, 0, {}, TEN_ERRORS, 0xFFFFFFFF,
                  {0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x0C}, 10, 10},
        RetryCase{"NineReadErrorsThenCompletion", 0, 0, {}, std::vector<uint32_t>(9, 0x8000), 2,
                  std::vector<uint32_t>(9, 0x16), 10, 10},
        RetryCase{"DataEnd", 0, 0, {}, {0x80}, 0xFFFFFFFF, {0x17}, 1, 1},
        RetryCase{"SeekErrorIsFinal", 0, 0, {0x8000}, {}, 0xFFFFFFFF, {0x0C}, 1, 0},
        RetryCase{"SeekRefused99998Times", 99998, 0, {}, {}, 2, {}, 1, 1},
        RetryCase{"SeekRefused99999Times", 99999, 0, {}, {}, 0xFFFFFFFF, {0x0B}, 0, 0},
        RetryCase{"ReadRefused99999Times", 0, 99999, {}, {}, 0xFFFFFFFF, {0x0C}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveCommandsTest, CompletionIsTestedBeforeAnError)
{
    // Both delivered by the time of the test: completion wins, the error stays pending.
    a0_calls[0x7E] = [](CPUState* c) {
        // The error is delivered first, so the completion does not win merely by arriving earlier.
        deliver(0x8000);
        deliver(0x20);
        c->gpr[2] = 1;
    };
    ASSERT_EQ(run(SECTOR_READ, {1, 0, DATA}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    // Still delivered: a test of the error event would have put it back to enabled.
    EXPECT_EQ(peek(event_of(peek(EV_ERROR)) + 4), 0x4000u);
    EXPECT_TRUE(reports.empty());
}

// The expected calls include the refused ones.
struct StatusCase {
    uint32_t refusals, outcome;
    uint32_t result, calls;
    std::vector<uint32_t> codes;
};

class StatusQueryTest : public DriveCommandsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusQueryTest, TriesNineTimesThenWaits)
{
    const StatusCase& c = GetParam();
    // Bit 7 is set, so the expected 0x92 also shows that the status byte comes back without sign
    // extension.
    drive.status = 0x92;
    drive.status_refusals = c.refusals;
    drive.status_outcome = c.outcome;
    ASSERT_EQ(run(STATUS), Outcome::RETURNED);
    EXPECT_EQ(v0(), c.result);
    EXPECT_EQ(drive.status_calls, c.calls);
    EXPECT_EQ(codes(), c.codes);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

// After eight refusals the ninth attempt is accepted. Nine refusals end the query with code 0x1F
// and no tenth call, while an error delivered after an accepted call reports 0x20; both return
// 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, StatusQueryTest,
                         ::testing::Values(StatusCase{0, 0x20, 0x92, 1, {}}, StatusCase{8, 0x20, 0x92, 9, {}},
                                           StatusCase{9, 0x20, 0xFFFFFFFF, 9, {0x1F}},
                                           StatusCase{0, 0x8000, 0xFFFFFFFF, 1, {0x20}}));

TEST_F(DriveCommandsTest, StatusWaitPollsUntilADelivery)
{
    // The completion arrives at the third test of the completion event.
    int tests = 0;
    // No planted event has spec 0, so the accepted status call delivers nothing and the routine
    // has to keep polling.
    drive.status_outcome = 0;
    b0_calls[0x0B] = [&tests](CPUState* c) {
        uint32_t e = event_of(c->gpr[4]);
        // The handle is compared first, so polls of other events do not advance the counter.
        if (c->gpr[4] == peek(EV_DONE) && ++tests == 3)
            poke(e + 4, 0x4000);
        c->gpr[2] = peek(e + 4) == 0x4000 ? 1 : 0;
    };
    drive.status = 0x10;
    ASSERT_EQ(run(STATUS), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0x10u);
    EXPECT_EQ(tests, 3);
}

struct AppendCase {
    std::string dest, tail;
};

class AppendTest : public DriveCommandsTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, AppendsWithItsTerminatorAndReturnsZero)
{
    const AppendCase& c = GetParam();
    poke_string(DATA, c.dest);
    poke_string(DATA + 0x100, c.tail);
    // A guard byte just past the expected terminator: 5 + 9 characters put the terminator at DATA
    // + 14 and the guard at DATA + 15. It is written before the snapshot, so an overrun shows as a
    // change.
    poke_byte(DATA + c.dest.size() + c.tail.size() + 1, 0xEE);
    snapshot_ram();
    ASSERT_EQ(run(APPEND, {DATA, DATA + 0x100}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek_string(DATA), c.dest + c.tail);
    // The allowed range starts at the old terminator and covers the tail plus its own; with an
    // empty tail that is one byte.
    expect_only_changed({{DATA + uint32_t(c.dest.size()), uint32_t(c.tail.size()) + 1}});
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendTest,
                         ::testing::Values(AppendCase{"\\DATA", "\\FILE.TXT"}, AppendCase{"", "\\"},
                                           AppendCase{"ABC", ""}, AppendCase{"", ""}));

TEST_F(DriveCommandsTest, AppendCopyLoopRunsFromItsOwnCopy)
{
    // Entering at the copy loop: a0 = where the copy goes, a1 = the source.
    poke_string(DATA + 0x100, "XY");
    ctx.gpr[4] = DATA + 4;
    ctx.gpr[5] = DATA + 0x100;
    ASSERT_EQ(call(0xBFC030F0), Outcome::RETURNED);
    EXPECT_EQ(peek_string(DATA + 4), "XY");
    EXPECT_EQ(v0(), 0u);
}

} // namespace

namespace {

using namespace cdt;
using Outcome = routine_test::RoutineTest::Outcome;

class DriveResumeTest : public CdRig {
protected:
    void SetUp() override
    {
        CdRig::SetUp();
        plant_events();
        load_image(Bytes(64 * 2048, 0x5A));
    }
};

TEST_F(DriveResumeTest, SectorReadResumesAtACallReturnFromGuestStateAlone)
{
    // Leave the run at the seek wait's first event test; resume at its return with its answer.
    stub(0xB0, Stub{{}, {}, {}, true});
    ASSERT_EQ(run(SECTOR_READ, {2, 20, DATA}), Outcome::ESCAPED);
    // The return address of the call that left the run is where the guest has to continue.
    uint32_t ret = calls.back().ra;
    EXPECT_EQ(ret, 0xBFC03BC4u);
    // The escaping stub must be replaced before resuming, or the next B0 call would leave the run
    // again.
    serve_vectors();
    // Stands in for the answer of the interrupted event test: 1 means the seek has completed.
    ctx.gpr[2] = 1;
    ASSERT_EQ(resume(ret), Outcome::RETURNED);
    EXPECT_EQ(v0(), 2u);
    // The sector and count survive in guest registers and stack, so the read still goes to sector
    // 20 and returns 2.
    EXPECT_EQ(drive.read_lbas, (std::vector<uint32_t>{20}));
    EXPECT_EQ(ctx.gpr[29], STACK);
    // The entry is compared as a physical address: SECTOR_READ without its segment bits.
    EXPECT_EQ(g_psx_last_fn_entry & 0x1FFFFFFF, 0x1FC03A78u);
}

TEST_F(DriveResumeTest, StatusQueryResumesInsideItsRetryLoop)
{
    drive.status_refusals = 5;
    stub(0xA0, Stub{{}, {}, {}, true});
    ASSERT_EQ(run(STATUS), Outcome::ESCAPED);
    serve_vectors();
    ctx.gpr[2] = 0;  // the escaped call was refused: eight attempts remain
    drive.status = 0x44;
    ASSERT_EQ(resume(0xBFC03028), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0x44u);
    // Five scripted refusals and one accepted call. The escaped first call did not reach the
    // driver fake and is not counted, so the query used seven of its nine attempts.
    EXPECT_EQ(drive.status_calls, 6u);
}

} // namespace
