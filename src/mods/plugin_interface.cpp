/*
 * Runs the callbacks of the active plan's plugins and offers the C functions through which plugins
 * reach options, resources, guest memory and display data. Activation and vblank both go through
 * run_plan_plugins, which publishes the running plugin in the shared runtime state so that a
 * resource lookup knows who is asking. Function entry callbacks live in a list of their own and
 * run whether or not a plan is active. The text getters return 1 with the buffer filled, or 0 with
 * an empty string if the buffer has room for one.
 */
#include "core/core.h"
#include "gpu/gpu.h"
#include "mods/mod_runtime.h"

#include <cstring>

namespace CorvantisV4 {

namespace {

constexpr uint32_t CODE_WORD_BYTES = 4;
constexpr uint32_t BYTE_MASK = 0xFF;
constexpr uint32_t HALF_MASK = 0xFFFF;

struct FunctionEntryPlugin {
    std::string id;
    uint32_t address = 0;
    FunctionEntryCallback callback = nullptr;
};

// Returns the pointer by reference so that registration can create the list. It stays null until
// the first registration, which lets psx_mod_function_entry leave early when nothing is hooked.
std::vector<FunctionEntryPlugin>*& function_entry_plugins() {
    static std::vector<FunctionEntryPlugin>* list = nullptr;
    return list;
}

bool plan_active() {
    const RuntimeMods& state = runtime_state();
    return state.initialized && state.plan.ok;
}

// Copies text with its NUL when it fits; the buffer was emptied before.
int give_text(const std::string& text, char* buffer, unsigned size) {
    // A text of 4 characters needs a size of 5; with 4 the result is 0 and the buffer stays empty
    // instead of holding a cut-off text. An empty text also gives 0, so callers cannot tell it
    // from a missing one.
    if (text.empty() || text.size() + 1 > size) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

void run_plan_plugins(void (*invoke)(const std::string&)) {
    if (!plan_active()) return;
    RuntimeMods& state = runtime_state();
    const size_t count = state.plan.plugins.size();
    // The count taken first keeps plugins appended by a callback out of this pass; the second test
    // stops the walk if a callback shortens the list.
    for (size_t i = 0; i < count && i < state.plan.plugins.size(); ++i) {
        // Points into plan.plugins, so it is valid only while that vector keeps its storage.
        state.current_plugin = &state.plan.plugins[i];
        invoke(state.plan.plugins[i].id);
        // Outside a callback there is no current plugin, and psx_mod_current_resource_path then
        // returns 0.
        state.current_plugin = nullptr;
    }
}

}  // namespace

void mod_runtime_activate_plugins() { run_plan_plugins(mod_invoke_activation_plugin); }

}  // namespace CorvantisV4

using namespace CorvantisV4;

void mod_runtime_on_vblank() { run_plan_plugins(mod_invoke_vblank_plugin); }

void psx_mod_function_entry(CPUState* ctx, uint32_t pc) {
    const std::vector<FunctionEntryPlugin>* list = function_entry_plugins();
    if (!ctx || !list) return;
    // A callback may register more entries; walk by index over the length
    // taken now, so a growing list never invalidates the walk.
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a callback that registers another entry can reallocate the list and
        // leave a reference dangling.
        const FunctionEntryPlugin entry = (*list)[i];
        if (entry.address == pc) entry.callback(ctx, pc);
    }
}

extern "C" {

// The pair of id and address must be new; a repeat returns 0 and keeps the first callback. One id
// may hook several addresses, and several ids may share one address, in which case they run in
// registration order.
int psx_mod_register_function_entry_plugin(const char* id, uint32_t address, FunctionEntryCallback callback) {
    if (!id || !*id || address == 0 || !callback) return 0;
    std::vector<FunctionEntryPlugin>*& list = function_entry_plugins();
    if (!list) list = new std::vector<FunctionEntryPlugin>();
    for (const FunctionEntryPlugin& entry : *list)
        if (entry.id == id && entry.address == address) return 0;
    list->push_back({id, address, callback});
    return 1;
}

int psx_mod_option_value(const char* package_id, const char* feature_id, const char* option_id, char* buffer,
                         unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    if (!package_id || !feature_id || !option_id || !buffer || size == 0 || !plan_active()) return 0;
    return give_text(runtime_state().store.feature_option_value(package_id, feature_id, option_id), buffer, size);
}

int psx_mod_current_resource_path(const char* resource_id, char* buffer, unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    if (!resource_id || !*resource_id || !buffer || size == 0 || !plan_active()) return 0;
    const RuntimeMods& state = runtime_state();
    const ModResolution::Plugin* plugin = state.current_plugin;
    if (!plugin) return 0;
    for (const ModResolution::Resource& resource : state.plan.resources) {
        // Package and feature must match the running plugin as well, so equal resource ids in
        // other packages do not collide.
        if (resource.package != plugin->package || resource.feature != plugin->feature || resource.id != resource_id)
            continue;
        // u8string gives UTF-8 whatever the platform's native path encoding; its char8_t elements
        // have to be copied into a plain string.
        const std::u8string utf8 = resource.path.u8string();
        return give_text(std::string(utf8.begin(), utf8.end()), buffer, size);
    }
    return 0;
}

int psx_mod_game_started() { return fntrace_is_game_started() ? 1 : 0; }

uint32_t psx_mod_read_byte(uint32_t address) { return psx_read_byte(address) & BYTE_MASK; }
uint32_t psx_mod_read_half(uint32_t address) { return psx_read_half(address) & HALF_MASK; }
uint32_t psx_mod_read_word(uint32_t address) { return psx_read_word(address); }
// The mask drops the upper bits: 0x1FF is written as 0xFF.
void psx_mod_write_byte(uint32_t address, uint32_t value) { psx_write_byte(address, value & BYTE_MASK); }
void psx_mod_write_half(uint32_t address, uint32_t value) { psx_write_half(address, value & HALF_MASK); }
void psx_mod_write_word(uint32_t address, uint32_t value) { psx_write_word(address, value); }

// Unlike psx_mod_write_word, this also reports the four written bytes as changed code, so it is
// the call to use for patching instructions.
void psx_mod_write_code_word(uint32_t address, uint32_t value) {
    psx_write_word(address, value);
    mark_changed_code(address, CODE_WORD_BYTES, dirty_ram_mark_executable_range);
}

uint32_t psx_mod_alloc_guest_memory(uint32_t size, uint32_t alignment) {
    return psx_mod_memory_alloc(size, alignment);
}

uint32_t psx_mod_alloc_gpu_dma_memory(uint32_t size, uint32_t alignment) {
    return psx_mod_gpu_dma_memory_alloc(size, alignment);
}

uint32_t psx_mod_widescreen_x_margin() { return static_cast<uint32_t>(psx_ws_x_margin()); }

uint32_t psx_mod_display_width() {
    // Zeroed first, so a field that the query leaves alone reads as 0.
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    return static_cast<uint32_t>(info.width);
}

uint32_t psx_mod_display_height() {
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    return static_cast<uint32_t>(info.height);
}

}  // extern "C"
