// The computer side's per-kind layer run through the dispatch table for 100 frames per kind:
// the kind dispatch with its case blocks, the per-kind and state routines with their case and
// handler entries, the real clear of the per-command fields, countdown test, side-flag test,
// software doubles and arctangent (over a planted first-octant table). The character code
// loaded at run time and the random-number routine are scripted stubs.
#include "generated/game/cpu_kinds/cpu_kinds_rig.h"

#include <cmath>
#include <functional>

namespace {

using namespace cpu_kinds_rig;

constexpr uint32_t ARCTAN_TABLE = 0x800793D0;
constexpr uint32_t COUNTDOWN_WORD = 0x8007BA84, COUNTDOWN_ENABLE = 0x8007BA88;
constexpr uint32_t GENERIC = 0x0F0F;  // the pad words the generic logic leaves each frame
constexpr uint32_t FRAMES = 100;

class KindFramesTest : public CpuKindsTest {
protected:
    uint32_t frame = 0;
    uint32_t draw_value = 0;  // what the random-number routine answers in the current frame

    void SetUp() override
    {
        CpuKindsTest::SetUp();
        for (uint32_t k = 0; k < KIND_COUNT; ++k)
            text_word(KIND_TABLE + 4 * k, KIND_CASES + 16 * k);
        const uint32_t identity[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        plant_table(AIM_UPPER_TABLE, AIM_UPPER_CASES, identity);
        plant_table(AIM_LOWER_TABLE, AIM_LOWER_CASES, identity);
        plant_table(AIM_FIRST_TABLE, AIM_FIRST_CASES, identity);
        plant_table(AIM_SECOND_TABLE, AIM_SECOND_CASES, identity);
        plant_table(STEER_TABLE, STEER_CASES, identity);
        const uint32_t handlers[5] = {WATCH_NEAR_PRESS, WATCH_COUNT_PRESS, WATCH_FLAG_COUNT, WATCH_RETURN,
                                      WATCH_RETURN};
        for (uint32_t v = 0; v < 5; ++v)
            text_word(WATCH_TABLE + 4 * v, handlers[v]);
        // first-octant arctangent table: t[i] = the angle of (1024, i) in 4096ths of a turn
        for (uint32_t i = 0; i <= 0x400; i += 2) {
            auto t = [](uint32_t n) { return static_cast<uint32_t>(std::lround(std::atan(n / 1024.0) * 2048.0 / M_PI)); };
            text_word(ARCTAN_TABLE + 2 * i, t(i) | (i < 0x400 ? t(i + 1) << 16 : 0));
        }
        stub(RANDOM, {[this](CPUState& c) { c.gpr[psx::V0] = draw_value; }, {}, {}, false});
        countdown(false);
        fill_record();
        poke_half(RECORD + 0xC, 0);
        poke_half(RECORD + 0xA, 1);
        poke_byte(RECORD + 0x1B, 0);
    }

    static void countdown(bool running)
    {
        poke_byte(COUNTDOWN_ENABLE, running ? 1 : 0);
        poke(COUNTDOWN_WORD, running ? 30 : 0);
    }

    // One frame: the generic pad words, then the kind dispatch for the computer side.
    size_t run_frame(uint32_t side)
    {
        poke_half(RECORD + 6, GENERIC);
        poke_half(RECORD + 8, GENERIC);
        const size_t before = count(RANDOM);
        run(DISPATCH_KIND, RECORD, object(side), side, side ^ 1);
        return count(RANDOM) - before;
    }

    void expect_frame(uint32_t command, uint32_t held, uint32_t pressed)
    {
        EXPECT_EQ(peek_half(RECORD + 0xA), command) << "frame " << frame;
        EXPECT_EQ(peek_half(RECORD + 6), held) << "frame " << frame;
        EXPECT_EQ(peek_half(RECORD + 8), pressed) << "frame " << frame;
    }
};

TEST_F(KindFramesTest, KindOneWalksWatchesAndHandsBack)
{
    constexpr uint32_t WATCHED = OBJECT_POOL + OBJECT_SIZE * 9;
    poke_half(OBJECT_1 + 0x5C, 1);
    poke_byte(OBJECT_1 + 0x58, 1);
    poke_half(OBJECT_1 + 8, 0x2000);
    poke(OBJECT_1 + 0x10, 0x50000);
    poke(OBJECT_0 + 0x10, 0x10000);
    poke_half(WATCHED + 0x46, 2);  // the flag-count handler
    poke(WATCHED + 0x6C, 0x8);
    stub_result(WATCHED_OBJECT_CODE[1], WATCHED);
    draw_value = 3;  // phase 3, count 3, back, no press
    size_t walk_draws = 0;
    uint32_t count_before = 0;
    for (frame = 0; frame < FRAMES; ++frame) {
        const uint32_t variant = frame < 60 ? 1030 : frame < 80 ? 1150 : 7;
        poke_half(OBJECT_1 + 0x46, variant);
        if (frame == 60)
            count_before = peek_byte(RECORD + 0x30);
        const size_t drawn = run_frame(1);
        if (variant == 1030) {
            walk_draws += drawn;
            // the timed walk of three frames: phase, count and direction drawn on its first
            EXPECT_EQ(drawn, frame % 3 == 0 ? 4u : 1u) << "frame " << frame;
            expect_frame(DRIVEN, 0x8000, GENERIC);
        } else if (variant == 1150) {
            EXPECT_EQ(drawn, 0u);
            expect_frame(DRIVEN, 0, 0);
            EXPECT_EQ(peek_byte(RECORD + 0x30), (count_before + frame - 59) & 0xFF);
        } else {
            expect_frame(1, GENERIC, GENERIC);
            EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
        }
    }
    EXPECT_EQ(walk_draws, 120u);
    EXPECT_EQ(count(WATCHED_OBJECT_CODE[1]), 20u);
    EXPECT_EQ(peek_byte(RECORD + 0x30), 0u);  // cleared at the hand-back
}

TEST_F(KindFramesTest, KindFiveThroughItsStateRoutines)
{
    poke_half(OBJECT_0 + 0x5C, 5);
    poke_byte(OBJECT_0 + 0x58, 0);
    poke_half(OBJECT_0 + 8, 0x8000);  // facing away from the other side: no hand-back in 1130
    poke(OBJECT_0 + 0x10, 0x21000);
    poke(OBJECT_0 + 0x14, 0xB800);
    poke(OBJECT_0 + 0x50, 100000);
    poke(OBJECT_1 + 0x10, 0x20000);
    poke(OBJECT_1 + 0x14, 0xB800 - 0x2800);  // level: angle 0, octant 0
    stub_result(AIM_VALUE_CODE[0], 90000);
    stub_result(AIM_COUNT_CODE[0], 0x102);
    draw_value = 10;  // decides to press, budget 10
    size_t draws_1120 = 0;
    for (frame = 0; frame < FRAMES; ++frame) {
        const uint32_t variant = frame < 30   ? 1120
                                 : frame < 50 ? 1130
                                 : frame < 70 ? 1190
                                 : frame < 90 ? 1220
                                              : 1000;
        poke_half(OBJECT_0 + 0x46, variant);
        countdown(variant == 1190 && frame < 60);
        const size_t drawn = run_frame(0);
        if (variant == 1120) {
            draws_1120 += drawn;
            expect_frame(DRIVEN, GENERIC, frame % 2 == 0 ? 0x0010 : 0);
        } else if (variant == 1130) {
            // ten more frames of the budget, the parity going on; then the pressed word stays
            EXPECT_EQ(drawn, 0u);
            expect_frame(DRIVEN, GENERIC, frame < 40 ? (frame % 2 == 0 ? 0x0010 : 0) : GENERIC);
        } else if (variant == 1190 && frame < 60) {
            expect_frame(DRIVEN, GENERIC, GENERIC);
        } else if (variant == 1190 || variant == 1220) {
            // octant 0, first case: the other horizontal bit, pressed 0x0010
            expect_frame(DRIVEN, 0x2000, 0x0010);
            EXPECT_EQ(peek(OCTANT_WORD), 0u);
        } else {
            expect_frame(1, GENERIC, GENERIC);
        }
    }
    EXPECT_EQ(draws_1120, 2u);
    EXPECT_EQ(peek(RECORD + 0x40), 0u);
    EXPECT_EQ(count(AIM_VALUE_CODE[0]), 20u);
    EXPECT_EQ(count(AIM_COUNT_CODE[0]), 20u);
    EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
}

TEST_F(KindFramesTest, KindSevenSteersHandsBackAndWaits)
{
    constexpr uint32_t TRACKED = OBJECT_POOL + OBJECT_SIZE * 12;
    poke_half(OBJECT_1 + 0x5C, 7);
    poke_byte(OBJECT_1 + 0x58, 1);
    poke_half(OBJECT_1 + 8, 0x8000);
    poke(OBJECT_0 + 0x10, 0x20000);
    poke(OBJECT_0 + 0x14, 0x7000);
    poke(TRACKED + 0x10, 0x10000);  // beyond the other object to the left: angle 2048, octant 4
    poke(TRACKED + 0x14, 0x9800);
    poke_byte(TRACKED + 0x4E, 11);
    uint32_t tracked = TRACKED, active = 1;
    stub(TRACKED_OBJECT_CODE[1], {[&](CPUState& c) { c.gpr[psx::V0] = tracked; }, {}, {}, false});
    stub(TRACK_ACTIVE_CODE[1], {[&](CPUState& c) { c.gpr[psx::V0] = active; }, {}, {}, false});
    for (frame = 0; frame < FRAMES; ++frame) {
        active = frame >= 40 && frame < 60 ? 0x100 : 1;
        tracked = frame >= 80 ? 0 : TRACKED;
        EXPECT_EQ(run_frame(1), 0u);
        if (frame < 40 || (frame >= 60 && frame < 80)) {
            // octant 4, fifth case: the facing bit, pressed 0x0010
            expect_frame(DRIVEN, 0x8000, 0x0010);
        } else if (frame < 60) {
            expect_frame(1, GENERIC, GENERIC);
            EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
        } else {
            expect_frame(DRIVEN, GENERIC, GENERIC);
        }
        EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
    }
    EXPECT_EQ(count(TRACKED_OBJECT_CODE[1]), FRAMES);
    EXPECT_EQ(count(TRACK_ACTIVE_CODE[1]), FRAMES);
}

TEST_F(KindFramesTest, KindNineByVariant)
{
    poke_half(OBJECT_0 + 0x5C, 9);
    poke_half(OBJECT_0 + 8, 0x2000);
    poke_half(SIDE_0 + 0x138, 0x2000);
    poke_byte(OBJECT_0 + 0x6A, 0);
    poke(OBJECT_0 + 0x50, 1);
    size_t draws = 0;
    for (frame = 0; frame < FRAMES; ++frame) {
        const uint32_t variant = frame < 30 ? 2110 : frame < 60 ? 2130 : frame < 80 ? 2050 : frame < 90 ? 2200 : 4;
        poke_half(OBJECT_0 + 0x46, variant);
        draw_value = variant == 2110 ? 100 : 50;  // a countdown of 4 each frame; k = 0
        const size_t drawn = run_frame(0);
        draws += drawn;
        switch (variant) {
        case 2110:
            EXPECT_EQ(drawn, 2u);
            expect_frame(DRIVEN, 0x2000, GENERIC);
            EXPECT_EQ(peek_byte(RECORD + 0x2E), 3u);
            break;
        case 2130:
            EXPECT_EQ(drawn, 1u);
            expect_frame(11, 0x4000, GENERIC);
            EXPECT_EQ(peek_byte(RECORD + 1), 0u);
            break;
        case 2050:
            expect_frame(12, GENERIC, GENERIC);
            break;
        case 2200:
            expect_frame(DRIVEN, GENERIC, GENERIC);
            break;
        default:
            expect_frame(1, GENERIC, GENERIC);
            EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
        }
    }
    EXPECT_EQ(draws, 90u);
}

} // namespace
