// Fixture for the start-up routines, on the shared BIOS routine fixture: a ROM with the test's
// own texts, keys and defaults; neighbours stubbed by address or by call number with side
// effects; a scripted file device behind the file layer's calls; the memory routines of the
// standard library stubbed by their effect (their rows belong to another area).
#pragma once

#include "routine_fixture.h"

#include "core/core.h"
#include "core/memory_internal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BootRig : public routine_test::BiosRoutineTest {
public:
    // A neighbour: gets the context at its entry and returns to ra.
    using Neighbour = std::function<void(CPUState*)>;

    // Every stubbed call, in order (the fixture's call log).
    std::vector<Call>& log = calls;

    static constexpr uint32_t MEM_COPY = 0xBFC085D8, MEM_FILL = 0xBFC086C4, GUARDED_CLEAR = 0xBFC06084;
    static constexpr uint32_t JMPBUF_RESTORE = 0xBFC066EC;

    void neighbour(uint32_t address, Neighbour n) { stub(address, wrap(std::move(n))); }
    void returns(uint32_t address, uint32_t v0) { stub_result(address, v0); }
    void escape_at(uint32_t address) { stub(address, Stub{{}, {}, {}, true}); }
    // Kernel calls by number through a vector (t1).
    void by_number(uint32_t vector, uint32_t number, Neighbour n) { fake_bios(vector, number, wrap(std::move(n))); }
    // A stage that gives up: it leaves through the jump-buffer restore with (buffer, value).
    static Stub through_buffer(uint32_t buffer, uint32_t value)
    {
        return Stub{[buffer, value](CPUState& c) {
                        c.gpr[4] = buffer;
                        c.gpr[5] = value;
                    },
                    {},
                    [](const CPUState&) { return JMPBUF_RESTORE; },
                    false};
    }

    // ROM contents.
    void rom_word(uint32_t address, uint32_t value) { rom.word(address, value); }
    void rom_bytes(uint32_t address, const void* bytes, size_t n)
    {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        rom.bytes(address, std::vector<uint8_t>(p, p + n));
    }
    void rom_string(uint32_t address, const std::string& s) { rom.string(address, s); }

    // RAM contents.
    static void ram_bytes(uint32_t address, const void* bytes, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            g_psx_ram[(address + i) & 0x1FFFFF] = static_cast<const uint8_t*>(bytes)[i];
    }
    static void ram_string(uint32_t address, const std::string& s) { ram_bytes(address, s.c_str(), s.size() + 1); }
    static std::string ram_text(uint32_t address) { return peek_string(address, 4096); }
    static uint8_t ram_byte(uint32_t address) { return uint8_t(peek_byte(address)); }

    // Runs the routine at entry with the given argument registers until it returns to STOP.
    Outcome run_routine(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }

    // A scripted file device behind B0 0x32 (open), 0x34 (read) and 0x36 (close): names map to
    // contents; a read moves bytes from the file position into RAM. read_results overrides what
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
            if (files.files.find(name) == files.files.end()) {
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
        BiosRoutineTest::SetUp();
        memory_set_sr_ptr(&ctx.cop0[12]); // stores are dropped while the cache is isolated
        neighbour(MEM_COPY, [](CPUState* c) {
            for (uint32_t i = 0; i < c->gpr[6]; ++i)
                c->write_byte(c->gpr[4] + i, c->read_byte(c->gpr[5] + i));
            c->gpr[2] = c->gpr[4];
        });
        neighbour(MEM_FILL, [](CPUState* c) {
            for (uint32_t i = 0; i < c->gpr[6]; ++i)
                c->write_byte(c->gpr[4] + i, c->gpr[5] & 0xFF);
            c->gpr[2] = c->gpr[4];
        });
        neighbour(GUARDED_CLEAR, [](CPUState* c) {
            bool clear = c->gpr[4] != 0 && int32_t(c->gpr[5]) > 0;
            for (uint32_t i = 0; clear && i < c->gpr[5]; ++i)
                c->write_byte(c->gpr[4] + i, 0);
            c->gpr[2] = clear ? c->gpr[4] : 0;
        });
    }
    void TearDown() override
    {
        memory_set_sr_ptr(nullptr);
        psx_mem::mod_memory_used = 0;
        BiosRoutineTest::TearDown();
    }

private:
    static Stub wrap(Neighbour n)
    {
        return Stub{[n = std::move(n)](CPUState& c) { n(&c); }, {}, {}, false};
    }
};
