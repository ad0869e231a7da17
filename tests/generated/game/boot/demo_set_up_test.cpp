/*
 * Drives the demo set-up routine with its callees stubbed, then checks the memory it leaves and
 * the arguments it passed. SetUp installs the stubs, gives the demo table recognisable bytes and
 * makes the stream player idle. A test then pokes its inputs and calls run(), which resets the
 * call log and registers before entering the routine. The module stub samples the record in
 * mid-run, because the routine overwrites that byte before it returns.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;
constexpr uint32_t SIDE_RESOURCES = 0x8001501C;
constexpr uint32_t SET_SIDE_IDS = 0x800363E0;
constexpr uint32_t SIDE_ID = 0x800363F4;
constexpr uint32_t RELEASE_GROUP = 0x8002C884;
constexpr uint32_t RESET_LOADER = 0x80021878;
constexpr uint32_t SET_LOAD_BASE = 0x8001F86C;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t LOAD_POINTER = 0x8001F768;
constexpr uint32_t SET_LOAD_MARK = 0x8001F878;
constexpr uint32_t LOAD_SCENE = 0x8001FD18;
constexpr uint32_t LOAD_BACKGROUND = 0x80022E7C;

class DemoSetUpTest : public GameRoutineTest {
protected:
    // Starts at 0xFF, a value the routine is not expected to leave, so that a module stub that
    // never ran cannot pass for the expected 13.
    uint32_t byte16_at_module = 0xFF;
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t r : {FILE_NAME, READ_FILE, SET_SIDE_IDS, RELEASE_GROUP, RESET_LOADER, SET_LOAD_BASE,
                           SET_LOAD_POINTER, SET_LOAD_MARK, LOAD_SCENE, LOAD_BACKGROUND, SIDE_RESOURCES, FRAME_SYNC})
            stub(r, {});
        stub(MODULE_2FDC, {[this](CPUState&) {
                               byte16_at_module = peek_byte(REC + 0x16);
                               poke_byte(REC + 0x8C, 1);  // whatever the module leaves
                           },
                           {}, {}, false});
        // The id depends on the side number, giving 0x40 for side 0 and 0x41 for side 1, so
        // swapped sides would show.
        stub(SIDE_ID, {[](CPUState& c) { c.gpr[psx::V0] = 0x40 + c.gpr[psx::A0]; }, {}, {}, false});
        stub_result(LOAD_POINTER, 0x80123000);
        // A single step turns the player idle. Without this the routine's wait for the player
        // would have nothing to end it.
        stub(STREAM_STEP, {[](CPUState&) { poke(STREAM_STATE, 0xFFFFFFFF); }, {}, {}, false});
        // Each byte tells its entry and column: entry 2 holds 0x30, 0x31 and 0x32, so a wrong
        // index or stride gives a wrong value.
        for (uint32_t n = 0; n < 5; ++n)
            for (uint32_t k = 0; k < 3; ++k)
                poke_byte(DEMO_TABLE + 3 * n + k, 0x10 * (n + 1) + k);
        poke(STREAM_STATE, 0xFFFFFFFF);
    }

    Outcome run()
    {
        calls.clear();
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
        // S0 to S3 get distinct values so a test can tell whether the routine restored them.
        for (uint32_t r = psx::S0; r <= psx::S3; ++r)
            ctx.gpr[r] = 0x5000 + r;
        return call(DEMO_SET_UP);
    }
};

TEST_F(DemoSetUpTest, CyclesThroughTheFiveRecordings)
{
    struct Case {
        uint32_t counter, entry, left;
    };
    // The entry is the counter modulo 5, and the byte left behind is the entry plus one. Counter 7
    // picks entry 2 and leaves 3, which a plain reset to 0 above 4 would not give; 255 is 51 times
    // 5, so it picks entry 0.
    for (Case c : {Case{4, 4, 5}, Case{5, 0, 1}, Case{7, 2, 3}, Case{0, 0, 1}, Case{255, 0, 1}}) {
        poke_byte(DEMO_COUNTER, c.counter);
        poke(DEMO_POSITION, 0x1234);
        ASSERT_EQ(run(), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 9u);
        EXPECT_EQ(peek_byte(DEMO_COUNTER), c.left) << c.counter;
        EXPECT_EQ(peek(DEMO_POSITION), 0u);
        const std::vector<Call> names = calls_to(FILE_NAME);
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[0].a[2], 10u);
        EXPECT_EQ(names[1].a[2], 15u);
        EXPECT_EQ(names[1].a[1], c.entry);
        // The routine's stack frame is 0x98 bytes, so its locals are addressed from STACK - 0x98;
        // this name buffer lies 16 bytes in.
        EXPECT_EQ(names[1].a[3], STACK - 0x98 + 16);
        EXPECT_EQ(calls_to(READ_FILE)[0].a[1], MODULE_LOAD);
        EXPECT_EQ(calls_to(READ_FILE)[1].a[1], DEMO_RECORDING);
        const uint32_t base = 0x10 * (c.entry + 1);
        EXPECT_EQ(calls_to(SET_SIDE_IDS)[0].a[0], base);
        EXPECT_EQ(calls_to(SET_SIDE_IDS)[0].a[1], base + 1);
        EXPECT_EQ(peek_byte(REC + 0x19), base + 2);
        EXPECT_EQ(peek_byte(REC + 0x8A), base + 2);
        EXPECT_EQ(names[2].a[1], base + 2);
        EXPECT_EQ(names[2].a[2], 9u);
        EXPECT_EQ(names[3].a[2], 8u);
        EXPECT_EQ(names[3].a[3], STACK - 0x98 + 72);
        for (uint32_t r = psx::S0; r <= psx::S3; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x5000 + r);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(DemoSetUpTest, MarksBothSidesPlayerControlledAndLoadsIntoAreaOne)
{
    // Counter 1 selects the entry 0x20, 0x21, 0x22. The flags are poked nonzero first so that the
    // zeros checked below must have been written.
    poke_byte(DEMO_COUNTER, 1);
    poke_byte(0x8007CB78, 1);
    poke_byte(0x8007CE48, 1);
    poke_half(0x80088F00, 1);
    poke_half(0x80089028, 1);
    poke_byte(REC + 0x1D, 0x33);
    poke_byte(REC + 0x51, 0x44);
    poke_byte(REC + 0x8B, 0x55);
    ASSERT_EQ(run(), Outcome::RETURNED);
    // The byte is 13 only while the module runs; by the return it is 0 again.
    EXPECT_EQ(byte16_at_module, 13u);
    EXPECT_EQ(peek_byte(REC + 0x16), 0u);
    EXPECT_EQ(peek_byte(REC + 0x8B), 0u);
    EXPECT_EQ(peek_byte(REC + 0x8C), 1u);  // left by the module
    EXPECT_EQ(peek_byte(REC + 0x1D), 0u);
    EXPECT_EQ(peek_byte(REC + 0x51), 0u);
    EXPECT_EQ(peek_byte(SIDE_RECORD + 0x2BE), 0u);
    EXPECT_EQ(peek_byte(0x8007CB78), 0u);
    EXPECT_EQ(peek_byte(0x8007CE48), 0u);
    EXPECT_EQ(peek_half(0x80088F00), 0u);
    EXPECT_EQ(peek_half(0x80089028), 0u);
    // The first two bytes of the entry end up in the two side objects, which lie 0xFC bytes apart.
    EXPECT_EQ(peek_half(SIDE_OBJECT + 0x5C), 0x20u);
    EXPECT_EQ(peek_half(SIDE_OBJECT + 0xFC + 0x5C), 0x21u);
    EXPECT_EQ(peek_byte(REC + 0x1C), 0x40u);  // the side ids handed back
    EXPECT_EQ(peek_byte(REC + 0x50), 0x41u);
    EXPECT_EQ(peek_byte(REC + 0x18), 1u);
    EXPECT_EQ(calls_to(RELEASE_GROUP)[0].a[0], 3u);
    EXPECT_EQ(count(RESET_LOADER), 2u);
    EXPECT_EQ(calls_to(SET_LOAD_BASE)[0].a[0], 0x800B4000u);
    EXPECT_EQ(calls_to(SET_LOAD_POINTER)[0].a[0], 0x800B4200u);
    const Call scene = calls_to(LOAD_SCENE)[0];
    EXPECT_EQ(scene.a[0], STACK - 0x98 + 72);
    EXPECT_EQ(scene.a[1], 0u);
    EXPECT_EQ(scene.a[2], 0x10000u);
    EXPECT_EQ(scene.a[3], 3u);
    const Call background = calls_to(LOAD_BACKGROUND)[0];
    EXPECT_EQ(background.a[0], 0x80088C90u);
    // The background goes 0x1000 bytes above the stubbed load pointer 0x80123000, while the load
    // mark gets the pointer itself.
    EXPECT_EQ(background.a[1], 0x80124000u);
    EXPECT_EQ(calls_to(SET_LOAD_MARK)[0].a[0], 0x80123000u);
    ASSERT_EQ(count(SIDE_RESOURCES), 2u);
    EXPECT_EQ(calls_to(SIDE_RESOURCES)[0].a[0], 0u);
    EXPECT_EQ(calls_to(SIDE_RESOURCES)[1].a[0], 1u);
    EXPECT_EQ(calls_to(SIDE_RESOURCES)[1].a[1], REC);
}

TEST_F(DemoSetUpTest, DrainsAPlayingStreamFirst)
{
    poke_byte(DEMO_COUNTER, 0);
    poke(STREAM_STATE, 5);
    ASSERT_EQ(run(), Outcome::RETURNED);
    EXPECT_EQ(count(STREAM_STEP), 1u);
    EXPECT_EQ(count(FRAME_SYNC), 1u);
    // Being first in the log shows that the player is drained before the routine calls its other
    // stubs.
    EXPECT_EQ(calls[0].address, STREAM_STEP);
    EXPECT_EQ(ctx.gpr[psx::V0], 9u);
}

} // namespace
