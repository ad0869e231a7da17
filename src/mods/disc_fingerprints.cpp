/*
 * Computes SHA-256 digests, as hex text, of a whole disc image or of one byte range in it. Both
 * entry points branch on the extension: a .chd is decoded sector by sector through PS1::ISOReader,
 * while other images are read as files. For a range in a cue sheet, raw_image_path first finds the
 * data file, and the target then decides whether offsets count raw bytes or user data. The helpers
 * feed the Sha256Context that the entry point initialises and digest_text finalises, so each
 * digest needs a fresh context.
 */
#include "cdrom/cdrom.h"
#include "mods/mods.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

namespace CorvantisV4 {

namespace {

constexpr uint64_t RAW_SECTOR_BYTES = 2352;
constexpr uint64_t USER_SECTOR_BYTES = 2048;
// Sync, header and subheader before a Mode 2 Form 1 sector's user data.
constexpr uint64_t RAW_USER_DATA_OFFSET = 24;
constexpr size_t FILE_BLOCK_BYTES = 1 << 20;
constexpr size_t SHA256_BYTES = 32;
constexpr size_t FILE_KEYWORD_LENGTH = 4;

// Always returns false, so a caller can report and leave in one statement; a null error drops the
// message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Only the path's side is lowercased, so "GAME.CHD" matches ".chd", and the extension passed in
// must be lowercase with its dot.
bool has_extension(const std::filesystem::path& path, const char* extension) {
    std::string text = path.extension().string();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == extension;
}

std::string digest_text(Sha256Context& ctx) {
    unsigned char digest[SHA256_BYTES];
    psx_sha256_final(&ctx, digest);
    return hex_bytes(std::vector<unsigned char>(digest, digest + SHA256_BYTES));
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The name a FILE line gives, or empty.
std::string cue_file_name(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    // i stops at line.size() at the latest, so the subtraction cannot wrap, and blank lines leave
    // here too.
    if (line.size() - i < FILE_KEYWORD_LENGTH) return {};
    std::string keyword = line.substr(i, FILE_KEYWORD_LENGTH);
    std::transform(keyword.begin(), keyword.end(), keyword.begin(), [](unsigned char c) { return std::toupper(c); });
    if (keyword != "FILE") return {};
    i += FILE_KEYWORD_LENGTH;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) return {};
    // Quotes let a name hold blanks: in FILE "a b.bin" BINARY the quotes sit at 5 and 13, so 7
    // characters from 6 are taken. A missing closing quote gives an empty name, which the caller
    // treats as no FILE line.
    if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        return close == std::string::npos ? std::string() : line.substr(i + 1, close - i - 1);
    }
    // A bare name ends at the first blank. The '\r' test keeps the line ending of a CRLF sheet out
    // of the name, since getline may leave it in place.
    size_t stop = i;
    while (stop < line.size() && !is_blank(line[stop]) && line[stop] != '\r') ++stop;
    return line.substr(i, stop - i);
}

bool hash_chd_range(const std::filesystem::path& image, ModPatchTarget target, uint64_t offset, uint64_t length,
                    Sha256Context& ctx, std::string* error) {
    auto reader = std::make_unique<PS1::ISOReader>();
    if (!reader->Open(image.string())) return fail(error, "cannot open stock CHD range: " + image.string());
    const bool raw = target == ModPatchTarget::disc_raw;
    const uint64_t q = raw ? RAW_SECTOR_BYTES : USER_SECTOR_BYTES;
    // Sized for a raw sector in both modes; a user-data read only uses its first 2048 bytes.
    std::vector<unsigned char> sector(RAW_SECTOR_BYTES);
    while (length > 0) {
        const uint64_t lba = offset / q;
        if (lba >= reader->GetSectorCount()) return fail(error, "overlay expected range exceeds stock CHD");
        const bool ok = raw ? reader->ReadRawSector(static_cast<unsigned>(lba), sector.data())
                            : reader->ReadSector(static_cast<unsigned>(lba), sector.data());
        if (!ok) return fail(error, "cannot decode stock CHD overlay range");
        const uint64_t within = offset % q;
        // Takes what is left of this sector at most. A raw range at 5000 of 3000 bytes starts in
        // sector 2 at byte 296 and takes 2056 bytes, then 944 from the start of sector 3.
        const uint64_t k = std::min(length, q - within);
        psx_sha256_update(&ctx, sector.data() + within, static_cast<size_t>(k));
        offset += k;
        length -= k;
    }
    return true;
}

// Hashes the range in pieces of at most 2048 bytes. With user_over_raw, offset counts user data
// only and is mapped to its place in a file of raw sectors; otherwise it is the file position
// itself.
bool hash_file_range(std::ifstream& file, uint64_t size, bool user_over_raw, uint64_t offset, uint64_t length,
                     Sha256Context& ctx, std::string* error) {
    std::vector<char> chunk(USER_SECTOR_BYTES);
    while (length > 0) {
        uint64_t position = offset;
        uint64_t k = std::min(length, USER_SECTOR_BYTES);
        if (user_over_raw) {
            // User offset 5000 is byte 904 of sector 2, so the position is 904 + 2 * 2352 + 24 =
            // 5632. The piece is then cut to the 1144 user bytes left in that sector, because the
            // next file bytes are not user data.
            position = offset % USER_SECTOR_BYTES + offset / USER_SECTOR_BYTES * RAW_SECTOR_BYTES + RAW_USER_DATA_OFFSET;
            k = std::min(k, USER_SECTOR_BYTES - offset % USER_SECTOR_BYTES);
        }
        // Testing size against position first keeps the subtraction from wrapping, and avoids a
        // sum of position and k that could overflow.
        if (size < position || size - position < k) return fail(error, "overlay expected range exceeds stock image");
        file.clear();
        file.seekg(static_cast<std::streamoff>(position));
        file.read(chunk.data(), static_cast<std::streamsize>(k));
        if (!file || static_cast<uint64_t>(file.gcount()) != k)
            return fail(error, "cannot read stock image overlay range");
        psx_sha256_update(&ctx, chunk.data(), static_cast<size_t>(k));
        offset += k;
        length -= k;
    }
    return true;
}

}  // namespace

// Returns an image that is not a cue sheet unchanged. For a sheet, the first FILE line with a
// usable name wins, taken relative to the sheet's directory; later FILE lines are not looked at.
// An empty path reports failure.
std::filesystem::path raw_image_path(const std::filesystem::path& image, std::string* error) {
    if (!has_extension(image, ".cue")) return image;
    std::ifstream cue(image);
    if (!cue) {
        fail(error, "cannot open disc CUE: " + image.string());
        return {};
    }
    std::string line;
    while (std::getline(cue, line)) {
        const std::string name = cue_file_name(line);
        if (!name.empty()) return (image.parent_path() / name).lexically_normal();
    }
    fail(error, "disc CUE has no source file: " + image.string());
    return {};
}

bool sha256_disc_range(const std::filesystem::path& image, ModPatchTarget target, uint64_t offset, uint64_t length,
                       std::string& out, std::string* error) {
    Sha256Context ctx;
    psx_sha256_init(&ctx);
    if (has_extension(image, ".chd")) {
        if (!hash_chd_range(image, target, offset, length, ctx, error)) return false;
        out = digest_text(ctx);
        return true;
    }
    const std::filesystem::path data = raw_image_path(image, error);
    if (data.empty()) return false;
    std::ifstream file(data, std::ios::binary);
    if (!file) return fail(error, "cannot open stock image range: " + data.string());
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (!file || end < 0) return fail(error, "cannot size stock image: " + data.string());
    const uint64_t size = static_cast<uint64_t>(end);
    // A file whose size is a whole number of 2352-byte sectors is taken to hold raw sectors, so
    // user offsets need mapping. For disc_raw, or any other size, offsets address the file
    // directly.
    const bool user_over_raw =
        size != 0 && size % RAW_SECTOR_BYTES == 0 && target == ModPatchTarget::disc_user;
    if (!hash_file_range(file, size, user_over_raw, offset, length, ctx, error)) return false;
    out = digest_text(ctx);
    return true;
}

// An empty path succeeds with an empty digest. Since out is cleared first, it is also empty after
// a failure, unlike in sha256_disc_range, which leaves it alone.
bool sha256_file(const std::filesystem::path& path, std::string& out, std::string* error) {
    out.clear();
    if (path.empty()) return true;
    const DiscPathResolution resolved = resolve_disc_path(path);
    Sha256Context ctx;
    psx_sha256_init(&ctx);
    if (has_extension(resolved.mount_path, ".chd")) {
        auto reader = std::make_unique<PS1::ISOReader>();
        if (!reader->Open(resolved.mount_path.string()))
            return fail(error, "cannot decode image fingerprint: " + resolved.mount_path.string());
        std::vector<unsigned char> sector(RAW_SECTOR_BYTES);
        // The digest covers the decoded raw sectors in order, not the bytes of the CHD file
        // itself.
        for (uint32_t lba = 0; lba < reader->GetSectorCount(); ++lba) {
            if (!reader->ReadRawSector(lba, sector.data()))
                return fail(error, "cannot finish decoding image fingerprint: " + resolved.mount_path.string());
            psx_sha256_update(&ctx, sector.data(), sector.size());
        }
        out = digest_text(ctx);
        return true;
    }
    const std::filesystem::path& data = resolved.data_path.empty() ? path : resolved.data_path;
    std::ifstream file(data, std::ios::binary);
    if (!file) return fail(error, "cannot fingerprint image: " + data.string());
    std::vector<char> block(FILE_BLOCK_BYTES);
    // The last read usually comes up short and sets the fail state, yet its bytes still count,
    // hence the gcount test. The break then stops before another read.
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0) {
        psx_sha256_update(&ctx, block.data(), static_cast<size_t>(file.gcount()));
        if (!file) break;
    }
    // Leaving the loop without end-of-file means a read error, and a digest of the part read so
    // far must not be returned.
    if (!file.eof()) return fail(error, "cannot finish fingerprinting image: " + data.string());
    out = digest_text(ctx);
    return true;
}

}  // namespace CorvantisV4
