// Message boxes and the file-open dialog.
#include "platform/platform.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/gtk_dialogs.h"

namespace platform {
namespace {

// A variable set to an empty string counts the same as a missing one.
bool env_non_empty(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
}

Uint32 box_flags(MessageKind kind)
{
    return kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

bool display_available()
{
    return env_non_empty("DISPLAY") || env_non_empty("WAYLAND_DISPLAY");
}

// The stderr line comes first, so the text survives whatever happens to the box. SDL is tried only
// when gtk_message returns false, for instance on a thread other than the one that initialised
// GTK.
void message_box(const char* caption, const char* text, MessageKind kind, bool headless)
{
    // Passing a null pointer to %s is undefined, so both strings are made printable first.
    if (caption == nullptr) caption = "";
    if (text == nullptr) text = "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (headless || !display_available()) return;
    if (gtk_message(caption, text, kind == MessageKind::Warning)) return;
    // Works before SDL_Init; a box that cannot be shown leaves only the line.
    SDL_ShowSimpleMessageBox(box_flags(kind), caption, text, nullptr);
}

// Writes out only when a file is chosen. Cancelling returns false silently; a missing dialog also
// returns false but first prints how to supply the path.
bool open_file_dialog(const char* title, const char* filter, const char* option, const char* remembered_file,
                      std::string& out)
{
    switch (gtk_open_file(title, filter, out)) {
    case GtkOutcome::Chosen: return true;
    case GtkOutcome::Cancelled: return false;
    case GtkOutcome::Unavailable: break;
    }
    std::fprintf(stderr, "corvantis: no file dialog on this system — cannot prompt for '%s'.\n",
                 title ? title : "");
    std::fprintf(stderr, "  Supply it on the command line:  %s <path>   (or set it in game.toml)\n",
                 option ? option : "");
    if (remembered_file != nullptr && remembered_file[0] != '\0') {
        std::fprintf(stderr, "  or write its full path as the first line of %s beside the program.\n",
                     remembered_file);
    }
    return false;
}

}  // namespace platform
