/*
 * Checks the loop that runs a script up to a yield or a jump, and the per-frame step around it.
 * The step updates the attachment, decides by the wait and the hold bit whether the script runs,
 * and then builds the boxes in either case. Handlers and neighbours are stubs, so the order of
 * logged calls shows the path taken. prepare resets the stubs, object, script and log, and has to
 * come before any stub a test replaces.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t OBJ = object(5), SCRIPT = 0x80100000;
constexpr uint32_t FRAME_HANDLER = SHOW_FRAME, HOLD_HANDLER = HOLD_WAIT;

class RunnerTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        prepare();
    }
    // The stubs, the object and its script, the call log cleared.
    void prepare()
    {
        calls.clear();
        stub_handlers();
        stub_result(ATTACH_UPDATE, 0);
        stub_result(STEP_HOOK, 0);
        stub_result(BUILD_BOXES, 0);
        stub_result(END_SCRIPT, 0);
        // The whole object is cleared first, so the pointer and pool index have to be written
        // after this loop.
        for (uint32_t i = 0; i < OBJECT_SIZE; i += 4)
            poke(OBJ + i, 0);
        poke(OBJ + OBJ_SCRIPT_PTR, SCRIPT);
        poke_byte(OBJ + OBJ_POOL_INDEX, 5);
        // The instructions start at offsets 0, 4, 12, 16, 20 and 24. The 8-byte one at 4 has no
        // handler and shows in the tests only through the distance the pointer moves.
        write_script(SCRIPT, {{OP_FRAME, 3, 7}, {OP_LONG8}, {OP_HOLD}, {OP_YIELD}, {OP_FRAME}, {OP_YIELD}});
    }
    void object_bytes(uint32_t wait, uint32_t flags)
    {
        poke_byte(OBJ + OBJ_WAIT, wait);
        poke_byte(OBJ + OBJ_SCRIPT_FLAGS, flags);
        // The pivot bytes start non-zero so that a run, which clears them, can be told from a
        // frame without one.
        poke_byte(OBJ + OBJ_PIVOT_DX, 0x12);
        poke_byte(OBJ + OBJ_PIVOT_DY, 0x34);
    }
};

TEST_F(RunnerTest, RunsUntilTheFirstYieldAndAdvancesPastIt)
{
    object_bytes(9, 0);
    ctx.gpr[psx::S0] = 0xA0;
    ctx.gpr[psx::S1] = 0xA1;
    ctx.gpr[psx::S2] = 0xA2;
    snapshot_ram();
    run(RUN_SCRIPT, {OBJ});
    EXPECT_EQ(called(), (std::vector<uint32_t>{FRAME_HANDLER, HOLD_HANDLER, YIELD}));
    EXPECT_EQ(calls[2].a[0], SCRIPT + 16);
    // The pointer ends past the yield at offset 16, while the yield pointer keeps the address of
    // the yield itself.
    EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), SCRIPT + 20);
    EXPECT_EQ(peek(OBJ + OBJ_YIELD_PTR), SCRIPT + 16);
    EXPECT_EQ(peek_byte(OBJ + OBJ_PIVOT_DX), 0u);
    EXPECT_EQ(peek_byte(OBJ + OBJ_PIVOT_DY), 0u);
    EXPECT_EQ(peek_byte(OBJ + OBJ_WAIT), 9u);  // the runner does not look at the wait
    EXPECT_EQ(ctx.gpr[psx::S0], 0xA0u);
    EXPECT_EQ(ctx.gpr[psx::S1], 0xA1u);
    EXPECT_EQ(ctx.gpr[psx::S2], 0xA2u);
    expect_only_changed({{OBJ + OBJ_SCRIPT_PTR, 8}, {OBJ + OBJ_PIVOT_DX, 2}, {STACK - 64, 64}});
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(RunnerTest, AJumpStopsWithoutAdvancingAndAnEndIsInterpretedLikeAnyOpcode)
{
    // The end routine's stub leaves the pointer alone, so the loop goes on to the frame at offset
    // 4 and the jump at 8. The yield at 12 is not reached.
    write_script(SCRIPT, {{OP_END, 5}, {OP_FRAME}, {OP_GO_BACK}, {OP_YIELD}});
    stub(GO_BACK, {{}, {0x80104444}, {}, false});
    run(RUN_SCRIPT, {OBJ});
    EXPECT_EQ(called(), (std::vector<uint32_t>{END_SCRIPT, FRAME_HANDLER, GO_BACK}));
    EXPECT_EQ(calls[0].a[0], SCRIPT);
    EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), 0x80104444u);
}

TEST_F(RunnerTest, PerFrameStepByWaitAndHoldBit)
{
    struct Case {
        // With flag bit 0 clear, the wait is lowered in a byte and the script runs if it reaches
        // 0: 1 runs, 0 wraps to 0xFF and does not. With the bit set, the wait stays and the script
        // runs if it is already 0. The attachment update comes first: adding 1 to a wait of 1
        // gives 2, which drops to 1 without a run.
        uint32_t wait, flags, attach_add;
        bool runs;
        uint32_t wait_after;
    } cases[] = {
        {1, 0, 0, true, 0},    {0, 0, 0, false, 0xFF}, {0, 1, 0, true, 0},   {5, 1, 0, false, 5},
        {1, 0, 1, false, 1},   {2, 0, 0, false, 1},    {0, 0xFE, 0, false, 0xFF},
    };
    for (const Case& c : cases) {
        // A run moves the script pointer and clears the pivot bytes, so each case needs a fresh
        // object.
        prepare();
        object_bytes(c.wait, c.flags);
        stub(ATTACH_UPDATE, {[&](CPUState& s) {
                                 const uint32_t o = s.gpr[psx::A0];
                                 poke_byte(o + OBJ_WAIT, peek_byte(o + OBJ_WAIT) + c.attach_add);
                             },
                             {},
                             {},
                             false});
        run(STEP_SCRIPT, {OBJ});
        std::vector<uint32_t> expected{ATTACH_UPDATE};
        if (c.runs)
            expected.insert(expected.end(), {STEP_HOOK, FRAME_HANDLER, HOLD_HANDLER, YIELD});
        expected.push_back(BUILD_BOXES);
        EXPECT_EQ(called(), expected) << c.wait << " " << c.flags;
        EXPECT_EQ(peek_byte(OBJ + OBJ_WAIT), c.wait_after) << c.wait << " " << c.flags;
        EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), c.runs ? SCRIPT + 20 : SCRIPT);
        EXPECT_EQ(peek_byte(OBJ + OBJ_PIVOT_DX), c.runs ? 0u : 0x12u);
    }
}

TEST_F(RunnerTest, TheBoxesFollowTheFrameTheScriptSet)
{
    object_bytes(1, 0);
    // The high half is 1 so that reading the whole word, and not just its low half, would show in
    // the argument.
    poke(OBJ + OBJ_KEYED_INDEX, 0x0001FFFE);
    poke_half(OBJ + OBJ_FLIP, 0x8001);
    stub(FRAME_HANDLER, {[](CPUState& s) { poke_half(s.gpr[psx::A1] + OBJ_FRAME_NO, 0x9876); }, {}, {}, false});
    run(STEP_SCRIPT, {OBJ});
    const Call box = calls.back();
    ASSERT_EQ(box.address, BUILD_BOXES);
    EXPECT_EQ(box.a[0], OBJ + OBJ_POS_X);
    EXPECT_EQ(box.a[1], 0xFFFFFFFEu);  // the keyed index read as a signed half
    EXPECT_EQ(box.a[2], OBJ + OBJ_BOX_COUNT);
    // The flip is passed without sign extension, unlike the keyed index.
    EXPECT_EQ(box.a[3], 0x8001u);
    EXPECT_EQ(box.stack[0], OBJ + OBJ_BOXES);
    // The frame number comes from the stubbed frame handler, so it can be right only if the boxes
    // are built after the run.
    EXPECT_EQ(box.stack[1], 0x9876u);
}

TEST_F(RunnerTest, AnEndInstructionGoesToTheEndRoutineWithThePointerTakenBeforeTheAttachment)
{
    write_script(SCRIPT, {{OP_END, 2}, {OP_YIELD}});
    object_bytes(1, 0);
    // The attachment moves the pointer to the yield, yet the step still acts on the end
    // instruction it read before: the end routine gets SCRIPT and no yield is called.
    stub(ATTACH_UPDATE, {[](CPUState& s) { poke(s.gpr[psx::A0] + OBJ_SCRIPT_PTR, SCRIPT + 4); }, {}, {}, false});
    run(STEP_SCRIPT, {OBJ});
    EXPECT_EQ(called(), (std::vector<uint32_t>{ATTACH_UPDATE, STEP_HOOK, END_SCRIPT, BUILD_BOXES}));
    EXPECT_EQ(calls[2].a[0], SCRIPT);
    EXPECT_EQ(calls[2].a[1], OBJ);
    EXPECT_EQ(peek_byte(OBJ + OBJ_SCRIPT_STATE), 2u);
    EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), SCRIPT + 4);  // not advanced by the step
    EXPECT_EQ(peek_byte(OBJ + OBJ_PIVOT_DX), 0x12u);

    // An end instruction the attachment moves to is not seen; the run starts from it.
    prepare();
    write_script(SCRIPT + 0x100, {{OP_END, 2}});
    object_bytes(1, 0);
    stub(ATTACH_UPDATE, {[](CPUState& s) { poke(s.gpr[psx::A0] + OBJ_SCRIPT_PTR, SCRIPT + 0x100); }, {}, {}, false});
    // This stub leaves the pointer at SCRIPT + 8; the loop then moves on 4 bytes, which brings it
    // to the hold at SCRIPT + 12.
    stub(END_SCRIPT, {[](CPUState& s) { poke(s.gpr[psx::A1] + OBJ_SCRIPT_PTR, SCRIPT + 8); }, {}, {}, false});
    run(STEP_SCRIPT, {OBJ});
    EXPECT_EQ(called(), (std::vector<uint32_t>{ATTACH_UPDATE, STEP_HOOK, END_SCRIPT, HOLD_HANDLER, YIELD, BUILD_BOXES}));
    EXPECT_EQ(peek_byte(OBJ + OBJ_SCRIPT_STATE), 0u);
}

TEST_F(RunnerTest, ARunLeftInsideAHandlerResumesFromTheGuestState)
{
    object_bytes(1, 0);
    stub(HOLD_HANDLER, {{}, {}, {}, true});  // the run leaves at the hold handler
    ctx.gpr[psx::A0] = OBJ;
    ASSERT_EQ(call(STEP_SCRIPT), Outcome::ESCAPED);
    const uint32_t back = calls.back().ra;
    // Hold is case entry 11, at 0x8002D4B4 + 16 * 11 = 0x8002D564; a MIPS call there returns 8
    // bytes on, after the delay slot.
    EXPECT_EQ(back, 0x8002D56Cu);  // the hold case's return inside the interpreter
    stub_result(HOLD_HANDLER, 0);
    // Cleared so that the list below holds just what happens after the resume: the rest of the run
    // and the boxes.
    calls.clear();
    ASSERT_EQ(resume(back), Outcome::RETURNED);
    EXPECT_EQ(called(), (std::vector<uint32_t>{YIELD, BUILD_BOXES}));
    EXPECT_EQ(peek(OBJ + OBJ_SCRIPT_PTR), SCRIPT + 20);
    // A balanced stack pointer shows that the frames of the interpreter, the runner and the step
    // were all released.
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
