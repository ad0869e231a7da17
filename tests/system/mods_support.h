// Mod packages beside the real program, as a user installs them: packages under mods/ and the
// selections in mods/state.toml (tools/make_mod_packages.py), for the synthetic game
// (tools/make_game_disc.py); the program looks for mods/ in its own folder, so it runs as a link
// in the work folder (link_program). The VRAM rows the runs must show come from
// mods/expect.txt.
#pragma once

#include "system/game_support.h"

#include <sstream>

namespace system_test {

inline std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installs the packages and selections of one case for the game in game_dir (extra: more
// arguments of the tool); what the runs must see, by key.
inline std::map<std::string, std::string> install_mod_packages(const fs::path& game_dir, const fs::path& mods,
                                                               const std::string& selections,
                                                               const std::vector<std::string>& extra = {})
{
    std::vector<std::string> argv = {"python3", tool("make_mod_packages.py"), "--game-dir", game_dir.string(),
                                     "--mods", mods.string(), "--case", selections};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::string log;
    EXPECT_TRUE(run_tool(argv, &log)) << log;
    std::map<std::string, std::string> expect;
    std::istringstream lines(slurp(mods / "expect.txt"));
    std::string key, value;
    while (lines >> key >> value) expect[key] = value;
    return expect;
}

inline std::string vram_peek(int x, int y)
{
    return "{\"cmd\":\"vram_peek\",\"id\":7,\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"w\":16,\"h\":1}";
}

// VRAM rows of 16 pixels: where ((x, y)) and what vram_peek prints for them.
using VramRows = std::vector<std::pair<std::pair<int, int>, std::string>>;

// Waits until every row shows (the guest's time of seconds at most); each row that differs is
// named.
inline void expect_vram_rows(Program& program, const VramRows& rows, int seconds)
{
    auto all_show = [&] {
        for (const auto& [at, row] : rows)
            if (program.request(vram_peek(at.first, at.second))["hex"].text != row) return false;
        return true;
    };
    if (poll_until(program, all_show, seconds, "the rows in VRAM", 100)) return;
    for (const auto& [at, row] : rows)
        EXPECT_EQ(program.request(vram_peek(at.first, at.second))["hex"].text, row)
            << "VRAM row at (" << at.first << ", " << at.second << ")";
}

}  // namespace system_test
