// Discs with many files: the disc tool refuses a disc on which the BIOS could not find one of
// the files, and a full root directory whose boot file sorts late still boots.
#include "system/system_support.h"

#include <fstream>

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;

class SystemDiscLimits : public SystemTest {
protected:
    // Runs the disc tool on plain ISO9660 records; its success, the log in *log.
    bool make_disc(const std::string& name, const std::vector<std::string>& disc_paths, const std::string& cnf,
                   std::string* log)
    {
        const fs::path filler = dir / "filler.bin";
        std::ofstream(filler) << "filler";
        std::vector<std::string> argv = {"python3", tool("make_test_disc.py"), "--out-dir", (dir / "discs").string(),
                                         "--name", name, "--formats", "iso", "--no-rock-ridge",
                                         "--system-cnf=" + cnf};
        for (const auto& path : disc_paths) {
            const auto host = files.count(path) ? files.at(path) : filler;
            argv.push_back("--file=" + path + "=" + host.string());
        }
        return run_tool(argv, log);
    }

    // Root: A00.BIN ... A<count-1>.BIN, DATA.BIN, GAME.EXE, folder SUB, SYSTEM.CNF, in record
    // order after the directory's own two; SUB holds thirteen files.
    static std::vector<std::string> layout(int fillers)
    {
        std::vector<std::string> paths;
        char name[16];
        for (int i = 0; i < fillers; ++i) {
            std::snprintf(name, sizeof name, "A%02d.BIN", i);
            paths.push_back(name);
        }
        for (int i = 0; i < 13; ++i) {
            std::snprintf(name, sizeof name, "SUB/S%02d.BIN", i);
            paths.push_back(name);
        }
        paths.push_back("DATA.BIN");
        paths.push_back("GAME.EXE");
        return paths;
    }

    std::map<std::string, fs::path> files;
    const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
};

// The BIOS keeps the first 40 records of a directory's first sector, the 40th with an
// identifier of at most 11 characters, the first 45 path-table records and 7 directories of a
// path; a disc past one of these is refused with the limit named and no image left behind.
TEST_F(SystemDiscLimits, ToolRefusesFilesTheBiosCannotFind)
{
    std::vector<std::string> deep = {"D1/D2/D3/D4/D5/D6/D7/D8/X.BIN"};
    std::vector<std::string> folders;
    for (int i = 0; i < 46; ++i) folders.push_back("D" + std::to_string(10 + i) + "/X.BIN");
    const struct {
        const char* name;
        std::vector<std::string> paths;
        const char* expected;
    } cases[] = {
        {"name40", layout(34), "SYSTEM.CNF: identifier SYSTEM.CNF;1 is longer than the BIOS keeps of record 40"},
        {"past40", layout(35), "SYSTEM.CNF: its record lies past the first 40 records"},
        {"folders", folders, "D55/X.BIN: directory D55 lies past the first 45 records of the path table"},
        {"deep", deep, "more than 7 directories in its path"},
    };
    for (const auto& c : cases) {
        std::string log;
        EXPECT_FALSE(make_disc(c.name, c.paths, cnf, &log)) << c.name;
        EXPECT_NE(log.find(c.expected), std::string::npos) << c.name << ": " << log;
        EXPECT_FALSE(fs::exists(dir / "discs" / (std::string(c.name) + ".iso"))) << c.name;
    }
}

// 49 files, 39 records in the root: SYSTEM.CNF is the 39th, DATA.BIN the 36th; the BIOS
// finds both, boots GAME.EXE and reads DATA.BIN.
TEST_F(SystemDiscLimits, FullRootDirectoryBoots)
{
    const fs::path exe = build_program("file_read.c");
    write_game_description(exe, 0x801FFF00);
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
    files["DATA.BIN"] = dir / "data.bin";
    std::ofstream(files["DATA.BIN"], std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    files["GAME.EXE"] = exe;
    uint32_t sum = 0;
    for (unsigned char b : data) sum = sum * 31 + b;

    std::string log;
    ASSERT_TRUE(make_disc("full", layout(33), cnf, &log)) << log;
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "discs" / "full.iso"))) << program.output();
    ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
    const std::vector<uint32_t> r = program.words(kResult, 5);
    ASSERT_EQ(r.size(), 5u) << program.output();
    EXPECT_LT(r[1], 16u) << "a descriptor";
    EXPECT_EQ(r[2], 4096u) << "bytes read";
    EXPECT_EQ(r[3], sum) << "the file's bytes";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
