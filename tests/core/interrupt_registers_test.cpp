#include "memory_fixture.h"

namespace {

// The fakes are lambdas without captures, as plain function pointers require, so their state lives
// at file scope and SetUp resets it.
int s_hold = 0;
std::vector<std::pair<uint32_t, uint32_t>> s_handoffs;

BusDevices hold_fakes()
{
    // Starts from a copy of the real table, so calls other than the two hooks still reach their
    // usual devices.
    BusDevices d = BUS_DEVICES;
    d.sio_card_should_hold_imask_bit7 = [] { return s_hold; };
    d.sio_card_handoff_on_imask = [](uint32_t a, uint32_t b) { s_handoffs.emplace_back(a, b); };
    return d;
}

class InterruptRegisterTest : public MemoryTest {
protected:
    // The bus table and Cause are handed out by pointer in SetUp, so both are members and last for
    // the whole test body.
    BusDevices fakes = hold_fakes();
    uint32_t cause = 0;

    void SetUp() override
    {
        MemoryTest::SetUp();
        g_bus_devices = &fakes;
        s_hold = 0;
        s_handoffs.clear();
        psx_irq_set_cause_ptr(&cause);
    }

    static ImaskTraceRecord last_record()
    {
        int idx = 0;
        const ImaskTraceRecord* ring = memory_get_imask_trace(&idx, nullptr);
        // The index names the slot to be written next. Adding the size less one steps back without
        // going below zero: index 0 gives the last slot.
        return ring[(idx + IMASK_TRACE_SIZE - 1) % IMASK_TRACE_SIZE];
    }
};

TEST_F(InterruptRegisterTest, IStatWritesAcknowledgeZeroBitsInTheirLane)
{
    const struct {
        uint32_t before;
        unsigned width;
        uint32_t address, value;
        // The result is before & (value | bits outside the lane). Byte 0xFE at offset 1 becomes
        // 0xFEFF, and 0x7FF & 0xFEFF is 0x6FF. A vblank acknowledge counts only when bit 0 goes
        // from 1 to 0, so the last row adds none.
        uint32_t after;
        uint64_t vblank_acks;
    } cases[] = {
        {0x7FF, 4, 0x1F801070, 0xFFFFFFFE, 0x7FE, 1},
        {0x7FF, 1, 0x1F801071, 0xFE, 0x6FF, 0}, // byte 1 bit 0 is line 8
        {0x7FF, 1, 0x1F801070, 0x00, 0x700, 1},
        {0x7FF, 2, 0x1F801072, 0x0000, 0x7FF, 0}, // the upper half holds no lines
        {0x7FF, 2, 0x1F801070, 0xFBFE, 0x3FE, 1},
        {0x001, 4, 0x1F801070, 0xFFFFFFFF, 0x001, 0},
        {0x000, 4, 0x1F801070, 0x00000000, 0x000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "@" << std::hex << c.address << "=" << c.value);
        i_stat = c.before;
        uint64_t acks = g_vblank_ack_count;
        if (c.width == 4)
            psx_write_word(c.address, c.value);
        else if (c.width == 2)
            psx_write_half(c.address, c.value);
        else
            psx_write_byte(c.address, c.value);
        EXPECT_EQ(i_stat, c.after);
        EXPECT_EQ(g_vblank_ack_count, acks + c.vblank_acks);
    }
    // Cause.IP2 follows the pending, enabled lines.
    i_mask = 0x4;
    psx_irq_raise(2, 0);
    EXPECT_NE(cause & 0x400, 0u);
    psx_write_word(0x1F801070, 0xFFFFFFFB);
    EXPECT_EQ(cause & 0x400, 0u);
}

TEST_F(InterruptRegisterTest, IMaskWritesMergeTheirLaneAndTraceEveryWrite)
{
    const struct {
        unsigned width;
        uint32_t address, value;
        // Rows build on each other: 0x00D, then byte 1 set to 3 gives 0x30D, then byte 0 set to 1
        // gives 0x301. The first row also shows bits 12 and up being dropped.
        uint32_t after;
    } cases[] = {
        {4, 0x1F801074, 0xFFFFF00D, 0x00D},
        {1, 0x1F801075, 0x03, 0x30D},
        {1, 0x1F801074, 0x01, 0x301},
        {2, 0x1F801076, 0xFFFF, 0x301},
        {2, 0x1F801074, 0x0404, 0x404},
    };
    int count0 = 0;
    memory_get_imask_trace(nullptr, &count0);
    g_debug_current_func_addr = 0x80012340;
    g_debug_last_store_pc = 0x80012358;
    for (const auto& c : cases) {
        uint32_t before = i_mask;
        if (c.width == 4)
            psx_write_word(c.address, c.value);
        else if (c.width == 2)
            psx_write_half(c.address, c.value);
        else
            psx_write_byte(c.address, c.value);
        EXPECT_EQ(i_mask, c.after) << std::hex << c.address;
        ImaskTraceRecord r = last_record();
        EXPECT_EQ(r.mask_before, before);
        EXPECT_EQ(r.mask_after, c.after);
        EXPECT_EQ(r.routine, 0x80012340u);
        EXPECT_EQ(r.store_pc, 0x80012358u);
        EXPECT_EQ(r.width_bits, 8 * c.width);
    }
    int count = 0;
    memory_get_imask_trace(nullptr, &count);
    // Five writes give five records, including the upper-half write that leaves the mask at 0x301.
    EXPECT_EQ(count, count0 + 5);
    EXPECT_EQ(s_handoffs.back(), std::make_pair(0x301u, 0x404u));
}

TEST_F(InterruptRegisterTest, ClearingLine7AsksTheCardRecovery)
{
    const struct {
        int hold;
        uint32_t mask_after, stat_after;
        uint8_t cleared;
        uint32_t clear_counted;
    } cases[] = {
        {0, 0x000, 0x000, 1, 1},
        {1, 0x080, 0x080, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        i_stat = 0;
        // The hold is still off here, so this really empties the mask and the next write is a true
        // 0 to 1 change of bit 7.
        psx_write_word(0x1F801074, 0);
        uint32_t sets = memory_get_imask_bit7_set_count();
        psx_write_word(0x1F801074, 0x80);
        EXPECT_EQ(memory_get_imask_bit7_set_count(), sets + 1);
        EXPECT_EQ(last_record().bit7_set, 1);

        s_hold = c.hold;
        uint32_t clears = memory_get_imask_bit7_clear_count();
        psx_write_word(0x1F801074, 0);
        EXPECT_EQ(i_mask, c.mask_after);
        EXPECT_EQ(i_stat, c.stat_after);
        ImaskTraceRecord r = last_record();
        EXPECT_EQ(r.mask_before, 0x80u);
        EXPECT_EQ(r.mask_after, c.mask_after);
        EXPECT_EQ(r.bit7_cleared, c.cleared);
        EXPECT_EQ(r.bit7_set, 0);
        EXPECT_EQ(memory_get_imask_bit7_clear_count(), clears + c.clear_counted);
        EXPECT_EQ(s_handoffs.back(), std::make_pair(0x80u, c.mask_after));
        s_hold = 0;
    }
}

TEST_F(InterruptRegisterTest, TraceRingWraps)
{
    int idx0 = 0;
    memory_get_imask_trace(&idx0, nullptr);
    // One write more than the ring holds, so the last one lands on the slot the first one used.
    // Masking with 0x7F keeps bit 7 out and so avoids the card hold.
    for (uint32_t i = 0; i < IMASK_TRACE_SIZE + 1; ++i)
        psx_write_half(0x1F801074, i & 0x7F);
    int idx = 0;
    const ImaskTraceRecord* ring = memory_get_imask_trace(&idx, nullptr);
    EXPECT_EQ(uint32_t(idx), (uint32_t(idx0) + 1) % IMASK_TRACE_SIZE);
    EXPECT_EQ(ring[idx0].mask_after, uint32_t(IMASK_TRACE_SIZE & 0x7F));
}

} // namespace
