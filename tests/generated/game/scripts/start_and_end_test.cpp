/*
 * Checks how an object's script is started, restarted and ended. Each start looks up a record
 * through the object's keyed list, resets the per-script fields and scans from record + 8 to the
 * first yield or jump back, where the script pointer is left. Side objects also have their side
 * record reset. The tests differ in the entry routine used, and so in which extra fields may
 * change; planted filler values expose both missing and unwanted writes.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t KI = 7, LIST = 0x80103000;
constexpr uint32_t RECORD_A = 0x80104000, RECORD_B = 0x80104100, RECORD_JUMP = 0x80104200;
constexpr uint32_t END_INS = 0x80105000, JUMP_TARGET = 0x80106000;
constexpr uint32_t RESTART = 0x8002E8D8, START = 0x8002E9A0, FREE = 0x8002E9B4, NOTHING = 0x8002E9BC;

class StartAndEndTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        prepare();
    }
    // Stubs, tables, the three objects and the two side records; the call log cleared.
    void prepare()
    {
        calls.clear();
        stub_handlers({END_SCRIPT});
        stub_is_side();
        stub_result(FREE_OBJECT, 0);
        stub_result(FREE_FLAGGED_SIDE_OBJECTS, 0);
        stub_result(SET_SIDE_WORD_50, 0);
        // The jump back always yields JUMP_TARGET, an address outside the records, so a pointer
        // that came from the jump can't be mistaken for one reached by scanning.
        stub(GO_BACK, {{}, {JUMP_TARGET}, {}, false});
        plant_list(KI, LIST);
        plant_record(LIST, 2, RECORD_A);
        plant_record(LIST, 3, RECORD_B);
        plant_record(LIST, 4, RECORD_JUMP);
        // The three scripts stop the scan at different places: A on its first instruction, B only
        // after a 16-byte one, and the third at a jump before any yield.
        write_script(RECORD_A + 8, {{OP_YIELD}, {OP_FRAME}});
        write_script(RECORD_B + 8, {{OP_FRAME}, {OP_LONG16}, {OP_YIELD}, {OP_FRAME}});
        write_script(RECORD_JUMP + 8, {{OP_FRAME}, {OP_GO_BACK}, {OP_FRAME}});
        // End modes 0-5 of the game's table; 6 and 7 lie past its bound.
        text_words(END_MODE_TABLE, {RESTART, START, FREE, NOTHING, RESTART, NOTHING, FREE, FREE});
        for (uint32_t o : {object(0), object(1), object(5)})
            make_object(o);
        // Nonzero start values make each reset visible: the count goes from 9 to 0, and the flags
        // from 0xFFFF to 0xFFFD when bit 1 is cleared.
        for (uint32_t side : {SIDE_0, SIDE_1}) {
            poke_byte(side + SIDE_HISTORY_COUNT, 9);
            poke_half(side + SIDE_FLAGS, 0xFFFF);
            poke_half(side + SIDE_COUNTER, 0x1111);
            poke_half(side + SIDE_BOX_TEST_SKIP, 0x0101);
        }
    }
    static void make_object(uint32_t o)
    {
        // The filler shows which fields a start writes: one still reading 0xA5 was left alone. The
        // fields set below are those the routines need as input, and script number 3 makes a
        // restart find RECORD_B.
        for (uint32_t i = 0; i < OBJECT_SIZE; i += 4)
            poke(o + i, 0xA5A5A5A5);
        poke_byte(o + OBJ_POOL_INDEX, (o - OBJECT_POOL) / OBJECT_SIZE);
        poke(o + OBJ_KEYED_INDEX, KI);
        poke_half(o + OBJ_SCRIPT_NO, 3);
        poke(o + OBJ_SCRIPT_PTR, END_INS);
    }
    // Per-script state of a started object.
    static void expect_started(uint32_t o, uint32_t record, uint32_t ptr)
    {
        // The pointer is passed separately from the record because it depends on the script's
        // layout. The four zero checks work because make_object left 0xA5 in those bytes.
        EXPECT_EQ(peek(o + OBJ_SCRIPT_RECORD), record);
        EXPECT_EQ(peek(o + OBJ_SCRIPT_PTR), ptr);
        EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_FLAGS), 0u);
        EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_STATE), 0u);
        EXPECT_EQ(peek_byte(o + OBJ_PIVOT_DX), 0u);
        EXPECT_EQ(peek_byte(o + OBJ_PIVOT_DY), 0u);
    }
};

TEST_F(StartAndEndTest, EndModesThroughTheGameTable)
{
    // Modes 6 and 7 point at the freeing code in the planted table, yet nothing may be freed,
    // which proves the bound is tested before the lookup. Mode 0xFF covers the largest byte value.
    struct Case {
        uint32_t mode, object;
        bool restarted, freed;
    } cases[] = {
        {0, object(5), true, false}, {1, object(5), false, false}, {2, object(5), false, true},
        {3, object(5), false, false}, {4, object(1), true, false}, {5, object(0), false, false},
        {6, object(5), false, false}, {7, object(5), false, false}, {0xFF, object(0), false, false},
    };
    for (const Case& c : cases) {
        // A restart rewrites the object and the side record, so each case needs fresh state.
        // START_BY_NUMBER is stubbed after this, since mode 1 passes -1, for which no record is
        // planted.
        prepare();
        stub_result(START_BY_NUMBER, 0);
        write_script(END_INS, {{OP_END, c.mode, 0xFFFF}});
        snapshot_ram();
        run(END_SCRIPT, {END_INS, c.object});
        EXPECT_EQ(count(START_BY_NUMBER), c.mode == 1 ? 1u : 0u) << c.mode;
        EXPECT_EQ(count(FREE_OBJECT), c.freed ? 1u : 0u) << c.mode;
        if (c.mode == 1) {
            EXPECT_EQ(calls_to(START_BY_NUMBER)[0].a[1], 0xFFFFFFFFu);  // the half, sign-extended
        }
        if (c.freed) {
            EXPECT_EQ(calls_to(FREE_OBJECT)[0].a[0], c.object);
        }
        if (c.restarted) {
            // The scan starts after the 8-byte record header and passes a 4-byte frame, the
            // 16-byte instruction and the 4-byte yield, ending at RECORD_B + 32.
            expect_started(c.object, RECORD_B, RECORD_B + 8 + 4 + 16 + 4);
            const bool side = c.object != object(5);
            // Only a side's restart empties its history. Object 5 is no side, so the count keeps
            // its planted 9.
            EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), side ? 0u : 9u);
            EXPECT_EQ(count(IS_SIDE_INDEX), 1u);
            EXPECT_EQ(calls_to(IS_SIDE_INDEX)[0].a[0], side ? 1u : 5u);
            EXPECT_EQ(peek_byte(SIDE_0 + SIDE_HISTORY_COUNT), 9u);
        } else {
            expect_only_changed({{STACK - 32, 32}});
        }
    }
}

TEST_F(StartAndEndTest, TheRestartRoutineRunsOnIntoItsSecondHalf)
{
    for (uint32_t o : {object(0), object(5)}) {
        prepare();
        run(RESTART_SCRIPT, {o});
        expect_started(o, RECORD_B, RECORD_B + 8 + 24);
        EXPECT_EQ(peek_byte(SIDE_0 + SIDE_HISTORY_COUNT), o == object(0) ? 0u : 9u);
        EXPECT_EQ(peek_byte(o + OBJ_PENDING), 0xA5u);  // the restart leaves the pending value
    }
}

TEST_F(StartAndEndTest, StartByNumberFirstYieldAndFirstJump)
{
    // The expected pointers follow from where the scan stops: RECORD_A yields at once, giving 8 +
    // 4 = 12, while the script with the jump takes the address the jump returned.
    struct Case {
        uint32_t object, number, record, ptr;
    } cases[] = {
        {object(5), 2, RECORD_A, RECORD_A + 12},
        {object(1), 4, RECORD_JUMP, JUMP_TARGET},
        {object(0), 3, RECORD_B, RECORD_B + 32},
    };
    for (const Case& c : cases) {
        prepare();
        snapshot_ram();
        run(START_BY_NUMBER, {c.object, c.number});
        expect_started(c.object, c.record, c.ptr);
        EXPECT_EQ(peek_half(c.object + OBJ_SCRIPT_NO), c.number);
        EXPECT_EQ(peek_byte(c.object + OBJ_PENDING), 0xFFu);
        EXPECT_EQ(peek(c.object + OBJ_BOX_FLAGS), 0xA5A5A5A5u);
        // Zero stands for an object without a side record; for the others the comparison picks
        // record 1 or 0.
        const uint32_t side = c.object == object(5) ? 0 : side_record(c.object == object(1));
        if (side == 0) {
            expect_only_changed({{c.object, OBJECT_SIZE}, {STACK - 64, 64}});
        } else {
            EXPECT_EQ(peek_byte(side + SIDE_HISTORY_COUNT), 0u);
            // This start clears only bit 1 of the side flags and leaves the counter alone, unlike
            // START_SIDE_SCRIPT, which also zeroes the counter.
            EXPECT_EQ(peek_half(side + SIDE_FLAGS), 0xFFFDu);
            EXPECT_EQ(peek_half(side + SIDE_COUNTER), 0x1111u);
        }
    }
}

TEST_F(StartAndEndTest, TheNumberIndexesAsAWordAndScriptNoKeepsSixteenBits)
{
    // Entry 2 holds RECORD_A, so finding RECORD_B proves that the index was not cut to 16 bits,
    // although the stored script number is.
    plant_record(LIST, 0x10002, RECORD_B);
    run(START_BY_NUMBER, {object(5), 0x10002});
    EXPECT_EQ(peek_half(object(5) + OBJ_SCRIPT_NO), 2u);
    expect_started(object(5), RECORD_B, RECORD_B + 32);

    run(START_PLAIN, {object(5), 0x10002});
    EXPECT_EQ(peek_half(object(5) + OBJ_SCRIPT_NO), 2u);
    EXPECT_EQ(peek(object(5) + OBJ_SCRIPT_RECORD), RECORD_B);
}

TEST_F(StartAndEndTest, SideStartFreesFlaggedObjectsBeforeTheRunAndClearsTheEntryWordAfterIt)
{
    for (uint32_t number : {3u, 4u}) {
        prepare();
        const uint32_t o = object(1);
        poke_half(o + OBJ_VARIANT, 0xF0);
        // The checks inside the stub pin the order: by this call the script pointer and the
        // emptied history are in place, but the scan has not yet cleared bit 1 of the side flags.
        stub(FREE_FLAGGED_SIDE_OBJECTS, {[o](CPUState&) {
                                             EXPECT_EQ(peek(o + OBJ_SCRIPT_PTR), peek(o + OBJ_SCRIPT_RECORD) + 8);
                                             EXPECT_EQ(peek_half(SIDE_1 + SIDE_FLAGS), 0xFFFFu);
                                             EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), 0u);
                                         },
                                         {},
                                         {},
                                         false});
        run(START_SIDE_SCRIPT, {o, 0xF0, number});
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front().address, FREE_FLAGGED_SIDE_OBJECTS);
        EXPECT_EQ(calls.front().a[0], o);
        // The last logged call must be the word reset for side 1 with value 0, so it comes after
        // everything the scan calls.
        EXPECT_EQ(calls.back().address, SET_SIDE_WORD_50);
        EXPECT_EQ(calls.back().a[0], 1u);
        EXPECT_EQ(calls.back().a[1], 0u);
        expect_started(o, number == 3 ? RECORD_B : RECORD_JUMP, number == 3 ? RECORD_B + 32 : JUMP_TARGET);
        EXPECT_EQ(peek_half(o + OBJ_PREV_VARIANT), 0xF0u);
        EXPECT_EQ(peek_half(o + OBJ_VARIANT), 0xF0u);
        EXPECT_EQ(peek_half(o + OBJ_SCRIPT_NO), number);
        EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), 7u);
        EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_FLAG), 0u);
        EXPECT_EQ(peek_byte(o + OBJ_PENDING), 0xFFu);
        EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), 0u);
        EXPECT_EQ(peek_half(SIDE_1 + SIDE_FLAGS), 0xFFFDu);
        EXPECT_EQ(peek_half(SIDE_1 + SIDE_COUNTER), 0u);
        EXPECT_EQ(peek_half(SIDE_1 + SIDE_BOX_TEST_SKIP), 0u);
        // The other side's record must keep its planted counter.
        EXPECT_EQ(peek_half(SIDE_0 + SIDE_COUNTER), 0x1111u);
    }
}

TEST_F(StartAndEndTest, CreateTimeAndPlainStarts)
{
    const uint32_t o = object(5);
    run(START_NEW_OBJECT, {o, 0x78, 2});
    expect_started(o, RECORD_A, RECORD_A + 12);
    EXPECT_EQ(peek_half(o + OBJ_VARIANT), 0x78u);
    EXPECT_EQ(peek_half(o + OBJ_SCRIPT_NO), 2u);
    EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), 7u);
    EXPECT_EQ(peek_byte(o + OBJ_PENDING), 0xFFu);

    // Refilling the object removes what START_NEW_OBJECT wrote; otherwise its variant and box
    // flags would hide whether START_PLAIN touches them.
    make_object(o);
    snapshot_ram();
    run(START_PLAIN, {o, 4});
    expect_started(o, RECORD_JUMP, JUMP_TARGET);
    EXPECT_EQ(peek_byte(o + OBJ_PENDING), 0xFFu);
    EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), 0xA5A5A5A5u);
    EXPECT_EQ(peek_half(o + OBJ_VARIANT), 0xA5A5u);
}

TEST_F(StartAndEndTest, FrameSelectorReadsTheFrameNumberBack)
{
    const uint32_t o = object(5), frames = 0x80107000;
    poke(FRAME_IMAGE_LISTS + 4 * KI, frames);
    poke(frames + 4 * 3, 0x80108888);
    snapshot_ram();
    // 0x10003 is stored as the half 3, and that stored value then indexes the list, so the image
    // comes from entry 3. A script number, by contrast, indexes as a full word.
    EXPECT_EQ(run(SELECT_FRAME, {o, 0x10003}), 0x80108888u);
    EXPECT_EQ(peek_half(o + OBJ_FRAME_NO), 3u);
    EXPECT_EQ(peek(o + OBJ_FRAME_IMAGE), 0x80108888u);
    expect_only_changed({{o + OBJ_FRAME_NO, 2}, {o + OBJ_FRAME_IMAGE, 4}});
}

} // namespace
