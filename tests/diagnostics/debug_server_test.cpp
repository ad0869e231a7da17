// The debug server over loopback: transport, hand-off, readers and the first command sets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "debug_fixture.h"
#include "json_reader.h"
#include "platform/platform.h"

TEST(DebugServerReaders, IntegerTable)
{
    struct Case {
        const char* request;
        const char* key;
        int want;
    } cases[] = {
        {"{\"id\":12}", "id", 12},
        {"{\"id\":\"12\"}", "id", 12},
        {"{\"cmd\":\"x\"}", "id", -7},
        {"{\"n\":\"0x10\"}", "n", 16},
        {"{\"n\":\"010\"}", "n", 8},
        {"{\"n\":-5}", "n", -5},
        {"{\"n\":1.9}", "n", 1},
        {"{\"n\":2147483648}", "n", 2147483647},
        {"{\"n\":\"0x80000000\"}", "n", 2147483647},
        {"{\"n\":-99999999999}", "n", -2147483647 - 1},
        {"{\"n\":true}", "n", -7},
        {"{\"n\":\"x1\"}", "n", -7},
        {"{\"a\":{\"n\":4}}", "n", -7},        // nested keys are not the request's
        {"{\"s\":\"\\\"n\\\":4\",\"n\":2}", "n", 2}, // a key's name inside a string value
        // Not JSON: no keys at all.
        {"{\"n\":0x10}", "n", -7},
        {"{\"n\":010}", "n", -7},
        {"{\"n\" : : 4}", "n", -7},
        {"{\"n\":4", "n", -7},
        {"n 4", "n", -7},
    };
    for (const Case& c : cases) EXPECT_EQ(json_get_int(c.request, c.key, -7), c.want) << c.request;
}

TEST(DebugServerReaders, StringTable)
{
    struct Case {
        const char* request;
        const char* want; // null: absent
    } cases[] = {
        {"{\"addr\":1024}", "1024"},
        {"{\"addr\":\"1024\"}", "1024"},
        {"{\"addr\":\"\"}", ""},
        {"{\"addr\":\"a\\\"b\\u0041\"}", "a\"bA"},
        {"{\"addr\":true}", "true"},
        {"{\"addr\":[1]}", nullptr},
        {"{\"cmd\":\"x\"}", nullptr},
        {"{\"note\":\"\\\"addr\\\":\\\"9\\\"\",\"addr\":\"7\"}", "7"},
        {"{\"addr\":,\"x\":1}", nullptr},
        {"{\"addr\":abc}", nullptr},
        {"{\"addr\":\"unterminated", nullptr},
    };
    for (const Case& c : cases) {
        char out[32];
        const char* got = json_get_str(c.request, "addr", out, sizeof(out));
        if (!c.want) {
            EXPECT_EQ(got, nullptr) << c.request;
            continue;
        }
        ASSERT_NE(got, nullptr) << c.request;
        EXPECT_STREQ(got, c.want) << c.request;
    }
    char small[4];
    EXPECT_STREQ(json_get_str("{\"addr\":\"abcdef\"}", "addr", small, sizeof(small)), "abc");
    EXPECT_EQ(debug_parse_hex32("0X80010000"), 0x80010000u);
    EXPECT_EQ(debug_parse_hex32("zz"), 0u);
}

TEST(DebugServerReaders, Hex32Table)
{
    struct Case {
        const char* request;
        bool found;
        uint32_t want;
    } cases[] = {
        {"{\"a\":\"80010000\"}", true, 0x80010000u},
        {"{\"a\":\"0x10\"}", true, 0x10},
        {"{\"a\":\"4660\"}", true, 0x4660},
        {"{\"a\":4660}", true, 0x1234}, // a number is its value
        {"{\"a\":\"zz\"}", true, 0},
        {"{\"a\":[1]}", false, 77},
        {"{\"b\":1}", false, 77},
    };
    for (const Case& c : cases) {
        uint32_t v = 77;
        EXPECT_EQ(json_get_hex32(c.request, "a", &v), c.found) << c.request;
        EXPECT_EQ(v, c.want) << c.request;
    }
}

TEST(DebugServerReaders, BareNames)
{
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x", "x..y", "/etc/passwd"})
        EXPECT_FALSE(debug_bare_file_name(bad)) << bad;
    EXPECT_TRUE(debug_bare_file_name("event_ring.json"));
}

// The first row of a name wins: a second row of the same name could never run.
TEST(DebugServerTable, EveryRowCanRun)
{
    int n = 0;
    while (s_commands[n].name) ++n;
    EXPECT_EQ(n, DEBUG_COMMAND_COUNT);
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(s_commands[i].handler, nullptr) << s_commands[i].name;
        for (int k = i + 1; k < n; ++k) EXPECT_STRNE(s_commands[i].name, s_commands[k].name);
    }
}

TEST(DebugServerReplies, FormatBoundariesArriveWhole)
{
    for (size_t chars : {size_t{65535}, size_t{65536}, size_t{200000}}) {
        const std::string reply = debug_server_fmt_for_tests(chars);
        EXPECT_EQ(reply.size(), chars + 1);
        EXPECT_EQ(reply.back(), '\n');
    }
}

TEST(DebugServerReplies, OverLimitGivesErrorReply)
{
    // read_ram of n bytes: 44 + digits(n) characters of frame plus 2n hex digits.
    const std::string fits = debug_server_run_line_for_tests("{\"cmd\":\"read_ram\",\"id\":3,\"addr\":\"0\",\"len\":100}");
    const size_t limit = fits.size() + 1; // the text, its newline and the terminator
    debug_server_set_limits_for_tests(limit, 0);
    EXPECT_EQ(debug_server_run_line_for_tests("{\"cmd\":\"read_ram\",\"id\":3,\"addr\":\"0\",\"len\":100}"), fits);
    const std::string over = debug_server_run_line_for_tests("{\"cmd\":\"read_ram\",\"id\":3,\"addr\":\"0\",\"len\":101}");
    Json j = parse_reply(over);
    EXPECT_FALSE(j["ok"].boolean);
    EXPECT_EQ(j["id"].text, "3");
    EXPECT_NE(j["error"].text.find("reply exceeds"), std::string::npos);
    debug_server_set_limits_for_tests(0, 0);
}

// Replies whose text is put together in pieces, to the byte (line ends included).
TEST(DebugServerReplies, ExactTextOfPieceBuiltReplies)
{
    const struct {
        const char* request;
        const char* reply;
    } cases[] = {
        {R"({"cmd":"callret_watch","id":3,"lo":"0"})",
         R"({"id":3,"ok":true,"armed":false,"lo":"0x00000000","hi":"0x00000000",)"
         R"j("note":"disarmed (legacy lo=0 spelling; prefer disarm=true)"})j" "\n\n"},
        {R"({"cmd":"callret_watch","id":4,"lo":"80020000","hi":"80010000"})",
         R"({"id":4,"ok":true,"lo":"0x80020000","hi":"0x80010000","armed":false,)"
         R"("note":"empty window (hi <= lo) - NOT recording"})" "\n\n"},
        {R"({"cmd":"callret_watch","id":5,"disarm":1})",
         R"({"id":5,"ok":true,"armed":false,"lo":"0x00000000","hi":"0x00000000"})" "\n\n"},
        {R"({"cmd":"event_ring_dump","id":6,"path":"dir/x.json"})",
         R"({"id":6,"ok":false,"error":"not a bare file name in the working folder: dir/x.json"})" "\n"},
        {R"({"cmd":"dirty_block_dump_file","id":7,"path":"../x.json"})",
         R"({"id":7,"ok":false,"error":"not a bare file name in the working folder: ../x.json"})" "\n"},
        {R"({"cmd":"no_such_command","id":8})", R"({"id":8,"ok":false,"error":"unknown command"})" "\n"},
        {R"({"cmd":"cyc_watch_clear","id":9})", R"({"id":9,"ok":true})" "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(debug_server_run_line_for_tests(c.request), std::string(c.reply));
    debug_server_set_limits_for_tests(40, 0);
    EXPECT_EQ(debug_server_run_line_for_tests(R"({"cmd":"read_ram","id":10,"addr":"0","len":100})"),
              std::string(R"({"id":10,"ok":false,"error":"reply exceeds 40 bytes"})" "\n"));
    debug_server_set_limits_for_tests(0, 0);
}

TEST_F(DebugServer, RequestCarriesItsId)
{
    Json j = parse_reply(ask_line("{\"cmd\":\"frame\",\"id\":41}"));
    EXPECT_EQ(j["id"].text, "41");
    EXPECT_TRUE(j["ok"].boolean);
    EXPECT_TRUE(j.find("frame"));
}

TEST_F(DebugServer, QuotedPingAnsweredByIoThreadWhileEmulationStalls)
{
    debug_fixture::shared_server().polling = false;
    EXPECT_EQ(ask_line("{\"cmd\":\"ping\",\"id\":5}"), "{\"id\":0,\"ok\":true,\"pong\":true,\"io_thread\":true}\n");
    debug_fixture::shared_server().polling = true;
}

TEST_F(DebugServer, PingOnlyAsCommandValueGoesToIoThread)
{
    // The bare form and a "ping" elsewhere in the line reach the emulation thread.
    Json bare = parse_reply(ask_line("ping"));
    EXPECT_TRUE(bare.find("dispatch_miss_total"));
    Json other = parse_reply(ask_line("{\"cmd\":\"history\",\"id\":2,\"note\":\"ping\"}"));
    EXPECT_EQ(other["id"].text, "2");
    EXPECT_TRUE(other.find("count"));
    Json bare_value = parse_reply(ask_line("{\"cmd\":ping,\"id\":4}"));
    EXPECT_EQ(bare_value["error"].text, "unknown command");
}

TEST_F(DebugServer, KeyNamesInsideStringValuesAreText)
{
    Json j = parse_reply(ask_line(R"({"note":"\"cmd\":\"history\",\"id\":99","cmd":"frame","id":41})"));
    EXPECT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["id"].text, "41");
    EXPECT_TRUE(j.find("frame"));
    EXPECT_FALSE(j.find("newest"));
}

TEST_F(DebugServer, RequestThatIsNotJsonIsAnUnknownCommand)
{
    for (const char* line : {"{\"cmd\":\"frame\",\"id\":3", "{\"cmd\":\"frame\" \"id\":3}", "{\"cmd\":frame}"}) {
        Json j = parse_reply(ask_line(line));
        EXPECT_FALSE(j["ok"].boolean) << line;
        EXPECT_EQ(j["id"].text, "0") << line;
        EXPECT_EQ(j["error"].text, "unknown command") << line;
    }
}

TEST_F(DebugServer, BareCommandLineAndCarriageReturn)
{
    Json j = parse_reply(ask(server_port(), "history\r\n"));
    EXPECT_TRUE(j.find("newest"));
    Json k = parse_reply(ask_line("history {\"id\":1}"));
    EXPECT_EQ(k["error"].text, "unknown command");
}

TEST_F(DebugServer, LineAtLengthLimitIsCut)
{
    std::string line = "{\"cmd\":\"frame\",\"id\":7,\"pad\":\"";
    line += std::string(9000 - line.size(), 'x');
    // No newline: the first 8,191 bytes are the line, a cut object and so no request.
    Json j = parse_reply(ask(server_port(), line));
    EXPECT_EQ(j["id"].text, "0");
    EXPECT_EQ(j["error"].text, "unknown command");
}

TEST_F(DebugServer, EmptyLineGetsNoReply)
{
    EXPECT_EQ(ask(server_port(), "\n"), "");
}

TEST_F(DebugServer, UnknownCommand)
{
    Json u = parse_reply(ask_line("{\"cmd\":\"no_such\",\"id\":9}"));
    EXPECT_EQ(u["error"].text, "unknown command");
    EXPECT_EQ(u["id"].text, "9");
}

TEST_F(DebugServer, OnlyFirstRequestOfAConnectionIsServed)
{
    const std::string reply = ask(server_port(), "{\"cmd\":\"frame\",\"id\":1}\n{\"cmd\":\"frame\",\"id\":2}\n");
    Json j = parse_reply(reply);
    EXPECT_EQ(j["id"].text, "1");
}

TEST_F(DebugServer, BusyAfterTimeOutAndNoStaleReplyAfterIt)
{
    debug_server_set_limits_for_tests(0, 300);
    debug_fixture::shared_server().polling = false;
    EXPECT_EQ(ask_line("{\"cmd\":\"frame\",\"id\":1}"), "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n");
    // The abandoned request may still run; its reply must not reach the next client.
    debug_server_poll();
    debug_fixture::shared_server().polling = true;
    Json j = parse_reply(ask_line("{\"cmd\":\"history\",\"id\":2}"));
    EXPECT_EQ(j["id"].text, "2");
    EXPECT_TRUE(j.find("count"));
}

TEST_F(DebugServer, FileWritingCommandRefusesFolderParts)
{
    for (const char* name : {"../evil.json", "/tmp/evil.json", "sub\\\\evil.json", "..", "."}) {
        const std::string req = std::string("{\"cmd\":\"event_ring_dump\",\"id\":3,\"path\":\"") + name + "\"}";
        Json j = parse_reply(ask_line(req));
        EXPECT_FALSE(j["ok"].boolean) << name;
        EXPECT_NE(j["error"].text.find("bare file name"), std::string::npos) << name;
    }
    const std::string file = "debug_server_test_events.json";
    Json ok = parse_reply(ask_line("{\"cmd\":\"event_ring_dump\",\"id\":4,\"path\":\"" + file + "\"}"));
    EXPECT_TRUE(ok["ok"].boolean);
    EXPECT_EQ(ok["file"].text, file);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

TEST_F(DebugServer, EveryCommandOfTheseSetsAnswersValidJson)
{
    // No frame recorded yet, whatever ran before.
    s_frame_count = 0;
    s_history_count = 0;
    const std::vector<std::string> requests = {
        R"({"cmd":"phase_profile","id":1,"window":100})",
        R"({"cmd":"parity_ctl","id":2,"reset":1,"arm":1})",
        R"({"cmd":"devtrace_ctl","id":3,"reset":1,"arm":0})",
        R"({"cmd":"event_ring_clear","id":4})",
        R"({"cmd":"event_ring_tail","id":5,"n":0})",
        R"({"cmd":"parity_dump","id":6,"count":8,"transitions":1})",
        R"({"cmd":"devtrace_dump","id":7,"count":8,"src":2})",
        R"({"cmd":"phase_hot","id":8,"set":"s"})",
        R"({"cmd":"phase_hot","id":9})",
        R"({"cmd":"idle_skip","id":10,"enable":2})",
        R"({"cmd":"vsync_query_hle","id":11})",
        R"({"cmd":"data_shards","id":12})",
        R"({"cmd":"lockstep","id":13,"lo":5})",
        R"({"cmd":"lockstep_func","id":14})",
        R"({"cmd":"starv_ring","id":15})",
        R"({"cmd":"xlate","id":16})",
        R"({"cmd":"get_registers","id":17})",
        R"({"cmd":"read_ram","id":18,"addr":"80010000","len":4})",
        R"({"cmd":"dump_ram","id":19,"addr":"0","len":0})",
        R"({"cmd":"write_ram","id":20,"addr":"0x80010000","val":"0x12"})",
        R"({"cmd":"mem_words","id":21,"addr":"0x80010000","count":300})",
        R"({"cmd":"watch","id":22,"addr":"0x80010000"})",
        R"({"cmd":"unwatch","id":23,"addr":"0x80010000"})",
        R"({"cmd":"frame","id":24})",
        R"({"cmd":"history","id":25})",
        R"({"cmd":"get_frame","id":26,"frame":0})" "\tframe not in buffer",
        R"({"cmd":"frame_range","id":27,"start":10,"end":209})",
        R"({"cmd":"frame_range","id":28,"start":10,"end":210})" "\tmax 200 frames per request",
        R"({"cmd":"frame_timeseries","id":29,"start":0,"end":3})",
        R"({"cmd":"first_failure","id":30})",
        R"({"cmd":"read_frame_ram","id":31,"frame":0,"addr":"0"})" "\tframe not in buffer",
        R"({"cmd":"set_snapshot","id":32,"slot":1,"addr":"0x80010000"})",
        R"({"cmd":"get_snapshots","id":33})",
        R"({"cmd":"record_frame","id":34,"frame":-5})",
        R"({"cmd":"record_frame_dump","id":35})",
        R"({"cmd":"record_reads_dump","id":36})",
        R"({"cmd":"frame_fingerprint","id":37})",
        "ping",
        R"({"cmd":"pause","id":39})" "\tpause is removed; query a ring buffer (fn_entry_tail, wtrace_dump, gpu_frame_dump, etc.) instead of synthesizing a snapshot",
        R"({"cmd":"continue","id":40})" "\tcontinue is removed (pause is removed; nothing to resume)",
        R"({"cmd":"step","id":41})" "\tstep is removed; query a ring buffer over the window of interest instead of advancing N frames synchronously",
        R"({"cmd":"run_to_frame","id":42})" "\trun_to_frame is removed; use frame_range / read_frame_ram against the live frame ring buffer instead",
        R"({"cmd":"set_input","id":43,"buttons":"FFFF","lx":300})",
        R"({"cmd":"press","id":44,"buttons":16,"frames":0})",
        R"({"cmd":"pad_status","id":45})",
        R"({"cmd":"clear_input","id":46})",
        R"({"cmd":"input_route_append","id":47,"frames":1,"buttons":0})",
        R"({"cmd":"input_route_append","id":48,"frames":1,"buttons":65536})" "\tbuttons must be a 16-bit pad word",
        R"({"cmd":"input_route_start","id":49})",
        R"({"cmd":"input_route_status","id":50})",
        R"({"cmd":"input_route_stop","id":51})",
        R"({"cmd":"input_route_clear","id":52})",
        R"({"cmd":"savestate","id":53,"slot":1,"op":"Save"})" "\top must be save|load",
        R"({"cmd":"savestate_status","id":54})",
        R"({"cmd":"turbo","id":55,"on":0})",
        R"({"cmd":"turbo_state","id":56})",
        R"({"cmd":"dirty_break_range","id":57,"lo":"80010000","hi":"80020000"})",
        R"({"cmd":"dirty_break_state","id":58})",
        R"({"cmd":"dirty_break_clear","id":59})",
        R"({"cmd":"cyc_watch","id":60,"pc":"80010000","n":5000})",
        R"({"cmd":"cyc_watch_dump","id":61})",
        R"({"cmd":"cyc_watch_clear","id":62})",
        R"({"cmd":"pc_probe_arm","id":63,"kq_intro":4})",
        R"({"cmd":"pc_probe_dump","id":64})",
        R"({"cmd":"pc_probe_clear","id":65})",
        R"({"cmd":"callret_watch","id":66,"lo":"80010000"})" "\tlo without hi",
        R"({"cmd":"callret_watch","id":67,"lo":"80020000","hi":"80010000"})",
        R"({"cmd":"callret_watch","id":68})",
        R"({"cmd":"callret_watch","id":69,"disarm":1})",
        R"({"cmd":"xprobe","id":70})",
        R"({"cmd":"xprobe_arm","id":71})",
        R"({"cmd":"xprobe_watch","id":72})",
        R"({"cmd":"ce_profile","id":73})",
        R"({"cmd":"stack_profile","id":74})",
        R"({"cmd":"game_options","id":75})",
    };
    expect_client_checks(requests, "debug_server_requests.txt");
}

TEST_F(DebugServer, CommandEdgeCases)
{
    auto run = [](const std::string& line) { return parse_reply(debug_server_run_line_for_tests(line.c_str())); };
    EXPECT_EQ(run(R"({"cmd":"phase_profile","window":100})")["window_s"].text, "62");
    Json p = run(R"({"cmd":"parity_ctl","reset":1,"arm":1})");
    EXPECT_EQ(p["armed"].text, "1");
    EXPECT_EQ(p["total"].text, "0");
    run(R"({"cmd":"parity_ctl","arm":0})");
    EXPECT_EQ(run(R"({"cmd":"read_ram","addr":"0","len":5000000})")["hex"].text.size(), 4194304u);
    EXPECT_EQ(run(R"({"cmd":"mem_words","addr":"0","count":300})")["words"].items.size(), 256u);
    EXPECT_EQ(run(R"({"cmd":"frame_range","start":10,"end":209})")["frames"].items.size(), 200u);
    EXPECT_EQ(run(R"({"cmd":"frame_range","start":10,"end":210})")["error"].text, "max 200 frames per request");
    EXPECT_EQ(run(R"({"cmd":"frame_range","start":10,"end":5})")["frames"].items.size(), 0u);
    EXPECT_EQ(run(R"({"cmd":"watch","addr":"0x1000"})")["slot"].text, "0");
    EXPECT_EQ(run(R"({"cmd":"watch","addr":"0x1000"})")["slot"].text, "1");
    run(R"({"cmd":"unwatch","addr":"0x1000"})");
    EXPECT_EQ(run(R"({"cmd":"watch","addr":"0x2000"})")["slot"].text, "0");
    for (int i = 0; i < 2; ++i) run(R"({"cmd":"unwatch","addr":"0x1000"})"), run(R"({"cmd":"unwatch","addr":"0x2000"})");
    EXPECT_EQ(run(R"({"cmd":"record_frame","frame":-5})")["armed_frame"].text, "-1");
    EXPECT_EQ(run(R"({"cmd":"cyc_watch","pc":"80010000","n":0})")["max_hits"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"cyc_watch","pc":"80010000","n":5000,"end":"0"})")["max_hits"].text, "1024");
    run(R"({"cmd":"cyc_watch_clear"})");
    EXPECT_EQ(run(R"({"cmd":"pc_probe_arm","pcs":"0x80010000 0x80010000,0xA0010000"})")["n_pcs"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"pc_probe_arm","kq_intro":4})")["n_pcs"].text, "9");
    EXPECT_EQ(run(R"({"cmd":"pc_probe_arm","kq_intro":9})")["n_pcs"].text, "9");
    run(R"({"cmd":"pc_probe_clear"})");
    EXPECT_EQ(run(R"({"cmd":"savestate","slot":1,"op":"Save"})")["error"].text, "op must be save|load");
    EXPECT_EQ(run(R"({"cmd":"turbo","on":0})")["enabled"].text, "0");
    EXPECT_EQ(run(R"({"cmd":"input_route_append","frames":1,"buttons":65536})")["error"].text,
              "buttons must be a 16-bit pad word");
    EXPECT_EQ(run(R"({"cmd":"callret_watch","lo":"80010000"})")["error"].text, "lo without hi");
    EXPECT_EQ(run(R"({"cmd":"callret_watch","lo":"0"})")["armed"].boolean, false);
    EXPECT_TRUE(run(R"({"cmd":"callret_watch","lo":"80020000","hi":"80010000"})").find("note"));
}

TEST(DebugServerHooks, InputRouteThenPlainOverride)
{
    auto run = [](const char* line) { return std::string(debug_server_run_line_for_tests(line)); };
    run(R"({"cmd":"clear_input"})");
    run(R"({"cmd":"input_route_clear"})");
    run(R"({"cmd":"press","buttons":"0x40","frames":1})");
    run(R"({"cmd":"input_route_append","frames":3,"buttons":16})");
    run(R"({"cmd":"input_route_append","frames":1,"buttons":32})");
    EXPECT_NE(run(R"({"cmd":"input_route_append","frames":1,"buttons":1})").find("ok\":true"), std::string::npos);
    run(R"({"cmd":"input_route_clear"})");
    run(R"({"cmd":"input_route_append","frames":3,"buttons":16})");
    run(R"({"cmd":"input_route_append","frames":1,"buttons":32})");
    run(R"({"cmd":"input_route_start"})");
    EXPECT_NE(run(R"({"cmd":"input_route_append","frames":1,"buttons":1})").find("input route is active"),
              std::string::npos);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(debug_server_get_input_override());
    EXPECT_EQ(got, (std::vector<int>{16, 16, 16, 32, -1}));
    run(R"({"cmd":"press","buttons":16,"frames":2})");
    EXPECT_EQ(debug_server_get_input_override(), 16);
    EXPECT_EQ(debug_server_get_input_override(), 16);
    EXPECT_EQ(debug_server_get_input_override(), -1);
    uint8_t axes[4] = {1, 2, 3, 4};
    run(R"({"cmd":"clear_input"})");
    EXPECT_EQ(debug_server_get_axis_override(axes), 0);
    EXPECT_EQ(axes[0], 1);
    run(R"({"cmd":"set_input","buttons":"FFFF","lx":300})");
    EXPECT_EQ(debug_server_get_input_override(), 0xFFFF);
    ASSERT_EQ(debug_server_get_axis_override(axes), 1);
    EXPECT_EQ(axes[0], 255);
    EXPECT_EQ(axes[1], 128);
    run(R"({"cmd":"clear_input"})");
}

// Once the server runs, the pad sampling below reaches the overrides and the turbo flag through
// the core's hooks: a press lasts its frames, a held word until cleared.
TEST_F(DebugServer, OverridesReachTheCoreHooks)
{
    auto run = [](const char* line) { return std::string(debug_server_run_line_for_tests(line)); };
    run(R"({"cmd":"clear_input"})");
    EXPECT_EQ(g_diagnostics_hooks.input_override(), -1);
    run(R"({"cmd":"press","buttons":"0xBFFF","frames":2,"lx":0})");
    EXPECT_EQ(g_diagnostics_hooks.input_override(), 0xBFFF);
    EXPECT_EQ(g_diagnostics_hooks.input_override(), 0xBFFF);
    EXPECT_EQ(g_diagnostics_hooks.input_override(), -1);
    uint8_t axes[4] = {};
    ASSERT_EQ(g_diagnostics_hooks.axis_override(axes), 1);
    EXPECT_EQ(axes[0], 0);
    EXPECT_EQ(axes[1], 128);
    run(R"({"cmd":"set_input","buttons":"0xFFEF"})");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_diagnostics_hooks.input_override(), 0xFFEF);
    EXPECT_EQ(g_diagnostics_hooks.axis_override(axes), 0);
    run(R"({"cmd":"clear_input"})");
    EXPECT_EQ(g_diagnostics_hooks.input_override(), -1);
    run(R"({"cmd":"turbo","enabled":1})");
    EXPECT_EQ(g_diagnostics_hooks.turbo_enabled(), 1);
    run(R"({"cmd":"turbo","enabled":0})");
    EXPECT_EQ(g_diagnostics_hooks.turbo_enabled(), 0);
}

TEST(DebugServerHooks, CycleWatchAndDirtyBreak)
{
    auto run = [](const char* line) { return parse_reply(debug_server_run_line_for_tests(line)); };
    run(R"({"cmd":"cyc_watch","pc":"80010000","n":4})");
    debug_server_dirty_break_maybe_pause(0x00010000, nullptr);
    debug_server_dirty_break_maybe_pause(0x80010000, nullptr); // same cycle: ignored
    Json d = run(R"({"cmd":"cyc_watch_dump"})");
    EXPECT_EQ(d["hits"].text, "1");
    run(R"({"cmd":"cyc_watch_clear"})");
    CPUState cpu{};
    cpu.gpr[31] = 0x80001234;
    run(R"({"cmd":"dirty_break_range","lo":"80010000","hi":"80010010"})");
    EXPECT_EQ(debug_server_dirty_break_maybe_pause(0x80010004, &cpu), 1);
    EXPECT_EQ(debug_server_dirty_break_maybe_pause(0x80010004, &cpu), 0); // one hit per arming
    Json s = run(R"({"cmd":"dirty_break_state"})");
    EXPECT_EQ(s["ra"].text, "0x80001234");
    EXPECT_FALSE(s["active"].boolean);
}

TEST(DebugServerStartup, PortParsingAndRefusal)
{
    EXPECT_EQ(debug_port_from_text("4370"), 4370);
    EXPECT_EQ(debug_port_from_text("43x"), -1);
    EXPECT_EQ(debug_port_from_text(""), -1);
    // Whether or not an earlier test started the server, refused starts leave it as it was.
    int32_t listening_before = -1;
    int32_t port_before = -1;
    debug_server_get_status(&listening_before, &port_before, nullptr);
    EXPECT_EQ(debug_server_start(0), 0);
    EXPECT_EQ(debug_server_start(70000), 0);
    EXPECT_EQ(debug_server_start(-1), 0);
    EXPECT_EQ(debug_server_start_configured(false, 0, false, 0), 0);
    EXPECT_EQ(debug_server_start_configured(true, 70000, true, 5000), 0); // the command line wins
    int32_t listening = -1;
    int32_t port = -1;
    debug_server_get_status(&listening, &port, nullptr);
    EXPECT_EQ(listening, listening_before);
    EXPECT_EQ(port, port_before);

    std::vector<std::string> owned;
    corv_app::LaunchOptions options;
    PsxNetConfig netplay{};
    const char* without[] = {"corvantis", "--headless"};
    corv_app::parse_command_line(2, const_cast<char**>(without), options, netplay, owned);
    EXPECT_FALSE(options.debug_port_given);
    const char* with[] = {"corvantis", "--debug-port", "5000"};
    corv_app::parse_command_line(3, const_cast<char**>(with), options, netplay, owned);
    EXPECT_TRUE(options.debug_port_given);
    EXPECT_EQ(options.debug_port, 5000);
}

namespace {

struct Probe {
    platform::Process proc;
    std::string output;
};

void start_probe(Probe& p, std::vector<std::string> args)
{
    platform::ProcessSpec spec;
    spec.argv = {CORV_DEBUG_SERVER_PROBE};
    for (auto& a : args) spec.argv.push_back(a);
    ASSERT_TRUE(platform::process_start(spec, p.proc));
    // Wait for "ready" (the first line).
    while (p.output.find("ready\n") == std::string::npos) {
        std::string piece;
        if (!platform::process_read_output(p.proc, piece, 1) || piece.empty()) break;
        p.output += piece;
    }
    ASSERT_NE(p.output.find("ready"), std::string::npos) << p.output;
}

} // namespace

TEST(DebugServerProcess, AbsentWithoutStart)
{
    // A refused port leaves the server absent: no listener, no start-up line.
    platform::ProcessSpec spec;
    spec.argv = {CORV_DEBUG_SERVER_PROBE, "serve", "0"};
    platform::Process proc;
    ASSERT_TRUE(platform::process_start(spec, proc));
    std::string output;
    platform::process_read_output(proc, output);
    ASSERT_EQ(platform::process_wait(proc, 30000), 1);
    EXPECT_EQ(proc.exit_code, 3);
    EXPECT_NE(output.find("refused"), std::string::npos) << output;
    EXPECT_EQ(output.find("LISTENING"), std::string::npos) << output;
    platform::process_close(proc);
}

// The rest of the child's output, up to its end.
std::string rest_of_output(Probe& p)
{
    std::string more;
    platform::process_read_output(p.proc, more);
    return p.output + more;
}

// The quit reply, then the program's teardown, then status 0.
TEST(DebugServerProcess, QuitRepliesThenTearsDownBeforeExit)
{
    const int port = free_port();
    Probe p;
    start_probe(p, {"serve", std::to_string(port)});
    EXPECT_EQ(ask(port, "{\"cmd\":\"quit\",\"id\":9}\n"), "{\"id\":9,\"ok\":true}\n");
    EXPECT_NE(rest_of_output(p).find("ready\nteardown\n"), std::string::npos);
    ASSERT_EQ(platform::process_wait(p.proc, 30000), 1);
    EXPECT_EQ(p.proc.exit_code, 0);
    platform::process_close(p.proc);
}

TEST(DebugServerProcess, FatalPathServesUntilQuit)
{
    const int port = free_port();
    Probe p;
    start_probe(p, {"fatal", std::to_string(port)});
    Json j = parse_reply(ask(port, "{\"cmd\":\"frame\",\"id\":3}\n"));
    EXPECT_EQ(j["id"].text, "3");
    EXPECT_EQ(ask(port, "{\"cmd\":\"quit\",\"id\":4}\n"), "{\"id\":4,\"ok\":true}\n");
    EXPECT_NE(rest_of_output(p).find("teardown\n"), std::string::npos);
    ASSERT_EQ(platform::process_wait(p.proc, 30000), 1);
    // Quitting after a fatal end does not turn it into a success.
    EXPECT_EQ(p.proc.exit_code, 1);
    platform::process_close(p.proc);
    std::filesystem::remove("psx_last_run_report.json");
}

TEST(DebugServerProcess, ShutdownWhileARequestWaits)
{
    const int port = free_port();
    Probe p;
    start_probe(p, {"shutdown", std::to_string(port), "3000"});
    EXPECT_EQ(ask(port, "{\"cmd\":\"frame\",\"id\":1}\n"), "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n");
    ASSERT_EQ(platform::process_wait(p.proc, 30000), 1);
    EXPECT_EQ(p.proc.exit_code, 0);
    platform::process_close(p.proc);
}

TEST(DebugServerHooks, FrameRecordFillsHistorySnapshotsAndFingerprints)
{
    auto run = [](const char* line) { return parse_reply(debug_server_run_line_for_tests(line)); };
    // No history ring, no frames and no fingerprints yet, whatever ran before.
    debug_ring_release_for_tests(RING_FRAME_HISTORY);
    s_frame_count = 0;
    s_history_count = 0;
    s_fp_ring.clear();
    s_fp_head = 0;
    s_fp_total = 0;
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i) s_snapshot_active[i] = 0;
    EXPECT_EQ(run(R"({"cmd":"read_frame_ram","frame":0,"addr":"0"})")["error"].text, "ring buffer not allocated");
    CPUState cpu{};
    cpu.gpr[4] = 0xA0A0A0A0;
    debug_server_set_cpu(&cpu);
    debug_server_record_frame(); // no history yet: nothing counted
    EXPECT_EQ(s_frame_count, 0u);
    ASSERT_TRUE(debug_frame_history_reserve());
    psx_write_byte(0x80010078, 0x5A);
    run(R"({"cmd":"set_snapshot","slot":0,"addr":"0x80010000"})");
    run(R"({"cmd":"set_snapshot","slot":1,"addr":"0"})");
    for (int i = 0; i < 3; ++i) debug_server_record_frame();
    EXPECT_EQ(s_frame_count, 3u);
    Json h = run(R"({"cmd":"history"})");
    EXPECT_EQ(h["count"].text, "3");
    EXPECT_EQ(h["newest"].text, "2");
    Json f = run(R"({"cmd":"get_frame","frame":1})");
    EXPECT_EQ(f["frame"].text, "1");
    EXPECT_EQ(f["verify_pass"].text, "-1");
    EXPECT_EQ(f["last_func"].text, "(no tracking)");
    EXPECT_EQ(f["gpr"][4].text, "0xA0A0A0A0");
    EXPECT_EQ(run(R"({"cmd":"get_frame","frame":3})")["error"].text, "frame not in buffer");
    Json ok = run(R"({"cmd":"read_frame_ram","frame":2,"addr":"0x80010078","len":8})");
    EXPECT_EQ(ok["hex"].text.substr(0, 2), "5a");
    EXPECT_EQ(run(R"({"cmd":"read_frame_ram","frame":2,"addr":"0x80010078","len":9})")["error"].text,
              "address not in any snapshot region for this frame");
    Json fp = run(R"({"cmd":"frame_fingerprint","count":2})");
    EXPECT_EQ(fp["total"].text, "3");
    ASSERT_EQ(fp["entries"].items.size(), 2u);
    EXPECT_EQ(fp["entries"][0]["frame"].text, "1");
    EXPECT_EQ(fp["entries"][0]["wr"].text, "0x14650fb0739d0383");
    EXPECT_EQ(run(R"({"cmd":"first_failure"})")["frame"].text, "-1");
    // Movie-quiet frames advance the counter and leave the rings alone.
    debug_server_set_fmv_quiet(1);
    debug_server_record_frame();
    debug_server_set_fmv_quiet(0);
    EXPECT_EQ(s_frame_count, 4u);
    EXPECT_EQ(run(R"({"cmd":"frame_fingerprint"})")["total"].text, "3");
    EXPECT_EQ(run(R"({"cmd":"get_frame","frame":3})")["error"].text, "frame record mismatch");
    debug_server_set_cpu(nullptr);
}

TEST(DebugServerHooks, FingerprintRingKeepsTheNewestAfterWrapping)
{
    auto run = [](const char* line) { return parse_reply(debug_server_run_line_for_tests(line)); };
    const uint32_t first = 5000000;
    for (uint32_t i = 0; i < FP_RING_SIZE + 2; ++i) record_fingerprint(first + i);
    Json fp = run(R"({"cmd":"frame_fingerprint","count":2})");
    EXPECT_EQ(fp["available"].text, std::to_string(FP_RING_SIZE));
    ASSERT_EQ(fp["entries"].items.size(), 2u);
    // The two oldest were overwritten: the ring starts at the third.
    EXPECT_EQ(fp["entries"][0]["frame"].text, std::to_string(first + 2));
    EXPECT_EQ(fp["entries"][1]["frame"].text, std::to_string(first + 3));
}

TEST(DebugServerHooks, ReadWatchRecordsOnlyInTheArmedFrame)
{
    auto run = [](const char* line) { return parse_reply(debug_server_run_line_for_tests(line)); };
    s_rwatch_lo = 0x100;
    s_rwatch_hi = 0x200;
    const uint64_t now = s_frame_count;
    run((std::string(R"({"cmd":"record_frame","frame":)") + std::to_string(now) + "}").c_str());
    debug_server_trace_ram_read_watch(0x100, 7);
    debug_server_trace_ram_read_watch(0x200, 8); // outside the half-open range
    ++s_frame_count;
    debug_server_trace_ram_read_watch(0x104, 9); // another frame
    Json d = run(R"({"cmd":"record_frame_dump"})");
    EXPECT_EQ(d["total"].text, "1");
    ASSERT_EQ(d["entries"].items.size(), 1u);
    EXPECT_EQ(d["entries"][0]["kind"].text, "ramr");
    EXPECT_EQ(d["entries"][0]["val"].text, "0x00000007");
    EXPECT_EQ(run(R"({"cmd":"record_reads_dump"})")["entries"].items.size(), 0u);
    s_rwatch_lo = s_rwatch_hi = 0;
}

TEST(DebugServerPhase, RecurringSecondIsZeroedAndFullProbesDrop)
{
    const uint64_t t = 1000000000ull;
    const int slot = static_cast<int>(t % PHASE_SLOTS);
    debug_phase_count(t, 1, 0, 0, true);
    debug_phase_count(t, 1, 0, 0, false);
    EXPECT_EQ(s_phase.total[slot], 2u);
    EXPECT_EQ(s_phase.exc[slot], 1u);
    debug_phase_count(t + PHASE_SLOTS, 4, 0, 0, false);
    EXPECT_EQ(s_phase.total[slot], 1u);
    EXPECT_EQ(s_phase.interp[slot], 0u);
    EXPECT_EQ(s_phase.gpu[slot], 1u);

    std::vector<uint32_t> addrs(PHOT_SLOTS);
    std::vector<uint64_t> counts(PHOT_SLOTS);
    const uint32_t a = 0x80010000;
    const uint32_t h = (a >> 2) * 0x9E3779B1u;
    for (uint32_t k = 0; k < 16; ++k) addrs[(h + k) % PHOT_SLOTS] = 0x1000 + 4 * k;
    EXPECT_FALSE(debug_phase_hot_insert(addrs.data(), counts.data(), a));
    addrs[(h + 15) % PHOT_SLOTS] = 0;
    EXPECT_TRUE(debug_phase_hot_insert(addrs.data(), counts.data(), a));
    EXPECT_TRUE(debug_phase_hot_insert(addrs.data(), counts.data(), a));
    EXPECT_EQ(counts[(h + 15) % PHOT_SLOTS], 2u);
}

TEST_F(DebugServer, LargeReplyArrivesWholeOverLoopback)
{
    const std::string reply = ask_line("{\"cmd\":\"read_ram\",\"id\":6,\"addr\":\"0\",\"len\":2097152}");
    Json j = parse_reply(reply);
    EXPECT_EQ(j["hex"].text.size(), 4194304u);
}

TEST_F(DebugServer, ShortSendIsCountedAsDrop)
{
    const uint32_t before = debug_server_get_tcp_drops();
    const platform::Socket s = platform::tcp_connect_loopback(server_port());
    ASSERT_NE(s, platform::kNoSocket);
    const std::string req = "{\"cmd\":\"read_ram\",\"id\":6,\"addr\":\"0\",\"len\":2097152}\n";
    ASSERT_EQ(platform::tcp_send_some(s, req.data(), req.size(), 5000), static_cast<long>(req.size()));
    platform::tcp_close(s); // the client leaves without reading
    for (int i = 0; i < 400 && debug_server_get_tcp_drops() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(debug_server_get_tcp_drops(), before + 1);
}

TEST(DebugServerFormatting, ThreadEntryAndFunctionFilter)
{
    ThreadTraceRecord r{};
    r.seq = 7;
    r.kind = 8;
    r.current_tcb = 0x80010000;
    r.imask = 0x0000000D;
    r.frame = 3;
    r.in_exc = 1;
    char buf[4096];
    size_t pos = 0;
    buf[pos++] = '[';
    pos = append_thread_entry(buf, pos, sizeof(buf), r);
    r.kind = 99;
    pos = append_thread_entry(buf, pos, sizeof(buf), r);
    std::snprintf(buf + pos, sizeof(buf) - pos, "]");
    Json j = parse_reply(buf);
    ASSERT_EQ(j.items.size(), 2u);
    EXPECT_EQ(j[0]["name"].text, "switch_to");
    EXPECT_EQ(j[1]["name"].text, "unknown");
    EXPECT_EQ(j[0]["current_tcb"].text, "0x80010000");
    EXPECT_EQ(j[0]["imask"].text, "0x0000000D");
    EXPECT_EQ(j[0]["in_exc"].text, "1");
    EXPECT_EQ(j[0].members.size(), 43u);
    char tiny[16];
    EXPECT_LT(append_thread_entry(tiny, 0, sizeof(tiny), r), sizeof(tiny));

    uint64_t lo = 0, hi = 0;
    uint32_t alo = 0, ahi = 0;
    int count = 0;
    fn_dump_parse("{}", 2000000, &lo, &hi, &alo, &ahi, &count);
    EXPECT_EQ(lo, 2000000u - 1048576u);
    EXPECT_EQ(hi, 2000000u);
    EXPECT_EQ(ahi, 0xFFFFFFFFu);
    EXPECT_EQ(count, 256);
    fn_dump_parse(R"({"seq_lo":"0x10","addr_lo":"80010000","count":5000})", 5, &lo, &hi, &alo, &ahi, &count);
    EXPECT_EQ(lo, 16u);
    EXPECT_EQ(alo, 0x80010000u);
    EXPECT_EQ(count, 2048);
}
