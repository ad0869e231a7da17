// Configuration models and loaders: public interface.
#pragma once

#include <cstdint>
#include <string>

namespace CorvantisV4 {

// ---- game description: [netplay] ----

// What the netplay session requires of the disc; checked by the disc identity.
struct NetplayDiscExpect {
    bool require_cue = false;
    int32_t required_tracks = 0; // below 1: any number
    bool check_leadout = false;  // required_leadout_lba was given
    uint32_t required_leadout_lba = 0;
    std::string required_disc_fp; // lower case; empty: not checked
};

} // namespace CorvantisV4
