// Disc path resolution: what to mount for the file the user chose (a bare
// image is replaced by the cue sheet that owns it, an unusable cue sheet by an
// image), and the note that explains the substitution.
#include "cdrom/cdrom.h"

#include <system_error>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// Plain image extensions in order of preference.
constexpr const char* kImageExtensions[] = {".bin", ".img", ".iso", ".car"};

// The error_code overload reports failure instead of throwing, and a failed query comes back as
// type none, so it counts as absent. A directory counts as existing.
bool exists_ec(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    return st.type() != fs::file_type::none && st.type() != fs::file_type::not_found;
}

bool is_image_extension(const fs::path& p)
{
    for (const char* ext : kImageExtensions)
        if (path_has_extension_ci(p, ext))
            return true;
    return false;
}

// When the path cannot be made absolute it is returned as given, so the caller still has something
// to try.
fs::path absolute_or_self(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return ec ? p : abs;
}

std::string utf8_name(const fs::path& p)
{
    // u8string gives UTF-8 whatever the platform's native path encoding is. Its char8_t elements
    // have to be copied over to fit a std::string.
    const std::u8string s = p.filename().u8string();
    return std::string(s.begin(), s.end());
}

// The file system is asked first, so two spellings that lead to one file, through a link for
// instance, compare equal. equivalent needs existing files, hence the check before it. Otherwise
// the normalised text decides: "a/./x.bin" equals "a/x.bin".
bool same_file_path(const fs::path& a, const fs::path& b)
{
    if (exists_ec(a) && exists_ec(b)) {
        std::error_code ec;
        if (fs::equivalent(a, b, ec) && !ec)
            return true;
    }
    return a.lexically_normal() == b.lexically_normal();
}

// An unusable sheet owns nothing, which keeps a bare image from being replaced by a cue sheet that
// cannot be mounted. The sheet is parsed anew on each call, so callers run their cheaper tests
// first.
bool sheet_owns(const fs::path& cue, const fs::path& image)
{
    const CueSheet sheet = parse_cue_sheet(cue);
    if (!sheet.usable())
        return false;
    for (const CueFileRef& f : sheet.files)
        if (same_file_path(f.resolved, image))
            return true;
    return false;
}

// Tries the sheet with the image's own name, then the other cue sheets in its folder, and returns
// an empty path when none lists the image. Directory order is unspecified, so with several owners
// under other names the one returned may vary.
fs::path find_owning_cue(const fs::path& image)
{
    fs::path candidate = image;
    candidate.replace_extension(".cue");
    if (exists_ec(candidate) && sheet_owns(candidate, image))
        return candidate;

    std::error_code ec;
    const fs::path parent = image.parent_path();
    if (!fs::is_directory(parent, ec))
        return {};
    // A failed open or increment sets ec, which ends the loop as if the folder had no more
    // entries.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        // The same-name sheet was already tested above, so it is passed over here rather than
        // parsed again.
        if (path_has_extension_ci(entry, ".cue") && !same_file_path(entry, candidate) && sheet_owns(entry, image))
            return entry;
    }
    return {};
}

// For "game.cue" this tries "game.bin", "game.img" and so on in preference order. The folder scan
// after it catches extensions in another letter case, such as "game.BIN" on a case-sensitive file
// system; the stem must still match exactly.
fs::path find_sibling_image(const fs::path& cue)
{
    std::error_code ec;
    for (const char* ext : kImageExtensions) {
        fs::path candidate = cue;
        candidate.replace_extension(ext);
        const fs::file_status st = fs::status(candidate, ec);
        // A folder that happens to bear the image's name must not be taken for it.
        if (fs::exists(st) && !fs::is_directory(st))
            return candidate;
    }
    const fs::path parent = cue.parent_path();
    if (!fs::is_directory(parent, ec))
        return {};
    const fs::path stem = cue.stem();
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (entry.stem() == stem && is_image_extension(entry))
            return entry;
    }
    return {};
}

// An index at or past the end of the file list means there is no data file to name, and the
// fallback path is used.
fs::path data_file_of(const CueSheet& sheet, const fs::path& fallback)
{
    const size_t i = sheet.data_file_index();
    return i < sheet.files.size() ? sheet.files[i].resolved : fallback;
}

// Goes from the most to the least trustworthy hint: the sheet's data file, then the first BINARY
// file it lists that exists, then an image found by name beside the sheet. The result is empty
// when all three fail.
fs::path choose_fallback_image(const CueSheet& sheet, const fs::path& cue)
{
    const size_t i = sheet.data_file_index();
    if (i < sheet.files.size() && sheet.files[i].is_binary && sheet.files[i].exists)
        return sheet.files[i].resolved;
    for (const CueFileRef& f : sheet.files)
        if (f.is_binary && f.exists)
            return f.resolved;
    return find_sibling_image(cue);
}

// The tests run from the most basic failure onwards, since a sheet that could not be read says
// nothing about its files. The opening text leaves the quote after the cue's name open, so each
// branch begins by closing it.
std::string unusable_cue_note(const CueSheet& sheet, const fs::path& cue)
{
    std::string note = "The cue sheet \"" + utf8_name(cue);
    if (!sheet.ok)
        return note + "\" could not be read.";
    if (sheet.has_non_binary_file())
        return note + "\" references a non-BINARY track payload (WAVE/MP3), which has no fixed sector "
                      "geometry and cannot be mounted.";
    if (sheet.files.empty())
        return note + "\" names no FILE.";
    note += "\" references files that are not next to it: ";
    bool first = true;
    for (const CueFileRef& f : sheet.files) {
        if (f.exists)
            continue;
        // With a.bin and b.bin missing, the list reads "a.bin", "b.bin".
        note += (first ? "\"" : ", \"") + f.name + "\"";
        first = false;
    }
    return note + ".";
}

// Expects the paths preset by resolve_disc_path. A usable sheet therefore leaves mount_path alone,
// and with no fallback it still points at the cue sheet, with the note giving the reason.
void resolve_cue(DiscPathResolution& r)
{
    const CueSheet sheet = parse_cue_sheet(r.requested_path);
    if (sheet.usable()) {
        r.mounted_cue = true;
        r.data_path = data_file_of(sheet, r.requested_path);
        return;
    }
    const fs::path fallback = choose_fallback_image(sheet, r.requested_path);
    if (fallback.empty()) {
        r.note = unusable_cue_note(sheet, r.requested_path);
        return;
    }
    r.mount_path = absolute_or_self(fallback);
    r.data_path = r.mount_path;
    r.fell_back_to_image = true;
    r.note = "The cue sheet \"" + utf8_name(r.requested_path) +
             "\" does not resolve to a usable BINARY payload; falling back to \"" + utf8_name(r.mount_path) +
             "\". CD audio tracks described by the cue will not be available.";
}

// Without an owning sheet the result stays as preset and the image itself is mounted.
void resolve_bare_image(DiscPathResolution& r)
{
    const fs::path cue = find_owning_cue(r.requested_path);
    if (cue.empty())
        return;
    const CueSheet sheet = parse_cue_sheet(cue);
    r.mount_path = absolute_or_self(cue);
    r.data_path = data_file_of(sheet, r.requested_path);
    r.mounted_cue = true;
    r.replaced_bare_image = true;
    // The note appears only when the sheet adds tracks; a single-track sheet is swapped in
    // silently.
    if (sheet.tracks.size() > 1)
        r.note = "Mounting \"" + utf8_name(r.mount_path) + "\" instead of \"" + utf8_name(r.requested_path) +
                 "\" so the disc's " + std::to_string(sheet.tracks.size()) +
                 " tracks (including CD audio) are available.";
}

} // namespace

// The presets below already form a complete answer for an empty path, a CHD image or an unknown
// extension. The two helpers change just what differs from them.
DiscPathResolution resolve_disc_path(const fs::path& chosen)
{
    DiscPathResolution r;
    r.requested_path = absolute_or_self(chosen);
    r.mount_path = r.requested_path;
    r.data_path = r.requested_path;
    if (r.requested_path.empty() || path_has_extension_ci(r.requested_path, ".chd"))
        return r;
    if (path_has_extension_ci(r.requested_path, ".cue"))
        resolve_cue(r);
    else if (is_image_extension(r.requested_path))
        resolve_bare_image(r);
    return r;
}

} // namespace CorvantisV4
