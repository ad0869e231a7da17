// Fixture of the SIO0 driver tests: the synthetic ROM's step tables, the driver's words, a
// scripted SIO0 data register and helpers over the I/O log.
#pragma once

#include "routine_fixture.h"

#include <deque>
#include <vector>

namespace sio_test {

using namespace routine_test;
using enum psx::Reg;

constexpr uint32_t DATA = 0x1F801040, STAT = 0x1F801044, MODE = 0x1F801048, CTRL = 0x1F80104A,
                   BAUD = 0x1F80104E, I_STAT = 0x1F801070, I_MASK = 0x1F801074;

// The write table follows the read table directly: 13 entries of 4 bytes are 0x34, and 0xBFC0A324
// + 0x34 = 0xBFC0A358.
constexpr uint32_t READ_TABLE = 0xBFC0A324, WRITE_TABLE = 0xBFC0A358;
constexpr uint32_t READ_ENTRY = 0x2B5C, WRITE_ENTRY = 0x2F44, PROBE_ENTRY = 0x330C;
// Physical addresses. SetUp sets the top bit when it writes them to the ROM tables, so 0x2BAC is
// stored as 0x80002BAC.
constexpr uint32_t READ_STEPS[13] = {0x2BAC, 0x2C18, 0x2C4C, 0x2CF8, 0x2D2C, 0x2D60, 0x2D74,
                                     0x2D88, 0x2DB8, 0x2DCC, 0x2E28, 0x2E74, 0x2ED0};
constexpr uint32_t WRITE_STEPS[10] = {0x2F9C, 0x3014, 0x3048, 0x30EC, 0x3120,
                                      0x3168, 0x31BC, 0x31E4, 0x31F8, 0x3228};

// Driver words.
constexpr uint32_t W_PROBE_SHORT = 0x4BFC, W_PRE_STEP_WAIT = 0x4C04, T_SECTOR = 0x4C08, T_PORT_VALUE = 0x4C10,
                   T_STEP_ENTRY = 0x4C18, T_CHECKSUM = 0x4C20, T_BUFFER = 0x4C28, W_DATA_COUNT = 0x4C30,
                   W_DATA_CHECKSUM = 0x4C34, W_DATA_CURSOR = 0x4C38, W_DATA_DIRECTION = 0x4C3C,
                   W_DATA_PHASE = 0x4C40, W_BYPASS = 0x4C44, W_STEP = 0x4C48, B_STATUS = 0x4C4C,
                   W_DELIVERED = 0x4C50, W_LAST_PORT = 0x4C54, W_PORT = 0x4C58, W_ACTIVE = 0x4C5C,
                   W_SELECT = 0x4C60, W_PAD_STATE = 0x4C64;
constexpr uint32_t WRITE_FLAG = 0xAE94, READ_SEND = 0xAE98, CARD_INITIALISED = 0xAEAC, CARD_RECORD = 0xAEB0,
                   PAD_OUTPUT = 0xAEC0, VBLANK_ACK = 0xAEC8, VBLANK_RECORD = 0xAECC, PAD_RECEIVE = 0xAEDC,
                   CARD_SERVICE = 0xAEE4, PAD_ENABLED = 0xAEE8, PAD_OUTPUT_MODE = 0xAEEC,
                   FAILURE_PULSE = 0xAEF0, VBLANK_ACK_VETO = 0xAEF4, PAD_BUFFER_1 = 0xAEF8,
                   PAD_BUFFER_0 = 0xAF1C;

// Neighbours.
constexpr uint32_t DELIVER_EVENT = 0x2610, UNDELIVER_EVENT = 0x26E4, CHAIN_LINK = 0x1EB8, CHAIN_UNLINK = 0x1EDC,
                   SET_AUTO_ACK = 0x1D84, PRINT = 0x2B14, FILL = 0x0540;
constexpr uint32_t CARD_CLASS = 0xF0000011;

// Base of the driver tests. It prepares the ROM tables and the kernel, replaces the driver's
// neighbours with stubs and feeds the SIO registers from members that a test can change. A derived
// fixture calls this SetUp first and then puts its own stubs and seams on top.
class SioTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        for (uint32_t i = 0; i < 13; ++i)
            rom.word(READ_TABLE + 4 * i, 0x80000000u | READ_STEPS[i]);
        for (uint32_t i = 0; i < 10; ++i)
            rom.word(WRITE_TABLE + 4 * i, 0x80000000u | WRITE_STEPS[i]);
        boot_kernel();
        install_vectors();
        fake_table_dispatchers();
        // A0 functions the driver calls: A7, A8, A9, AA, 44.
        for (uint32_t n : {0xA7u, 0xA8u, 0xA9u, 0xAAu, 0x44u}) {
            // Each function gets a 16-byte slot: 0x44 lands at 0x7440 and 0xA7 at 0x7A70. A test
            // finds the stub's calls through a0_function, which must use the same formula.
            call_table(0xA0, n, A0_FUNCTION + n * 16);
            stub(A0_FUNCTION + n * 16, {});
        }
        stub(DELIVER_EVENT, {});
        stub(UNDELIVER_EVENT, {});
        stub(CHAIN_LINK, {});
        stub(CHAIN_UNLINK, {});
        // Each read of the data register uses up one reply, so a stray read by the driver shifts
        // the replies that follow.
        seam(DATA, [this](unsigned) { return next_reply(); });
        seam(STAT, [this](unsigned) { return status_value; });
    }

    // Where the faked A0 functions live (stubbed).
    static constexpr uint32_t A0_FUNCTION = 0x7000;
    static uint32_t a0_function(uint32_t n) { return A0_FUNCTION + n * 16; }

    // Replies of the data register, one per read; 0xFF when none are left.
    std::deque<uint32_t> replies;
    // The transmit-ready and byte-received bits are both set, so status polls succeed at once
    // unless a test changes this.
    uint32_t status_value = 0x0007;
    uint32_t next_reply()
    {
        // Calling front() on an empty deque is undefined, so reads beyond the script get 0xFF, as
        // from an idle line.
        if (replies.empty())
            return 0xFF;
        uint32_t v = replies.front();
        replies.pop_front();
        return v;
    }

    // A card step as the handler runs it: counter s, port p (request words as a set-up leaves them).
    void card_request(uint32_t p, uint32_t port_value, uint32_t sector, uint32_t buffer, uint32_t entry)
    {
        // This also selects port p. A test that needs the port to be reached by the next flip must
        // set W_PORT again afterwards.
        poke(W_PORT, p);
        // Each T_ table has one word per port, so port 1 uses offset 4.
        poke(T_PORT_VALUE + 4 * p, port_value);
        poke(T_SECTOR + 4 * p, sector);
        poke(T_BUFFER + 4 * p, buffer);
        poke(T_STEP_ENTRY + 4 * p, entry);
    }
    // Clears the I/O log but not the call log, so calls add up over several steps unless the test
    // clears them.
    uint32_t run_step(uint32_t entry, uint32_t s)
    {
        poke(W_STEP, s);
        io.clear();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[V0];
    }

    // I/O log views.
    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> v;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                v.push_back(a.value);
        return v;
    }
    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            if (!a.write && a.address == address)
                ++n;
        return n;
    }
    // The range ends at BAUD, so accesses to I_STAT and I_MASK do not count.
    bool touched_sio() const
    {
        for (const IoAccess& a : io)
            if (a.address >= DATA && a.address <= BAUD)
                return true;
        return false;
    }
    // The events delivered (spec of each call of the delivery).
    std::vector<uint32_t> delivered() const
    {
        // Also checks the event class of each delivery, so callers need compare only the specs.
        std::vector<uint32_t> v;
        for (const Call& c : calls_to(DELIVER_EVENT)) {
            EXPECT_EQ(c.a[0], CARD_CLASS);
            v.push_back(c.a[1]);
        }
        return v;
    }
    // Addresses called, in order (physical).
    std::vector<uint32_t> called() const
    {
        std::vector<uint32_t> v;
        for (const Call& c : calls)
            v.push_back(c.address & psx::PHYS_MASK);
        return v;
    }
};

} // namespace sio_test
