/*
 * Runs the generated routines that store an instruction parameter in the owner's side entry, and
 * the one that jumps back through a side's history. Cases pack opcode, byte and half into the word
 * at INS. Results are read from registers and RAM.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t INS = 0x80108000, ENTRIES = 0x80091270;

class SideParamsTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        stub(SIDE_ENTRY_OF, {[](CPUState& s) { s.gpr[psx::V0] = ENTRIES + 0xAC * s.gpr[psx::A0]; }, {}, {}, false});
        stub_is_side();
    }
};

TEST_F(SideParamsTest, ParametersGoToTheOwnersSideEntry)
{
    struct Case {
        uint32_t routine;
        int16_t element;
        uint32_t value;
    } cases[] = {{0x8002E4CC, 0x04, 0xFFFFFFFF}, {0x8002E508, 0x08, 0xFFFFFFFF}, {0x8002E544, 0x0C, 0xFFFFFFFF},
                 {0x8002E580, 0x10, 0xFFFFFFFF}, {0x8002E490, 0x14, 0xFF}};
    const uint32_t effect = object(12);
    poke_byte(effect + OBJ_OWNER, 1);
    poke_byte(effect + OBJ_POOL_INDEX, 12);
    // The first four routines sign-extend the half 0xFFFF to 0xFFFFFFFF; the one for element 0x14
    // zero-extends the byte to 0xFF.
    poke(INS, 0x40 | 0xFF << 8 | 0xFFFF << 16);
    for (const Case& c : cases) {
        snapshot_ram();
        EXPECT_EQ(run(c.routine, {INS, effect}), ENTRIES + 0xAC);
        EXPECT_EQ(ctx.gpr[psx::V1], c.value);
        EXPECT_EQ(peek(ENTRIES + 0xAC + c.element), c.value) << std::hex << c.routine;
        expect_only_changed({{ENTRIES + 0xAC + c.element, 4}, {STACK - 24, 24}});
    }
}

TEST_F(SideParamsTest, ReturnToAHistoryEntry)
{
    // The whole half picks the entry, but the count keeps only the low byte of half + 1: 0x0102
    // reads entry 0x102 and leaves 3, and 0xFF wraps to 0.
    struct Case {
        uint32_t half, count, entry;
    } cases[] = {{0, 1, 0}, {3, 4, 3}, {0x0102, 3, 0x102}, {0xFF, 0, 0xFF}};
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 0x110; ++k)
            poke(SIDE_1 + SIDE_HISTORY + 4 * k, 0x80130000 + k);
        poke_byte(OBJ_1 + OBJ_POOL_INDEX, 1);
        poke(INS, 0x41 | c.half << 16);
        EXPECT_EQ(run(0x8002E630, {INS, OBJ_1}), 0x80130000 + c.entry) << c.half;
        EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), c.count) << c.half;
    }
    // An object that is no side gets 0 and changes nothing but stack.
    const uint32_t effect = object(12);
    poke_byte(effect + OBJ_POOL_INDEX, 12);
    snapshot_ram();
    EXPECT_EQ(run(0x8002E630, {INS, effect}), 0u);
    expect_only_changed({{STACK - 32, 32}});
}

} // namespace
