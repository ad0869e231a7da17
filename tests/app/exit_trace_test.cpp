// The exit trace file: its layout, member for member.
#include "app_test_support.h"

#include "app/launch_internal.h"
#include "core/core.h"

#include <cstdio>
#include <sstream>

namespace {

class ExitTraceTest : public AppFolderTest {};

uint32_t fake_word(uint32_t address)
{
    return ~address;
}

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ExitTraceTest, LaidOutAsBefore)
{
    FnTraceRecord ring[2] = {{3, 0x80010000, 0x80020000, 0xA0, 0xA1, 0, 0, 0, 0x801FFF00},
                             {4, 0x80011000, 0x80021000, 0xB0, 0xB1, 0, 0, 0, 0x801FFE00}};
    CPUState cpu{};
    cpu.pc = 0x80030000;
    cpu.gpr[29] = 0x801FFF40;
    cpu.gpr[31] = 0x80040000;
    cpu.read_word = fake_word;
    struct Case {
        FnTraceRecord* ring;
        const char* tail;
    };
    const Case cases[] = {
        {nullptr, "  \"tail\": [\n  ],\n"},
        {ring,
         "  \"tail\": [\n"
         "    {\"seq\":0,\"frame\":3,\"target\":\"0x80010000\",\"ra\":\"0x80020000\",\"sp\":\"0x801FFF00\","
         "\"a0\":\"0x000000A0\",\"a1\":\"0x000000A1\"},\n"
         "    {\"seq\":1,\"frame\":4,\"target\":\"0x80011000\",\"ra\":\"0x80021000\",\"sp\":\"0x801FFE00\","
         "\"a0\":\"0x000000B0\",\"a1\":\"0x000000B1\"}\n"
         "  ],\n"},
    };
    for (const Case& c : cases) {
        g_fntrace_ring = c.ring;
        g_fntrace_seq = 2;
        const fs::path path = root / "exit.json";
        const bool written = corv_app::write_exit_trace(cpu, path.c_str());
        g_fntrace_ring = nullptr;
        g_fntrace_seq = 0;
        ASSERT_TRUE(written);
        std::string want = "{\n  \"final_pc\": \"0x80030000\",\n  \"final_ra\": \"0x80040000\",\n"
                           "  \"final_sp\": \"0x801FFF40\",\n  \"fntrace_seq\": 2,\n";
        want += c.tail;
        want += "  \"stack\": [\n";
        for (uint32_t i = 0; i < 40; ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "    {\"addr\":\"0x%08X\",\"val\":\"0x%08X\"}%s\n", 0x801FFF00 + 4 * i,
                          ~(0x801FFF00 + 4 * i), i < 39 ? "," : "");
            want += line;
        }
        want += "  ]\n}\n";
        EXPECT_EQ(read_text(path), want);
    }
}

}  // namespace
