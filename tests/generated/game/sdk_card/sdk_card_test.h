// Fixture for the card library: the system-layer stubs and the rest of the card library
// stubbed by address, answering as the BIOS would.
#pragma once

#include "core/core.h"
#include "core/escape_points.h"
#include "generated/game/sdk_card/sdk_card.h"
#include "routine_fixture.h"

#include <array>
#include <functional>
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
        // The event test leaves a0 (the handle) as it got it: the card routines pass it on.
        stub(CALL_TEST_EVENT, {{}, {0}, {}, false, rk::mask(psx::A0)});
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
    // The information step's state table in the game's data: the five states it uses, the
    // path that does nothing elsewhere.
    static void plant_state_table()
    {
        constexpr uint32_t TABLE = 0x8001294C;
        for (uint32_t k = 0; k < 32; ++k)
            poke(TABLE + 4 * k, 0x8006CE24);
        poke(TABLE + 4 * 0, 0x8006CC60);
        poke(TABLE + 4 * 10, 0x8006CC90);
        poke(TABLE + 4 * 21, 0x8006CCF4);
        poke(TABLE + 4 * 30, 0x8006CD14);
        poke(TABLE + 4 * 31, 0x8006CD40);
    }
};

// Line-7 interrupts taken at block ends: a stand-in for the kernel and the SDK's slot
// dispatcher at the RAM vector's handler keeps the context, acknowledges line 7 and calls the
// slot-7 handler on an interrupt stack; the return puts the context back, pops SR and goes on at
// EPC, raising line 7 again while an operation is set (the card's next transfer) or as a test
// chooses.
class CardInterruptTest : public CardTest {
protected:
    static constexpr uint32_t RAM_VECTOR = 0x80000080, HANDLER = 0x80096800, EXCEPTION_RETURN = 0x80096900;
    static constexpr uint32_t INTERRUPT_STACK = 0x801FE000;
    static constexpr uint32_t LINE_CARD = 7, LINE_CARD_BIT = 1u << LINE_CARD;
    std::array<uint32_t, 32> interrupted{};
    uint32_t interrupts = 0;
    std::function<bool()> line_stays_up = [] { return peek(OPERATION) != 0; };

    void SetUp() override
    {
        CardTest::SetUp();
        cycle_budget = 2000000000ull;
        // lui k0, 0x8009; addiu k0, k0, 0x6800
        poke_words(RAM_VECTOR, {0x3C1A8009, 0x275A6800});
        stub(HANDLER, {[this](CPUState& c) {
                           ++interrupts;
                           for (uint32_t r = 0; r < 32; ++r)
                               interrupted[r] = c.gpr[r];
                           i_stat &= ~LINE_CARD_BIT;
                           c.gpr[psx::SP] = INTERRUPT_STACK;
                           c.gpr[psx::RA] = EXCEPTION_RETURN;
                       },
                       {},
                       [](const CPUState&) { return SLOT7_HANDLER; },
                       false});
        stub(EXCEPTION_RETURN, {[this](CPUState& c) {
                                    for (uint32_t r = 1; r < 32; ++r)
                                        c.gpr[r] = interrupted[r];
                                    const uint32_t sr = c.cop0[COP0_SR];
                                    c.cop0[COP0_SR] = (sr & 0xFFFFFFC0u) | ((sr >> 2) & 0xF);
                                    if (line_stays_up())
                                        psx_irq_raise(LINE_CARD, 0);
                                    psx_rfe_mark_escape();
                                },
                                {},
                                [](const CPUState& c) { return c.cop0[COP0_EPC]; },
                                false});
        i_stat = 0;
        i_mask = LINE_CARD_BIT;
        ctx.cop0[COP0_SR] = 0;
    }
    void TearDown() override
    {
        i_stat = 0;
        i_mask = 0;
        CardTest::TearDown();
    }
    // Interrupts on, line 7 pending.
    void raise_card_line()
    {
        ctx.cop0[COP0_SR] = 0x401;
        post_exception_cooldown_until = 0;
        psx_irq_raise(LINE_CARD, 0);
    }
};

} // namespace card_test
