// Shared libraries loaded at run time.
#include "platform/platform.h"

#include <dlfcn.h>

namespace platform {
namespace {

// Kept per thread; a later success does not clear it, so read it right after a failure.
thread_local std::string t_last_error;

void note_failure(const char* fallback)
{
    // Null when dlsym found a symbol whose value is null, hence the fallback.
    const char* e = dlerror();
    t_last_error = e ? e : fallback;
}

}  // namespace

void* dynlib_open(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        t_last_error = "no library path given";
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) note_failure("cannot open library");
    return lib;
}

void* dynlib_symbol(void* lib, const char* name)
{
    if (lib == nullptr || name == nullptr) {
        t_last_error = "no library or symbol name given";
        return nullptr;
    }
    // Clears any older error that note_failure would otherwise report.
    dlerror();
    void* sym = dlsym(lib, name);
    if (!sym) note_failure("symbol has no address");
    return sym;
}

bool dynlib_close(void* lib)
{
    if (lib == nullptr) return true;
    if (dlclose(lib) == 0) return true;
    note_failure("cannot close library");
    return false;
}

std::string dynlib_last_error() { return t_last_error; }

}  // namespace platform
