// The pool, creation, a scene set-up, the per-type update and the view update together, as the
// in-play frame loop drives them: the live list walked from its tail, every object updated, the
// sides clamped, then the view moved.
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t SINE = 0x800677EC;
constexpr uint32_t SIDE_FLAG_SET = 0x80019778;
constexpr uint32_t SIDE_0_CODE = 0x800A4814, SIDE_1_CODE = 0x8014C814;  // type 0's update addresses
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYER = 0x80100000;
constexpr uint32_t RECORD = 4;

class FrameLoopTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub_view_arithmetic();
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub_result(RECORD_INDEX, RECORD);
        stub_result(RECORD_VALUE, 0x40);
        stub(SCRIPT_START, {});
        stub(SCRIPT_STEP, {});
        stub_result(SINE, 0);
        stub_result(SIDE_FLAG_SET, 0);
        // the sides' code walks them 0x100 toward each other every frame
        stub(SIDE_0_CODE, {[](CPUState&) { poke(object_address(0) + OBJ_X, peek(object_address(0) + OBJ_X) + 0x100); },
                           {},
                           {},
                           false});
        stub(SIDE_1_CODE, {[](CPUState&) { poke(object_address(1) + OBJ_X, peek(object_address(1) + OBJ_X) - 0x100); },
                           {},
                           {},
                           false});
        poke(BOX_LISTS + 4 * RECORD, 0x80100800);
        poke(0x80100800, 0x80100900);  // frame 0: no boxes
        for (uint32_t k = 0; k < 3; ++k)
            poke(LAYER_LIST + 4 * k, LAYER + 0x20 * k);
        poke(psx::GAME_GP + 0x3D4, 3);
        for (uint32_t k = 0; k < 3; ++k)
            poke_words(LAYER + 0x20 * k, {0x1000, 0x2000, 0x100, 0x80, 0, 0, 0x2000});
        stub_result(0x80036A48, 0);                     // the match counter
        poke(0x80010594 + 4 * 9, 0x80025884);           // scene 9: the type-2400 slot objects
        poke_words(0x800727D4, {0x0014FFF6, 0x00000000});  // their x offsets: -10, 20, 0
    }
    uint32_t create(uint32_t type)
    {
        ctx.gpr[psx::A0] = type;
        ctx.gpr[psx::A1] = type;
        ctx.gpr[psx::A2] = 0;
        ctx.gpr[psx::A3] = 0;
        ctx.gpr[psx::SP] = STACK - 48;
        poke_words(STACK - 48 + 16, {0, 3, 0, 0, 0x10000, 0x1000, 8});
        EXPECT_EQ(call(CREATE), Outcome::RETURNED);
        ctx.gpr[psx::SP] = STACK;
        return ctx.gpr[psx::V0];
    }
};

TEST_F(FrameLoopTest, SixtyFramesOfTheLiveListWalk)
{
    // match set-up: view, zoom 255, pool with the two side objects, two scenery objects
    run(VIEW_INIT);
    poke(VIEW + VIEW_ZOOM, 255);
    run(POOL_RESET);
    for (uint32_t side = 0; side < 2; ++side) {
        const uint32_t o = run(ALLOCATE);
        poke_half(o + OBJ_TYPE, 0);
        poke(o + OBJ_X, side == 0 ? 0x8000 : 0x20000);
        poke_half(o + OBJ_ZOOM, 255);
        poke_byte(SIDE_RECORDS + SIDE_RECORD_BYTES * side + SIDE_HALF_WIDTH, 0x10);
    }
    const uint32_t sway = create(2000);
    const uint32_t line = create(2030);
    run(SCENE_SETUP, 9);
    ASSERT_EQ(live_count(), 7u);
    calls.clear();

    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        std::vector<uint32_t> walked;
        for (uint32_t j = run(LIVE_TAIL); j != NO_OBJECT; j = run(LIVE_PREV, j)) {
            walked.push_back(j);
            run(UPDATE_OBJECT, object_address(j));
        }
        ASSERT_EQ(walked, (std::vector<uint32_t>{6, 5, 4, 3, 2, 1, 0}));
        run(CLAMP_SIDE, object_address(0));
        run(CLAMP_SIDE, object_address(1));
        run(VIEW_UPDATE);
    }
    EXPECT_EQ(count(SCRIPT_STEP), 420u);  // one script step per object per frame
    EXPECT_EQ(count(SIDE_0_CODE), 60u);
    EXPECT_EQ(count(SIDE_1_CODE), 60u);
    EXPECT_EQ(count(SINE), 180u);         // type 2000 once, type 2030 twice a frame
    EXPECT_EQ(static_cast<int32_t>(peek(sway + OBJ_WORK_W0)), -16 * 60);
    EXPECT_EQ(static_cast<int32_t>(peek(line + OBJ_WORK_W1)), -8 * 60);
    // the clamp keeps both sides inside the play area of the latest update
    const int32_t h = 0x1000;
    EXPECT_GT(static_cast<int32_t>(peek(object_address(0) + OBJ_X)) - h, static_cast<int32_t>(peek(VIEW + VIEW_LEFT_BOUND)));
    EXPECT_LT(static_cast<int32_t>(peek(object_address(1) + OBJ_X)) + h, static_cast<int32_t>(peek(VIEW + VIEW_RIGHT_BOUND)));
    const uint32_t zoom = peek(VIEW + VIEW_ZOOM);
    for (uint32_t o : {object_address(0), object_address(1), sway, line})
        EXPECT_EQ(peek_half(o + OBJ_ZOOM), zoom);
    // the scene's slot objects sit on layer 2 every frame, 194 pixels down
    const int32_t layer_x = static_cast<int32_t>(peek(LAYER + 0x40 + 0x14));
    EXPECT_EQ(static_cast<int32_t>(peek(object_address(4) + OBJ_X)), layer_x - (10 << 8));
    EXPECT_EQ(static_cast<int32_t>(peek(object_address(5) + OBJ_X)), layer_x + (20 << 8));
    EXPECT_EQ(peek(object_address(6) + OBJ_Y), peek(LAYER + 0x40 + 0x18) + 0xC200);
    EXPECT_EQ(peek(SCENE_SLOTS), object_address(4));
    EXPECT_EQ(peek_byte(VIEW + VIEW_FOLLOW), 3u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
