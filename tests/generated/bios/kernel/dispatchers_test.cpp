// The call-table dispatchers, the unimplemented-call stub and the A0 function 0x3F stub.
#include "kernel_core_rig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each test plants a stub at the address the kernel code should jump to, loads the call number
// into gpr 9, runs one kernel address through call() and checks the recorded entry in calls. The
// stub must stand before the run starts. RETURNED is expected where control comes back to the
// caller, and ESCAPED where the stub ends the run.
constexpr uint32_t TARGET = 0x80009000, REPORT = 0xBFC05C8C;

class CallTableDispatchTest : public KernelCoreRig {};

TEST_F(CallTableDispatchTest, EachTableAndItsVectorNumber)
{
    struct Case {
        uint32_t dispatcher, table, t0;
    };
    // The last table expects its own base in t0, where the other three expect a vector number.
    const Case cases[] = {
        {0x80002A80, 0x200, 0xA0},
        {0x80002AA0, 0x49CC, 0xB0},
        {0x80002AC0, 0x494C, 0xC0},
        {0x80002AE0, 0x4B7C, 0x4B7C},
    };
    stub(TARGET, [](CPUState& c) { c.gpr[2] = 0x77; });
    for (const Case& c : cases) {
        for (uint32_t number : {0u, 1u, 0x3Fu}) {
            // Both the size check and calls[0] must speak of this pass alone.
            calls.clear();
            poke(c.table + 4 * number, TARGET);
            ctx.gpr[9] = number;
            for (uint32_t r = 4; r < 8; ++r)
                ctx.gpr[r] = 0xA000 + r;
            ASSERT_EQ(call(c.dispatcher), Outcome::RETURNED);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].t0, c.t0);
            EXPECT_EQ(calls[0].t1, number);
            EXPECT_EQ(calls[0].t2, TARGET);
            // ra still holds the caller's address, so the target returns straight to the caller
            // and not through the dispatcher.
            EXPECT_EQ(calls[0].ra, STOP);
            EXPECT_EQ(calls[0].sp, STACK);
            for (uint32_t r = 0; r < 4; ++r)
                EXPECT_EQ(calls[0].a[r], 0xA004 + r);
            EXPECT_EQ(ctx.gpr[2], 0x77u);
            // Emptying the slot keeps a later pass from reaching TARGET through an entry left by
            // this one.
            poke(c.table + 4 * number, 0);
        }
    }
}

// No bound: A0 number 192 reads the first word of the kernel image.
TEST_F(CallTableDispatchTest, NumbersAreNotBounded)
{
    stub(TARGET);
    // 0x200 + 4 * 192 = 0x500.
    poke(0x500, TARGET);
    ctx.gpr[9] = 192;
    ASSERT_EQ(call(0x80002A80), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].t2, TARGET);
}

TEST_F(CallTableDispatchTest, UnimplementedCallReachesTheReport)
{
    stub_end(REPORT);
    ctx.gpr[8] = 0xB0;
    ctx.gpr[9] = 0x5D;
    ASSERT_EQ(call(0x80002AFC), Outcome::ESCAPED) << "the report never returns";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].address, REPORT);
    EXPECT_EQ(calls[0].a[0], 0xB0u);
    EXPECT_EQ(calls[0].a[1], 0x5Du);
    EXPECT_EQ(calls[0].a[2], STOP);
}

TEST_F(CallTableDispatchTest, CallStubForA0Function3F)
{
    stub(0xA0);
    ctx.gpr[4] = 0x1234;
    ASSERT_EQ(call(0x80002B14), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].t1, 0x3Fu);
    EXPECT_EQ(calls[0].t2, 0xA0u);
    EXPECT_EQ(calls[0].a[0], 0x1234u);
    EXPECT_EQ(calls[0].ra, STOP);
}

using CallTableDispatchDeathTest = CallTableDispatchTest;

// A number whose byte offset overflows the signed addition ends the run at the addition.
TEST_F(CallTableDispatchDeathTest, AnOverflowingNumberEndsTheRun)
{
    namespace fs = std::filesystem;
    // The crash file is written to the current directory, so the test moves to one of its own,
    // named by process id.
    const fs::path old_dir = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("corv_kern_dispatch_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    // 4 * 0x1FFFFFFF = 0x7FFFFFFC, and adding the table base 0x200 passes the largest signed word.
    ctx.gpr[9] = 0x1FFFFFFF;
    // The call runs in a child process, so the file is what brings its message back here.
    EXPECT_EXIT(call(0x80002A80), testing::ExitedWithCode(1), "");
    std::ifstream in(dir / "psx_crash.txt");
    std::stringstream text;
    text << in.rdbuf();
    fs::current_path(old_dir);
    fs::remove_all(dir);
    EXPECT_NE(text.str().find("OVERFLOW @ PC=0xBFC20A60"), std::string::npos) << text.str();
}

} // namespace
