// Path helpers shared by the launch files.
#pragma once

#include <filesystem>
#include <system_error>

namespace corv_app {

inline std::filesystem::path absolute_or_self(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path result = std::filesystem::absolute(path, ec);
    return ec ? path : result;
}

// A path that needs no base folder (drive and root on Windows, a root elsewhere).
inline bool is_rooted(const std::filesystem::path& path)
{
#ifdef _WIN32
    return path.has_root_name() && path.has_root_directory();
#else
    return path.has_root_directory();
#endif
}

}  // namespace corv_app
