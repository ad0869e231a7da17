// Fixture for the start-up routines: guest memory and a ROM with the test's own texts, keys
// and defaults, routines run through the dispatcher until they return, and neighbours stubbed
// by address with side effects (results, memory writes, a return through a jump buffer).
#pragma once

#include "core/routine_rig.h"

#include "core/memory_internal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BootRig : public RoutineRig {
public:
    // A neighbour: gets the context at its entry and continues at ra (which it may change, to
    // leave through another routine).
    using Neighbour = std::function<void(CPUState*)>;

    struct Call {
        uint32_t address, t1;
        uint32_t a[4];
        uint32_t sp, ra;
    };
    std::vector<Call> log;

    // Leaves through the jump-buffer restore with (buffer, value), as a failing stage does.
    static void return_through(CPUState* c, uint32_t buffer, uint32_t value)
    {
        c->gpr[4] = buffer;
        c->gpr[5] = value;
        c->gpr[31] = 0xBFC066EC;
    }

    void neighbour(uint32_t address, Neighbour n) { neighbours_[address & 0x1FFFFFFF] = std::move(n); }
    // A neighbour that returns v0.
    void returns(uint32_t address, uint32_t v0)
    {
        neighbour(address, [v0](CPUState* c) { c->gpr[2] = v0; });
    }
    void escape_at(uint32_t address) { stub(address, {0, 0, true}); }
    // Kernel calls by number through a vector: one handler per function number.
    void by_number(uint32_t vector, uint32_t number, Neighbour n) { numbered_[{vector, number}] = std::move(n); }

    // ROM contents.
    static void rom_word(uint32_t address, uint32_t value)
    {
        std::memcpy(psx_mem::bios_rom + (address & 0x7FFFF), &value, 4);
    }
    static void rom_bytes(uint32_t address, const void* bytes, size_t n)
    {
        std::memcpy(psx_mem::bios_rom + (address & 0x7FFFF), bytes, n);
    }
    static void rom_string(uint32_t address, const std::string& s) { rom_bytes(address, s.c_str(), s.size() + 1); }

    // RAM contents.
    static void ram_bytes(uint32_t address, const void* bytes, size_t n)
    {
        std::memcpy(g_psx_ram + (address & 0x1FFFFF), bytes, n);
    }
    static void ram_string(uint32_t address, const std::string& s) { ram_bytes(address, s.c_str(), s.size() + 1); }
    static std::string ram_text(uint32_t address)
    {
        return std::string(reinterpret_cast<const char*>(g_psx_ram + (address & 0x1FFFFF)));
    }
    static uint8_t ram_byte(uint32_t address) { return g_psx_ram[address & 0x1FFFFF]; }

    std::vector<Call> calls_to(uint32_t address) const
    {
        std::vector<Call> out;
        for (const Call& c : log)
            if ((c.address & 0x1FFFFFFF) == (address & 0x1FFFFFFF))
                out.push_back(c);
        return out;
    }

    // Runs the routine at entry with the given argument registers until it returns to STOP.
    Outcome run_routine(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }

    // A scripted file device behind B0 0x32 (open), 0x34 (read) and 0x36 (close): names map to
    // contents; a read moves bytes from the file position into RAM. read_result overrides what
    // reads return (the bytes still move) for error and short-read cases.
    struct FileDevice {
        std::map<std::string, std::vector<uint8_t>> files;
        std::vector<std::string> opened;
        std::vector<uint32_t> closed;
        struct Open {
            std::string name;
            uint32_t position;
        };
        std::map<uint32_t, Open> descriptors;
        std::vector<int32_t> read_results; // consumed in order; empty = the real count
    };
    FileDevice files;

    void serve_files()
    {
        by_number(0xB0, 0x32, [this](CPUState* c) {
            std::string name = ram_text(c->gpr[4]);
            files.opened.push_back(name);
            auto it = files.files.find(name);
            if (it == files.files.end()) {
                c->gpr[2] = 0xFFFFFFFF;
                return;
            }
            uint32_t fd = 3 + uint32_t(files.descriptors.size());
            files.descriptors[fd] = {name, 0};
            c->gpr[2] = fd;
        });
        by_number(0xB0, 0x34, [this](CPUState* c) {
            auto d = files.descriptors.find(c->gpr[4]);
            int32_t moved = -1;
            if (d != files.descriptors.end()) {
                const std::vector<uint8_t>& bytes = files.files[d->second.name];
                uint32_t left = uint32_t(bytes.size()) - d->second.position;
                uint32_t n = std::min(left, c->gpr[6]);
                ram_bytes(c->gpr[5], bytes.data() + d->second.position, n);
                d->second.position += n;
                moved = int32_t(n);
            }
            if (!files.read_results.empty()) {
                moved = files.read_results.front();
                files.read_results.erase(files.read_results.begin());
            }
            c->gpr[2] = uint32_t(moved);
        });
        by_number(0xB0, 0x36, [this](CPUState* c) {
            files.closed.push_back(c->gpr[4]);
            c->gpr[2] = 0;
        });
    }

protected:
    void SetUp() override
    {
        RoutineRig::SetUp();
        rig_hook_ = g_psx_bios_hle_hook;
        self_ = this;
        g_psx_bios_hle_hook = hook;
        memory_set_sr_ptr(&ctx.cop0[12]); // stores are dropped while the cache is isolated
        std::memset(psx_mem::bios_rom, 0, psx_mem::BIOS_ROM_BYTES);
    }
    void TearDown() override
    {
        self_ = nullptr;
        memory_set_sr_ptr(nullptr);
        RoutineRig::TearDown();
    }

private:
    std::map<uint32_t, Neighbour> neighbours_;
    std::map<std::pair<uint32_t, uint32_t>, Neighbour> numbered_;
    int32_t (*rig_hook_)(CPUState*, uint32_t) = nullptr;
    static inline BootRig* self_ = nullptr;

    static int32_t hook(CPUState* ctx, uint32_t phys)
    {
        BootRig* r = self_;
        if (int32_t handled = r->rig_hook_(ctx, phys))
            return handled;
        const uint32_t* g = ctx->gpr;
        auto numbered = r->numbered_.find({phys, g[9]});
        auto it = r->neighbours_.find(phys);
        if (numbered == r->numbered_.end() && it == r->neighbours_.end())
            return 0;
        r->log.push_back({phys | 0x80000000, g[9], {g[4], g[5], g[6], g[7]}, g[29], g[31]});
        (numbered != r->numbered_.end() ? numbered->second : it->second)(ctx);
        return 1;
    }
};
