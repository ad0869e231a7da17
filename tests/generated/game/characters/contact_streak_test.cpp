/*
 * Exercises a streak of contacts kept in three RAM variables: a timer, a count and the frame of
 * the last contact. Reporting a contact raises the count, stores the frame and restarts the timer
 * at 16; the check, run before the report in each simulated frame, counts the timer down, drops a
 * streak whose last contact is over 60 frames old and fires the effects once the count is 5. The
 * last test is separate and covers the routines that fill the tint bytes of a side's record.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t STREAK_TIMER = 0x8007BBBC, STREAK_COUNT = 0x8007BBC0, STREAK_FRAME = 0x8007BBC4;
constexpr uint32_t SCREEN_TINT = 0x80023958, SET_MOTION = 0x80030BB4;
constexpr uint32_t OBJECTS = 0x80089030;

class ContactStreakTest : public CharactersTest {
protected:
    // The two effect routines are stubbed so that their calls and arguments are recorded, and the
    // streak variables start from zero for each test.
    void SetUp() override
    {
        CharactersTest::SetUp();
        stub(SCREEN_TINT, {});
        stub(SET_MOTION, {});
        poke(STREAK_TIMER, 0);
        poke_byte(STREAK_COUNT, 0);
        poke(STREAK_FRAME, 0);
    }
    void at_frame(uint32_t frame) { poke(FRAME_COUNT, frame); }
    void check() { run(STREAK_CHECK_START); }
    void contact() { EXPECT_EQ(run(REPORT_CONTACT), 16u); }
};

TEST_F(ContactStreakTest, FiveContactsSixtyFramesApartFire)
{
    // The two objects lie 0xFC bytes apart. Different halves at +8 show below that each side's
    // motion call receives its own object's value.
    poke_half(OBJECTS + 8, 0x8000);
    poke_half(OBJECTS + 0xFC + 8, 0x2000);
    // Neighbouring contacts are exactly 60 frames apart, the largest gap that keeps the streak.
    // The check at frame 340 still sees a count of 4, so nothing fires inside the loop.
    for (uint32_t frame : {100u, 160u, 220u, 280u, 340u}) {
        at_frame(frame);
        check();
        contact();
    }
    EXPECT_EQ(peek_byte(STREAK_COUNT), 5u);
    EXPECT_EQ(count(SCREEN_TINT), 0u);
    at_frame(341);
    check();
    EXPECT_EQ(peek_byte(STREAK_COUNT), 0u);
    ASSERT_EQ(count(SCREEN_TINT), 1u);
    const Call tint = calls_to(SCREEN_TINT)[0];
    EXPECT_EQ(tint.a[0], 5u);
    EXPECT_EQ(tint.a[1], 5u);
    EXPECT_EQ(tint.a[2], 0xFFu);
    EXPECT_EQ(tint.a[3], 0xFFu);
    EXPECT_EQ(tint.stack[0], 0xFFu);
    const auto pushes = calls_to(SET_MOTION);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].a[0], 0u);
    EXPECT_EQ(pushes[0].a[1], 0x8000u);
    EXPECT_EQ(pushes[0].a[2], 1u);
    EXPECT_EQ(pushes[1].a[0], 1u);
    EXPECT_EQ(pushes[1].a[1], 0x2000u);
    // The sixth contact starts a new streak of 1.
    contact();
    EXPECT_EQ(peek_byte(STREAK_COUNT), 1u);
}

TEST_F(ContactStreakTest, AGapOf61BreaksTheStreak)
{
    at_frame(100);
    contact();
    // 161 - 100 = 61, one frame more than the check tolerates.
    at_frame(161);
    check();
    EXPECT_EQ(peek_byte(STREAK_COUNT), 0u);
    contact();
    EXPECT_EQ(peek_byte(STREAK_COUNT), 1u);
    EXPECT_EQ(peek(STREAK_FRAME), 161u);
}

TEST_F(ContactStreakTest, TimerCountsDownFromSixteen)
{
    at_frame(10);
    contact();
    EXPECT_EQ(peek(STREAK_TIMER), 16u);
    // 15 checks take the timer from 16 to 1, which still counts as running; the sixteenth ends it.
    for (int i = 0; i < 15; ++i)
        check();
    EXPECT_EQ(run(CONTACT_TIMER_RUNNING), 1u);
    check();
    EXPECT_EQ(run(CONTACT_TIMER_RUNNING), 0u);
    check();
    EXPECT_EQ(peek(STREAK_TIMER), 0u);  // 0 stays 0
    // As a signed word this is -1: only a timer above zero is counted down.
    poke(STREAK_TIMER, 0xFFFFFFFF);
    check();
    EXPECT_EQ(peek(STREAK_TIMER), 0xFFFFFFFFu);
    contact();
    run(CLEAR_CONTACT_TIMER);
    EXPECT_EQ(run(CONTACT_TIMER_RUNNING), 0u);
}

TEST_F(ContactStreakTest, TheCheckEntryRunsOnIntoTheCheck)
{
    at_frame(500);
    // 500 - 400 = 100 frames, so the check that the start entry runs on into clears the count.
    poke(STREAK_FRAME, 400);
    poke_byte(STREAK_COUNT, 3);
    run(STREAK_CHECK_START);
    EXPECT_EQ(peek_byte(STREAK_COUNT), 0u);
    EXPECT_EQ(g_psx_last_fn_entry, STREAK_CHECK);
    // Entered by itself with v0 and v1 set.
    poke_byte(STREAK_COUNT, 3);
    // The two frames now come in registers: 500 - 440 = 60 keeps the count, although the frames
    // planted in memory are 100 apart.
    ctx.gpr[psx::V0] = 500;
    ctx.gpr[psx::V1] = 440;
    ASSERT_EQ(call(STREAK_CHECK), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(STREAK_COUNT), 3u);
}

TEST_F(ContactStreakTest, TintStartAndColourSetters)
{
    const uint32_t r = side_record(1), o = OBJECTS + 0xFC;
    poke(o + 0x10, 0x11111);
    poke(o + 0x14, 0x22222);
    at_frame(777);
    // Three groups of four bytes get distinct old values, so the bytes the routine has to leave
    // alone can be told from those it writes.
    for (uint32_t k = 0; k < 4; ++k) {
        poke_byte(r + 0xEE + k, 0x10 + k);
        poke_byte(r + 0xF2 + k, 0x20 + k);
        poke_byte(r + 0xF6 + k, 0x30 + k);
    }
    poke_byte(r + 0xFA, 4);
    poke_byte(r + 0xFB, 6);
    // Arguments five to eight lie on the stack from +0x10. Values such as 0x1FF and 0x100 show
    // that only the low byte is stored, here 0xFF and 0.
    poke_words(STACK + 0x10, {0x1FF, 0xFF, 0, 0x100});
    snapshot_ram();
    ctx.gpr[psx::A0] = 1;
    ctx.gpr[psx::A1] = 0x104;
    ctx.gpr[psx::A2] = 0x80;
    ctx.gpr[psx::A3] = 0x80;
    ASSERT_EQ(call(START_TINT), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(r + 0xEC), 4u);
    EXPECT_EQ(peek_byte(r + 0xED), 3u);
    // The arguments fill positions 0 and 2 of each group; positions 1 and 3 keep their planted
    // values, and the bytes at 0xFA and 0xFB are cleared.
    const std::vector<std::pair<uint32_t, uint32_t>> bytes = {
        {0xEE, 0x80}, {0xF2, 0x80}, {0xF6, 0xFF}, {0xF0, 0xFF}, {0xF4, 0}, {0xF8, 0},
        {0xEF, 0x11}, {0xF3, 0x21}, {0xF7, 0x31}, {0xF1, 0x13}, {0xF5, 0x23}, {0xF9, 0x33}, {0xFA, 0}, {0xFB, 0}};
    for (const auto& [off, v] : bytes)
        EXPECT_EQ(peek_byte(r + off), v) << std::hex << off;
    EXPECT_EQ(peek(r + 0x88), 777u);
    EXPECT_EQ(peek(r + 0x8C), 0x11111u);
    EXPECT_EQ(peek(r + 0xB4), 0x11111u);
    EXPECT_EQ(peek(r + 0xA0), 0x22222u);
    EXPECT_EQ(peek(r + 0xD0), 0x22222u);
    expect_only_changed({{r + 0x88, 8}, {r + 0xA0, 4}, {r + 0xB4, 4}, {r + 0xD0, 4}, {r + 0xEC, 16}});

    EXPECT_EQ(run(SET_TINT_FLAGS, 0, 0x302), side_record(0));
    EXPECT_EQ(peek_byte(side_record(0) + 0xEC), 2u);
    const std::vector<uint32_t> setters = {0x8004779C, 0x800477CC, 0x800477FC, 0x8004782C};
    // Setter k writes position k of the three groups, one byte from each of a1, a2 and a3.
    for (uint32_t k = 0; k < 4; ++k) {
        run(setters[k], 0, 0x1FF, 0x40 + k, 0x50 + k);
        EXPECT_EQ(peek_byte(side_record(0) + 0xEE + k), 0xFFu);
        EXPECT_EQ(peek_byte(side_record(0) + 0xF2 + k), 0x40 + k);
        EXPECT_EQ(peek_byte(side_record(0) + 0xF6 + k), 0x50 + k);
    }
}

} // namespace
