// Disc identity: mountability, the TOC fingerprint, the ISO9660 volume, the
// boot serial and its region, an optional whole-image CRC-32 and the netplay
// expectations, all in one record with user-facing messages.
#include "cdrom/cdrom.h"
#include "cdrom/disc_region.h"
#include "cdrom/sector_layout.h"
#include "config/config.h"

#include <algorithm>
#include <cstring>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kScanBytes = 16u << 20; // the boot serial is searched in the first 16 MiB
// 16,777,216 / 2,048 = 8,192 sectors.
constexpr uint32_t kScanSectors = kScanBytes / PS1::kUserSectorSize;
constexpr size_t kCrcChunk = 1u << 20;

// Where an image file's primary volume descriptor is probed: the user data of
// sector 16 in a raw Mode 2 image, then in a 2,048-byte image.
constexpr uint64_t kRawDescriptorOffset =
    PS1::kVolumeDescriptorLBA * PS1::kRawSectorSize + PS1::kMode2UserDataOffset;
// 32,768 for 16 sectors of 2,048 bytes; the raw offset above is 16 * 2,352 + 24 = 37,656.
constexpr uint64_t kPlainDescriptorOffset = PS1::kVolumeDescriptorLBA * PS1::kUserSectorSize;

constexpr char kMsgTocMount[] =
    "Could not mount the disc image for TOC inspection (missing track FILE or unreadable cue).";
constexpr char kMsgChdOpen[] = "Could not open or decode the CHD disc image.";
constexpr char kMsgChdNoDescriptor[] = "No ISO9660 CD001 header was found in the CHD data track.";
constexpr char kMsgChdScan[] = "The CHD header is present, but its data track could not be scanned.";
constexpr char kMsgChdCrc[] = "The CHD opened, but a raw sector could not be decoded.";
constexpr char kMsgFileOpen[] = "Could not open the disc image or its CUE-referenced BIN file.";
constexpr char kMsgNoDescriptor[] = "No ISO9660 CD001 header was found at the standard PS1 disc locations.";
constexpr char kMsgScan[] = "The ISO header is present, but the image could not be scanned.";

std::string utf8(const fs::path& p)
{
    // u8string yields char8_t units, which are copied one by one into a plain string.
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string hex_digest(const unsigned char digest[32])
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // Two lowercase digits per byte, high half first: 0x0A becomes 0a.
    for (int i = 0; i < 32; ++i) {
        s.push_back(digits[digest[i] >> 4]);
        s.push_back(digits[digest[i] & 15]);
    }
    return s;
}

std::string toc_text(const PS1::ISOReader& reader, int track_count, uint32_t leadout)
{
    // The fingerprint is the hash of exactly this text, so a change to a separator, the order or
    // the version line changes every fingerprint. An audio track adds a line such as
    // t=2,a=1,start=15000,pregap=14850.
    std::string text = "corvantis-toc-v1\ntracks=" + std::to_string(track_count) + "\nleadout=" +
                       std::to_string(leadout) + "\n";
    for (int t = 1; t <= track_count; ++t)
        text += "t=" + std::to_string(t) + ",a=" + (reader.TrackIsAudio(t) ? "1" : "0") +
                ",start=" + std::to_string(reader.TrackStartLBA(t)) +
                ",pregap=" + std::to_string(reader.TrackPregapLBA(t)) + "\n";
    return text;
}

void read_toc(DiscIdentity& id, const fs::path& mount)
{
    PS1::ISOReader reader;
    if (!reader.Open(utf8(mount))) {
        id.message = kMsgTocMount;
        return;
    }
    id.toc_ok = true;
    // At least one track is listed even if the reader counts none.
    id.track_count = std::max<int>(1, static_cast<int>(reader.TrackCount()));
    id.leadout_lba = reader.GetSectorCount();
    const std::string text = toc_text(reader, id.track_count, id.leadout_lba);
    unsigned char digest[32];
    psx_sha256_compute(text.data(), text.size(), digest);
    id.toc_fingerprint = hex_digest(digest);
}

bool is_primary_descriptor(const unsigned char* d)
{
    return d[0] == PS1::kVolumeDescriptorPrimary &&
           std::memcmp(d + 1, PS1::kStandardIdentifier, PS1::kStandardIdentifierSize) == 0 &&
           d[PS1::kVolumeDescriptorVersionOffset] == 1;
}

std::string descriptor_volume_id(const unsigned char* d)
{
    // The field has a fixed width and is padded at the end; only that padding is cut, inner blanks
    // stay.
    std::string id(reinterpret_cast<const char*>(d + PS1::kVolumeIdOffset), PS1::kVolumeIdSize);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\t'))
        id.pop_back();
    return id;
}

void find_serial(DiscIdentity& id, const std::vector<unsigned char>& scan, const std::string& expected)
{
    id.serial = scan_boot_serial(scan);
    // Without an expected serial, serial_matched keeps its initial value.
    if (id.serial_expected)
        id.serial_matched = serial_matches(scan, expected, id.serial);
}

void set_region(DiscIdentity& id, const std::string& expected)
{
    // A serial found on the disc decides; the expected one stands in when none was found.
    id.region = region_from_serial(id.serial.empty() ? expected : id.serial);
}

void finish_crc(DiscIdentity& id, uint32_t crc, uint32_t expected_crc32, bool check_crc)
{
    // crc32_update works without the closing inversion, so it is applied here, once all data is
    // in.
    id.disc_crc32 = crc ^ 0xFFFFFFFFu;
    id.crc_computed = true;
    if (check_crc)
        id.crc_matched = id.disc_crc32 == expected_crc32;
}

void inspect_chd(DiscIdentity& id, const fs::path& mount, const std::string& expected, uint32_t expected_crc32,
                 bool check_crc, bool compute_crc)
{
    PS1::ISOReader reader;
    if (!reader.Open(utf8(mount))) {
        id.message = kMsgChdOpen;
        return;
    }
    id.opened = true;
    unsigned char pvd[PS1::kUserSectorSize];
    // Without a descriptor the scan and the CRC are skipped, and the region can only come from the
    // expected serial.
    if (!reader.ReadSector(PS1::kVolumeDescriptorLBA, pvd) || !is_primary_descriptor(pvd)) {
        id.message = kMsgChdNoDescriptor;
        id.region = region_from_serial(expected);
        return;
    }
    id.iso9660 = true;
    id.volume_id = descriptor_volume_id(pvd);

    // The scan joins the user bytes of successive sectors, unlike inspect_file, which scans the
    // file's bytes as they lie, sector headers of a raw image included.
    const uint32_t n = std::min(reader.GetSectorCount(), kScanSectors);
    std::vector<unsigned char> scan(size_t(n) * PS1::kUserSectorSize, 0);
    bool scanned = true;
    // The first unreadable sector ends the scan; region and CRC are still handled afterwards.
    for (uint32_t i = 0; i < n && scanned; ++i)
        scanned = reader.ReadSector(i, scan.data() + size_t(i) * PS1::kUserSectorSize);
    if (scanned)
        find_serial(id, scan, expected);
    else
        id.message = kMsgChdScan;
    set_region(id, expected);

    if (!compute_crc)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char raw[PS1::kRawSectorSize];
    // Hashes the decoded 2,352-byte sectors and not the compressed file, so the value does not
    // depend on how the CHD was compressed.
    for (uint32_t i = 0; i < reader.GetSectorCount(); ++i) {
        if (!reader.ReadRawSector(i, raw)) {
            id.crc_computed = false;
            id.message = kMsgChdCrc;
            return;
        }
        crc = crc32_update(crc, raw, sizeof raw);
    }
    finish_crc(id, crc, expected_crc32, check_crc);
}

bool read_at(std::ifstream& in, uint64_t pos, unsigned char* dst, size_t n)
{
    // A short read leaves the eof and fail bits set, and seekg would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in)
        return false;
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
}

bool probe_descriptor(std::ifstream& in, uint64_t size, unsigned char* pvd)
{
    // The size is tested before each read, so a small file goes straight to the next layout. A
    // read that fails or finds no descriptor also falls through to the 2,048-byte layout.
    if (size >= kRawDescriptorOffset + PS1::kUserSectorSize && read_at(in, kRawDescriptorOffset, pvd, PS1::kUserSectorSize) &&
        is_primary_descriptor(pvd))
        return true;
    return size >= kPlainDescriptorOffset + PS1::kUserSectorSize &&
           read_at(in, kPlainDescriptorOffset, pvd, PS1::kUserSectorSize) && is_primary_descriptor(pvd);
}

void inspect_file(DiscIdentity& id, const DiscPathResolution& res, const std::string& expected,
                  uint32_t expected_crc32, bool check_crc, bool compute_crc)
{
    // Opened at the end so that tellg gives the size.
    std::ifstream in(res.data_path, std::ios::binary | std::ios::ate);
    if (!in) {
        id.message = res.note.empty() ? kMsgFileOpen : res.note;
        return;
    }
    id.opened = true;
    const std::streamoff end = in.tellg();
    // tellg returns -1 on failure; size 0 then makes both probes fail.
    const uint64_t size = end > 0 ? static_cast<uint64_t>(end) : 0;

    unsigned char pvd[PS1::kUserSectorSize];
    if (!probe_descriptor(in, size, pvd)) {
        id.message = kMsgNoDescriptor;
        id.region = region_from_serial(expected);
        return;
    }
    id.iso9660 = true;
    id.volume_id = descriptor_volume_id(pvd);

    std::vector<unsigned char> scan(static_cast<size_t>(std::min(size, kScanBytes)));
    if (read_at(in, 0, scan.data(), scan.size()))
        find_serial(id, scan, expected);
    else
        id.message = kMsgScan;
    set_region(id, expected);

    if (!compute_crc)
        return;
    // The scan left the stream somewhere inside the file or with error bits set, and the CRC must
    // cover it from byte 0.
    in.clear();
    in.seekg(0);
    std::vector<unsigned char> chunk(kCrcChunk);
    uint32_t crc = 0xFFFFFFFFu;
    // The last read usually comes up short and sets fail, yet gcount still counts its bytes, so
    // they are hashed before the loop ends. With a size that is an exact multiple of 1 MiB, one
    // more read of 0 bytes leaves crc unchanged.
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        crc = crc32_update(crc, chunk.data(), static_cast<size_t>(in.gcount()));
    }
    finish_crc(id, crc, expected_crc32, check_crc);
}

std::string lower_extension(const fs::path& p)
{
    std::string ext = utf8(p.extension());
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

} // namespace

DiscIdentity identify_disc(const fs::path& disc, const std::string& expected_serial, uint32_t expected_crc32,
                           bool check_crc, bool compute_crc, const NetplayDiscExpect* netplay_expect)
{
    DiscIdentity id;
    id.serial_expected = !expected_serial.empty();
    id.crc_check_requested = check_crc;

    const DiscPathResolution res = resolve_disc_path(disc);
    id.mounted_cue = res.mounted_cue;
    id.fell_back_to_image = res.fell_back_to_image;
    id.replaced_bare_image = res.replaced_bare_image;

    // The TOC comes from the mounted path, such as a cue sheet, while inspect_file reads
    // res.data_path. A failure here does not stop the inspection, whose own message may replace
    // this one.
    read_toc(id, res.mount_path);

    if (lower_extension(res.mount_path) == ".chd")
        inspect_chd(id, res.mount_path, expected_serial, expected_crc32, check_crc, compute_crc);
    else
        inspect_file(id, res, expected_serial, expected_crc32, check_crc, compute_crc);

    // Applied to every image form, CHD included, so a wrong dump is never passed.
    if (netplay_expect)
        apply_netplay_disc_expect(id, *netplay_expect);
    else if (!id.toc_ok)
        id.netplay_ok = false;
    return id;
}

} // namespace CorvantisV4
