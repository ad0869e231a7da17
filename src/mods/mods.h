// Mod packages: public interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cpu_state.h"

// ---- disc patches ----

// Applies the active mod plan's disc writes and overlays to one sector in
// place: raw != 0 for a whole 2,352-byte sector, 0 for 2,048 user-data bytes.
void mod_runtime_patch_disc_sector(uint32_t lba, int raw, unsigned char* data, uint32_t length);

// ---- runtime hooks ----

// Runs the per-vblank callback of every plugin in the mod plan.
void mod_runtime_on_vblank();
// After a state load: re-checks the plan's main-executable writes against the restored RAM.
void mod_runtime_on_savestate_loaded();
// Every dispatched PC; at the first dispatch of the game's entry applies the mod plan's writes.
void mod_runtime_on_dispatch(uint32_t pc);
// Calls the function-entry plugin callbacks registered for pc.
void psx_mod_function_entry(CPUState* ctx, uint32_t pc);
// After a save state was restored: brings RAM in line with the mod plan.
void mod_runtime_on_savestate_loaded();
// Once the drive holds the disc: sectors may be patched from now on.
void mod_runtime_enable_disc_patches();

// ---- plugin_interface.cpp ----

using FunctionEntryCallback = void (*)(CPUState* ctx, uint32_t pc);

// ---- plugin interface (unmangled) ----

extern "C" {
int psx_mod_register_activation_plugin(const char* id, void (*callback)());
int psx_mod_register_vblank_plugin(const char* id, void (*callback)());
// Effective value of an option of the active plan's package; 1 when it is
// non-empty and fits with its NUL into `size` bytes.
int psx_mod_option_value(const char* package_id, const char* feature_id, const char* option_id, char* buffer,
                         unsigned size);
// Path of the named resource of the plugin currently being called.
int psx_mod_current_resource_path(const char* resource_id, char* buffer, unsigned size);
int psx_mod_register_function_entry_plugin(const char* id, uint32_t address, FunctionEntryCallback callback);
int psx_mod_game_started();
uint32_t psx_mod_read_byte(uint32_t address);
uint32_t psx_mod_read_half(uint32_t address);
uint32_t psx_mod_read_word(uint32_t address);
void psx_mod_write_byte(uint32_t address, uint32_t value);
void psx_mod_write_half(uint32_t address, uint32_t value);
void psx_mod_write_word(uint32_t address, uint32_t value);
void psx_mod_write_code_word(uint32_t address, uint32_t value);
uint32_t psx_mod_alloc_guest_memory(uint32_t size, uint32_t alignment);
uint32_t psx_mod_alloc_gpu_dma_memory(uint32_t size, uint32_t alignment);
uint32_t psx_mod_widescreen_x_margin();
uint32_t psx_mod_display_width();
uint32_t psx_mod_display_height();
}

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

// ---- deflate.cpp ----

// Decodes raw DEFLATE data into exactly `expected_size` bytes; false for a
// malformed stream or any other output size.
bool inflate_deflate(const unsigned char* data, size_t size, size_t expected_size,
                     std::vector<unsigned char>& out);

// ---- argument_quoting.cpp ----

// The text that stands for one argument on a Windows command line.
std::u16string quote_windows_argument(const std::u16string& argument);

// ---- package_store.cpp (selection records) ----

struct ModFeatureSelection {
    bool enabled = false;
    // While false, the feature's default_enabled counts instead of `enabled`.
    bool explicit_enabled = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> resources;
};

struct ModSelection {
    bool enabled = false;
    // Empty means the highest installed version.
    std::string version;
    std::map<std::string, std::string> values;
    std::map<std::string, ModFeatureSelection> features;
};

using ModPackageVersions = std::map<std::string, ModPackage>;
using ModPackageMap = std::map<std::string, ModPackageVersions>;
using ModSelectionMap = std::map<std::string, ModSelection>;
// Package folder name -> names of its version folders whose manifest did not read.
using ModSkippedMap = std::map<std::string, std::set<std::string>>;

// ---- mod plan record (resolution.cpp) ----

struct ModResolution {
    struct Write {
        struct Field {
            uint64_t offset = 0;
            std::vector<unsigned char> bytes;
        };
        ModPatchTarget target = ModPatchTarget::main_exe;
        uint64_t address = 0;
        std::vector<unsigned char> expected;
        // Whole-window write: as long as `expected`; empty for a sparse write.
        std::vector<unsigned char> replace;
        // Sparse write: the only bytes written, sorted by offset.
        std::vector<Field> fields;
        std::string package;
        std::string feature;
    };
    struct Overlay {
        ModPatchTarget target = ModPatchTarget::disc_raw;
        uint64_t offset = 0;
        std::vector<unsigned char> payload;
        std::string sha256;
        std::string expected_sha256;
        std::string package;
        std::string feature;
    };
    struct DerivedDisc {
        std::string kind;
        std::filesystem::path patch;
        std::string patch_sha256;
        uint64_t output_size = 0;
        std::string output_sha256;
        std::string package;
    };
    struct Plugin {
        std::string id;
        std::string package;
        std::string feature;
    };
    struct Resource {
        std::string package;
        std::string feature;
        std::string id;
        std::filesystem::path path;
    };
    struct Diagnostic {
        std::string message;
        std::string resource;
        std::string package;
        std::string feature;
        std::string other_package;
        std::string other_feature;
    };

    bool ok = false;
    std::string fingerprint;
    // Point into the store's packages; valid until the store is rescanned or edited.
    std::vector<const ModPackage*> packages;
    std::vector<Write> writes;
    std::vector<Overlay> overlays;
    std::vector<DerivedDisc> derived_discs;
    std::vector<Plugin> plugins;
    std::vector<Resource> resources;
    std::vector<Diagnostic> diagnostics;
    std::vector<std::string> errors;

    ModResolution() = default;
    ModResolution(const ModResolution&) = default;
    ModResolution& operator=(const ModResolution&) = default;
    // A moved-from plan is left empty.
    ModResolution(ModResolution&& other) noexcept;
    ModResolution& operator=(ModResolution&& other) noexcept;
};

struct ModBuiltinResolverContext {
    const std::map<std::string, const ModPackage*>* active_packages = nullptr;
    const ModSelectionMap* selections = nullptr;
};

// ---- package_store.cpp ----

class ModPackageManager {
public:
    explicit ModPackageManager(std::filesystem::path root_path = {});

    // Replaces the root and forgets every package and selection.
    void set_root(std::filesystem::path root_path);
    // Rebuilds `packages` from <root>/packages/<id>/<version>/manifest.toml.
    bool scan(std::string* error);

    const ModPackage* selected_package(const std::string& package_id) const;
    const ModFeature* selected_feature(const std::string& package_id, const std::string& feature_id) const;
    bool feature_enabled(const std::string& package_id, const std::string& feature_id) const;
    std::string feature_option_value(const std::string& package_id, const std::string& feature_id,
                                     const std::string& option_id) const;
    std::filesystem::path feature_resource_path(const std::string& package_id, const std::string& feature_id,
                                                const std::string& resource_id) const;

    // ---- selection_state.cpp ----
    bool load_state(std::string* error);
    bool save_state(std::string* error) const;

    // ---- selection_editing.cpp ----
    bool set_enabled(const std::string& package_id, bool enabled, std::string* error);
    bool select_version(const std::string& package_id, const std::string& version, std::string* error);
    bool remove_version(const std::string& package_id, const std::string& version, std::string* error);
    bool set_option(const std::string& package_id, const std::string& option_id, const std::string& value,
                    std::string* error);
    bool set_feature_enabled(const std::string& package_id, const std::string& feature_id, bool enabled,
                             std::string* error);
    bool set_feature_option(const std::string& package_id, const std::string& feature_id,
                            const std::string& option_id, const std::string& value, std::string* error);
    bool set_feature_resource_path(const std::string& package_id, const std::string& feature_id,
                                   const std::string& resource_id, const std::filesystem::path& path,
                                   std::string* error);

    // ---- resolution.cpp ----
    ModResolution resolve(const std::string& game_id, const std::string& exe_sha256,
                          const std::string& disc_sha256) const;

    // ---- manifest_reader.cpp ----
    // Reads and validates one manifest.toml; on failure `error` (may be null)
    // becomes "<path>: <message>".
    static bool read_manifest(const std::filesystem::path& path, ModPackage& package,
                              std::string* error);

    std::filesystem::path root;
    ModPackageMap packages;
    ModSelectionMap selections;
    // Versions the last scan left out because their manifest did not read.
    ModSkippedMap skipped;
    // zip_installer.cpp: unpacks a package archive into a staging folder and
    // publishes it as packages/<id>/<version> with one rename.
    bool install_archive(const std::filesystem::path& archive, std::string* installed_id,
                         std::string* installed_version, std::string* error);

private:
    bool edit_feature_candidate(const std::string& package_id, const std::string& feature_id,
                                const std::function<bool(const ModPackage&, ModSelection&, std::string*)>& change,
                                std::string* error);
};

// Exactly one feature, and that one implicit.
bool is_legacy_package(const ModPackage& package);
// The package version a selection picks, or null.
const ModPackage* find_selected(const ModPackageMap& packages, const std::string& package_id,
                                const ModSelection& selection);
bool is_feature_enabled(const ModPackage& package, const ModSelection& selection, const ModFeature& feature);
bool has_enabled_feature(const ModPackage& package, const ModSelection& selection);
std::string effective_option_value(const ModPackage& package, const ModSelection& selection,
                                   const std::string& feature_id, const std::string& option_id);
std::filesystem::path effective_resource_path(const ModPackage& package, const ModSelection& selection,
                                              const std::string& feature_id, const std::string& resource_id);

// ---- selection_state.cpp ----

// The text as a TOML basic string.
std::string quote_toml(const std::string& text);

// ---- feature_requirements.cpp ----

bool runtime_constraint_satisfied(const ModPackage& package, const ModSelection& selection,
                                  const ModConstraint& constraint, std::string* message);
bool package_constraints_satisfied(const ModPackage& package, const ModSelection& selection,
                                   std::string& failing_feature, std::string& message);
bool apply_feature_requirements(const ModPackage& package, ModSelection& selection, const std::string& feature_id,
                                std::set<std::string>& in_progress, std::string* error);
void cascade_unsatisfied_feature_requirements(const ModPackage& package, ModSelection& selection);

// ---- plan_text.cpp ----

std::string hex_bytes(const std::vector<unsigned char>& bytes);
// SHA-256 of the bytes as 64 lower-case hex digits.
std::string fingerprint_text(const void* bytes, size_t length);
std::string fingerprint_text(const std::vector<unsigned char>& bytes);
std::string canonical_resolution(const std::vector<const ModPackage*>& packages, const ModSelectionMap& selections,
                                 const std::vector<ModResolution::Write>& writes,
                                 const std::vector<ModResolution::Overlay>& overlays,
                                 const std::vector<ModResolution::DerivedDisc>& derived_discs,
                                 const std::vector<ModResolution::Plugin>& plugins,
                                 const std::vector<ModResolution::Resource>& resources,
                                 const std::string& disc_sha256);

// ---- plugin_registry.cpp ----

using ModPluginCallback = void (*)();

struct RegisteredPlugin {
    ModPluginCallback activation = nullptr;
    ModPluginCallback vblank = nullptr;
};

using ModBuiltinResolver =
    std::function<bool(const ModPackage&, const ModSelection&, const ModBuiltinResolverContext&,
                       std::vector<ModResolution::Write>&, std::vector<std::string>&)>;

std::map<std::string, RegisteredPlugin>& registered_plugins();
std::map<std::string, ModBuiltinResolver>& builtin_resolvers();
bool mod_register_activation_plugin(const std::string& id, ModPluginCallback callback);
bool mod_register_vblank_plugin(const std::string& id, ModPluginCallback callback);
bool mod_plugin_registered(const std::string& id);
void mod_invoke_activation_plugin(const std::string& id);
void mod_invoke_vblank_plugin(const std::string& id);
void mod_clear_plugins_for_tests();
bool mod_register_builtin_resolver(const std::string& id, ModBuiltinResolver resolver);
void mod_clear_builtin_resolvers_for_tests();

// ---- main_write.cpp ----

// The bus services a main-executable write goes through.
struct MainWriteBus {
    void (*store_byte)(uint32_t address, uint32_t value) = nullptr;
    void (*mark_code)(uint32_t physical, uint32_t length) = nullptr;
};
// Stores the owned bytes of one main_exe write; checks no guard.
void apply_main_write(const ModResolution::Write& write);
void apply_main_write(const ModResolution::Write& write, const MainWriteBus& bus);
// Reports [address, address + length) as changed code; RAM mirror addresses
// are folded onto the 2 MB of RAM first.
void mark_changed_code(uint32_t address, uint32_t length, void (*mark_code)(uint32_t, uint32_t));

// ---- mod_runtime.cpp ----

// Opens the package store over the mods directory and reads the selections.
bool mod_runtime_initialize(const std::filesystem::path& mods_directory, const std::string& game_id,
                            uint32_t entry_address, const std::filesystem::path& executable, std::string* error);
// Resolves, checks and activates the plan for the disc about to be mounted.
bool mod_runtime_commit(const std::filesystem::path& disc_path, std::string* error);
// A netplay session runs without mods.
bool mod_runtime_clear_for_netplay(std::string* error);
const std::string& mod_runtime_fingerprint();
const std::filesystem::path& mod_runtime_effective_disc_path();
// Calls every plan plugin's activation callback once.
void mod_runtime_activate_plugins();

// ---- disc_fingerprints.cpp ----

// The file that holds a cue sheet's bytes (its first FILE); other images as given.
std::filesystem::path raw_image_path(const std::filesystem::path& image, std::string* error);
bool sha256_disc_range(const std::filesystem::path& image, ModPatchTarget target, uint64_t offset,
                       uint64_t length, std::string& out, std::string* error);
bool sha256_file(const std::filesystem::path& path, std::string& out, std::string* error);

// ---- derived_disc.cpp ----

struct RuntimeMods;
// Builds (or finds cached) the derived disc image the plan asks for; an empty
// path when it asks for none.
bool materialize_derived_disc(const RuntimeMods& state, const ModResolution& plan,
                              std::filesystem::path& derived_path, std::string* error);

}  // namespace CorvantisV4

// ---- hooks into the layers below (hooks.cpp) ----

// Fills the entries of the mod runtime in the layers below (start-up).
void mods_register_hooks();
