// The card device's tests: the card rig with the jump buffer pair, the C0 calls, the debug
// output and the B0 add-device call stood in, an FCB, and a card whose directory the tests lay
// out both on the card and in the cache.
#pragma once

#include "card_rig.h"

namespace cardfs_test {

constexpr uint32_t GUARD = 0xBFC0175C, GUARD_END = 0xBFC017B0, SET_AUTO_FORMAT = 0xBFC017C0,
                   BUSY_TEST = 0xBFC017D0, CHECK = 0xBFC01830, FORMAT_OP = 0xBFC019B4, SEARCH = 0xBFC01A84,
                   OPEN = 0xBFC01BC4, DELETE = 0xBFC01EEC, NEXT_FILE = 0xBFC02144, FIRST_FILE = 0xBFC02258,
                   RENAME = 0xBFC023C8, READ = 0xBFC02640, WRITE = 0xBFC029A4, REGISTER = 0xBFC02DD8;
constexpr uint32_t FIRST_TRAP = 0xBFC0153C, SECOND_TRAP = 0xBFC01A44, THIRD_TRAP = 0xBFC02554;
constexpr uint32_t JUMP_SAVE = 0xBFC066B0, DEBUG_PRINT = 0xBFC091EC, DESCRIPTOR = 0xBFC09FD0;
constexpr uint32_t LAST_FOUND = 0x51F0, PATTERN = 0x51F4, LAST_ERROR = 0x51E8;
constexpr uint32_t FCB = 0x6238, FCB2 = 0x6264;
constexpr uint32_t NAME = 0x80100000, NAME2 = 0x80100040, RECORD = 0x80100080, DATA = 0x80110000;

class DeviceRig : public CardRig {
public:
    uint32_t search_mode = 0;  // C0 function 0x1D's answer

    void fcb(uint32_t unit, uint32_t mode = 0, uint32_t at = FCB)
    {
        for (uint32_t k = 0; k < 44; k += 4)
            poke(at + k, 0);
        poke(at, mode);
        poke(at + 4, unit);
        poke(at + 24, 0x5A);
    }
    // A card whose entries are laid out the same on the card and in the cache.
    void lay_out(uint32_t p, const std::vector<std::pair<uint32_t, Entry>>& entries)
    {
        Card c = formatted_card();
        for (uint32_t n = 0; n < 15; ++n)
            cache_entry(p, n, Entry{});
        for (const auto& [n, e] : entries) {
            set_entry(c, n, e);
            cache_entry(p, n, e);
        }
        cards[p] = c;
    }
    Outcome run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        uint32_t r = A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        ctx.gpr[SP] = STACK;
        return call(entry);
    }
    uint32_t v0() const { return ctx.gpr[V0]; }
    // Between operations: the busy mark of the closing information request cleared, as the
    // completion handler clears it, and the request log emptied.
    void settle()
    {
        poke(BUSY, 0);
        poke(BUSY + 4, 0);
        served.clear();
    }
    std::vector<Served> writes() const
    {
        std::vector<Served> out;
        for (const Served& s : served)
            if (s.routine == DRIVER_WRITE)
                out.push_back(s);
        return out;
    }

protected:
    void SetUp() override
    {
        CardRig::SetUp();
        sync_waits();
        calls.clear();
        held = {false, false};
        hold_after = SIZE_MAX;
        script = {};
        settle();
        b0_fakes[0x47] = [](CPUState& c) { c.gpr[V0] = 1; };
        // The jump buffer pair: ra, sp, fp, s0-s7, gp.
        stub(JUMP_SAVE, {[](CPUState& c) {
                             const uint32_t regs[] = {RA, SP, FP, S0, S1, S2, S3, S4, S5, S6, S7, GP};
                             for (uint32_t k = 0; k < 12; ++k)
                                 poke(c.gpr[A0] + 4 * k, c.gpr[regs[k]]);
                             c.gpr[V0] = 0;
                         },
                         {}, {}, false});
        stub(JUMP_RESTORE, {[](CPUState& c) {
                                const uint32_t regs[] = {RA, SP, FP, S0, S1, S2, S3, S4, S5, S6, S7, GP};
                                const uint32_t buf = c.gpr[A0], value = c.gpr[A1];
                                for (uint32_t k = 0; k < 12; ++k)
                                    c.gpr[regs[k]] = peek(buf + 4 * k);
                                c.gpr[V0] = value;
                            },
                            {}, {}, false});
        stub(0xC0, {[this](CPUState& c) {
                        if (c.gpr[T1] == 0x1D)
                            c.gpr[V0] = search_mode;
                        else if (c.gpr[T1] != 0x1A)
                            ADD_FAILURE() << "C0 function 0x" << std::hex << c.gpr[T1];
                    },
                    {}, {}, false});
        stub(DEBUG_PRINT, {{}, {}, {}, false});
        poke_byte(REQ_STATUS, 1);
        poke_byte(REQ_STATUS + 1, 1);
    }
};

} // namespace cardfs_test
