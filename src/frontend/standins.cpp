#include "frontend/frontend.h"

// Stand-in for the front end's frame counter.
uint64_t s_frame_count = 0;
