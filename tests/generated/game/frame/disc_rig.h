// A synthetic disc for the disc file services: an ISO9660 image made with xorriso from a few
// root files, and the CD library faked over it (file search by "\NAME;1", set location, seek,
// read of whole sectors from the located position, BCD position conversions), with scripted
// refusals per call.
#pragma once

#include "frame_rig.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; run_quiet passes it on so that the child gets the
// same environment.
extern char** environ;

namespace disc_rig {

using namespace frame_rig;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t CD_INIT = 0x800630CC, CD_TRACE_LEVEL = 0x80063294, CD_COMMAND = 0x80063378,
                   CD_COMMAND_WAIT = 0x800635E8, CD_SYNC = 0x80063310, CD_SEARCH = 0x800650BC,
                   CD_POSITION_TO_SECTOR = 0x800638DC, CD_SECTOR_TO_POSITION = 0x800637D8, CD_READ = 0x80065FDC,
                   CD_READ_SYNC = 0x800660DC;
constexpr uint32_t TAKE_SLOT = 0x8001A6A4, FREE_SLOT = 0x8001A6F4, READ_SLOT = 0x8001A714, FILE_SIZE = 0x8001A81C,
                   READ_FILE = 0x8001A864, COMPOSE_NAME = 0x8001A970, SLOT_NOTHING = 0x8001AB4C,
                   SLOT_SIZE = 0x8001AB54, SLOT_POSITION = 0x8001AB78, CLEAR_IN_USE = 0x8001ABA8,
                   FIND_SLOT = 0x8001ABBC, SLOT_RECORD = 0x8001AC24, TAKE_FREE_SLOT = 0x8001AC40;
// Each slot is a 24-byte record with the disc position at offset 0, the size at 4 and a name of up
// to 16 bytes at 8. IN_USE holds one flag byte per slot.
constexpr uint32_t SLOTS = 0x8007C870, IN_USE = 0x8007BD78, NAME_BUFFER = 0x8007C630;

// A linear congruential generator: the same seed gives the same bytes on every run. The output is
// taken from bits 16 to 23 because the lowest bits of such a generator repeat after short periods.
inline Bytes pattern_bytes(size_t n, uint32_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = uint8_t(seed >> 16);
    }
    return b;
}

// Returns the exit status, or -1 if the program could not be started or did not exit normally. The
// arguments are taken by value because the spawn call wants writable strings, and they must stay
// unchanged while args points into them.
inline int run_quiet(std::vector<std::string> argv)
{
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // Waiting also ensures that the output file is complete before the caller reads it.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An ISO9660 image of root files; empty on failure.
inline Bytes build_iso(const std::vector<std::pair<std::string, Bytes>>& files)
{
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X characters in place, which gives each run its own directory, so
    // test processes running side by side do not collide.
    std::string templ = (fs::temp_directory_path() / "gframe-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        return {};
    const fs::path dir = templ, root = dir / "root", out = dir / "disc.iso";
    fs::create_directories(root);
    // The temporary stream is closed at the end of its statement, so each file is complete before
    // the image is made.
    for (const auto& [name, content] : files)
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    Bytes image;
    if (run_quiet({"xorriso", "-as", "mkisofs", "-quiet", "-V", "GFRAME", "-o", out.string(), root.string()}) == 0) {
        std::ifstream in(out, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Runs after a failed image build too, so the directory does not stay behind; the image is
    // then still empty.
    fs::remove_all(dir);
    return image;
}

struct DiscFile {
    uint32_t sector, size;
};

inline uint32_t le32(const Bytes& b, size_t at)
{
    // The top byte is widened before the shift, since a value of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// The root directory's files by ISO name ("NAME.EXT;1").
inline std::map<std::string, DiscFile> root_files(const Bytes& image)
{
    std::map<std::string, DiscFile> out;
    // The primary volume descriptor is in sector 16. The root directory's record starts at its
    // byte 156, with the start sector at offset 2 and the length in bytes at offset 10.
    const size_t pvd = 16 * 2048;
    const uint32_t root = le32(image, pvd + 156 + 2), root_size = le32(image, pvd + 156 + 10);
    for (size_t at = size_t(root) * 2048, end = at + root_size; at < end;) {
        const uint8_t len = image[at];
        // Directory records do not cross a sector boundary, so a zero length means padding up to
        // the next sector. From byte 45100 the walk goes on at 23 x 2048 = 47104.
        if (len == 0) {
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        const uint8_t name_len = image[at + 32];
        const std::string name(reinterpret_cast<const char*>(&image[at + 33]), name_len);
        // The entries for the directory itself and its parent have one-byte names and are skipped.
        if (name_len > 1)
            out[name] = {le32(image, at + 2), le32(image, at + 10)};
        at += len;
    }
    return out;
}

// Packs two decimal digits, so 42 becomes 0x42. The value must be below 100.
inline uint8_t bcd(uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); }
inline uint32_t from_bcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }

// Builds a new image for each test and answers the guest's CD calls from it. A read has no sector
// argument: it starts at the sector kept in located, so an accepted set location has to come
// first.
class DiscTest : public FrameTest {
protected:
    Bytes image;
    std::map<std::string, DiscFile> files;
    uint32_t located = 0;  // sector of the last set location
    // Holds refused commands as well, in call order, from both the plain and the waiting call.
    std::vector<uint32_t> commands;
    std::vector<std::pair<uint32_t, uint32_t>> reads;  // (sector, count)

    // Results scripted per CD command number (last repeats); accepted when none.
    std::map<uint32_t, std::vector<uint32_t>> refusals;
    // Calls so far per command number, used as the index into the script. It keeps counting when a
    // test replaces a script halfway.
    std::map<uint32_t, size_t> issued;

    static uint32_t position_to_sector(uint32_t at)
    {
        // Minutes, seconds and sectors at 75 per second, less the 150 sectors before sector 0.
        // Position 00:02:16 gives 2 x 75 + 16 - 150 = 16.
        return (from_bcd(peek_byte(at)) * 60 + from_bcd(peek_byte(at + 1))) * 75 + from_bcd(peek_byte(at + 2)) - 150;
    }
    static void sector_to_position(uint32_t sector, uint32_t at)
    {
        const uint32_t s = sector + 150;
        poke_byte(at, bcd(s / 75 / 60));
        poke_byte(at + 1, bcd(s / 75 % 60));
        poke_byte(at + 2, bcd(s % 75));
    }

    uint32_t command(CPUState& c)
    {
        const uint32_t number = c.gpr[psx::A0];
        commands.push_back(number);
        const size_t n = issued[number]++;
        const auto it = refusals.find(number);
        // With {0, 0, 1} the calls n = 0 and 1 are refused, and from n = 2 on the index stays at
        // the last entry.
        const uint32_t result =
            it == refusals.end() || it->second.empty() ? 1 : it->second[std::min(n, it->second.size() - 1)];
        // A refused set location leaves the old sector in place, so a guest that does not retry
        // would read the wrong data.
        if (result != 0 && number == 0x02)
            located = position_to_sector(c.gpr[psx::A1]);
        return result;
    }

    // The disc's root files.
    virtual std::vector<std::pair<std::string, Bytes>> disc_files() const
    {
        // The sizes surround the sector limits: one byte over a sector, exactly two sectors, part
        // of a fifth sector, and a single byte. The names have no version; the image adds the
        // ";1".
        return {{"ONE.BIN", pattern_bytes(2049, 1)},
                {"FULL.BIN", pattern_bytes(4096, 2)},
                {"LONG.BIN", pattern_bytes(9000, 3)},
                {"TINY.BIN", pattern_bytes(1, 4)}};
    }

    void SetUp() override
    {
        FrameTest::SetUp();
        const auto wanted = disc_files();
        image = build_iso(wanted);
        ASSERT_FALSE(image.empty()) << "xorriso";
        files = root_files(image);
        // Catches a file that the image or the directory walk has lost before a test relies on it.
        ASSERT_EQ(files.size(), wanted.size());
        stub_all({CD_SYNC, CD_TRACE_LEVEL, FORMATTED_PRINT, BIOS_EXIT, FATAL_SCREEN, FRAME_SYNC});
        stub(CD_SEARCH, {[this](CPUState& c) {
                             std::string name = peek_string(c.gpr[psx::A1]);
                             if (!name.empty() && name[0] == '\\')
                                 name.erase(0, 1);
                             const auto it = files.find(name);
                             if (it == files.end()) {
                                 // A miss leaves the record untouched.
                                 c.gpr[psx::V0] = 0;
                                 return;
                             }
                             const uint32_t record = c.gpr[psx::A0];
                             sector_to_position(it->second.sector, record);
                             poke(record + 4, it->second.size);
                             // Writes 16 bytes with zero padding, which ends exactly at the
                             // record's 24 bytes. A longer name is cut and has no terminator.
                             for (uint32_t i = 0; i < 16; ++i)
                                 poke_byte(record + 8 + i, i < name.size() ? uint8_t(name[i]) : 0);
                             c.gpr[psx::V0] = 1;
                         },
                         {}, {}, false});
        stub(CD_COMMAND, {[this](CPUState& c) { c.gpr[psx::V0] = command(c); }, {}, {}, false});
        stub(CD_COMMAND_WAIT, {[this](CPUState& c) { c.gpr[psx::V0] = command(c); }, {}, {}, false});
        stub(CD_POSITION_TO_SECTOR,
             {[](CPUState& c) { c.gpr[psx::V0] = position_to_sector(c.gpr[psx::A0]); }, {}, {}, false});
        stub(CD_SECTOR_TO_POSITION, {[](CPUState& c) { sector_to_position(c.gpr[psx::A0], c.gpr[psx::A1]); }, {},
                                     {}, false});
        stub(CD_READ, {[this](CPUState& c) {
                           const uint32_t count = c.gpr[psx::A0], dest = c.gpr[psx::A1];
                           reads.push_back({located, count});
                           // The data is copied at once, and at() throws if the read runs past the
                           // image.
                           for (uint32_t i = 0; i < count * 2048; ++i)
                               poke_byte(dest + i, image.at(size_t(located) * 2048 + i));
                       },
                       {1}, {}, false});
        // Nothing is left to wait for by default, as the read stub has already delivered.
        stub_result(CD_READ_SYNC, 0);
    }

    // The disc bytes of a file from offset on.
    Bytes disc_bytes(const std::string& name, uint32_t offset, uint32_t n) const
    {
        // The range may go past the file's size, which lets tests compare the padding in its last
        // sector too.
        const size_t at = size_t(files.at(name).sector) * 2048 + offset;
        return Bytes(image.begin() + long(at), image.begin() + long(at + n));
    }
    static Bytes ram(uint32_t address, uint32_t n)
    {
        Bytes b(n);
        for (uint32_t i = 0; i < n; ++i)
            b[i] = uint8_t(peek_byte(address + i));
        return b;
    }
};

} // namespace disc_rig
