/*
 * Runs the scene set-up routine with a scene number and inspects what it leaves behind: layer
 * positions put back and a group of new objects. The fixture fakes the lookup, script and counter
 * calls, fills the position tables with recognisable values and installs its own scene table,
 * which maps scenes 0 to 12 to entry addresses. Two objects are allocated beforehand, so a scene's
 * own objects begin at pool index 2. A test that inspects the objects of a further scene calls
 * reset() first, since the pool and the call log carry over.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t MATCH_COUNTER = 0x80036A48;
constexpr uint32_t SCENE_TABLE = 0x80010594;
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYER_COUNT = psx::GAME_GP + 0x3D4;
constexpr uint32_t LAYERS = 0x80100000;
constexpr uint32_t RECORD = 9;

class SceneSetupTest : public ObjectsTest {
protected:
    // The stub captures this, so a test can change the counter after SetUp without stubbing again.
    uint32_t counter = 0;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub_result(RECORD_INDEX, RECORD);
        stub_result(RECORD_VALUE, 0x100);
        // Marks the work word, so a test can tell whether the spawner writes it after starting the
        // script.
        stub(SCRIPT_START, {[](CPUState& c) { poke(c.gpr[psx::A0] + OBJ_WORK_W0, 0x55); }, {}, {}, false});
        stub(MATCH_COUNTER, {[this](CPUState& c) { c.gpr[psx::V0] = counter; }, {}, {}, false});
        poke(BOX_LISTS + 4 * RECORD, 0x80100800);
        poke(0x80100800, 0x80100900);
        for (uint32_t k = 0; k < 3; ++k) {
            poke(LAYER_LIST + 4 * k, LAYERS + 0x20 * k);
            // Words 0 and 1 are the base position, the words at +0x14 and +0x18 the current one.
            // They start out different so that a copy shows; layer 1, for example, has the base
            // 0x2000, 0x200.
            poke_words(LAYERS + 0x20 * k, {0x1000 * (k + 1), 0x100 * (k + 1), 0, 0, 0, 0x7777, 0x8888});
        }
        // Word i of the range gets i + 1, so a value read back tells its place. The pokes that
        // follow replace parts of the range and must come after this loop.
        for (uint32_t a = 0x8001048C; a < 0x80010584; a += 4)
            poke(a, 1 + (a - 0x8001048C) / 4);
        poke_words(0x80010544, {0x0002FFFF, 0x00040003});
        poke_words(0x8001054C, {0x0002FFFF, 0x00040003});
        poke_words(0x80010574, {0x05DD05DC, 0x05DF05DE});  // types 1500-1503
        poke_half(VIEW_ZOOM_HALF, 0xF0);
        // a synthetic scene table: scene n runs the n-th entry in address order
        const uint32_t entries[13] = {0x80025648, 0x80025658, 0x800256E8, 0x80025794, 0x800257A4, 0x800257B4, 0x800257C4,
                                      0x800257D4, 0x800257E4, 0x80025884, 0x80025894, 0x80025948, 0x80025984};
        for (uint32_t n = 0; n < 13; ++n)
            poke(SCENE_TABLE + 4 * n, entries[n]);
        reset();
    }
    void reset()
    {
        run(POOL_RESET);
        run(ALLOCATE);
        run(ALLOCATE);
        calls.clear();
    }
    void scene(uint32_t n)
    {
        for (uint32_t r = 16; r < 21; ++r)
            ctx.gpr[r] = 0x5000 + r;
        ctx.gpr[psx::A0] = n;
        ASSERT_EQ(call(SCENE_SETUP), Outcome::RETURNED) << n;
        for (uint32_t r = 16; r < 21; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x5000 + r);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
    static uint32_t obj(uint32_t n) { return object_address(2 + n); }
};

TEST_F(SceneSetupTest, LayersBackAtTheirBaseAndScenesOutOfRange)
{
    struct Case {
        uint32_t count;
        bool reset;
    };
    // A count of 0xFFFFFFFF must leave the layers alone just like 0, which rules out an unsigned
    // loop limit.
    for (const Case& c : {Case{3, true}, Case{0, false}, Case{0xFFFFFFFF, false}}) {
        // 13 is the first number past the table. 0xFFFFFFFF must be refused too, and not pass as
        // -1 below the limit.
        for (uint32_t n : {13u, 0x7Fu, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << c.count << " scene " << n);
            for (uint32_t k = 0; k < 3; ++k) {
                poke(LAYERS + 0x20 * k + 0x14, 0x7777);
                poke(LAYERS + 0x20 * k + 0x18, 0x8888);
            }
            poke(LAYER_COUNT, c.count);
            scene(n);
            EXPECT_EQ(live_count(), 2u);
            for (uint32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(peek(LAYERS + 0x20 * k + 0x14), c.reset ? 0x1000 * (k + 1) : 0x7777u);
                EXPECT_EQ(peek(LAYERS + 0x20 * k + 0x18), c.reset ? 0x100 * (k + 1) : 0x8888u);
            }
        }
    }
}

TEST_F(SceneSetupTest, ScenesThroughTheirEntries)
{
    struct Case {
        uint32_t scene, count, first_type;
    };
    const Case cases[] = {
        {0, 2, 1500}, {1, 3, 1610}, {2, 3, 1700}, {3, 4, 1810}, {4, 4, 1900}, {6, 2, 2120},
        {8, 3, 2300}, {9, 3, 2400}, {10, 4, 1503}, {11, 1, 2600}, {12, 0, 0},
    };
    for (uint32_t c_counter : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "scene " << c.scene << " counter " << c_counter);
            counter = c_counter;
            reset();
            scene(c.scene);
            ASSERT_EQ(live_count(), 2 + c.count);
            if (c.count == 0)
                continue;
            EXPECT_EQ(peek_half(obj(0) + OBJ_TYPE), c.first_type);
            for (uint32_t n = 0; n < c.count; ++n) {
                // The type 2600 object has the script's 0x55 cleared and is left with the effect
                // check disabled.
                if (c.first_type == 2600) {
                    EXPECT_EQ(peek(obj(n) + OBJ_WORK_W0), 0u);
                    EXPECT_EQ(peek_byte(obj(n) + OBJ_EFFECT_CHECK), 0u);
                    continue;
                }
                EXPECT_EQ(peek_half(obj(n) + OBJ_FACING), 0x8000u);
                EXPECT_EQ(peek_half(obj(n) + OBJ_ZOOM), c_counter == 0 ? 0u : 0xF0u);
                EXPECT_EQ(peek_byte(obj(n) + OBJ_EFFECT_CHECK), 1u);
            }
        }
    }
}

TEST_F(SceneSetupTest, InLineGroupsMatchTheirSpawners)
{
    scene(8);  // type 2300 through the tail pieces
    // The half -1 is sign-extended and then shifted by 8, giving -0x100; read as unsigned it would
    // give 0xFFFF00.
    EXPECT_EQ(static_cast<int32_t>(peek(obj(0) + OBJ_X)), -0x100);
    EXPECT_EQ(peek(obj(2) + OBJ_Y), 3u << 8);
    reset();
    scene(10);  // table-typed: element 3 first
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(peek_half(obj(n) + OBJ_TYPE), 1503u - n);
    reset();
    scene(11);
    EXPECT_EQ(calls_to(SCRIPT_START)[0].a[1], 30u);
    EXPECT_EQ(calls_to(SCRIPT_START)[0].a[2], 30u);
}

} // namespace
