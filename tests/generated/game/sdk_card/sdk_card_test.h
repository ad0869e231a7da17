// Fixture for the card library: the system-layer stubs and the rest of the card library
// stubbed by address, answering as the BIOS would.
#pragma once

#include "generated/game/sdk_card/sdk_card.h"
#include "routine_fixture.h"

#include <vector>

namespace card_test {

using namespace routine_test;
using namespace sdk_card;

constexpr uint32_t HANDLE_BASE = 0xF1000010;

class CardTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub_result(CALL_PRINT, 0x3F3F);
        stub(CALL_OPEN_EVENT, {{}, {HANDLE_BASE, HANDLE_BASE + 1, HANDLE_BASE + 2, HANDLE_BASE + 3, HANDLE_BASE + 4,
                                     HANDLE_BASE + 5, HANDLE_BASE + 6, HANDLE_BASE + 7, HANDLE_BASE + 8},
                                {}, false});
        stub_result(CALL_CLOSE_EVENT, 1);
        stub_result(CALL_TEST_EVENT, 0);
        stub_result(CALL_ENABLE_EVENT, 1);
        stub_result(ENTER_CRITICAL, 1);
        stub_result(LEAVE_CRITICAL, 0);
        stub_result(FORWARD_SET_SLOT, 0x5107);
        for (uint32_t n = 0; n < 8; ++n)
            poke(EVENT_HANDLES + 4 * n, HANDLE_BASE + n);
        poke(LIST_INDEX, 0xFFFFFFFF);
    }

    std::vector<uint32_t> addresses() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }
    void set_flags(std::initializer_list<uint32_t> values, uint32_t first = EVENT_FLAGS)
    {
        uint32_t a = first;
        for (uint32_t v : values) {
            poke(a, v);
            a += 4;
        }
    }
    std::vector<uint32_t> flags() const
    {
        std::vector<uint32_t> out;
        for (uint32_t n = 0; n < 8; ++n)
            out.push_back(peek(EVENT_FLAGS + 4 * n));
        return out;
    }
};

} // namespace card_test
