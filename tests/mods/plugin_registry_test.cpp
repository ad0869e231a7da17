/*
 * Checks the built-in plugins and the process-wide registry that runs them. One fixture swaps the
 * plugin host for fakes that look options up in a map and append each call to a list as text, so a
 * test sets options, activates a plugin and compares the list. The other fixture saves the
 * registry and puts it back, because its tests add callbacks and even empty the map. The fakes
 * share file-level state, so the option map and call list are cleared before each host test.
 */
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace CorvantisV4;

namespace {

// Recording stand-ins for the services the built-in plugins call.
std::map<std::string, std::string> g_options;  // "package/feature/option" -> value
std::string g_resource;
bool g_has_resource = false;
std::vector<std::string> g_calls;

// Returns 0 and leaves an empty string when the option is missing, empty or too long, which makes
// the plugin under test fall back to its default.
int fake_option_value(const char* package, const char* feature, const char* option, char* buffer, unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    auto it = g_options.find(std::string(package) + "/" + feature + "/" + option);
    // The extra 1 counts the terminating zero: with a size of 32, a value of 31 characters fits
    // and one of 32 is refused.
    if (it == g_options.end() || it->second.empty() || it->second.size() + 1 > size) return 0;
    std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    return 1;
}

int fake_resource_path(const char* id, char* buffer, unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    if (!g_has_resource || std::string(id) != "artwork" || g_resource.size() + 1 > size) return 0;
    std::memcpy(buffer, g_resource.c_str(), g_resource.size() + 1);
    return 1;
}

int record_disc_speed(unsigned d, unsigned b) {
    g_calls.push_back("disc " + std::to_string(d) + " " + std::to_string(b));
    return 1;
}
int record_load(unsigned m, unsigned r) {
    g_calls.push_back("load " + std::to_string(m) + " " + std::to_string(r));
    return 1;
}
int record_bezel(const char* path) {
    g_calls.push_back(std::string("bezel ") + path);
    return 1;
}
void record_geometry(int on) { g_calls.push_back("geometry " + std::to_string(on)); }
void record_texture(int on) { g_calls.push_back("texture " + std::to_string(on)); }
int record_cpu_mode(int on) {
    g_calls.push_back("cpu " + std::to_string(on));
    return 0;
}

int g_hits = 0;
void count_hit() { ++g_hits; }
// Adds 100 instead of 1, so a single total shows which of the two callbacks ran and how often.
void other_hit() { g_hits += 100; }

class BuiltinPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        g_options.clear();
        g_calls.clear();
        g_has_resource = false;
        // The values fill the host's members by position. The disc and load recorders share a
        // signature, as do geometry and texture, so a swapped pair would still compile and only
        // the recorded text would show it.
        builtin_plugin_host() = {fake_option_value, fake_resource_path, record_disc_speed, record_load,
                                 record_bezel,      record_geometry,    record_texture,    record_cpu_mode};
    }
    void TearDown() override { reset_builtin_plugin_host(); }
};

// Keeps the process-wide registry as it was around a test that edits it.
class PluginRegistry : public ::testing::Test {
protected:
    void SetUp() override { saved_ = registered_plugins(); }
    void TearDown() override { registered_plugins() = saved_; }
    std::map<std::string, RegisteredPlugin> saved_;
};

// Both prefixes end in a slash, so appending an option name gives the full key that the fake
// lookup builds.
const char* const CD = "psx.enhancement.cd-speed/cd-speed/";
const char* const FAST = "psx.enhancement.fast-loading/fast-loading/";

}  // namespace

TEST_F(PluginRegistry, BuiltinsRegisteredAtStartUp) {
    for (const char* id : {"psx.fast-loading", "psx.cd-speed", "psx.pgxp", "psx.bezel"}) {
        EXPECT_TRUE(mod_plugin_registered(id)) << id;
        EXPECT_EQ(registered_plugins().at(id).vblank, nullptr);
    }
    // An activation callback is already present, so the second one is refused and the built-in
    // stays. The vblank slot of an entry is separate: it is filled once below and then refuses a
    // replacement.
    EXPECT_EQ(psx_mod_register_activation_plugin("psx.cd-speed", count_hit), 0);
    EXPECT_EQ(registered_plugins().at("psx.cd-speed").activation, builtin_cd_speed_activate);
    EXPECT_EQ(psx_mod_register_vblank_plugin("psx.pgxp", count_hit), 1);
    EXPECT_TRUE(mod_plugin_registered("psx.pgxp"));
    EXPECT_EQ(psx_mod_register_vblank_plugin("psx.pgxp", other_hit), 0);
    g_hits = 0;
    mod_invoke_vblank_plugin("psx.pgxp");
    mod_invoke_vblank_plugin("psx.bezel");  // no vblank callback
    mod_invoke_activation_plugin("unknown");
    // The count is 1 only if count_hit ran once, the refused other_hit did not run, and the calls
    // for a missing callback and an unknown id did nothing.
    EXPECT_EQ(g_hits, 1);
}

TEST_F(PluginRegistry, BadRegistrationsLeaveNoEntry) {
    // Every character is a permitted letter, so the length of 97 is the only ground for refusal.
    const std::string long_id(97, 'a');
    for (const char* id : {"", "Upper", ".dot", "dot.", long_id.c_str()}) {
        EXPECT_EQ(psx_mod_register_activation_plugin(id, count_hit), 0) << id;
        EXPECT_EQ(registered_plugins().count(id), 0u) << id;
    }
    EXPECT_EQ(psx_mod_register_activation_plugin(nullptr, count_hit), 0);
    // A null callback must not leave an empty entry behind, which the count on the next line
    // checks.
    EXPECT_FALSE(mod_register_vblank_plugin("fresh", nullptr));
    EXPECT_EQ(registered_plugins().count("fresh"), 0u);
    EXPECT_TRUE(mod_register_vblank_plugin("fresh", count_hit));
    EXPECT_TRUE(mod_register_activation_plugin("fresh", other_hit));
    g_hits = 0;
    mod_invoke_activation_plugin("fresh");
    // A total of 100 shows that activation ran other_hit and not the vblank callback held under
    // the same id.
    EXPECT_EQ(g_hits, 100);
    // The fixture restores the built-in entries afterwards; later tests that activate through the
    // registry depend on that.
    mod_clear_plugins_for_tests();
    EXPECT_TRUE(registered_plugins().empty());
}

TEST_F(BuiltinPlugins, CdSpeed) {
    struct Case {
        std::map<std::string, std::string> options;
        const char* call;
    };
    // In instant mode the first number is 0 and the second is the budget; otherwise the first is
    // the multiplier. Budgets of 0, -5 and 12x fall back to 32, while a leading space and plus
    // sign are accepted. Only the exact text "true" turns instant on, and an oversized multiplier
    // is held at 2147483647.
    const Case cases[] = {
        {{}, "disc 4 0"},
        {{{"multiplier", "8"}}, "disc 8 0"},
        {{{"instant", "true"}}, "disc 0 32"},
        {{{"instant", "true"}, {"instant_budget", "0"}}, "disc 0 32"},
        {{{"instant", "true"}, {"instant_budget", "-5"}}, "disc 0 32"},
        {{{"instant", "true"}, {"instant_budget", "12x"}}, "disc 0 32"},
        {{{"instant", "true"}, {"instant_budget", " +12"}}, "disc 0 12"},
        {{{"instant", "TRUE"}, {"multiplier", "2"}}, "disc 2 0"},
        {{{"instant", "1"}}, "disc 4 0"},
        {{{"multiplier", "99999999999"}}, "disc 2147483647 0"},
        {{{"multiplier", std::string(30, '0') + "7"}}, "disc 7 0"},  // 31 characters fit
        {{{"multiplier", std::string(31, '0') + "7"}}, "disc 4 0"},  // 32 do not
    };
    for (const Case& c : cases) {
        g_options.clear();
        g_calls.clear();
        for (const auto& [key, value] : c.options) g_options[CD + key] = value;
        builtin_cd_speed_activate();
        EXPECT_EQ(g_calls, std::vector<std::string>{c.call});
    }
}

TEST_F(BuiltinPlugins, FastLoading) {
    builtin_fast_loading_activate();
    g_options[std::string(FAST) + "multiplier"] = "6";
    builtin_fast_loading_activate();
    // The multiplier is still 6 here, so the expected "load 0 0" shows that uncapped wins over it.
    g_options[std::string(FAST) + "uncapped"] = "true";
    builtin_fast_loading_activate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load 4 0", "load 6 0", "load 0 0"}));
}

TEST_F(BuiltinPlugins, PgxpAlwaysSwitchesCorrectionOn) {
    builtin_pgxp_activate();
    g_options["psx.enhancement.pgxp/pgxp/cpu_mode"] = "true";
    builtin_pgxp_activate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"geometry 1", "texture 1", "cpu 0", "geometry 1", "texture 1",
                                                 "cpu 1"}));
}

TEST_F(BuiltinPlugins, BezelPassesArtworkThatFits) {
    testing::internal::CaptureStderr();
    builtin_bezel_activate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "corvantis: bezel artwork enabled with no image selected\n");
    g_has_resource = true;
    // With its terminator this path takes exactly 1024 bytes and is passed on. One more character
    // makes the fake return 0, and the plugin then reports it just like a missing image.
    g_resource = std::string(1023, 'a');
    builtin_bezel_activate();
    g_resource = std::string(1024, 'a');
    testing::internal::CaptureStderr();
    builtin_bezel_activate();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no image selected"), std::string::npos);
    EXPECT_EQ(g_calls, std::vector<std::string>{"bezel " + std::string(1023, 'a')});
}

TEST_F(BuiltinPlugins, InvokedThroughTheRegistry) {
    // Goes by id instead of calling the function, so it needs the built-in entries to be in the
    // registry when it runs.
    mod_invoke_activation_plugin("psx.fast-loading");
    EXPECT_EQ(g_calls, std::vector<std::string>{"load 4 0"});
}
