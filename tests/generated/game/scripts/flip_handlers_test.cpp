/*
 * Checks the script handlers that change the two flip bits of an object. The handlers do not edit
 * the bits themselves here: they pass codes to FLIP_OPERATION, which a stub carries out, and some
 * first test a flip value through one of three stubbed bit routines. The tests compare the codes
 * and their order, then the final flip value of a handler that issues two.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t EFFECT = object(4);

class FlipHandlersTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        // The bit operation with a synthetic table: 0 clears bit 1, 1 sets bit 0, 2 sets bit 1,
        // 3 clears bit 0.
        stub(FLIP_OPERATION, {[](CPUState& s) {
                                  const uint32_t at = s.gpr[psx::A0], v = peek_half(at);
                                  const uint32_t code = s.gpr[psx::A1] & 0xFFFF;
                                  // All four results are computed up front and the code picks one;
                                  // a code of 4 or more leaves the half unchanged.
                                  const uint32_t r[] = {v & ~2u, v | 1, v | 2, v & ~1u};
                                  if (code < 4)
                                      poke_half(at, r[code]);
                              },
                              {},
                              {},
                              false});
        stub(BIT_0, {[](CPUState& s) { s.gpr[psx::V0] = s.gpr[psx::A0] & 1; }, {}, {}, false});
        stub(BIT_0_CLEAR, {[](CPUState& s) { s.gpr[psx::V0] = (s.gpr[psx::A0] & 1) ^ 1; }, {}, {}, false});
        // Returns 2 when bit 1 is clear and 0 when it is set, so the answer can serve directly as
        // an operation code.
        stub(BIT_1_CLEAR_AS_2, {[](CPUState& s) { s.gpr[psx::V0] = s.gpr[psx::A0] & 2 ? 0 : 2; }, {}, {}, false});
        for (uint32_t o : {OBJ_0, OBJ_1, EFFECT})
            poke_byte(o + OBJ_POOL_INDEX, (o - OBJECT_POOL) / OBJECT_SIZE);
    }
};

TEST_F(FlipHandlersTest, CodesPassedToTheBitOperation)
{
    // 0x8002DE9C toggles bit 0 of the object's own flip: value 1 leads to code 3, value 2 to code
    // 1. 0x8002DFC4 and 0x8002E020 take their code from the partner instead, so a partner value of
    // 2 gives 1 and 0 respectively.
    struct Case {
        uint32_t routine, object, own, partner;
        std::vector<uint32_t> codes;
    } cases[] = {
        {0x8002DEEC, EFFECT, 0, 0, {3}},          {0x8002DF10, EFFECT, 0, 0, {1}},
        {0x8002DF64, EFFECT, 0, 0, {2}},          {0x8002DF88, EFFECT, 0, 0, {1, 2}},
        {0x8002DE9C, EFFECT, 1, 0, {3}},          {0x8002DE9C, EFFECT, 2, 0, {1}},
        {0x8002DFC4, EFFECT, 0, 2, {1}},          {0x8002DFC4, EFFECT, 0, 1, {0}},
        {0x8002DFC4, OBJ_0, 1, 0, {1}},           {0x8002DFC4, OBJ_1, 0, 1, {0}},
        {0x8002E020, OBJ_0, 0, 2, {0}},           {0x8002E020, OBJ_1, 2, 1, {2}},
    };
    for (const Case& c : cases) {
        // An effect is paired with OBJ_0 here, while the side objects are paired with each other.
        const uint32_t partner = c.object == OBJ_0 ? OBJ_1 : OBJ_0;
        poke_half(partner + OBJ_FLIP, c.partner);
        poke_half(c.object + OBJ_FLIP, c.own);
        calls.clear();
        run(c.routine, {0x80108000, c.object});
        const auto ops = calls_to(FLIP_OPERATION);
        ASSERT_EQ(ops.size(), c.codes.size()) << std::hex << c.routine;
        for (size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i].a[0], c.object + OBJ_FLIP) << std::hex << c.routine;
            EXPECT_EQ(ops[i].a[1], c.codes[i]) << std::hex << c.routine;
        }
        if (c.routine == 0x8002DFC4 || c.routine == 0x8002E020) {
            // The first call must be the bit test, and it receives the partner's flip value, not
            // its address.
            EXPECT_EQ(calls[0].a[0], c.partner) << std::hex << c.routine;
        }
    }
}

TEST_F(FlipHandlersTest, TwoOperationsInARow)
{
    // Bit 8 is set beforehand to show that unrelated bits survive. Code 1 gives 0x101, and code 2
    // must build on that result to reach 0x103.
    poke_half(EFFECT + OBJ_FLIP, 0x100);
    snapshot_ram();
    run(0x8002DF88, {0x80108000, EFFECT});
    EXPECT_EQ(peek_half(EFFECT + OBJ_FLIP), 0x103u);
    expect_only_changed({{EFFECT + OBJ_FLIP, 2}, {STACK - 24, 24}});
}

} // namespace
