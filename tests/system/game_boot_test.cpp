// The synthetic game (tools/make_game_disc.py) booted by the synthetic BIOS in the real program:
// the game's entry, its start-up run natively, the start-up screen reaching the devices and its
// first image in VRAM, observed through the debug server.
#include "system/game_support.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kSavedReturn = 0x8007BD38;        // the start-up's saved return address into the BIOS
constexpr uint32_t kRecordPointer = 0x8007BD88;      // main's GameStateRecord pointer word
constexpr uint32_t kGameStateRecord = 0x80096298;
constexpr uint32_t kFrameSeconds = 0x8007BDBC;       // 60, then 3,600 once the start-up screen is done
// The start-up image's latch (make_game_disc.py --startup-latch, tools/game_startup_latch.S): the
// nine words of the image-upload record as the first sound tick after the start-up image's
// upload found them, and the word set once they are copied. The record itself holds that upload
// only until the next image's, some thirty frames on.
constexpr uint32_t kUploadLatch = 0x801FFF80, kUploadLatched = kUploadLatch + 36;
// The CD controller's command history holds this many commands, far more than a run has issued
// by the end of the start-up screen.
constexpr int kCdHistory = 8192;
// The run-time module's pass count and pass hold (tools/game_module.S). With --first-pass-hold
// the first pass sets the hold itself and waits there until the test clears it: the start-up's
// BIOS calls and CD commands are read in that hold, since the running game overruns the BIOS-call
// ring's 16,384 records within seconds and the CD history within some twenty, while the held
// game adds about one call a frame (its interrupt handlers') and no CD command.
constexpr uint32_t kPasses = 0x801FFFF0, kPassHold = 0x801FFFE8;
// The kernel's event table (base and size in bytes; 28-byte records: class, status, spec, mode,
// handler) and the sound library's transfer event handle.
constexpr uint32_t kEventTable = 0x80000120, kEventRecordBytes = 28, kSoundEvent = 0x80073130;
constexpr int kBootSeconds = 240;
// Where the game's code loaded at run time runs (the run-time module at 0x800A4400, side 0's
// character code inside its area): RAM code, interpreted.
constexpr std::pair<uint32_t, uint32_t> kRuntimeCode = {0x800A4400, 0x800B9400};

// Where the start-up image lies in VRAM (tools/make_game_disc.py).
constexpr uint32_t kImageX = 640, kImageY = 0, kImageWidth = 64, kImageHeight = 32;

bool in_text(uint32_t pc) { return in_game_text(pc); }

// VRAM row (x, y), 16 pixels, as the debug server prints it, from a TIM's first pixel row.
std::string tim_row(const fs::path& file)
{
    std::ifstream tim(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(tim)), std::istreambuf_iterator<char>());
    std::string row;
    for (uint32_t i = 0; i < 16 && 0x40 + 2 * i + 1 < bytes.size(); ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x", static_cast<uint8_t>(bytes[0x40 + 2 * i + 1]),
                      static_cast<uint8_t>(bytes[0x40 + 2 * i]));
        row += text;
    }
    return row;
}

class SystemGameBoot : public SystemTest {
protected:
    // The synthetic game with the tool's further options in the work folder.
    void make_disc(const std::vector<std::string>& options)
    {
        std::vector<std::string> argv = {"python3", tool("make_game_disc.py"), "--out-dir", dir.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        std::string log;
        ASSERT_TRUE(run_tool(argv, &log)) << log;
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

    // Waits until the run-time module's first pass holds (a disc made with --first-pass-hold).
    void expect_first_pass_held(Program& program) { expect_word(program, kPasses, 1, kBootSeconds); }

    void release_first_pass(Program& program) { ASSERT_TRUE(program.write_byte(kPassHold, 0)); }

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
// enters main, which runs natively: no instruction inside the game's text is interpreted. The
// heap's hand-over is read in the run-time module's first pass, held.
TEST_F(SystemGameBoot, EntryAndStartUpRunNatively)
{
    ASSERT_NO_FATAL_FAILURE(make_disc({"--first-pass-hold"}));
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    expect_word(program, kRecordPointer, kGameStateRecord, kBootSeconds);
    expect_first_pass_held(program);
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
    release_first_pass(program);

    Json ring = program.request("{\"cmd\":\"disp_ring\",\"id\":4,\"count\":256}");
    int game_targets = 0;
    for (const Json& e : ring["entries"].items)
        if (in_text(hex_value(e["target"]))) ++game_targets;
    EXPECT_GT(game_targets, 0);

    // By the time of this request the game may have gone on into the run-time module, RAM code.
    for (const std::string& pc : interpreted_in_text(program, {kRuntimeCode}))
        ADD_FAILURE() << "interpreted in the game's text at " << pc;
    EXPECT_EQ(program.quit(), 0) << program.output();
    // The program's output is complete once it has ended.
    EXPECT_NE(program.output().find("text image guard armed (0x80010000..0x8014C800, local EXE)"), std::string::npos)
        << program.output();
}

// The start-up screen's first call resets the GPU library: its full reset hands the driver
// record (a table of the executable's data) to the BIOS, once by the run-time module's first
// pass (held while the calls are read).
TEST_F(SystemGameBoot, StartUpScreenResetsTheGpuLibrary)
{
    ASSERT_NO_FATAL_FAILURE(make_disc({"--first-pass-hold"}));
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    expect_first_pass_held(program);
    const std::vector<Json> calls = bios_calls(program, 0x49);
    ASSERT_EQ(calls.size(), 1u) << program.output();
    EXPECT_EQ(hex_value(calls[0]["a0"]), 0x0014C700u);
    EXPECT_EQ(hex_value(calls[0]["ra"]), 0x80068DBCu);
    release_first_pass(program);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The SDK's table queries (the GTE set-up and the card start) pass the BIOS's patch engine: the
// code after each call is a sequence the BIOS image's patch tables know, so the engine prints its
// match message with the row's note (C0 rows 1 and 2, B0 row 3) and never its no-match message.
// The messages are read in the run-time module's first pass, held; a no-match stops the machine
// before it.
TEST_F(SystemGameBoot, TableQueriesPassThePatchEngine)
{
    constexpr uint32_t kMatchText = 0xBFC09D2C, kNoMatchText = 0xBFC09D6C;
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{'C', 1}, {'C', 2}, {'B', 3}};
    ASSERT_NO_FATAL_FAILURE(make_disc({"--first-pass-hold"}));
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    const bool held = program.wait_word(kPasses, 1, kBootSeconds);
    std::vector<std::pair<uint32_t, uint32_t>> matches;
    bool unmatched = false;
    for (const Json& call : bios_calls(program, 0x3F)) {
        if (call["vec"].text != "0xA0") continue;
        if (hex_value(call["a0"]) == kNoMatchText) unmatched = true;
        if (hex_value(call["a0"]) == kMatchText) matches.emplace_back(hex_value(call["a1"]), hex_value(call["a3"]));
    }
    EXPECT_FALSE(unmatched) << program.output();
    ASSERT_TRUE(held) << "the run-time module's first pass\n" << program.output();
    ASSERT_GE(matches.size(), expected.size()) << program.output();
    matches.resize(expected.size());
    EXPECT_EQ(matches, expected);
    release_first_pass(program);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The start-up screen brings the devices up and reads its image from the disc: the GPU receives
// command words, the CD library drives the controller (its reset sends command 0x0A), the sound
// library opens its transfer event, and the image's pixels lie in VRAM where its header puts them;
// the upload's record is read as the start-up image's latch kept it, the rest in the run-time
// module's first pass, held.
TEST_F(SystemGameBoot, StartUpImageReachesVram)
{
    ASSERT_NO_FATAL_FAILURE(make_disc({"--startup-latch", "--first-pass-hold"}));
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    expect_word(program, kUploadLatched, 1, kBootSeconds);
    expect_first_pass_held(program);
    const std::vector<uint32_t> record = program.words(kUploadLatch, 9);
    EXPECT_EQ(record,
              (std::vector<uint32_t>{0, 0x80160014, 0x80160040, kImageHeight, 0, 480, kImageWidth, kImageX, kImageY}));

    std::ifstream tim(dir / "files" / "TTL.TIM", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(tim)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 0x40u + kImageWidth / 2);
    std::string row;
    for (uint32_t i = 0; i < kImageWidth / 4; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x", static_cast<uint8_t>(bytes[0x40 + 2 * i + 1]),
                      static_cast<uint8_t>(bytes[0x40 + 2 * i]));
        row += text;
    }
    const std::string peek = "{\"cmd\":\"vram_peek\",\"id\":7,\"x\":640,\"y\":0,\"w\":16,\"h\":1}";
    wait_for_guest(program, [&] { return program.request(peek)["hex"].text == row; }, 120);
    EXPECT_EQ(program.request(peek)["hex"].text, row);

    EXPECT_GT(program.request("{\"cmd\":\"gpu_state\",\"id\":8}")["gp0_writes"].u64(), 0u);
    // The CD library's reset, issued from the game's code (the BIOS's own commands come from ROM),
    // in the whole history.
    bool cd_reset = false;
    Json history = program.request("{\"cmd\":\"cdrom_command_history\",\"id\":9,\"count\":" +
                                   std::to_string(kCdHistory) + "}");
    for (const Json& c : history["entries"].items)
        if (c["cmd"].text == "0x0A" && hex_value(c["pc"]) < 0xBFC00000u) cd_reset = true;
    EXPECT_TRUE(cd_reset) << "commands " << history["oldest"].u64() << " to " << history["total"].u64();
    // The sound library's start-up opens its transfer event (after the image, in the same screen)
    // and enables it: the handle it keeps names the kernel's record of the event's class, spec and
    // mode (marked when a transfer ends, no handler), which stays open for the run.
    const uint32_t handle = program.word(kSoundEvent);
    ASSERT_EQ(handle >> 16, 0xF100u) << std::hex << handle;
    const std::vector<uint32_t> table = program.words(kEventTable, 2);
    ASSERT_EQ(table.size(), 2u);
    const uint32_t at = kEventRecordBytes * (handle & 0xFFFF);
    ASSERT_LE(at + kEventRecordBytes, table[1]) << std::hex << handle;
    const std::vector<uint32_t> event = program.words(0x80000000u | (table[0] + at), 5);
    ASSERT_EQ(event.size(), 5u);
    EXPECT_EQ((std::vector<uint32_t>{event[0], event[2], event[3], event[4]}),
              (std::vector<uint32_t>{0xF0000009u, 0x20, 0x2000, 0}));
    EXPECT_TRUE(event[1] == 0x2000 || event[1] == 0x4000) << "enabled or marked, not 0x" << std::hex << event[1];
    release_first_pass(program);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The start-up screen reads sound bank 2 (BANK2.SND, the sound library's bank format) to its load
// area, opens it under id 2 at SPU address 0x1020 and uploads its samples: the bank's state byte
// says ready, the next free SPU address lies behind the samples, and SPU RAM holds them.
TEST_F(SystemGameBoot, SoundBankTwoReachesSpuRam)
{
    constexpr uint32_t kNextSpuAddress = 0x80096584, kBankStates = 0x80097E60;
    ASSERT_NO_FATAL_FAILURE(make_disc({}));
    std::ifstream file(dir / "files" / "BANK2.SND", std::ios::binary);
    std::vector<char> bank((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bank.size(), 0x20u);
    const uint32_t programs = uint8_t(bank[0x12]) | uint8_t(bank[0x13]) << 8;
    const size_t header = 0xA20 + 512 * programs;
    ASSERT_GT(bank.size(), header);
    std::string samples;
    for (size_t i = header; i < bank.size(); ++i) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", uint8_t(bank[i]));
        samples += text;
    }

    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    expect_word(program, kNextSpuAddress, uint32_t(0x1010 + bank.size() - header), kBootSeconds);
    EXPECT_EQ(program.word(kBankStates) >> 16 & 0xFF, 1u);  // bank 2 ready
    const std::string peek = "{\"cmd\":\"spu_ram\",\"id\":7,\"addr\":\"0x1020\",\"len\":" +
                             std::to_string(bank.size() - header) + "}";
    wait_for_guest(program, [&] { return program.request(peek)["hex"].text == samples; }, 60);
    EXPECT_EQ(program.request(peek)["hex"].text, samples);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The top-level state machine's first state, the screen runner, sends it to the waving-image
// intro screen: it reads its image (WAVE.TIM) whole, uploads it to VRAM, fades it in and waves it
// while the music track is queued from the stream file; the state machine runs on (to the intro
// again: the run-time module sends every pass there, so each read finds the intro's screen and
// track, which the demonstration would replace after the first intro). The debug server's
// screenshot of the display area shows the picture, and frames keep being flipped.
TEST_F(SystemGameBoot, StateMachineShowsTheIntroScreen)
{
    constexpr uint32_t kFlipCount = 0x8007B9F4, kStreamSlot0 = 0x8007C170, kStreamStart = 0x8007C3A4;
    constexpr int kStateMachineFrames = 600;
    ASSERT_NO_FATAL_FAILURE(make_disc({"--screens", "intro"}));
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
    const std::string peek = "{\"cmd\":\"vram_peek\",\"id\":7,\"x\":832,\"y\":256,\"w\":16,\"h\":1}";
    const std::string row = tim_row(dir / "files" / "WAVE.TIM");
    wait_for_guest(program, [&] { return program.request(peek)["hex"].text == row; }, kBootSeconds);
    ASSERT_EQ(program.request(peek)["hex"].text, row) << program.output();
    const uint32_t first = program.word(kFlipCount);

    // The picture on screen: the fade-in and the wave last over 400 frames.
    bool picture = false;
    wait_for_guest(program, [&] {
        Json shot = program.request("{\"cmd\":\"screenshot\",\"id\":8,\"path\":\"intro.png\"}");
        picture = shot["ok"].boolean && shows_a_picture(screenshot_pixels(dir / "intro.png"));
        return picture;
    }, 120, 50);
    EXPECT_TRUE(picture) << program.output();

    // The intro's music track (row 17 of the track table) queued from the stream file and found
    // on the disc: the slot is read with the file's first sector in one request once that sector
    // is known.
    RamSnapshot stream;
    wait_for_guest(program, [&] {
        stream = program.snapshot(kStreamSlot0, kStreamStart + 4);
        return stream.u32(kStreamStart) != 0;
    }, 120);
    char text[13] = {};
    for (uint32_t i = 0; i < 12; ++i) text[i] = static_cast<char>(stream.u8(kStreamSlot0 + i));
    EXPECT_STREQ(text, "\\MU.XA;1");
    EXPECT_EQ((std::vector<uint32_t>{stream.u32(kStreamSlot0 + 0xEC), stream.u32(kStreamSlot0 + 0xF0),
                                     stream.u32(kStreamSlot0 + 0xF4)}),
              (std::vector<uint32_t>{0, 640, 1}));
    EXPECT_NE(stream.u32(kStreamStart), 0u) << "the stream file's first sector";
    // The state machine runs on: frames flipped.
    wait_for_guest(program, [&] { return program.word(kFlipCount) - first >= kStateMachineFrames; }, 120);
    EXPECT_GE(program.word(kFlipCount) - first, uint32_t(kStateMachineFrames)) << program.output();
    // All of it ran natively: no instruction inside the game's text was interpreted but the code
    // the state machine's later states load at run time (the screen module after the intro).
    for (const std::string& pc : interpreted_in_text(program, {kRuntimeCode}))
        ADD_FAILURE() << "interpreted in the game's text at " << pc;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
