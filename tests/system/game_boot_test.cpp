// The synthetic game (tools/make_game_disc.py) booted by the synthetic BIOS in the real program:
// the game's entry, its start-up run natively, the start-up screen reaching the devices and its
// first image in VRAM, observed through the debug server.
#include "system/system_support.h"

#include <cstdio>

namespace {

using namespace system_test;

constexpr uint32_t kTextStart = 0x80010000, kTextEnd = 0x8014C800;
constexpr uint32_t kSavedReturn = 0x8007BD38;        // the start-up's saved return address into the BIOS
constexpr uint32_t kRecordPointer = 0x8007BD88;      // main's GameStateRecord pointer word
constexpr uint32_t kGameStateRecord = 0x80096298;
constexpr uint32_t kFrameSeconds = 0x8007BDBC;       // 60, then 3,600 once the start-up screen is done
constexpr int kBootSeconds = 240;

bool in_text(uint32_t pc) { return (pc | 0x80000000u) >= kTextStart && (pc | 0x80000000u) < kTextEnd; }

class SystemGameBoot : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string()}, &log)) << log;
        disc = dir / "game.iso";
        ASSERT_TRUE(fs::exists(disc)) << log;
    }

    // Polls until the word holds the value; on failure the run's output and dispatch tail.
    void expect_word(Program& program, uint32_t address, uint32_t value, int seconds)
    {
        ASSERT_TRUE(program.wait_word(address, value, seconds))
            << std::hex << "word 0x" << address << " = 0x" << program.word(address) << "\n"
            << program.output() << "\n"
            << ask(program.port(), "{\"cmd\":\"disp_ring\",\"id\":3,\"count\":24}");
    }

    fs::path disc;
};

// Calls of one BIOS function so far, from the debug server's call ring.
std::vector<Json> bios_calls(Program& program, int function)
{
    Json j = program.request("{\"cmd\":\"hle_dump\",\"id\":6,\"tail\":16384,\"fn\":" + std::to_string(function) + "}");
    return j["entries"].items;
}

// The BIOS starts the game's entry with the text image guard armed from the local executable;
// the start-up clears its area, keeps the BIOS's return address, hands the heap to the BIOS and
// enters main, which runs natively: no instruction inside the game's text is interpreted.
TEST_F(SystemGameBoot, EntryAndStartUpRunNatively)
{
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    expect_word(program, kRecordPointer, kGameStateRecord, kBootSeconds);
    const uint32_t saved = program.word(kSavedReturn);
    EXPECT_TRUE(saved != 0 && !in_text(saved)) << std::hex << saved;
    // Main's start values (the stack reserve and RAM-top words give the heap size).
    EXPECT_EQ(program.word(0x8007BD94), 5u);
    const uint32_t seconds = program.word(kFrameSeconds);
    EXPECT_TRUE(seconds == 60 || seconds == 3600) << seconds;
    bool heap_call = false;
    for (const Json& call : bios_calls(program, 0x39))
        if (call["vec"].text == "0xA0" && hex_value(call["a0"]) == 0x800A082Cu &&
            hex_value(call["a1"]) == 0x001FFF00u - 0x8000u - 0x000A0828u && hex_value(call["ra"]) == 0x80012BC4u)
            heap_call = true;
    EXPECT_TRUE(heap_call);

    Json ring = program.request("{\"cmd\":\"disp_ring\",\"id\":4,\"count\":256}");
    int game_targets = 0;
    for (const Json& e : ring["entries"].items)
        if (in_text(hex_value(e["target"]))) ++game_targets;
    EXPECT_GT(game_targets, 0);

    Json dirty = program.request("{\"cmd\":\"dirty_ram_stats\",\"id\":5}");
    for (const Json& slot : dirty["per_pc"].items)
        EXPECT_FALSE(in_text(hex_value(slot["pc"]))) << "interpreted in the game's text at " << slot["pc"].text;
    EXPECT_EQ(program.quit(), 0) << program.output();
    // The program's output is complete once it has ended.
    EXPECT_NE(program.output().find("text image guard armed (0x80010000..0x8014C800, local EXE)"), std::string::npos)
        << program.output();
}

// The start-up screen's first call resets the GPU library: its full reset hands the driver
// record (a table of the executable's data) to the BIOS.
TEST_F(SystemGameBoot, StartUpScreenResetsTheGpuLibrary)
{
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kBootSeconds);
    std::vector<Json> calls;
    while (calls.empty() && std::chrono::steady_clock::now() < until && !program.ended()) {
        calls = bios_calls(program, 0x49);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(calls.size(), 1u) << program.output();
    EXPECT_EQ(hex_value(calls[0]["a0"]), 0x0014C700u);
    EXPECT_EQ(hex_value(calls[0]["ra"]), 0x80068DBCu);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
