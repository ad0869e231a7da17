// The synthetic game's side-selection screen in the real program (tools/game_select.py): the
// screen runner's module plays the sound service's fixed sounds, loads a bank and runs the
// voice routines, and sends the game to the side-selection mode routine; the screen is built
// and drawn, its voices age, and presses on port 1 move the cursors and options, take a choice
// back, ask for the reset (which runs the hold transition), then choose both sides for the
// match, which loads them and is paused and resumed.
#include "system/audio_support.h"
#include "system/game_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;               // GameStateRecord
constexpr uint32_t kPasses = 0x801FFFF0;               // the module's pass count
constexpr uint32_t kResults = 0x801FFFC0;              // the module's first-pass results
constexpr uint32_t kMoreResults = 0x801FFFA0;          // and those of its sound-slot calls
constexpr uint32_t kVoiceEntries = 0x80096590;         // VoiceEntry v at +12 v
constexpr uint32_t kNameLengths = 0x80096570;
constexpr uint32_t kGroups = 0x8007BFE8;               // the screen's packet group words
constexpr uint32_t kFadeLevel = 0x8007C024;
constexpr uint32_t kRowIndex = 0x8007BC20;
constexpr uint32_t kClearColours[2] = {0x800810D8, 0x80084EC0};  // words holding bytes +0x19..+0x1B
constexpr uint32_t kSideRecords[2] = {0x8007C8B8, 0x8007CB88};
constexpr uint32_t kObjects[2] = {0x80089030, 0x8008912C};
constexpr uint32_t kInputRecords[2] = {0x80088DE0, 0x80088F08};
constexpr uint32_t kHoldCounter = 0x8007C094, kSequenceLock = 0x8007BFC8;
constexpr uint32_t kCdMix = 0x8007BCA0;              // left and right volume, faded-out flag
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kFighting = 0x80091FD9;             // 1 while a round's fighting phase runs
constexpr uint32_t kLoadedBankCount = 0x8007BE00, kLoadedBankIds = 0x8007BDF8;
constexpr uint32_t kKeyedTable = 0x80091070;           // 64 entries: key word, value word
// The select latch (make_game_disc.py --select-latch, tools/game_select_latch.S): what the screen
// left, kept by the first sound tick that finds the chosen scene in the record: the words 1 once
// kept, the fade level, the CD-audio mix, the sides' +0x2BE, the load order, the ports' +0x120.
constexpr uint32_t kLatch = 0x801FFF80;
enum LatchWord { kLatchDone, kLatchFade, kLatchCdMix, kLatchSide0, kLatchSide1, kLatchLoadOrder, kLatchPort1 };
// tools/game_select.py: the names' letters, the pan and table index of the first pass, the
// sides and scene the second visit chooses.
constexpr uint32_t kNameLetters[13] = {3, 3, 4, 3, 4, 3, 3, 4, 3, 4, 3, 3, 4};
constexpr uint32_t kPan = 0x10, kTableEntry = 0x80072FB8 + 12 * 13;
constexpr uint32_t kSide0 = 5, kSide1 = 3, kScene = 2;
constexpr uint32_t kChoices = 10;
// Pad bits (a set bit is a held button in the game's word).
constexpr uint16_t kUp = 0x1000, kRight = 0x2000, kDown = 0x4000, kLeft = 0x8000, kSelect = 0x0100,
                   kStart = 0x0800, kL1 = 0x04, kR1 = 0x08, kCircle = 0x20, kCross = 0x40, kSquare = 0x80;
constexpr int kSeconds = 300;
// Frames from a pad change until the screen's step has acted on it (the controller library's
// exchange, the game's read and the step after the frame flip), with a margin.
constexpr uint64_t kSettleFrames = 10;
constexpr int kTapFrames = 8;
// Frames from the end of the last choice's press to the route's Start.
constexpr int kStartAfterSquare = 600;

class SystemSelect : public SystemTest {
protected:
    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    uint32_t half(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; }
    uint32_t side(uint32_t s, uint32_t field) { return byte(kRecord + 0x1C + 0x34 * s + field); }

    template <typename Done>
    bool wait_until(Done done, int seconds = kSeconds)
    {
        return poll_until(program, done, seconds);
    }

    void wait_frames(uint64_t n)
    {
        const uint64_t until = program.frame() + n;
        wait_until([&] { return program.frame() >= until; });
    }

    // The pad's own word for the game's button word: its two bytes in the other order, a clear
    // bit for a held button.
    static std::string pad_word(uint16_t buttons)
    {
        return std::to_string(0xFFFF ^ ((buttons >> 8) | (buttons & 0xFF) << 8));
    }

    // Holds the buttons on port 1 for frames frames, then waits until they are released and the
    // game's frames have read the release.
    void hold(uint16_t buttons, int frames)
    {
        program.request("{\"cmd\":\"press\",\"id\":6,\"buttons\":" + pad_word(buttons) + ",\"frames\":" +
                        std::to_string(frames) + "}");
        wait_until([&] { return program.request("{\"cmd\":\"pad_status\",\"id\":7}")["override"].text == "-1"; });
        wait_frames(kSettleFrames);
    }
    void tap(uint16_t buttons) { hold(buttons, kTapFrames); }

    // The owner group of the keyed record of key (the value's high half); -1 when absent.
    int group_of_key(uint32_t key)
    {
        const std::vector<uint32_t> table = program.words(kKeyedTable, 128);
        for (size_t i = 0; i + 1 < table.size(); i += 2)
            if (table[i] == key) return static_cast<int>(table[i + 1] >> 16);
        return -1;
    }

    Program program;
};

TEST_F(SystemSelect, SidesAreChosenByPressesOnTheSelectionScreen)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "select",
                          "--select-latch"}, &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The module's first pass: the fixed sounds take consecutive rotation voices, the every-60
    // sound plays at 120, the voice taken for the pan keeps it, both facing tests answer 0, the
    // record table's entry 13 lies 13 records on.
    ASSERT_TRUE(wait_until([&] { return program.word(kPasses) == 1 && side(0, 0) == 4; }));
    const std::vector<uint32_t> r = program.words(kResults, 12);
    ASSERT_EQ(r.size(), 12u);
    const uint32_t first = r[0];
    EXPECT_GE(first, 3u);
    EXPECT_EQ(r[1], first + 1);
    EXPECT_EQ(r[2], first + 2);
    EXPECT_EQ(r[3], first + 6) << "the every-60 sound did not play at 120";
    EXPECT_EQ(r[4], first + 8);
    EXPECT_EQ(half(kVoiceEntries + 12 * r[4] + 4), r[4]);
    EXPECT_EQ(half(kVoiceEntries + 12 * r[4] + 6), kPan);
    EXPECT_EQ(r[5], 0u);
    EXPECT_EQ(r[6], 0u);
    EXPECT_EQ(r[8], kTableEntry);
    // The two-file bank: its header opened under a free bank id, recorded as the first loaded
    // bank; its samples sent in whole 2048-byte pieces; the slot held the sample file.
    EXPECT_LT(r[9], 16u);
    EXPECT_EQ(program.word(kLoadedBankCount), 1u);
    EXPECT_EQ(half(kLoadedBankIds), r[9]);
    const uint32_t samples = static_cast<uint32_t>(fs::file_size(dir / "files" / "XSLOT.VB"));
    EXPECT_EQ(r[10], (samples + 2047) / 2048 * 2048);
    EXPECT_EQ(r[11], samples);
    // The sound slots and voice routines: an outcome of mode 0, sound 0x1D split into program 1
    // and tone 13, weights 128 + k and 128 - k, and the two routines that answer -1.
    const std::vector<uint32_t> m = program.words(kMoreResults, 7);
    ASSERT_EQ(m.size(), 7u);
    EXPECT_TRUE(m[0] <= 2 || m[0] == 0xFFFFFFFFu) << m[0];
    EXPECT_EQ(m[1], 13u);
    EXPECT_EQ(m[2], 0x000D0001u);
    EXPECT_EQ((m[4] & 0xFFFF) + (m[4] >> 16), 256u);
    EXPECT_EQ(m[3], m[4] & 0xFFFF);
    EXPECT_EQ(m[5], 0xFFFFFFFFu);
    EXPECT_EQ(m[6], 0xFFFFFFFFu);

    // The screen's entry state and build: selections 4 and 4, variants 0 and 4, black clear
    // colours, the name lengths, the group chain behind the name lists, the first name's first
    // letter, the fade level and the option panel's row.
    EXPECT_EQ(byte(kRecord + 4), 2u);
    EXPECT_EQ(side(1, 0), 4u);
    EXPECT_EQ(side(0, 1), 0u);
    EXPECT_EQ(side(1, 1), 4u);
    for (uint32_t c : kClearColours) EXPECT_EQ(program.word(c) & 0xFFFFFF00u, 0u);
    uint32_t letters = 0;
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(byte(kNameLengths + i), kNameLetters[i]) << "name " << i;
        letters += kNameLetters[i];
    }
    const std::vector<uint32_t> groups = program.words(kGroups, 40);
    ASSERT_EQ(groups.size(), 40u);
    EXPECT_EQ(groups[0], 0x801F4800u);
    EXPECT_EQ(groups[1], 0x801F4800u + 16 * letters + 0xCF0);
    EXPECT_EQ(groups[19], groups[18] + 0xC0);       // the option panel follows the side fields
    const std::vector<uint32_t> letter = program.words(0x801F4800, 4);
    EXPECT_EQ(letter[1] >> 24, 0x75u);              // 8x8 sprite, opaque, no colour modulation
    EXPECT_EQ(letter[2], (70u << 16) | (160 - 8 * kNameLetters[0]) / 2);
    EXPECT_EQ(letter[3] & 0xFFFF, 0xF600u);         // the glyph of 'A'
    EXPECT_EQ(half(kFadeLevel), 0u);
    EXPECT_EQ(program.word(kRowIndex), 0u);

    // Frames run: the cursor bar of side 0 sits on row 4 of ten, and every voice ages.
    const uint32_t age = program.word(kVoiceEntries + 8);
    wait_frames(30);
    EXPECT_GE(program.word(kVoiceEntries + 8), age + 30);
    const std::vector<uint32_t> bar = program.words(groups[1], 6);
    EXPECT_EQ(bar[2], (117u << 16) | 42);
    EXPECT_EQ(bar[5], (127u << 16) | 118);

    // Game mode 2, port 1 steps side 0: the cursor, the shared index, the five-valued option,
    // the computer control on and off, a choice that freezes the cursor and is taken back.
    const uint32_t shared = byte(kRecord + 0x19), option = byte(kRecord + 0x84);
    const uint32_t before_cursor = static_cast<uint32_t>(program.frame());
    tap(kDown);
    EXPECT_EQ(side(0, 0), 5u);
    // The cursor's sound keys a voice on audibly: a pitch and both volumes (from the SPU's key-on
    // log, which still holds it however long this process was held up).
    const KeyOn cursor_sound = first_spu_key_on(program, before_cursor);
    EXPECT_GE(cursor_sound.voice, 0) << "no key-on for the cursor's sound";
    EXPECT_NE(cursor_sound.pitch, 0u);
    EXPECT_NE(cursor_sound.vol_l, 0u);
    EXPECT_NE(cursor_sound.vol_r, 0u);
    tap(kRight);
    EXPECT_EQ(byte(kRecord + 0x19), (shared + 1) % kChoices);
    tap(kL1);
    EXPECT_EQ(byte(kRecord + 0x84), (option + 1) % 5);
    tap(kR1);
    EXPECT_EQ(byte(kSideRecords[0] + 0x2C0), 1u);
    EXPECT_EQ(side(0, 2), 1u);
    tap(kR1);
    EXPECT_EQ(byte(kSideRecords[0] + 0x2C0), 0u);
    tap(kCircle);
    EXPECT_EQ(side(0, 1), 0u);
    tap(kDown);
    EXPECT_EQ(side(0, 0), 5u) << "a chosen side's cursor moved";
    tap(kCross);
    EXPECT_EQ(side(0, 1), 1u);
    tap(kDown);
    EXPECT_EQ(side(0, 0), 6u) << "the choice was not taken back";
    EXPECT_EQ(side(1, 1), 0u) << "side 1's clash variant stayed after side 0 left its entry";

    // Start and Select held: the reset exit, then the side reset and the hold transition, and the
    // screen runner's next pass (game mode 3) comes back to the screen.
    hold(kStart | kSelect, 140);
    ASSERT_TRUE(wait_until([&] { return program.word(kPasses) == 2 && byte(kRecord + 4) == 3; }));
    EXPECT_EQ(half(kHoldCounter), 121u);
    EXPECT_EQ(byte(kSequenceLock), 0u);
    EXPECT_EQ(program.word(kSideRecords[0] + 0x24), 0u);
    EXPECT_EQ(program.word(kSideRecords[1] + 0x24), 0u);
    ASSERT_TRUE(wait_until([&] { return side(0, 0) == 4 && side(1, 1) == 4; }));
    EXPECT_EQ(program.word(kCdMix) & 0xFFFFFF, 0x006F70u) << "the module's music start";

    // Game mode 3 (the module started the music): port 1 moves the shared index to the scene,
    // chooses side 0 and then side 1; the closing fade runs, the music is faded out and the
    // match loads the chosen sides.
    for (uint32_t n = (kScene + kChoices - byte(kRecord + 0x19)) % kChoices; n > 0; --n) tap(kRight);
    EXPECT_EQ(byte(kRecord + 0x19), kScene);
    tap(kDown);
    tap(kCircle);
    tap(kUp);
    // The last choice and the match's first Start come by the input route, which the program
    // plays on by itself in its frames: the screen waits for square, and the match's fighting
    // phase begins some 400 frames after it, with the replay's 2700 frames running from the
    // match's start, so Start lands in the fighting phase with most of the replay left whatever
    // the test's pace, and the pause holds from there.
    program.request("{\"cmd\":\"input_route_clear\",\"id\":12}");
    for (const auto& [frames, buttons] : {std::pair{kTapFrames, kSquare}, {kStartAfterSquare, uint16_t{0}},
                                          {kTapFrames, kStart}, {1, uint16_t{0}}}) {
        const Json step = program.request("{\"cmd\":\"input_route_append\",\"id\":13,\"frames\":" +
                                          std::to_string(frames) + ",\"buttons\":" + pad_word(buttons) + "}");
        ASSERT_TRUE(step["ok"].boolean) << step.text;
    }
    ASSERT_TRUE(program.request("{\"cmd\":\"input_route_start\",\"id\":14}")["ok"].boolean);
    // What the screen left is read from the latch the match start set-up's scene byte fills:
    // the play set-up changes the input records some 90 frames later.
    ASSERT_TRUE(wait_until([&] { return program.word(kLatch + 4 * kLatchDone) == 1; }));
    const std::vector<uint32_t> chosen = program.words(kLatch, 8);
    ASSERT_EQ(chosen.size(), 8u);
    EXPECT_EQ(chosen[kLatchFade] & 0xFF, 255u);
    EXPECT_EQ(chosen[kLatchCdMix] & 0xFFFFFF, 0x010000u) << "the music was not faded out";
    EXPECT_EQ(chosen[kLatchSide0], 0u);
    EXPECT_EQ(chosen[kLatchSide1], 2u);
    EXPECT_EQ(chosen[kLatchLoadOrder], 1u);       // load order of two human sides
    for (int p = 0; p < 2; ++p) EXPECT_EQ(chosen[kLatchPort1 + p], 0u) << "port " << p + 1;
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 1; }));
    EXPECT_EQ(group_of_key(kSide0), 0);
    EXPECT_EQ(group_of_key(kSide1), 1);
    EXPECT_EQ(half(kObjects[0] + 0x5C), kSide0);
    EXPECT_EQ(half(kObjects[1] + 0x5C), kSide1);

    // In the fighting phase Start (the route's) pauses the match (the replay frame stands still)
    // and Start again resumes it, with the CD-audio mix back at the record's volume (the music
    // stays marked as faded out).
    ASSERT_TRUE(wait_until(
        [&] { return !program.request("{\"cmd\":\"input_route_status\",\"id\":15}")["active"].boolean; }));
    wait_frames(kSettleFrames);
    EXPECT_EQ(byte(kFighting), 1u) << "the route's Start came outside the fighting phase";
    const uint32_t paused_at = program.word(kReplayFrame);
    wait_frames(kSettleFrames);
    EXPECT_EQ(program.word(kReplayFrame), paused_at) << "Start did not pause the match";
    tap(kStart);
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) > paused_at + 1; }));
    const uint32_t volume = byte(kRecord + 0x9A);
    EXPECT_EQ(program.word(kCdMix) & 0xFFFFFF, 0x010000u | volume << 8 | volume);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
