// Self-check settings from the environment and the input mash generator.
#include <cerrno>
#include <cstdlib>

#include "diagnostics/selfcheck_internal.h"

namespace {

// Turns environment variables into bounded self-check settings and produces a repeatable stream of
// random pad words. Text goes through number, which parses it or falls back, and numeric settings
// with limits then pass through clamp. The mash keeps its whole state in the caller's
// SelfcheckMash, so the same seed, rate and sequence of boundaries give the same words.
constexpr uint32_t kIntervalDefault = 600, kIntervalMin = 120, kIntervalMax = 1000000;
constexpr uint32_t kSpanDefault = 32, kSpanMin = 4, kSpanMax = 120;
constexpr uint32_t kPrimeDefault = 1, kPrimeMax = 4;
constexpr uint32_t kRateDefault = 75, kRateMin = 1, kRateMax = 100;
constexpr uint32_t kSeedDefault = 0xC0FFEE;
constexpr uint32_t kRngZeroReplacement = 0xA5A5A5A5;
constexpr uint16_t kNoButtons = 0xFFFF;
constexpr uint16_t kStartBit = 0x0008;
constexpr uint32_t kStartPercent = 8;
constexpr uint32_t kHoldChoices = 3;
// Up, Down, Left, Right, Triangle, Circle, Cross, Square, L1, R1, L2, R2.
constexpr uint16_t kMashBits[] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x2000,
                                  0x4000, 0x8000, 0x0400, 0x0800, 0x0100, 0x0200};
constexpr uint32_t kMashBitCount = sizeof kMashBits / sizeof kMashBits[0];

// An unsigned decimal setting; fallback when unset, empty or not a number.
uint32_t number(SelfcheckEnvGet get, const char* name, uint32_t fallback)
{
    const char* v = get(name);
    // Signs are refused here because strtoull accepts a minus and wraps the value to a huge
    // positive one.
    if (!v || !*v || *v == '-' || *v == '+') return fallback;
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    if (end == v || *end != '\0') return fallback;
    // Too large a number saturates instead of falling back, so an interval of 5000000000 is
    // clamped to 1000000, not reset to 600.
    if (errno == ERANGE || n > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(n);
}

uint32_t clamp(uint32_t v, uint32_t lo, uint32_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

SelfcheckSettings selfcheck_read_settings(SelfcheckEnvGet get)
{
    SelfcheckSettings s{};
    const char* master = get("PSX_RB_SELFCHECK");
    // Just the first character counts: "0" and "01" mean off, "no" means on.
    s.enabled = master && master[0] && master[0] != '0';
    s.interval = clamp(number(get, "PSX_RB_SELFCHECK_INTERVAL", kIntervalDefault), kIntervalMin, kIntervalMax);
    s.span = clamp(number(get, "PSX_RB_SELFCHECK_SPAN", kSpanDefault), kSpanMin, kSpanMax);
    s.fault = number(get, "PSX_RB_SELFCHECK_FAULT", 0) != 0;
    s.prime = clamp(number(get, "PSX_RB_SELFCHECK_PRIME", kPrimeDefault), 0, kPrimeMax);
    s.mash = number(get, "PSX_RB_SELFCHECK_MASH", 0) != 0;
    s.mash_rate = clamp(number(get, "PSX_RB_SELFCHECK_MASH_RATE", kRateDefault), kRateMin, kRateMax);
    s.mash_seed = number(get, "PSX_RB_SELFCHECK_MASH_SEED", kSeedDefault);
    if (s.mash_seed == 0) s.mash_seed = 1;
    return s;
}

SelfcheckMash selfcheck_mash_start(uint32_t seed)
{
    return SelfcheckMash{seed, kNoButtons, 0, 0xFFFFFFFFu, 0};
}

uint32_t selfcheck_mash_next(uint32_t* state)
{
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Zero maps to itself under xorshift, so the generator would be stuck there.
    if (x == 0) x = kRngZeroReplacement;
    *state = x;
    return x;
}

uint16_t selfcheck_mash_word(SelfcheckMash* m, uint32_t boundary, uint32_t rate)
{
    // Returning before any draw keeps the generator still when a boundary is asked for again. Just
    // the latest boundary is remembered.
    if (m->latched_boundary == boundary) return m->word;
    m->latched_boundary = boundary;
    if (m->hold_left > 0) {
        --m->hold_left;
        return m->word;
    }
    uint16_t word = kNoButtons;
    // At rate 75, remainders 0 to 74 press buttons and 75 to 99 release them all.
    if (selfcheck_mash_next(&m->rng) % 100 >= rate) {
        m->hold_left = selfcheck_mash_next(&m->rng) % kHoldChoices;
    } else {
        const uint32_t extra = selfcheck_mash_next(&m->rng) % kHoldChoices;
        uint16_t bits = kMashBits[selfcheck_mash_next(&m->rng) % kMashBitCount];
        for (uint32_t i = 0; i < extra; ++i) bits |= kMashBits[selfcheck_mash_next(&m->rng) % kMashBitCount];
        if (selfcheck_mash_next(&m->rng) % 100 < kStartPercent) bits |= kStartBit;
        // Pressed buttons are 0 bits in the pad word: bits 0x4008 become 0xBFF7.
        word = static_cast<uint16_t>(~bits);
        // A press lasts 1 to 3 further boundaries, a release 0 to 2.
        m->hold_left = selfcheck_mash_next(&m->rng) % kHoldChoices + 1;
    }
    if (word != m->word) ++m->edges;
    m->word = word;
    return word;
}
