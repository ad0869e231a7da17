/*
 * Tests the PS-X EXE parser and the bound that shortens a parsed executable. ExeImage supplies a
 * valid default image; a test changes a few of its fields, turns it into bytes and passes them to
 * parse_buffer, or writes them to a temporary folder for parse_file. Success is told by the
 * returned value and not by the error text, which can also carry a warning. The bound tests parse
 * first and then let apply_static_analysis_bound change the result in place.
 */
#include "config/config.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using config_test::ExeImage;
using Corvantis::PS1Executable;
using Corvantis::PS1ExeParser;

namespace {

// Expects a rejection and returns its text. EXPECT_FALSE does not end the test, so the caller
// still compares the text if parsing succeeds unexpectedly.
std::string parse_error(const std::vector<uint8_t>& bytes)
{
    std::string error;
    EXPECT_FALSE(PS1ExeParser::parse_buffer(bytes, error).has_value());
    return error;
}

TEST(PS1ExeParser, ParsesSmallestFileAndMovesPhysicalAddressesToKseg0)
{
    ExeImage img;
    // With the 2048-byte header this makes 2052 bytes, the smallest length accepted.
    img.text_size = 4;
    // Physical RAM addresses gain the KSEG0 base: 0x00010000 becomes 0x80010000, and 0x1FFFFF, the
    // last byte of the 2 MiB, becomes 0x801FFFFF.
    img.text_addr = 0x00010000;
    img.initial_pc = 0x00010000;
    img.initial_gp = 0x1FFFFF;
    img.stack_base = 0x001FFF00;
    img.stack_offset = 0x00200000;  // above physical RAM: kept
    // A parse without remarks does not write to error, so a reused string keeps its old text and
    // says nothing about success.
    std::string error = "untouched";
    auto exe = PS1ExeParser::parse_buffer(img.bytes(), error);
    ASSERT_TRUE(exe.has_value()) << error;
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(exe->header.text_addr, 0x80010000u);
    EXPECT_EQ(exe->header.initial_pc, 0x80010000u);
    EXPECT_EQ(exe->header.initial_gp, 0x801FFFFFu);
    EXPECT_EQ(exe->header.stack_base, 0x801FFF00u);
    EXPECT_EQ(exe->header.stack_offset, 0x00200000u);
    EXPECT_EQ(exe->data, std::vector<uint8_t>(4, 0x11));
}

struct HeaderCase {
    const char* what;
    std::function<void(ExeImage&)> edit;
    std::string message;  // empty: parses
};

TEST(PS1ExeParser, HeaderChecksInOrder)
{
    // The default image is 0x800 bytes at 0x80010000, and each row departs from it. 0x00200000 is
    // just past physical RAM, so it is not moved to KSEG0 and the message shows it unchanged.
    const HeaderCase cases[] = {
        {"bad magic", [](ExeImage& e) { e.magic = std::string("PS-Y\0EXE", 8); },
         "Invalid magic identifier. Expected 'PS-X EXE', got 'PS-Y'"},
        {"load address below KSEG0", [](ExeImage& e) { e.text_addr = 0x00200000; },
         "Invalid load address 0x00200000. Must be in KSEG0 (0x80000000-0x9FFFFFFF)"},
        {"load address in KSEG1", [](ExeImage& e) { e.text_addr = 0xA0010000; },
         "Invalid load address 0xA0010000. Must be in KSEG0 (0x80000000-0x9FFFFFFF)"},
        {"zero size",
         [](ExeImage& e) {
             e.text_size = 0;
             // Without these four bytes the buffer would be 2048 bytes long and fail the 2052-byte
             // minimum before the header is judged.
             e.payload_size = 4;
         },
         "Invalid file size: 0 bytes"},
        {"over 2 MiB",
         [](ExeImage& e) {
             e.text_size = 0x200001;
             // The body is far shorter than the header claims, so the expected message also shows
             // that the size limit is checked before the file length.
             e.payload_size = 4;
         },
         "Suspicious file size: 2097153 bytes (> 2MB). PS1 only has 2MB RAM"},
        {"exactly 2 MiB at RAM start",
         [](ExeImage& e) {
             // The end is exclusive: 0x80000000 + 0x200000 gives 0x80200000, which just fits. The
             // next row starts four bytes later, ends at 0x80200004 and fails.
             e.text_addr = e.initial_pc = 0x80000000;
             e.text_size = 0x200000;
         },
         ""},
        {"2 MiB four bytes in",
         [](ExeImage& e) {
             e.text_addr = e.initial_pc = 0x80000004;
             e.text_size = 0x200000;
         },
         "Load region overflows RAM: 0x80000004-0x80200004 (beyond 0x80200000)"},
        {"bad entry point", [](ExeImage& e) { e.initial_pc = 0xBFC00000; },
         "Invalid entry point 0xBFC00000. Must be in KSEG0"},
        {"one byte too many", [](ExeImage& e) { e.payload_size = e.text_size + 1; },
         "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 4097"},
        {"one byte short", [](ExeImage& e) { e.payload_size = e.text_size - 1; },
         "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 4095"},
    };
    for (const HeaderCase& c : cases) {
        ExeImage img;
        c.edit(img);
        std::string error;
        auto exe = PS1ExeParser::parse_buffer(img.bytes(), error);
        if (c.message.empty())
            EXPECT_TRUE(exe.has_value()) << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(PS1ExeParser, BufferAndFileTooSmall)
{
    // These zero bytes lack the magic as well, yet the length is reported, so it is checked first.
    EXPECT_EQ(parse_error(std::vector<uint8_t>(2051)), "Buffer too small: 2051 bytes (minimum 2052 bytes)");

    config_test::TempDir dir;
    config_test::write_bytes(dir.path() / "small.exe", std::vector<uint8_t>(2051));
    std::string error;
    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path() / "small.exe", error));
    EXPECT_EQ(error, "File too small: 2051 bytes (minimum 2052 bytes)");

    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path() / "absent.exe", error));
    EXPECT_EQ(error, "Failed to open file: " + (dir.path() / "absent.exe").string());

    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path(), error));  // a folder is no executable
    EXPECT_FALSE(error.empty());
}

TEST(PS1ExeParser, FileLongerThanAnyExecutableIsJudgedByItsHeader)
{
    config_test::TempDir dir;
    ExeImage img;
    // The file has 2048 + 2097168 = 2099216 bytes, 16 more than the largest valid executable. The
    // message must give that full length and not a capped one.
    img.payload_size = 0x200000 + 16;
    config_test::write_bytes(dir.path() / "big.exe", img.bytes());
    std::string error;
    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path() / "big.exe", error));
    EXPECT_EQ(error, "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 2099216");

    // Now both the magic and the length are wrong, and the magic must be the one reported.
    img.magic = "CPE";
    config_test::write_bytes(dir.path() / "big.exe", img.bytes());
    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path() / "big.exe", error));
    EXPECT_EQ(error, "Invalid magic identifier. Expected 'PS-X EXE', got 'CPE'");
}

TEST(PS1ExeParser, ParsesFileFromDisk)
{
    config_test::TempDir dir;
    ExeImage img;
    config_test::write_bytes(dir.path() / "game.exe", img.bytes());
    std::string error;
    auto exe = PS1ExeParser::parse_file(dir.path() / "game.exe", error);
    ASSERT_TRUE(exe.has_value()) << error;
    EXPECT_EQ(exe->data.size(), 0x800u);
}

TEST(PS1ExeParser, EntryOutsideImageWarnsButParses)
{
    ExeImage img;
    // Below the load address but still in KSEG0, so it passes the entry point check and only draws
    // the warning.
    img.initial_pc = 0x80008000;
    std::string error;
    ASSERT_TRUE(PS1ExeParser::parse_buffer(img.bytes(), error).has_value());
    EXPECT_EQ(error,
              "Warning: Entry point 0x80008000 is outside loaded range [0x80010000, 0x80010800). This may "
              "indicate overlay-based loading.");

    // A later failure replaces the warning.
    img.payload_size = 4;
    // The entry point is still outside the image, so this one call meets both conditions and must
    // report the failure.
    EXPECT_EQ(parse_error(img.bytes()),
              "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 2052");
}

TEST(PS1ExeParser, ZeroFilledSection)
{
    struct Case {
        const char* what;
        uint32_t bss_addr, bss_size;
        int dirty_offset;  // image byte set non-zero; -1 none
        std::string message;
    };
    // The image covers offsets 0 to 0x7FF, and 0x80010400 is offset 0x400. A non-zero byte at
    // 0x3FF lies just before the section and is accepted; one at 0x7FF lies inside and is refused.
    // Only the part shared with the image matters, so a section may run past its end or start
    // right at it, at 0x80010800. An empty section is accepted even before the code.
    const Case cases[] = {
        {"inside, zero from there", 0x80010400, 0x1000, 0x3FF, ""},
        {"inside, one non-zero byte", 0x80010400, 0x1000, 0x7FF,
         "BSS section [0x80010400, 0x80011400) overlaps non-zero code/data [0x80010000, 0x80010800)"},
        {"before code", 0x8000F000, 0x2000, -1,
         "BSS section [0x8000F000, 0x80011000) begins before code [0x80010000, 0x80010800)"},
        {"before code but empty", 0x8000F000, 0, -1, ""},
        {"after the image", 0x80010800, 0x100, 0x7FF, ""},
        {"physical address normalised", 0x00010400, 0x10, 0x3FF, ""},
    };
    for (const Case& c : cases) {
        ExeImage img;
        // The default fill is 0x11, which would make any overlap with the image non-zero.
        img.fill = 0;
        img.bss_addr = c.bss_addr;
        img.bss_size = c.bss_size;
        auto bytes = img.bytes();
        // The image follows a 0x800-byte header, so its offsets are shifted by that much in the
        // file.
        if (c.dirty_offset >= 0) bytes[0x800 + c.dirty_offset] = 0x24;
        std::string error;
        auto exe = PS1ExeParser::parse_buffer(bytes, error);
        if (c.message.empty())
            EXPECT_TRUE(exe.has_value()) << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(PS1Executable, ValidateChecksImageLength)
{
    std::string error;
    auto exe = PS1ExeParser::parse_buffer(ExeImage{}.bytes(), error);
    ASSERT_TRUE(exe.has_value());
    // The parser refuses a file of the wrong length itself, so the mismatch has to be made after
    // parsing.
    exe->data.pop_back();
    EXPECT_FALSE(exe->validate(error));
    EXPECT_EQ(error, "Code data size mismatch: header specifies 2048 bytes, got 2047");
}

TEST(StaticAnalysisBound, ChecksAndShortens)
{
    struct Case {
        uint32_t size;
        std::string message;  // empty: accepted
        uint32_t text_size_after;
    };
    // 0x1234 rounded up to 4 KiB is 0x2000, the one larger size accepted, and it does not lengthen
    // the data. A smaller size must be a whole number of pages, so 0x1000 cuts and 0x1100 fails.
    // 0x1F0004 from 0x80010000 ends at 0x80200004, past RAM, and that is reported ahead of its
    // exceeding the file. Refused sizes leave the executable at 0x1234.
    const Case cases[] = {
        {0x2000, "", 0x1234},  // the page-rounded reservation
        {0x1234, "", 0x1234},
        {0x1000, "", 0x1000},
        {0x1800, "game.text_size 0x1800 exceeds PS-X EXE size 0x1234 and is not its canonical page-rounded reservation",
         0x1234},
        {0x1100, "truncated game.text_size 0x1100 must be 4 KiB page-aligned", 0x1234},
        {0, "game.text_size must be nonzero", 0x1234},
        {0x1002, "game.text_size 0x1002 is not instruction-aligned", 0x1234},
        {0x1F0004, "game.text_size 0x1F0004 extends past PS1 RAM", 0x1234},
    };
    for (const Case& c : cases) {
        ExeImage img;
        img.text_size = 0x1234;
        std::string error;
        auto exe = PS1ExeParser::parse_buffer(img.bytes(), error);
        ASSERT_TRUE(exe.has_value()) << error;
        const bool ok = Corvantis::apply_static_analysis_bound(*exe, c.size, error);
        EXPECT_EQ(ok, c.message.empty()) << std::hex << c.size;
        if (!ok) {
            EXPECT_EQ(error, c.message);
        }
        EXPECT_EQ(exe->header.text_size, c.text_size_after) << std::hex << c.size;
        EXPECT_EQ(exe->data.size(), c.text_size_after) << std::hex << c.size;
    }
}

TEST(StaticAnalysisBound, EntryMustStayInsideTheBound)
{
    ExeImage img;
    img.text_size = 0x2000;
    // A bound of 0x1000 ends at 0x80011000, exclusive, so this is the first address it leaves out.
    img.initial_pc = 0x80011000;
    std::string error;
    auto exe = PS1ExeParser::parse_buffer(img.bytes(), error);
    ASSERT_TRUE(exe.has_value());
    EXPECT_FALSE(Corvantis::apply_static_analysis_bound(*exe, 0x1000, error));
    EXPECT_EQ(error, "game.text_size 0x1000 excludes entry_pc 0x80011000");
    EXPECT_EQ(exe->data.size(), 0x2000u);
}

}  // namespace
