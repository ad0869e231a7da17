// 300 frames of the computer opponent in the in-play frame loop: side 0 is the computer's, and
// the loop's computer-side step runs the situation, the weighted picks, the moves and scripts,
// the reaction and the input generator over a parsed CPU table file, planted command, step and
// move tables and the BIOS's random numbers; the pad words reach the side's input record.
// The rest of the frame (the in-play sequence, which counts the frames, the pause check, effects,
// the match update, drawing, the flip, sound and disc) are stand-ins, the match update being
// where each frame's outcome is read: this run is about the computer side. The per-character
// routine is a stand-in too, since its own pad words would mask the generator's; the debug text
// screens end the run if any is reached.
#include "generated/game/characters/characters.h"
#include "generated/game/play/play_rig.h"

#include <map>
#include <set>
#include <vector>

namespace {

using namespace play_rig;
namespace gc = game_characters;

uint32_t side_record(uint32_t side) { return gc::SIDE_RECORDS + gc::SIDE_RECORD_SIZE * side; }
uint32_t input_record(uint32_t side) { return gc::INPUT_RECORDS + gc::INPUT_RECORD_SIZE * side; }
constexpr uint32_t FRAME_COUNT = 0x8007B9F4;
constexpr uint32_t BIOS_RANDOM = 0xBFC060E4, SEED = 0x8548, FIRST_SEED = 12345;  // A0 0x2F

constexpr uint32_t RECORD = 0x80095DD0, POINTERS = 0x80095B90, WORK = 0x80095D90, FILE_AT = 0x800B0000;
constexpr uint32_t OBJECTS = 0x80089030, SEQUENCES = 0x8008F658, FRAME_RECORD = 0x800A3000;
constexpr uint32_t COMMAND_TABLE = 0x8001184C, STEP_TABLE = 0x80011C34, MOVE_TABLE = 0x80011D24,
                   STEP_ACTION_TABLE = 0x80011CF4;
constexpr uint32_t RETURNING_TEXT = 0x80019C10;
constexpr uint32_t FRAMES = 300, LEVEL_0_FROM = 150;

// Commands of the planted pick tables (weights 100 in all) and the entries the command table
// gives them.
const std::vector<std::pair<uint8_t, uint8_t>> PICKS = {{0x10, 15}, {0x13, 15}, {0x14, 10}, {0x15, 15}, {0x35, 10},
                                                        {0x4A, 10}, {0x12, 5},  {0x1D, 10}, {0x05, 10}};
const std::map<uint32_t, uint32_t> ENTRIES = {{1, 0x80048DD4},    {5, 0x80049664},    {0x10, 0x80048E10},
                                              {0x12, 0x80048DF8}, {0x13, 0x8004916C}, {0x14, 0x800494DC},
                                              {0x15, 0x80048E30}, {0x1D, 0x80049330}, {0x25, 0x80049694}};

uint32_t pad_feed(uint32_t facing, uint32_t direction, uint32_t buttons)
{
    uint32_t h = 0;
    if (direction & 0x2000)
        h = facing;
    else if (direction & 0x8000)
        h = facing == 0x2000 ? 0x8000 : 0x2000;
    return h | (direction & ~0xA000u & 0xFFFF) | buttons;
}

class ComputerSideRunTest : public PlayTest, public BiosSide {
protected:
    size_t frames = 0, waiting_frames = 0, script_frames = 0;
    std::set<uint32_t> picked;
    std::vector<uint32_t> pads;

    void SetUp() override
    {
        PlayTest::SetUp();
        cycle_budget = 400000000;
        // the computer-side step's routines, the input records' set-up and the game record
        for (uint32_t a : {GAME_RECORD_ADDRESS, INPUT_KEEP_HIGH, INPUT_CLEAR_EDGES, SET_BUTTONS, SIDE_FORCED,
                           SIDE_LOW_GAUGE, GAUGE_AT_TOP, FREEZE_RUNNING, COMMAND_ATTRIBUTES, WEIGHTED_PICK,
                           WEIGHTED_REPICK, SCRIPT_START, SCRIPT_STEP, SITUATION, COMMAND_TABLES, CPU_RECORD,
                           COMMAND_CHECK, INPUT_GENERATOR, MOVE_COMMAND, REACTION, CPU_RECORD_RESET, RANDOM})
            unstub(a);
        // the BIOS's generator, seeded
        call_table(psx::VECTOR_A0, 0x2F, BIOS_RANDOM);
        boot_kernel();
        install_vectors();
        poke(SEED, FIRST_SEED);
        for (uint32_t a : {RETURNING_TEXT, gc::TEXT_SCREEN, gc::FATAL_SCREEN})
            stub(a, {{}, {}, {}, true});
        // no live objects; both continuation tables go on with the frame
        stub_result(LIVE_TAIL, 0xFF);
        stub_result(LIVE_PREV, 0xFF);
        for (uint32_t i = 0; i <= CONT_TABLE_WORDS; ++i)
            text_word(FIRST_CONT_TABLE + 4 * i, CONT_FRAME_GOES_ON);
        for (uint32_t i = 0; i < CONT_TABLE_WORDS; ++i)
            text_word(OPTION_CONT_TABLE + 4 * i, CONT_OPTIONS_APPLY);
        plant_table_file();
        plant_game_tables();
        poke_byte(GAME_RECORD + G_MODE, 2);
        // side 0 driven, facing left; both objects on a frame record; input enabled
        poke_byte(side_record(0) + 0x2C0, 1);
        poke_half(OBJECTS + 8, 0x8000);
        poke_half(OBJECTS + 0x46, 0x123);
        for (uint32_t s = 0; s < 2; ++s)
            poke(OBJECTS + 0xFC * s + 0x3C, FRAME_RECORD);
        poke_byte(input_record(0) + 0x123, 1);
        poke_half(input_record(0) + 0x120, 1);
        // the record idle at level 2
        poke_byte(RECORD, 2);
        poke_byte(RECORD + 0x1B, 10);
        poke_half(RECORD + 0xA, 1);

        // each frame starts in the in-play sequence: the frame count, level 0 from frame 150,
        // the distance class in turns of 50 frames; the sequence ends the run after FRAMES
        stub(SEQUENCE_RUN, {[this](CPUState& c) {
                                c.gpr[psx::V0] = frames == FRAMES ? 0x33 : 0;
                                if (frames == FRAMES)
                                    return;
                                poke(FRAME_COUNT, 1000 + static_cast<uint32_t>(frames));
                                if (frames == LEVEL_0_FROM)
                                    poke_byte(RECORD, 0);
                                poke_byte(side_record(0) + 0x2B6, frames % 100 < 50 ? 1 : 2);
                                ++frames;
                            },
                            {},
                            {},
                            false});
        // the match update follows the computer-side step: the side's buttons as the pad feed
        // left them, the command and the waiting byte
        stub(MATCH_UPDATE, {[this](CPUState&) {
                                const uint32_t direction = peek_half(RECORD + 6), buttons = peek_half(RECORD + 8);
                                EXPECT_EQ(peek_half(input_record(0)), pad_feed(0x8000, direction, buttons)) << frames;
                                pads.push_back(peek_half(input_record(0)));
                                picked.insert(peek_half(RECORD + 0xA));
                                waiting_frames += peek_byte(RECORD + 2) != 0;
                                script_frames += peek_byte(RECORD + 3) == 1;
                            },
                            {},
                            {},
                            false});
    }

    // 48 weighted groups of the same picks, then 16 scripts: script 1 issues command 0x10.
    void plant_table_file()
    {
        std::vector<uint8_t> b;
        auto entry = [&](uint8_t x, uint8_t y = 0xEE) {
            b.push_back(x);
            b.push_back(y);
        };
        for (uint8_t g = 1; g <= 48; ++g) {
            entry(g);
            for (const auto& [value, weight] : PICKS)
                entry(value, weight);
            entry(0xFF);
        }
        entry(0x39);
        for (int j = 0; j < 16; ++j) {
            if (j)
                entry(0x11);
            entry(0xFC, 0x10);
            entry(0xFE);
        }
        entry(0xFD);
        for (size_t i = 0; i < b.size(); ++i)
            poke_byte(FILE_AT + static_cast<uint32_t>(i), b[i]);
        stub(gc::TEXT_SCREEN, {{}, {}, {}, true});
        run(gc::PARSE_CPU_TABLE, {POINTERS, WORK, FILE_AT});
    }

    void plant_game_tables()
    {
        for (uint32_t n = 1; n <= 249; ++n) {
            const auto it = ENTRIES.find(n);
            text_words(COMMAND_TABLE + 4 * (n - 1), {it == ENTRIES.end() ? 0x80048DD4 : it->second});
        }
        // down, up, no direction, back with the busy byte cleared, then nothing
        text_words(STEP_TABLE, {0x80048E8C, 0x80048EA8, 0x80048E9C, 0x80049154, 0x80048E7C});
        text_words(MOVE_TABLE + 4 * 2, {0x800499B8});
        for (uint32_t code = 1; code <= 11; ++code)
            text_words(STEP_ACTION_TABLE + 4 * (code - 1),
                       {code <= 4 ? std::vector<uint32_t>{0x80049770, 0x80049788, 0x8004979C, 0x800497B0}[code - 1]
                                  : 0x800497BC});
        // move 2: one step
        poke_half(SEQUENCES + 0x282 + 18 * 2 + 2, 1);
    }
};

TEST_F(ComputerSideRunTest, ThreeHundredFramesOfTheComputerSide)
{
    EXPECT_EQ(peek(SEED), FIRST_SEED);  // the parse draws nothing
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), 0x33u);
    EXPECT_TRUE(unhandled.empty());
    ASSERT_EQ(frames, FRAMES);
    ASSERT_EQ(pads.size(), FRAMES);
    // draws were made, each a pick or a chance of the level-0 half
    EXPECT_NE(peek(SEED), FIRST_SEED);
    // the picks as the frame ends them: 0x35 is mapped to a move, 0x4A starts a script and 0x1D
    // is acted on and replaced by 1, each within its frame (their traces are checked below)
    for (const auto& [value, weight] : PICKS) {
        if (value != 0x35 && value != 0x4A && value != 0x1D) {
            EXPECT_TRUE(picked.count(value)) << std::hex << unsigned(value);
        }
    }
    EXPECT_TRUE(picked.count(1));  // a missed level-0 chance
    EXPECT_GT(script_frames, 0u);  // a script ran
    // the back hold: 100 frames of waiting per pick of 0x12
    EXPECT_GE(waiting_frames, 99u);
    // the pad words reached the input record: up, back (facing left: right), button 0x80, down
    const std::set<uint32_t> seen(pads.begin(), pads.end());
    for (uint32_t pad : {0x1000u, 0x2000u, 0x0080u, 0x4000u})
        EXPECT_TRUE(seen.count(pad)) << std::hex << pad;
    // the move restarted entry 2 of the side's sequence table and ended at once
    EXPECT_EQ(peek_byte(RECORD + 0x19), 2u);
    EXPECT_EQ(peek_half(SEQUENCES + 0x3A2 + 6 * 2 + 4), 0x17u);
    for (uint32_t a : {RETURNING_TEXT, gc::TEXT_SCREEN, gc::FATAL_SCREEN})
        EXPECT_EQ(count(a), 0u) << std::hex << a;
    EXPECT_EQ(count(PER_CHARACTER), FRAMES);
}

} // namespace
