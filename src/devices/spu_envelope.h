// Internal: the envelope rule shared by the ADSR and the volume sweeps. Inline:
// it runs for every voice and sample.
#pragma once

#include "devices/spu_internal.h"

namespace spu {

namespace envelope_detail {

constexpr int32_t FULL_INCREMENT = 0x8000;
constexpr int32_t COUNTER_CARRY = 0x8000;
// Exponential increases slow down above this level.
constexpr int16_t EXP_SLOW_LEVEL = 0x6000;
// Rates up to this one step every sample with a scaled step; above, the step is
// the base and the increment shrinks.
constexpr int SCALED_STEP_MAX_RATE = 43;
constexpr int UNIT_STEP_MAX_RATE = 47;
constexpr int EXP_HALF_STEP_MIN_RATE = 40;
constexpr int RATE_SHIFT_BIAS = 11;

struct StepPlan {
    int32_t step;
    int32_t increment;
};

inline StepPlan plan_increase(const EnvelopeRule& rule, int16_t level)
{
    const int r = rule.rate;
    const int s = r >> 2;
    const int32_t base = 7 - (r & 3);
    const bool slow = rule.exponential && level >= EXP_SLOW_LEVEL;
    if (r <= SCALED_STEP_MAX_RATE) {
        StepPlan p{base << (RATE_SHIFT_BIAS - s), FULL_INCREMENT};
        if (slow) {
            if (r >= EXP_HALF_STEP_MIN_RATE) {
                p.step >>= 1;
                p.increment = FULL_INCREMENT / 2;
            } else {
                p.step >>= 2;
            }
        }
        return p;
    }
    if (r <= UNIT_STEP_MAX_RATE) return {base, slow ? FULL_INCREMENT / 4 : FULL_INCREMENT};
    int32_t inc = FULL_INCREMENT >> (s - RATE_SHIFT_BIAS);
    if (slow) inc /= 4;
    if (inc == 0 && r != rule.top_rate) inc = 1;
    return {base, inc};
}

inline StepPlan plan_decrease(const EnvelopeRule& rule, int16_t level)
{
    const int r = rule.rate;
    const int s = r >> 2;
    const int32_t base = (r & 3) - 8;
    StepPlan p{base, FULL_INCREMENT};
    if (r <= SCALED_STEP_MAX_RATE) {
        p.step = base * (1 << (RATE_SHIFT_BIAS - s));
    } else if (r > UNIT_STEP_MAX_RATE) {
        p.increment = FULL_INCREMENT >> (s - RATE_SHIFT_BIAS);
        if (p.increment == 0 && r != rule.top_rate) p.increment = 1;
    }
    if (rule.exponential) p.step = (p.step * level) >> 15;
    return p;
}

}  // namespace envelope_detail

// The step and counter increment of one envelope step at a level.
inline envelope_detail::StepPlan envelope_plan(const EnvelopeRule& rule, int16_t level)
{
    using namespace envelope_detail;
    return rule.decrease ? plan_decrease(rule, level) : plan_increase(rule, level);
}

inline int16_t envelope_apply(const envelope_detail::StepPlan& p, int16_t level, int& counter)
{
    if ((counter + p.increment) & envelope_detail::COUNTER_CARRY) {
        counter = 0;
        return static_cast<int16_t>(std::clamp<int32_t>(level + p.step, 0, LEVEL_MAX));
    }
    counter += p.increment;
    return level;
}

inline int16_t envelope_step(const EnvelopeRule& rule, int16_t level, int& counter)
{
    return envelope_apply(envelope_plan(rule, level), level, counter);
}

namespace envelope_detail {

constexpr uint16_t ADSR1_ATTACK_EXP = 0x8000;
constexpr int ADSR1_ATTACK_RATE_POS = 8;
constexpr int ADSR1_DECAY_RATE_POS = 4;
constexpr uint16_t ADSR1_DECAY_RATE_MASK = 0x0F;
constexpr uint16_t ADSR1_SUSTAIN_LEVEL_MASK = 0x0F;
constexpr int32_t SUSTAIN_LEVEL_UNIT = 0x800;
constexpr uint16_t ADSR2_SUSTAIN_EXP = 0x8000;
constexpr uint16_t ADSR2_SUSTAIN_DECREASE = 0x4000;
constexpr int ADSR2_SUSTAIN_RATE_POS = 6;
constexpr uint16_t ADSR2_RELEASE_EXP = 0x0020;
constexpr uint16_t ADSR2_RELEASE_RATE_MASK = 0x1F;
// Decay and release rates are given in units of 4.
constexpr int RATE_UNIT_SHIFT = 2;

}  // namespace envelope_detail

// The rule of an ADSR phase.
inline EnvelopeRule adsr_rule(uint8_t phase, uint16_t adsr1, uint16_t adsr2)
{
    using namespace envelope_detail;
    switch (phase) {
    case PHASE_ATTACK:
        return {(adsr1 >> ADSR1_ATTACK_RATE_POS) & SWEEP_RATE_MASK, false, (adsr1 & ADSR1_ATTACK_EXP) != 0, TOP_RATE};
    case PHASE_DECAY:
        return {((adsr1 >> ADSR1_DECAY_RATE_POS) & ADSR1_DECAY_RATE_MASK) << RATE_UNIT_SHIFT, true, true, TOP_RATE};
    case PHASE_SUSTAIN:
        return {(adsr2 >> ADSR2_SUSTAIN_RATE_POS) & SWEEP_RATE_MASK, (adsr2 & ADSR2_SUSTAIN_DECREASE) != 0,
                (adsr2 & ADSR2_SUSTAIN_EXP) != 0, TOP_RATE};
    default:
        return {(adsr2 & ADSR2_RELEASE_RATE_MASK) << RATE_UNIT_SHIFT, true, (adsr2 & ADSR2_RELEASE_EXP) != 0,
                RELEASE_TOP_RATE};
    }
}

// Attack ends at the start of a sample whose level is full; decay runs in that sample.
inline void adsr_enter_sample(SpuVoice& v)
{
    if (v.adsr_phase == PHASE_ATTACK && v.adsr_level == LEVEL_MAX) v.adsr_phase = PHASE_DECAY;
}

// After the step: decay gives way to sustain below the sustain level; a release at 0 ends the voice.
inline void adsr_leave_sample(SpuVoice& v, uint16_t adsr1)
{
    using namespace envelope_detail;
    if (v.adsr_phase == PHASE_DECAY) {
        if (v.adsr_level < ((adsr1 & ADSR1_SUSTAIN_LEVEL_MASK) + 1) * SUSTAIN_LEVEL_UNIT) v.adsr_phase = PHASE_SUSTAIN;
    } else if (v.adsr_phase == PHASE_RELEASE && v.adsr_level == 0) {
        v.active = 0;
    }
}

inline void adsr_step(SpuVoice& v, uint16_t adsr1, uint16_t adsr2)
{
    adsr_enter_sample(v);
    v.adsr_level = envelope_step(adsr_rule(v.adsr_phase, adsr1, adsr2), v.adsr_level, v.env_counter);
    adsr_leave_sample(v, adsr1);
}

inline void sweep_step(VolumeSweep& sweep, uint16_t reg)
{
    const bool negative = (reg & SWEEP_NEGATIVE) != 0;
    const int32_t stored = negative ? -static_cast<int32_t>(sweep.level) : sweep.level;
    const int16_t magnitude = static_cast<int16_t>(std::clamp<int32_t>(stored, 0, LEVEL_MAX));
    const EnvelopeRule rule{reg & SWEEP_RATE_MASK, (reg & SWEEP_DECREASE) != 0, (reg & SWEEP_EXPONENTIAL) != 0,
                            TOP_RATE};
    int counter = static_cast<int>(sweep.counter);
    const int16_t result = envelope_step(rule, magnitude, counter);
    sweep.counter = static_cast<uint32_t>(counter);
    sweep.level = negative ? static_cast<int16_t>(-result) : result;
}

}  // namespace spu
