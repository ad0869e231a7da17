/*
 * Runs the hit resolution between two main objects and checks its three results: a clash of attack
 * boxes, a guarded or unguarded hit, and the start of a freeze. SetUp links each entry to its
 * object, record and attribute frame, models the box overlap and condition checks, and stubs the
 * effects so their calls can be counted. Tests arm boxes with boxes(), call hit() with side 0
 * first, and inspect both entries. Resolving a contact rewrites the enable words, so repeated
 * cases arm the boxes again.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t MAIN_HITS = 0x800334A0;
constexpr uint32_t PAIR_TEST = 0x80026690, CONDITION = 0x8002EDDC, HIT_CLASS = 0x8002EF2C, SPAWNER = 0x80030034,
                   GUARD_SOUNDS = 0x80022A4C, HIT_SOUNDS = 0x80022B0C, PAD_VIBRATION = 0x8001CF34,
                   SET_FLAG_40 = 0x800196E8, SPARKS = 0x80039BD4, LINE_SWEEP = 0x80038224, RECORD_CLASH = 0x800475DC,
                   PLAY_SOUND = 0x80050C40, SCREEN_TINT = 0x80023958, START_FREEZE = 0x80046198, RANDOM = 0x8006C0FC;
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270,
                   SE1 = 0x8009131C;
constexpr uint32_t FA = 0x80100000, FB = 0x80100010, GAME_STATE = 0x80100100, VIEW = 0x8007D058;

class MainObjectHitsTest : public MatchTest {
protected:
    // Selects whose frame answers yes to condition 4; the stub gives 0 for other condition
    // numbers.
    uint32_t condition4 = 0;  // bit 0: A's frame, bit 1: B's frame

    void SetUp() override
    {
        MatchTest::SetUp();
        // Boxes are four signed halves, x0, y0, x1, y1. The comparisons are strict, so boxes that
        // merely share an edge do not overlap.
        stub(PAIR_TEST, {[](CPUState& c) {
                             auto h = [](uint32_t a) { return int16_t(peek_half(a)); };
                             const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                             c.gpr[psx::V0] = h(a) < h(b + 4) && h(b) < h(a + 4) && h(a + 2) < h(b + 6) && h(b + 2) < h(a + 6);
                         },
                         {}, {}, false});
        stub(CONDITION, {[this](CPUState& c) {
                             const uint32_t mine = c.gpr[psx::A0] == FA ? 1 : 2;
                             c.gpr[psx::V0] = c.gpr[psx::A1] == 4 && (condition4 & mine) != 0;
                         },
                         {}, {}, false});
        // The class is the top two bits of the attribute's first byte: 0x80 gives 2 and 0x40 gives
        // 1.
        stub(HIT_CLASS, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(c.gpr[psx::A0]) >> 6; }, {}, {}, false});
        stub(SET_FLAG_40, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, peek_half(c.gpr[psx::A0] + 0x30) | 0x40); }, {}, {}, false});
        for (uint32_t a : {SPAWNER, GUARD_SOUNDS, HIT_SOUNDS, PAD_VIBRATION, SPARKS, LINE_SWEEP, RECORD_CLASH, PLAY_SOUND,
                           SCREEN_TINT, START_FREEZE})
            stub(a, {});
        // A fixed result keeps the direction chosen for equal positions predictable.
        stub_result(RANDOM, 1);
        poke(0x8007BD88, GAME_STATE);
        poke(VIEW, 0x1000);
        poke(VIEW + 4, 0x800);
        poke_byte(COUNTDOWN_ENABLE, 1);
        for (uint32_t s : {0u, 1u}) {
            const uint32_t e = s ? SE1 : SE0, obj = s ? OBJ1 : OBJ0;
            poke(e + 0x2C, obj);
            poke(e + 0x44, s ? SR1 : SR0);
            poke_byte(obj + 0x58, s);
            poke(obj + 0x3C, s ? FB : FA);
        }
        poke(OBJ0 + 0x10, 100 * 256);
        poke(OBJ1 + 0x10, 120 * 256);
    }
    // Fills in the enable word, a box count of 1 and the first box with its kind. Boxes are 10
    // bytes each, so a second one starts at +0x7E with its kind at +0x86.
    static void boxes(uint32_t obj, uint32_t enable, uint16_t kind, int16_t x0, int16_t x1)
    {
        poke(obj + 0x6C, enable);
        poke(obj + 0x70, 1);
        poke_half(obj + 0x74, uint16_t(x0));
        poke_half(obj + 0x76, 0);
        poke_half(obj + 0x78, uint16_t(x1));
        poke_half(obj + 0x7A, 50);
        poke_half(obj + 0x7C, kind);
    }
    void hit() { run(MAIN_HITS, {SE0, SE1}); }
};

TEST_F(MainObjectHitsTest, ClashThrowsSparksAndDisarmsBoth)
{
    boxes(OBJ0, 3, 0, 0, 20);
    boxes(OBJ1, 7, 0, 10, 30);
    poke(FA, 0x80);  // class 2
    poke(FB, 0x40);  // class 1
    hit();
    // The clash clears bit 0 and keeps the rest: 3 becomes 2 and 7 becomes 6.
    EXPECT_EQ(peek(OBJ0 + 0x6C), 2u);
    EXPECT_EQ(peek(OBJ1 + 0x6C), 6u);
    EXPECT_EQ(peek(SE0 + 0x40), OBJ1);
    EXPECT_EQ(peek(SE1 + 0x40), OBJ0);
    EXPECT_EQ(peek_byte(SE0 + 0x30), 8u);
    EXPECT_EQ(peek_byte(SE1 + 0x30), 8u);
    ASSERT_EQ(count(SPARKS), 1u);
    const Call sparks = calls_to(SPARKS)[0];
    EXPECT_EQ(sparks.a[0], 4u);  // cA + cB + 1
    // Sparks appear at the middle of the overlap in 1/256 units: x runs from 10 to 20, giving 15,
    // and y from 0 to 50, giving 25.
    EXPECT_EQ(sparks.a[1], 15u * 256);
    EXPECT_EQ(sparks.a[2], 25u * 256);
    const Call sweep = calls_to(LINE_SWEEP)[0];
    // The sweep gets the same point relative to the view origin that SetUp poked.
    EXPECT_EQ(sweep.a[0], 15u * 256 - 0x1000);
    EXPECT_EQ(sweep.a[1], 25u * 256 - 0x800);
    EXPECT_EQ(sweep.a[2], 19u);
    EXPECT_EQ(peek(COUNTDOWN), 13u);  // from the attacker's class 2
    const Call sound = calls_to(PLAY_SOUND)[0];
    EXPECT_EQ(sound.a[0], 3u);
    EXPECT_EQ(sound.a[1], 2u);
    EXPECT_EQ(sound.a[2], 0x22u);
    const Call tint = calls_to(SCREEN_TINT)[0];
    EXPECT_EQ(tint.a[0], 2u);
    EXPECT_EQ(tint.a[3], 255u);
    EXPECT_EQ(tint.stack[0], 255u);
    EXPECT_EQ(count(RECORD_CLASH), 1u);
    EXPECT_EQ(count(SPAWNER), 0u);
    EXPECT_EQ(peek_byte(SR1 + 0x2C4), 1u);  // A's kind-0 box counted on B's record
}

TEST_F(MainObjectHitsTest, VetoedClashGoesOnToTheHitTest)
{
    boxes(OBJ0, 3, 0, 0, 20);
    boxes(OBJ1, 7, 0, 10, 30);
    poke_half(OBJ1 + 0x86, 2);  // a second box of kind 2
    poke(OBJ1 + 0x70, 2);
    // This box spans x 12 to 14 and y 0 to 10, inside the first object's box, so a hit can land
    // once the clash is refused.
    poke_half(OBJ1 + 0x7E, 12);
    poke_half(OBJ1 + 0x80, 0);
    poke_half(OBJ1 + 0x82, 14);
    poke_half(OBJ1 + 0x84, 10);
    // One frame answering yes to condition 4 is enough to veto the clash.
    condition4 = 2;
    hit();
    EXPECT_EQ(count(SPARKS), 0u);
    EXPECT_EQ(peek(SE0 + 0x40), OBJ1);
    EXPECT_EQ(peek(SE1 + 0x40), OBJ0);
    EXPECT_EQ(count(SPAWNER), 1u);
    EXPECT_EQ(peek_byte(SE0 + 0x30), 3u);
    EXPECT_EQ(peek_byte(SE1 + 0x30), 5u);  // hit, not guarded
}

TEST_F(MainObjectHitsTest, HitMarksGuardAndDirection)
{
    // Guarding follows the same rule as the guard test: a shared mask bit, plus 0x20 with 2 or 4
    // in the flag byte.
    struct Case {
        uint32_t mask, attribute, flag_byte;
        bool guarded;
    } cases[] = {
        {0x0000, 0x0C00, 0x22, false}, {0x0C00, 0x0400, 0x22, true}, {0x0C00, 0x0400, 0x24, true},
        {0x0C00, 0x0400, 0x02, false}, {0x0C00, 0x0400, 0x20, false}, {0x1000, 0x0400, 0x26, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        boxes(OBJ0, 3, 0, 0, 20);
        boxes(OBJ1, 4, 2, 10, 30);
        poke(FA, c.attribute);
        poke_byte(FA + 5, 0x2A);
        poke_half(SE1 + 0x48, c.mask);
        poke_byte(SR1 + 0x147, c.flag_byte);
        poke_half(SR1 + 0x36, 0x77);
        poke_byte(SE1 + 0x30, 0);
        poke_byte(SE1 + 0x31, 0);
        poke_half(SE1 + 0x38, 0x7FFF);
        hit();
        EXPECT_EQ(peek_byte(SE1 + 0x30), c.guarded ? 1u : 5u) << std::hex << c.mask << " " << c.flag_byte;
        // Bit 2 is rewritten with the outcome: a guarded 0x24 gains it, and an unguarded 0x22
        // loses it.
        EXPECT_EQ((peek_byte(SR1 + 0x147) & 2) != 0, c.guarded);
        EXPECT_EQ(count(GUARD_SOUNDS), c.guarded ? 1u : 0u);
        EXPECT_EQ(count(HIT_SOUNDS), c.guarded ? 0u : 1u);
        EXPECT_EQ(count(PAD_VIBRATION), c.guarded ? 1u : 0u);
        if (c.guarded) {
            // The halfword is reset when a guard begins and kept when bit 2 was already set, so
            // 0x22 keeps 0x77 and 0x24 gives 0.
            EXPECT_EQ(peek_half(SR1 + 0x36), (c.flag_byte & 2) ? 0x77u : 0u);
            EXPECT_EQ(calls_to(PAD_VIBRATION)[0].a[0], GAME_STATE + 0x24 + 0x34);
            EXPECT_EQ(calls_to(PAD_VIBRATION)[0].a[1], 0x2Au);
        }
        EXPECT_EQ(peek_byte(SE0 + 0x30), 3u);
        EXPECT_EQ(peek_half(SR0 + 0x3A) & 2, 2u);
        EXPECT_EQ(peek_byte(SE1 + 0x31), 1u);  // attacker to the left: 0x8000
        EXPECT_EQ(peek(SE1 + 0x34), peek(FA));
        EXPECT_EQ(peek_half(SE1 + 0x38), 0x2Au);  // replaced whatever it held
        EXPECT_EQ(peek(SE1 + 0x58), OBJ0);
        // The contact x is the middle of the overlap between 0..20 and 10..30.
        EXPECT_EQ(peek_half(SE1 + 0x3C), 15u);
        EXPECT_EQ(peek(OBJ0 + 0x6C), 9u);  // bit 0x2 cleared, 0x8 set
        ASSERT_EQ(count(SPAWNER), 1u);
    }
}

TEST_F(MainObjectHitsTest, FreezeStartsFor425UnlessTheDefenderShowsAHeldVariant)
{
    // Attacker variant 425 sets flag 0x40 on both records and clears the stored codes even when
    // the defender's variant prevents the freeze from starting. Variant 424 does none of this, so
    // the codes stay at 16.
    struct Case {
        uint32_t attacker, defender;
        bool starts, flags;
    } cases[] = {{425, 0, true, true}, {425, 450, false, true}, {425, 240, false, true}, {425, 500, false, true},
                 {424, 0, false, false}};
    for (const Case& c : cases) {
        calls.clear();
        boxes(OBJ0, 3, 0, 0, 20);
        boxes(OBJ1, 4, 2, 10, 30);
        poke_half(OBJ0 + 0x46, c.attacker);
        poke_half(OBJ1 + 0x46, c.defender);
        poke_half(SR0 + 0x30, 0);
        poke_half(SR1 + 0x30, 0);
        for (uint32_t e : {SE0, SE1}) {
            poke(e + 0x4C, 16);
            poke(e + 0x50, 16);
        }
        hit();
        ASSERT_EQ(count(START_FREEZE), c.starts ? 1u : 0u) << c.attacker << " " << c.defender;
        if (c.starts) {
            EXPECT_EQ(calls_to(START_FREEZE)[0].a[0], 0u);
        }
        EXPECT_EQ(peek_half(SR0 + 0x30), c.flags ? 0x40u : 0u);
        EXPECT_EQ(peek_half(SR1 + 0x30), c.flags ? 0x40u : 0u);
        EXPECT_EQ(peek(SE1 + 0x4C), c.flags ? 0u : 16u);
        EXPECT_EQ(peek(SE0 + 0x50), c.flags ? 0u : 16u);
    }
}

TEST_F(MainObjectHitsTest, EqualPositionsAndTheNoHitsByte)
{
    boxes(OBJ0, 3, 0, 0, 20);
    boxes(OBJ1, 4, 2, 10, 30);
    // With both objects at the same x, neither is to the left, so the direction has to come from
    // the random call.
    poke(OBJ1 + 0x10, 100 * 256);
    hit();
    EXPECT_EQ(peek_byte(SE1 + 0x31), 2u);  // random bit 1: 0x2000
    EXPECT_EQ(count(RANDOM), 1u);

    boxes(OBJ0, 3, 0, 0, 20);
    poke_byte(SR0 + 0x12A, 1);
    snapshot_ram();
    hit();
    // With the byte at +0x12A set, the armed boxes are ignored and nothing but the routine's own
    // stack frame may change.
    expect_only_changed({{STACK - 0x48, 0x48}});
}

} // namespace
