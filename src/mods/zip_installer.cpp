// Installs a mod package from a ZIP archive: the whole central directory is
// checked before anything is written, the entries are unpacked into a
// private staging folder, and one rename publishes it. Only classic ZIP
// (no ZIP64), stored or deflated, unencrypted entries are read.
#include "cdrom/cdrom.h"
#include "mods/mods.h"

#include <cstdio>
#include <system_error>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// One central directory record of a package archive.
struct ZipEntry {
    std::string name;  // '\' replaced by '/'; a directory keeps its trailing '/'
    uint16_t method = 0;
    uint32_t crc32 = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint32_t local_header_offset = 0;
    bool is_directory = false;
};

constexpr uint32_t END_RECORD_SIGNATURE = 0x06054B50;
constexpr size_t END_RECORD_SIZE = 22;
constexpr size_t MAX_COMMENT_SIZE = 65535;
constexpr size_t END_RECORD_ENTRY_COUNT = 10;
constexpr size_t END_RECORD_DIRECTORY_SIZE = 12;
constexpr size_t END_RECORD_DIRECTORY_OFFSET = 16;

constexpr uint32_t CENTRAL_SIGNATURE = 0x02014B50;
constexpr size_t CENTRAL_RECORD_SIZE = 46;
constexpr size_t CENTRAL_FLAGS = 8;
constexpr size_t CENTRAL_METHOD = 10;
constexpr size_t CENTRAL_CRC32 = 16;
constexpr size_t CENTRAL_COMPRESSED_SIZE = 20;
constexpr size_t CENTRAL_UNCOMPRESSED_SIZE = 24;
constexpr size_t CENTRAL_NAME_LENGTH = 28;
constexpr size_t CENTRAL_EXTRA_LENGTH = 30;
constexpr size_t CENTRAL_COMMENT_LENGTH = 32;
constexpr size_t CENTRAL_LOCAL_OFFSET = 42;
constexpr uint16_t FLAG_ENCRYPTED = 0x0001;

constexpr uint32_t LOCAL_SIGNATURE = 0x04034B50;
constexpr size_t LOCAL_HEADER_SIZE = 30;
constexpr size_t LOCAL_NAME_LENGTH = 26;
constexpr size_t LOCAL_EXTRA_LENGTH = 28;

constexpr uint16_t METHOD_STORED = 0;
constexpr uint16_t METHOD_DEFLATED = 8;

constexpr size_t MAX_ENTRIES = 4096;
constexpr uint64_t MAX_EXPANDED_SIZE = 268435456;  // 256 MiB
constexpr const char* MANIFEST_NAME = "manifest.toml";

uint16_t read_u16(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t read_u32(const Bytes& bytes, size_t at) {
    return static_cast<uint32_t>(read_u16(bytes, at)) | static_cast<uint32_t>(read_u16(bytes, at + 2)) << 16;
}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// The end record nearest the end of the file, within the reach of the
// longest comment.
bool find_end_record(const Bytes& archive, size_t& at, std::string* error) {
    if (archive.size() < END_RECORD_SIZE) return fail(error, "not a ZIP archive");
    const size_t last = archive.size() - END_RECORD_SIZE;
    const size_t lowest = archive.size() > END_RECORD_SIZE + MAX_COMMENT_SIZE
                              ? archive.size() - (END_RECORD_SIZE + MAX_COMMENT_SIZE)
                              : 0;
    for (size_t position = last + 1; position-- > lowest;) {
        if (read_u32(archive, position) == END_RECORD_SIGNATURE) {
            at = position;
            return true;
        }
    }
    return fail(error, "ZIP end record is missing");
}

// A name from the archive safe to join to the staging folder. A NUL byte
// would cut the name short where the system takes the path.
bool safe_name(const std::string& name) {
    return name.find('\0') == std::string::npos && safe_archive_name(name);
}

// One central directory record at `at`; `next` becomes the following one.
bool read_entry(const Bytes& archive, size_t at, ZipEntry& entry, size_t& next, std::string* error) {
    if (archive.size() - at < CENTRAL_RECORD_SIZE || read_u32(archive, at) != CENTRAL_SIGNATURE)
        return fail(error, "ZIP entry record is invalid");
    if (read_u16(archive, at + CENTRAL_FLAGS) & FLAG_ENCRYPTED)
        return fail(error, "encrypted ZIP entries are not supported");
    entry.method = read_u16(archive, at + CENTRAL_METHOD);
    if (entry.method != METHOD_STORED && entry.method != METHOD_DEFLATED)
        return fail(error, "ZIP compression method is not supported");
    const size_t name_length = read_u16(archive, at + CENTRAL_NAME_LENGTH);
    const size_t record_end = at + CENTRAL_RECORD_SIZE + name_length + read_u16(archive, at + CENTRAL_EXTRA_LENGTH) +
                              read_u16(archive, at + CENTRAL_COMMENT_LENGTH);
    if (record_end > archive.size()) return fail(error, "ZIP entry name is truncated");
    const auto name_start = archive.begin() + static_cast<std::ptrdiff_t>(at + CENTRAL_RECORD_SIZE);
    entry.name.assign(name_start, name_start + static_cast<std::ptrdiff_t>(name_length));
    for (char& c : entry.name)
        if (c == '\\') c = '/';
    entry.is_directory = !entry.name.empty() && entry.name.back() == '/';
    const std::string checked = entry.is_directory ? entry.name.substr(0, entry.name.size() - 1) : entry.name;
    if (!safe_name(checked)) return fail(error, "unsafe ZIP path: " + entry.name);
    entry.crc32 = read_u32(archive, at + CENTRAL_CRC32);
    entry.compressed_size = read_u32(archive, at + CENTRAL_COMPRESSED_SIZE);
    entry.uncompressed_size = read_u32(archive, at + CENTRAL_UNCOMPRESSED_SIZE);
    entry.local_header_offset = read_u32(archive, at + CENTRAL_LOCAL_OFFSET);
    next = record_end;
    return true;
}

// Reads and checks every central directory record; writes nothing.
bool read_central_directory(const Bytes& archive, std::vector<ZipEntry>& entries, std::string* error) {
    size_t end_record = 0;
    if (!find_end_record(archive, end_record, error)) return false;
    const size_t count = read_u16(archive, end_record + END_RECORD_ENTRY_COUNT);
    const uint64_t directory_size = read_u32(archive, end_record + END_RECORD_DIRECTORY_SIZE);
    const uint64_t directory_offset = read_u32(archive, end_record + END_RECORD_DIRECTORY_OFFSET);
    if (count > MAX_ENTRIES || directory_offset + directory_size > archive.size())
        return fail(error, "ZIP central directory is invalid");
    entries.clear();
    entries.reserve(count);
    uint64_t expanded = 0;
    size_t at = static_cast<size_t>(directory_offset);
    for (size_t i = 0; i < count; ++i) {
        ZipEntry entry;
        if (!read_entry(archive, at, entry, at, error)) return false;
        expanded += entry.uncompressed_size;
        if (expanded > MAX_EXPANDED_SIZE) return fail(error, "expanded archive exceeds the size limit");
        entries.push_back(std::move(entry));
    }
    return true;
}

bool has_root_manifest(const std::vector<ZipEntry>& entries) {
    for (const ZipEntry& entry : entries)
        if (!entry.is_directory && entry.name == MANIFEST_NAME) return true;
    return false;
}

// Whether anything, even a dangling link, is at `path`; false with `ec` set
// when that cannot be told.
bool path_exists(const fs::path& path, std::error_code& ec) {
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::not_found) {
        ec.clear();
        return false;
    }
    return !ec;
}

// Writes a whole file; a failure at close (a delayed write error) counts
// as a failed write.
bool write_whole_file(const fs::path& path, const unsigned char* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// The entry's bytes: stored data in place in the archive, deflated data
// unpacked into `buffer`.
bool entry_data(const Bytes& archive, const ZipEntry& entry, Bytes& buffer, const unsigned char*& data,
                std::string* error) {
    const size_t at = entry.local_header_offset;
    if (at > archive.size() || archive.size() - at < LOCAL_HEADER_SIZE || read_u32(archive, at) != LOCAL_SIGNATURE)
        return fail(error, "ZIP local entry is invalid");
    const uint64_t start = uint64_t{at} + LOCAL_HEADER_SIZE + read_u16(archive, at + LOCAL_NAME_LENGTH) +
                           read_u16(archive, at + LOCAL_EXTRA_LENGTH);
    if (start + entry.compressed_size > archive.size()) return fail(error, "ZIP entry payload is invalid");
    const unsigned char* compressed = archive.data() + start;
    if (entry.method == METHOD_DEFLATED) {
        if (!inflate_deflate(compressed, entry.compressed_size, entry.uncompressed_size, buffer))
            return fail(error, "cannot inflate ZIP entry: " + entry.name);
        data = buffer.data();
    } else {
        if (entry.compressed_size != entry.uncompressed_size)
            return fail(error, "stored ZIP entry has inconsistent size");
        data = compressed;
    }
    if (crc32_compute(data, entry.uncompressed_size) != entry.crc32)
        return fail(error, "ZIP entry checksum failed: " + entry.name);
    return true;
}

bool extract_entry(const Bytes& archive, const ZipEntry& entry, const fs::path& staging, std::string* error) {
    // The name passed the safety rule, so its normal form stays inside staging.
    const fs::path target = (staging / entry.name).lexically_normal();
    std::error_code ec;
    if (entry.is_directory) {
        fs::create_directories(target, ec);
        return ec ? fail(error, "cannot create archive directory: " + ec.message()) : true;
    }
    Bytes buffer;
    const unsigned char* data = nullptr;
    if (!entry_data(archive, entry, buffer, data, error)) return false;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail(error, "cannot create archive parent directory: " + ec.message());
    if (!write_whole_file(target, data, entry.uncompressed_size))
        return fail(error, "cannot extract archive entry: " + entry.name);
    return true;
}

// A version text becomes a folder name; it must be one plain component.
bool safe_folder_name(const std::string& text) {
    return safe_name(text) && text.find_first_of("/\\") == std::string::npos;
}

void remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// <root>/.staging/install-<CRC-32 of the archive>, created fresh; a
// leftover one from an interrupted install is kept and named.
bool make_staging_directory(const fs::path& root, const Bytes& archive, fs::path& staging, std::string* error) {
    const fs::path staging_root = root / ".staging";
    std::error_code ec;
    fs::create_directories(staging_root, ec);
    if (ec) return fail(error, "cannot create install staging root: " + ec.message());
    staging = staging_root / ("install-" + std::to_string(crc32_compute(archive.data(), archive.size())));
    if (path_exists(staging, ec)) return fail(error, "install staging path already exists; remove " + staging.string());
    // A path that cannot be looked at cannot be created either; it is not ours to remove.
    if (ec) return fail(error, "cannot create staging directory: " + ec.message());
    fs::create_directories(staging, ec);
    if (ec) {
        remove_tree(staging);
        return fail(error, "cannot create staging directory: " + ec.message());
    }
    return true;
}

// Unpacks, validates and publishes; any failure removes the staging folder.
bool unpack_and_publish(const Bytes& archive, const std::vector<ZipEntry>& entries, const fs::path& staging,
                        const fs::path& root, ModPackage& package, std::string* error) {
    for (const ZipEntry& entry : entries)
        if (!extract_entry(archive, entry, staging, error)) return false;
    if (!ModPackageManager::read_manifest(staging / MANIFEST_NAME, package, error)) return false;
    if (!safe_folder_name(package.version)) return fail(error, "unsafe package version: " + package.version);
    const fs::path destination = root / "packages" / package.id / package.version;
    std::error_code ec;
    if (path_exists(destination, ec)) return fail(error, "package version is already installed");
    if (!ec) fs::create_directories(destination.parent_path(), ec);
    if (ec) return fail(error, "cannot create package directory: " + ec.message());
    fs::rename(staging, destination, ec);
    if (ec) return fail(error, "cannot publish installed package: " + ec.message());
    package.directory = destination;
    return true;
}

}  // namespace

bool ModPackageManager::install_archive(const fs::path& archive_path, std::string* installed_id,
                                        std::string* installed_version, std::string* error) {
    Bytes archive;
    if (!read_file(archive_path, archive, error)) return false;
    std::vector<ZipEntry> entries;
    if (!read_central_directory(archive, entries, error)) return false;
    if (!has_root_manifest(entries)) return fail(error, "archive root does not contain manifest.toml");

    fs::path staging;
    if (!make_staging_directory(root, archive, staging, error)) return false;

    ModPackage package;
    if (!unpack_and_publish(archive, entries, staging, root, package, error)) {
        remove_tree(staging);
        return false;
    }
    const std::string id = package.id;
    const std::string version = package.version;
    packages[id][version] = std::move(package);
    if (installed_id) *installed_id = id;
    if (installed_version) *installed_version = version;
    return true;
}

}  // namespace CorvantisV4
