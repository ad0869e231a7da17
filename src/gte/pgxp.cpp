// Precision-geometry shadows: tables, generations, suppression, the GTE side, the memory
// and coprocessor hooks, and the GPU's precise vertex lookups.
#include "gte/gte.h"
#include "gte/pgxp_internal.h"

#include <cstdlib>
#include <cstring>

namespace Corvantis::PGXP {

bool s_cpu_mode = false;

namespace {

constexpr size_t RAM_SHADOWS = 524288;     // one per word of 2 MiB RAM
constexpr size_t SCRATCH_SHADOWS = 256;    // one per word of the 1 KiB scratchpad
constexpr uint32_t RAM_REGION_MASK = 0x1F800000;
constexpr uint32_t RAM_INDEX_MASK = 0x7FFFF;
constexpr uint32_t SCRATCH_REGION_MASK = 0x1FFFFC00;
constexpr uint32_t SCRATCH_BASE = 0x1F800000;
constexpr uint32_t SCRATCH_INDEX_MASK = 0xFF;
constexpr uint32_t NO_ADDRESS = 0xFFFFFFFF;
constexpr unsigned GTE_SXY_SHADOW = 12;  // shadows 12-15 follow SXY0-SXYP
constexpr float FIXED_ONE_INV = 1.0f / 65536.0f;

// Opcodes the hooks tell apart.
constexpr unsigned OP_COP2 = 0x12;
constexpr unsigned OP_LH = 0x21, OP_LW = 0x23, OP_LHU = 0x25;
constexpr unsigned OP_SB = 0x28, OP_SH = 0x29, OP_SWL = 0x2A, OP_SW = 0x2B, OP_SWR = 0x2E;
constexpr unsigned OP_LWC2 = 0x32, OP_SWC2 = 0x3A;
constexpr unsigned COP_MF = 0, COP_CF = 2, COP_MT = 4;

// Allocated on the first enable and kept when precision is switched off again. The zeroed block
// reads as stale because s_gen starts at 1.
PgxpShadow* s_ram = nullptr;
PgxpShadow s_scratch[SCRATCH_SHADOWS];
PgxpShadow s_gpr[GPR_SHADOWS];
PgxpShadow s_gte[32];
// A shadow counts only while its generation equals this number, so one increment drops every table
// at once without touching memory. Generation 0 is reserved to mark a shadow stale.
uint32_t s_gen = 1;
bool s_enabled = false;
uint32_t s_suppress = 0;
bool s_deferred_invalidate = false;
float s_tolerance = 0.5f;
PgxpStats s_stats{};

void bump_generation()
{
    // After the counter wraps, shadows from long ago could match a reused number and look current.
    // Clearing every table and restarting at 1 prevents that and keeps 0 free as the stale mark.
    if (++s_gen == 0) {
        if (s_ram)
            std::memset(s_ram, 0, RAM_SHADOWS * sizeof(PgxpShadow));
        std::memset(s_scratch, 0, sizeof s_scratch);
        std::memset(s_gpr, 0, sizeof s_gpr);
        std::memset(s_gte, 0, sizeof s_gte);
        s_gen = 1;
    }
}

// The memory shadow of a guest address, or null when the address has none.
PgxpShadow* memory_shadow(uint32_t address)
{
    // The mask ignores the top three address bits, so cached and uncached views of RAM share one
    // shadow. The index then folds mirrors: 0x80200004 and 0x00000004 both give entry 1.
    if ((address & RAM_REGION_MASK) == 0)
        return s_ram ? &s_ram[(address >> 2) & RAM_INDEX_MASK] : nullptr;
    if ((address & SCRATCH_REGION_MASK) == SCRATCH_BASE)
        return &s_scratch[(address >> 2) & SCRATCH_INDEX_MASK];
    return nullptr;
}

// Address bit 1 picks the half of the word: 0 is the low half, held in x, and 1 is the high half,
// held in y.
inline unsigned half_of(uint32_t address) { return (address >> 1) & 1; }
inline uint16_t half_valid_bit(unsigned h) { return h ? FLAG_Y_VALID : FLAG_X_VALID; }

void load_word(unsigned rt, uint32_t address, uint32_t value)
{
    PgxpShadow* m = memory_shadow(address);
    if (m && is_current(*m)) {
        // The word just read is the authority. If memory changed without passing through these
        // hooks, the halves that differ lose their flags here, in the memory shadow as well as in
        // the register's copy.
        validate(*m, value);
        s_gpr[rt] = *m;
    } else {
        s_gpr[rt] = plain(value);
    }
}

void load_half(unsigned rt, uint32_t address, uint32_t value)
{
    PgxpShadow r = plain(value);
    // The upper half of the register is only sign or zero extension, so its exact value is known.
    // LH of 0xFFF0 yields 0xFFFFFFF0 and y becomes 0xFFFF0000, which is -1 in 16.16.
    r.y = static_cast<int32_t>(value & 0xFFFF0000);
    r.flags = FLAG_Y_VALID;
    const PgxpShadow* m = memory_shadow(address);
    const unsigned h = half_of(address);
    if (m && is_current(*m) && (m->flags & half_valid_bit(h)) &&
        ((m->value >> (16 * h)) & 0xFFFF) == (value & 0xFFFF)) {
        // Either half of memory lands in the register's low half, so a precise y from the upper
        // half becomes x here. Depth is not carried over, as one half is no longer a whole vertex.
        r.x = h ? m->y : m->x;
        r.flags = FLAGS_XY_VALID;
    }
    s_gpr[rt] = r;
}

void store_word(unsigned rt, PgxpShadow& m, uint32_t value)
{
    // Register 0 has no shadow of its own, so storing it writes a plain one.
    if (rt != 0 && is_current(s_gpr[rt])) {
        validate(s_gpr[rt], value);
        m = s_gpr[rt];
    } else {
        m = plain(value);
    }
}

void store_half(unsigned rt, PgxpShadow& m, uint32_t address, uint32_t value)
{
    const unsigned h = half_of(address);
    const uint32_t bits = value & 0xFFFF;
    const uint32_t lane = 0xFFFFu << (16 * h);
    // With a current shadow the other half keeps its precision and only this lane is replaced.
    // With a stale one the other half is unknown, so it is recorded as zero with no valid flag.
    if (is_current(m)) {
        m.value = (m.value & ~lane) | (bits << (16 * h));
        m.flags &= static_cast<uint16_t>(~(half_valid_bit(h) | FLAG_DEPTH_VALID));
    } else {
        m = plain(bits << (16 * h));
    }
    m.depth = 0;
    const PgxpShadow& r = s_gpr[rt];
    // The stored half comes from the register's low half, hence x is the source for either lane.
    // It is taken only if the shadow's low 16 bits equal the bits being stored.
    if (rt != 0 && is_current(r) && (r.flags & FLAG_X_VALID) && (r.value & 0xFFFF) == bits) {
        (h ? m.y : m.x) = r.x;
        m.flags |= half_valid_bit(h);
    }
}

// A byte has no precise form, so it spoils the half it falls in. At address offset 2 the shift is
// 16, the y flag is cleared and x survives. A stale shadow needs no update.
void store_byte(PgxpShadow& m, uint32_t address, uint32_t value)
{
    if (!is_current(m))
        return;
    const unsigned shift = 8 * (address & 3);
    m.value = (m.value & ~(0xFFu << shift)) | ((value & 0xFF) << shift);
    m.flags &= static_cast<uint16_t>(~(half_valid_bit((address >> 1) & 1) | FLAG_DEPTH_VALID));
    m.depth = 0;
}

// A candidate position must round down to the decoded integers and sit within the tolerance.
bool accept_candidate(int32_t x, int32_t y, int ix, int iy)
{
    // The right shift rounds toward minus infinity, so -0.5 (0xFFFF8000) belongs to integer -1,
    // not 0. The fractions below are therefore never negative.
    if ((x >> 16) != ix || (y >> 16) != iy) {
        ++s_stats.trunc_reject;
        return false;
    }
    // A negative tolerance turns the distance test off. With 0.5, a position 0.5 above its integer
    // passes and 0.75 is rejected.
    if (s_tolerance >= 0.0f) {
        const float fx = static_cast<float>(int64_t(x) - int64_t(ix) * 65536) * FIXED_ONE_INV;
        const float fy = static_cast<float>(int64_t(y) - int64_t(iy) * 65536) * FIXED_ONE_INV;
        if (fx > s_tolerance || fy > s_tolerance) {
            ++s_stats.tolerance_reject;
            return false;
        }
    }
    return true;
}

} // namespace

bool is_current(const PgxpShadow& s) { return s.generation == s_gen; }

// Current but with no valid halves: the integer word is known, its precise position is not.
PgxpShadow plain(uint32_t value) { return PgxpShadow{0, 0, 0, 0, value, s_gen}; }

// Reconciles a shadow with the word really seen. Each half that differs loses its flag, and depth
// goes with it because it belongs to the whole vertex. Shadow 0x00100020 against 0x00110020 keeps
// x and drops y and depth.
void validate(PgxpShadow& s, uint32_t value)
{
    if ((s.flags & FLAG_X_VALID) && ((s.value ^ value) & 0xFFFF))
        s.flags &= static_cast<uint16_t>(~(FLAG_X_VALID | FLAG_DEPTH_VALID));
    if ((s.flags & FLAG_Y_VALID) && (s.value ^ value) > 0xFFFF)
        s.flags &= static_cast<uint16_t>(~(FLAG_Y_VALID | FLAG_DEPTH_VALID));
    s.value = value;
}

PgxpShadow& gpr_shadow(unsigned r) { return s_gpr[r]; }

} // namespace Corvantis::PGXP

using namespace Corvantis::PGXP;

void pgxp_set_enabled(int on)
{
    const bool want = on != 0;
    // The RAM table must exist before precision goes on. If the allocation fails the feature stays
    // off.
    if (want && !s_ram) {
        s_ram = static_cast<PgxpShadow*>(std::calloc(RAM_SHADOWS, sizeof(PgxpShadow)));
        if (!s_ram) {
            if (!s_enabled)
                return;
            pgxp_set_enabled(0);
            return;
        }
    }
    // Repeating the current setting returns here, so it does not throw away live shadows.
    if (want == s_enabled)
        return;
    s_enabled = want;
    // While suppressed, g_pgxp_active must stay false. The invalidation is noted, and the
    // outermost pgxp_suppress_end applies it and takes the new setting from s_enabled.
    if (s_suppress != 0) {
        s_deferred_invalidate = true;
        return;
    }
    bump_generation();
    g_pgxp_active = want;
}

int pgxp_enabled() { return s_enabled ? 1 : 0; }

int pgxp_set_cpu_mode(int on)
{
    s_cpu_mode = on != 0;
    return s_cpu_mode ? 1 : 0;
}

int pgxp_cpu_mode() { return s_cpu_mode ? 1 : 0; }
void pgxp_set_tolerance(float tolerance) { s_tolerance = tolerance; }
float pgxp_tolerance() { return s_tolerance; }

// Inside a suppressed section the bump waits for the end, so lookups such as
// pgxp_get_precise_vertex can still read the existing shadows until then.
void pgxp_invalidate_all()
{
    if (s_suppress != 0)
        s_deferred_invalidate = true;
    else
        bump_generation();
}

// Sections nest by count, and each begin needs its own end. Clearing g_pgxp_active makes the load,
// store, arithmetic and coprocessor hooks return at once.
int pgxp_suppress_begin()
{
    ++s_suppress;
    g_pgxp_active = false;
    return 0;
}

int pgxp_suppress_end()
{
    // An end without a begin is ignored; decrementing would wrap the unsigned count and leave
    // precision suppressed.
    if (s_suppress == 0)
        return 0;
    if (--s_suppress > 0)
        return static_cast<int>(s_suppress);
    if (s_deferred_invalidate) {
        bump_generation();
        s_deferred_invalidate = false;
    }
    g_pgxp_active = s_enabled;
    return g_pgxp_active ? 1 : 0;
}

void pgxp_get_stats(PgxpStats* out)
{
    if (out)
        *out = s_stats;
}

// Mirrors the GTE's screen coordinate FIFO: shadows 13 and 14 move down to 12 and 13, the new
// vertex enters 14, and 15 repeats it. x and y are 16.16, and sxy is the packed word that later
// checks compare against.
void pgxp_gte_push_sxy(int32_t x, int32_t y, int sz3, uint32_t sxy)
{
    if (!g_pgxp_active)
        return;
    ++s_stats.produced;
    s_gte[GTE_SXY_SHADOW] = s_gte[GTE_SXY_SHADOW + 1];
    s_gte[GTE_SXY_SHADOW + 1] = s_gte[GTE_SXY_SHADOW + 2];
    // Zero means no depth, so the position stays usable without the depth flag.
    const uint16_t flags = sz3 != 0 ? FLAGS_XY_VALID | FLAG_DEPTH_VALID : FLAGS_XY_VALID;
    s_gte[GTE_SXY_SHADOW + 2] = PgxpShadow{x, y, static_cast<uint16_t>(sz3), flags, sxy, s_gen};
    s_gte[GTE_SXY_SHADOW + 3] = s_gte[GTE_SXY_SHADOW + 2];
}

void pgxp_gte_reg_written(unsigned n, uint32_t value)
{
    // Tests suppression rather than g_pgxp_active, so it also runs while precision is off. Those
    // shadows go stale when enabling bumps the generation.
    if (s_suppress != 0 || n > 31)
        return;
    s_gte[n] = plain(value);
}

// No word is passed in, so the shadow is copied without validate. Readers compare its value with
// the word they load.
void pgxp_store_gte_reg(uint32_t address, unsigned n)
{
    if (!g_pgxp_active)
        return;
    PgxpShadow* m = memory_shadow(address);
    const PgxpShadow& g = s_gte[n & 31];
    if (!m || !is_current(g))
        return;
    *m = g;
    ++s_stats.swc2_stores;
}

// With check set, the shadow must also describe the given word. On a 0 return x and y are left
// untouched.
int pgxp_get_gte_sxy_checked(unsigned i, uint32_t word, int check, int32_t* x, int32_t* y)
{
    if (i > 3)
        return 0;
    const PgxpShadow& g = s_gte[GTE_SXY_SHADOW + i];
    if (!is_current(g) || (g.flags & FLAGS_XY_VALID) != FLAGS_XY_VALID || (check && g.value != word))
        return 0;
    if (x)
        *x = g.x;
    if (y)
        *y = g.y;
    return 1;
}

int pgxp_get_gte_sxy(unsigned i, int32_t* x, int32_t* y) { return pgxp_get_gte_sxy_checked(i, 0, 0, x, y); }

void psx_pgxp_load(CPUState*, uint32_t instruction, uint32_t address, uint32_t value)
{
    const unsigned rt = insn_rt(instruction);
    if (!g_pgxp_active || rt == 0)
        return;
    switch (insn_op(instruction)) {
    case OP_LW: load_word(rt, address, value); break;
    case OP_LH:
    case OP_LHU: load_half(rt, address, value); break;
    // Byte and unaligned loads cannot carry a precise half, yet the old register shadow must still
    // be replaced.
    default: s_gpr[rt] = plain(value); break;
    }
}

void psx_pgxp_store(CPUState*, uint32_t instruction, uint32_t address, uint32_t value)
{
    if (!g_pgxp_active)
        return;
    PgxpShadow* m = memory_shadow(address);
    if (!m)
        return;
    const unsigned rt = insn_rt(instruction);
    switch (insn_op(instruction)) {
    case OP_SW: store_word(rt, *m, value); break;
    case OP_SH: store_half(rt, *m, address, value); break;
    case OP_SB: store_byte(*m, address, value); break;
    case OP_SWL:
    // These write only part of a word, so the whole shadow is dropped by giving it the reserved
    // generation 0.
    case OP_SWR: m->generation = 0; break;
    default: break;
    }
}

void psx_pgxp_cop2(CPUState*, uint32_t instruction, uint32_t value, uint32_t address)
{
    if (!g_pgxp_active)
        return;
    const unsigned rt = insn_rt(instruction);
    const unsigned rd = insn_rd(instruction);
    switch (insn_op(instruction)) {
    case OP_LWC2: {
        PgxpShadow* m = memory_shadow(address);
        if (m && is_current(*m)) {
            validate(*m, value);
            s_gte[rt] = *m;
        } else {
            s_gte[rt] = plain(value);
        }
        return;
    }
    case OP_SWC2: {
        PgxpShadow* m = memory_shadow(address);
        if (!m)
            return;
        if (is_current(s_gte[rt])) {
            validate(s_gte[rt], value);
            *m = s_gte[rt];
        } else {
            *m = plain(value);
        }
        return;
    }
    case OP_COP2: break;
    default: return;
    }
    switch (insn_rs(instruction)) {
    case COP_MF:
        if (rt == 0)
            return;
        if (is_current(s_gte[rd])) {
            validate(s_gte[rd], value);
            s_gpr[rt] = s_gte[rd];
        } else {
            s_gpr[rt] = plain(value);
        }
        return;
    // Control registers have no shadows, so the CPU register gets a plain one.
    case COP_CF:
        if (rt != 0)
            s_gpr[rt] = plain(value);
        return;
    case COP_MT:
        if (rt != 0 && is_current(s_gpr[rt])) {
            validate(s_gpr[rt], value);
            s_gte[rd] = s_gpr[rt];
        } else {
            s_gte[rd] = plain(value);
        }
        return;
    default: return;
    }
}

// Returns 2 for a position from the memory shadow, 1 for one from the fallback table and 0 for the
// native integers. In every case the non-null outputs are filled.
int pgxp_get_precise_vertex(uint32_t address, uint32_t word, int ix, int iy, int32_t* x, int32_t* y,
                            uint16_t* depth)
{
    ++s_stats.lookups;
    bool found = false;
    bool from_shadow = false;
    int32_t cx = 0, cy = 0;
    uint16_t cdepth = 0;
    // Reads s_enabled, not g_pgxp_active, so vertices are still looked up while tracking is
    // suppressed.
    const PgxpShadow* m = s_enabled && address != NO_ADDRESS ? memory_shadow(address) : nullptr;
    if (m && is_current(*m) && (m->flags & FLAGS_XY_VALID)) {
        // Both halves must be valid for exactly this word; one valid half alone counts as a
        // mismatch and leads to the fallback.
        if (m->value == word && (m->flags & FLAGS_XY_VALID) == FLAGS_XY_VALID) {
            cx = m->x;
            cy = m->y;
            cdepth = (m->flags & FLAG_DEPTH_VALID) ? m->depth : 0;
            found = from_shadow = true;
        } else {
            ++s_stats.value_mismatch;
        }
    }
    if (!found)
        found = gte_geometry_correction_lookup(word, &cx, &cy) != 0;
    // A shadow position rejected here goes straight to the native result; the fallback table is
    // not tried after it.
    if (found && accept_candidate(cx, cy, ix, iy)) {
        ++(from_shadow ? s_stats.dataflow_hit : s_stats.fallback_hit);
        if (cdepth != 0)
            ++s_stats.w_valid;
        if (x)
            *x = cx;
        if (y)
            *y = cy;
        if (depth)
            *depth = cdepth;
        return from_shadow ? 2 : 1;
    }
    ++s_stats.native;
    // Integers widened to 16.16: ix 5 becomes 327680.
    if (x)
        *x = ix * 65536;
    if (y)
        *y = iy * 65536;
    if (depth)
        *depth = 0;
    return 0;
}

// The return value reports usable depth only. With a matching shadow that has no depth, x and y
// are still written and the result is 0.
int pgxp_load_precise_word(uint32_t address, uint32_t word, int32_t* x, int32_t* y, uint16_t* depth)
{
    const PgxpShadow* m = s_enabled ? memory_shadow(address) : nullptr;
    if (!m || !is_current(*m) || m->value != word || (m->flags & FLAGS_XY_VALID) != FLAGS_XY_VALID)
        return 0;
    if (x)
        *x = m->x;
    if (y)
        *y = m->y;
    const bool depth_valid = (m->flags & FLAG_DEPTH_VALID) != 0;
    if (depth)
        *depth = depth_valid ? m->depth : 0;
    return depth_valid && m->depth != 0 ? 1 : 0;
}

void pgxp_test_seed_gte_sxy(unsigned i, uint32_t word, int32_t x, int32_t y, int depth, int current)
{
    if (i > 3)
        return;
    const uint16_t flags = depth != 0 ? FLAGS_XY_VALID | FLAG_DEPTH_VALID : FLAGS_XY_VALID;
    // Generation 0 seeds a stale entry on purpose.
    s_gte[GTE_SXY_SHADOW + i] = PgxpShadow{x, y, static_cast<uint16_t>(depth), flags, word, current ? s_gen : 0};
}

void pgxp_test_get_gte_sxy(unsigned i, uint32_t* word, int32_t* x, int32_t* y, uint16_t* depth, char* ok)
{
    if (i > 3)
        return;
    const PgxpShadow& g = s_gte[GTE_SXY_SHADOW + i];
    if (word)
        *word = g.value;
    if (x)
        *x = g.x;
    if (y)
        *y = g.y;
    if (depth)
        *depth = g.depth;
    if (ok)
        *ok = is_current(g) && (g.flags & FLAGS_XY_VALID) ? 1 : 0;
}

uint32_t pgxp_test_generation() { return s_gen; }
// Lets a test reach the wrap: setting -1 stores 0xFFFFFFFF, and the next bump clears the tables
// and restarts at 1.
void pgxp_test_set_generation(int generation) { s_gen = static_cast<uint32_t>(generation); }
uint32_t pgxp_test_suppress_depth() { return s_suppress; }
int pgxp_test_active() { return g_pgxp_active ? 1 : 0; }
