#include "frontend/frontend.h"

// Stand-in for arming the post-load probe: no probe runs.
void post_load_probe_arm(unsigned) {}
