/*
 * Reads the [widescreen.cull] table of a game's configuration, checks it and stores the result in
 * GameConfig. read_widescreen_cull finds the table and runs the readers in turn: plain address
 * lists, then the keep and angle entries, the aspect cone, and last the guards, screen sizes and
 * switches. Entries that name an instruction carry its address and the expected machine word, and
 * that word must be of a kind the entry can apply to. Bad values end in config_error, which does
 * not return, so code after a check may rely on it. The readers store as they go, so a failure
 * leaves the results of earlier ones in config.
 */
#include "config/game_sections.h"
#include "config/instruction_fields.h"

#include <fmt/format.h>

#include <array>
#include <set>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;
using SiteList = std::vector<uint32_t> GameConfig::*;

// Ties a TOML key to the GameConfig vector it fills, through a pointer to member.
struct SiteListKey {
    const char* key;
    SiteList field;
};

// A further plain address list needs only its vector in GameConfig and a row here.
constexpr SiteListKey SITE_LISTS[] = {
    {"bias_sites", &GameConfig::bias_sites},
    {"range_sites", &GameConfig::range_sites},
    {"a1_sites", &GameConfig::a1_sites},
    {"screen_x_sites", &GameConfig::screen_x_sites},
    {"slti_sites", &GameConfig::slti_sites},
    {"slti_lower_sites", &GameConfig::slti_lower_sites},
    {"bltz_sites", &GameConfig::bltz_sites},
    {"negsub_sites", &GameConfig::negsub_sites},
    {"vxrange_sites", &GameConfig::vxrange_sites},
    {"depth_sites", &GameConfig::depth_sites},
    {"plane_nx_sites", &GameConfig::plane_nx_sites},
    {"xclip_load_sites", &GameConfig::xclip_load_sites},
    {"nclip_keep_sites", &GameConfig::nclip_keep_sites},
    {"nclip_exact_sites", &GameConfig::nclip_exact_sites},
    {"branch_keep_sites", &GameConfig::branch_keep_sites},
};

// The error messages spell these limits out as text, so a changed limit needs its message changed
// too.
constexpr uint32_t INSTRUCTION_ALIGN = 4;
constexpr uint32_t HALFWORD_ALIGN = 2;
constexpr int64_t REG_MAX = 31;
constexpr int64_t GUARD_PIXELS_MAX = 256;
constexpr int64_t ANGLE_IMM_MIN = 1;
constexpr int64_t ANGLE_IMM_MAX = 1023;
constexpr int64_t COSINE_MIN = 1;
constexpr int64_t COSINE_MAX = 1023;
constexpr int64_t OBJECT_TYPE_OFFSET_MAX = 65535;
constexpr int64_t CONE_PIXELS_MAX = 256;
constexpr int64_t QUEUE_CAPACITY_MIN = 1;
constexpr int64_t QUEUE_CAPACITY_MAX = 32767;
// Sizes the three queue arrays, which are also assigned whole to GameConfig, so both sides must
// agree on it. The messages say "exactly three".
constexpr size_t QUEUE_COUNT = 3;

// Both ends belong to the range.
bool in_range(int64_t v, int64_t lo, int64_t hi)
{
    return v >= lo && v <= hi;
}

// Builds the dotted name that parse_hex puts in its error, such as
// widescreen.cull.aspect_cone.forward_addr.
std::string hex_name(const char* table, const std::string& key)
{
    return fmt::format("widescreen.cull.{}.{}", table, key);
}

void read_hex_list(const toml::value& table, const char* key, std::vector<uint32_t>& list)
{
    append_hex_list(table, key, fmt::format("widescreen.cull.{}", key), list);
}

// ---- [[widescreen.cull.keep]] ----

bool is_set_less_than(uint32_t word)
{
    // The immediate forms have opcodes of their own; the register forms share SPECIAL with many
    // other instructions, so their funct field must be tested as well. 0x28420140 (SLTI) and
    // 0x0043102A (SLT) both pass.
    const uint32_t op = mips::opcode(word);
    if (op == mips::OP_SLTI || op == mips::OP_SLTIU) return true;
    return op == mips::OP_SPECIAL && (mips::funct(word) == mips::FUNCT_SLT || mips::funct(word) == mips::FUNCT_SLTU);
}

void read_keep(const toml::value& cull, const std::string& context, GameConfig& config)
{
    if (!cull.contains("keep")) return;
    std::set<uint32_t> seen;
    for (const toml::value& entry : toml::find(cull, "keep").as_array()) {
        WidescreenCullKeepSite site;
        site.address = parse_hex(toml::find<std::string>(entry, "address"), "widescreen.cull.keep.address");
        site.expected = parse_hex(toml::find<std::string>(entry, "expected"), "widescreen.cull.keep.expected");
        // Kept at 64 bits until it has been tested, so a huge number cannot wrap to 0 or 1.
        const auto result = toml::find<int64_t>(entry, "result");
        if (!is_set_less_than(site.expected))
            config_error(fmt::format("{}: [[widescreen.cull.keep]] expected must be SLT/SLTU/SLTI/SLTIU", context));
        // A set-less-than instruction yields nothing but 0 or 1, so no other forced result makes
        // sense.
        if (result != 0 && result != 1)
            config_error(fmt::format("{}: [[widescreen.cull.keep]] result must be 0 or 1", context));
        // Compared by physical address, so two spellings that physical_address maps to one value
        // are duplicates. The message shows the address as written.
        if (!seen.insert(physical_address(site.address)).second)
            config_error(fmt::format("{}: duplicate [[widescreen.cull.keep]] address 0x{:08X}", context, site.address));
        site.result = static_cast<int32_t>(result);
        config.cull_keep.push_back(site);
    }
}

// ---- [[widescreen.cull.angle]] ----

bool is_angle_limit(uint32_t word)
{
    const uint32_t op = mips::opcode(word);
    // With register zero as its source, the instruction simply loads a constant. 0x24020200 loads
    // 512 and passes; 0x24420200 adds 512 to a register and is refused.
    return (op == mips::OP_ADDI || op == mips::OP_ADDIU) && mips::rs(word) == 0 &&
           in_range(mips::imm16(word), ANGLE_IMM_MIN, ANGLE_IMM_MAX);
}

void read_angle(const toml::value& cull, const std::string& context, GameConfig& config)
{
    if (!cull.contains("angle")) return;
    std::set<uint32_t> seen;
    for (const toml::value& entry : toml::find(cull, "angle").as_array()) {
        WidescreenAngleSite site;
        site.address = parse_hex(toml::find<std::string>(entry, "address"), "widescreen.cull.angle.address");
        site.expected = parse_hex(toml::find<std::string>(entry, "expected"), "widescreen.cull.angle.expected");
        if (!is_angle_limit(site.expected))
            config_error(fmt::format(
                "{}: [[widescreen.cull.angle]] expected must be ADDI/ADDIU rt,zero,imm with imm in [1, 1023]",
                context));
        // MIPS instructions are four bytes long and aligned to four, so an address such as
        // 0x80010002 cannot hold one.
        if (site.address % INSTRUCTION_ALIGN != 0)
            config_error(
                fmt::format("{}: cull-angle address 0x{:08X} is not instruction-aligned", context, site.address));
        if (!seen.insert(physical_address(site.address)).second)
            config_error(fmt::format("{}: duplicate cull-angle address 0x{:08X}", context, site.address));
        config.cull_angle.push_back(site);
    }
}

// ---- [widescreen.cull.aspect_cone] ----

// The table's values as read, before they are stored.
struct AspectCone {
    uint32_t forward_addr = 0;
    int64_t object_type_offset = 0;
    // Integers stay 64 bits wide until the checks are done: a register given as 4294967297 is
    // refused instead of wrapping to 1.
    int64_t object_reg = 0, x_reg = 0, z_reg = 0, y_reg = 0;
    int64_t hysteresis_pixels = 0;
    int64_t queue_reserve = 0;
    std::array<uint32_t, QUEUE_COUNT> queue_count_addrs{};
    std::array<int64_t, QUEUE_COUNT> queue_capacities{};
    std::array<uint32_t, QUEUE_COUNT> queue_type_masks{};
};

// Reads and checks the aspect_cone table without touching GameConfig. read_parameters must come
// first, because read_sites takes its result for the registers that a site leaves out.
class AspectConeReader {
public:
    AspectConeReader(const toml::value& table, const std::string& context) : table_(table), context_(context) {}

    AspectCone read_parameters() const;
    std::vector<WidescreenAspectConeSite> read_sites(const AspectCone& cone) const;

private:
    // Marked noreturn so that the checks need no return after a failure; config_error must
    // therefore never come back.
    [[noreturn]] void fail(const std::string& what) const
    {
        config_error(fmt::format("{}: [widescreen.cull.aspect_cone] {}", context_, what));
    }
    [[noreturn]] void fail_site(const std::string& what) const
    {
        config_error(fmt::format("{}: [[widescreen.cull.aspect_cone.sites]] {}", context_, what));
    }

    void check_parameters(const AspectCone& cone) const;
    std::array<uint32_t, QUEUE_COUNT> read_hex_triple(const char* key) const;
    std::array<int64_t, QUEUE_COUNT> read_capacities() const;
    void check_queues(const AspectCone& cone) const;
    int64_t read_site_reg(const toml::value& site, const char* key, int64_t fallback) const;
    WidescreenAspectConeSite read_site(const toml::value& entry, const AspectCone& cone) const;

    // Held by reference, so the table and the context must outlive the reader.
    const toml::value& table_;
    const std::string& context_;
};

std::array<uint32_t, QUEUE_COUNT> AspectConeReader::read_hex_triple(const char* key) const
{
    // A missing key or an element that is not a string makes toml::find throw, so both hex triples
    // are required.
    const auto texts = toml::find<std::vector<std::string>>(table_, key);
    // Must precede the loop, which indexes the list without a check of its own.
    if (texts.size() != QUEUE_COUNT) fail(fmt::format("{} must contain exactly three values", key));
    std::array<uint32_t, QUEUE_COUNT> words{};
    for (size_t i = 0; i < QUEUE_COUNT; ++i) words[i] = parse_hex(texts[i], hex_name("aspect_cone", key));
    return words;
}

std::array<int64_t, QUEUE_COUNT> AspectConeReader::read_capacities() const
{
    const auto values = toml::find<std::vector<int64_t>>(table_, "queue_capacities");
    if (values.size() != QUEUE_COUNT) fail("queue_capacities must contain exactly three values");
    std::array<int64_t, QUEUE_COUNT> capacities{};
    for (size_t i = 0; i < QUEUE_COUNT; ++i) {
        // Only the sign is tested here. Zero and values above 32767 get through and are refused by
        // check_queues.
        if (values[i] < 0) fail("queue_capacities values must be non-negative");
        capacities[i] = values[i];
    }
    return capacities;
}

void AspectConeReader::check_parameters(const AspectCone& cone) const
{
    if (!in_range(cone.object_type_offset, 0, OBJECT_TYPE_OFFSET_MAX)) fail("object_type_offset must be in [0, 65535]");
    // MIPS has 32 general registers, numbered 0 to 31. These four also serve as defaults for the
    // sites.
    for (int64_t reg : {cone.object_reg, cone.x_reg, cone.z_reg, cone.y_reg})
        if (!in_range(reg, 0, REG_MAX)) fail("register indices must be in [0, 31]");
    // Only the absolute limit of queue_reserve is tested here; its relation to the capacities has
    // to wait until those are read.
    if (!in_range(cone.hysteresis_pixels, 0, CONE_PIXELS_MAX) || !in_range(cone.queue_reserve, 0, CONE_PIXELS_MAX))
        fail("hysteresis_pixels and queue_reserve must be in [0, 256]");
    if (cone.forward_addr % HALFWORD_ALIGN != 0) fail("forward_addr must be halfword-aligned");
}

// Queue by queue; a queue's type mask must not share a bit with an earlier queue's.
void AspectConeReader::check_queues(const AspectCone& cone) const
{
    uint32_t earlier_masks = 0;
    for (size_t i = 0; i < QUEUE_COUNT; ++i) {
        if (cone.queue_count_addrs[i] % HALFWORD_ALIGN != 0) fail("queue_count_addrs values must be halfword-aligned");
        if (!in_range(cone.queue_capacities[i], QUEUE_CAPACITY_MIN, QUEUE_CAPACITY_MAX))
            fail("queue_capacities values must be in [1, 32767]");
        // At least one slot must remain beyond the reserve: 8 is refused against capacities 64, 32
        // and 8 because of the last one.
        if (cone.queue_reserve >= cone.queue_capacities[i])
            fail("queue_reserve must be smaller than every queue capacity");
        // For masks 0x1, 0x6 and 0x4 the third meets 0x7 gathered so far, shares bit 0x4 and is
        // refused. A zero mask overlaps nothing and passes.
        if (cone.queue_type_masks[i] & earlier_masks) fail("queue_type_masks must not overlap");
        earlier_masks |= cone.queue_type_masks[i];
    }
}

// The result has passed both checks, so later code can narrow its values without testing them
// again.
AspectCone AspectConeReader::read_parameters() const
{
    AspectCone cone;
    cone.forward_addr =
        parse_hex(toml::find<std::string>(table_, "forward_addr"), hex_name("aspect_cone", "forward_addr"));
    cone.object_type_offset = toml::find<int64_t>(table_, "object_type_offset");
    cone.object_reg = toml::find<int64_t>(table_, "object_reg");
    cone.x_reg = toml::find<int64_t>(table_, "x_reg");
    cone.z_reg = toml::find<int64_t>(table_, "z_reg");
    cone.y_reg = toml::find<int64_t>(table_, "y_reg");
    // These two are optional and default to 0; the keys read with toml::find above must be
    // present.
    cone.hysteresis_pixels = integer_or(table_, "hysteresis_pixels", 0);
    cone.queue_reserve = integer_or(table_, "queue_reserve", 0);
    // Runs before the queue lists are read, so an error in a single value is reported ahead of one
    // in the lists.
    check_parameters(cone);
    cone.queue_count_addrs = read_hex_triple("queue_count_addrs");
    cone.queue_capacities = read_capacities();
    cone.queue_type_masks = read_hex_triple("queue_type_masks");
    check_queues(cone);
    return cone;
}

int64_t AspectConeReader::read_site_reg(const toml::value& site, const char* key, int64_t fallback) const
{
    // The site's own register wins over the cone's. The fallback has already passed
    // check_parameters, so a failure here comes from the site's own key.
    const int64_t reg = integer_if_present(site, key).value_or(fallback);
    if (!in_range(reg, 0, REG_MAX)) fail_site(fmt::format("{} must be in [0, 31]", key));
    return reg;
}

bool is_cone_slt(uint32_t word)
{
    // The mask keeps opcode, shift amount and funct. SPECIAL is opcode 0, so a plain SLT leaves
    // just its funct: 0x0043102A becomes 0x2A. With a nonzero shift amount, 0x0043106A becomes
    // 0x6A and does not match.
    return (word & mips::OP_SHAMT_FUNCT_MASK) == mips::FUNCT_SLT;
}

// An SLT (shift amount 0) carries no threshold of its own: 0 lies outside the
// valid range and stands for none. A signed SLTI defaults to its immediate.
int64_t default_cosine_threshold(uint32_t word)
{
    return is_cone_slt(word) ? 0 : mips::imm16(word);
}

WidescreenAspectConeSite AspectConeReader::read_site(const toml::value& entry, const AspectCone& cone) const
{
    WidescreenAspectConeSite site;
    site.address = parse_hex(toml::find<std::string>(entry, "address"), hex_name("aspect_cone.sites", "address"));
    site.expected = parse_hex(toml::find<std::string>(entry, "expected"), hex_name("aspect_cone.sites", "expected"));
    // The unsigned forms, which [[widescreen.cull.keep]] accepts, are refused here.
    if (!is_cone_slt(site.expected) && mips::opcode(site.expected) != mips::OP_SLTI)
        fail_site("expected must be signed SLTI or SLT");
    // Without the key, SLTI 0x28420140 supplies 320. An SLT supplies 0, which fails the lower
    // limit of 1 and so makes the key compulsory. An SLTI whose immediate lies outside 1 to 1023
    // needs the key as well.
    const int64_t threshold = integer_or(entry, "cosine_threshold", default_cosine_threshold(site.expected));
    if (!in_range(threshold, COSINE_MIN, COSINE_MAX))
        fail_site("cosine_threshold must be in [1, 1023] (and is required for SLT)");
    site.cosine_threshold = static_cast<int32_t>(threshold);
    site.object_reg = static_cast<int32_t>(read_site_reg(entry, "object_reg", cone.object_reg));
    site.x_reg = static_cast<int32_t>(read_site_reg(entry, "x_reg", cone.x_reg));
    site.z_reg = static_cast<int32_t>(read_site_reg(entry, "z_reg", cone.z_reg));
    site.y_reg = static_cast<int32_t>(read_site_reg(entry, "y_reg", cone.y_reg));
    // The guard is on unless the site turns it off.
    site.queue_guard = bool_or(entry, "queue_guard", true);
    if (site.address % INSTRUCTION_ALIGN != 0)
        config_error(
            fmt::format("{}: aspect-cone address 0x{:08X} is not instruction-aligned", context_, site.address));
    return site;
}

std::vector<WidescreenAspectConeSite> AspectConeReader::read_sites(const AspectCone& cone) const
{
    // contains() is asked first because toml::find would throw the library's own error on a
    // missing key. An empty list is refused just like a missing one.
    if (!table_.contains("sites") || toml::find(table_, "sites").as_array().empty())
        fail("requires at least one [[...sites]] entry");
    std::vector<WidescreenAspectConeSite> sites;
    std::set<uint32_t> seen;
    for (const toml::value& entry : toml::find(table_, "sites").as_array()) {
        WidescreenAspectConeSite site = read_site(entry, cone);
        // The set covers this table only; the same address may also appear under keep or angle.
        if (!seen.insert(physical_address(site.address)).second)
            config_error(fmt::format("{}: duplicate aspect-cone address 0x{:08X}", context_, site.address));
        sites.push_back(site);
    }
    return sites;
}

void store_aspect_cone(const AspectCone& cone, std::vector<WidescreenAspectConeSite> sites, GameConfig& config)
{
    // The list is taken by value, so it can be moved in without a copy.
    config.aspect_cone_sites = std::move(sites);
    config.aspect_cone_forward_addr = cone.forward_addr;
    // None of these casts can change a value: the checks have bounded the largest of them at
    // 65535.
    config.aspect_cone_object_type_offset = static_cast<int32_t>(cone.object_type_offset);
    config.aspect_cone_object_reg = static_cast<int32_t>(cone.object_reg);
    config.aspect_cone_x_reg = static_cast<int32_t>(cone.x_reg);
    config.aspect_cone_z_reg = static_cast<int32_t>(cone.z_reg);
    config.aspect_cone_y_reg = static_cast<int32_t>(cone.y_reg);
    config.aspect_cone_hysteresis_pixels = static_cast<int32_t>(cone.hysteresis_pixels);
    config.aspect_cone_queue_reserve = static_cast<int32_t>(cone.queue_reserve);
    config.aspect_cone_queue_count_addrs = cone.queue_count_addrs;
    // Copied one by one because the elements narrow from 64 to 32 bits; the address and mask
    // arrays are assigned whole.
    for (size_t i = 0; i < QUEUE_COUNT; ++i)
        config.aspect_cone_queue_capacities[i] = static_cast<int32_t>(cone.queue_capacities[i]);
    config.aspect_cone_queue_type_masks = cone.queue_type_masks;
}

void read_aspect_cone(const toml::value& cull, const std::string& context, GameConfig& config)
{
    const toml::value* table = table_if_present(cull, "aspect_cone");
    if (!table) return;
    const AspectConeReader reader(*table, context);
    const AspectCone cone = reader.read_parameters();
    // Parameters and sites are both read and checked before anything is stored, so a refused table
    // leaves the aspect_cone fields as they were.
    store_aspect_cone(cone, reader.read_sites(cone), config);
}

// ---- [widescreen.cull] keys ----

int32_t read_guard(const toml::value& cull, const char* key, const std::string& context)
{
    // A missing key counts as 0, and the caller assigns the result regardless, so an earlier value
    // in config does not survive.
    const int64_t pixels = integer_if_present(cull, key).value_or(0);
    if (!in_range(pixels, 0, GUARD_PIXELS_MAX))
        config_error(fmt::format("{}: [widescreen.cull] {} must be in [0, 256]", context, key));
    return static_cast<int32_t>(pixels);
}

// A given list replaces the default screen sizes, also when it is empty.
void read_screen_imms(const toml::value& cull, const char* key, std::vector<uint32_t>& list)
{
    if (!cull.contains(key)) return;
    // Reading appends to the list, so without this the given sizes would join the defaults instead
    // of replacing them.
    list.clear();
    read_hex_list(cull, key, list);
}

}  // namespace

void read_widescreen_cull(const toml::value& doc, const fs::path&, const std::string& context, GameConfig& config)
{
    const toml::value* widescreen = table_if_present(doc, "widescreen");
    // Stays null when [widescreen] itself is absent, so one test covers both missing tables and
    // leaves config untouched.
    const toml::value* cull = widescreen ? table_if_present(*widescreen, "cull") : nullptr;
    if (!cull) return;
    for (const SiteListKey& list : SITE_LISTS) read_hex_list(*cull, list.key, config.*list.field);
    read_keep(*cull, context, config);
    read_angle(*cull, context, config);
    read_aspect_cone(*cull, context, config);
    config.guard_pixels = read_guard(*cull, "guard_pixels", context);
    config.activation_guard_pixels = read_guard(*cull, "activation_guard_pixels", context);
    read_screen_imms(*cull, "screen_w_imms", config.screen_w_imms);
    read_screen_imms(*cull, "screen_h_imms", config.screen_h_imms);
    // The optional separates absent from false: a missing key keeps the default, while an explicit
    // false overwrites it.
    if (auto v = bool_if_present(*cull, "auto_screen_x")) config.auto_screen_x = *v;
    if (auto v = bool_if_present(*cull, "auto_backdrop")) config.auto_backdrop = *v;
}

}  // namespace CorvantisV4
