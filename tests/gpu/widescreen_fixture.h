// Fixture: a GPU reset onto the recording backend with the widescreen engine back at its defaults,
// the frame counter at 1000 and helpers for guest RAM and the display.
#pragma once

#include "core/core.h"
#include "diagnostics/diagnostics.h"
#include "gpu/env_switches.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "gpu_fixture.h"

#include <cstdlib>
#include <cstring>

constexpr uint32_t WS_RAM_BASE = 0x80000000;

inline void ws_defaults()
{
    gpu_ws_configure(4, 3, 0, 0, WS_MODE_OFF);
    gpu_ws_set_full_2d(0);
    gpu_ws_set_gte_game_mode(0);
    gpu_ws_set_clear_reveal(0);
    gpu_ws_set_auto_ui_squash(0);
    gpu_ws_set_gameplay_state_gate(0, nullptr, 0);
    gpu_ws_set_margin_override(-1);
    gpu_ws_set_cull_guard_pixels(0);
    gpu_ws_set_activation_guard_pixels(0);
    gpu_ws_set_auto_hooks(0, 0);
    gpu_ws_set_nw_hud_corners(0);
    gpu_ws_set_nw_hud_tag_rects(0);
    gpu_ws_set_nw_left_hud_packet_range(0, 0);
    gpu_ws_set_nw_backdrop(0);
    gpu_ws_set_nw_phase_backdrop(0);
    gpu_ws_set_nw_textured_edges(0, 0);
    gpu_ws_set_netplay_local_viewport(0, 0);
    g_ws_bd_margin = 0;
    g_dbg_mode = 0;
    psx_ws_dbg_gate_frame_snapshot();  // restarts the filter's counters
    ws_last_tag_stamp = ws_last_3d_stamp = ws_last_gte_stamp = WS_STAMP_NEVER;
    ws_last_world3d_stamp = ws_sust_world3d_stamp = WS_STAMP_NEVER;
    ws_last_ovh_stamp = ws_sust_ovh_stamp = WS_STAMP_NEVER;
    ws_gte_frame = ws_ovh_frame = WS_STAMP_NEVER;
    ws_gte_count = ws_gte_prev_verts = ws_ovh_count = ws_ovh_prev = 0;
    ws_fb_n = 0;
    unsetenv("PSX_WS_FORCE_2D");
    gpu_ws_force_2d_reset_for_tests();
    gpu_ws_tags_reset_for_tests();
}

// Guest RAM, little-endian, at a KSEG0 address.
inline void ram_word(uint32_t address, uint32_t value)
{
    std::memcpy(memory_get_ram_ptr() + (address & 0x1FFFFF), &value, 4);
}
inline void ram_half(uint32_t address, uint16_t value)
{
    std::memcpy(memory_get_ram_ptr() + (address & 0x1FFFFF), &value, 2);
}
inline void ram_byte(uint32_t address, uint8_t value) { memory_get_ram_ptr()[address & 0x1FFFFF] = value; }
inline void scratch_word(uint32_t address, uint32_t value)
{
    std::memcpy(memory_get_scratchpad_ptr() + (address & 0x3FF), &value, 4);
}

// A 320 x 240 display at VRAM x, switched on.
inline void shown_display_320x240(uint32_t x = 0)
{
    display_320x240();
    gp1({0x05000000 | x, 0x03000000});
}

// 16:9 native wide with widening forced on (no evidence needed).
inline void native_wide_16_9()
{
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
}

// 16:9 squeeze (3/4) with widening forced on.
inline void squeeze_16_9(uint32_t anchor_addr = 0)
{
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, anchor_addr, 0, WS_MODE_SQUEEZE);
}

class WsTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        s_frame_count = 1000;
        std::memset(memory_get_ram_ptr(), 0, 2 * 1024 * 1024);
        std::memset(memory_get_scratchpad_ptr(), 0, 1024);
        ws_defaults();
        g_rec.clear();
    }
    void TearDown() override
    {
        ws_defaults();
        s_frame_count = 0;
        GpuTest::TearDown();
    }
};
