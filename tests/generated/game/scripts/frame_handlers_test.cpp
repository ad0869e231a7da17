/*
 * Runs the handlers that show a frame, yield, hold, go back and restart on planted memory, then
 * checks the fields they write. The fixture gives objects 0, 1 and 6 the same keyed index and
 * frame list; 0 and 1 count as sides and 6 does not, so both paths are reached. A test writes an
 * instruction at INS, passes it with an object, and reads back the object and the side record.
 * Snapshots come before the run, so a write outside the listed ranges fails the test.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t KI = 5, FRAMES = 0x80107000, SCRIPTS = 0x80107800, INS = 0x80108000;

class FrameHandlersTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        stub_is_side();
        stub_result(SET_WAIT, 0);
        poke(FRAME_IMAGE_LISTS + 4 * KI, FRAMES);
        // The image word carries its frame number in the low bits, so 0x80110006 read back from an
        // object proves that entry 6 of the list was used.
        for (uint32_t f = 0; f < 8; ++f)
            poke(FRAMES + 4 * f, 0x80110000 + f);
        for (uint32_t o : {object(0), object(1), object(6)}) {
            // The stubbed side test judges by this index: objects 0 and 1 give 1, object 6 gives
            // 0.
            poke_byte(o + OBJ_POOL_INDEX, (o - OBJECT_POOL) / OBJECT_SIZE);
            poke(o + OBJ_KEYED_INDEX, KI);
        }
    }
};

TEST_F(FrameHandlersTest, ShowFrameSetsFrameImageAndWaitAndPushesASideHistory)
{
    struct Case {
        uint32_t object, count;
    } cases[] = {{object(1), 3}, {object(0), 0}, {object(6), 3}};
    for (const Case& c : cases) {
        const uint32_t side = side_record(c.object == object(1));
        poke_byte(side + SIDE_HISTORY_COUNT, c.count);
        // The writer masks the half to 16 bits, so 0x10006 is stored as 6. Here byte 1 is the wait
        // (200) and the half is the frame number.
        write_script(INS, {{OP_FRAME, 200, 0x10006}});
        calls.clear();
        snapshot_ram();
        run(SHOW_FRAME, {INS, c.object});
        EXPECT_EQ(peek_half(c.object + OBJ_FRAME_NO), 6u);
        EXPECT_EQ(peek(c.object + OBJ_FRAME_IMAGE), 0x80110006u);
        const auto wait = calls_to(SET_WAIT);
        ASSERT_EQ(wait.size(), 1u);
        EXPECT_EQ(wait[0].a[0], c.object);
        EXPECT_EQ(wait[0].a[1], 200u);
        if (c.object == object(6)) {
            // For object 6 neither side record may change, although side 0's count was set to 3
            // beforehand.
            expect_only_changed({{c.object + OBJ_FRAME_IMAGE, 4}, {c.object + OBJ_FRAME_NO, 2}, {STACK - 32, 32}});
        } else {
            // The instruction address goes into the slot numbered by the old count, and then the
            // count rises: with count 3, slot 3 is filled and the count becomes 4.
            EXPECT_EQ(peek(side + SIDE_HISTORY + 4 * c.count), INS);
            EXPECT_EQ(peek_byte(side + SIDE_HISTORY_COUNT), c.count + 1);
        }
    }
}

TEST_F(FrameHandlersTest, TheHistoryCountHasNoBound)
{
    // Entry 96 of side 0 lies on the first word of side 1's record; count 255 wraps to 0.
    poke_byte(SIDE_0 + SIDE_HISTORY_COUNT, 96);
    run(SHOW_FRAME, {INS, object(0)});
    EXPECT_EQ(peek(SIDE_1), INS);
    EXPECT_EQ(peek_byte(SIDE_0 + SIDE_HISTORY_COUNT), 97u);

    poke_byte(SIDE_1 + SIDE_HISTORY_COUNT, 255);
    run(SHOW_FRAME, {INS, object(1)});
    EXPECT_EQ(peek(SIDE_1 + SIDE_HISTORY + 4 * 255), INS);
    EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), 0u);
}

TEST_F(FrameHandlersTest, SmallHandlers)
{
    const uint32_t o = object(6);
    snapshot_ram();
    run(YIELD, {INS, o});
    EXPECT_EQ(peek(o + OBJ_YIELD_PTR), INS);
    run(STEP_HOOK, {o});
    poke_byte(o + OBJ_SCRIPT_FLAGS, 0x80);
    run(HOLD_WAIT, {INS, o});
    EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_FLAGS), 0x81u);
    // A second hold must leave 0x81: bit 0 is set, not added or toggled, and bit 7 survives.
    run(HOLD_WAIT, {INS, o});
    EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_FLAGS), 0x81u);
    expect_only_changed({{o + OBJ_YIELD_PTR, 4}, {o + OBJ_SCRIPT_FLAGS, 1}});
}

TEST_F(FrameHandlersTest, ShowRecordFrameLooksTheKeyUpSigned)
{
    const uint32_t o = object(6), frames_9 = 0x80107400;
    poke_byte(o + OBJ_OWNER, 0x21);
    poke_byte(o + OBJ_WAIT, 7);
    poke(FRAME_IMAGE_LISTS + 4 * 9, frames_9);
    // The entry lies at 0x80107400 + 0x320 = 0x80107720, clear of the eight words at FRAMES.
    poke(frames_9 + 4 * 0xC8, 0x80120000);
    stub_result(KEYED_INDEX_OF, 9);
    // The operands swap roles compared with SHOW_FRAME: byte 1 is the frame number and the half is
    // the key, which reaches the lookup sign-extended. The wait of 7 must stay as it is.
    write_script(INS, {{OP_FRAME, 0xC8, 0xFFFF}});
    snapshot_ram();
    run(SHOW_RECORD_FRAME, {INS, o});
    ASSERT_EQ(count(KEYED_INDEX_OF), 1u);
    EXPECT_EQ(calls[0].a[0], 0xFFFFFFFFu);
    EXPECT_EQ(calls[0].a[1], 0x21u);
    EXPECT_EQ(peek_half(o + OBJ_FRAME_NO), 0xC8u);
    EXPECT_EQ(peek(o + OBJ_FRAME_IMAGE), 0x80120000u);
    expect_only_changed({{o + OBJ_FRAME_IMAGE, 4}, {o + OBJ_FRAME_NO, 2}, {STACK - 32, 32}});
}

TEST_F(FrameHandlersTest, GoBackThroughASideHistory)
{
    // The entry is (count + 1 - n) in a byte, and it also becomes the new count. With count 5, n =
    // 2 gives 4, and n = 7 gives -1, which wraps to 255; that is why 256 entries are filled.
    struct Case {
        uint32_t n, entry, count_after;
    } cases[] = {{2, 4, 4}, {3, 3, 3}, {1, 5, 5}, {0, 6, 6}, {6, 0, 0}, {7, 255, 255}};
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 256; ++k)
            poke(SIDE_1 + SIDE_HISTORY + 4 * k, 0x80130000 + k);
        poke_byte(SIDE_1 + SIDE_HISTORY_COUNT, 5);
        write_script(INS, {{OP_GO_BACK, c.n}});
        EXPECT_EQ(run(GO_BACK, {INS, object(1)}), 0x80130000 + c.entry) << c.n;
        EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), c.count_after) << c.n;
    }
}

TEST_F(FrameHandlersTest, GoBackScansOtherObjectsForZeroByteSlots)
{
    // Slots before INS: -4 and -12 start with 0 (-12 inside an 8-byte instruction), -8 and -16 not.
    poke_words(INS - 16, {0x000000FF, 0x01010100, 0x000000FF, 0x02020200});
    struct Case {
        // For a non-side object n counts matching slots backwards in 4-byte steps, whatever the
        // instruction lengths. n = 2 passes INS - 8 and stops at INS - 12, while n = 0 gives INS
        // itself.
        uint32_t n, result;
    } cases[] = {{0, INS}, {1, INS - 4}, {2, INS - 12}};
    for (const Case& c : cases) {
        write_script(INS, {{OP_GO_BACK, c.n}});
        snapshot_ram();
        EXPECT_EQ(run(GO_BACK, {INS, object(6)}), c.result) << c.n;
        expect_only_changed({{STACK - 32, 32}});
    }
}

TEST_F(FrameHandlersTest, RestartFromNumbersPointsAtTheScriptWithoutRunningIt)
{
    poke(SCRIPT_LISTS + 4 * KI, SCRIPTS);
    poke(SCRIPTS + 4 * 3, 0x80109000);
    for (uint32_t o : {object(0), object(6)}) {
        poke_half(o + OBJ_SCRIPT_NO, 3);
        poke_half(o + OBJ_FRAME_NO, 2);
        poke(o + OBJ_BOX_FLAGS, 0x30);
        poke_byte(o + OBJ_SCRIPT_FLAGS, 0x83);
        poke_byte(o + OBJ_SCRIPT_STATE, 2);
        poke_byte(o + OBJ_WAIT, 9);
        // Set again on each pass, because the pass for object 0 clears it and the pass for object
        // 6 must be seen to leave it alone.
        poke_byte(SIDE_0 + SIDE_BOX_TEST_SKIP, 1);
        calls.clear();
        snapshot_ram();
        run(RESTART_FROM_NUMBERS, {o});
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_STATE), 0u);
        // The low three bits are set and the others kept: 0x30 becomes 0x37. The script flags go
        // the other way and lose bit 0, 0x83 to 0x82.
        EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), 0x37u);
        EXPECT_EQ(peek_byte(o + OBJ_SCRIPT_FLAGS), 0x82u);
        EXPECT_EQ(peek(o + OBJ_SCRIPT_RECORD), 0x80109000u);
        // The script pointer starts 8 bytes into the record.
        EXPECT_EQ(peek(o + OBJ_SCRIPT_PTR), 0x80109008u);
        EXPECT_EQ(peek_byte(o + OBJ_WAIT), 0u);
        EXPECT_EQ(peek(o + OBJ_FRAME_IMAGE), 0x80110002u);
        EXPECT_EQ(g_debug_last_store_pc, o == object(0) ? 0x8002D894u : 0x8002D860u);
        if (o == object(0)) {
            EXPECT_EQ(peek_byte(SIDE_0 + SIDE_BOX_TEST_SKIP), 0u);
        } else {
            EXPECT_EQ(peek_byte(SIDE_0 + SIDE_BOX_TEST_SKIP), 1u);
        }
    }
}

} // namespace
