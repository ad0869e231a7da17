// Music pacing on root counter 1, the order requests and the byte fill.
#include "music_rig.h"

namespace {

using namespace music_test;

// Checks when the music tick fires and how the shell steers the song. The row tick is stubbed out,
// so what remains is the comparison of root counter 1 with DEADLINE, the row hold, and the saving
// and restoring of the counter mode. The order requests do not move the song themselves: they set
// JUMP_TARGET and JUMP_PENDING, which the row tick takes up at a later row start. The byte fill
// and the print stub are checked on their own.
constexpr uint32_t T1_COUNT = 0x1F801110, T1_MODE = 0x1F801114;

class PacingTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        stub(ROW_TICK, {});
        poke(TICK_INTERVAL, 0x138);
    }
};

TEST_F(PacingTest, TickRunsWhenTheDeadlineHasCome)
{
    struct Case { uint32_t deadline, count; bool ticks; };
    // The tick is due when deadline - count, taken as a signed 16-bit number, is zero or less.
    // 0xFFF0 - 0x0010 is -0x20, so the wrapped counter is already past it; 0x0000 - 0x8000 is the
    // most negative value and also counts as due.
    for (const Case c : {Case{0x0010, 0xFFF0, false}, Case{0xFFF0, 0x0010, true}, Case{0x1234, 0x1234, true},
                         Case{0x1234, 0x1233, false}, Case{0x0000, 0x8000, true}}) {
        calls.clear();
        poke_half(DEADLINE, c.deadline);
        seam_values(T1_COUNT, {c.count});
        ASSERT_EQ(run(MUSIC_TICK), Outcome::RETURNED);
        EXPECT_EQ(count(ROW_TICK), c.ticks ? 1u : 0u) << std::hex << c.deadline << " " << c.count;
        // The new deadline is built on the old one, not on the count, so a late poll does not
        // shift later ticks: 0xFFF0 becomes 0x0128.
        EXPECT_EQ(peek_half(DEADLINE), c.ticks ? (c.deadline + 0x138) & 0xFFFF : c.deadline);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(PacingTest, Row60IsHeldAt59PastTheFirstOrder)
{
    struct Case { uint32_t order, row, after; };
    // The hold needs row 60 exactly and an order other than 0; row 61 in order 1 passes untouched.
    for (const Case c : {Case{0, 60, 60}, Case{2, 60, 59}, Case{1, 61, 61}, Case{3, 12, 12}}) {
        poke_half(DEADLINE, 0);
        seam_values(T1_COUNT, {0});
        poke(ORDER_POS, c.order);
        poke(ROW, c.row);
        ASSERT_EQ(run(MUSIC_TICK), Outcome::RETURNED);
        EXPECT_EQ(peek(ROW), c.after) << c.order << " " << c.row;
    }
}

TEST_F(PacingTest, StartAndStop)
{
    stub(START_ENTRY, {[](CPUState&) { poke(TICK_INTERVAL, 0x140); }, {}, {}, false});
    seam_values(T1_MODE, {0x0258});
    seam_values(T1_COUNT, {0xFFF0});
    ASSERT_EQ(run(MUSIC_START), Outcome::RETURNED);
    EXPECT_EQ(peek_half(SAVED_MODE), 0x0258u);
    EXPECT_EQ(written(T1_MODE), std::vector<uint32_t>{0x0100});
    ASSERT_EQ(calls_to(START_ENTRY).size(), 1u);
    EXPECT_EQ(calls_to(START_ENTRY)[0].a[0], 0x80033B6Cu);
    EXPECT_EQ(peek_half(DEADLINE), 0x0130u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);

    stub(SOUND_STOP, {});
    io.clear();
    ASSERT_EQ(run(MUSIC_STOP), Outcome::RETURNED);
    // The stop writes back the mode that the start saved, so both halves must run in this order.
    EXPECT_EQ(written(T1_MODE), std::vector<uint32_t>{0x0258});
    ASSERT_EQ(calls_to(SOUND_STOP).size(), 1u);
    // SOUND_STOP sees the return address of MUSIC_STOP's own caller, so it is entered by a jump
    // and returns straight there.
    EXPECT_EQ(calls_to(SOUND_STOP)[0].ra, STOP);
}

TEST_F(PacingTest, Requests)
{
    struct Case { uint32_t routine, armed, order, row, armed_after, target; };
    const uint32_t NONE = 0xEE;
    // The periodic and ending requests jump only past order 1 row 30. Periodic also needs the loop
    // armed, ending disarms it in either case, resume acts only when it is disarmed, and problem
    // jumps from anywhere.
    for (const Case c : {Case{REQ_PERIODIC, 1, 1, 30, 1, NONE}, Case{REQ_PERIODIC, 1, 1, 31, 1, 2},
                         Case{REQ_PERIODIC, 0, 3, 40, 0, NONE}, Case{REQ_PERIODIC, 1, 0, 50, 1, NONE},
                         Case{REQ_PERIODIC, 1, 2, 0, 1, 2}, Case{REQ_ENDING, 1, 0, 50, 0, NONE},
                         Case{REQ_ENDING, 1, 1, 30, 0, NONE}, Case{REQ_ENDING, 1, 1, 31, 0, 3},
                         Case{REQ_ENDING, 0, 4, 0, 0, 3}, Case{REQ_RESUME, 0, 4, 0, 1, 2},
                         Case{REQ_RESUME, 1, 4, 0, 1, NONE}, Case{REQ_PROBLEM, 1, 0, 0, 0, 4},
                         Case{REQ_PROBLEM, 0, 2, 9, 0, 4}}) {
        // LOOP_ARMED lies inside the shell image, so it is planted in RAM and ROM alike.
        plant(LOOP_ARMED, c.armed);
        poke(ORDER_POS, c.order);
        poke(ROW, c.row);
        poke(JUMP_TARGET, NONE);
        poke(JUMP_PENDING, 0);
        ASSERT_EQ(run(c.routine), Outcome::RETURNED);
        EXPECT_EQ(peek(LOOP_ARMED), c.armed_after) << std::hex << c.routine;
        EXPECT_EQ(peek(JUMP_TARGET), c.target) << std::hex << c.routine << " " << c.order << " " << c.row;
        EXPECT_EQ(peek(JUMP_PENDING), c.target == NONE ? 0u : 1u);
        EXPECT_EQ(peek(ORDER_POS), c.order);
        EXPECT_EQ(peek(ROW), c.row);
    }
}

TEST_F(PacingTest, ByteFillStoresTheLowByte)
{
    poke_words(MODULE, {0xAAAAAAAA, 0xAAAAAAAA});
    // Five bytes from an odd address cover offsets 1 to 5, so the bytes on both sides must keep
    // 0xAA. A count of zero, below, stores nothing and still returns the destination.
    ASSERT_EQ(run(BYTE_FILL, {MODULE + 1, 0x1234, 5}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], MODULE + 1);
    EXPECT_EQ(peek(MODULE), 0x343434AAu);
    EXPECT_EQ(peek(MODULE + 4), 0xAAAA3434u);
    ASSERT_EQ(run(BYTE_FILL, {MODULE, 0x55, 0}), Outcome::RETURNED);
    EXPECT_EQ(peek(MODULE), 0x343434AAu);
    EXPECT_EQ(ctx.gpr[psx::V0], MODULE);
}

TEST_F(PacingTest, PrintStubCallsA0Function3F)
{
    stub(0xA0, {});
    ASSERT_EQ(run(PRINT_STUB, {0x80043504}), Outcome::RETURNED);
    ASSERT_EQ(calls_to(0xA0).size(), 1u);
    EXPECT_EQ(calls_to(0xA0)[0].t1, 0x3Fu);
    EXPECT_EQ(calls_to(0xA0)[0].a[0], 0x80043504u);
}

} // namespace
