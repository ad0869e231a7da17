// OpenGL renderer: entry points looked up through SDL on the current context.
#include "gpu/gl/gl_internal.h"

#include <cstring>
#include <string>

// Holds the GL function pointers the renderer calls through, filled by one SDL lookup per name.
// gl_load_entry_points needs a current context and must succeed before the table is used.
GlApi gl;

namespace {

std::string s_hidden;  // tests: a name whose lookup fails

void* lookup(const char* name)
{
    if (!s_hidden.empty() && s_hidden == name)
        return nullptr;
    return SDL_GL_GetProcAddress(name);
}

template <typename Fn>
bool load_one(Fn* slot, const char* name)
{
    *slot = reinterpret_cast<Fn>(lookup(name));
    return *slot != nullptr;
}

} // namespace

bool gl_load_entry_points(const char** missing)
{
    const char* first_missing = nullptr;
// The load comes first in the condition, so the remaining slots are still filled after a failure
// while only the first missing name is kept.
#define CORV_GL_LOAD_REQUIRED(name)                                                                             \
    if (!load_one(&gl.name, "gl" #name) && !first_missing)                                                      \
        first_missing = "gl" #name;
    CORV_GL_REQUIRED(CORV_GL_LOAD_REQUIRED)
    CORV_GL_BASIC(CORV_GL_LOAD_REQUIRED)
#undef CORV_GL_LOAD_REQUIRED
#define CORV_GL_LOAD_OPTIONAL(name) load_one(&gl.name, "gl" #name);
    CORV_GL_OPTIONAL(CORV_GL_LOAD_OPTIONAL)
#undef CORV_GL_LOAD_OPTIONAL
    if (missing)
        *missing = first_missing;
    return first_missing == nullptr;
}

// Takes effect at the next load; slots already filled keep their pointers.
void gl_test_hide_entry_point(const char* name) { s_hidden = name ? name : ""; }
