/*
 * Plants the MIPS words of the two example routines in guest text, sets their counter to 5 and
 * calls them by address. Results are checked in registers and memory, while the
 * interpreted-instruction count shows whether the native bodies or the interpreter did the work.
 * One test also records the dispatched addresses, and another alters a planted word to force
 * interpretation.
 */
#include "counter.h"

#include "routine_fixture.h"

#include "core/dispatch_listeners.h"
#include "core/extension_hooks.h"

#include <vector>

namespace {

using namespace routine_test;
using example::BUMP;

constexpr uint32_t COUNTER = GameRoutineTest::GP - 0x7FF0;
constexpr uint32_t ADDIU_V0_1 = 0x24420001;

class CounterTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        text_words(BUMP, {0x27BDFFF8, 0xAFBF0000, 0x0C004080, 0, 0x8FBF0000, 0x24420100, 0x03E00008, 0x27BD0008});
        text_words(example::COUNT_NEXT, {0x8F828010, 0x10000002, ADDIU_V0_1, 0x24020010, 0xAF828010, 0x03E00008, 0});
        poke(COUNTER, 5);
    }
};

TEST_F(CounterTest, CallsTheAliasEntryNativelyAndResumesAtItsReturn)
{
    const uint64_t interpreted = g_dirty_ram_insns_run;
    // Taken after SetUp's writes, so only the routine's own stores count: the counter, and the
    // return address saved at STACK - 8.
    snapshot_ram();
    ASSERT_EQ(call(BUMP), Outcome::RETURNED);
    // The counter goes from 5 to 6, and the caller adds 0x100 to it.
    EXPECT_EQ(ctx.gpr[psx::V0], 0x106u);
    EXPECT_EQ(peek(COUNTER), 6u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_dirty_ram_insns_run, interpreted);
    expect_only_changed({{COUNTER, 4}, {STACK - 8, 4}});
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

std::vector<uint32_t> g_heard;

void note_heard(CPUState&, uint32_t pc) { g_heard.push_back(pc); }

// While a listener hears dispatches (translation replacing strings at function entry), the
// call is the dispatcher's: the callee's entry is heard, as the caller's return is.
TEST_F(CounterTest, AListenerHearsTheNativeCallsCallee)
{
    const XlateHooks saved = g_xlate_hooks;
    g_xlate_hooks.on_dispatch = note_heard;
    g_heard.clear();
    psx_dispatch_listen(DISPATCH_LISTEN_XLATE, true);
    const Outcome outcome = call(BUMP);
    psx_dispatch_listen(DISPATCH_LISTEN_XLATE, false);
    // Restored before the first ASSERT, which would otherwise leave the test early with the global
    // hooks still replaced.
    g_xlate_hooks = saved;
    ASSERT_EQ(outcome, Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x106u);
    EXPECT_EQ(g_heard, (std::vector<uint32_t>{BUMP, example::COUNT_NEXT, example::BUMP_RETURN}));
}

TEST_F(CounterTest, TheSecondEntryStubEntersTheSharedBody)
{
    ASSERT_EQ(call(example::COUNT_RESET), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x10u);
    EXPECT_EQ(peek(COUNTER), 0x10u);
    EXPECT_EQ(g_psx_last_fn_entry, example::COUNT_RESET);
}

TEST_F(CounterTest, AOneWordChangeSendsTheCallToTheInterpreter)
{
    // The altered word adds 2 instead of 1, so 5 becomes 7 and the caller returns 0x107.
    change_text_word(example::COUNT_NEXT + 8, ADDIU_V0_1 + 1);
    const uint64_t interpreted = g_dirty_ram_insns_run;
    ASSERT_EQ(call(BUMP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x107u);
    EXPECT_EQ(peek(COUNTER), 7u);
    EXPECT_GT(g_dirty_ram_insns_run, interpreted);
}

} // namespace
