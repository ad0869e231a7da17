// Native overlays in the real program: a game description that enables the overlay cache, a
// test program (programs/overlay_code.c) that loads code from the disc into RAM and runs it,
// native libraries for that code (shards/code_shard.cpp), one placed in the cache beforehand
// and loaded on demand, one published by a stand-in compile job (shards/compile_job.py) that
// the code provider starts once the autocapture has committed the capture store; the code runs
// natively while its RAM is unchanged and in the interpreter once the program overwrites it.
// The synthetic game's run-time module entry, natively, too.
#include "system/game_support.h"

#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "config/config.h"
#include "overlays/overlay_manifest.h"

namespace {

using namespace system_test;

constexpr const char* kGameId = "GAME.EXE";
// The code's place in RAM and its functions (programs/overlay_code.c).
constexpr uint32_t kCode = 0x80100000, kStep = 0x80100100, kOtherStep = 0x80100200;
// Result words: bytes read, the step's count, the count at the overwrite, the go word, the
// count at the second read, the handler's count.
constexpr uint32_t kBytesRead = kResult + 4, kCount = kResult + 8, kSwappedAt = kResult + 12, kGo = kResult + 16,
                   kRestoredAt = kResult + 20, kHandlerCount = kResult + 24;
// An address the game description keeps from running natively.
constexpr uint32_t kBlocked = 0x80100800;
constexpr int kSeconds = 240;

// lui t0, 0x8018; lw t1, 0x18(t0); nop; addiu t1, t1, 1; sw t1, 0x18(t0); jr ra; nop
const std::vector<uint32_t> kHandler = {0x3C088018, 0x8D090018, 0, 0x25290001, 0xAD090018, 0x03E00008, 0};
// addiu v0, a0, 1 (the other step: 0x100); jr ra; nop
const std::vector<uint32_t> kStepCode = {0x24820001, 0x03E00008, 0};
const std::vector<uint32_t> kOtherStepCode = {0x24820100, 0x03E00008, 0};

std::vector<uint8_t> le_bytes(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

uint32_t crc_of(const std::vector<uint32_t>& words)
{
    const std::vector<uint8_t> b = le_bytes(words);
    return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// Physical addresses, as the loader's records give them.
std::string phys8(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v & 0x1FFFFFFF);
    return text;
}

std::string hex8(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

std::vector<uint8_t> base64_decode(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int have = 0;
    for (char ch : text) {
        const size_t v = alphabet.find(ch);
        if (v == std::string::npos) break;
        bits = bits << 6 | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<uint8_t>(bits >> have));
        }
    }
    return out;
}

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The capture store's addendum in folder: one line per snapshot recorded.
struct Addendum {
    std::string text;

    explicit Addendum(const fs::path& folder) : text(read_file(folder / "overlay_captures.addendum.jsonl")) {}

    // Snapshots taken on request or at the end of the run.
    size_t requested() const
    {
        size_t n = 0;
        for (size_t at = text.find(kRequested); at != std::string::npos; at = text.find(kRequested, at + 1)) ++n;
        return n;
    }

    // Whether the last snapshot recorded is one of those.
    bool ends_requested() const { return last_line().find(kRequested) != std::string::npos; }

    // The history file of the last snapshot recorded (named by its content's hash).
    std::string last_history_name() const
    {
        Json record;
        JsonReader(last_line()).parse(&record);
        return record["fnv64"].text + ".json";
    }

    std::string last_line() const
    {
        const size_t before = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
        return text.substr(before == std::string::npos ? 0 : before + 1);
    }

    static constexpr const char* kRequested = "\"reason\":\"shutdown-or-manual\"";
};

// The children of parent whose command line holds text (Linux's /proc).
std::vector<pid_t> children_naming(pid_t parent, const std::string& text)
{
    std::vector<pid_t> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = read_file(e.path() / "cmdline");
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        // The parent's id is the second field after the command name in parentheses.
        const std::string stat = read_file(e.path() / "stat");
        const size_t close = stat.rfind(')');
        if (cmdline.find(text) == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            out.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return out;
}

class SystemOverlays : public SystemTest {
protected:
    // The program as a link in bin/, so that its cache and capture store lie in the work folder.
    fs::path bin() const { return dir / "bin"; }

    void install_program()
    {
        fs::create_directories(bin());
        std::error_code ec;
        fs::create_hard_link(CORV_PROGRAM, bin() / "corvantis", ec);
        if (ec) fs::copy_file(CORV_PROGRAM, bin() / "corvantis", ec);
        ASSERT_FALSE(ec) << ec.message();
        program.set_program(bin() / "corvantis");
    }

    // CODE.BIN: the handler, the step and the other step at their offsets.
    fs::path write_code() const
    {
        std::vector<uint8_t> code(2048, 0);
        auto put = [&](uint32_t at, const std::vector<uint32_t>& words) {
            const std::vector<uint8_t> b = le_bytes(words);
            std::copy(b.begin(), b.end(), code.begin() + (at - kCode));
        };
        put(kCode, kHandler);
        put(kStep, kStepCode);
        put(kOtherStep, kOtherStepCode);
        const fs::path file = dir / "CODE.BIN";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(code.data()), code.size());
        return file;
    }

    void write_description(const fs::path& exe, const std::string& compile_cmd) const
    {
        std::ifstream in(exe, std::ios::binary);
        uint8_t header[0x14] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const uint32_t entry = header[0x10] | header[0x11] << 8 | header[0x12] << 16 | uint32_t{header[0x13]} << 24;
        char entry_text[16];
        std::snprintf(entry_text, sizeof entry_text, "%08X", entry);
        std::ofstream(dir / ".gitignore") << "";
        std::ofstream(dir / "game.toml") << "[game]\nname = \"Overlay test\"\nid = \"" << kGameId << "\"\nexe = \""
                                         << exe.string() << "\"\nload_address = \"0x80010000\"\nentry_pc = \""
                                         << entry_text << "\"\ntext_size = \"0x800\"\nstack_base = \"0x801FFF00\"\n"
                                         << "[runtime]\nfast_boot = true\noverlay_cache = true\n"
                                         << "overlay_backend = \"gcc\"\noverlay_capture_history = true\n"
                                         << "overlay_capture_persist_dir = \"captures\"\n"
                                         << "overlay_native_block = [\"" << hex8(kBlocked) << "\"]\n"
                                         << (compile_cmd.empty() ? "" : "overlay_autocompile_cmd = \"" + compile_cmd + "\"\n")
                                         << "[recompiler]\nseeds = \"seeds.toml\"\n";
    }

    // The gcc tier folder of this game description's configuration.
    std::string tier_dir() const
    {
        const CorvantisV4::GameConfig config = CorvantisV4::load_game_config(dir / "game.toml");
        return overlay_tier_dir((bin() / "cache").string(), kGameId, "gcc",
                                CorvantisV4::overlay_codegen_config_hash(config));
    }

    // Starts programs/overlay_code.c with the stand-in compile job as the description's command
    // (the job publishes the step's library once go_file exists), the handler's library in the
    // cache when asked, and waits for the program's result; the tier folder.
    std::string boot_with_compile_job(const fs::path& go_file, bool handler_library)
    {
        install_program();
        const fs::path exe = build_program("overlay_code.c");
        const std::string tier = describe_with_compile_job(exe, go_file);
        if (handler_library) install_handler_library(tier);
        start(exe);
        if (!HasFatalFailure()) {
            EXPECT_TRUE(program.wait_word(kResult, kResultDone, kSeconds)) << program.output();
        }
        return tier;
    }

    // The game description with the stand-in compile job as its command; the tier folder.
    std::string describe_with_compile_job(const fs::path& exe, const fs::path& go_file)
    {
        // The command is an argument vector: the interpreter, the script and its options.
        auto compile_cmd = [&](const std::string& tier) {
            return std::string(CORV_TEST_PYTHON) + " " + (kSourceDir / "tests/system/shards/compile_job.py").string() +
                   " --tier-dir " + tier + " --library " +
                   (fs::path(CORV_SHARD_DIR) / "system_shard_step.so").string() + " --go " + go_file.string() +
                   " --entry " + hex8(kStep) + " --words " + std::to_string(kStepCode.size()) + " --recompiler " +
                   (kSourceDir / "tests/system/shards/code_shard.cpp").string() + " --runtime-include " +
                   CORV_SHARD_DIR;
        };
        // The tier folder depends on the description's configuration hash, which the command does
        // not enter: the description is written once to learn the folder, then with the command.
        write_description(exe, compile_cmd("TIER"));
        const std::string tier = tier_dir();
        write_description(exe, compile_cmd(tier));
        EXPECT_EQ(tier_dir(), tier);
        return tier;
    }

    // The handler's library in the tier folder; BIOS-resident (loaded at start-up) when asked.
    static void install_handler_library(const std::string& tier, bool resident = false)
    {
        const fs::path library = fs::path(tier) / "00100000_00100000.so";
        fs::create_directories(tier);
        fs::copy_file(fs::path(CORV_SHARD_DIR) / "system_shard_handler.so", library);
        char manifest[96];
        std::snprintf(manifest, sizeof manifest, "F %08X %08X\nR %08X %zX\n", kCode, crc_of(kHandler), kCode,
                      4 * kHandler.size());
        std::ofstream(overlay_sidecar_path(library.string(), ".ranges")) << manifest;
        if (resident) std::ofstream(overlay_sidecar_path(library.string(), ".resident")) << "corvantis bios resident shard v1\n";
    }

    // Builds the disc with the program and its code and starts the run.
    void start(const fs::path& exe, const std::vector<std::string>& env = {})
    {
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        const auto discs = build_disc("overlay", {{"GAME.EXE", exe}, {"CODE.BIN", write_code()}}, &cnf);
        ASSERT_EQ(discs.count("iso"), 1u);
        ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")), env)) << program.output();
    }

    Json command(const std::string& name, const std::string& more = "")
    {
        return program.request("{\"cmd\":\"" + name + "\",\"id\":7" + more + "}");
    }

    // The candidates registered for pc (the loader's table entries whose entry is pc).
    Json candidates_at(uint32_t pc) { return command("overlay_candidates", ",\"pc\":\"" + hex8(pc) + "\"")["candidates"]; }

    Json ring() { return command("overlay_native_ring")["ring"]; }

    // Whether the one candidate registered for pc is valid.
    bool valid_at(uint32_t pc)
    {
        const Json c = candidates_at(pc);
        return c.items.size() == 1 && c[0]["state"].text == "0";
    }

    // Whether the step's library is registered and valid and the compile run was collected.
    bool step_published() { return valid_at(kStep) && command("autocompile_status")["compile"]["state"].text == "idle"; }

    template <typename Done>
    bool wait_until(Done done, const std::string& what)
    {
        return poll_until(program, done, kSeconds, what, 50);
    }

    uint64_t native_calls() { return command("overlay_loader_status")["dispatch_native"].u64(); }

    // The step's count, the counts at the overwrite and at the second read and the handler's
    // count (one a frame), read in one request.
    struct Counts {
        uint32_t count = 0, swapped_at = 0, restored_at = 0, frames = 0;
    };
    Counts counts()
    {
        const std::vector<uint32_t> w = program.words(kResult, 7);
        Counts c;
        if (w.size() == 7)
            c = {w[(kCount - kResult) / 4], w[(kSwappedAt - kResult) / 4], w[(kRestoredAt - kResult) / 4],
                 w[(kHandlerCount - kResult) / 4]};
        return c;
    }

    // The native calls and frames of a stretch of the run that ends once progress(counts) has
    // reached until and three frames have passed.
    struct Stretch {
        bool reached = false;
        uint64_t native_calls = 0;
        uint32_t frames = 0;
        Counts end;
    };
    template <typename Progress>
    Stretch stretch(Progress progress, uint32_t until, const std::string& what)
    {
        const uint64_t native = native_calls();
        const Counts from = counts();
        Stretch s;
        s.reached = wait_until(
            [&] {
                s.end = counts();
                return progress(s.end) >= until && s.end.frames >= from.frames + 3;
            },
            what);
        s.native_calls = native_calls() - native;
        s.frames = s.end.frames - from.frames;
        return s;
    }

    void go(uint32_t phase)
    {
        ASSERT_TRUE(program.request("{\"cmd\":\"write_ram\",\"id\":7,\"addr\":\"" + hex8(kGo) + "\",\"val\":\"" +
                                    std::to_string(phase) + "\"}")["ok"].boolean);
    }

    Program program;
};

TEST_F(SystemOverlays, CachedAndCompiledCodeRunsNativelyUntilOverwritten)
{
    const fs::path go_file = dir / "go";
    const std::string tier = boot_with_compile_job(go_file, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(program.word(kBytesRead), 2048u) << program.output();

    // The handler's library is loaded on demand at the handler's first dispatch and runs it.
    ASSERT_TRUE(wait_until([&] { return valid_at(kCode) && program.word(kHandlerCount) >= 2; }, "the handler's candidate, valid"));
    {
        const Json lazy = command("overlay_candidates", ",\"pc\":\"" + hex8(kCode) + "\",\"lazy\":1")["candidates"];
        ASSERT_EQ(lazy["entries"].items.size(), 1u) << lazy.text;
        EXPECT_EQ(lazy["entries"][0]["file"].text, "00100000_00100000.so");
        EXPECT_EQ(lazy["entries"][0]["loaded"].text, "1");
        EXPECT_EQ(lazy["entries"][0]["match"].text, "1");
        EXPECT_EQ(lazy["recovered_region"].text, "0x00100000");
        const Json status = command("overlay_loader_status");
        EXPECT_EQ(status["active"].text, "1");
        EXPECT_EQ(status["game_id"].text, kGameId);
        EXPECT_EQ(status["loads"].text, "1") << status["last_msg"].text;
        EXPECT_GT(status["dispatch_native"].u64(), 0u);
        const Json r = ring();
        ASSERT_FALSE(r["recent"].items.empty());
        EXPECT_EQ(r["recent"][0]["addr"].text, phys8(kCode));
        EXPECT_EQ(r["recent"][0]["crc"].text, hex8(crc_of(kHandler)));
        EXPECT_TRUE(candidates_at(kStep).items.empty()) << "no library for the step yet";
    }

    // Native execution off: the handler runs in the interpreter (counted as would-run), and
    // natively again once it is back on.
    {
        ASSERT_EQ(command("overlay_native_off")["native_exec"].text, "0");
        const uint64_t native = native_calls();
        const uint32_t handled = program.word(kHandlerCount);
        ASSERT_TRUE(wait_until([&] { return program.word(kHandlerCount) >= handled + 3; }, "handler runs, native off"));
        const Json r = ring();
        EXPECT_EQ(r["native_exec"].text, "0");
        EXPECT_EQ(native_calls(), native) << "no native call while off";
        EXPECT_GE(r["would_run"].u64(), 3u);
        ASSERT_EQ(command("overlay_native_on")["native_exec"].text, "1");
        ASSERT_TRUE(wait_until([&] { return native_calls() >= native + 3; }, "native calls again"));
    }

    // The block list: seeded from the game description, then the handler added: it runs in the
    // interpreter, each dispatch a block hit, until the list is cleared.
    {
        Json block = command("overlay_native_block");
        ASSERT_EQ(block["blocked"].items.size(), 1u);
        EXPECT_EQ(block["blocked"][0].text, phys8(kBlocked));
        block = command("overlay_native_block", ",\"addr\":\"" + hex8(kCode) + "\"");
        EXPECT_EQ(block["count"].text, "2");
        const uint64_t native = native_calls();
        const uint32_t handled = program.word(kHandlerCount);
        ASSERT_TRUE(wait_until([&] { return program.word(kHandlerCount) >= handled + 3; }, "handler runs, blocked"));
        EXPECT_EQ(native_calls(), native) << "no native call while blocked";
        EXPECT_GE(command("overlay_native_block")["hits"].u64(), 3u);
        block = command("overlay_native_block", ",\"clear\":1");
        EXPECT_EQ(block["count"].text, "0");
        EXPECT_EQ(block["hits"].text, "0");
        ASSERT_TRUE(wait_until([&] { return native_calls() >= native + 3; }, "native calls after the list's clear"));
    }

    // The autocapture commits the store and the code provider starts the compile job, which
    // waits for go: then it publishes the step's library, which a vblank's poll registers.
    std::ofstream(go_file) << "";
    ASSERT_TRUE(wait_until([&] { return step_published(); }, "the step's published library, registered, and the run collected"));
    {
        // The newest native calls: the main loop's steps, with the handler's once a frame.
        const Json r = ring();
        const auto& recent = r["recent"].items;
        EXPECT_TRUE(std::any_of(recent.begin(), recent.begin() + std::min<size_t>(recent.size(), 16),
                                [](const Json& call) { return call["addr"].text == phys8(kStep); }));
        const Json status = command("autocompile_status");
        const Json& compile = status["compile"];
        EXPECT_EQ(compile["configured"].text, "1");
        EXPECT_EQ(compile["degraded"].text, "0") << compile["degraded_reason"].text;
        EXPECT_GE(compile["runs"].u64(), 1u);
        EXPECT_EQ(compile["fails"].text, "0") << compile["output_tail"].text;
        EXPECT_EQ(compile["shard_fail_total"].text, "0");
        EXPECT_GE(compile["rescans"].u64(), 2u) << "a commit and a collected run";
        EXPECT_GE(status["triggers"].u64(), 1u);
        EXPECT_EQ(status["autocapture_enabled"].text, "1");
        EXPECT_EQ(status["autocapture"]["capture_active"].text, "1");
        EXPECT_EQ(command("overlay_loader_status")["loads"].text, "2");
        EXPECT_TRUE(fs::exists(fs::path(tier) / "00100000_00100100.so"));
    }
    // The native step counts as the guest's does.
    const uint32_t count0 = program.word(kCount);
    ASSERT_TRUE(wait_until([&] { return program.word(kCount) >= count0 + 1000; }, "the native step counting"));

    // The program overwrites the step with the other one: the candidate turns stale and the
    // interpreter runs what RAM now holds, while the handler on the same page stays native.
    go(1);
    ASSERT_TRUE(wait_until([&] { return counts().swapped_at != 0; }, "the overwrite"));
    {
        const Stretch s = stretch([](const Counts& c) { return c.count - c.swapped_at; }, 0x100 * 1000,
                                  "a thousand steps of the other step and three frames");
        ASSERT_TRUE(s.reached);
        EXPECT_EQ((s.end.count - s.end.swapped_at) % 0x100, 0u) << "only the other step ran since the overwrite";
        // About one native call a frame (the handler's), none of the thousand steps.
        EXPECT_LE(s.native_calls, 2u * s.frames + 8);
        const Json r = ring();
        EXPECT_EQ(r["recent"][0]["addr"].text, phys8(kCode)) << "the handler's call, the newest native one";
        const Json step = candidates_at(kStep);
        ASSERT_EQ(step.items.size(), 1u);
        EXPECT_EQ(step[0]["state"].text, "1") << "stale";
        EXPECT_EQ(step[0]["match"].text, "0");
        EXPECT_EQ(candidates_at(kCode)[0]["state"].text, "0");
        const Json status = command("overlay_loader_status");
        EXPECT_GE(status["invalidations"].u64(), 1u);
        EXPECT_GT(status["stale_blocked"].u64(), 0u);
    }

    // The program reads the code from the disc again: the step's candidate matches RAM once more
    // and runs natively again.
    go(2);
    ASSERT_TRUE(wait_until([&] { return counts().restored_at != 0; }, "the second read"));
    {
        const Stretch s = stretch([](const Counts& c) { return c.count - c.restored_at; }, 1000,
                                  "a thousand steps and three frames after the second read");
        ASSERT_TRUE(s.reached);
        EXPECT_GT(s.native_calls, 2u * s.frames + 8) << "the step's calls, natively";
        const Json step = candidates_at(kStep);
        ASSERT_EQ(step.items.size(), 1u);
        EXPECT_EQ(step[0]["state"].text, "0");
        EXPECT_GE(command("overlay_loader_status")["revalidations"].u64(), 1u);
    }

    // Shadow diff: each call of the step runs in the interpreter and its native function is
    // replayed against it; after 32 runs without a difference it runs natively again.
    {
        ASSERT_EQ(command("overlay_diff_on")["diff_mode"].text, "1");
        ASSERT_TRUE(wait_until([&] { return candidates_at(kStep)[0]["diff_passes"].u64() >= 32; },
                               "32 shadow runs of the step"));
        const Json shadow = command("overlay_shadow_dump")["shadow"];
        EXPECT_GE(shadow["shadow_calls"].u64(), 32u);
        EXPECT_EQ(shadow["divergences"].text, "0");
        EXPECT_TRUE(shadow["records"].items.empty());
        EXPECT_EQ(command("overlay_shadow_detail")["detail"]["captured"].text, "0");
        EXPECT_EQ(candidates_at(kStep)[0]["state"].text, "0");
        const uint32_t from = counts().count;
        const Stretch s = stretch([from](const Counts& c) { return c.count - from; }, 1000,
                                  "a thousand steps and three frames after the shadow runs");
        ASSERT_TRUE(s.reached);
        EXPECT_GT(s.native_calls, 2u * s.frames + 8) << "the step's calls, natively";
        ASSERT_EQ(command("overlay_diff_off")["diff_mode"].text, "0");
    }

    // A snapshot on request, then an orderly end (as by Ctrl-C): the teardown stops the compile
    // job and writes the final snapshot.
    EXPECT_GE(command("overlay_capture_dump")["capture_entries"].u64(), 1u);
    ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
    ASSERT_EQ(program.finish(120), 0) << program.output();
    for (const char* line : {"corvantis: overlay autocompile enabled (gcc)",
                             "corvantis: overlay native blocklist seeded with 1 entry\n",
                             "corvantis: overlay autocompile interpreter: ", "corvantis runtime: run stopped on request"})
        EXPECT_NE(program.output().find(line), std::string::npos) << line << "\n" << program.output();
    // The store holds the final snapshot, the last one recorded: what ran since the last
    // autocapture (nothing, when one came after the shadow runs while the test process waited).
    // The history keeps every snapshot's content, among them the capture the compile job read:
    // the step's window with the step as interpreted.
    const Addendum addendum(bin());
    const std::string store = read_file(bin() / "overlay_captures.json");
    Json latest;
    ASSERT_TRUE(JsonReader(store).parse(&latest)) << store;
    EXPECT_EQ(store, read_file(bin() / "overlay_captures.json.d" / addendum.last_history_name())) << addendum.text;
    size_t history = 0;
    bool step_captured = false;
    for (const auto& e : fs::directory_iterator(bin() / "overlay_captures.json.d")) {
        Json windows;
        ASSERT_TRUE(JsonReader(read_file(e.path())).parse(&windows)) << e.path();
        ++history;
        for (const Json& w : windows.items) {
            EXPECT_EQ(w["schema"].text, "corvantis overlay capture v2") << e.path();
            const auto& pcs = w["executed_pcs"].items;
            if (w["load_addr"].text != hex8(kCode) ||
                std::none_of(pcs.begin(), pcs.end(), [](const Json& p) { return p.text == hex8(kStep); }))
                continue;
            const std::vector<uint8_t> bytes = base64_decode(w["bytes_b64"].text);
            const std::vector<uint8_t> step = le_bytes(kStepCode);
            ASSERT_GE(bytes.size(), kStep - kCode + step.size());
            step_captured = step_captured || std::equal(step.begin(), step.end(), bytes.begin() + (kStep - kCode));
        }
    }
    EXPECT_GE(history, 2u) << "the autocaptures and the final snapshot";
    EXPECT_TRUE(step_captured);
    EXPECT_NE(addendum.text.find("\"reason\":\"autocap\""), std::string::npos) << addendum.text;
    // The request's snapshot and the final one, each of its own content (the loop's page holds
    // the count).
    EXPECT_EQ(addendum.requested(), 2u) << addendum.text;
    EXPECT_TRUE(addendum.ends_requested()) << "the final snapshot is the last one recorded\n" << addendum.text;
    EXPECT_FALSE(fs::is_empty(dir / "captures"));
}

// "quit" while the compile job runs (waiting for a go file that never comes): after the reply
// the program runs the teardown a closed window runs and ends with status 0. The teardown stops
// the job (killed and collected before the program ends, nothing published) and writes the
// capture store's final snapshot, the last one recorded.
TEST_F(SystemOverlays, QuitDuringACompileJobStopsItAndWritesTheFinalSnapshot)
{
    const fs::path go_file = dir / "go";
    const std::string tier = boot_with_compile_job(go_file, false);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(wait_until(
        [&] {
            return command("autocompile_status")["compile"]["output_tail"].text.find("waiting for the go file " +
                                                                                     go_file.string()) !=
                   std::string::npos;
        },
        "the compile job, waiting for its go file"));
    const std::vector<pid_t> job = children_naming(program.pid(), go_file.string());
    ASSERT_FALSE(job.empty()) << "no compile job among the program's children";

    ASSERT_EQ(program.quit(), 0) << program.output();
    for (pid_t pid : job)
        EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << "the compile job " << pid << " outlives the program";
    EXPECT_FALSE(fs::exists(fs::path(tier) / "00100000_00100100.so")) << "the stopped job published its library";
    const Addendum addendum(bin());
    EXPECT_EQ(addendum.requested(), 1u) << addendum.text;
    EXPECT_TRUE(addendum.ends_requested()) << "the final snapshot is the last one recorded\n" << addendum.text;
    Json latest;
    ASSERT_TRUE(JsonReader(read_file(bin() / "overlay_captures.json")).parse(&latest));
    EXPECT_FALSE(latest.items.empty());
}

// A BIOS-resident library is registered at start-up, before the code it translates is in RAM,
// and runs the code natively from its first call; with a tool chain beside the program and no
// command configured, the default command runs the compile job (its missing recompiler reported
// as the degraded reason) and its library is registered.
TEST_F(SystemOverlays, ResidentLibraryAndDefaultCompileCommand)
{
    install_program();
    const fs::path exe = build_program("overlay_code_held.c");
    write_description(exe, "");
    const std::string tier = tier_dir();
    install_handler_library(tier, true);
    const fs::path toolchain = bin() / "overlay_toolchain";
    fs::create_directories(toolchain / "python");
    fs::create_symlink(CORV_TEST_PYTHON, toolchain / "python" / "python");
    fs::copy_file(kSourceDir / "tests/system/shards/compile_job.py", toolchain / "compile_overlays.py");
    start(exe, {"CORV_SHARD_TIER_DIR=" + tier,
                "CORV_SHARD_LIBRARY=" + (fs::path(CORV_SHARD_DIR) / "system_shard_step.so").string(),
                "CORV_SHARD_ENTRY=" + hex8(kStep), "CORV_SHARD_WORDS=" + std::to_string(kStepCode.size())});

    // The code is read and the handler not yet set: the candidate is there from start-up.
    constexpr uint32_t kStart = kResult + 28;
    ASSERT_TRUE(program.wait_word(kBytesRead, 2048, kSeconds)) << program.output();
    const Json before = candidates_at(kCode);
    ASSERT_EQ(before.items.size(), 1u) << "registered at start-up";
    EXPECT_EQ(command("overlay_loader_status")["loads"].text, "1");
    ASSERT_TRUE(program.request("{\"cmd\":\"write_ram\",\"id\":7,\"addr\":\"" + hex8(kStart) + "\",\"val\":\"1\"}")["ok"]
                    .boolean);
    ASSERT_TRUE(wait_until([&] { return valid_at(kCode) && program.word(kHandlerCount) >= 2; }, "the handler natively"));
    EXPECT_GE(native_calls(), 2u);

    ASSERT_TRUE(wait_until([&] { return step_published(); }, "the step's library from the default command's job"));
    const Json compile = command("autocompile_status")["compile"];
    EXPECT_EQ(compile["fails"].text, "0") << compile["output_tail"].text;
    EXPECT_EQ(compile["degraded"].text, "1");
    EXPECT_NE(compile["degraded_reason"].text.find("--recompiler"), std::string::npos) << compile["degraded_reason"].text;
    ASSERT_EQ(program.quit(), 0) << program.output();
    const std::string out = program.output();
    EXPECT_NE(out.find("corvantis: gcc tier using bundled toolchain (" + toolchain.string() + ") with gcc from PATH"),
              std::string::npos)
        << out;
    for (const char* option : {"--recompiler", "--runtime-include"})
        EXPECT_NE(out.find(std::string("corvantis: WARNING: overlay autocompile ") + option), std::string::npos)
            << option << "\n" << out;
}

// The synthetic game (tools/make_game_disc.py) reads its run-time module into RAM and calls the
// module's main entry at each pass of its screen runner: a library in the cache for that entry
// is loaded on demand at its first call and runs every pass natively, and the game goes on as
// with the guest code (the first pass's selector starts the intro, whose end brings the next).
// Every pass goes to the intro, so the module stays in RAM whenever the test reads (the
// demonstration reads its side code over the module's main entry).
TEST_F(SystemOverlays, SyntheticGameModuleEntryRunsNatively)
{
    constexpr uint32_t kModule = 0x800A4400, kMainEntry = 0x800B845C, kMainEntryBytes = 0x70;
    constexpr uint32_t kPasses = 0x801FFFF0;  // the main entry's pass count
    install_program();
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "intro"}, &log))
        << log;
    std::string description = read_file(dir / "game.toml");
    const size_t runtime = description.find("[runtime]\n");
    ASSERT_NE(runtime, std::string::npos) << description;
    description.insert(runtime + 10, "overlay_cache = true\n");
    std::ofstream(dir / "game.toml") << description;

    // The library's manifest covers the entry's code as the module file holds it: the count,
    // the hold loop and the selector's load up to the return and its delay slot.
    const std::string module = read_file(dir / "files" / "RUNMOD.BIN");
    ASSERT_GE(module.size(), kMainEntry - kModule + kMainEntryBytes);
    std::vector<uint32_t> code(kMainEntryBytes / 4);
    std::memcpy(code.data(), module.data() + (kMainEntry - kModule), kMainEntryBytes);
    ASSERT_EQ(code[0], 0x3C088020u) << "lui t0, 0x8020 (the pass count's page)";
    ASSERT_EQ(code[0x54 / 4], 0x3C0C800Cu) << "la t4, selectors (0x800B84CC)";
    ASSERT_EQ(code[0x58 / 4], 0x258C84CCu);
    ASSERT_EQ(code[0x68 / 4], 0x03E00008u) << "jr ra";
    const CorvantisV4::GameConfig config = CorvantisV4::load_game_config(dir / "game.toml");
    const fs::path tier = overlay_tier_dir((bin() / "cache").string(), "MAIN.EXE", "gcc",
                                           CorvantisV4::overlay_codegen_config_hash(config));
    fs::create_directories(tier);
    const fs::path library = tier / "000B8000_000B845C.so";
    fs::copy_file(fs::path(CORV_SHARD_DIR) / "system_shard_module.so", library);
    char manifest[96];
    std::snprintf(manifest, sizeof manifest, "F %08X %08X\nR %08X %X\n", kMainEntry, crc_of(code), kMainEntry,
                  kMainEntryBytes);
    std::ofstream(overlay_sidecar_path(library.string(), ".ranges")) << manifest;

    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    ASSERT_TRUE(wait_until([&] { return program.word(kPasses) >= 2; }, "the runner's second pass"));
    const Json r = ring();
    EXPECT_GE(r["calls_total"].u64(), 2u) << "both passes natively";
    ASSERT_FALSE(r["recent"].items.empty());
    for (const Json& call : r["recent"].items) {
        EXPECT_EQ(call["addr"].text, phys8(kMainEntry));
        EXPECT_EQ(call["returned"].text, "1");
    }
    const Json c = candidates_at(kMainEntry);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c[0]["state"].text, "0");
    EXPECT_EQ(c[0]["match"].text, "1");
    const Json lazy = command("overlay_candidates", ",\"pc\":\"" + hex8(kMainEntry) + "\",\"lazy\":1")["candidates"];
    ASSERT_EQ(lazy["entries"].items.size(), 1u);
    EXPECT_EQ(lazy["entries"][0]["loaded"].text, "1");
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
