// The reverb unit: a step over its work area in sound RAM, run at half rate.
#include "devices/spu_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spu {

namespace {

constexpr uint32_t REV_ADDR_MASK = 0x7FFFE;
constexpr int32_t SAMPLE_BYTES = 2;

// Coefficients and volumes are signed 16-bit fractions, while reg_units reads the same storage as
// unsigned address units and returns bytes.
int32_t reg_s(int r) { return static_cast<int16_t>(core.regs[r]); }
int32_t reg_units(int r) { return static_cast<int32_t>(core.regs[r]) << ADDR_UNIT_SHIFT; }

// Product of two signed values, shifted arithmetically by 15, without overflow.
int32_t mul15(int64_t a, int64_t b) { return static_cast<int32_t>((a * b) >> 15); }

// The value in [0, m) congruent to v.
int32_t wrap_into(int32_t v, int32_t m)
{
    // The remainder takes the sign of v in C++, so a negative one needs m added: -2 with m = 4096
    // stays -2 and becomes 4094.
    v %= m;
    return v < 0 ? v + m : v;
}

// Every access of a step, in the order the step makes them.
enum Slot {
    // The numbering matters: reflection expects m - 1, d and m in a row, and comb_sum expects four
    // combs in a row.
    S_MLSAME_PREV, S_DLSAME, S_MLSAME,
    S_MRSAME_PREV, S_DRSAME, S_MRSAME,
    S_MLDIFF_PREV, S_DRDIFF, S_MLDIFF,
    S_MRDIFF_PREV, S_DLDIFF, S_MRDIFF,
    S_MLCOMB1, S_MLCOMB2, S_MLCOMB3, S_MLCOMB4,
    S_MRCOMB1, S_MRCOMB2, S_MRCOMB3, S_MRCOMB4,
    S_MLAPF1_D, S_MLAPF1, S_MRAPF1_D, S_MRAPF1,
    S_MLAPF2_D, S_MLAPF2, S_MRAPF2_D, S_MRAPF2,
    SLOT_COUNT
};
constexpr int SLOTS_PADDED = 28;
static_assert(SLOT_COUNT == SLOTS_PADDED && SLOTS_PADDED % 4 == 0, "slots come in fours");

// The registers a step reads, taken once for a render call (they hold still
// during one): each access's offset inside the work area, reduced into it, and
// the coefficients.
struct ReverbPlan {
    // The alignment is required by the aligned SSE2 loads in Step.
    alignas(16) int32_t offset[SLOTS_PADDED];
    int32_t base;
    int32_t size;
    int32_t vlin, vrin, vwall, viir, vapf1, vapf2, vol_l, vol_r;
    int32_t vcomb[4];
    bool irq_enabled;
};

// Filled by reverb_begin_call and read by reverb_step, so a register written between the two takes
// effect at the next call.
ReverbPlan plan;

void make_plan()
{
    ReverbPlan& p = plan;
    p.base = static_cast<int32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
    p.size = static_cast<int32_t>(SPU_RAM_BYTES) - p.base;
    // Negated because the all-pass stages look back from their own address; wrap_into brings a
    // result below zero round to the end of the area.
    const int32_t dapf1 = -reg_units(REV_DAPF1);
    const int32_t dapf2 = -reg_units(REV_DAPF2);
    const struct {
        Slot slot;
        int reg;
        int32_t delta;
    } at[SLOT_COUNT] = {
        {S_MLSAME_PREV, REV_MLSAME, -SAMPLE_BYTES}, {S_DLSAME, REV_DLSAME, 0},    {S_MLSAME, REV_MLSAME, 0},
        {S_MRSAME_PREV, REV_MRSAME, -SAMPLE_BYTES}, {S_DRSAME, REV_DRSAME, 0},    {S_MRSAME, REV_MRSAME, 0},
        {S_MLDIFF_PREV, REV_MLDIFF, -SAMPLE_BYTES}, {S_DRDIFF, REV_DRDIFF, 0},    {S_MLDIFF, REV_MLDIFF, 0},
        {S_MRDIFF_PREV, REV_MRDIFF, -SAMPLE_BYTES}, {S_DLDIFF, REV_DLDIFF, 0},    {S_MRDIFF, REV_MRDIFF, 0},
        {S_MLCOMB1, REV_MLCOMB1, 0},                {S_MLCOMB2, REV_MLCOMB2, 0},  {S_MLCOMB3, REV_MLCOMB3, 0},
        {S_MLCOMB4, REV_MLCOMB4, 0},                {S_MRCOMB1, REV_MRCOMB1, 0},  {S_MRCOMB2, REV_MRCOMB2, 0},
        {S_MRCOMB3, REV_MRCOMB3, 0},                {S_MRCOMB4, REV_MRCOMB4, 0},  {S_MLAPF1_D, REV_MLAPF1, dapf1},
        {S_MLAPF1, REV_MLAPF1, 0},                  {S_MRAPF1_D, REV_MRAPF1, dapf1}, {S_MRAPF1, REV_MRAPF1, 0},
        {S_MLAPF2_D, REV_MLAPF2, dapf2},            {S_MLAPF2, REV_MLAPF2, 0},    {S_MRAPF2_D, REV_MRAPF2, dapf2},
        {S_MRAPF2, REV_MRAPF2, 0},
    };
    // Offsets are reduced here once, which lets Step wrap with a single subtraction instead of a
    // division per access.
    for (const auto& a : at) p.offset[a.slot] = wrap_into(reg_units(a.reg) + a.delta, p.size);
    p.vlin = reg_s(REV_VLIN);
    p.vrin = reg_s(REV_VRIN);
    p.vwall = reg_s(REV_VWALL);
    p.viir = reg_s(REV_VIIR);
    p.vapf1 = reg_s(REV_VAPF1);
    p.vapf2 = reg_s(REV_VAPF2);
    p.vol_l = reg_s(REG_REVERB_VOL_L);
    p.vol_r = reg_s(REG_REVERB_VOL_R);
    static constexpr int VCOMB[4] = {REV_VCOMB1, REV_VCOMB2, REV_VCOMB3, REV_VCOMB4};
    for (int n = 0; n < 4; ++n) p.vcomb[n] = reg_s(VCOMB[n]);
    p.irq_enabled = (core.regs[REG_SPUCNT] & CNT_IRQ_ENABLE) != 0;
}

// The addresses of one step's accesses, all worked out before the first.
class Step {
public:
    explicit Step(const ReverbPlan& p) : irq_enabled_(p.irq_enabled)
    {
        int32_t cur = core.rev_cur - p.base;
        // As unsigned, a negative position becomes a huge number, so one comparison catches both a
        // position below the base and one past the end.
        if (static_cast<uint32_t>(cur) >= static_cast<uint32_t>(p.size)) cur = wrap_into(cur, p.size);
        // Offset and position both lie inside the area, so one subtraction wraps their sum.
#if defined(__SSE2__)
        const __m128i vcur = _mm_set1_epi32(cur);
        const __m128i vsize = _mm_set1_epi32(p.size);
        // SSE2 has no signed greater-or-equal comparison, so rel >= size is tested as rel > size -
        // 1.
        const __m128i vlast = _mm_set1_epi32(p.size - 1);
        const __m128i vbase = _mm_set1_epi32(p.base);
        const __m128i vmask = _mm_set1_epi32(static_cast<int32_t>(REV_ADDR_MASK));
        for (int i = 0; i < SLOTS_PADDED; i += 4) {
            __m128i rel = _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(p.offset + i)), vcur);
            // The comparison gives all ones or zero, which selects size or 0 to subtract. With
            // size 0x1000, offset 0xFF0 and position 0x20, rel is 0x1010 and wraps to 0x10.
            rel = _mm_sub_epi32(rel, _mm_and_si128(_mm_cmpgt_epi32(rel, vlast), vsize));
            _mm_store_si128(reinterpret_cast<__m128i*>(addr_ + i), _mm_and_si128(_mm_add_epi32(rel, vbase), vmask));
        }
#else
        for (int i = 0; i < SLOTS_PADDED; ++i) {
            int32_t rel = p.offset[i] + cur;
            if (rel >= p.size) rel -= p.size;
            addr_[i] = static_cast<uint32_t>(p.base + rel) & REV_ADDR_MASK;
        }
#endif
    }

    int32_t read(Slot s) const
    {
        const uint32_t a = addr_[s];
        // Reads are checked as well as writes, so dropping a read that looks redundant would also
        // drop an interrupt check.
        if (irq_enabled_) irq_check_slow(a, SAMPLE_BYTES);
        return ram_read16(a);
    }

    void write(Slot s, int32_t value) const
    {
        const uint32_t a = addr_[s];
        if (irq_enabled_) irq_check_slow(a, SAMPLE_BYTES);
        // Filter sums can exceed 16 bits, so they saturate here instead of wrapping round.
        ram_write16(a, clamp16(value));
    }

private:
    alignas(16) uint32_t addr_[SLOTS_PADDED];
    bool irq_enabled_;
};

// [m] := [m - 1] + vIIR * (input + wall term - [m - 1]); the reads happen either way.
// The slots of m - 1, d and m follow each other.
inline void reflection(const Step& st, const ReverbPlan& p, int first, int32_t in, bool write)
{
    const int32_t prev = st.read(static_cast<Slot>(first));
    const int32_t other = st.read(static_cast<Slot>(first + 1));
    if (!write) return;
    const int32_t target = mul15(other, p.vwall) + in - prev;
    // With prev 1000, in 500, no wall term and vIIR 0x4000 (one half), target is -500 and the new
    // value is 1000 - 250 = 750.
    st.write(static_cast<Slot>(first + 2), prev + mul15(p.viir, target));
}

inline int32_t comb_sum(const Step& st, const ReverbPlan& p, int first)
{
    int32_t sum = 0;
    // Each product is shifted before it is added, so rounding happens per tap; the sum is left
    // unclamped for the all-pass stage.
    for (int n = 0; n < 4; ++n) sum += mul15(p.vcomb[n], st.read(static_cast<Slot>(first + n)));
    return sum;
}

void advance_position(int32_t base)
{
    // Past the end of RAM the mask gives 0, which the next line lifts to the base: 0x7FFFE + 2
    // wraps to 0, then to base.
    core.rev_cur = (core.rev_cur + SAMPLE_BYTES) & static_cast<int32_t>(REV_ADDR_MASK);
    if (core.rev_cur < base) core.rev_cur = base;
}

}  // namespace

void reverb_reset_position()
{
    core.rev_cur = static_cast<int32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
}

void reverb_begin_call() { make_plan(); }

// Runs one step for a pair of input samples. With w false the input counts as zero and nothing is
// stored, but all reads, their interrupt checks and the outputs still happen, and the position
// still advances.
void reverb_step(int32_t in_l, int32_t in_r, bool w)
{
    const ReverbPlan& p = plan;
    const Step st(p);
    const int32_t lin = w ? mul15(in_l, p.vlin) : 0;
    const int32_t rin = w ? mul15(in_r, p.vrin) : 0;

    // 1. Same-side and cross-side reflections.
    reflection(st, p, S_MLSAME_PREV, lin, w);
    reflection(st, p, S_MRSAME_PREV, rin, w);
    // The cross-side pair takes its wall term from the opposite channel; that crossing is made by
    // the slot order, not by the arguments.
    reflection(st, p, S_MLDIFF_PREV, lin, w);
    reflection(st, p, S_MRDIFF_PREV, rin, w);

    // 2. Comb filters.
    const int32_t comb_l = comb_sum(st, p, S_MLCOMB1);
    const int32_t comb_r = comb_sum(st, p, S_MRCOMB1);

    // 3-4. Two all-pass stages.
    const int32_t vapf1 = p.vapf1;
    const int32_t vapf2 = p.vapf2;
    const int32_t n = comb_l - mul15(vapf1, st.read(S_MLAPF1_D));
    // Feeds forward the saturated value, the same one that is stored in RAM.
    int32_t q = mul15(vapf1, clamp16(n));
    if (w) st.write(S_MLAPF1, n);
    // The delayed sample is read again on purpose: when the displacement wraps to zero, this
    // address is the one just written, and the new value must be seen.
    q += st.read(S_MLAPF1_D);
    const int32_t o = comb_r - mul15(vapf1, st.read(S_MRAPF1_D));
    if (w) st.write(S_MRAPF1, o);

    int32_t s = st.read(S_MRAPF1_D) + mul15(vapf1, clamp16(o));
    // q now becomes the second stage's input; it is clamped where it is used and stored, not here.
    q -= mul15(vapf2, st.read(S_MLAPF2_D));
    int32_t u = mul15(vapf2, clamp16(q));
    if (w) st.write(S_MLAPF2, q);
    u += st.read(S_MLAPF2_D);
    s -= mul15(vapf2, st.read(S_MRAPF2_D));
    if (w) st.write(S_MRAPF2, s);

    // 5. Output volumes.
    core.rev_out_l = mul15(clamp16(u), p.vol_l);
    const int32_t right = st.read(S_MRAPF2_D) + mul15(vapf2, clamp16(s));
    core.rev_out_r = mul15(clamp16(right), p.vol_r);

    // Comes last, since the addresses in st belong to the old position.
    advance_position(p.base);
}

}  // namespace spu
