/*
 * Parses PS-X EXE files into a header and a payload, and can narrow the result for analysis.
 * parse_file checks the file size and hands the bytes to parse_buffer, which normalises the
 * header, checks it, compares the sizes and copies the payload before PS1Executable::validate
 * looks at the whole. Failures return false or nullopt with a message in error.
 * apply_static_analysis_bound works on an executable that is already parsed and may shorten both
 * its header size and its data.
 */
#include "config/config.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <string_view>

namespace Corvantis {

// header_from copies the raw bytes into the struct, which yields correct words only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "the header is copied as stored: little-endian words");

namespace {

constexpr size_t HEADER_SIZE = 0x800;
// The header and one instruction.
constexpr size_t MIN_FILE_SIZE = HEADER_SIZE + 4;
constexpr uint32_t RAM_SIZE = 0x200000;
constexpr uint32_t KSEG0_BASE = 0x80000000;
constexpr uint32_t KSEG0_LAST = 0x9FFFFFFF;
constexpr uint32_t RAM_END = KSEG0_BASE + RAM_SIZE;
// Words in 1..PHYS_RAM_LAST are physical RAM addresses and move to KSEG0.
constexpr uint32_t PHYS_RAM_LAST = 0x1FFFFF;
constexpr uint32_t PAGE_SIZE = 0x1000;
constexpr char EXE_MAGIC[8] = {'P', 'S', '-', 'X', ' ', 'E', 'X', 'E'};

bool in_kseg0(uint32_t addr)
{
    return addr >= KSEG0_BASE && addr <= KSEG0_LAST;
}

uint32_t kseg0_form(uint32_t word)
{
    // 0x00010000 becomes 0x80010000. Zero stays zero, and words above the physical RAM range pass
    // unchanged.
    return (word >= 1 && word <= PHYS_RAM_LAST) ? (word | KSEG0_BASE) : word;
}

void normalise(PS1ExeHeader& h)
{
    // Runs before the checks, since check_header accepts only KSEG0 load and entry addresses and
    // would reject their physical forms.
    for (uint32_t* word :
         {&h.initial_pc, &h.initial_gp, &h.text_addr, &h.bss_addr, &h.stack_base, &h.stack_offset, &h.saved_regs[0]})
        *word = kseg0_form(*word);
}

PS1ExeHeader header_from(const uint8_t* bytes)
{
    PS1ExeHeader h;
    // The buffer must hold at least a full header; both callers make sure of HEADER_SIZE bytes.
    std::memcpy(&h, bytes, sizeof h);
    normalise(h);
    return h;
}

uint32_t page_round_up(uint32_t size)
{
    // 0x1801 rounds up to 0x2000, and 0x2000 stays. The 64-bit sum keeps sizes near the 32-bit
    // limit from wrapping.
    return static_cast<uint32_t>((uint64_t{size} + PAGE_SIZE - 1) / PAGE_SIZE * PAGE_SIZE);
}

std::string path_text(const std::filesystem::path& path)
{
    // Goes through UTF-8 so that the message does not depend on the platform's native path
    // encoding.
    const std::u8string u8 = path.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

std::string size_mismatch(uint32_t text_size, uint64_t got)
{
    return fmt::format("File size mismatch: header specifies {} bytes total (2048 + {}), got {}",
                       uint64_t{text_size} + HEADER_SIZE, text_size, got);
}

// Steps shared by the header check and the executable check.
bool check_header(const PS1ExeHeader& h, std::string& error)
{
    if (std::memcmp(h.magic, EXE_MAGIC, sizeof EXE_MAGIC) != 0) {
        const std::string_view raw(h.magic, sizeof h.magic);
        // Prints the magic only up to its first NUL, or whole if it has none.
        error = fmt::format("Invalid magic identifier. Expected 'PS-X EXE', got '{}'", raw.substr(0, raw.find('\0')));
        return false;
    }
    if (!in_kseg0(h.text_addr)) {
        error = fmt::format("Invalid load address 0x{:08X}. Must be in KSEG0 (0x80000000-0x9FFFFFFF)", h.text_addr);
        return false;
    }
    if (h.text_size == 0) {
        error = "Invalid file size: 0 bytes";
        return false;
    }
    if (h.text_size > RAM_SIZE) {
        error = fmt::format("Suspicious file size: {} bytes (> 2MB). PS1 only has 2MB RAM", h.text_size);
        return false;
    }
    // Added in 64 bits so the sum cannot wrap. The end is exclusive: 0x801FF000 plus 0x1000 gives
    // 0x80200000 and passes, four bytes more fail.
    const uint64_t end = uint64_t{h.text_addr} + h.text_size;
    if (end > RAM_END) {
        error = fmt::format("Load region overflows RAM: 0x{:08X}-0x{:08X} (beyond 0x80200000)", h.text_addr, end);
        return false;
    }
    if (!in_kseg0(h.initial_pc)) {
        error = fmt::format("Invalid entry point 0x{:08X}. Must be in KSEG0", h.initial_pc);
        return false;
    }
    // Only a warning: error is filled but the result is still true, so callers must judge by the
    // return value and not by whether the text is empty.
    if (h.initial_pc < h.text_addr || h.initial_pc >= end)
        error = fmt::format(
            "Warning: Entry point 0x{:08X} is outside loaded range [0x{:08X}, 0x{:08X}). This may "
            "indicate overlay-based loading.",
            h.initial_pc, h.text_addr, end);
    return true;
}

// The zero-filled section may start inside the image only where the image is
// already zero from there on.
bool check_bss(const PS1ExeHeader& h, const std::vector<uint8_t>& image, std::string& error)
{
    // Fits in 32 bits because validate has already run check_header, which keeps the end within
    // RAM.
    const uint32_t text_end = h.text_addr + h.text_size;
    if (h.bss_size == 0 || h.bss_addr >= text_end) return true;
    const uint32_t bss_end = h.bss_addr + h.bss_size;
    if (h.bss_addr < h.text_addr) {
        error = fmt::format("BSS section [0x{:08X}, 0x{:08X}) begins before code [0x{:08X}, 0x{:08X})", h.bss_addr,
                            bss_end, h.text_addr, text_end);
        return false;
    }
    // The offset lies inside the image: bss_addr is between text_addr and text_end here, and
    // validate has matched the image size to text_size.
    const auto first = image.begin() + (h.bss_addr - h.text_addr);
    if (std::any_of(first, image.end(), [](uint8_t b) { return b != 0; })) {
        error = fmt::format("BSS section [0x{:08X}, 0x{:08X}) overlaps non-zero code/data [0x{:08X}, 0x{:08X})",
                            h.bss_addr, bss_end, h.text_addr, text_end);
        return false;
    }
    return true;
}

}  // namespace

bool PS1ExeParser::validate_header(const PS1ExeHeader& header, std::string& error)
{
    return check_header(header, error);
}

bool PS1Executable::validate(std::string& error) const
{
    // The order matters: check_bss relies on the bounds from check_header and on a payload of
    // exactly text_size bytes.
    if (!check_header(header, error)) return false;
    if (data.size() != header.text_size) {
        error =
            fmt::format("Code data size mismatch: header specifies {} bytes, got {}", header.text_size, data.size());
        return false;
    }
    return check_bss(header, data, error);
}

std::optional<PS1Executable> PS1ExeParser::parse_buffer(const std::vector<uint8_t>& bytes, std::string& error)
{
    if (bytes.size() < MIN_FILE_SIZE) {
        error = fmt::format("Buffer too small: {} bytes (minimum 2052 bytes)", bytes.size());
        return std::nullopt;
    }
    PS1Executable exe{header_from(bytes.data()), {}};
    // Checked before the sizes are compared, so a file of another kind is reported by its magic
    // and not by a size taken from unrelated bytes.
    if (!validate_header(exe.header, error)) return std::nullopt;
    if (bytes.size() != HEADER_SIZE + exe.header.text_size) {
        error = size_mismatch(exe.header.text_size, bytes.size());
        return std::nullopt;
    }
    // Drops the header, so data[0] is the byte loaded at text_addr.
    exe.data.assign(bytes.begin() + HEADER_SIZE, bytes.end());
    if (!exe.validate(error)) return std::nullopt;
    return exe;
}

std::optional<PS1Executable> PS1ExeParser::parse_file(const std::filesystem::path& path, std::string& error)
{
    // Opened at the end so that tellg gives the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = fmt::format("Failed to open file: {}", path_text(path));
        return std::nullopt;
    }
    const std::streamoff end = in.tellg();
    in.seekg(0);
    if (end < 0 || !in) {
        error = "Failed to read file";
        return std::nullopt;
    }
    const uint64_t size = static_cast<uint64_t>(end);
    if (size < MIN_FILE_SIZE) {
        error = fmt::format("File too small: {} bytes (minimum 2052 bytes)", size);
        return std::nullopt;
    }
    // A file longer than any valid executable fails on its header or its size;
    // decide that from the header alone instead of reading the whole file.
    const bool whole = size <= HEADER_SIZE + RAM_SIZE;
    std::vector<uint8_t> bytes(whole ? size : HEADER_SIZE);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "Failed to read file";
        return std::nullopt;
    }
    if (whole) return parse_buffer(bytes, error);
    // An oversized file fails either way. A valid header allows at most 2 MiB of payload, less
    // than this file holds, so the size message replaces any warning left in error.
    const PS1ExeHeader header = header_from(bytes.data());
    if (validate_header(header, error)) error = size_mismatch(header.text_size, size);
    return std::nullopt;
}

// Applies a configured text size. The header and data change only in the last step, so a refused
// size leaves the executable as it was.
bool apply_static_analysis_bound(PS1Executable& executable, uint32_t text_size, std::string& error)
{
    PS1ExeHeader& h = executable.header;
    if (text_size == 0) {
        error = "game.text_size must be nonzero";
        return false;
    }
    if (text_size % 4 != 0) {
        error = fmt::format("game.text_size 0x{:X} is not instruction-aligned", text_size);
        return false;
    }
    if (uint64_t{h.text_addr} + text_size > RAM_END) {
        error = fmt::format("game.text_size 0x{:X} extends past PS1 RAM", text_size);
        return false;
    }
    // The entry point must lie within the smaller of the two sizes: a larger configured size
    // cannot bring in an address that the file does not fill.
    const uint64_t covered_end = uint64_t{h.text_addr} + std::min(text_size, h.text_size);
    if (h.initial_pc < h.text_addr || h.initial_pc >= covered_end) {
        error = fmt::format("game.text_size 0x{:X} excludes entry_pc 0x{:08X}", text_size, h.initial_pc);
        return false;
    }
    if (text_size > h.text_size) {
        // A larger size passes only as the file's own size rounded up to a page, and changes
        // nothing: for 0x1800 bytes that is 0x2000, while 0x3000 is refused.
        if (text_size == page_round_up(h.text_size)) return true;
        error = fmt::format(
            "game.text_size 0x{:X} exceeds PS-X EXE size 0x{:X} and is not its canonical page-rounded "
            "reservation",
            text_size, h.text_size);
        return false;
    }
    if (text_size == h.text_size) return true;
    // A smaller size has to end on a page: 0x1800 bytes may be cut to 0x1000 but not to 0x1400.
    if (text_size % PAGE_SIZE != 0) {
        error = fmt::format("truncated game.text_size 0x{:X} must be 4 KiB page-aligned", text_size);
        return false;
    }
    // Guarantees that the resize below shortens the payload and never pads it with zeros.
    if (executable.data.size() != h.text_size) {
        error = fmt::format("cannot apply analysis bound: EXE payload is {} bytes, header is {}",
                            executable.data.size(), h.text_size);
        return false;
    }
    // Both change together, keeping the equality of header size and payload size that validate
    // demands.
    h.text_size = text_size;
    executable.data.resize(text_size);
    return true;
}

}  // namespace Corvantis
