// The synthetic game's run of computer kinds in turn (make_game_disc.py --screens kinds,
// tools/game_kinds.py) in the real program: side 1 played by the computer with characters of
// kinds 2, 8, 9, 0, 3, 4, 6 and 12, one match each, each left by the pause menu's quit but
// kind 3's, which the special finish ends at the first knock-down; their shared character code's
// run-time entry calls the helpers that only run-time code calls, and their computer tables pick
// special moves and a command script.
#include "system/game_support.h"

#include <map>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;
constexpr uint32_t kSide1Selection = kRecord + 0x50;
constexpr uint32_t kSideRecord1 = 0x8007CB88;
constexpr uint32_t kObject0 = 0x80089030, kObject1 = 0x8008912C, kObjectSize = 0xFC, kPoolSize = 96;
constexpr uint32_t kMarkers = 0x8007BF00;
constexpr uint32_t kFighting = 0x80091FD9;
constexpr uint32_t kReplayFrame = 0x8007BDB8;  // counted by every frame of the in-play loop
constexpr uint32_t kModulePasses = 0x801FFFF0;
constexpr uint32_t kModuleHold = 0x801FFFE8;  // while not 0, the module's pass waits once counted
constexpr uint32_t kPauseMenuOpen = 0x8007B9C4, kPauseMenuPage = 0x8007BA60, kPauseMenuChoice = 0x8007BA6C;
// The shared character code of side 1 (tools/game_kinds.py): its results and scratch records.
constexpr uint32_t kCode = 0x8014C800, kResults = kCode + 0xD000, kScratch = kCode + 0xD100;
constexpr uint32_t kScratchRecordA = kScratch, kScratchRecordB = kScratch + 0x50, kBytePairs = kScratch + 0xB0,
                   kHalfPairs = kScratch + 0xC0, kDecodeBuffer = kCode + 0xD200;
// Its latch of the states each frame of side 1's update found, and its hold word: 1 after the
// run-time entry's calls, 2 in the first fighting frame that finds the kind's states latched
// (with side 0's life above a margin, so no knock-down comes before a press acts); the test
// clears it (tools/game_character_kinds.S).
constexpr uint32_t kSeen = kResults + 0xE0, kHold = kResults + 0xE4;
constexpr uint32_t kHelpersHold = 1, kKindHold = 2;
// An attack (variant 160, 390 or 2050 up); variant 160 held by the kind (the record's command
// and mark 248, its byte +2 at 2 or its press 0x0040); 390 and 2110 held (248); 2130 held or in
// command 11 (facing the other side); 2050; the sequence-started byte (+0x18, the special move
// mapped, working command 0x23); the script pointer past command list 1's step; kind 12's replay
// of move 0x34 (working command 0x24) at its hold step: the press-and-release toggle set, the
// fourth step the hold, whose pad word (0x0020) the tracker's action keeps pressing (step code
// 1) while the matcher sees it held (state 0x16); the round-end sequence (selector 50); the
// screens after it (selector 60).
constexpr uint32_t kAttack = 1u << 0, kHeld160 = 1u << 1, kHeld390 = 1u << 2, kHeld2110 = 1u << 3,
                   kHeld2130 = 1u << 4, kSeen2050 = 1u << 5, kMoved = 1u << 6, kScripted = 1u << 7,
                   kReplay = 1u << 8, kRoundEnd = 1u << 9, kFlowAfter = 1u << 10;
constexpr uint32_t kMatchWinner = 0x80091FD2, kWinsNeeded = 0x80091FD7;
constexpr uint32_t kSideRecord0 = 0x8007C8B8;
constexpr uint32_t kSpecialFinishKind = 3;
constexpr const char* kStart = "0xFFF7";
constexpr const char* kSelect = "0xFFFE";
constexpr const char* kDown = "0xFFBF";
constexpr const char* kUp = "0xFFEF";
constexpr const char* kCross = "0xBFFF";

// The rows of the run-time entry, in order (tools/game_kinds.py ROWS_TABLE).
const char* const kRows[] = {
    "queue_switch",  "queue_empty_before", "queue_add",        "queue_full",     "queue_empty_after",
    "queue_take_index", "queue_take",      "queue_fill",       "height_reset",   "empty_routine",
    "byte_pair_sort", "script_number",     "empty_script_routine", "restart_step", "facing_chance",
    "any_flag_one",  "no_computer_side",   "contact_timer",    "contact_timer_clear", "contact_timer_after",
    "tint_start",    "colour_0",           "colour_1",         "colour_2",       "colour_3",
    "tint_flags",    "distance_class",     "other_frame_flag", "frame_and_flag", "state_test",
    "half_pair_sort", "weighted_pick",     "classify",         "bit_10",         "bit_11",
    "bit_12",        "sequence_step",      "direction_press",  "spray_red",      "spray_blue",
    "burst_red",     "burst_blue",         "spark_red",        "spark_blue",     "point_effect",
    "edge_group",    "row_46",             "pairs_up_to",
    "pair_of_level", "marker",             "marker_step",      "attribute_summary",
};
constexpr uint32_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

class SystemKinds : public PressedGameTest {
protected:
    // Clears a hold word: the guest goes on.
    void release(uint32_t address)
    {
        char line[128];
        std::snprintf(line, sizeof line, "{\"cmd\":\"write_ram\",\"id\":16,\"addr\":\"0x%08X\",\"val\":\"0\"}",
                      address);
        ASSERT_TRUE(program.request(line)["ok"].boolean) << "release of 0x" << std::hex << address;
    }

    // The pause menu's quit (Start, Select, down, cross, up, cross), from the kind's hold: Start
    // is given in the hold and kept until the next press, so that it lands in the fighting phase,
    // on the frame after the hold; the pause screen then waits for each press. The last cross
    // leaves the match, whose frames are not waited out (the module's hold stops them).
    void quit_match()
    {
        const Json start = program.request(std::string("{\"cmd\":\"set_input\",\"id\":10,\"buttons\":\"") +
                                           kStart + "\"}");
        ASSERT_TRUE(start["ok"].boolean) << start.text;
        release(kHold);
        frames(kHeldFrames + kActFrames);
        // Paused: the in-play frames stand still, and the pause screen's entry closed the menu
        // (its word, like the page and the choice, keeps the last match's quit until then).
        const uint32_t in_play = program.word(kReplayFrame);
        frames(kActFrames);
        EXPECT_EQ(program.word(kReplayFrame), in_play) << "Start did not pause";
        EXPECT_EQ(program.word(kPauseMenuOpen), 0u);
        press(kSelect);
        EXPECT_EQ(program.word(kPauseMenuOpen), 1u) << "Select did not open the pause menu";
        press(kDown);
        EXPECT_EQ(program.word(kPauseMenuChoice), 1u);
        press(kCross);
        EXPECT_EQ(program.word(kPauseMenuPage), 1u);
        press(kUp);
        const Json r = program.request(std::string("{\"cmd\":\"press\",\"id\":8,\"buttons\":\"") + kCross +
                                       "\",\"frames\":" + std::to_string(kHeldFrames) + "}");
        ASSERT_TRUE(r["ok"].boolean) << r.text;
    }

    // The run-time entry's calls, once in kind 2's match (the next match's load replaces the
    // file), read in the hold that follows them: each row's result, the records they changed.
    void check_helpers()
    {
        ASSERT_TRUE(wait_until([&] { return program.word(kHold) == kHelpersHold; }, "the run-time entry's calls"));
        const std::vector<uint32_t> results = program.words(kResults, 1 + kRowCount);
        ASSERT_EQ(results.size(), 1 + kRowCount);
        ASSERT_EQ(results[0], kRowCount) << "rows run";
        std::map<std::string, uint32_t> v;
        for (uint32_t n = 0; n < kRowCount; ++n) v[kRows[n]] = results[1 + n];
        EXPECT_EQ(v["queue_switch"], 0u);
        EXPECT_EQ(v["queue_empty_before"], 1u);
        EXPECT_EQ(v["queue_full"], 0u);
        EXPECT_EQ(v["queue_empty_after"], 0u);
        EXPECT_EQ(v["queue_take_index"], 0u);
        EXPECT_TRUE(v["queue_take"] == 0x40 || v["queue_take"] == 0) << v["queue_take"];
        EXPECT_EQ(v["script_number"], 0x39u);
        EXPECT_LE(v["facing_chance"], 1u);
        EXPECT_EQ(v["any_flag_one"], 1u);
        EXPECT_EQ(v["no_computer_side"], 0u);
        EXPECT_EQ(v["contact_timer_after"], 0u);
        EXPECT_EQ(v["tint_flags"], kSideRecord1);
        EXPECT_LE(v["distance_class"], 2u);
        EXPECT_LE(v["other_frame_flag"], 1u);
        EXPECT_LE(v["frame_and_flag"], 2u);
        EXPECT_LE(v["state_test"], 1u);
        EXPECT_TRUE(v["weighted_pick"] <= 2u) << static_cast<int32_t>(v["weighted_pick"]);
        EXPECT_EQ(v["classify"], 0xFFFFFFFFu);
        EXPECT_EQ(v["bit_10"], 1u);
        EXPECT_EQ(v["bit_11"], 0u);
        EXPECT_EQ(v["bit_12"], 1u);
        EXPECT_EQ(v["sequence_step"], 1u);
        EXPECT_EQ(v["direction_press"], 0x10u);
        // The attribute summary of bits 10 and 12: only "bit 16 clear" (0x10), field 0.
        EXPECT_EQ(program.word(kScratch + 0xF4), 0x10u);
        // The button queue holds the added value; the tint block the flags and colours set.
        EXPECT_EQ(byte(kSideRecord1 + 0x258), 0x40u);
        EXPECT_EQ(byte(kSideRecord1 + 0xEC), 0x04u);
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(byte(kSideRecord1 + 0xEE + k), 0x11u + 0x10 * k) << "red " << k;
            EXPECT_EQ(byte(kSideRecord1 + 0xF2 + k), 0x12u + 0x10 * k) << "green " << k;
            EXPECT_EQ(byte(kSideRecord1 + 0xF6 + k), 0x13u + 0x10 * k) << "blue " << k;
        }
        // The pair sorts: by the second byte (30, 10, 50, 10 to 10, 10, 30, 50), by the signed key
        // half (3, -1, 3, 0 to -1, 0, 3, 3 with the equal keys in their order).
        EXPECT_EQ(program.word(kBytePairs), 0x0AD40AB2u);
        EXPECT_EQ(program.word(kBytePairs + 4), 0x32C31EA1u);
        EXPECT_EQ(program.words(kHalfPairs, 4),
                  (std::vector<uint32_t>{0x0001FFFF, 0x00030000, 0x00000003, 0x00020003}));
        // The step restart and the helpers on the scratch records.
        EXPECT_EQ(byte(kScratchRecordA + 0x1B), 9u);
        EXPECT_EQ(byte(kScratchRecordA + 0x18), 1u);
        EXPECT_EQ(half(kScratchRecordB + 8), 0x10u);
        EXPECT_EQ(half(kScratchRecordB + 6), 0x3000u);
        EXPECT_EQ(byte(kScratchRecordB + 0x31), 1u);
        // The creators: rows of three objects of type 0x46, six and then two of type 0x47
        // (pairs of levels 2, 1, 0 and the pair of level 1), the marker of type 0x7C kept for
        // side 1 and stepped once.
        EXPECT_EQ(half(v["row_46"] + 0x5C), 0x46u);
        const uint32_t marker = program.word(kMarkers + 4);
        EXPECT_EQ(half(marker + 0x5C), 0x7Cu);
        EXPECT_LE(v["marker_step"], 1u);
        std::map<uint32_t, int> types;
        for (uint32_t n = 0; n < kPoolSize; ++n) ++types[half(kObject0 + kObjectSize * n + 0x5C)];
        EXPECT_GE(types[0x46], 6) << "the row and the edge group's row";
        EXPECT_GE(types[0x41], 1) << "the point effect";
        EXPECT_GE(types[0x79], 1) << "the edge group's first object";
        // The spark colour choices: red (condition 15) marks bit 0x8000, blue (16) 0x4000; the
        // last choice (blue) left in the side record.
        EXPECT_EQ(half(kScratch + 0xEC), 0xC000u);
        EXPECT_EQ(byte(kSideRecord1 + 0x255), 1u);
        EXPECT_GE(types[0x47], 8);
    }

    // Kind 2's packed idle frame, decoded for its drawing into side 1's decode buffer: the literal
    // block (upper byte 0x21, lower 0x75) repeated over the 16 rows of 8 bytes.
    void check_decoded()
    {
        const std::vector<uint32_t> decoded = program.words(kDecodeBuffer, 32);
        ASSERT_EQ(decoded.size(), 32u);
        for (uint32_t w = 0; w < 32; ++w)
            EXPECT_EQ(decoded[w], (w / 2) % 2 == 0 ? 0x21212121u : 0x75757575u) << "decoded word " << w;
    }
};

// Each kind's match: its object carries the kind, the computer attacks (the variants in turn),
// and the kind's own routines act on the variants they know: kind 2 in variant 160 (the press
// or the timer), kind 8 in 390 and kind 9 in 2110 and 2130 hold the record (command 248, and
// 11 for 2130 facing the other side). Over the run the frame loop maps the special move (the
// record's sequence-started byte, working command 0x23) and starts and steps the command
// script (its pointer past list 1's step). In the last match (kind 12, with input sequences of its
// own) the move of sequence entry 1 is replayed step by step through each step action up to its
// hold. The run-time entry's calls give their results, and kind 2's packed frame is decoded.
// Side 1's update latches these states as each frame finds them and holds once the kind's are
// there; the test reads the match there, and the module holds its pass after each match.
TEST_F(SystemKinds, EightKindsInTurn)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "kinds"}, &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    const uint32_t kinds[] = {2, 8, 9, 0, 3, 4, 6, 12};
    bool moved = false, scripted = false;
    for (const uint32_t kind : kinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        if (kind == 2) {
            check_helpers();
            release(kHold);
        }
        ASSERT_TRUE(wait_until([&] { return program.word(kHold) == kKindHold; },
                               "the attacks of kind " + std::to_string(kind)));
        ASSERT_EQ(byte(kSide1Selection), kind);
        ASSERT_EQ(half(kObject1 + 0x5C), kind);
        EXPECT_EQ(byte(kSideRecord1 + 0x2C0), 1u) << "side 1 not played by the computer";
        EXPECT_EQ(byte(kFighting), 1u);
        const uint32_t seen = program.word(kSeen);
        if (kind == 12) {
            EXPECT_TRUE(seen & kReplay) << "kind 12's replay";
        } else {
            EXPECT_TRUE(seen & kAttack) << "no attack";
        }
        if (kind == 2) {
            EXPECT_TRUE(seen & kHeld160) << "kind 2 variant 160";
            check_decoded();
        }
        if (kind == 8) {
            EXPECT_TRUE(seen & kHeld390) << "kind 8 variant 390";
        }
        if (kind == 9) {
            EXPECT_TRUE(seen & kHeld2110) << "kind 9 variant 2110";
            EXPECT_TRUE(seen & kHeld2130) << "kind 9 variant 2130";
            EXPECT_TRUE(seen & kSeen2050) << "kind 9 variant 2050";
        }
        moved = moved || (seen & kMoved);
        scripted = scripted || (seen & kScripted);
        const uint32_t pass = program.word(kModulePasses);
        ASSERT_TRUE(program.write_byte(kModuleHold, 1));
        if (kind == kSpecialFinishKind) {
            release(kHold);
        } else {
            quit_match();
        }
        ASSERT_TRUE(wait_until([&] { return program.word(kModulePasses) == pass + 1; }, "the next match"));
        if (kind == kSpecialFinishKind) {
            // The special finish: the first knock-down ended the match at once through the
            // round-end sequence (its steps 20 and 21 run overlay graphic D) and the screens
            // after it; side 1 won with the full count. Read in the module's hold, before the
            // next match's load.
            const uint32_t finish = program.word(kSeen);
            EXPECT_TRUE(finish & kRoundEnd) << "no round end";
            EXPECT_TRUE(finish & kFlowAfter) << "no screens after the round end";
            EXPECT_EQ(byte(kMatchWinner), 1u);
            EXPECT_EQ(byte(kSideRecord1 + 0x27A), byte(kWinsNeeded));
            EXPECT_EQ(half(kSideRecord0), 0u);
        }
        release(kModuleHold);
    }
    EXPECT_TRUE(moved) << "no special move mapped";
    EXPECT_TRUE(scripted) << "no command script started and stepped";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
