/*
 * Gives the tracking behind dirty_ram_register_text_image a copy of the boot executable's text and
 * prints whether that worked. A local EXE is tried first; only when it yields nothing is the disc
 * opened, its boot file looked up by name and compared with the expected load address, text size
 * and serial result. Both routes drop the 2,048-byte header and end in register_text, which keeps
 * an accepted buffer in a process-wide list. Failing on both routes is not fatal: one of two
 * console warnings is printed, chosen by DiscResult.
 */
#include "app/app.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "cdrom/cdrom.h"
#include "core/core.h"

namespace corv_app {

namespace {

// A PS-X EXE is a 2,048-byte header followed by the text image.
constexpr uint32_t kExeHeaderBytes = 2048;
// Header byte offsets of two little-endian words: the load address and the text size.
constexpr uint32_t kExeDestinationOffset = 0x18;
constexpr uint32_t kExeTextSizeOffset = 0x1C;
// No boot executable can be larger than guest RAM.
constexpr uint64_t kMaxBootFileBytes = 2u * 1024 * 1024;
constexpr uint32_t kTextPageBytes = 4096;
constexpr size_t kSystemCnfBytes = 2048;
// Counts a directory part too, because the cap applies before last_component cuts the name.
constexpr size_t kMaxBootNameChars = 65;

uint32_t read_le32(const uint8_t* p)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign
    // bit of an int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Images handed to the tracking stay alive (and reachable) until the process ends.
std::vector<std::unique_ptr<uint8_t[]>>& registered_images()
{
    static std::vector<std::unique_ptr<uint8_t[]>> images;
    return images;
}

// Registers the bytes; true when the tracking took them.
bool register_text(uint32_t load_address, std::unique_ptr<uint8_t[]> bytes, uint32_t size)
{
    // The tracking gets a raw pointer, so the buffer has to outlive this call. Moving the
    // unique_ptr into the list keeps the heap address unchanged; if nothing is registered, the
    // buffer is freed on return.
    dirty_ram_register_text_image(load_address & psx::PHYS_MASK, bytes.get(), size);
    if (dirty_ram_text_image_registered() == 0) return false;
    registered_images().push_back(std::move(bytes));
    return true;
}

bool arm_from_local_exe(const std::string& exe_path, uint32_t load_address)
{
    if (exe_path.empty()) return false;
    std::ifstream in(exe_path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gives the size, or -1 on failure, which is
    // rejected here too. What passes leaves n between 1 byte and 2 MiB.
    if (size <= static_cast<std::streamoff>(kExeHeaderBytes) ||
        static_cast<uint64_t>(size) > kMaxBootFileBytes + kExeHeaderBytes)
        return false;
    const uint32_t n = static_cast<uint32_t>(size) - kExeHeaderBytes;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[n]);
    if (!bytes) return false;
    in.seekg(kExeHeaderBytes);
    in.read(reinterpret_cast<char*>(bytes.get()), n);
    if (static_cast<uint32_t>(in.gcount()) != n) return false;
    if (!register_text(load_address, std::move(bytes), n)) return false;
    std::printf("corvantis: text image guard armed (0x%08X..0x%08X, local EXE)\n", load_address, load_address + n);
    return true;
}

std::string last_component(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The boot file name from SYSTEM.CNF's "cdrom:" line, directory part removed.
std::string boot_name_from_system_cnf(PS1::ISOReader& reader)
{
    std::vector<unsigned char> cnf(kSystemCnfBytes, 0);
    const unsigned long long got = reader.ReadFile("SYSTEM.CNF", cnf.data(), kSystemCnfBytes - 1);
    if (got == 0) return std::string();
    const std::string text(reinterpret_cast<const char*>(cnf.data()), static_cast<size_t>(got));
    std::string lower = text;
    // Lower-casing keeps the length, so a position found in lower also indexes text, and the name
    // keeps its original case.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t pos = lower.find("cdrom:");
    if (pos == std::string::npos) return std::string();
    pos += 6;
    while (pos < text.size() && (text[pos] == '\\' || text[pos] == '/')) ++pos;
    std::string name;
    // For "cdrom:\DIR\MAIN.EXE;1" the leading backslash is already skipped, the copy stops at ';'
    // with "DIR\MAIN.EXE", and "MAIN.EXE" is returned.
    while (pos < text.size() && name.size() < kMaxBootNameChars && std::strchr("\t\n\r ;", text[pos]) == nullptr &&
           text[pos] != '\0')
        name += text[pos++];
    return last_component(name);
}

// Prefers the local EXE's file name if the disc has it, then the SYSTEM.CNF name. With neither on
// the disc it still returns the local name, possibly empty, so the caller repeats the lookup.
std::string disc_boot_name(PS1::ISOReader& reader, const std::string& exe_path)
{
    PS1::ISOFileEntry entry;
    const std::string name = exe_path.empty() ? std::string() : last_component(exe_path);
    if (!name.empty() && reader.FindFile(name, entry)) return name;
    const std::string boot = boot_name_from_system_cnf(reader);
    if (!boot.empty() && reader.FindFile(boot, entry)) return boot;
    return name;
}

// Unusable covers a missing disc or file, a short read, and failed allocation or registration;
// Mismatch means the file was read but is not the expected one.
enum class DiscResult { Armed, Unusable, Mismatch };

bool header_matches(const uint8_t* header, uint32_t load_address, uint32_t text_size)
{
    const uint32_t destination = read_le32(header + kExeDestinationOffset);
    const uint32_t size = read_le32(header + kExeTextSizeOffset);
    // Rounds up to whole pages: 4,096 stays 4,096 and 4,097 becomes 8,192. The 64-bit sum cannot
    // wrap for sizes near the 32-bit limit.
    const uint64_t rounded = (static_cast<uint64_t>(size) + kTextPageBytes - 1) / kTextPageBytes * kTextPageBytes;
    return destination == load_address && rounded == text_size;
}

DiscResult arm_from_disc(const std::string& exe_path, uint32_t load_address, const std::string& disc_path,
                         uint32_t text_size, bool serial_matched, std::string& name)
{
    if (disc_path.empty()) return DiscResult::Unusable;
    PS1::ISOReader reader;
    if (!reader.Open(disc_path)) return DiscResult::Unusable;
    name = disc_boot_name(reader, exe_path);
    PS1::ISOFileEntry entry;
    if (name.empty() || !reader.FindFile(name, entry) || entry.data_length <= kExeHeaderBytes)
        return DiscResult::Unusable;
    const uint64_t want = std::min<uint64_t>(entry.data_length, kMaxBootFileBytes);
    std::vector<uint8_t> file(static_cast<size_t>(want));
    const unsigned long long got = reader.ReadFile(name, file.data(), want);
    // Must precede header_matches, which reads header bytes up to offset 0x1F, and keeps n below
    // above zero.
    if (got <= kExeHeaderBytes) return DiscResult::Unusable;
    if (!serial_matched || !header_matches(file.data(), load_address, text_size)) return DiscResult::Mismatch;
    const uint32_t n = static_cast<uint32_t>(got) - kExeHeaderBytes;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[n]);
    if (!bytes) return DiscResult::Unusable;
    std::memcpy(bytes.get(), file.data() + kExeHeaderBytes, n);
    if (!register_text(load_address, std::move(bytes), n)) return DiscResult::Unusable;
    std::printf("corvantis: text image guard armed (0x%08X..0x%08X, disc %s)\n", load_address, load_address + n,
                name.c_str());
    return DiscResult::Armed;
}

}  // namespace

// text_size and disc_serial_matched are used only on the disc route. The name is filled in before
// the comparison, so the mismatch warning can print it.
void arm_text_image_guard(const std::string& exe_path, uint32_t load_address, const std::string& disc_path,
                          uint32_t text_size, bool disc_serial_matched)
{
    if (arm_from_local_exe(exe_path, load_address)) return;
    std::string name;
    const DiscResult result = arm_from_disc(exe_path, load_address, disc_path, text_size, disc_serial_matched, name);
    if (result == DiscResult::Armed) return;
    if (result == DiscResult::Mismatch) {
        std::printf("corvantis: WARNING: text image guard NOT armed (disc executable %s does not match the game "
                    "description) — that code will be interpreted\n",
                    name.c_str());
        return;
    }
    std::printf("corvantis: WARNING: text image guard NOT armed (no local EXE, no disc boot EXE) — native text "
                "dispatch will be conservative\n");
}

}  // namespace corv_app
