#include "overlays/library_loading.h"
#include "overlays/loader_diagnostics.h"

#include "overlays/native_dispatch.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr int MAX_LOADED_DLLS = 4096;
constexpr size_t LAST_MSG_CAP = 256;

using AbiFn = int32_t (*)();
using PairFn = uint64_t (*)();
using InitFn = void (*)(const OverlayHostCallbacks*);
using FlushFn = void (*)();

char s_last_msg[LAST_MSG_CAP];
FlushFn s_dll_flush[MAX_LOADED_DLLS];
int s_ndlls = 0;
OverlayHostCallbacks s_callbacks;

void loader_log(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(s_last_msg, sizeof s_last_msg, fmt, ap);
    va_end(ap);
}

// The checks that stand between a loaded image and running any of its code.
bool library_passes_checks(void* lib, const char* path, const ParsedManifest& m)
{
    auto abi = reinterpret_cast<AbiFn>(platform::dynlib_symbol(lib, "overlay_abi"));
    int32_t value = abi ? abi() : 0;
    if (value != OVERLAY_ABI) {
        loader_log("ABI/flavor mismatch in %s: dll=0x%X runtime=0x%X — rejecting without pathname deletion", path,
                   unsigned(value), unsigned(OVERLAY_ABI));
        return false;
    }
    auto pair = reinterpret_cast<PairFn>(platform::dynlib_symbol(lib, "overlay_pair_id"));
    if (bool(pair) != m.has_pair || (pair && pair() != m.pair_id)) {
        loader_log("DLL/manifest pair mismatch in %s -- rejecting without deleting (publication may be in progress)",
                   path);
        return false;
    }
    if (!platform::dynlib_symbol(lib, "overlay_init")) {
        loader_log("no overlay_init in %s", path);
        return false;
    }
    for (const ManifestFunction& f : m.funcs) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", unsigned(f.entry));
        if (!platform::dynlib_symbol(lib, name)) {
            loader_log("manifest/export mismatch in %s: missing %s -- rejecting whole DLL", path, name);
            return false;
        }
    }
    if (!platform::dynlib_symbol(lib, "overlay_flush_cycles")) {
        loader_log("no ABI-v11 cycle flush export in %s", path);
        return false;
    }
    if (s_ndlls >= MAX_LOADED_DLLS) {
        loader_log("overlay DLL owner table full for %s", path);
        return false;
    }
    return true;
}
// Required exports, checked in the file before any of its code (initialisers included) runs.
bool exports_present(const std::string& path, const ParsedManifest& m)
{
    std::vector<std::string> names;
    std::string error;
    if (!elf_dynamic_exports(path, &names, &error)) {
        loader_log("%s", error.c_str());
        return false;
    }
    std::sort(names.begin(), names.end());
    auto has = [&](const char* n) { return std::binary_search(names.begin(), names.end(), std::string(n)); };
    for (const char* required : {"overlay_abi", "overlay_init", "overlay_flush_cycles"}) {
        if (!has(required)) {
            loader_log("missing export %s in %s -- rejecting before loading", required, path.c_str());
            return false;
        }
    }
    for (const ManifestFunction& f : m.funcs) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", unsigned(f.entry));
        if (!has(name)) {
            loader_log("manifest/export mismatch in %s: missing %s -- rejecting whole DLL", path.c_str(), name);
            return false;
        }
    }
    return true;
}
}  // namespace

int load_one_dll(const char* path, void* module)
{
    std::string p = path ? path : "";
    int tier = path_component_eq(p, "gcc") ? OVERLAY_TIER_GCC : path_component_eq(p, "tcc") ? OVERLAY_TIER_TCC : 0;
    ParsedManifest m;
    std::string error;
    if (!manifest_parse_file(overlay_sidecar_path(p, ".ranges"), &m, &error)) {
        loader_log("no/empty manifest %s — DLL left to interpreter", p.c_str());
        platform::dynlib_close(module);
        return 0;
    }
    if (!module && !exports_present(p, m)) return 0;
    void* lib = module ? module : platform::dynlib_open(p.c_str());
    if (!lib) {
        loader_log("LoadLibrary(%s) failed: %s", p.c_str(), platform::dynlib_last_error().c_str());
        return 0;
    }
    if (!library_passes_checks(lib, p.c_str(), m)) {
        platform::dynlib_close(lib);
        return 0;
    }
    int dll = s_ndlls;
    reinterpret_cast<InitFn>(platform::dynlib_symbol(lib, "overlay_init"))(&s_callbacks);
    s_dll_flush[dll] = reinterpret_cast<FlushFn>(platform::dynlib_symbol(lib, "overlay_flush_cycles"));
    int registered = 0;
    for (const ManifestFunction& f : m.funcs) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", unsigned(f.entry));
        auto fn = reinterpret_cast<NativeFn>(platform::dynlib_symbol(lib, name));
        if (overlay_register_candidate(f, fn, dll, tier) >= 0) ++registered;
    }
    loader_log("loaded %s -> %d candidates (%u no-manifest)", p.c_str(), registered, 0u);
    if (registered == 0) {
        s_dll_flush[dll] = nullptr;
        platform::dynlib_close(lib);
        return 0;
    }
    ++s_ndlls;
    return registered;
}

const char* overlay_loader_last_message() { return s_last_msg; }

void overlay_loader_log_message(const char* text) { loader_log("%s", text ? text : ""); }

uint32_t overlay_loader_library_count() { return uint32_t(s_ndlls); }
