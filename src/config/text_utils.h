// Small text helpers shared by the configuration readers.
#pragma once

#include <cctype>
#include <string>

namespace CorvantisV4 {

// Each byte through tolower, as the configuration readers compare words.
inline std::string lower_ascii(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace CorvantisV4
