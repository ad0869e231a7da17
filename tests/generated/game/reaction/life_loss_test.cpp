/*
 * Checks how much life one hit takes. Each test describes a hit, and hit() spreads it over the two
 * side records, the side's entry, the opponent's object and the game state, then runs the real
 * loss routine. The routine's helpers are stubs: the software floating-point calls are computed on
 * the host, and the life step is only recorded. Results are read from the return value, the
 * recorded calls and the words the routine leaves behind.
 */
#include "reaction_rig.h"

#include <bit>
#include <cmath>

namespace {

using namespace reaction_rig;

// The address is the test's own choice: SetUp points GAME_STATE_POINTER at it, and hit() writes
// the mode byte at offset 4.
constexpr uint32_t GAME_STATE = 0x800C0000;

class LifeLossTest : public ReactionTest {
protected:
    static double as_double(uint32_t low, uint32_t high)
    {
        return std::bit_cast<double>((static_cast<uint64_t>(high) << 32) | low);
    }
    // A double travels in a register pair, low word first: v0 and v1 for a result, a0/a1 and a2/a3
    // for arguments.
    static void put_double(CPUState& c, double d)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(d);
        c.gpr[psx::V0] = static_cast<uint32_t>(bits);
        c.gpr[psx::V1] = static_cast<uint32_t>(bits >> 32);
    }

    void SetUp() override
    {
        ReactionTest::SetUp();
        stub(FLAG_8_SET, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) & 0x8) ? 1 : 0; }, {}, {}, false});
        stub(INT_TO_DOUBLE, {[](CPUState& c) { put_double(c, static_cast<int32_t>(c.gpr[psx::A0])); }, {}, {}, false});
        stub(DOUBLE_MUL, {[](CPUState& c) {
                              put_double(c, as_double(c.gpr[psx::A0], c.gpr[psx::A1]) * as_double(c.gpr[psx::A2], c.gpr[psx::A3]));
                          },
                          {}, {}, false});
        // Truncation toward zero, saturating by sign (the SDK's error report is its own).
        stub(DOUBLE_TO_INT, {[](CPUState& c) {
                                 // The limits are tested before the cast because converting an
                                 // out-of-range double to int32_t is undefined in C++. The lower
                                 // limit is one below the smallest int, since values just above it
                                 // still truncate to a number that fits.
                                 const double d = as_double(c.gpr[psx::A0], c.gpr[psx::A1]);
                                 c.gpr[psx::V0] = d >= 2147483648.0 ? 0x7FFFFFFFu
                                                  : d <= -2147483649.0
                                                      ? 0x80000000u
                                                      : static_cast<uint32_t>(static_cast<int32_t>(std::trunc(d)));
                             },
                             {}, {}, false});
        stub(LIFE_STEP, {{}, {0}, {}, false});
        poke(GAME_STATE_POINTER, GAME_STATE);
        // Table bytes are factors in 32nds, so 32 everywhere leaves the amount as it is until a
        // test changes an entry.
        for (uint32_t type = 0; type < 4; ++type)
            for (uint32_t column = 0; column < 16; ++column)
                poke_byte(TYPE_TABLE + 16 * type + column, 32);
    }

    // The defaults make a neutral hit that loses exactly its base of 100, so each case names only
    // what it changes.
    struct Hit {
        uint32_t side = 1;
        int32_t base = 100, raise = 0, cut = 0;
        int16_t life = 100, other_life = 100;
        bool flag8 = false, guarded = false;
        uint32_t counter = 0, type = 2, mode = 0;
        int16_t mode_row = 0;
        uint32_t a1 = 0, a2 = 0, a3 = 0;
    };

    uint32_t hit(const Hit& h)
    {
        // s is the side losing life and t the other. The raise and the type come from t's record
        // and object; the cut, guard byte, hit counter and mode row come from s's.
        const uint32_t s = h.side, t = 1 - s;
        const uint32_t entry = entry_of(s), R = record_of(s), T = record_of(t);
        poke(entry + 0x2C, object_of(s));
        poke_byte(object_of(s) + 0x58, s);
        poke_half(entry + 0x38, static_cast<uint16_t>(h.base));
        poke_half(R, static_cast<uint16_t>(h.life));
        poke_half(T, static_cast<uint16_t>(h.other_life));
        // The "off" values set other bits (0x37 lacks 0x8, 0xFD lacks only 0x2), so a routine
        // testing the wrong bit fails.
        poke_half(R + 0x30, h.flag8 ? 0x8 : 0x37);
        poke_byte(R + 0x146, h.counter);
        poke_byte(R + 0x147, h.guarded ? 0x2 : 0xFD);
        poke(T + 0x290, static_cast<uint32_t>(h.raise));
        poke(R + 0x294, static_cast<uint32_t>(h.cut));
        // Different markers for the two sides, so that a swap would show in LAST_OWN_298 and
        // LAST_OTHER_298.
        poke(R + 0x298, 0x298);
        poke(T + 0x298, 0x1298);
        poke_half(R + 0x2CC, static_cast<uint16_t>(h.mode_row));
        poke_half(object_of(t) + 0x5C, h.type);
        poke_byte(GAME_STATE + 4, h.mode);
        // Drops earlier hits' calls, so that counts and the first and last call belong to this hit
        // alone.
        calls.clear();
        return run(LIFE_LOSS, {entry, h.a1, h.a2, h.a3});
    }
};

TEST_F(LifeLossTest, ChainOfScalings)
{
    // Fractions are cut at each step, so the order shows. Raise 32 and cut 16 give 100 * 64/32 *
    // 16/32 = 100. The first switch gives 131, and 0.9 of that is 117.9, hence 117; taking 0.9
    // first would give 118. The second switch makes 150, and a guarded quarter of it is 37. Life
    // of 61 or less, negative included, brings a 0.9 step of its own. A result below 1 becomes 1.
    struct Case {
        const char* what;
        Hit h;
        uint32_t loss;
    } cases[] = {
        {"plain", {}, 100},
        {"flag 0x8", {.flag8 = true}, 90},
        {"flag 0x8 and first switch", {.flag8 = true, .a1 = 1}, 117},
        {"first switch", {.a1 = 7}, 131},
        {"raise 32, cut 16", {.raise = 32, .cut = 16}, 100},
        {"cut 8", {.cut = 8}, 75},
        {"low life 61", {.life = 61}, 90},
        {"life 62", {.life = 62}, 100},
        {"negative life", {.life = -5}, 90},
        {"second switch, guarded: quarter", {.guarded = true, .a2 = 1}, 37},
        {"second switch, not guarded", {.a2 = 1}, 150},
        {"third switch alone enables the quarter", {.guarded = true, .a3 = 1}, 25},
        {"first switch does not", {.guarded = true, .a1 = 1}, 131},
        {"mode 1, w = 16", {.mode = 1, .mode_row = 3}, 50},
        {"mode 2", {.mode = 2, .mode_row = 3}, 100},
        {"negative base", {.base = -100}, 1},
        {"0.9 step saturates from 36409 on", {.base = 18205, .raise = 32, .flag8 = true}, 32767},
        {"0.9 step of 36408", {.base = 18204, .raise = 32, .flag8 = true}, 32767},
        {"0.9 step of 36398", {.base = 18199, .raise = 32, .flag8 = true}, 32758},
        {"0.9 step below", {.base = 1000, .flag8 = true}, 900},
    };
    // Row 3 of the mode 1 table holds 16, again in 32nds, which halves 100 to 50; mode 2 with the
    // same row stays at 100.
    poke(MODE_1_TABLE + 4 * 3, 16);
    for (const Case& c : cases) {
        EXPECT_EQ(hit(c.h), c.loss) << c.what;
        EXPECT_EQ(peek(LAST_AMOUNT), c.loss) << c.what;
        const auto steps = calls_to(LIFE_STEP);
        ASSERT_EQ(steps.size(), 1u) << c.what;
        EXPECT_EQ(steps[0].a[0], c.h.side);
        // The life step receives the loss negated, as a change to add.
        EXPECT_EQ(steps[0].a[1], 0u - c.loss) << c.what;
        EXPECT_EQ(calls.front().address, FLAG_8_SET);
        EXPECT_EQ(calls.front().a[0], record_of(c.h.side));
        EXPECT_EQ(calls.back().address, LIFE_STEP);
    }
}

TEST_F(LifeLossTest, NinePointStepsPassTheDoubleAsLowThenHighWord)
{
    hit({.life = 10, .flag8 = true});
    const auto muls = calls_to(DOUBLE_MUL);
    ASSERT_EQ(muls.size(), 2u);
    // These words are the double 230.4, which is 0.9 * 256. With the amount shifted left by 8 the
    // product is 0.9 of it in 16.16 form: 25600 * 230.4 = 90 * 65536. From 36409 on it passes the
    // int range, so the conversion saturates and 32767 comes out.
    EXPECT_EQ(muls[0].a[2], 0xCCCCCCCDu);
    EXPECT_EQ(muls[0].a[3], 0x406CCCCCu);
    EXPECT_EQ(calls_to(INT_TO_DOUBLE)[0].a[0], 100u << 8);
    EXPECT_EQ(calls_to(INT_TO_DOUBLE)[1].a[0], 90u << 8);
    EXPECT_EQ(peek(LAST_AMOUNT), 81u);
}

TEST_F(LifeLossTest, ColumnFromTheHitCounter)
{
    // Odd bytes, different in each column, make the loss itself reveal which column was used.
    for (uint32_t column = 0; column < 16; ++column)
        poke_byte(TYPE_TABLE + 16 * 2 + column, 2 * column + 1);
    struct Case {
        uint32_t counter;
        bool flag8;
        uint32_t column;
    } cases[] = {{0, false, 0}, {3, true, 4}, {15, true, 15}, {15, false, 15}, {16, false, 15}, {200, false, 15}};
    // Flag 0x8 moves the column up by one, and 15 is the cap. Counter 3 with the flag reads column
    // 4, whose byte is 9: 288 * 9 / 32 = 81.
    for (const Case& c : cases) {
        const uint32_t loss = hit({.base = 320, .flag8 = c.flag8, .counter = c.counter});
        EXPECT_EQ(peek(LAST_COLUMN), c.column) << c.counter;
        const uint32_t a = c.flag8 ? 288 : 320;
        EXPECT_EQ(loss, std::max(1u, a * (2 * c.column + 1) / 32)) << c.counter;
    }
    // A table byte of 0 still loses 1.
    poke_byte(TYPE_TABLE + 16 * 2, 0);
    EXPECT_EQ(hit({}), 1u);
}

TEST_F(LifeLossTest, EitherLifeZeroStopsAfterTheInputWords)
{
    // A marker that must survive: with either life at 0 the input words are still written, but no
    // amount is stored and no life step is made.
    poke(LAST_AMOUNT, 0x55);
    for (const auto& [life, other] : {std::pair<int16_t, int16_t>{0, 50}, {50, 0}}) {
        EXPECT_EQ(hit({.base = 77, .raise = 5, .cut = 6, .life = life, .other_life = other, .counter = 9}), 0u);
        EXPECT_EQ(count(LIFE_STEP), 0u);
        EXPECT_EQ(count(INT_TO_DOUBLE), 0u);
        EXPECT_EQ(peek(LAST_AMOUNT), 0x55u);
        EXPECT_EQ(peek(LAST_BASE), 77u);
        EXPECT_EQ(peek(LAST_RAISE), 5u);
        EXPECT_EQ(peek(LAST_CUT), 6u);
        EXPECT_EQ(peek(LAST_COLUMN), 9u);
        EXPECT_EQ(peek(LAST_OWN_298), 0x298u);
        EXPECT_EQ(peek(LAST_OTHER_298), 0x1298u);
    }
}

TEST_F(LifeLossTest, SideZeroTakesSideOnesFactors)
{
    // Type 1 halves and the raise of 32 doubles, so 100 comes out only if both factors are
    // applied, and hit() writes both on side 1.
    poke_byte(TYPE_TABLE + 16 * 1, 16);
    EXPECT_EQ(hit({.side = 0, .raise = 32, .type = 1}), 100u);
    EXPECT_EQ(calls_to(LIFE_STEP)[0].a[0], 0u);
}

} // namespace
