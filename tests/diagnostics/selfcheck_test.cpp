// Self-check phase machine over a fake machine: fake blobs, digests and resume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cpu_state.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"
#include "diagnostics/selfcheck_internal.h"
#include "overlays/overlays.h"

namespace {

// The whole fake machine: one state word and the pad word the serial port holds.
struct FakeMachine {
    uint32_t state;
    uint16_t pad;
};

struct FakeBlob {
    FakeMachine machine;
    uint32_t pc;
};

FakeMachine g_machine;
CPUState g_cpu;
uint32_t g_resume_pc;
uint32_t g_hidden;  // state outside the blob: makes the machine non-deterministic when used
bool g_nondeterministic;
int g_pending, g_netplay, g_hle = 1, g_save_fails, g_started = 1, g_depth24;
uint32_t g_input_frame;
std::vector<uint32_t> g_resumes;
std::vector<uint64_t> g_frame_count_at_load;
std::vector<uint32_t> g_snapshot_pcs;

int fake_started() { return g_started; }
int fake_depth24() { return g_depth24; }
int fake_pending() { return g_pending; }
int fake_netplay() { return g_netplay; }
int fake_hle() { return g_hle; }

int fake_save(const CPUState* cpu, uint32_t, uint32_t, uint8_t** out, size_t* len)
{
    if (g_save_fails)
        return 0;
    auto* blob = static_cast<FakeBlob*>(std::malloc(sizeof(FakeBlob)));
    blob->machine = g_machine;
    blob->pc = cpu->pc;
    g_snapshot_pcs.push_back(cpu->pc);
    *out = reinterpret_cast<uint8_t*>(blob);
    *len = sizeof(FakeBlob);
    return 1;
}

int fake_load(const uint8_t* bytes, size_t len, uint32_t, uint32_t, CPUState* cpu)
{
    if (len != sizeof(FakeBlob))
        return 0;
    FakeBlob blob;
    std::memcpy(&blob, bytes, sizeof blob);
    g_machine = blob.machine;
    cpu->pc = blob.pc;
    cpu->gpr[2] = g_machine.state;
    return 1;
}

void fake_digest(const CPUState* cpu, FrameDigest* d)
{
    d->cpu = cpu->gpr[2];
    d->ram = g_machine.state * 2654435761u;
    d->core = d->cpu ^ d->ram;
    d->sio_p = g_machine.pad;
}

void fake_apply_pad(int slot, const PadSample* pad)
{
    if (slot == 0)
        g_machine.pad = pad->buttons;
}

void fake_after_load(CPUState*, uint32_t) { g_frame_count_at_load.push_back(0); }

void fake_resume(uint32_t pc)
{
    g_resumes.push_back(pc);
    g_frame_count_at_load.back() = s_frame_count;
}

const SelfcheckServices kFake = {fake_netplay, fake_started, fake_depth24, fake_pending,    fake_hle,    fake_save,
                                 fake_load,    fake_digest, fake_apply_pad, fake_after_load, fake_resume};

uint16_t scripted_input(uint32_t frame) { return static_cast<uint16_t>(0xFFFF ^ (1u << (frame % 16))); }

// One host frame as the runtime and the front end drive it: a safe point, the guest's
// frame, then the vblank callback (input, per-frame step, present, deferred load).
void run_frame()
{
    psx_selfcheck_poll(&g_cpu, g_resume_pc);
    g_machine.state = g_machine.state * 1103515245u + 12345u + g_machine.pad + (g_nondeterministic ? g_hidden++ : 0);
    g_cpu.gpr[2] = g_machine.state;
    ++s_frame_count;
    if (!psx_selfcheck_replay_input()) {
        uint16_t word = scripted_input(g_input_frame++);
        uint16_t mash = 0xFFFF;
        if (psx_selfcheck_mash_override(&mash))
            word = mash;
        g_machine.pad = word;
        psx_selfcheck_note_pad(0, word, 1, 2, 3, 4, 0);
        psx_selfcheck_note_pad(9, word, 0, 0, 0, 0, 0);
    }
    psx_selfcheck_finish_frame(0);
    psx_selfcheck_flush_load();
}

SelfcheckSettings settings(uint32_t span, uint32_t prime, int fault, int mash = 0, uint32_t seed = 1)
{
    return SelfcheckSettings{true, 120, span, fault, prime, mash, 75, seed};
}

class Selfcheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        selfcheck_reset_for_tests();
        selfcheck_set_services_for_tests(&kFake);
        g_machine = {7, 0xFFFF};
        g_cpu = CPUState{};
        g_cpu.pc = 0x80010000;
        g_resume_pc = 0x80010000;
        g_hidden = 0;
        g_nondeterministic = false;
        g_pending = g_netplay = g_save_fails = 0;
        g_hle = g_started = 1;
        g_depth24 = 0;
        g_input_frame = 0;
        g_resumes.clear();
        g_frame_count_at_load.clear();
        g_snapshot_pcs.clear();
        s_frame_count = 5000;
    }
    void TearDown() override
    {
        selfcheck_reset_for_tests();
        selfcheck_set_services_for_tests(nullptr);
        overlay_loader_set_load_freeze(0);
    }

    // Runs frames until a verdict or an abort is printed (at most limit frames).
    std::string run_window(const SelfcheckSettings& s, uint32_t limit = 1200)
    {
        ::testing::internal::CaptureStderr();
        selfcheck_start(&g_cpu, 0x1234, 0x80010000, s);
        std::string out;
        for (uint32_t i = 0; i < limit; ++i) {
            run_frame();
            if (selfcheck_phase() == SC_IDLE && !g_resumes.empty())
                break;
        }
        return ::testing::internal::GetCapturedStderr();
    }
};

int count(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(Selfcheck, OffWhenNotConfiguredAndWithoutTheHleScheduler)
{
    ::testing::internal::CaptureStderr();
    SelfcheckSettings off{};
    selfcheck_start(&g_cpu, 0, 0, off);
    g_hle = 0;
    selfcheck_start(&g_cpu, 0, 0, settings(8, 1, 0));
    for (int i = 0; i < 1000; ++i)
        run_frame();
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "corvantis: selfcheck disabled \xE2\x80\x94 requires the HLE scheduler (rewind longjmp)\n");
    EXPECT_EQ(psx_selfcheck_enabled(), 0);
    EXPECT_EQ(psx_selfcheck_resim_active(), 0);
    EXPECT_EQ(psx_selfcheck_replay_input(), 0);
    uint16_t word = 0xFFFF;
    EXPECT_EQ(psx_selfcheck_mash_override(&word), 0);
    EXPECT_TRUE(g_snapshot_pcs.empty());
}

TEST_F(Selfcheck, DeterministicWindowPassesWithFourLoads)
{
    const uint64_t loads_before = g_selfcheck_load_count.load();
    const std::string out = run_window(settings(8, 1, 0));
    EXPECT_NE(out.find("corvantis: selfcheck enabled interval=120 span=8 fault=0 prime=1 mash=0 rate=75 seed=1\n"),
              std::string::npos);
    EXPECT_NE(out.find("corvantis: selfcheck win#1 snap boundary=900 pc=0x80010000 bytes=12 span=8 csv="),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("corvantis: selfcheck win#1 ambient-prime done \xE2\x80\x94 starting counted resims\n"),
              std::string::npos);
    EXPECT_NE(out.find("corvantis: selfcheck win#1 PASS warm-resim(#2vs#3) 8/8; cold(#1vs#2) mismatched=0/8; "
                       "restore-drift 0/8 (pass=1 fail=0)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("replay#2 begin pc=0x80010000 span=8 post_load MATCH parts=-"), std::string::npos);
    EXPECT_EQ(count(out, " via=present "), 4);
    ASSERT_EQ(g_resumes.size(), 4u);
    EXPECT_EQ(g_resumes[0], 0x80010000u);
    EXPECT_EQ(g_selfcheck_load_count.load() - loads_before, 4u);
    // Every load puts the host frame counter back to its value at the snapshot.
    for (uint64_t f : g_frame_count_at_load)
        EXPECT_EQ(f, g_frame_count_at_load[0]);
    uint32_t pass = 0, fail = 0;
    selfcheck_totals(&pass, &fail);
    EXPECT_EQ(pass, 1u);
    EXPECT_EQ(fail, 0u);
    EXPECT_EQ(overlay_loader_load_frozen(), 0);
}

TEST_F(Selfcheck, InjectedFaultGivesExactlyOneColdFrameAndTheWindowPasses)
{
    const std::string out = run_window(settings(8, 0, 1));
    EXPECT_NE(out.find("corvantis: selfcheck win#1 fault injected idx=4\n"), std::string::npos);
    EXPECT_EQ(count(out, " COLD "), 1);
    EXPECT_NE(out.find("corvantis: selfcheck win#1 COLD idx=4 parts=ram raw_pc="), std::string::npos) << out;
    EXPECT_EQ(count(out, "DIVERGE"), 0);
    EXPECT_NE(out.find("PASS warm-resim(#2vs#3) 8/8; cold(#1vs#2) mismatched=1/8; restore-drift 0/8"),
              std::string::npos)
        << out;
    // Prime 0: the first load starts counted pass 1.
    EXPECT_EQ(count(out, "ambient-prime"), 0);
    EXPECT_EQ(g_resumes.size(), 3u);
}

TEST_F(Selfcheck, NonDeterministicMachineFails)
{
    g_nondeterministic = true;
    const std::string out = run_window(settings(4, 0, 0));
    EXPECT_EQ(count(out, "DIVERGE idx="), 4);
    EXPECT_NE(out.find("corvantis: selfcheck win#1 FAIL warm-resim(#2vs#3) mismatched=4/4 first_idx=0; "
                       "cold(#1vs#2) mismatched=4/4 first_idx=0; restore-drift 4/4 (first idx=0 parts=cpu,ram) "
                       "(pass=0 fail=1)\n"),
              std::string::npos)
        << out;
    // The loaded state itself is the same every time.
    EXPECT_EQ(count(out, "post_load MATCH parts=-"), 2);
}

TEST_F(Selfcheck, PrimeTwoReportsOneLeftAfterTheFirstWarmup)
{
    const std::string out = run_window(settings(4, 2, 0));
    EXPECT_EQ(count(out, "corvantis: selfcheck win#1 ambient-prime pass done (1 left)\n"), 1);
    EXPECT_EQ(count(out, "ambient-prime begin"), 2);
    EXPECT_EQ(count(out, " PASS "), 1);
    EXPECT_EQ(g_resumes.size(), 5u);
}

TEST_F(Selfcheck, ArmingDeadlineAbortsAndTheNextWindowOpensIntervalLater)
{
    // No acceptable snapshot PC: vectors, misaligned and unmapped addresses.
    g_resume_pc = 0x80000080;
    g_cpu.pc = 0x80010002;
    g_cpu.gpr[31] = 0x00300000;
    ::testing::internal::CaptureStderr();
    selfcheck_start(&g_cpu, 0, 0, settings(8, 1, 0));
    uint32_t aborted_at = 0, reopened_at = 0;
    for (uint32_t b = 1; b <= 1100 && !reopened_at; ++b) {
        const int before = selfcheck_phase();
        run_frame();
        if (before == SC_ARM_SAVE && selfcheck_phase() == SC_IDLE && !aborted_at)
            aborted_at = b;
        else if (aborted_at && selfcheck_phase() == SC_ARM_SAVE)
            reopened_at = b;
    }
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("corvantis: selfcheck win#1 aborted (no BB-edge save opportunity)\n"), std::string::npos);
    EXPECT_EQ(aborted_at, 911u);
    EXPECT_EQ(reopened_at, 911u + 120u);
    EXPECT_TRUE(g_snapshot_pcs.empty());
    EXPECT_EQ(overlay_loader_load_frozen(), 1);  // the second window holds the freeze
}

TEST_F(Selfcheck, WindowWaitsForGameStartMovieEndAndNoPendingSaveState)
{
    struct Gate {
        int started, depth24, pending;
    };
    const Gate gates[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    for (const Gate& g : gates) {
        SCOPED_TRACE(testing::Message() << g.started << g.depth24 << g.pending);
        SetUp();
        g_started = g.started;
        g_depth24 = g.depth24;
        g_pending = g.pending;
        ::testing::internal::CaptureStderr();
        selfcheck_start(&g_cpu, 0, 0, settings(4, 0, 0));
        for (int i = 0; i < 1000; ++i)
            run_frame();
        EXPECT_EQ(selfcheck_phase(), SC_IDLE);
        g_started = 1;
        g_depth24 = g_pending = 0;
        run_frame();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(selfcheck_phase(), SC_ARM_SAVE);
    }
    // The front end's hold keeps a window from opening at that frame.
    SetUp();
    ::testing::internal::CaptureStderr();
    selfcheck_start(&g_cpu, 0, 0, settings(4, 0, 0));
    for (int i = 0; i < 1000; ++i)
        psx_selfcheck_finish_frame(1);
    EXPECT_EQ(selfcheck_phase(), SC_IDLE);
    psx_selfcheck_finish_frame(0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(selfcheck_phase(), SC_ARM_SAVE);
}

TEST_F(Selfcheck, SnapshotPicksTheFirstAcceptableCandidate)
{
    g_resume_pc = 0xBFC00180;
    g_cpu.gpr[31] = 0x80020000;
    const std::string out = run_window(settings(4, 0, 0));
    ASSERT_EQ(g_snapshot_pcs.size(), 1u);
    EXPECT_EQ(g_snapshot_pcs[0], 0x80020000u);
    EXPECT_NE(out.find("pc=0x80020000 bytes=12 span=4"), std::string::npos);
    EXPECT_NE(out.find(" (picked)\n"), std::string::npos);
    EXPECT_EQ(g_resumes[0], 0x80020000u);
}

struct AbortCase {
    const char* name;
    int pending_from_phase;  // the phase in which a save-state action becomes pending
    int save_fails;
    const char* reason;
};

TEST_F(Selfcheck, AbortReasons)
{
    const AbortCase cases[] = {
        {"record", SC_RECORD, 0, "user savestate during record"},
        {"replay", SC_REPLAY, 0, "user savestate during replay"},
        {"save", 0, 1, "snap save failed"},
    };
    for (const AbortCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_save_fails = c.save_fails;
        ::testing::internal::CaptureStderr();
        selfcheck_start(&g_cpu, 0, 0, settings(4, 0, 0));
        for (int i = 0; i < 1000; ++i) {
            if (c.pending_from_phase && selfcheck_phase() == c.pending_from_phase)
                g_pending = 1;
            run_frame();
            if (g_pending || g_save_fails)
                if (selfcheck_phase() == SC_IDLE && g_input_frame > 900)
                    break;
        }
        const std::string out = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(std::string("corvantis: selfcheck win#1 aborted (") + c.reason + ")\n"), std::string::npos)
            << out;
        uint32_t pass = 9, fail = 9;
        selfcheck_totals(&pass, &fail);
        EXPECT_EQ(pass + fail, 0u);
        EXPECT_EQ(overlay_loader_load_frozen(), 0);
    }
}

TEST_F(Selfcheck, NetplaySwitchesItOff)
{
    ::testing::internal::CaptureStderr();
    selfcheck_start(&g_cpu, 0, 0, settings(4, 0, 0));
    for (int i = 0; i < 905; ++i)
        run_frame();
    g_netplay = 1;
    run_frame();
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("corvantis: selfcheck off (netplay active)\n"), std::string::npos);
    EXPECT_EQ(psx_selfcheck_enabled(), 0);
    EXPECT_EQ(overlay_loader_load_frozen(), 0);
}

TEST_F(Selfcheck, PhaseQueries)
{
    ::testing::internal::CaptureStderr();
    selfcheck_start(&g_cpu, 0, 0, settings(4, 1, 0));
    struct Seen {
        int enabled, defer, resim, locked, replay;
    };
    Seen seen[6] = {};
    bool visited[6] = {};
    for (int i = 0; i < 1000; ++i) {
        const int p = selfcheck_phase();
        visited[p] = true;
        seen[p] = {psx_selfcheck_enabled(), psx_selfcheck_defer_present(), psx_selfcheck_resim_active(),
                   psx_selfcheck_input_locked(), psx_selfcheck_replay_input()};
        run_frame();
    }
    ::testing::internal::GetCapturedStderr();
    const Seen expected[6] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0},
                              {1, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
    // The load follows its arming within the same vblank, so arm_load is not seen between frames.
    EXPECT_TRUE(visited[SC_IDLE] && visited[SC_ARM_SAVE] && visited[SC_RECORD] && visited[SC_REPLAY]);
    for (int p = SC_IDLE; p <= SC_REPLAY; ++p) {
        SCOPED_TRACE(p);
        if (!visited[p])
            continue;
        EXPECT_EQ(seen[p].enabled, expected[p].enabled);
        EXPECT_EQ(seen[p].defer, expected[p].defer);
        EXPECT_EQ(seen[p].resim, expected[p].resim);
        EXPECT_EQ(seen[p].locked, expected[p].locked);
        EXPECT_EQ(seen[p].replay, expected[p].replay);
    }
}

std::vector<uint16_t> mash_words(uint32_t seed)
{
    selfcheck_reset_for_tests();
    selfcheck_start(&g_cpu, 0, 0, settings(4, 0, 0, 1, seed));
    std::vector<uint16_t> words;
    for (int i = 0; i < 64; ++i) {
        uint16_t w = 0xFFFF;
        EXPECT_EQ(psx_selfcheck_mash_override(&w), 1);
        uint16_t again = 0x1234;
        psx_selfcheck_mash_override(&again);
        EXPECT_EQ(again, w);  // one decision per boundary
        words.push_back(w);
        psx_selfcheck_finish_frame(0);
    }
    return words;
}

TEST_F(Selfcheck, MashSequenceIsReproducibleForASeed)
{
    ::testing::internal::CaptureStderr();
    const std::vector<uint16_t> first = mash_words(1);
    const std::vector<uint16_t> second = mash_words(1);
    const std::vector<uint16_t> other = mash_words(2);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // The same words as the generator gives directly.
    SelfcheckMash m = selfcheck_mash_start(1);
    for (uint32_t b = 0; b < first.size(); ++b)
        EXPECT_EQ(selfcheck_mash_word(&m, b, 75), first[b]) << b;
}

TEST_F(Selfcheck, MashStaysOutOfReplaysAndCountsEdgesInTheVerdict)
{
    const std::string out = run_window(settings(4, 0, 0, 1, 1));
    EXPECT_NE(out.find(" PASS "), std::string::npos) << out;
    EXPECT_NE(out.find(" mash_edges="), std::string::npos);
    uint16_t w = 0xFFFF;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 1000 && selfcheck_phase() != SC_REPLAY; ++i)
        run_frame();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(selfcheck_phase(), SC_REPLAY);
    EXPECT_EQ(psx_selfcheck_mash_override(&w), 0);
    EXPECT_EQ(psx_selfcheck_mash_override(nullptr), 0);
}

TEST(SelfcheckDiff, PartsInOrderWithoutPadsCoreAndFifthSerialWord)
{
    FrameDigest a{}, b{};
    char names[128];
    b.pads[0].buttons = 1;
    b.core = 2;
    b.sio_x = 3;
    EXPECT_EQ(selfcheck_diff_parts(a, b, names), 0);
    EXPECT_STREQ(names, "");
    b.sio_t = 1;
    b.cpu = 1;
    b.spad = 1;
    EXPECT_EQ(selfcheck_diff_parts(a, b, names), 3);
    EXPECT_STREQ(names, "cpu,spad,sioT");
    std::memset(&b, 0xFF, sizeof b);
    EXPECT_EQ(selfcheck_diff_parts(a, b, names), 14);
    EXPECT_STREQ(names, "cpu,clk,tim,ram,dirty,av,aux,cd,spad,dma,sioR,sioP,sioM,sioT");
}

TEST(SelfcheckDiff, RegisterDifferenceListsAtMostTwelve)
{
    struct Case {
        int differing;
        const char* expected;
    };
    const Case cases[] = {
        {0, "corvantis: selfcheck L gpr_diff n=0 (none)\n"},
        {2, "corvantis: selfcheck L gpr_diff n=2 r0=00000000/00000001 r1=00000000/00000002\n"},
        {12, nullptr},
        {20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.differing);
        uint32_t reference[32] = {};
        CPUState cpu{};
        for (int r = 0; r < c.differing; ++r)
            cpu.gpr[r] = static_cast<uint32_t>(r + 1);
        ::testing::internal::CaptureStderr();
        selfcheck_dump_gpr_diff(reference, &cpu, "L");
        const std::string out = ::testing::internal::GetCapturedStderr();
        if (c.expected) {
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_EQ(out.rfind("corvantis: selfcheck L gpr_diff n=12 r0=00000000/00000001 ", 0), 0u) << out;
            EXPECT_NE(out.find(" r11=00000000/0000000c ...\n"), std::string::npos) << out;
            EXPECT_EQ(out.find("r12="), std::string::npos);
        }
    }
}

} // namespace
