/*
 * Checks the function trace, calls from interpreted into native code, and the probe that counts
 * crossings between the two. The trace tests feed fntrace_record directly and read its rings
 * through sequence numbers, which keep counting while a mask picks the slot. The mixed-call tests
 * execute a single jalr placed in RAM and look at the returned flag, the next address and the bail
 * state. Much of this state is global, so fixtures and tests put back what they switch on.
 */
#include "interpreter_fixture.h"
#include "test_bios_unit.h"

namespace {

using namespace mips;
using namespace test_bios;

class FunctionTraceTest : public InterpreterTest {
protected:
    void TearDown() override
    {
        unsetenv("CORV_TEST_ARM");
        fntrace_reset_for_tests();
        InterpreterTest::TearDown();
    }
};

// A repeated address takes no second slot, and the table holds 32. The loop offers 39 more
// addresses, of which 31 fit and the rest are dropped. Reading past the end gives 0. 0xFFFFFFFF
// turns on recording of all targets, and 0 clears both that switch and the list.
TEST_F(FunctionTraceTest, ArmingRules)
{
    fntrace_arm(0x80010000);
    fntrace_arm(0x80010000);
    EXPECT_EQ(fntrace_arm_count(), 1);
    for (uint32_t i = 1; i < 40; ++i)
        fntrace_arm(0x80020000 + 4 * i);
    EXPECT_EQ(fntrace_arm_count(), 32);
    EXPECT_EQ(fntrace_arm_get(0), 0x80010000u);
    EXPECT_EQ(fntrace_arm_get(32), 0u);
    fntrace_arm(0xFFFFFFFF);
    EXPECT_EQ(fntrace_record_all(), 1);
    fntrace_arm(0);
    EXPECT_EQ(fntrace_arm_count(), 0);
    EXPECT_EQ(fntrace_record_all(), 0);
}

// Commas, semicolons and spaces all separate entries. The word all sets the record-all switch
// without using a slot, junk is skipped, and reading goes on after it, so the decimal 12 becomes
// the third entry.
TEST_F(FunctionTraceTest, ArmListFromEnvironment)
{
    setenv("CORV_TEST_ARM", "0x80010000,all;0x80020000 junk 12", 1);
    fntrace_arm_from_env("CORV_TEST_ARM");
    EXPECT_EQ(fntrace_record_all(), 1);
    EXPECT_EQ(fntrace_arm_count(), 3);
    EXPECT_EQ(fntrace_arm_get(0), 0x80010000u);
    EXPECT_EQ(fntrace_arm_get(1), 0x80020000u);
    EXPECT_EQ(fntrace_arm_get(2), 12u);
}

// Only the exact armed address is recorded: 0x80001004 leaves the count at 0. Once the log is
// frozen, even an armed target adds nothing.
TEST_F(FunctionTraceTest, ArmedTargetsAreRecordedUntilTheLogFreezes)
{
    fntrace_arm(0x80001000);
    ctx.gpr[A0] = 7;
    fntrace_record(&ctx, 0x80001004);
    EXPECT_EQ(g_fntrace_seq, 0u);
    fntrace_record(&ctx, 0x80001000);
    ASSERT_EQ(g_fntrace_seq, 1u);
    EXPECT_EQ(g_fntrace_ring[0].pc, 0x80001000u);
    EXPECT_EQ(g_fntrace_ring[0].a0, 7u);
    // A dispatch below physical 0x40 freezes the log; it is itself still recorded.
    fntrace_arm(0x00000020);
    fntrace_record(&ctx, 0x00000020);
    EXPECT_EQ(g_fntrace_seq, 2u);
    EXPECT_EQ(g_insn_log_frozen, 1);
    fntrace_record(&ctx, 0x80001000);
    EXPECT_EQ(g_fntrace_seq, 2u);
}

// The first move, from 0x801FFF00 to 0x801F0010, is 0xFEF0 bytes and stays under the 64 KB limit,
// so no switch is recorded. The jump to the scratchpad is recorded. The dispatch tail takes all
// three calls although nothing is armed.
TEST_F(FunctionTraceTest, StackDomainSwitchesAndDispatchTail)
{
    uint64_t seq = g_spdom_seq, tail = g_disp_tail_seq;
    ctx.gpr[SP] = 0x801FFF00;
    fntrace_record(&ctx, 0x80010000);
    EXPECT_EQ(g_spdom_seq, seq); // the first r29 seen
    ctx.gpr[SP] = 0x801F0010;
    fntrace_record(&ctx, 0x80010000);
    EXPECT_EQ(g_spdom_seq, seq);
    ctx.gpr[SP] = 0x1F8003F0;
    fntrace_record(&ctx, 0x80010004);
    ASSERT_EQ(g_spdom_seq, seq + 1);
    const StackDomainRecord& r = g_spdom_ring[seq & (STACK_DOMAIN_RING_SIZE - 1)];
    EXPECT_EQ(r.prev_sp, 0x801FFF00u); // moves within 64 KB are not remembered
    EXPECT_EQ(r.sp, 0x1F8003F0u);
    EXPECT_EQ(r.pc, 0x80010004u);
    EXPECT_EQ(g_disp_tail_seq, tail + 3);
    EXPECT_EQ(g_disp_tail[(tail + 2) & (DISPATCH_TAIL_SIZE - 1)].pc, 0x80010004u);
}

// The entry is matched by physical address, so 0x00010000 starts a game set at 0x80010000. That
// first arrival clears RAM word 0, while a second one leaves it alone. Setting the range again
// forgets the start.
TEST_F(FunctionTraceTest, EntryAddressStartsTheGameOnce)
{
    fntrace_set_game_range(0x80010000, 0);
    fntrace_record(&ctx, 0x80010004);
    EXPECT_EQ(fntrace_is_game_started(), 0);
    put_words(0, {0x11111111});
    fntrace_record(&ctx, 0x00010000);
    EXPECT_EQ(fntrace_is_game_started(), 1);
    EXPECT_EQ(ram_word(0), 0u);
    put_words(0, {0x11111111});
    fntrace_record(&ctx, 0x80010000);
    EXPECT_EQ(ram_word(0), 0x11111111u);
    fntrace_set_game_range(0x80010000, 0);
    EXPECT_EQ(fntrace_is_game_started(), 0);
}

TEST_F(FunctionTraceTest, ParityCallbacks)
{
    put_words(0x100, {0xABCD1234});
    EXPECT_EQ(parity_rw_cb(&ctx, 0x80000100), 0xABCD1234u);
    EXPECT_EQ(parity_host_cycle(), psx_get_cycle_count());
}

class MixedCallTest : public InterpreterTest {
protected:
    std::vector<uint8_t> text_image = std::vector<uint8_t>(0x400, 0);

    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        reset_hits();
        // Taken from RAM as it stands, so the text image matches from the start.
        std::memcpy(text_image.data(), g_psx_ram + 0x10000, text_image.size());
        dirty_ram_register_text_image(0x10000, text_image.data(), uint32_t(text_image.size()));
        ctx.gpr[SP] = 0x801FFF00;
    }

    void TearDown() override
    {
        g_precise_mode = 0;
        InterpreterTest::TearDown();
    }

    // Executes one jalr through t0 with a nop in its delay slot, at an address outside the text
    // image. A result of 0 means that the interpreter goes on at *next; 1 means that it must stop,
    // with the address to go on at in ctx.pc. The old value of t0 is lost.
    int jalr(uint32_t rd, uint32_t target, uint32_t* next)
    {
        ctx.gpr[T0] = target;
        put_words(0x100000, {r_type(0x09, T0, 0, rd), NOP});
        return exec_one_fetched(&ctx, 0x80100000, fetch_word(0x100000), next);
    }
};

// The contract says that a native call linked through r31 comes back with sp as it was. The same
// breaching routine is run twice, so only the link register decides whether a bail is raised.
TEST_F(MixedCallTest, JalrWithOtherLinkRegisterSkipsTheContract)
{
    uint64_t first = g_psx_bail_first;
    uint32_t next = 0;
    // The breaching routine returns with sp moved; with rd 5 no contract applies.
    EXPECT_EQ(jalr(5, NATIVE_BREACH, &next), 0);
    EXPECT_EQ(next, 0x80100008u);
    EXPECT_EQ(ctx.gpr[5], 0x80100008u);
    EXPECT_EQ(g_psx_bail_first, first);
    // With r31 as the link register the same return is a breach.
    EXPECT_EQ(jalr(31, NATIVE_BREACH, &next), 1);
    EXPECT_EQ(g_psx_call_bail, 1);
    EXPECT_EQ(ctx.pc, 0x80100008u);
    EXPECT_EQ(g_psx_bail_first, first + 1);
    g_psx_call_bail = 0;
}

TEST_F(MixedCallTest, CallWatchRecordsOneJalr)
{
    g_callret_lo = 0x80100000;
    g_callret_hi = 0x80100010;
    uint64_t seq = g_callret_seq;
    uint32_t next = 0;
    ctx.gpr[A0] = 1;
    ctx.gpr[A1] = 2;
    EXPECT_EQ(jalr(0, NATIVE_ADD, &next), 0);
    // Closes the watched window before the assertion, which could otherwise leave the test with
    // the watch still on.
    g_callret_lo = g_callret_hi = 0;
    ASSERT_EQ(g_callret_seq, seq + 1);
    const CallRetRecord& r = g_callret_ring[seq & (CALLRET_RING_SIZE - 1)];
    EXPECT_EQ(r.outcome, 5u);
    EXPECT_EQ(r.call_pc, 0x80100000u);
    EXPECT_EQ(r.target, NATIVE_ADD);
    EXPECT_EQ(r.v0, 3u);
}

// In precise mode the target is handed back in ctx.pc and the native routine does not run.
TEST_F(MixedCallTest, PreciseSliceFollowsTheCallLikeAJump)
{
    g_precise_mode = 1;
    uint32_t next = 0;
    EXPECT_EQ(jalr(0, NATIVE_ADD, &next), 1);
    EXPECT_EQ(ctx.pc, NATIVE_ADD);
    EXPECT_EQ(hits[H_NATIVE_ADD], 0u);
}

TEST_F(MixedCallTest, DeepHostStackBailsBeforeEnteringNativeCode)
{
    setenv("PSX_MIXED_STACK_KB", "10", 1);
    platform::env_reset_for_tests();
    // 64 KB is the floor; use more than that below this frame.
    volatile char pad[80 * 1024];
    // Writing both ends of the volatile array keeps the compiler from dropping it, so the 80 KB
    // are really in use at the call.
    pad[0] = 1;
    pad[sizeof pad - 1] = 1;
    EXPECT_EQ(interp_enter_compiled(&ctx, NATIVE_ADD), 1);
    EXPECT_EQ(g_psx_call_bail, 1);
    // pc keeps the target, so the call is not lost when the host stack unwinds.
    EXPECT_EQ(ctx.pc, NATIVE_ADD);
    EXPECT_EQ(hits[H_NATIVE_ADD], 0u);
    g_psx_call_bail = 0;
    (void)pad[1];
}

// The return value is the length without the terminator. The quoted part is a site with no entries
// yet, whose cur_frame is 4294967295.
TEST_F(MixedCallTest, ReentrySiteJson)
{
    char buffer[2048];
    int n = dirty_ram_re954_json(buffer, sizeof buffer);
    EXPECT_EQ(n, int(std::strlen(buffer)));
    EXPECT_NE(std::strstr(buffer, ",\n  \"dispatch_80046264\": {\"max_per_frame\": 0, \"cur_frame\": 4294967295, "
                                  "\"cur_count\": 0, \"history\": []}"),
              nullptr)
        << buffer;
}

} // namespace

namespace {

class BoundaryProbeTest : public InterpreterTest {};

TEST_F(BoundaryProbeTest, WatchListAndFrameTrip)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dirty_ram_xprobe_watch_set("0x8001A954, 0x80020000;junk 5");
    // Unlike the arm list, this list takes neither junk nor the 5 behind it. Addresses are kept in
    // physical form, so 0x8001A954 reads back as 0x0001A954.
    ASSERT_EQ(dirty_ram_xprobe_watch_count(), 2);
    uint32_t a = 0;
    EXPECT_EQ(dirty_ram_xprobe_watch_get(0, &a), 1);
    EXPECT_EQ(a, 0x0001A954u);
    EXPECT_EQ(dirty_ram_xprobe_watch_get(2, &a), 0);
    uint64_t seq = g_xdet_seq;
    dirty_ram_xprobe_call_note(&ctx, 0x80030000, 0, 0);
    EXPECT_EQ(g_xdet_seq, seq);
    // Sets a limit of 3 crossings per frame and leaves the other two at 0.
    dirty_ram_xprobe_arm(3, 0, 0);
    auto four_crossings = [this] {
        for (int i = 0; i < 4; ++i)
            dirty_ram_xprobe_call_note(&ctx, 0x8001A954, 0x80100008, 0);
    };
    // Four crossings pass the limit and end the process. That happens in the child, so the
    // parent's report below still says tripped 0 and counts one crossing.
    EXPECT_EXIT(four_crossings(), testing::ExitedWithCode(1), "xprobe: interp<->compiled boundary onset trip");
    dirty_ram_xprobe_call_note(&ctx, 0x8001A954, 0x80100008, 1);
    EXPECT_EQ(g_xdet_seq, seq + 1);
    EXPECT_EQ(g_xdet[seq & (XPROBE_DETAIL_SIZE - 1)].site, 21u);
    char buffer[8192];
    int n = dirty_ram_xprobe_json(buffer, sizeof buffer);
    EXPECT_EQ(n, int(std::strlen(buffer)));
    EXPECT_NE(std::strstr(buffer, "\"tgt\":\"0x8001A954\""), nullptr) << buffer;
    const std::string text = buffer;
    // rfind from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(text.rfind("{\"tripped\":0,\"trip_frame\":0,\"mixed_depth_now\":0,\"first_depth_frame\":4294967295,"
                         "\"first_depth_cycle\":0,\"frame_trip\":3,\"stk_kb_trip\":0,\"warmup\":0,\"watched\":[{\"f\":0,",
                         0),
              0u)
        << text;
    // Fields common to both records searched for below. The string stops before the stk number,
    // whose value the test leaves open.
    const std::string record = "\"site\":21,\"src\":\"0x80100008\",\"tgt\":\"0x8001A954\",\"ds\":\"0x00000000\","
                               "\"sp\":\"0x00000000\",\"ra\":\"0x00000000\",\"d\":0,\"stk\":";
    EXPECT_NE(text.find("\"op\":\"RES\"," + record), std::string::npos) << text;
    EXPECT_NE(text.find("],\"summary\":[{\"f\":0,\"cr\":1,\"a954\":1,\"dmax\":0,\"stk\":"), std::string::npos) << text;
    EXPECT_NE(text.find("}],\"detail\":[{\"f\":0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"op\":\"?\"," + record), std::string::npos) << text;
    // The expected ending is exactly 30 characters long, so the length and the text have to change
    // together.
    EXPECT_EQ(text.substr(text.size() - 30), ",\"ist\":\"0x0\",\"imk\":\"0x0\"}]\n  }") << text;
    dirty_ram_xprobe_arm(0, 0, 0);
    dirty_ram_xprobe_watch_set(nullptr);
}

} // namespace
