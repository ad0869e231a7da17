/*
 * Checks and builds the names under which overlay libraries are cached: it validates file names,
 * composes the directory for a configuration, and derives marker and sidecar paths. Everything
 * works on strings alone except the resident check, which reads the start of a sidecar file. The
 * functions share constants but no mutable state.
 */
#include "overlays/overlay_manifest.h"
#include "overlays/overlays.h"

#include <cstdio>
#include <cstring>

namespace {
// Library names: HHHHHHHH_HHHHHHHH.so or HHHHHHHH_HHHHHHHH_HHHHHHHH.so.
constexpr size_t HEX_GROUP = 8;
constexpr size_t SUFFIX_LEN = 3;
// This comes to 20 characters, and the long form to 29.
constexpr size_t SHORT_NAME_LEN = 2 * HEX_GROUP + 1 + SUFFIX_LEN;
constexpr size_t LONG_NAME_LEN = 3 * HEX_GROUP + 2 + SUFFIX_LEN;
constexpr int CODEGEN_VERSION = 10;
constexpr uint32_t CODEGEN_CONSTANT = 0xa4319b6fu;
constexpr unsigned CODEGEN_FLAVOUR = 0;
constexpr size_t RESIDENT_SCAN_BYTES = 255;
constexpr const char* RESIDENT_MARKER = "corvantis bios resident shard v1";

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Stops at the first character that is not hex, the terminator included, so it never reads past a
// short string.
bool read_hex_group(const char* p, uint32_t* value)
{
    uint32_t v = 0;
    for (size_t i = 0; i < HEX_GROUP; ++i) {
        int d = hex_value(p[i]);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    *value = v;
    return true;
}
}  // namespace

// Fills the outputs only when the whole name is valid. The third group of a long name is checked
// but not returned.
int psx_overlay_cache_name_parse(const char* name, uint32_t* region, uint32_t* second)
{
    if (!name) return 0;
    size_t n = strlen(name);
    // The exact length is what makes the fixed offsets below valid.
    if (n != SHORT_NAME_LEN && n != LONG_NAME_LEN) return 0;
    if (strcmp(name + n - SUFFIX_LEN, OVERLAY_LIB_SUFFIX) != 0) return 0;
    uint32_t a = 0, b = 0, c = 0;
    if (!read_hex_group(name, &a) || name[HEX_GROUP] != '_' || !read_hex_group(name + HEX_GROUP + 1, &b))
        return 0;
    if (n == LONG_NAME_LEN && (name[2 * HEX_GROUP + 1] != '_' || !read_hex_group(name + 2 * HEX_GROUP + 2, &c)))
        return 0;
    if (region) *region = a;
    if (second) *second = b;
    return 1;
}

const char* overlay_loader_arch_abi() { return OVERLAY_ARCH_TAG; }

std::string overlay_tier_dir(const std::string& root, const std::string& game, const char* tier,
                             uint32_t config_hash)
{
    char tag[64];
    // A config_hash of 0x12ab gives cg10_a4319b6f_gc000012ab_f0, so changing any of the four
    // values selects another directory.
    snprintf(tag, sizeof tag, "cg%d_%08x_gc%08x_f%u", CODEGEN_VERSION, CODEGEN_CONSTANT, config_hash,
             CODEGEN_FLAVOUR);
    return root + "/" + game + "/" + tier + "/" + OVERLAY_ARCH_TAG + "/" + tag;
}

std::string overlay_abi_marker_path(const std::string& tier_dir)
{
    char name[32];
    snprintf(name, sizeof name, "/.abi_%08x.ok", unsigned(OVERLAY_ABI));
    return tier_dir + name;
}

// With .so as the library suffix, x.so and .resident give x.resident. A path without that suffix
// gives an empty string.
std::string overlay_sidecar_path(const std::string& path, const char* suffix)
{
    size_t n = strlen(OVERLAY_LIB_SUFFIX);
    if (path.size() < n || path.compare(path.size() - n, n, OVERLAY_LIB_SUFFIX) != 0) return {};
    return path.substr(0, path.size() - n) + suffix;
}

int cache_path_is_bios_resident(const char* path)
{
    if (!path) return 0;
    std::string sidecar = overlay_sidecar_path(path, ".resident");
    if (sidecar.empty()) return 0;
    FILE* f = fopen(sidecar.c_str(), "rb");
    if (!f) return 0;
    char buf[RESIDENT_SCAN_BYTES];
    size_t got = fread(buf, 1, sizeof buf, f);
    fclose(f);
    // Built with an explicit length, so zero bytes do not end the search. The marker must lie
    // wholly within the first 255 bytes.
    std::string head(buf, got);
    return head.find(RESIDENT_MARKER) != std::string::npos ? 1 : 0;
}

// Matches whole components: tier is found in a/tier/b but not in a/tier2/b.
int path_component_eq(const std::string& path, const char* name)
{
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (path.compare(i, j - i, name) == 0 && j - i == strlen(name)) return 1;
        i = j + 1;
    }
    return 0;
}

// Compares byte for byte, so a/b and a//b differ.
int cache_path_equal(const std::string& a, const std::string& b) { return a == b ? 1 : 0; }
