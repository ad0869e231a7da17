/*
 * Reduces the configuration values that affect overlay code to one 32-bit hash.
 * overlay_codegen_config_hash passes a single ConfigHash through the feed functions, each of which
 * mixes its values into the running state byte by byte. Sets and site tables are sorted first, so
 * their order in the configuration mostly does not matter, whereas the sequence of the feed calls
 * does. Tags and counts mark where most groups begin and how long they are.
 */
#include "config/config.h"
#include "config/game_sections.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace CorvantisV4 {

namespace {

// 32-bit FNV-1a.
constexpr uint32_t FNV_OFFSET_BASIS = 0x811C9DC5;
constexpr uint32_t FNV_PRIME = 0x01000193;

// The outside compile job feeds the same bytes in the same order; every
// width, sort and tag text here is part of that contract.
constexpr std::string_view HASH_VERSION_TAG = "corvantis-overlay-config-v1";

// Holds only the running state, so the result depends on each byte fed and on its position in the
// sequence.
class ConfigHash {
public:
    // FNV-1a order: XOR first, then multiply, with the product wrapping modulo 2^32. Swapping the
    // two steps would give another hash.
    void byte(uint8_t b) { state_ = (state_ ^ b) * FNV_PRIME; }

    // The bytes and one zero byte.
    void text(std::string_view t)
    {
        // The closing zero keeps neighbouring texts apart: "ab" then "c" feeds other bytes than
        // "a" then "bc".
        for (char c : t) byte(static_cast<uint8_t>(c));
        byte(0);
    }

    // Least significant byte first.
    void word(uint32_t w)
    {
        // Shifting instead of copying memory makes the bytes independent of the host: 0x12345678
        // goes in as 78 56 34 12.
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(w >> shift));
    }
    // Negative values go in as two's complement, so -1 feeds four FF bytes.
    void word(int32_t w) { word(static_cast<uint32_t>(w)); }
    void flag(bool f) { word(f ? 1u : 0u); }
    // Narrowed to 32 bits so that hosts with different size_t widths feed the same four bytes.
    void count(size_t n) { word(static_cast<uint32_t>(n)); }

    // A set of words: order and repeats do not matter.
    void words(std::string_view name, std::vector<uint32_t> list)
    {
        // The list is a copy, so sorting leaves the configuration untouched. {8, 4, 8} feeds the
        // name, the count 2, then 4 and 8.
        text(name);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        count(list.size());
        for (uint32_t w : list) word(w);
    }

    uint32_t state() const { return state_; }

private:
    uint32_t state_ = FNV_OFFSET_BASIS;
};

// Pairs a tag with a pointer to a GameConfig member, so one loop can hash all these lists.
struct TaggedList {
    std::string_view tag;
    std::vector<uint32_t> GameConfig::*field;
};

// The array order is the feeding order. An empty list still feeds its tag and a zero count, so
// adding, moving or renaming an entry changes the hash even for configurations that do not use it.
constexpr TaggedList TAGGED_LISTS[] = {
    {"sprite_tag_funcs", &GameConfig::sprite_tag_funcs},
    {"mod_function_entry_funcs", &GameConfig::mod_function_entry_funcs},
    {"cull_bias", &GameConfig::bias_sites},
    {"cull_range", &GameConfig::range_sites},
    {"cull_a1", &GameConfig::a1_sites},
    {"cull_screen_x", &GameConfig::screen_x_sites},
    {"cull_slti", &GameConfig::slti_sites},
    {"cull_slti_lower", &GameConfig::slti_lower_sites},
    {"cull_bltz", &GameConfig::bltz_sites},
    {"cull_negsub", &GameConfig::negsub_sites},
    {"cull_vxrange", &GameConfig::vxrange_sites},
    {"cull_depth", &GameConfig::depth_sites},
    {"cull_plane_nx", &GameConfig::plane_nx_sites},
    {"cull_xclip_load", &GameConfig::xclip_load_sites},
    {"cull_nclip_keep", &GameConfig::nclip_keep_sites},
    {"cull_nclip_exact", &GameConfig::nclip_exact_sites},
    {"cull_branch_keep", &GameConfig::branch_keep_sites},
    {"cull_w_imms", &GameConfig::screen_w_imms},
    {"cull_h_imms", &GameConfig::screen_h_imms},
    {"backdrop_x", &GameConfig::backdrop_x_sites},
    {"backdrop_unsquash", &GameConfig::unsquash_funcs},
};

// A copy of the entries sorted by the key, tag text and count first, then each entry.
template <typename Entry, typename Key, typename Feed>
void feed_sorted(ConfigHash& h, std::string_view tag, std::vector<Entry> entries, Key key, Feed feed)
{
    // Entries with equal keys keep their configured order, so whatever the key leaves out can
    // still make that order count.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    h.text(tag);
    h.count(entries.size());
    for (const Entry& e : entries) feed(e);
}

void feed_flags(ConfigHash& h, const GameConfig& c)
{
    // Five values follow the tag without a count, each as four bytes, flags included.
    h.text("flags");
    h.flag(c.auto_screen_x);
    h.flag(c.auto_backdrop);
    h.word(c.bg2d_init_func);
    h.word(c.guard_pixels);
    h.word(c.activation_guard_pixels);
}

void feed_site_tables(ConfigHash& h, const GameConfig& c)
{
    feed_sorted(
        h, "signed_x_bounds", c.signed_x_bound,
        [](const WidescreenSignedBoundSite& s) { return std::tuple(s.address, s.expected); },
        [&](const WidescreenSignedBoundSite& s) {
            h.word(s.address);
            h.word(s.expected);
        });
    feed_sorted(
        h, "cull_keep", c.cull_keep,
        [](const WidescreenCullKeepSite& s) {
            // The cast makes the last part of the key compare as unsigned.
            return std::tuple(s.address, s.expected, static_cast<uint32_t>(s.result));
        },
        [&](const WidescreenCullKeepSite& s) {
            h.word(s.address);
            h.word(s.expected);
            h.word(s.result);
        });
    feed_sorted(
        h, "cull_angle", c.cull_angle, [](const WidescreenAngleSite& s) { return std::tuple(s.address, s.expected); },
        [&](const WidescreenAngleSite& s) {
            h.word(s.address);
            h.word(s.expected);
        });
    // The key covers address and expected word only. Two sites equal in both but differing in a
    // register are fed in configured order, so swapping them changes the hash.
    feed_sorted(
        h, "aspect_cone", c.aspect_cone_sites,
        [](const WidescreenAspectConeSite& s) { return std::tuple(s.address, s.expected); },
        [&](const WidescreenAspectConeSite& s) {
            for (uint32_t w : {s.address, s.expected}) h.word(w);
            for (int32_t w : {s.cosine_threshold, s.object_reg, s.x_reg, s.z_reg, s.y_reg}) h.word(w);
            h.flag(s.queue_guard);
        });
}

// No tag text: these follow the aspect-cone sites directly.
void feed_aspect_cone_parameters(ConfigHash& h, const GameConfig& c)
{
    h.word(c.aspect_cone_forward_addr);
    for (int32_t w :
         {c.aspect_cone_object_type_offset, c.aspect_cone_object_reg, c.aspect_cone_x_reg, c.aspect_cone_z_reg,
          c.aspect_cone_y_reg, c.aspect_cone_hysteresis_pixels, c.aspect_cone_queue_reserve})
        h.word(w);
    // The queue values go in as stored, unsorted and without counts: exchanging two queues changes
    // the hash.
    for (uint32_t w : c.aspect_cone_queue_count_addrs) h.word(w);
    for (int32_t w : c.aspect_cone_queue_capacities) h.word(w);
    for (uint32_t w : c.aspect_cone_queue_type_masks) h.word(w);
}

// Patches are one site in every segment, so they are keyed and fed physically.
void feed_patches(ConfigHash& h, const GameConfig& c)
{
    // 0x80010000 and 0x00010000 both become 0x00010000, so writing a patch address in another
    // segment leaves the hash alone.
    feed_sorted(
        h, "instruction_patches", c.patches,
        [](const RecompilerPatch& p) { return std::tuple(physical_address(p.address), p.expected, p.replacement); },
        [&](const RecompilerPatch& p) {
            h.word(physical_address(p.address));
            h.word(p.expected);
            h.word(p.replacement);
        });
}

// Repeats count here: unlike the tagged sets, duplicates are kept.
void feed_load_charge_batch(ConfigHash& h, const GameConfig& c)
{
    h.text("load_charge_batch");
    h.flag(c.load_charge_batch);
    std::vector<uint32_t> funcs = c.load_charge_batch_funcs;
    // Sorting removes the effect of order only: {8, 4, 8} feeds the count 3, then 4, 8 and 8.
    std::sort(funcs.begin(), funcs.end());
    h.count(funcs.size());
    for (uint32_t w : funcs) h.word(w);
}

}  // namespace

uint32_t overlay_codegen_config_hash(const GameConfig& config)
{
    ConfigHash h;
    h.text(HASH_VERSION_TAG);
    for (const TaggedList& list : TAGGED_LISTS) h.words(list.tag, config.*list.field);
    feed_flags(h, config);
    feed_site_tables(h, config);
    feed_aspect_cone_parameters(h, config);
    feed_patches(h, config);
    feed_load_charge_batch(h, config);
    return h.state();
}

}  // namespace CorvantisV4
