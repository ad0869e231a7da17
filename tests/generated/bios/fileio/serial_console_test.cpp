// The serial console device on a bus whose expansion region 2 answers 0: register sequences,
// open, control, the no-wait read, the bounded transmitter wait, and the registrations.
#include "fio_test.h"

#include <deque>

using namespace fiot;

namespace {

constexpr uint32_t SETUP = 0xBFC07968, OPEN = 0xBFC079C8, POLL = 0xBFC07A24, TRANSFER = 0xBFC07A74,
                   CONTROL = 0xBFC07CA4, REGISTER_A = 0xBFC07D94, REGISTER_B = 0xBFC07DA8;
constexpr uint32_t RING = 0xAF40, RING_PUT = 0xAF44, RING_TAKE = 0xAF48;
constexpr uint32_t BLOCK = 0x6238 + 44 * 4, BUFFER = DATA + 0x100;
constexpr uint32_t SEND_WAIT_PASSES = 1000;

class SerialConsole : public FileLayerTest {
protected:
    uint32_t waits = 0;

    void SetUp() override
    {
        FileLayerTest::SetUp();
        c0_calls[0x16] = [this](CPUState*) { ++waits; };
        poke(0xB050, 0x1F802000);
        poke(0xB04C, 0x1F802030);
        poke(RING_PUT, 0xAF4C);
        poke(RING_TAKE, 0xAF4C);
    }
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[2];
    }
    void block(uint32_t mode, uint32_t unit, uint32_t count)
    {
        poke(BLOCK + 0, mode);
        poke(BLOCK + 4, unit);
        poke(BLOCK + 8, BUFFER);
        poke(BLOCK + 12, count);
    }
    std::string io_trace() const
    {
        std::string s;
        for (const Io& a : io)
            s += (a.write ? "w" : "r") + hex(a.address).substr(5) + (a.write ? "=" + std::to_string(a.value) : "") + " ";
        return s;
    }
};

TEST_F(SerialConsole, SetUpRegisterOrder)
{
    poke(RING_PUT, 5);
    poke(RING_TAKE, 6);
    poke(RING, 7);
    run(SETUP);
    EXPECT_EQ(io_trace(), "r032 w032=0 w030=32 r032 w032=16 ");
    EXPECT_EQ(peek(0xB050), 0x1F802000u);
    EXPECT_EQ(peek(0xB04C), 0x1F802030u);
    EXPECT_EQ(peek(RING_PUT), 0u);
    EXPECT_EQ(peek(RING_TAKE), 0u);
    EXPECT_EQ(peek(RING), 7u);
}

TEST_F(SerialConsole, OpenChecksTheUnit)
{
    struct Case {
        uint32_t unit, result, error, mode;
    } cases[] = {{0, 0, 0, 0x1003}, {1, 0, 0, 0x1003}, {2, 0xFFFFFFFF, 6, 3}};
    for (const Case& c : cases) {
        block(3, c.unit, 0);
        poke(BLOCK + 24, 0);
        poke(RING_PUT, 1);
        poke(RING_TAKE, 2);
        io.clear();
        EXPECT_EQ(run(OPEN, BLOCK), c.result);
        EXPECT_EQ(peek(BLOCK + 24), c.error);
        EXPECT_EQ(peek(BLOCK), c.mode);
        EXPECT_EQ(io_trace(), "w041=12 ");
        if (c.result == 0) {
            EXPECT_EQ(peek(RING_PUT), 0xAF4Cu);
            EXPECT_EQ(peek(RING_TAKE), 0xAF4Cu);
        }
    }
    // Request 0x7403 is the open again.
    block(3, 3, 0);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x7403), 0xFFFFFFFFu);
    EXPECT_EQ(peek(BLOCK + 24), 6u);
}

TEST_F(SerialConsole, PollOnAQuietBus)
{
    EXPECT_EQ(run(POLL), 0u);
    EXPECT_EQ(io_trace(), "r000 ");
}

TEST_F(SerialConsole, ControlRequests)
{
    block(1, 0, 0);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x7401, 5), 0u);
    EXPECT_EQ(peek(RING), 1u);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x7401, 0), 0u);
    EXPECT_EQ(peek(RING), 0u);
    poke(RING_PUT, 1);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x7402), 0u);
    EXPECT_EQ(peek(RING_PUT), 0xAF4Cu);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x6602), 0u);
    EXPECT_TRUE(calls_to(0xC0).empty());
    EXPECT_EQ(run(CONTROL, BLOCK, 0x1234), 0xFFFFFFFFu);
    EXPECT_EQ(peek(BLOCK + 24), 22u);
}

TEST_F(SerialConsole, NoWaitReadEndsOnAnEmptyRing)
{
    block(0x1005, 0, 4);
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0u);
    EXPECT_EQ(peek(BLOCK + 12), 4u);
    EXPECT_EQ(waits, 0u);
    block(0x1005, 0, 0);
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0u);
    block(0x1005, 0, 0xFFFFFFFE);
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0xFFFFFFFEu);
}

// The ROM waits for the transmitter-ready bit without end; on this bus it never shows, so the
// wait gives up after a stated number of passes and sends (mended).
TEST_F(SerialConsole, WriteOnAQuietBusSendsAfterTheBoundedWait)
{
    poke_bytes(BUFFER, "abc");
    block(0x1002, 0, 3);
    EXPECT_EQ(run(TRANSFER, BLOCK, 2), 0u);
    EXPECT_EQ(peek(BLOCK + 12), 0u);
    EXPECT_EQ(peek(BLOCK + 8), BUFFER + 3);
    EXPECT_EQ(waits, 3 * SEND_WAIT_PASSES);
    std::string sent;
    for (const Io& a : io)
        if (a.write && a.address == 0x1F802002)
            sent += char(a.value);
    EXPECT_EQ(sent, "abc");
}

TEST_F(SerialConsole, WriteWaitsWhileTheRingHoldsIt)
{
    poke_bytes(BUFFER, "x");
    block(0x1002, 0, 1);
    poke(RING, 2);
    c0_calls[0x16] = [this](CPUState*) {
        if (++waits == 4)
            poke(RING, 0);
    };
    EXPECT_EQ(run(TRANSFER, BLOCK, 2), 0u);
    EXPECT_EQ(waits, 4 + SEND_WAIT_PASSES);
}

TEST_F(SerialConsole, BadTransfersEndInC0Function19)
{
    uint32_t message = 0;
    c0_calls[0x19] = [&](CPUState* c) {
        message = c->gpr[4];
        c->gpr[2] = 0x19;
    };
    block(0x1001, 0, 3);
    EXPECT_EQ(run(TRANSFER, BLOCK, 2), 0x19u);
    EXPECT_EQ(message, 0xBFC09D08u);
    message = 0;
    EXPECT_EQ(run(TRANSFER, BLOCK, 3), 0x19u);
    EXPECT_EQ(message, 0xBFC09D08u);
    EXPECT_EQ(ctx.gpr[29], STACK);
}

// A scripted peer behind a read seam on expansion region 2: the status register shows a
// waiting byte while the peer has one (and the transmitter ready when asked), the data register
// hands them out in order. The kernel's ring is modelled behind C0 functions 0x15 and 0x17.
class SerialPeer : public SerialConsole {
protected:
    std::string pending;            // bytes the peer still has to send
    bool ready = false;             // transmitter ready (status bit 3)
    std::deque<uint32_t> ring;      // values put into the kernel's ring
    std::vector<uint32_t> put;      // every value handed to C0 0x15

    void SetUp() override
    {
        SerialConsole::SetUp();
        seam(0x1F802000, [this](unsigned) { return (pending.empty() ? 0u : 0x10u) | (ready ? 0x08u : 0u); });
        seam(0x1F802002, [this](unsigned) {
            uint32_t b = pending.empty() ? 0 : uint8_t(pending[0]);
            if (!pending.empty())
                pending.erase(0, 1);
            return b;
        });
        c0_calls[0x15] = [this](CPUState* c) {
            EXPECT_EQ(c->gpr[4], RING);
            put.push_back(c->gpr[5]);
            ring.push_back(c->gpr[5]);
            poke(RING_PUT, peek(RING_PUT) + 1);
        };
        c0_calls[0x17] = [this](CPUState* c) {
            ASSERT_FALSE(ring.empty());
            c->gpr[2] = ring.front() & 0xFF;
            ring.pop_front();
            poke(RING_TAKE, peek(RING_TAKE) + 1);
        };
    }
    void send(const std::string& bytes) { pending += bytes; }
};

TEST_F(SerialPeer, ReadMovesEverythingIntoTheRingFirst)
{
    send("xyz");
    block(0x1001, 0, 2);
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0u);
    EXPECT_EQ(put, (std::vector<uint32_t>{0x178, 0x179, 0x17A}));
    EXPECT_EQ(ram_bytes(BUFFER, 2), "xy");
    EXPECT_EQ(peek(BLOCK + 12), 0u);
    EXPECT_EQ(peek(BLOCK + 8), BUFFER + 2);
    EXPECT_EQ(ring.size(), 1u);
    // Each received byte: status, data, command 0x20, control read and bit 4 set.
    EXPECT_EQ(io_trace(), "r000 r002 w030=32 r032 w032=16 r000 r002 w030=32 r032 w032=16 "
                          "r000 r002 w030=32 r032 w032=16 r000 r000 ");
}

TEST_F(SerialPeer, WriteToAReadyTransmitter)
{
    ready = true;
    poke_bytes(BUFFER, "hi");
    block(0x1002, 0, 2);
    EXPECT_EQ(run(TRANSFER, BLOCK, 2), 0u);
    EXPECT_EQ(waits, 0u);
    EXPECT_EQ(io_trace(), "r000 w002=104 r032 w032=16 r000 w002=105 r032 w032=16 ");
}

TEST_F(SerialPeer, ReadWaitsForTheRingWithoutPolling)
{
    block(0x1001, 0, 1);
    c0_calls[0x16] = [this](CPUState*) {
        if (++waits == 3) {
            ring.push_back('w');
            poke(RING_PUT, peek(RING_PUT) + 1);
        }
    };
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0u);
    EXPECT_EQ(waits, 3u);
    EXPECT_EQ(ram_bytes(BUFFER, 1), "w");
}

TEST_F(SerialPeer, ZeroBytes)
{
    // A read stores a received zero byte (0x100); the drain request stops at it.
    send(std::string("a\0b", 3));
    block(0x1001, 0, 3);
    EXPECT_EQ(run(TRANSFER, BLOCK, 1), 0u);
    EXPECT_EQ(put, (std::vector<uint32_t>{0x161, 0x100, 0x162}));
    EXPECT_EQ(ram_bytes(BUFFER, 3), std::string("a\0b", 3));
    put.clear();
    send(std::string("c\0d", 3));
    EXPECT_EQ(run(CONTROL, BLOCK, 0x6602), 0u);
    EXPECT_EQ(put, (std::vector<uint32_t>{0x63}));
    EXPECT_EQ(pending, "d"); // still waiting at the receiver
}

TEST_F(SerialPeer, DrainHandsSignedBytes)
{
    send("\xF0");
    block(0x1001, 0, 0);
    EXPECT_EQ(run(CONTROL, BLOCK, 0x6602), 0u);
    EXPECT_EQ(put, (std::vector<uint32_t>{0xFFFFFFF0}));
}

TEST_F(SerialConsole, Registrations)
{
    std::vector<uint32_t> installed;
    b0_calls[0x47] = [&](CPUState* c) {
        installed.push_back(c->gpr[4]);
        c->gpr[2] = 1;
    };
    EXPECT_EQ(run(REGISTER_A), 1u);
    EXPECT_EQ(run(REGISTER_B), 1u);
    EXPECT_EQ(installed, (std::vector<uint32_t>{0xBFC0A3D0, 0xBFC0A380}));
}

} // namespace
