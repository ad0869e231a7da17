// Geometry coprocessor: public interface.
#pragma once

#include <cstdint>

// ---- precision geometry ----

// Whether geometry correction is on.
int gte_geometry_correction_enabled();
// Non-zero when a precise position (16.16 fixed point) is known for a vertex word.
int pgxp_get_precise_vertex(uint32_t addr, uint32_t word, int raw_x, int raw_y, int* px, int* py, uint16_t* z);
// Non-zero with the precise depth in z for a loaded word.
int gte_precision_load_word(uint32_t ram_offset, uint32_t word, int reserved0, int reserved1, uint16_t* z);
// Turns precise vertex tracking on or off.
void pgxp_set_enabled(int on);
