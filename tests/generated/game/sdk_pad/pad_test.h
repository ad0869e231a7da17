// Fixture for the controller library: the library words planted, the system layer's stubs and
// the routine-table slots stubbed by address, registers reached through RAM stand-ins unless a
// test points the address words at the devices.
#pragma once

#include "core/core.h"
#include "generated/game/sdk_pad/pad_library.h"
#include "routine_fixture.h"

#include <vector>

namespace pad_test {

using namespace routine_test;
using namespace sdk_pad;

constexpr uint32_t I_STAT_REG = 0x1F801070, I_MASK_REG = 0x1F801074;
constexpr uint32_t IRQ_STANDIN = 0x80090100;   // I_STAT, I_MASK
constexpr uint32_t SIO_STANDIN = 0x80090200;
constexpr uint32_t PORT_1 = 0x800A0630, PORT_2 = 0x800A0720;
// Stubs the routine-table slots point at.
constexpr uint32_t FINISH_STUB = 0x80090400;
constexpr uint32_t RESET_STUB = 0x80090410;

class PadTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke(SLOT_FINISH, FINISH_STUB);
        poke(SLOT_RESET_PORT, RESET_STUB);
        poke(PORT_RECORDS_PTR, PORT_1);
        poke(I_STAT_PTR, IRQ_STANDIN);
        poke(SIO_PTR, SIO_STANDIN);
        for (uint32_t a : {FINISH_STUB, RESET_STUB, ENTER_CRITICAL, LEAVE_CRITICAL, CALL_SET_AUTO_ACK,
                           CALL_LINK_HANDLER, CALL_UNLINK_HANDLER})
            stub_result(a, 0);
    }

    // Addresses of the logged calls, in order.
    std::vector<uint32_t> call_order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }
    static Stub effect(std::function<void(CPUState&)> f, std::vector<uint32_t> results = {})
    {
        return {std::move(f), std::move(results), {}, false};
    }
};

} // namespace pad_test
