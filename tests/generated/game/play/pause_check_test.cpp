/*
 * Runs PAUSE_CHECK on planted guest state and checks which way it goes: an ordinary return, a
 * missing-controller text, a side joining, or the start of a pause. The table test plants one row
 * at a time, calls the routine and compares the stub log, the registers and a few record bytes
 * with the expected outcome. A pause is recognised by the run escaping at the PLAY_SOUND stub,
 * while the other outcomes return 0 with the stack pointer restored. A second test fills the saved
 * registers with known values and checks that they and the RAM outside the stack frame survive.
 */
#include "pause_side_rig.h"

namespace {

using namespace pause_side_rig;

// The PAUSE_ values differ only in who owns the pause: side 0, side 1, or neither when a missing
// controller opened it. JOIN0 and JOIN1 name the side whose Start took over.
enum class Outcome2 { GO, TEXT, JOIN0, JOIN1, PAUSE_0, PAUSE_1, PAUSE_NONE };

struct Case {
    const char* name;
    // Becomes the result of the FIGHT_PHASE stub, 1 or 0.
    bool fighting;
    uint8_t mode;
    bool start0, start1;
    bool pad0, pad1;              // controller present
    uint8_t person0, person1;     // GameStateRecord +0x1E / +0x52 (0 = a person plays)
    uint8_t computer0, computer1; // SideRecord +0x2C0
    Outcome2 expect;
};

class PauseCheckTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        stub_plain({MISSING_TEXT, READ_PADS, MAP_BUTTONS, SELECT_SEQUENCE, SEQUENCE_ARGUMENT});
        // The pause screen's first call: the run stops there with the registers it was given.
        stub(PLAY_SOUND, {{}, {}, {}, true});
    }

    void plant(const Case& k)
    {
        calls.clear();
        ctx.gpr[psx::SP] = STACK; // an escaped run leaves the pause frame open
        stub_result(FIGHT_PHASE, k.fighting ? 1 : 0);
        poke_byte(RECORD + REC_MODE, k.mode);
        // Start is bit 0x0800. The words carry another bit with or without it (0x0820 against
        // 0x0020), so a check that only asks whether the word is nonzero would fail the rows
        // without Start.
        poke_half(LIVE_INPUT_0 + IN_PRESSED, k.start0 ? 0x0820 : 0x0020);
        poke_half(LIVE_INPUT_1 + IN_PRESSED, k.start1 ? 0x8800 : 0x8000);
        // The missing values keep their high digit and clear the low one, so they are not zero:
        // 0x41 becomes 0x40 and 0x73 becomes 0x70.
        poke_byte(RECORD + REC_PAD0_TYPE, k.pad0 ? 0x41 : 0x40);
        poke_byte(RECORD + REC_PAD1_TYPE, k.pad1 ? 0x73 : 0x70);
        poke_byte(RECORD + REC_COMPUTER0, k.person0);
        poke_byte(RECORD + REC_COMPUTER1, k.person1);
        poke_byte(SIDE_RECORD_0 + 0x2C0, k.computer0);
        poke_byte(SIDE_RECORD_1 + 0x2C0, k.computer1);
        // The side bytes 6 and 9 differ so that a join copying them into the two JOIN_SEL bytes in
        // the wrong order shows up.
        poke_byte(RECORD + REC_SIDE0, 6);
        poke_byte(RECORD + REC_SIDE1, 9);
        // 0xEE is a marker that no join writes here, so a byte still holding it was left alone.
        poke_byte(RECORD + REC_HAND_OVER, 0xEE);
        poke_byte(RECORD + REC_JOIN_SEL0, 0xEE);
        poke_byte(RECORD + REC_JOIN_SEL1, 0xEE);
    }
};

TEST_F(PauseCheckTest, DecidesBetweenGoingOnTheTextAJoinAndThePause)
{
    using O = Outcome2;
    // The rows also fix the precedence. A join beats a pause, even when side 0's Start would open
    // one, and beats a missing port 1 in mode 3. When both sides qualify, side 0 wins. Port 2
    // counts only outside mode 3, and in mode 3 outside a fight a missing port 1 brings the text
    // even for a computer side.
    const Case cases[] = {
        {"replay in fight", true, 5, true, false, false, true, 0, 0, 0, 0, O::GO},
        {"replay outside", false, 5, false, false, false, false, 0, 0, 0, 0, O::GO},
        {"outside, person's port 1 missing", false, 2, true, false, false, true, 0, 0, 0, 0, O::TEXT},
        {"outside, computer's port 1 missing", false, 2, false, false, false, true, 1, 0, 0, 0, O::GO},
        {"outside, person's port 2 missing", false, 2, false, false, true, false, 0, 0, 0, 0, O::TEXT},
        {"outside, computer's port 2 missing", false, 2, false, false, true, false, 0, 1, 0, 0, O::GO},
        {"outside, mode 3, port 1 missing", false, 3, false, false, false, true, 1, 0, 0, 0, O::TEXT},
        {"outside, mode 3, port 2 missing", false, 3, false, false, true, false, 0, 0, 0, 0, O::GO},
        {"outside, Start", false, 2, true, true, true, true, 0, 0, 0, 0, O::GO},
        {"side 0 Start", true, 2, true, false, true, true, 0, 0, 0, 0, O::PAUSE_0},
        {"side 1 Start", true, 2, false, true, true, true, 0, 0, 0, 0, O::PAUSE_1},
        {"mode 3, side 1 Start", true, 3, false, true, true, true, 0, 0, 0, 0, O::GO},
        {"nothing", true, 2, false, false, true, true, 0, 0, 0, 0, O::GO},
        {"person's port 1 missing", true, 2, false, false, false, true, 0, 0, 0, 0, O::PAUSE_NONE},
        {"person's port 2 missing", true, 2, false, false, true, false, 0, 0, 0, 0, O::PAUSE_NONE},
        {"computer's port 2 missing", true, 2, false, false, true, false, 0, 1, 0, 0, O::GO},
        {"mode 3, port 2 missing", true, 3, false, false, true, false, 0, 0, 0, 0, O::GO},
        {"mode 3, person's port 1 missing", true, 3, false, false, false, true, 0, 0, 0, 0, O::PAUSE_NONE},
        {"mode 3, computer's port 1 missing", true, 3, false, false, false, true, 1, 0, 0, 0, O::GO},
        {"join by side 0", true, 2, true, false, true, true, 0, 0, 1, 0, O::JOIN0},
        {"join by side 1 over a pause", true, 2, true, true, true, true, 0, 0, 0, 1, O::JOIN1},
        {"both join: side 0", true, 2, true, true, true, true, 0, 0, 1, 1, O::JOIN0},
        {"both persons: side 0 owns", true, 2, true, true, true, true, 0, 0, 0, 0, O::PAUSE_0},
        {"computer byte 2 is no join", true, 2, true, false, true, true, 0, 0, 2, 0, O::PAUSE_0},
        {"mode 3 join by side 1", true, 3, false, true, false, true, 0, 0, 0, 1, O::JOIN1},
    };
    for (const Case& k : cases) {
        plant(k);
        ctx.gpr[psx::A0] = RECORD;
        const auto outcome = call(PAUSE_CHECK);
        const bool pause = k.expect == O::PAUSE_0 || k.expect == O::PAUSE_1 || k.expect == O::PAUSE_NONE;
        if (pause) {
            ASSERT_EQ(outcome, Outcome::ESCAPED) << k.name;
            EXPECT_EQ(ctx.gpr[psx::S2], RECORD) << k.name;
            // S5 and S6 are the owner flags of sides 0 and 1; both stay 0 when a missing
            // controller opened the pause.
            EXPECT_EQ(ctx.gpr[psx::S4], 0u) << k.name;
            EXPECT_EQ(ctx.gpr[psx::S5], k.expect == O::PAUSE_0 ? 1u : 0u) << k.name;
            EXPECT_EQ(ctx.gpr[psx::S6], k.expect == O::PAUSE_1 ? 1u : 0u) << k.name;
            EXPECT_EQ(ctx.gpr[psx::SP], STACK - 0x298) << k.name;
            // The top word of the 0x298-byte frame, at 0x294, must hold STOP.
            EXPECT_EQ(peek(STACK - 0x298 + 0x294), STOP) << k.name;
            continue;
        }
        ASSERT_EQ(outcome, Outcome::RETURNED) << k.name;
        EXPECT_EQ(ctx.gpr[psx::V0], 0u) << k.name;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << k.name;
        // FIGHT_PHASE is the first call on the returning paths, which is why the join's own calls
        // start at index 1 below.
        std::vector<uint32_t> expected{FIGHT_PHASE};
        if (k.expect == O::TEXT)
            expected.push_back(MISSING_TEXT);
        if (k.expect == O::JOIN0 || k.expect == O::JOIN1)
            expected.insert(expected.end(), {READ_PADS, MAP_BUTTONS, SELECT_SEQUENCE, SEQUENCE_ARGUMENT});
        EXPECT_EQ(order(), expected) << k.name;
        if (k.expect == O::JOIN0 || k.expect == O::JOIN1) {
            EXPECT_EQ(calls[1].a[0], LIVE_INPUT_0);
            EXPECT_EQ(calls[1].a[1], LIVE_INPUT_1);
            EXPECT_EQ(calls[2].a[0], LIVE_INPUT_0);
            EXPECT_EQ(calls[2].a[1], 0x8000u);
            EXPECT_EQ(calls[2].a[2], LIVE_INPUT_1);
            EXPECT_EQ(calls[2].a[3], 0x8000u);
            EXPECT_EQ(calls[3].a[0], 60u);
            EXPECT_EQ(calls[4].a[0], 30u);
            // The hand-over byte receives the number of the joining side.
            EXPECT_EQ(peek_byte(RECORD + REC_HAND_OVER), k.expect == O::JOIN0 ? 0u : 1u) << k.name;
            EXPECT_EQ(peek_byte(RECORD + REC_JOIN_SEL0), 6u);
            EXPECT_EQ(peek_byte(RECORD + REC_JOIN_SEL1), 9u);
        } else {
            EXPECT_EQ(peek_byte(RECORD + REC_HAND_OVER), 0xEEu) << k.name;
        }
    }
}

TEST_F(PauseCheckTest, TheSavedRegistersComeBackOnEveryReturn)
{
    // A fight with both controllers present and no Start, so the routine returns instead of
    // stopping at the sound.
    plant({"", true, 2, false, false, true, true, 0, 0, 0, 0, Outcome2::GO});
    const uint32_t regs[] = {psx::S0, psx::S1, psx::S2, psx::S3, psx::S4, psx::S5, psx::S6, psx::S7, psx::FP};
    for (uint32_t i = 0; i < 9; ++i)
        ctx.gpr[regs[i]] = 0x1000 + i;
    // Taken after planting, so that only the routine's own writes count as changes.
    snapshot_ram();
    EXPECT_EQ(run(PAUSE_CHECK, {RECORD}), 0u);
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(ctx.gpr[regs[i]], 0x1000 + i);
    expect_only_changed({{STACK - 0x298, 0x298}});
}

} // namespace
