/*
 * Checks, by tables of input and expected output, how a disc's serial is found in a buffer,
 * compared with an expected one and turned into a region. scan_boot_serial and serial_matches work
 * on raw bytes, region_from_serial on the finished serial. No row depends on another, so a new
 * case is one more line.
 */
#include "cdrom/disc_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CorvantisV4;

// Copies the characters without a terminating zero, so the last character of a case is also the
// last byte of the buffer.
std::vector<unsigned char> buf(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

TEST(BootSerial, ScanCases)
{
    // In the fifth row AB and 1234_567.89 follow a valid prefix but are not serials, so the scan
    // must go on to the third name. With 30 underscores the 33-byte cut leaves only SLU of the
    // name.
    const struct {
        std::string text;
        const char* serial;
    } cases[] = {
        {std::string("BOOT = cdrom:\\SLXX_123.45;1\r\n"), "SLXX-12345"},
        {"BOOT=cdrom:SLXX12345\n", "SLXX-12345"},
        {"BOOT = CDROM:\\SCES_000.01;1", "SCES-00001"},
        {"BOOT = cdrom:\\DIR/SUB\\SLUS_111.11;1 ", "SLUS-11111"},
        {"cdrom:\\AB;1 cdrom:\\1234_567.89;1 cdrom:\\SLUS_000.02;1 ", "SLUS-00002"},
        {"xx cdrom:", ""},                 // the prefix in the last six bytes does not count
        {"cdrom:SLUS12345", "SLUS-12345"}, // a name may end with the buffer
        {"cdrom:\\\\//", ""},
        {"cdrom:SLUS12345" + std::string(40, 'A'), "SLUS-12345"},
        {"cdrom:" + std::string(30, '_') + "SLUS12345", ""}, // cut after 33 bytes
        {"cdrom:SLUS1234;1", ""},
        {"abcdef", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan_boot_serial(buf(c.text)), c.serial) << c.text;
}

TEST(BootSerial, ExpectedSerialMatch)
{
    // A match may come from the buffer or from the found serial: the same lower-case disc text
    // fails with an empty found and passes when found equals expected.
    const struct {
        const char* disc;
        const char* expected;
        const char* found;
        bool match;
    } cases[] = {
        {"..SLUS_123.45;1..", "slus-12345", "", true}, // file-name form of a hyphenated serial
        {"..SLUS-12345..", "SLUS-12345", "", true},
        {"..SLUS_123.45..", "SLUS-123456", "", false}, // 11 characters: searched only as written
        {"..slus_123.45..", "SLUS-12345", "", false},  // the disc text is not case-folded
        {"..slus_123.45..", "SLUS-12345", "SLUS-12345", true},
        {"....", "SCES-00001", "SCES-00002", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial_matches(buf(c.disc), c.expected, c.found), c.match) << c.disc << " " << c.expected;
}

TEST(Region, PrefixTable)
{
    // Four characters decide: SLED alone is enough, while SLU is too short and gives an empty
    // region, as an unlisted prefix does.
    const struct {
        const char* serial;
        const char* region;
    } cases[] = {
        {"SCUS-00001", "NTSC-U"}, {"SLUS-00001", "NTSC-U"}, {"LSP9-00001", "NTSC-U"}, {"scus-00001", "NTSC-U"},
        {"SCES-00001", "PAL"},    {"SLES-00001", "PAL"},    {"SCED-00001", "PAL"},    {"SLED", "PAL"},
        {"SCPS-00001", "NTSC-J"}, {"SLPS-00001", "NTSC-J"}, {"SLPM-00001", "NTSC-J"}, {"SCPM-00001", "NTSC-J"},
        {"ESPM-00001", "NTSC-J"}, {"SLU", ""},              {"SLKA-00001", ""},       {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(region_from_serial(c.serial), c.region) << c.serial;
}

} // namespace
