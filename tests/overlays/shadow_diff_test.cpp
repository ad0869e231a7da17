/*
 * Checks the shadow comparison, which runs a native function and the interpreter on the same call
 * and records differences, together with its JSON dumps, the dispatch probe and the register
 * fingerprint log. A fake interpreter adds 1 to v0 while native_fixture adds g_native_step, so a
 * step of 1 agrees and 2 diverges. Tests get a candidate index from register_at, then go through
 * the dispatcher or call run_shadow_diff directly. Blacklisting and other candidate state outlive
 * a test, so each uses its own RAM addresses.
 */
#include "core/core.h"
#include "core/cpu_state.h"
#include "overlays/loader_diagnostics.h"
#include "overlays/library_loading.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlays.h"
#include "overlays/shadow_diff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Return address placed in gpr 31, where both sides of a comparison are expected to end.
constexpr uint32_t RA = 0x80001000;
constexpr uint32_t V0 = 2;
// SetUp puts this back to the diverging value 2; a test that wants agreement sets 1.
uint32_t g_native_step = 2;
bool g_native_bails = false;

// The interpreter's view of the fixture function: v0 += 1, return.
int fake_interpreter(CPUState* cpu, uint32_t, uint32_t stop)
{
    cpu->gpr[V0] += 1;
    cpu->pc = stop;
    return 1;
}

// The native translation: adds g_native_step to v0 (2 is a wrong value).
int g_replaying_seen = -1;

void native_fixture(CPUState* cpu)
{
    // Noted during the call, because the in-shadow flag is already back to 0 when a test can look.
    g_replaying_seen = overlay_loader_in_shadow();
    cpu->gpr[V0] += g_native_step;
    // Imitates a guest thread switch in the middle of the native run, which makes the comparison
    // meaningless.
    if (g_native_bails) overlay_loader_shadow_native_thread_switch_bail();
    cpu->pc = cpu->gpr[31];
}

// Writes the same three instructions at the given physical address and registers native_fixture
// for them. The result is the candidate index, negative on failure, which callers assert before
// using it.
int register_at(uint32_t phys)
{
    const uint32_t code[3] = {0x24420001, 0x03E00008, 0};
    memcpy(memory_get_ram_ptr() + phys, code, sizeof code);
    ManifestFunction f;
    f.valid = 1;
    f.entry = 0x80000000u | phys;
    f.nranges = 1;
    f.start[0] = 0x80000000u | phys;
    f.len[0] = sizeof code;
    f.crc = ranges_crc(memory_get_ram_ptr(), f.start, f.len, 1);
    return overlay_register_candidate(f, native_fixture, 0, OVERLAY_TIER_GCC);
}

std::string dump_shadow()
{
    // One MiB is too much for the stack, so the buffer is static and reused; the returned string
    // is a copy that later dumps do not change.
    static char buf[1 << 20];
    overlay_loader_dump_shadow(buf, sizeof buf);
    return buf;
}

// Gives every test empty shadow records, the fake interpreter and native execution switched on,
// and clears the shadow state again afterwards so that nothing leaks into tests outside the
// fixture.
struct ShadowDiffTest : ::testing::Test {
    void SetUp() override
    {
        shadow_reset_for_tests();
        shadow_set_interpreter_for_tests(fake_interpreter);
        overlay_loader_set_native_exec(1);
        overlay_loader_mark_active();
        g_native_step = 2;
        g_native_bails = false;
    }
    void TearDown() override { shadow_reset_for_tests(); }

    // A fresh state for each call: v0 starts at 0, so one call leaves 1 from the interpreter and
    // g_native_step from the native side.
    CPUState call_state() const
    {
        CPUState cpu{};
        cpu.gpr[31] = RA;
        return cpu;
    }
};

TEST_F(ShadowDiffTest, WrongRegisterValueIsReportedAndStopsNativeRuns)
{
    int ci = register_at(0x180000);
    ASSERT_GE(ci, 0);
    overlay_loader_set_diff_mode(1);
    CPUState cpu = call_state();
    // The result is 1 although the native value is discarded: the call has been carried out, so
    // the caller must not interpret it again.
    ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80180000), 1);
    EXPECT_EQ(cpu.gpr[V0], 1u);  // the interpreter's result stands
    EXPECT_EQ(cpu.pc, RA);
    // The comparison must leave the global switch on; only this candidate is held back from native
    // runs.
    EXPECT_EQ(overlay_loader_get_native_exec(), 1);
    EXPECT_EQ(overlay_loader_in_shadow(), 0);

    uint64_t calls = 0, divergences = 0;
    uint32_t first = 0;
    overlay_loader_get_shadow_summary(&calls, &divergences, &first);
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(divergences, 1u);
    // Addresses are reported in physical form, without the 0x80000000 used for the dispatch.
    EXPECT_EQ(first, 0x180000u);
    std::string shadow = dump_shadow();
    EXPECT_NE(shadow.find("{\"seq\":1,\"addr\":\"0x00180000\",\"kind\":2,\"index\":2,\"reg\":2,\"reg_native\":"
                          "\"0x00000002\",\"reg_interp\":\"0x00000001\",\"hi\":0,\"lo\":0,\"ram_off\":-1"),
              std::string::npos)
        << shadow;
    char detail[1024];
    overlay_loader_dump_shadow_detail(detail, sizeof detail);
    // Only registers that differ are listed, here v0 with 0 + 2 against 0 + 1, whereas hi and lo
    // appear even when equal.
    EXPECT_STREQ(detail, "{\"captured\":1,\"addr\":\"0x00180000\",\"regs\":[{\"r\":2,\"name\":\"v0\",\"native\":"
                         "\"0x00000002\",\"interp\":\"0x00000001\"}],\"hi\":{\"native\":\"0x00000000\",\"interp\":"
                         "\"0x00000000\"},\"lo\":{\"native\":\"0x00000000\",\"interp\":\"0x00000000\"}}");
    char at[512];
    overlay_loader_dump_candidates_at(0x80180000, at, sizeof at);
    EXPECT_NE(std::string(at).find("\"diff_passes\":0,\"device_touch\":1}"), std::string::npos) << at;

    // device_touch: the next dispatch interprets.
    cpu = call_state();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80180000), 0);
}

TEST_F(ShadowDiffTest, MatchingRunsPassThenRunNatively)
{
    int ci = register_at(0x181000);
    ASSERT_GE(ci, 0);
    g_native_step = 1;
    overlay_loader_set_diff_mode(1);
    // Each agreeing call adds one pass; at SHADOW_PASS_LIMIT the function has earned native runs
    // without comparison.
    for (uint32_t i = 0; i < SHADOW_PASS_LIMIT; ++i) {
        CPUState cpu = call_state();
        ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80181000), 1);
    }
    uint64_t calls = 0, divergences = 0;
    overlay_loader_get_shadow_summary(&calls, &divergences, nullptr);
    EXPECT_EQ(calls, SHADOW_PASS_LIMIT);
    EXPECT_EQ(divergences, 0u);
    CandidateView c;
    ASSERT_TRUE(overlay_candidate_view(ci, &c));
    EXPECT_EQ(c.diff_passes, SHADOW_PASS_LIMIT);
    CPUState cpu = call_state();
    ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80181000), 1);
    overlay_loader_get_shadow_summary(&calls, nullptr, nullptr);
    // An unchanged call count after one more dispatch shows that the comparison was skipped.
    EXPECT_EQ(calls, SHADOW_PASS_LIMIT);  // no longer shadowed: ran natively
    // A diff address keeps shadowing it.
    overlay_loader_set_diff_address(0x181004);
    EXPECT_EQ(overlay_shadow_gate(ci, c.diff_passes, 0x80181000), 1);
    overlay_loader_set_diff_address(0x190000);
    EXPECT_EQ(overlay_shadow_gate(ci, c.diff_passes, 0x80181000), 0);
    EXPECT_EQ(overlay_shadow_gate(ci, 0, 0x8000F000), 0);  // low addresses are never shadowed
}

TEST_F(ShadowDiffTest, RecordLimits)
{
    int ci = register_at(0x182000);
    ASSERT_GE(ci, 0);
    for (int i = 0; i < 20; ++i) {
        CPUState cpu = call_state();
        // Called directly because the dispatcher would stop shadowing this function after its
        // first divergence.
        run_shadow_diff(&cpu, ci, 0x80182000);
    }
    EXPECT_EQ(g_shadow.divergences, 20u);
    // All 20 divergences are counted, but one address can fill only its share of the record table.
    EXPECT_EQ(g_shadow.nrecords, SHADOW_RECORDS_PER_ADDR);

    for (uint32_t k = 0; k < 40; ++k) {
        // Steps of 0x40 keep the 12-byte functions apart; the last starts at 0x1839C0. Forty
        // addresses with a full share each are meant to fill the whole table.
        int other = register_at(0x183000 + k * 0x40);
        ASSERT_GE(other, 0);
        for (int i = 0; i < SHADOW_RECORDS_PER_ADDR; ++i) {
            CPUState cpu = call_state();
            run_shadow_diff(&cpu, other, 0x80183000 + k * 0x40);
        }
    }
    EXPECT_EQ(g_shadow.nrecords, SHADOW_RECORD_CAP);
    // The dump stops adding records before the buffer runs out and still closes.
    char small[600];
    int full = overlay_loader_dump_shadow(small, sizeof small);
    EXPECT_LT(full, int(sizeof small));
    EXPECT_EQ(std::string(small).substr(strlen(small) - 2), "]}");
}

// A record goes in only whole, with room for the closing "]}" after it.
TEST_F(ShadowDiffTest, ShadowDumpKeepsWholeRecords)
{
    int ci = register_at(0x185000);
    ASSERT_GE(ci, 0);
    for (int i = 0; i < 2; ++i) {
        CPUState cpu = call_state();
        run_shadow_diff(&cpu, ci, 0x80185000);
    }
    const std::string full = dump_shadow();
    const size_t second = full.find(",{\"seq\":2,");
    ASSERT_NE(second, std::string::npos) << full;
    // One byte beyond the text for the terminating null, which makes this the smallest buffer that
    // holds the complete dump.
    std::vector<char> buf(full.size() + 1);
    EXPECT_EQ(overlay_loader_dump_shadow(buf.data(), int(buf.size())), int(full.size()));
    EXPECT_EQ(std::string(buf.data()), full);
    // One byte less: the second record is dropped whole, with its leading comma, so the result
    // remains valid JSON.
    overlay_loader_dump_shadow(buf.data(), int(full.size()));
    EXPECT_EQ(std::string(buf.data()), full.substr(0, second) + "]}");
}

TEST_F(ShadowDiffTest, ThreadSwitchDuringReplayBlacklists)
{
    int ci = register_at(0x184000);
    ASSERT_GE(ci, 0);
    // The registers now agree, so the thread switch is the only reason left for a record.
    g_native_step = 1;
    g_native_bails = true;
    int32_t bail = g_psx_call_bail;
    CPUState cpu = call_state();
    int valid = overlay_loader_registered_count();
    run_shadow_diff(&cpu, ci, 0x80184000);
    EXPECT_EQ(g_psx_call_bail, bail);  // restored after the replay
    EXPECT_EQ(g_replaying_seen, 1);
    EXPECT_EQ(overlay_shadow_replaying(ci), 0);
    ASSERT_EQ(g_shadow.nrecords, 1);
    EXPECT_EQ(g_shadow.records[0].kind, uint32_t(SHADOW_KIND_SCHED_BAIL));
    CandidateView c;
    ASSERT_TRUE(overlay_candidate_view(ci, &c));
    // State 2 is the blacklisted state, and the candidate also leaves the count of valid ones.
    EXPECT_EQ(c.state, 2);
    EXPECT_EQ(overlay_loader_registered_count(), valid - 1);
    EXPECT_STREQ(overlay_loader_last_message(), "blacklist shadow scheduler divergence 0x00184000");
    EXPECT_EQ(overlay_loader_shadow_native_thread_switch_bail(), 0);  // no replay now
}

TEST(LoaderDiagnostics, CandidateDumpStopsAtTheReserve)
{
    char buf[8];
    // Eight bytes leave no room for an entry, so the dump is an empty array and the result is its
    // length, without the null.
    EXPECT_EQ(overlay_loader_dump_candidates(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "[]");
}

TEST_F(ShadowDiffTest, DispatchProbe)
{
    // Mirrors the probe's outputs. As the steps below show, outcome is -1 before any dispatch, 0
    // when no candidate exists, 1 when the bytes do not match, 2 when the native function ran and
    // 4 when native execution is off.
    struct Probe {
        uint32_t address, count, found;
        int index, nranges, matched, outcome, covering;
    };
    auto get = [] {
        Probe p{};
        overlay_loader_cps_probe_get(&p.address, &p.count, &p.found, &p.index, &p.nranges, &p.matched, &p.outcome,
                                     &p.covering);
        return p;
    };
    overlay_loader_cps_probe_set(0x801A0000);
    Probe p = get();
    EXPECT_EQ(p.address, 0x1A0000u);
    // -2 means that no dispatch has been seen yet, as distinct from the -1 below, where a lookup
    // was made and found nothing.
    EXPECT_EQ(p.index, -2);
    EXPECT_EQ(p.outcome, -1);

    CPUState cpu = call_state();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A0000), 0);
    p = get();
    EXPECT_EQ(p.count, 1u);
    EXPECT_EQ(p.outcome, 0);
    EXPECT_EQ(p.index, -1);
    EXPECT_EQ(p.nranges, -1);
    EXPECT_EQ(p.matched, -1);

    int ci = register_at(0x1A0000);
    ASSERT_GE(ci, 0);
    overlay_loader_clear_lazy_miss();  // as a library load does: the stored miss is stale
    g_native_step = 1;
    cpu = call_state();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A0000), 1);
    p = get();
    EXPECT_EQ(p.count, 2u);
    EXPECT_EQ(p.outcome, 2);
    EXPECT_EQ(p.index, ci);
    EXPECT_EQ(p.found, 0x1A0000u);
    EXPECT_EQ(p.nranges, 1);
    EXPECT_EQ(p.matched, 1);
    EXPECT_EQ(p.covering, 1);

    overlay_loader_set_native_exec(0);
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A0000), 0);
    EXPECT_EQ(get().outcome, 4);
    overlay_loader_set_native_exec(1);
    memory_get_ram_ptr()[0x1A0000] ^= 1;
    // The byte was flipped through the raw pointer, not by a guest store, so the loader is told to
    // check its functions against RAM again.
    overlay_loader_resync_validation_after_restore();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A0000), 0);
    p = get();
    EXPECT_EQ(p.outcome, 1);
    EXPECT_EQ(p.matched, 0);
    overlay_loader_cps_probe_set(0);

    int valid = 0, candidates = 0;
    uint32_t rehashes = 0, misses = 0;
    overlay_loader_get_reload_debug(&valid, nullptr, &candidates, nullptr, nullptr, &rehashes, &misses, nullptr);
    // Lower bounds, because these totals also include work done by earlier tests in the process.
    EXPECT_GE(candidates, 1);
    EXPECT_GE(rehashes, 1u);
    EXPECT_GE(misses, 1u);
}

TEST(NativeFingerprints, RingKeepsTheNewestInOrder)
{
    overlay_fp_reset_for_tests(1);
    EXPECT_EQ(overlay_fp_enabled(), 1);
    CPUState cpu{};
    uint32_t before[OVERLAY_FP_REGS] = {};
    uint32_t last_out = 0;
    // 70000 entries overflow a ring of 65536, so the oldest 4464 are lost and the file must begin
    // at seq 4464 and end at 69999.
    for (uint32_t i = 0; i < 70000; ++i) {
        cpu.gpr[4] = i;
        cpu.hi = i * 3;
        // For i = 0 the unsigned subtraction wraps to 0xFFFFFFFF, which does no harm: that entry
        // is among those overwritten.
        before[4] = i - 1;
        last_out = overlay_fp_log(0x80170000 + (i & 0xFF) * 4, before, &cpu, int(i & 1));
    }
    EXPECT_EQ(last_out, overlay_regs_crc(&cpu));
    std::string path = testing::TempDir() + "corv_fp_" + std::to_string(getpid()) + ".json";
    ASSERT_EQ(overlay_loader_write_fp_file(path.c_str()), 65536);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(path.c_str());
    ASSERT_EQ(text.substr(0, 16), "[{\"seq\":4464,\"cy");
    EXPECT_EQ(text.substr(text.size() - 3), "}]\n");
    // One record a line; the registers as hexadecimal strings.
    EXPECT_NE(text.find("\"]},\n{\"seq\":4465,\"cycle\":"), std::string::npos);
    const size_t regs = text.find(",\"native\":0,\"in_regs\":[\"0x");
    ASSERT_NE(regs, std::string::npos);
    // Offset 23 is the opening quote of the first register, and each quoted value with its comma
    // takes 13 characters, so 26 cover registers 0 and 1. Both are zero because the loop sets only
    // before[4].
    EXPECT_EQ(text.compare(regs + 23, 26, "\"0x00000000\",\"0x00000000\","), 0) << text.substr(regs, 80);
    size_t last = text.rfind("{\"seq\":");
    EXPECT_EQ(text.compare(last, 13, "{\"seq\":69999,"), 0);
    char out_crc[32];
    snprintf(out_crc, sizeof out_crc, "\"out\":\"0x%08X\"", last_out);
    EXPECT_NE(text.find(out_crc, last), std::string::npos);
    // The last i is 69999, whose low byte is 0x6F; times 4 that is 0x1BC, added to the physical
    // base 0x170000.
    EXPECT_NE(text.find("\"addr\":\"0x001701BC\"", last), std::string::npos);
    size_t records = 0;
    // Moving on by one character keeps find from returning the same match forever.
    for (size_t at = 0; (at = text.find("{\"seq\":", at)) != std::string::npos; ++at) ++records;
    EXPECT_EQ(records, 65536u);
    EXPECT_EQ(overlay_loader_write_fp_file("/nonexistent/dir/fp.json"), -1);
    // Opened but not written (the device is always full): no file either.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(overlay_loader_write_fp_file("/dev/full"), -1);
    }
    overlay_fp_reset_for_tests(-1);
}

TEST(NativeFingerprints, CrcLeavesOutR0)
{
    CPUState a{}, b{};
    // Register 0 always reads as zero on MIPS, so a stray value stored there must not make two
    // equal states look different. lo is real state and has to change the checksum.
    b.gpr[0] = 0x1234;
    EXPECT_EQ(overlay_regs_crc(&a), overlay_regs_crc(&b));
    b.lo = 1;
    EXPECT_NE(overlay_regs_crc(&a), overlay_regs_crc(&b));
}

}  // namespace
