/*
 * Checks the routine that slides a side along one axis, slowing it down frame by frame, together
 * with the small routines that clear, set and read the slide state. A test describes the starting
 * situation in a Slide, plant() writes it into side 1's record and object, and step() runs one
 * frame and returns the distance moved. The neighbours the routine calls are stubbed, with the
 * double arithmetic done by the host, so scaling and rounding can be traced from inputs to
 * results.
 */
#include "generated/game/records/records.h"

#include "routine_fixture.h"

#include <bit>
#include <cmath>
#include <vector>

namespace {

using namespace routine_test;
using namespace game_records;

constexpr uint32_t CLEAR = 0x8002BE48, STEP = 0x8002BE78, SET_STATE = 0x8002C560, GET_STATE = 0x8002C568;
constexpr uint32_t SIDE_IS_HELD = 0x80019750, SIDE_SHOWS_FLAG_2 = 0x80019778, SET_COLOUR = 0x80019824,
                   EFFECT_45 = 0x8003853C, EFFECT_46 = 0x80038590, HALF_20_IS_40 = 0x800452A0,
                   INT_TO_DOUBLE = 0x80058CFC, MULTIPLY = 0x800591CC, DOUBLE_TO_INT = 0x80058BFC;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4;

uint32_t side_record(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }
uint32_t side_object(uint32_t side) { return 0x80089030 + 0xFC * side; }

// The routines pass a double as two 32-bit registers, low word first: a0/a1 and a2/a3 going in,
// v0/v1 coming out.
double as_double(uint32_t low, uint32_t high) { return std::bit_cast<double>((uint64_t{high} << 32) | low); }
void put_double(CPUState& c, double d)
{
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    c.gpr[psx::V0] = static_cast<uint32_t>(bits);
    c.gpr[psx::V1] = static_cast<uint32_t>(bits >> 32);
}

struct Slide {
    int32_t state = 0, speed = 0, base = 0, decel = 0;
    uint16_t flags = 0, facing = 0x2000;
    uint8_t edge = 0;
    bool restart = false;
    uint16_t action = 0;
    // Frame 1 is not a multiple of 8, so a case creates no effect objects unless it picks another
    // frame.
    uint32_t frame = 1;
};

class SlideTest : public GameRoutineTest {
protected:
    // Both addresses belong to side 1, matching the argument step() passes.
    static constexpr uint32_t S = SIDE_RECORDS + SIDE_RECORD_SIZE, O = 0x80089030 + 0xFC;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub(SIDE_IS_HELD, {[](CPUState& c) {
                 const uint32_t f = peek_half(c.gpr[psx::A0] + 0x30);
                 // Held means bit 0 of the flags is set and bit 3 is clear, so 0x0001 is held and
                 // 0x0009 is not.
                 c.gpr[psx::V0] = (f & 1) && !(f & 8) ? 1 : 0;
             }, {}, {}, false});
        stub(SIDE_SHOWS_FLAG_2, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) >> 1) & 1; }, {}, {}, false});
        stub(HALF_20_IS_40, {[](CPUState& c) { c.gpr[psx::V0] = peek_half(c.gpr[psx::A0] + 0x20) == 0x40; }, {}, {}, false});
        stub(SET_COLOUR, {});
        stub(EFFECT_45, {});
        stub(EFFECT_46, {});
        stub(INT_TO_DOUBLE, {[](CPUState& c) { put_double(c, static_cast<int32_t>(c.gpr[psx::A0])); }, {}, {}, false});
        stub(MULTIPLY, {[](CPUState& c) {
                 put_double(c, as_double(c.gpr[psx::A0], c.gpr[psx::A1]) * as_double(c.gpr[psx::A2], c.gpr[psx::A3]));
             }, {}, {}, false});
        stub(DOUBLE_TO_INT, {[](CPUState& c) {
                 // Truncation is towards zero, as in a C cast from double to int: 1075.2 becomes
                 // 1075 and -1075.2 becomes -1075.
                 c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(as_double(c.gpr[psx::A0], c.gpr[psx::A1]))));
             }, {}, {}, false});
    }

    void plant(const Slide& s)
    {
        poke(S + 0xFC, s.state);
        poke(S + 0x100, s.speed);
        poke(S + 0x104, s.base);
        poke(S + 0x108, s.decel);
        poke_half(S + 0x30, s.flags);
        poke_byte(S + 0x126, s.edge);
        poke_half(S + 0x36, 5);
        // A restart is planted by making this byte equal to the 5 stored at +0x36; 6 leaves them
        // different.
        poke_byte(S + 0x2B9, s.restart ? 5 : 6);
        // The position starts at 1000 so that step() can report the move as a signed difference.
        poke(S + 0x48, 1000);
        poke_half(O + 0x08, s.facing);
        poke_half(O + 0x46, s.action);
        poke(FRAME_COUNTER, s.frame);
    }
    int32_t step()
    {
        calls.clear();
        ctx.gpr[psx::A0] = 1;
        EXPECT_EQ(call(STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return static_cast<int32_t>(peek(S + 0x48)) - 1000;
    }
    int32_t word(uint32_t offset) { return static_cast<int32_t>(peek(S + offset)); }
};

TEST_F(SlideTest, OneStepMovesAndDecelerates)
{
    struct Case {
        Slide in;
        int32_t state, speed, decel, move;
    };
    // State 3 slows by three times the deceleration: 10 - 3 * 2 = 4, while 6 - 6 = 0 ends the
    // slide. With flag bit 0 set the move is a quarter of the speed rounded down, so 7 gives 1 and
    // -7 gives -2. Of the facings tried, 0x2000 moves forward and the others backward.
    for (const Case& c : std::vector<Case>{
             {{.state = 0, .speed = 1, .decel = 1}, 0, 0, 0, 0},                  // ends without a move
             {{.state = 0, .speed = 8, .decel = 1, .flags = 0x0001}, 2, 8, 1, 2},  // held: a quarter
             {{.state = 0, .speed = 8, .decel = 1, .flags = 0x0009}, 0, 7, 1, 1},
             {{.state = 2, .speed = 8, .decel = 1}, 2, 7, 1, 7},
             {{.state = 0, .speed = 8, .decel = 1, .facing = 0x8000}, 0, 7, 1, -7},
             {{.state = 0, .speed = 8, .decel = 1, .facing = 0x1234}, 0, 7, 1, -7},
             {{.state = 3, .speed = 10, .decel = 2}, 3, 4, 2, 4},
             {{.state = 3, .speed = 6, .decel = 2}, 0, 0, 0, 0},
             {{.state = 1, .speed = -7, .decel = 1, .flags = 0x0001}, 1, -7, 1, -2},  // no deceleration
             {{.state = 1, .speed = 2, .decel = 1, .edge = 1}, 3, -1, 1, -1},         // brake goes negative
             {{.state = 0, .speed = -1, .decel = 0}, 0, 0, 0, 0},
             {{.state = 1, .speed = 9, .decel = 1, .action = 0x294}, 0, 0, 0, 0},      // cancelled
             {{.state = 1, .speed = 0, .base = 3, .decel = 1, .restart = true}, 1, 4, 1, 4},
             {{.state = 1, .speed = 0, .base = -3, .decel = 1, .restart = true}, 1, -5, 1, -5},
         }) {
        plant(c.in);
        const int32_t move = step();
        EXPECT_EQ(word(0xFC), c.state) << c.in.state << " " << c.in.speed;
        EXPECT_EQ(word(0x100), c.speed) << c.in.state << " " << c.in.speed;
        EXPECT_EQ(word(0x108), c.decel) << c.in.state << " " << c.in.speed;
        EXPECT_EQ(move, c.move) << c.in.state << " " << c.in.speed;
    }
}

TEST_F(SlideTest, ABrakeThatOvershootsEndsTheSlideAtTheNextStep)
{
    // The brake turns state 1 into state 3 and takes the speed from 2 to 2 - 3 = -1, which still
    // moves the side once. The next step finds no positive speed left, clears the slide and does
    // not move.
    plant({.state = 1, .speed = 2, .decel = 1, .edge = 1});
    EXPECT_EQ(step(), -1);
    // step() measures from 1000, so the position has to be put back before the second call.
    poke(S + 0x48, 1000);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(word(0xFC), 0);
    EXPECT_EQ(word(0x100), 0);
}

TEST_F(SlideTest, EffectObjectsEveryEighthFrameWhileFlagTwoIsSet)
{
    poke_words(O + 0x10, {0x1100, 0x2200, 0x3300});
    // A negative halfword shows the sign extension: 0xFFFE must reach EFFECT_45 as 0xFFFFFFFE.
    poke_half(O + 0x0A, 0xFFFE);
    struct Case {
        Slide in;
        size_t effects_45, effects_46;
    };
    // An effect needs flag bit 1 and a frame divisible by 8, so 16 qualifies and 17 does not.
    // State 0 creates EFFECT_45 and state 1 EFFECT_46, and a slide that ends in this step creates
    // neither.
    for (const Case& c : std::vector<Case>{
             {{.state = 0, .speed = 8, .decel = 1, .flags = 2, .frame = 16}, 1, 0},
             {{.state = 0, .speed = 8, .decel = 1, .flags = 2, .frame = 17}, 0, 0},
             {{.state = 0, .speed = 8, .decel = 1, .flags = 0, .frame = 8}, 0, 0},
             {{.state = 0, .speed = 1, .decel = 1, .flags = 2, .frame = 8}, 0, 0},  // the slide ends first
             {{.state = 1, .speed = 8, .decel = 1, .flags = 2, .frame = 8}, 0, 1},
         }) {
        plant(c.in);
        step();
        EXPECT_EQ(count(EFFECT_45), c.effects_45) << c.in.frame;
        EXPECT_EQ(count(EFFECT_46), c.effects_46) << c.in.frame;
        for (const auto& call : calls)
            if (call.address == EFFECT_45 || call.address == EFFECT_46) {
                EXPECT_EQ(call.a[0], call.address == EFFECT_45 ? 0xFFFFFFFEu : 0u);
                EXPECT_EQ((std::vector<uint32_t>{call.a[1], call.a[2], call.a[3]}),
                          (std::vector<uint32_t>{0x1100, 0x2200, 0x3300}));
            }
    }
}

TEST_F(SlideTest, TheRestartScalesThroughTheDoublesAndWhitensTheSide)
{
    for (const uint16_t half_20 : {0x40, 0x41}) {
        poke_half(S + 0x20, half_20);
        // The 7 is a marker: the restart replaces it with 3 when the halfword at +0x20 is 0x40,
        // and leaves it for 0x41. plant() writes neither field.
        poke(O + 0x6C, 7);
        plant({.state = 1, .speed = 0, .base = 3, .decel = 1, .restart = true});
        step();
        ASSERT_EQ(count(MULTIPLY), 1u);
        // The two words together are the double 358.4, that is 1.4 * 256, so the product is a
        // speed scaled by 256.
        EXPECT_EQ(calls_to(MULTIPLY)[0].a[2], 0x66666666u);
        EXPECT_EQ(calls_to(MULTIPLY)[0].a[3], 0x40766666u);
        EXPECT_EQ(calls_to(INT_TO_DOUBLE)[0].a[0], 3u);
        ASSERT_EQ(count(SET_COLOUR), 1u);
        const auto colour = calls_to(SET_COLOUR)[0];
        EXPECT_EQ((std::vector<uint32_t>{colour.a[0], colour.a[1], colour.a[2], colour.a[3], colour.stack[0], colour.stack[1]}),
                  (std::vector<uint32_t>{S, 255, 255, 255, 16, 100}));
        EXPECT_EQ(peek(O + 0x6C), half_20 == 0x40 ? 3u : 7u);
    }
}

TEST_F(SlideTest, ClearSetAndReadTheState)
{
    // The clear zeroes state, speed and deceleration but keeps the base, the third word. It takes
    // a side number, whereas the set routine takes the record's address.
    poke_words(side_record(1) + 0xFC, {1, 2, 3, 4});
    ctx.gpr[psx::A0] = 1;
    ASSERT_EQ(call(CLEAR), Outcome::RETURNED);
    EXPECT_EQ((std::vector<uint32_t>{peek(S + 0xFC), peek(S + 0x100), peek(S + 0x104), peek(S + 0x108)}),
              (std::vector<uint32_t>{0, 0, 3, 0}));
    ctx.gpr[psx::A0] = S;
    ctx.gpr[psx::A1] = 3;
    ASSERT_EQ(call(SET_STATE), Outcome::RETURNED);
    // Zeroing v0 makes sure the 3 comes from the read. a0 is not reloaded, so it must still hold
    // the record address after the set call.
    ctx.gpr[psx::V0] = 0;
    ASSERT_EQ(call(GET_STATE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 3u);
    EXPECT_EQ(side_object(1), O);
}

} // namespace
