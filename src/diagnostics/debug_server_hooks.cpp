// The debug server's hooks that the runtime calls: the per-frame record with its display
// and fingerprint rings, the RAM read watch, watchpoints, the dirty-code break with the
// cycle watch, the input overrides, turbo and the movie-quiet switch, the BIOS-call ring.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "core/guest.h"
#include "devices/devices.h"
#include "diagnostics/debug_server_internal.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

// Collects what the running guest does so that debug commands can look at it afterwards. Once per
// frame, debug_server_record_frame stores registers and display state in the history, a picture
// and VRAM copy in the display ring, and the running hashes in the fingerprint ring, all tied to
// s_frame_count. The other hooks run at the event they watch and return early when their switch,
// range or armed flag does not match. Most of the state is plain globals that commands set and the
// hooks consume, such as one-shot breaks and input steps that count down. Large buffers are
// reserved on first use, and a failed reservation drops the record and lets the guest run on.
uint64_t s_history_count = 0;
uint32_t s_snapshot_addrs[SNAPSHOT_SLOTS] = {};
int s_snapshot_active[SNAPSHOT_SLOTS] = {};

RecordBuffer s_rec_buf{"frame record"};
uint32_t s_rec_count = 0;
uint32_t s_rec_overflow = 0;
// A value of -1 means no frame is selected; otherwise reads are logged only while s_frame_count
// equals this number.
int64_t s_rec_frame = -1;
// Half-open range: lo is included and hi is not, so the initial 0, 0 matches no address.
uint32_t s_rwatch_lo = 0, s_rwatch_hi = 0;

FrameFingerprintRing s_fp_ring{"frame fingerprint"};
uint32_t s_fp_head = 0;
uint64_t s_fp_total = 0;
uint64_t g_fp_wr_hash = FP_HASH_SEED, g_fp_pc_hash = FP_HASH_SEED, g_fp_mmio_hash = FP_HASH_SEED,
         g_fp_sp_hash = FP_HASH_SEED;
uint64_t g_fp_write_count = 0, g_fp_mmio_count = 0, g_fp_sp_count = 0;

Watchpoint s_watchpoints[WATCHPOINT_SLOTS];
CycWatch s_cyc_watch;
DirtyBreak s_dirty_break;

int s_input_override = -1;
int s_input_frames = 0;
int s_axis_override = 0;
uint8_t s_axis_st[4] = {128, 128, 128, 128};
InputStep s_input_route[INPUT_ROUTE_STEPS];
uint32_t s_input_route_count = 0, s_input_route_index = 0, s_input_route_remaining = 0;
int s_input_route_active = 0;
int s_turbo_enabled = 0;
int s_fmv_quiet = 0;

namespace {

constexpr int kDispSlots = 64;
constexpr int kDispMaxW = 640;
constexpr int kDispMaxH = 256;
constexpr int kVramW = 1024;
constexpr int kVramH = 512;
constexpr size_t kDispPixelBytes = size_t{kDispMaxW} * kDispMaxH * 2;
constexpr size_t kVramBytes = size_t{kVramW} * kVramH * 2;
constexpr uint32_t kBiosUniqueSlots = 2048;
constexpr uint32_t kHashMul = 0x9E3779B1u;

enum : unsigned { COP0_SR = 12, COP0_CAUSE = 13, COP0_EPC = 14 };

// Slot n holds the latest recorded frame whose number is n modulo 64; the slots' pixel and VRAM
// pointers lead into the single block at s_disp_ring_px.
DisplayRingSlot s_disp_ring[kDispSlots];
uint8_t* s_disp_ring_px = nullptr;
// Starts at -1 for not read yet, then caches the environment switch as 0 or 1, so a later change
// of the variable has no effect until the test reset.
int s_disp_ring_on = -1;

platform::LazyRing<BiosCallRecord, BIOSCALL_RING_SIZE> s_bioscall_ring{"BIOS call"};
uint64_t s_bioscall_seq = 0;
// Open-addressed table in which a count of 0 marks a free slot; entries are never removed singly,
// which lets a search stop at the first free slot.
BiosCallUnique s_bioscall_unique[kBiosUniqueSlots];
uint32_t s_bioscall_unique_count = 0;

bool display_ring_enabled()
{
    if (s_disp_ring_on < 0) {
        const char* v = std::getenv("PSX_DISPLAY_RING");
        s_disp_ring_on = (!v || v[0] != '0') ? 1 : 0;
    }
    return s_disp_ring_on == 1;
}

bool display_ring_ready()
{
    if (s_disp_ring_px) return true;
    // One block serves all slots: 327,680 picture bytes plus 1,048,576 VRAM bytes each, 88,080,384
    // bytes for 64 slots. A failed reservation leaves s_disp_ring_px null, so the next frame tries
    // again.
    auto* block = static_cast<uint8_t*>(platform::memory_reserve_zeroed(kDispSlots * (kDispPixelBytes + kVramBytes)));
    if (!block) return false;
    for (int i = 0; i < kDispSlots; ++i) {
        uint8_t* base = block + static_cast<size_t>(i) * (kDispPixelBytes + kVramBytes);
        s_disp_ring[i].pixels = reinterpret_cast<uint16_t*>(base);
        s_disp_ring[i].vram = reinterpret_cast<uint16_t*>(base + kDispPixelBytes);
    }
    // Set only after every slot has its pointers, because a non-null value is what tells the other
    // functions that the slots are usable.
    s_disp_ring_px = block;
    return true;
}

void record_display(uint32_t frame)
{
    if (!display_ring_enabled() || !display_ring_ready()) return;
    DisplayRingSlot& slot = s_disp_ring[frame % kDispSlots];
    slot.frame = frame;
    // Stays 0 while the slot is being refilled and becomes 1 at the end. A disabled display still
    // ends as valid, with size 0 by 0 and its VRAM copy.
    slot.valid = 0;
    // A frame without a picture must not show the slot's older one.
    slot.width = slot.height = 0;
    slot.depth24 = 0;
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    if (!info.disabled && info.width > 0 && info.height > 0) {
        // Clamping keeps the picture inside the slot's fixed area: a height of 480 is stored as
        // 256 rows. Rows are packed at the clamped width, so a reader steps by slot.width and not
        // by 640.
        const int w = info.width < kDispMaxW ? info.width : kDispMaxW;
        const int h = info.height < kDispMaxH ? info.height : kDispMaxH;
        slot.width = static_cast<uint16_t>(w);
        slot.height = static_cast<uint16_t>(h);
        slot.depth24 = info.depth24 ? 1 : 0;
        // A rectangle that crosses the VRAM edge skips the renderer's block read and is fetched
        // pixel by pixel; for example, x 768 with width 320 reaches 1,088, past 1,024. The same
        // loop serves when the block read fails.
        const bool inside = info.display_x + w <= kVramW && info.display_y + h <= kVramH;
        if (!inside || !gl_renderer_fbo_peek(info.display_x, info.display_y, w, h, slot.pixels)) {
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    slot.pixels[row * w + col] = gpu_vram_peek(static_cast<uint32_t>(info.display_x + col),
                                                               static_cast<uint32_t>(info.display_y + row));
        }
    }
    if (!gl_renderer_fbo_peek(0, 0, kVramW, kVramH, slot.vram)) {
        const uint16_t* vram = gpu_get_vram();
        if (vram) std::memcpy(slot.vram, vram, kVramBytes);
    }
    slot.valid = 1;
}

void fill_frame_record(FrameRecord& r, uint32_t f, const CPUState& cpu)
{
    // Fields not assigned below, such as diff_count and dispatch_count, rely on this zeroing, and
    // so do the terminator of last_func and the bytes of unused snapshots.
    std::memset(&r, 0, sizeof(r));
    r.frame = f;
    r.verify = -1;
    std::memcpy(r.gpr, cpu.gpr, sizeof(r.gpr));
    r.hi = cpu.hi;
    r.lo = cpu.lo;
    r.cop0_sr = cpu.cop0[COP0_SR];
    r.cop0_cause = cpu.cop0[COP0_CAUSE];
    r.cop0_epc = cpu.cop0[COP0_EPC];
    r.i_stat = i_stat;
    r.i_mask = i_mask;
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    r.display_x = static_cast<uint16_t>(info.display_x);
    r.display_y = static_cast<uint16_t>(info.display_y);
    r.display_w = static_cast<uint16_t>(info.width);
    r.display_h = static_cast<uint16_t>(info.height);
    r.display_disabled = info.disabled ? 1 : 0;
    r.pad_buttons = static_cast<uint16_t>(sio_get_pad_buttons());
    r.sio_stat = sio_peek_stat();
    r.sio_ctrl = sio_peek_ctrl();
    r.total_dispatches = f;
    std::strncpy(r.last_func, "(no tracking)", sizeof(r.last_func) - 1);
    for (int s = 0; s < SNAPSHOT_SLOTS; ++s) {
        r.snapshot_addrs[s] = s_snapshot_addrs[s];
        // Address 0 counts as unset even in an active slot, so a snapshot of guest address 0
        // cannot be taken.
        if (!s_snapshot_active[s] || s_snapshot_addrs[s] == 0) continue;
        for (uint32_t b = 0; b < SNAPSHOT_BYTES; ++b)
            r.snapshot_bytes[s][b] = static_cast<uint8_t>(psx_read_byte(s_snapshot_addrs[s] + b));
    }
}


void cyc_watch_observe(uint32_t addr)
{
    CycWatch& w = s_cyc_watch;
    if (!w.armed) return;
    const uint32_t phys = addr & psx::PHYS_MASK;
    const uint64_t c = psx_get_cycle_count();
    // A repeated report of the same address at an unchanged cycle count is one arrival and must
    // not count twice. Only the previous observation is remembered, and its all-ones start values
    // keep the first one from looking like a repeat.
    if (phys == w.last_phys && c == w.last_cycle) return;
    w.last_phys = phys;
    w.last_cycle = c;
    // Without an end address each arrival at the anchor logs the absolute cycle count; with one,
    // the entries hold durations instead.
    if (w.end_phys == 0) {
        if (phys != w.anchor_phys) return;
        if (w.hits < w.max_hits) {
            w.ring[w.hits] = {w.hits, phys, c};
            ++w.hits;
        }
        if (w.hits >= w.max_hits) w.armed = 0;
        return;
    }
    // The first anchor opens a region and further anchors are ignored until the end address closes
    // it: anchor at cycle 1,000 and end at 1,450 logs 450. When both addresses are equal, the else
    // makes visits alternate between opening and closing.
    if (!w.in_region && phys == w.anchor_phys) {
        w.region_start = c;
        w.in_region = 1;
    } else if (w.in_region && phys == w.end_phys) {
        // Regions beyond the ring's 1,024 entries still add to hits, but their durations are not
        // stored.
        if (w.hits < CYC_WATCH_RING) w.ring[w.hits] = {w.hits, phys, c - w.region_start};
        w.in_region = 0;
        ++w.hits;
        if (w.hits >= w.max_hits) w.armed = 0;
    }
}

} // namespace

void record_fingerprint(uint32_t frame)
{
    FingerprintEntry* ring = s_fp_ring.reserve();
    if (!ring) return;
    // The values are positional and must follow the field order of FingerprintEntry. The hashes
    // and counts are not reset here, so each entry is cumulative.
    ring[s_fp_head] = {frame,           g_fp_wr_hash, g_fp_pc_hash,  g_fp_write_count,     g_fp_mmio_hash,
                       g_fp_mmio_count, g_fp_sp_hash, g_fp_sp_count, psx_get_cycle_count()};
    ++s_fp_total;
    s_fp_head = (s_fp_head + 1) % FP_RING_SIZE;
}

const DisplayRingSlot* debug_display_ring_slot(uint32_t frame)
{
    // Frames 6 and 70 share slot 6, so the caller must compare the slot's frame and valid fields
    // with what it asked for.
    return s_disp_ring_px ? &s_disp_ring[frame % kDispSlots] : nullptr;
}

void debug_server_record_frame()
{
    // Quiet mode advances the frame numbers without recording, so history slots for skipped frames
    // keep older records, recognisable by their frame field.
    if (s_fmv_quiet) {
        ++s_frame_count;
        s_history_count = s_frame_count;
        return;
    }
    FrameRecord* history = debug_frame_history();
    if (!history || !debug_cpu_ptr) return;
    const uint64_t f = s_frame_count;
    fill_frame_record(history[f % FRAME_HISTORY_SIZE], static_cast<uint32_t>(f), *debug_cpu_ptr);
    record_display(static_cast<uint32_t>(f));
    s_history_count = s_frame_count = f + 1;
    // The counter has already advanced, so the fingerprint labelled f + 1 belongs with the history
    // record and picture labelled f.
    record_fingerprint(static_cast<uint32_t>(f + 1));
}

void debug_server_trace_ram_read_watch(uint32_t addr, uint32_t value)
{
    if (addr < s_rwatch_lo || addr >= s_rwatch_hi) return;
    // The sign test must come first, since -1 converted to unsigned would be a huge frame number.
    if (s_rec_frame < 0 || static_cast<uint64_t>(s_rec_frame) != s_frame_count) return;
    DebugRecordEntry* buf = s_rec_buf.reserve();
    // The buffer does not wrap: it keeps the earliest 400,000 matching reads, and later ones, or
    // those without a buffer, only raise the overflow count.
    if (s_rec_count >= REC_BUF_SIZE || !buf) {
        ++s_rec_overflow;
        return;
    }
    buf[s_rec_count++] = {4, addr, value, 0, 0, psx_get_cycle_count()};
}

int debug_server_check_watchpoints()
{
    // The stored bytes stay untouched while quiet or disconnected, so a difference that persists
    // is found by the first check afterwards. A byte changed and restored between two checks goes
    // unnoticed.
    if (s_fmv_quiet || !debug_server_is_connected()) return 0;
    int last = 0;
    for (Watchpoint& w : s_watchpoints) {
        if (!w.active) continue;
        const uint8_t now = static_cast<uint8_t>(psx_read_byte(w.addr));
        last = now;
        if (now == w.old) continue;
        debug_send_json([&](JsonWriter& jw) {
            jw.begin_object().str("event", "watchpoint").hex("addr", w.addr).hex("old", w.old, 2).hex("new", now, 2)
                .num("frame", s_frame_count).end_object();
        });
        w.old = now;
    }
    return last;
}

int debug_server_dirty_break_maybe_pause(uint32_t addr, CPUState* cpu)
{
    // Runs before the break's own tests so that the cycle watch sees every address, whether or not
    // a break is armed.
    cyc_watch_observe(addr);
    DirtyBreak& b = s_dirty_break;
    // The address is compared unmasked, unlike in the cycle watch, so lo and hi must use the same
    // address segment as the caller.
    if (!b.active || addr < b.lo || addr >= b.hi) return 0;
    ++b.hits;
    // The break fires once and must be armed again, which also keeps the captured registers from
    // being overwritten by the next hit.
    b.active = 0;
    b.target = addr;
    b.ra = cpu ? cpu->gpr[psx::RA] : 0;
    b.a0 = cpu ? cpu->gpr[psx::A0] : 0;
    b.a1 = cpu ? cpu->gpr[psx::A1] : 0;
    b.a2 = cpu ? cpu->gpr[psx::A2] : 0;
    b.a3 = cpu ? cpu->gpr[psx::A3] : 0;
    b.sp = cpu ? cpu->gpr[psx::SP] : 0;
    b.frame = static_cast<uint32_t>(s_frame_count);
    return 1;
}

int debug_server_get_input_override()
{
    // Each call uses up one frame of the route, so call it once per frame. Steps of 2 and 1 frames
    // return the first buttons twice, then the second once, and then the route ends. Whoever
    // starts a route must load s_input_route_remaining from the first step; a remaining count of 0
    // holds the step indefinitely.
    if (s_input_route_active && s_input_route_index < s_input_route_count) {
        const int buttons = s_input_route[s_input_route_index].buttons;
        if (s_input_route_remaining != 0 && --s_input_route_remaining == 0) {
            ++s_input_route_index;
            if (s_input_route_index < s_input_route_count)
                s_input_route_remaining = s_input_route[s_input_route_index].frames;
            else
                s_input_route_active = 0;
        }
        return buttons;
    }
    const int result = s_input_override;
    // A count of 3 returns the override for three calls and -1, meaning none, on the fourth; a
    // count of 0 holds it until changed. The count does not run down while a route is playing.
    if (result != -1 && s_input_frames > 0 && --s_input_frames == 0) s_input_override = -1;
    return result;
}

int debug_server_get_axis_override(uint8_t out[4])
{
    if (!s_axis_override) return 0;
    std::memcpy(out, s_axis_st, 4);
    return 1;
}

int debug_server_turbo_enabled()
{
    return s_turbo_enabled ? 1 : 0;
}

int debug_server_set_fmv_quiet(int flag)
{
    static int allowed = -1;
    if (allowed < 0) {
        const char* v = std::getenv("PSX_DEBUG_FMV_QUIET");
        allowed = (!v || v[0] != '0') ? 1 : 0;
    }
    // The result may be 0 although flag is set, because a PSX_DEBUG_FMV_QUIET value starting with
    // 0, read once on the first call, forbids quiet mode.
    s_fmv_quiet = (flag && allowed) ? 1 : 0;
    return s_fmv_quiet;
}

int debug_server_fmv_quiet()
{
    return s_fmv_quiet ? 1 : 0;
}

void debug_server_log_call_entry_fn(uint32_t addr)
{
    g_psx_last_fn_entry = addr;
}

const BiosCallUnique* psx_bioscall_record(uint32_t table, uint32_t index, uint32_t func, uint32_t a0, uint32_t a1,
                                          uint32_t a2, uint32_t a3, uint32_t ra)
{
    // The number is taken even when the ring cannot be reserved, so the sequence remains a true
    // count of calls.
    const uint64_t seq = s_bioscall_seq++;
    if (BiosCallRecord* ring = s_bioscall_ring.reserve())
        ring[seq % BIOSCALL_RING_SIZE] = {seq, table, index, func, a0, a1, a2, a3, ra, g_debug_current_func_addr,
                                          static_cast<uint32_t>(s_frame_count),
                                          static_cast<uint8_t>(psx_get_in_exception() ? 1 : 0)};
    // The odd multiplier gives indexes below 2,048 of one table different starting slots. Table
    // 0xA0 with index 1 hashes to 0x9E377999, which starts at slot 409; collisions move on to the
    // next slot, wrapping at the end.
    const uint32_t h = (index * kHashMul) ^ (table >> 2);
    BiosCallUnique* slot = nullptr;
    for (uint32_t k = 0; k < kBiosUniqueSlots; ++k) {
        slot = &s_bioscall_unique[(h + k) % kBiosUniqueSlots];
        if (slot->count == 0) {
            *slot = {table, index, 1};
            ++s_bioscall_unique_count;
            return slot;
        }
        if (slot->table == table && slot->index == index) {
            ++slot->count;
            return slot;
        }
    }
    // Reached only when all slots hold other pairs: the call is not counted in the table, and the
    // result is the last slot probed, which belongs to a different pair.
    return slot;
}

BiosCallRecord crash_trace_bioscall_get(uint64_t index)
{
    const BiosCallRecord* ring = s_bioscall_ring.get();
    // An old index returns whichever newer call has overwritten its slot, so the caller must check
    // the record's seq.
    return ring ? ring[index % BIOSCALL_RING_SIZE] : BiosCallRecord{};
}

uint64_t crash_trace_bioscall_seq_get()
{
    return s_bioscall_seq;
}

BiosCallUnique crash_trace_bioscall_unique_get(uint32_t slot)
{
    return s_bioscall_unique[slot % kBiosUniqueSlots];
}

uint32_t crash_trace_bioscall_unique_count()
{
    return s_bioscall_unique_count;
}

void bioscall_trace_reset_for_tests()
{
    s_bioscall_ring.clear();
    s_bioscall_seq = 0;
    for (BiosCallUnique& slot : s_bioscall_unique) slot = BiosCallUnique{};
    s_bioscall_unique_count = 0;
}

void debug_display_ring_reset_for_tests()
{
    if (s_disp_ring_px) platform::memory_release(s_disp_ring_px, kDispSlots * (kDispPixelBytes + kVramBytes));
    s_disp_ring_px = nullptr;
    // The slots must be cleared together with the block, as their pointers lead into the released
    // memory.
    for (DisplayRingSlot& slot : s_disp_ring) slot = DisplayRingSlot{};
    s_disp_ring_on = -1;
}
