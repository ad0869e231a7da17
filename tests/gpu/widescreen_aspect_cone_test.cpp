/*
 * Tests the widened culling cone, which overrides a guest's own cull decision at registered
 * instruction addresses. The fixture registers two sites and puts the camera direction, object
 * types and a queue counter in guest RAM, where the decision code reads them. An object the guest
 * would cull is kept inside the inner cone, in the guard band if its queue has room, and in the
 * hysteresis band if it was kept shortly before. Results depend on earlier calls, so the order
 * within a test matters.
 */
#include "widescreen_fixture.h"

namespace {

constexpr uint32_t SITE = 0x80090000, GUARDED_SITE = 0x80090010, WORD = 0x0211102A;  // slt v0, s0, s1
constexpr uint32_t FORWARD = 0x80070000, QUEUE_COUNT = 0x80070100;
constexpr uint32_t OBJECT = 0x80080000, OTHER_OBJECT = 0x80080040;
constexpr uint32_t TYPE_OFFSET = 4, TYPE = 2;
constexpr int CAPACITY = 10, RESERVE = 2;

// Camera along +z; at depth 100 the inner cone reaches |x| 133, the guard band 145, the hysteresis band 164.
class WsCone : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        squeeze_16_9();
        gpu_ws_set_cull_guard_pixels(20);
        // The arrays run in parallel, one entry per site, and name registers 16 to 19 for object,
        // x, z and y. The sites differ only in address and in the guard flag, which makes the
        // second one consult the queue count.
        const uint32_t sites[] = {SITE, GUARDED_SITE}, words[] = {WORD, WORD}, thresholds[] = {724, 724};
        const uint32_t obj[] = {16, 16}, xr[] = {17, 17}, zr[] = {18, 18}, yr[] = {19, 19}, guard[] = {0, 1};
        const uint32_t counts[] = {QUEUE_COUNT, 0, 0}, masks[] = {1u << TYPE, 0, 0};
        const int32_t caps[] = {CAPACITY, 0, 0};
        gpu_ws_set_aspect_cone(sites, words, thresholds, obj, xr, zr, yr, guard, 2, FORWARD, TYPE_OFFSET, 30, RESERVE,
                               counts, caps, masks);
        forward(0, 4096, 0);
        ram_byte(OBJECT + TYPE_OFFSET, TYPE);
        ram_byte(OTHER_OBJECT + TYPE_OFFSET, TYPE);
    }
    // Memory order is x, z, y, as in the parameters, in signed 16-bit halves.
    void forward(int16_t x, int16_t z, int16_t y)
    {
        ram_half(FORWARD, static_cast<uint16_t>(x));
        ram_half(FORWARD + 2, static_cast<uint16_t>(z));
        ram_half(FORWARD + 4, static_cast<uint16_t>(y));
    }
    // Returns 1 for culled. By default the guest's own result is to cull, so a 0 means the cone
    // rescued the object. Depth is 100 and height 0.
    int culled(uint32_t site, uint32_t object, int x, int plain = 1)
    {
        return psx_ws_aspect_cone_result(site, plain, object, x, 100, 0);
    }
};

TEST_F(WsCone, ConeBands)
{
    // A margin of 53 widens the cone by (320 + 2 * 53) / 320, so at depth 100 the limit is 133.1:
    // 133 is inside and 134 is not. Height is not widened.
    EXPECT_EQ(psx_ws_aspect_cone_contains(133, 100, 0, 0, 4096, 0, 724, 53), 1);
    EXPECT_EQ(psx_ws_aspect_cone_contains(134, 100, 0, 0, 4096, 0, 724, 53), 0);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, -100, 0, 0, 4096, 0, 724, 53), 0);   // behind
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 100, 101, 0, 4096, 0, 724, 53), 0);  // above the 4:3 cone
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 100, 0, 0, 4096, 0, 0, 53), 0);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 100, 0, 0, 4096, 0, 724, -1), 0);
}

TEST_F(WsCone, Decisions)
{
    EXPECT_EQ(culled(SITE, OBJECT, 500, 0), 0);          // the guest keeps it
    EXPECT_EQ(culled(SITE, OBJECT, 120), 0);             // visible
    EXPECT_EQ(culled(SITE, OTHER_OBJECT, 140), 0);       // guard band, no queue guard
    // The limit is 10 - 2 = 8 queued entries: a count of 7 still admits the object, 8 does not.
    ram_half(QUEUE_COUNT, CAPACITY - RESERVE - 1);
    EXPECT_EQ(culled(GUARDED_SITE, OBJECT, 140), 0);     // room left
    ram_half(QUEUE_COUNT, CAPACITY - RESERVE);
    EXPECT_EQ(culled(GUARDED_SITE, OBJECT, 140), 1);     // reserve reached
    EXPECT_EQ(culled(GUARDED_SITE, 0, 140), 1);          // no object record
    EXPECT_EQ(culled(SITE, 0x80080080, 155), 1);         // new object in the hysteresis band
    EXPECT_EQ(culled(SITE, OBJECT, 155), 0);             // kept before
    EXPECT_EQ(culled(SITE, OBJECT, 200), 1);
    EXPECT_EQ(culled(SITE + 4, OBJECT, 120, 1), 1);      // not a site: the plain result
    uint64_t out[9] = {};
    ASSERT_EQ(gpu_ws_get_aspect_cone_site_debug(SITE, out), 1);
    EXPECT_EQ(out[0], 0x80090000u | 0x80000000u);
    // Six of the calls above name SITE; the guarded site adds three, which makes the total of 9
    // below. The call at SITE + 4 is not counted.
    EXPECT_EQ(out[1], 6u);  // calls
    EXPECT_EQ(out[3], 1u);  // vanilla keeps
    WsDebugInfo d;
    gpu_ws_get_debug(&d);
    EXPECT_EQ(d.aspect_cone[0], 9u);
    EXPECT_EQ(d.aspect_cone[7], 2u);  // queue rejects
    EXPECT_EQ(d.aspect_cone_queue_highwater[0], static_cast<uint32_t>(CAPACITY - RESERVE));
}

TEST_F(WsCone, DegenerateForwardAndThresholdKeepTheGuestsCull)
{
    // A forward vector with no horizontal part gives no direction to test against, so even an
    // object at x 0 keeps the guest's result.
    forward(0, 0, 4096);
    EXPECT_EQ(culled(SITE, OBJECT, 0), 1);
    forward(0, 4096, 0);
    const uint32_t sites[] = {SITE}, words[] = {WORD};
    // Registers the site again without thresholds or registers, which leaves no cone to apply.
    gpu_ws_set_aspect_cone(sites, words, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, FORWARD, 0, 0, 0,
                           nullptr, nullptr, nullptr);
    EXPECT_EQ(culled(SITE, OBJECT, 0), 1);
}

TEST_F(WsCone, EntriesExpireAndPlainFramesClearTheTable)
{
    EXPECT_EQ(culled(SITE, OBJECT, 120), 0);
    // After 121 frames the earlier keep no longer counts, so x 155 is treated as a new object and
    // culled.
    s_frame_count += 121;
    EXPECT_EQ(culled(SITE, OBJECT, 155), 1);
    EXPECT_EQ(culled(SITE, OBJECT, 120), 0);
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(culled(SITE, OBJECT, 155), 1);  // no margin: the plain result, table cleared
    // The margin is back, but the entry renewed at x 120 was cleared by the plain call, so
    // hysteresis does not apply.
    gpu_ws_set_margin_override(-1);
    EXPECT_EQ(culled(SITE, OBJECT, 155), 1);
}

TEST_F(WsCone, SiteReadsTheNamedRegisters)
{
    CPUState cpu{};
    cpu.gpr[16] = OBJECT;
    cpu.gpr[17] = 0xFFFF0078;  // low half 120
    cpu.gpr[18] = 100;
    int out = -1;
    // The address matches through its 0xA0000000 mirror, and only the low half of the x register
    // is used: 0x0078 is 120, inside the cone.
    EXPECT_EQ(psx_ws_aspect_cone_site(&cpu, 0xA0090000, WORD, 1, &out), 1);
    EXPECT_EQ(out, 0);
    // A different instruction word at the address means the site does not apply. A word of 0 skips
    // that comparison, and a null result pointer is accepted.
    EXPECT_EQ(psx_ws_aspect_cone_site(&cpu, SITE, WORD + 1, 1, &out), 0);
    EXPECT_EQ(psx_ws_aspect_cone_site(&cpu, SITE, 0, 1, nullptr), 1);
}

} // namespace
