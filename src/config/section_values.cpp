#include "config/game_sections.h"

#include <stdexcept>

namespace CorvantisV4 {

void config_error(std::string text)
{
    throw std::runtime_error(std::move(text));
}

std::optional<int64_t> integer_if_present(const toml::value& table, const std::string& key)
{
    if (!table.contains(key)) return std::nullopt;
    return toml::find<int64_t>(table, key);
}

std::optional<bool> bool_if_present(const toml::value& table, const std::string& key)
{
    if (!table.contains(key)) return std::nullopt;
    return toml::find<bool>(table, key);
}

std::optional<std::string> string_if_present(const toml::value& table, const std::string& key)
{
    if (!table.contains(key)) return std::nullopt;
    return toml::find<std::string>(table, key);
}

std::optional<uint32_t> hex_if_present(const toml::value& table, const std::string& key, const std::string& name)
{
    if (!table.contains(key)) return std::nullopt;
    return parse_hex(toml::find<std::string>(table, key), name);
}

void append_hex_list(const toml::value& table, const std::string& key, const std::string& name,
                     std::vector<uint32_t>& list)
{
    if (!table.contains(key)) return;
    for (const std::string& text : toml::find<std::vector<std::string>>(table, key))
        list.push_back(parse_hex(text, name));
}

int64_t integer_or(const toml::value& table, const std::string& key, int64_t fallback)
{
    return toml::find_or<int64_t>(table, key, fallback);
}

bool bool_or(const toml::value& table, const std::string& key, bool fallback)
{
    return toml::find_or<bool>(table, key, fallback);
}

const toml::value* table_if_present(const toml::value& parent, const std::string& key)
{
    if (!parent.contains(key)) return nullptr;
    const toml::value& table = toml::find(parent, key);
    (void)table.as_table();  // a value that is not a table throws the library's type error
    return &table;
}

}  // namespace CorvantisV4
