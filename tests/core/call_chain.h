// A chain of COUNT guest functions at BASE, SPACING apart, each calling the next, as native
// routines (calls made with PSX_CALL_NATIVE or PSX_CALL) and as the MIPS words they stand for.
// Each function but the last:
//   addiu sp, sp, -8; sw ra, 0(sp); jal next; addiu s1, s1, 1
//   lw ra, 0(sp); addiu sp, sp, 8; jr ra; nop
// and the last: jr ra; addiu s1, s1, 1.
#pragma once

#include "core/core.h"
#include "core/routine_kit.h"

#include <array>
#include <utility>
#include <vector>

namespace call_chain {

template <uint32_t BASE, uint32_t SPACING, uint32_t COUNT>
struct Chain {
    static constexpr uint32_t AFTER_CALL = 0x10;

    static constexpr uint32_t address_of(uint32_t i) { return BASE + i * SPACING; }

    static void leaf(CPUState* ctx)
    {
        constexpr uint32_t A = address_of(COUNT - 1);
        PSX_ROUTINE(ctx, A)
        PSX_BLOCK(ctx, A, 2) {
            rk::step(ctx, rk::mask(rk::RA));
            rk::step(ctx, rk::mask(rk::S1));
            rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
            PSX_RETURN(ctx, rk::RA);
        }
        PSX_ROUTINE_END(ctx)
    }

    template <uint32_t I, bool NATIVE>
    static void caller(CPUState* ctx);

    template <uint32_t I, bool NATIVE>
    static constexpr GuestRoutine routine_of()
    {
        if constexpr (I + 1 == COUNT)
            return leaf;
        else
            return caller<I, NATIVE>;
    }

    static std::vector<uint32_t> code_of(uint32_t i)
    {
        if (i + 1 == COUNT)
            return {0x03E00008, 0x26310001};
        return {0x27BDFFF8, 0xAFBF0000, 0x0C000000 | ((address_of(i + 1) >> 2) & 0x03FFFFFF), 0x26310001,
                0x8FBF0000, 0x27BD0008, 0x03E00008, 0x00000000};
    }

    struct Tables {
        std::vector<GameDispatchEntry> rows;
        std::vector<GameCodeRange> ranges;
    };

    // The rows of every function and of each caller's return label, and the code ranges.
    template <bool NATIVE>
    static Tables make_tables()
    {
        return make_tables<NATIVE>(std::make_integer_sequence<uint32_t, COUNT>());
    }

private:
    template <bool NATIVE, uint32_t... I>
    static Tables make_tables(std::integer_sequence<uint32_t, I...>)
    {
        constexpr std::array<GuestRoutine, COUNT> routines = {routine_of<I, NATIVE>()...};
        Tables t;
        for (uint32_t i = 0; i < COUNT; ++i) {
            t.ranges.push_back({address_of(i), uint32_t(4 * code_of(i).size())});
            t.rows.push_back({address_of(i), 0, i, 1, routines[i]});
            if (i + 1 != COUNT)
                t.rows.push_back({address_of(i) + AFTER_CALL, address_of(i) + AFTER_CALL, i, 1, routines[i]});
        }
        t.rows.push_back({0, 0, 0, 0, nullptr});
        t.ranges.push_back({0, 0});
        return t;
    }
};

template <uint32_t BASE, uint32_t SPACING, uint32_t COUNT>
template <uint32_t I, bool NATIVE>
void Chain<BASE, SPACING, COUNT>::caller(CPUState* ctx)
{
    constexpr uint32_t A = address_of(I);
    PSX_ROUTINE(ctx, A)
    PSX_BLOCK(ctx, A, 4) {
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] - 8);
        if (!rk::sw(ctx, A + 4, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
        if (NATIVE)
            PSX_CALL_NATIVE(ctx, address_of(I + 1), A + AFTER_CALL, (routine_of<I + 1, NATIVE>()));
        else
            PSX_CALL(ctx, address_of(I + 1), A + AFTER_CALL);
    }
    case A + AFTER_CALL:
    PSX_BLOCK(ctx, A + AFTER_CALL, 4) {
        if (!rk::lw(ctx, A + AFTER_CALL, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] + 8);
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, 0);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace call_chain
