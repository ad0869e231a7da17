// config.ini: the KeyMap section of host actions.
#include "frontend/frontend.h"
#include "frontend/input_internal.h"
#include "fuzz_support.h"

// Loads the input as a key map, then queries label, match and key state for each action against
// that map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::write_file("config.ini", data, size);
    host_keymap_load(path.c_str());
    static uint8_t keys[512];
    // The bound is inclusive: HOST_ACTION_COUNT itself, one past the last action, is queried as
    // well.
    for (unsigned action = 0; action <= HOST_ACTION_COUNT; ++action) {
        char label[64];
        (void)host_keymap_label(action, label, sizeof label);
        (void)host_keymap_label(action, label, 1);
        (void)host_keymap_match(action, 'a', 0);
        (void)host_keymap_match_event(action, 0x40000044, 68, 0x40);
        (void)host_keymap_down(action, keys, 0);
    }
    return 0;
}
