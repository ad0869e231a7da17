/*
 * Builds the controller mapping from input.ini in the program's directory: one common table plus
 * tables for single devices, where each row lists the sources that trigger it. Loading starts from
 * the built-in sources, then writes a default file if none exists or reads the existing one line
 * by line. Section headers choose the table that the following keys change, so the order of
 * sections matters. Source names become button or axis numbers in parse_source_list, and the
 * keyboard bindings are initialised last.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/platform.h"

// Row order must match kDefaultSources, which is paired with this table by index. The ls_ rows
// have 0 in the first field and carry in the last one the same values that up, down, left and
// right have in the first.
PsxButtonMap controller_map[PSX_MAP_ROWS] = {
    {0x0010, "up", {}, 0},        {0x0040, "down", {}, 0},      {0x0080, "left", {}, 0},
    {0x0020, "right", {}, 0},     {0x4000, "cross", {}, 0},     {0x2000, "circle", {}, 0},
    {0x8000, "square", {}, 0},    {0x1000, "triangle", {}, 0},  {0x0400, "l1", {}, 0},
    {0x0800, "r1", {}, 0},        {0x0100, "l2", {}, 0},        {0x0200, "r2", {}, 0},
    {0x0002, "l3", {}, 0},        {0x0004, "r3", {}, 0},        {0x0008, "start", {}, 0},
    {0x0001, "select", {}, 0},    {0, "ls_up", {}, 0x0010},     {0, "ls_down", {}, 0x0040},
    {0, "ls_left", {}, 0x0080},   {0, "ls_right", {}, 0x0020},  {0, "rs_up", {}, 0},
    {0, "rs_down", {}, 0},        {0, "rs_left", {}, 0},        {0, "rs_right", {}, 0},
};
// Keys are in lower case, because handle_section lowers the whole header before taking the guid
// from it.
std::unordered_map<std::string, PsxControllerMap> controller_maps_by_guid;
int controller_deadzone = 3277;

namespace {

constexpr const char* kInputIni = "input.ini";
constexpr int kDeadzoneMax = 32767;

// Default sources, one per row in row order.
constexpr const char* kDefaultSources[PSX_MAP_ROWS] = {
    "dpup",      "dpdown",       "dpleft",  "dpright",    "a",       "b",       "x",
    "y",         "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "leftstick", "rightstick",   "start",   "back",       "lefty-",  "lefty+",  "leftx-",
    "leftx+",    "righty-",      "righty+", "rightx-",    "rightx+",
};

constexpr const char kDefaultHeader[] =
    "; Corvantis input mapping. PSX buttons are active when any listed source is pressed.\n"
    "; Sources use SDL/Xbox names: a,b,x,y,back,start,leftshoulder,rightshoulder,\n"
    "; lefttrigger[/+],righttrigger[/+],leftstick,rightstick (stick clicks -> L3/R3),\n"
    "; dpup,dpdown,dpleft,dpright,leftx-/leftx+/lefty-/lefty+.\n"
    "; Axis capture may append +/\xE2\x88\x92; both forms are accepted. PSX slots are digital.\n"
    "; Optional per-device overrides: [mapping.<sdl-guid>].\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n"
    "[mapping]\n";

// Sign written after a source name; None means there was none, which triggers accept and plain
// stick axes do not.
enum class Dir { None, Pos, Neg };

struct NamedButton {
    const char* name;
    uint32_t button;
};
// The numbers are SDL_GameControllerButton values. Several spellings may share one, as with "lb",
// "l1" and "leftshoulder" for 9.
constexpr NamedButton kButtonNames[] = {
    {"x", 2},           {"y", 3},           {"back", 4},          {"view", 4},
    {"select", 4},      {"guide", 5},       {"start", 6},         {"menu", 6},
    {"leftstick", 7},   {"rightstick", 8},  {"leftshoulder", 9},  {"lb", 9},
    {"l1", 9},          {"rightshoulder", 10}, {"rb", 10},        {"r1", 10},
    {"dpup", 11},       {"dpadup", 11},     {"dpdown", 12},       {"dpaddown", 12},
    {"dpleft", 13},     {"dpadleft", 13},   {"dpright", 14},      {"dpadright", 14},
};

struct NamedTrigger {
    const char* name;
    uint32_t axis;
};
constexpr NamedTrigger kTriggerNames[] = {
    {"lefttrigger", 4}, {"lt", 4}, {"l2", 4}, {"righttrigger", 5}, {"rt", 5}, {"r2", 5},
};
constexpr NamedTrigger kStickAxisNames[] = {
    {"leftx", 0}, {"lefty", 1}, {"rightx", 2}, {"righty", 3},
};

struct NamedFixedAxis {
    const char* name;
    uint32_t kind;
    uint32_t axis;
};
// The direction is part of these names. SDL's vertical stick axes grow downwards, so "lsup" is the
// negative side of axis 1.
constexpr NamedFixedAxis kFixedAxisNames[] = {
    {"lsright", PSX_SRC_AXIS_POS, 0}, {"lsleft", PSX_SRC_AXIS_NEG, 0},
    {"lsdown", PSX_SRC_AXIS_POS, 1},  {"lsup", PSX_SRC_AXIS_NEG, 1},
    {"rsright", PSX_SRC_AXIS_POS, 2}, {"rsleft", PSX_SRC_AXIS_NEG, 2},
    {"rsdown", PSX_SRC_AXIS_POS, 3},  {"rsup", PSX_SRC_AXIS_NEG, 3},
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool is_word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Expects a trimmed, lower-case name and writes the result only on success. "leftx-" loses its
// sign, matches "leftx", and gives the negative side of axis 0.
bool parse_one_source(std::string piece, PsxSource* out) {
    if (piece == "none" || piece == "disabled") return false;
    Dir dir = Dir::None;
    // A sign is cut off only after a letter, digit or underscore, so a lone "+" stays whole.
    if (piece.size() >= 2 && (piece.back() == '+' || piece.back() == '-') &&
        is_word_char(piece[piece.size() - 2])) {
        dir = piece.back() == '+' ? Dir::Pos : Dir::Neg;
        piece.pop_back();
    }
    if (piece == "a" || piece == "b") {
        *out = {PSX_SRC_BUTTON, piece == "a" ? 0u : 1u};
        return true;
    }
    for (const auto& b : kButtonNames)
        if (piece == b.name) {
            *out = {PSX_SRC_BUTTON, b.button};
            return true;
        }
    // A trigger without a sign counts as positive, the direction it moves when pulled.
    for (const auto& t : kTriggerNames)
        if (piece == t.name) {
            *out = {dir == Dir::Neg ? PSX_SRC_AXIS_NEG : PSX_SRC_AXIS_POS, t.axis};
            return true;
        }
    for (const auto& s : kStickAxisNames)
        if (piece == s.name) {
            // A bare stick axis is refused, as nothing says which of its two directions is meant.
            if (dir == Dir::None) return false;
            *out = {dir == Dir::Pos ? PSX_SRC_AXIS_POS : PSX_SRC_AXIS_NEG, s.axis};
            return true;
        }
    for (const auto& f : kFixedAxisNames)
        if (piece == f.name) {
            *out = {f.kind, f.axis};
            return true;
        }
    // Names the tables lack are looked up among SDL's own, buttons first and then axes.
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(piece.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        *out = {PSX_SRC_BUTTON, static_cast<uint32_t>(button)};
        return true;
    }
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(piece.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) {
        *out = {dir == Dir::Neg ? PSX_SRC_AXIS_NEG : PSX_SRC_AXIS_POS, static_cast<uint32_t>(axis)};
        return true;
    }
    return false;
}

PsxButtonMap* find_row(PsxButtonMap* map, const std::string& name) {
    for (int i = 0; i < PSX_MAP_ROWS; ++i)
        if (name == map[i].name) return &map[i];
    return nullptr;
}

// Accepted spellings of the enabled flag; anything else leaves it.
int parse_enabled(const std::string& value, bool current) {
    const std::string v = lower(value);
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    // An unrecognised spelling keeps the value set so far.
    return current;
}

// Keeps the final separator, so "/opt/game/run" gives "/opt/game/" and the file name can be
// appended directly. A bare program name gives an empty string, and the path is then relative to
// the working directory.
std::string directory_of(const char* program_path) {
    if (!program_path) return {};
    std::string p = program_path;
    const size_t cut = p.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

void write_default_file(const std::string& path) {
    // The header text ends with the [mapping] line, so the rows appended below belong to that
    // section.
    std::string text = kDefaultHeader;
    for (int i = 0; i < PSX_MAP_ROWS; ++i)
        text += std::string(controller_map[i].name) + " = " + kDefaultSources[i] + "\n";
    platform::atomic_replace_bytes(path, text.data(), text.size());
}

struct LoadState {
    // Only recorded while reading; read_file acts on it after the last line.
    bool enabled = true;
    std::string section;
    PsxButtonMap* device_map = nullptr;
};

void handle_section(LoadState& st, const std::string& line) {
    st.section = lower(trim_copy(line.substr(1, line.size() - 2)));
    st.device_map = nullptr;
    static const std::string kPrefix = "mapping.";
    // The rfind call with position 0 tests for the prefix at the start. A header with nothing
    // after "mapping." selects no table.
    if (st.section.rfind(kPrefix, 0) != 0 || st.section.size() == kPrefix.size()) return;
    const std::string guid = st.section.substr(kPrefix.size());
    auto it = controller_maps_by_guid.find(guid);
    if (it == controller_maps_by_guid.end()) {
        PsxControllerMap copy;
        // A device starts as a copy of the common table as it stands when its header first
        // appears. Changes to [mapping] further down the file do not reach it, while a repeated
        // device header continues with the same table.
        for (int i = 0; i < PSX_MAP_ROWS; ++i) copy[i] = controller_map[i];
        it = controller_maps_by_guid.emplace(guid, std::move(copy)).first;
    }
    // The pointer stays valid when more devices are added, because unordered_map does not move its
    // elements when it rehashes.
    st.device_map = it->second.data();
}

void handle_key(LoadState& st, const std::string& key, const std::string& value) {
    if (st.section == "controller") {
        if (key == "enabled") st.enabled = parse_enabled(value, st.enabled);
        if (key == "deadzone") {
            // Text that is not a number reads as 0, and the result is held within range: -5
            // becomes 0 and 40000 becomes 32767.
            const long v = std::strtol(value.c_str(), nullptr, 10);
            controller_deadzone = static_cast<int>(v < 0 ? 0 : (v > kDeadzoneMax ? kDeadzoneMax : v));
        }
        return;
    }
    // In any other section device_map is null, so its keys are ignored.
    PsxButtonMap* map = st.section == "mapping" ? controller_map : st.device_map;
    if (!map) return;
    // The whole list of the row is replaced. An empty value or "none" therefore leaves the row
    // without sources.
    if (PsxButtonMap* row = find_row(map, key)) row->sources = parse_source_list(value);
}

void read_file(std::ifstream& in) {
    LoadState st;
    std::string raw;
    while (std::getline(in, raw)) {
        // A semicolon or hash starts a comment anywhere in the line, so neither can be part of a
        // value.
        const size_t cut = raw.find_first_of(";#");
        const std::string line = trim_copy(cut == std::string::npos ? raw : raw.substr(0, cut));
        if (line.empty()) continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            handle_section(st, line);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        handle_key(st, lower(trim_copy(line.substr(0, eq))), trim_copy(line.substr(eq + 1)));
    }
    // Done after the whole file, so "enabled = false" also empties tables that were filled in
    // later sections.
    if (st.enabled) return;
    for (auto& row : controller_map) row.sources.clear();
    for (auto& [guid, map] : controller_maps_by_guid)
        for (auto& row : map) row.sources.clear();
}

// Also runs during static initialisation, which works because controller_map is defined earlier in
// this same file.
void apply_default_sources() {
    for (int i = 0; i < PSX_MAP_ROWS; ++i) apply_sources_to_map(controller_map[i].name, kDefaultSources[i]);
}

// The default map holds the built-in sources before the file is read.
const bool s_defaults_ready = (apply_default_sources(), true);

}  // namespace

std::string trim_copy(const std::string& text) {
    static const char* kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Splits at commas and skips empty or unknown pieces: "a, ,lb" gives buttons 0 and 9.
std::vector<PsxSource> parse_source_list(const std::string& text) {
    std::vector<PsxSource> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = lower(trim_copy(text.substr(start, comma - start)));
        PsxSource src{};
        if (!piece.empty() && parse_one_source(piece, &src)) out.push_back(src);
        start = comma + 1;
    }
    return out;
}

// Changes the common table only; device tables already copied from it keep their rows. An unknown
// name changes nothing.
void apply_sources_to_map(const char* name, const std::string& text) {
    if (PsxButtonMap* row = find_row(controller_map, name)) row->sources = parse_source_list(text);
}

void load_input_config(const char* program_path) {
    // Comes before reading, since rows the file does not mention keep these sources and device
    // tables are copied from them.
    apply_default_sources();
    controller_maps_by_guid.clear();

    const std::string path = directory_of(program_path) + kInputIni;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // Nothing needs to be read back, because the tables already hold the sources being
        // written.
        write_default_file(path);
    } else if (std::ifstream in(path); in) {
        read_file(in);
    }
    // Reached in every case, including when the file exists but cannot be opened and the defaults
    // stay in force.
    psx_keybinds_init(program_path);
}
