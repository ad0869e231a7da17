/*
 * Checks the widened forms of the compares and bounds that games use to drop off-screen objects,
 * and the detection of such code in MIPS instruction words. Most expected values follow from one
 * margin: a 16:9 picture of 426 pixels against 320 leaves (426 - 320) / 2 = 53 on each side. Site
 * lists name instructions by address, and some also require the instruction word to match. Lists
 * and immediates live in engine globals that outlast a call.
 */
#include "widescreen_fixture.h"

namespace {

using WsCulling = WsTest;

constexpr uint32_t SITE = 0x80012340;
constexpr uint32_t UNCACHED_SITE = 0xA0012340;

TEST_F(WsCulling, ZeroOverrideLeavesEveryResultPlain)
{
    squeeze_16_9();
    // An override of 0 forces a zero margin even with the squeeze active; the fixture's -1 means
    // no override.
    gpu_ws_set_margin_override(0);
    uint32_t word = 0x28420140;  // slti v0, v0, 320
    const uint32_t keep_words[] = {word};
    const uint32_t sites[] = {SITE};
    const int keep[] = {1};
    gpu_ws_set_cull_keep_sites(sites, keep_words, keep, 1);
    EXPECT_EQ(psx_ws_cull_slti(319, 320), 1);
    EXPECT_EQ(psx_ws_cull_slti(320, 320), 0);
    EXPECT_EQ(psx_ws_cull_bltz(-1), 1);
    EXPECT_EQ(psx_ws_cull_bltz(0), 0);
    EXPECT_EQ(psx_ws_xclip_bound(1234), 1234);
    EXPECT_EQ(psx_ws_player_x_bound(320 << 16), 320 << 16);
    EXPECT_EQ(psx_ws_cull_keep_result(0, 1), 0);
    int out = -1;
    // The return value says that the site was handled, while the result goes to out. Here the
    // plain result 0 passes through unchanged.
    EXPECT_EQ(psx_ws_cull_keep_site(SITE, word, 0, &out), 1);
    EXPECT_EQ(out, 0);
}

TEST_F(WsCulling, SqueezeMarginWidensTheCompares)
{
    squeeze_16_9();
    EXPECT_EQ(psx_ws_x_margin(), 53);
    // The bound becomes 320 + 53 = 373 and the compare stays strict, so 373 itself fails. On the
    // other side the limit is -53, which still counts as visible.
    EXPECT_EQ(psx_ws_cull_slti(370, 320), 1);
    EXPECT_EQ(psx_ws_cull_slti(373, 320), 0);
    EXPECT_EQ(psx_ws_cull_bltz(-53), 0);
    EXPECT_EQ(psx_ws_cull_bltz(-54), 1);
    EXPECT_EQ(psx_ws_cull_slti_lower(-40, 0x28420000), 0);  // -40 < 0 - 53 is false
    EXPECT_EQ(psx_ws_cull_sltiu(-50, 320), 1);               // u32(-50 + 53) < 426
    // Both margins go into one unsigned compare: 380 + 53 = 433 is not below 426.
    EXPECT_EQ(psx_ws_cull_sltiu(380, 320), 0);
    EXPECT_EQ(psx_ws_cull_vxrange(0x0001FFD0, 320), 1);      // u16(-48 + 53) = 5
    EXPECT_EQ(psx_ws_xclip_bound(10), 0x7FFFFFFF);
    EXPECT_EQ(psx_ws_player_x_bound(320 << 16), 426 << 16);
    EXPECT_EQ(psx_ws_depth_bound(1000), 1333);               // 1000 * 48 / 36 rounded
    EXPECT_EQ(psx_ws_plane_nx(-1000), -750);
    EXPECT_EQ(psx_ws_activation_margin(), 53u);
    gpu_ws_set_activation_guard_pixels(10);
    gpu_ws_set_cull_guard_pixels(4);
    EXPECT_EQ(psx_ws_x_margin(), 57);
    // The guards add up: 53 + 4 for the cull margin, and a further 10 for activation.
    EXPECT_EQ(psx_ws_activation_margin(), 67u);
}

TEST_F(WsCulling, NativeWideMarginIgnoresThePlainDecision)
{
    shown_display_320x240();
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);  // no evidence: plain 4:3 presented
    ASSERT_EQ(gpu_ws_present_native_43(), 1);
    EXPECT_EQ(psx_ws_x_margin(), 53);
}

TEST_F(WsCulling, AngleWidening)
{
    EXPECT_EQ(psx_ws_widen_angle_q12(0, 53), 0);
    // Angles are in 4096ths of a turn, so 512 is 45 degrees. Scaling its tangent by (160 + 53) /
    // 160 gives 53.09 degrees, or 604. Results stay at or below 1023, just short of a right angle,
    // and out-of-range inputs give that limit.
    EXPECT_EQ(psx_ws_widen_angle_q12(512, 53), 604);
    EXPECT_EQ(psx_ws_widen_angle_q12(2000, 53), 1023);
    EXPECT_EQ(psx_ws_widen_angle_q12(-5, 53), 1023);
    EXPECT_EQ(psx_ws_widen_angle_q12(512, 0), 512);
    for (int a = 1; a <= 1023; a += 61)
        EXPECT_LE(psx_ws_widen_angle_q12(a, 256), 1023);

    squeeze_16_9();
    uint32_t word = 0x24020200;  // addiu v0, zero, 512
    const uint32_t sites[] = {SITE}, words[] = {word};
    gpu_ws_set_angle_sites(sites, words, 1);
    uint32_t out = 0;
    EXPECT_EQ(psx_ws_angle_site(UNCACHED_SITE, word, &out), 1);
    EXPECT_EQ(out, 604u);
    EXPECT_EQ(psx_ws_angle_site(SITE, word + 1, &out), 0);
    WsDebugInfo d;
    gpu_ws_get_debug(&d);
    // Neither the lookup with the wrong word nor the direct calls above are counted.
    EXPECT_EQ(d.angle_calls, 1u);
    EXPECT_EQ(d.angle_max_vanilla, 512u);
    EXPECT_EQ(d.angle_max_widened, 604u);
}

TEST_F(WsCulling, SiteListsMatchEveryMirror)
{
    const uint32_t list[] = {SITE};
    gpu_ws_set_explicit_cull_sites(list, 1, nullptr, 0, list, 1);
    gpu_ws_set_depth_cull_sites(list, 1);
    EXPECT_EQ(psx_ws_is_cull_bias_site(UNCACHED_SITE), 1);
    EXPECT_EQ(psx_ws_is_cull_bias_site(0x00012340), 1);
    EXPECT_EQ(psx_ws_is_cull_slti_site(SITE), 0);
    EXPECT_EQ(psx_ws_is_cull_range_site(SITE), 1);
    EXPECT_EQ(psx_ws_is_cull_depth_site(UNCACHED_SITE), 1);
    gpu_ws_set_depth_cull_sites(list, 0);
    EXPECT_EQ(psx_ws_is_cull_depth_site(SITE), 0);
    const uint32_t lui_words[] = {0x3C020140};
    gpu_ws_set_signed_x_bound_sites(list, lui_words, 1);
    EXPECT_EQ(psx_ws_is_signed_x_bound_site(UNCACHED_SITE, 0x3C020140), 1);
    EXPECT_EQ(psx_ws_is_signed_x_bound_site(SITE, 0x3C020141), 0);
}

TEST_F(WsCulling, ImmediatesAndAutomaticDetection)
{
    // A null list leaves the default widths 320 and 321 in force.
    gpu_ws_set_cull_imms(nullptr, 3, nullptr, 0);
    EXPECT_EQ(psx_ws_is_cull_w_imm(320), 1);
    EXPECT_EQ(psx_ws_is_cull_w_imm(321), 1);
    const uint32_t slti_w = 0x28620140, sltiu_h = 0x2C6200E0, nop = 0;
    const uint32_t routine[] = {nop, slti_w, nop, sltiu_h};
    EXPECT_EQ(psx_ws_func_has_screen_cull(routine, 4), 1);
    // A screen cull needs both a width and a height compare; three words leave out the compare
    // with 0xE0 = 224.
    EXPECT_EQ(psx_ws_func_has_screen_cull(routine, 3), 0);
    EXPECT_EQ(psx_ws_func_has_screen_cull(routine, 0), 0);

    const uint32_t bltz_v0 = 0x04400005;
    const uint32_t direct[] = {bltz_v0, slti_w};
    EXPECT_EQ(psx_ws_cull_bltz_at(direct, 2, 0), 1);
    const uint32_t lone[] = {bltz_v0, nop};
    EXPECT_EQ(psx_ws_cull_bltz_at(lone, 2, 0), 0);
    // addu v0, a0, a1; bltz v0; nop; subu t0, a0, a1; slti v1, t0, 320
    const uint32_t addu = 0x00851021, subu = 0x00854023;
    // The sum and the difference of the same two registers are the two edges of one object, which
    // links the sign test on v0 to the later compare with 320.
    const uint32_t pair[] = {addu, bltz_v0, nop, subu, nop, slti_w};
    EXPECT_EQ(psx_ws_cull_bltz_at(pair, 6, 1), 1);
    EXPECT_EQ(psx_ws_cull_bltz_at(pair, 5, 1), 0);  // the compare lies past the end
    const uint32_t other_sources[] = {addu, bltz_v0, 0x00C54023, slti_w + 0};
    EXPECT_EQ(psx_ws_cull_bltz_at(other_sources, 3, 1), 0);

    const uint32_t widths[] = {256};
    gpu_ws_set_cull_imms(widths, 1, nullptr, 0);
    EXPECT_EQ(psx_ws_is_cull_w_imm(320), 0);
    EXPECT_EQ(psx_ws_is_cull_w_imm(256), 1);
    // A custom list replaces the defaults, and the fixture doesn't restore them, so later tests
    // rely on this.
    const uint32_t defaults[] = {320, 321};
    gpu_ws_set_cull_imms(defaults, 2, nullptr, 0);
}

} // namespace
