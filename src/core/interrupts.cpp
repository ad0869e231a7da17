// The interrupt controller (I_STAT, I_MASK and the Cause.IP2 mirror) and the two events
// the runtime schedules itself: the vblank and the SPU sample boundary.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/env_switches.h"
#include "core/exception_state.h"

#include "core/records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Holds the interrupt registers and turns elapsed cycles into vblanks and SPU sample events.
// Callers add cycles through interrupts_advance_cycles, which notes serial progress and then
// raises the vblanks that are due; a running exception or an active card transaction postpones
// them without losing the elapsed time. Code here that changes i_stat through a raise refreshes
// the Cause.IP2 mirror at once. cycles_to_next_event gives the distance to the nearest interrupt,
// and the SPU sample deadline is queried and serviced separately.
uint32_t i_stat = 0;
uint32_t i_mask = 0;
uint32_t vblank_cycles = 564480;
int32_t dispatch_count = 0;
uint64_t g_vblank_raise_count = 0;
uint32_t in_exception = 0;

uint64_t g_spu_sample_deadline_queries = 0;
uint64_t g_spu_sample_enabled_queries = 0;
uint64_t g_spu_sample_last_query_phase = 0;
uint64_t g_spu_sample_last_query_delta = 0;
uint64_t g_spu_sample_ctrl_rejects = 0;
uint64_t g_spu_sample_mode_rejects = 0;
uint64_t g_spu_sample_pump_null_rejects = 0;
uint64_t g_spu_sample_service_checks = 0;
uint64_t g_spu_sample_enabled_services = 0;
uint64_t g_spu_sample_last_service_phase = 0;
uint64_t g_spu_sample_raw_boundaries = 0;
uint64_t g_spu_sample_deferred_mismatches = 0;
uint64_t g_spu_sample_service_pumps = 0;

namespace {

constexpr uint32_t CAUSE_IP2 = 0x400;
// I_STAT/I_MASK bits that reach the CPU (lines 0-10).
constexpr uint32_t IRQ_LINES_MASK = 0x7FF;
constexpr uint32_t LINE_VBLANK = 0;
// The largest 32-bit value, so that std::min drops it in favour of any real deadline.
constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;
// A memory-card transaction holds the vblank back for at most this many frames
// without serial-port progress.
constexpr uint64_t CARD_HOLD_FRAMES = 10;
// One SPU output frame at 44.1 kHz.
constexpr uint64_t SPU_SAMPLE_CYCLES = 768;
constexpr uint32_t SPUCNT_ENABLE = 0x40;
constexpr uint64_t FNV1A_PRIME = 0x100000001B3ull;

uint32_t* s_cause_ptr = nullptr;
// Can grow past vblank_cycles while a vblank is held back.
uint32_t cycles_since_vblank = 0;
void (*s_midframe_audio_pump)(void) = nullptr;
uint32_t last_sio_seq_seen = 0;
uint64_t last_sio_progress_cycle = 0;
int s_spu_sample_switch = -1;

bool spu_sample_mode_on()
{
    // Read from the environment once and cached: only the exact text "0" turns the mode off, and
    // an unset variable leaves it on.
    if (s_spu_sample_switch < 0) {
        const char* v = std::getenv("PSX_SPU_SAMPLE_EVENTS");
        s_spu_sample_switch = (v && std::strcmp(v, "0") == 0) ? 0 : 1;
    }
    return s_spu_sample_switch != 0;
}

void note_sio_progress()
{
    // Progress means a changed sequence number, not a larger one, so a wrapped counter still
    // registers.
    uint32_t seq = g_device_hooks.sio_get_seq();
    if (seq != last_sio_seq_seen) {
        last_sio_seq_seen = seq;
        last_sio_progress_cycle = psx_get_cycle_count();
    }
}

void reset_sio_progress_baseline()
{
    last_sio_seq_seen = g_device_hooks.sio_get_seq();
    last_sio_progress_cycle = psx_get_cycle_count();
}

// A memory-card transaction that progressed within the last ten frames holds the vblank.
bool card_holds_vblank()
{
    if (!g_device_hooks.sio_card_protocol_active())
        return false;
    uint64_t now = psx_get_cycle_count();
    // A clock behind the last progress counts as no time passed; a plain unsigned subtraction
    // would wrap to a huge age and end the hold.
    uint64_t since = now > last_sio_progress_cycle ? now - last_sio_progress_cycle : 0;
    // With the initial 564480 cycles per frame, the hold ends 5644800 cycles after the last
    // progress.
    return since < CARD_HOLD_FRAMES * vblank_cycles;
}

void raise_vblank()
{
    // Subtracts one period instead of zeroing, so lateness does not accumulate: 564500 cycles
    // leave 20 towards the next vblank.
    cycles_since_vblank -= vblank_cycles;
    dispatch_count = 0;
    // Must follow the subtraction, or the distance to the next vblank would still be 0.
    uint64_t next = psx_get_cycle_count() + interrupts_cycles_to_vblank();
    event_ring_record_aux(EV_IRQ_DELIVER, uint32_t(psx_get_cycle_count()), uint32_t(next));
    i_stat |= 1u << LINE_VBLANK;
    psx_irq_refresh_cause_ip2();
    device_trace_note(LINE_VBLANK, 0);
    ++g_vblank_raise_count;
    g_device_hooks.gpu_vblank_tick();
    if (s_midframe_audio_pump)
        s_midframe_audio_pump();
}

// Vblanks that are due, unless an exception or a memory-card transaction holds them back.
void run_scheduled_events()
{
    // The cycle count stays as it is, so the vblank is raised by the first call after the
    // exception ends.
    if (in_exception)
        return;
    // Raises one vblank per full period owed and asks about the card again before each.
    // vblank_cycles must not be zero, or the loop would not end.
    while (cycles_since_vblank >= vblank_cycles) {
        if (card_holds_vblank())
            return;
        raise_vblank();
    }
}

template <typename T>
uint64_t fnv1a(uint64_t h, T value)
{
    // Feeds the value in low byte first, so the hash does not depend on the host's byte order. The
    // type's size sets how many bytes go in.
    for (size_t i = 0; i < sizeof(T); ++i)
        h = (h ^ uint8_t(uint64_t(value) >> (8 * i))) * FNV1A_PRIME;
    return h;
}

} // namespace

void psx_irq_refresh_cause_ip2()
{
    // Until a cause register is attached there is nothing to mirror; psx_irq_set_cause_ptr catches
    // up when it attaches one.
    if (!s_cause_ptr)
        return;
    if (i_stat & i_mask & IRQ_LINES_MASK)
        *s_cause_ptr |= CAUSE_IP2;
    else
        *s_cause_ptr &= ~CAUSE_IP2;
}

void psx_irq_raise(uint32_t line, uint32_t tag)
{
    // The & 31 keeps the shift defined. Lines above 10 would set a bit that the IP2 mirror
    // ignores.
    i_stat |= 1u << (line & 31);
    psx_irq_refresh_cause_ip2();
    device_trace_note(line, tag);
}

void psx_irq_set_cause_ptr(uint32_t* cause)
{
    s_cause_ptr = cause;
    psx_irq_refresh_cause_ip2();
}

uint32_t interrupts_cycles_to_vblank()
{
    // An overdue vblank gives 0 rather than a wrapped difference.
    return cycles_since_vblank >= vblank_cycles ? 0 : vblank_cycles - cycles_since_vblank;
}

uint32_t interrupts_get_cycles_since_vblank() { return cycles_since_vblank; }

void interrupts_set_cycles_since_vblank(uint32_t cycles) { cycles_since_vblank = cycles; }

void interrupts_advance_cycles(uint32_t n)
{
    cycles_since_vblank += n;
    // Progress is noted before the events run, so a card transaction that has just moved can still
    // hold this vblank.
    note_sio_progress();
    run_scheduled_events();
}

void interrupts_service_scheduled_events()
{
    note_sio_progress();
    run_scheduled_events();
}

void psx_set_midframe_audio_pump(void (*pump)(void)) { s_midframe_audio_pump = pump; }

uint32_t psx_spu_sample_event_cycles_to_next()
{
    ++g_spu_sample_deadline_queries;
    if (!spu_sample_mode_on()) {
        ++g_spu_sample_mode_rejects;
        return NO_EVENT;
    }
    if (!s_midframe_audio_pump) {
        ++g_spu_sample_pump_null_rejects;
        return NO_EVENT;
    }
    if (!(g_device_hooks.spu_ctrl_read() & SPUCNT_ENABLE)) {
        ++g_spu_sample_ctrl_rejects;
        return NO_EVENT;
    }
    ++g_spu_sample_enabled_queries;
    // The result runs from 1 to 768: at cycle 1000 the phase is 232 and 536 cycles remain, while
    // exactly on a boundary the answer is the next one, 768 away.
    uint64_t phase = psx_get_cycle_count() % SPU_SAMPLE_CYCLES;
    g_spu_sample_last_query_phase = phase;
    g_spu_sample_last_query_delta = SPU_SAMPLE_CYCLES - phase;
    return uint32_t(SPU_SAMPLE_CYCLES - phase);
}

void psx_spu_sample_event_service()
{
    ++g_spu_sample_service_checks;
    if (!spu_sample_mode_on() || !s_midframe_audio_pump)
        return;
    // This phase uses the raw counter and feeds only the statistics; the pump follows
    // psx_get_cycle_count, and the mismatch counter records where the two disagree.
    uint64_t phase = psx_cycle_count % SPU_SAMPLE_CYCLES;
    bool on_boundary = psx_get_cycle_count() % SPU_SAMPLE_CYCLES == 0;
    g_spu_sample_last_service_phase = phase;
    if (phase == 0)
        ++g_spu_sample_raw_boundaries;
    if ((phase == 0) != on_boundary)
        ++g_spu_sample_deferred_mismatches;
    if (!(g_device_hooks.spu_ctrl_read() & SPUCNT_ENABLE))
        return;
    ++g_spu_sample_enabled_services;
    // Pumps only at an exact multiple of 768, so the service has to be called at the cycle the
    // query pointed to.
    if (on_boundary) {
        ++g_spu_sample_service_pumps;
        s_midframe_audio_pump();
    }
}

uint32_t cycles_to_next_event()
{
    // A masked vblank does not shorten the wait, though it is still raised when its cycles have
    // passed.
    uint32_t ev = (i_mask & (1u << LINE_VBLANK)) ? interrupts_cycles_to_vblank() : NO_EVENT;
    ev = std::min(ev, timers_cycles_to_irq(int(i_mask)));
    ev = std::min(ev, g_device_hooks.cdrom_cycles_to_irq(i_mask));
    ev = std::min(ev, g_device_hooks.dma_cycles_to_irq(i_mask));
    ev = std::min(ev, g_device_hooks.sio_cycles_to_irq(i_mask));
    return ev;
}

void interrupts_init()
{
    i_stat = 0;
    i_mask = 0;
    cycles_since_vblank = 0;
    dispatch_count = 0;
    g_vblank_raise_count = 0;
    g_psx_dispatch_depth = 0;
    // Starts the card hold window from now, so a sequence number left from before is not taken for
    // fresh progress.
    reset_sio_progress_baseline();
    psx_exception_state_reset();
}

void interrupts_resync_after_restore()
{
    // Pending lines, mask and vblank phase keep their present values; only the bookkeeping around
    // them restarts.
    psx_exception_state_reset();
    reset_sio_progress_baseline();
    g_ls_suppress_record = 0;
    g_device_hooks.gpu_vblank_clear_deferred_present();
}

uint64_t interrupts_cosim_hash(uint64_t seed)
{
    // The order and widths are part of the result: four bytes, then eight, then one. Changing
    // either changes every hash.
    uint64_t h = fnv1a(seed, cycles_since_vblank);
    h = fnv1a(h, last_sio_progress_cycle);
    return fnv1a(h, uint8_t(in_exception));
}

void interrupts_cosim_dump(uint32_t* since_vblank, uint32_t* in_exception_out)
{
    if (since_vblank)
        *since_vblank = cycles_since_vblank;
    if (in_exception_out)
        *in_exception_out = in_exception;
}

uint32_t psx_get_in_exception() { return in_exception; }

void interrupts_note_sio_progress() { note_sio_progress(); }

// Makes the next use read the environment again.
void psx_spu_sample_switch_reset() { s_spu_sample_switch = -1; }
