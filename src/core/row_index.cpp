// Building the constant-time row index.
#include "core/row_index.h"

namespace {

// Rows further apart than this start a new cluster; the gap doubles while there are too many.
constexpr uint64_t FIRST_GAP = 0x10000;
// Blocks of all clusters together (16 bytes each) before the table is left to its search.
constexpr uint64_t MAX_BLOCKS = uint64_t(1) << 20;

} // namespace

void RowIndex::clear()
{
    storage_.reset();
    cluster_count_ = 0;
    searched_ = false;
}

void RowIndex::use_count_instruction(bool on)
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    popcnt_ = on && __builtin_cpu_supports("popcnt");
#else
    popcnt_ = false;
    (void)on;
#endif
}

void RowIndex::build(const std::vector<uint32_t>& keys)
{
    clear();
    use_count_instruction(true);
    for (size_t i = 0; i < keys.size(); ++i) {
        if ((keys[i] & WORD_MASK) != 0 || (i > 0 && keys[i] <= keys[i - 1])) {
            searched_ = true;
            return;
        }
    }
    if (keys.empty())
        return;

    // Clusters as [first row, end row) ranges, with the smallest gap that gives few enough.
    std::vector<size_t> starts;
    for (uint64_t gap = FIRST_GAP;; gap *= 2) {
        starts.assign(1, 0);
        for (size_t i = 1; i < keys.size(); ++i)
            if (uint64_t(keys[i]) - keys[i - 1] > gap)
                starts.push_back(i);
        if (starts.size() <= MAX_CLUSTERS)
            break;
    }
    starts.push_back(keys.size());

    uint64_t total = 0;
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        uint64_t bytes = uint64_t(keys[starts[c + 1] - 1]) - keys[starts[c]] + 4;
        total += (bytes + (uint64_t(1) << BLOCK_SHIFT) - 1) >> BLOCK_SHIFT;
    }
    if (total > MAX_BLOCKS) {
        searched_ = true;
        return;
    }

    storage_.reset(new Block[total]());
    Block* next = storage_.get();
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const uint32_t lo = keys[starts[c]];
        const uint64_t bytes = uint64_t(keys[starts[c + 1] - 1]) - lo + 4;
        const uint64_t blocks = (bytes + (uint64_t(1) << BLOCK_SHIFT) - 1) >> BLOCK_SHIFT;
        for (size_t i = starts[c]; i < starts[c + 1]; ++i) {
            const uint32_t off = keys[i] - lo;
            Block& b = next[off >> BLOCK_SHIFT];
            if (b.bits == 0)
                b.first = uint32_t(i);
            b.bits |= uint64_t(1) << ((off >> WORD_SHIFT) & (BLOCK_WORDS - 1));
        }
        // A span of a whole number of blocks stays below 2^32 only while it fits the key space.
        const uint64_t span = blocks << BLOCK_SHIFT;
        clusters_[cluster_count_++] = {lo, span > UINT32_MAX ? UINT32_MAX : uint32_t(span), next};
        next += blocks;
    }
}
