// Process-wide GPU switches read once from the environment, with resets only tests call.
#pragma once

#include <cstdint>

// Vblanks faked by the GPUSTAT poll hack (PSX_POLLHACK_VBLANK).
extern uint64_t g_pollhack_vblank_count;
void gpu_pollhack_reset_for_tests();
// Forgets the PSX_SCREEN reading and the built colour table.
void gpu_screen_env_reset_for_tests();
// Forgets the dirty-row state and the PSX_NET_VRAM_DIRTY_VERIFY reading.
void gpu_vram_dirty_reset_for_tests();
// Forgets the PSX_WS_FORCE_2D reading.
void gpu_ws_force_2d_reset_for_tests();
// Frees the census ring and restarts it on; fail_allocation makes its next allocation fail.
void gpu_ws_census_reset_for_tests(int fail_allocation);
// Empties the packet-tag table.
void gpu_ws_tags_reset_for_tests();
