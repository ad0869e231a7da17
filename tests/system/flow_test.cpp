// The synthetic game's flow screens in the real program (tools/game_flow.py,
// tools/game_module_flow.S): the screen runner's first-module path, the mode routines that only
// run-time code calls, the game's memory-card save through the card library into the program's
// card file, the between-match reload of the next match and its play; then a second run that
// reads the saved file back from the card file and shuts the card library down.
#include "system/game_support.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;  // GameStateRecord
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kSide1Record = 0x8007CB88;
constexpr uint32_t kFirstModuleRequest = 0x8007B9AC;
// What the flow module leaves (tools/game_module_flow.S).
constexpr uint32_t kStage = 0x801FFF40, kPasses = 0x801FFF44, kSeen = 0x801FFF48, kResult = 0x801FFF50;
constexpr uint32_t kDone = 0x600D;
constexpr uint32_t kReadBuffer = 0x801F0000, kListing = 0x801F0200, kListingCount = 0x801F0480;
constexpr uint32_t kNoState = 555555;
constexpr size_t kSaveBytes = 256, kMoreBytes = 128;
constexpr int kSeconds = 300;

enum Slot : uint32_t {
    kSelector = 0, kState16 = 11, kScreen6, kScreen7, kRunner22, kPairLong, kPairSide1, kPairScene, kPairShort,
    kAfterMode1, kAfterPosition10, kAfterSide1, kCreate, kOpen, kOpenWrite, kOpenMore = 28, kOpenRead = 32,
    kClose = 36, kCloseAgain, kCreateAgain, kCreateScratch, kDelete, kListingResult, kClear, kHookOld = 44, kHookCode,
    kHookResult, kHookBack, kSpare1, kSpare2, kSelectorByte, kSelectorDirect, kResultWord, kResultDirect, kShutdown,
    kStop, kSlots
};
// A started asynchronous card operation: started, collected (1: completed), its code, its result.
struct Operation {
    uint32_t started, collected, code, result;
};

class SystemFlow : public SystemTest {
protected:
    // The disc and its game description in the work folder, where the run starts (the second
    // run's replace the first's); both runs use the work folder's cards.
    fs::path build_disc(const std::string& screens)
    {
        const fs::path out = dir;
        std::string log;
        EXPECT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", out.string(), "--screens", screens},
                             &log))
            << log;
        return out / "game.iso";
    }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    std::vector<uint8_t> bytes(uint32_t address, size_t count)
    {
        const std::vector<uint32_t> w = program.words(address, (count + 3) / 4);
        std::vector<uint8_t> out(w.size() * 4);
        if (!w.empty()) std::memcpy(out.data(), w.data(), out.size());
        out.resize(w.empty() ? 0 : count);
        return out;
    }

    Operation operation(const std::vector<uint32_t>& r, uint32_t slot)
    {
        return {r[slot], r[slot + 1], r[slot + 2], r[slot + 3]};
    }

    template <typename Done>
    bool wait_until(Done done, int seconds = kSeconds)
    {
        if (poll_until(program, done, seconds)) return true;
        ADD_FAILURE() << "at stage " << program.word(kStage);
        return false;
    }

    // The bytes the module saves: its two data blocks, one after the other.
    static std::vector<uint8_t> saved_bytes()
    {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < kSaveBytes; ++i) out.push_back(static_cast<uint8_t>(i * 7 + 3));
        for (size_t i = 0; i < kMoreBytes; ++i) out.push_back(static_cast<uint8_t>(i * 5 + 0x81));
        return out;
    }

    Program program;
};

void expect_completed(const Operation& op, uint32_t code, uint32_t result, const char* what)
{
    EXPECT_EQ(op.started, 1u) << what;
    EXPECT_EQ(op.collected, 1u) << what;
    EXPECT_EQ(op.code, code) << what;
    EXPECT_EQ(op.result, result) << what;
}

TEST_F(SystemFlow, SaveReloadPlayThenLoad)
{
    const fs::path save_disc = build_disc("flow-save");
    ASSERT_TRUE(program.start(dir, disc_args(save_disc))) << program.output();
    ASSERT_TRUE(wait_until([&] { return program.word(kStage) == kDone; }));

    // The screen runner ran the first module once (selector 13), then the main module.
    EXPECT_EQ(program.word(kFirstModuleRequest), 0u);
    const std::vector<uint8_t> seen = bytes(kSeen, 7);
    EXPECT_EQ(seen, (std::vector<uint8_t>{13, 8, 9, 12, 5, 6, 7}))
        << "selectors seen by the first, kind-14, pair, after-match and two state-handler entries";

    const std::vector<uint32_t> r = program.words(kResult, kSlots);
    ASSERT_EQ(r.size(), size_t{kSlots});
    EXPECT_EQ(std::vector<uint32_t>(r.begin(), r.begin() + 11),
              (std::vector<uint32_t>{14, 20, 10, 16, 2, 6, 5, 23, kNoState, kNoState, kNoState}))
        << "the next-state selector for selectors 0-8, 12 and 0xFF";
    EXPECT_EQ(r[kState16], 16u);
    EXPECT_EQ(r[kScreen6], 16u);
    EXPECT_EQ(r[kScreen7], 16u);
    EXPECT_EQ(r[kRunner22], 22u);
    EXPECT_EQ(r[kPairLong], 16u);
    EXPECT_EQ(r[kPairSide1], 12u) << "the other side takes selection 12";
    EXPECT_EQ(r[kPairScene], 12u);
    EXPECT_EQ(r[kPairShort], 14u);
    EXPECT_EQ(r[kAfterMode1], 11u);
    EXPECT_EQ(r[kAfterPosition10], 3u);
    EXPECT_EQ(r[kAfterSide1], 10u) << "match result 0: side 1 takes the list entry";
    EXPECT_EQ(r[kSpare1], 0x5A5A1234u) << "spare word 1 written and read back";
    EXPECT_EQ(r[kSpare2], 0x0BADF00Du);

    // The card: the file created, opened, written through the open file in two transfers, read
    // back whole and closed (a second close finds nothing open); the same name again, a scratch
    // file created and deleted, the directory listed; the second card's frames 0-14 cleared.
    EXPECT_EQ(r[kCreate], 0u) << "created";
    EXPECT_EQ(r[kOpen], 0u) << "opened";
    expect_completed(operation(r, kOpenWrite), 6, 0, "write through the open file");
    expect_completed(operation(r, kOpenMore), 6, 0, "second write");
    EXPECT_EQ(r[kHookOld], 0u) << "no completion hook before";
    EXPECT_EQ(r[kHookCode], 6u) << "the hook called with the completed operation";
    EXPECT_EQ(r[kHookResult], 0u);
    EXPECT_NE(r[kHookBack], 0u) << "the module's hook replaced when the old one is put back";
    expect_completed(operation(r, kOpenRead), 5, 0, "read through the open file");
    EXPECT_EQ(bytes(kReadBuffer, kSaveBytes + kMoreBytes), saved_bytes());
    EXPECT_EQ(r[kClose], 0xFFFFFFFFu);
    EXPECT_EQ(r[kCloseAgain], 0x800A0000u) << "nothing open";
    EXPECT_EQ(r[kCreateAgain], 6u) << "a file of that name exists";
    EXPECT_EQ(r[kCreateScratch], 0u);
    EXPECT_EQ(r[kDelete], 0u);
    EXPECT_EQ(r[kListingResult], 0u);
    EXPECT_EQ(program.word(kListingCount), 1u) << "the saved file alone";
    const std::vector<uint8_t> entry = bytes(kListing, 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data())), "BAFLOWSAVE");
    EXPECT_EQ(r[kClear], 1u) << "fifteen sector calls, each answered";

    // The between-match reload loads the prepared match and play starts on it.
    ASSERT_TRUE(wait_until([&] { return program.word(kReplayFrame) >= 60; }));
    EXPECT_EQ(byte(kRecord + 0x8E), 0u) << "match result";
    EXPECT_EQ(byte(kRecord + 0x50), 10u);
    EXPECT_EQ(byte(kRecord + 0x19), 10u) << "the scene follows the list entry";
    EXPECT_EQ(byte(kRecord + 0x8A), 10u);
    EXPECT_EQ(byte(kRecord + 0x18), 0u) << "load order with side 1 computer-driven";
    EXPECT_EQ(byte(kSide1Record + 0x2C0), 1u);
    EXPECT_EQ(program.word(kPasses), 1u);
    EXPECT_EQ(program.quit(), 0) << program.output();

    // The card file holds the save; a second run reads it back.
    std::ifstream in(dir / "cards" / "card1.mcd", std::ios::binary);
    const std::vector<char> card((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(card.size(), 131072u);
    EXPECT_EQ(std::string(card.data() + 128 + 10), "BAFLOWSAVE");

    const fs::path load_disc = build_disc("flow-load");
    ASSERT_TRUE(program.start(dir, disc_args(load_disc))) << program.output();
    ASSERT_TRUE(wait_until([&] { return program.word(kStage) == kDone; }));
    const std::vector<uint32_t> load = program.words(kResult, kSlots);
    ASSERT_EQ(load.size(), size_t{kSlots});
    EXPECT_EQ(load[kCreateScratch], 0u) << "the card's first access, as in the save run";
    EXPECT_EQ(load[kDelete], 0u);
    EXPECT_EQ(load[kOpen], 0u) << "opened";
    expect_completed(operation(load, kOpenRead), 5, 0, "read through the open file");
    EXPECT_EQ(load[kClose], 0xFFFFFFFFu);
    // The library shut down and stopped after the load; the getters of the in-play selector
    // byte and result word answer what the module read itself (nothing plays in this run).
    EXPECT_EQ(load[kSelectorByte], load[kSelectorDirect]);
    EXPECT_EQ(load[kResultWord], load[kResultDirect]);
    EXPECT_EQ(bytes(kReadBuffer, kSaveBytes + kMoreBytes), saved_bytes());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
