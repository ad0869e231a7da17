// Fixture: a GPU reset onto the recording backend.
#pragma once

#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "recording_backend.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline void gp0(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        gpu_write_gp0(w);
}

inline void gp1(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        gpu_write_gp1(w);
}

// Both halves are masked to 16 bits so that a negative x cannot spill into y: vtx(-1, 2) gives
// 0x0002FFFF.
inline uint32_t vtx(int x, int y) { return (static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF); }

inline void full_draw_area() { gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u}); }

// NTSC 320 x 240: 320 mode, horizontal range 0x260-0xC60, lines 16-256.
inline void display_320x240() { gp1({0x08000001, 0x06C60260, 0x07040010}); }

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording table goes in before the reset, and the record is cleared last, so
        // whatever gpu_init sends to the backend never shows up in a test's expectations.
        gr_set_backend_table(recording_backend());
        gpu_init();
        std::fill(g_rec.vram.begin(), g_rec.vram.end(), 0);
        g_rec.clear();
    }
    // A null table selects the software backend again.
    void TearDown() override { gr_set_backend_table(nullptr); }
};
