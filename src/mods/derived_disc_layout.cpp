/*
 * Gives a derived disc the track layout of the stock disc it replaces. read_stock_layout collects
 * files and tracks from a cue sheet or a CHD and marks the file the derived image stands in for;
 * publish_derived_sheet then writes them as a cue sheet beside the image. An empty file list means
 * there is no layout to keep, and publishing then removes an existing sheet. For a CHD,
 * extract_chd_sectors writes the raw sectors to a plain file.
 */
#include "mods/derived_disc_layout.h"

#include "mods/mods.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t RAW_SECTOR_BYTES = 2352;
constexpr int FRAMES_PER_SECOND = 75;
constexpr int SECONDS_PER_MINUTE = 60;
const char* const SHEET_SUFFIX = ".cue";

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// equivalent sees through links but fails when a path does not exist; the normalised absolute
// paths are compared then.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

// A CHD counts as a single file that the derived image replaces, so each track gets file index 0.
// A pregap is flagged only where it starts before the track itself.
bool read_chd_layout(const fs::path& chd, DerivedDiscLayout& layout, std::string* error) {
    auto reader = std::make_unique<PS1::ISOReader>();
    if (!reader->Open(chd.string())) return fail(error, "cannot read stock CHD: " + chd.string());
    layout.chd = chd;
    layout.files = {{chd, true}};
    for (const PS1::CDTrack& t : reader->tracks)
        layout.tracks.push_back(CueTrack{t.number, t.audio, 0, static_cast<int>(t.start_lba),
                                         static_cast<int>(t.pregap_lba), t.pregap_lba < t.start_lba});
    return true;
}

// INDEX time of a frame count. Truncating division keeps any count, even a
// negative one, exact: the sheet reader sums signed fields.
std::string msf(int frames) {
    // 11862 frames give "02:38:12": 11862 / 4500 is 2, 11862 / 75 is 158, which leaves 38 seconds,
    // and 12 frames remain.
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", frames / (FRAMES_PER_SECOND * SECONDS_PER_MINUTE),
                  frames / FRAMES_PER_SECOND % SECONDS_PER_MINUTE, frames % FRAMES_PER_SECOND);
    return text;
}

std::string track_line(const CueTrack& track, bool raw) {
    char text[48];
    // The reader takes a track's kind from AUDIO and the sector size from the
    // file; this game's data tracks are Mode 2.
    std::snprintf(text, sizeof text, "  TRACK %02d %s\n", track.number,
                  track.audio ? "AUDIO" : raw ? "MODE2/2352" : "MODE1/2048");
    return text;
}

// A quoted FILE name ends at the next quote and a line at a line break.
bool quotable(const std::string& name) {
    return !name.empty() && name.find_first_of("\"\r\n") == std::string::npos;
}

// The stock file by its absolute path or, where that cannot be written in a
// sheet, by its path from the sheet's folder; each checked by resolving it as
// the sheet reader does.
bool sheet_name(const fs::path& file, const fs::path& folder, std::string& name) {
    std::error_code ec;
    // A path that cannot be formed comes out empty, and quotable refuses it. `name` is overwritten
    // by each try, so it counts only when the result is true.
    const fs::path candidates[] = {fs::absolute(file, ec).lexically_normal(), fs::relative(file, folder, ec)};
    for (const fs::path& candidate : candidates) {
        name = candidate.string();
        if (quotable(name) && same_file(resolve_cue_relative_file(folder, name), file)) return true;
    }
    return false;
}

// The size alone decides. A file whose size cannot be read counts as not raw.
bool file_is_raw(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return !ec && size % RAW_SECTOR_BYTES == 0;
}

}  // namespace

bool read_stock_layout(const fs::path& stock, DerivedDiscLayout& layout, std::string* error) {
    // Clears a reused layout, so the early returns below hand back an empty one.
    layout = DerivedDiscLayout{};
    if (stock.empty()) return true;
    if (path_has_extension_ci(stock, ".chd")) return read_chd_layout(stock, layout, error);
    const DiscPathResolution resolved = resolve_disc_path(stock);
    if (!resolved.mounted_cue) return true;
    // The decoder's source for a stock that is not a CHD comes from this same call, so the file
    // marked as derived is the one the patch is applied to.
    const fs::path source = raw_image_path(stock, error);
    if (source.empty()) return false;
    const CueSheet sheet = parse_cue_sheet(resolved.mount_path);
    bool found = false;
    for (const CueFileRef& f : sheet.files) {
        const bool derived = same_file(f.resolved, source);
        found = found || derived;
        layout.files.push_back({f.resolved, derived});
    }
    if (!found)
        return fail(error, "cannot keep the tracks of " + resolved.mount_path.string() + " on the derived disc: " +
                               source.string() + " is not one of its files");
    layout.tracks = sheet.tracks;
    return true;
}

// A failure can leave a partial file behind. prepare_source covers this by handing the path to its
// TemporaryFile before the call.
bool extract_chd_sectors(const fs::path& chd, const fs::path& out, std::string* error) {
    auto reader = std::make_unique<PS1::ISOReader>();
    if (!reader->Open(chd.string())) return fail(error, "cannot read stock CHD: " + chd.string());
    // "x": a new file only, never one that is already there.
    std::FILE* f = std::fopen(out.c_str(), "wbx");
    if (!f) return fail(error, "cannot create derived-disc source " + out.string() + ": " + std::strerror(errno));
    std::vector<unsigned char> sector(RAW_SECTOR_BYTES);
    for (uint32_t lba = 0; lba < reader->GetSectorCount(); ++lba) {
        if (!reader->ReadRawSector(lba, sector.data())) {
            std::fclose(f);
            return fail(error, "cannot decode sector " + std::to_string(lba) + " of stock CHD: " + chd.string());
        }
        if (std::fwrite(sector.data(), 1, sector.size(), f) != sector.size()) {
            // fclose may change errno, so the write's error is kept first.
            const int err = errno;
            std::fclose(f);
            return fail(error, "cannot write derived-disc source " + out.string() + ": " + std::strerror(err));
        }
    }
    // Buffered data is flushed here, so a full disk may show up only now.
    if (std::fclose(f) != 0)
        return fail(error, "cannot write derived-disc source " + out.string() + ": " + std::strerror(errno));
    return true;
}

fs::path derived_sheet_path(const fs::path& image) {
    fs::path sheet = image;
    sheet.replace_extension(SHEET_SUFFIX);
    return sheet;
}

bool derived_sheet_text(const DerivedDiscLayout& layout, const fs::path& image, std::string& text,
                        std::string* error) {
    text.clear();
    const fs::path folder = image.parent_path();
    for (size_t i = 0; i < layout.files.size(); ++i) {
        const DerivedDiscLayout::File& file = layout.files[i];
        // The sheet lies in the image's folder, so the bare file name is enough for the derived
        // file.
        std::string name = image.filename().string();
        if (!file.derived && !sheet_name(file.path, folder, name))
            return fail(error, "cannot name " + file.path.string() + " in the derived disc's cue sheet " +
                                   derived_sheet_path(image).string());
        // The derived file is measured on the new image, which must therefore be in place before
        // its sheet is written.
        const bool raw = file_is_raw(file.derived ? image : file.path);
        text += "FILE \"" + name + "\" BINARY\n";
        for (const CueTrack& track : layout.tracks) {
            // Tracks are grouped under their own file, as an INDEX time counts from the start of
            // that file.
            if (track.file_index != i) continue;
            text += track_line(track, raw);
            if (track.has_index00) text += "    INDEX 00 " + msf(track.index00) + "\n";
            text += "    INDEX 01 " + msf(track.index01) + "\n";
        }
    }
    return true;
}

bool publish_derived_sheet(const DerivedDiscLayout& layout, const fs::path& image, std::string* error) {
    const fs::path sheet = derived_sheet_path(image);
    std::error_code ec;
    if (layout.files.empty()) {
        // An old sheet would describe a stock disc that is no longer mounted. Removing one that
        // does not exist is no error.
        fs::remove(sheet, ec);
        if (ec) return fail(error, "cannot remove derived-disc sheet " + sheet.string() + ": " + ec.message());
        return true;
    }
    std::string text;
    if (!derived_sheet_text(layout, image, text, error)) return false;
    std::string why;
    if (!platform::atomic_replace_bytes(sheet.string(), text.data(), text.size(), &why))
        return fail(error, "cannot write derived-disc sheet: " + why);
    return true;
}

}  // namespace CorvantisV4
