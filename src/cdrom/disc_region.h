// Boot serial scan, expected-serial match and the serial-to-region table,
// used by the disc identity.
#pragma once

#include <string>
#include <vector>

namespace CorvantisV4 {

// The first "cdrom:" boot name in the buffer that normalises to a serial,
// written as four upper-case letters, "-" and five digits; empty when none.
std::string scan_boot_serial(const std::vector<unsigned char>& buffer);
// Whether the expected serial (or its file-name form) is on the disc.
bool serial_matches(const std::vector<unsigned char>& buffer, const std::string& expected,
                    const std::string& found);
// "NTSC-U", "PAL", "NTSC-J" or empty, from the serial's four-letter prefix.
std::string region_from_serial(const std::string& serial);

} // namespace CorvantisV4
