/*
 * Checks that the dispatch routine takes the kind from an object's half at +0x5C, jumps through a
 * table in emulated memory and calls that kind's routine. SetUp plants the table and stubs the
 * routines, so the recorded calls show where control went and with which arguments. Each run is
 * followed by a comparison of memory with the snapshot or of the recorded calls with the table.
 */
#include "cpu_kinds_rig.h"

#include <vector>

namespace {

using namespace cpu_kinds_rig;

class KindDispatchTest : public CpuKindsTest {
protected:
    void SetUp() override
    {
        CpuKindsTest::SetUp();
        for (uint32_t k = 0; k < KIND_COUNT; ++k)
            text_word(KIND_TABLE + 4 * k, KIND_CASES + 16 * k);
        // kinds 0, 4 and 10 run their own bare returns; the others are stubbed.
        for (uint32_t k = 0; k < KIND_COUNT; ++k)
            if (k != 0 && k != 4 && k != 10)
                stub(KIND_ROUTINES[k], {});
    }

    // The side object's type half := kind, a snapshot, then the dispatch.
    void run_kind(uint32_t kind, uint32_t side)
    {
        const uint32_t object = side ? OBJECT_1 : OBJECT_0;
        poke_half(object + 0x5C, kind);
        // Taken after the kind is poked, so that this write does not count as a change made by the
        // dispatch.
        snapshot_ram();
        run(DISPATCH_KIND, RECORD, object, side, side ^ 1);
    }
};

TEST_F(KindDispatchTest, EachKindCallsItsRoutineWithTheArgumentsUnchanged)
{
    fill_record();
    for (uint32_t side = 0; side < 2; ++side)
        for (uint32_t k = 0; k < KIND_COUNT; ++k) {
            calls.clear();
            run_kind(k, side);
            const bool bare = k == 0 || k == 4 || k == 10;
            ASSERT_EQ(calls.size(), bare ? 0u : 1u) << k;
            if (!bare) {
                EXPECT_EQ(calls[0].address, KIND_ROUTINES[k]);
                EXPECT_EQ(calls[0].a[0], RECORD);
                EXPECT_EQ(calls[0].a[1], side ? OBJECT_1 : OBJECT_0);
                EXPECT_EQ(calls[0].a[2], side);
                EXPECT_EQ(calls[0].a[3], side ^ 1);
                // A MIPS call links to its own address plus 8, so block 2, at KIND_CASES + 32,
                // returns to KIND_CASES + 40 when the call is its first instruction.
                EXPECT_EQ(calls[0].ra, k == 12 ? 0x80054EA8u : KIND_CASES + 16 * k + 8);
            }
            expect_only_changed({{STACK - 24, 24}});
        }
}

TEST_F(KindDispatchTest, KindsFromThirteenCallNothing)
{
    for (uint32_t kind : {13u, 0xFFu, 0xFFFFu}) {
        calls.clear();
        run_kind(kind, 1);
        EXPECT_TRUE(calls.empty()) << kind;
        expect_only_changed({{STACK - 24, 24}});
    }
}

TEST_F(KindDispatchTest, FollowsWhateverTheTableHolds)
{
    // Entry 2 now leads to block 7, so a dispatch that computed the block from the kind would call
    // routine 2 and fail.
    text_word(KIND_TABLE + 4 * 2, KIND_CASES + 16 * 7);
    run_kind(2, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].address, KIND_ROUTINES[7]);
}

TEST_F(KindDispatchTest, BareKindRoutinesReturnAtOnce)
{
    for (uint32_t entry : {KIND_0_ROUTINE, KIND_4_ROUTINE, KIND_10_ROUTINE}) {
        snapshot_ram();
        run(entry, RECORD, OBJECT_0, 0, 1);
        EXPECT_EQ(g_psx_last_fn_entry, entry);
        // The empty list allows no change at all, not even a stack frame.
        expect_only_changed({});
    }
}

} // namespace
