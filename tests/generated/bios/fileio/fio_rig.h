// The file-layer tests on the shared BIOS routine fixture: stubs taking a plain effect, the
// three call vectors served by per-number fakes, and byte-range helpers.
#pragma once

#include "routine_fixture.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

class FioRig : public routine_test::BiosRoutineTest {
public:
    using Fake = std::function<void(CPUState*)>;
    using Io = IoAccess;
    using RoutineTest::stub;

    // Vector calls by function number (t1); a call with no fake fails the test.
    std::map<uint32_t, Fake> a0_calls, b0_calls, c0_calls;

    void stub(uint32_t address, Fake f)
    {
        stub(address, Stub{[f](CPUState& c) {
                               if (f)
                                   f(&c);
                           },
                           {}, {}, false});
    }

    static void poke_bytes(uint32_t a, const std::string& s)
    {
        for (size_t i = 0; i < s.size(); ++i)
            poke_byte(a + uint32_t(i), uint8_t(s[i]));
    }
    static std::string ram_bytes(uint32_t a, uint32_t n)
    {
        std::string s;
        for (uint32_t i = 0; i < n; ++i)
            s += char(peek_byte(a + i));
        return s;
    }
    void rom_word(uint32_t a, uint32_t v) { rom.word(a, v); }
    void rom_string(uint32_t a, const std::string& s) { rom.string(a, s); }

protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        auto vector = [](std::map<uint32_t, Fake>& table) {
            return [&table](CPUState* c) {
                auto it = table.find(c->gpr[9]);
                if (it == table.end())
                    ADD_FAILURE() << "no fake for vector call 0x" << std::hex << c->gpr[9];
                else if (it->second)
                    it->second(c);
            };
        };
        stub(0xA0, vector(a0_calls));
        stub(0xB0, vector(b0_calls));
        stub(0xC0, vector(c0_calls));
    }
};
