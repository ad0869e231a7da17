// The phase sampler: once a millisecond it notes where the emulation thread is (interpreter,
// native overlay code, static code, GPU) into per-second counts and two hot-address tables.
#include <thread>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "overlays/overlays.h"
#include "platform/platform.h"

// Filled by the sampler thread through debug_phase_count, and shared with the readers of the
// profile.
PhaseTables s_phase;

namespace {

// Limits the cost of one insertion: after 16 occupied slots the address is given up and counted as
// a drop.
constexpr int kProbes = 16;
constexpr uint32_t kHashMul = 0x9E3779B1u;

enum Phase { PHASE_INTERP = 1, PHASE_NATIVE = 2, PHASE_STATIC = 3, PHASE_GPU = 4 };

void sampler_main()
{
    platform::thread_set_name("psx-dbg-phase");
    for (;;) {
        platform::sleep_ms(1);
        const int phase = psx_exec_phase();
        // An address is passed just for the phase it belongs to; 0 means that there is none, and
        // debug_phase_count then leaves the hot tables alone.
        debug_phase_count(platform::tick_ms() / 1000, phase,
                          phase == PHASE_NATIVE ? overlay_loader_get_inprogress() : 0,
                          phase == PHASE_STATIC ? g_psx_last_fn_entry : 0, psx_get_in_exception() != 0);
    }
}

} // namespace

// Open addressing with linear probing: a hash landing on the last slot goes on at slot 0. Entries
// are not removed here, so the first free slot proves the address absent. Address 0 marks a free
// slot and must not be passed in.
bool debug_phase_hot_insert(uint32_t* addrs, uint64_t* counts, uint32_t a)
{
    // MIPS instructions are four bytes long, so the two low address bits carry no information and
    // are dropped before hashing.
    const uint32_t h = (a >> 2) * kHashMul;
    for (uint32_t k = 0; k < kProbes; ++k) {
        const uint32_t slot = (h + k) % PHOT_SLOTS;
        if (addrs[slot] == a) {
            ++counts[slot];
            return true;
        }
        if (addrs[slot] == 0) {
            addrs[slot] = a;
            counts[slot] = 1;
            return true;
        }
    }
    return false;
}

void debug_phase_count(uint64_t t, int phase, uint32_t native_addr, uint32_t static_addr, bool in_exc)
{
    PhaseTables& p = s_phase;
    const int slot = static_cast<int>(t % PHASE_SLOTS);
    // The slot still holds a second at least PHASE_SLOTS earlier, so its counts are zeroed before
    // the new second uses it. The running totals and hot tables are kept.
    if (p.sec[slot] != t) {
        p.sec[slot] = t;
        p.total[slot] = p.interp[slot] = p.native[slot] = p.stat[slot] = p.gpu[slot] = p.exc[slot] = 0;
    }
    ++p.total[slot];
    ++p.samples_all;
    switch (phase) {
    case PHASE_INTERP:
        ++p.interp[slot];
        ++p.interp_all;
        break;
    case PHASE_NATIVE:
        ++p.native[slot];
        ++p.phot_native_total;
        if (native_addr && !debug_phase_hot_insert(p.phot_addr, p.phot_cnt, native_addr)) ++p.phot_drops;
        break;
    case PHASE_STATIC:
        ++p.stat[slot];
        ++p.phot_static_total;
        if (static_addr && !debug_phase_hot_insert(p.phots_addr, p.phots_cnt, static_addr)) ++p.phots_drops;
        break;
    case PHASE_GPU:
        ++p.gpu[slot];
        break;
    default:
        break;
    }
    if (in_exc) ++p.exc[slot];
}

void debug_phase_sampler_start()
{
    static bool started = false;
    if (started) return;
    started = true;
    // If the thread cannot be created, the flag is taken back so that a later call can try again;
    // the exception stays here and the server runs on without a profile.
    try {
        std::thread(sampler_main).detach();
    } catch (...) {
        started = false;
    }
}
