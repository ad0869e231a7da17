// Game play run through the dispatch table. The in-play loop: a match of several frames with
// the computer playing side 1, a pause opened by side 0's Start and ended by it again, then the
// in-play sequence's answer; also a join from the computer's pad and a soft reset from the
// pause. After play running on into the mode flow's selection body, and play set up again
// through the side set-up and side reset. The pause check and screen with its sound service,
// screen-effect save and restore and menu-page reset, the side set-up and reset with the
// selection, keyed-index, palette, HUD-mark, side-binding and clearing routines and the BIOS's
// string copy, the sequence accessors, the input records' clear, edges, mapping, feed and hold,
// the match and side flag bytes, the character table getters, the live-object list and the
// computer's weighted pick are the real routines.
// Stand-ins: the in-play sequence (its answer ends the run), the match update (it makes the
// presses) and the pause screen's pad read (it scripts the pads); the frame's drawing, flip,
// effects, view, objects, HUD, sound ageing and disc steps, which this run counts but does not
// run (the match and scene runs run them); the computer's situation, generator and random
// numbers (the computer-side run runs them) and its per-character routine; the pause texts,
// caption, message and menu, the CD-audio volume (read here as the volumes asked for), the voice
// library's key-on and the objects' script run.
#include "generated/game/play/pause_side.h"
#include "generated/game/play/play_rig.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace play_rig;
namespace ps = game_pause_side;

constexpr uint32_t CPU = 0x80095DD0, CPU_TABLES = 0x80095B90, PICK_LIST = 0x80120000;
constexpr uint32_t FIGHT_BYTE = 0x80091FD9, HUD_BYTE = 0x80091FD8;
constexpr uint32_t SIDE1_COMPUTER = SIDE_RECORD_1 + S_COMPUTER;
constexpr uint32_t NEXT_STATE = 0x0C, CD_VOLUME_OPTION = 0x50;
constexpr uint32_t RECORD_WORD = 0x8007BD88;                 // the game record's address
constexpr uint32_t KEY_ON = 0x8005DC1C;                      // the voice library's key-on
// The screen effect's counter and state, and their saved copies.
constexpr uint32_t EFFECT_COUNTER = 0x8007BE08, EFFECT_STATE = 0x8007BE0C, SAVED_COUNTER = 0x8007BE20,
                   SAVED_STATE = 0x8007BE24;
constexpr uint32_t OT_0 = 0x80081130, OT_1 = 0x80081130 + 0x3DE8; // the two ordering tables
constexpr uint32_t LIVE_TAIL_BYTE = 0x8007BE53, PREV_LINKS = 0x8008F598;
constexpr uint32_t SELECTOR_BYTE = 0x8007BBC8, STEP_BYTE = 0x8007BBC9;

// Frames run in full before the answer; side 0's Start is newly pressed by the match update of
// PRESS_FRAME, so the pause opens in the check of the frame after it.
constexpr uint32_t FRAMES = 6, PRESS_FRAME = 3;
// Pause passes: side 1's Start in pass 3 (not an owner), side 0's in pass 23 (the owner).
constexpr uint32_t PASSES = 23, OTHER_START_PASS = 3, OWNER_START_PASS = 23;
constexpr uint32_t START = 0x0800, START_SELECT = 0x0900;

struct Pair {
    uint32_t side0, side1;
};

class PlayRunTest : public PlayTest {
protected:
    std::vector<uint32_t> side1_buttons; // side 1's raw half as each match update finds it
    uint32_t updates = 0, reads = 0, generated = 0, answers = 0;
    // newly pressed halves the match update of frame n leaves in the live records
    std::function<Pair(uint32_t)> pressed = [](uint32_t n) { return Pair{n == PRESS_FRAME ? START : 0, 0}; };
    // raw halves the pause screen's pad read of pass n finds (records A and B)
    std::function<Pair(uint32_t)> pads = [](uint32_t n) {
        return Pair{n == OWNER_START_PASS ? START : 0, n == OTHER_START_PASS ? START : 0};
    };
    // the in-play sequence's answer in frame n
    std::function<uint32_t(uint32_t)> answer = [](uint32_t n) { return n == FRAMES + 1 ? NEXT_STATE : 0; };

    void SetUp() override
    {
        PlayTest::SetUp();
        cycle_budget = 400000000;
        // the real routines of the run
        for (uint32_t a : {GAME_RECORD_ADDRESS, INPUT_KEEP_HIGH, INPUT_CLEAR_EDGES, SET_BUTTONS, HOLD_START_SELECT,
                           SEQUENCE_REQUEST, SEQUENCE_ARGUMENT_SET, SEQUENCE_ARGUMENT, SEQUENCE_RESULT_SET,
                           SIDE_FORCED, SIDE_DOWN, SIDE_LOW_GAUGE, SLOW_DOWN, MATCH_HUD_UP, CPU_RECORD,
                           COMMAND_TABLES, WEIGHTED_PICK, PAUSE_CHECK, LIVE_TAIL, LIVE_PREV})
            unstub(a);
        // The pause screen's sound service, screen-effect save and restore and menu-page reset
        // are the real routines. Stand-ins: the pause texts, caption and message (drawing), the
        // pause menu (no owner's menu is opened here), the CD-audio volume (the CD library's mix,
        // read here as the volumes asked for) and the voice library's key-on under the sound
        // service (it needs a loaded bank and the SPU).
        for (uint32_t a : {ps::PAUSE_TEXTS, ps::PAUSE_CAPTION, ps::MISSING_TEXT, ps::CD_VOLUME, KEY_ON})
            stub(a, {});
        stub_result(ps::PAUSE_MENU, 0);
        poke(RECORD_WORD, GAME_RECORD);
        // a screen effect under way, which the darkening passes replace
        poke(EFFECT_COUNTER, 7);
        poke(EFFECT_STATE, 3);
        stub(ps::FULL_SCREEN_FLAT, {[](CPUState&) {
                                        poke(EFFECT_COUNTER, 0x99);
                                        poke(EFFECT_STATE, 0);
                                    },
                                    {},
                                    {},
                                    false});
        // two live objects, the side objects: 1 linked last, 0 before it
        poke_byte(LIVE_TAIL_BYTE, 1);
        poke_byte(PREV_LINKS + 1, 0);
        poke_byte(PREV_LINKS + 0, 0xFF);
        // the continuation tables: word 15 of the first (a pause's result 5) leaves with 0x15
        for (uint32_t i = 0; i < CONT_TABLE_WORDS; ++i) {
            text_word(FIRST_CONT_TABLE + 4 * i, i == 15 ? CONT_STATE_15 : CONT_FRAME_GOES_ON);
            text_word(OPTION_CONT_TABLE + 4 * i, CONT_OPTIONS_APPLY);
        }

        poke_byte(GAME_RECORD + G_MODE, 2);
        poke_byte(GAME_RECORD + G_SIDE0, 4);
        poke_byte(GAME_RECORD + G_SIDE1, 9);
        poke_byte(GAME_RECORD + 0x1E, 0);    // a person plays side 0
        poke_byte(GAME_RECORD + 0x52, 1);    // the computer side 1
        poke_byte(GAME_RECORD + 0x25, 0x41); // both controllers present
        poke_byte(GAME_RECORD + 0x59, 0x41);
        poke_byte(GAME_RECORD + 0x9A, CD_VOLUME_OPTION);
        poke_byte(GAME_RECORD + G_HUD_NUMBER, 2);
        poke_byte(SIDE1_COMPUTER, 1);
        poke_byte(FIGHT_BYTE, 1);
        poke_byte(HUD_BYTE, 1);
        poke_half(OBJECT_1 + O_FACING, 0x8000);

        // the computer: always draws from class 1's list, one frame of synthetic input
        poke_byte(CPU + R_CLASS, 2);
        poke_byte(CPU + 0x1B, 10);
        poke(CPU_TABLES, PICK_LIST);
        for (uint32_t i = 0; i < 5; ++i) // (0x20, 50), (0x21, 50), the end
            poke_byte(PICK_LIST + i, std::vector<uint32_t>{0x20, 50, 0x21, 50, 0xFF}[i]);
        stub_result(SITUATION, 1);
        stub_result(RANDOM, 37);
        stub(INPUT_GENERATOR, {[this](CPUState&) {
                                   const bool first = generated++ == 0;
                                   poke_half(CPU + R_HELD, first ? 0x2040 : 0);
                                   poke_half(CPU + R_PRESSED, first ? 0x0040 : 0);
                               },
                               {},
                               {},
                               false});

        stub(MATCH_UPDATE, {[this](CPUState&) {
                                side1_buttons.push_back(peek_half(INPUT_1));
                                const Pair p = pressed(++updates);
                                poke_half(INPUT_0 + 0xE, p.side0);
                                poke_half(INPUT_1 + 0xE, p.side1);
                            },
                            {},
                            {},
                            false});
        // the pad read: latch, then the pass's buttons (the pause's pass 1 reads none)
        stub(ps::READ_PADS, {[this](CPUState& c) {
                                 const Pair p = pads(++reads + 1);
                                 const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                                 for (uint32_t r : {a, b}) {
                                     poke_half(r + 2, peek_half(r));
                                     poke_half(r + 0xC, peek_half(r + 6));
                                 }
                                 poke_half(a, p.side0);
                                 poke_half(b, p.side1);
                             },
                             {},
                             {},
                             false});
        stub(SEQUENCE_RUN, {[this](CPUState& c) { c.gpr[psx::V0] = answer(++answers); }, {}, {}, false});
    }

    // Flips counted from each call of the in-play sequence to the next.
    std::vector<uint32_t> flips_per_frame() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls) {
            if (c.address == SEQUENCE_RUN)
                out.push_back(0);
            else if (c.address == FLIP && !out.empty())
                ++out.back();
        }
        return out;
    }
};

TEST_F(PlayRunTest, FramesWithTheComputerSideAPauseAndResumeEndOnTheSequencesAnswer)
{
    constexpr uint32_t SAVED[] = {psx::S0, psx::S1, psx::S2, psx::S3, psx::S4, psx::S5, psx::S6, psx::S7, psx::FP};
    for (uint32_t r : SAVED)
        ctx.gpr[r] = 0x5A5A0000 + r;
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), NEXT_STATE);
    EXPECT_TRUE(unhandled.empty());
    for (uint32_t r : SAVED)
        EXPECT_EQ(ctx.gpr[r], 0x5A5A0000 + r) << r;

    // frames: each ran its match update, flip and replay count; the last only its sequence
    EXPECT_EQ(count(SEQUENCE_RUN), FRAMES + 1);
    EXPECT_EQ(updates, FRAMES);
    EXPECT_EQ(peek(REPLAY_COUNT), FRAMES);
    EXPECT_EQ(count(FLIP), FRAMES + PASSES);

    // the pause's passes all fall in the frame after the press
    std::vector<uint32_t> want(FRAMES + 1, 1);
    want[PRESS_FRAME] = PASSES + 1;
    want.back() = 0;
    EXPECT_EQ(flips_per_frame(), want);

    // objects updated in frames only, drawn newest first in frames and pause passes alike
    EXPECT_EQ(first_args(OBJECT_UPDATE).size(), 2 * FRAMES);
    const std::vector<uint32_t> drawn = first_args(OBJECT_DRAW);
    ASSERT_EQ(drawn.size(), 2 * (FRAMES + PASSES));
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], i % 2 ? OBJECT_0 : OBJECT_1) << i;

    // the darkening: 4, 8, ..., 84, then held at 84
    std::vector<uint32_t> levels;
    for (const Call& c : calls_to(ps::FULL_SCREEN_FLAT)) {
        levels.push_back(c.a[0]);
        EXPECT_EQ(c.a[3], 2u);
    }
    ASSERT_EQ(levels.size(), PASSES);
    for (uint32_t p = 0; p < PASSES; ++p)
        EXPECT_EQ(levels[p], std::min(4 * (p + 1), 84u)) << p;

    // the first pass reads no pads; side 1's Start (not an owner) ends nothing; the screen's
    // records lie in the check's frame below the loop's
    EXPECT_EQ(reads, PASSES - 1);
    constexpr uint32_t CHECK_SP = STACK - LOOP_FRAME - 0x298;
    for (const Call& c : calls_to(ps::READ_PADS)) {
        EXPECT_EQ(c.a[0], CHECK_SP + 0x18);
        EXPECT_EQ(c.a[1], CHECK_SP + 0x140);
    }
    // the CD audio muted each pass, the option's volume back on resume; the sound twice
    const auto volumes = calls_to(ps::CD_VOLUME);
    ASSERT_EQ(volumes.size(), PASSES + 1);
    for (uint32_t p = 0; p < PASSES; ++p)
        EXPECT_EQ(volumes[p].a[0] | volumes[p].a[1], 0u);
    EXPECT_EQ(volumes.back().a[0], CD_VOLUME_OPTION);
    EXPECT_EQ(volumes.back().a[1], CD_VOLUME_OPTION);
    EXPECT_EQ(count(KEY_ON), 2u);
    // the effect saved on opening and restored on resume
    EXPECT_EQ(peek(SAVED_COUNTER), 7u);
    EXPECT_EQ(peek(SAVED_STATE), 3u);
    EXPECT_EQ(peek(EFFECT_COUNTER), 7u);
    EXPECT_EQ(peek(EFFECT_STATE), 3u);
    EXPECT_EQ(count(OT_CLEAR), 0u);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x9B), 0u);

    // side 0's live record holds the screen's last buttons as now and before: no new press
    EXPECT_EQ(peek_half(INPUT_0 + 2), START);
    EXPECT_EQ(peek_half(INPUT_0 + 6), START);
    EXPECT_EQ(peek_half(INPUT_0 + 0xC), START);

    // the computer side: a pick each frame, its buttons fed from the synthetic words once
    EXPECT_EQ(count(INPUT_GENERATOR), FRAMES);
    EXPECT_EQ(count(RANDOM), FRAMES);
    EXPECT_EQ(peek_half(CPU + R_COMMAND), 0x20u);
    EXPECT_EQ(peek_half(CPU + R_PREVIOUS), 0x20u);
    EXPECT_EQ(peek(CPU + R_STEP), 0xFFFFFFFFu);
    EXPECT_EQ(peek(CPU + R_QUIET), FRAMES - 1);
    std::vector<uint32_t> fed(FRAMES, 0);
    fed[0] = 0x8040;
    EXPECT_EQ(side1_buttons, fed);
}

TEST_F(PlayRunTest, StartOnTheComputersPadJoinsAndTheJoinSequenceAnswers)
{
    // side 1's Start after frame 2; the sequence answers once the join sequence is selected
    pressed = [](uint32_t n) { return Pair{0, n == 2 ? START : 0}; };
    answer = [](uint32_t) { return peek_byte(SELECTOR_BYTE) == 60 ? 0x0Bu : 0u; };
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), 0x0Bu);
    EXPECT_TRUE(unhandled.empty());

    EXPECT_EQ(answers, 4u);
    EXPECT_EQ(updates, 3u);
    EXPECT_EQ(peek_byte(STEP_BYTE), 30u);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x8D), 1u);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x88), 4u);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x89), 9u);
    // the pads were read once for the join; no pause
    EXPECT_EQ(reads, 1u);
    EXPECT_EQ(count(ps::FULL_SCREEN_FLAT), 0u);
    EXPECT_EQ(flips_per_frame(), (std::vector<uint32_t>{1, 1, 1, 0}));
}

TEST_F(PlayRunTest, StartAndSelectHeldInThePauseResetThroughTheFirstTable)
{
    // held on the computer's pad (no owner, no menu) from pass 2 (pass 1 reads nothing): the
    // 121st holding pass ends the pause with 5, which leaves the loop through word 15 of the
    // first continuation table
    pads = [](uint32_t) { return Pair{0, START_SELECT}; };
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), 0x15u);
    EXPECT_TRUE(unhandled.empty());

    constexpr uint32_t RESET_PASSES = 122;
    EXPECT_EQ(reads, RESET_PASSES - 1);
    EXPECT_EQ(flips_per_frame(), (std::vector<uint32_t>{1, 1, 1, RESET_PASSES}));
    EXPECT_EQ(updates, PRESS_FRAME);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x9B), 1u);
    EXPECT_EQ(peek_byte(GAME_RECORD + G_HUD_NUMBER), 0u);
    // no volume, sound or screen-effect restore
    EXPECT_EQ(count(ps::CD_VOLUME), RESET_PASSES - 1);
    EXPECT_EQ(count(KEY_ON), 1u);
    EXPECT_EQ(peek(SAVED_COUNTER), 7u);
    EXPECT_EQ(peek(EFFECT_COUNTER), 0x99u);
    // the live records took the screen's last buttons
    EXPECT_EQ(peek_half(INPUT_1 + 2), START_SELECT);
    EXPECT_EQ(peek_half(INPUT_1 + 6), START_SELECT);
    EXPECT_EQ(count(ps::PAUSE_MENU), 0u);
    // the menu page reset: both ordering tables emptied
    EXPECT_EQ(first_args(OT_CLEAR), (std::vector<uint32_t>{OT_0, OT_1}));
}

// After play: both sides back to pad control, then on into the side-selection body of the
// mode flow on the same open frame, by the gauge bars (game mode 3) or the side HUD.
class AfterPlayRunTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        stub(ps::AFTER_PLAY_BODY, {{}, {}, {}, true});
    }
};

TEST_F(AfterPlayRunTest, RunsOnIntoTheSelectionBodyOnItsOpenFrame)
{
    struct Case {
        uint32_t mode, build;
    };
    for (const Case& k : {Case{3, GAUGES_BUILD}, Case{2, SIDE_HUD_BUILD}, Case{5, SIDE_HUD_BUILD}}) {
        SCOPED_TRACE(k.mode);
        calls.clear();
        poke_byte(GAME_RECORD + G_MODE, k.mode);
        poke_byte(SIDE_RECORD_0 + S_COMPUTER, 1);
        poke_byte(SIDE_RECORD_1 + S_COMPUTER, 1);
        poke_half(INPUT_1 + 0x120, 1);
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::S3] = 0x33;
        ctx.gpr[psx::A0] = GAME_RECORD;
        EXPECT_EQ(call(ps::AFTER_PLAY), Outcome::ESCAPED);
        EXPECT_EQ(order({GAUGES_BUILD, SIDE_HUD_BUILD}), std::vector<uint32_t>{k.build});
        // the body is entered with the record in s3, s0 = 0, v0 = 0x80080000 and the frame
        // holding the caller's ra and s3
        ASSERT_EQ(calls.back().address, ps::AFTER_PLAY_BODY);
        const uint32_t sp = ctx.gpr[psx::SP];
        EXPECT_EQ(sp, STACK - 0x60);
        EXPECT_EQ(ctx.gpr[psx::S0], 0u);
        EXPECT_EQ(ctx.gpr[psx::S3], GAME_RECORD);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x80080000u);
        EXPECT_EQ(peek(sp + 0x58), STOP);
        EXPECT_EQ(peek(sp + 0x54), 0x33u);
        EXPECT_EQ(peek_byte(SIDE_RECORD_0 + S_COMPUTER) | peek_byte(SIDE_RECORD_1 + S_COMPUTER), 0u);
        EXPECT_EQ(peek_half(INPUT_1 + 0x120), 0u);
    }
}

// Play set up again: the record idle, then the play set-up with its side set-up (first round)
// or side reset (later rounds) run for real, the objects started on their scripts.
class SetUpRunTest : public PlayTest, public BiosSide {
protected:
    static constexpr uint32_t ROUND_BYTE = 0x80091FCC, KEYED_LISTS = 0x8007CF58, KEY_SLOT = 5,
                              SCRIPT_LIST = 0x80130000;
    static constexpr uint32_t MATCH_ENTRIES = 0x80091270, MATCH_ENTRY_SIZE = 0xAC, KEYED_TABLE = 0x80091070;
    static constexpr uint32_t SIDE_PALETTES = 0x8008F418, NAME_RECORDS = 0x80072AE4, SIDE_NAME = 0x27F;
    static constexpr uint32_t BIOS_STRING_COPY = 0xBFC0590C;  // A0 0x19
    static uint32_t script_record(uint32_t n) { return 0x80131000 + 0x40 * n; }
    static uint32_t palette(uint32_t c, uint32_t n) { return 0x7000 + 0x100 * c + n; }

    void SetUp() override
    {
        PlayTest::SetUp();
        cycle_budget = 50000000;
        for (uint32_t a :
             {GAME_RECORD_ADDRESS, CPU_RECORD, SEQUENCE_RESULT_SET, MATCH_ROUND, SIDE_SET_UP, SIDE_RESET})
            unstub(a);
        // The scripts' run is the scripts area's own (here only the objects it is started on are
        // checked).
        stub(ps::RUN_SCRIPT, {});
        // the side name's copy through the BIOS's string copy; the character's name record
        call_table(psx::VECTOR_A0, 0x19, BIOS_STRING_COPY);
        boot_kernel();
        install_vectors();
        poke_string(NAME_RECORDS + 10 * 3, "KAGE");
        // both sides' selection 3, whose keyed record is entry KEY_SLOT, its list the scripts
        poke_byte(MATCH_ENTRIES, 3);
        poke_byte(MATCH_ENTRIES + MATCH_ENTRY_SIZE, 3);
        for (uint32_t i = 0; i < 64; ++i)
            poke_words(KEYED_TABLE + 8 * i, {i == KEY_SLOT ? 3u : 0xFFFFFFFF, 0xFFFFFFFF});
        poke(KEYED_LISTS + 4 * KEY_SLOT, SCRIPT_LIST);
        // the side palette table: rows of five, element n of row c is palette(c, n)
        for (uint32_t c = 0; c < 2; ++c)
            for (uint32_t n = 0; n < 5; ++n)
                poke_half(SIDE_PALETTES + 2 * (5 * c + n), palette(c, n));
        for (uint32_t n = 0; n < 0x70; ++n)
            poke(SCRIPT_LIST + 4 * n, script_record(n));
        poke_byte(OBJECT_0 + 0x58, 0);
        poke_byte(OBJECT_1 + 0x58, 1);
        poke_byte(CPU + 1, 1);
        poke_byte(CPU + 2, 1);
        poke_byte(CPU + 3, 1);
    }
};

TEST_F(SetUpRunTest, SidesStartOnTheirScriptsInTheFirstRoundAndOnScriptZeroLater)
{
    struct Case {
        uint32_t round, side0, side1, script0, script1;
    };
    for (const Case& k : {Case{0, 3, 2, 0x57, 0x63}, Case{0, 2, 3, 0x63, 0x57}, Case{0, 1, 7, 0x54, 0x51},
                          Case{0, 5, 5, 0x3F, 0x3F}, Case{1, 3, 2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << k.round << " " << k.side0 << " " << k.side1);
        calls.clear();
        poke_byte(ROUND_BYTE, k.round);
        poke_byte(GAME_RECORD + G_SIDE0, k.side0);
        poke_byte(GAME_RECORD + G_SIDE1, k.side1);
        for (uint32_t o : {OBJECT_0, OBJECT_1}) {
            poke(o + O_X, 0x1234);
            poke_half(o + 0x44, 0xEEEE);
            poke_half(o + 0xC, 0xEEEE);
        }
        for (uint32_t r : {SIDE_RECORD_0, SIDE_RECORD_1})
            poke_byte(r + SIDE_NAME, 0);
        EXPECT_EQ(run(ps::SET_PLAY_UP_AGAIN, {GAME_RECORD}), 0x0Du);
        EXPECT_TRUE(unhandled.empty());
        // the character's palettes only in the side set-up (element 0 of the side's row); both
        // objects' scripts run either way
        EXPECT_EQ(first_args(ps::RUN_SCRIPT), (std::vector<uint32_t>{OBJECT_0, OBJECT_1}));
        const uint32_t scripts[] = {k.script0, k.script1}, objects[] = {OBJECT_0, OBJECT_1};
        for (uint32_t side = 0; side < 2; ++side) {
            const uint32_t o = objects[side];
            EXPECT_EQ(peek(o + O_X), side ? 0x19000u : 0xF000u) << side;
            EXPECT_EQ(peek(o + O_Y), 0xD200u) << side;
            EXPECT_EQ(peek_half(o + 0x44), scripts[side]) << side;
            EXPECT_EQ(peek(o + 0x3C), script_record(scripts[side])) << side;
            EXPECT_EQ(peek(o + 0x34), script_record(scripts[side]) + 8) << side;
            EXPECT_EQ(peek_half(o + 0xC), k.round ? 0xEEEEu : palette(side, 0)) << side;
            // the selection's character name in the side record (set-up only)
            EXPECT_EQ(peek_string((side ? SIDE_RECORD_1 : SIDE_RECORD_0) + SIDE_NAME), k.round ? "" : "KAGE")
                << side;
        }
        EXPECT_EQ(peek_byte(CPU + 1) | peek_byte(CPU + 2) | peek_byte(CPU + 3), 0u);
        EXPECT_EQ(peek_byte(CPU + 0x1B), 10u);
    }
}

} // namespace
