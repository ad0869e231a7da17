// Test rig of the CD library routines: the register table planted with the controller's
// addresses, a scripted controller answering its reads (pending interrupts with their response
// bytes, acknowledged by the library's writes), the handler's jump table, command and kind name
// tables, and the system-layer neighbours stubbed by address (frame sync with a settable vblank
// count, the interrupt-dispatch flag, the BIOS print and event stubs).
#pragma once

#include "generated/game/sdk_cd/cd_library.h"
#include "routine_fixture.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace cd_rig {

using namespace routine_test;
using namespace sdk_cd;

constexpr uint32_t CD_REG0 = 0x1F801800, CD_REG1 = 0x1F801801, CD_REG2 = 0x1F801802, CD_REG3 = 0x1F801803;
constexpr uint32_t BUS_DELAY = 0x1F801020;
// Name texts planted by the rig: command c at COMMAND_TEXT + 16 c, kind k at KIND_TEXT + 16 k.
constexpr uint32_t COMMAND_TEXT = 0x80012400, KIND_TEXT = 0x80012600;
constexpr uint32_t BUFFER = 0x80100000;

class CdLibraryTest : public GameRoutineTest {
protected:
    struct Interrupt {
        uint8_t cause;
        std::vector<uint8_t> response;
    };
    // Interrupts pending in the scripted controller, the first one visible.
    std::deque<Interrupt> pending;
    // Interrupts the controller raises when a command is written, one per command.
    std::deque<Interrupt> on_command;
    // Run at each frame sync call (the CD interrupt routine's effect between blocks, say).
    std::function<void(CPUState&)> on_frame_sync;
    // Values the cause register gives first (before the pending interrupt's), one per read.
    std::deque<uint8_t> cause_reads;
    unsigned index = 0;
    size_t response_pos = 0;
    size_t io_seen = 0;
    unsigned acks = 0;

    // Frame sync's answer (vblank count), advanced by vblank_step after each call.
    uint32_t vblank = 5000;
    uint32_t vblank_step = 1;
    uint32_t in_dispatch = 0;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        pending.clear();
        cause_reads.clear();
        index = 0;
        response_pos = io_seen = 0;
        acks = 0;
        vblank = 5000;
        vblank_step = 1;
        in_dispatch = 0;
        on_command.clear();
        on_frame_sync = nullptr;
        io.clear();
        calls.clear();
        poke_words(REG0_WORD, {CD_REG0, CD_REG1, CD_REG2, CD_REG3, BUS_DELAY});
        poke_words(CAUSE_JUMP_TABLE, {CASE_DATA_READY, CASE_COMPLETE, CASE_ACKNOWLEDGE, CASE_DATA_END, CASE_ERROR});
        for (uint32_t c = 0; c < COMMAND_NAME_COUNT; ++c)
            poke(COMMAND_NAMES + 4 * c, COMMAND_TEXT + 16 * c);
        for (uint32_t k = 0; k < KIND_NAME_COUNT; ++k)
            poke(KIND_NAMES + 4 * k, KIND_TEXT + 16 * k);
        // Every command has its status in the acknowledge unless a test says otherwise.
        for (uint32_t c = 0; c < 32; ++c)
            poke(STATUS_FLAGS + 4 * c, 1);
        poke_byte(COMPLETION_KIND, KIND_COMPLETE);
        seam(CD_REG0, [this](unsigned) {
            sync();
            return index | (has_response() ? REG0_RESPONSE_WAITING : 0u) | 0x18u;
        });
        seam(CD_REG1, [this](unsigned) {
            sync();
            return has_response() ? pending.front().response[response_pos++] : 0u;
        });
        seam(CD_REG3, [this](unsigned) {
            sync();
            if (!cause_reads.empty()) {
                uint8_t v = cause_reads.front();
                cause_reads.pop_front();
                return 0xE0u | v;
            }
            return 0xE0u | (pending.empty() || index != 1 ? 0u : pending.front().cause);
        });
        stub(FRAME_SYNC, {[this](CPUState& c) {
                              c.gpr[psx::V0] = vblank;
                              vblank += vblank_step;
                              if (on_frame_sync)
                                  on_frame_sync(c);
                          },
                          {}, {}, false});
        stub(IN_INTERRUPT_DISPATCH, {[this](CPUState& c) { c.gpr[psx::V0] = in_dispatch; }, {}, {}, false});
        stub_result(BIOS_PRINT_TEXT, 0);
        stub_result(BIOS_PRINTF, 0);
    }

    // Acknowledges written so far.
    unsigned acknowledged()
    {
        sync();
        return acks;
    }

    bool has_response() const { return !pending.empty() && response_pos < pending.front().response.size(); }

    // Takes the library's writes since the last read: index changes and acknowledges.
    void sync()
    {
        for (; io_seen < io.size(); ++io_seen) {
            const IoAccess& a = io[io_seen];
            if (!a.write)
                continue;
            if (a.address == CD_REG0)
                index = a.value & 3;
            else if (a.address == CD_REG1 && index == 0 && !on_command.empty()) {
                pending.push_back(on_command.front());
                on_command.pop_front();
            }
            else if (a.address == CD_REG3 && index == 1 && (a.value & 7) != 0) {
                ++acks;
                if (!pending.empty()) {
                    pending.pop_front();
                    response_pos = 0;
                }
            }
        }
    }

    // Calls entry with a0.. = args and returns v0; the routine must return.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        ctx.gpr[psx::SP] = STACK;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // The routine's own writes to one I/O address, in order.
    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }

    std::vector<uint8_t> bytes(uint32_t address, size_t n) const
    {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(peek_byte(address + static_cast<uint32_t>(i))));
        return out;
    }

    void set_kinds(uint32_t completion, uint32_t ready, uint32_t data_end)
    {
        poke_byte(COMPLETION_KIND, completion);
        poke_byte(READY_KIND, ready);
        poke_byte(DATA_END_KIND, data_end);
    }
};

} // namespace cd_rig
