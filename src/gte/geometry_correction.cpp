// Geometry-correction cache (precise position per integer screen position), the precision
// timeline (invalidation, speculative sections), the replay sandbox and empty debug accessors.
#include "gte/gte.h"
#include "gte/gte_internal.h"


#include <cstdlib>
#include <cstring>

namespace Corvantis::GTE {
namespace {

// Remembers the precise position behind each integer screen position in a direct-indexed table, so
// a later lookup by packed screen word can recover it. An entry counts only while its generation
// matches the current one, which makes invalidating the whole table a single increment.
// Speculative sections block recording and lookups and postpone that increment until the outermost
// section ends. The replay sandbox blocks recording and precision stores, and restores the caller
// latch when it closes. Precision loads and stores that pass these gates are forwarded to the pgxp
// functions.
struct GeomCorrectionEntry {
    int32_t x;
    int32_t y;
    uint32_t generation;
    uint32_t ambiguous;
};
static_assert(sizeof(GeomCorrectionEntry) == 16);

constexpr int32_t GEOM_SIDE = 2048;
constexpr int32_t GEOM_ORIGIN = 1024;  // integer position -1024 maps to index 0
constexpr size_t GEOM_ENTRIES = size_t(GEOM_SIDE) * GEOM_SIDE;
// Saturated screen positions (-1024, 1023) are never recorded.
constexpr int32_t RECORD_MIN = -1023;
constexpr int32_t RECORD_MAX = 1022;
// Lookups accept the two saturated edge values that recording refuses, so such a position is
// counted as an unrecorded miss.
constexpr int32_t LOOKUP_MIN = -1024;
constexpr int32_t LOOKUP_MAX = 1023;

// Allocated on first enable and kept when the correction is switched off. At 2048 x 2048 entries
// of 16 bytes it takes 64 MiB.
GeomCorrectionEntry* s_geom_cache = nullptr;
bool s_geom_enabled = false;
// Starts at 1 because zero-filled entries carry generation 0 and must not look valid.
uint32_t s_geom_generation = 1;
uint32_t s_geom_lookups = 0;
uint32_t s_geom_hits = 0;
uint32_t s_geom_miss_unrec = 0;
uint32_t s_geom_miss_ambig = 0;

uint32_t s_speculative_depth = 0;
bool s_speculative_timeline_invalidated = false;

bool s_gte_replay_sandbox = false;
uint32_t s_gte_replay_saved_caller_ra = 0;

void bump_generation()
{
    // After a wrap, old entries could match reused generation numbers, so the table is cleared and
    // counting restarts at 1.
    if (++s_geom_generation == 0) {
        if (s_geom_cache)
            std::memset(s_geom_cache, 0, GEOM_ENTRIES * sizeof(GeomCorrectionEntry));
        s_geom_generation = 1;
    }
}

void zero_counters() { s_geom_lookups = s_geom_hits = s_geom_miss_unrec = s_geom_miss_ambig = 0; }

inline size_t entry_index(int32_t sx, int32_t sy)
{
    // Row-major index: (-1024, -1024) maps to 0 and (0, 0) to 1024 * 2048 + 1024 = 2098176.
    // Callers check the range first, as a position outside it would index beyond the table.
    return size_t(sy + GEOM_ORIGIN) * GEOM_SIDE + size_t(sx + GEOM_ORIGIN);
}

inline int32_t word_sx(uint32_t word) { return static_cast<int16_t>(word); }
inline int32_t word_sy(uint32_t word) { return static_cast<int16_t>(word >> 16); }

} // namespace

bool replay_sandbox_open() { return s_gte_replay_sandbox; }
bool speculative_section_open() { return s_speculative_depth != 0; }

void geometry_correction_record(uint32_t sxy, int32_t x, int32_t y)
{
    if (s_gte_replay_sandbox || s_speculative_depth != 0 || !s_geom_enabled || !s_geom_cache)
        return;
    const int32_t sx = word_sx(sxy), sy = word_sy(sxy);
    if (sx < RECORD_MIN || sx > RECORD_MAX || sy < RECORD_MIN || sy > RECORD_MAX)
        return;
    GeomCorrectionEntry& e = s_geom_cache[entry_index(sx, sy)];
    // The first record of a generation replaces whatever was stored. A later, different position
    // for the same pixel marks the entry ambiguous until the generation changes; repeating the
    // same position changes nothing.
    if (e.generation != s_geom_generation)
        e = {x, y, s_geom_generation, 0};
    else if (e.x != x || e.y != y)
        e.ambiguous = 1;
}

uint32_t geometry_generation() { return s_geom_generation; }
void geometry_set_generation_for_tests(uint32_t generation) { s_geom_generation = generation; }

} // namespace Corvantis::GTE

using namespace Corvantis::GTE;

void gte_geometry_correction_set(int on)
{
    zero_counters();
    if (on) {
        s_geom_enabled = true;
        if (!s_geom_cache)
            s_geom_cache = static_cast<GeomCorrectionEntry*>(std::calloc(GEOM_ENTRIES, sizeof(GeomCorrectionEntry)));
        // If allocation fails the correction stays off, and the next enable tries again.
        if (!s_geom_cache)
            s_geom_enabled = false;
    } else {
        s_geom_enabled = false;
    }
    // Switching in either direction discards earlier records. The hook comes last, when the
    // enabled flag has its final value.
    bump_generation();
    g_gte_gpu_hooks.pgxp_rederive_enable();
}

int gte_geometry_correction_enabled() { return s_geom_enabled ? 1 : 0; }
uint32_t gte_geometry_correction_hits() { return s_geom_hits; }

void gte_geometry_correction_stats(uint32_t* lookups, uint32_t* hits, uint32_t* unrecoverable, uint32_t* ambiguous)
{
    if (lookups)
        *lookups = s_geom_lookups;
    if (hits)
        *hits = s_geom_hits;
    if (unrecoverable)
        *unrecoverable = s_geom_miss_unrec;
    if (ambiguous)
        *ambiguous = s_geom_miss_ambig;
}

int gte_geometry_correction_lookup(uint32_t word, int32_t* x, int32_t* y)
{
    const int32_t sx = word_sx(word), sy = word_sy(word);
    // Rejected calls return before counting, so lookups equal hits plus the two kinds of miss,
    // counter wrap aside.
    if (s_speculative_depth != 0 || !s_geom_enabled || !s_geom_cache || sx < LOOKUP_MIN || sx > LOOKUP_MAX ||
        sy < LOOKUP_MIN || sy > LOOKUP_MAX)
        return 0;
    ++s_geom_lookups;
    const GeomCorrectionEntry& e = s_geom_cache[entry_index(sx, sy)];
    if (e.generation != s_geom_generation) {
        ++s_geom_miss_unrec;
        return 0;
    }
    if (e.ambiguous) {
        ++s_geom_miss_ambig;
        return 0;
    }
    if (x)
        *x = e.x;
    if (y)
        *y = e.y;
    ++s_geom_hits;
    return 1;
}

void gte_precision_timeline_invalidate()
{
    pgxp_invalidate_all();
    // Inside a speculative section the request is only noted, and several requests collapse into
    // one bump when the outermost section ends.
    if (s_speculative_depth != 0)
        s_speculative_timeline_invalidated = true;
    else
        bump_generation();
}

void gte_precision_speculative_begin()
{
    if (s_speculative_depth++ == 0)
        s_speculative_timeline_invalidated = false;
    pgxp_suppress_begin();
}

void gte_precision_speculative_end()
{
    // An unmatched end is ignored, which keeps the depth from wrapping and the pgxp suppress calls
    // paired.
    if (s_speculative_depth == 0)
        return;
    pgxp_suppress_end();
    if (--s_speculative_depth == 0 && s_speculative_timeline_invalidated) {
        bump_generation();
        s_speculative_timeline_invalidated = false;
    }
}

void gte_precision_tracking_set(int on) { pgxp_set_enabled(on); }

void gte_precision_store_word(uint32_t address, uint32_t reg)
{
    if (s_gte_replay_sandbox)
        return;
    if (reg >= D_SXY0 && reg <= D_SXYP)
        pgxp_store_gte_reg(address, reg);
}

int gte_precision_load_word(uint32_t address, uint32_t word, int32_t* x, int32_t* y, uint16_t* depth)
{
    if (s_speculative_depth != 0)
        return 0;
    return pgxp_load_precise_word(address, word, x, y, depth);
}

void gte_precision_invalidate_word() {}

int gte_replay_side_effects_begin()
{
    // The sandbox does not nest. A caller that receives 0 must not call the end function, because
    // that would close the sandbox opened by someone else.
    if (s_gte_replay_sandbox)
        return 0;
    s_gte_replay_sandbox = true;
    s_gte_replay_saved_caller_ra = ws_caller_latch();
    pgxp_suppress_begin();
    return 1;
}

void gte_replay_side_effects_end()
{
    if (!s_gte_replay_sandbox)
        return;
    pgxp_suppress_end();
    s_gte_replay_sandbox = false;
    ws_caller_latch() = s_gte_replay_saved_caller_ra;
}

namespace {

int empty_json(char* buffer, size_t size)
{
    if (buffer && size != 0)
        buffer[0] = '\0';
    return 0;
}

} // namespace

uint64_t gte_get_exec_count() { return 0; }
uint32_t gte_rtp_ring_total() { return 0; }
uint32_t gte_latch_total() { return 0; }
uint32_t gte_intpl_ring_total() { return 0; }
int gte_rtp_ring_dump_json(char* buffer, size_t size, ...) { return empty_json(buffer, size); }
int gte_intpl_ring_dump_json(char* buffer, size_t size, ...) { return empty_json(buffer, size); }
int gte_latch_dump_json(char* buffer, size_t size, ...) { return empty_json(buffer, size); }
int gte_fstat_dump_json(char* buffer, size_t size, ...) { return empty_json(buffer, size); }
