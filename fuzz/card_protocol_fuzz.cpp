// The memory-card protocol as the guest drives it through serial port 0: selects,
// deselects, acknowledges and byte exchanges taken from the input.
#include "core/core.h"
#include "devices/devices.h"
#include "fuzz_support.h"

#include <cstring>

namespace {

// Replays the input as two-byte operations on the serial port registers. reset_port brings the
// port, interrupt and cycle state back to a fixed start for each input, while the cards are set up
// just once per process. set_ctrl keeps the last control value in ctrl, which exchange needs to
// acknowledge without changing the selection.
constexpr uint32_t SIO_DATA = 0x1F801040;
constexpr uint32_t SIO_STAT = 0x1F801044;
constexpr uint32_t SIO_CTRL = 0x1F80104A;
constexpr uint16_t CTRL_TXEN = 0x0001;
constexpr uint16_t CTRL_SELECT = 0x0002;
constexpr uint16_t CTRL_ACK = 0x0010;
constexpr uint16_t CTRL_ACK_IRQ = 0x1000;
constexpr uint16_t CTRL_SLOT2 = 0x2000;
constexpr uint32_t SIO_BIT = 0x80;
constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;

uint16_t ctrl = 0;

void set_ctrl(uint16_t value)
{
    ctrl = value;
    sio_write(SIO_CTRL, value);
}

// Sends one byte, lets the shift and any acknowledge run out, then acknowledges.
void exchange(uint8_t b)
{
    sio_write(SIO_DATA, b);
    // At most four waits are run per byte, so a port that keeps scheduling interrupts cannot hold
    // up the run.
    for (int guard = 0; guard < 4; ++guard) {
        const uint32_t wait = sio_cycles_to_irq(NO_EVENT);
        if (wait == NO_EVENT) break;
        // A wait of 0 still advances by one cycle, so each pass moves time on.
        sio_advance(wait ? wait : 1);
    }
    (void)sio_read(SIO_DATA);
    (void)sio_read(SIO_STAT);
    i_stat &= ~SIO_BIT;
    // The acknowledge bit is not stored in ctrl, so later writes do not repeat it by accident.
    sio_write(SIO_CTRL, ctrl | CTRL_ACK);
}

void reset_port()
{
    static bool cards = false;
    if (!cards) {
        cards = true;
        static const std::string dir = (fuzz::scratch_dir() / "cards").string();
        memcard_init_slots(dir.c_str(), nullptr);
    }
    psx_cycles_reset_for_boot();
    interrupts_init();
    i_stat = 0;
    i_mask = 0;
    sio_init();
    sio_diagnostics_reset_for_tests();
    ctrl = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) return 0;
    reset_port();
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t op = data[i], value = data[i + 1];
        switch (op & 7) {
        case 0: case 1: case 2: case 3: exchange(value); break;
        case 4: set_ctrl(CTRL_TXEN | CTRL_SELECT | CTRL_ACK_IRQ | ((value & 1) ? CTRL_SLOT2 : 0)); break;
        case 5: set_ctrl(0); break;
        case 6: sio_advance(uint32_t(value) * 64); break;
        // Replaces the upper control byte and keeps the lower: a value of 0x20 sets CTRL_SLOT2.
        // ctrl then takes what the register reads back.
        case 7: (void)sio_card_protocol_active(); sio_write(SIO_CTRL, value << 8 | (ctrl & 0xFF)); ctrl = sio_read(SIO_CTRL); break;
        }
    }
    set_ctrl(0);
    return 0;
}
