/*
 * Produces the input files for the disc tests. build_iso writes a tree into the caller's temporary
 * folder, has xorriso turn it into an image and returns the image bytes; wrap_mode2 can then pass
 * them sector by sector through raw_sector to get a raw dump. Failures while creating folders,
 * writing files or building an image are thrown, so a test stops there instead of checking a
 * broken fixture.
 */
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace fixtures {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string templ = (fs::temp_directory_path() / "corv-disc-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and templ holds the real folder name afterwards.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void write_file(const fs::path& p, const Bytes& data)
{
    // An output stream does not create folders, and tree entries such as DATA/SUB/DEEP.TXT need
    // theirs made first.
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

void write_text(const fs::path& p, const std::string& text)
{
    write_file(p, bytes_of(text));
}

Bytes read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes bytes_of(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The same n and seed give the same bytes, so tests can rebuild expected data instead of storing
// it. The unsigned arithmetic wraps by definition.
Bytes pattern(size_t n, uint32_t seed)
{
    Bytes v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the byte is taken from
        // bits 16 to 23.
        b = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

// Returns -1 when the program cannot be started, cannot be waited for or ends by a signal;
// otherwise the result is its exit status, 0 to 255.
int run_program(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the argument list by this null pointer.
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
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

Bytes build_iso(const TempDir& dir, const Tree& tree, const std::string& volume_id)
{
    const fs::path root = dir / "iso-tree";
    const fs::path out = dir / "tree.iso";
    // Clears the tree of an earlier build in the same folder, whose files would otherwise end up
    // in this image too.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& [name, content] : tree)
        write_file(root / name, content);
    const int rc = run_program({"xorriso", "-as", "mkisofs", "-quiet", "-V", volume_id, "-o", out.string(),
                                root.string()});
    if (rc != 0)
        throw std::runtime_error("xorriso failed");
    return read_file(out);
}

Bytes file_txt_content()
{
    return pattern(5000, 7);
}

Tree game_tree()
{
    Tree t;
    t.push_back({"SYSTEM.CNF", bytes_of("BOOT = cdrom:\\SLUS_123.45;1\r\nTCB = 4\r\nEVENT = 10\r\n")});
    t.push_back({"SLUS_123.45", pattern(3000, 1)});
    t.push_back({"DATA/FILE.TXT", file_txt_content()});
    t.push_back({"DATA/SUB/DEEP.TXT", bytes_of("deep")});
    // A directory record takes 33 bytes plus the name, so 80 names of 8 characters need at least
    // 80 * 41 = 3280 bytes, more than one 2,048-byte sector.
    for (int i = 0; i < 80; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "BIG/F%03d.DAT", i);
        t.push_back({name, bytes_of(std::string("entry ") + std::to_string(i))});
    }
    return t;
}

namespace {

// Packs two decimal digits into one byte, so 59 becomes 0x59. The value must be below 100.
unsigned char bcd(unsigned v)
{
    return static_cast<unsigned char>((v / 10) << 4 | (v % 10));
}

const unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
const unsigned char kSubheaderForm1Data = 0x08;

} // namespace

Bytes raw_sector(uint32_t lba, int mode, const unsigned char* user)
{
    Bytes s(2352, 0);
    std::memcpy(s.data(), kSync, sizeof kSync);
    // Disc time runs 150 frames ahead of the sector number: lba 0 is stamped 00:02:00, and lba
    // 4350 gives 4500 frames, or 01:00:00. Minutes must fit two digits, so lba has to stay below
    // 449850.
    const uint32_t abs = lba + 150;
    s[12] = bcd(abs / (75 * 60));
    s[13] = bcd(abs / 75 % 60);
    s[14] = bcd(abs % 75);
    s[15] = static_cast<unsigned char>(mode);
    size_t data = 16;
    if (mode == 2) {
        // The four subheader bytes are stored twice, which puts this flag at offsets 18 and 22 and
        // moves the user data from offset 16 to 24.
        for (int copy = 0; copy < 2; ++copy)
            s[16 + copy * 4 + 2] = kSubheaderForm1Data;
        data = 24;
    }
    std::memcpy(s.data() + data, user, 2048);
    return s;
}

Bytes wrap_mode2(const Bytes& iso)
{
    Bytes raw;
    raw.reserve(iso.size() / 2048 * 2352);
    // A tail shorter than 2,048 bytes is dropped, because raw_sector reads a full sector from the
    // pointer it gets.
    for (size_t i = 0; i + 2048 <= iso.size(); i += 2048) {
        const Bytes s = raw_sector(static_cast<uint32_t>(i / 2048), 2, iso.data() + i);
        raw.insert(raw.end(), s.begin(), s.end());
    }
    return raw;
}

} // namespace fixtures
