// swl/swr: the MIPS little-endian partial-word stores as a read, merge and write of the
// aligned word through the context's accessors.
#include "core/core.h"

namespace {

// By address & 3: the bits of the memory word kept, and the shift of the register value.
struct Merge {
    uint32_t keep;
    int shift; // positive: left, negative: right
};
constexpr Merge SWL_MERGE[4] = {{0xFFFFFF00, -24}, {0xFFFF0000, -16}, {0xFF000000, -8}, {0, 0}};
constexpr Merge SWR_MERGE[4] = {{0, 0}, {0x000000FF, 8}, {0x0000FFFF, 16}, {0x00FFFFFF, 24}};

void store_merged(CPUState* ctx, uint32_t address, uint32_t reg_value, const Merge& m)
{
    uint32_t aligned = address & ~3u;
    uint32_t word = ctx->read_word(aligned);
    uint32_t moved = m.shift >= 0 ? reg_value << m.shift : reg_value >> -m.shift;
    ctx->write_word(aligned, (word & m.keep) | moved);
}

} // namespace

void psx_swl(CPUState* ctx, uint32_t address, uint32_t reg_value)
{
    store_merged(ctx, address, reg_value, SWL_MERGE[address & 3]);
}

void psx_swr(CPUState* ctx, uint32_t address, uint32_t reg_value)
{
    store_merged(ctx, address, reg_value, SWR_MERGE[address & 3]);
}
