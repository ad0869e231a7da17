/*
 * Checks the handlers that place an object relative to its owner or at fixed coordinates, and
 * those that set its facing, flip and small fields. The fixture makes object 2 the owner of object
 * 8, and the stubbed owner lookup follows the owner byte, so a test can change the owner with one
 * poke. Each case writes an instruction word at INS, runs a routine and compares the fields with
 * v0.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t INS = 0x80108000, OWNER = object(2), OBJ = object(8);
constexpr uint32_t ATTACH_X = 0x8002E07C, ATTACH_Y = 0x8002E168;

class PlacementTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        stub(OWNER_OF, {[](CPUState& s) { s.gpr[psx::V0] = object(peek_byte(s.gpr[psx::A0] + OBJ_OWNER)); },
                        {},
                        {},
                        false});
        poke(OWNER + OBJ_POS_X, 0x20000);
        poke(OWNER + OBJ_POS_Y, 0x30000);
        poke(OWNER + OBJ_POS_Z, 10);
        poke_half(OWNER + OBJ_FLIP, 0x0003);
        poke_byte(OBJ + OBJ_OWNER, 2);
        poke_byte(OBJ + OBJ_POOL_INDEX, 8);
    }
};

TEST_F(PlacementTest, AttachInXByOwnerFacingAndDepthCode)
{
    struct Case {
        // The signed half times 256 is the offset: 16 gives 0x1000. It is added for facing 0x8000
        // and subtracted for 0x2000 and 0. Codes 1 and 2 give the owner's depth of 10 minus or
        // plus 1, while 0, 3 and 255 become the depth themselves.
        uint32_t facing, half, code, x, z;
    } cases[] = {
        {0x2000, 16, 0, 0x20000 - 0x1000, 0},      {0x8000, 16, 3, 0x20000 + 0x1000, 3},
        {0, 16, 1, 0x20000 - 0x1000, 9},           {0x2000, 0xFFF0, 2, 0x20000 + 0x1000, 11},
        {0x8000, 0xFFF0, 255, 0x20000 - 0x1000, 255},
    };
    for (const Case& c : cases) {
        poke_half(OWNER + OBJ_FACING, c.facing);
        poke(INS, 0x30 | c.code << 8 | c.half << 16);
        poke_half(OBJ + OBJ_FACING, 0x5555);
        snapshot_ram();
        EXPECT_EQ(run(ATTACH_X, {INS, OBJ}), c.z);
        // The stored offset keeps the sign of the operand; facing affects the position alone.
        EXPECT_EQ(peek(OBJ + OBJ_ATTACH_DX), static_cast<uint32_t>(static_cast<int16_t>(c.half)) << 8);
        EXPECT_EQ(peek(OBJ + OBJ_POS_X), c.x) << c.facing << " " << c.half;
        EXPECT_EQ(peek(OBJ + OBJ_POS_Z), c.z);
        EXPECT_EQ(peek(OBJ + OBJ_ATTACH_DZ), c.code);
        EXPECT_EQ(peek_half(OBJ + OBJ_FACING), c.facing);
        EXPECT_EQ(peek_half(OBJ + OBJ_FLIP), 3u);
        expect_only_changed({{OBJ + OBJ_FACING, 4}, {OBJ + OBJ_POS_X, 4}, {OBJ + OBJ_POS_Z, 4},
                             {OBJ + OBJ_ATTACH_DX, 4}, {OBJ + OBJ_ATTACH_DZ, 4}, {STACK - 40, 40}});
    }
}

TEST_F(PlacementTest, AttachInYLeavesFacingAlone)
{
    poke(OWNER + OBJ_POS_Z, 0);
    poke(INS, 0x31 | 1 << 8 | 0xFFFE << 16);
    snapshot_ram();
    // Code 1 takes 1 from an owner depth of 0 and gives -1, which is also the result in v0.
    EXPECT_EQ(run(ATTACH_Y, {INS, OBJ}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(OBJ + OBJ_ATTACH_DY), 0xFFFFFE00u);
    EXPECT_EQ(peek(OBJ + OBJ_POS_Y), 0x30000u - 0x200);
    EXPECT_EQ(peek(OBJ + OBJ_POS_Z), 0xFFFFFFFFu);
    EXPECT_EQ(peek(OBJ + OBJ_ATTACH_DZ), 1u);
    // Facing and flip are not among the allowed ranges, so copying them here would fail.
    expect_only_changed({{OBJ + OBJ_POS_Y, 8}, {OBJ + OBJ_ATTACH_DY, 8}, {STACK - 32, 32}});
}

TEST_F(PlacementTest, AbsoluteSettersAndSmallFields)
{
    struct Case {
        // Z takes the signed half unscaled, X takes it times 256, and Y subtracts 88 first: a half
        // of 0 gives -88 * 256 = 0xFFFFA800.
        uint32_t routine, half;
        int16_t field;
        uint32_t value;
    } cases[] = {
        {0x8002E6D8, 0xFFFF, OBJ_POS_Z, 0xFFFFFFFF}, {0x8002E76C, 0xFFFF, OBJ_POS_X, 0xFFFFFF00},
        {0x8002E780, 88, OBJ_POS_Y, 0},              {0x8002E780, 0, OBJ_POS_Y, 0xFFFFA800},
        {0x8002E76C, 0x7FFF, OBJ_POS_X, 0x7FFF00},
    };
    for (const Case& c : cases) {
        poke(INS, 0x33 | c.half << 16);
        EXPECT_EQ(run(c.routine, {INS, OBJ}), c.value) << std::hex << c.routine;
        EXPECT_EQ(peek(OBJ + c.field), c.value) << std::hex << c.routine;
    }
    // The field gets the opcode minus 50, with the opcode read unsigned: 49 gives -1 in v0 and
    // 0xFF in the byte, 0x80 gives 78.
    for (uint32_t op : {50u, 49u, 0x80u}) {
        poke(INS, op);
        EXPECT_EQ(run(0x8002E470, {INS, OBJ}), op - 50);
        EXPECT_EQ(peek_byte(OBJ + OBJ_PENDING), (op - 50) & 0xFF);
    }
    run(0x8002E484, {INS, OBJ});
    EXPECT_EQ(peek_byte(OBJ + OBJ_SCRIPT_FLAG), 1u);
    snapshot_ram();
    run(0x8002E468, {INS, OBJ});
    run(0x8002E460, {INS, OBJ});
    // Neither routine may write any memory, not even the stack.
    expect_only_changed({});
}

TEST_F(PlacementTest, FacingAndMirrorAgainstTheOwner)
{
    struct Case {
        // The flip becomes 1 unless the owner's is exactly 1, so 3 gives 1 and not 2. Facing
        // becomes 0x2000 for an owner at 0x8000 and 0x8000 for the other tested values.
        uint32_t routine, owner_value, value;
    } cases[] = {
        {0x8002E6E4, 1, 0}, {0x8002E6E4, 0, 1}, {0x8002E6E4, 2, 1}, {0x8002E6E4, 3, 1},
        {0x8002E728, 0x8000, 0x2000}, {0x8002E728, 0x2000, 0x8000}, {0x8002E728, 0, 0x8000},
    };
    for (const Case& c : cases) {
        const int16_t field = c.routine == 0x8002E6E4 ? OBJ_FLIP : OBJ_FACING;
        poke_half(OWNER + field, c.owner_value);
        run(c.routine, {INS, OBJ});
        EXPECT_EQ(peek_half(OBJ + field), c.value) << std::hex << c.routine << " " << c.owner_value;
        EXPECT_EQ(ctx.gpr[psx::V0], c.routine == 0x8002E6E4 ? c.owner_value : 0x2000u);
    }
    // Its own owner: the facing and the flip bit turn.
    poke_byte(OBJ + OBJ_OWNER, 8);
    poke_half(OBJ + OBJ_FACING, 0x8000);
    poke_half(OBJ + OBJ_FLIP, 1);
    run(0x8002E728, {INS, OBJ});
    run(0x8002E6E4, {INS, OBJ});
    EXPECT_EQ(peek_half(OBJ + OBJ_FACING), 0x2000u);
    EXPECT_EQ(peek_half(OBJ + OBJ_FLIP), 0u);
}

} // namespace
