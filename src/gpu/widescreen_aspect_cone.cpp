// Widescreen engine: world-object culling against a view cone widened to the display aspect, with a
// guard band, hysteresis for objects kept before and a reserve check on the guest's object queues.
#include "core/core.h"
#include "core/cpu_state.h"
#include "gpu/gpu.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int CONE_SITE_MAX = 64;
constexpr int QUEUES = 3;
constexpr int STATE_ENTRIES = 512;
// Works as a modulo only while STATE_ENTRIES is a power of two.
constexpr uint32_t STATE_MASK = STATE_ENTRIES - 1;
constexpr int STATE_PROBES = 8;
constexpr uint32_t STATE_STALE_FRAMES = 120;
constexpr uint32_t HASH_OBJECT = 0x9E3779B1, HASH_SITE = 0x85EBCA77;
constexpr double Q12_ONE = 4096.0;
constexpr double COSINE_ONE = 1024.0;
constexpr int COSINE_MAX = 1023;
constexpr double HALF_SCREEN = 160.0;
constexpr uint32_t TYPE_LIMIT = 32;
constexpr uint32_t REG_MASK = 31;

// The order is part of the interface: ws_aspect_cone_stats copies the counters by position into an
// array of 8, and the site query copies them into out[1] to out[8]. A new outcome needs both
// arrays enlarged.
enum Outcome {
    CALLS,
    IDENTITY_43,
    VANILLA_KEEP,
    VISIBLE_KEEP,
    GUARD_KEEP,
    HYSTERESIS_KEEP,
    OUTSIDE_REJECT,
    QUEUE_REJECT,
    OUTCOMES
};

// One guest instruction whose cull decision is replaced, with the registers that hold the object
// and its position when it is reached.
struct AspectConeSite {
    uint32_t address;
    uint32_t expected;
    // Cosine of the cone's half angle, scaled so that 1024 is 1.
    uint32_t threshold;
    uint8_t object_reg, x_reg, z_reg, y_reg;
    uint8_t queue_guard;
    uint64_t stats[OUTCOMES];
};

// Remembers per site and object whether the last decision was to keep, which is what hysteresis
// depends on.
struct ConeState {
    uint32_t site;
    uint32_t object;  // 0 free
    uint32_t frame;
    uint8_t kept;
};

AspectConeSite ws_aspect_cone_sites[CONE_SITE_MAX];
int ws_aspect_cone_n = 0;
uint32_t ws_aspect_cone_forward_addr = 0;
uint32_t ws_aspect_cone_object_type_offset = 0;
int32_t ws_aspect_cone_hysteresis_pixels = 0;
int32_t ws_aspect_cone_queue_reserve = 0;
uint32_t ws_aspect_cone_queue_count_addrs[QUEUES];
int32_t ws_aspect_cone_queue_capacities[QUEUES];
uint32_t ws_aspect_cone_queue_type_masks[QUEUES];
ConeState ws_aspect_cone_state[STATE_ENTRIES];
// Set once a widened decision has been made, so that the return to 4:3 wipes the remembered states
// once and not on every call.
bool ws_aspect_cone_wide_latched = false;
uint64_t ws_aspect_cone_counters[OUTCOMES];
uint32_t ws_aspect_cone_queue_highwater[QUEUES];

void count(AspectConeSite& site, Outcome o)
{
    ++ws_aspect_cone_counters[o];
    ++site.stats[o];
}

AspectConeSite* find_site(uint32_t address)
{
    address &= WS_ADDR_MASK;
    for (int i = 0; i < ws_aspect_cone_n; ++i)
        if (ws_aspect_cone_sites[i].address == address)
            return &ws_aspect_cone_sites[i];
    return nullptr;
}

// Finds or creates the entry for a site and object by probing 8 neighbouring slots from a hash.
// The search goes on past a free slot, because the matching entry may lie behind it. A new entry
// starts as not kept.
ConeState& state_for(uint32_t site, uint32_t object)
{
    uint32_t h = ((object >> 2) * HASH_OBJECT) ^ ((site >> 2) * HASH_SITE);
    uint32_t frame = ws_frame();
    ConeState* open = nullptr;
    ConeState* oldest = nullptr;
    for (int k = 0; k < STATE_PROBES; ++k) {
        ConeState& e = ws_aspect_cone_state[(h + k) & STATE_MASK];
        // The unsigned difference survives a wrap of the frame counter. An entry unused for more
        // than 120 frames counts as free even if it matches, so an object that returns later
        // starts without history.
        bool free = e.object == 0 || frame - e.frame > STATE_STALE_FRAMES;
        if (!free && e.site == site && e.object == object) {
            e.frame = frame;
            return e;
        }
        if (free && !open)
            open = &e;
        if (!oldest || e.frame < oldest->frame)
            oldest = &e;
    }
    // If all 8 slots are in use, the one touched longest ago is overwritten; its object merely
    // loses its hysteresis.
    ConeState& e = open ? *open : *oldest;
    e = ConeState{site, object, frame, 0};
    return e;
}

void read_queue_highwater()
{
    for (int q = 0; q < QUEUES; ++q) {
        // An address of 0 means that the queue is not configured.
        if (ws_aspect_cone_queue_count_addrs[q] == 0)
            continue;
        uint32_t n = psx_read_half(ws_aspect_cone_queue_count_addrs[q]) & 0xFFFF;
        ws_aspect_cone_queue_highwater[q] = std::max(ws_aspect_cone_queue_highwater[q], n);
    }
}

// Whether the object's queue keeps its reserve of free places.
bool queue_has_room(uint32_t object)
{
    if (object == 0)
        return false;
    uint32_t type = psx_read_byte(object + ws_aspect_cone_object_type_offset) & 0xFF;
    // Types from 32 up have no bit in the masks and would make the shift below undefined, so they
    // are not limited.
    if (type >= TYPE_LIMIT)
        return true;
    for (int q = 0; q < QUEUES; ++q) {
        if (!(ws_aspect_cone_queue_type_masks[q] & (1u << type)))
            continue;
        int32_t cap = ws_aspect_cone_queue_capacities[q];
        if (cap == 0 || ws_aspect_cone_queue_count_addrs[q] == 0)
            return true;
        int32_t n = static_cast<int32_t>(psx_read_half(ws_aspect_cone_queue_count_addrs[q]) & 0xFFFF);
        // The first queue whose mask has the type decides. With capacity 64 and reserve 8, a count
        // of 55 still has room and 56 does not; a reserve as large as the capacity leaves none.
        return !(ws_aspect_cone_queue_reserve >= cap || n >= cap - ws_aspect_cone_queue_reserve);
    }
    return true;
}

// Returns 0, the guest's result for an object that is not culled; reject returns 1. Both store the
// decision for the next frame's hysteresis test.
int keep(AspectConeSite& site, ConeState& st, Outcome o)
{
    count(site, o);
    st.kept = 1;
    return 0;
}

int reject(AspectConeSite& site, ConeState& st, Outcome o)
{
    count(site, o);
    st.kept = 0;
    return 1;
}

int queue_checked_keep(AspectConeSite& site, ConeState& st, uint32_t object, Outcome o)
{
    if (!site.queue_guard)
        return keep(site, st, o);
    // A full queue turns the keep into a rejection and also clears the remembered state, so the
    // object must come back inside the unextended margin to be kept again.
    return queue_has_room(object) ? keep(site, st, o) : reject(site, st, QUEUE_REJECT);
}

} // namespace

// Replaces the whole configuration and drops states and statistics gathered under the old one.
// Without addresses or words there are no sites, and at most 64 are used. Other lists may be null:
// registers, thresholds and queue values then become 0.
void gpu_ws_set_aspect_cone(const uint32_t* addresses, const uint32_t* words, const uint32_t* thresholds,
                            const uint32_t* object_regs, const uint32_t* x_regs, const uint32_t* z_regs,
                            const uint32_t* y_regs, const uint32_t* queue_guards, int count,
                            uint32_t forward_addr, uint32_t object_type_offset, int hysteresis_pixels,
                            int queue_reserve, const uint32_t* queue_count_addrs, const int32_t* capacities,
                            const uint32_t* type_masks)
{
    std::memset(ws_aspect_cone_sites, 0, sizeof ws_aspect_cone_sites);
    ws_aspect_cone_n = (addresses && words) ? std::clamp(count, 0, CONE_SITE_MAX) : 0;
    ws_interp_hooks_set(WS_HOOKS_CONE_SITES, ws_aspect_cone_n > 0);
    auto reg = [](const uint32_t* list, int i) { return static_cast<uint8_t>(list ? list[i] & REG_MASK : 0); };
    for (int i = 0; i < ws_aspect_cone_n; ++i) {
        AspectConeSite& s = ws_aspect_cone_sites[i];
        s.address = addresses[i] & WS_ADDR_MASK;
        s.expected = words[i];
        s.threshold = thresholds ? thresholds[i] : 0;
        s.object_reg = reg(object_regs, i);
        s.x_reg = reg(x_regs, i);
        s.z_reg = reg(z_regs, i);
        s.y_reg = reg(y_regs, i);
        // Without a list the queue check is on for every site.
        s.queue_guard = queue_guards ? (queue_guards[i] != 0) : 1;
    }
    ws_aspect_cone_forward_addr = forward_addr;
    ws_aspect_cone_object_type_offset = object_type_offset;
    ws_aspect_cone_hysteresis_pixels = hysteresis_pixels;
    ws_aspect_cone_queue_reserve = queue_reserve;
    for (int q = 0; q < QUEUES; ++q) {
        ws_aspect_cone_queue_count_addrs[q] = queue_count_addrs ? queue_count_addrs[q] : 0;
        ws_aspect_cone_queue_capacities[q] = capacities ? capacities[q] : 0;
        ws_aspect_cone_queue_type_masks[q] = type_masks ? type_masks[q] : 0;
    }
    // Old entries could match a new site at the same address and carry over a decision made with
    // other settings.
    std::memset(ws_aspect_cone_state, 0, sizeof ws_aspect_cone_state);
    ws_aspect_cone_wide_latched = false;
    std::memset(ws_aspect_cone_counters, 0, sizeof ws_aspect_cone_counters);
    std::memset(ws_aspect_cone_queue_highwater, 0, sizeof ws_aspect_cone_queue_highwater);
}

// Tests a camera-relative point against a cone around the forward vector, whose parts are scaled
// by 4096. The margin widens the cone sideways only. Invalid arguments count as outside.
int psx_ws_aspect_cone_contains(int x, int z, int y, int fx, int fz, int fy, int threshold, int margin)
{
    // A threshold of 0 would divide by zero below, so a site left at 0 keeps only what the guest's
    // own test keeps.
    if (threshold < 1 || threshold > COSINE_MAX || margin < 0)
        return 0;
    double o = std::hypot(double(fx), double(fz));
    // A view straight up or down has no horizontal direction to measure sideways from, and o is a
    // divisor further on.
    if (o < 1.0)
        return 0;
    double xz = double(x) * fx + double(z) * fz;
    double depth = (xz + double(y) * fy) / Q12_ONE;
    // The point is level with the camera or behind it.
    if (depth <= 0.0)
        return 0;
    double c = threshold / COSINE_ONE;
    // Tangent of the half angle from its cosine: a threshold of 724 gives c of about 0.707 and t
    // of about 1, a cone of 45 degrees to each side.
    double t = std::sqrt((1.0 - c * c) / (c * c));
    // Height of the point along the camera's own up axis, so a pitched view is handled; the sign
    // does not matter for the test.
    double vertical = (double(fy) * xz - o * o * y) / (Q12_ONE * o);
    if (std::fabs(vertical) > t * depth)
        return 0;
    double lateral = (double(fz) * x - double(fx) * z) / o;
    // Looking along z with t at 1, a point at x 250 and z 200 is outside at margin 0, where the
    // limit is 200. Margin 53 raises the limit to 200 * 213 / 160 = 266 and takes it in.
    return std::fabs(lateral) <= t * depth * (HALF_SCREEN + margin) / HALF_SCREEN ? 1 : 0;
}

// Returns the guest's cull result for an object, 0 to keep it and 1 to drop it. An unknown site or
// a display without extra width gets the plain result back unchanged.
int psx_ws_aspect_cone_result(uint32_t address, int plain, uint32_t object, int x, int z, int y)
{
    AspectConeSite* site = find_site(address);
    if (!site)
        return plain;
    count(*site, CALLS);
    int m = psx_ws_x_margin();
    if (m <= 0) {
        count(*site, IDENTITY_43);
        if (ws_aspect_cone_wide_latched) {
            std::memset(ws_aspect_cone_state, 0, sizeof ws_aspect_cone_state);
            ws_aspect_cone_wide_latched = false;
        }
        return plain;
    }
    ws_aspect_cone_wide_latched = true;
    read_queue_highwater();
    ConeState& st = state_for(site->address, object);
    // What the guest keeps by itself is never dropped here, not even for a full queue, and it
    // counts as kept for later hysteresis.
    if (plain == 0)
        return keep(*site, st, VANILLA_KEEP);
    uint32_t f = ws_aspect_cone_forward_addr;
    // The guest stores the forward vector as three signed halfwords in the order x, z, y.
    int fx = static_cast<int16_t>(psx_read_half(f)), fz = static_cast<int16_t>(psx_read_half(f + 2));
    int fy = static_cast<int16_t>(psx_read_half(f + 4));
    int th = static_cast<int>(site->threshold);
    auto inside = [&](int margin) { return psx_ws_aspect_cone_contains(x, z, y, fx, fz, fy, th, margin) != 0; };
    // The tests widen step by step. With margin 53, guard 16 and hysteresis 8, an object within 37
    // is kept outright, one within 53 if its queue has room, and one within 61 only if it was also
    // kept last time.
    if (inside(std::max(m - ws_cull_guard_pixels, 0)))
        return keep(*site, st, VISIBLE_KEEP);
    if (inside(m))
        return queue_checked_keep(*site, st, object, GUARD_KEEP);
    if (!st.kept || !inside(m + ws_aspect_cone_hysteresis_pixels))
        return reject(*site, st, OUTSIDE_REJECT);
    return queue_checked_keep(*site, st, object, HYSTERESIS_KEEP);
}

// Entry point for a guest instruction: returns 1 if it is a configured site and writes the
// decision to out, or returns 0 and leaves out alone.
int psx_ws_aspect_cone_site(CPUState* ctx, uint32_t address, uint32_t word, int plain, int* out)
{
    AspectConeSite* site = nullptr;
    uint32_t a = address & WS_ADDR_MASK;
    for (int i = 0; i < ws_aspect_cone_n && !site; ++i) {
        AspectConeSite& s = ws_aspect_cone_sites[i];
        // The instruction word must match too, so other code loaded at the same address is not
        // taken for the site. A word of 0 skips this check.
        if (s.address == a && (word == 0 || s.expected == word))
            site = &s;
    }
    if (!site)
        return 0;
    // Position registers carry signed 16-bit values, so 0xFFFF is read as -1.
    if (out && ctx) {
        *out = psx_ws_aspect_cone_result(address, plain, ctx->gpr[site->object_reg],
                                         static_cast<int16_t>(ctx->gpr[site->x_reg] & 0xFFFF),
                                         static_cast<int16_t>(ctx->gpr[site->z_reg] & 0xFFFF),
                                         static_cast<int16_t>(ctx->gpr[site->y_reg] & 0xFFFF));
    }
    return 1;
}

int gpu_ws_get_aspect_cone_site_debug(uint32_t address, uint64_t out[9])
{
    AspectConeSite* site = find_site(address);
    if (!site || !out)
        return 0;
    // Sites are stored with the top three address bits removed; this puts the address back in the
    // 0x80000000 segment.
    out[0] = site->address | 0x80000000u;
    std::copy(site->stats, site->stats + OUTCOMES, out + 1);
    return 1;
}

// Copies the totals over all sites; out must not be null and needs room for every outcome and
// queue.
void ws_aspect_cone_stats(WsAspectConeStats* out)
{
    std::copy(ws_aspect_cone_counters, ws_aspect_cone_counters + OUTCOMES, out->counters);
    std::copy(ws_aspect_cone_queue_highwater, ws_aspect_cone_queue_highwater + QUEUES, out->highwater);
}
