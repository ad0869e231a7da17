// A renderer backend that records every call as text and keeps its own VRAM copy.
#pragma once

#include "gpu/gpu.h"

#include <cstdio>
#include <string>
#include <vector>

struct Recorder {
    std::vector<std::string> calls;
    std::vector<uint16_t> vram = std::vector<uint16_t>(1024 * 512);

    void clear() { calls.clear(); }
    // Calls other than the per-primitive state setters.
    std::vector<std::string> draws() const;
    // Calls whose name starts with prefix.
    std::vector<std::string> named(const std::string& prefix) const;
};

extern Recorder g_rec;

const RenderBackend* recording_backend();
// A copy of the recording table with every optional slot empty.
const RenderBackend* recording_backend_without_optional();

template <typename... Args>
std::string call(const char* name, Args... args)
{
    std::string s = name;
    s += '(';
    bool first = true;
    [[maybe_unused]] auto add = [&](long long v) {
        if (!first)
            s += ',';
        first = false;
        s += std::to_string(v);
    };
    (add(static_cast<long long>(args)), ...);
    s += ')';
    return s;
}
