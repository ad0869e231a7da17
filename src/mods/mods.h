// Mod packages: public interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// ---- disc patches ----

// Applies the active mod plan's disc writes and overlays to one sector in
// place: raw != 0 for a whole 2,352-byte sector, 0 for 2,048 user-data bytes.
void mod_runtime_patch_disc_sector(uint32_t lba, int raw, unsigned char* data, uint32_t length);

// ---- runtime hooks ----

// Runs the per-vblank callback of every plugin in the mod plan.
void mod_runtime_on_vblank();
// Every dispatched PC; at the first dispatch of the game's entry applies the mod plan's writes.
void mod_runtime_on_dispatch(uint32_t pc);
// Calls the function-entry plugin callbacks registered for pc.
void psx_mod_function_entry(uint32_t* gpr, uint32_t pc);

namespace CorvantisV4 {

// ---- package_model.cpp ----

struct ModAuthorLink {
    std::string name;
    std::string url;
};

struct ModTarget {
    std::string game_id;
    std::string exe_sha256;
    std::string disc_sha256;
};

struct ModRequirement {
    std::string id;
    std::string version = "*";
};

struct ModFeature {
    std::string id;
    std::string name;
    std::string author;
    std::string description;
    std::string group = "General";
    bool default_enabled = false;
    bool hidden = false;
    bool implicit = false;
};

enum class ModOptionType : int32_t { boolean = 0, choice = 1, integer = 2 };

struct ModChoice {
    std::string value;
    std::string label;
};

struct ModOption {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string group;
    ModOptionType type = ModOptionType::boolean;
    std::string default_value;
    int64_t min = 0;
    int64_t max = 0;
    int64_t step = 1;
    std::vector<ModChoice> choices;
    std::string disabled_by;
};

enum class ModConstraintKind : int32_t { ordered_integer = 0, requires_feature = 1 };
enum class ModConstraintDirection : int32_t { nondecreasing = 0, nonincreasing = 1 };

struct ModConstraint {
    std::string feature;
    ModConstraintKind kind = ModConstraintKind::ordered_integer;
    ModConstraintDirection direction = ModConstraintDirection::nondecreasing;
    std::vector<std::string> options;
    std::string requires_feature;
    std::string requires_option;
    std::string requires_value;
};

struct ModResource {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string file_patterns;
    std::string file_description;
    std::string format;
    bool required = false;
};

// ---- manifest_patches.cpp (records) ----

enum class ModValueEncoding : int32_t { u8 = 0, u16le = 1, u32le = 2, mips_lui_ori_u32 = 3 };

enum class ModPatchTarget : int32_t { main_exe = 0, disc_raw = 1, disc_user = 2 };

enum class ModIntegerPredicateOp : int32_t { eq = 0, ne = 1, lt = 2, le = 3, gt = 4, ge = 5 };

struct ModPatchField {
    uint64_t offset = 0;
    std::vector<unsigned char> replace;
    std::string option;
    ModValueEncoding encoding = ModValueEncoding::u8;
    int64_t addend = 0;
};

struct ModPatch {
    std::string feature;
    ModPatchTarget target = ModPatchTarget::main_exe;
    uint64_t address = 0;
    std::vector<unsigned char> expected;
    std::vector<unsigned char> replace;
    std::string replace_from_option;
    ModValueEncoding replace_from_encoding = ModValueEncoding::u8;
    uint64_t replace_from_offset = 0;
    int64_t replace_from_addend = 0;
    bool omit_when_default = false;
    std::string when_option;
    std::string when_value;
    std::map<std::string, std::string> conditions;
    bool has_when_integer = false;
    std::string when_integer_option;
    ModIntegerPredicateOp when_integer_op = ModIntegerPredicateOp::eq;
    int64_t when_integer_value = 0;
    std::vector<ModPatchField> fields;
    int64_t order = 0;
};

struct ModOverlay {
    std::string feature;
    ModPatchTarget target = ModPatchTarget::disc_raw;
    uint64_t offset = 0;
    std::filesystem::path file;
    std::string sha256;
    std::string expected_sha256;
    uint64_t payload_size = 0;
    std::map<std::string, std::string> conditions;
    bool has_when_feature = false;
    std::string when_feature_package;
    std::string when_feature_feature;
    bool when_feature_enabled = true;
    int64_t order = 0;
};

struct ModPlugin {
    std::string feature;
    std::string id;
    std::map<std::string, std::string> conditions;
    int64_t order = 0;
};

struct ModDerivedDisc {
    std::string kind = "vcdiff";
    std::filesystem::path patch;
    std::string patch_sha256;
    uint64_t output_size = 0;
    std::string output_sha256;
    std::string when_option;
    std::string when_value;
    std::map<std::string, std::string> conditions;
};

struct ModPackage {
    int32_t format_version = 0;
    std::string id;
    std::string version;
    std::string name;
    std::string author;
    std::vector<ModAuthorLink> author_links;
    std::string description;
    std::string license;
    std::string source_name;
    std::string source_url;
    std::string resolver = "declarative";
    std::string save_compatibility = "shared";
    std::filesystem::path directory;
    std::vector<ModTarget> targets;
    std::vector<ModRequirement> dependencies;
    std::vector<std::string> conflicts;
    std::vector<ModFeature> features;
    std::vector<ModOption> options;
    std::vector<ModConstraint> constraints;
    std::vector<ModResource> resources;
    std::vector<ModPatch> patches;
    std::vector<ModOverlay> overlays;
    std::vector<ModPlugin> plugins;
    std::vector<ModDerivedDisc> derived_discs;

    ModPackage() = default;
    ModPackage(const ModPackage&) = default;
    ModPackage& operator=(const ModPackage&) = default;
    // A moved-from package is left empty (default-constructed).
    ModPackage(ModPackage&& other) noexcept;
    ModPackage& operator=(ModPackage&& other) noexcept;
};

// Identifier rule: 1-96 bytes of a-z, 0-9, '-', '.', '_', not starting or
// ending with '.'.
bool valid_id(const std::string& text);
// First feature / option with exactly these ids, or null.
const ModFeature* find_feature(const ModPackage& package, const std::string& feature_id);
const ModOption* find_option(const ModPackage& package, const std::string& feature_id,
                             const std::string& option_id);
// Base-10 signed 64-bit integer in its one canonical spelling. The value is
// stored once the whole text parsed, even when the spelling is not canonical.
bool parse_canonical_int64(const std::string& text, int64_t& out);
bool valid_option_value(const ModOption& option, const std::string& value);
// Ordering test of an ordered_integer constraint; `value_of` maps an option
// id to its current value text. On a violation `reason` (may be null) names it.
bool constraint_satisfied(const ModPackage& package, const ModConstraint& constraint,
                          const std::function<std::string(const std::string&)>& value_of,
                          std::string* reason);

// ---- semantic_version.cpp ----

struct SemanticVersion {
    int64_t major = 0;
    int64_t minor = 0;
    int64_t patch = 0;
    std::string prerelease;
    bool valid = false;
};

SemanticVersion parse_semver(const std::string& text);
// Negative, 0 or positive as a orders before, with or after b.
int compare_semver(const std::string& a, const std::string& b);
bool version_satisfies(const std::string& version, const std::string& requirement);

// ---- value_encodings.cpp ----

bool parse_value_encoding(const std::string& text, ModValueEncoding& encoding);
uint32_t value_encoding_width(ModValueEncoding encoding);
uint64_t value_encoding_maximum(ModValueEncoding encoding);
// Whether every value of the integer option plus `addend` fits the encoding.
bool option_range_fits_encoding(const ModOption& option, ModValueEncoding encoding, int64_t addend);
// Whether 8 bytes are `lui r, hi` followed by `ori r, r, lo` for r != r0.
bool is_linked_lui_ori_pair(const unsigned char* bytes);
// Places the image of v (already range-checked) at `offset` of `bytes`; for
// the MIPS pair only the two 16-bit immediates change.
void write_encoded_value(ModValueEncoding encoding, uint64_t v, std::vector<unsigned char>& bytes,
                         size_t offset);
struct ModByteSpan {
    uint32_t start = 0;
    uint32_t length = 0;
};
// The guard bytes an encoded sparse field at `offset` owns.
std::vector<ModByteSpan> encoded_field_spans(ModValueEncoding encoding, uint32_t offset);
bool spans_overlap(const ModByteSpan& a, const ModByteSpan& b);

// ---- package_files.cpp ----

// Whether a relative name from a package may be joined to a package folder
// without leaving it.
bool safe_archive_name(const std::string& name);
// Reads a whole file of at most 256 MiB.
bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string* error);

// ---- manifest_reader.cpp ----

class ModPackageManager {
public:
    // Reads and validates one manifest.toml; on failure `error` (may be null)
    // becomes "<path>: <message>".
    static bool read_manifest(const std::filesystem::path& path, ModPackage& package,
                              std::string* error);
};

}  // namespace CorvantisV4
