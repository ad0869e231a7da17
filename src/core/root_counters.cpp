// The three root counters at 0x1F801100-0x1F80112F. They are advanced lazily by the
// device catch-up and jump from event to event instead of ticking one by one.
#include "core/core.h"

#include "core/records.h"

#include <algorithm>

namespace {

constexpr uint32_t TIMER_COUNT = 3;
constexpr uint32_t TIMERS_BASE = 0x1F801100;
// Last byte of the block, inclusive: 0x1F801100 plus three strides of 16, less one.
constexpr uint32_t TIMERS_END = 0x1F80112F;
constexpr uint32_t TIMER_STRIDE = 16;
constexpr uint32_t REG_COUNT = 0;
constexpr uint32_t REG_MODE = 4;
constexpr uint32_t REG_TARGET = 8;

constexpr uint32_t MODE_RESET_ON_TARGET = 1u << 3;
constexpr uint32_t MODE_IRQ_ON_TARGET = 1u << 4;
constexpr uint32_t MODE_IRQ_ON_WRAP = 1u << 5;
constexpr uint32_t MODE_REPEAT = 1u << 6;
constexpr uint32_t MODE_TOGGLE = 1u << 7;
constexpr uint32_t MODE_ALT_SOURCE = 1u << 8;   // counter 0 dot clock, counter 1 hblank
constexpr uint32_t MODE_SYSCLK_DIV8 = 1u << 9;  // counter 2 only
constexpr uint32_t MODE_NO_IRQ_REQUEST = 1u << 10;
constexpr uint32_t MODE_TARGET_REACHED = 1u << 11;
constexpr uint32_t MODE_WRAP_REACHED = 1u << 12;
// Bits 0 to 9 come from the guest's mode write; bits 10 to 12 are status kept by this code.
constexpr uint32_t MODE_WRITABLE = 0x3FF;

constexpr uint32_t COUNTER_RANGE = 0x10000;
constexpr uint32_t FIRST_TIMER_LINE = 4;
// Event ring detail of counter 0 (the others follow).
constexpr uint32_t EVENT_SOURCE_BASE = 24;
// Horizontal blanks per frame, for the stepping form.
constexpr uint32_t HBLANKS_PER_FRAME = 263;

// toggle is 0 or 1 and matters only in toggle mode. It lives outside mode, so snapshots carry it
// separately.
struct Timer {
    uint16_t count;
    uint32_t mode;
    uint16_t target;
    uint32_t toggle;
};

Timer timers[TIMER_COUNT];
// CPU cycles already spent towards each counter's next tick, used only when a tick takes more than
// one cycle. It stays below cycles_per_tick because timers_advance stores a remainder and a mode
// write, which may change the divisor, clears it.
uint32_t timer_frac[TIMER_COUNT];
// Counts every firing, including those in toggle mode that raise no interrupt.
uint64_t g_timer_irq_fired[TIMER_COUNT];
// The clock at each counter's last count reads, the newest at index `count_reads[i] % READS_KEPT`.
constexpr uint32_t READS_KEPT = 4;
uint64_t count_read_cycles[TIMER_COUNT][READS_KEPT];
uint32_t count_reads[TIMER_COUNT];

// CPU cycles per tick of counter i, 1 when it runs from the system clock.
uint32_t cycles_per_tick(uint32_t i)
{
    static constexpr uint32_t ALT_CYCLES[TIMER_COUNT] = {5, 2146, 8};
    static constexpr uint32_t ALT_BIT[TIMER_COUNT] = {MODE_ALT_SOURCE, MODE_ALT_SOURCE,
                                                      MODE_SYSCLK_DIV8};
    return (timers[i].mode & ALT_BIT[i]) ? ALT_CYCLES[i] : 1;
}

uint32_t ticks_to_target(const Timer& t)
{
    // A counter already at its target has a full lap of 65,536 ticks to go, so the result is never
    // 0 and the stepping loops always progress. Below the current count the distance runs through
    // the wrap: count 0x10 and target 0x08 give 0xFFF8.
    return t.count == t.target ? COUNTER_RANGE : (uint32_t(t.target) - t.count) & 0xFFFF;
}

uint32_t ticks_to_wrap(const Timer& t) { return COUNTER_RANGE - t.count; }

// Ticks until the counter's next enabled interrupt, 0 when none is enabled.
uint32_t ticks_to_irq(const Timer& t)
{
    bool on_target = t.mode & MODE_IRQ_ON_TARGET;
    bool on_wrap = t.mode & MODE_IRQ_ON_WRAP;
    if (on_target && on_wrap)
        return std::min(ticks_to_target(t), ticks_to_wrap(t));
    if (on_target)
        return ticks_to_target(t);
    if (on_wrap)
        return ticks_to_wrap(t);
    return 0;
}

// The count after `ticks` more ticks, as stepping would leave it (an interrupt changes no count).
uint16_t count_after(const Timer& timer, uint32_t ticks)
{
    // Works on a copy, so predicting a count sets no reached flags and raises nothing. The loop
    // must step and reset exactly as timer_advance_counts does, or predictions drift from the real
    // count.
    Timer t = timer;
    while (ticks > 0) {
        uint32_t to_target = ticks_to_target(t);
        uint32_t step = std::min({ticks, to_target, ticks_to_wrap(t)});
        t.count = uint16_t(t.count + step);
        ticks -= step;
        if (step == to_target && (t.mode & MODE_RESET_ON_TARGET))
            t.count = 0;
    }
    return t.count;
}

// Splits an address into counter and register offset: 0x1F801124 gives counter 2, offset 4. Both
// outputs are untouched when it returns false.
bool timer_index(uint32_t address, uint32_t* index, uint32_t* offset)
{
    if (address < TIMERS_BASE || address > TIMERS_END)
        return false;
    *index = (address - TIMERS_BASE) / TIMER_STRIDE;
    *offset = (address - TIMERS_BASE) % TIMER_STRIDE;
    return true;
}

} // namespace

void timers_init()
{
    for (uint32_t i = 0; i < TIMER_COUNT; ++i) {
        timers[i] = Timer{};
        timer_frac[i] = 0;
        // Zero reads hides the old entries of count_read_cycles, so the clocks themselves need no
        // clearing.
        count_reads[i] = 0;
    }
}

void timer_fire_irq(uint32_t i)
{
    Timer& t = timers[i];
    ++g_timer_irq_fired[i];
    // Toggle mode raises the interrupt on every second firing. A mode write leaves toggle at 0, so
    // the first firing raises and clears bit 10, and the next only sets bit 10 again.
    if (t.mode & MODE_TOGGLE) {
        t.toggle ^= 1;
        if (t.toggle) {
            t.mode &= ~MODE_NO_IRQ_REQUEST;
            psx_irq_raise(FIRST_TIMER_LINE + i, 0);
        } else {
            t.mode |= MODE_NO_IRQ_REQUEST;
        }
    } else {
        // Pulse mode: bit 10 is low only while the request is raised, and reads as 1 again
        // afterwards.
        t.mode &= ~MODE_NO_IRQ_REQUEST;
        psx_irq_raise(FIRST_TIMER_LINE + i, 0);
        t.mode |= MODE_NO_IRQ_REQUEST;
    }
    // One-shot: dropping both enable bits silences the counter until the mode is written again,
    // and makes ticks_to_irq return 0 for it.
    if (!(t.mode & MODE_REPEAT))
        t.mode &= ~(MODE_IRQ_ON_TARGET | MODE_IRQ_ON_WRAP);
    event_ring_record_aux(EV_DEQ, EVENT_SOURCE_BASE + i, t.count);
}

void timer_advance_counts(uint32_t i, uint32_t ticks)
{
    Timer& t = timers[i];
    while (ticks > 0) {
        uint32_t to_target = ticks_to_target(t);
        uint32_t to_wrap = ticks_to_wrap(t);
        // Stops at the nearest event, so one call may pass many targets and wraps, and each is
        // handled in order.
        uint32_t step = std::min({ticks, to_target, to_wrap});
        t.count = uint16_t(t.count + step);
        ticks -= step;
        if (step == to_target) {
            t.mode |= MODE_TARGET_REACHED;
            // Fires before the reset below, so the event record holds the target value and not 0.
            if (t.mode & MODE_IRQ_ON_TARGET)
                timer_fire_irq(i);
            if (t.mode & MODE_RESET_ON_TARGET)
                t.count = 0;
        }
        // With target 0 the target and the wrap fall on the same step. The target is served first,
        // and in one-shot mode its firing clears the wrap's enable bit, so only one interrupt
        // comes.
        if (step == to_wrap) {
            t.mode |= MODE_WRAP_REACHED;
            if (t.mode & MODE_IRQ_ON_WRAP)
                timer_fire_irq(i);
        }
    }
}

namespace {

// Ticks that reach neither the target nor the wrap only move the count.
inline void advance_counts(uint32_t i, uint32_t ticks)
{
    Timer& t = timers[i];
    // Both comparisons are strict: landing exactly on the target or the wrap is an event and needs
    // the stepping form.
    if (ticks < ticks_to_target(t) && ticks < ticks_to_wrap(t))
        t.count = uint16_t(t.count + ticks);
    else
        timer_advance_counts(i, ticks);
}

} // namespace

void timers_advance(uint32_t cycles)
{
    if (cycles == 0)
        return;
    for (uint32_t i = 0; i < TIMER_COUNT; ++i) {
        uint32_t per_tick = cycles_per_tick(i);
        if (per_tick == 1) {
            advance_counts(i, cycles);
            continue;
        }
        // Carries the part tick over between calls. Counter 2 at 8 cycles per tick with 5 left
        // over and 20 new cycles has 25: 3 ticks, and 1 is kept.
        uint64_t r = uint64_t(timer_frac[i]) + cycles;
        timer_frac[i] = uint32_t(r % per_tick);
        if (r >= per_tick)
            advance_counts(i, uint32_t(r / per_tick));
    }
}

// Cycles to the nearest enabled interrupt among the lines in line_mask (bits 4 to 6), or
// 0xFFFFFFFF when there is none. Toggle state is not consulted, so the event found may be a firing
// that raises nothing.
uint32_t timers_cycles_to_irq(int line_mask)
{
    uint64_t best = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < TIMER_COUNT; ++i) {
        if (!(uint32_t(line_mask) & (1u << (FIRST_TIMER_LINE + i))))
            continue;
        uint32_t ticks = ticks_to_irq(timers[i]);
        if (ticks == 0)
            continue;
        uint64_t cycles = uint64_t(ticks) * cycles_per_tick(i);
        // Cycles already spent on the current tick count towards the event: 3 ticks of 8 cycles
        // with 5 spent leave 19.
        cycles = cycles > timer_frac[i] ? cycles - timer_frac[i] : 0;
        best = std::min(best, cycles);
    }
    return uint32_t(best);
}

uint32_t timers_cycles_to_change(uint32_t i)
{
    if (i >= TIMER_COUNT)
        return 0;
    // From the system clock this is 1; for counter 1 on hblank with 2,000 cycles spent it is 146.
    return cycles_per_tick(i) - timer_frac[i];
}

uint32_t timers_cycles_per_tick(uint32_t i) { return i < TIMER_COUNT ? cycles_per_tick(i) : 1; }

// The count a read would give after that many more cycles, changing no state. It holds only if the
// mode, target and count are not written meanwhile.
uint16_t timers_count_in(uint32_t i, uint64_t cycles)
{
    if (i >= TIMER_COUNT)
        return 0;
    const uint64_t ticks = (timer_frac[i] + cycles) / cycles_per_tick(i);
    return count_after(timers[i], uint32_t(std::min<uint64_t>(ticks, UINT32_MAX)));
}

uint32_t timers_count_read_cycles(uint32_t i, uint64_t* cycles, uint32_t n)
{
    if (i >= TIMER_COUNT)
        return 0;
    // The caller's array needs room for the smaller of n and 4 entries.
    n = std::min({n, READS_KEPT, count_reads[i]});
    // Copies oldest first. After 6 reads with n = 3 the slots are 0, 1 and 2, the last being the
    // newest.
    for (uint32_t k = 0; k < n; ++k)
        cycles[k] = count_read_cycles[i][(count_reads[i] - (n - 1 - k)) % READS_KEPT];
    return n;
}

uint32_t timers_read(uint32_t address)
{
    uint32_t i, offset;
    if (!timer_index(address, &i, &offset))
        return 0;
    Timer& t = timers[i];
    switch (offset) {
    case REG_COUNT:
        // The increment comes first, so count_reads always indexes the newest entry.
        count_read_cycles[i][++count_reads[i] % READS_KEPT] = psx_cycle_count;
        return t.count;
    case REG_MODE: {
        // Reading the mode acknowledges it: the caller gets the reached flags as they were, then
        // both are cleared.
        uint32_t mode = t.mode;
        t.mode &= ~(MODE_TARGET_REACHED | MODE_WRAP_REACHED);
        return mode;
    }
    case REG_TARGET:
        return t.target;
    default:
        return 0;
    }
}

void timers_write(uint32_t address, uint32_t value)
{
    uint32_t i, offset;
    if (!timer_index(address, &i, &offset))
        return;
    Timer& t = timers[i];
    switch (offset) {
    case REG_COUNT:
        t.count = uint16_t(value);
        break;
    case REG_MODE:
        // Restarts the counter: reached flags drop, bit 10 is set, and count, part tick and toggle
        // return to 0. The target survives.
        t.mode = (value & MODE_WRITABLE) | MODE_NO_IRQ_REQUEST;
        t.count = 0;
        timer_frac[i] = 0;
        t.toggle = 0;
        event_ring_record_aux(EV_ENQ, EVENT_SOURCE_BASE + i, t.target);
        break;
    case REG_TARGET:
        // The count is kept, so a target set below it is met only after a wrap.
        t.target = uint16_t(value);
        break;
    default:
        break;
    }
}

void timers_get_snapshot(uint16_t counts[3], uint32_t modes[3], uint16_t targets[3],
                         uint32_t toggles[3], uint32_t remainders[3])
{
    for (uint32_t i = 0; i < TIMER_COUNT; ++i) {
        counts[i] = timers[i].count;
        modes[i] = timers[i].mode;
        targets[i] = timers[i].target;
        toggles[i] = timers[i].toggle;
        remainders[i] = timer_frac[i];
    }
}

// Values are stored unchecked and nothing fires. Each remainder must be below the cycles per tick
// its mode selects, since timers_cycles_to_change subtracts it.
void timers_set_snapshot(const uint16_t counts[3], const uint32_t modes[3],
                         const uint16_t targets[3], const uint32_t toggles[3],
                         const uint32_t remainders[3])
{
    for (uint32_t i = 0; i < TIMER_COUNT; ++i) {
        timers[i].count = counts[i];
        timers[i].mode = modes[i];
        timers[i].target = targets[i];
        timers[i].toggle = toggles[i];
        timer_frac[i] = remainders[i];
    }
}

void timers_get_debug(uint32_t index, uint16_t* count, uint16_t* target, uint32_t* mode,
                      uint64_t* fired)
{
    if (index >= TIMER_COUNT)
        return;
    if (count)
        *count = timers[index].count;
    if (target)
        *target = timers[index].target;
    if (mode)
        *mode = timers[index].mode;
    if (fired)
        *fired = g_timer_irq_fired[index];
}

// Steps the counters without touching timer_frac. A negative cycle count is taken as 0.
void timers_tick(int cycles)
{
    uint32_t n = cycles > 0 ? uint32_t(cycles) : 0;
    // On its hblank source counter 1 gets a whole frame of ticks per call, whatever cycles says.
    if (timers[1].mode & MODE_ALT_SOURCE)
        timer_advance_counts(1, HBLANKS_PER_FRAME);
    if (!(timers[0].mode & MODE_ALT_SOURCE))
        timer_advance_counts(0, n);
    if (!(timers[1].mode & MODE_ALT_SOURCE))
        timer_advance_counts(1, n);
    timer_advance_counts(2, (timers[2].mode & MODE_SYSCLK_DIV8) ? n / 8 : n);
}
