// What the last-run report shows: escaped reasons, guest memory peeks, the CPU record,
// the ring tails and the native stack walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "diagnostics/crash_internal.h"
#include "diagnostics/json_reader.h"
#include "platform/text_out.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRamBytes = 2u << 20;

class ReportContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_cpu_ = debug_cpu_ptr;
        saved_ram_ = g_psx_ram;
        ram_.assign(kRamBytes, 0);
        for (uint32_t i = 0; i < kRamBytes; ++i) ram_[i] = static_cast<uint8_t>(i * 7);
        g_psx_ram = ram_.data();
        debug_server_set_cpu(nullptr);
    }
    void TearDown() override
    {
        debug_server_set_cpu(saved_cpu_);
        g_psx_ram = saved_ram_;
    }

    Json compose(const char* reason, uint64_t stack_start = 0)
    {
        size_t n = 0;
        const char* text = crash_report_compose(reason, nullptr, stack_start, &n);
        EXPECT_NE(text, nullptr);
        text_.assign(text ? text : "", n);
        Json j;
        EXPECT_TRUE(JsonReader(text_).parse(&j)) << text_;
        return j;
    }

    void put_word(uint32_t phys, uint32_t w)
    {
        for (int i = 0; i < 4; ++i) ram_[phys + i] = static_cast<uint8_t>(w >> (8 * i));
    }
    std::string ram_hex(uint32_t phys, uint32_t n) const
    {
        static const char* d = "0123456789abcdef";
        std::string s;
        for (uint32_t i = 0; i < n; ++i) {
            s.push_back(d[ram_[phys + i] >> 4]);
            s.push_back(d[ram_[phys + i] & 15]);
        }
        return s;
    }

    std::string text_;
    std::vector<uint8_t> ram_;
    CPUState cpu_{};
    CPUState* saved_cpu_ = nullptr;
    uint8_t* saved_ram_ = nullptr;
};

struct ReasonCase {
    const char* given;
    std::string shown;
};

TEST_F(ReportContent, ReasonIsEscapedAndCut)
{
    const std::string long_reason(400, 'x');
    const std::string quote_at_limit = std::string(382, 'y') + "\"";
    const ReasonCase cases[] = {
        {nullptr, "(unknown)"},
        {"", "(unknown)"},
        {"\n\t", "\n\t"},  // control characters are escaped, not lost
        {"a \"quoted\" C:\\path\nnext", "a \"quoted\" C:\\path\nnext"},
        {long_reason.c_str(), std::string(383, 'x')},
        {quote_at_limit.c_str(), std::string(382, 'y')}, // an escape pair is never split
    };
    for (const ReasonCase& c : cases) EXPECT_EQ(compose(c.given)["reason"].text, c.shown) << (c.given ? c.given : "null");
}

TEST_F(ReportContent, WithoutCpuRecordPeeksReadAddressZero)
{
    const Json r = compose("x");
    EXPECT_EQ(r["cpu"].kind, Json::Null);
    const Json& peeks = r["ram_peeks"];
    EXPECT_EQ(peeks["ra"]["addr"].text, "0x00000000");
    EXPECT_EQ(peeks["ra"]["len"].u64(), 64u);
    EXPECT_EQ(peeks["ra"]["hex"].text, ram_hex(0, 64));
    EXPECT_EQ(peeks["s0"]["len"].u64(), 48u);
    EXPECT_EQ(peeks["jal_target"]["addr"].text, "0x00000000");
    EXPECT_EQ(peeks["jal_target"]["len"].u64(), 0u);
    EXPECT_EQ(peeks["jal_target"]["hex"].text, "");
    EXPECT_EQ(peeks["overlay_80165000"]["hex"].text, ram_hex(0x165000, 64));
}

TEST_F(ReportContent, CpuRecordAndCallTargetBeforeReturnAddress)
{
    cpu_.pc = 0x80031234;
    cpu_.cop0[COP0_SR] = 0x00000401;
    cpu_.gpr[31] = 0x80010010;
    cpu_.gpr[16] = 0x80001002; // low bits dropped, then 16 bytes before
    put_word(0x10008, 0x0C008000); // JAL 0x80020000
    debug_server_set_cpu(&cpu_);
    const Json r = compose("x");
    EXPECT_EQ(r["cpu"]["pc"].text, "0x80031234");
    EXPECT_EQ(r["cpu"]["iec"].u64(), 1u);
    EXPECT_EQ(r["cpu"]["im2"].u64(), 1u);
    EXPECT_EQ(r["cpu"]["gpr"][31].text, "0x80010010");
    const Json& peeks = r["ram_peeks"];
    EXPECT_EQ(peeks["ra"]["addr"].text, "0x8000FFF0");
    EXPECT_EQ(peeks["ra"]["hex"].text, ram_hex(0xFFF0, 64));
    EXPECT_EQ(peeks["s0"]["addr"].text, "0x80000FF0");
    EXPECT_EQ(peeks["jal_target"]["addr"].text, "0x80020000");
    EXPECT_EQ(peeks["jal_target"]["hex"].text, ram_hex(0x20000, 64));
}

TEST_F(ReportContent, PeeksAreCutAtTheScratchpadEndAndEmptyOutsideMemory)
{
    if (!memory_get_scratchpad_ptr()) GTEST_SKIP() << "no scratchpad before memory start-up";
    cpu_.gpr[31] = 0x1F800410; // ra peek from 0x1F8003F0: 16 bytes left in the scratchpad
    cpu_.gpr[16] = 0x1F801810; // s0 peek at an I/O register
    debug_server_set_cpu(&cpu_);
    const Json report = compose("x");
    const Json& peeks = report["ram_peeks"];
    EXPECT_EQ(peeks["ra"]["addr"].text, "0x1F8003F0");
    EXPECT_EQ(peeks["ra"]["len"].u64(), 16u);
    EXPECT_EQ(peeks["ra"]["hex"].text.size(), 32u);
    EXPECT_EQ(peeks["s0"]["len"].u64(), 0u);
    EXPECT_EQ(peeks["s0"]["hex"].text, "");
    EXPECT_EQ(peeks["scratchpad"]["len"].u64(), 1024u);
    EXPECT_EQ(peeks["scratchpad"]["hex"].text.size(), 2048u);
}

TEST_F(ReportContent, UnknownDispatchTailShowsTheLastFifty)
{
    const uint64_t before = crash_trace_unknown_seq_get();
    for (uint32_t i = 0; i < 70000; ++i) psx_unknown_dispatch_record(0x80100000 + 4 * (i % 3), 0x100000 + 4 * (i % 3), i, 0, 0);
    const Json tail = compose("x")["unknown_dispatch_tail"];
    const uint64_t total = before + 70000;
    EXPECT_EQ(tail["total"].u64(), total);
    EXPECT_EQ(tail["count"].u64(), 50u);
    ASSERT_EQ(tail["entries"].items.size(), 50u);
    EXPECT_EQ(tail["entries"][0]["seq"].u64(), total - 50);
    EXPECT_EQ(tail["entries"][49]["seq"].u64(), total - 1);
    EXPECT_EQ(tail["entries"][49]["ra"].text, "0x0001116F"); // i = 69,999
    EXPECT_GE(crash_trace_unknown_unique_count(), 3u);
}

TEST_F(ReportContent, FixedMembersAndTheNativeStackWalk)
{
    crash_platform_prepare();
    const Json r = compose("x", reinterpret_cast<uint64_t>(__builtin_frame_address(0)));
    EXPECT_EQ(r["exit_origin"].text, "unknown");
    EXPECT_EQ(r["ce_profile"]["cur_frame"].u64(), 4294967295u);
    EXPECT_EQ(r["ce_profile"]["frames"].kind, Json::Array);
    EXPECT_EQ(r["dispatch_tail"]["count"].u64(), 0u);
    EXPECT_EQ(r["dirty_block_tail"]["count"].u64(), 0u);
    EXPECT_EQ(r.members.back().first, "dirty_block_tail");
    const Json& stack = r["native_stack"];
    EXPECT_GT(stack["total_frames"].u64(), 0u) << "the test's own callers are on the stack";
    EXPECT_FALSE(stack["histogram"].items.empty());
    EXPECT_EQ(stack["frames"].items.size(), static_cast<size_t>(stack["runs_emitted"].u64()) + 1);
}

TEST(ReportFile, WrittenInTheWorkingDirectoryOrFailureReported)
{
    const fs::path dir = fs::temp_directory_path() / ("corv_diag_report_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(psx_crash_trace_dump("manual", nullptr), 0);
    EXPECT_TRUE(fs::exists(dir / "psx_last_run_report.json"));
    EXPECT_FALSE(fs::exists(dir / "psx_last_run_report.json.tmp"));
    fs::remove_all(dir);
    EXPECT_EQ(psx_crash_trace_dump("manual", nullptr), -1) << "the working directory is gone";
    fs::current_path(old);
}

TEST(CeProfile, IsCutToTheBuffer)
{
    char buf[10];
    EXPECT_EQ(ce_profile_json(buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "{\"cur_fra");
}

TEST(TextOutPiece, DropsAPieceThatDoesNotFitAndKeepsGoing)
{
    char buf[8];
    TextOut out(buf, sizeof buf);
    EXPECT_TRUE(out.piece([](TextOut& o) { o.lit("abc"); }));
    EXPECT_FALSE(out.piece([](TextOut& o) { o.lit("defg").dec(12345); }));
    EXPECT_TRUE(out.piece([](TextOut& o) { o.hex(0xAB, 4); }));
    EXPECT_STREQ(buf, "abc00AB");
    EXPECT_FALSE(out.overflowed());
}

} // namespace
