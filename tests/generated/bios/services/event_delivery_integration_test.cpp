// An event opened and enabled through these services is delivered by the kernel's event
// delivery and taken by the test service; a record left disabled is not.
#include "services_rig.h"

// The kernel's delivery routine, from the kernel area.
//@psx routine kern::deliver_event 0x2610:0xD4
//@psx bios 0x00002610 kern::deliver_event

namespace {

constexpr uint32_t OPEN_EVENT = 0xBFC05648, ENABLE = 0xBFC056B4, TEST = 0xBFC0574C, WAIT = 0xBFC0578C;
constexpr uint32_t DELIVER = 0x2610;
constexpr uint32_t EVCB = 0x8000A000;
constexpr uint32_t CLASS = 0xF0000003, SPEC = 0x20, MODE_MARK = 0x2000;

class EventDelivery : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        boot_kernel();
        poke(0x120, EVCB);
        poke(0x124, 28 * 4);
    }
};

TEST_F(EventDelivery, OpenedAndEnabledEventsAreDeliveredAndTaken)
{
    const uint32_t handle = run(OPEN_EVENT, {CLASS, SPEC, MODE_MARK, 0});
    const uint32_t other = run(OPEN_EVENT, {CLASS, SPEC, MODE_MARK, 0});
    EXPECT_EQ(run(ENABLE, {handle}), 1u);

    EXPECT_EQ(run(TEST, {handle}), 0u) << "nothing delivered yet";
    run(DELIVER, {CLASS, SPEC});
    EXPECT_EQ(peek(EVCB + 4), 0x4000u);
    EXPECT_EQ(peek(EVCB + 28 + 4), 0x1000u) << "a disabled record is left alone";
    EXPECT_EQ(run(TEST, {handle}), 1u);
    EXPECT_EQ(run(TEST, {handle}), 0u);
    EXPECT_EQ(run(TEST, {other}), 0u);

    run(DELIVER, {CLASS, SPEC});
    EXPECT_EQ(run(WAIT, {handle}), 1u);
    EXPECT_EQ(peek(EVCB + 4), 0x2000u);
}

} // namespace
