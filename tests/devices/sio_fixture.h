// Common set-up for the serial-port tests: a fresh port, clock and interrupt controller,
// byte exchanges paced as the hardware paces them, and a temporary card folder.
#pragma once

#include "core/core.h"
#include "devices/devices.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace siotest {

constexpr uint32_t SIO_DATA = 0x1F801040;
constexpr uint32_t SIO_STAT = 0x1F801044;
constexpr uint32_t SIO_MODE = 0x1F801048;
constexpr uint32_t SIO_CTRL = 0x1F80104A;
constexpr uint32_t SIO_BAUD = 0x1F80104E;

constexpr uint16_t CTRL_TXEN = 0x0001;
constexpr uint16_t CTRL_SELECT = 0x0002;
constexpr uint16_t CTRL_ACK = 0x0010;
constexpr uint16_t CTRL_RESET = 0x0040;
constexpr uint16_t CTRL_ACK_IRQ = 0x1000;
constexpr uint16_t CTRL_SLOT2 = 0x2000;
// What a driver writes to talk to slot 1 with acknowledge interrupts.
constexpr uint16_t CTRL_SLOT1_ON = CTRL_TXEN | CTRL_SELECT | CTRL_ACK_IRQ;

constexpr uint16_t STAT_ACK = 0x0080;
constexpr uint16_t STAT_IRQ = 0x0200;
constexpr uint32_t SIO_BIT = 0x80;
constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;
constexpr uint32_t SHIFT = 1088;
constexpr uint32_t ACK_DELAY = 170;

// One byte of a scripted exchange: what the guest sends, what it must read, and
// whether the device acknowledges.
struct Step {
    uint8_t tx;
    uint8_t rx;
    bool ack;
};

struct Reply {
    uint8_t rx;
    bool ack;
};

inline std::vector<uint8_t> read_file(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SioTest : public ::testing::Test {
protected:
    uint16_t ctrl = 0;
    std::filesystem::path dir;

    void SetUp() override
    {
        unsetenv("PSX_SIO_PAD_SYNC_RX");
        unsetenv("PSX_ZUB_CARD_UNSTICK");
        platform::env_reset_for_tests();
        psx_cycles_reset_for_boot();
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        std::memset(g_psx_ram, 0, 2 * 1024 * 1024);
        g_pad_legacy_cfg = 0;
        sio_init();
        sio_diagnostics_reset_for_tests();
        memcard_init_slots(nullptr, nullptr);
    }

    void TearDown() override
    {
        unsetenv("PSX_SIO_PAD_SYNC_RX");
        unsetenv("PSX_ZUB_CARD_UNSTICK");
        platform::env_reset_for_tests();
        memcard_init_slots(nullptr, nullptr);
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    // A fresh folder for card files.
    std::filesystem::path make_dir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sio_cards_XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        return dir;
    }

    void set_ctrl(uint16_t v)
    {
        ctrl = v;
        sio_write(SIO_CTRL, v);
    }

    void select(int slot) { set_ctrl(CTRL_SLOT1_ON | (slot ? CTRL_SLOT2 : 0)); }
    void deselect() { set_ctrl(0); }

    void connect_pad(int slot, bool analog = false)
    {
        sio_set_pad_connected(slot, 1);
        sio_set_pad_analog(slot, analog ? 1 : 0, 0x10, 0x20, 0x30, 0x40);
    }

    // Sends one byte and lets the hardware take its time: the shift, then the
    // acknowledge if the device pulls /ACK. The guest then acknowledges the interrupt.
    Reply exchange(uint8_t b)
    {
        sio_write(SIO_DATA, b);
        EXPECT_EQ(sio_cycles_to_irq(NO_EVENT), SHIFT);
        sio_advance(SHIFT);
        bool ack = sio_cycles_to_irq(NO_EVENT) == ACK_DELAY;
        if (ack) {
            sio_advance(ACK_DELAY);
            EXPECT_NE(sio_read(SIO_STAT) & STAT_ACK, 0u);
        }
        EXPECT_EQ(sio_cycles_to_irq(NO_EVENT), NO_EVENT);
        Reply r{static_cast<uint8_t>(sio_read(SIO_DATA)), ack};
        i_stat &= ~SIO_BIT;
        sio_write(SIO_CTRL, ctrl | CTRL_ACK);
        return r;
    }

    void run_script(const std::vector<Step>& script)
    {
        for (size_t i = 0; i < script.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " tx 0x" << std::hex
                                            << int(script[i].tx));
            Reply r = exchange(script[i].tx);
            EXPECT_EQ(r.rx, script[i].rx);
            EXPECT_EQ(r.ack, script[i].ack);
        }
    }

    std::vector<uint8_t> exchange_all(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> rx;
        for (uint8_t b : bytes)
            rx.push_back(exchange(b).rx);
        return rx;
    }
};

}  // namespace siotest
