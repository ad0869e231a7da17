/*
 * Checks script handlers that set an object's depth, pivot, position, drawing fields and box
 * flags. Three routines share one rule for layer codes, so a single case table runs through all of
 * them, and the differences between them are checked after each run. The remaining tests cover
 * plain field setters, handlers that change single box bits, and two handlers that act on the side
 * objects but leave others alone.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t INS = 0x80108000, EFFECT = object(9);
constexpr uint32_t APPLY_LAYER = 0x8002D8A0, LAYER_AND_PIVOT = 0x8002DA50, MOVE_AND_LAYER = 0x8002DBF8;

class DepthAndBoxesTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        place_objects();
    }
    // Gives each object a distinct depth of 0x100 plus its pool index: 0x100, 0x101 and 0x109 for
    // EFFECT. A swapped or untouched depth can then be told apart.
    static void place_objects()
    {
        for (uint32_t o : {OBJ_0, OBJ_1, EFFECT}) {
            poke_byte(o + OBJ_POOL_INDEX, (o - OBJECT_POOL) / OBJECT_SIZE);
            poke(o + OBJ_POS_Z, 0x100 + (o - OBJECT_POOL) / OBJECT_SIZE);
        }
    }
};

TEST_F(DepthAndBoxesTest, LayerCodesByEveryRoutine)
{
    // Code 252 puts the object at 18 and the opposing side object at 14, and 253 reverses the two.
    // Code 254 changes nothing, and 255 exchanges the depths of the two side objects even when an
    // effect runs it. The lower codes tried, 7 and 251, are stored as the depth itself.
    struct Case {
        uint32_t object, code, own, z0, z1;
    } cases[] = {
        {OBJ_1, 252, 18, 14, 18},         {OBJ_1, 253, 14, 18, 14},        {EFFECT, 252, 18, 14, 0x101},
        {OBJ_0, 252, 18, 18, 14},         {EFFECT, 253, 14, 18, 0x101},    {EFFECT, 7, 7, 0x100, 0x101},
        {OBJ_0, 251, 251, 251, 0x101},    {EFFECT, 254, 0x109, 0x100, 0x101},
        {EFFECT, 255, 0x109, 0x101, 0x100}, {OBJ_1, 255, 0x100, 0x101, 0x100},
    };
    for (uint32_t routine : {APPLY_LAYER, LAYER_AND_PIVOT, MOVE_AND_LAYER})
        for (const Case& c : cases) {
            // Depths must be restored for every case, because code 255 works from the current
            // values.
            place_objects();
            // Byte 1 is 0x80 and byte 2 is 0x7F, the extremes of a signed byte; the layer code
            // sits in the top byte.
            poke(INS, 0x11 | 0x80 << 8 | 0x7F << 16 | c.code << 24);
            poke(c.object + OBJ_POS_X, 0x1000);
            poke(c.object + OBJ_POS_Y, 0x1000);
            poke_half(c.object + OBJ_PIVOT_DX, 0);
            snapshot_ram();
            if (routine == APPLY_LAYER)
                run(routine, {0x300 | c.code, c.object});
            else
                run(routine, {INS, c.object});
            // A side object's own depth is already given by z0 or z1; the own column matters for
            // EFFECT.
            const uint32_t own = c.object == OBJ_0 ? c.z0 : c.object == OBJ_1 ? c.z1 : c.own;
            EXPECT_EQ(peek(c.object + OBJ_POS_Z), own) << std::hex << routine << " " << c.code;
            EXPECT_EQ(peek(OBJ_0 + OBJ_POS_Z), c.z0) << std::hex << routine << " " << c.code;
            EXPECT_EQ(peek(OBJ_1 + OBJ_POS_Z), c.z1) << std::hex << routine << " " << c.code;
            const bool pivot = routine == LAYER_AND_PIVOT, move = routine == MOVE_AND_LAYER;
            EXPECT_EQ(peek_byte(c.object + OBJ_PIVOT_DX), pivot ? 0x80u : 0u);
            EXPECT_EQ(peek_byte(c.object + OBJ_PIVOT_DY), pivot ? 0x7Fu : 0u);
            // The signed bytes are scaled by 256 before being added: -128 becomes -0x8000 and 127
            // becomes 0x7F00.
            EXPECT_EQ(peek(c.object + OBJ_POS_X), move ? 0x1000u - 0x8000 : 0x1000u);
            EXPECT_EQ(peek(c.object + OBJ_POS_Y), move ? 0x1000u + 0x7F00 : 0x1000u);
            expect_only_changed({{OBJ_0 + OBJ_POS_Z, 4}, {OBJ_1 + OBJ_POS_Z, 4}, {c.object + OBJ_POS_X, 12},
                                 {c.object + OBJ_PIVOT_DX, 2}});
        }
}

TEST_F(DepthAndBoxesTest, FieldSetters)
{
    // In memory the instruction reads C0, 81, FE, FF. Bytes 1 to 3 land in fields 0x5E to 0x60,
    // byte 1 also in 0x61, and the upper half in 0x1E.
    poke(INS, 0xC0 | 0x81 << 8 | 0xFFFE << 16);
    poke(INS + 4, 0);
    run(0x8002DBB0, {INS, EFFECT});
    run(0x8002DBD4, {INS, EFFECT});
    run(0x8002DBE0, {INS, EFFECT});
    EXPECT_EQ(peek_byte(EFFECT + 0x5E), 0x81u);
    EXPECT_EQ(peek_byte(EFFECT + 0x5F), 0xFEu);
    EXPECT_EQ(peek_byte(EFFECT + 0x60), 0xFFu);
    EXPECT_EQ(peek_byte(EFFECT + 0x61), 0x81u);
    EXPECT_EQ(peek_half(EFFECT + 0x1E), 0xFFFEu);
    poke(INS, 0x1234u << 16);
    run(0x8002DBEC, {INS, EFFECT});
    EXPECT_EQ(peek_half(EFFECT + 0x1C), 0x1234u);
    // Writing the half at 0x1C must not spill into its neighbour at 0x1E.
    EXPECT_EQ(peek_half(EFFECT + 0x1E), 0xFFFEu);
}

TEST_F(DepthAndBoxesTest, BoxBits)
{
    // The first routine sets bits 0-2 and keeps bit 4, the second clears bit 1, and the third
    // clears bit 2.
    struct Case {
        uint32_t routine, before, after;
    } cases[] = {{0x8002DB9C, 0x10, 0x17}, {0x8002DE74, 0xFFFFFFFF, 0xFFFFFFFD}, {0x8002DE88, 0x7, 0x3}};
    for (const Case& c : cases) {
        poke(EFFECT + OBJ_BOX_FLAGS, c.before);
        run(c.routine, {INS, EFFECT});
        EXPECT_EQ(peek(EFFECT + OBJ_BOX_FLAGS), c.after) << std::hex << c.routine;
    }
}

TEST_F(DepthAndBoxesTest, SideMarksOnlyForSideObjects)
{
    for (uint32_t o : {OBJ_0, OBJ_1, EFFECT}) {
        for (uint32_t s : {OBJ_0, OBJ_1, EFFECT})
            poke(s + OBJ_BOX_FLAGS, 0xF);
        snapshot_ram();
        run(0x8002DB2C, {INS, o});
        run(0x8002DF34, {INS, o});
        if (o == EFFECT) {
            // For an object that is neither side, both handlers must return without writing
            // anything.
            expect_only_changed({});
            continue;
        }
        const uint32_t side = side_record(o == OBJ_1);
        EXPECT_EQ(peek_byte(side + SIDE_BOX_TEST_SKIP), 1u);
        EXPECT_EQ(peek_byte(side + SIDE_SCRIPT_MARK), 1u);
        // Bit 1 is cleared from 0xF and the other bits stay.
        EXPECT_EQ(peek(o + OBJ_BOX_FLAGS), 0xDu);
        expect_only_changed({{side + SIDE_BOX_TEST_SKIP, 2}, {o + OBJ_BOX_FLAGS, 4}});
    }
}

} // namespace
