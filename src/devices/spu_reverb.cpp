// The reverb unit: a step over its work area in sound RAM, run at half rate.
#include "devices/spu_internal.h"

namespace spu {

namespace {

constexpr uint32_t REV_ADDR_MASK = 0x7FFFE;
constexpr int32_t SAMPLE_BYTES = 2;

struct WorkArea {
    int32_t base;
    int32_t size;
};

WorkArea work_area()
{
    const int32_t base = static_cast<int32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
    return {base, static_cast<int32_t>(SPU_RAM_BYTES) - base};
}

int32_t reg_s(int r) { return static_cast<int16_t>(core.regs[r]); }
int32_t reg_units(int r) { return static_cast<int32_t>(core.regs[r]) << ADDR_UNIT_SHIFT; }

// Product of two signed values, shifted arithmetically by 15, without overflow.
int32_t mul15(int64_t a, int64_t b) { return static_cast<int32_t>((a * b) >> 15); }

class Step {
public:
    explicit Step(WorkArea wa)
        : wa_(wa), cur_(core.rev_cur - wa.base), irq_enabled_((core.regs[REG_SPUCNT] & CNT_IRQ_ENABLE) != 0)
    {
    }

    uint32_t addr(int reg, int32_t offset) const
    {
        int32_t rel = reg_units(reg) + offset + cur_;
        // Most addresses already lie inside the area: wrap (a division) only when not.
        if (static_cast<uint32_t>(rel) >= static_cast<uint32_t>(wa_.size)) {
            rel %= wa_.size;
            if (rel < 0) rel += wa_.size;
        }
        return static_cast<uint32_t>(wa_.base + rel) & REV_ADDR_MASK;
    }

    int32_t read(int reg, int32_t offset = 0) const
    {
        const uint32_t a = addr(reg, offset);
        if (irq_enabled_) irq_check_slow(a, SAMPLE_BYTES);
        return ram_read16(a);
    }

    // [X - 1]: the sample before the register's address.
    int32_t read_prev(int reg) const { return read(reg, -SAMPLE_BYTES); }

    void write(int reg, int32_t value) const
    {
        const uint32_t a = addr(reg, 0);
        if (irq_enabled_) irq_check_slow(a, SAMPLE_BYTES);
        ram_write16(a, clamp16(value));
    }

private:
    WorkArea wa_;
    int32_t cur_;  // the current position inside the area
    bool irq_enabled_;  // SPUCNT holds still during a step
};

// [m] := [m - 1] + vIIR * (input + wall term - [m - 1]); the reads happen either way.
inline void reflection(const Step& st, int m_reg, int d_reg, int32_t in, bool write)
{
    const int32_t prev = st.read_prev(m_reg);
    const int32_t other = st.read(d_reg);
    if (!write) return;
    const int32_t target = mul15(other, reg_s(REV_VWALL)) + in - prev;
    st.write(m_reg, prev + mul15(reg_s(REV_VIIR), target));
}

inline int32_t comb_sum(const Step& st, const int regs[4])
{
    static constexpr int VCOMB[4] = {REV_VCOMB1, REV_VCOMB2, REV_VCOMB3, REV_VCOMB4};
    int32_t sum = 0;
    for (int n = 0; n < 4; ++n) sum += mul15(reg_s(VCOMB[n]), st.read(regs[n]));
    return sum;
}

void advance_position()
{
    const int32_t base = static_cast<int32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
    core.rev_cur = (core.rev_cur + SAMPLE_BYTES) & static_cast<int32_t>(REV_ADDR_MASK);
    if (core.rev_cur < base) core.rev_cur = base;
}

}  // namespace

void reverb_reset_position()
{
    core.rev_cur = static_cast<int32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
}

void reverb_step(int32_t in_l, int32_t in_r, bool w)
{
    const Step st(work_area());
    const int32_t lin = w ? mul15(in_l, reg_s(REV_VLIN)) : 0;
    const int32_t rin = w ? mul15(in_r, reg_s(REV_VRIN)) : 0;

    // 1. Same-side and cross-side reflections.
    reflection(st, REV_MLSAME, REV_DLSAME, lin, w);
    reflection(st, REV_MRSAME, REV_DRSAME, rin, w);
    reflection(st, REV_MLDIFF, REV_DRDIFF, lin, w);
    reflection(st, REV_MRDIFF, REV_DLDIFF, rin, w);

    // 2. Comb filters.
    static constexpr int L_COMB[4] = {REV_MLCOMB1, REV_MLCOMB2, REV_MLCOMB3, REV_MLCOMB4};
    static constexpr int R_COMB[4] = {REV_MRCOMB1, REV_MRCOMB2, REV_MRCOMB3, REV_MRCOMB4};
    const int32_t comb_l = comb_sum(st, L_COMB);
    const int32_t comb_r = comb_sum(st, R_COMB);

    // 3-4. Two all-pass stages.
    const int32_t vapf1 = reg_s(REV_VAPF1);
    const int32_t vapf2 = reg_s(REV_VAPF2);
    const int32_t dapf1 = -reg_units(REV_DAPF1);
    const int32_t dapf2 = -reg_units(REV_DAPF2);

    const int32_t n = comb_l - mul15(vapf1, st.read(REV_MLAPF1, dapf1));
    int32_t p = mul15(vapf1, clamp16(n));
    if (w) st.write(REV_MLAPF1, n);
    p += st.read(REV_MLAPF1, dapf1);
    const int32_t o = comb_r - mul15(vapf1, st.read(REV_MRAPF1, dapf1));
    if (w) st.write(REV_MRAPF1, o);

    int32_t s = st.read(REV_MRAPF1, dapf1) + mul15(vapf1, clamp16(o));
    p -= mul15(vapf2, st.read(REV_MLAPF2, dapf2));
    int32_t u = mul15(vapf2, clamp16(p));
    if (w) st.write(REV_MLAPF2, p);
    u += st.read(REV_MLAPF2, dapf2);
    s -= mul15(vapf2, st.read(REV_MRAPF2, dapf2));
    if (w) st.write(REV_MRAPF2, s);

    // 5. Output volumes.
    core.rev_out_l = mul15(clamp16(u), reg_s(REG_REVERB_VOL_L));
    const int32_t right = st.read(REV_MRAPF2, dapf2) + mul15(vapf2, clamp16(s));
    core.rev_out_r = mul15(clamp16(right), reg_s(REG_REVERB_VOL_R));

    advance_position();
}

}  // namespace spu
