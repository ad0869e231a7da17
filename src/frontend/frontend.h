// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Host frame counter, incremented at the start of every vblank callback.
extern uint64_t s_frame_count;
