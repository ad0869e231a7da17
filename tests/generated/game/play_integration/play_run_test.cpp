// The in-play loop run through the dispatch table: a match of several frames with the computer
// playing side 1, a pause opened by side 0's Start and ended by it again, then the in-play
// sequence's answer. The pause check and screen, the sequence accessors, the input records'
// clear, edges, mapping, feed and hold, the match and side flag bytes and the computer's
// weighted pick are the real routines; drawing, sound, disc and the match update are stand-ins.
#include "generated/game/play/pause_side.h"
#include "generated/game/play/play_rig.h"

#include <vector>

namespace {

using namespace play_rig;
namespace ps = game_pause_side;

constexpr uint32_t CPU = 0x80095DD0, CPU_TABLES = 0x80095B90, PICK_LIST = 0x80120000;
constexpr uint32_t FIGHT_BYTE = 0x80091FD9, HUD_BYTE = 0x80091FD8;
constexpr uint32_t SIDE1_COMPUTER = SIDE_RECORD_1 + S_COMPUTER;
constexpr uint32_t NEXT_STATE = 0x0C, CD_VOLUME_OPTION = 0x50;

// Frames run in full before the answer; side 0's Start is newly pressed by the match update of
// PRESS_FRAME, so the pause opens in the check of the frame after it.
constexpr uint32_t FRAMES = 6, PRESS_FRAME = 3;
// Pause passes: side 1's Start in pass 3 (not an owner), side 0's Start released in pass 22
// and pressed again in pass 23.
constexpr uint32_t PASSES = 23, OTHER_START_PASS = 3, OWNER_START_PASS = 23;

class PlayRunTest : public PlayTest {
protected:
    std::vector<uint32_t> side1_buttons; // side 1's raw half as each match update finds it
    uint32_t updates = 0, reads = 0, generated = 0;

    void SetUp() override
    {
        PlayTest::SetUp();
        cycle_budget = 400000000;
        // the real routines of the run
        for (uint32_t a : {GAME_RECORD_ADDRESS, INPUT_KEEP_HIGH, INPUT_CLEAR_EDGES, SET_BUTTONS, HOLD_START_SELECT,
                           SEQUENCE_REQUEST, SEQUENCE_ARGUMENT_SET, SEQUENCE_ARGUMENT, SEQUENCE_RESULT_SET,
                           SIDE_FORCED, SIDE_DOWN, SIDE_LOW_GAUGE, SLOW_DOWN, MATCH_HUD_UP, CPU_RECORD,
                           COMMAND_TABLES, WEIGHTED_PICK, PAUSE_CHECK})
            unstub(a);
        // stand-ins of the pause screen's neighbours
        for (uint32_t a : {ps::PLAY_SOUND, ps::SAVE_EFFECT, ps::RESTORE_EFFECT, ps::PAUSE_TEXTS, ps::PAUSE_CAPTION,
                           ps::PAUSE_MENU, ps::MISSING_TEXT, ps::CD_VOLUME})
            stub(a, {});
        stub_result(LIVE_TAIL, 0xFF);
        stub_result(LIVE_PREV, 0xFF);

        poke_byte(GAME_RECORD + G_MODE, 2);
        poke_byte(GAME_RECORD + 0x1E, 0);    // a person plays side 0
        poke_byte(GAME_RECORD + 0x52, 1);    // the computer side 1
        poke_byte(GAME_RECORD + 0x25, 0x41); // both controllers present
        poke_byte(GAME_RECORD + 0x59, 0x41);
        poke_byte(GAME_RECORD + 0x9A, CD_VOLUME_OPTION);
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

        // the match update leaves side 0's Start newly pressed after PRESS_FRAME
        stub(MATCH_UPDATE, {[this](CPUState&) {
                                side1_buttons.push_back(peek_half(INPUT_1));
                                ++updates;
                                poke_half(INPUT_0 + 0xE, updates == PRESS_FRAME ? 0x0800 : 0);
                            },
                            {},
                            {},
                            false});
        // the pause screen's pad read: latch, then the pass's buttons (pass 1 reads none)
        stub(ps::READ_PADS, {[this](CPUState& c) {
                                 const uint32_t pass = ++reads + 1;
                                 const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                                 for (uint32_t r : {a, b}) {
                                     poke_half(r + 2, peek_half(r));
                                     poke_half(r + 0xC, peek_half(r + 6));
                                 }
                                 poke_half(a, pass == OWNER_START_PASS ? 0x0800 : 0);
                                 poke_half(b, pass == OTHER_START_PASS ? 0x0800 : 0);
                             },
                             {},
                             {},
                             false});
        std::vector<uint32_t> answers(FRAMES, 0);
        answers.push_back(NEXT_STATE);
        stub(SEQUENCE_RUN, {{}, answers, {}, false});
    }
};

TEST_F(PlayRunTest, FramesWithTheComputerSideAPauseAndResumeEndOnTheSequencesAnswer)
{
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), NEXT_STATE);
    EXPECT_TRUE(unhandled.empty());

    // frames: each ran its match update, flip and replay count; the last only its sequence
    EXPECT_EQ(count(SEQUENCE_RUN), FRAMES + 1);
    EXPECT_EQ(updates, FRAMES);
    EXPECT_EQ(peek(REPLAY_COUNT), FRAMES);
    EXPECT_EQ(count(FLIP), FRAMES + PASSES);

    // the pause runs inside the frame after the press, before that frame's effects
    std::vector<uint32_t> flips_between;
    for (const Call& c : calls) {
        if (c.address == SEQUENCE_RUN)
            flips_between.push_back(0);
        else if (c.address == FLIP && !flips_between.empty())
            ++flips_between.back();
    }
    std::vector<uint32_t> want(FRAMES + 1, 1);
    want[PRESS_FRAME] = PASSES + 1;
    want.back() = 0;
    EXPECT_EQ(flips_between, want);

    // the darkening: 4, 8, ..., 84, then held at 84
    std::vector<uint32_t> levels;
    for (const Call& c : calls_to(ps::FULL_SCREEN_FLAT)) {
        levels.push_back(c.a[0]);
        EXPECT_EQ(c.a[3], 2u);
    }
    ASSERT_EQ(levels.size(), PASSES);
    for (uint32_t p = 0; p < PASSES; ++p)
        EXPECT_EQ(levels[p], std::min(4 * (p + 1), 84u)) << p;

    // the first pass reads no pads; side 1's Start (not an owner) ends nothing
    EXPECT_EQ(reads, PASSES - 1);
    // the CD audio muted each pass, the option's volume back on resume; the sound twice
    const auto volumes = calls_to(ps::CD_VOLUME);
    ASSERT_EQ(volumes.size(), PASSES + 1);
    for (uint32_t p = 0; p < PASSES; ++p)
        EXPECT_EQ(volumes[p].a[0] | volumes[p].a[1], 0u);
    EXPECT_EQ(volumes.back().a[0], CD_VOLUME_OPTION);
    EXPECT_EQ(volumes.back().a[1], CD_VOLUME_OPTION);
    EXPECT_EQ(count(ps::PLAY_SOUND), 2u);
    EXPECT_EQ(count(ps::RESTORE_EFFECT), 1u);
    EXPECT_EQ(peek_byte(GAME_RECORD + 0x9B), 0u);

    // side 0's live record holds the screen's last buttons as now and before: no new press
    EXPECT_EQ(peek_half(INPUT_0 + 2), 0x0800u);
    EXPECT_EQ(peek_half(INPUT_0 + 6), 0x0800u);
    EXPECT_EQ(peek_half(INPUT_0 + 0xC), 0x0800u);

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

} // namespace
