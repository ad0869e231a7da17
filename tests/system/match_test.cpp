// The synthetic game's match in the real program (tools/make_game_disc.py, tools/game_match.py):
// the demonstration match from its set-up through the play set-up, the per-side loading and the
// in-play frame loop to the end of its replay, and a prepared match with side 1 computer-driven,
// observed through the debug server.
#include "system/game_support.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;               // GameStateRecord
constexpr uint32_t kDemoCounter = 0x8007B9D4;           // gp+0x28, byte
constexpr uint32_t kRecording = 0x8007D090;             // the replay input table
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kSideRecords[2] = {0x8007C8B8, 0x8007CB88};
constexpr uint32_t kObjects[2] = {0x80089030, 0x8008912C};
constexpr uint32_t kInputRecords[2] = {0x80088DE0, 0x80088F08};
constexpr uint32_t kKeyedTable = 0x80091070;            // 64 entries: key word, value word (group in the high half)
constexpr uint32_t kLiveHead = 0x8007BE54, kLiveNext = 0x8008F5F8;
constexpr uint32_t kRoundDecided = 0x80091FD3, kWinner = 0x80091FD1;  // match bytes
constexpr uint32_t kCpuRecord = 0x80095DD0;
constexpr uint32_t kCpuDecision = 0x80048234;
// Port 1's pad record in the game-state record and its connection state word.
constexpr uint32_t kPadRecord1 = 0x800962BC, kPadState1 = 0x8007BC00;
constexpr uint32_t kPlayMode = 2, kReplayMode = 5;
constexpr uint32_t kFullLife = 188;
constexpr uint32_t kStartX[2] = {0xF000, 0x19000};
constexpr int kSeconds = 300;
constexpr size_t kPlaySceneColours = 40;
// Screenshots taken at most to get past frames black all over (each is answered a frame or more
// later).
constexpr int kFlashShots = 16;
// The game's code loaded at run time: the run-time module's area (side 0's character code lies
// inside it); side 1's character code lies above the text.
const std::vector<std::pair<uint32_t, uint32_t>> kRuntimeCode = {{0x800A4400, 0x800B9400}};
// The characters of the two sides and their code files' names (tools/game_match.py).
constexpr uint32_t kCharacters[2] = {11, 10};

class SystemMatch : public SystemTest {
protected:
    void build_disc(const std::string& screens)
    {
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", screens},
                             &log))
            << log;
        disc = dir / "game.iso";
        ASSERT_TRUE(fs::exists(disc)) << log;
    }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    uint32_t half(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; }

    // Polls until done() holds, the run ends or seconds pass; false with the run's tail noted.
    template <typename Done>
    bool wait_until(Done done, int seconds = kSeconds)
    {
        return poll_until(program, done, seconds);
    }

    std::vector<uint32_t> file_words(const std::string& name, size_t offset, size_t count)
    {
        std::ifstream in(dir / "files" / name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint32_t> out(count, 0xDEADDEAD);
        for (size_t i = 0; i < count && offset + 4 * i + 4 <= bytes.size(); ++i)
            std::memcpy(&out[i], &bytes[offset + 4 * i], 4);
        return out;
    }

    bool live(uint32_t index)
    {
        uint32_t i = byte(kLiveHead);
        for (int n = 0; n < 96 && i != 0xFF; ++n, i = byte(kLiveNext + i))
            if (i == index) return true;
        return false;
    }

    // The keyed record of key, its owner group (the value's high half); -1 when absent.
    int group_of_key(uint32_t key)
    {
        const std::vector<uint32_t> table = program.words(kKeyedTable, 128);
        for (size_t i = 0; i + 1 < table.size(); i += 2)
            if (table[i] == key) return static_cast<int>(table[i + 1] >> 16);
        return -1;
    }

    // The pad read sees the controller the program presents on port 1: a digital pad with no
    // button down.
    void expect_port_1_connected()
    {
        EXPECT_NE(program.word(kPadState1), 0u) << "no controller on port 1";
        EXPECT_EQ(byte(kPadRecord1 + 1), 0x41u);
        EXPECT_EQ(half(kPadRecord1 + 2), 0xFFFFu);
    }

    fs::path disc;
    Program program;
};

// The demonstration: the screen runner's module answers with the demonstration set-up, which
// loads recording 0 and the two sides; the match start, the play set-up and the in-play loop
// replay it: side 0 walks in and attacks, side 1 is hit until its life is gone and the round is
// judged; the recording's end stops the replay and the screen runner starts the next
// demonstration. Only the code loaded at run time runs in the interpreter.
TEST_F(SystemMatch, DemonstrationMatchReplaysTheRecording)
{
    build_disc("demo");
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();

    // The demonstration set-up: the counter advanced, the recording read, game mode 5.
    ASSERT_TRUE(wait_until([&] { return byte(kDemoCounter) == 1 && byte(kRecord + 4) == kReplayMode; }));
    const std::vector<uint32_t> recording = file_words("DEMO0.REC", 0, 64);
    ASSERT_TRUE(wait_until([&] { return program.words(kRecording, 64) == recording; }));

    // The play set-up and the per-side loading of both sides: each side's records under its own
    // owner group, its character code at the side's destination, its caption in its record.
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 1; }));
    expect_port_1_connected();
    EXPECT_EQ(group_of_key(kCharacters[0]), 0);
    EXPECT_EQ(group_of_key(kCharacters[1]), 1);
    EXPECT_EQ(program.words(0x800A5030, 8), file_words("CBCBA.BIN", 0x830, 8));
    EXPECT_EQ(program.words(0x8014C854, 8), file_words("CACAA.BIN", 0x54, 8));
    for (int side = 0; side < 2; ++side) {
        const std::vector<uint32_t> caption = program.words(kSideRecords[side] + 0x27C, 3);
        ASSERT_EQ(caption.size(), 3u);
        char text[13] = {};
        std::memcpy(text, caption.data(), 12);
        EXPECT_STREQ(text + 3, side == 0 ? "SIDE CB" : "SIDE CA");
        EXPECT_TRUE(live(side)) << "side object " << side << " not in the live list";
    }

    // Side 0 walks in, a hit lands and side 1's life falls.
    ASSERT_TRUE(wait_until([&] { return program.word(kObjects[0] + 0x10) != kStartX[0]; }));
    ASSERT_TRUE(wait_until([&] { return half(kSideRecords[1]) < kFullLife; }));
    EXPECT_EQ(half(kSideRecords[0]), kFullLife);
    // The hits take side 1's life to 0 and the round is judged: side 0 wins it.
    ASSERT_TRUE(wait_until([&] { return byte(kRoundDecided) == 1; }));
    EXPECT_EQ(half(kSideRecords[1]), 0u);
    EXPECT_EQ(byte(kWinner), 0u);

    // 600 frames of the in-play loop; the play scene on the screen with the HUD's gauges. Now and
    // then the match shows a frame or a few that are black all over: the first screenshot that
    // is not such a frame is looked at.
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 600; }));
    std::vector<uint8_t> rgb;
    for (int shot = 0; shot < kFlashShots && colours_of(rgb).size() <= 1; ++shot) {
        const Json reply = program.request("{\"cmd\":\"screenshot\",\"id\":8,\"path\":\"match.png\"}");
        ASSERT_TRUE(reply["ok"].boolean) << reply.text;
        rgb = screenshot_pixels(dir / "match.png");
    }
    const std::set<uint32_t> colours = colours_of(rgb);
    EXPECT_TRUE(shows_a_picture(rgb));
    // More colours than the intro's 4-bit image, and than the scene without its side objects
    // (background, layer and gauges give about 20; each side's frames bring their palette).
    EXPECT_GE(colours.size(), kPlaySceneColours) << "the side objects are not on the screen";
    EXPECT_TRUE(colours.count(0x00F800) || colours.count(0xF8F800)) << "no gauge colour on the screen";

    // The recording's end stops the replay with next state 14: the screen runner starts the next
    // demonstration.
    ASSERT_TRUE(wait_until([&] { return byte(kDemoCounter) == 2; }));
    EXPECT_FALSE(program.ended());
    for (const std::string& pc : interpreted_in_text(program, kRuntimeCode))
        ADD_FAILURE() << "interpreted in the game's text at " << pc;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The prepared match, in the normal play mode: the match preparation marks side 1
// computer-driven and loads its computer tables; the play entry prepares the computer control
// record, and the in-play loop's computer-side step decides (the situation class in the record)
// and generates side 1's input, while side 0 reads the controller on port 1.
TEST_F(SystemMatch, ComputerDrivesSideOne)
{
    build_disc("match");
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    ASSERT_TRUE(wait_until([&] { return byte(kSideRecords[1] + 0x2C0) == 1 && half(kInputRecords[1] + 0x120) == 1; }));
    EXPECT_EQ(byte(kSideRecords[0] + 0x2C0), 0u);
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 1; }));
    EXPECT_EQ(byte(kRecord + 4), kPlayMode);
    expect_port_1_connected();
    EXPECT_EQ(byte(kCpuRecord + 0x1B), 10u);

    // The decision routine dispatched, and side 1's input words change.
    bool decided = false;
    std::set<uint32_t> inputs;
    ASSERT_TRUE(wait_until([&] {
        const uint32_t situation = half(kCpuRecord + 0x0E);
        if (situation >= 1 && situation <= 48) {
            Json ring = program.request("{\"cmd\":\"disp_ring\",\"id\":4,\"count\":4096}");
            for (const Json& e : ring["entries"].items)
                if (hex_value(e["target"]) == kCpuDecision) decided = true;
        }
        inputs.insert(half(kInputRecords[1]));
        return decided && inputs.size() >= 3;
    }));
    // The match plays on: the pause check finds the controller and no start press, and side 0's
    // input is the released pad's.
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 600; }));
    EXPECT_EQ(half(kInputRecords[0]), 0u);
    expect_port_1_connected();
    for (const std::string& pc : interpreted_in_text(program, kRuntimeCode))
        ADD_FAILURE() << "interpreted in the game's text at " << pc;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
