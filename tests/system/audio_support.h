// The audio the real program records: the frames of the WAV files its debug server dumps (and
// the tools write), read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace system_test {

namespace fs = std::filesystem;

// One stereo frame of 16-bit samples, widened for arithmetic.
struct Frame {
    int32_t left = 0, right = 0;
    bool operator==(const Frame&) const = default;
};

// The frames of a 16-bit stereo PCM WAV file; empty when it is not one.
inline std::vector<Frame> wav_frames(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(f[at + i]);
        return v;
    };
    std::vector<Frame> out;
    if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0) return out;
    bool stereo16 = false;
    for (size_t at = 12; at + 8 <= f.size();) {
        const std::string id = f.substr(at, 4);
        const size_t size = le(at + 4, 4);
        if (size > f.size() - at - 8) return {};
        if (id == "fmt " && size >= 16) stereo16 = le(at + 8, 2) == 1 && le(at + 10, 2) == 2 && le(at + 22, 2) == 16;
        if (id == "data" && stereo16) {
            for (size_t p = at + 8; p + 4 <= at + 8 + size; p += 4)
                out.push_back({int16_t(le(p, 2)), int16_t(le(p + 2, 2))});
            return out;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

}  // namespace system_test
