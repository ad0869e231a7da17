// The fuzz targets linked into the seed runner, each entry function under its own name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

struct SeedTarget {
    const char* name;
    int (*entry)(const uint8_t* data, size_t size);
};

// Defined by the build, one row per target.
std::span<const SeedTarget> seed_targets();

}  // namespace fuzz
