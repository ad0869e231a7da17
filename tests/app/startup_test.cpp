// The start-up end to end: the probe program (the program with a synthetic shipped BIOS) copied
// into a fresh folder with its fixtures and run as a child process.
#include "app_test_support.h"
#include "core/guest_program.h"
#include "platform/platform.h"
#include "system/system_support.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRomBytes = 0x80000;
constexpr uint32_t kPayloadRom = 0x10000;

struct RunResult {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
};

// Sets the probe's shipped BIOS up beside it: the payload at kPayloadRom behind its length.
uint32_t write_rom(const fs::path& file, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> rom(kRomBytes, 0);
    const uint32_t length = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) rom[kPayloadRom + i] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(payload.begin(), payload.end(), rom.begin() + kPayloadRom + 4);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), rom.size());
    return static_cast<uint32_t>(crc32(0, rom.data(), static_cast<uInt>(rom.size())));
}

// The payload: a new stack with a marker word on it, then jr ra (0) ends the run.
const char* const kPayload = R"(
        .set noreorder
        .globl _start
_start: lui $29, 0x801F
        ori $29, $29, 0xFF00
        lui $8, 0xC0DE
        ori $8, $8, 0x1234
        sw $8, 0($29)
        addiu $9, $0, 7
        sw $9, 4($29)
        jr $31
        nop
)";

class StartupTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        g_headless = 0;
        program = root / "corvantis";
        fs::copy_file(CORV_APP_PROBE, program);
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
        memcards = root / "cards";
    }

    void install_bios()
    {
        std::string log;
        const std::vector<uint8_t> payload = guest_program::build("startup_payload.S", kPayload, 0x80010000, &log);
        ASSERT_FALSE(payload.empty()) << log;
        crc = write_rom(root / "bios" / "zozodira.bin", payload);
    }

    RunResult run(std::vector<std::string> args, const std::vector<std::string>& env = {},
                  const fs::path& binary = {})
    {
        platform::ProcessSpec spec;
        spec.argv.push_back((binary.empty() ? program : binary).string());
        for (std::string& a : args) spec.argv.push_back(a);
        char crc_text[16];
        std::snprintf(crc_text, sizeof crc_text, "%08X", crc);
        spec.env = {"CORV_PROBE_BIOS_CRC=" + std::string(crc_text), "SDL_AUDIODRIVER=dummy"};
        for (const std::string& e : env) spec.env.push_back(e);
        spec.cwd = root.string();
        RunResult result;
        platform::Process proc;
        std::string error;
        if (!platform::process_start(spec, proc, &error)) {
            result.output = error;
            return result;
        }
        platform::process_read_output(proc, result.output);
        platform::process_wait(proc, -1);
        platform::process_close(proc);
        result.exit_code = proc.exit_code;
        return result;
    }

    // Each line appears, in this order.
    static void expect_in_order(const std::string& output, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines) {
            const size_t found = output.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n--- output:\n" << output;
            at = found + line.size();
        }
    }

    std::vector<std::string> headless_args() { return {"--headless", "--memcard-dir", memcards.string()}; }

    void write_game_toml(const std::string& extra = "")
    {
        write_file(root / ".gitignore", "");
        write_file(root / "game.toml", "[game]\nname = \"Tolvarine\"\nid = \"TQRX_418.26\"\nexe = \"TQRX_418.26\"\n"
                                       "load_address = \"0x80010000\"\nentry_pc = \"80010800\"\n"
                                       "text_size = \"0x2000\"\nstack_base = \"0x801FFF00\"\n"
                                       "[recompiler]\nseeds = \"seeds.toml\"\n" +
                                           extra);
    }

    fs::path program;
    fs::path memcards;
    uint32_t crc = 0;
};

// The payload's jump to address 0 ends the run: a fault, never a success.
TEST_F(StartupTest, HeadlessRunCopiesThePayloadRunsItAndEndsAbnormally)
{
    install_bios();
    const RunResult r = run(headless_args());
    ASSERT_EQ(r.exit_code, 1) << r.output;
    expect_in_order(r.output, {"corvantis runtime: loading BIOS from ", "corvantis: renderer backend requested: opengl",
                               "corvantis: headless frontend enabled",
                               "corvantis: bios_backend=", "image=PROBEBIOS",
                               "corvantis runtime: executing from PC=0xBFC00000",
                               "corvantis: thread scheduler = ",
                               "corvantis runtime: [slice diag] slice_fired=0",
                               "corvantis: FATAL: the run ended abnormally: a jump to address 0 (last dispatch "
                               "0x800100",
                               " left no next PC); PC=0x00000000, last routine entered 0xBFC00000; last-run report: " +
                                   (root / "psx_last_run_report.json").string()});
    EXPECT_EQ(r.output.find("execution completed"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(root / "psx_last_run_report.json"));
    EXPECT_NE(r.output.find("corvantis: main() entered"), std::string::npos);
    EXPECT_NE(r.output.find("corvantis: CLI writable-state directory = " + memcards.string()), std::string::npos);

    // The exit trace parses and shows the payload's stack and marker words.
    const fs::path trace = root / "psx_cps_exit_trace.json";
    ASSERT_TRUE(fs::exists(trace));
    std::string log;
    ASSERT_TRUE(guest_program::run_tool(
        {"python3", "-c",
         "import json,sys; t=json.load(open(sys.argv[1])); s={e['addr']:e['val'] for e in t['stack']}; "
         "assert t['final_pc']=='0x00000000', t; assert t['final_sp']=='0x801FFF00', t; "
         "assert len(t['stack'])==40, t; assert s['0x801FFF00']=='0xC0DE1234', s; assert s['0x801FFF04']=='0x00000007'",
         trace.string()},
        &log))
        << log;
}

// PSX_EXIT_HALT keeps its meaning: the exit trace first, then the fatal path with its own text.
TEST_F(StartupTest, ExitHaltEndsThroughTheFatalPathAfterTheTrace)
{
    install_bios();
    const RunResult r = run(headless_args(), {"PSX_EXIT_HALT=1"});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("corvantis: FATAL: top-level dispatch returned PC=0 (abnormal boot exit"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("the run ended abnormally"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(root / "psx_cps_exit_trace.json"));
}

// With a debug server the abnormal end keeps serving it; quitting then still reports failure.
TEST_F(StartupTest, AbnormalEndKeepsTheDebugServerAndQuitExitsNonZero)
{
    install_bios();
    const int port = system_test::free_port();
    std::string reply;
    std::thread client([&] {
        // The exit trace is written before the fatal path starts serving.
        for (int i = 0; i < 1200 && !fs::exists(root / "psx_cps_exit_trace.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 200 && reply.empty(); ++i) {
            reply = system_test::ask(port, "{\"cmd\":\"quit\",\"id\":5}");
            if (reply.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::vector<std::string> args = headless_args();
    args.insert(args.end(), {"--debug-port", std::to_string(port)});
    const RunResult r = run(args);
    client.join();
    EXPECT_EQ(reply, "{\"id\":5,\"ok\":true}\n");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("FATAL: the run ended abnormally: a jump to address 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("TCP debug server stays live on port " + std::to_string(port)), std::string::npos)
        << r.output;
}

TEST_F(StartupTest, MissingShippedBiosNamesItAndExits1)
{
    // As a newcomer would try it: no BIOS image beside the program.
    const RunResult r = run({"--headless", "--disc", "some.cue", "--memcard-dir", memcards.string()});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    expect_in_order(r.output, {"bios/zozodira.bin", "corvantis: no BIOS selected; exiting."});
}

TEST_F(StartupTest, UnknownOptionIsNamedOnStderr)
{
    const RunResult r = run({"--headless", "--memcard-dirr", memcards.string()});
    EXPECT_NE(r.output.find("corvantis: ignoring unknown option: --memcard-dirr\n"), std::string::npos) << r.output;
}

// The fatal rows of the failure table: each ends with status 1 after its message.
TEST_F(StartupTest, FatalRowsExitWithStatus1)
{
    install_bios();
    write_file(root / "blocker", "a file where a folder should be");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string game_extra;
        bool game;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"game.toml broken", {"--headless"}, {}, "[video]\nrenderer = \"glide\"\n", true,
         "corvantis: failed to load --game " + (root / "game.toml").string() + ": "},
        {"memcard dir", {"--headless", "--memcard-dir", (root / "blocker" / "cards").string()}, {}, "", false,
         "corvantis: cannot create --memcard-dir " + (root / "blocker" / "cards").string() + ": "},
        {"no disc with a game", {"--headless", "--memcard-dir", memcards.string()}, {}, "", true,
         "corvantis: no disc image selected; exiting."},
        {"SDL fails", {"--memcard-dir", memcards.string()}, {"SDL_VIDEODRIVER=no-such-driver"}, "", false,
         "SDL_Init failed: "},
        {"mod plan refused", {"--headless", "--memcard-dir", memcards.string()}, {}, "", false,
         "corvantis: cannot launch with selected mods: "},
        {"netplay without a disc", {"--headless", "--netplay", "--memcard-dir", memcards.string()}, {}, "", false,
         "corvantis: netplay refused — no verified disc TOC fingerprint"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code ec;
        fs::remove(root / "game.toml", ec);
        if (row.game) write_game_toml(row.game_extra);
        fs::remove_all(root / "mods", ec);
        if (std::string(row.name) == "mod plan refused") write_file(root / "mods", "a file, not the mods folder");
        const RunResult r = run(row.args, row.env);
        EXPECT_EQ(r.exit_code, 1) << r.output;
        EXPECT_NE(r.output.find(row.message), std::string::npos) << r.output;
    }
}

// The two rows that only print: rejected game options and mods that cannot initialise.
TEST_F(StartupTest, GameOptionsAndModsFailuresPrintAndGoOn)
{
    install_bios();
    write_game_toml();
    write_file(root / "game_options.toml", "[[option]\nname = broken");
    write_file(root / "mods" / "state.toml", "[[[ not toml");
    const fs::path iso = root / "disc.iso";
    ASSERT_TRUE(make_iso(root / "tree", {{"SYSTEM.CNF", "BOOT = cdrom:\\TQRX_418.26;1\n"}}, iso));
    const RunResult r = run({"--headless", "--disc", iso.string(), "--memcard-dir", memcards.string()});
    expect_in_order(r.output, {"corvantis: loaded game config ", "corvantis: game_options.toml ignored: ",
                               "corvantis runtime: loading BIOS from "});
    EXPECT_NE(r.output.find("corvantis: mods unavailable: "), std::string::npos) << r.output;
}

// A windowed run under SDL's offscreen driver: the OpenGL presenter, and the SDL renderer path.
TEST_F(StartupTest, WindowedRunUnderTheOffscreenDriver)
{
    install_bios();
    // An icon that does not decode (and a zero-byte one behind it) leaves the default icon.
    write_file(root / "assets" / "corvantis.png", "not a picture");
    write_file(root / "corvantis.png", "");
    for (const char* renderer : {"opengl", "software"}) {
        SCOPED_TRACE(renderer);
        // SDL_Quit unloads the GL driver, so its own allocations are reported from an unknown module
        // that no suppression can name; leak checking of the program itself is in the headless runs.
        const RunResult r = run({"--renderer", renderer, "--memcard-dir", memcards.string()},
                                {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_EQ(r.exit_code, 1) << r.output;
        const bool opengl = std::string(renderer) == "opengl";
        expect_in_order(r.output, {std::string("corvantis: renderer backend requested: ") + renderer,
                                   "corvantis: present cadence: ",
                                   "corvantis: FATAL: the run ended abnormally: a jump to address 0"});
        // The GL presenter's context, or the SDL renderer path without one.
        EXPECT_EQ(r.output.find("corvantis: OpenGL context created") != std::string::npos, opengl) << r.output;
        EXPECT_EQ(r.output.find("headless frontend"), std::string::npos);
    }
}

TEST_F(StartupTest, TheProgramWithoutItsBiosImageNamesTheFileAndStops)
{
    const RunResult r = run({"--headless", "--disc", "some.cue", "--memcard-dir", memcards.string()}, {},
                            fs::path(CORV_PROGRAM));
    EXPECT_EQ(r.exit_code, 1) << r.output;
    expect_in_order(r.output, {"Bundled BIOS Missing: This build ships its own BIOS (ZOZODIRA)",
                               "Expected next to the executable:\nbios/zozodira.bin",
                               "corvantis: no BIOS selected; exiting."});
    EXPECT_EQ(r.output.find("Setup host"), std::string::npos) << r.output;
}

}  // namespace
