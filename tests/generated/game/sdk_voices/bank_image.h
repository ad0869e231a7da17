// Synthetic sound-bank images for the tests: a header, program records with given tone counts,
// empty tone blocks and a sample-size table.
#pragma once

#include "voice_rig.h"

#include <vector>

namespace voice_rig {

struct BankImage {
    uint32_t kind_low = 0x70;
    int32_t version = 5;
    uint32_t tone_blocks = 1;
    std::vector<uint32_t> tone_counts;  // per program record, from record 0
    std::vector<uint32_t> sizes;        // sample-size entries 0..n
    uint32_t slots() const { return kind_low == 0x70 && version >= 5 ? 0x80 : 0x40; }
    uint32_t unit() const { return version >= 5 ? 8 : 4; }
    uint32_t tones(uint32_t h) const { return h + 0x20 + 16 * slots(); }
    uint32_t size_table(uint32_t h) const { return tones(h) + 512 * tone_blocks; }
    uint32_t total() const
    {
        uint32_t t = 0;
        for (uint32_t s : sizes)
            t += s * unit();
        return t;
    }
};

inline void plant_bank(uint32_t h, const BankImage& b)
{
    for (uint32_t a = h; a < b.size_table(h) + 512; a += 4)
        RoutineTest::poke(a, 0);
    RoutineTest::poke(h, (BANK_KIND << 8) | b.kind_low);
    RoutineTest::poke(h + 4, static_cast<uint32_t>(b.version));
    RoutineTest::poke_half(h + 0x12, b.tone_blocks);
    RoutineTest::poke_byte(h + 0x16, static_cast<uint32_t>(b.sizes.size()) - 1);
    for (size_t p = 0; p < b.tone_counts.size(); ++p)
        RoutineTest::poke_byte(h + 0x20 + 16 * static_cast<uint32_t>(p), b.tone_counts[p]);
    for (size_t i = 0; i < b.sizes.size(); ++i)
        RoutineTest::poke_half(b.size_table(h) + 2 * static_cast<uint32_t>(i), b.sizes[i]);
}

} // namespace voice_rig
