// The netplay configuration record, the fixed answers of the inactive services, the
// Start-button diagnostics and the host fibers.
#include "frontend/frontend.h"
#include "frontend/host_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/present_internal.h"
#include "gpu/gpu.h"
#include "gpu/widescreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class NetConfigTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char* name : {"PSX_NETPLAY", "PSX_NET_TRANSPORT", "PSX_NET_MODE", "PSX_NET_BIND", "PSX_NET_SLOT",
                                 "PSX_NET_SESSION_ID", "PSX_NET_FORCE_TURN", "PSX_NET_PEER"})
            unsetenv(name);
    }
    PsxNetConfig configured()
    {
        PsxNetConfig cfg;
        psx_netplay_config_defaults(&cfg);
        psx_netplay_apply_env(&cfg);
        return cfg;
    }
};

TEST_F(NetConfigTest, Defaults)
{
    PsxNetConfig cfg = configured();
    EXPECT_EQ(cfg.enabled, 0);
    EXPECT_EQ(cfg.slots, 2);
    EXPECT_EQ(cfg.input_player, -1);
    EXPECT_EQ(cfg.delay, 2);
    EXPECT_EQ(cfg.prediction, 4);
    EXPECT_EQ(cfg.session_id, 1u);
    EXPECT_STREQ(cfg.bind, "0.0.0.0:7777");
    EXPECT_STREQ(cfg.peer, "");
    psx_netplay_config_defaults(nullptr);
    psx_netplay_apply_env(nullptr);
}

struct EnvCase {
    const char* name;
    const char* value;
    int PsxNetConfig::*field;
    int expected;
};

TEST_F(NetConfigTest, EnvironmentOverrides)
{
    const EnvCase cases[] = {
        {"PSX_NETPLAY", "0", &PsxNetConfig::enabled, 0},       {"PSX_NETPLAY", "yes", &PsxNetConfig::enabled, 1},
        {"PSX_NET_TRANSPORT", "Ice", &PsxNetConfig::transport, 0}, {"PSX_NET_TRANSPORT", "ICE", &PsxNetConfig::transport, 1},
        {"PSX_NET_TRANSPORT", "lan", &PsxNetConfig::transport, 2}, {"PSX_NET_MODE", "rb", &PsxNetConfig::mode, 1},
        {"PSX_NET_MODE", "fast", &PsxNetConfig::mode, 0},       {"PSX_NET_SLOT", "1", &PsxNetConfig::slot, 1},
        {"PSX_NET_FORCE_TURN", "1", &PsxNetConfig::force_turn, 1},
    };
    for (const EnvCase& c : cases) {
        setenv(c.name, c.value, 1);
        EXPECT_EQ(configured().*c.field, c.expected) << c.name << "=" << c.value;
        unsetenv(c.name);
    }
    setenv("PSX_NET_SESSION_ID", "4000000000", 1);
    EXPECT_EQ(configured().session_id, 4000000000u);
    const std::string long_bind(100, 'b');
    setenv("PSX_NET_BIND", long_bind.c_str(), 1);
    EXPECT_EQ(std::string(configured().bind), long_bind.substr(0, 63));
}

TEST(NetplayEntryPoints, FixedAnswers)
{
    EXPECT_EQ(psx_netplay_active(), 0);
    EXPECT_EQ(psx_netplay_start(nullptr), -1);
    EXPECT_EQ(psx_netplay_local_slot(), -1);
    EXPECT_EQ(psx_netplay_poll_admit(), 1);
    EXPECT_EQ(psx_netplay_input_delay(), 2);
    EXPECT_EQ(psx_netplay_running_liveness_timeout_ms(), 1500);
    EXPECT_STREQ(psx_netplay_transport_name(), "none");
    uint16_t buttons = 0;
    EXPECT_EQ(psx_netplay_live_pad_buttons(&buttons), 0);
    EXPECT_EQ(buttons, 0xFFFF);
    char text[8];
    int a = 7, b = 7;
    psx_netplay_admit_wait_info(text, 1, &a, &b);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(psx_netplay_diag_snapshot(text, 3, &a, &b), 0);
    EXPECT_STREQ(text, "of");
    EXPECT_EQ(a + b, 0);

    char bios[16] = "untouched";
    EXPECT_EQ(psx_lobby_settle_session_bios(bios, 8), -1);
    EXPECT_STREQ(bios, "untouched");
    EXPECT_EQ(psx_lobby_settle_session_bios(bios, 9), 0);
    EXPECT_STREQ(bios, "zozodira");
    EXPECT_STREQ(psx_lobby_game_version(), "dev");
    EXPECT_EQ(psx_rewind_is_open(), 0);
    EXPECT_EQ(psx_rewind_slide(), 0.0);
}

TEST(NetplayEntryPoints, NormalisedPadDeadZone)
{
    PsxNetPad pad{0xFFFF, {104, 105, 151, 152}, 1, 0};
    psx_netplay_normalize_pad(&pad);
    EXPECT_EQ(pad.valid, 1);
    EXPECT_EQ(pad.axes[0], 104);
    EXPECT_EQ(pad.axes[1], 128);
    EXPECT_EQ(pad.axes[2], 128);
    EXPECT_EQ(pad.axes[3], 152);
    pad.analog = 0;
    psx_netplay_normalize_pad(&pad);
    EXPECT_EQ(pad.axes[0], 128);
    EXPECT_EQ(pad.axes[3], 128);
}

// Each pass notes Start for slot 0; prints and exits so the read-once switch stays in the child.
[[noreturn]] void start_consumer_passes()
{
    setenv("PSX_START_CONSUMER", "1", 1);
    for (int pass = 0; pass < 3; ++pass)
        psx_start_consumer_note(0, static_cast<int>(psx_start_consumer_offline_frame()), 0xFFF7);
    psx_start_consumer_note(0, static_cast<int>(psx_start_consumer_offline_frame()), 0xFFFF);
    psx_start_consumer_note(0, 4, 0xFFFF);  // same sim, unchanged: nothing
    std::exit(0);
}

TEST(StartDiagnosticsDeathTest, ConsumerEdges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start_consumer_passes(), ::testing::ExitedWithCode(0),
                "start-consumer ON.*\n.*n=1 mode=offline sim=1 slot=0 start=1 edge=- buttons=fff7.*\n"
                ".*n=2 mode=offline sim=2 slot=0 start=1 edge=- .*\n.*n=3 .*sim=3.*edge=- .*\n"
                ".*n=4 .*sim=4 slot=0 start=0 edge=\xE2\x86\x91 buttons=ffff[^\n]*\n$");
}

TEST(StartDiagnostics, BisectNeedsExactlyOne)
{
    setenv("PSX_START_BISECT", "11", 1);
    EXPECT_EQ(psx_start_bisect_enabled(), 0);
    unsetenv("PSX_START_BISECT");
}

TEST(NetplayLocalViewport, AspectChoices)
{
    struct Case {
        bool netplay;
        int viewport, aspect;
        int cfg, num, den, adaptive;
        const char* out;
    };
    const Case cases[] = {
        {false, 1, 1, 0, 4, 3, 0, ""},
        {true, 0, 1, 0, 4, 3, 0, ""},
        {true, 1, 0, 0, 4, 3, 0, ""},
        {true, 1, 1, 1, 16, 9, 0, "corvantis: mod selected fixed display aspect 16:9\n"},
        {true, 1, 2, 1, 21, 9, 0, "corvantis: mod selected fixed display aspect 21:9\n"},
        {true, 1, 3, 1, 16, 9, 1,
         "corvantis: mod selected fixed display aspect 16:9\n"
         "corvantis: mod selected adaptive display aspect (initial 16:9, range 4:3 through 21:9)\n"},
    };
    const int saved[] = {g_video_aspect_num, g_video_aspect_den, g_ws_adaptive_view, g_ws_adaptive_max_num,
                         g_ws_adaptive_max_den};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.netplay << c.viewport << c.aspect);
        g_video_aspect_num = 4;
        g_video_aspect_den = 3;
        g_ws_adaptive_view = 0;
        gpu_ws_set_netplay_local_viewport(1, 1);
        g_netplay_local_viewport = c.viewport;
        g_netplay_local_viewport_aspect = c.aspect;
        testing::internal::CaptureStdout();
        apply_netplay_local_viewport_aspect(c.netplay);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(ws_local_viewport_cfg, c.cfg);
        if (c.cfg) {
            EXPECT_EQ(ws_local_viewport_slot, psx_netplay_local_slot());
        }
        EXPECT_EQ(g_video_aspect_num, c.num);
        EXPECT_EQ(g_video_aspect_den, c.den);
        EXPECT_EQ(g_ws_adaptive_view, c.adaptive);
    }
    g_netplay_local_viewport = g_netplay_local_viewport_aspect = 0;
    gpu_ws_set_netplay_local_viewport(0, 0);
    g_video_aspect_num = saved[0];
    g_video_aspect_den = saved[1];
    g_ws_adaptive_view = saved[2];
    g_ws_adaptive_max_num = saved[3];
    g_ws_adaptive_max_den = saved[4];
}

int s_fiber_steps = 0;
void* s_main_fiber = nullptr;
void fiber_body(void*)
{
    ++s_fiber_steps;
    psx_fiber_switch(s_main_fiber);
}

TEST(HostFibers, ConvertCreateSwitchDestroy)
{
    s_main_fiber = psx_fiber_convert_thread();
    ASSERT_NE(s_main_fiber, nullptr);
    EXPECT_EQ(psx_fiber_convert_thread(), s_main_fiber);  // already a fiber: the same one
    EXPECT_EQ(psx_fiber_current(), s_main_fiber);
    void* f = psx_fiber_create(64 * 1024, fiber_body, nullptr);
    ASSERT_NE(f, nullptr);
    psx_fiber_switch(f);
    EXPECT_EQ(s_fiber_steps, 1);
    EXPECT_EQ(psx_fiber_current(), s_main_fiber);
    psx_fiber_destroy(f);
    psx_fiber_destroy(nullptr);
}

}  // namespace
