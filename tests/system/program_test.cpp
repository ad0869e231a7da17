// Test programs booted by the real program that use the BIOS the way games do: the vertical-blank
// counter event, the file calls on the disc, the pad driver.
#include "system/system_support.h"

#include <fstream>

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;

class SystemProgram : public SystemTest {
protected:
    // Boots programs/<source> as GAME.EXE with the fast boot on; extra files go on the disc too.
    void boot(Program& program, const std::string& source, std::map<std::string, fs::path> files = {})
    {
        const fs::path exe = build_program(source);
        write_game_description(exe, 0x801FFF00);
        files["GAME.EXE"] = exe;
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        const auto discs = build_disc("program", files, &cnf);
        ASSERT_EQ(discs.count("iso"), 1u);
        ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
    }

    // The word at counter read between two reads of the frame count: the frames before and
    // after it.
    struct Count {
        uint64_t before = 0, after = 0;
        uint32_t count = 0;
    };
    static Count read_count(Program& program, uint32_t counter)
    {
        Count c;
        c.before = program.frame();
        c.count = program.word(counter);
        c.after = program.frame();
        return c;
    }

    // Over 300 frames the word at counter grows by one per frame, give or take two and the
    // frames that passed while it was read.
    static void expect_one_count_per_frame(Program& program, uint32_t counter)
    {
        const Count first = read_count(program, counter);
        Count last = first;
        wait_for_guest(program, [&] {
            last = read_count(program, counter);
            return last.before >= first.after + 300;
        }, 120, 200);
        ASSERT_GE(last.before, first.after + 300) << program.output();
        const uint64_t counted = last.count - first.count;
        EXPECT_GE(counted + 2, last.before - first.after);
        EXPECT_LE(counted, last.after - first.before + 2);
    }
};

class SystemVblankEvent : public SystemProgram {};

// The handler of the vertical-blank counter event runs once per frame: interrupts, the root
// counters, the kernel's handler chains and the event delivery working together.
TEST_F(SystemVblankEvent, HandlerCountsTheFrames)
{
    Program program;
    boot(program, "vblank_count.c");
    EXPECT_EQ(program.word(kResult + 8) >> 24, 0xF1u) << "an event handle";
    EXPECT_EQ(program.word(kResult + 12), 1u) << "enabled";
    expect_one_count_per_frame(program, kResult + 4);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemCardStart : public SystemProgram {};

// The card driver's start-up writes its call of the data phase into the kernel's exception
// entry; every exception after that runs the entry from RAM, through that call, and the
// vertical-blank handler chain still delivers the counter event once per frame.
TEST_F(SystemCardStart, ExceptionsRunThroughTheCardCall)
{
    Program program;
    boot(program, "card_start.c");
    EXPECT_EQ(program.word(kResult + 8), 0u) << "first card initialisation";
    EXPECT_EQ(program.word(kResult + 12), 1u) << "card started";
    EXPECT_EQ(program.word(kResult + 16), 1u) << "event enabled";
    EXPECT_EQ(program.word(0x8000281C), 0x3C028000u) << "the call planted in the entry";
    expect_one_count_per_frame(program, kResult + 4);
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemCardFile : public SystemProgram {};

// A file written to the first card through the BIOS card filesystem ("bu00:") is in the card
// file after the run, directory entry and data, and a second run reads it back.
TEST_F(SystemCardFile, WrittenThenReadBack)
{
    std::vector<unsigned char> frame(128);
    uint32_t sum = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<unsigned char>(i * 3 + 1);
        sum = sum * 31 + frame[i];
    }
    {
        Program program;
        boot(program, "card_write.c");
        const std::vector<uint32_t> r = program.words(kResult, 4);
        ASSERT_EQ(r.size(), 4u) << program.output();
        EXPECT_LT(r[1], 16u) << "a descriptor";
        EXPECT_EQ(r[2], 128u) << "bytes written";
        EXPECT_EQ(r[3], r[1]) << "closed (close returns the descriptor)";
        ASSERT_EQ(program.quit(), 0) << program.output();
    }
    std::ifstream in(dir / "cards" / "card1.mcd", std::ios::binary);
    const std::vector<unsigned char> card((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(card.size(), 131072u);
    // Directory entry 0 (frame 1): first block in use, one block long, no link, the name; the
    // file's block is frames 64-127.
    const unsigned char* entry = card.data() + 128;
    EXPECT_EQ(entry[0], 0x51);
    EXPECT_EQ(entry[4] | entry[5] << 8 | entry[6] << 16 | entry[7] << 24, 8192);
    EXPECT_EQ(entry[8] | entry[9] << 8, 0xFFFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 10)), "SYSTEMTEST");
    unsigned char check = 0;
    for (int i = 0; i < 127; ++i) check ^= entry[i];
    EXPECT_EQ(entry[127], check) << "frame checksum";
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), card.begin() + 64 * 128)) << "the data frame";

    Program program;
    boot(program, "card_read.c");
    const std::vector<uint32_t> r = program.words(kResult, 5);
    ASSERT_EQ(r.size(), 5u) << program.output();
    EXPECT_LT(r[1], 16u) << "a descriptor";
    EXPECT_EQ(r[2], 128u) << "bytes read";
    EXPECT_EQ(r[3], r[1]) << "closed";
    EXPECT_EQ(r[4], sum) << "the frame read back";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemFileRead : public SystemProgram {};

// open, read and close through the B0 calls reach the CD device and the ISO9660 layer.
TEST_F(SystemFileRead, ReadsTheFileBytes)
{
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + (i >> 8));
    const fs::path file = dir / "data.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    uint32_t sum = 0;
    for (unsigned char b : data) sum = sum * 31 + b;

    Program program;
    boot(program, "file_read.c", {{"DATA.BIN", file}});
    const std::vector<uint32_t> r = program.words(kResult, 5);
    ASSERT_EQ(r.size(), 5u) << program.output();
    EXPECT_LT(r[1], 16u) << "a descriptor";
    EXPECT_EQ(r[2], 4096u) << "bytes read";
    EXPECT_EQ(r[3], sum) << "the file's bytes";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

class SystemPad : public SystemProgram {};

// The BIOS pad driver exchanges with the pad every frame and fills the program's buffer. A
// headless run has no input source (the debug server's press is not wired to the pads), so
// the pad reports every button released.
TEST_F(SystemPad, DriverFillsTheBufferEveryFrame)
{
    Program program;
    boot(program, "pad_read.c");
    EXPECT_EQ(program.word(kResult + 4), 1u) << "buffers registered";
    // Status 0 (answered) and the pad's identifier: written by an exchange, not by the 0xFF fill
    // or the cleared buffer the program starts with.
    uint32_t pad = 0;
    wait_for_guest(program, [&] {
        pad = program.word(kResult + 8);
        const uint32_t id = pad >> 8 & 0xFF;
        return (pad & 0xFF) == 0 && id != 0 && id != 0xFF;
    }, 120);
    EXPECT_EQ(pad & 0xFF, 0u) << std::hex << pad << "\n" << program.output();
    EXPECT_EQ(pad >> 8 & 0xFF, 0x41u) << "a digital pad: " << std::hex << pad;
    EXPECT_EQ(pad >> 16, 0xFFFFu) << std::hex << pad;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
