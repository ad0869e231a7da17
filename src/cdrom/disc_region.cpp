// Boot serial scan, expected-serial match and region by serial prefix.
#include "cdrom/disc_region.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace CorvantisV4 {

namespace {

// Must stay in lower case, because prefix_at folds the buffer's bytes but not these.
constexpr char kBootPrefix[] = "cdrom:";
constexpr size_t kBootPrefixSize = 6;
constexpr size_t kMaxBootName = 32; // the name is cut once it holds more
constexpr size_t kSerialLetters = 4;
constexpr size_t kSerialDigits = 5;
constexpr size_t kSerialChars = kSerialLetters + kSerialDigits;
constexpr size_t kHyphenSerialSize = 10; // "ABCD-12345"

struct RegionPrefix {
    const char* prefix;
    const char* region;
};

// region_from_serial compares four characters without requiring letters, so an entry may hold a
// digit, as LSP9 does.
constexpr RegionPrefix kRegionPrefixes[] = {
    {"SCUS", "NTSC-U"}, {"SLUS", "NTSC-U"}, {"LSP9", "NTSC-U"},
    {"SCES", "PAL"},    {"SLES", "PAL"},    {"SCED", "PAL"},    {"SLED", "PAL"},
    {"SCPS", "NTSC-J"}, {"SLPS", "NTSC-J"}, {"SLPM", "NTSC-J"}, {"SCPM", "NTSC-J"}, {"ESPM", "NTSC-J"},
};

char to_upper(unsigned char c)
{
    return static_cast<char>(std::toupper(c));
}

// The semicolon ends the name before a version suffix: "SLUS_012.34;1" gives "SLUS_012.34".
bool is_name_terminator(unsigned char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';';
}

// The program runs in the "C" locale, where only A-Z fold; inline, as the scan tests every
// byte of the buffer.
unsigned char ascii_lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Has no bounds check of its own: the caller must ensure that the whole prefix fits in the buffer
// from p on.
bool prefix_at(const std::vector<unsigned char>& buf, size_t p)
{
    for (size_t i = 0; i < kBootPrefixSize; ++i)
        if (ascii_lower(buf[p + i]) != static_cast<unsigned char>(kBootPrefix[i]))
            return false;
    return true;
}

// The boot name after the prefix at p, cut after 33 bytes, without its folders.
std::string boot_name_at(const std::vector<unsigned char>& buf, size_t p)
{
    size_t i = p + kBootPrefixSize;
    while (i < buf.size() && (buf[i] == '\\' || buf[i] == '/'))
        ++i;
    std::string name;
    for (; i < buf.size() && !is_name_terminator(buf[i]); ++i) {
        name.push_back(static_cast<char>(buf[i]));
        if (name.size() > kMaxBootName)
            break;
    }
    // Folders go after the cut, so they count towards the length limit. "cdrom:\BIN\SLUS_012.34;1"
    // is collected as "BIN\SLUS_012.34" and leaves "SLUS_012.34".
    const size_t sep = name.find_last_of("\\/");
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

// Punctuation is dropped before the shape is checked, so "slus_012.34" becomes "SLUS01234" and
// then "SLUS-01234". Characters after the ninth are ignored; a name that is too short or of
// another shape gives an empty string.
std::string serial_from_name(const std::string& name)
{
    std::string norm;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            norm.push_back(to_upper(static_cast<unsigned char>(c)));
    if (norm.size() < kSerialChars)
        return {};
    for (size_t i = 0; i < kSerialLetters; ++i)
        if (!std::isalpha(static_cast<unsigned char>(norm[i])))
            return {};
    for (size_t i = kSerialLetters; i < kSerialChars; ++i)
        if (norm[i] < '0' || norm[i] > '9')
            return {};
    return norm.substr(0, kSerialLetters) + "-" + norm.substr(kSerialLetters, kSerialDigits);
}

bool contains(const std::vector<unsigned char>& buf, const std::string& needle)
{
    // std::search finds an empty needle at the start, which would make an empty serial match a
    // buffer with data in it.
    if (needle.empty())
        return false;
    return std::search(buf.begin(), buf.end(), needle.begin(), needle.end(),
                       [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }) != buf.end();
}

} // namespace

std::string scan_boot_serial(const std::vector<unsigned char>& buffer)
{
    if (buffer.size() <= kBootPrefixSize)
        return {};
    // The strict bound keeps prefix_at inside the buffer and leaves at least one byte for the
    // name.
    for (size_t p = 0; p + kBootPrefixSize < buffer.size(); ++p) {
        if (!prefix_at(buffer, p))
            continue;
        // A boot name that is no serial, such as "PSX.EXE", does not end the scan; a later prefix
        // may still give one.
        std::string serial = serial_from_name(boot_name_at(buffer, p));
        if (!serial.empty())
            return serial;
    }
    return {};
}

// Any one of three hits is enough: the serial as written, its file-name form, or equality with the
// serial already found. Only the expected text is folded to upper case, so the buffer and found
// must hold upper case to match.
bool serial_matches(const std::vector<unsigned char>& buffer, const std::string& expected, const std::string& found)
{
    std::string u = expected;
    for (char& c : u)
        c = to_upper(static_cast<unsigned char>(c));
    // "ABCD-12345" is stored on the disc as the file name "ABCD_123.45".
    std::string a = u;
    // "SLUS-01234" splits into "SLUS", "012" and "34" and becomes "SLUS_012.34". A serial of
    // another shape keeps both forms equal.
    if (u.size() == kHyphenSerialSize && u[kSerialLetters] == '-')
        a = u.substr(0, 4) + "_" + u.substr(5, 3) + "." + u.substr(8, 2);
    return contains(buffer, u) || contains(buffer, a) || found == u;
}

std::string region_from_serial(const std::string& serial)
{
    if (serial.size() < kSerialLetters)
        return {};
    // One element more than the prefix, all zeroed, so that the text stays terminated for strcmp.
    char prefix[kSerialLetters + 1] = {};
    for (size_t i = 0; i < kSerialLetters; ++i)
        prefix[i] = to_upper(static_cast<unsigned char>(serial[i]));
    for (const RegionPrefix& r : kRegionPrefixes)
        if (std::strcmp(prefix, r.prefix) == 0)
            return r.region;
    return {};
}

} // namespace CorvantisV4
