// Lockstep checker: the replay hooks' mismatch kinds, trace overflow, suppression, the shadow
// protocol, and block- and function-level checks through the interpreter.
#include "interpreter_fixture.h"

#include <string>

namespace {

using namespace mips;

constexpr uint32_t OP_ADDIU = 9, OP_LW = 0x23, OP_SW = 0x2B;
// KSEG0 addresses. Tests mask with 0x1FFFFF to get a RAM offset and with 0x1FFFFFFF for the
// physical address that ls_at_leader takes, while traces show the unmasked form.
constexpr uint32_t CODE = 0x80100000;
constexpr uint32_t DATA = 0x80100100;

// The checker's state is global, so it is reset before and after each test; otherwise an open
// recording or a window would leak into the next one.
class LockstepTest : public InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        ls_reset_for_tests();
        // Frame 5 lies inside the [0,10] windows most tests set, so recording is allowed unless a
        // test moves the frame.
        s_frame_count = 5;
        in_exception = 0;
    }
    void TearDown() override
    {
        ls_reset_for_tests();
        s_frame_count = 0;
        InterpreterTest::TearDown();
    }

    struct Access {
        bool write;
        int width;
        uint32_t address;
        uint32_t value;
    };

    // Makes a trace by calling the hooks directly, without the bus. It needs an idle checker,
    // since ls_shadow_record_begin refuses while a recording or replay runs. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    static void record(std::initializer_list<Access> trace)
    {
        ASSERT_EQ(ls_shadow_record_begin(), 1);
        for (const Access& a : trace) {
            if (a.write)
                ls_write_hook(a.address, a.width, a.value);
            else
                ls_read_hook(a.address, a.width, a.value);
        }
        int n = -1;
        ASSERT_EQ(ls_shadow_record_end(&n, nullptr), 1);
        ASSERT_EQ(n, int(trace.size()));
    }

    static std::string func_json()
    {
        char buf[4096];
        ls_get_func_json(buf, sizeof buf);
        return buf;
    }
    static std::string block_json()
    {
        char buf[4096];
        ls_get_diverge_json(buf, sizeof buf);
        return buf;
    }

    // lw v0, 0(a0); addiu v0, v0, 1; sw v0, 4(a0); jr ra; nop
    void put_increment_routine()
    {
        put_words(CODE & 0x1FFFFF, {i_type(OP_LW, A0, V0, 0), i_type(OP_ADDIU, V0, V0, 1), i_type(OP_SW, A0, V0, 4),
                                    r_type(8, RA, 0, 0), NOP});
        // 41 is loaded and 42 (0x2A) stored at DATA + 4. The return address holds no code of the
        // routine; it only marks where run_until stops.
        put_ram_word(DATA & 0x1FFFFF, 41);
        ctx.gpr[A0] = DATA;
        ctx.gpr[RA] = 0x80100200;
    }

    // Runs the interpreter from pc until it reaches stop.
    void run_until(uint32_t pc, uint32_t stop)
    {
        // The limit of 100 steps ends a runaway program, and the ASSERT below then fails. A
        // nonzero result from exec_at means control went to ctx.pc; otherwise execution continues
        // at next.
        for (int i = 0; i < 100 && pc != stop; ++i) {
            uint32_t next = 0;
            pc = exec_at(pc, &next) ? ctx.pc : next;
        }
        ctx.pc = pc;
        ASSERT_EQ(pc, stop);
    }
};

TEST_F(LockstepTest, ReplayHooksTable)
{
    // Replay answers a matching read with the recorded value, not the live one passed in, and a
    // mismatched read with 0.
    struct Op {
        bool write;
        int width;
        uint32_t address;
        uint32_t value;
        uint32_t expect_read; // value a read returns
    };
    // ok needs both no mismatch and a fully consumed trace, so stopping early or running past the
    // end gives 0 with kind 0. Kind 1 is a read that does not fit the record, 2 a write that does
    // not fit, and 3 a write with the wrong value. expected comes from the replaying side and
    // actual from the record: 5 against 8. For kinds 1 and 2 both are addresses, so a wrong width
    // shows two equal numbers.
    struct Case {
        const char* name;
        std::vector<Op> ops;
        int ok, kind, position;
        uint32_t expected, actual;
    };
    // The record: R4 0x100 = 7, W4 0x104 = 8, R2 0x108 = 9.
    const Case cases[] = {
        {"all match", {{false, 4, 0x100, 0, 7}, {true, 4, 0x104, 8, 0}, {false, 2, 0x108, 0, 9}}, 1, 0, 3, 0, 0},
        {"read of another address", {{false, 4, 0x200, 0, 0}}, 0, 1, 0, 0x200, 0x100},
        {"read of another width", {{false, 2, 0x100, 0, 0}}, 0, 1, 0, 0x100, 0x100},
        {"write where a read was recorded", {{true, 4, 0x100, 7, 0}}, 0, 2, 0, 0x100, 0x100},
        {"write of another value", {{false, 4, 0x100, 0, 7}, {true, 4, 0x104, 5, 0}, {false, 2, 0x108, 0, 9}}, 0, 3, 3,
         5, 8},
        {"write of another address", {{false, 4, 0x100, 0, 7}, {true, 4, 0x10C, 8, 0}}, 0, 2, 1, 0x10C, 0x104},
        {"first mismatch kept",
         {{false, 4, 0x100, 0, 7}, {true, 4, 0x104, 5, 0}, {false, 2, 0x10A, 0, 0}, {false, 2, 0x108, 0, 9}},
         0, 3, 3, 5, 8},
        {"only part consumed", {{false, 4, 0x100, 0, 7}}, 0, 0, 1, 0, 0},
        {"past the end",
         {{false, 4, 0x100, 0, 7}, {true, 4, 0x104, 8, 0}, {false, 2, 0x108, 0, 9}, {false, 4, 0x10C, 0, 0}},
         0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ls_reset_for_tests();
        record({{false, 4, 0x100, 7}, {true, 4, 0x104, 8}, {false, 2, 0x108, 9}});
        ASSERT_EQ(ls_shadow_replay_begin(), 1);
        EXPECT_EQ(g_ls_replay_active, 1);
        // A wrong write value still consumes its entry, while a wrong address, width or direction
        // does not. In "first mismatch kept" the write moves to position 2, the read of 0x10A
        // stays there and returns 0, and the read of 0x108 then matches and ends at 3.
        for (const Op& op : c.ops) {
            if (op.write)
                ls_write_hook(op.address, op.width, op.value);
            else
                EXPECT_EQ(ls_read_hook(op.address, op.width, 0xEEEE), op.expect_read);
        }
        // Preset to -1 so that a result the call fails to fill in would show up in the checks
        // below.
        int pos = -1, kind = -1, pc = -1, addr = -1, exp = -1, act = -1;
        EXPECT_EQ(ls_shadow_replay_end(&pos, &kind, &pc, &addr, &exp, &act), c.ok);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(pos, c.position);
        EXPECT_EQ(uint32_t(exp), c.expected);
        EXPECT_EQ(uint32_t(act), c.actual);
        EXPECT_EQ(g_ls_mode, 0);
        EXPECT_EQ(g_ls_replay_active, 0);
    }
}

TEST_F(LockstepTest, TraceOverflow)
{
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    // One access more than the trace holds. Reads keep returning the live value after the trace is
    // full, so the running program is not disturbed; only the result of ls_shadow_record_end
    // reports the loss, and a replay of the cut trace is refused.
    for (uint32_t i = 0; i < 65537; ++i)
        EXPECT_EQ(ls_read_hook(i * 4, 4, i), i);
    int n = 0;
    EXPECT_EQ(ls_shadow_record_end(&n, nullptr), 0);
    EXPECT_EQ(n, 65536);
    EXPECT_EQ(ls_shadow_replay_begin(), 0);
    EXPECT_EQ(g_ls_mode, 0);
    // A fresh record clears the overflow.
    record({{false, 4, 0x100, 7}});
    EXPECT_EQ(ls_shadow_replay_begin(), 1);
    ls_shadow_abort();
    EXPECT_EQ(g_ls_mode, 0);
    EXPECT_EQ(g_ls_replay_active, 0);
}

TEST_F(LockstepTest, SuppressionThroughTheBus)
{
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    // Suppression is a depth count: two begins and one end leave it at 1, so the next read and
    // write are not recorded. Once it is back to 0, the write of 4 is the single entry in the
    // trace.
    ls_suppress_begin();
    ls_suppress_begin();
    ls_suppress_end();
    psx_read_word(DATA);
    psx_write_word(DATA, 3);
    ls_suppress_end();
    ls_suppress_end(); // never below zero
    EXPECT_EQ(g_ls_suppress_record, 0);
    psx_write_word(DATA, 4);
    int n = 0;
    ASSERT_EQ(ls_shadow_record_end(&n, nullptr), 1);
    EXPECT_EQ(n, 1);
}

TEST_F(LockstepTest, ShadowRefusesWhileAnythingElseRuns)
{
    // Ending something that was never begun returns 0, and the output pointers may be null.
    EXPECT_EQ(ls_shadow_record_end(nullptr, nullptr), 0);
    EXPECT_EQ(ls_shadow_replay_end(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    EXPECT_EQ(ls_shadow_record_begin(), 0);
    EXPECT_EQ(ls_shadow_replay_begin(), 0);
    // An exception during a recording does not spoil it; it is only reported through the second
    // output of ls_shadow_record_end.
    ls_note_exception_entry();
    int saw = 0;
    ASSERT_EQ(ls_shadow_record_end(nullptr, &saw), 1);
    EXPECT_EQ(saw, 1);
    ASSERT_EQ(ls_shadow_replay_begin(), 1);
    EXPECT_EQ(ls_shadow_record_begin(), 0);
    // Aborting frees the checker from a replay, so a new recording can begin at once.
    ls_shadow_abort();
    EXPECT_EQ(ls_shadow_record_begin(), 1);
    ls_shadow_abort();
}

TEST_F(LockstepTest, FunctionLevelCounts)
{
    struct Case {
        const char* name;
        uint32_t frame;
        uint32_t in_exc;
        uint32_t enter_pc, exit_pc;
        const char* counter;
    };
    // Each case stops the check for a different reason, and each reason has its own counter.
    // Without a leader call no recording ever starts, so there is nothing to replay at the exit.
    const Case cases[] = {
        {"outside the window", 30, 0, CODE, CODE, "\"skipped_disabled\":1"},
        {"no leader call", 15, 0, CODE, CODE, "\"skipped_unhandled\":1"},
        {"inside an exception", 15, 1, CODE, CODE, "\"skipped_irq\":1"},
        {"exit elsewhere", 15, 0, CODE, CODE + 8, "\"skipped_conflict\":1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ls_reset_for_tests();
        ls_func_set_window(10, 20);
        s_frame_count = c.frame;
        in_exception = c.in_exc;
        ls_func_enter(c.enter_pc, &ctx);
        // Cleared before the exit, so the entry alone decides that the segment is skipped.
        in_exception = 0;
        ls_func_exit(c.exit_pc, &ctx, 1);
        std::string j = func_json();
        EXPECT_NE(j.find(c.counter), std::string::npos) << j;
        // The trailing comma pins the whole number, so a count that merely starts with the same
        // digit would not match.
        EXPECT_NE(j.find("\"segments_checked\":0,"), std::string::npos) << j;
        EXPECT_NE(j.find("\"window\":[10,20]"), std::string::npos) << j;
        EXPECT_EQ(g_ls_mode, 0);
    }
    // Off without a window.
    ls_reset_for_tests();
    ls_func_enter(CODE, &ctx);
    ls_func_exit(CODE, &ctx, 1);
    EXPECT_NE(func_json().find("\"skipped_unhandled\":0,"), std::string::npos);
}

TEST_F(LockstepTest, FunctionLevelReplayComparesRegisters)
{
    struct Case {
        const char* name;
        uint32_t live_v0; // 0: as the run left it
        const char* kind;
    };
    // The second case changes V0 after the run and before the exit. The accesses then still match
    // the trace and only the register comparison can fail.
    for (Case c : {Case{"equal", 0, "none"}, Case{"register differs", 99, "gpr"}}) {
        SCOPED_TRACE(c.name);
        ls_reset_for_tests();
        put_increment_routine();
        ls_func_set_window(0, 10);
        ls_func_enter(CODE, &ctx);
        // ls_func_enter alone does not record; the leader call at the same entry starts the
        // recording and hands back the context it was given.
        EXPECT_EQ(ls_at_leader(CODE & 0x1FFFFFFF, &ctx), &ctx);
        EXPECT_EQ(g_ls_mode, 1);
        run_until(CODE, 0x80100200);
        if (c.live_v0)
            ctx.gpr[V0] = c.live_v0;
        ls_func_exit(CODE, &ctx, 1);
        EXPECT_EQ(g_ls_mode, 0);
        std::string j = func_json();
        EXPECT_NE(j.find("\"segments_checked\":1,"), std::string::npos) << j;
        EXPECT_NE(j.find(std::string("\"kind\":\"") + c.kind + "\""), std::string::npos) << j;
        if (c.live_v0) {
            // Two accesses, lw and sw. The routine has five instructions counting the nop in the
            // delay slot of jr, but the replay reports 4 steps. Below, register 2 is V0, with 0x2A
            // from the replay against the 99 (0x63) put in by hand.
            EXPECT_NE(j.find("\"trace_ops\":2,\"replay_ops\":2,\"steps\":4,"), std::string::npos) << j;
            EXPECT_NE(j.find("\"reg\":2,"), std::string::npos) << j;
            EXPECT_NE(j.find("\"interp_expected\":\"0x0000002A\",\"compiled_actual\":\"0x00000063\""),
                      std::string::npos)
                << j;
            EXPECT_NE(j.find("\"trace\":[\"R4:80100100=00000029\",\"W4:80100104=0000002A\"]"), std::string::npos) << j;
        }
    }
}

TEST_F(LockstepTest, BlockLevelReplayFindsAWrongStore)
{
    put_increment_routine();
    ls_set_window(0, 10);
    ls_at_leader(CODE & 0x1FFFFFFF, &ctx);
    ASSERT_EQ(g_ls_mode, 1);
    // The "compiled" block: reads the word and stores a wrong sum.
    psx_read_word(DATA);
    // The interpreter would store 41 + 1 = 42, so the recorded 43 differs in value but not in
    // address.
    psx_write_word(DATA + 4, 43);
    // The next leader, at the jr, closes the block and replays its three instructions. The sw at
    // CODE + 8 is reported as the diverging pc, and div_idx is 2 because a wrong value still
    // consumes its entry.
    ls_at_leader((CODE + 12) & 0x1FFFFFFF, &ctx);
    std::string j = block_json();
    EXPECT_NE(j.find("\"found\":1,\"kind\":\"write-val\""), std::string::npos) << j;
    EXPECT_NE(j.find("\"block\":\"0x00100000\",\"pc\":\"0x80100008\""), std::string::npos) << j;
    EXPECT_NE(j.find("\"interp_expected\":\"0x0000002A\",\"compiled_actual\":\"0x0000002B\""), std::string::npos) << j;
    EXPECT_NE(j.find("\"blocks_checked\":1,"), std::string::npos) << j;
    // The start of the text and everything from "block" on are compared exactly, including field
    // order; only the frame value between them is left open.
    EXPECT_EQ(j.rfind("{\"found\":1,\"kind\":\"write-val\",\"frame\":", 0), 0u) << j;
    const size_t block = j.find(",\"block\":");
    ASSERT_NE(block, std::string::npos) << j;
    EXPECT_EQ(j.substr(block), ",\"block\":\"0x00100000\",\"pc\":\"0x80100008\",\"addr\":\"0x80100104\","
                               "\"interp_expected\":\"0x0000002A\",\"compiled_actual\":\"0x0000002B\",\"reg\":0,"
                               "\"blocks_checked\":1,\"window\":[0,10],\"div_idx\":2,"
                               "\"trace\":[\"R4:80100100=00000029\",\"W4:80100104=0000002B\"]}");
    // A found divergence stops further recording.
    EXPECT_EQ(g_ls_mode, 0);
    // Frame 5 is still inside the window, so only the divergence already found can keep this
    // leader from recording.
    ls_at_leader(CODE & 0x1FFFFFFF, &ctx);
    EXPECT_EQ(g_ls_mode, 0);
}

TEST_F(LockstepTest, BlockLevelMatchingBlockAndRecordOnly)
{
    for (int record_only : {0, 1}) {
        SCOPED_TRACE(record_only);
        ls_reset_for_tests();
        put_increment_routine();
        ls_set_window(0, 10);
        ls_set_record_only(record_only);
        ls_at_leader(CODE & 0x1FFFFFFF, &ctx);
        // Runs lw, addiu and sw for real, so the recorded accesses and the registers agree with a
        // replay. The block counts as checked in record-only mode too.
        run_straight(CODE, 3);
        ls_at_leader((CODE + 12) & 0x1FFFFFFF, &ctx);
        std::string j = block_json();
        EXPECT_NE(j.find("\"found\":0,\"kind\":\"none\""), std::string::npos) << j;
        EXPECT_NE(j.find("\"blocks_checked\":1,"), std::string::npos) << j;
        // The second leader started a new recording; leaving the window stops it.
        EXPECT_EQ(g_ls_mode, 1);
        // Frame 11 is just past [0,10]. The frame goes back to 5 afterwards because the second
        // pass needs to be inside the window again.
        s_frame_count = 11;
        ls_at_leader(CODE & 0x1FFFFFFF, &ctx);
        EXPECT_EQ(g_ls_mode, 0);
        s_frame_count = 5;
    }
}

TEST_F(LockstepTest, KindNames)
{
    // The last entry of each list is a number past the known kinds, which must read "none". The
    // two numberings differ: 4 is "write-val" for blocks but "pc" for functions, so a kind must go
    // to the function of its own level.
    const char* block[] = {"none", "reg", "hi", "lo", "write-val", "read-addr", "write-addr", "trace-exhausted",
                           "compiled-extra-ops", "path-cap", "none"};
    for (int i = 0; i < 11; ++i)
        EXPECT_STREQ(ls_block_kind_name(i), block[i]) << i;
    const char* func[] = {"none",       "gpr",        "hi",           "lo",           "pc",       "write-val",
                          "read-addr",  "write-addr", "trace-exhausted", "trace-leftover", "path-cap", "unsupported",
                          "none"};
    for (int i = 0; i < 13; ++i)
        EXPECT_STREQ(ls_func_kind_name(i), func[i]) << i;
}

} // namespace
