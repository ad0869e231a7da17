/*
 * Checks which GameConfig fields overlay_codegen_config_hash takes into account. An empty and a
 * filled configuration serve as baselines, and two literals pin their exact hashes. The table
 * tests copy the filled one, run an edit callback on the copy and hash it again. One table expects
 * the base hash back, the other a value that neither the base nor an earlier edit gave. A field
 * that begins or stops shaping generated code belongs in the matching table.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace CorvantisV4;

namespace {

// Every list empty (the default screen-size immediates too), every word and switch 0.
GameConfig empty_config()
{
    GameConfig c;
    // Clearing these two lists is what separates this input from GameConfig{}, which the last test
    // expects to hash differently.
    c.screen_w_imms.clear();
    c.screen_h_imms.clear();
    return c;
}

// One entry of every kind, out of order where order must not matter.
GameConfig rich_config()
{
    GameConfig c;
    // Unsorted and with a repeat, to show that such a list counts as a set: it amounts to
    // 0x80010000 and 0x80020000, whichever order the three entries stand in.
    c.sprite_tag_funcs = {0x80020000, 0x80010000, 0x80020000};
    c.bias_sites = {0x80030010};
    // Starts as true so that the edit to false in the later table is a real change.
    c.auto_backdrop = true;
    c.bg2d_init_func = 0x80040000;
    // The two guard values must differ, or the edit that swaps them would leave the configuration
    // as it was.
    c.guard_pixels = 8;
    c.activation_guard_pixels = 16;
    c.signed_x_bound = {{0x80050004, 0x3C01FFFF}, {0x80050000, 0x3C010140}};
    c.cull_keep = {{0x80060001, 0x0085102A, 1}};
    c.cull_angle = {{0x80070000, 0x24020200}};
    c.aspect_cone_sites = {{0x80080000, 0x28420040, 64, 4, 5, 6, 7, false}};
    c.aspect_cone_forward_addr = 0x800A0002;
    c.aspect_cone_object_type_offset = 0x10;
    c.aspect_cone_object_reg = 4;
    c.aspect_cone_x_reg = 5;
    c.aspect_cone_z_reg = 6;
    c.aspect_cone_y_reg = 7;
    c.aspect_cone_hysteresis_pixels = 3;
    c.aspect_cone_queue_reserve = 2;
    c.aspect_cone_queue_count_addrs = {0x800B0000, 0x800B0002, 0x800B0004};
    c.aspect_cone_queue_capacities = {16, 8, 4};
    c.aspect_cone_queue_type_masks = {1, 2, 4};
    // The physical addresses are 0x00010004 and 0x00010000, so the list order is the reverse of
    // the address order, and the first entry uses the KSEG1 form.
    c.patches = {{"a", 0xA0010004, 1, 2, ""}, {"b", 0x80010000, 3, 4, "note"}};
    c.load_charge_batch = true;
    // Order does not count in this list but repeats do, unlike in sprite_tag_funcs: one more
    // 0x8000F000 must give another hash.
    c.load_charge_batch_funcs = {0x80010000, 0x8000F000, 0x80010000};
    return c;
}

// The other tests mostly compare hashes with each other and could miss a change that shifts them
// all alike; literals catch it. An intended change to the hash needs both numbers here updated,
// and the copies of 0x739740F2 in the last test.
TEST(OverlayCacheHash, FixedValues)
{
    EXPECT_EQ(overlay_codegen_config_hash(empty_config()), 0x739740F2u);
    // Reference computed outside the program from the documented feed.
    EXPECT_EQ(overlay_codegen_config_hash(rich_config()), 0x5687F9B5u);
}

using Edit = std::function<void(GameConfig&)>;

struct EditCase {
    const char* what;
    Edit edit;
};

TEST(OverlayCacheHash, OrderRepeatsSegmentsAndNamesDoNotCount)
{
    const uint32_t base = overlay_codegen_config_hash(rich_config());
    // Patch addresses count by physical address only. 0xA0010004 and 0x80010004 both mean
    // 0x00010004, and 0x80010000 and 0x00010000 both mean 0x00010000, so changing the segment must
    // not change the hash.
    const EditCase cases[] = {
        {"tagged list reordered", [](GameConfig& c) { std::swap(c.sprite_tag_funcs[0], c.sprite_tag_funcs[1]); }},
        {"tagged list value repeated", [](GameConfig& c) { c.bias_sites.push_back(0x80030010); }},
        {"site table reordered", [](GameConfig& c) { std::swap(c.signed_x_bound[0], c.signed_x_bound[1]); }},
        {"patches reordered", [](GameConfig& c) { std::swap(c.patches[0], c.patches[1]); }},
        {"patch in KSEG0 instead of KSEG1", [](GameConfig& c) { c.patches[0].address = 0x80010004; }},
        {"patch in KUSEG", [](GameConfig& c) { c.patches[1].address = 0x00010000; }},
        {"patch id and note",
         [](GameConfig& c) {
             c.patches[0].id = "renamed";
             c.patches[0].note = "other";
         }},
        {"batch functions reordered",
         [](GameConfig& c) { std::swap(c.load_charge_batch_funcs[0], c.load_charge_batch_funcs[1]); }},
        {"fields that shape no code",
         [](GameConfig& c) {
             // All ten fields are edited in one row, so a failure says that some of them reached
             // the hash but not which.
             c.name = "other";
             c.hot_funcs = {1};
             c.data_shard_funcs = {2};
             c.dome_call_sites = {3};
             c.gameplay_state_values = {4};
             c.event_horizon_sites = {5};
             c.vsync_query_func = 6;
             c.native_wide = false;
             c.bg2d_ring_base = 7;
             c.sprite_anchor_addr = 8;
         }},
    };
    for (const EditCase& ec : cases) {
        // A fresh copy for each row keeps the edits from piling up, so a mismatch belongs to the
        // named row alone.
        GameConfig c = rich_config();
        ec.edit(c);
        EXPECT_EQ(overlay_codegen_config_hash(c), base) << ec.what;
    }
}

TEST(OverlayCacheHash, EachCodeShapingFieldCounts)
{
    // Builds an edit from a pointer to member, captured by value because the callback outlives
    // this call. The same word goes into whichever list is named, so only the identity of the list
    // can tell these rows apart. rich_config uses 0x80090000 nowhere, so dropping repeats cannot
    // hide the addition in the lists it fills.
    auto list_edit = [](std::vector<uint32_t> GameConfig::*field) -> Edit {
        return [field](GameConfig& c) { (c.*field).push_back(0x80090000); };
    };
    // Site tables count the address with its segment: 0x80050004 changed to 0x00050004 must alter
    // the hash. A patch has to move physically instead, here from 0x00010004 to 0x00010008.
    const EditCase cases[] = {
        {"sprite_tag_funcs", list_edit(&GameConfig::sprite_tag_funcs)},
        {"mod_function_entry_funcs", list_edit(&GameConfig::mod_function_entry_funcs)},
        {"bias_sites", list_edit(&GameConfig::bias_sites)},
        {"range_sites", list_edit(&GameConfig::range_sites)},
        {"a1_sites", list_edit(&GameConfig::a1_sites)},
        {"screen_x_sites", list_edit(&GameConfig::screen_x_sites)},
        {"slti_sites", list_edit(&GameConfig::slti_sites)},
        {"slti_lower_sites", list_edit(&GameConfig::slti_lower_sites)},
        {"bltz_sites", list_edit(&GameConfig::bltz_sites)},
        {"negsub_sites", list_edit(&GameConfig::negsub_sites)},
        {"vxrange_sites", list_edit(&GameConfig::vxrange_sites)},
        {"depth_sites", list_edit(&GameConfig::depth_sites)},
        {"plane_nx_sites", list_edit(&GameConfig::plane_nx_sites)},
        {"xclip_load_sites", list_edit(&GameConfig::xclip_load_sites)},
        {"nclip_keep_sites", list_edit(&GameConfig::nclip_keep_sites)},
        {"nclip_exact_sites", list_edit(&GameConfig::nclip_exact_sites)},
        {"branch_keep_sites", list_edit(&GameConfig::branch_keep_sites)},
        {"screen_w_imms", list_edit(&GameConfig::screen_w_imms)},
        {"screen_h_imms", list_edit(&GameConfig::screen_h_imms)},
        {"backdrop_x_sites", list_edit(&GameConfig::backdrop_x_sites)},
        {"unsquash_funcs", list_edit(&GameConfig::unsquash_funcs)},
        {"auto_screen_x", [](GameConfig& c) { c.auto_screen_x = true; }},
        {"auto_backdrop", [](GameConfig& c) { c.auto_backdrop = false; }},
        {"bg2d_init_func", [](GameConfig& c) { c.bg2d_init_func = 0; }},
        {"guard_pixels", [](GameConfig& c) { c.guard_pixels = 9; }},
        {"activation_guard_pixels", [](GameConfig& c) { c.activation_guard_pixels = 17; }},
        {"guard values swapped", [](GameConfig& c) { std::swap(c.guard_pixels, c.activation_guard_pixels); }},
        {"signed_x_bound address segment", [](GameConfig& c) { c.signed_x_bound[0].address = 0x00050004; }},
        {"signed_x_bound expected", [](GameConfig& c) { c.signed_x_bound[0].expected = 0x3C01FFFE; }},
        {"cull_keep address segment", [](GameConfig& c) { c.cull_keep[0].address = 0xA0060001; }},
        {"cull_keep result", [](GameConfig& c) { c.cull_keep[0].result = 0; }},
        {"cull_angle expected", [](GameConfig& c) { c.cull_angle[0].expected = 0x24020201; }},
        {"cull_angle added",
         [](GameConfig& c) {
             // The expected word equals that of the existing entry, so only the extra address
             // makes the difference.
             c.cull_angle.push_back({0x80070004, 0x24020200});
         }},
        {"aspect site threshold", [](GameConfig& c) { c.aspect_cone_sites[0].cosine_threshold = 65; }},
        {"aspect site object_reg", [](GameConfig& c) { c.aspect_cone_sites[0].object_reg = 8; }},
        {"aspect site x_reg", [](GameConfig& c) { c.aspect_cone_sites[0].x_reg = 8; }},
        {"aspect site z_reg", [](GameConfig& c) { c.aspect_cone_sites[0].z_reg = 8; }},
        {"aspect site y_reg", [](GameConfig& c) { c.aspect_cone_sites[0].y_reg = 8; }},
        {"aspect site queue_guard", [](GameConfig& c) { c.aspect_cone_sites[0].queue_guard = true; }},
        {"aspect forward_addr", [](GameConfig& c) { c.aspect_cone_forward_addr = 0x800A0004; }},
        {"aspect object_type_offset", [](GameConfig& c) { c.aspect_cone_object_type_offset = 0x11; }},
        {"aspect object_reg", [](GameConfig& c) { c.aspect_cone_object_reg = 8; }},
        {"aspect x_reg", [](GameConfig& c) { c.aspect_cone_x_reg = 8; }},
        {"aspect z_reg", [](GameConfig& c) { c.aspect_cone_z_reg = 8; }},
        {"aspect y_reg", [](GameConfig& c) { c.aspect_cone_y_reg = 8; }},
        {"aspect hysteresis", [](GameConfig& c) { c.aspect_cone_hysteresis_pixels = 4; }},
        {"aspect queue_reserve", [](GameConfig& c) { c.aspect_cone_queue_reserve = 3; }},
        {"aspect queue count address", [](GameConfig& c) { c.aspect_cone_queue_count_addrs[2] = 0x800B0006; }},
        {"aspect queue capacity", [](GameConfig& c) { c.aspect_cone_queue_capacities[1] = 9; }},
        {"aspect queue mask", [](GameConfig& c) { c.aspect_cone_queue_type_masks[0] = 8; }},
        {"patch expected", [](GameConfig& c) { c.patches[0].expected = 5; }},
        {"patch replacement", [](GameConfig& c) { c.patches[0].replacement = 5; }},
        {"patch physical address", [](GameConfig& c) { c.patches[0].address = 0xA0010008; }},
        {"load_charge_batch off", [](GameConfig& c) { c.load_charge_batch = false; }},
        {"batch function repeated", [](GameConfig& c) { c.load_charge_batch_funcs.push_back(0x8000F000); }},
    };
    // Starting with the base hash lets one insert catch both an edit without effect and a clash
    // between two edits. For a clash the failure names the later row, not the earlier one it
    // matches.
    std::set<uint32_t> seen{overlay_codegen_config_hash(rich_config())};
    for (const EditCase& ec : cases) {
        GameConfig c = rich_config();
        ec.edit(c);
        // Distinct from the base and from every other edit: no two fields alias in the feed.
        EXPECT_TRUE(seen.insert(overlay_codegen_config_hash(c)).second) << ec.what;
    }
}

TEST(OverlayCacheHash, EmptyListsStillFeedTheirTags)
{
    // Turning batching on with no functions is still another configuration.
    GameConfig c = empty_config();
    // Set directly on the struct, so the function list stays empty; loading a TOML file with this
    // switch on would copy hot_funcs into an empty list.
    c.load_charge_batch = true;
    EXPECT_NE(overlay_codegen_config_hash(c), 0x739740F2u);
    // An empty list and the default screen sizes differ.
    EXPECT_NE(overlay_codegen_config_hash(GameConfig{}), 0x739740F2u);
}

}  // namespace
