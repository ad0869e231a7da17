/*
 * Runs the emulated airborne step of one side and its helper routines on planted records, then
 * checks the fields, flags and return values they leave. An arc moves by its speed less the
 * deceleration times the step count, with y growing downwards. A hover moves sideways only, until
 * its counter passes a limit, and then hands over to an arc without the rising bit. A joined
 * motion steers to a point beside the other side or copies that side's arc. Stubs stand in for the
 * outside routines, so a test plants the record, calls step() and reads the result back.
 */
#include "generated/game/records/records.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace game_records;

constexpr uint32_t STEP = 0x8002C1B4, START_HOVER = 0x8002C104, END_HOVER = 0x8002C154, QUOTIENT = 0x8002C574,
                   CLEAR_DIRECTION = 0x8002C5B4;
constexpr uint32_t FLAG_0080 = 0x8001980C, FLAG_0100 = 0x80019818, DISTANCE = 0x80036790, START_DIRECTED = 0x8002159C,
                   ADVANCE_DIRECTED = 0x80021698;
// S and O are the side record and object of side 0, T and P those of side 1; the pairs must be
// used together.
constexpr uint32_t S = SIDE_RECORDS, T = SIDE_RECORDS + SIDE_RECORD_SIZE;
constexpr uint32_t O = 0x80089030, P = 0x80089030 + 0xFC;

class AirborneTest : public GameRoutineTest {
protected:
    uint32_t distance = 0;
    // Copied inside the stub because q points into the step's own stack frame, which is gone once
    // the step returns.
    std::vector<uint32_t> point;  // q as the start of the directed motion saw it

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Bit 7 of byte +0x30 is mask 0x0080 of the halfword there, and bit 0 of byte +0x31 is
        // mask 0x0100, so the tests plant both flags with a halfword poke at +0x30.
        stub(FLAG_0080, {[](CPUState& c) { c.gpr[psx::V0] = (peek_byte(c.gpr[psx::A0] + 0x30) >> 7) & 1; }, {}, {}, false});
        stub(FLAG_0100, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(c.gpr[psx::A0] + 0x31) & 1; }, {}, {}, false});
        stub(DISTANCE, {[this](CPUState& c) { c.gpr[psx::V0] = distance; }, {}, {}, false});
        stub(START_DIRECTED, {[this](CPUState& c) {
                 const uint32_t q = c.gpr[psx::A2];
                 point = {peek(q), peek(q + 4), peek(q + 8)};
             }, {}, {}, false});
        stub(ADVANCE_DIRECTED, {});
        poke_byte(P + 0x58, 1);
        // Above the floor line at 0xD200, so that no step lands unless a test lowers the object
        // itself.
        poke(O + 0x14, 0x8000);
    }

    uint32_t step(uint32_t side = 0)
    {
        // Drops the calls of earlier steps, so count() and calls_to() speak of this step alone.
        calls.clear();
        ctx.gpr[psx::A0] = side;
        EXPECT_EQ(call(STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    static int32_t word(uint32_t a) { return static_cast<int32_t>(peek(a)); }
    // Resets the step count and both movement sums as well, so the expected sums start from 0. The
    // hover fields from +0x114 on are left as they are.
    void arc(int32_t speed, int32_t decel, uint16_t flags, int32_t x_speed = 0)
    {
        poke(S + 0x08, speed);
        poke(S + 0x0C, decel);
        poke_half(S + 0x12, 0);
        poke_half(S + 0x14, flags);
        poke(S + 0x50, x_speed);
        poke(S + 0x48, 0);
        poke(S + 0x4C, 0);
    }
};

TEST_F(AirborneTest, TheArcRisesSlowsAndFalls)
{
    arc(0x600, 0x100, 0xA002, 5);
    int32_t y = 0;
    for (int32_t t = 0; t < 9; ++t) {
        ASSERT_EQ(step(), 0u);
        // The step uses the count from before its own increment: count 0 moves 0x600, count 6
        // moves 0 and count 7 moves -0x100, which is downwards.
        const int32_t move = 0x600 - 0x100 * t;
        y -= move;
        EXPECT_EQ(word(S + 0x4C), y) << t;
        EXPECT_EQ(peek_half(S + 0x12), static_cast<uint32_t>(t + 1));
        // Rising is dropped in the step whose move is negative (count 7), not at 0.
        EXPECT_EQ(peek_half(S + 0x14) & 0x2000, t < 7 ? 0x2000u : 0u) << t;
    }
    EXPECT_EQ(word(S + 0x48), 9 * 5);
}

TEST_F(AirborneTest, HorizontalSpeedFollowsTheDirectionFlags)
{
    // Bit 0 moves left and wins when bit 1 is set too. Without 0x8000 a direction bit alone moves
    // nothing.
    for (const auto& [flags, move] : std::vector<std::pair<uint16_t, int32_t>>{
             {0x8001, -7}, {0x8002, 7}, {0x8003, -7}, {0x8000, 0}, {0x0002, 0}}) {
        arc(0, 0, flags, 7);
        step();
        EXPECT_EQ(word(S + 0x48), move) << std::hex << flags;
    }
}

TEST_F(AirborneTest, LandingOnlyBelowTheFloorLine)
{
    arc(0x300, 0x10, 0x8002, 4);
    poke_byte(S + 0x10, 9);
    poke_byte(S + 0x113, 9);
    // Exactly on the line still counts as airborne, and one unit further lands. Landing puts the
    // object back on 0xD200 and clears the speed, but adds no movement and no step.
    poke(O + 0x14, 0xD200);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek(S + 0x08), 0x300u);
    poke(O + 0x14, 0xD201);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(peek(O + 0x14), 0xD200u);
    EXPECT_EQ(peek(S + 0x08), 0u);
    EXPECT_EQ(peek_byte(S + 0x10), 0u);
    EXPECT_EQ(peek_byte(S + 0x113), 0u);
    EXPECT_EQ(word(S + 0x48), 4) << "moved in the first step only";
    EXPECT_EQ(peek_half(S + 0x12), 1u);
}

TEST_F(AirborneTest, AHoverWithLimitZeroEndsInItsSecondStep)
{
    arc(0x500, 0x180, 0);
    poke(S + 0x11C, 3);
    // The counter must exceed the limit before the hover ends: it is 0 in the first step, which
    // does not pass 0, and 1 in the second, which does.
    poke(S + 0x120, 0);
    poke(S + 0x100, 9);
    poke(S + 0xFC, 1);
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = 0x8000;
    ASSERT_EQ(call(START_HOVER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 5u);
    EXPECT_EQ(peek(S + 0x114), 5u);
    EXPECT_EQ(peek(S + 0x100), 0u);
    EXPECT_EQ(peek(S + 0xFC), 0u);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(word(S + 0x48), -3);
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(word(S + 0x48), -6);
    EXPECT_EQ(peek(S + 0x114), 4u);
    EXPECT_EQ(peek_half(S + 0x14), 0x8001u);
    // The arc resumes near its peak: with count 3 its next move is 0x500 - 3 * 0x180 = 0x80.
    EXPECT_EQ(peek_half(S + 0x12), 3u);  // 0x500 / 0x180
    EXPECT_EQ(peek(S + 0x118), 2u);
    EXPECT_EQ(word(S + 0x4C), 0) << "no vertical move while hovering";

    ctx.gpr[psx::A0] = 1;
    ctx.gpr[psx::A1] = 0x2000;
    ASSERT_EQ(call(START_HOVER), Outcome::RETURNED);
    EXPECT_EQ(peek(T + 0x114), 9u);
}

TEST_F(AirborneTest, TheHoverEndWithNoDecelerationKeepsTheStepCount)
{
    arc(0x1234, 0, 0);
    // A count that no division would give, to show that the step skips the quotient when the
    // deceleration is 0.
    poke_half(S + 0x12, 7);
    poke(S + 0x114, 9);
    poke(S + 0x118, 5);
    poke(S + 0x120, 4);
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(peek_half(S + 0x12), 7u);
    EXPECT_EQ(peek_half(S + 0x14), 0x8002u);

    poke(S + 0x114, 5);
    // Called directly, the end routine does divide, so the same record now gets a new count.
    ctx.gpr[psx::A0] = 0;
    ASSERT_EQ(call(END_HOVER), Outcome::RETURNED);
    EXPECT_EQ(peek(S + 0x114), 4u);
    EXPECT_EQ(peek_half(S + 0x12), 0x1234u);  // divisor taken as 1
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(AirborneTest, QuotientTable)
{
    // The quotient is cut towards zero and then to 16 bits: -7 / 2 gives -3, returned as 0xFFFD. A
    // zero divisor counts as 1.
    for (const auto& [n, d, q] : std::vector<std::tuple<int32_t, int32_t, uint32_t>>{
             {0x500, 0x180, 3}, {7, 0, 7}, {-7, 2, 0xFFFD}, {0x12345, 1, 0x2345}, {-0x500, -0x180, 3}}) {
        ctx.gpr[psx::A0] = static_cast<uint32_t>(n);
        ctx.gpr[psx::A1] = static_cast<uint32_t>(d);
        ASSERT_EQ(call(QUOTIENT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], q) << n << " / " << d;
    }
}

TEST_F(AirborneTest, ClearingTheDirectionKeepsRising)
{
    // Every bit is set beforehand, so the result shows exactly which go: 0x8000 and the two
    // direction bits.
    poke_half(T + 0x14, 0xFFFF);
    ctx.gpr[psx::A0] = 1;
    ASSERT_EQ(call(CLEAR_DIRECTION), Outcome::RETURNED);
    EXPECT_EQ(peek_half(T + 0x14), 0x7FFCu);
}

TEST_F(AirborneTest, JoinedMotionMovesTowardsTheOtherSideOrTakesItsArc)
{
    poke_half(S + 0x30, 0x0080);
    poke_half(T + 0x30, 0x0100);
    poke_byte(T + 0x38, 0x20);
    poke_words(O + 0x10, {0x1000, 0x9000, 0x30});
    poke_words(P + 0x10, {0x5000, 0xA000, 0x40});
    poke_words(T + 0x08, {0x200, 0x40});
    poke_half(T + 0x12, 9);
    poke_half(T + 0x14, 0xA001);
    arc(0x600, 0x100, 0x8002);

    // One more than the largest distance at which the other side's arc is taken over.
    distance = 49;
    EXPECT_EQ(step(), 0u);
    ASSERT_EQ(count(ADVANCE_DIRECTED), 1u);
    // The x offset is byte +0x38 of the other side times 256, 0x20 giving 0x2000, on the side
    // where the object already stands. The height is 0x4400 above the other object.
    EXPECT_EQ(point, (std::vector<uint32_t>{0x5000 - 0x2000, 0xA000 - 0x4400, 0x40}));
    const auto start = calls_to(START_DIRECTED)[0];
    EXPECT_EQ((std::vector<uint32_t>{start.a[0], start.a[1]}), (std::vector<uint32_t>{0, O + 0x10}));
    const auto advance = calls_to(ADVANCE_DIRECTED)[0];
    EXPECT_EQ((std::vector<uint32_t>{advance.a[0], advance.a[1], advance.a[2], advance.a[3]}),
              (std::vector<uint32_t>{0, 0xD00, O + 0x10, STACK - 64 + 0x10}));
    EXPECT_EQ(word(S + 0x4C), 0) << "nothing else of the step runs";

    poke(O + 0x10, 0x6000);  // right of the other side: the point lies to its right
    step();
    EXPECT_EQ(point[0], 0x5000u + 0x2000);

    // At 48 the arc is copied first and stepped in the same call, so the move already uses the
    // other side's count 9: 0x200 - 0x240 = -0x40, a fall.
    distance = 48;
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(count(START_DIRECTED), 0u);
    EXPECT_EQ(peek(S + 0x08), 0x200u);
    EXPECT_EQ(peek(S + 0x0C), 0x40u);
    EXPECT_EQ(peek_half(S + 0x12), 10u);               // copied, then stepped
    EXPECT_EQ(peek_half(S + 0x14), 0x8001u);           // 0x200 - 0x40 x 9 < 0: rising cleared
    EXPECT_EQ(word(S + 0x4C), -(0x200 - 0x40 * 9));

    poke_byte(T + 0x113, 1);  // the other side's byte blocks the joined motion
    arc(0x600, 0x100, 0x8002);
    step();
    EXPECT_EQ(peek(S + 0x08), 0x600u);
    // The block is tested before the distance is asked for, and the side keeps its own speed.
    EXPECT_EQ(count(DISTANCE), 0u);
}

} // namespace
