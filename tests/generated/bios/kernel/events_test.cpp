// Event delivery and un-delivery over a planted EventControlBlock array.
#include "kernel_core_rig.h"

namespace {

// The two routines under test walk an array of 28-byte blocks whose base and byte length they take
// from 0x120 and 0x124. blocks() plants the array, deliver() or undeliver() runs a routine with
// the class in a0 and the spec in a1, and status() reads the result back. Delivery turns an armed
// matching MARK block to DELIVERED or calls the handler of a CALL block; undelivery turns
// DELIVERED back to ARMED for MARK blocks.
constexpr uint32_t DELIVER = 0x80002610, UNDELIVER = 0x800026E4;
constexpr uint32_t ARRAY = 0x9000, HANDLER = 0x80009800;
// ARMED and DELIVERED are values of the status word, CALL and MARK of the mode word, so the equal
// numbers of ARMED and MARK never meet in one field.
constexpr uint32_t ARMED = 0x2000, DELIVERED = 0x4000, CALL = 0x1000, MARK = 0x2000;
constexpr uint32_t CLASS = 0xF0000003, SPEC = 0x1000;

struct Block {
    uint32_t cls, status, spec, mode, handler;
};

class EventDeliveryTest : public KernelCoreRig {
protected:
    void blocks(std::initializer_list<Block> list, uint32_t extra_bytes = 0)
    {
        uint32_t a = ARRAY;
        for (const Block& b : list) {
            poke(a, b.cls);
            poke(a + 4, b.status);
            poke(a + 8, b.spec);
            poke(a + 12, b.mode);
            poke(a + 16, b.handler);
            // Filler for the two words that Block does not carry; they bring the stride to 28.
            poke(a + 20, 0x77777777);
            poke(a + 24, 0x88888888);
            a += 28;
        }
        poke(0x120, ARRAY);
        poke(0x124, uint32_t(list.size()) * 28 + extra_bytes);
    }
    uint32_t status(int i) { return peek(ARRAY + 28 * i + 4); }

    void deliver(uint32_t cls, uint32_t spec)
    {
        ctx.gpr[4] = cls;
        ctx.gpr[5] = spec;
        // These registers must survive the call, so each gets its own value: 0x60, 0x61 and 0x62.
        for (uint32_t r : {16u, 17u, 18u})
            ctx.gpr[r] = 0x50 + r;
        ASSERT_EQ(call(DELIVER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_EQ(ctx.gpr[4], cls);
        EXPECT_EQ(ctx.gpr[5], spec);
        EXPECT_EQ(ctx.gpr[29], STACK);
        for (uint32_t r : {16u, 17u, 18u})
            EXPECT_EQ(ctx.gpr[r], 0x50 + r);
    }
    // v0 is not checked here, since undelivery leaves an address in it where delivery leaves 0.
    void undeliver(uint32_t cls, uint32_t spec)
    {
        ctx.gpr[4] = cls;
        ctx.gpr[5] = spec;
        ASSERT_EQ(call(UNDELIVER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], STACK);
    }
};

TEST_F(EventDeliveryTest, MarksEveryArmedMatchingBlock)
{
    // The first two blocks match; each later one differs in a single field. Mode 0x3000 has the
    // bits of both CALL and MARK, yet neither action follows, so the mode is compared as a whole.
    blocks({{CLASS, ARMED, SPEC, MARK, 0},
            {CLASS, ARMED, SPEC, MARK, 0},
            {CLASS, DELIVERED, SPEC, MARK, 0},
            {CLASS, ARMED, SPEC + 1, MARK, 0},
            {CLASS + 1, ARMED, SPEC, MARK, 0},
            {CLASS, 0x1000, SPEC, MARK, 0},
            {CLASS, ARMED, SPEC, 0x3000, 0}});
    snapshot();
    deliver(CLASS, SPEC);
    const uint32_t want[] = {DELIVERED, DELIVERED, DELIVERED, ARMED, ARMED, 0x1000, ARMED};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(status(i), want[i]) << i;
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDeliveryTest, CallsHandlersWithTheClassAndSpec)
{
    uint32_t seen_sp = 0;
    // The second handler must still see the class and spec, and deliver() still expects v0 to be
    // 0, so nothing the handler leaves in these registers may carry over.
    stub(HANDLER, [&](CPUState& c) {
        seen_sp = c.gpr[29];
        c.gpr[4] = c.gpr[5] = 0xBAD; // a handler may clobber its arguments
        c.gpr[2] = 0x1234;
    });
    blocks({{CLASS, ARMED, SPEC, CALL, HANDLER}, {CLASS, ARMED, SPEC, CALL, 0}, {CLASS, DELIVERED, SPEC, CALL, HANDLER},
            {CLASS, ARMED, SPEC, CALL, HANDLER}});
    deliver(CLASS, SPEC);
    ASSERT_EQ(calls.size(), 2u) << "a handler 0 and a delivered block are skipped";
    for (const Call& c : calls) {
        EXPECT_EQ(c.a[0], CLASS);
        EXPECT_EQ(c.a[1], SPEC);
    }
    EXPECT_EQ(seen_sp, STACK - 0x20);
    EXPECT_EQ(status(0), ARMED) << "a handler's block stays armed";
    EXPECT_EQ(status(3), ARMED);
    EXPECT_EQ(peek(STACK), CLASS) << "a0 and a1 kept in the caller's argument area";
    EXPECT_EQ(peek(STACK + 4), SPEC);
}

TEST_F(EventDeliveryTest, AHandlerChangingBlocksAffectsTheRestOfTheWalk)
{
    // The handler of block 0 arms block 1, which starts with status 0. It ends as DELIVERED only
    // if the walk reads each status when it gets there, not in advance.
    stub(HANDLER, [](CPUState&) { poke(ARRAY + 28 + 4, ARMED); });
    blocks({{CLASS, ARMED, SPEC, CALL, HANDLER}, {CLASS, 0, SPEC, MARK, 0}});
    deliver(CLASS, SPEC);
    EXPECT_EQ(status(1), DELIVERED);
}

TEST_F(EventDeliveryTest, BoundsOfTheArray)
{
    // With a length of 0 the walk must end before it reads a block.
    blocks({});
    deliver(CLASS, SPEC);

    // A partial last block counts when it starts below the end.
    blocks({{CLASS, ARMED, SPEC, MARK, 0}, {CLASS, ARMED, SPEC, MARK, 0}}, 0);
    // A length of 29 puts the start of block 1, at offset 28, just inside the end.
    poke(0x124, 28 + 1);
    deliver(CLASS, SPEC);
    EXPECT_EQ(status(0), DELIVERED);
    EXPECT_EQ(status(1), DELIVERED);
    undeliver(CLASS, SPEC);
    EXPECT_EQ(status(1), ARMED);
}

TEST_F(EventDeliveryTest, UndeliveryArmsDeliveredMarkingBlocksOnly)
{
    // Only blocks 0 and 4 may change: block 1 has the CALL mode, block 2 another spec, and block 3
    // is armed already.
    blocks({{CLASS, DELIVERED, SPEC, MARK, 0},
            {CLASS, DELIVERED, SPEC, CALL, HANDLER},
            {CLASS, DELIVERED, SPEC + 1, MARK, 0},
            {CLASS, ARMED, SPEC, MARK, 0},
            {CLASS, DELIVERED, SPEC, MARK, 0}});
    ctx.gpr[16] = 0x1616;
    undeliver(CLASS, SPEC);
    const uint32_t want[] = {ARMED, DELIVERED, DELIVERED, ARMED, ARMED};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(status(i), want[i]) << i;
    EXPECT_EQ(ctx.gpr[2], ARRAY + 5 * 28) << "v0 is left past the last block";
    EXPECT_EQ(ctx.gpr[16], 0x1616u);
    EXPECT_TRUE(calls.empty());

    // Taken after the first undelivery, so the comparison covers only the call whose class matches
    // no block.
    snapshot();
    undeliver(CLASS + 5, SPEC);
    expect_unchanged();
}

} // namespace
