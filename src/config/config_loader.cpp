/*
 * Builds a GameConfig from a TOML project file. load_game_config settles the absolute path and the
 * project root first, since relative paths in the file are resolved against that root, then parses
 * the document once and passes it through a chain of section readers that fill the same
 * GameConfig. The [game] reader runs before the recompiler settings because it returns the
 * executable text they take as input. Absent optional keys mostly leave the field as it was, while
 * a missing required key or a rejected value throws std::runtime_error and no config is returned.
 */
#include "config/game_sections.h"
#include "config/text_utils.h"
#include "config/toml_document.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t DEFAULT_STACK_BASE = 0x801FFFF0;
constexpr uint32_t EXE_PAGE_SIZE = 0x1000;

// Being noreturn lets value-returning functions such as game_section end in a call to this without
// a return statement.
[[noreturn]] void fail(std::string text)
{
    throw std::runtime_error(std::move(text));
}

std::optional<std::string> optional_string(const toml::value& table, const char* key)
{
    if (!table.contains(key)) return std::nullopt;
    return toml::find<std::string>(table, key);
}

// The value must be a quoted string in the TOML: a bare integer such as 0x80010000 makes
// toml::find throw a type error instead of being converted. The dotted name goes to parse_hex
// along with the text.
std::optional<uint32_t> optional_hex(const toml::value& table, const char* key, const char* name)
{
    if (!table.contains(key)) return std::nullopt;
    return parse_hex(toml::find<std::string>(table, key), name);
}

std::vector<std::string> lower_each(std::vector<std::string> texts)
{
    for (std::string& t : texts) t = lower_ascii(std::move(t));
    return texts;
}

// [game] wins when both tables exist. The result refers into doc, so doc must outlive it.
const toml::value& game_section(const toml::value& doc, const std::string& context)
{
    if (doc.contains("game")) return toml::find(doc, "game");
    if (doc.contains("program")) return toml::find(doc, "program");
    fail(fmt::format("{}: missing [game] (or [program]) block", context));
}

// Layout values exactly as the config gives them; an empty optional means the key was absent and
// resolve_layout has to find a substitute.
struct LayoutKeys {
    std::optional<uint32_t> load_address;
    std::optional<uint32_t> entry_pc;
    std::optional<uint32_t> text_size;
    std::optional<uint32_t> stack_base;

    // Tests presence, not value, so a key written as zero still counts as given.
    bool complete() const { return load_address && entry_pc && text_size && stack_base; }
};

LayoutKeys read_layout_keys(const toml::value& game)
{
    LayoutKeys keys;
    keys.load_address = optional_hex(game, "load_address", "game.load_address");
    keys.entry_pc = optional_hex(game, "entry_pc", "game.entry_pc");
    keys.text_size = optional_hex(game, "text_size", "game.text_size");
    keys.stack_base = optional_hex(game, "stack_base", "game.stack_base");
    return keys;
}

// Keys of [game] win; the executable's header fills the rest when it parses.
void resolve_layout(const LayoutKeys& keys, GameConfig& config)
{
    std::optional<Corvantis::PS1ExeHeader> header;
    // The executable is opened only when at least one key is missing, so a config with all four
    // loads without touching it. The parser's message is dropped: a failed parse just leaves
    // header empty, and the branches below decide whether that is fatal.
    if (!keys.complete()) {
        std::string ignored;
        if (auto exe = Corvantis::PS1ExeParser::parse_file(config.exe, ignored)) header = exe->header;
    }
    if (keys.load_address)
        config.load_address = *keys.load_address;
    else if (header)
        config.load_address = header->text_addr;
    else
        fail("game.toml: missing 'load_address' in [game] and could not auto-detect from EXE header");

    // Needs load_address settled above, because that is the last resort when neither the key nor a
    // header supplies an entry point. This value therefore never fails to resolve.
    config.entry_pc = keys.entry_pc ? *keys.entry_pc : header ? header->initial_pc : config.load_address;

    // A size from the config is taken unchanged, while a header size is rounded up to whole pages:
    // 0x1234 becomes 0x2000, and 0x2000 stays 0x2000.
    if (keys.text_size)
        config.text_size = *keys.text_size;
    else if (header)
        config.text_size = (header->text_size + EXE_PAGE_SIZE - 1) / EXE_PAGE_SIZE * EXE_PAGE_SIZE;
    else
        fail("game.toml: missing 'text_size' in [game] and could not auto-detect from EXE header");

    // A zero stack base in the header means none was given and selects the default, but a zero
    // written in the config is kept.
    if (keys.stack_base)
        config.stack_base = *keys.stack_base;
    else if (header && header->stack_base != 0)
        config.stack_base = header->stack_base;
    else
        config.stack_base = DEFAULT_STACK_BASE;
}

void read_discs(const toml::value& game, const fs::path& root, GameConfig& config)
{
    // The list form takes precedence: when 'discs' is present, even as an empty list, 'disc' is
    // not looked at.
    if (game.contains("discs")) {
        for (const std::string& disc : toml::find<std::vector<std::string>>(game, "discs"))
            config.discs.push_back(resolve_project_path(root, disc));
    } else if (auto disc = optional_string(game, "disc")) {
        config.discs.push_back(resolve_project_path(root, *disc));
    }
}

void read_disc_checks(const toml::value& game, GameConfig& config)
{
    if (game.contains("disc_serials")) config.disc_serials = toml::find<std::vector<std::string>>(game, "disc_serials");
    // The separate flag records that a checksum was configured, so a CRC of 0 remains
    // distinguishable from no CRC at all.
    if (auto crc = optional_hex(game, "disc_crc", "game.disc_crc")) {
        config.disc_crc = *crc;
        config.has_disc_crc = true;
    }
    if (auto sha1 = optional_string(game, "disc_sha1")) config.disc_sha1 = lower_ascii(*sha1);
}

// Returns the exe (or rom) text as written, which later names the output stem.
std::string read_game(const toml::value& doc, const fs::path& root, const std::string& context, GameConfig& config)
{
    const toml::value& game = game_section(doc, context);
    config.name = toml::find<std::string>(game, "name");
    if (auto id = optional_string(game, "id")) config.id = *id;
    if (auto region = optional_string(game, "region")) config.region = *region;
    if (game.contains("players")) config.players = static_cast<int32_t>(toml::find<int64_t>(game, "players"));
    // 'exe' is preferred and 'rom' is consulted only when 'exe' is absent.
    std::optional<std::string> exe_text = optional_string(game, "exe");
    if (!exe_text) exe_text = optional_string(game, "rom");
    if (!exe_text) fail(fmt::format("{}: [game] missing 'exe' or 'rom' field", context));
    // Must be set before resolve_layout, which may open this path to read the header.
    config.exe = resolve_project_path(root, *exe_text);
    resolve_layout(read_layout_keys(game), config);
    read_discs(game, root, config);
    read_disc_checks(game, config);
    return *exe_text;
}

constexpr const char* VIEWPORT_VERTICAL_SPLIT = "vertical_split";
// Compared with lower-cased input, so entries here must be lower case; "Adaptive" in the file
// matches "adaptive".
constexpr const char* VIEWPORT_ASPECTS[] = {"16:9", "21:9", "adaptive"};

void read_viewport(const toml::value& netplay, GameConfig& config)
{
    if (auto viewport = optional_string(netplay, "local_viewport")) {
        config.local_viewport = lower_ascii(*viewport);
        // An empty string is accepted and behaves like an absent key.
        if (!config.local_viewport.empty() && config.local_viewport != VIEWPORT_VERTICAL_SPLIT)
            fail(fmt::format("[netplay] local_viewport must be \"vertical_split\", got '{}'", config.local_viewport));
    }
    if (auto aspect = optional_string(netplay, "local_viewport_aspect")) {
        config.local_viewport_aspect = lower_ascii(*aspect);
        // An empty aspect skips both checks below, so it is allowed without a viewport.
        if (config.local_viewport_aspect.empty()) return;
        if (std::find(std::begin(VIEWPORT_ASPECTS), std::end(VIEWPORT_ASPECTS), config.local_viewport_aspect) ==
            std::end(VIEWPORT_ASPECTS))
            fail(fmt::format("[netplay] local_viewport_aspect must be \"16:9\", \"21:9\", or \"adaptive\", got '{}'",
                             config.local_viewport_aspect));
        // Relies on local_viewport having been read above. An aspect of "21:9" on its own is
        // rejected here.
        if (config.local_viewport.empty()) fail("[netplay] local_viewport_aspect requires local_viewport");
    }
}

void read_netplay(const toml::value& doc, GameConfig& config)
{
    if (!doc.contains("netplay")) return;
    const toml::value& netplay = toml::find(doc, "netplay");
    NetplayDiscExpect& expect = config.netplay_expect;
    if (netplay.contains("require_cue")) expect.require_cue = toml::find<bool>(netplay, "require_cue");
    if (netplay.contains("required_tracks")) expect.required_tracks = toml::find<int32_t>(netplay, "required_tracks");
    if (netplay.contains("required_leadout_lba")) {
        // check_leadout is raised only together with the value, so a configured 0 differs from no
        // requirement.
        expect.required_leadout_lba = static_cast<uint32_t>(toml::find<int64_t>(netplay, "required_leadout_lba"));
        expect.check_leadout = true;
    }
    if (auto fp = optional_string(netplay, "required_disc_fp")) expect.required_disc_fp = lower_ascii(*fp);
    if (netplay.contains("required_disc_fps"))
        config.required_disc_fps = lower_each(toml::find<std::vector<std::string>>(netplay, "required_disc_fps"));
    read_viewport(netplay, config);
}

// Unlike [netplay], this table is mandatory. Only the presence of 'seeds' is checked here, not its
// content, and the returned reference lives as long as doc.
const toml::value& recompiler_section(const toml::value& doc, const std::string& context)
{
    if (!doc.contains("recompiler")) fail(fmt::format("{}: missing [recompiler] block", context));
    const toml::value& recompiler = toml::find(doc, "recompiler");
    if (!recompiler.contains("seeds")) fail(fmt::format("{}: [recompiler] missing 'seeds' field", context));
    return recompiler;
}

}  // namespace

fs::path resolve_project_path(const fs::path& project_root, const std::string& value)
{
    // Joining with an absolute value discards the root, so with root /proj, "disc/a.cue" gives
    // /proj/disc/a.cue but "/iso/a.cue" stays as it is. The target need not exist.
    return fs::absolute(project_root / fs::path(value));
}

GameConfig load_game_config(const fs::path& file)
{
    std::error_code ec;
    fs::path path = fs::absolute(file, ec);
    // If no absolute form can be made, the path is used as given, and the status check below
    // decides whether it is usable.
    if (ec) path = file;
    const std::string context = path.string();
    // The error_code overload reports a failed lookup through the file type instead of throwing,
    // so those failures end in the message below with the path in it.
    const fs::file_type type = fs::status(path, ec).type();
    if (type == fs::file_type::not_found || type == fs::file_type::none || type == fs::file_type::unknown)
        fail(fmt::format("game config not found: {}", context));

    GameConfig config;
    config.config_path = path;
    config.project_root = find_project_root(path);
    // Refers into config, so it stays valid for all the readers below, which must leave
    // project_root alone.
    const fs::path& root = config.project_root;
    const toml::value doc = parse_toml_file(path);

    // Kept as written in the file, whereas config.exe holds the resolved path.
    const std::string exe_text = read_game(doc, root, context, config);
    read_netplay(doc, config);
    const toml::value& recompiler = recompiler_section(doc, context);
    read_recompiler_settings(doc, recompiler, root, context, exe_text, config);
    read_execution_tuning(doc, recompiler, root, context, config);
    read_widescreen_settings(doc, root, context, config);
    read_widescreen_cull(doc, root, context, config);
    read_widescreen_layers(doc, root, context, config);
    // Last, so that its messages appear only when every section above passed.
    config.runtime = parse_runtime_block(doc, root);
    return config;
}

}  // namespace CorvantisV4
