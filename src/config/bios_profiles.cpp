/*
 * Turns a BIOS profile, a TOML file describing one ROM image, into a BiosConfig for code
 * generation. load_bios_config finds the file and its project root, parses the document, then
 * hands its tables to the read_* helpers, which fill one shared config. project_root must be set
 * before they resolve relative paths, and read_program must run before read_recompiler_keys, which
 * may derive the output stem from the ROM text it supplies. The first problem throws, so a caller
 * never receives a half-filled config.
 */
#include "config/game_sections.h"
#include "config/toml_document.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// The only address normalisation the generated BIOS code supports.
constexpr uint32_t NORMALIZE_MASK = 0x1FFFFFFF;

// This is a fmt pattern whose {} takes the file path; a literal brace added to the text would have
// to be doubled.
constexpr const char* RUNTIME_BLOCK_MESSAGE =
    "{}: a BIOS profile has no [runtime] block \u2014 it describes an image, not a preference. "
    "Runtime options belong in game.toml / settings.toml. (The BIOS-dependent HLE gating is expressed by "
    "[recompiler.runtime_exports]: shell_entry_phys enables the boot-skip, deliver_event_ret enables the "
    "kernel-call HLE tier.)";

// Messages of one profile, each led by the file's absolute path.
struct Profile {
    // A reference, not a copy: the string must outlive the Profile, as the local in
    // load_bios_config does.
    const std::string& file;

    // The noreturn mark lets program_table end in this call without returning a value.
    [[noreturn]] void fail(std::string_view what) const { throw std::runtime_error(file + ": " + std::string(what)); }
};

// Keeps an absent key distinct from a written 0, so each caller picks its own default:
// load_address for entry_pc, 0 for the runtime exports. A key that is present but not a string
// still throws.
std::optional<uint32_t> optional_hex(const toml::value& table, const char* key, const char* context)
{
    if (!table.contains(key)) return std::nullopt;
    return parse_hex(toml::find<std::string>(table, key), context);
}

uint32_t hex(const toml::value& table, const char* key, const char* context)
{
    return parse_hex(toml::find<std::string>(table, key), context);
}

// Integers are 64-bit in the file and kept as their low 32 bits.
int32_t low32(const toml::value& table, const char* key)
{
    // For example, 4294967301 (2^32 + 5) becomes 5, and 4294967295 becomes -1.
    return static_cast<int32_t>(toml::find<int64_t>(table, key));
}

// Absent gives the fallback; a value of the wrong type still throws.
template <typename T>
T value_or(const toml::value& table, const char* key, T fallback)
{
    // Callers wanting a string name T explicitly, since a literal fallback such as "" would
    // otherwise deduce const char*.
    return table.contains(key) ? toml::find<T>(table, key) : fallback;
}

// The result points into the parsed document, so it is valid only while root lives. Null means the
// key is absent; a value that is not an array throws instead.
const toml::array* optional_array(const toml::value& table, const char* key)
{
    return table.contains(key) ? &toml::find(table, key).as_array() : nullptr;
}

const toml::value& program_table(const toml::value& root, const Profile& profile)
{
    // [program] wins when the file has both tables.
    if (root.contains("program")) return toml::find(root, "program");
    if (root.contains("game")) return toml::find(root, "game");
    profile.fail("missing [program] (or [game]) block");
}

// rom_text hands back the image name as written, before the search can put another file in its
// place.
void read_program(const toml::value& program, const Profile& profile, BiosConfig& config, std::string& rom_text)
{
    config.name = toml::find<std::string>(program, "name");
    config.id = value_or<std::string>(program, "id", "");
    if (program.contains("rom")) rom_text = toml::find<std::string>(program, "rom");
    else if (program.contains("exe")) rom_text = toml::find<std::string>(program, "exe");
    else profile.fail("[program] missing 'rom' or 'exe' field");
    // A missing image may still be found under its model token.
    std::error_code ec;
    // An absolute rom_text replaces project_root in this join, and a relative one goes under it.
    // Failure is reported through ec rather than thrown, and the plain join then serves.
    fs::path rom = fs::absolute(config.project_root / rom_text, ec);
    if (ec) rom = config.project_root / rom_text;
    // The search returns its argument when nothing matches, so a missing ROM does not fail here
    // and config.rom may name a file that does not exist.
    config.rom = resolve_bios_rom(rom);
    config.load_address = hex(program, "load_address", "program.load_address");
    config.entry_pc = optional_hex(program, "entry_pc", "program.entry_pc").value_or(config.load_address);
    config.text_size = hex(program, "text_size", "program.text_size");
    if (program.contains("image")) {
        const toml::value& image = toml::find(program, "image");
        config.image_sha256 = value_or<std::string>(image, "sha256", "");
        config.redistributable = value_or(image, "redistributable", false);
    }
}

void read_recompiler_keys(const toml::value& recompiler, const Profile& profile, const std::string& rom_text,
                          BiosConfig& config)
{
    if (!recompiler.contains("seeds")) profile.fail("[recompiler] missing 'seeds' field");
    config.seeds = resolve_project_path(config.project_root, toml::find<std::string>(recompiler, "seeds"));
    config.out_dir = resolve_project_path(config.project_root,
                                          value_or<std::string>(recompiler, "out_dir", "generated"));
    config.strict = value_or(recompiler, "strict", true);
    // Derived from the written name rather than config.rom, so the stem does not depend on which
    // file the search found: "bios/SCPH1001.BIN" gives "SCPH1001".
    config.out_stem = recompiler.contains("out_stem") ? toml::find<std::string>(recompiler, "out_stem")
                                                      : derive_out_stem(fs::path(rom_text).filename().string());
}

void read_vectors_and_aliases(const toml::value& recompiler, BiosConfig& config)
{
    if (const toml::array* vectors = optional_array(recompiler, "bios_vectors")) {
        for (const toml::value& entry : *vectors) {
            BiosVector v;
            v.ram_addr = hex(entry, "ram_addr", "bios_vectors.ram_addr");
            v.index_reg = low32(entry, "index_reg");
            v.table_rom_addr = hex(entry, "table_rom_addr", "bios_vectors.table_rom_addr");
            v.table_count = low32(entry, "table_count");
            // An absent key and a written 0 give the same result, so 0 cannot be told apart from
            // "not given" later.
            v.table_ram_addr = optional_hex(entry, "table_ram_addr", "bios_vectors.table_ram_addr").value_or(0);
            config.bios_vectors.push_back(v);
        }
    }
    if (const toml::array* aliases = optional_array(recompiler, "bios_aliases")) {
        for (const toml::value& entry : *aliases)
            config.bios_aliases.push_back({hex(entry, "ram_addr", "bios_aliases.ram_addr"),
                                           hex(entry, "target_key", "bios_aliases.target_key")});
    }
}

BiosCopyRegion read_copy_region(const toml::value& entry, const Profile& profile)
{
    BiosCopyRegion region;
    region.name = toml::find<std::string>(entry, "name");
    region.rom_lo = hex(entry, "rom_lo", "address_model.copy.rom_lo");
    region.rom_hi = hex(entry, "rom_hi", "address_model.copy.rom_hi");
    region.ram_lo = hex(entry, "ram_lo", "address_model.copy.ram_lo");
    region.runtime_base = hex(entry, "runtime_base", "address_model.copy.runtime_base");
    const std::string key = toml::find<std::string>(entry, "dispatch_key");
    if (key != "ram" && key != "rom")
        profile.fail(fmt::format("address_model.copy '{}': dispatch_key must be \"ram\" or \"rom\", got '{}'",
                                 region.name, key));
    // The check above has already rejected other words, so false here means exactly "rom".
    region.dispatch_ram = key == "ram";
    region.kernel_bless = value_or(entry, "kernel_bless", false);
    return region;
}

void read_address_model(const toml::value& recompiler, const Profile& profile, BiosConfig& config)
{
    if (!recompiler.contains("address_model")) return;
    const toml::value& model = toml::find(recompiler, "address_model");
    const auto mask = optional_hex(model, "normalize_mask", "address_model.normalize_mask");
    // The mask is checked but not stored; leaving it out is accepted and means the same fixed
    // value.
    if (mask && *mask != NORMALIZE_MASK) profile.fail("address_model.normalize_mask must be 0x1FFFFFFF");
    if (const toml::array* copies = optional_array(model, "copy"))
        for (const toml::value& entry : *copies) config.copy_regions.push_back(read_copy_region(entry, profile));
}

void read_slots_and_exports(const toml::value& recompiler, BiosConfig& config)
{
    if (const toml::array* slots = optional_array(recompiler, "install_slots"))
        for (const toml::value& entry : *slots)
            config.install_slots.push_back(hex(entry, "ram_addr", "install_slots.ram_addr"));
    // The exports are optional and read last, so returning here skips nothing else and both
    // addresses keep their default of 0.
    if (!recompiler.contains("runtime_exports")) return;
    const toml::value& exports = toml::find(recompiler, "runtime_exports");
    config.shell_entry_phys = optional_hex(exports, "shell_entry_phys", "runtime_exports.shell_entry_phys").value_or(0);
    config.deliver_event_ret =
        optional_hex(exports, "deliver_event_ret", "runtime_exports.deliver_event_ret").value_or(0);
}

}  // namespace

BiosConfig load_bios_config(const fs::path& path)
{
    BiosConfig config;
    std::error_code ec;
    config.config_path = fs::absolute(path, ec);
    if (ec) config.config_path = path;
    const std::string file = config.config_path.string();
    // An error during the check also yields false, so a location that cannot be queried is
    // reported as not found.
    if (!fs::exists(config.config_path, ec)) throw std::runtime_error(fmt::format("config file not found: {}", file));
    const Profile profile{file};
    config.project_root = find_project_root(config.config_path);
    const toml::value root = parse_toml_file(config.config_path);
    // Tested before the other blocks are read, so a misplaced [runtime] gets its explanation even
    // when required fields are missing too.
    if (root.contains("runtime")) throw std::runtime_error(fmt::format(RUNTIME_BLOCK_MESSAGE, file));
    std::string rom_text;
    read_program(program_table(root, profile), profile, config, rom_text);
    if (!root.contains("recompiler")) profile.fail("missing [recompiler] block");
    const toml::value& recompiler = toml::find(root, "recompiler");
    read_recompiler_keys(recompiler, profile, rom_text, config);
    read_vectors_and_aliases(recompiler, config);
    read_address_model(recompiler, profile, config);
    read_slots_and_exports(recompiler, config);
    return config;
}

}  // namespace CorvantisV4
