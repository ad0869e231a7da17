/*
 * Reads option descriptions from game_options.toml and carries option values from one run to the
 * next. load_game_options yields checked GameOption records, while the later functions work on
 * plain arrays handed to game_options_configure, which arms them and reads the persisted file at
 * once. From then on psx_game_option_store swaps in loaded values, game_options_save_now writes
 * the values found in emulated memory, and the JSON dump reports the same state. These functions
 * share file-scope arrays in which index i is one option and only entries below g_count count, so
 * configuration has to come first.
 */
#include "config/config.h"
#include "config/toml_document.h"
#include "core/core.h"
#include "platform/json_text.h"
#include "platform/platform.h"

#include <fmt/format.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// ---- game_options.toml ----

namespace CorvantisV4 {

namespace {

// toml::find throws when name, addr or size is missing, and the checks below throw as well, so a
// returned option has a size of 1 or 2 and ordered bounds.
GameOption read_option(const toml::value& table)
{
    GameOption option;
    option.name = toml::find<std::string>(table, "name");
    option.addr = parse_hex(toml::find<std::string>(table, "addr"),
                            fmt::format("game_options [[option]] '{}' addr", option.name));
    // Compared on the low 32 bits.
    option.size = static_cast<int32_t>(toml::find<int64_t>(table, "size"));
    if (option.size != 1 && option.size != 2)
        throw std::runtime_error(
            fmt::format("game_options [[option]] '{}' size must be 1 or 2: {}", option.name, option.size));
    if (table.contains("init_store_pc"))
        option.init_store_pc = parse_hex(toml::find<std::string>(table, "init_store_pc"),
                                         fmt::format("game_options '{}' init_store_pc", option.name));
    // min is read only beside max and defaults to 0: max = 3 alone gives the range 0..3.
    if (table.contains("max")) {
        option.max = toml::find<int64_t>(table, "max");
        option.min = table.contains("min") ? toml::find<int64_t>(table, "min") : 0;
        if (option.max < option.min)
            throw std::runtime_error(
                fmt::format("game_options '{}' max ({}) < min ({})", option.name, option.max, option.min));
        option.has_bounds = true;
    }
    return option;
}

}  // namespace

// An empty path, an absent file or a document without option entries yields an empty list. One bad
// entry throws, so the caller gets no partial list.
std::vector<GameOption> load_game_options(const std::filesystem::path& path)
{
    std::vector<GameOption> options;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec) || ec) return options;
    const toml::value root = parse_toml_file(path);
    if (!root.contains("option")) return options;
    for (const toml::value& table : toml::find(root, "option").as_array()) options.push_back(read_option(table));
    return options;
}

}  // namespace CorvantisV4

// ---- the armed options and the persisted file ----

namespace {

constexpr int MAX_OPTIONS = 32;
constexpr size_t NAME_SLOT = 32;   // 31 characters and the NUL
constexpr size_t PATH_SLOT = 1024; // 1,023 characters and the NUL
constexpr size_t LINE_BUFFER = 256;
constexpr int FORMAT_VERSION = 1;
constexpr const char* FORMAT_VERSION_KEY = "format_version";
constexpr const char* DEFAULT_NAME = "f";

int g_count;
uint32_t g_addr[MAX_OPTIONS];
uint8_t g_size[MAX_OPTIONS];
char g_name[MAX_OPTIONS][NAME_SLOT];
int32_t g_vmin[MAX_OPTIONS];
int32_t g_vmax[MAX_OPTIONS];
int32_t g_loaded[MAX_OPTIONS];
// g_loaded[i] means something only while this is 1. Configuring clears the flag and leaves the old
// number in place.
uint8_t g_loaded_valid[MAX_OPTIONS];
int g_have_file;
char g_path[PATH_SLOT];
int g_dbg_fopen;
int g_dbg_matched;
int g_dbg_rejected;
int g_dbg_ver_bad;

// src may be longer than the slot: a 40-character name keeps its first 31 characters. Saving and
// loading both use the cut name, so the two still match.
void copy_cut(char* dst, size_t slot, const char* src)
{
    const size_t n = strnlen(src, slot - 1);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// strtol with automatic base, clamped to the signed 32-bit range.
int32_t line_value(const char* text)
{
    // Base 0 reads 0x10 as 16 and 010 as 8, and text without a number gives 0. Where long has 64
    // bits, 3000000000 becomes 2147483647.
    const long v = std::strtol(text, nullptr, 0);
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// One line of the persisted file; false when reading must stop.
bool read_line(char* line, int& accepted)
{
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#') return true;
    char* eq = std::strchr(line, '=');
    if (!eq) return true;
    *eq = '\0';
    const int32_t value = line_value(eq + 1);
    // The text before '=' is compared as it stands, so a space ahead of the '=' prevents a match.
    if (std::strcmp(line, FORMAT_VERSION_KEY) == 0) {
        if (value <= FORMAT_VERSION) return true;
        // A file marked format_version=2 ends the reading here, while 1 or lower carries on.
        g_dbg_ver_bad = 1;
        return false;
    }
    for (int j = 0; j < g_count; ++j) {
        if (std::strcmp(line, g_name[j]) != 0) continue;
        // An out-of-range value is counted and dropped, leaving any value accepted from an earlier
        // line. Of several accepted lines for one option the last wins, and each adds to the
        // count.
        if (value < g_vmin[j] || value > g_vmax[j]) {
            ++g_dbg_rejected;
        } else {
            g_loaded[j] = value;
            g_loaded_valid[j] = 1;
            ++accepted;
        }
        break;
    }
    return true;
}

void read_persisted_file()
{
    FILE* f = std::fopen(g_path, "r");
    if (!f) return;  // the first run has no file
    g_dbg_fopen = 1;
    char line[LINE_BUFFER];
    int accepted = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (!read_line(line, accepted)) {
            std::fclose(f);
            return;
        }
    }
    std::fclose(f);
    g_dbg_matched = accepted;
    // Reached only when no line stopped the reading. After a version stop g_have_file stays 0, so
    // values accepted before that line are never handed out by psx_game_option_store.
    g_have_file = accepted != 0;
}

// Little-endian: the byte at the address is the low byte.
uint32_t current_value(int i)
{
    uint32_t v = 0;
    // For a two-byte option, bytes 0x34 and 0x12 in address order give 0x1234.
    for (uint32_t k = 0; k < g_size[i]; ++k) v |= (psx_read_byte(g_addr[i] + k) & 0xFF) << (8 * k);
    return v;
}

bool write_persisted(FILE* f, const uint32_t* values)
{
    if (std::fputs("# This file holds persistent game options, written by the runtime on exit.\n", f) < 0) return false;
    if (std::fprintf(f, "format_version=%d\n", FORMAT_VERSION) < 0) return false;
    for (int i = 0; i < g_count; ++i)
        if (std::fprintf(f, "%s=%u\n", g_name[i], values[i]) < 0) return false;
    return true;
}

constexpr size_t CLOSE_BYTES = 2;  // "]}"

// Leaves the "fields" array and the outer object open, so the caller must append the fields and
// then the two closing bytes.
std::string json_head()
{
    std::string path = g_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string text;
    JsonWriter(text).begin_object().num("count", g_count).num("have_file", g_have_file).num("fopen", g_dbg_fopen)
        .num("matched", g_dbg_matched).num("rejected", g_dbg_rejected).num("version_rejected", g_dbg_ver_bad)
        .num("format_version", FORMAT_VERSION).str("path", path.c_str()).key("fields").begin_array();
    return text;
}

std::string json_field(int i)
{
    std::string text;
    JsonWriter(text).begin_object().str("name", g_name[i]).hex("addr", g_addr[i]).num("size", g_size[i])
        .num("min", g_vmin[i]).num("max", g_vmax[i]).num("loaded", static_cast<uint32_t>(g_loaded[i]))
        .num("valid", g_loaded_valid[i]).num("cur", current_value(i)).end_object();
    return text;
}

}  // namespace

int game_options_configure(const char* path, const uint32_t* addrs, const uint8_t* sizes, const char* const* names,
                           const int32_t* mins, const int32_t* maxs, int count)
{
    // Disarms the old set first, so the early returns below leave no option active. 0 means
    // nothing to arm, -1 a path that does not fit.
    g_count = 0;
    if (!path || count <= 0 || !addrs || !sizes) return 0;
    const size_t path_len = std::strlen(path);
    // A cut path would name another file.
    if (path_len >= PATH_SLOT) {
        std::fprintf(stderr, "corvantis: game options not armed: the options file path is %zu characters long "
                             "(at most %zu)\n", path_len, PATH_SLOT - 1);
        return -1;
    }
    const int n = count < MAX_OPTIONS ? count : MAX_OPTIONS;
    std::memcpy(g_path, path, path_len + 1);
    for (int i = 0; i < n; ++i) {
        g_addr[i] = addrs[i];
        // Sizes other than 2 fall back to one byte, which keeps current_value to at most two
        // reads.
        g_size[i] = sizes[i] == 2 ? 2 : 1;
        copy_cut(g_name[i], NAME_SLOT, names && names[i] ? names[i] : DEFAULT_NAME);
        g_vmin[i] = mins ? mins[i] : INT32_MIN;
        g_vmax[i] = maxs ? maxs[i] : INT32_MAX;
        g_loaded_valid[i] = 0;
    }
    g_have_file = g_dbg_fopen = g_dbg_matched = g_dbg_rejected = g_dbg_ver_bad = 0;
    g_count = n;
    // Must follow both the reset and the new g_count: read_line searches names up to that count,
    // and the reader sets the flags cleared above.
    read_persisted_file();
    return n;
}

void game_options_save_now()
{
    if (g_count <= 0) return;
    uint32_t values[MAX_OPTIONS];
    // Once a file has been accepted, all-zero values are written too; otherwise options switched
    // back to 0 would return with their old values.
    bool any_nonzero = false;
    for (int i = 0; i < g_count; ++i) {
        values[i] = current_value(i);
        any_nonzero = any_nonzero || values[i] != 0;
    }
    // Nothing was ever set: leave no file behind.
    if (!any_nonzero && !g_have_file) return;
    std::string error;
    if (!platform::atomic_replace(g_path, [&](FILE* f) { return write_persisted(f, values); }, &error))
        std::fprintf(stderr, "corvantis: game options not saved: %s\n", error.c_str());
}

// Returns the value to use for a store: the loaded one when addr belongs to an option with a valid
// entry, else the value passed in.
uint32_t psx_game_option_store(uint32_t addr, uint32_t value)
{
    if (!g_have_file) return value;
    for (int i = 0; i < g_count; ++i) {
        // Masking both sides lets an option match through different segment addresses of the same
        // memory. The first match decides, even if it has no loaded value.
        if ((g_addr[i] & psx::PHYS_MASK) != (addr & psx::PHYS_MASK)) continue;
        return g_loaded_valid[i] ? static_cast<uint32_t>(g_loaded[i]) : value;
    }
    return value;
}

// Whole fields only, always closed; the result is the length written.
int game_options_debug_json(char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    const size_t room = static_cast<size_t>(size) - 1;  // the NUL
    std::string text = json_head();
    JsonWriter w(text);
    // If even the head and its closing do not fit, the result is "{}", or an empty string when
    // there is no room for that either.
    if (text.size() + CLOSE_BYTES > room) {
        text.clear();
        if (room >= 2) w.begin_object().end_object();
    } else {
        for (int i = 0; i < g_count; ++i) {
            const std::string field = json_field(i);
            // Counts the comma needed after an earlier field and the closing "]}", so stopping
            // here still leaves space to end the text properly.
            if (text.size() + (w.after_value() ? 1 : 0) + field.size() + CLOSE_BYTES > room) break;
            w.raw(field.data(), field.size());
        }
        w.end_array().end_object();
    }
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    return static_cast<int>(text.size());
}
