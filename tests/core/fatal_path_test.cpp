// The fatal path without the diagnostics above the core, and with their reports registered.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/records.h"

namespace {

// The two prefixes differ so that the order of the calls can be read from stderr.
void report(const char* reason) { std::fprintf(stderr, "report:%s\n", reason); }
void dump(const char* reason) { std::fprintf(stderr, "dump:%s\n", reason); }

// Runs in the death test's child process, so the registered hooks do not reach the parent or later
// tests.
[[noreturn]] void halt_with_reports(const char* reason)
{
    DiagnosticsHooks hooks{};
    hooks.crash_report = report;
    hooks.fatal_dump = dump;
    diagnostics_register_hooks(hooks);
    psx_fatal_halt(reason);
}

} // namespace

// A null reason is printed as (fatal). The expected text is a regular expression, hence the
// escaped parentheses.
TEST(FatalPath, WithoutHooksEndsWithStatusOneNamingTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(psx_fatal_halt("no hooks"), testing::ExitedWithCode(1), "corvantis: FATAL: no hooks\n");
    EXPECT_EXIT(psx_fatal_halt(nullptr), testing::ExitedWithCode(1), "corvantis: FATAL: \\(fatal\\)\n");
}

TEST(FatalPath, RegisteredReportsRunInOrderBeforeTheEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(halt_with_reports("bad block"), testing::ExitedWithCode(1),
                "report:bad block\ndump:bad block\ncorvantis: FATAL: bad block\n");
}
