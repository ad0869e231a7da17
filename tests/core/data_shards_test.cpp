// Data shards: capture through the bus, replay in memory and from files, poisoning, and shard
// files that are malformed or reach outside RAM and the scratchpad.
#include "memory_fixture.h"

#include "cdrom/cdrom.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The key identifies the routine at entry, and shards are looked up by it. The table is the
// routine's input and RESULT its output, on separate pages.
constexpr uint32_t KEY = 0x80012340;
constexpr uint32_t TABLE = 0x80030000;
constexpr uint32_t RESULT = 0x80031000;
constexpr uint32_t RA = 0x80020008, SP = 0x801FFF00;
constexpr uint32_t CALL_CYCLES = 500;

// Gives each test an empty shard directory with capture and replay switched on, and registers set
// as at a routine's entry. The first call of a routine records what it reads and writes; a later
// call with the same arguments and the same input bytes can be replayed instead of run.
class DataShardTest : public MemoryTest {
protected:
    fs::path root;
    fs::path dir;

    void SetUp() override
    {
        MemoryTest::SetUp();
        ds_reset_for_tests();
        // The process id keeps test processes that run at the same time out of each other's files,
        // and the removal drops what an earlier process with the same id may have left.
        root = fs::path(testing::TempDir()) / ("corv_ds_" + std::to_string(getpid()));
        fs::remove_all(root);
        ds_init(root.c_str(), "GAME");
        dir = root / "GAME" / "datashards";
        ds_set_enabled(1);
        ctx.gpr[29] = SP;
        ctx.gpr[31] = RA;
        // r4 to r7 are the four argument registers and part of what a shard must match. encode()
        // writes the same values 0x100 to 0x103, so its files fit a call made right after this
        // setup.
        for (int i = 0; i < 4; ++i)
            ctx.gpr[4 + i] = 0x100 + i;
        settle();
    }

    void TearDown() override
    {
        ds_reset_for_tests();
        fs::remove_all(root);
        MemoryTest::TearDown();
    }

    // The routine under test: sums four table words into RESULT, sets v0, takes CALL_CYCLES.
    void table_routine()
    {
        uint32_t sum = 0;
        // The reads go through the bus, where the capture sees them; taken straight from g_psx_ram
        // they would not be recorded as input.
        for (int i = 0; i < 4; ++i)
            sum += psx_read_word(TABLE + 4 * i);
        psx_write_word(RESULT, sum);
        ctx.gpr[2] = sum;
        psx_advance_cycles(CALL_CYCLES);
    }

    // Enter, run the routine when not replayed, return. True when replayed.
    template <class F> bool call(F routine, uint32_t key = KEY)
    {
        // When this returns nonzero, the stores, result registers, pc and cycles are already in
        // place, so the routine must not run. Otherwise the return call has to follow the routine,
        // because it closes the capture.
        if (psx_datashard_enter(&ctx, key))
            return true;
        routine();
        psx_datashard_ret(&ctx);
        return false;
    }

    void fill_table()
    {
        // Writes 10, 20, 30 and 40, the source of the sum 100 checked after a replay.
        for (int i = 0; i < 4; ++i)
            psx_write_word(TABLE + 4 * i, 10u * (i + 1));
    }

    std::string stats()
    {
        char buf[1024];
        ds_stats_json(buf, sizeof buf);
        return buf;
    }

    std::vector<fs::path> files() const
    {
        std::vector<fs::path> out;
        // Directory order is unspecified, so callers use the first entry only after checking that
        // there is just one.
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path());
        return out;
    }
};

TEST_F(DataShardTest, InitMakesTheDirectoryAndIgnoresNull)
{
    EXPECT_TRUE(fs::is_directory(dir));
    ds_init(nullptr, "X");
    ds_init(root.c_str(), nullptr);
    EXPECT_FALSE(fs::exists(root / "X"));
}

TEST_F(DataShardTest, OffByDefault)
{
    ds_set_enabled(0);
    fill_table();
    EXPECT_FALSE(call([&] { table_routine(); }));
    EXPECT_FALSE(call([&] { table_routine(); }));
    EXPECT_EQ(g_ds_recording, 0);
    EXPECT_TRUE(files().empty());
    // rfind with position 0 matches only at the start of the text. The two calls were not even
    // counted as enters.
    EXPECT_EQ(stats().rfind("\"enabled\":0,\"enters\":0,", 0), 0u);
}

TEST_F(DataShardTest, CaptureThenReplayFromMemoryAndFromTheFile)
{
    fill_table();
    EXPECT_FALSE(call([&] { table_routine(); }));
    ASSERT_EQ(files().size(), 1u);
    uint8_t table_bytes[16];
    std::memcpy(table_bytes, g_psx_ram + (TABLE & 0x1FFFFF), 16);
    char name[32];
    // The file name is the key followed by the CRC of the input bytes, here the 16 bytes of the
    // table.
    std::snprintf(name, sizeof name, "%08X_%08X.dss", KEY, crc32_compute(table_bytes, 16));
    EXPECT_EQ(files()[0].filename().string(), name);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "in memory" : "from the file");
        if (round == 1) {
            // Drops the shards held in memory and the counters but not the files, so the second
            // round can replay only what it loads from disk.
            ds_reset_for_tests();
            ds_init(root.c_str(), "GAME");
            ds_set_enabled(1);
        }
        // Clears the results of the run before, so the values checked below can only have come
        // from the replay.
        psx_write_word(RESULT, 0);
        ctx.gpr[2] = 0;
        ctx.pc = 0;
        uint64_t t0 = psx_get_cycle_count();
        ASSERT_TRUE(call([&] { ADD_FAILURE() << "ran instead of replaying"; }));
        EXPECT_EQ(psx_read_word(RESULT), 100u);
        EXPECT_EQ(ctx.gpr[2], 100u);
        // A replay also performs the return, leaving pc at the address in r31.
        EXPECT_EQ(ctx.pc, RA);
        EXPECT_EQ(psx_get_cycle_count() - t0, CALL_CYCLES);
        EXPECT_NE(stats().find("\"replays\":1,"), std::string::npos) << stats();
        EXPECT_NE(stats().find("\"bytes_replayed\":4,"), std::string::npos) << stats();
    }

    // Other arguments or other inputs: not replayed.
    ctx.gpr[5] = 7;
    EXPECT_FALSE(call([&] { table_routine(); }));
    ctx.gpr[5] = 0x101;
    // With the arguments back to normal the shard is a candidate again, but its input bytes no
    // longer match, and that counts as a verify failure. The call with a different argument did
    // not count as one, so the total is 1.
    psx_write_word(TABLE, 11);
    EXPECT_FALSE(call([&] { table_routine(); }));
    EXPECT_NE(stats().find("\"verify_fail\":1,"), std::string::npos) << stats();
}

TEST_F(DataShardTest, ReadModifyWriteIsCapturedAgain)
{
    psx_write_word(RESULT, 5);
    // The input is the value before the store: the first call records 5 and writes 6, so the
    // second finds 6, fails the check against 5 and is captured as a shard of its own.
    auto bump = [&] { psx_write_word(RESULT, psx_read_word(RESULT) + 1); };
    EXPECT_FALSE(call(bump));
    EXPECT_FALSE(call(bump));
    EXPECT_EQ(psx_read_word(RESULT), 7u);
    EXPECT_NE(stats().find("\"captures_armed\":2,\"captures_ok\":2,"), std::string::npos) << stats();
    EXPECT_NE(stats().find("\"verify_fail\":1,\"shards\":2,"), std::string::npos) << stats();
}

TEST_F(DataShardTest, PoisonedCapturesLeaveNoShard)
{
    struct Case {
        const char* name;
        void (*during)(CPUState*);
        const char* counter;
    };
    // The last case adds 338688000 cycles to the 500 already spent by the routine, which takes the
    // capture past its limit of ten guest seconds.
    const Case cases[] = {
        {"I/O read", [](CPUState*) { psx_read_word(0x1F801070); }, "\"poison_mmio\":1"},
        {"DMA", [](CPUState*) { ds_note_dma_write(); }, "\"poison_dma\":1"},
        {"thread switch", [](CPUState*) { ds_note_thread_switch(); }, "\"poison_thread\":1"},
        {"same key again", [](CPUState* c) { psx_datashard_enter(c, KEY); }, "\"poison_stale\":1"},
        {"longer than ten guest seconds", [](CPUState*) { psx_advance_cycles(33868800u * 10); }, "\"poison_budget\":1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds_reset_for_tests();
        ds_init(root.c_str(), "GAME");
        ds_set_enabled(1);
        fill_table();
        // The event comes after a complete run of the routine, so the capture would have been good
        // without it.
        EXPECT_FALSE(call([&] {
            table_routine();
            c.during(&ctx);
        }));
        EXPECT_TRUE(files().empty());
        std::string s = stats();
        EXPECT_NE(s.find(c.counter), std::string::npos) << s;
        EXPECT_NE(s.find("\"captures_poisoned\":1,"), std::string::npos) << s;
        char key[40];
        std::snprintf(key, sizeof key, "\"last_poison_key\":\"0x%08X\"", KEY);
        EXPECT_NE(s.find(key), std::string::npos) << s;
        // Poisoning must still end the recording, or the next call could not arm a capture.
        EXPECT_EQ(g_ds_recording, 0);
    }
}

TEST_F(DataShardTest, NestedOtherKeyJoinsTheOuterCapture)
{
    fill_table();
    EXPECT_FALSE(call([&] {
        // While a capture is open, entering another key starts no second one. The call is run as
        // usual, and its reads and writes go into the outer shard.
        EXPECT_EQ(psx_datashard_enter(&ctx, KEY + 4), 0);
        table_routine();
    }));
    EXPECT_EQ(files().size(), 1u);
    EXPECT_NE(stats().find("\"captures_armed\":1,\"captures_ok\":1,\"captures_poisoned\":0,"), std::string::npos)
        << stats();
}

TEST_F(DataShardTest, WrittenThenReadIsNoInputAndRunsSplitAtTheScratchpad)
{
    auto routine = [&] {
        psx_write_word(RESULT, 3);
        psx_read_word(RESULT);
        // The file numbers the scratchpad from 0x200000, right after RAM. This word ends at that
        // offset and the next one starts there, so the two look adjacent but must stay separate
        // runs.
        psx_write_word(0x801FFFFC, 0xAABBCCDD); // last RAM word
        psx_write_word(0x1F800000, 0x11223344); // first scratchpad word
        psx_read_word(0xBFC00000);              // ROM reads are no input
    };
    EXPECT_FALSE(call(routine));
    ASSERT_EQ(files().size(), 1u);
    std::ifstream in(files()[0], std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Words are stored low byte first. The top byte is widened before the shift, since a byte of
    // 0x80 or more would not fit a signed int there.
    auto u32 = [&](size_t at) { return uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24); };
    ASSERT_GE(f.size(), 32u);
    EXPECT_EQ(u32(16), 0u);  // read runs
    EXPECT_EQ(u32(20), 3u);  // write runs
    EXPECT_EQ(u32(24), 0u);  // read data
    EXPECT_EQ(u32(28), 12u); // write data
    // The 32-byte header is followed by four argument words and 19 register words, 16 and 76
    // bytes. Three write runs of 8 bytes and 12 bytes of data then make 160 in all, with no read
    // runs in between.
    size_t runs = 32 + 16 + 76;
    ASSERT_EQ(f.size(), runs + 24 + 12);
    const uint32_t expect[] = {RESULT & 0x1FFFFF, 4, 0x1FFFFC, 4, 0x200000, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(u32(runs + 4 * i), expect[i]) << i;

    // The file loads back and replays into both spaces.
    ds_reset_for_tests();
    ds_init(root.c_str(), "GAME");
    ds_set_enabled(1);
    psx_write_word(0x1F800000, 0);
    psx_write_word(0x801FFFFC, 0);
    // The routine passed in is empty, so both values must come from the loaded file.
    EXPECT_TRUE(call([] {}));
    EXPECT_EQ(psx_read_word(0x1F800000), 0x11223344u);
    EXPECT_EQ(psx_read_word(0x801FFFFC), 0xAABBCCDDu);
}

// ---- shard files ----

struct FileSpec {
    uint32_t magic = 0x31534450;
    uint32_t key = KEY;
    // Each run is an offset and a length in bytes. An offset is RAM without its segment bits, or
    // 0x200000 and up for the scratchpad.
    std::vector<std::pair<uint32_t, uint32_t>> read_runs = {{TABLE & 0x1FFFFF, 16}};
    std::vector<std::pair<uint32_t, uint32_t>> write_runs = {{RESULT & 0x1FFFFF, 4}};
    // Lets a case write a length field that disagrees with the data that follows. The fields are
    // 64 bits wide so that a count of 0xFFFFFFFF stays distinct from the -1 that asks for the true
    // one.
    int64_t read_len = -1, write_len = -1; // -1: the actual data length
    int64_t read_count = -1;               // -1: the actual run count
    // These input bytes must equal RAM for a replay, which is why the well-formed case clears the
    // table first.
    std::vector<uint8_t> read_data = std::vector<uint8_t>(16, 0);
    std::vector<uint8_t> write_data = {0x2A, 0, 0, 0};
    size_t cut = 0; // bytes cut off the end
    uint64_t cycles = CALL_CYCLES;
};

// Builds a shard file from the description: header, arguments, registers, then the read runs with
// their data and the write runs with theirs. Nothing is checked, so a broken description gives a
// broken file. The default description yields 160 bytes.
std::vector<uint8_t> encode(const FileSpec& s)
{
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    put(s.magic);
    put(s.key);
    put(uint32_t(s.cycles));
    put(uint32_t(s.cycles >> 32));
    put(uint32_t(s.read_count >= 0 ? s.read_count : int64_t(s.read_runs.size())));
    put(uint32_t(s.write_runs.size()));
    put(uint32_t(s.read_len >= 0 ? s.read_len : int64_t(s.read_data.size())));
    put(uint32_t(s.write_len >= 0 ? s.write_len : int64_t(s.write_data.size())));
    for (int i = 0; i < 4; ++i)
        put(0x100 + i);
    for (int i = 0; i < 19; ++i)
        put(i == 1 ? 0x2A : 0); // r2
    for (auto [a, n] : s.read_runs) {
        put(a);
        put(n);
    }
    out.insert(out.end(), s.read_data.begin(), s.read_data.end());
    for (auto [a, n] : s.write_runs) {
        put(a);
        put(n);
    }
    out.insert(out.end(), s.write_data.begin(), s.write_data.end());
    // Cuts the end of the write data while the header still states the full length.
    out.resize(out.size() - s.cut);
    return out;
}

TEST_F(DataShardTest, MalformedFilesAreSkippedWithAMessage)
{
    struct Case {
        const char* name;
        FileSpec spec;
        size_t truncate_to = 0; // nonzero: keep only this many bytes
    };
    // Starts from the well-formed description and changes only what the case names, so that
    // nothing else can be the reason for the refusal.
    auto with = [](auto change) {
        FileSpec s;
        change(s);
        return s;
    };
    // The scratchpad is 1 KB, offsets 0x200000 to 0x2003FF, so 4 bytes at 0x2003FE run two past
    // its end. Four bytes at 0x1FFFFE would cross from RAM into it, and at 0xFFFFFFFE a 32-bit end
    // wraps to 2, which a plain comparison with the limit would let through. Run lengths must add
    // up to exactly the stated data length, and no run may be empty.
    const Case cases[] = {
        {"short header", FileSpec{}, 20},
        {"bad magic", with([](FileSpec& s) { s.magic = 0x31534451; })},
        {"key differs from the name", with([](FileSpec& s) { s.key = KEY + 4; })},
        {"more runs than data bytes", with([](FileSpec& s) {
             s.read_runs.assign(3, {0x1000, 1});
             s.read_len = 2;
             s.read_data.resize(2);
         })},
        {"run count beyond the file", with([](FileSpec& s) { s.read_count = 0xFFFFFFFF; })},
        {"run count the data cannot hold", with([](FileSpec& s) { s.read_count = 16; })},
        {"huge data length", with([](FileSpec& s) { s.write_len = 0x7FFFFFFF; })},
        {"truncated data", with([](FileSpec& s) { s.cut = 2; })},
        {"run in I/O space", with([](FileSpec& s) { s.write_runs = {{0x1F801070, 4}}; })},
        {"run past the scratchpad", with([](FileSpec& s) { s.write_runs = {{0x2003FE, 4}}; })},
        {"run across RAM into the scratchpad", with([](FileSpec& s) { s.write_runs = {{0x1FFFFE, 4}}; })},
        {"run start wrapping", with([](FileSpec& s) { s.write_runs = {{0xFFFFFFFE, 4}}; })},
        {"run lengths short of the data", with([](FileSpec& s) { s.read_runs = {{TABLE & 0x1FFFFF, 12}}; })},
        {"run lengths beyond the data",
         with([](FileSpec& s) { s.read_runs = {{TABLE & 0x1FFFFF, 16}, {0x5000, 4}}; })},
        {"empty run", with([](FileSpec& s) { s.write_runs = {{RESULT & 0x1FFFFF, 4}, {0x6000, 0}}; })},
        // Found by fuzzing: a replay charged 45 * 2^32 cycles chunk by chunk, a hang.
        {"cycle count past ten guest seconds", with([](FileSpec& s) { s.cycles = 45ull << 32 | 1234; })},
        {"cycle count just past the bound", with([](FileSpec& s) { s.cycles = 33868800ull * 10 + 1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds_reset_for_tests();
        fs::remove_all(root);
        // Has to come after the removal and before the file is written, because it creates the
        // directory again.
        ds_init(root.c_str(), "GAME");
        ds_set_enabled(1);
        std::vector<uint8_t> bytes = encode(c.spec);
        if (c.truncate_to)
            bytes.resize(c.truncate_to);
        char name[32];
        // The loader finds the file by the key in its name, so even the case with a different key
        // inside carries KEY here.
        std::snprintf(name, sizeof name, "%08X_00000000.dss", KEY);
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        psx_write_word(RESULT, 0);
        // The file is read on the first enter for its key, so the message with its path has to
        // appear during that call.
        testing::internal::CaptureStderr();
        bool replayed = psx_datashard_enter(&ctx, KEY) != 0;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(replayed);
        EXPECT_NE(err.find(path.string()), std::string::npos) << err;
        EXPECT_EQ(psx_read_word(RESULT), 0u);
        EXPECT_NE(stats().find("\"shards\":0,"), std::string::npos) << stats();
        EXPECT_EQ(g_ds_recording, 1); // a capture was armed instead
        // Closes the capture that the enter armed in place of a replay.
        psx_datashard_ret(&ctx);
    }

    // The same file well formed replays.
    ds_reset_for_tests();
    fs::remove_all(root);
    ds_init(root.c_str(), "GAME");
    ds_set_enabled(1);
    std::vector<uint8_t> bytes = encode(FileSpec{});
    std::ofstream(dir / "80012340_00000000.dss", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The file expects 16 zero bytes as its input; with anything else in the table it would load
    // but not replay.
    std::memset(g_psx_ram + (TABLE & 0x1FFFFF), 0, 16);
    EXPECT_EQ(psx_datashard_enter(&ctx, KEY), 1);
    EXPECT_EQ(psx_read_word(RESULT), 0x2Au);
    EXPECT_EQ(ctx.gpr[2], 0x2Au);
}

TEST_F(DataShardTest, EveryLoadedKeyIsRememberedPastTheFirst256)
{
    // No files exist yet, so this only records keys 0 to 0x4AC as looked up and found empty.
    for (uint32_t k = 0; k < 300; ++k)
        ds_load_key(k << 2);
    // A file that appears later for a key already loaded is not read again.
    FileSpec spec;
    // Key number 290 lies beyond the first 256, the part a fixed table of that size would have
    // lost. If it were forgotten, the load below would find the new file and count a shard.
    spec.key = 290u << 2;
    std::vector<uint8_t> bytes = encode(spec);
    char name[32];
    std::snprintf(name, sizeof name, "%08X_00000000.dss", spec.key);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ds_load_key(spec.key);
    EXPECT_NE(stats().find("\"shards\":0,"), std::string::npos) << stats();
    ds_load_key(301u << 2);
    EXPECT_NE(stats().find("\"shards\":0,"), std::string::npos) << stats();
    // A key not asked for before still loads its file after 300 others, which shows that the zero
    // counts above come from remembering and not from a loader that has stopped.
    spec.key = 302u << 2;
    bytes = encode(spec);
    std::snprintf(name, sizeof name, "%08X_00000000.dss", spec.key);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ds_load_key(spec.key);
    EXPECT_NE(stats().find("\"shards\":1,"), std::string::npos) << stats();
}

TEST_F(DataShardTest, StatsJsonMembersInOrder)
{
    fill_table();
    call([&] { table_routine(); });
    char buf[1024];
    int n = ds_stats_json(buf, sizeof buf);
    EXPECT_EQ(n, int(std::strlen(buf)));
    char key[24];
    std::snprintf(key, sizeof key, "0x%08X", KEY);
    // The whole text is compared, so renaming, reordering or adding a member breaks this test.
    // After one capture and no replay, the replay counters are all zero.
    EXPECT_EQ(std::string(buf), "\"enabled\":1,\"enters\":1,\"replays\":0,\"captures_armed\":1,\"captures_ok\":1,"
                                "\"captures_poisoned\":0,\"verify_fail\":0,\"shards\":1,\"bytes_replayed\":0,"
                                "\"cyc_credited\":0,\"recording\":0,\"last_key\":\"" +
                                    std::string(key) +
                                    "\",\"last_poison_key\":\"0x00000000\",\"poison_mmio\":0,\"poison_dma\":0,"
                                    "\"poison_thread\":0,\"poison_budget\":0,\"poison_stale\":0");
    // With a buffer too small for the text the return value is still the full length, as with
    // snprintf, so a caller can detect that it was cut.
    EXPECT_EQ(ds_stats_json(buf, 8), n);
}

} // namespace
