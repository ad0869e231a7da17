// Constant-time look-up of a key among the rows of a table sorted by key: the dispatcher's
// routine tables and the kernel-body rows.
//
// Rows lie in a few dense clusters (the kernel's RAM copy, the ROM, the game's text), so each
// cluster keeps one bit per word address, 64 to a block beside the index of the block's first
// row; a row's index is that plus the bits set before its own. A key outside every cluster, at
// an unset bit or off word alignment has no row. A table whose keys are not strictly ascending
// and word-aligned, or whose clusters would not fit, is left to the caller's search.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct BiosDispatchEntry;
struct GameDispatchEntry;

class RowIndex {
public:
    static constexpr int32_t NONE = -1;

    constexpr RowIndex() = default;

    // Indexes the keys, in table order.
    void build(const std::vector<uint32_t>& keys);
    void clear();

    // Whether bits are counted with the processor's instruction (where it has one); the
    // portable count gives the same rows.
    void use_count_instruction(bool on);

    // True when the table does not suit the index and the caller must search it.
    bool searched() const { return searched_; }

    // The index of the row whose key equals key, or NONE.
    int32_t find(uint32_t key) const
    {
        for (uint32_t i = 0; i < cluster_count_; ++i) {
            const Cluster& c = clusters_[i];
            const uint32_t off = key - c.lo;
            if (off >= c.span)
                continue;
            if (off & WORD_MASK)
                return NONE;
            const Block& b = c.blocks[off >> BLOCK_SHIFT];
            const uint64_t bit = uint64_t(1) << ((off >> WORD_SHIFT) & (BLOCK_WORDS - 1));
            if (!(b.bits & bit))
                return NONE;
            return int32_t(b.first + bits_set(b.bits & (bit - 1), popcnt_));
        }
        return NONE;
    }

private:
    // The count of set bits: the processor's instruction where it has one (the baseline
    // instruction set makes a library call of the builtin), else by halves.
    static uint32_t bits_set(uint64_t v, bool popcnt)
    {
#if defined(__x86_64__)
        if (__builtin_expect(popcnt, 1)) {
            uint64_t n;
            asm("popcnt %1, %0" : "=r"(n) : "rm"(v) : "cc");
            return uint32_t(n);
        }
#else
        (void)popcnt;
#endif
        v = v - ((v >> 1) & 0x5555555555555555ull);
        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return uint32_t((v * 0x0101010101010101ull) >> 56);
    }

    static constexpr uint32_t WORD_SHIFT = 2;
    static constexpr uint32_t WORD_MASK = 3;
    static constexpr uint32_t BLOCK_WORDS = 64;
    static constexpr uint32_t BLOCK_SHIFT = 8; // 64 words of 4 bytes
    static constexpr uint32_t MAX_CLUSTERS = 8;

    struct Block {
        uint64_t bits;
        uint32_t first;
        uint32_t unused;
    };
    struct Cluster {
        uint32_t lo;
        uint32_t span; // bytes from lo, a whole number of blocks
        const Block* blocks;
    };

    std::unique_ptr<Block[]> storage_;
    Cluster clusters_[MAX_CLUSTERS] = {};
    uint32_t cluster_count_ = 0;
    bool searched_ = false;
    bool popcnt_ = false;
};

// A process-wide index that is never destroyed: the emulation thread may still look rows up
// while the process exits.
class LastingRowIndex {
public:
    constexpr LastingRowIndex() : index_() {}
    ~LastingRowIndex() {}
    RowIndex& get() { return index_; }

private:
    union {
        RowIndex index_;
    };
};

// The dispatcher's look-ups (dispatch.cpp): the BIOS row of a table key and the game row of an
// address (compared in its low 29 bits), or null.
const BiosDispatchEntry* psx_bios_row_find(uint32_t key);
const GameDispatchEntry* psx_game_row_find(uint32_t address);

// The kernel-body row of an entry address, or -1 (kernel_bless.cpp).
int kbless_body_row_find(uint32_t entry);
