// Host front end, runtime settings interface: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- runtime settings interface (runtime_settings.cpp) ----

int psx_mod_set_fixed_display_aspect(unsigned num, unsigned den);
int psx_mod_set_adaptive_display_aspect(unsigned max_num, unsigned max_den);
int psx_mod_set_native_vblank_rate(unsigned rate);
int psx_mod_set_frame_interpolation(unsigned presents_per_second);
int psx_mod_set_frame_interpolation_blend(unsigned mode);
int psx_mod_set_auto_skip_fmv(int on);
int psx_mod_set_controller_mode_override(unsigned player, unsigned mode);
int psx_mod_set_controller_presentation_policy(unsigned player, ControllerPolicyCallback policy,
                                               unsigned initial_mode, int flag);
void mod_register_frame_hook(void (*hook)());
int psx_smooth_60fps_set(int on);
// Calls every registered mod frame hook in registration order.
void run_mod_frame_hooks();
