// Rollback self-check: settings and the input mash (internal).
#pragma once

#include <cstdint>

struct SelfcheckSettings {
    bool enabled;
    uint32_t interval;
    uint32_t span;
    int fault;
    uint32_t prime;
    int mash;
    uint32_t mash_rate;
    uint32_t mash_seed;
};

// Looks up one environment variable; null when unset.
using SelfcheckEnvGet = const char* (*)(const char* name);

// Reads and clamps the settings through get (getenv in the program).
SelfcheckSettings selfcheck_read_settings(SelfcheckEnvGet get);

struct SelfcheckMash {
    uint32_t rng;
    uint16_t word;
    uint32_t hold_left;
    uint32_t latched_boundary;
    uint32_t edges;
};

// The mash at its start: no button pressed, no decision latched.
SelfcheckMash selfcheck_mash_start(uint32_t seed);
// The generator's next state (xorshift on 32 bits, never 0).
uint32_t selfcheck_mash_next(uint32_t* state);
// The pad word for a boundary; the first call of a boundary draws or holds, later
// calls of the same boundary return the same word.
uint16_t selfcheck_mash_word(SelfcheckMash* mash, uint32_t boundary, uint32_t rate);
