/*
 * Tests two groups of routines: the hit effect, which turns conditions and a frame byte into a
 * pattern and a size for the spawner, and the side motion, which moves a side record by a speed
 * over two counters. A start routine loads the counters at +0x12C and +0x12D and the speed at
 * +0x130; each step then adds to the displacement at +0x134 and returns nonzero while it still
 * moves. The counters live in the record, so the steps of a test build on each other.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t HIT_EFFECT = 0x800309EC, START = 0x80030BB4, START_HELD = 0x80030C88, STOP_MOTION = 0x80030D30,
                   STEP = 0x80030D58, CLASS_SPEED = 0x80030F5C, SET_ENABLE = 0x80030FC4, NOT_HELD = 0x80030FD0;
constexpr uint32_t CONDITION = 0x8002EDDC, SPAWNER = 0x80030034, FLAG_BIT_2 = 0x80019778, BIT_0_CLEAR = 0x8001D1B8,
                   CREATE = 0x80026DA8;
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270;
constexpr uint32_t GUARD_WORD = 0x8007BE98, SIZE_WORD = 0x8007BEA0, LIVE = 0x8007BDA0, MOTION_ENABLE = 0x8007BEA8,
                   FRAME_COUNT = 0x8007B9F4;
constexpr uint32_t ATTACKER = OBJECTS + OBJECT_SIZE * 30, FRAME = 0x80100000;

class HitEffectTest : public MatchTest {
protected:
    uint32_t holds = 0;  // bit n: condition n holds
    void SetUp() override
    {
        MatchTest::SetUp();
        // The second argument is taken as the condition number, so holds = 0x081 makes conditions
        // 0 and 7 true.
        stub(CONDITION, {[this](CPUState& c) { c.gpr[psx::V0] = (holds >> c.gpr[psx::A1]) & 1; }, {}, {}, false});
        stub(SPAWNER, {});
        poke(ATTACKER + 0x3C, FRAME);
        // Marks the struck object as side 1, which is why the cases put their guard byte into SR1.
        poke_byte(OBJ1 + 0x58, 1);
    }
};

TEST_F(HitEffectTest, ClassSizeGuardAndSpawn)
{
    // The class k is the top two bits of the frame's first byte, so 0xC0 gives 3. Size is 0 for k
    // below 2 and 1 from there on, unless condition 4 sets it to 2. Guard follows bit 0x2 of the
    // guard byte, so 0xFD gives 0.
    struct Case {
        uint32_t holds, first_byte, guard_byte, live, pattern, size, guard;
        bool spawns;
    } cases[] = {
        {0x081, 0x00, 0x00, 0, 0, 0, 0, true},            // 0 and 7: class 0
        {0x080, 0x40, 0x02, 65, 1, 0, 1, true},           // 7; k = 1; guarded; 65 live passes
        {0x100, 0x80, 0x00, 0, 2, 1, 0, true},            // 8; k = 2
        {0x008, 0xC0, 0xFD, 0, 3, 1, 0, true},            // 3; k = 3
        {0x000, 0x00, 0x00, 0, 0xFFFFFFFF, 0, 0, true},   // none: -1, spawner still called
        {0x010, 0x00, 0x00, 0, 0xFFFFFFFF, 2, 0, true},   // condition 4: size 2 whatever k is
        {0x001, 0xC0, 0x02, 66, 0, 1, 1, false},          // 66 live: words written, no spawner
    };
    for (const Case& c : cases) {
        calls.clear();
        holds = c.holds;
        poke(FRAME, c.first_byte);
        poke_byte(SR1 + 0x147, c.guard_byte);
        poke_byte(LIVE, c.live);
        // The seed 0x55 is no expected result, so a 0 read back proves that the word was written,
        // also in the case that spawns nothing.
        poke(GUARD_WORD, 0x55);
        poke(SIZE_WORD, 0x55);
        // Only the low half of the third argument counts and it is signed: 0xABCDFFFF is taken as
        // -1, and a version that kept 0xABCD would fail the check on the spawner's third argument.
        run(HIT_EFFECT, {ATTACKER, OBJ1, 0xABCDFFFF, 0x0012});
        EXPECT_EQ(peek(GUARD_WORD), c.guard) << std::hex << c.holds;
        EXPECT_EQ(peek(SIZE_WORD), c.size) << std::hex << c.holds;
        ASSERT_EQ(count(SPAWNER), c.spawns ? 1u : 0u) << std::hex << c.holds;
        if (c.spawns) {
            const Call s = calls_to(SPAWNER)[0];
            EXPECT_EQ(s.a[0], ATTACKER);
            EXPECT_EQ(s.a[1], OBJ1);
            EXPECT_EQ(s.a[2], 0xFFFFFF00u);  // -1 * 256
            EXPECT_EQ(s.a[3], 0x1200u);
            EXPECT_EQ(s.stack[0], c.pattern) << std::hex << c.holds;
        }
    }
}

class MotionTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        poke_byte(MOTION_ENABLE, 1);
        stub(FLAG_BIT_2, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) & 2) != 0; }, {}, {}, false});
        stub(BIT_0_CLEAR, {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A0] & 1) == 0; }, {}, {}, false});
        stub(CREATE, {});
    }
    uint32_t step(uint32_t side) { return run(STEP, {side}); }
};

TEST_F(MotionTest, StartFromClass)
{
    // Direction 0x8000 keeps the speed positive, while 0x2000 and 0xFFFF8000 negate it, so the
    // compare takes the whole word and not its low half. Classes 5 and -1 have no row: the speed
    // becomes 0 and the counters keep their old bytes.
    struct Case {
        uint32_t cls, direction, full, half, speed, class_speed;
    } cases[] = {
        {0, 0x8000, 4, 7, 0x300, 0x300},           {1, 0x8000, 5, 9, 0x400, 0x400},
        {2, 0x2000, 5, 10, 0xFFFFFB00, 0x500},     {3, 0xFFFF8000, 5, 16, 0xFFFFF900, 0x700},
        {5, 0x8000, 0xAA, 0xBB, 0, 0},             {0xFFFFFFFF, 0x8000, 0xAA, 0xBB, 0, 0},
    };
    for (const Case& c : cases) {
        // The seeds 0xAA and 0xBB show whether the start wrote the counters or left them.
        poke_byte(SR1 + 0x12C, 0xAA);
        poke_byte(SR1 + 0x12D, 0xBB);
        poke_byte(SR1 + 0x254, 0);
        EXPECT_EQ(run(START, {1, c.direction, c.cls}), 1u);
        EXPECT_EQ(peek_byte(SR1 + 0x12C), c.full) << c.cls;
        EXPECT_EQ(peek_byte(SR1 + 0x12D), c.half) << c.cls;
        EXPECT_EQ(peek(SR1 + 0x130), c.speed) << c.cls;
        EXPECT_EQ(peek_byte(SR1 + 0x254), 1u);
        EXPECT_EQ(run(CLASS_SPEED, {c.cls}), c.class_speed) << c.cls;
    }
}

TEST_F(MotionTest, ClassZeroMoves0x1680InElevenSteps)
{
    run(START, {0, 0x8000, 0});
    int steps_run = 0;
    while (step(0))
        ++steps_run;
    // Four full steps and seven half steps make 11, and 4 * 0x300 + 7 * 0x180 = 0x1680. The speed
    // is halved once, when the full counter runs out, and not again on each later step.
    EXPECT_EQ(steps_run, 11);
    EXPECT_EQ(peek(SR0 + 0x134), 0x1680u);
    EXPECT_EQ(step(0), 0u);
}

TEST_F(MotionTest, HeldStartAndHalving)
{
    poke(SE0 + 0x34, 0x1);
    // The last argument packs both counters: 0x103 puts 3 into the full counter and 1 into the
    // half counter. Bit 0x20000 is added to the flag word and bit 0x1 stays.
    EXPECT_EQ(run(START_HELD, {0, 0x8000, 0x600, 0x103}), 0x20001u);
    EXPECT_EQ(peek(SE0 + 0x34), 0x20001u);
    EXPECT_EQ(peek_byte(SR0 + 0x12C), 3u);
    EXPECT_EQ(peek_byte(SR0 + 0x12D), 1u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(step(0), 1u);
    EXPECT_EQ(peek(SR0 + 0x134), 3u * 0x600 + 0x300);
    EXPECT_EQ(step(0), 0u);

    // Halving rounds toward zero: -0x501 becomes -0x280 and -1 becomes 0, where a plain arithmetic
    // shift would give -0x281 and -1.
    struct Case {
        uint32_t speed, halved;
    } cases[] = {{0xFFFFFAFF, 0xFFFFFD80}, {0x501, 0x280}, {0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        // One full step left means that this very step uses it up and halves the speed.
        poke_byte(SR0 + 0x12C, 1);
        poke_byte(SR0 + 0x12D, 2);
        poke(SR0 + 0x130, c.speed);
        step(0);
        EXPECT_EQ(peek(SR0 + 0x130), c.halved) << std::hex << c.speed;
    }
}

TEST_F(MotionTest, PassOnAtAnEdge)
{
    run(START, {0, 0x2000, 1});
    // With this byte set the step hands speed and counters to the other record instead of moving
    // its own side. It still returns 1 and clears its own counters, so the motion is not run
    // twice.
    poke_byte(SR0 + 0x126, 1);
    poke(SR0 + 0x134, 0);
    EXPECT_EQ(step(0), 1u);
    EXPECT_EQ(peek_byte(SR0 + 0x12D), 0u);
    EXPECT_EQ(peek_byte(SR0 + 0x12C), 0u);
    EXPECT_EQ(peek(SR0 + 0x134), 0u);
    EXPECT_EQ(peek(SR1 + 0x130), 0x400u);  // negated
    EXPECT_EQ(peek_byte(SR1 + 0x12C), 5u);
    EXPECT_EQ(peek_byte(SR1 + 0x12D), 9u);
    // The held bit keeps the motion.
    run(START, {0, 0x2000, 1});
    poke(SE0 + 0x34, 0x20000);
    EXPECT_EQ(step(0), 1u);
    EXPECT_EQ(peek(SR0 + 0x134), 0xFFFFFC00u);
    // The argument points at +0x30 of the entry, and the held bit tested lies 4 bytes further on,
    // in the word at +0x34.
    EXPECT_EQ(run(NOT_HELD, {SE0 + 0x30}), 0u);
}

TEST_F(MotionTest, DustEverySixthFrameInTheFirstPhaseWithFlag2)
{
    poke_half(OBJ0 + 0x0A, 0x0001);
    poke(OBJ0 + 0x10, 0x1000);
    poke(OBJ0 + 0x14, 0x2000);
    poke(OBJ0 + 0x18, 0x13);
    // The first case meets all three conditions: 12 is a multiple of 6, flag 0x2 is set and the
    // full counter is not 0. Each other case breaks one of them.
    struct Case {
        uint32_t frame, flags;
        uint32_t full;
        size_t dust;
    } cases[] = {{12, 2, 3, 1}, {13, 2, 3, 0}, {12, 0, 3, 0}, {12, 2, 0, 0}};
    for (const Case& c : cases) {
        calls.clear();
        poke(FRAME_COUNT, c.frame);
        poke_half(SR0 + 0x30, c.flags);
        poke_byte(SR0 + 0x12C, c.full);
        poke_byte(SR0 + 0x12D, 3);
        step(0);
        ASSERT_EQ(count(CREATE), c.dust) << c.frame << " " << c.flags << " " << c.full;
        if (c.dust) {
            const Call d = calls_to(CREATE)[0];
            EXPECT_EQ(d.a[0], 0x45u);
            EXPECT_EQ(d.a[1], 0x45u);
            EXPECT_EQ(d.stack[1], 0u);  // owner side
            EXPECT_EQ(d.stack[2], 0u);  // bit 0 of +0x0A set: 0
            // The position is looked up in the caller's frame, through the sp recorded with the
            // call, where the three words of the object must have been copied.
            EXPECT_EQ(peek(d.sp + 0x20), 0x1000u);
            EXPECT_EQ(peek(d.sp + 0x24), 0x2000u);
            EXPECT_EQ(peek(d.sp + 0x28), 0x13u);
        }
    }
}

TEST_F(MotionTest, DisabledOrStoppedMotion)
{
    run(START, {0, 0x8000, 2});
    run(STOP_MOTION, {0});
    // Stopping clears the half counter alone. The full counter keeps its 5, yet the next step
    // returns 0, so a half counter of 0 ends the motion whatever the full counter holds.
    EXPECT_EQ(peek_byte(SR0 + 0x12D), 0u);
    EXPECT_EQ(peek_byte(SR0 + 0x12C), 5u);
    EXPECT_EQ(step(0), 0u);
    run(START, {0, 0x8000, 2});
    // The enable is stored as a byte, so 0x100 turns the motion off just as 0 would.
    run(SET_ENABLE, {0x100});
    EXPECT_EQ(peek_byte(MOTION_ENABLE), 0u);
    EXPECT_EQ(step(0), 0u);
    EXPECT_EQ(peek_byte(SR0 + 0x12D), 0u);
}

} // namespace
