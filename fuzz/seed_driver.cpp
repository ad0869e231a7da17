// Runs one fuzz target's entry function once over each of its seeds, built with the regular
// compiler and the test build's sanitizers, so a target that stops building or a seed that
// fails shows in the tests.
// Usage: fuzz_seeds <target> <seed file or folder>...   (missing folders are skipped)
#include "seed_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fuzz::SeedTarget* find_target(const char* name)
{
    for (const fuzz::SeedTarget& t : fuzz::seed_targets())
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

// The files named, and the regular files of the folders named, in name order.
bool collect(int argc, char** argv, std::vector<fs::path>& seeds)
{
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> found;
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(path, ec))
                if (e.is_regular_file(ec)) found.push_back(e.path());
            if (ec) {
                std::fprintf(stderr, "fuzz_seeds: cannot list %s: %s\n", path.c_str(), ec.message().c_str());
                return false;
            }
            std::sort(found.begin(), found.end());
            seeds.insert(seeds.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(path, ec)) {
            seeds.push_back(path);
        }
    }
    return true;
}

// The seed's bytes in a buffer of exactly their size, as the fuzzer hands them over, so a
// read past the end is caught.
bool run_seed(const fuzz::SeedTarget& target, const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    std::fprintf(stderr, "fuzz_seeds: %s %s (%zu bytes)\n", target.name, path.c_str(), bytes.size());
    target.entry(data.get(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const fuzz::SeedTarget* target = argc >= 2 ? find_target(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz_seeds <target> <seed file or folder>...\ntargets:");
        for (const fuzz::SeedTarget& t : fuzz::seed_targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> seeds;
    if (!collect(argc, argv, seeds)) return 1;
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", target->name);
        return 1;
    }
    for (const fs::path& seed : seeds)
        if (!run_seed(*target, seed)) return 1;
    std::fprintf(stderr, "fuzz_seeds: %s: %zu seeds run\n", target->name, seeds.size());
    return 0;
}
