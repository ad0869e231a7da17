// 300 frames of the computer opponent through the dispatch table: a stand-in for the in-play
// loop's CPU block calls the routines in its order on a parsed CPU table file, planted command,
// step and move tables and scripted random numbers; the pad words reach the side's input record.
#include "generated/game/characters/characters_rig.h"

#include <map>
#include <set>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0, POINTERS = 0x80095B90, WORK = 0x80095D90, FILE_AT = 0x800B0000;
constexpr uint32_t OBJECTS = 0x80089030, SEQUENCES = 0x8008F658, FRAME_RECORD = 0x800A3000;
constexpr uint32_t COMMAND_TABLE = 0x8001184C, STEP_TABLE = 0x80011C34, MOVE_TABLE = 0x80011D24,
                   STEP_ACTION_TABLE = 0x80011CF4;
constexpr uint32_t HIT_RESET = 0x800197E4, REINIT = 0x80054D90, GAUGE_FULL = 0x800452A0, AT_MOST_5E = 0x8001991C,
                   TRACKERS = 0x80027E00, PAD_FEED = 0x8001CC78, PER_CHARACTER = 0x80054DA8;
constexpr uint32_t ATTRIBUTE = 0x8002EDDC, OBJECT_STATE_2 = 0x800208A0, RETURNING_TEXT = 0x80019C10,
                   MATCH_WORD = 0x80036790;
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

class CpuBlockRunTest : public CharactersTest {
protected:
    uint32_t lcg = 12345;
    size_t chance_draws = 0, picks = 0, moves = 0, scripts = 0, waiting_frames = 0;
    std::set<uint32_t> picked;

    void SetUp() override
    {
        CharactersTest::SetUp();
        cycle_budget = 20000000;
        stub(RANDOM, {[this](CPUState& c) {
                          lcg = lcg * 1103515245u + 12345u;
                          c.gpr[psx::V0] = (lcg >> 16) & 0x7FFF;
                      },
                      {},
                      {},
                      false});
        stub(PER_CHARACTER, {});
        stub_result(ATTRIBUTE, 0);
        stub_result(OBJECT_STATE_2, 1);
        stub_result(MATCH_WORD, 0);
        for (uint32_t a : {RETURNING_TEXT, TEXT_SCREEN, FATAL_SCREEN})
            stub(a, {{}, {}, {}, true});
        plant_table_file();
        plant_game_tables();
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
        stub(TEXT_SCREEN, {{}, {}, {}, true});
        run(PARSE_CPU_TABLE, POINTERS, WORK, FILE_AT);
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

    uint32_t call_with(uint32_t entry, std::vector<uint32_t> args)
    {
        args.resize(4, 0);
        return run(entry, args[0], args[1], args[2], args[3]);
    }

    // The CPU block of one frame, side 0 driven.
    void cpu_block(uint32_t frame)
    {
        const uint32_t sr = side_record(0), obj = OBJECTS, other = side_record(1);
        poke_half(RECORD + 0x10, peek_half(RECORD + 0xE));
        poke_half(RECORD + 0xE, call_with(DECIDE_SITUATION, {0, RECORD}));
        if (call_with(HIT_RESET, {sr}) != 0 && peek_half(RECORD + 0xA) != 0x43) {
            poke_half(RECORD + 0xC, 1);
            poke_half(RECORD + 0xA, 1);
            call_with(REINIT, {RECORD});
        }
        if ((peek(RECORD) & 0x00FFFF00) == 0 && peek_byte(RECORD + 0x1B) == 10) {
            poke_half(RECORD + 0xC, peek_half(RECORD + 0xA));
            const uint32_t level = peek_byte(RECORD);
            bool chance = true;
            if (level <= 1) {
                ++chance_draws;
                const int32_t r = static_cast<int32_t>(call_with(RANDOM, {}));
                chance = r % (level == 0 ? 10 : 4) == 1;
            }
            const uint32_t table = peek(POINTERS + 4 * (peek_half(RECORD + 0xE) - 1));
            uint32_t command = 1;
            if (chance) {
                ++picks;
                command = call_with(PICK_COMMAND, {table}) & 0xFFFF;
            }
            poke_half(RECORD + 0xA, command);
            if (peek_byte(sr + 0x2C1) >= 2 && (command == 0xF9 || command == 0x3A))
                poke_half(RECORD + 0xA, command = call_with(PICK_COMMAND_WITHOUT, {table, 0x3A, 0}) & 0xFFFF);
            if (command >= 0x33 && command <= 0x42 &&
                (peek_half(call_with(TRACKERS, {0}) + 18 * (command - 0x33) + 6) & 8) &&
                call_with(GAUGE_FULL, {sr}) == 0 && call_with(AT_MOST_5E, {sr}) == 0)
                poke_half(RECORD + 0xA, command = call_with(PICK_COMMAND_WITHOUT, {table, command, 0}) & 0xFFFF);
            picked.insert(command);
            if (command >= 0x33 && command <= 0x42) {
                ++moves;
                call_with(MAP_MOVE, {0, command, RECORD});
                poke_byte(RECORD + 1, 1);
            } else if (command >= 0x4A && command <= 0x59) {
                ++scripts;
                call_with(START_SCRIPT, {sr, RECORD, POINTERS});
            }
            poke(RECORD + 0x14, 0xFFFFFFFF);
        }
        if (peek_byte(RECORD + 3) == 1)
            call_with(STEP_SCRIPT, {obj, sr, RECORD});
        call_with(REACT, {0, RECORD});
        if (peek_byte(RECORD + 2) != 0)
            ++waiting_frames;
        call_with(GENERATE_INPUT, {0, RECORD});
        call_with(PER_CHARACTER, {RECORD, obj, 0, 1});
        const uint32_t direction = peek_half(RECORD + 6), buttons = peek_half(RECORD + 8);
        call_with(PAD_FEED, {input_record(0), peek_half(obj + 8), direction, buttons});
        EXPECT_EQ(peek_half(input_record(0)), pad_feed(0x8000, direction, buttons)) << frame;
        call_with(CHECK_CPU_RECORD, {0, RECORD});
        poke_half(RECORD + 0x44, peek_half(other + 0x30));
        if (peek_half(RECORD + 6) == 0 && peek_half(RECORD + 8) == 0) {
            poke(RECORD + 0x48, peek(RECORD + 0x48) + 1);
            if (static_cast<int32_t>(peek(RECORD + 0x48)) > 90) {
                poke(RECORD + 0x48, 0);
                call_with(REINIT, {RECORD});
            }
        } else {
            poke(RECORD + 0x48, 0);
        }
    }
};

TEST_F(CpuBlockRunTest, ThreeHundredFramesOfTheComputerSide)
{
    const size_t parse_draws = count(RANDOM);
    EXPECT_EQ(parse_draws, 0u);
    std::vector<uint32_t> pads;
    for (uint32_t frame = 0; frame < FRAMES; ++frame) {
        poke(FRAME_COUNT, 1000 + frame);
        if (frame == LEVEL_0_FROM)
            poke_byte(RECORD, 0);
        poke_byte(side_record(0) + 0x2B6, frame % 100 < 50 ? 1 : 2);
        cpu_block(frame);
        pads.push_back(peek_half(input_record(0)));
        if (HasFatalFailure())
            return;
    }
    // every draw is a pick or a chance of the frame loop's level-0 half
    EXPECT_EQ(count(RANDOM), picks + chance_draws);
    EXPECT_GT(chance_draws, 0u);
    EXPECT_EQ(count(PICK_COMMAND_WITHOUT), 0u);
    for (const auto& [value, weight] : PICKS)
        EXPECT_TRUE(picked.count(value)) << std::hex << unsigned(value);
    EXPECT_TRUE(picked.count(1));  // a missed level-0 chance
    EXPECT_GT(moves, 0u);
    EXPECT_GT(scripts, 0u);
    // the back hold: 100 frames of waiting per pick of 0x12
    EXPECT_GE(waiting_frames, 99u);
    // the pad words reached the input record: up, back (facing left: right), button 0x80, down
    const std::set<uint32_t> seen(pads.begin(), pads.end());
    for (uint32_t pad : {0x1000u, 0x2000u, 0x0080u, 0x4000u})
        EXPECT_TRUE(seen.count(pad)) << std::hex << pad;
    // the move restarted entry 2 of the side's sequence table and ended at once
    EXPECT_EQ(peek_byte(RECORD + 0x19), 2u);
    EXPECT_EQ(peek_half(SEQUENCES + 0x3A2 + 6 * 2 + 4), 0x17u);
    for (uint32_t a : {RETURNING_TEXT, TEXT_SCREEN, FATAL_SCREEN, MATCH_WORD})
        EXPECT_EQ(count(a), 0u) << std::hex << a;
    EXPECT_EQ(count(PER_CHARACTER), FRAMES);
}

} // namespace
