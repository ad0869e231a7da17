/*
 * Drives the guest's reaction step for side 1 and checks which reaction code it picks, what it
 * writes to both sides' records and which routines it calls. SetUp replaces most callees with
 * stubs that answer from guest flags or fixture members, or only log the call, and lays down a
 * baseline contact. A test then changes the contact, flags or conditions, calls step() and reads
 * the code, the records and the call log. The life loss calculation runs for real, but the routine
 * that would apply it is only logged, so life stays where a test put it.
 */
#include "reaction_rig.h"

#include <set>

namespace {

using namespace reaction_rig;

// The TIMER_LEFT stub returns this word, so a test runs the clock out by poking zero here.
constexpr uint32_t TIMER_WORD = 0x8007BF9C;
// The step copies the hit attribute into its own stack frame: 0x68 bytes below STACK, at offset
// 0x28. The CONDITION stub checks for exactly this address, so the constant has to follow any
// change of the frame layout.
constexpr uint32_t ATTR_COPY = RoutineTest::STACK - 0x68 + 0x28;
// Fake records in otherwise unrelated RAM. FRAME_RECORD hangs off side 1's object; STRIKER hangs
// off side 1's entry and leads on to STRIKER_FRAME.
constexpr uint32_t FRAME_RECORD = 0x800B0000, STRIKER = 0x800B0100, STRIKER_FRAME = 0x800B0200;

class ReactionStepTest : public ReactionTest {
protected:
    // The step always runs for side s; t is the opponent. E, R and O are the entry, record and
    // object of side 1, and OR is the record of side 0, so these lines have to change together.
    uint32_t s = 1, t = 0;
    uint32_t E = entry_of(1), R = record_of(1), OR = record_of(0), O = object_of(1);
    std::set<uint32_t> conds;            // conditions the hit attribute word meets
    bool frame_cond_4 = false;           // condition 4 on the side object's frame record
    std::vector<uint32_t> side_cond_3c;  // results of the 0x3C side condition, in order
    // The stubs read these members when they are called, so a test can set them after SetUp and
    // between two steps.
    uint32_t height = 0, class_22 = 0, recent = 0, frame_bit = 0;

    static uint32_t flags_of(uint32_t record) { return peek_half(record + 0x30); }
    // The test is applied at call time to whichever record arrives in a0. The two sides can
    // therefore carry different flags, and a flag changed earlier in the same step is seen.
    void flag_stub(uint32_t address, std::function<bool(uint32_t)> test)
    {
        stub(address, {[test](CPUState& c) { c.gpr[psx::V0] = test(flags_of(c.gpr[psx::A0])) ? 1 : 0; }, {}, {}, false});
    }
    // Logs the call and nothing more, so no memory effect of the real routine may be expected
    // afterwards.
    void log_stub(uint32_t address) { stub(address, {{}, {0}, {}, false}); }

    void SetUp() override
    {
        ReactionTest::SetUp();
        // These predicates split flags into states: 0x1 without 0x8, 0x2 without 0x4, 0x2 with
        // 0x4, and 0x8. Flags 0x3 satisfy the first two at once, which lets a test check which one
        // wins.
        flag_stub(FLAG_1_NOT_8, [](uint32_t f) { return (f & 1) && !(f & 8); });
        flag_stub(FLAG_2_SET, [](uint32_t f) { return (f & 2) != 0; });
        flag_stub(STATE_1_TEST, [](uint32_t f) { return (f & 2) && !(f & 4); });
        flag_stub(STATE_2_TEST, [](uint32_t f) { return (f & 2) && (f & 4); });
        flag_stub(FLAG_8_SET, [](uint32_t f) { return (f & 8) != 0; });
        flag_stub(FLAG_10_SET, [](uint32_t f) { return (f & 0x10) != 0; });
        flag_stub(FLAG_100_SET, [](uint32_t f) { return (f & 0x100) != 0; });
        // Mark and unmark really change flag 0x40, because tests read the result back from the
        // record.
        stub(MARK_RECORD, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, flags_of(c.gpr[psx::A0]) | 0x40); }, {}, {}, false});
        stub(UNMARK_RECORD, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, flags_of(c.gpr[psx::A0]) & ~0x40u); }, {}, {}, false});
        // Life is the signed first half of the record, so zero and negative values both count as
        // down.
        stub(SIDE_DOWN, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<int16_t>(peek_half(c.gpr[psx::A0])) <= 0 ? 1 : 0; }, {}, {}, false});
        // The class is the top two bits of the attribute's low byte: 0x40 gives 1, 0x80 gives 2
        // and 0xC0 gives 3.
        stub(HIT_CLASS, {[](CPUState& c) { c.gpr[psx::V0] = (peek_byte(c.gpr[psx::A0]) >> 6) & 3; }, {}, {}, false});
        stub(CONDITION, {[this](CPUState& c) {
                             const uint32_t a0 = c.gpr[psx::A0], n = c.gpr[psx::A1];
                             // Two callers share this routine and are told apart by pointer. The
                             // frame record answers only condition 4; anything else has to be the
                             // stack copy and is answered from conds.
                             if (a0 == FRAME_RECORD)
                                 c.gpr[psx::V0] = (n == 4 && frame_cond_4) ? 1 : 0;
                             else {
                                 EXPECT_EQ(a0, ATTR_COPY);
                                 c.gpr[psx::V0] = conds.count(n) ? 1 : 0;
                             }
                         },
                         {}, {}, false});
        stub(SIDE_CONDITION, {[this](CPUState& c) {
                                  // Each call uses up one scripted answer, and an empty script
                                  // answers 0. The order of the step's questions therefore
                                  // matters.
                                  c.gpr[psx::V0] = side_cond_3c.empty() ? 0 : side_cond_3c.front();
                                  if (!side_cond_3c.empty())
                                      side_cond_3c.erase(side_cond_3c.begin());
                              },
                              {}, {}, false});
        stub(HEIGHT_TEST, {[this](CPUState& c) { c.gpr[psx::V0] = height; }, {}, {}, false});
        stub(CLASS_OF_22, {[this](CPUState& c) { c.gpr[psx::V0] = class_22; }, {}, {}, false});
        stub(RECENT_INPUT, {[this](CPUState& c) { c.gpr[psx::V0] = recent; }, {}, {}, false});
        stub(FRAME_BIT_2000, {[this](CPUState& c) {
                                  EXPECT_EQ(c.gpr[psx::A0], FRAME_RECORD);
                                  c.gpr[psx::V0] = frame_bit;
                              },
                              {}, {}, false});
        stub(TIMER_LEFT, {[](CPUState& c) { c.gpr[psx::V0] = peek(TIMER_WORD); }, {}, {}, false});
        // Ten times the argument keeps points distinguishable from the life loss they come from:
        // 150 becomes 1500.
        stub(POINTS, {[](CPUState& c) { c.gpr[psx::V0] = 10 * c.gpr[psx::A0]; }, {}, {}, false});
        for (uint32_t address : {DOWN_RESET, TIMER_RUN, POPUP_DRAW, POPUP_TEXT, TINT, CLEAR_MOTION_WORDS, MOTION_END,
                                 MASK_STATE, REACTION_MOTION, SET_COUNTDOWN, SET_RECORD_COUNTDOWN, ACCUMULATOR, BURST,
                                 PARTICLES, SMALL_EFFECT, SPARKS_RED_FIXED, SPARKS_BLUE_FIXED, SPARKS_RED_RANDOM,
                                 SPARKS_BLUE_RANDOM, RING_APPEND, GAUGE_ADD, FREEZE_START, FREE_OBJECT, LIFE_STEP})
            log_stub(address);
        // The life loss runs natively: no 0.9 steps (flag 0x8 clear, life 100), type table 32.
        poke(GAME_STATE_POINTER, 0x800C0000);
        // Row 3 belongs to type 3, which both objects get below. With 32 in all sixteen columns
        // the type adds no scaling, so 100 × 384 >> 8 stays 150.
        for (uint32_t column = 0; column < 16; ++column)
            poke_byte(TYPE_TABLE + 16 * 3 + column, 32);
        for (uint32_t side : {0u, 1u}) {
            poke(entry_of(side) + 0x2C, object_of(side));
            poke_byte(object_of(side) + 0x58, side);
            poke_half(object_of(side) + 0x5C, 3);
            poke_half(record_of(side), 100);
        }
        poke(O + 0x10, 0x5000);
        poke(O + 0x14, 0x6000);
        poke(O + 0x3C, FRAME_RECORD);
        poke_half(O + 8, 0x2000);
        // The step reaches the striker's frame through two pointers, entry +0x58 and then object
        // +0x3C.
        poke(E + 0x58, STRIKER);
        poke(STRIKER + 0x3C, STRIKER_FRAME);
        poke_half(E + 0x3C, 0xFFF0);  // contact x -16
        poke_half(E + 0x3E, 40);
        poke(TIMER_WORD, 60);
        contact(0x01, 0x80, 10);  // a guarded-free hit of class 2 (attribute 0x80)
    }
    // The low flag bits choose the road: without 0x1 there is no contact, 0x3 is the attacking
    // side's gain, 0x5 is an unguarded hit, and 0x1 alone goes on to the guard and state checks.
    void contact(uint32_t flags, uint32_t attribute, int16_t strength)
    {
        poke_byte(E + 0x30, flags);
        poke(E + 0x34, attribute);
        poke_half(E + 0x38, static_cast<uint16_t>(strength));
    }
    uint32_t step()
    {
        // The log covers one step only, but guest RAM carries over, so a loop has to put back
        // whatever the previous case changed.
        calls.clear();
        return run(REACTION_STEP, {E});
    }
    uint32_t code() const { return peek_half(E + 0x3A); }
    std::vector<uint32_t> a0s(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }
    bool called_before(uint32_t first, uint32_t second) const
    {
        size_t i = 0, j = 0;
        for (size_t k = 0; k < calls.size(); ++k) {
            if (calls[k].address == first && !i)
                i = k + 1;
            if (calls[k].address == second && !j)
                j = k + 1;
        }
        return i && j && i < j;
    }
};

TEST_F(ReactionStepTest, RoundLossRequestRunsTheSequenceFirst)
{
    // The second byte of the pair is side 1's request. The step has to clear it, or the sequence
    // would start again on the next step.
    poke_byte(PAIR_4 + 1, 1);
    poke_half(E + 0x4A, 0x2);  // the side switch on: still the sequence
    // There is no contact at all here, so the request alone has to lead to the round loss.
    contact(0, 0, 0);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(peek_byte(PAIR_4 + 1), 0u);
    EXPECT_EQ(count(POPUP_DRAW), 0u);
    EXPECT_EQ(a0s(DOWN_RESET), (std::vector<uint32_t>{R}));
    EXPECT_EQ(peek(SLOW_FRAMES), 30u);
    EXPECT_EQ(peek(SLOW_EXTRA), 3u);
    EXPECT_EQ(code(), 0x12u);
    EXPECT_EQ(peek(R + 0x7C), 0x233u);
    EXPECT_EQ(peek(R + 0x80), 0x600u);
    EXPECT_EQ(peek(R + 0x84), 0x5Cu);
    EXPECT_EQ(peek_byte(R + 0x28D), 2u);
    EXPECT_EQ(a0s(TIMER_RUN), (std::vector<uint32_t>{0}));
    EXPECT_EQ(peek_byte(match_byte(ROUND_WINNER)), t);
}

TEST_F(ReactionStepTest, EarlyExits)
{
    // Side switch on: 0xFE and flag 0x40, no stamp.
    poke_half(E + 0x4A, 0x2);
    // Counter and stamp differ, so a stamp still at 5 proves that both exits come before the
    // stamping.
    poke(FRAME_COUNTER, 77);
    poke(FRAME_STAMP, 5);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(code(), 0xFEu);
    EXPECT_EQ(flags_of(R) & 0x40, 0x40u);
    EXPECT_EQ(peek(FRAME_STAMP), 5u);
    EXPECT_EQ(a0s(POPUP_DRAW), (std::vector<uint32_t>{s}));
    EXPECT_EQ(calls_to(POPUP_DRAW)[0].a[1], 0x5000u);
    EXPECT_EQ(calls_to(POPUP_DRAW)[0].a[2], 0x6000u);

    // No contact bit: 0xFF, v0 = 0, nothing else.
    poke_half(E + 0x4A, 0);
    // Bits 0x2 and 0x4 are set without 0x1, and neither may have an effect.
    contact(0x06, 0x80, 10);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(code(), 0xFFu);
    EXPECT_EQ(count(SET_COUNTDOWN) + count(REACTION_MOTION) + count(GAUGE_ADD), 0u);
    EXPECT_EQ(peek(FRAME_STAMP), 5u);
}

TEST_F(ReactionStepTest, AttackingSideGainsGauge)
{
    // Flag 0x40 is cleared only if frame condition 4 fails and neither object has variant 0x1A9.
    // Each later row breaks one of these three, yet the gauge is still added.
    struct Case {
        bool frame_cond;
        uint32_t variant0, variant1;
        bool unmarked;
    } cases[] = {{false, 0, 0, true}, {true, 0, 0, false}, {false, 0x1A9, 0, false}, {false, 0, 0x1A9, false}};
    for (const Case& c : cases) {
        frame_cond_4 = c.frame_cond;
        poke_half(object_of(0) + 0x46, c.variant0);
        poke_half(object_of(1) + 0x46, c.variant1);
        poke_half(R + 0x30, 0x40);
        // This byte is the gauge amount and has to arrive in a1 of GAUGE_ADD.
        poke_byte(R + 0x27E, 3);
        poke(FRAME_COUNTER, 9);
        contact(3, 0x80, 10);
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(peek(FRAME_STAMP), 9u);
        EXPECT_EQ(code(), 0xFFu);
        EXPECT_EQ(flags_of(R), c.unmarked ? 0u : 0x40u);
        ASSERT_EQ(count(GAUGE_ADD), 1u);
        EXPECT_EQ(calls_to(GAUGE_ADD)[0].a[0], R);
        EXPECT_EQ(calls_to(GAUGE_ADD)[0].a[1], 3u);
        EXPECT_EQ(count(SET_COUNTDOWN), 0u);
    }
}

TEST_F(ReactionStepTest, UnguardedHitIntake)
{
    // Attacker flag: +0x104's low 24 bits sign-extended (-1) below +0x100 (0).
    poke(OR + 0x104, 0x12FFFFFF);
    poke(OR + 0x100, 0);
    poke(OR + 0x24, 1000);
    // One below the wrap: the hit stores 0, and the ring has to receive that new 0 and not 256.
    poke_byte(R + 0x146, 255);
    const uint32_t freed = 0x800B0400, kept = 0x800B0500;
    // Only the first object's mode has a bit that leads to freeing; the second stays to show that
    // the slots are filtered.
    poke(freed, 0x20);
    poke(kept, 0x10);
    poke(E + 0x5C + 4 * 3, freed);
    poke(E + 0x5C + 4 * 7, kept);
    contact(0x05, 0x80, 100);
    EXPECT_EQ(step(), 1u);
    // Particles toward the contact point, from the other side.
    ASSERT_EQ(count(PARTICLES), 1u);
    EXPECT_EQ(calls_to(PARTICLES)[0].a[0], t);
    // The signed contact position is scaled by 256: x -16 becomes -4096 and y 40 becomes 10240.
    EXPECT_EQ(calls_to(PARTICLES)[0].a[1], static_cast<uint32_t>(-16 * 256));
    EXPECT_EQ(calls_to(PARTICLES)[0].a[2], 40u * 256);
    // The attacker's red tint and text.
    ASSERT_EQ(count(TINT), 1u);
    EXPECT_EQ(calls_to(TINT)[0].a[0], 4u);
    EXPECT_EQ(calls_to(TINT)[0].a[2], 0xFFu);
    EXPECT_EQ(a0s(POPUP_TEXT), (std::vector<uint32_t>{0x8007BA9C}));
    // Life loss 100 × 384 >> 8 = 150 (attacker switch), points to the other side.
    EXPECT_EQ(peek_half(R), static_cast<uint32_t>(100));  // the gauge step is stubbed
    EXPECT_EQ(calls_to(LIFE_STEP)[0].a[1], static_cast<uint32_t>(-150));
    // The points follow the scaled loss, not the raw strength: 10 × 150 = 1500 on top of the 1000
    // already there.
    EXPECT_EQ(peek(OR + 0x24), 1000u + 1500u);
    // The hit counter wraps; the ring gets the new count for the other side.
    EXPECT_EQ(peek_byte(R + 0x146), 0u);
    EXPECT_EQ(calls_to(RING_APPEND)[0].a[0], 0u);
    EXPECT_EQ(calls_to(RING_APPEND)[0].a[1], t);
    EXPECT_EQ(a0s(FREE_OBJECT), (std::vector<uint32_t>{freed}));
    // The step itself leaves the freed object's pointer in its slot.
    EXPECT_EQ(peek(E + 0x5C + 4 * 3), freed);
    EXPECT_EQ(a0s(ACCUMULATOR), (std::vector<uint32_t>{s}));
    EXPECT_EQ(peek_byte(R + 0x2BF), 1u);
    // Then the countdown and motion from the class (2).
    EXPECT_EQ(a0s(SET_COUNTDOWN), (std::vector<uint32_t>{2}));
    EXPECT_EQ(calls_to(REACTION_MOTION)[0].a[1], 0x2000u);
    EXPECT_EQ(calls_to(REACTION_MOTION)[0].a[2], 2u);
}

TEST_F(ReactionStepTest, TimerAtZeroLosesNoLife)
{
    poke(TIMER_WORD, 0);
    contact(0x05, 0x80, 100);
    step();
    // Only the life step is skipped. The points call is still made, with 0, and the hit still
    // counts and enters the ring.
    EXPECT_EQ(count(LIFE_STEP), 0u);
    EXPECT_EQ(calls_to(POINTS)[0].a[0], 0u);
    EXPECT_EQ(peek_byte(R + 0x146), 1u);
    EXPECT_EQ(count(RING_APPEND), 1u);
}

TEST_F(ReactionStepTest, StrengthExitAndLimitFlag)
{
    // Facing 0x2000: movement 0x300 past both limits; strength 20 above 10.
    poke(R + 0x48, 0x300);
    poke(R + 0x29C, 0x100);
    poke(R + 0x2A0, 0x200);
    // Strength has to exceed this byte as well; movement past the limits is not enough for the
    // exit.
    poke_byte(R + 0x28C, 10);
    contact(0x05, 0xC0, 20);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(code(), 0x14u);
    // The class countdown (3 for attribute 0xC0) is set first and then replaced by 0x14 on the
    // exit, so both calls appear in this order.
    EXPECT_EQ(a0s(SET_COUNTDOWN), (std::vector<uint32_t>{3, 0x14}));
    EXPECT_EQ(a0s(BURST), (std::vector<uint32_t>{static_cast<uint32_t>(-16 * 256)}));
    EXPECT_EQ(peek_byte(R + 0x2BF), 1u);
    EXPECT_EQ(a0s(POPUP_TEXT), (std::vector<uint32_t>{0x8007BA94, 0x8007BAA4}));
    EXPECT_EQ(count(ACCUMULATOR), 0u);
    // The exit comes before the state and life checks, so neither routine may have been called.
    EXPECT_EQ(count(STATE_1_TEST) + count(SIDE_DOWN), 0u);
    // Limit flag and blue tint; life loss 20 × 336 >> 8 = 26.
    EXPECT_EQ(calls_to(TINT)[0].a[2], 0u);
    EXPECT_EQ(calls_to(TINT)[0].stack[0], 0xFFu);
    EXPECT_EQ(calls_to(LIFE_STEP)[0].a[1], static_cast<uint32_t>(-26));

    // The frame attribute bit 0x2000 alone sets the limit flag (its text and the 21/16 loss).
    poke(R + 0x48, 0);
    // With no movement the strength exit does not happen, so its second text disappears while the
    // loss stays 20 × 336 >> 8 = 26.
    frame_bit = 1;
    step();
    EXPECT_EQ(a0s(POPUP_TEXT), (std::vector<uint32_t>{0x8007BA94}));
    EXPECT_EQ(calls_to(LIFE_STEP)[0].a[1], static_cast<uint32_t>(-26));
    frame_bit = 0;

    // Facing 0x8000 mirrors the test; any other facing leaves the strength flag clear.
    for (const auto& [facing, motion, exits] : {std::tuple{0x8000u, 0xFFFFFD00u, true}, {0x8000u, 0x300u, false},
                                                {0x4000u, 0x300u, false}}) {
        poke_half(O + 8, facing);
        poke(R + 0x48, motion);
        step();
        // The limits stay positive for both facings: at 0x8000 the movement -0x300 passes them,
        // while +0x300 goes the wrong way.
        EXPECT_EQ(code() == 0x14, exits) << std::hex << facing << " " << motion;
    }
}

TEST_F(ReactionStepTest, ClassResetAffectsMotionNotCountdown)
{
    // Own flag 0x2 against the opponent's 0x1 without 0x8 resets the class to 0. This happens
    // after the countdowns were set, so they still get 2 while the motion and the code use 0.
    poke_half(R + 0x30, 0x2);   // own flag 0x2 (and state 1)
    poke_half(OR + 0x30, 0x1);  // other: 0x1 without 0x8
    conds = {9};
    height = 1;
    contact(0x01, 0x80, 5);
    step();
    EXPECT_EQ(a0s(SET_COUNTDOWN), (std::vector<uint32_t>{2}));
    EXPECT_EQ(calls_to(SET_RECORD_COUNTDOWN)[0].a[1], 2u);
    EXPECT_EQ(calls_to(REACTION_MOTION)[0].a[2], 0u);
    EXPECT_EQ(code(), 0u);  // class table (0, 1, 2, 2) at the reset class
}

TEST_F(ReactionStepTest, GaugeDrainWhileGuarding)
{
    // The drain m is the strength capped at 25. If the gauge stays above zero after taking m, only
    // half is removed: 64 - 12 = 52 for strength 30, and 10 - 4 = 6 for strength 8.
    struct Case {
        int16_t gauge, strength;
        std::vector<uint32_t> side_3c;
        int16_t gauge_after;
        size_t losses, effects;
    } cases[] = {
        {0x40, 30, {1, 1}, 52, 0, 1},  // m capped at 25, half of it drained
        {10, 8, {1, 1}, 6, 0, 1},
        {8, 8, {1, 1}, 0, 1, 0},       // gauge - m <= 0: emptied, life loss
        {8, 8, {0}, 8, 1, 0},          // first 0x3C false: life loss only
        {20, 8, {1, 0}, 20, 0, 0},     // second 0x3C false: nothing
    };
    for (const Case& c : cases) {
        conds = {4};
        side_cond_3c = c.side_3c;
        poke_byte(R + 0x147, 0x2);
        poke_half(R + 0x20, static_cast<uint16_t>(c.gauge));
        contact(0x01, 0x00, c.strength);
        step();
        EXPECT_EQ(static_cast<int16_t>(peek_half(R + 0x20)), c.gauge_after) << c.gauge << " " << c.strength;
        EXPECT_EQ(count(LIFE_STEP), c.losses) << c.gauge;
        EXPECT_EQ(count(SMALL_EFFECT), c.effects) << c.gauge;
        // A false first answer ends the questions, so the second call is made only after a true
        // one.
        EXPECT_EQ(count(SIDE_CONDITION), c.side_3c.size() == 1 ? 1u : 2u);
        if (c.effects) {
            // The effect sits at the object's x and 0x2000 above its y: 0x6000 - 0x2000 = 0x4000.
            EXPECT_EQ(calls_to(SMALL_EFFECT)[0].a[0], 0x5000u);
            EXPECT_EQ(calls_to(SMALL_EFFECT)[0].a[1], 0x4000u);
        }
        if (c.losses) {  // the guarded quarter (third switch 1, guard bit 0x2): 8 / 4
            EXPECT_EQ(calls_to(LIFE_STEP)[0].a[1], static_cast<uint32_t>(-c.strength / 4));
        }
    }
}

TEST_F(ReactionStepTest, ReactionCodeByStateAndConditions)
{
    // The class picks an entry in a table chosen by state and, in state 1, by height: class 1
    // gives code 1 when high, class 3 gives 5 when low. Condition 0xF adds 0x8000 and spark byte
    // 2, condition 0x10 adds 0x4000 and spark byte 1. A spark of 0xEE in a row means that the byte
    // is not written.
    struct Case {
        const char* what;
        uint32_t flags;
        std::set<uint32_t> conds;
        uint32_t height, class_22, attribute, code, spark;
        uint32_t spawner;
    } cases[] = {
        {"state 1, cond 9, high, class 1", 0x2, {9}, 1, 0, 0x40, 1, 0, 0},
        {"state 1, cond 9, low, class 3", 0x2, {9}, 0, 0, 0xC0, 5, 0, 0},
        {"state 2, cond 9, class 2", 0x6, {9}, 1, 0, 0x80, 8, 0, 0},
        {"state 3, cond 9, high", 0x1, {9}, 1, 0, 0x40, 0xA, 0, 0},
        {"state 1 wins over state 3", 0x3, {9}, 0, 0, 0x00, 3, 0, 0},
        {"state 1, cond 9, sparks red", 0x2, {9, 0xF}, 1, 0, 0x00, 0x8000, 2, SPARKS_RED_RANDOM},
        {"state 1, cond 5, sparks blue fixed", 0x2, {5, 0x10}, 0, 0, 0x00, 0x4015, 1, SPARKS_BLUE_FIXED},
        {"state 1, cond 0xA and 4", 0x2, {0xA, 4}, 0, 0, 0x00, 0x13, 0, 0},
        {"state 1, cond 6", 0x2, {6}, 0, 0, 0x00, 0x17, 0xEE, 0},
        {"state 1, class byte 1", 0x2, {9}, 0, 1, 0x00, 0x16, 0xEE, 0},
        {"state 3 skips cond 0xB", 0x1, {0xB}, 0, 0, 0x00, 0xFF, 0xEE, 0},
        {"state 4, cond 9 and 5: sparks R", 0x8, {9, 5, 0xF}, 0, 0, 0x00, 0x8012, 2, SPARKS_RED_RANDOM},
        {"state 4, cond 9 alone: class table", 0x8, {9}, 0, 0, 0x80, 0x11, 0xEE, 0},
        {"state 4, cond 5 alone: sparks F", 0x8, {5, 0xF}, 0, 0, 0x00, 0x8015, 2, SPARKS_RED_FIXED},
        {"state 4, cond 0xA: sparks R", 0x8, {0xA}, 0, 0, 0x00, 0x12, 0, 0},
        {"no state", 0x0, {9, 5}, 0, 0, 0x00, 0xFF, 0xEE, 0},
    };
    for (const Case& c : cases) {
        poke_half(R + 0x30, c.flags);
        // The opponent's flags are cleared so that the class reset cannot interfere with the table
        // lookup.
        poke_half(OR + 0x30, 0);
        conds = c.conds;
        height = c.height;
        class_22 = c.class_22;
        // A marker that is none of the real spark values 0, 1 and 2, so an untouched byte can be
        // told from a written 0.
        poke_byte(R + 0x255, 0xEE);
        poke_byte(R + 0x22, 0);
        contact(0x01, c.attribute, 5);
        step();
        EXPECT_EQ(code(), c.code) << c.what;
        EXPECT_EQ(peek_byte(R + 0x255), c.spark) << c.what;
        if (c.spawner) {
            EXPECT_EQ(a0s(c.spawner), (std::vector<uint32_t>{s})) << c.what;
        }
        // A class byte of 1 takes precedence over condition 9: the code is 0x16, and this road
        // also writes 4 at +0x22.
        if (c.class_22 == 1) {
            EXPECT_EQ(peek_byte(R + 0x22), 4u);
        }
    }
    // Condition 0xB in state 1: code 0x14 with the burst.
    poke_half(R + 0x30, 0x2);
    // Condition 0xB acts in state 1, whereas the table above shows state 3 ignoring it.
    conds = {0xB};
    class_22 = 0;
    step();
    EXPECT_EQ(code(), 0x14u);
    EXPECT_EQ(count(BURST), 1u);
    EXPECT_EQ(peek_byte(R + 0x2BF), 1u);
}

TEST_F(ReactionStepTest, GuardBranches)
{
    // The rows with flag 0x2 ask for recent input, and a yes turns into code 0x1A with a freeze.
    // The flag 0x1 rows never ask, so recent = 1 there must change nothing. The two rows with
    // input bits 8 gain no gauge.
    struct Case {
        uint32_t flags, guard, input_bits, attribute, recent;
        uint32_t code;
        size_t gauge, freezes;
    } cases[] = {
        {0x2, 0x02, 0, 0x00, 0, 0x1B, 1, 0}, {0x2, 0x02, 0, 0x20, 1, 0x1A, 1, 1}, {0x6, 0x42, 8, 0x20, 0, 0x1C, 0, 0},
        {0x1, 0x02, 0, 0x20, 1, 0x1D, 1, 0}, {0x1, 0x02, 8, 0x00, 0, 0x1E, 0, 0},
    };
    for (const Case& c : cases) {
        poke_half(R + 0x30, c.flags);
        poke_byte(R + 0x147, c.guard);
        poke_half(input_of(s) + 0xA, c.input_bits);
        recent = c.recent;
        conds = {};
        contact(0x01, c.attribute, 5);
        step();
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(count(GAUGE_ADD), c.gauge);
        EXPECT_EQ(count(FREEZE_START), c.freezes);
        if (c.flags != 0x1) {
            // The input check is made against the striker's frame, not side 1's own frame record.
            EXPECT_EQ(calls_to(RECENT_INPUT)[0].a[1], STRIKER_FRAME);
        } else {
            EXPECT_EQ(count(RECENT_INPUT), 0u);
        }
    }
}

TEST_F(ReactionStepTest, RoundLossWhenLifeIsUsedUp)
{
    // Life has to be poked directly, because the step's own loss is only logged and would never
    // bring it to zero.
    poke_half(R, 0);
    contact(0x01, 0x00, 5);
    step();
    EXPECT_EQ(code(), 0x12u);
    EXPECT_EQ(a0s(DOWN_RESET), (std::vector<uint32_t>{R}));
    EXPECT_EQ(peek_byte(match_byte(ROUND_WINNER)), t);
    // Flag 0x10 already set: nothing further.
    poke_half(R + 0x30, 0x10);
    // The previous step left 0x12 in the code, so reading 0xFF shows that the step writes its
    // default first and then stops at the flag.
    step();
    EXPECT_EQ(code(), 0xFFu);
    EXPECT_EQ(count(DOWN_RESET), 0u);
}

TEST_F(ReactionStepTest, ParameterCopyOnConditionAOr5)
{
    // Five words from the opponent's entry at +4 land in side 1's entry from +0x18 to +0x28. The
    // last two are wider than their targets in the record, so 0x1FF is cut to the byte 0xFF and
    // 0x12345 to the half 0x2345.
    poke_words(entry_of(t) + 4, {0x11, 0x22, 0x33, 0x1FF, 0x12345});
    // Starts non-zero so that the clearing done with the copy can be seen.
    poke_half(R + 0x12, 7);
    conds = {5};
    contact(0x01, 0x00, 5);
    step();
    EXPECT_EQ(peek(E + 0x18), 0x11u);
    EXPECT_EQ(peek(E + 0x28), 0x12345u);
    EXPECT_EQ(peek(R + 0x84), 0x11u);
    EXPECT_EQ(peek(R + 0x7C), 0x22u);
    EXPECT_EQ(peek(R + 0x80), 0x33u);
    EXPECT_EQ(peek_byte(R + 0x28D), 0xFFu);
    EXPECT_EQ(peek_half(R + 0x12), 0u);
    EXPECT_EQ(peek_half(R + 0x2B4), 0x2345u);
}

} // namespace
