// The BIOS's file, console, disc, loading and card calls made by test programs on the booted
// synthetic BIOS, their results read from guest memory through the debug server.
#include "system/system_support.h"

#include <fstream>

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;

class BiosCalls : public SystemTest {
protected:
    // Builds programs/<source> with its text at text_address.
    fs::path build_at(const std::string& source, uint32_t text_address)
    {
        const fs::path out = dir / (fs::path(source).stem().string() + ".exe");
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", text_address);
        std::string log;
        EXPECT_TRUE(run_tool({"python3", tool("make_test_exe.py"), "--source", (kPrograms / source).string(), "--out",
                              out.string(), "--text", text},
                             &log))
            << log;
        return out;
    }

    // Boots programs/<source> as GAME.EXE with the fast boot on and waits for its done mark.
    void boot(Program& program, const std::string& source, std::map<std::string, fs::path> files = {})
    {
        const fs::path exe = build_program(source);
        write_game_description(exe, 0x801FFF00);
        files["GAME.EXE"] = exe;
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        const auto discs = build_disc("calls", files, &cnf);
        ASSERT_EQ(discs.count("iso"), 1u);
        ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
        if (!program.wait_word(kResult, kResultDone, kBootSeconds))
            ADD_FAILURE() << ask(program.port(), "{\"cmd\":\"get_registers\",\"id\":1}") << program.output();
    }

    fs::path host_file(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    static std::string text_at(Program& program, uint32_t address, uint32_t length)
    {
        std::string text;
        const std::vector<uint32_t> words = program.words(address, static_cast<int>((length + 3) / 4));
        for (uint32_t i = 0; i < length && i / 4 < words.size(); ++i)
            text += static_cast<char>(words[i / 4] >> (8 * (i % 4)) & 0xFF);
        return text;
    }
};

// Expected results by result-block index.
using Expect = std::vector<std::pair<int, uint32_t>>;

void expect_results(const std::vector<uint32_t>& r, const Expect& expected)
{
    for (const auto& [index, value] : expected) {
        ASSERT_LT(static_cast<size_t>(index), r.size());
        EXPECT_EQ(r[index], value) << "result " << index;
    }
}

constexpr uint32_t kFail = 0xFFFFFFFF;

// Devices of the program's own under the file layer: installation, the descriptor and name
// operations with their failures and codes, the block and direct-I/O paths, the serial console's
// calls, the console routines and the formatted print, read back as the text the console device
// recorded.
TEST_F(BiosCalls, FileLayerOverProgramDevices)
{
    Program program;
    boot(program, "file_layer.c");
    const std::vector<uint32_t> r = program.words(kResult, 99);
    expect_results(r, {
        {1, 0x1F802000}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1},  // serial console
        {8, 0}, {9, 22},                                                  // its unknown request
        {10, 1}, {11, 3}, {12, kFail}, {13, 19},                          // both tty slots removed
        {14, 1}, {15, 0}, {16, 1},                                        // the capture console
        {17, 84}, {18, 63}, {19, 1}, {20, 0x6361}, {21, 0x41}, {22, 110}, // print, line input
        {23, 7}, {24, 2}, {25, 3}, {26, 3}, {27, 2}, {28, 2}, {29, kFail}, {30, 22},
        {31, 5}, {32, 0x4440}, {33, 0x40}, {34, 1},                       // read, one-byte calls
        {35, 1}, {36, 7}, {37, 1}, {38, 1}, {39, 0}, {40, 22},            // control
        {41, 1}, {42, 1}, {43, kFail}, {44, 9}, {45, uint32_t(-5)}, {46, 9},
        {47, kFail}, {48, 7}, {49, kFail}, {50, 5}, {51, kFail}, {52, 2}, // device failures
        {53, 2}, {54, 100}, {55, kFail}, {56, 0}, {57, 3 + 16 * 4}, {58, 0},
        {59, 1}, {60, 0}, {61, 18},                                       // rename
        {64, 1}, {65, 0}, {67, 1}, {68, 1}, {69, 0},                      // erase, format, listing
        {70, kFail}, {71, 19}, {72, kFail}, {73, 19}, {74, 0}, {75, 0x5A5A}, {76, 1}, {77, kFail},
        {80, 9},                                                          // "<%6f>": padding only
        {81, 2}, {82, 0xFFFF}, {84, 0}, {85, 0xAEC0},                     // pad set-up
        {91, 3}, {92, 3}, {93, 3}, {94, 6}, {95, 1}, {96, 2},             // answers the calls never ask for
        {97, 1}, {98, 2}, {87, 1}, {89, 1},                               // a read with events; exit flags
    });
    // The device calls: the first installation's init, and the two-name call's blocks are one.
    const std::vector<uint32_t> calls = program.words(0x80182000, 3 * 60);
    ASSERT_EQ(calls.size(), 180u);
    EXPECT_EQ(calls[0], 0x11u) << "tst's init";
    bool two_name_same_block = false;
    for (size_t i = 0; i + 5 < calls.size(); i += 3)
        if (calls[i] == 0x1C && calls[i + 1] == 0x646C6F && calls[i + 2] == 0x77656E && calls[i + 3] == 0x1C)
            two_name_same_block = calls[i + 4] == 1;
    EXPECT_TRUE(two_name_same_block) << "rename reached the device with \"old\", \"new\" and one block";

    // Tab expansion, line ends as a single 13, the null string's text, the echo of an erase.
    const std::string text = text_at(program, 0x80181000, r[79]);
    const std::string first =
        "A42B   -7Cab  D-0012E0xffF10GzHstrIabJ%K  0x1234L101M1stN^Ax^_OP%qQ  ab  R9   SwwwT\r"
        "ab      c\rZ\r<NULL>\rab\b \bc\r";
    EXPECT_EQ(text.substr(0, first.size()), first);
    const std::string list = "con capture\rcdrom CD-ROM\rbu memory card\rtst test\rblk blocks\rdio direct\r";
    EXPECT_NE(text.find(list + "Bad seek 1 3\rBlock position not aligned\rNo device nodev\rKnown devices:\r" + list),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("averyvery"), std::string::npos) << "an over-long device part names no device";
    EXPECT_NE(text.find("No device blk\r"), std::string::npos);
    EXPECT_NE(text.find("<      >\rPad set up "), std::string::npos) << text;
    EXPECT_NE(text.find("Pad type 7 refused\r"), std::string::npos) << text;

    // The last act: every block taken, the failure report, then the unimplemented call it makes.
    wait_for_guest(program, [&] {
        return text_at(program, 0x80181000, program.word(kResult + 4 * 63)).find("File failure in fcb\r") !=
               std::string::npos;
    }, 60);
    EXPECT_NE(text_at(program, 0x80181000, program.word(kResult + 4 * 63)).find("File failure in fcb\r"),
              std::string::npos);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

uint32_t hash_of(const std::vector<unsigned char>& bytes, size_t from, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) sum = sum * 31 + bytes[i];
    return sum;
}

// The disc: file calls and their failures, the root and a sub-directory listed, a change of
// directory, sector reads, the CD driver's A0 calls waited for through their events (the set-mode
// call leaves the driver idle), the handlers taken out and put back, executable loading and
// running, the configuration and the system information; then load-and-run, whose program ends
// the run through the close-all reset.
TEST_F(BiosCalls, DiscFilesLoadingAndTheDriver)
{
    std::vector<unsigned char> data(5000), sub(100, 'S');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + (i >> 8));
    Program program;
    boot(program, "disc_calls.c",
         {{"DATA.BIN", host_file("data.bin", data)}, {"DIR/SUB.TXT", host_file("sub.txt", sub)},
          {"CHILD.EXE", build_at("child_exe.c", 0x80120000)}});
    const std::vector<uint32_t> r = program.words(kResult, 80);
    expect_results(r, {
        {2, 2048}, {3, hash_of(data, 0, 2048)}, {4, 4096}, {5, 904}, {6, hash_of(data, 4096, 904)}, {7, 5000},
        {8, 10}, {9, kFail}, {10, 0xFFFF0800}, {11, 22}, {12, 0}, {13, 1}, {14, 1},
        {15, kFail}, {16, 2}, {17, kFail}, {18, 2},                       // missing, over-long name
        {20, 5000}, {21, 6}, {23, 1}, {24, 0x2E425553}, {25, 0},          // listings
        {26, 1}, {28, 100}, {29, 0x53535353}, {30, 7},                    // change of directory
        {31, 1}, {32, 0x30304443}, {33, 2},                               // sector read, status
        {34, 1}, {36, 1}, {37, 0x80120000}, {38, 1}, {39, 1}, {40, 0},    // loading
        {41, 1}, {42, 1}, {43, 2}, {44, 1}, {45, 1}, {46, 1}, {47, 3}, {48, 0x30304443}, {49, 0},
        {50, 1}, {51, 1}, {52, 0xFFFF}, {53, 1}, {55, 0x100}, {56, 1},    // set mode, handlers
        {57, 0x16}, {58, 4}, {59, 0x801FFF00}, {60, 0x801FFE00},          // configuration
        {62, 0x11}, {63, 0x11}, {64, 2048},                               // memory size
        {70, 0}, {71, 3}, {72, 7}, {73, 0x30304443},                      // busy calls, three sectors
        {74, 0x205}, {75, 0x080600}, {77, 0x4B8C}, {78, 7},               // jump buffer, small calls
        {79, 0},                                                          // a directory path too long
    });
    EXPECT_LT(r[1], 16u);
    EXPECT_LT(r[19], 16u) << "lower case, no version";
    EXPECT_LT(r[27], 16u) << "relative to the new directory";
    EXPECT_GE(r[35], 0x80120000u) << "the header's entry";
    // The child's two runs: the run call's arguments, then load-and-run's.
    ASSERT_TRUE(program.wait_word(kResult + 4 * 100, 2, 60)) << program.output();
    EXPECT_EQ(program.words(kResult + 4 * 101, 4), (std::vector<uint32_t>{7, 9, 1, 0}));
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// Files on both cards: the second card formatted by the auto-format, written, read, listed,
// renamed, deleted, filled; asynchronous transfers; raw frames; a port without a card. The card
// files hold the results on the host, a second run reads them back, and a third run without the
// second card fails on it only.
TEST_F(BiosCalls, CardFilesOnBothCards)
{
    std::vector<unsigned char> frames(3 * 128);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<unsigned char>(i * 5 + 3);
    std::ofstream(dir / "cards" / "card2.mcd", std::ios::binary) << std::string(131072, '\0');
    {
        Program program;
        boot(program, "card_files.c");
        const std::vector<uint32_t> r = program.words(kResult, 66);
        expect_results(r, {
            {2, 384}, {3, 1}, {4, 128}, {5, 256}, {6, 1}, {7, 0},                  // ALPHA
            {9, 8192}, {10, 0}, {11, 0}, {12, 1}, {13, 8192}, {14, 256}, {15, 1},  // BETA, asynchronous
            {16, 8320}, {17, 0}, {18, 0}, {19, 1}, {20, 1}, {21, 2},
            {23, 1}, {24, 1}, {25, 0}, {26, kFail}, {27, kFail}, {28, 1},          // rename, erase
            {30, 0}, {32, 128}, {33, kFail}, {35, kFail}, {36, 1}, {38, 2}, {40, 0}, // second card
            {41, 1}, {42, 0}, {44, 0}, {46, 0}, {47, 1}, {48, 0x10}, {49, 0},      // raw frames
            {50, 1}, {51, 2}, {52, 1},                                             // no card: timeout
            {60, 1}, {61, 0}, {62, 0x111}, {63, 0x11}, {64, 1}, {65, 0},          // busy, status, load
        });
        // The abort's end: the boot checkpoint's failure stop calls A0 0xA1, which this image
        // leaves to the unimplemented-call report.
        uint32_t ra = 0;
        wait_for_guest(program, [&] {
            Json regs = program.request("{\"cmd\":\"get_registers\",\"id\":1}");
            ra = regs["gpr"].items.size() == 32 ? hex_value(regs["gpr"].items[31]) : 0;
            return ra >= 0xBFC05C8C && ra < 0xBFC05E10;
        }, 60, 200);
        EXPECT_TRUE(ra >= 0xBFC05C8C && ra < 0xBFC05E10) << std::hex << ra;
        EXPECT_EQ(program.quit(), 0) << program.output();
    }
    std::ifstream in2(dir / "cards" / "card2.mcd", std::ios::binary);
    const std::vector<unsigned char> card2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    ASSERT_EQ(card2.size(), 131072u);
    EXPECT_EQ(card2[0], 'M');
    EXPECT_EQ(card2[1], 'C');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(card2.data() + 128 + 10)), "DELTA");
    EXPECT_TRUE(std::equal(frames.begin(), frames.begin() + 128, card2.begin() + 64 * 128)) << "DELTA's frame";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(card2.data() + 256 + 10)), "ANAMEMUCHLONGERTHANT")
        << "a name longer than the entry's field is cut at 20 characters";
    EXPECT_TRUE(std::equal(frames.begin(), frames.begin() + 128, card2.begin() + 1023 * 128)) << "the raw frame";
    std::ifstream in1(dir / "cards" / "card1.mcd", std::ios::binary);
    const std::vector<unsigned char> card1((std::istreambuf_iterator<char>(in1)), std::istreambuf_iterator<char>());
    ASSERT_EQ(card1.size(), 131072u);
    EXPECT_EQ(card1[128] & 0xF0, 0xA0) << "ALPHA's entry deleted";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(card1.data() + 256 + 10)), "GAMMA");

    const Expect read_back = {{1, 2}, {2, 8192}, {3, 256}, {4, hash_of(frames, 0, 256)}, {8, 1}};
    {
        Program program;
        boot(program, "card_check.c");
        const std::vector<uint32_t> r = program.words(kResult, 12);
        expect_results(r, read_back);
        expect_results(r, {{5, 2}, {6, 128}, {7, hash_of(frames, 0, 128)}, {10, 2}});
        EXPECT_EQ(program.quit(), 0) << program.output();
    }
    std::ofstream(dir / "cards" / "card2.mcd", std::ios::binary | std::ios::trunc) << "not a card";
    {
        Program program;
        boot(program, "card_check.c");
        const std::vector<uint32_t> r = program.words(kResult, 14);
        expect_results(r, read_back);
        expect_results(r, {{5, kFail}, {6, kFail}, {10, 0}, {13, 0}});
        EXPECT_EQ(program.quit(), 0) << program.output();
    }
}

}  // namespace
