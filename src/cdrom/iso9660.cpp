// ISO9660 lookup on a mounted image: the root directory and one level below,
// ASCII case-insensitive names without their ";" version suffix.
#include "cdrom/cdrom.h"
#include "cdrom/sector_layout.h"

#include <algorithm>

namespace PS1 {

namespace {

// Directory record layout (byte offsets from the record's start).
constexpr size_t kRecordLength = 0;
// The extent and the data length are stored twice, little-endian and then big-endian. These
// offsets point at the little-endian copy, the one Read733 decodes.
constexpr size_t kRecordExtent = 2;
constexpr size_t kRecordDataLength = 10;
constexpr size_t kRecordFlags = 25;
constexpr size_t kRecordIdLength = 32;
constexpr size_t kRecordId = 33;
constexpr unsigned char kFlagDirectory = 0x02;
constexpr unsigned kMinRecordLength = 33; // a record of 32 bytes or less holds no identifier

constexpr unsigned char kIdSelf = 0;
constexpr unsigned char kIdParent = 1;

// Folds only a to z and ignores the locale, so other bytes in an identifier must match exactly.
std::string upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// "." and ".." for the special identifiers 0 and 1; otherwise up to the first ';'.
std::string identifier_name(const unsigned char* id, unsigned id_len)
{
    if (id_len == 1 && id[0] == kIdSelf)
        return std::string(1, '.');
    if (id_len == 1 && id[0] == kIdParent)
        return std::string(2, '.');
    const unsigned char* end = std::find(id, id + id_len, ';');
    return std::string(reinterpret_cast<const char*>(id), static_cast<size_t>(end - id));
}

// Relies on identifier_name having turned the identifiers 0 and 1 into dots. Listing them would
// show the directory itself and its parent as entries.
bool is_special(const ISOFileEntry& e)
{
    return e.name == "." || e.name == "..";
}

} // namespace

// The caller must have the record's full length in memory. On false, out may already be partly
// filled and should be discarded.
bool ISOReader::ParseDirectoryRecord(const unsigned char* record, ISOFileEntry& out) const
{
    const unsigned len = record[kRecordLength];
    // This test also keeps the subtraction below from wrapping. A record of 48 bytes leaves room
    // for an identifier of at most 15.
    if (len < kMinRecordLength)
        return false;
    out.extent_lba = Read733(record + kRecordExtent);
    out.data_length = Read733(record + kRecordDataLength);
    out.directory = (record[kRecordFlags] & kFlagDirectory) != 0;

    const unsigned id_len = record[kRecordIdLength];
    // The identifier must lie inside its own record.
    if (id_len == 0 || id_len > len - kRecordId)
        return false;
    out.name = identifier_name(record + kRecordId, id_len);
    return true;
}

// The result is empty on a closed image, a bad extent or a failed sector read, so callers cannot
// tell these from an empty directory.
std::vector<ISOFileEntry> ISOReader::ListFilesByLBA(unsigned lba, unsigned size)
{
    std::vector<ISOFileEntry> entries;
    if (!is_open || lba == 0 || size == 0)
        return entries;
    // The extent must lie inside the image before anything is allocated for it.
    const uint64_t sectors = (uint64_t(size) + kUserSectorSize - 1) / kUserSectorSize;
    const uint64_t disc = GetSectorCount();
    // The first test guarantees that the subtraction in the second cannot wrap.
    if (lba >= disc || sectors > disc - lba)
        return entries;

    std::vector<unsigned char> buf(sectors * kUserSectorSize, 0);
    for (uint64_t i = 0; i < sectors; ++i)
        if (!ReadSector(static_cast<unsigned>(lba + i), buf.data() + i * kUserSectorSize))
            return entries;

    size_t d = 0;
    while (d < size) {
        unsigned len = buf[d];
        if (len == 0) {
            // Records never cross a sector boundary: zeros pad each sector's tail.
            if (d % kUserSectorSize == 0)
                break;
            // Moves on to the next sector's start: with 2,048-byte sectors, d = 2000 becomes 2048.
            // A zero length there too means that no more records follow.
            d = (d / kUserSectorSize + 1) * kUserSectorSize;
            if (d >= size || buf[d] == 0)
                break;
            len = buf[d];
        }
        const size_t start = d;
        // The step comes before parsing, so a record that is rejected is still passed over. One
        // that would run beyond the buffer ends the listing.
        d += len;
        if (d > buf.size())
            break;
        ISOFileEntry e;
        if (len >= kMinRecordLength && ParseDirectoryRecord(buf.data() + start, e) && !is_special(e))
            entries.push_back(std::move(e));
    }
    return entries;
}

// An empty path lists the root. Otherwise path is one directory name in the root, without
// separators; an unknown name gives an empty list.
std::vector<ISOFileEntry> ISOReader::ListFiles(const std::string& path)
{
    if (!is_open)
        return {};
    if (path.empty())
        return ListFilesByLBA(root_dir_lba, root_dir_size);
    const std::string wanted = upper(path);
    for (const ISOFileEntry& e : ListFilesByLBA(root_dir_lba, root_dir_size))
        if (e.directory && upper(e.name) == wanted)
            return ListFilesByLBA(e.extent_lba, e.data_length ? e.data_length : kUserSectorSize);
    return {};
}

// Splits at the first slash, or at the first backslash if there is no slash: "DATA/FILE.BIN" looks
// for "FILE.BIN" in "DATA". Whatever follows that separator is compared as a single name.
// Directories can match as well, and the first match wins.
bool ISOReader::FindFile(const std::string& path, ISOFileEntry& out)
{
    if (!is_open)
        return false;
    size_t sep = path.find('/');
    if (sep == std::string::npos)
        sep = path.find('\\');
    const std::vector<ISOFileEntry> candidates = ListFiles(sep == std::string::npos ? "" : path.substr(0, sep));
    const std::string wanted = upper(sep == std::string::npos ? path : path.substr(sep + 1));
    for (const ISOFileEntry& e : candidates) {
        if (upper(e.name) == wanted) {
            out = e;
            return true;
        }
    }
    return false;
}

// Returns the bytes copied, which is less than asked for when a sector cannot be read, and 0 when
// the file is not found. With a 5,000-byte file and max = 3000, it copies 2,048 bytes and then
// 952.
unsigned long long ISOReader::ReadFile(const std::string& path, unsigned char* buffer, unsigned long long max)
{
    ISOFileEntry e;
    if (!buffer || !FindFile(path, e))
        return 0;
    const unsigned long long n = std::min<unsigned long long>(max, e.data_length);
    unsigned long long copied = 0;
    // Sectors are read whole, so they go through this buffer; reading straight into the caller's
    // could write past max on the last one.
    unsigned char sector[kUserSectorSize];
    // The 64-bit counter can pass UINT32_MAX without wrapping to sector 0, and the check below
    // then stops the loop.
    for (uint64_t lba = e.extent_lba; copied < n && is_open; ++lba) {
        if (lba > UINT32_MAX || !ReadSector(static_cast<unsigned>(lba), sector))
            break;
        const unsigned long long chunk = std::min<unsigned long long>(n - copied, kUserSectorSize);
        std::copy(sector, sector + chunk, buffer + copied);
        copied += chunk;
    }
    return copied;
}

// 0 stands for a missing file as well as for an empty one.
unsigned long long ISOReader::GetFileSize(const std::string& path)
{
    ISOFileEntry e;
    return FindFile(path, e) ? e.data_length : 0;
}

} // namespace PS1
