// Helpers shared by the GP0 primitive executors.
#pragma once

#include <cstdint>

constexpr int DEFAULT_DISPLAY_HEIGHT = 240;
constexpr int DEFAULT_DISPLAY_WIDTH = 320;

// Texture-coordinate word fields.
inline int tex_u(uint32_t word) { return static_cast<int>(word & 0xFF); }
inline int tex_v(uint32_t word) { return static_cast<int>((word >> 8) & 0xFF); }
inline uint16_t tex_attr(uint32_t word) { return static_cast<uint16_t>(word >> 16); }
constexpr uint16_t TEXPAGE_ATTR_MASK = 0x1FF;
constexpr int CLUT_X_UNIT = 16;

void clut_from(uint32_t tex_word, uint16_t* clut_x, uint16_t* clut_y);
// Loads a polygon's texture-page attribute into the drawing mode and returns it.
uint16_t load_texpage(uint32_t tex_word);
// The drawing mode as a texture-page attribute (rectangles draw with it).
uint16_t current_texpage();

bool native_wide_active();
bool squeeze_active();
int display_height_or_default();

// Squeezes x about an anchor, rounding half away from zero.
int squeeze_about(int anchor, int x);
int squeeze_width(int w);

bool bbox_outside_effective_area(int min_x, int max_x, int min_y, int max_y);
bool rect_outside_effective_area(int x, int y, int w, int h);

void set_semi_transparency_of(uint32_t command);
void set_modulation_of(uint32_t command);

// polygons.cpp
void gp0_exec_triangle(uint32_t opcode);
void gp0_exec_mono_quad();
void gp0_exec_textured_quad();
void gp0_exec_shaded_quad();
void gp0_exec_shaded_textured_quad();
void gpu_note_shaded_quad(const int x[4], const int y[4], const uint32_t colour[4]);
