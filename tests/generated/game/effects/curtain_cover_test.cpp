/*
 * Checks the two screen transitions that use the left curtain polygon alone. The cover first
 * widens the polygon to the right and then raises its brightness value to 255; the reveal lowers
 * that value first and then moves the left edge across the screen. Both advance through one state
 * byte, take their speed from the buttons of either side, and draw on every call. They need the
 * packets from the curtain build and their own starting corners, from the reset for the cover and
 * from the full-cover routine for the reveal.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

// State and darkness occupy the same GP words as the phase and count of banner E, so only one of
// these effects can use them at a time.
constexpr uint32_t STATE = GP + GP_DE_PHASE, DARKNESS = GP + GP_DE_COUNT, CORNERS = GP + GP_CORNERS;
constexpr uint32_t INPUT_0 = 0x80088DE0, INPUT_1 = 0x80088F08;

constexpr uint32_t left_of(uint32_t b) { return CURTAIN_LEFT + CURTAIN_BYTES * b; }

class CurtainCoverTest : public EffectsTest {
public:
    // The two wrappers are public because a derived test takes their addresses as CurtainCoverTest
    // members, which C++ refuses for protected ones.
    uint32_t cover() { return run(CURTAIN_COVER, {INPUT_0, INPUT_1}); }
    uint32_t reveal() { return run(CURTAIN_REVEAL, {INPUT_0, INPUT_1}); }

protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        table({0, 1, 2, 3, 3});
        plant_table(PHASE_TABLE_CURTAIN, {CURTAIN_RISE_OUTER, CURTAIN_RISE_INNER, CURTAIN_CLOSED, CURTAIN_DRAW_ONLY},
                    {0, 1, 2, 3, 3});
        // The build supplies the packet headers and the draw mode, which the cover and the reveal
        // link without making them again.
        run(BUILD_CURTAIN);
        calls.clear();
    }

    // entries: 0 wipe, 1 darken, 2 done, 3 draw only
    void table(std::initializer_list<int> order)
    {
        plant_table(PHASE_TABLE_COVER, {COVER_WIPE, COVER_DARKEN, COVER_DONE, COVER_DRAW_ONLY}, order);
    }

    static int16_t x_of(uint32_t v) { return half_at(CORNERS + 2 * v); }

    // The call that first returns 1, with the buttons of both sides held as given.
    uint32_t first_one(uint32_t (CurtainCoverTest::*step)(), uint32_t buttons_0, uint32_t buttons_1)
    {
        poke_half(INPUT_0 + 6, buttons_0);
        poke_half(INPUT_1 + 6, buttons_1);
        for (uint32_t n = 1; n <= 200; ++n)
            if ((this->*step)() == 1)
                return n;
        // 0 means that no call out of 200 returned 1, which cannot be mistaken for a call number,
        // as those start at 1.
        return 0;
    }
};

TEST_F(CurtainCoverTest, CoverAfterBuildAndResetWithoutButtons)
{
    run(RESET_CURTAIN);
    // An odd value shows that the wipe leaves darkness alone until call 40 sets it to 10.
    poke_half(DARKNESS, 0x1234);
    for (uint32_t n = 1; n <= 83; ++n) {
        SCOPED_TRACE(n);
        poke(ot_entry(0, 31), OT_END);
        const uint32_t r = cover();
        EXPECT_EQ(r, n >= 82 ? 1u : 0u);
        if (n <= 40) {
            EXPECT_EQ(x_of(1), static_cast<int16_t>(8 * n));
            EXPECT_EQ(x_of(3), static_cast<int16_t>(8 * n));
            EXPECT_EQ(half_at(left_of(0) + 0xC), static_cast<int16_t>(8 * n));
            EXPECT_EQ(peek(left_of(0) + 4) & 0xFFFFFF, 0x0A0A0Au); // the build's colour
            EXPECT_EQ(peek_half(DARKNESS), n == 40 ? 10u : 0x1234u);
            EXPECT_EQ(peek_byte(STATE), n == 40 ? 1u : 0u);
        } else if (n <= 81) {
            // The value grows by 6 a call: 250 at call 80, then 256 is cut to 255 at call 81,
            // which also moves on to state 2. Call 82 is thus the first to return 1.
            const uint32_t d = n == 81 ? 255 : 10 + 6 * (n - 40);
            EXPECT_EQ(peek_half(DARKNESS), d);
            EXPECT_EQ(peek(left_of(0) + 4) & 0xFFFFFF, d * 0x010101u);
            EXPECT_EQ(peek_byte(STATE), n == 81 ? 2u : 1u);
        }
        EXPECT_EQ(walk(ot_entry(0, 31)), (std::vector<uint32_t>{draw_mode(0), left_of(0)}));
    }
    EXPECT_EQ(half_at(left_of(0) + 0xA), 0);
    EXPECT_EQ(half_at(left_of(0) + 0x16), 240);
}

struct ButtonCase {
    uint32_t buttons_0, buttons_1, cover_one, reveal_one;
};

class CurtainButtonTest : public CurtainCoverTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CurtainButtonTest, WipeSpeedFollowsEitherSidesButtons)
{
    const ButtonCase bc = GetParam();
    run(RESET_CURTAIN);
    EXPECT_EQ(first_one(&CurtainCoverTest::cover, bc.buttons_0, bc.buttons_1), bc.cover_one);
    run(CURTAIN_FULL_COVER);
    EXPECT_EQ(first_one(&CurtainCoverTest::reveal, bc.buttons_0, bc.buttons_1), bc.reveal_one);
    // The reveal goes on until x0 has passed 320, not merely reached it: 41 steps of 8 end at 328,
    // and 21 steps of 16 end at 336.
    EXPECT_EQ(x_of(0), bc.reveal_one == 83 ? 328 : 336);
    EXPECT_EQ(x_of(2), x_of(0));
}

// Any held button on either side doubles the step from 8 to 16. The cover then needs 20 wipe calls
// and 41 darkening calls, so call 62 returns 1 instead of call 82.
INSTANTIATE_TEST_SUITE_P(Buttons, CurtainButtonTest,
                         ::testing::Values(ButtonCase{0, 0, 82, 83}, ButtonCase{0x10, 0, 62, 63},
                                           ButtonCase{0, 0x8000, 62, 63}, ButtonCase{1, 1, 62, 63}));

TEST_F(CurtainCoverTest, AButtonChangesTheStepFromThatFrameOn)
{
    run(RESET_CURTAIN);
    cover();
    cover();
    EXPECT_EQ(x_of(1), 16);
    // The buttons are read anew on each call: 16 + 16 = 32 while held, then 32 + 8 = 40 after
    // release.
    poke_half(INPUT_1 + 6, 4);
    cover();
    EXPECT_EQ(x_of(1), 32);
    EXPECT_EQ(x_of(3), 32);
    poke_half(INPUT_1 + 6, 0);
    cover();
    EXPECT_EQ(x_of(1), 40);
}

TEST_F(CurtainCoverTest, X3TakesTheNewX1)
{
    run(RESET_CURTAIN);
    // x3 is a copy of x1 and has no step of its own, so the planted 100 must vanish instead of
    // becoming 108.
    poke_half(CORNERS + 6, 100);
    cover();
    EXPECT_EQ(x_of(1), 8);
    EXPECT_EQ(x_of(3), 8);
}

TEST_F(CurtainCoverTest, FullCoverSetUpWritesNoPacket)
{
    poke_byte(FIGHT_ACTIVE, 1);
    poke_byte(STATE, 2);
    snapshot_ram();
    run(CURTAIN_FULL_COVER);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(x_of(v), v % 2 ? 320 : 0);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(x_of(4 + v), v < 2 ? 0 : 240);
    EXPECT_EQ(peek_byte(STATE), 0u);
    EXPECT_EQ(peek_half(DARKNESS), 255u);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(order(), std::vector<uint32_t>{SET_FIGHT_ACTIVE});
    // Only the first eight corner values may change; those of the right polygon stay as they were.
    expect_only_changed({{CORNERS, 16}, {STATE, 1}, {DARKNESS, 2}, {FIGHT_ACTIVE, 1}, {STACK - 0x18, 0x18}});
}

TEST_F(CurtainCoverTest, RevealAfterFullCoverWithoutButtons)
{
    run(CURTAIN_FULL_COVER);
    poke(BUFFER_INDEX, 1);
    for (uint32_t n = 1; n <= 84; ++n) {
        SCOPED_TRACE(n);
        poke(ot_entry(1, 31), OT_END);
        EXPECT_EQ(reveal(), n >= 83 ? 1u : 0u);
        if (n <= 41) {
            // 255 - 6 * 40 = 15 at call 40; the next step would give 9 and is held at 10, which
            // ends this state.
            const uint32_t d = n == 41 ? 10 : 255 - 6 * n;
            EXPECT_EQ(peek_half(DARKNESS), d);
            EXPECT_EQ(peek(left_of(1) + 4) & 0xFFFFFF, d * 0x010101u);
            EXPECT_EQ(x_of(0), 0);
        } else if (n <= 82) {
            EXPECT_EQ(x_of(0), static_cast<int16_t>(8 * (n - 41)));
            EXPECT_EQ(x_of(2), static_cast<int16_t>(8 * (n - 41)));
            EXPECT_EQ(half_at(left_of(1) + 8), static_cast<int16_t>(8 * (n - 41)));
        }
        EXPECT_EQ(peek_byte(STATE), n < 41 ? 0u : n < 82 ? 1u : 2u);
        EXPECT_EQ(walk(ot_entry(1, 31)), (std::vector<uint32_t>{draw_mode(1), left_of(1)}));
        EXPECT_EQ(walk(ot_entry(0, 31)).size(), 0u);
    }
}

TEST_F(CurtainCoverTest, StateFiveOrMoreOnlyDraws)
{
    run(CURTAIN_FULL_COVER);
    poke_half(DARKNESS, 77);
    // The table has five entries, so states from 5 up bypass it and go straight to drawing.
    for (uint32_t state : {5u, 9u, 0xFFu}) {
        poke_byte(STATE, state);
        poke(ot_entry(0, 31), OT_END);
        snapshot_ram();
        EXPECT_EQ(cover(), 0u);
        expect_only_changed({{left_of(0), CURTAIN_BYTES}, {draw_mode(0), 4}, {ot_entry(0, 31), 4}, {STACK - 0x20, 0x20}});
        EXPECT_EQ(reveal(), 0u);
        EXPECT_EQ(peek(left_of(0) + 4) & 0xFFFFFF, 77 * 0x010101u);
        EXPECT_EQ(peek_byte(STATE), state);
    }
    // states 3 and 4 of the reveal draw only too
    poke_byte(STATE, 3);
    EXPECT_EQ(reveal(), 0u);
    EXPECT_EQ(peek_byte(STATE), 3u);
}

TEST_F(CurtainCoverTest, CoverStateCodeComesFromTheTable)
{
    run(RESET_CURTAIN);
    table({2, 1, 0, 3, 3}); // slot 0: done
    // State 0 now leads to the finishing code, which returns 1 at once and leaves x1 at 0.
    EXPECT_EQ(cover(), 1u);
    EXPECT_EQ(x_of(1), 0);
    table({0, 1, 2, 3, 3});
    EXPECT_EQ(cover(), 0u);
    EXPECT_EQ(x_of(1), 8);
}

} // namespace
