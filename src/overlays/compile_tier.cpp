// Compile tier resolution, the tool-chain probe and the code provider.
#include "overlays/compile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest PATH entry that probe_path will test: 479 characters pass, and a longer entry is
// skipped without ending the search.
constexpr size_t PATH_ENTRY_MAX = 479;
// GCC-compatible compilers looked for on the search path, in this order.
constexpr const char* TOOLCHAIN_NAMES[] = {"gcc", "cc", "clang"};

// Holds 0 until overlay_backend_resolve has run, then the tier of the latest resolve.
int s_backend_active = 0;
// -1 means not probed yet; 0 or 1 is the remembered answer of probe_path.
int s_toolchain_probe = -1;

const CodeProvider s_gcc{"gcc", autocompile_configured, autocompile_request, autocompile_busy,
                         autocompile_poll_main};
const CodeProvider* s_active_provider = &s_gcc;

// Null and unknown text both fall back to automatic choice, so a misspelt setting is not an error.
int wanted_code(const char* want)
{
    if (!want) return OVERLAY_BACKEND_AUTO;
    if (strcmp(want, "gcc") == 0) return OVERLAY_BACKEND_GCC;
    if (strcmp(want, "tcc") == 0) return OVERLAY_BACKEND_TCC;
    if (strcmp(want, "auto-no-gcc") == 0) return OVERLAY_BACKEND_AUTO_NO_GCC;
    return OVERLAY_BACKEND_AUTO;
}

int auto_rule(int gcc_toolchain) { return gcc_toolchain ? OVERLAY_BACKEND_GCC : OVERLAY_BACKEND_TCC; }

// The decision of PSX_OVERLAY_BACKEND, 0 when it decides nothing.
int environment_tier(int gcc_toolchain)
{
    const char* env = getenv("PSX_OVERLAY_BACKEND");
    if (!env || !*env) return 0;
    if (strcmp(env, "gcc") == 0) return OVERLAY_BACKEND_GCC;
    if (strcmp(env, "tcc") == 0 || strcmp(env, "auto-no-gcc") == 0) return OVERLAY_BACKEND_TCC;
    // Unlike an unset variable, "auto" is a decision: it applies the automatic rule and overrides
    // the caller's wish.
    if (strcmp(env, "auto") == 0) return auto_rule(gcc_toolchain);
    // An unknown value counts as no decision, which leaves the choice to the caller's wish.
    return 0;
}

// A compiler counts only as an executable regular file (a folder of that name does not).
bool executable_file(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool folder_has_compiler(const std::string& dir)
{
    for (const char* name : TOOLCHAIN_NAMES)
        if (executable_file(dir + "/" + name)) return true;
    return false;
}

// Tests the colon-separated folders from left to right and stops at the first that holds a
// compiler. Empty entries are skipped, not read as the current folder: "/a::/b" tests /a and /b
// only.
int probe_path(const char* path)
{
    if (!path || !*path) return 0;
    std::string rest = path;
    for (;;) {
        size_t sep = rest.find(':');
        bool last = sep == std::string::npos;
        std::string entry = rest.substr(0, sep);
        if (entry.empty() || entry.size() > PATH_ENTRY_MAX) {
            if (last) return 0;
        } else if (folder_has_compiler(entry)) {
            return 1;
        }
        // The return has to come before the erase: without a separator, sep + 1 wraps to 0,
        // nothing would be erased and the loop would never end.
        if (last) return 0;
        rest.erase(0, sep + 1);
    }
}

}  // namespace

// The environment wins over want. An explicit "gcc" gives the GCC tier even when gcc_toolchain is
// 0; only the automatic rule looks at that flag.
int overlay_backend_resolve(const char* want, int gcc_toolchain)
{
    int tier = environment_tier(gcc_toolchain);
    if (tier == 0) {
        int wanted = wanted_code(want);
        tier = wanted == OVERLAY_BACKEND_GCC ? OVERLAY_BACKEND_GCC
               : wanted == OVERLAY_BACKEND_AUTO ? auto_rule(gcc_toolchain)
                                                 : OVERLAY_BACKEND_TCC;
    }
    s_backend_active = tier;
    return tier;
}

const char* overlay_backend_name(int code)
{
    switch (code) {
    case OVERLAY_BACKEND_GCC: return "gcc";
    case OVERLAY_BACKEND_TCC: return "tcc";
    case OVERLAY_BACKEND_AUTO_NO_GCC: return "auto-no-gcc";
    default: return "auto";
    }
}

int overlay_backend_active() { return s_backend_active; }

// PATH is searched once and the answer kept, so a later change to PATH goes unnoticed until the
// probe is reset.
int autocompile_toolchain_available()
{
    if (s_toolchain_probe < 0) s_toolchain_probe = probe_path(getenv("PATH"));
    return s_toolchain_probe;
}

void code_provider_init(const char* want, int gcc_toolchain)
{
    overlay_backend_resolve(want, gcc_toolchain);
    s_active_provider = &s_gcc;
}

const CodeProvider* code_provider_active() { return s_active_provider; }

namespace autocompile {
void reset_toolchain_probe_for_tests()
{
    s_toolchain_probe = -1;
    s_backend_active = 0;
}
}  // namespace autocompile
