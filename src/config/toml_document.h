// Reading a TOML file for the configuration readers.
#pragma once

#include <toml.hpp>

#include <filesystem>

namespace CorvantisV4 {

// ---- toml_document.cpp ----

// Parses the file as a TOML document. A syntax error becomes
// "TOML syntax error in {path}: {message}"; other failures of the library
// pass unchanged. Folders and devices are refused, and so is nesting of
// arrays and inline tables deep enough to exhaust the parser's stack.
toml::value parse_toml_file(const std::filesystem::path& path);

}  // namespace CorvantisV4
