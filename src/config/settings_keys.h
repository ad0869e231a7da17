// Key names of settings.toml shared by its reader and its writer.
#pragma once

#include "config/config.h"

namespace CorvantisV4 {

// Per-player keys of [controller], indexed by player number minus one.
inline constexpr const char* kDevKeys[SETTINGS_PLAYERS] = {"p1_device", "p2_device", "p3_device", "p4_device",
                                                           "p5_device"};
// Read only: the writer expresses pad modes through the mode keys.
inline constexpr const char* kAnalogKeys[SETTINGS_PLAYERS] = {"p1_analog", "p2_analog", "p3_analog", "p4_analog",
                                                              "p5_analog"};
inline constexpr const char* kModeKeys[SETTINGS_PLAYERS] = {"p1_mode", "p2_mode", "p3_mode", "p4_mode", "p5_mode"};
inline constexpr const char* kDzKeys[SETTINGS_PLAYERS] = {"p1_deadzone", "p2_deadzone", "p3_deadzone",
                                                          "p4_deadzone", "p5_deadzone"};

}  // namespace CorvantisV4
