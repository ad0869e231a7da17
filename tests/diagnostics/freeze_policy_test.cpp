// Freeze classifier over sample windows and the automatic dump policy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diagnostics/freeze_internal.h"

namespace {

// store_pc follows fn, so two samples with the same fn look stuck in both fields, and a different
// fn moves both.
HeartbeatSample sample(uint64_t frame, uint32_t fn = 0x80010000, uint64_t insns = 0, uint64_t exc_re = 0)
{
    HeartbeatSample s{};
    s.frame = frame;
    s.cur_fn = fn;
    s.store_pc = fn + 4;
    s.dirty_insns = insns;
    s.exc_re = exc_re;
    return s;
}

// Rows list the older sample first, while freeze_classify takes the newer one first.
struct WindowCase {
    const char* name;
    HeartbeatSample old;
    HeartbeatSample now;
    uint32_t kind;
};

// The rows pin the limits from both sides. An advance of 9 frames is slow and 10 is not; over 10
// frames, 200000 re-entries are no storm and 200010 are. Where exc_re goes down, an unsigned
// difference would wrap to a huge number, so that row must not count as a storm.
TEST(FreezeClassify, WindowTable)
{
    const WindowCase cases[] = {
        {"healthy", sample(100, 1, 0), sample(160, 2, 0), WEDGE_NONE},
        {"frozen frames", sample(100, 1), sample(100, 2), WEDGE_HARD_FREEZE},
        {"frames backwards", sample(100, 1), sample(90, 2), WEDGE_HARD_FREEZE},
        {"slow frames", sample(100, 1), sample(109, 2), WEDGE_SLOW_FRAMES},
        {"storm limit not exceeded, stuck", sample(100, 1, 5, 0), sample(110, 1, 5, 200000), WEDGE_SPIN_FREEZE},
        {"storm", sample(100, 1, 5, 0), sample(110, 2, 5, 200010), WEDGE_REENTRY_STORM},
        {"exc_re went down: storm skipped", sample(100, 1, 0, 500000), sample(110, 2, 0, 0), WEDGE_NONE},
        {"spin: 10 frames, nothing moves", sample(100, 1, 7), sample(110, 1, 7), WEDGE_SPIN_FREEZE},
        {"interpreter runs: not stuck", sample(100, 1, 7), sample(110, 1, 8), WEDGE_NONE},
    };
    for (const WindowCase& c : cases) EXPECT_EQ(freeze_classify(c.now, c.old), c.kind) << c.name;
}

TEST(FreezeClassify, FirstSamplesNeverClassifyAndWindowIsTwentySamples)
{
    HeartbeatRing ring{};
    // Pushes 19 samples, one short of the window.
    for (uint32_t i = 0; i + 1 < HEARTBEAT_WINDOW; ++i)
        EXPECT_FALSE(heartbeat_ring_push(&ring, sample(0)).classified) << i;
    // The 20th sample compares with the first: still frame 0, a hard freeze.
    FreezeVerdict v = heartbeat_ring_push(&ring, sample(0));
    EXPECT_TRUE(v.classified);
    EXPECT_EQ(v.kind, WEDGE_HARD_FREEZE);
    // Fill the ring past its size: the oldest held sample is the next to be overwritten.
    for (uint64_t f = 1; f <= 100; ++f) v = heartbeat_ring_push(&ring, sample(f * 6, uint32_t(f)));
    // The last push compares frame 600 with frame 486, 19 samples earlier: 114 frames of progress
    // and a different function.
    EXPECT_EQ(v.kind, WEDGE_NONE);
    EXPECT_EQ(ring.count, HEARTBEAT_RING_SIZE);
    // The ring holds 64 samples, so with f = 100 as the newest the oldest is f = 37, at frame 222.
    EXPECT_EQ(heartbeat_ring_at(ring, 0).frame, (100 - 63) * 6u);
    EXPECT_EQ(&heartbeat_ring_at(ring, 0), &ring.slot[ring.head]);
}

TEST(FreezeClassify, SelfCheckLoadInsideWindowIsNotClassified)
{
    HeartbeatRing ring{};
    uint64_t frame = 1000;
    // Thirty samples fill the window before the load, so the verdicts below are withheld because
    // of the load and not because samples are few.
    for (int i = 0; i < 30; ++i) heartbeat_ring_push(&ring, sample(frame += 6, i));
    // The load sets the frame counter back.
    HeartbeatSample loaded = sample(900, 99);
    // The earlier samples carry 0 here, so this change is what marks a load between them and the
    // new ones.
    loaded.selfcheck_loads = 1;
    FreezeDumpPolicy policy{};
    frame = 900;
    // For these 19 pushes the window still reaches back before the load. The 19th would compare
    // frame 1008 with 1180 and look like frames running backwards, a hard freeze.
    for (uint32_t i = 0; i + 1 < HEARTBEAT_WINDOW; ++i) {
        FreezeVerdict v = heartbeat_ring_push(&ring, loaded);
        EXPECT_FALSE(v.classified) << i;
        loaded.frame = frame += 6;
        // A new function each time keeps the samples from looking like a spin.
        loaded.cur_fn += 1;
    }
    EXPECT_EQ(policy.episode_open, 0u);
    // The first window made up only of samples after the load: frame 1014 against 900.
    FreezeVerdict v = heartbeat_ring_push(&ring, loaded);
    EXPECT_TRUE(v.classified);
    EXPECT_EQ(v.kind, WEDGE_NONE);
}

// Runs a list of kinds through the policy with dump results; returns the approvals.
struct Step {
    uint32_t kind;
    // Nonzero stands for a written dump, 0 for a failed one.
    int result; // dump result when approved
};

// Reports a result only after an approval, as the heartbeat would after trying a dump. State stays
// in p, so a test can call this several times to continue one history.
std::vector<uint32_t> run(FreezeDumpPolicy* p, const std::vector<Step>& steps, int fatal = 0)
{
    std::vector<uint32_t> approved;
    for (const Step& s : steps) {
        if (freeze_dump_policy_observe(p, s.kind, fatal)) {
            approved.push_back(s.kind);
            freeze_dump_policy_record_result(p, s.result);
        }
    }
    return approved;
}

std::vector<Step> quiet(int n)
{
    return std::vector<Step>(size_t(n), Step{WEDGE_NONE, 1});
}

// Takes a by value, so the caller's list is not changed.
std::vector<Step> cat(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Hard freeze has its own dump allowance, and the other kinds share one. That is why the spin
// episode at the end is refused after the slow-frames dump.
TEST(FreezeDumpPolicy, OneDumpPerClassAndEscalation)
{
    FreezeDumpPolicy p{};
    // Slow frames dump, escalation to hard freeze inside the episode dumps too.
    auto approved = run(&p, {{WEDGE_SLOW_FRAMES, 1}, {WEDGE_SLOW_FRAMES, 1}, {WEDGE_HARD_FREEZE, 1},
                             {WEDGE_HARD_FREEZE, 1}});
    EXPECT_EQ(approved, (std::vector<uint32_t>{WEDGE_SLOW_FRAMES, WEDGE_HARD_FREEZE}));
    EXPECT_EQ(p.dumps_written, 2u);
    // 19 quiet samples keep the episode open, the 20th closes it.
    run(&p, quiet(19));
    EXPECT_EQ(p.episode_open, 1u);
    run(&p, quiet(1));
    EXPECT_EQ(p.episode_open, 0u);
    // A later spin episode is suppressed: its class already has its dump.
    approved = run(&p, {{WEDGE_SPIN_FREEZE, 1}});
    EXPECT_TRUE(approved.empty());
    // Only the refused spin episode counts; the repeated samples inside the first episode, which
    // had its dumps, do not.
    EXPECT_EQ(p.events_suppressed, 1u);
}

// The spin opens a second episode and is refused, yet the hard freeze that follows in the same
// episode is still approved.
TEST(FreezeDumpPolicy, HardFreezeStillDumpsAfterOtherClass)
{
    FreezeDumpPolicy p{};
    auto approved = run(&p, cat(cat({{WEDGE_SLOW_FRAMES, 1}}, quiet(20)),
                                {{WEDGE_SPIN_FREEZE, 1}, {WEDGE_HARD_FREEZE, 1}}));
    EXPECT_EQ(approved, (std::vector<uint32_t>{WEDGE_SLOW_FRAMES, WEDGE_HARD_FREEZE}));
    EXPECT_EQ(p.events_suppressed, 1u);
}

// There are 38 quiet samples in all but never more than 19 in a row, so the episode stays open.
TEST(FreezeDumpPolicy, QuietCountResetsOnFreezeSample)
{
    FreezeDumpPolicy p{};
    run(&p, cat(cat({{WEDGE_SLOW_FRAMES, 1}}, quiet(19)), cat({{WEDGE_SLOW_FRAMES, 1}}, quiet(19))));
    EXPECT_EQ(p.episode_open, 1u);
    EXPECT_EQ(p.quiet_samples, 19u);
}

// Three failures use up the hard-freeze allowance with nothing written, so the fourth sample is
// refused although its dump would succeed. other_done stays 0: the failures cost the other kinds
// nothing.
TEST(FreezeDumpPolicy, FailedDumpRetriedThenGivenUpAfterThird)
{
    FreezeDumpPolicy p{};
    auto approved = run(&p, {{WEDGE_HARD_FREEZE, 0}, {WEDGE_HARD_FREEZE, 0}, {WEDGE_HARD_FREEZE, 0},
                             {WEDGE_HARD_FREEZE, 1}});
    EXPECT_EQ(approved.size(), 3u);
    EXPECT_EQ(p.dumps_failed, 3u);
    EXPECT_EQ(p.hard_done, 1u);
    EXPECT_EQ(p.dumps_written, 0u);
    EXPECT_EQ(p.events_suppressed, 1u);
    EXPECT_EQ(p.other_done, 0u);
}

TEST(FreezeDumpPolicy, FatalOtherKindsAndNullChangeNothing)
{
    FreezeDumpPolicy p{};
    // The fatal flag blocks even a hard freeze. The next run clears the flag and shows that these
    // kinds are refused by themselves.
    EXPECT_TRUE(run(&p, {{WEDGE_HARD_FREEZE, 1}, {WEDGE_FATAL, 1}, {77, 1}}, 1).empty());
    EXPECT_TRUE(run(&p, {{WEDGE_FATAL, 1}, {77, 1}, {WEDGE_NONE, 1}}).empty());
    FreezeDumpPolicy zero{};
    // Compares the whole struct, so a change to any counter or flag fails the test.
    EXPECT_EQ(std::memcmp(&p, &zero, sizeof p), 0);
    EXPECT_EQ(freeze_dump_policy_observe(nullptr, WEDGE_HARD_FREEZE, 0), 0);
    freeze_dump_policy_record_result(nullptr, 1);
}

TEST(FreezeDumpPath, FitsOrRefuses)
{
    char buf[128];
    ASSERT_EQ(freeze_dump_format_path(buf, sizeof buf, "psx-runtime", 1700000000, 0), 1);
    EXPECT_STREQ(buf, "psx_freeze_dump_psx-runtime_1700000000_0.json");
    const size_t len = std::strlen(buf);
    // A buffer of len bytes has no room for the terminating null, so the path is refused and not
    // cut short; len + 1 is an exact fit.
    EXPECT_EQ(freeze_dump_format_path(buf, len, "psx-runtime", 1700000000, 0), 0);
    EXPECT_EQ(freeze_dump_format_path(buf, len + 1, "psx-runtime", 1700000000, 0), 1);
    EXPECT_EQ(freeze_dump_format_path(nullptr, 10, "x", 0, 0), 0);
    EXPECT_EQ(freeze_dump_format_path(buf, sizeof buf, nullptr, 0, 0), 0);
    EXPECT_EQ(freeze_dump_format_path(buf, 0, "x", 0, 0), 0);
}

} // namespace
