// Golden fixtures shared by the software and GL golden tests: GP0 word lists in tests/gpu/golden/*.gp0
// with the VRAM regions they compare and the expected .x<scale>.raw images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

struct Region {
    int x, y, w, h;
};

struct Fixture {
    std::string name;
    std::filesystem::path path;
    std::vector<Region> regions;
    std::vector<int> golden_scales;  // scales with their own expected image
    std::vector<int> block_scales;   // scales whose high-resolution image must be the native one enlarged
    int filter = 0;
    std::vector<uint32_t> words;
};

inline void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

inline std::filesystem::path golden_dir()
{
    return std::filesystem::path(CORV_TEST_SOURCE_DIR) / "tests" / "gpu" / "golden";
}

inline std::vector<int> read_ints(std::istringstream& in)
{
    std::vector<int> out;
    for (int v; in >> v;)
        out.push_back(v);
    return out;
}

inline Fixture load_fixture(const std::filesystem::path& path)
{
    Fixture f;
    f.name = path.stem().string();
    f.path = path;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string key;
        if (!(in >> key))
            continue;
        if (key == "region") {
            auto v = read_ints(in);
            if (v.size() == 4)
                f.regions.push_back({v[0], v[1], v[2], v[3]});
        } else if (key == "golden") {
            f.golden_scales = read_ints(in);
        } else if (key == "blocks") {
            f.block_scales = read_ints(in);
        } else if (key == "filter") {
            in >> f.filter;
        } else if (key == "gp0") {
            for (std::string w; in >> w;)
                f.words.push_back(static_cast<uint32_t>(std::stoul(w, nullptr, 16)));
        }
    }
    return f;
}

// Every fixture, by name.
inline std::vector<Fixture> all_fixtures()
{
    std::vector<Fixture> out;
    for (const auto& entry : std::filesystem::directory_iterator(golden_dir()))
        if (entry.path().extension() == ".gp0")
            out.push_back(load_fixture(entry.path()));
    std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

inline std::vector<uint16_t> load_expected(const Fixture& f, int scale)
{
    std::filesystem::path p = f.path;
    p.replace_extension(".x" + std::to_string(scale) + ".raw");
    std::ifstream in(p, std::ios::binary);
    std::vector<uint16_t> out;
    for (int lo, hi; (lo = in.get()) != EOF && (hi = in.get()) != EOF;)
        out.push_back(static_cast<uint16_t>(lo | hi << 8));
    return out;
}

// The fixture's regions, in surface pixels of the given scale, from a surface of that scale.
inline std::vector<uint16_t> capture(const Fixture& f, const uint16_t* surface, int width, int scale)
{
    std::vector<uint16_t> out;
    for (const Region& r : f.regions)
        for (int y = scale * r.y; y < scale * (r.y + r.h); ++y)
            for (int x = scale * r.x; x < scale * (r.x + r.w); ++x)
                out.push_back(surface[static_cast<size_t>(y) * width + x]);
    return out;
}

inline std::string fixture_name(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

} // namespace golden
