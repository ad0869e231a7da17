// The corrections a plan's PGXP plugin switches at activation, and the renderer set-up that
// applies the settings' corrections after it.
#include "app/launch_internal.h"

#include "frontend/frontend.h"
#include "gte/gte.h"
#include "mods/mods.h"

#include <gtest/gtest.h>

namespace {

using corv_app::FrontSettings;

class ModCorrections : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        clear();
        pgxp_set_cpu_mode(0);
        gte_geometry_correction_set(0);
    }
    static void clear() { g_mod_geometry_correction = g_mod_texture_correction = g_mod_pgxp_cpu_mode = -1; }
};

// The plugin runs before the settings are applied: without a record of its choice the settings
// (off here) switched the corrections off again, and the plan's PGXP did nothing.
TEST_F(ModCorrections, PluginChoiceStandsOverTheSettings)
{
    CorvantisV4::mod_invoke_activation_plugin("psx.pgxp");
    FrontSettings front;
    front.pgxp_cpu_mode = 1;
    corv_app::take_mod_corrections(front);
    EXPECT_EQ(front.geometry_correction, 1);
    EXPECT_EQ(front.perspective_texturing, 1);
    EXPECT_EQ(front.pgxp_cpu_mode, 0);  // no plan: the plugin's cpu_mode option reads as off
    EXPECT_EQ(pgxp_enabled(), 1);
}

TEST_F(ModCorrections, WithoutThePluginTheSettingsStay)
{
    FrontSettings front;
    front.geometry_correction = 1;
    front.pgxp_cpu_mode = 1;
    corv_app::take_mod_corrections(front);
    EXPECT_EQ(front.geometry_correction, 1);
    EXPECT_EQ(front.perspective_texturing, 0);
    EXPECT_EQ(front.pgxp_cpu_mode, 1);
}

}  // namespace
