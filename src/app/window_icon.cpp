// The window icon: a PNG shipped beside the program, decoded with stb_image.
#include "app/app.h"

#include "platform/platform.h"

#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// On an error the result is an empty path, which makes the icon candidates relative to the working
// directory.
fs::path parent_of_absolute(const char* path)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(path, ec);
    return ec ? fs::path() : abs.parent_path();
}

// The program's folder: the running module, an AppImage, argv[0], SDL's base path, else ".".
fs::path program_folder(const char* argv0)
{
    const std::string module = platform::program_dir();
    if (!module.empty()) return fs::path(module);
    const char* appimage = std::getenv("APPIMAGE");
    if (appimage != nullptr && appimage[0] != '\0') return parent_of_absolute(appimage);
    if (argv0 != nullptr && argv0[0] != '\0') return parent_of_absolute(argv0);
    // The caller owns SDL's string, so it is copied into dir before being released.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        return dir;
    }
    return fs::path(".");
}

}  // namespace

// The first call decides: later calls ignore argv0 and return the same text, even when it is empty
// because no icon was found. The pointer refers to a static string that is not changed again, so
// callers need not copy or free it.
const char* psx_window_icon_path(const char* argv0)
{
    static bool resolved = false;
    static std::string cached;
    if (resolved) return cached.c_str();
    const fs::path dir = program_folder(argv0);
    const fs::path candidates[] = {dir / "assets" / "corvantis.png", dir / "corvantis.png",
                                   dir / ".." / "assets" / "corvantis.png"};
    for (const fs::path& candidate : candidates) {
        // With an error code, a candidate that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            cached = candidate.string();
            break;
        }
    }
    resolved = true;
    return cached.c_str();
}

// Any failure on the way simply returns and leaves the window's icon as it was.
void psx_apply_window_icon(SDL_Window* window, const char* argv0)
{
    if (window == nullptr) return;
    const char* path = psx_window_icon_path(argv0);
    if (path[0] == '\0') return;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // stb_image takes the length as an int, hence the upper bound.
    if (got != bytes.size() || bytes.size() > 0x7FFFFFFF) return;
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the PNG holds, which the w * 4 row pitch relies
    // on: 32 pixels take 128 bytes.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr) return;
    if (w > 0 && h > 0) {
        // Bytes R, G, B, A in memory order.
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels, w, h, 32, w * 4, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                                        0xFF000000);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window, surface);
            // The surface only borrows the pixels, so it goes first and the decoded buffer after
            // it; freeing that outside the branch also covers a surface that could not be created.
            SDL_FreeSurface(surface);
        }
    }
    stbi_image_free(pixels);
}
