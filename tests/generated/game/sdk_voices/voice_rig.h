// Test rig of the voice library: the driver's words as after its start-up (SPU register base,
// address shift 3, alignment words, transfer idle), the driver's routines and the system layer's
// event test stubbed by address, and small helpers for voice records and masks.
#pragma once

#include "generated/game/sdk_voices/voice_tables.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace voice_rig {

using namespace routine_test;
using namespace sdk_voices;

constexpr uint32_t SPU = 0x1F801C00;

class VoiceTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke(sdk_sound::SPU_REG_BASE, SPU);
        poke_words(sdk_sound::ALIGN_ENABLE, {0, 3, 8, 7});
        poke(sdk_sound::TRANSFER_IDLE, 1);
        for (uint32_t a : {sdk_sound::VOICE_ATTRIBUTE_WRITER, sdk_sound::UPLOAD, sdk_sound::WRITE_ADDRESS_REGISTER,
                           TEST_EVENT})
            stub_result(a, 0);
    }

    // Calls entry with a0.. = args and returns v0; the routine must return with sp restored.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        ctx.gpr[psx::SP] = STACK;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    static uint32_t record(uint32_t v) { return VOICE_RECORDS + VOICE_RECORD_BYTES * v; }
    static uint32_t entry(uint32_t v) { return CHANGE_ENTRIES + 16 * v; }

    std::vector<std::pair<uint32_t, uint32_t>> io_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.emplace_back(a.address, a.value);
        return out;
    }

    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
};

} // namespace voice_rig
