// Test rig of the play routines: stand-ins for every neighbour, a run helper and the call order.
#pragma once

#include "generated/game/play/play.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace play_rig {

using namespace routine_test;
using namespace game_play;

constexpr uint32_t GP = GameRoutineTest::GP;

// Every routine of other areas that the play routines call.
constexpr uint32_t NEIGHBOURS[] = {
    SEED_RANDOM, RANDOM, OT_CLEAR, LINK_PACKET, GAME_RECORD_ADDRESS, READ_PADS, INPUT_KEEP_HIGH,
    INPUT_CLEAR_EDGES, SET_BUTTONS, HOLD_START_SELECT, SEQUENCE_REQUEST, SEQUENCE_ARGUMENT_SET,
    SEQUENCE_ARGUMENT, SEQUENCE_RESULT_SET, SEQUENCE_RUN, STREAM_STEP, FLIP, PAUSE_CHECK, SCENE_SET_UP,
    CLAMP_TO_AREA, VIEW_INIT, VIEW_UPDATE, LIVE_TAIL, LIVE_PREV, POOL_RESET, POOL_TAKE, OBJECT_UPDATE,
    OBJECT_DRAW, MODULE_SET_UP, SET_LOAD_POINTER, SET_TABLE_AREA, SET_RESIDENT_END, LOAD_POINTER,
    ALIGN_LOAD_POINTER, SCENE_FILE, CLUT_RESET_0, CLUT_RESET_1, CLUT_RESET_3, FULL_SCREEN_QUAD,
    EFFECT_COUNTER, EFFECT_END, EFFECT_STEP, LAYER_FILE, COUNTDOWN_SET, COUNTDOWN_STEP, SEQUENCE_TABLE,
    COMMAND_ATTRIBUTES, CAPTIONS_BUILD, CAPTIONS_LINK, REPLAY_CAPTION_LINK, POPUP_CLEAR, RELEASE_GROUP,
    READ_FILE, SIDE_FLAGS_START, SIDE_DOWN, SIDE_FORCED, SIDE_LOW_GAUGE, SIDE_SET_UP, SIDE_RESET,
    SET_BYTE_BEA8, COUNTDOWN_WORD_STEP, COUNTDOWN_WORD_CLEAR, MATCH_RESET, SIDE_ENTRY_30, MATCH_UPDATE,
    SET_PUSH_BYTE, SIDE_SWITCH_ON, PUSH_APART, SET_BYTE_BEDA, SET_BYTE_BEDC, SLOW_DOWN, SLOW_DOWN_CANCEL,
    MARK_DOWN, MARKED_DOWN, SET_MATCH_FCF, MATCH_ROUND, SET_MATCH_FD0, SET_MATCH_FD1, SET_MATCH_FD4,
    SET_MATCH_FD5, SET_MATCH_FD6, SET_MATCH_FD8, MATCH_HUD_UP, BURST_BUILD, BURST_DRAW, PARTICLES_CLEAR,
    PARTICLES_STEP, RINGS_STEP, LINE_SWEEP, HUD_BUILD, BYTES_BF58_CLEAR, FLYING_PARTS, RING_RESET_0,
    RING_RESET_1, RING_DRAW_0, RING_DRAW_1, SIDE_HUD_BUILD, GAUGES_BUILD, MATCH_HUD_DRAW,
    ROUND_TIMER_START, ROUND_TIMER_TICK, GAUGES_DRAW, GAUGE_AT_TOP, COUNTERS_DRAW, FREEZE_CLEAR,
    FREEZE_RUNNING, FILE_NAME, TINT_STEP, POSITION_HISTORY, SOUND_AGE, SOUND_BANK_LOAD, SOUND_BANK_CLOSE,
    OPTION_MENU, OPTIONS_APPLY, MENU_WANTED, WEIGHTED_PICK, WEIGHTED_REPICK, SCRIPT_START, SCRIPT_STEP,
    SITUATION, COMMAND_TABLES, CPU_RECORD, COMMAND_CHECK, INPUT_GENERATOR, MOVE_COMMAND, REACTION,
    CPU_RECORD_RESET, PER_CHARACTER,
};

class PlayTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t n : NEIGHBOURS)
            stub_result(n, 0);
    }

    // Calls entry with a0.. = args; expects a return with sp restored; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    // The called neighbours in order, optionally only those of a set.
    std::vector<uint32_t> order(std::initializer_list<uint32_t> only = {}) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls) {
            bool keep = only.size() == 0;
            for (uint32_t o : only)
                keep = keep || o == c.address;
            if (keep)
                out.push_back(c.address);
        }
        return out;
    }

    // The calls of one address: their first argument.
    std::vector<uint32_t> first_args(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }
};

// Runs of the in-play frame loop: the in-play sequence ends the run after a number of frames,
// the object walks find no objects, and both continuation tables name the frame's way on.
class FrameTest : public PlayTest {
protected:
    static constexpr uint32_t EXIT_STATE = 0x33;

    void SetUp() override
    {
        PlayTest::SetUp();
        cycle_budget = 200000000;
        stub_result(LIVE_TAIL, 0xFF);
        stub_result(LIVE_PREV, 0xFF);
        for (uint32_t i = 0; i <= CONT_TABLE_WORDS; ++i)
            plant(FIRST_CONT_TABLE, i, CONT_FRAME_GOES_ON);
        for (uint32_t i = 0; i < CONT_TABLE_WORDS; ++i)
            plant(OPTION_CONT_TABLE, i, CONT_OPTIONS_APPLY);
    }

    void plant(uint32_t table, uint32_t index, uint32_t address) { text_word(table + 4 * index, address); }

    // Plays in game mode `mode` until the in-play sequence answers EXIT_STATE at the start of frame
    // frames + 1; gives v0.
    uint32_t play(uint32_t mode, uint32_t frames = 1)
    {
        std::vector<uint32_t> results(frames, 0);
        results.push_back(EXIT_STATE);
        stub(SEQUENCE_RUN, {{}, results, {}, false});
        poke_byte(GAME_RECORD + G_MODE, mode);
        return run(PLAY_FRAMES, {GAME_RECORD});
    }

    // The calls from the n-th call of `from` (0-based) up to the next one.
    std::vector<uint32_t> frame_calls(uint32_t from = SEQUENCE_RUN, size_t n = 0) const
    {
        std::vector<uint32_t> out;
        size_t seen = 0;
        for (const Call& c : calls) {
            if (c.address == from && seen++ == n + 1)
                break;
            if (seen == n + 1)
                out.push_back(c.address);
        }
        return out;
    }
};

} // namespace play_rig
