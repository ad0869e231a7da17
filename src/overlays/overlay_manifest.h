// Native overlay library manifests (.ranges) and cache file names: internal interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int OVERLAY_MAX_RANGES = 16;

// One function of a .ranges manifest.
struct ManifestFunction {
    uint32_t entry = 0;  // bits 0-28 of the written entry, ORed with 0x80000000
    uint32_t crc = 0;
    int valid = 0;
    uint32_t start[OVERLAY_MAX_RANGES] = {};  // as written (segment bits kept)
    uint32_t len[OVERLAY_MAX_RANGES] = {};
    int nranges = 0;
};

// Provenance header values.
constexpr int MANIFEST_PROVENANCE_NONE = 0;
constexpr int MANIFEST_PROVENANCE_HOSTED = 1;
constexpr int MANIFEST_PROVENANCE_ORPHAN = 2;
constexpr int MANIFEST_PROVENANCE_OTHER = -1;

struct ParsedManifest {
    std::vector<ManifestFunction> funcs;
    uint64_t pair_id = 0;
    bool has_pair = false;
    int provenance = MANIFEST_PROVENANCE_NONE;
};

// ---- ranges_manifest.cpp ----

// Parses manifest text; false (with error naming the line and the problem) when it is refused.
bool manifest_parse_text(const std::string& text, ParsedManifest* out, std::string* error);
// Reads and parses the manifest at path; the error names the file.
bool manifest_parse_file(const std::string& path, ParsedManifest* out, std::string* error);
// 1 when the function may be registered (ranges well-formed KSEG0 RAM, entry word covered).
int man_structurally_valid(const ManifestFunction& f);

// ---- range_checks.cpp ----

// CRC-32 of the ranges of guest RAM (2 MiB at ram) as one stream, starts taken in bits 0-28.
// Ranges reaching outside RAM are cut at its end.
uint32_t ranges_crc(const uint8_t* ram, const uint32_t* start, const uint32_t* len, int nranges);
// 1 when every branch and jump in the ranges has its delay slot inside them and that slot is
// no branch or jump; 0 on malformed ranges or a null ram.
int ranges_delay_slots_hashed(const uint8_t* ram, const uint32_t* start, const uint32_t* len, int nranges);

// ---- cache_names.cpp ----

// Suffix of native overlay libraries on this host.
constexpr const char* OVERLAY_LIB_SUFFIX = ".so";
constexpr const char* OVERLAY_ARCH_TAG = "linux-x64";
constexpr int OVERLAY_ABI = 21;
constexpr int OVERLAY_TIER_GCC = 2;
constexpr int OVERLAY_TIER_TCC = 1;

// The tier folder: root/game/tier/arch/cg10_a4319b6f_gcHHHHHHHH_f0.
std::string overlay_tier_dir(const std::string& root, const std::string& game, const char* tier,
                             uint32_t config_hash);
// The ABI marker file of a tier folder.
std::string overlay_abi_marker_path(const std::string& tier_dir);
// path with its final library suffix replaced by suffix; empty when path lacks the suffix.
std::string overlay_sidecar_path(const std::string& path, const char* suffix);
// 1 when the path component (split at '/') equals name exactly.
int path_component_eq(const std::string& path, const char* name);
// 1 when both paths are the same text (the cache lives on a case-sensitive file system).
int cache_path_equal(const std::string& a, const std::string& b);
