/*
 * Drives the input-sequence matcher one frame at a time. Sequences are written as a file and
 * parsed into table 0, which also sets their progress to step 1; then each frame fills the input
 * record and runs the matcher. The tests read step number, timer and state back from the table to
 * see whether a sequence advanced, waited, restarted or completed. A completed sequence gives its
 * result as the return value and starts again. Parsing has to come before the first frame, and
 * parsing again resets the progress for the next case.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t T0 = 0x8008F658, FILE_AT = 0x801F4800, R0 = 0x80088DE0;
constexpr uint32_t MATCH = 0x8002779C, MATCH_NOP = 0x80027798, FREEZE = 0x80046318;

struct Step {
    uint16_t kind, operand, time;
};
// One sequence as the tests write it. A step_count of 0 or more overrides the count in the file,
// which lets a test make it disagree with the steps.
struct Seq {
    uint16_t result;
    std::vector<Step> steps;
    int16_t step_count = -1;  // the file's stepCount; -1: the number of steps
};
// Fields left out are 0, and frame() writes all five, so no input carries over from the frame
// before.
struct Input {
    uint16_t held = 0, direction = 0, new_high = 0, new_low = 0, released_low = 0;
};

class SequenceMatcherTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(FREEZE, {{}, {0}, {}, false});
        // This stub returns, so the matcher goes on after a fatal message and one call can report
        // several.
        stub(FATAL_SCREEN, {{}, {0}, {}, false});
        // With this byte at 0 the matcher returns 0 even when a sequence completes.
        poke_byte(R0 + 0x123, 1);
    }
    // Builds the file from halves: two for the file header, then per sequence a tag, the step
    // count, the result and a zero flags half, followed by four halves per step. The last half of
    // the final step carries 0x8000 as its end mark.
    void parse(const std::vector<Seq>& seqs)
    {
        std::vector<uint16_t> f = {0x1234, static_cast<uint16_t>(seqs.size())};
        for (const Seq& s : seqs) {
            const uint16_t n = s.step_count < 0 ? static_cast<uint16_t>(s.steps.size()) : static_cast<uint16_t>(s.step_count);
            f.insert(f.end(), {0x5513, n, s.result, 0});
            for (size_t k = 0; k < s.steps.size(); ++k)
                f.insert(f.end(), {s.steps[k].kind, s.steps[k].operand, s.steps[k].time,
                                   static_cast<uint16_t>(k + 1 == s.steps.size() ? 0x8000 : 0)});
        }
        for (size_t i = 0; i < f.size(); ++i)
            poke_half(FILE_AT + 2 * static_cast<uint32_t>(i), f[i]);
        run(PARSE_SEQUENCES, 0, FILE_AT);
    }
    uint32_t frame(const Input& in)
    {
        poke_half(R0 + 6, in.held);
        poke_half(R0 + 8, in.direction);
        poke_half(R0 + 0x10, in.new_high);
        poke_half(R0 + 0x12, in.new_low);
        poke_half(R0 + 0x1A, in.released_low);
        return run(MATCH, 0);
    }
    // Progress records are 6 bytes each from 0x3A2: step number, timer, state.
    static uint32_t step_number(uint32_t i) { return peek_half(T0 + 0x3A2 + 6 * i); }
    static uint32_t timer(uint32_t i) { return peek_half(T0 + 0x3A2 + 6 * i + 2); }
    static uint32_t state(uint32_t i) { return peek_half(T0 + 0x3A2 + 6 * i + 4); }
    // The raw index of the current step, kept in the 18-byte entry records from 0x282. Three
    // header halves come first in the raw copy, so step 1 of the first sequence is at 3 and step 2
    // at 7.
    static uint32_t cur_step(uint32_t i) { return peek_half(T0 + 0x282 + 18 * i + 8); }
};

TEST_F(SequenceMatcherTest, AnEmptyTableReturnsZeroAndWritesNothing)
{
    parse({});
    snapshot_ram();
    EXPECT_EQ(frame({}), 0u);
    // The input record is listed because frame() itself writes it; the matcher may touch nothing
    // but its stack.
    expect_only_changed({{R0, 0x1C}, {STACK - 0x60, 0x60}});
}

TEST_F(SequenceMatcherTest, StepKindsAgainstTheInputRecord)
{
    struct Case {
        const char* name;
        Step step;
        Input in;
        bool satisfied;
    } cases[] = {
        {"exact on the new low byte", {2, 0x0040, 5}, {0, 0, 0, 0x0040, 0}, true},
        {"exact with another button too", {2, 0x0040, 5}, {0, 0, 0, 0x0060, 0}, false},
        {"exact on the direction", {2, 0x2000, 5}, {0, 0x2000, 0, 0, 0}, true},
        {"exact on the released byte", {2, 0x0010, 5}, {0, 0, 0, 0, 0x0010}, true},
        {"any held shares a bit", {7, 0x2000, 5}, {0, 0x3000, 0, 0, 0}, true},
        {"any held, none shared", {7, 0x2000, 5}, {0, 0x1000, 0, 0, 0}, false},
        {"any new, new high bit", {8, 0xC000, 5}, {0, 0, 0x4000, 0, 0}, true},
        {"any new, diagonal held", {8, 0xC000, 5}, {0, 0xC000, 0, 0, 0}, true},
        {"any new, plain direction held", {8, 0x4000, 5}, {0, 0x4000, 0, 0, 0}, false},
        {"stall", {0xFF, 0xFFFF, 5}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false},
    };
    for (const Case& c : cases) {
        // The second step keeps a met first step from completing the sequence, so the advance can
        // be seen in the progress record.
        parse({{7, {c.step, {2, 0x0001, 9}}}});
        EXPECT_EQ(frame(c.in), 0u) << c.name;
        EXPECT_EQ(step_number(0), c.satisfied ? 2u : 1u) << c.name;
        EXPECT_EQ(cur_step(0), c.satisfied ? 7u : 3u) << c.name;
        // An advance loads the next step's time, 9. A miss counts 5 down to 4, while a stall step
        // leaves its timer alone.
        EXPECT_EQ(timer(0), c.satisfied ? 9u : (c.step.kind == 0xFF ? 5u : 4u)) << c.name;
        EXPECT_EQ(state(0), 0x17u) << c.name;
    }
}

TEST_F(SequenceMatcherTest, WindowsRunOutOrWrap)
{
    // Time 1 not met: failed and back at step 1 in the same call.
    parse({{7, {{2, 0x0001, 3}, {2, 0x0002, 1}}}});
    frame({0, 0, 0, 0x0001, 0});
    EXPECT_EQ(step_number(0), 2u);
    frame({});
    EXPECT_EQ(step_number(0), 1u);
    EXPECT_EQ(timer(0), 3u);
    EXPECT_EQ(state(0), 0x17u);
    // Time 0: the timer wraps to 0xFFFF and the step waits on.
    parse({{7, {{2, 0x0001, 0}}}});
    // The timer is decremented before it is compared with 0, so a time of 0 becomes 0xFFFF and
    // does not fail.
    frame({});
    EXPECT_EQ(timer(0), 0xFFFFu);
    EXPECT_EQ(state(0), 0x17u);
}

TEST_F(SequenceMatcherTest, HoldStepsNeedTheirTimeThenARelease)
{
    for (bool early : {false, true}) {
        parse({{3, {{1, 0x0020, 3}, {2, 0x0001, 9}}}});
        // Two held frames take the timer from 3 to 1; the third decides between a fail and a
        // completed hold.
        for (int f = 1; f <= 2; ++f)
            frame({0x0020});
        if (early) {
            frame({});  // released in frame 3
            EXPECT_EQ(step_number(0), 1u);
            EXPECT_EQ(timer(0), 3u);
            continue;
        }
        frame({0x0020});
        // The timer has reached 0 with the button still down: the step now waits for the release
        // and has not advanced yet.
        EXPECT_EQ(state(0), 0x16u);
        frame({});  // released in frame 4
        EXPECT_EQ(step_number(0), 2u);
        EXPECT_EQ(state(0), 0x17u);
    }
}

TEST_F(SequenceMatcherTest, TheLargestCompletedResultIsReturned)
{
    for (bool swapped : {false, true}) {
        const Seq a{5, {{2, 0x0004, 9}}}, b{9, {{7, 0x0004, 9}}};
        // Both sequences complete in the same frame. Trying both orders shows that 9 wins by value
        // and not by its place in the table.
        parse(swapped ? std::vector<Seq>{b, a} : std::vector<Seq>{a, b});
        EXPECT_EQ(frame({0, 0, 0, 0x0004, 0}), 9u);
        EXPECT_EQ(step_number(0), 1u);
        EXPECT_EQ(step_number(1), 1u);
    }
    // The nop entry runs on into the matcher.
    parse({{4, {{2, 0x0004, 9}}}});
    poke_half(R0 + 0x12, 4);
    EXPECT_EQ(run(MATCH_NOP, 0), 4u);
}

TEST_F(SequenceMatcherTest, SuppressedResultsStillAdvanceTheSequences)
{
    // A result is returned only with bit 0x4 of the flags clear and the active byte set. Each case
    // breaks one of these, and the sequence must still complete and go back to step 1.
    struct Case {
        uint32_t flags;
        uint32_t active;
    } cases[] = {{0x4, 1}, {0, 0}, {0xFFFFFFFB, 0}};
    for (const Case& c : cases) {
        parse({{4, {{2, 0x0004, 9}, {2, 0x0008, 9}}}});
        poke(R0 + 0x11C, c.flags);
        poke_byte(R0 + 0x123, c.active);
        frame({0, 0, 0, 0x0004, 0});
        EXPECT_EQ(frame({0, 0, 0, 0x0008, 0}), 0u);
        EXPECT_EQ(step_number(0), 1u);
    }
    poke(R0 + 0x11C, 0xFFFFFFFB);
    poke_byte(R0 + 0x123, 1);
    frame({0, 0, 0, 0x0004, 0});
    EXPECT_EQ(frame({0, 0, 0, 0x0008, 0}), 4u);
}

TEST_F(SequenceMatcherTest, EntriesFromThirteenOnOnlyWhileTheFreezeTestAnswersOne)
{
    // Two steps are needed here: a one-step sequence would restart on completion and look the same
    // as one that was skipped.
    std::vector<Seq> seqs(16, Seq{1, {{2, 0x0004, 9}, {2, 0x0008, 9}}});
    for (uint32_t answer : {0u, 1u}) {
        parse(seqs);
        stub_result(FREEZE, answer);
        calls.clear();
        frame({0, 0, 0, 0x0004, 0});
        // One query for each of entries 13, 14 and 15; entry 12 advances without asking.
        EXPECT_EQ(count(FREEZE), 3u);
        EXPECT_EQ(step_number(12), 2u);
        for (uint32_t i = 13; i < 16; ++i)
            EXPECT_EQ(step_number(i), answer ? 2u : 1u) << i;
    }
}

TEST_F(SequenceMatcherTest, TheLookAheadCompletesAnExactLastStepInTheSameFrame)
{
    parse({{6, {{2, 0x0004, 9}, {2, 0x0010, 9}}}, {7, {{2, 0x0004, 9}, {7, 0x0010, 9}}}});
    // Both steps met at once: the first sequence completes; the second (last step kind 7)
    // only advances.
    EXPECT_EQ(frame({0, 0, 0, 0x0004, 0x0010}), 6u);
    EXPECT_EQ(step_number(0), 1u);
    EXPECT_EQ(step_number(1), 2u);
    // A stepCount that does not match the steps: no look-ahead.
    parse({{6, {{2, 0x0004, 9}, {2, 0x0010, 9}}, 5}});
    EXPECT_EQ(frame({0, 0, 0, 0x0004, 0x0010}), 0u);
    EXPECT_EQ(step_number(0), 2u);
}

TEST_F(SequenceMatcherTest, UnknownKindsAndStatesGoToTheFatalScreen)
{
    // Entry 0 has an unknown step kind, entry 1 gets an unknown state below, so the two messages
    // arrive in table order.
    parse({{6, {{3, 0x0004, 9}}}, {7, {{2, 0x0008, 9}}}});
    poke_half(T0 + 0x3A2 + 6 + 4, 0x13);  // entry 1's state
    frame({0, 0, 0, 0x0004, 0});
    const auto fatal = calls_to(FATAL_SCREEN);
    ASSERT_EQ(fatal.size(), 2u);
    EXPECT_EQ(fatal[0].a[0], 0x80010798u);
    EXPECT_EQ(fatal[1].a[0], 0x800107ACu);
    EXPECT_EQ(state(0), 0x17u);   // left as it was
    EXPECT_EQ(state(1), 0x13u);   // not handled
    // The step was still evaluated as a miss, 9 to 8, before the state was looked at.
    EXPECT_EQ(timer(1), 8u);
}

} // namespace
