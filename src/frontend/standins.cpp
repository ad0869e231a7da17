#include "frontend/frontend.h"
#include "gpu/gpu.h"

// Stand-in for arming the post-load probe: no probe runs.
void post_load_probe_arm(unsigned) {}
// Stand-in for the netplay local viewport: never split, so the engine has no local viewport.
void apply_netplay_local_viewport_aspect(bool) { gpu_ws_set_netplay_local_viewport(0, 0); }
