/*
 * Tests the kind 7 routine and the steering step it calls. The step asks code belonging to the
 * side for a tracked object and an active flag, then hands control back, does nothing, or steers:
 * the angle from the other object to the tracked one gives an octant, and a table entry sets held
 * from it. The fixture stubs both answers and plants the table; the last test stubs the step
 * itself to look at the caller alone.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class SteerTest : public CpuKindsTest {
protected:
    // The tracked object sits in pool slot 7, so its position and state are set apart from those
    // of the two sides' objects.
    static constexpr uint32_t TRACKED = OBJECT_POOL + OBJECT_SIZE * 7;
    // octant i reaches case k = ORDER[i]
    static constexpr uint32_t ORDER[8] = {5, 2, 7, 0, 4, 6, 1, 3};
    static constexpr int32_t CHOICE[8] = {0, 0, -1, 1, 1, 1, 0, -1};
    static constexpr uint32_t VERTICAL[8] = {0, 0x1000, 0x1000, 0x1000, 0, 0x4000, 0x4000, 0x4000};

    void SetUp() override
    {
        CpuKindsTest::SetUp();
        plant_table(STEER_TABLE, STEER_CASES, ORDER);
        poke_byte(OBJECT_0 + 0x58, 0);
        poke_byte(OBJECT_1 + 0x58, 1);
        poke(TRACKED + 0x10, 0x30000);
        poke(TRACKED + 0x14, 0x9000);
        stub_result(ARCTANGENT, 0);
    }

    static uint32_t held_for(uint32_t octant, uint32_t facing)
    {
        // Octant 3 reaches case 0, choice 0 with no vertical part, and holds the bit opposite to
        // the facing: 0x8000 for 0x2000. Octant 2 reaches case 7 and holds 0x4000 for any facing.
        const uint32_t k = ORDER[octant];
        uint32_t h = VERTICAL[k];
        if (CHOICE[k] >= 0 && (facing == 0x2000 || facing == 0x8000))
            h |= (CHOICE[k] == 1) == (facing == 0x2000) ? 0x2000 : 0x8000;
        return h;
    }

    // The side's code reports the tracked object and the active flag.
    void report(uint32_t side, uint32_t tracked, uint32_t active, uint32_t state)
    {
        // Changing a1 in the first call lets a test see whether the second call gets reloaded
        // registers.
        stub(TRACKED_OBJECT_CODE[side], {[](CPUState& c) { c.gpr[psx::A1] = 0x5678; }, {tracked}, {}, false});
        stub_result(TRACK_ACTIVE_CODE[side], active);
        stub_result(TRACKED_OBJECT_CODE[side ^ 1], 0);
        stub_result(TRACK_ACTIVE_CODE[side ^ 1], 0);
        poke_byte(TRACKED + 0x4E, state);
        // The record is refilled here, so tests must poke their record fields after calling
        // report.
        fill_record();
        calls.clear();
    }

    void steer(uint32_t side) { run(STEER, RECORD, object(side), object(side ^ 1), side_record(side)); }
};

TEST_F(SteerTest, HandBackOrNothingByFlagObjectAndState)
{
    struct Case {
        uint32_t tracked, active, state, command;
        bool hand_back;
    };
    // Only the low byte of the flag counts: 0x100 is inactive and 0xFF is active. An inactive
    // flag, or a state other than 11, hands back, but only while the command is DRIVEN; with
    // command 5 nothing is written. An active flag with a null object also writes nothing.
    const Case cases[] = {{TRACKED, 0, 11, DRIVEN, true},      {TRACKED, 0x100, 11, DRIVEN, true},
                          {TRACKED, 0, 11, 5, false},          {0, 1, 11, DRIVEN, false},
                          {TRACKED, 1, 10, DRIVEN, true},      {TRACKED, 0xFF, 12, DRIVEN, true},
                          {TRACKED, 1, 12, 5, false}};
    for (uint32_t side = 0; side < 2; ++side)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << "side " << side << " active " << c.active << " state "
                                            << c.state << " command " << c.command);
            report(side, c.tracked, c.active, c.state);
            poke_half(RECORD + 0xA, c.command);
            poke_half(RECORD + 0xC, DRIVEN);
            snapshot_ram();
            steer(side);
            ASSERT_EQ(count(TRACKED_OBJECT_CODE[side]), 1u);
            ASSERT_EQ(count(TRACK_ACTIVE_CODE[side]), 1u);
            if (c.hand_back) {
                EXPECT_EQ(peek_half(RECORD + 0xA), 1u);
                EXPECT_EQ(peek_byte(RECORD + 0x1B), 10u);
                for (uint32_t b : {1u, 2u, 3u})
                    EXPECT_EQ(peek_byte(RECORD + b), 0u) << b;
                // The mark at 0xC keeps DRIVEN on a hand-back; only the command at 0xA is set to
                // 1.
                EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
                expect_only_changed({{RECORD + 1, 3}, {RECORD + 0xA, 2}, {RECORD + 0x1B, 1}, {STACK - 40, 40}});
            } else {
                expect_only_changed({{STACK - 40, 40}});
            }
        }
}

TEST_F(SteerTest, CallsTheSidesCodeTwiceTheSecondWithTheRegistersAsLeft)
{
    for (uint32_t side = 0; side < 2; ++side) {
        report(side, TRACKED, 1, 11);
        steer(side);
        const auto first = calls_to(TRACKED_OBJECT_CODE[side]);
        const auto second = calls_to(TRACK_ACTIVE_CODE[side]);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(first[0].a[0], RECORD);
        EXPECT_EQ(first[0].a[1], object(side));
        EXPECT_EQ(first[0].a[2], object(side ^ 1));
        EXPECT_EQ(first[0].a[3], side_record(side));
        // The value planted by the first stub arrives, so a1 is passed on as the first call left
        // it.
        EXPECT_EQ(second[0].a[1], 0x5678u);
        EXPECT_EQ(count(TRACKED_OBJECT_CODE[side ^ 1]) + count(TRACK_ACTIVE_CODE[side ^ 1]), 0u);
    }
}

TEST_F(SteerTest, SteersByTheOctantAndTheFacing)
{
    struct Case {
        int32_t dx;  // tracked x - other x
        int32_t angle;
        uint32_t octant;
    };
    // As 256 is added before the division by 512, 3840 reaches a full turn of 4096 and returns to
    // octant 0, while 3839 is still in 7. Likewise -1024 becomes 3328 modulo 4096, which is octant
    // 6.
    const Case cases[] = {{5, -1, 0},    {5, 255, 0},  {5, 256, 1},    {5, 3839, 7}, {5, 3840, 0},
                          {-5, -1024, 6}, {0, 0, 2},   {5, 512 * 3, 3}, {5, 512 * 4, 4}, {5, 512 * 5, 5}};
    for (uint32_t facing : {0x2000u, 0x8000u, 0x1234u})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << "facing " << facing << std::dec << " dx " << c.dx
                                            << " angle " << c.angle);
            report(0, TRACKED, 1, 11);
            // Command 5 blocked a hand-back in the test above, but with the flag active and state
            // 11 it does not block steering, which overwrites both half words.
            poke_half(RECORD + 0xA, 5);
            poke_half(RECORD + 0xC, 7);
            poke_half(RECORD + 6, 0xFFFF);
            poke_half(OBJECT_0 + 8, facing);
            // The other object is moved and the tracked one stays, so x differs by exactly dx.
            poke(OBJECT_1 + 0x10, static_cast<uint32_t>(0x30000 - c.dx));
            poke(OBJECT_1 + 0x14, 0x8000);  // below the tracked object's y - 0x2800 in the dx = 0 case
            stub_result(ARCTANGENT, static_cast<uint32_t>(c.angle));
            snapshot_ram();
            steer(0);
            const auto atan = calls_to(ARCTANGENT);
            if (c.dx == 0) {
                EXPECT_TRUE(atan.empty());
            } else {
                ASSERT_EQ(atan.size(), 1u);
                // The sum is -0x1800, passed as its 32-bit two's complement.
                EXPECT_EQ(atan[0].a[0], static_cast<uint32_t>(0x9000 - 0x2800 - 0x8000));
                EXPECT_EQ(atan[0].a[1], static_cast<uint32_t>(c.dx));
            }
            EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
            EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
            EXPECT_EQ(peek_half(RECORD + 6), held_for(c.octant, facing));
            EXPECT_EQ(peek_half(RECORD + 8), 0x0010u);
            // Eight bytes from offset 6 cover held, pressed, command and mark.
            expect_only_changed({{RECORD + 6, 8}, {STACK - 40, 40}});
        }
}

TEST_F(SteerTest, KindSevenClearsUnlessMarkedThenSteers)
{
    stub(STEER, {});
    // The routine clears the record when the mark is not DRIVEN; steering must follow in both
    // cases.
    for (uint32_t mark : {DRIVEN, 0u}) {
        stub_clear();
        fill_record();
        poke_half(RECORD + 0xC, mark);
        calls.clear();
        run(KIND_7_ROUTINE, RECORD, OBJECT_1, 1, 0);
        EXPECT_EQ(clears.size(), mark == DRIVEN ? 0u : 1u);
        const auto s = calls_to(STEER);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].a[0], RECORD);
        EXPECT_EQ(s[0].a[1], OBJECT_1);
        // The call passes only the own object and two side numbers; the other object and both side
        // records have to be worked out from those. Running as side 1 catches a fixed choice of
        // side 0.
        EXPECT_EQ(s[0].a[2], OBJECT_0);
        EXPECT_EQ(s[0].a[3], SIDE_1);
        EXPECT_EQ(s[0].stack[0], SIDE_0);
    }
}

} // namespace
