// Test rig of the library's front routines: a driver record whose slots are stubs by address,
// a print hook stub, and the driver's own neighbours from the driver rig.
#pragma once

#include "generated/game/sdk_gpu/gpu_library.h"
#include "gpu_driver_rig.h"

#include <array>

namespace library_rig {

using namespace gpu_rig;

constexpr uint32_t DRIVER = 0x80110000;
constexpr uint32_t SLOTS = 0x80120000;  // slot +n is stubbed at SLOTS + n
constexpr uint32_t HOOK = 0x80130000;

constexpr uint32_t slot(int16_t offset) { return SLOTS + static_cast<uint32_t>(offset); }

class LibraryTest : public GpuDriverTest {
protected:
    void SetUp() override
    {
        GpuDriverTest::SetUp();
        poke(DRIVER_RECORD_WORD, DRIVER);
        for (uint32_t off = 0; off < 0x40; off += 4) {
            poke(DRIVER + off, SLOTS + off);
            stub_result(SLOTS + off, 0x100 + off);
        }
        poke(PRINT_HOOK_WORD, HOOK);
        stub_result(HOOK, 0);
    }

    void level(uint32_t l) { poke_byte(DEBUG_LEVEL_BYTE, l); }

    // The video-mode getter answering video_mode, and the BIOS copy service copying a2 bytes
    // from a1 to a0 and answering copy_result.
    uint32_t video_mode = 0, copy_result = 0x5EED;
    void stub_video_and_copy()
    {
        stub(VIDEO_MODE, {[this](CPUState& c) { c.gpr[psx::V0] = video_mode; }, {}, {}, false});
        stub(BIOS_MEMCPY, {[this](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, peek_byte(c.gpr[psx::A1] + i));
                               c.gpr[psx::V0] = copy_result;
                           },
                           {}, {}, false});
    }

    // The first argument of every call of one address, in order.
    std::vector<uint32_t> firsts(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }

    // The print hook's calls as (format, a1, a2, a3).
    std::vector<std::array<uint32_t, 4>> prints() const
    {
        std::vector<std::array<uint32_t, 4>> out;
        for (const Call& c : calls_to(HOOK))
            out.push_back({c.a[0], c.a[1], c.a[2], c.a[3]});
        return out;
    }
};

} // namespace library_rig
