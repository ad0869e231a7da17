// Widescreen projection: X compression of projected vertices, sky-dome expansion,
// depth statistics and the dome probe.
#include "gte/gte.h"
#include "gte/gte_internal.h"

#include <numeric>
#include "core/guest.h"

namespace Corvantis::GTE {
namespace {

constexpr int DOME_SITE_MAX = 32;
constexpr int DOME_PROBE_ENTRIES = 48;
// Call sites are compared as physical addresses.
// The latch holds a return address; the call instruction sits 8 bytes before it.
constexpr uint32_t CALL_SITE_RA_OFFSET = 8;

// Larger than any 16-bit depth, so the first recorded vertex always replaces it.
constexpr int32_t SZ_MIN_START = 0x7FFFFFFF;
constexpr int32_t FAR_THRESHOLD_START = 900;
constexpr int32_t PROBE_THRESHOLD_START = 4000;

// Horizontal factor num/den. Equal values mean no compression, which is how ws_adjust_x tests for
// it.
int32_t s_ws_xnum = 1, s_ws_xden = 1;
int32_t s_ws_far_threshold = FAR_THRESHOLD_START;
bool s_ws_suppress = false;
bool s_ws_dome_on = false;
int32_t s_ws_dome_num = 1, s_ws_dome_den = 1;
uint32_t s_ws_dome_call_sites[DOME_SITE_MAX];
int32_t s_ws_dome_call_sites_n = 0;
// Set from outside through ws_caller_latch. Site matching subtracts the call offset from it, while
// the probe records it unchanged.
uint32_t s_gte_caller_ra = 0;
int32_t s_ws_sz_min = SZ_MIN_START;
int32_t s_ws_sz_max = 0;
int32_t s_ws_sz_n = 0;
int32_t s_ws_sz_far = 0;
bool s_dome_probe_on = false;
int32_t s_dome_probe_thr = PROBE_THRESHOLD_START;
DomeProbeEntry s_dome_probe[DOME_PROBE_ENTRIES];

bool dome_site_matches()
{
    // Both sides are masked, so addresses that differ only in the bits outside PHYS_MASK count as
    // the same site.
    const uint32_t site = (s_gte_caller_ra - CALL_SITE_RA_OFFSET) & psx::PHYS_MASK;
    for (int k = 0; k < s_ws_dome_call_sites_n; ++k)
        if (s_ws_dome_call_sites[k] == site)
            return true;
    return false;
}

// Multiplies before dividing to keep precision: -7 with 3/4 gives -21 / 4 = -5.
int64_t scale(int64_t p, int32_t num, int32_t den) { return p * num / den; }  // truncates toward zero

// Asks the presenter once per vertex, and only when a factor makes the answer matter.
struct WidenedQuery {
    int (*present_native_43)();
    // -1 means not asked yet, 0 plain 4:3, 1 widened. The object is passed by reference so that
    // dome_step reuses the answer.
    int answer = -1;
    bool operator()()
    {
        if (answer < 0)
            answer = present_native_43() == 0 ? 1 : 0;
        return answer != 0;
    }
};

// Far-threshold bookkeeping of one vertex: statistics are taken once, far counted once.
struct FarTest {
    bool tested = false;
    bool far = false;
    bool at_or_beyond(uint16_t sz3)
    {
        // Set for near vertices too: record_statistics counts every vertex whose depth was
        // compared, not just the far ones.
        tested = true;
        if (sz3 >= s_ws_far_threshold)
            far = true;
        return sz3 >= s_ws_far_threshold;
    }
};

void dome_step(int64_t* p, uint16_t sz3, WidenedQuery& widened, FarTest& test)
{
    // The factor is compared first, so the presenter is not asked when expansion would change
    // nothing.
    if (s_ws_dome_num == s_ws_dome_den || !widened())
        return;
    if (test.at_or_beyond(sz3))
        *p = scale(*p, s_ws_dome_num, s_ws_dome_den);
}

void record_statistics(uint16_t sz3, const FarTest& test)
{
    if (!test.tested)
        return;
    if (sz3 < s_ws_sz_min)
        s_ws_sz_min = sz3;
    if (sz3 > s_ws_sz_max)
        s_ws_sz_max = sz3;
    ++s_ws_sz_n;
    if (test.far)
        ++s_ws_sz_far;
}

void record_probe(uint16_t sz3)
{
    if (!s_dome_probe_on || sz3 < s_dome_probe_thr)
        return;
    DomeProbeEntry* slot = nullptr;
    for (DomeProbeEntry& e : s_dome_probe) {
        // A match anywhere in the table wins over a free slot, and count 0 marks an entry as free.
        // Once all entries belong to other callers, new ones are ignored.
        if (e.count != 0 && e.site == s_gte_caller_ra) {
            slot = &e;
            break;
        }
        if (e.count == 0 && !slot)
            slot = &e;
    }
    if (!slot)
        return;
    ++slot->count;
    // This is the raw return address, 8 above the call instruction address that
    // gte_ws_configure_dome_sites expects.
    slot->site = s_gte_caller_ra;
    if (sz3 > slot->max_sz)
        slot->max_sz = sz3;
}

} // namespace

int64_t ws_adjust_x(int64_t p, uint16_t sz3, int (*present_native_43)())
{
    WidenedQuery widened{present_native_43};
    FarTest test;
    const bool has_factor = s_ws_xnum != s_ws_xden;
    // Configured dome sites are exempt from compression. They fall to the branch below, as do
    // plain 4:3 frames and a factor of one, and can only be expanded there.
    if (has_factor && widened() && !dome_site_matches()) {
        if (!s_ws_suppress) {
            p = scale(p, s_ws_xnum, s_ws_xden);
        } else if (!test.at_or_beyond(sz3)) {
            // With suppression on, only vertices nearer than the threshold are compressed; far
            // ones keep their X or are expanded by the dome factor, so no vertex gets both
            // scalings.
            p = scale(p, s_ws_xnum, s_ws_xden);
        } else if (s_ws_dome_on) {
            dome_step(&p, sz3, widened, test);
        }
    } else if (s_ws_dome_on) {
        dome_step(&p, sz3, widened, test);
    }
    // Replayed vertices get the same X result but leave the statistics and the probe unchanged.
    if (!replay_sandbox_open()) {
        record_statistics(sz3, test);
        record_probe(sz3);
    }
    return p;
}

uint32_t& ws_caller_latch() { return s_gte_caller_ra; }

void ws_reset_for_tests()
{
    s_ws_xnum = s_ws_xden = 1;
    s_ws_far_threshold = FAR_THRESHOLD_START;
    s_ws_suppress = false;
    s_ws_dome_on = false;
    s_ws_dome_num = s_ws_dome_den = 1;
    // Clearing the count is enough, since the site array is read only up to it.
    s_ws_dome_call_sites_n = 0;
    s_gte_caller_ra = 0;
    s_ws_sz_min = SZ_MIN_START;
    s_ws_sz_max = s_ws_sz_n = s_ws_sz_far = 0;
    s_dome_probe_on = false;
    s_dome_probe_thr = PROBE_THRESHOLD_START;
    for (DomeProbeEntry& e : s_dome_probe)
        e = {};
}

} // namespace Corvantis::GTE

using namespace Corvantis::GTE;

void gte_set_display_aspect(int w, int h)
{
    if (w <= 0 || h <= 0) {
        s_ws_xnum = s_ws_xden = 1;
        return;
    }
    // The factor is 4h / 3w. For 16 by 9 that is 36/48, reduced by 12 to 3/4; 4 by 3 gives 1/1,
    // which turns compression off. Shapes narrower than 4:3 give a factor above one.
    const int64_t num = 4 * int64_t(h), den = 3 * int64_t(w);
    const int64_t g = std::gcd(num, den);
    s_ws_xnum = static_cast<int32_t>(num / g);
    s_ws_xden = static_cast<int32_t>(den / g);
}

void gte_ws_set_far_threshold(int threshold) { s_ws_far_threshold = threshold; }
int gte_ws_get_far_threshold() { return s_ws_far_threshold; }

int gte_ws_set_suppress(int on)
{
    s_ws_suppress = on != 0;
    return s_ws_suppress ? 1 : 0;
}

void gte_ws_get_sz_stats(int* min, int* max, int* count, int* far)
{
    // Reports 0 instead of the large start value when no vertex was recorded.
    if (min)
        *min = s_ws_sz_n == 0 ? 0 : s_ws_sz_min;
    if (max)
        *max = s_ws_sz_max;
    if (count)
        *count = s_ws_sz_n;
    if (far)
        *far = s_ws_sz_far;
    // Reading resets the statistics, even if every pointer was null, so each call covers the
    // vertices since the previous one.
    s_ws_sz_min = SZ_MIN_START;
    s_ws_sz_max = s_ws_sz_n = s_ws_sz_far = 0;
}

void gte_ws_set_dome_expand(int on, int w, int h)
{
    s_ws_dome_on = on != 0;
    const int64_t num = 3 * int64_t(w), den = 4 * int64_t(h);
    // Expansion applies only to shapes wider than 4:3: 16 by 9 gives 48/36. Otherwise, or with a
    // height of zero or less, the factor becomes 1/1 and dome_step does nothing.
    if (den > 0 && den < num) {
        s_ws_dome_num = static_cast<int32_t>(num);
        s_ws_dome_den = static_cast<int32_t>(den);
    } else {
        s_ws_dome_num = s_ws_dome_den = 1;
    }
}

void gte_ws_configure_dome_sites(const uint32_t* sites, int count)
{
    const int n = count < 0 ? 0 : (count > DOME_SITE_MAX ? DOME_SITE_MAX : count);
    for (int k = 0; k < n; ++k)
        s_ws_dome_call_sites[k] = sites[k] & psx::PHYS_MASK;
    s_ws_dome_call_sites_n = n;
}

void gte_dome_probe(int on, int threshold)
{
    s_dome_probe_on = on != 0;
    // Entries are cleared when the probe is switched on, not off, so they can still be dumped
    // after it stops. A threshold of zero or less keeps the current one.
    if (s_dome_probe_on)
        for (DomeProbeEntry& e : s_dome_probe)
            e = {};
    if (threshold > 0)
        s_dome_probe_thr = threshold;
}

// Copies at most n used entries, in table order, and returns how many. Null arrays are skipped,
// and the entries are not cleared.
int gte_dome_probe_dump(uint32_t* sites, uint32_t* counts, uint32_t* max_sz, int n)
{
    if (n < 1)
        return 0;
    int copied = 0;
    for (const DomeProbeEntry& e : s_dome_probe) {
        if (copied >= n)
            break;
        if (e.count == 0)
            continue;
        if (sites)
            sites[copied] = e.site;
        if (counts)
            counts[copied] = e.count;
        if (max_sz)
            max_sz[copied] = e.max_sz;
        ++copied;
    }
    return copied;
}
