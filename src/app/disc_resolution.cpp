/*
 * Settles which disc image a launch uses and checks that it can be opened. Candidates are tried in
 * order: the command-line argument, the configured path, the remembered path and finally a file
 * picker. Each one is normalised first, which swaps a .cue for a .bin beside it, and then
 * validated against the serial expected for its file name. Validation refuses only an image that
 * cannot be opened; an unexpected disc raises a warning and still passes. An empty path means that
 * no disc was obtained.
 */
#include "app/app.h"
#include "app/path_utils.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "cdrom/cdrom.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace corv_app {

std::string s_picker_game_name = "Corvantis";
// Keys must be uppercase file stems, because lookups uppercase the stem first and would never find
// a lower-case key.
std::map<std::string, std::string> g_disc_serials;

namespace {

void warn(const std::string& caption, const std::string& text, platform::MessageKind kind)
{
    platform::message_box(caption.c_str(), text.c_str(), kind, g_headless != 0);
}

// An existing, valid disc at path (after normalisation), else empty.
fs::path accept_existing(const fs::path& path, const std::string& game_id)
{
    const fs::path normal = normalize_disc_path_for_launch(path);
    // The existence test comes first, so a stale path falls through without the not-found warning
    // that validation would show.
    if (path_exists(normal) && validate_disc_for_launch(normal, game_id)) return normal;
    return fs::path();
}

fs::path pick_disc(const std::string& game_id, const char* argv0)
{
    const std::string& name = s_picker_game_name;
    const std::string id_part = game_id.empty() ? std::string() : " (" + game_id + ")";
    warn(name + " — game disc image needed",
         "Step 2 of 2 — game disc image\n\nIn the next window, select your " + name + id_part +
             " disc image ripped from your own disc.\n\nAccepted formats: .cue (preferred, with its .bin "
             "next to it), .bin, .img, .iso, .car (Steam), or .chd.\n\n(This is NOT the BIOS — the BIOS "
             "was already chosen.)",
         platform::MessageKind::Information);
    const std::string title = name + " — Step 2 of 2: select " + name +
                              " disc image (.cue / .bin / .img / .iso / .car / .chd)";
    // Embedded NULs separate each label from its pattern, and the literal's own terminator
    // completes the closing double NUL.
    static const char kFilter[] =
        "PS1 Disc Images (*.cue;*.bin;*.img;*.iso;*.car;*.chd)\0*.cue;*.bin;*.img;*.iso;*.car;*.chd\0"
        "All Files (*.*)\0*.*\0";
    // A file that fails validation has already produced a warning, so the picker simply opens
    // again; only a cancelled or failed pick leaves with an empty path.
    for (;;) {
        fs::path chosen;
        if (!pick_runtime_file(title.c_str(), kFilter, chosen, "--disc")) return fs::path();
        const fs::path normal = normalize_disc_path_for_launch(chosen);
        if (validate_disc_for_launch(normal, game_id)) {
            // Stores the normalised path, which resolve_disc_for_runtime reads back on a later
            // launch.
            write_cached_path(argv0, "disc.cfg", normal);
            return normal;
        }
    }
}

}  // namespace

std::string uppercase_ascii(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

fs::path normalize_disc_path_for_launch(const fs::path& path)
{
    const fs::path abs = absolute_or_self(path);
    // The extension is compared in upper case, so .cue and .Cue both match. Both spellings of the
    // .bin suffix are tried for case-sensitive file systems, and a .cue without a sibling is
    // returned as it is.
    if (uppercase_ascii(abs.extension().string()) != ".CUE") return abs;
    for (const char* ext : {".bin", ".BIN"}) {
        fs::path sibling = abs;
        sibling.replace_extension(ext);
        if (path_exists(sibling)) return absolute_or_self(sibling);
    }
    return abs;
}

std::string disc_mount_path(const std::string& disc)
{
    const CorvantisV4::DiscPathResolution resolution = CorvantisV4::resolve_disc_path(disc);
    // Nothing to redirect: the caller keeps its own string, and no note is printed.
    if (resolution.mount_path.empty() || resolution.mount_path == resolution.requested_path) return disc;
    if (!resolution.note.empty()) std::fprintf(stderr, "corvantis: %s\n", resolution.note.c_str());
    return resolution.mount_path.string();
}

std::string expected_serial_for_disc(const fs::path& path, const std::string& game_id)
{
    if (g_disc_serials.empty()) return game_id;
    const auto it = g_disc_serials.find(uppercase_ascii(path.stem().string()));
    // Once the table has entries, game_id is no longer consulted. A disc missing from the table
    // yields an empty serial, which turns the serial check off for it.
    return it == g_disc_serials.end() ? std::string() : it->second;
}

bool validate_disc_for_launch(const fs::path& path, const std::string& game_id, bool* serial_matched)
{
    const std::string expected = expected_serial_for_disc(path, game_id);
    const CorvantisV4::DiscIdentity id = CorvantisV4::identify_disc(path, expected, 0, false, false, nullptr);
    const bool ok = expected.empty() || id.serial_matched;
    // Stricter than ok: with no expected serial ok is true, but this reports false because nothing
    // was compared. It is written before the early return, so callers get a value on failure too.
    if (serial_matched != nullptr) *serial_matched = id.opened && !expected.empty() && id.serial_matched;
    std::string message = id.message;
    if (!id.opened) {
        warn("Disc Image Not Found", message + "\n\nSelected path:\n" + path.string(),
             platform::MessageKind::Warning);
        return false;
    }
    if (id.iso9660 && !ok && message.empty()) {
        message = "The disc header is readable, but it does not contain the expected game ID " +
                  uppercase_ascii(expected) + " in the early disc metadata.";
    }
    if (!id.iso9660 || !ok) {
        warn("Disc Image Warning",
             message + "\n\nThis may be the wrong game or a corrupt image. The runtime will try to run it anyway.",
             platform::MessageKind::Warning);
    }
    return true;
}

fs::path resolve_disc_for_runtime(const std::string& configured_disc, const char* disc_argument,
                                  const std::string& game_id, const char* argv0)
{
    if (disc_argument != nullptr && disc_argument[0] != '\0') {
        const fs::path normal = normalize_disc_path_for_launch(disc_argument);
        // An explicit argument is final: if it fails, the configured and remembered discs are not
        // tried and no picker opens.
        return validate_disc_for_launch(normal, game_id) ? normal : fs::path();
    }
    if (!configured_disc.empty()) {
        fs::path path(configured_disc);
        if (!is_rooted(path)) {
            // A relative path is looked up through the runtime's search; if that finds nothing,
            // the path stays as configured and accept_existing decides.
            const fs::path found = resolve_existing_runtime_path(path.string().c_str(), argv0);
            if (!found.empty()) path = found;
        }
        const fs::path accepted = accept_existing(path, game_id);
        if (!accepted.empty()) return accepted;
    }
    const fs::path remembered = read_cached_path(argv0, "disc.cfg");
    if (!remembered.empty()) {
        const fs::path accepted = accept_existing(remembered, game_id);
        if (!accepted.empty()) return accepted;
    }
    return pick_disc(game_id, argv0);
}

}  // namespace corv_app
