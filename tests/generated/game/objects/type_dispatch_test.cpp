/*
 * Calls the per-object update with different object types and checks the exact sequence of calls
 * it makes. Where the object enables it, the update asks for the effect state and stores the
 * answer as a flag; it calls the code of the object's type if there is some, and the script step
 * comes last and supplies the return value. The callees are stubbed, and the log is compared by
 * target, first argument and return address, so the call site is pinned as well as the callee.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t OBJ = 0x80089228;  // object 2
// On MIPS the return address is the call plus 8, past the delay slot, so the script step is called
// from 0x80058258. That is also where the call for type 2600 returns to.
constexpr uint32_t STEP_RETURN = 0x80058260;

class DispatchTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub_result(SCRIPT_STEP, 0x1234);
        stub_result(EFFECT_STATE_CHECK, 0);
        poke_byte(OBJ + OBJ_INDEX, 2);
    }
    struct Expected {
        uint32_t address, a0, ra;
    };
    void expect_calls(const std::vector<Expected>& expected)
    {
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(calls[k].address, expected[k].address);
            EXPECT_EQ(calls[k].a[0], expected[k].a0);
            EXPECT_EQ(calls[k].ra, expected[k].ra);
        }
    }
};

TEST_F(DispatchTest, TypesCallTheirCodeAndThenTheScriptStep)
{
    struct Case {
        uint32_t type, index, owner;
        uint32_t callee, a0, ra;  // callee 0: only the script step
    };
    // For types 0 and 4, index 0 picks one callee and other indices a second one, with the index
    // itself in a0. From type 220 on, a0 is the object's address; types 220, 240, 550 and 750
    // choose between two callees by whether the owner byte is zero, so 3 acts like 1.
    const Case cases[] = {
        {0, 0, 0, 0x800A4814, 0, 0x800573EC},
        {0, 1, 0, 0x8014C814, 1, 0x80057400},
        {0, 7, 0, 0x8014C814, 7, 0x80057400},
        {4, 0, 0, 0x800A4814, 0, 0x800574BC},
        {4, 1, 1, 0x8014C814, 1, 0x800574D0},
        {5, 0, 0, 0x800A4854, 0, 0x800574F0},
        {10, 0, 0, 0x800A4854, 0, 0x800575F4},
        {12, 1, 0, 0x8014C940, 1, 0x80057670},
        {13, 0, 0, 0, 0, 0},
        {110, 0, 0, 0, 0, 0},
        {220, 2, 0, 0x800AFCAC, OBJ, 0x800576A8},
        {240, 2, 0, 0x800AFCAC, OBJ, 0x800576A8},
        {220, 2, 1, 0x80157CB4, OBJ, 0x800576B8},
        {240, 2, 3, 0x80157CB4, OBJ, 0x800576B8},
        {550, 2, 0, 0x800AF7D4, OBJ, 0x80057858},
        {550, 2, 1, 0x801577D8, OBJ, 0x80057868},
        {750, 2, 0, 0x800B0D80, OBJ, 0x80057CD8},
        {750, 2, 1, 0x80158D88, OBJ, 0x80057CE8},
        {1420, 2, 0, 0x800AF024, OBJ, 0x80057DF8},
        {1421, 2, 0, 0x800AF280, OBJ, 0x80057EE8},
        {1500, 0, 1, 0x800243F4, OBJ, 0x800581E8},
        {2200, 0, 0, 0x80025098, OBJ, 0x800581F8},
        {2210, 0, 0, 0x80025098, OBJ, 0x800581F8},
        {2600, 0, 0, 0x800254BC, OBJ, 0x80058258},
        {2300, 0, 0, 0, 0, 0},
        {2601, 0, 0, 0, 0, 0},
        {65535, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " index " << c.index << " owner " << c.owner);
        calls.clear();
        poke_half(OBJ + OBJ_TYPE, c.type);
        poke_byte(OBJ + OBJ_INDEX, c.index);
        poke_byte(OBJ + OBJ_OWNER_2, c.owner);
        // 0xBAD would show up in v0 below if the update returned this callee's result instead of
        // the script step's.
        if (c.callee)
            stub_result(c.callee, 0xBAD);
        ctx.gpr[psx::S0] = 0x5050;
        run(UPDATE_OBJECT, OBJ);
        std::vector<Expected> expected;
        if (c.callee)
            expected.push_back({c.callee, c.a0, c.ra});
        expected.push_back({SCRIPT_STEP, OBJ, STEP_RETURN});
        expect_calls(expected);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x1234u);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
}

TEST_F(DispatchTest, TheEffectFlagIsWrittenOnlyWhileTheCheckIsEnabled)
{
    struct Case {
        uint32_t enable, result, flag_before, flag_after;
        bool asked;
    };
    // Any non-zero enable counts, even 0x80, and the result is reduced to 0 or 1, so 5 is stored
    // as 1. While disabled, the old 7 stays.
    const Case cases[] = {
        {0, 1, 7, 7, false},
        {1, 0, 7, 0, true},
        {1, 5, 0, 1, true},
        {0x80, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enable);
        calls.clear();
        // Type 13 has no code of its own, which leaves just the effect check and the script step
        // in the log.
        poke_half(OBJ + OBJ_TYPE, 13);
        poke_byte(OBJ + OBJ_EFFECT_CHECK, c.enable);
        poke_byte(OBJ + OBJ_EFFECT_FLAG, c.flag_before);
        stub_result(EFFECT_STATE_CHECK, c.result);
        run(UPDATE_OBJECT, OBJ);
        EXPECT_EQ(peek_byte(OBJ + OBJ_EFFECT_FLAG), c.flag_after);
        std::vector<Expected> expected;
        if (c.asked)
            expected.push_back({EFFECT_STATE_CHECK, OBJ, 0x80056EB8});
        expected.push_back({SCRIPT_STEP, OBJ, STEP_RETURN});
        expect_calls(expected);
    }
}

TEST_F(DispatchTest, OnlyA0IsSetForTheCalls)
{
    poke_half(OBJ + OBJ_TYPE, 1800);
    // The first callee keeps a1-a3 here, so the second call shows that the routine sets only a0.
    stub(0x800247D0, {{}, {0}, {}, false, rk::mask(psx::A1, psx::A2, psx::A3)});
    // Set by hand because run() would put its zero defaults into a1 to a3.
    ctx.gpr[psx::A1] = 0x11;
    ctx.gpr[psx::A2] = 0x22;
    ctx.gpr[psx::A3] = 0x33;
    ctx.gpr[psx::A0] = OBJ;
    ASSERT_EQ(call(UPDATE_OBJECT), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[1], 0x11u);
    EXPECT_EQ(calls[0].a[3], 0x33u);
    EXPECT_EQ(calls[0].ra, 0x80058218u);
    EXPECT_EQ(calls[1].a[2], 0x22u);
}

} // namespace
