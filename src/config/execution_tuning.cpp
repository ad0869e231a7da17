/*
 * Reads the optional settings that tune how the recompiled game runs, from [video], [data_shards],
 * [recompiler] and [load_accel.vsync_query], into an existing GameConfig. Absent tables and keys
 * are skipped, leaving the fields as they were. The vsync-query words are driven by a table that
 * pairs each key with its destination field, so the presence check and the parsing loop cover the
 * same set.
 */
#include "config/game_sections.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// The guest words the game's vsync-query routine polls; all or none are given.
struct VsyncQueryWord {
    const char* key;
    const char* name;
    // Pointer to member, so one loop can store each parsed word in its own field of whichever
    // GameConfig is passed in.
    uint32_t GameConfig::*field;
};

// A row added here becomes mandatory alongside the others, and the key list in the error message
// of read_vsync_query has to be extended by hand.
constexpr VsyncQueryWord VSYNC_QUERY_WORDS[] = {
    {"func", "load_accel.vsync_query.func", &GameConfig::vsync_query_func},
    {"counter_addr", "load_accel.vsync_query.counter_addr", &GameConfig::vsync_query_counter_addr},
    {"gpustat_ptr_addr", "load_accel.vsync_query.gpustat_ptr_addr", &GameConfig::vsync_query_gpustat_ptr_addr},
    {"timer1_ptr_addr", "load_accel.vsync_query.timer1_ptr_addr", &GameConfig::vsync_query_timer1_ptr_addr},
    {"timer1_cache_addr", "load_accel.vsync_query.timer1_cache_addr", &GameConfig::vsync_query_timer1_cache_addr},
};

void read_function_lists(const toml::value& recompiler, GameConfig& config)
{
    append_hex_list(recompiler, "mod_function_entry_funcs", "recompiler.mod_function_entry_funcs",
                    config.mod_function_entry_funcs);
    // Has to be read before the fallback at the end of this function, which copies this list.
    append_hex_list(recompiler, "hot_funcs", "recompiler.hot_funcs", config.hot_funcs);
    if (auto batch = bool_if_present(recompiler, "load_charge_batch")) config.load_charge_batch = *batch;
    append_hex_list(recompiler, "load_charge_batch_funcs", "recompiler.load_charge_batch_funcs",
                    config.load_charge_batch_funcs);
    // Batching with no list of its own batches the hot functions.
    if (config.load_charge_batch && config.load_charge_batch_funcs.empty())
        config.load_charge_batch_funcs = config.hot_funcs;
}

void read_vsync_query(const toml::value& query, const std::string& context, GameConfig& config)
{
    const auto present = std::count_if(std::begin(VSYNC_QUERY_WORDS), std::end(VSYNC_QUERY_WORDS),
                                       [&](const VsyncQueryWord& w) { return query.contains(w.key); });
    // With none of the words present the function ends here, so the event_horizon keys have no
    // effect without them.
    if (present == 0) return;
    // A partial set is an error: three of the five keys gives 3 against 5 and is reported before
    // any word is stored. The cast keeps the comparison between signed values.
    if (present != static_cast<long>(std::size(VSYNC_QUERY_WORDS)))
        config_error(
            fmt::format("{}: [load_accel.vsync_query] func, counter_addr, gpustat_ptr_addr, timer1_ptr_addr, "
                        "and timer1_cache_addr must be set together",
                        context));
    // All keys are known to exist at this point, so the lookup cannot fail for a missing one.
    for (const VsyncQueryWord& w : VSYNC_QUERY_WORDS)
        config.*w.field = parse_hex(toml::find<std::string>(query, w.key), w.name);
    append_hex_list(query, "event_horizon_sites", "load_accel.vsync_query.event_horizon_sites",
                    config.event_horizon_sites);
    append_hex_list(query, "event_horizon_extra_sites", "load_accel.vsync_query.event_horizon_extra_sites",
                    config.event_horizon_extra_sites);
    if (auto any = bool_if_present(query, "event_horizon_any")) config.event_horizon_any = *any;
}

}  // namespace

void read_execution_tuning(const toml::value& doc, const toml::value& recompiler, const fs::path&,
                           const std::string& context, GameConfig& config)
{
    // An absent 'offer_vulkan' keeps the default held in config, which differs from writing false.
    if (const toml::value* video = table_if_present(doc, "video"))
        if (auto offer = bool_if_present(*video, "offer_vulkan")) config.offer_vulkan = *offer;
    if (const toml::value* shards = table_if_present(doc, "data_shards"))
        append_hex_list(*shards, "funcs", "data_shards.funcs", config.data_shard_funcs);
    read_function_lists(recompiler, config);
    if (const toml::value* accel = table_if_present(doc, "load_accel"))
        if (const toml::value* query = table_if_present(*accel, "vsync_query"))
            read_vsync_query(*query, context, config);
}

}  // namespace CorvantisV4
