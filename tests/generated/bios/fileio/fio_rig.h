// Interim rig for the file-layer routines (to be replaced by the shared BIOS routine fixture):
// ROM and RAM planting, stubs by address with side effects, a call log and strict dispatch.
#pragma once

#include "core/memory_fixture.h"
#include "core/test_bios_unit.h"

#include <csetjmp>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FioRig : public MemoryTest {
public:
    static constexpr uint32_t STACK = 0x801FFF00;
    static constexpr uint32_t STOP = 0x80001234;
    enum class Outcome { RETURNED, RUNAWAY, STRAY };
    struct Call {
        uint32_t address, t1;
        uint32_t a[4];
        uint32_t sp, ra;
    };
    using Fake = std::function<void(CPUState*)>;
    struct Io {
        bool write;
        uint32_t size, address, value;
    };
    std::vector<Io> io; // accesses of 0x1F800000-0x1F802FFF (physical)

    std::vector<Call> calls;
    std::map<uint32_t, Fake> stubs;                     // by physical address
    std::map<uint32_t, Fake> a0_calls, b0_calls, c0_calls; // by function number
    uint64_t cycle_budget = 20000000;
    uint32_t stray = 0;

    static void poke(uint32_t a, uint32_t v) { std::memcpy(g_psx_ram + (a & 0x1FFFFF), &v, 4); }
    static uint32_t peek(uint32_t a)
    {
        uint32_t v;
        std::memcpy(&v, g_psx_ram + (a & 0x1FFFFF), 4);
        return v;
    }
    static void poke_bytes(uint32_t a, const std::string& s) { std::memcpy(g_psx_ram + (a & 0x1FFFFF), s.data(), s.size()); }
    static void poke_string(uint32_t a, const std::string& s) { poke_bytes(a, s + std::string(1, '\0')); }
    static std::string peek_string(uint32_t a)
    {
        std::string s;
        for (uint32_t p = a & 0x1FFFFF; g_psx_ram[p]; ++p)
            s += char(g_psx_ram[p]);
        return s;
    }
    static std::string ram_bytes(uint32_t a, uint32_t n) { return std::string(reinterpret_cast<char*>(g_psx_ram + (a & 0x1FFFFF)), n); }
    static void rom_word(uint32_t a, uint32_t v) { std::memcpy(psx_mem::bios_rom + (a & 0x7FFFF), &v, 4); }
    static void rom_string(uint32_t a, const std::string& s) { std::memcpy(psx_mem::bios_rom + (a & 0x7FFFF), s.c_str(), s.size() + 1); }

    void stub(uint32_t address, Fake f = {}) { stubs[address & 0x1FFFFFFF] = std::move(f); }
    std::vector<Call> calls_to(uint32_t address) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == (address & 0x1FFFFFFF))
                out.push_back(c);
        return out;
    }

    Outcome call(uint32_t entry)
    {
        ctx.gpr[31] = STOP;
        outcome_ = Outcome::RETURNED;
        cycle_start_ = psx_get_cycle_count();
        if (setjmp(escape_) == 0) {
            psx_dispatch_call(&ctx, entry, STOP);
        } else {
            g_psx_dispatch_depth = 0;
            g_psx_call_bail = 0;
            g_psx_cyc_bb_defer = 0;
        }
        return outcome_;
    }

protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
        ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
        psx_kernel_bless_reset_for_boot();
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        self_ = this;
        g_psx_bios_hle_hook = hook;
        ctx.read_word = psx_read_word;
        ctx.read_half = psx_read_half;
        ctx.read_byte = psx_read_byte;
        ctx.write_word = [](uint32_t a, uint32_t v) { note(true, 4, a, v), psx_write_word(a, v); };
        ctx.write_half = [](uint32_t a, uint32_t v) { note(true, 2, a, v), psx_write_half(a, v); };
        ctx.write_byte = [](uint32_t a, uint32_t v) { note(true, 1, a, v), psx_write_byte(a, v); };
        psx_mem::g_io_read_observer = [](uint32_t a, uint32_t v, unsigned w) { note(false, w, a, v); };
        ctx.gpr[29] = STACK;
        auto vector = [this](std::map<uint32_t, Fake>& table) {
            return [this, &table](CPUState* c) {
                auto it = table.find(c->gpr[9]);
                if (it == table.end()) {
                    ADD_FAILURE() << "no fake for vector call 0x" << std::hex << c->gpr[9];
                    escape(Outcome::STRAY);
                }
                if (it->second)
                    it->second(c);
            };
        };
        stub(0xA0, vector(a0_calls));
        stub(0xB0, vector(b0_calls));
        stub(0xC0, vector(c0_calls));
    }

    void TearDown() override
    {
        g_psx_bios_hle_hook = nullptr;
        psx_mem::g_io_read_observer = nullptr;
        self_ = nullptr;
        MemoryTest::TearDown();
    }

private:
    inline static FioRig* self_ = nullptr;
    std::jmp_buf escape_;
    Outcome outcome_ = Outcome::RETURNED;
    uint64_t cycle_start_ = 0;

    [[noreturn]] void escape(Outcome o)
    {
        outcome_ = o;
        std::longjmp(escape_, 1);
    }

    static void note(bool write, uint32_t size, uint32_t a, uint32_t v)
    {
        uint32_t p = a & 0x1FFFFFFF;
        if (self_ && p >= 0x1F800000 && p < 0x1F803000)
            self_->io.push_back({write, size, p, v});
    }

    static bool has_row(uint32_t phys)
    {
        for (const BiosDispatchEntry* e = dispatch_table; e->routine; ++e)
            if (e->address == phys)
                return true;
        return false;
    }

    static int32_t hook(CPUState* c, uint32_t phys)
    {
        FioRig* r = self_;
        if (psx_get_cycle_count() - r->cycle_start_ > r->cycle_budget)
            r->escape(Outcome::RUNAWAY);
        auto it = r->stubs.find(phys);
        if (it == r->stubs.end()) {
            if (phys == (STOP & 0x1FFFFFFF) || has_row(phys))
                return 0;
            r->stray = phys;
            ADD_FAILURE() << "dispatch to 0x" << std::hex << phys << " with no row or stub";
            r->escape(Outcome::STRAY);
        }
        const uint32_t* g = c->gpr;
        r->calls.push_back({phys, g[9], {g[4], g[5], g[6], g[7]}, g[29], g[31]});
        if (it->second)
            it->second(c);
        return 1;
    }
};
