/*
 * Finds the BIOS image for a run and activates the compiled-in backend that matches it.
 * resolve_bios_for_runtime picks the route: the shipped image, a chosen or remembered file, or a
 * file dialog. On each route identify compares the file's size and CRC-32 with the backend
 * registry and activate then switches the backend on, so a path returned from there already has
 * its backend active. An empty path means that no usable BIOS was found.
 */
#include "app/app.h"
#include "app/path_utils.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "cdrom/cdrom.h"
#include "config/config.h"
#include "core/core.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace corv_app {

bool s_zozodira_allowed = true;
std::string s_bundled_bios_rel = "bios/zozodira.bin";

namespace {

// The file is hashed in pieces so a huge wrong file never sits in memory.
constexpr size_t kCrcChunkBytes = 64 * 1024;
// snprintf cuts the mismatch text to this size, so a long list of accepted images loses its end
// instead of overflowing.
constexpr size_t kMismatchTextBytes = 512;

void warn(const std::string& caption, const std::string& text, platform::MessageKind kind)
{
    platform::message_box(caption.c_str(), text.c_str(), kind, g_headless != 0);
}

// The CRC-32 and the wrap-around sum of the little-endian words (a short tail word counts its
// bytes present) of the whole file.
bool file_sums(std::ifstream& in, uint64_t size, uint32_t& crc, uint32_t& word_sum)
{
    // identify opens the stream at its end to learn the size, so reading has to start with a
    // rewind.
    in.seekg(0);
    if (!in) return false;
    std::vector<unsigned char> chunk(kCrcChunkBytes);
    // The register is inverted once before the first chunk and once after the last, as CRC-32
    // requires; inverting per chunk would give another value.
    uint32_t reg = 0xFFFFFFFFu;
    word_sum = 0;
    for (uint64_t left = size; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(want));
        // A short read, for example from a file that shrank after it was measured, fails the whole
        // sum. crc is then left unwritten.
        if (static_cast<size_t>(in.gcount()) != want) return false;
        reg = crc32_update(reg, chunk.data(), want);
        // The byte's position modulo 4 picks its shift, so bytes 01 02 03 04 05 add up to
        // 0x04030201 + 0x05 = 0x04030206. Using the index within the chunk works because the chunk
        // size is a multiple of 4; another size would shift the lanes from the second chunk on.
        for (size_t i = 0; i < want; ++i) word_sum += uint32_t(chunk[i]) << (8 * (i & 3));
        left -= want;
    }
    crc = reg ^ 0xFFFFFFFFu;
    return true;
}

bool any_image_of_size(uint64_t size)
{
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b != nullptr && b->image != nullptr && b->image->size == size) return true;
    }
    return false;
}

// The registered backend of the file, with its CRC-32, size and word sum.
const BiosBackend* identify(const fs::path& path, uint32_t* crc_out, uint64_t* size_out, uint32_t* sum_out)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff end = in.tellg();
    if (end < 0) return nullptr;
    const uint64_t size = static_cast<uint64_t>(end);
    // Outputs are filled as soon as they are known, so a caller can report the size of a file that
    // fails a later step.
    if (size_out != nullptr) *size_out = size;
    if (size < 1) return nullptr;
    uint32_t crc = 0, sum = 0;
    if (!file_sums(in, size, crc, sum)) return nullptr;
    if (crc_out != nullptr) *crc_out = crc;
    if (sum_out != nullptr) *sum_out = sum;
    // This test comes after the hashing so that a file of the wrong size still yields its CRC-32
    // for the mismatch message.
    if (!any_image_of_size(size)) return nullptr;
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b == nullptr || b->image == nullptr) continue;
        if (b->image->size == size && b->image->crc32 == crc) return b;
    }
    return nullptr;
}

// Activates the backend; a record made without the image's word sum takes the file's.
bool activate(const BiosBackend* backend, uint32_t file_word_sum)
{
    if (psx_bios_activate(backend) == 0) return false;
    if (psx_bios_image.image_wordsum == 0) psx_bios_image.image_wordsum = file_word_sum;
    return true;
}

// Needs a non-null psx_bios_bundled(): the warning reads its image, and a null would compare equal
// to identify's result for an unknown file. The caller checks this through shipped_allowed.
fs::path shipped_route(const char* argv0)
{
    const BiosBackend* shipped = psx_bios_bundled();
    const fs::path path = resolve_bios_path(s_bundled_bios_rel.empty() ? nullptr : s_bundled_bios_rel.c_str(), argv0);
    uint32_t word_sum = 0;
    // The order matters: identify fills word_sum before activate receives it.
    if (!path.empty() && path_exists(path) && identify(path, nullptr, nullptr, &word_sum) == shipped &&
        activate(shipped, word_sum))
        return path;
    const std::string where = s_bundled_bios_rel.empty() ? "(default path)" : s_bundled_bios_rel;
    warn("Bundled BIOS Missing",
         std::string("This build ships its own BIOS (") + shipped->image->image_id +
             "), but the bundled image is missing or does not match.\n\nExpected next to the executable:\n" +
             where + "\n\nReinstall or rebuild.",
         platform::MessageKind::Warning);
    return fs::path();
}

fs::path dialog_route(const char* argv0)
{
    const std::string accepted = bios_accepted_images();
    const std::string& name = s_picker_game_name;
    warn(name + " — PlayStation BIOS needed",
         name + " requires a PlayStation BIOS.\n\nStep 1 of 2 — PlayStation BIOS\n\nIn the next window, select "
                "your PlayStation BIOS dump. This build requires the exact image it was compiled from: " +
             accepted +
             ". Usually named SCPH1001.BIN and exactly 512 KB. Dump from your own console or otherwise legally "
             "obtain it.\n\n(This is NOT the game disc — that is asked for next.)",
         platform::MessageKind::Information);
    const std::string title = name + " — Step 1 of 2: select PlayStation BIOS (" + accepted + ")";
    // The filter is a list of label and pattern pairs separated by NULs; the literal's own
    // terminator supplies the second NUL that ends the list.
    static const char kFilter[] = "PlayStation BIOS (*.bin)\0*.bin\0All Files (*.*)\0*.*\0";
    // Repeats until a file validates or the picker returns false. Only a validated file is
    // remembered in bios.cfg, so a wrong pick is not offered again on the next start.
    for (;;) {
        fs::path chosen;
        if (!pick_runtime_file(title.c_str(), kFilter, chosen, "--bios")) return fs::path();
        if (validate_bios_for_launch(chosen)) {
            write_cached_path(argv0, "bios.cfg", chosen);
            return chosen;
        }
    }
}

void show_setup_host_message()
{
    warn("Setup host — finish Generate & rebuild",
         "This executable is the first-run setup host (no game/BIOS code linked).\n\nUse Generate & rebuild in "
         "the launcher. After that succeeds, open this same shortcut again — it starts the game from "
         "build-release/ (where bios/, mods/, and settings live).\n\nOr run build-release/<game>.exe directly.",
         platform::MessageKind::Warning);
}

}  // namespace

// Only a lookup: it activates nothing and shows no message.
const BiosBackend* bios_backend_for_file(const fs::path& path, uint32_t* crc_out, uint64_t* size_out)
{
    return identify(path, crc_out, size_out, nullptr);
}

// Success has a side effect, the activation of the matching backend. A file that cannot be read
// also ends in the mismatch message, with the zeros set here for whatever identify did not reach.
bool validate_bios_for_launch(const fs::path& path)
{
    uint32_t crc = 0, word_sum = 0;
    uint64_t size = 0;
    const BiosBackend* backend = identify(path, &crc, &size, &word_sum);
    if (backend != nullptr) return activate(backend, word_sum);
    char text[kMismatchTextBytes];
    std::snprintf(text, sizeof(text),
                  "That BIOS (%llu bytes, CRC32 %08X) is not an image this build was compiled from.\n\nThis build "
                  "accepts: %s\n\nThe compiled-in code would execute against mismatched data and crash.",
                  static_cast<unsigned long long>(size), crc, bios_accepted_images().c_str());
    warn("BIOS Mismatch", text, platform::MessageKind::Warning);
    return false;
}

std::string bios_accepted_images()
{
    std::string text;
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        // Bundled images are left out, since the list tells the user which files to supply. An
        // image of 524288 bytes is listed as 512 KB.
        if (b == nullptr || b->image == nullptr || b->image->bundled != 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(b->image->image_id ? b->image->image_id : "") + " (" +
                std::to_string(b->image->size / 1024) + " KB)";
    }
    return text.empty() ? "(this build ships its own BIOS)" : text;
}

// Tries the path as given, then the folders above the executable, then the same climb below
// corvantis-v4. The result may name a file that does not exist, so callers test it with
// path_exists.
fs::path resolve_bios_path(const char* argument, const char* argv0)
{
    if (argument == nullptr || argument[0] == '\0') return fs::path();
    const fs::path path(argument);
    if (path_exists(path)) return absolute_or_self(path);
    const fs::path rom = CorvantisV4::resolve_bios_rom(path);
    if (rom != path) return absolute_or_self(rom);
    // A rooted path has one possible location, so the folder searches below do not apply to it.
    if (is_rooted(path)) return path;
    const fs::path exe_dir = exe_dir_from_argv(argv0);
    const fs::path found = find_upward(exe_dir, path);
    if (!found.empty()) return found / path;
    // Climbs a second time because find_upward looks for the literal path only, while
    // resolve_bios_rom may map a candidate to a different file.
    for (fs::path dir = absolute_or_self(exe_dir);;) {
        const fs::path candidate = dir / path;
        const fs::path hit = CorvantisV4::resolve_bios_rom(candidate);
        if (hit != candidate && path_exists(hit)) return hit;
        const fs::path parent = dir.parent_path();
        // The parent of a root folder is the root itself, so this comparison is what ends the
        // climb.
        if (parent.empty() || parent == dir) break;
        dir = parent;
    }
    const fs::path nested = fs::path("corvantis-v4") / path;
    const fs::path nested_dir = find_upward(exe_dir, nested);
    if (!nested_dir.empty()) return nested_dir / nested;
    return path;
}

fs::path resolve_bios_for_runtime(const char* bios_argument, const char* argv0, bool bios_chosen)
{
    const BiosBackend* shipped = psx_bios_bundled();
    const bool shipped_allowed = shipped != nullptr && s_zozodira_allowed;
    // With no selectable BIOS in the build, the argument and the remembered file are not looked
    // at.
    if (psx_bios_has_selectable() == 0 && shipped_allowed) return shipped_route(argv0);

    fs::path candidate;
    // The argument counts only when bios_chosen is set, so the default value in LaunchOptions does
    // not displace the remembered file.
    if (bios_chosen && bios_argument != nullptr && bios_argument[0] != '\0') {
        candidate = resolve_bios_path(bios_argument, argv0);
    } else {
        const fs::path remembered = read_cached_path(argv0, "bios.cfg");
        if (!remembered.empty() && path_exists(remembered)) candidate = remembered;
    }
    if (!candidate.empty() && path_exists(candidate)) {
        if (validate_bios_for_launch(candidate)) return candidate;
        // A file that exists but fails validation leads to the shipped image or to an empty path,
        // not to the dialog. A path that does not exist continues below.
        return shipped_allowed ? shipped_route(argv0) : fs::path();
    }
    if (shipped_allowed) return shipped_route(argv0);
    // With no registered backend no file could ever validate, so the dialog would be pointless.
    if (psx_bios_registry_size() == 0) {
        show_setup_host_message();
        return fs::path();
    }
    return dialog_route(argv0);
}

}  // namespace corv_app
