// keybinds.ini: the keyboard and mouse bindings of the keyboard players.
#include "frontend/frontend.h"
#include "frontend/input_internal.h"
#include "fuzz_support.h"

// Loads the input as the bindings file beside a made-up program path, then computes pad word,
// sticks and d-pad state from them for each player number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::write_file("keys/keybinds.ini", data, size);
    static const std::string program = (fuzz::scratch_dir() / "keys" / "corvantis.exe").string();
    psx_keybinds_init(program.c_str());
    static uint8_t keys[512];
    // Odd key indexes are held and even ones released, so bindings of both states occur.
    for (unsigned i = 0; i < sizeof keys; ++i) keys[i] = static_cast<uint8_t>(i & 1);
    for (unsigned player = 0; player <= 6; ++player) {
        (void)psx_keybinds_pad_word(keys, player);
        uint8_t sticks[4];
        psx_keybinds_sticks(keys, player, sticks);
        (void)psx_keybinds_dpad_active(keys, player);
    }
    return 0;
}
