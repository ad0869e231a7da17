// The real program from the reset vector to a started test executable, on the synthetic BIOS
// image and test discs of tools/, observed through the debug server.
#include "system/system_support.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kEntryProbeA0 = kResult + 4, kEntryProbeA1 = kResult + 8, kEntryProbeSp = kResult + 12,
                   kEntryProbeFp = kResult + 16;
constexpr uint32_t kBootFileName = 0x8000ADD8, kBootArguments = 0x80000180, kBootConfiguration = 0x8000AE88;
constexpr int kBootSeconds = 240;

const std::string kSystemCnf = "BOOT = cdrom:\\GAME.EXE;1 one two\\nTCB = 4\\nEVENT = 10\\nSTACK = 801FFE00\\n";

std::string ram_text(Program& program, uint32_t address)
{
    std::string text;
    for (uint32_t w : program.words(address, 16)) {
        for (int i = 0; i < 4; ++i) {
            const char c = static_cast<char>(w >> (8 * i));
            if (c == 0) return text;
            text += c;
        }
    }
    return text;
}

class SystemBoot : public SystemTest {
protected:
    // Waits for the entry probe and checks what the BIOS handed the program.
    static void expect_entry(Program& program)
    {
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
        EXPECT_EQ(program.word(kEntryProbeA0), 1u);
        EXPECT_EQ(program.word(kEntryProbeA1), 0u);
        EXPECT_EQ(program.word(kEntryProbeSp), 0x801FFE00u);
        EXPECT_EQ(program.word(kEntryProbeFp), 0x801FFE00u);
        EXPECT_EQ(ram_text(program, kBootFileName), "cdrom:\\GAME.EXE;1");
        EXPECT_EQ(ram_text(program, kBootArguments), "one two");
        EXPECT_EQ(program.words(kBootConfiguration, 3), (std::vector<uint32_t>{4, 0x10, 0x801FFE00}));
    }

    // Boots the disc with the entry probe and checks what the BIOS handed the program.
    void boot_to_entry(const fs::path& disc)
    {
        Program program;
        ASSERT_TRUE(program.start(dir, disc_args(disc))) << program.output();
        expect_entry(program);
        // User RAM past the program's text is clear.
        for (uint32_t w : program.words(0x80010800, 64)) EXPECT_EQ(w, 0u);
        EXPECT_EQ(program.quit(), 0) << program.output();
    }
};

TEST_F(SystemBoot, FastBootReachesTheEntryFromEachDiscForm)
{
    const fs::path exe = build_program("entry_probe.S");
    write_game_description(exe, 0x801FFE00);
    const auto discs = build_disc("boot", {{"GAME.EXE", exe}}, &kSystemCnf, "iso,cue,chd");
    for (const char* form : {"iso", "cue", "chd"}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(discs.count(form), 1u);
        boot_to_entry(discs.at(form));
    }
}

// The boot shell's words (its data block 0x80043D44-0x80045087 is cleared by the shell's entry).
constexpr uint32_t kShellChannelCount = 0x80043D88, kShellCdState = 0x80043D8C, kShellCosTable = 0x80044598,
                   kShellExitCount = 0x80044DAC, kShellDiscAccepted = 0x80044DB0, kShellRampUnit = 0x80044DD4,
                   kShellFrameRate = 0x80044DD8;
constexpr uint32_t kShellMusicSpeed = 0x80043D74, kShellMusicOrder = 0x80043D80, kShellMusicChannels = 0x80044E88;
constexpr uint32_t kShellStart = 0x80030000, kShellBlock = 0x80043D44, kShellEnd = 0x80045088;
// The probe's text reaches over the shell's code, to 0x80033C00.
constexpr uint32_t kShellProbeText = 0x23C00;
// The image's shell hold (make_bios_image.py --shell-hold): from the closing's frame count 200 on
// the shell waits while this byte is not 0, and the next byte is 2 once it waits.
constexpr uint32_t kShellHold = 0x8000053C;

// Without the fast boot the shell runs from its RAM copy natively (the game description arms the
// text guard over the shell's code with other words, so the shell range goes to its routines), on
// the data the image plants: its disc check finds the boot files and its music module starts;
// after its intro and its four-second closing it returns, and the BIOS clears user RAM and starts
// the program.
TEST_F(SystemBoot, ShellRunsNativelyToTheEntry)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_bios_image.py"), "--shell-hold", "--out",
                          (dir / "bios" / "zozodira.bin").string()},
                         &log))
        << log;
    const fs::path exe = build_program("shell_probe.S");
    write_game_description(exe, 0x801FFE00, false, kShellProbeText);
    const auto discs = build_disc("shell", {{"GAME.EXE", exe}}, &kSystemCnf);
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
    // The shell's block lasts only until the shell returns: it is read while the shell waits at
    // the hold, late in its closing.
    ASSERT_TRUE(wait_for_guest(program, [&] { return (program.word(kShellHold) >> 8 & 0xFF) == 2; }, kBootSeconds))
        << program.output() << ask(program.port(), "{\"cmd\":\"disp_ring\",\"id\":3,\"count\":24}");
    const RamSnapshot shell = program.snapshot(kShellMusicSpeed, kShellMusicChannels + 32);
    ASSERT_FALSE(shell.bytes.empty());
    const uint32_t exit_count = shell.u32(kShellExitCount);
    ASSERT_TRUE(exit_count >= 200 && exit_count <= 241) << exit_count;
    EXPECT_EQ(shell.u32(kShellDiscAccepted), 1u);
    EXPECT_EQ(shell.u32(kShellCdState), 14u);
    EXPECT_EQ(shell.u32(kShellFrameRate), 60u);
    EXPECT_EQ(shell.u32(kShellRampUnit), 0x111111u);
    EXPECT_EQ(shell.u32(kShellChannelCount), 2u);
    EXPECT_EQ(shell.u32(kShellCosTable + 4 * 128), 0x00EC7474u);
    // Late in the closing the music has left its first pattern by that pattern's jump and break,
    // with the effect state of its rows in the channel records.
    EXPECT_EQ(shell.u32(kShellMusicOrder), 1u);
    EXPECT_EQ(shell.u32(kShellMusicSpeed), 6u);
    // Words +8 and +12 of both channels: vibrato speed 2 and depth 4 and the vibrato waveform on
    // the first; tremolo speed 3 and depth 4 and the tremolo waveform on the second.
    EXPECT_EQ(shell.u32(kShellMusicChannels + 8) >> 24, 0x42u);
    EXPECT_EQ(shell.u32(kShellMusicChannels + 12) & 0x0000FF00u, 0x00000100u);
    EXPECT_EQ(shell.u32(kShellMusicChannels + 28) & 0x0000FFFFu, 0x00001043u);
    // Released, the shell ends its closing and returns.
    ASSERT_TRUE(program.write_byte(kShellHold, 0));

    expect_entry(program);
    // The intro (60 fields) and the closing (240) came first.
    EXPECT_GT(program.frame(), 300u);
    Json dirty = program.request("{\"cmd\":\"dirty_ram_stats\",\"id\":5}");
    for (const Json& slot : dirty["per_pc"].items) {
        const uint32_t pc = hex_value(slot["pc"]) | 0x80000000u;
        EXPECT_FALSE(pc >= kShellStart && pc < kShellEnd) << "interpreted in the shell at " << slot["pc"].text;
    }
    // User RAM is clear past the program's text, also where the shell kept its module and data.
    for (uint32_t address = 0x80034000; address < 0x80035000; address += 1024)
        for (uint32_t w : program.words(address, 256)) ASSERT_EQ(w, 0u) << std::hex << address;
    for (uint32_t address = kShellBlock; address < kShellEnd; address += 1024)
        for (uint32_t w : program.words(address, 256)) ASSERT_EQ(w, 0u) << std::hex << address;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemNoConfiguration : public SystemTest {};

// Without SYSTEM.CNF the BIOS boots its fallback name with the defaults the image holds.
TEST_F(SystemNoConfiguration, FallbackNameAndRomDefaults)
{
    const fs::path exe = build_program("entry_probe.S");
    write_game_description(exe, 0x801FFE00);
    const auto discs = build_disc("fallback", {{"PSX.EXE", exe}}, nullptr);
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
    ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
    EXPECT_EQ(ram_text(program, kBootFileName), "cdrom:PSX.EXE;1");
    EXPECT_EQ(program.word(kBootArguments), 0u);
    EXPECT_EQ(program.words(kBootConfiguration, 3), (std::vector<uint32_t>{4, 16, 0x801FFF00}));
    EXPECT_EQ(program.word(kEntryProbeSp), 0x801FFF00u);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemMissingExecutable : public SystemTest {};

// SYSTEM.CNF names a file the disc lacks: the load fails and the boot failure stop hands
// error 0x38A to A0 function 0xA1, which does not come back.
TEST_F(SystemMissingExecutable, TakesTheBootFailureStop)
{
    const fs::path exe = build_program("entry_probe.S");
    write_game_description(exe, 0x801FFE00);
    const auto discs = build_disc("missing", {{"OTHER.EXE", exe}}, &kSystemCnf);
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
    Json failure;
    wait_for_guest(program, [&] {
        failure = program.request("{\"cmd\":\"hle_dump\",\"id\":2,\"tail\":16384,\"fn\":161}");
        return !failure["entries"].items.empty();
    }, kBootSeconds, 200);
    ASSERT_EQ(failure["entries"].items.size(), 1u) << program.output();
    const Json& call = failure["entries"][0];
    EXPECT_EQ(call["vec"].text, "0xA0");
    EXPECT_EQ(hex_value(call["a0"]), 0x42u);
    EXPECT_EQ(hex_value(call["a1"]), 0x38Au);
    // The program never starts, and the run goes on (no end of its own).
    EXPECT_NE(program.word(kResult), kResultDone);
    program.wait_frames(60);
    EXPECT_FALSE(program.ended()) << program.output();
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemJumpToZero : public SystemTest {};

// Without its A0 call table the kernel's A0 dispatcher jumps to address 0: the run ends, and
// the program says so and fails instead of reporting a clean end.
TEST_F(SystemJumpToZero, EndsWithTheReasonAndStatus1)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_bios_image.py"), "--omit", "a0_table", "--out",
                          (dir / "bios" / "zozodira.bin").string()},
                         &log))
        << log;
    platform::ProcessSpec spec;
    spec.argv = {CORV_PROGRAM, "--headless", "--memcard-dir", (dir / "cards").string()};
    spec.cwd = dir.string();
    platform::Process proc;
    ASSERT_TRUE(platform::process_start(spec, proc));
    std::string output;
    platform::process_read_output(proc, output);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    EXPECT_EQ(proc.exit_code, 1) << output;
    EXPECT_NE(output.find("corvantis: FATAL: the run ended abnormally: a jump to address 0 (last dispatch 0x00002A80 "
                          "left no next PC); PC=0x00000000, last routine entered 0x00002A80; last-run report: " +
                          (dir / "psx_last_run_report.json").string()),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("execution completed"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(dir / "psx_cps_exit_trace.json"));
    EXPECT_TRUE(fs::exists(dir / "psx_last_run_report.json"));
}

class SystemImageCheck : public SystemTest {};

// One changed byte: the image is not the one the program was built for.
TEST_F(SystemImageCheck, ChangedImageIsRefused)
{
    const fs::path image = dir / "bios" / "zozodira.bin";
    std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0x9F4C);
    char c = 0;
    f.read(&c, 1);
    c ^= 0x01;
    f.seekp(0x9F4C);
    f.write(&c, 1);
    f.close();
    platform::ProcessSpec spec;
    spec.argv = {CORV_PROGRAM, "--headless", "--memcard-dir", (dir / "cards").string()};
    spec.cwd = dir.string();
    platform::Process proc;
    ASSERT_TRUE(platform::process_start(spec, proc));
    std::string output;
    platform::process_read_output(proc, output);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    EXPECT_EQ(proc.exit_code, 1) << output;
    EXPECT_NE(output.find("Bundled BIOS Missing: This build ships its own BIOS (ZOZODIRA), but the bundled image is "
                          "missing or does not match.\n\nExpected next to the executable:\nbios/zozodira.bin"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("corvantis: no BIOS selected; exiting."), std::string::npos) << output;
}

}  // namespace
