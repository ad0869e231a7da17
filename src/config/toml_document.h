// Reading a TOML file for the configuration readers.
#pragma once

#include <toml.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace CorvantisV4 {

// ---- toml_document.cpp ----

// Parses the file as a TOML document. A syntax error becomes
// "TOML syntax error in {path}: {message}"; other failures of the library
// pass unchanged. Folders and devices are refused, and so is nesting of
// arrays and inline tables deep enough to exhaust the parser's stack.
toml::value parse_toml_file(const std::filesystem::path& path);

// The line (without its line break) that reports a TOML file left out because
// it does not read: "[{tag}] skipped {path}: {reason}", or "[{tag}] skipped:
// {reason}" when the reason names the path itself. Only the reason's first line
// is kept; the parser's further lines quote the file.
std::string skipped_file_report(std::string_view tag, const std::filesystem::path& path, std::string_view reason);

}  // namespace CorvantisV4
