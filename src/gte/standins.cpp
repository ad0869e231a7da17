#include "gte/gte.h"

// Stand-in for the geometry-correction switch: off.
int gte_geometry_correction_enabled() { return 0; }
// Stand-in for the precise vertex lookup: nothing known.
int pgxp_get_precise_vertex(uint32_t, uint32_t, int, int, int*, int*, uint16_t*) { return 0; }
// Stand-in for the precise depth of a loaded word: none.
int gte_precision_load_word(uint32_t, uint32_t, int, int, uint16_t*) { return 0; }
// Stand-in for the precise vertex tracking switch.
void pgxp_set_enabled(int) {}
