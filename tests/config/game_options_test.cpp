/*
 * Covers two halves of the game options feature: load_game_options, which reads option definitions
 * from TOML, and the module that arms options, restores their values from a saved file and writes
 * them back from guest RAM. Armed gathers the parallel arrays that game_options_configure takes. A
 * module test arms a path, sets bytes with poke, then saves, queries psx_game_option_store or
 * inspects the debug JSON. The module keeps its state between calls, so the fixture disarms it
 * before and after each test and clears the RAM first. Arming also reads the saved file, which
 * therefore has to be written beforehand.
 */
#include "config/config.h"
#include "config_test_support.h"
#include "core/core.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CorvantisV4;

namespace {

std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- game_options.toml ----

class GameOptionsToml : public ::testing::Test {
protected:
    fs::path write(const std::string& text)
    {
        const fs::path file = dir_.path() / "game_options.toml";
        config_test::write_file(file, text);
        return file;
    }
    // Returns the message of whatever standard exception the load throws. The fixed text for
    // success lets a test demand just some error, by comparing for inequality, where the wording
    // is not pinned.
    std::string error_of(const std::string& text)
    {
        try {
            load_game_options(write(text));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    config_test::TempDir dir_;
};

TEST_F(GameOptionsToml, ReadsOptionsInFileOrder)
{
    // Addresses are hex with or without 0x. Keys outside [[option]] are skipped, and bounds count
    // only as a pair: the third entry has min = 4 alone, so min stays 0.
    const auto options = load_game_options(write(
        "title = \"ignored\"\n"
        "[[option]]\nname = \"volume\"\naddr = \"0x800A0010\"\nsize = 1\n"
        "[[option]]\nname = \"speed\"\naddr = \"800A0012\"\nsize = 2\ninit_store_pc = \"0x80012340\"\n"
        "min = -3\nmax = 9\n"
        "[[option]]\nname = \"loose\"\naddr = \"0x10\"\nsize = 1\nmin = 4\n"));
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].name, "volume");
    EXPECT_EQ(options[0].addr, 0x800A0010u);
    EXPECT_EQ(options[0].size, 1);
    EXPECT_EQ(options[0].init_store_pc, 0u);
    EXPECT_FALSE(options[0].has_bounds);
    EXPECT_EQ(options[1].addr, 0x800A0012u);
    EXPECT_EQ(options[1].size, 2);
    EXPECT_EQ(options[1].init_store_pc, 0x80012340u);
    EXPECT_TRUE(options[1].has_bounds);
    EXPECT_EQ(options[1].min, -3);
    EXPECT_EQ(options[1].max, 9);
    EXPECT_FALSE(options[2].has_bounds);  // min without max is ignored
    EXPECT_EQ(options[2].min, 0);
}

TEST_F(GameOptionsToml, AbsentFileGivesNoOptions)
{
    // An empty path, a missing file and a file without entries all mean "no options", not an
    // error.
    EXPECT_TRUE(load_game_options(fs::path()).empty());
    EXPECT_TRUE(load_game_options(dir_.path() / "none.toml").empty());
    EXPECT_TRUE(load_game_options(write("# nothing\n")).empty());
}

TEST_F(GameOptionsToml, BadEntriesThrow)
{
    const std::string head = "[[option]]\nname = \"vol\"\n";
    EXPECT_EQ(error_of(head + "addr = \"0x10\"\nsize = 3\n"), "game_options [[option]] 'vol' size must be 1 or 2: 3");
    // max stands before min in the text, so the pair must be compared after both have been read.
    EXPECT_EQ(error_of(head + "addr = \"0x10\"\nsize = 1\nmax = 5\nmin = 9\n"), "game_options 'vol' max (5) < min (9)");
    EXPECT_EQ(error_of(head + "addr = \"zz\"\nsize = 1\n"),
              "config field 'game_options [[option]] 'vol' addr': expected hex string, got 'zz' (stoul)");
    EXPECT_EQ(error_of(head + "addr = \"0x10\"\nsize = 1\ninit_store_pc = \"q\"\n"),
              "config field 'game_options 'vol' init_store_pc': expected hex string, got 'q' (stoul)");
    EXPECT_NE(error_of("[[option]]\naddr = \"0x10\"\nsize = 1\n"), "(no error)");     // no name
    EXPECT_NE(error_of(head + "addr = 16\nsize = 1\n"), "(no error)");               // wrong type
    EXPECT_NE(error_of("option = 3\n"), "(no error)");                               // not an array
    EXPECT_EQ(error_of("[[option]\n").rfind("TOML syntax error in ", 0), 0u);
}

// ---- the armed options and the persisted file ----

constexpr uint32_t KSEG0_BASE = 0x80000000;
constexpr uint32_t KSEG1_BASE = 0xA0000000;

// The mask keeps the offset within 2 MB, so 0x80000100, 0xA0000100 and 0x100 all reach the same
// byte.
void poke(uint32_t addr, uint8_t value)
{
    g_psx_ram[addr & 0x1FFFFF] = value;
}

// Parallel arrays as the start-up passes them.
struct Armed {
    // Index i describes the same option in all five vectors. Entries should go in through add,
    // which keeps the lengths equal; arm passes only the length of names.
    std::vector<std::string> names;
    std::vector<uint32_t> addrs;
    std::vector<uint8_t> sizes;
    std::vector<int32_t> mins;
    std::vector<int32_t> maxs;

    // The default bounds span the whole int32_t range, so they refuse no value that fits in 32
    // bits.
    void add(std::string name, uint32_t addr, uint8_t size, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX)
    {
        names.push_back(std::move(name));
        addrs.push_back(addr);
        sizes.push_back(size);
        mins.push_back(lo);
        maxs.push_back(hi);
    }
    int arm(const fs::path& path) const
    {
        // The pointers refer to the strings in names, and this array itself is gone when arm
        // returns.
        std::vector<const char*> ptrs;
        for (const std::string& n : names) ptrs.push_back(n.c_str());
        return game_options_configure(path.c_str(), addrs.data(), sizes.data(), ptrs.data(), mins.data(),
                                      maxs.data(), static_cast<int>(names.size()));
    }
};

std::string debug_json(int size = 3072)
{
    // The filler is not zero, so the terminator strlen finds must have been written by the
    // function. The returned count has to equal the text length without it.
    std::vector<char> buf(static_cast<size_t>(size), '\x7f');
    const int n = game_options_debug_json(buf.data(), size);
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.data()));
    return std::string(buf.data());
}

class GameOptionsModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_psx_ram, 0, 0x200000);
        // A count of zero disarms the module, so options left by an earlier test cannot answer for
        // this one.
        game_options_configure(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }
    void TearDown() override { game_options_configure(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0); }
    fs::path file() const { return dir_.path() / "GAME-01.options"; }
    config_test::TempDir dir_;
};

TEST_F(GameOptionsModule, ReadsBackAcceptedLines)
{
    // Three lines match: volume=7, speed=0x10 and volume=9. Two are rejected: 99 is above the
    // bound of 10, and -2147483649 does not fit 32 bits. Names are compared with their spaces, so
    // " volume" and "volume " match nothing and, like the unknown name and the line without "=",
    // count as neither.
    config_test::write_file(file(),
                            "# comment\n\nformat_version=1\nvolume=7\nspeed=0x10\n volume=3\nvolume = 4\n"
                            "bounded=99\nunknown=5\nnoequals\nvolume=9\nbounded=-2147483649\n");
    Armed a;
    a.add("volume", KSEG0_BASE + 0x100, 1);
    a.add("speed", KSEG0_BASE + 0x104, 2);
    a.add("bounded", KSEG0_BASE + 0x108, 1, -5, 10);
    EXPECT_EQ(a.arm(file()), 3);
    const std::string json = debug_json();
    EXPECT_NE(json.find("\"count\":3,\"have_file\":1,\"fopen\":1,\"matched\":3,\"rejected\":2,\"version_rejected\":0"),
              std::string::npos)
        << json;
    // The later line wins; the KSEG1 alias finds the same option.
    EXPECT_EQ(psx_game_option_store(KSEG1_BASE + 0x100, 55), 9u);
    EXPECT_EQ(psx_game_option_store(0x104, 55), 16u);
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x108, 55), 55u);  // rejected: no read-back value
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x10C, 55), 55u);  // no option there
}

TEST_F(GameOptionsModule, NewerFormatVersionStopsReading)
{
    Armed a;
    a.add("volume", KSEG0_BASE + 0x100, 1);
    config_test::write_file(file(), "format_version=2\nvolume=7\n");
    a.arm(file());
    EXPECT_NE(debug_json().find("\"have_file\":0,\"fopen\":1,\"matched\":0,\"rejected\":0,\"version_rejected\":1"),
              std::string::npos);
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x100, 55), 55u);
    // Values before the version line stay loaded but are not used without a file.
    config_test::write_file(file(), "volume=7\nformat_version=2\n");
    a.arm(file());
    // The value was parsed and marked valid before the version line, but have_file is off, so the
    // store below gets the guest's own 55 back.
    EXPECT_NE(debug_json().find("\"valid\":1"), std::string::npos);
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x100, 55), 55u);
}

TEST_F(GameOptionsModule, SavesCurrentValuesFromGuestRam)
{
    Armed a;
    a.add("volume", KSEG0_BASE + 0x100, 1);
    a.add("speed", KSEG1_BASE + 0x200, 2);
    a.arm(file());
    game_options_save_now();
    EXPECT_FALSE(fs::exists(file()));  // all zero and nothing read back: no file

    // Guest memory is little-endian: 0x34 then 0x12 read as 0x1234, saved as decimal 4660. The
    // option was armed at a KSEG1 address and still reads these bytes. 0xFF is saved as 255, not
    // -1.
    poke(0x200, 0x34);
    poke(0x201, 0x12);
    poke(0x100, 0xFF);
    game_options_save_now();
    const std::string text = read_all(file());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '#');
    EXPECT_EQ(text.substr(text.find('\n') + 1), "format_version=1\nvolume=255\nspeed=4660\n");

    // Once a file was read back, an all-zero state is still written.
    a.arm(file());
    std::memset(g_psx_ram, 0, 0x200000);
    game_options_save_now();
    // The offset comes from the first save, so this comparison relies on both comment lines having
    // the same length.
    EXPECT_EQ(read_all(file()).substr(text.find('\n') + 1), "format_version=1\nvolume=0\nspeed=0\n");
}

TEST_F(GameOptionsModule, ArmsAtMost32AndCutsNamesTo31)
{
    Armed a;
    const std::string long_name(40, 'n');
    a.add(long_name, KSEG0_BASE + 0x300, 1);
    // Together with the long name this makes 40 options. The first 32 are kept, which ends the
    // list at opt31.
    for (int i = 1; i < 40; ++i) a.add("opt" + std::to_string(i), KSEG0_BASE + 0x400 + i, 1);
    EXPECT_EQ(a.arm(file()), 32);
    poke(0x300, 5);
    game_options_save_now();
    const std::string text = read_all(file());
    EXPECT_NE(text.find("\n" + long_name.substr(0, 31) + "=5\n"), std::string::npos);
    EXPECT_NE(text.find("\nopt31=0\n"), std::string::npos);
    EXPECT_EQ(text.find("opt32"), std::string::npos);
    a.arm(file());
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x300, 0), 5u);  // read back under the 31 characters
}

TEST_F(GameOptionsModule, NullBoundsAndNamesTakeDefaults)
{
    const uint32_t addrs[] = {KSEG0_BASE + 0x500};
    const uint8_t sizes[] = {7};  // anything but 2 is one byte
    config_test::write_file(file(), "f=-2147483648\n");
    EXPECT_EQ(game_options_configure(file().c_str(), addrs, sizes, nullptr, nullptr, nullptr, 1), 1);
    // The bits of -2147483648 come back as 0x80000000, not cut down to the option's single byte.
    EXPECT_EQ(psx_game_option_store(KSEG0_BASE + 0x500, 0), 0x80000000u);
    const std::string json = debug_json();
    EXPECT_NE(json.find("{\"name\":\"f\",\"addr\":\"0x80000500\",\"size\":1,\"min\":-2147483648,\"max\":2147483647,"
                        "\"loaded\":2147483648,\"valid\":1,\"cur\":0}"),
              std::string::npos)
        << json;
}

TEST_F(GameOptionsModule, OverlongPathIsRefused)
{
    Armed a;
    a.add("volume", KSEG0_BASE + 0x100, 1);
    const std::string path = dir_.path().string() + "/" + std::string(1100, 'p');
    testing::internal::CaptureStderr();
    EXPECT_EQ(a.arm(path), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("game options not armed"), std::string::npos) << err;
    poke(0x100, 1);
    // The refused path left nothing armed, so this save must not create a file even though a byte
    // is set.
    game_options_save_now();
    EXPECT_NE(debug_json().find("\"count\":0"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(GameOptionsModule, FailedSaveNamesTheFileAndKeepsTheOldOne)
{
    Armed a;
    a.add("volume", KSEG0_BASE + 0x100, 1);
    const fs::path missing = dir_.path() / "no-such-folder" / "G.options";
    a.arm(missing);
    // With no file read back, an all-zero state is skipped without an attempt to write. A nonzero
    // byte is needed to reach the failure.
    poke(0x100, 3);
    testing::internal::CaptureStderr();
    game_options_save_now();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("corvantis: game options not saved: " + missing.string()), std::string::npos) << err;

    // A write cut short by the file-size limit leaves the previous file.
    const std::string old = "# old\nformat_version=1\nvolume=2\n";
    config_test::write_file(file(), old);
    a.arm(file());
    // The child takes the size limit and the ignored signal with it when it exits. It exits with 0
    // whatever the save does, so the proof lies in the stderr text and the untouched file.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 48;  // also bounds the captured stderr
            setrlimit(RLIMIT_FSIZE, &limit);
            game_options_save_now();
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "game options not saved");
    EXPECT_EQ(read_all(file()), old);
}

TEST_F(GameOptionsModule, DebugJsonEscapesAndStaysWhole)
{
    Armed a;
    a.add("say \"hi\"\\", KSEG0_BASE + 0x100, 1);
    for (int i = 1; i < 32; ++i) a.add("option_with_a_long_name_" + std::to_string(i), KSEG0_BASE + 0x100 + i, 1);
    // On POSIX systems a backslash is an ordinary file name character. The JSON shows the path
    // with "/" in place of each one, while names keep theirs in escaped form.
    const fs::path path = dir_.path() / "dir\\with\\backslashes.options";
    a.arm(path);
    const std::string full = debug_json(1 << 16);
    EXPECT_NE(full.find("\"name\":\"say \\\"hi\\\"\\\\\""), std::string::npos) << full;
    EXPECT_NE(full.find("dir/with/backslashes.options\""), std::string::npos) << full;
    EXPECT_EQ(full.substr(full.size() - 2), "]}");

    // Smaller buffers keep whole fields and always close the text.
    for (int size : {3072, 1000, 400}) {
        const std::string cut = debug_json(size);
        EXPECT_LT(cut.size(), static_cast<size_t>(size));
        // Apart from the closing "]}", the shorter text must be an exact prefix of the full one.
        // The next check requires the cut to fall after a whole option or to leave an empty list.
        EXPECT_EQ(cut, full.substr(0, cut.size() - 2) + "]}") << size;
        EXPECT_TRUE(cut.ends_with("}]}") || cut.ends_with("[]}")) << cut;
    }
    // No room for the head: still a closed object.
    EXPECT_EQ(debug_json(40), "{}");
    // "{}" needs three bytes with its terminator, so a buffer of two gets an empty string.
    EXPECT_EQ(debug_json(2), "");
    EXPECT_EQ(game_options_debug_json(nullptr, 10), 0);
}

}  // namespace
