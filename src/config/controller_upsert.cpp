#include "config/config.h"
#include "platform/platform.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// A game.toml is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t GAME_TOML_MAX_BYTES = 16u << 20;

// The file's text; empty for a file that does not exist, nothing for one
// that exists but cannot be read (it must not be replaced by a stub).
std::optional<std::string> read_text(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return std::string();
    if (ec || !fs::is_regular_file(status)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > GAME_TOML_MAX_BYTES) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

// Lines split at line feeds, one carriage return dropped from each end.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string_view after_indent(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

bool is_header(std::string_view line)
{
    return after_indent(line).starts_with('[');
}

// "[controller]" exactly between the first '[' and the first ']'; a spaced
// or double-bracket header does not count.
bool is_controller_header(std::string_view line)
{
    if (!is_header(line)) return false;
    const size_t open = line.find('[');
    const size_t close = line.find(']');
    return close != std::string_view::npos && close > open && line.substr(open + 1, close - open - 1) == "controller";
}

// The key, then any blanks, then '='. Aligned equals signs still match, so a
// hand-edited file never ends up with the key twice.
bool assigns_key(std::string_view line, std::string_view key)
{
    std::string_view rest = after_indent(line);
    if (!rest.starts_with(key)) return false;
    rest.remove_prefix(key.size());
    return after_indent(rest).starts_with('=');
}

bool is_blank_or_comment(std::string_view line)
{
    const std::string_view rest = after_indent(line);
    return rest.empty() || rest.starts_with('#');
}

// Replaces the key's line in the section after header, or inserts the new
// line after the section's last line holding anything.
void set_in_section(std::vector<std::string>& lines, size_t header, std::string_view key, const std::string& new_line)
{
    size_t end = header + 1;
    while (end < lines.size() && !is_header(lines[end])) ++end;
    size_t insert_at = header + 1;
    for (size_t i = header + 1; i < end; ++i) {
        if (!after_indent(lines[i]).empty()) insert_at = i + 1;
        if (is_blank_or_comment(lines[i])) continue;
        if (assigns_key(lines[i], key)) {
            lines[i] = new_line;
            return;
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), new_line);
}

std::string join_lines(const std::vector<std::string>& lines, bool final_newline)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || final_newline) out += '\n';
    }
    return out;
}

std::string upserted_text(const std::string& text, std::string_view key, bool value)
{
    const std::string new_line = std::string(key) + " = " + (value ? "true" : "false");
    std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!is_controller_header(lines[i])) continue;
        set_in_section(lines, i, key, new_line);
        return join_lines(lines, !text.empty() && text.back() == '\n');
    }
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + "\n[controller]\n" + new_line + "\n";
}

}  // namespace

bool upsert_game_toml_controller_bool(const fs::path& path, const char* key, bool value)
{
    if (key == nullptr || *key == '\0') return false;
    const std::optional<std::string> text = read_text(path);
    if (!text) return false;
    const std::string out = upserted_text(*text, key, value);
    return platform::atomic_replace_bytes(path.string(), out.data(), out.size());
}

}  // namespace CorvantisV4
