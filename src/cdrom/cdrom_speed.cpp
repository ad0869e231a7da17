// Disc speed controls: the speed divisor and instant budget, warm routes
// (recognised Setloc sequences read at a configured rate), read bursts and
// the post-load boost.
#include "cdrom/cdrom_internal.h"

#include "core/records.h"
#include "platform/json_text.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

namespace cdrom {

namespace {

// Upper limit in sectors per frame, shared by the instant rate and the rates of warm routes.
constexpr int kMaxRate = 4096;
constexpr uint32_t kWarmRouteFallbackPeriod = 17640; // 32 sectors a frame
// A pause of more than this many frames between sectors ends a burst.
constexpr uint32_t kBurstGapFrames = 30;
// Three seconds at 60 vblanks a second.
constexpr uint32_t kBoostVblanks = 180;
constexpr uint32_t kBoostDelayCap = 4096;

int env_post_load_probe = -1;

// Integer division can reach 0 when the divisor exceeds the stock delay, for example 100 / 200.
// The lower bound turns that into kMinDelay, so no delay of zero is scheduled.
uint32_t floor_delay(uint64_t d)
{
    return uint32_t(std::clamp<uint64_t>(d, kMinDelay, kMaxDistance));
}

// Returns null for the idle index -1 and for an index outside the table. It does not look at
// route_active, so callers test that flag where it matters.
const WarmRoute* active_route()
{
    const int i = g_speed.route_active_index;
    return (i >= 0 && i < g_speed.route_count) ? &g_speed.routes[i] : nullptr;
}

// Back to idle: neither armed nor active. -1 serves as the empty address because registered arm
// addresses are never negative. The route table and the counters are kept.
void disarm_routes()
{
    g_speed.route_armed = 0;
    g_speed.route_armed_lba = -1;
    g_speed.route_active = 0;
    g_speed.route_active_index = -1;
    g_speed.route_next = 0;
    g_speed.route_last_lba = -1;
}

void route_mismatch()
{
    ++g_speed.route_mismatches;
    disarm_routes();
}

// Follows an active route one Setloc at a time. With entries 100, 200, 300 and 100 already
// matched, another 100 is ignored, 200 advances, and 300 before 200 ends the route as a mismatch.
void match_active_route(int32_t t)
{
    const WarmRoute* route = active_route();
    if (!route) {
        if (t != g_speed.route_last_lba)
            route_mismatch();
        return;
    }
    if (t == g_speed.route_last_lba)
        return; // a repeated Setloc
    // After the last entry route_next equals entry_count, so the route stays active until a Setloc
    // to a different address ends it, and that also counts as a mismatch.
    if (g_speed.route_next < route->entry_count && t == route->entries[g_speed.route_next]) {
        g_speed.route_last_lba = t;
        ++g_speed.route_next;
        return;
    }
    route_mismatch();
}

// Second step after arming: the Setloc must hit the first entry of a route with the armed address.
// Routes may share an arm address and differ in their first entry; if both agree, the one
// registered first wins.
void activate_armed_route(int32_t t)
{
    for (int i = 0; i < g_speed.route_count; ++i) {
        const WarmRoute& r = g_speed.routes[i];
        if (r.arm_lba == g_speed.route_armed_lba && r.entries[0] == t) {
            g_speed.route_active_index = i;
            ++g_speed.route_matches;
            g_speed.route_armed = 0;
            g_speed.route_armed_lba = -1;
            g_speed.route_active = 1;
            // Entry 0 is the address just matched, so the next one expected is entry 1.
            g_speed.route_next = 1;
            g_speed.route_last_lba = t;
            return;
        }
    }
    // No route begins with this address, so the arming is used up and the sequence must start
    // again from an arm address.
    ++g_speed.route_mismatches;
    g_speed.route_armed = 0;
    g_speed.route_armed_lba = -1;
}

uint32_t frame_number()
{
    return uint32_t(s_frame_count);
}

uint32_t burst_rate()
{
    const WarmRoute* route = g_speed.route_active ? active_route() : nullptr;
    return uint32_t(route ? route->sectors_per_frame : g_speed.instant_max_per_frame);
}

// Pulls the controller's deadlines forward to at most now + 4,096 cycles.
void clamp_pending(bool probe)
{
    // Deadlines are only ever brought closer. A command 50,000 cycles away moves to 4,096, while
    // one 1,000 away stays where it is.
    if (!g_cd.pending.armed || cycles_until(g_cd.pending.due) <= kBoostDelayCap)
        return;
    if (probe)
        std::printf("cdrom: savestate clamped pending cmd=0x%02X delay %d -> %d\n", g_cd.pending.cmd,
                    int(cycles_until(g_cd.pending.due)), int(kBoostDelayCap));
    g_cd.pending.due = now() + kBoostDelayCap;
}

void clamp_read(bool probe)
{
    // XA streams are left alone because their sectors are paced for playback.
    if (!g_cd.reading || g_cd.xa_stream_active || g_cd.read_delay <= int32_t(kBoostDelayCap))
        return;
    if (probe)
        std::printf("cdrom: savestate clamped read_delay %d -> %d\n", g_cd.read_delay, int(kBoostDelayCap));
    // The relative delay and the absolute deadline describe the same event and have to change
    // together.
    g_cd.read_delay = int32_t(kBoostDelayCap);
    g_cd.timing_next_due = now() + kBoostDelayCap;
}

void clamp_presentation()
{
    if (cycles_until(g_cd.irq_present_due) > kBoostDelayCap)
        g_cd.irq_present_due = now() + kBoostDelayCap;
}

bool post_load_probe()
{
    return platform::env_switch(env_post_load_probe, "PSX_POST_LOAD_PROBE", platform::SwitchRule::StartsWithOne);
}

} // namespace

// A positive divisor shortens the stock delay, so 400,000 with divisor 4 gives 100,000 before the
// limits apply. Zero or less selects the instant budget, where the stock value is ignored and a
// frame's cycles are shared among the allowed sectors.
uint32_t scaled_delay(uint32_t stock)
{
    if (g_speed.disc_speed_divisor > 0)
        return floor_delay(stock / uint32_t(g_speed.disc_speed_divisor));
    return floor_delay(kFrameCycles / uint32_t(std::max(g_speed.instant_max_per_frame, 1)));
}

uint32_t motor_delay()
{
    return g_cd.xa_stream_active ? kMotorDelay : scaled_delay(kMotorDelay);
}

bool warm_route_active()
{
    return g_speed.route_active != 0;
}

uint32_t warm_route_period()
{
    const WarmRoute* route = active_route();
    if (!route)
        return kWarmRouteFallbackPeriod;
    return floor_delay(kFrameCycles / uint32_t(std::max(route->sectors_per_frame, 1)));
}

// Read timing stays at stock pace for XA streams and streaming modes.
static uint32_t read_timing(uint32_t stock)
{
    // This test comes before the route test, so an active warm route does not speed up a stream
    // either.
    if (g_cd.xa_stream_active || (g_cd.mode_reg & MODE_STREAMING))
        return stock;
    if (warm_route_active())
        return warm_route_period();
    return scaled_delay(stock);
}

// The first sector takes about two sector times at the selected speed: one single-speed period in
// double-speed mode, two in single-speed mode.
uint32_t first_read_delay()
{
    return read_timing((g_cd.mode_reg & MODE_DOUBLE_SPEED) ? kSingleSpeedPeriod : 2 * kSingleSpeedPeriod);
}

uint32_t sector_period()
{
    return read_timing((g_cd.mode_reg & MODE_DOUBLE_SPEED) ? kDoubleSpeedPeriod : kSingleSpeedPeriod);
}

// Takes the target address of each Setloc. For a route armed at 500 with entries 1000 and 1200,
// 500 arms it, 1000 activates it, 1200 advances it, and 900 would then drop it.
void warm_route_match(int32_t t)
{
    if (!g_speed.route_configured || !g_speed.route_enabled)
        return;
    // Arm addresses are tested first, so one of them restarts the matching even in the middle of
    // an active route, without counting a mismatch. An entry equal to some route's arm address can
    // therefore never advance a route.
    for (int i = 0; i < g_speed.route_count; ++i) {
        if (g_speed.routes[i].arm_lba == t) {
            disarm_routes();
            g_speed.route_armed = 1;
            g_speed.route_armed_lba = t;
            g_speed.route_last_lba = t;
            return;
        }
    }
    if (g_speed.route_active)
        match_active_route(t);
    else if (g_speed.route_armed)
        activate_armed_route(t);
}

void warm_routes_forget()
{
    g_speed.route_count = 0;
    g_speed.route_configured = 0;
    g_speed.route_enabled = 0;
    disarm_routes();
    g_speed.route_matches = g_speed.route_mismatches = g_speed.route_sectors = 0;
    g_speed.route_consumer_waits = g_speed.route_consumer_wait_cycles = 0;
}

// Counts one sector into the current burst or opens a new one. burst_count keeps growing, and its
// value modulo kBurstRing picks the slot, so the newest burst is at burst_count - 1 and the oldest
// is overwritten.
void record_burst()
{
    const uint32_t frame = frame_number();
    const uint64_t ms = platform::tick_ms();
    CdromBurst* latest = g_speed.burst_count ? &g_speed.bursts[(g_speed.burst_count - 1) % kBurstRing] : nullptr;
    // After a sector in frame 100, one in frame 130 still joins the burst and one in frame 131
    // starts another. The sum is 64-bit so it cannot wrap.
    if (!latest || uint64_t(latest->last_frame) + kBurstGapFrames < frame) {
        latest = &g_speed.bursts[g_speed.burst_count % kBurstRing];
        *latest = CdromBurst{frame, frame, ms, ms, 0, 0, 0};
        ++g_speed.burst_count;
    }
    ++latest->sectors;
    latest->last_frame = frame;
    latest->last_ms = ms;
    // Rate and divisor are rewritten for each sector, so a burst shows the settings of its latest
    // one. The divisor is 0 while a route is active, as the route's rate applies instead.
    latest->rate = burst_rate();
    latest->divisor = g_speed.route_active ? 0 : uint32_t(g_speed.disc_speed_divisor);
    if (g_speed.route_active)
        ++g_speed.route_sectors;
}

} // namespace cdrom

using namespace cdrom;

// Only remembers the value; it takes effect when cdrom_notify_game_started() copies it to the disc
// divisor.
void cdrom_set_game_speed(int divisor)
{
    g_speed.game_divisor = divisor;
}

int cdrom_notify_game_started()
{
    g_speed.disc_speed_divisor = g_speed.game_divisor;
    return g_speed.disc_speed_divisor;
}

// Applies to delays computed from now on; deadlines already set are not moved. Zero or less
// switches to the instant budget.
void cdrom_set_speed(int divisor)
{
    g_speed.disc_speed_divisor = divisor;
}

void cdrom_set_instant_rate(int n)
{
    g_speed.instant_max_per_frame = std::clamp(n, 1, kMaxRate);
}

int cdrom_get_instant_rate()
{
    return g_speed.instant_max_per_frame;
}

void cdrom_register_warm_route(int32_t arm_lba, const uint32_t* lbas, unsigned count, int32_t sectors_per_frame)
{
    // Invalid arguments and a full table are ignored silently. The count limit keeps the copy
    // below inside entries, and at least one entry is required because activation reads
    // entries[0].
    if (count < 1 || count > unsigned(kMaxWarmEntries) || !lbas || arm_lba < 0 ||
        g_speed.route_count >= kMaxWarmRoutes)
        return;
    WarmRoute& r = g_speed.routes[g_speed.route_count++];
    r = WarmRoute{};
    r.arm_lba = arm_lba;
    for (unsigned i = 0; i < count; ++i)
        r.entries[i] = int32_t(lbas[i]);
    r.entry_count = int32_t(count);
    r.sectors_per_frame = std::clamp(sectors_per_frame, 1, kMaxRate);
    // Registering also turns routes back on after they were disabled, and it drops any matching in
    // progress.
    g_speed.route_configured = 1;
    g_speed.route_enabled = 1;
    disarm_routes();
}

int cdrom_warm_route_set_enabled(int enabled)
{
    g_speed.route_enabled = enabled != 0;
    if (!g_speed.route_enabled)
        disarm_routes();
    return g_speed.route_enabled;
}

int cdrom_warm_route_stats_json(char* buf, int size)
{
    if (!buf || size <= 0)
        return size;
    const WarmRoute* shown = g_speed.route_active ? active_route() : nullptr;
    // With no active route the first registered one is shown, while active_route still reports -1.
    if (!g_speed.route_active && g_speed.route_count > 0)
        shown = &g_speed.routes[0];
    JsonBuffer text(buf, static_cast<size_t>(size));
    JsonBufferWriter(text).num("configured", g_speed.route_configured).num("enabled", g_speed.route_enabled)
        .num("armed", g_speed.route_armed).num("active", g_speed.route_active).num("routes", g_speed.route_count)
        .num("active_route", g_speed.route_active ? g_speed.route_active_index : -1)
        .num("arm_lba", shown ? shown->arm_lba : -1).num("route_entries", shown ? shown->entry_count : 0)
        .num("next_entry", g_speed.route_next).num("rate", shown ? shown->sectors_per_frame : 0)
        .num("matches", g_speed.route_matches).num("mismatches", g_speed.route_mismatches)
        .num("sectors", g_speed.route_sectors).num("consumer_waits", g_speed.route_consumer_waits)
        .num("consumer_wait_cycles", g_speed.route_consumer_wait_cycles);
    return static_cast<int>(text.length());
}

int cdrom_get_bursts(CdromBurst* out, int max)
{
    if (!out || max <= 0)
        return 0;
    // Limited by the bursts recorded, the ring's capacity and the caller's array. The copy below
    // runs from newest to oldest.
    const uint64_t n = std::min<uint64_t>({g_speed.burst_count, uint64_t(kBurstRing), uint64_t(max)});
    for (uint64_t i = 0; i < n; ++i)
        out[i] = g_speed.bursts[(g_speed.burst_count - 1 - i) % kBurstRing];
    return int(n);
}

uint64_t cdrom_get_burst_total()
{
    return g_speed.burst_count;
}

int cdrom_load_in_progress()
{
    if (g_cd.xa_stream_active)
        return 0;
    if (g_cd.reading)
        return 1;
    if (g_speed.burst_count == 0)
        return 0;
    const CdromBurst& latest = g_speed.bursts[(g_speed.burst_count - 1) % kBurstRing];
    // The load is held as in progress for 30 frames after the last sector, which bridges short
    // pauses between reads: with the last sector in frame 200 the result is 1 through frame 230
    // and 0 from 231.
    return uint64_t(latest.last_frame) + kBurstGapFrames >= frame_number() ? 1 : 0;
}

int cdrom_data_read_active()
{
    return g_cd.reading && !g_cd.xa_stream_active ? 1 : 0;
}

// A read counts as soon as any of the three mode bits is set, even before an XA stream has become
// active.
int cdrom_fmv_stream_pending()
{
    return g_cd.xa_stream_active ||
                   (g_cd.reading && (g_cd.mode_reg & (MODE_XA_ADPCM | MODE_WHOLE_SECTOR | MODE_XA_FILTER)))
               ? 1
               : 0;
}

// Call this once the state is back in place, since it shortens the deadlines it finds at that
// moment. The vblank handler below repeats the clamps while the boost lasts.
void cdrom_accelerate_after_savestate()
{
    const bool probe = post_load_probe();
    g_speed.boost_vblanks = kBoostVblanks;
    clamp_pending(probe);
    clamp_read(probe);
    clamp_presentation();
    if (probe)
        std::printf("cdrom: savestate boost armed for %d vblanks (delay cap %d)\n", int(kBoostVblanks),
                    int(kBoostDelayCap));
}

void cdrom_savestate_boost_vblank()
{
    if (g_speed.boost_vblanks == 0)
        return;
    // Repeating the clamps each vblank also catches commands and reads scheduled after the load.
    clamp_pending(false);
    clamp_read(false);
    clamp_presentation();
    --g_speed.boost_vblanks;
}

int cdrom_savestate_cd_wait_active()
{
    if (g_speed.boost_vblanks == 0)
        return 0;
    const bool pending_ahead = g_cd.pending.armed && cycles_until(g_cd.pending.due) > 0;
    return pending_ahead || (g_cd.reading && !g_cd.xa_stream_active) ? 1 : 0;
}

int cdrom_savestate_boost_vblanks_remaining()
{
    return int(g_speed.boost_vblanks);
}

// For a restore that brought back read_delay while timing_next_due still holds an absolute cycle
// from another time. The lid returns to its default state with no interrupt pending.
int cdrom_resync_deadlines_after_restore()
{
    if (g_cd.reading && g_cd.read_delay > 0)
        g_cd.timing_next_due = now() + uint64_t(g_cd.read_delay);
    else if (!g_cd.reading)
        g_cd.timing_next_due = 0;
    g_cd.lid = Lid{};
    g_cd.lid_irq_pending = 0;
    return 0;
}
