// Test rig of the voice library: the driver's words as after its start-up (SPU register base,
// address shift 3, alignment words, transfer idle), the driver's routines and the system layer's
// event test stubbed by address (the attribute writer keeps a copy of each record it is given),
// and small helpers for voice records, masks and the SPU's register writes.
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
constexpr uint32_t KEY_ON_REG = SPU + 0x188, KEY_ON_HI_REG = SPU + 0x18A;
constexpr uint32_t KEY_OFF_REG = SPU + 0x18C, KEY_OFF_HI_REG = SPU + 0x18E;
constexpr uint32_t NOISE_REG = SPU + 0x194, NOISE_HI_REG = SPU + 0x196;
constexpr uint32_t REVERB_REG = SPU + 0x198, REVERB_HI_REG = SPU + 0x19A;

// One record the attribute writer was given: voice mask, attribute mask and the fields.
struct Attributes {
    uint32_t voices, mask;
    uint32_t left, right, pitch, start, adsr1, adsr2;
};

class VoiceTest : public GameRoutineTest {
protected:
    std::vector<Attributes> attributes;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke(sdk_sound::SPU_REG_BASE, SPU);
        poke_words(sdk_sound::ALIGN_ENABLE, {0, 3, 8, 7});
        poke(sdk_sound::TRANSFER_IDLE, 1);
        stub(sdk_sound::VOICE_ATTRIBUTE_WRITER, {[this](CPUState& c) {
                 const uint32_t r = c.gpr[psx::A0];
                 attributes.push_back({peek(r), peek(r + 4), peek_half(r + 8), peek_half(r + 10), peek_half(r + 0x14),
                                       peek(r + 0x1C), peek_half(r + 0x3A), peek_half(r + 0x3C)});
             },
             {}, {}, false});
        stub_result(sdk_sound::UPLOAD, 0);
        // The address conversion with a0 = -1: the register form, alignment off.
        stub(sdk_sound::WRITE_ADDRESS_REGISTER,
             {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A1] >> 3) & 0xFFFF; }, {}, {}, false});
        stub_result(TEST_EVENT, 0);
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
    static uint32_t change(uint32_t v) { return CHANGE_ENTRIES + 16 * v; }

    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }

    // The SPU key, noise and reverb register writes, in order.
    std::vector<std::pair<uint32_t, uint32_t>> mask_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write && a.address >= KEY_ON_REG && a.address <= REVERB_HI_REG)
                out.emplace_back(a.address, a.value);
        return out;
    }
};

} // namespace voice_rig
