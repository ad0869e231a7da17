/*
 * Checks the loader's diagnostic output: the ring of recent native calls, the hot-function table,
 * the lazy index dump, the status query and the bad-entry statistics. The simpler tests register
 * native_body directly over code placed in RAM and dispatch to it, while the fixture tests build a
 * cache tree and let overlay_loader_init index it. The JSON is compared as text, so field order
 * and spelling count. Exact totals and sequence numbers hold only when no earlier dispatch is left
 * in the loader's shared state.
 */
#include "cache_tree.h"

#include "core/core.h"
#include "core/cpu_state.h"
#include "overlays/loader_internal.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

void psx_native_bad_entry(CPUState*, uint32_t owner, uint32_t address);

namespace {

using namespace overlay_test;

void native_body(CPUState* cpu) { cpu->pc = 0x80001234; }

// Registers a native function over three words of code at phys.
void register_at(uint32_t phys)
{
    // The code has to be in RAM first, because the CRC below is computed from what RAM holds at
    // that moment. The length 12 covers the three words.
    place_code(phys);
    ManifestFunction f;
    f.valid = 1;
    f.entry = 0x80000000u | phys;
    f.nranges = 1;
    f.start[0] = 0x80000000u | phys;
    f.len[0] = 12;
    f.crc = ranges_crc(memory_get_ram_ptr(), f.start, f.len, 1);
    ASSERT_GE(overlay_register_candidate(f, native_body, 0, OVERLAY_TIER_GCC), 0);
}

void call(uint32_t phys, int times)
{
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on with fewer
    // calls than it asked for.
    CPUState cpu{};
    for (int i = 0; i < times; ++i) ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80000000u | phys), 1);
}

std::string dump_ring(int size)
{
    // Filling the buffer with 0xAA instead of zeros means the terminator has to come from the dump
    // itself. A returned length below the buffer size must equal the length of the text; a length
    // of size or more is not compared.
    std::vector<char> buf(size_t(size), '\xAA');
    int len = overlay_loader_dump_native_ring(buf.data(), size);
    EXPECT_GE(len, 0);
    std::string text(buf.data());
    if (len < size) {
        EXPECT_EQ(size_t(len), text.size());
    }
    return text;
}

std::vector<unsigned long long> seqs(const std::string& json)
{
    std::vector<unsigned long long> out;
    // The offset 6 steps over the characters of "seq": with its quotes and colon, so strtoull
    // starts at the digits and stops at the comma or brace after them.
    for (size_t p = json.find("\"seq\":"); p != std::string::npos; p = json.find("\"seq\":", p + 1))
        out.push_back(strtoull(json.c_str() + p + 6, nullptr, 10));
    return out;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(LoaderDiagnostics, NativeRingNewestFirst)
{
    // An empty ring still gives a complete object, with an empty "recent" array. This comes before
    // any registration or call, so the totals must be zero.
    EXPECT_EQ(dump_ring(4096),
              "{\"native_exec\":1,\"calls_total\":0,\"would_run\":0,\"in_progress\":\"0x00000000\",\"recent\":[]}");
    overlay_loader_mark_active();
    register_at(0x140000);
    register_at(0x140100);
    call(0x140000, 1);
    call(0x140100, 1);
    std::string text = dump_ring(4096);
    // rfind with position 0 can match at the start alone, so this is a prefix test. The record of
    // 0x140100 comes first because it was called last.
    EXPECT_EQ(text.rfind("{\"native_exec\":1,\"calls_total\":2,\"would_run\":0,\"in_progress\":\"0x00000000\","
                         "\"recent\":[{\"addr\":\"0x00140100\",",
                         0),
              0u)
        << text;
    EXPECT_EQ(seqs(text), (std::vector<unsigned long long>{2, 1}));
    EXPECT_NE(text.find("},{\"addr\":\"0x00140000\","), std::string::npos) << text;
    EXPECT_EQ(count(text, "\"returned\":1}"), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "]}");
}

TEST(LoaderDiagnostics, NativeRingWindowAfterWrap)
{
    overlay_loader_mark_active();
    register_at(0x150000);
    constexpr int RING = 16384, CALLS = RING + 37;
    // 16421 calls go into 16384 places, so the sequence numbers left run from 16421 down to 38.
    // calls_total still counts all calls, including the 37 overwritten ones.
    call(0x150000, CALLS);
    // The 4 MiB buffer is there so that the full ring fits; with a smaller one the record count
    // would measure truncation instead of wrapping.
    std::string text = dump_ring(4 << 20);
    std::vector<unsigned long long> s = seqs(text);
    ASSERT_EQ(s.size(), size_t(RING));  // the oldest 37 were overwritten
    for (int k = 0; k < RING; ++k) ASSERT_EQ(s[size_t(k)], (unsigned long long)(CALLS - k)) << k;
    EXPECT_NE(text.find("\"calls_total\":16421,"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "]}");

    // A small buffer keeps the header and at most one record and stays closed.
    std::string small = dump_ring(200);
    EXPECT_LE(seqs(small).size(), 1u);
    EXPECT_EQ(small.substr(small.size() - 2), "]}");
    EXPECT_EQ(small.rfind("{\"native_exec\":1,", 0), 0u);
}

TEST(LoaderDiagnostics, HotNativeResetByRead)
{
    // The values start at 1 so that a written zero can be told from an output left untouched.
    uint32_t addr = 1;
    uint64_t n = 1;
    overlay_loader_mark_active();
    register_at(0x160000);
    register_at(0x160100);
    register_at(0x160200);
    call(0x160000, 3);
    overlay_loader_take_hot_native(&addr, &n);  // the table is not kept
    EXPECT_EQ(addr, 0u);
    EXPECT_EQ(n, 0u);

    overlay_loader_keep_hot_native(1);
    call(0x160000, 3);
    call(0x160100, 5);
    call(0x160200, 5);  // an equal maximum in a later slot (slots 0, 64 and 128)
    // Both later functions have five calls; the tie goes to 0x160100, in the lower slot. Reading
    // also clears the table, so the next read gives zero for both values.
    overlay_loader_take_hot_native(&addr, &n);
    EXPECT_EQ(addr, 0x160100u);
    EXPECT_EQ(n, 5u);
    overlay_loader_take_hot_native(&addr, &n);
    EXPECT_EQ(addr, 0u);
    EXPECT_EQ(n, 0u);
    call(0x160000, 2);  // counting goes on from zero
    // A null output is skipped but the read still resets the counts, as the zero address from the
    // next read shows.
    overlay_loader_take_hot_native(nullptr, &n);
    EXPECT_EQ(n, 2u);
    overlay_loader_take_hot_native(&addr, nullptr);
    EXPECT_EQ(addr, 0u);
}

TEST(LoaderDiagnostics, StatusLazyDumpAndHotNativeAfterFixtureLoad)
{
    CacheTree t;
    std::string lib = t.install(t.tier("gcc"), "good", "00160000_00000001.so", function_lines(0x160000));
    setenv("PSX_OVERLAY_IMAGE_WARM", "n", 1);
    // This test never calls overlay_loader_keep_hot_native, yet reads hot-function counts at its
    // end. The variable is set just while overlay_loader_init runs, so it has to be in place
    // before that call.
    setenv("PSX_RUNTIME_PERF_DIAG", "1", 1);
    g_psx_cps_mode = 1;
    overlay_loader_init(t.root.c_str(), TREE_GAME, TREE_HASH);
    unsetenv("PSX_RUNTIME_PERF_DIAG");

    char lazy[1024];
    // Before the first dispatch the library is indexed but not loaded. The "crc" and "live" fields
    // agree because RAM still holds the code the manifest describes, hence "match":1.
    int len = overlay_loader_dump_lazy_at(0x80160000, lazy, sizeof lazy);
    EXPECT_EQ(size_t(len), strlen(lazy));
    const uint32_t start = 0x80160000, span = 12;
    const uint32_t crc = ranges_crc(memory_get_ram_ptr(), &start, &span, 1);
    char expect[512];
    snprintf(expect, sizeof expect,
             "{\"recovered_region\":\"0x00160000\",\"entries\":[{\"li\":0,\"ci\":0,\"region\":\"0x00160000\","
             "\"file\":\"00160000_00000001.so\",\"funcs\":1,\"indexed\":1,\"loaded\":0,\"crc\":\"0x%08X\","
             "\"live\":\"0x%08X\",\"match\":1,\"contains\":1}]}",
             crc, crc);
    EXPECT_STREQ(lazy, expect);
    overlay_loader_dump_lazy_at(0x80160004, lazy, sizeof lazy);  // not an entry
    EXPECT_STREQ(lazy, "{\"recovered_region\":\"0x00160000\",\"entries\":[]}");

    CPUState cpu{};
    ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80160000), 1) << overlay_loader_last_msg();
    ASSERT_EQ(overlay_loader_dispatch(&cpu, 0x80160000), 1);
    // The dispatch fails, but its region still counts as examined, which is why the status below
    // reports two regions with one library tried.
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801C0000), 0);  // a second region examined
    overlay_loader_dump_lazy_at(0x80160000, lazy, sizeof lazy);
    EXPECT_NE(strstr(lazy, "\"loaded\":1,"), nullptr) << lazy;

    // Start values that differ from the expected results make a skipped output show up as a
    // failure.
    int active = -1, valid = -1, examined = -1, regions_n = -1, tried = -1;
    uint32_t last_crc = 1, regions[4] = {};
    char dir[512], game[3];
    overlay_loader_get_status(&active, &valid, &examined, dir, sizeof dir, game, sizeof game, regions, 4, &regions_n,
                              &last_crc, &tried);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(examined, 2);
    EXPECT_EQ(std::string(dir), t.root.string());
    EXPECT_STREQ(game, "GA");  // cut to the capacity - 1
    ASSERT_EQ(regions_n, 2);
    EXPECT_EQ(regions[0], 0x160000u);
    EXPECT_EQ(regions[1], 0x1C0000u);
    EXPECT_EQ(last_crc, crc);
    EXPECT_EQ(tried, 1);

    regions_n = -1;
    regions[0] = 0;
    // Room for one region gives a count of 1, not the 2 that exist: the count tells how many were
    // written. A string buffer with capacity 0 and null outputs are accepted in the same call.
    overlay_loader_get_status(nullptr, nullptr, nullptr, nullptr, 0, game, 0, regions, 1, &regions_n, nullptr,
                              nullptr);
    EXPECT_EQ(regions_n, 1);
    EXPECT_EQ(regions[0], 0x160000u);
    overlay_loader_get_status(nullptr, nullptr, &examined, nullptr, 0, nullptr, 0, regions, 4, nullptr, nullptr,
                              nullptr);  // no count pointer: the regions are left alone
    EXPECT_EQ(examined, 2);

    uint32_t hot = 0;
    uint64_t calls = 0;
    // The two successful dispatches of 0x80160000 make up the count of 2; the declined one for
    // 0x801C0000 does not appear.
    overlay_loader_take_hot_native(&hot, &calls);
    EXPECT_EQ(hot, 0x160000u);
    EXPECT_EQ(calls, 2u);
}

// The library's file name is outside text: a quote or a backslash in it is escaped.
TEST(LoaderDiagnostics, LazyDumpEscapesTheFileName)
{
    CacheTree t;
    t.install(t.tier("gcc"), "good", "00160000_00000001.so", function_lines(0x160000));
    setenv("PSX_OVERLAY_IMAGE_WARM", "n", 1);
    g_psx_cps_mode = 1;
    overlay_loader_init(t.root.c_str(), TREE_GAME, TREE_HASH);
    ASSERT_EQ(s_cache_idx_count, 1);
    // Writing the index entry directly avoids the need for a real file with such a name. The dump
    // prints just the last path component, so "/cache/" does not appear in it.
    std::snprintf(s_cache_idx[0].path, sizeof s_cache_idx[0].path, "%s", "/cache/a\"b\\c.so");
    char lazy[1024];
    overlay_loader_dump_lazy_at(0x80160000, lazy, sizeof lazy);
    EXPECT_NE(strstr(lazy, ",\"file\":\"a\\\"b\\\\c.so\",\"funcs\":1,"), nullptr) << lazy;
}

TEST(LoaderDiagnostics, BadEntryStats)
{
    uint32_t owner = 1, address = 1;
    uint64_t n = 1;
    overlay_loader_bad_entry_stats(&owner, &address, &n);
    EXPECT_EQ(n, 0u);
    CPUState cpu{};
    // The count adds up over calls while owner and address are replaced: after owners 7 and 9 the
    // statistics show 9, its address and a count of 2.
    psx_native_bad_entry(&cpu, 7, 0x80160010);
    psx_native_bad_entry(&cpu, 9, 0x80160020);
    overlay_loader_bad_entry_stats(&owner, &address, &n);
    EXPECT_EQ(owner, 9u);
    EXPECT_EQ(address, 0x80160020u);
    EXPECT_EQ(n, 2u);
    overlay_loader_bad_entry_stats(nullptr, nullptr, nullptr);
}

}  // namespace
