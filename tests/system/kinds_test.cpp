// The synthetic game's run of computer kinds in turn (make_game_disc.py --screens kinds,
// tools/game_kinds.py) in the real program: side 1 played by the computer with characters of
// kinds 2, 8, 9, 0, 3, 4, 6 and 12, one match each, each left by the pause menu's quit but
// kind 3's, which the special finish ends at the first knock-down; their shared character code's
// run-time entry calls the helpers that only run-time code calls, and their computer tables pick
// special moves and a command script.
#include "system/game_support.h"

#include <cstring>
#include <map>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;
constexpr uint32_t kSide1Selection = kRecord + 0x50;
constexpr uint32_t kSideRecord1 = 0x8007CB88;
constexpr uint32_t kObject0 = 0x80089030, kObject1 = 0x8008912C, kObjectSize = 0xFC, kPoolSize = 96;
constexpr uint32_t kMarkers = 0x8007BF00;
constexpr uint32_t kCpuRecord = 0x80095DD0;
constexpr uint32_t kCpuTables = 0x80095B90;  // entry 56: command list 1
constexpr uint32_t kFighting = 0x80091FD9;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kModulePasses = 0x801FFFF0;
constexpr uint32_t kPauseMenuOpen = 0x8007B9C4, kPauseMenuPage = 0x8007BA60, kPauseMenuChoice = 0x8007BA6C;
// The shared character code of side 1 (tools/game_kinds.py): its results and scratch records.
constexpr uint32_t kCode = 0x8014C800, kResults = kCode + 0xD000, kScratch = kCode + 0xD100;
constexpr uint32_t kScratchRecordA = kScratch, kScratchRecordB = kScratch + 0x50, kBytePairs = kScratch + 0xB0,
                   kHalfPairs = kScratch + 0xC0, kDecodeBuffer = kCode + 0xD200;
constexpr uint32_t kHeldByKind = 248;
constexpr uint32_t kSelector = 0x8007BBC8;  // the in-play sequence
constexpr uint32_t kRoundEnd = 50, kFlowScreens = 60;
constexpr uint32_t kMatchWinner = 0x80091FD2, kWinsNeeded = 0x80091FD7;
constexpr uint32_t kSideRecord0 = 0x8007C8B8;
constexpr uint32_t kSpecialFinishKind = 3;
// Kind 12's input sequences: side 1's table, entry 1's progress (step number, timer, state).
constexpr uint32_t kSequenceProgress1 = 0x8008FA5A + 0x3A2 + 6 - 2;  // the word whose high half is it
constexpr uint32_t kSpanBytes = kCpuRecord + 0x48 - kSequenceProgress1;
// The word where each attack of side 1 leaves its variant and the object's type (tools/game_kinds.py).
constexpr uint32_t kAttackSeen = kScratch - 4;
constexpr uint32_t kSequenceWorkingCommand = 0x24, kHoldButton = 0x0020, kHeld = 0x16;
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
    std::vector<uint8_t> bytes(uint32_t address, uint32_t count) { return program.bytes(address, count); }

    // The pause menu's quit (Start, Select, down, cross, up, cross), as the practice match's test
    // gives it.
    void quit_match()
    {
        press(kStart);
        press(kSelect);
        EXPECT_EQ(program.word(kPauseMenuOpen), 1u) << "Select did not open the pause menu";
        press(kDown);
        EXPECT_EQ(program.word(kPauseMenuChoice), 1u);
        press(kCross);
        EXPECT_EQ(program.word(kPauseMenuPage), 1u);
        press(kUp);
        press(kCross);
    }

    // The run-time entry's calls, once in kind 2's match (the next match's load replaces the
    // file): each row's result, the records they changed.
    void check_helpers()
    {
        ASSERT_TRUE(wait_until([&] { return program.word(kResults) != 0; }, "the run-time entry's calls"));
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
        // Kind 2's packed idle frame, decoded for its drawing into side 1's decode buffer: the
        // literal block (upper byte 0x21, lower 0x75) repeated over the 16 rows of 8 bytes.
        const std::vector<uint32_t> decoded = program.words(kDecodeBuffer, 32);
        ASSERT_EQ(decoded.size(), 32u);
        for (uint32_t w = 0; w < 32; ++w)
            EXPECT_EQ(decoded[w], (w / 2) % 2 == 0 ? 0x21212121u : 0x75757575u) << "decoded word " << w;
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
};

// Each kind's match: its object carries the kind, the computer attacks (the variants in turn),
// and the kind's own routines act on the variants they know: kind 2 in variant 160 (the press
// or the timer), kind 8 in 390 and kind 9 in 2110 and 2130 hold the record (command 248, and
// 11 for 2130 facing the other side). Over the run the frame loop maps the special move (the
// record's sequence-started byte, working command 0x23) and starts and steps the command
// script (its pointer past list 1's step). In the last match (kind 12, with input sequences of its
// own) the move of sequence entry 1 is replayed step by step through each step action up to its
// hold. The run-time entry's calls give their results, and kind 2's packed frame is decoded.
TEST_F(SystemKinds, EightKindsInTurn)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "kinds"}, &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    const uint32_t kinds[] = {2, 8, 9, 0, 3, 4, 6, 12};
    bool moved = false, scripted = false;
    std::map<uint32_t, std::map<uint32_t, bool>> held;  // kind -> variant -> seen held by the kind
    for (const uint32_t kind : kinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ASSERT_TRUE(wait_until(
            [&] {
                return byte(kSide1Selection) == kind && half(kObject1 + 0x5C) == kind &&
                       byte(kSideRecord1 + 0x2C0) == 1 && byte(kFighting) == 1;
            },
            "the match of kind " + std::to_string(kind)));
        bool attacked = false;
        std::map<uint32_t, bool> want;
        if (kind == 2) want = {{160, false}};
        if (kind == 8) want = {{390, false}};
        if (kind == 9) want = {{2110, false}, {2130, false}, {2050, false}};
        ASSERT_TRUE(wait_until(
            [&] {
                // Few requests a poll (the server answers about one a frame): one read from
                // kind 12's sequence progress to the record's end (command list 1's entry on
                // the way), object 1's words +0x44 to its type but in kind 12's replay.
                const std::vector<uint8_t> span = bytes(kSequenceProgress1, kSpanBytes);
                if (span.size() != kSpanBytes) return false;
                auto at = [&](uint32_t address) {
                    uint32_t w;
                    std::memcpy(&w, &span[address - kSequenceProgress1], 4);
                    return w;
                };
                std::vector<uint32_t> r(0x12);
                for (uint32_t n = 0; n < 0x12; ++n) r[n] = at(kCpuRecord + 4 * n);
                std::vector<uint32_t> o(7);
                if (kind != 12) o = program.words(kObject1 + 0x44, 7);
                if (o.size() != 7) return false;
                const uint32_t variant = o[0] >> 16, command = r[2] >> 16 & 0xFFFF, mark = r[3] & 0xFFFF;
                // An attack of this kind's object: as a poll finds it, or the latest one its
                // update kept (a short match, like kind 3's, can end between polls); kind 12's
                // replay is judged without them, in one request a poll.
                auto attack = [&](uint32_t w) {
                    const uint32_t v = w >> 16;
                    return (w & 0xFFFF) == kind && (v == 160 || v == 390 || v >= 2050);
                };
                if (!attacked && kind != 12) attacked = attack(variant << 16 | (o[6] & 0xFFFF)) || attack(program.word(kAttackSeen));
                moved = moved || (r[6] & 0xFF) == 1;  // byte +0x18
                const uint32_t list = at(kCpuTables + 56 * 4);
                scripted = scripted || (list != 0 && r[7] == list + 2);
                auto it = want.find(variant);
                if (it != want.end()) {
                    const bool by_kind = (command == kHeldByKind && mark == kHeldByKind) ||
                                         (variant == 2130 && command == 11) || variant == 2050 ||
                                         (variant == 160 && ((r[0] >> 16 & 0xFF) == 2 || (r[2] & 0xFFFF) == 0x40));
                    it->second = it->second || by_kind;
                }
                for (const auto& [v, seen] : want)
                    if (!seen) return false;
                if (kind == 12) {
                    // The replay of move 0x34 (working command 0x24): its press-and-release
                    // toggle set, its fourth step the hold, whose pad word the tracker's action
                    // keeps pressing (step code 1) while the matcher sees it held.
                    const uint32_t steps = r[6];
                    return command == kSequenceWorkingCommand && (steps >> 16 & 0xFF) == 1 && (steps >> 24) == 1 &&
                           (r[2] & 0xFFFF) == kHoldButton && (at(kSequenceProgress1) >> 16) == 4 &&
                           at(kSequenceProgress1 + 4) >> 16 == kHeld;
                }
                return attacked;
            },
            "the attacks of kind " + std::to_string(kind)));
        held[kind] = want;
        if (kind == 2) check_helpers();
        const uint32_t pass = program.word(kModulePasses);
        if (kind == kSpecialFinishKind) {
            // The special finish: the first knock-down ends the match at once through the
            // round-end sequence (its steps 20 and 21 run overlay graphic D); side 1 wins with
            // the full count.
            bool round_end = false;
            ASSERT_TRUE(wait_until(
                [&] {
                    round_end = round_end || byte(kSelector) == kRoundEnd;
                    return round_end && byte(kSelector) == kFlowScreens;
                },
                "the special finish"));
            EXPECT_EQ(byte(kMatchWinner), 1u);
            EXPECT_EQ(byte(kSideRecord1 + 0x27A), byte(kWinsNeeded));
            EXPECT_EQ(half(kSideRecord0), 0u);
        } else {
            quit_match();
        }
        ASSERT_TRUE(wait_until([&] { return program.word(kModulePasses) == pass + 1; }, "the next match"));
    }
    EXPECT_TRUE(moved) << "no special move mapped";
    EXPECT_TRUE(scripted) << "no command script started and stepped";

    for (const uint32_t kind : {2u, 8u, 9u})
        for (const auto& [variant, seen] : held[kind])
            EXPECT_TRUE(seen) << "kind " << kind << " variant " << variant;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
