// What a tour's tour.txt (make_game_disc.py --tour ...) says the run-time calls must give, and the
// reads that check it in the running program.
#pragma once

#include "system/game_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace system_test {

struct TourRow {
    uint32_t index = 0;
    std::string name;
    uint32_t v0 = 0, v1 = 0, mask0 = 0, mask1 = 0;
};

struct TourWord {
    uint32_t address = 0, value = 0, mask = 0;
    std::string name;
};

struct Tour {
    std::vector<TourRow> rows;    // "row INDEX NAME V0 V1 MASK0 MASK1"
    std::vector<TourWord> words;  // "word ADDRESS VALUE MASK NAME"
    uint32_t count = 0;           // "rows N"
    uint32_t hold = 0;            // "hold ADDRESS": the module waits after the tour until it reads 0
};

// Reads the row, word and row-count lines; every other line's kind and the rest of the line go to
// other(kind, stream).
template <typename Other>
Tour read_tour(const fs::path& path, Other other)
{
    Tour tour;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "row") {
            TourRow r;
            s >> r.index >> r.name >> std::hex >> r.v0 >> r.v1 >> r.mask0 >> r.mask1;
            tour.rows.push_back(r);
        } else if (kind == "word") {
            TourWord w;
            s >> std::hex >> w.address >> w.value >> w.mask >> std::dec;
            std::getline(s, w.name);
            tour.words.push_back(w);
        } else if (kind == "rows") {
            s >> tour.count;
        } else if (kind == "hold") {
            s >> std::hex >> tour.hold >> std::dec;
        } else {
            other(kind, s);
        }
    }
    return tour;
}

inline Tour read_tour(const fs::path& path)
{
    return read_tour(path, [](const std::string&, std::istringstream&) {});
}

// count words from address, in requests of the debug server's longest read.
inline std::vector<uint32_t> read_words(Program& program, uint32_t address, uint32_t count)
{
    constexpr uint32_t longest = 256;
    std::vector<uint32_t> out;
    for (uint32_t at = 0; at < count; at += longest) {
        const std::vector<uint32_t> part = program.words(address + 4 * at, std::min(longest, count - at));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Every row's v0 and v1 under its masks; results holds two words a row.
inline void expect_rows(const Tour& tour, const std::vector<uint32_t>& results)
{
    for (const TourRow& r : tour.rows) {
        ASSERT_LT(2 * r.index + 1, results.size()) << r.name;
        EXPECT_EQ(results[2 * r.index] & r.mask0, r.v0) << r.name << " v0";
        EXPECT_EQ(results[2 * r.index + 1] & r.mask1, r.v1) << r.name << " v1";
    }
}

// Lets the module run on past its hold (its low byte, which alone is not 0, cleared); true once
// the server has written it.
inline bool release_hold(Program& program, const Tour& tour) { return program.write_byte(tour.hold, 0); }

// Every word the calls must have left, read now.
inline void expect_words(Program& program, const Tour& tour)
{
    for (const TourWord& w : tour.words)
        EXPECT_EQ(program.word(w.address) & w.mask, w.value) << w.name;
}

} // namespace system_test
