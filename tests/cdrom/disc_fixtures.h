// Disc image fixtures made at test time: temporary folders, ISO9660 trees
// built with xorriso, and raw 2,352-byte sector wrapping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

// A fresh folder under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& p, const Bytes& data);
void write_text(const std::filesystem::path& p, const std::string& text);
Bytes read_file(const std::filesystem::path& p);
Bytes bytes_of(const std::string& s);
// Deterministic filler bytes.
Bytes pattern(size_t n, uint32_t seed);

// Runs a program with an argument vector (no shell); returns its exit status.
int run_program(const std::vector<std::string>& argv);

// Files of an ISO9660 tree: path relative to the root (folders with '/'), content.
using Tree = std::vector<std::pair<std::string, Bytes>>;
// Builds a plain 2,048-byte-sector ISO9660 image of the tree with xorriso.
Bytes build_iso(const TempDir& dir, const Tree& tree, const std::string& volume_id);

// The standard game tree: SYSTEM.CNF booting cdrom:\SLUS_123.45;1, the boot
// file, DATA/FILE.TXT (5,000 bytes), DATA/SUB/DEEP.TXT, and BIG/ with enough
// entries to fill more than one directory sector.
Tree game_tree();
Bytes file_txt_content();

// One raw sector: sync, header (MSF of lba + 150 in BCD, mode), user data;
// Mode 2 Form 1 with its 8-byte subheader; EDC and ECC left zero.
Bytes raw_sector(uint32_t lba, int mode, const unsigned char* user);
// Every 2,048-byte sector of an image wrapped as Mode 2 Form 1 raw sectors.
Bytes wrap_mode2(const Bytes& iso);

} // namespace fixtures
