// Shared set-up of the file-layer tests: kernel RAM addresses, a scripted device whose function
// words are stubs, the kernel's string compare and copy, and a log of the prints.
#pragma once

#include "fio_rig.h"

#include <gtest/gtest.h>

namespace fiot {

constexpr uint32_t LAST_ERROR = 0x4BF0, SEARCH_BLOCK = 0x4BF4, CONSOLE_KIND = 0x4C6C, SPARE = 0x5F14;
constexpr uint32_t TABLE = 0x5F18, BLOCKS = 0x6238, COLUMN = 0x64F8;
constexpr uint32_t PRINT_STUB = 0xBFC06990;
constexpr uint32_t NAMES = 0x80020000; // device names and texts the tests plant
constexpr uint32_t DATA = 0x80030000;  // paths and buffers
constexpr uint32_t DEV_FN = 0x80040000; // stub addresses of device function words: + 4 * word

inline uint32_t block(uint32_t i) { return BLOCKS + 44 * i; }
inline uint32_t slot(uint32_t k) { return TABLE + 80 * k; }

enum DeviceWord : uint32_t {
    W_INIT = 4, W_OPEN, W_TRANSFER, W_CLOSE, W_CONTROL, W_READ_DIRECT, W_WRITE_DIRECT, W_NAME_OP,
    W_SEARCH_FIRST = 13, W_SEARCH_NEXT, W_UNIT_OP, W_TWO_NAME_OP = 17, W_REMOVE,
};

class FileLayerTest : public FioRig {
protected:
    std::vector<std::string> prints; // formats (and first argument text where it is a name)

    void SetUp() override
    {
        FioRig::SetUp();
        // A0 0x17: string compare, 0 when equal.
        a0_calls[0x17] = [](CPUState* c) {
            c->gpr[2] = peek_string(c->gpr[4]) == peek_string(c->gpr[5]) ? 0 : 1;
        };
        a0_calls[0x2A] = [](CPUState* c) {
            std::memmove(g_psx_ram + (c->gpr[4] & 0x1FFFFF), g_psx_ram + (c->gpr[5] & 0x1FFFFF), c->gpr[6]);
        };
        a0_calls[0x44] = {};
        stub(PRINT_STUB, [this](CPUState* c) { prints.push_back(hex(c->gpr[4])); });
    }

    static std::string hex(uint32_t v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }

    // Slot k named `name`, flags, block size; function word w is the stub DEV_FN + 4 * w + 0x100 * k.
    uint32_t install(uint32_t k, const std::string& name, uint32_t flags = 0, uint32_t block_size = 0)
    {
        uint32_t s = slot(k), n = NAMES + 0x40 * k;
        poke_string(n, name);
        poke(s + 0, n);
        poke(s + 4, flags);
        poke(s + 8, block_size);
        for (uint32_t w = 3; w < 20; ++w)
            poke(s + 4 * w, fn(k, w));
        return s;
    }
    static uint32_t fn(uint32_t k, uint32_t w) { return DEV_FN + 0x100 * k + 4 * w; }
    // Stubs device k's function word w; v0 as given, an optional side effect first.
    void device_fn(uint32_t k, uint32_t w, uint32_t v0, Fake also = {})
    {
        stub(fn(k, w), [v0, also](CPUState* c) {
            if (also)
                also(c);
            c->gpr[2] = v0;
        });
    }
    // Block i open on slot k with the mode (as open leaves it).
    void open_block(uint32_t i, uint32_t k, uint32_t mode, uint32_t device_flags = 0)
    {
        poke(block(i) + 0, mode);
        poke(block(i) + 20, device_flags);
        poke(block(i) + 28, slot(k));
        poke(block(i) + 40, i);
    }
    void init_descriptors()
    {
        for (uint32_t i = 0; i < 16; ++i)
            poke(block(i) + 40, i);
    }
};

} // namespace fiot
