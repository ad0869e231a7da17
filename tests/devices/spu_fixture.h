// Common set-up for the SPU tests: a fresh SPU, audio trace and interrupt controller,
// register helpers and a small test-side ADPCM encoder.
#pragma once

#include "core/core.h"
#include "devices/devices.h"
#include "devices/spu_envelope.h"
#include "devices/spu_internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace spu_test {

// Gives the SPU tests register addresses, encoded sample data and a known starting state. A test
// copies blocks straight into sound RAM with put_block, programs voices and global registers
// through wv and wr, then collects output from SpuTest::render. SetUp restarts the SPU for each
// test, while state carries on between render calls inside one test.
constexpr uint32_t SPU_BASE = 0x1F801C00;
constexpr uint32_t MAIN_VOL_L = 0x1F801D80;
constexpr uint32_t MAIN_VOL_R = 0x1F801D82;
constexpr uint32_t REVERB_VOL_L = 0x1F801D84;
constexpr uint32_t REVERB_VOL_R = 0x1F801D86;
constexpr uint32_t KON_LO = 0x1F801D88;
constexpr uint32_t KON_HI = 0x1F801D8A;
constexpr uint32_t KOFF_LO = 0x1F801D8C;
constexpr uint32_t NON_LO = 0x1F801D94;
constexpr uint32_t EON_LO = 0x1F801D98;
constexpr uint32_t ENDX_LO = 0x1F801D9C;
constexpr uint32_t REVERB_BASE = 0x1F801DA2;
constexpr uint32_t IRQ_ADDR = 0x1F801DA4;
constexpr uint32_t TRANSFER_ADDR = 0x1F801DA6;
constexpr uint32_t FIFO = 0x1F801DA8;
constexpr uint32_t SPUCNT = 0x1F801DAA;
constexpr uint32_t SPUSTAT = 0x1F801DAE;
constexpr uint32_t CD_VOL_L = 0x1F801DB0;
constexpr uint32_t CD_VOL_R = 0x1F801DB2;
constexpr uint32_t CUR_MAIN_L = 0x1F801DB8;
constexpr uint32_t REVERB_REGS = 0x1F801DC0;

constexpr uint16_t CNT_ENABLE = 0x8000;
constexpr uint16_t CNT_REVERB = 0x0080;
constexpr uint16_t CNT_IRQ = 0x0040;
constexpr uint16_t CNT_CD_REVERB = 0x0004;
constexpr uint16_t CNT_CD = 0x0001;

// A voice owns 16 bytes, one halfword per register: voice 2 with V_VOL_R gives 0x1F801C00 + 32 + 2
// = 0x1F801C22.
inline uint32_t voice_addr(int voice, int reg_half) { return SPU_BASE + 16 * voice + 2 * reg_half; }

enum { V_VOL_L = 0, V_VOL_R, V_PITCH, V_START, V_ADSR1, V_ADSR2, V_LEVEL, V_REPEAT };

inline void wr(uint32_t address, uint32_t value) { spu_write(address, value); }
inline uint16_t rd(uint32_t address) { return static_cast<uint16_t>(spu_read(address)); }
inline void wv(int voice, int reg_half, uint32_t value) { spu_write(voice_addr(voice, reg_half), value); }

// One encoded 16-byte block and the samples a decoder must produce from it.
struct EncodedBlock {
    std::array<uint8_t, 16> bytes{};
    std::array<int16_t, 28> expected{};
};

// Closed-loop encoder: picks each nibble so that the decoder's reconstruction
// follows the target; tracks the reconstruction as the expected samples.
inline EncodedBlock encode_block(const int16_t* target, int filter, int shift, uint8_t flags, int16_t& s1,
                                 int16_t& s2)
{
    // Prediction weights in 64ths, indexed directly by filter, which must therefore stay within 0
    // to 4.
    static const int F0[5] = {0, 60, 115, 98, 122};
    static const int F1[5] = {0, 0, -52, -55, -60};
    EncodedBlock b;
    b.bytes[0] = static_cast<uint8_t>((filter << 4) | shift);
    b.bytes[1] = flags;
    for (int i = 0; i < 28; ++i) {
        const int predict = (s1 * F0[filter] + s2 * F1[filter] + 32) >> 6;
        // Inverts the decoder's (nib * 4096) >> shift: a difference of 8192 at shift 0 gives
        // nibble 2.
        const double wanted = static_cast<double>(target[i] - predict) * (1 << shift) / 4096.0;
        // The cast truncates toward zero, so half is added away from zero first: -2.6 becomes
        // -3.1, then -3.
        int nib = static_cast<int>(wanted < 0 ? wanted - 0.5 : wanted + 0.5);
        nib = std::max(-8, std::min(7, nib));
        const int recon = std::max(-32768, std::min(32767, ((nib * 4096) >> shift) + predict));
        b.expected[i] = static_cast<int16_t>(recon);
        // s1 and s2 belong to the caller; passing the same pair for successive blocks carries the
        // prediction across the boundary.
        s2 = s1;
        s1 = static_cast<int16_t>(recon);
        // Even samples take the low nibble and odd ones the high. The OR relies on bytes starting
        // at zero.
        b.bytes[2 + i / 2] |= static_cast<uint8_t>((nib & 0xF) << ((i & 1) * 4));
    }
    return b;
}

inline void put_block(uint32_t byte_addr, const EncodedBlock& b)
{
    std::copy(b.bytes.begin(), b.bytes.end(), spu_get_ram_ptr() + byte_addr);
}

// A block of 28 equal samples: filter 0, the nibble scaled by the shift.
inline EncodedBlock constant_block(int nibble, int shift, uint8_t flags)
{
    // Only bytes is filled; expected stays zero, so tests work out the sample value themselves.
    EncodedBlock b;
    b.bytes[0] = static_cast<uint8_t>(shift);
    b.bytes[1] = flags;
    for (int i = 2; i < 16; ++i) b.bytes[i] = static_cast<uint8_t>((nibble & 0xF) | ((nibble & 0xF) << 4));
    return b;
}

class SpuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("PSX_AUDIO_SHADOW");
        platform::env_reset_for_tests();
        // A test that wants the shadow mix must enable it after SetUp has run.
        spu_shadow_set_enabled(0);
        interrupts_init();
        audio_trace_init();
        spu_init();
    }

    std::vector<SpuStereoFrame> render(int count)
    {
        std::vector<SpuStereoFrame> out(static_cast<size_t>(count));
        spu_render(out.data(), count);
        return out;
    }
};

}  // namespace spu_test
