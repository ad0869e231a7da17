/*
 * Tests the release check, the row of wrappers around it and an empty routine against a pool of
 * four live objects. The fixture replaces the script-state test with a stub that reads the state
 * byte, so a test decides an object's fate by poking it: 2 has it released, 1 keeps it. The
 * outcome is read back from the live list, the live count and the entry itself.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

class ReleaseTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // the state test as its own description gives it
        stub(SCRIPT_ENDED, {[](CPUState& c) {
                                const uint32_t r = object_address(c.gpr[psx::A0]);
                                c.gpr[psx::V1] = r;
                                c.gpr[psx::V0] = peek_byte(r + OBJ_SCRIPT_STATE) == 2 ? 1 : 0;
                            },
                            {},
                            {},
                            false});
        run(POOL_RESET);
        for (int i = 0; i < 4; ++i)
            run(ALLOCATE);
        for (uint32_t i = 0; i < 4; ++i) {
            poke_byte(object_address(i) + OBJ_SCRIPT_STATE, 1);
            poke_half(object_address(i) + OBJ_SIDE_SLOT, 0xFFFF);
        }
    }
};

TEST_F(ReleaseTest, ARunningObjectStays)
{
    ctx.gpr[psx::S0] = 0x5050;
    snapshot_ram();
    EXPECT_EQ(run(RELEASE_CHECK, object_address(2)), 0u);
    // The 24-byte stack frame is the one region that may differ; a write to the pool would fail
    // here.
    expect_only_changed({{STACK - 24, 24}});
    EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
    // The state test receives the pool index, not the object's address.
    EXPECT_EQ(calls_to(SCRIPT_ENDED)[0].a[0], 2u);
}

TEST_F(ReleaseTest, AnEndedObjectIsFreedThroughEveryWrapper)
{
    for (uint32_t k = 0; k < RELEASE_WRAPPER_COUNT; ++k) {
        SCOPED_TRACE(k);
        const uint32_t o = object_address(2);
        poke_byte(o + OBJ_SCRIPT_STATE, 2);
        ctx.gpr[psx::S0] = 0x5050;
        run(RELEASE_WRAPPERS + 0x20 * k, o);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
        EXPECT_EQ(tail(), 3u);
        EXPECT_EQ(live_count(), 3u);
        // Index 2 is unlinked from the middle, so the prev link of 3 must now lead to 1.
        EXPECT_EQ(walk_from_tail(), (std::vector<uint32_t>{3, 1, 0}));
        // hand the index out again for the next wrapper
        poke_byte(o + OBJ_SCRIPT_STATE, 1);
        run(POOL_RESET);
        for (int i = 0; i < 4; ++i)
            run(ALLOCATE);
    }
}

TEST_F(ReleaseTest, AWrapperReturnsTheChecksResult)
{
    ctx.gpr[psx::V0] = 0x77;
    EXPECT_EQ(run(RELEASE_WRAPPERS + 0x20 * 17, object_address(1)), 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(ReleaseTest, TheStateOfTheNamedEntryDecides)
{
    // object 3 names entry 1, which has ended: object 3 is the one released
    poke_byte(object_address(3) + OBJ_INDEX, 1);
    poke_byte(object_address(1) + OBJ_SCRIPT_STATE, 2);
    run(RELEASE_CHECK, object_address(3));
    EXPECT_EQ(calls_to(SCRIPT_ENDED)[0].a[0], 1u);
    EXPECT_EQ(live_count(), 3u);
    // The live count cannot tell which entry was freed. The wait byte can: it becomes NO_OBJECT in
    // entry 3, while entry 1 keeps 0.
    EXPECT_EQ(peek_byte(object_address(3) + OBJ_SCRIPT_WAIT), NO_OBJECT);
    EXPECT_EQ(peek_byte(object_address(1) + OBJ_SCRIPT_WAIT), 0u);
}

TEST_F(ReleaseTest, TheEmptyRoutineChangesNothing)
{
    // run() would overwrite a0 to a3, so the registers are filled by hand with distinct values,
    // register 8 getting 0x1008. Register 0 is fixed at zero on MIPS and left out.
    for (uint32_t r = 1; r < 32; ++r)
        ctx.gpr[r] = r == psx::SP ? STACK : 0x1000 + r;
    snapshot_ram();
    ASSERT_EQ(call(EMPTY_ROUTINE), Outcome::RETURNED);
    for (uint32_t r = 1; r < 32; ++r)
        EXPECT_EQ(ctx.gpr[r], r == psx::RA ? STOP : r == psx::SP ? STACK : 0x1000 + r) << r;
    expect_only_changed({});
}

} // namespace
