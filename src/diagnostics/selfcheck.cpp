// Rollback self-check: snapshot, record, reload and replay windows compared by state digests.
//
// A load leaves through the scheduler's escape point by long jump from inside the vblank
// callback, so nothing on that path owns a destructor or holds a lock: state is static,
// texts are fixed arrays, the blob is malloc'd.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "core/guest.h"
#include "devices/devices.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"
#include "diagnostics/selfcheck_internal.h"
#include "frontend/frontend.h"
#include "gpu/gpu.h"
#include "overlays/overlays.h"

namespace {

// Tests whether reloading a snapshot and running the same frames again gives the same machine
// state. psx_selfcheck_finish_frame moves a phase machine on once per frame: wait, arm a save,
// record live digests and pads, then arm loads and replay. psx_selfcheck_poll takes the snapshot,
// and psx_selfcheck_flush_load carries out the loads. Optional priming passes come first, then
// three counted ones: the first is compared with the recording, the second with the first, the
// third with the second. Only the third decides pass or fail.
constexpr uint32_t kFirstWindow = 900;
// Frames allowed for an armed save or load: armed at boundary 900, it is still live at 910 and
// aborted at 911.
constexpr uint32_t kArmFrames = 10;
// Sizes the per-frame arrays. s_cfg.span must not exceed it, since recording and replay index them
// up to span - 1 with no check against this limit.
constexpr uint32_t kMaxSpan = 120;
constexpr int kSlots = 8;
constexpr int kGprDiffMax = 12;

// Snapshot PCs never taken: the reset and exception vectors.
constexpr uint32_t kVectorRam = 0x80000000, kVectorException = 0x80000080, kVectorRomException = 0xBFC00180;
constexpr uint32_t kRomWindowMask = 0xFFF00000, kRomWindow = 0xBFC00000;
constexpr uint32_t kRamCodeLow = 0x1000, kRamCodeHigh = 0x1FFFFF;

// ---- real services ----

void real_digest(const CPUState* cpu, FrameDigest* d)
{
    static CPUState copy;
    copy = *cpu;
    // The PC is left out of the CPU checksum; comparisons log it separately, as raw_pc or on the
    // post_load PC line.
    copy.pc = 0;
    CoreDigestParts p;
    netplay_core_digest_parts(&copy, &p);
    d->cpu = p.cpu_crc;
    d->clk = p.clock_crc;
    d->tim = p.timers_crc;
    d->ram = p.ram_crc;
    d->dirty = p.dirty_crc;
    d->core = p.combined_crc;
    d->av = netplay_av_digest();
    d->aux = netplay_aux_digest();
    d->cd = netplay_cdrom_digest();
    d->spad = netplay_spad_digest();
    d->dma = netplay_dma_digest();
    uint32_t sio[5];
    netplay_sio_digest_parts(sio);
    d->sio_r = sio[0];
    d->sio_p = sio[1];
    d->sio_m = sio[2];
    d->sio_t = sio[3];
    d->sio_x = sio[4];
}

void real_apply_pad(int slot, const PadSample* pad)
{
    if (sio_pad_on_multitap(slot))
        sio_set_pad_config_capable(slot, 0);
    sio_set_pad_state_slot(slot, pad->buttons);
    sio_set_pad_sticks(slot, pad->sticks[0], pad->sticks[1], pad->sticks[2], pad->sticks[3]);
    sio_request_pad_type(slot, pad->analog);
}

void real_after_load(CPUState* cpu, uint32_t csv)
{
    psx_cycles_resync_after_restore(cpu);
    interrupts_resync_after_restore();
    // Set after the resync, so the vblank phase saved with the snapshot is the value that stands.
    interrupts_set_cycles_since_vblank(csv);
    overlay_loader_clear_lazy_miss();
    spu_cd_audio_reset();
    psx_frontend_on_rb_snap_loaded();
    gpu_vblank_release_present_flush_guard();
    gpu_vblank_clear_deferred_present();
}

// Filled by position, so the order must match the members of SelfcheckServices.
constexpr SelfcheckServices kRealServices = {
    psx_netplay_active,         fntrace_is_game_started,  gpu_display_is_depth24, savestate_pending,
    psx_hle_scheduler_enabled,  boot_state_save_buffer_raw, boot_state_load_buffer, real_digest,
    real_apply_pad,             real_after_load,          psx_scheduler_resume_at,
};

const SelfcheckServices* svc = &kRealServices;

// ---- state ----

SelfcheckSettings s_cfg;
int s_phase = SC_OFF;
// s_boundary counts finished frames and is not rewound by a load, unlike s_frame_count, so
// deadlines and window starts keep moving forward across replays.
uint32_t s_boundary, s_next_window = kFirstWindow, s_arm_deadline, s_window_no;
uint32_t s_snap_boundary, s_snap_csv;
uint64_t s_snap_host_frame;
uint32_t s_replay_idx;
// Counted replay in progress, 1 to 3; set to 0 before the first and raised by do_load.
int s_pass;
uint32_t s_prime_left;
bool s_warming, s_load_after_present;
// Three separate tallies: s_mismatches for pass 3 against pass 2, the cold pair for pass 2 against
// pass 1, the drift group for pass 1 against the recording.
uint32_t s_mismatches, s_first_bad_idx, s_cold_mismatches, s_cold_first_idx, s_drift, s_drift_first_idx;
char s_drift_parts[128];
uint32_t s_windows_pass, s_windows_fail;
// Owned here: filled by save_blob, kept through the replays of a window, and released through
// free_blob.
uint8_t* s_blob;
size_t s_blob_len;
CPUState* s_cpu;
uint32_t s_bios_checksum, s_entry_pc;

PadSample s_staged[kSlots];
// s_rec holds the live run. s_r1 and the arrays below hold the newest reference replay: pass 1 at
// first, then overwritten frame by frame by pass 2.
FrameDigest s_rec[kMaxSpan], s_r1[kMaxSpan];
uint32_t s_r1_gpr[kMaxSpan][32], s_r1_pc[kMaxSpan], s_r1_csv[kMaxSpan];
uint64_t s_r1_cyc[kMaxSpan];

// State straight after the first counted load, before a guest frame runs, so a difference made by
// the load can be told from one that builds up during replay.
struct PostLoadReference {
    FrameDigest digest;
    uint32_t gpr[32];
    uint32_t pc;
    uint64_t cycles;
    uint64_t host_frame;
    bool valid;
};
PostLoadReference s_post_load_r1;

SelfcheckMash s_mash = selfcheck_mash_start(1);

// ---- helpers ----

void line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

void free_blob()
{
    std::free(s_blob);
    s_blob = nullptr;
    s_blob_len = 0;
}

void clear_staged() { std::memset(s_staged, 0, sizeof s_staged); }

// The live state, its pads part zero.
void digest_now(FrameDigest* d)
{
    std::memset(d, 0, sizeof *d);
    svc->digest(s_cpu, d);
}

void keep_reference(uint32_t idx)
{
    std::memcpy(s_r1_gpr[idx], s_cpu->gpr, sizeof s_r1_gpr[idx]);
    s_r1_cyc[idx] = psx_cycle_count;
    s_r1_csv[idx] = interrupts_get_cycles_since_vblank();
    s_r1_pc[idx] = s_cpu->pc;
}

// Drops the window without a verdict, so it counts as neither pass nor fail. The load freeze set
// by idle_step must be undone here as well as in end_window, or it would outlast the window.
void abort_window(const char* reason)
{
    line("corvantis: selfcheck win#%u aborted (%s)\n", s_window_no, reason);
    free_blob();
    overlay_loader_set_load_freeze(0);
    s_next_window = s_boundary + s_cfg.interval;
    s_load_after_present = false;
    s_warming = false;
    s_phase = SC_IDLE;
}

void arm_load(uint32_t b)
{
    s_phase = SC_ARM_LOAD;
    // Makes psx_selfcheck_poll decline the load, leaving it to psx_selfcheck_flush_load.
    s_load_after_present = true;
    s_arm_deadline = b + kArmFrames;
}

// Accepts word-aligned, dispatchable addresses in the ROM window, 0xBFC00000 to 0xBFCFFFFF, or in
// RAM from 0x1000 to 0x1FFFFF; the vectors are refused even when dispatchable.
bool acceptable_snapshot_pc(uint32_t pc)
{
    if (!psx_is_dispatchable(pc) || (pc & 3) != 0)
        return false;
    if (pc == kVectorRam || pc == kVectorException || pc == kVectorRomException)
        return false;
    const uint32_t phys = pc & psx::PHYS_MASK;
    return (pc & kRomWindowMask) == kRomWindow || (phys >= kRamCodeLow && phys <= kRamCodeHigh);
}

// ---- the window's end ----

void verdict()
{
    char drift[192];
    if (s_drift != 0)
        std::snprintf(drift, sizeof drift, "restore-drift %u/%u (first idx=%u parts=%s)", s_drift, s_cfg.span,
                      s_drift_first_idx, s_drift_parts);
    else
        std::snprintf(drift, sizeof drift, "restore-drift 0/%u", s_cfg.span);
    char mash[32] = "";
    if (s_cfg.mash)
        std::snprintf(mash, sizeof mash, " mash_edges=%u", s_mash.edges);
    // Cold mismatches and restore drift are reported but do not fail the window.
    if (s_mismatches == 0) {
        ++s_windows_pass;
        line("corvantis: selfcheck win#%u PASS warm-resim(#2vs#3) %u/%u; cold(#1vs#2) mismatched=%u/%u; %s "
             "(pass=%u fail=%u)%s\n",
             s_window_no, s_cfg.span, s_cfg.span, s_cold_mismatches, s_cfg.span, drift, s_windows_pass,
             s_windows_fail, mash);
    } else {
        ++s_windows_fail;
        line("corvantis: selfcheck win#%u FAIL warm-resim(#2vs#3) mismatched=%u/%u first_idx=%u; "
             "cold(#1vs#2) mismatched=%u/%u first_idx=%u; %s (pass=%u fail=%u)%s\n",
             s_window_no, s_mismatches, s_cfg.span, s_first_bad_idx, s_cold_mismatches, s_cfg.span,
             s_cold_first_idx, drift, s_windows_pass, s_windows_fail, mash);
    }
}

// The next window is counted from the end of this one: ending at 1500 with an interval of 600
// gives 2100.
void end_window(uint32_t b)
{
    verdict();
    overlay_loader_set_load_freeze(0);
    free_blob();
    s_load_after_present = false;
    s_phase = SC_IDLE;
    s_next_window = b + s_cfg.interval;
}

// ---- replay comparisons ----

void compare_restore_drift(uint32_t idx, const FrameDigest& cur)
{
    // Stored whatever the comparison says, because pass 2 is measured against this replay and not
    // against the recording.
    s_r1[idx] = cur;
    std::memcpy(s_r1[idx].pads, s_rec[idx].pads, sizeof s_r1[idx].pads);
    keep_reference(idx);
    char parts[128];
    if (selfcheck_diff_parts(s_rec[idx], cur, parts) == 0)
        return;
    if (s_drift++ == 0) {
        s_drift_first_idx = idx;
        std::memcpy(s_drift_parts, parts, sizeof s_drift_parts);
    }
}

void compare_cold(uint32_t idx, const FrameDigest& cur)
{
    char parts[128];
    // The count rises only when something differs, and only the first difference gets the detailed
    // dump.
    if (selfcheck_diff_parts(s_r1[idx], cur, parts) != 0 && s_cold_mismatches++ == 0) {
        s_cold_first_idx = idx;
        line("corvantis: selfcheck win#%u COLD idx=%u parts=%s raw_pc=%08x/%08x\n", s_window_no, idx, parts,
             s_r1_pc[idx], s_cpu->pc);
        char label[64];
        std::snprintf(label, sizeof label, "win#%u cold idx=%u", s_window_no, idx);
        selfcheck_dump_gpr_diff(s_r1_gpr[idx], s_cpu, label);
        interrupts_log_last_vblank_irqctx(label);
    }
    // Must follow the dump above, which still needs pass 1's values. From here on the entry holds
    // pass 2, which is what pass 3 is compared with.
    s_r1[idx] = cur;
    keep_reference(idx);
}

// Compares pass 3 with pass 2, both of which run after at least one earlier replay. Each differing
// frame gets a log line and the first also a register dump; the reference is left unchanged.
void compare_warm(uint32_t idx, const FrameDigest& cur)
{
    char parts[128];
    const FrameDigest& ref = s_r1[idx];
    if (selfcheck_diff_parts(ref, cur, parts) == 0)
        return;
    const bool first = s_mismatches++ == 0;
    if (first)
        s_first_bad_idx = idx;
    const uint64_t cyc = psx_cycle_count;
    // Pairs read reference/current. d_cyc is cast to signed, so a replay five cycles short prints
    // -5.
    line("corvantis: selfcheck win#%u DIVERGE idx=%u parts=%s core=%08x/%08x ram=%08x/%08x cpu=%08x/%08x "
         "clk=%08x/%08x av=%08x/%08x cd=%08x/%08x sioT=%08x/%08x cyc=%llu/%llu d_cyc=%lld csv=%u/%u "
         "host_f=%llu raw_pc=%08x/%08x\n",
         s_window_no, idx, parts, ref.core, cur.core, ref.ram, cur.ram, ref.cpu, cur.cpu, ref.clk, cur.clk, ref.av,
         cur.av, ref.cd, cur.cd, ref.sio_t, cur.sio_t, static_cast<unsigned long long>(s_r1_cyc[idx]),
         static_cast<unsigned long long>(cyc), static_cast<long long>(cyc - s_r1_cyc[idx]), s_r1_csv[idx],
         interrupts_get_cycles_since_vblank(), static_cast<unsigned long long>(s_frame_count), s_r1_pc[idx],
         s_cpu->pc);
    if (!first)
        return;
    char label[64];
    std::snprintf(label, sizeof label, "win#%u idx=%u", s_window_no, idx);
    selfcheck_dump_gpr_diff(s_r1_gpr[idx], s_cpu, label);
    interrupts_log_last_vblank_irqctx(label);
}

void apply_recorded_input(uint32_t idx)
{
    for (int slot = 0; slot < kSlots; ++slot)
        if (s_rec[idx].pads[slot].present)
            svc->apply_pad(slot, &s_rec[idx].pads[slot]);
}

void end_warmup(uint32_t b)
{
    // With prime=2 the first pass leaves 1 and repeats; the second reaches 0 and starts the
    // counted passes, so prime is the number of passes run without comparison.
    if (s_prime_left != 0 && --s_prime_left != 0) {
        line("corvantis: selfcheck win#%u ambient-prime pass done (%u left)\n", s_window_no, s_prime_left);
    } else {
        line("corvantis: selfcheck win#%u ambient-prime done \xE2\x80\x94 starting counted resims\n", s_window_no);
        s_warming = false;
        s_pass = 0;
    }
    arm_load(b);
}

void end_counted_pass(uint32_t b)
{
    if (s_pass == 1 && s_cfg.fault) {
        const uint32_t idx = s_cfg.span / 2;
        s_r1[idx].ram ^= 1;
        line("corvantis: selfcheck win#%u fault injected idx=%u\n", s_window_no, idx);
    }
    if (s_pass < 3)
        arm_load(b);
    else
        end_window(b);
}

void replay_step(uint32_t b)
{
    if (s_replay_idx >= s_cfg.span) {
        s_phase = SC_IDLE;
        s_next_window = b + s_cfg.interval;
        return;
    }
    const uint32_t idx = s_replay_idx;
    // Pads go in before the digest is taken, so it sees the state with that frame's input applied.
    apply_recorded_input(idx);
    FrameDigest cur;
    digest_now(&cur);
    if (s_warming) {
        if (++s_replay_idx >= s_cfg.span)
            end_warmup(b);
        return;
    }
    if (s_pass == 1)
        compare_restore_drift(idx, cur);
    else if (s_pass == 2)
        compare_cold(idx, cur);
    else
        compare_warm(idx, cur);
    if (++s_replay_idx >= s_cfg.span)
        end_counted_pass(b);
}

// ---- per-frame phases ----

void idle_step(uint32_t b, int hold)
{
    // A window starts only when it is due, nothing holds it, the game has started, the display is
    // not in 24-bit depth and no savestate is waiting. A blocked window is tried again on each
    // later frame.
    if (b < s_next_window || hold != 0 || !svc->game_started() || svc->display_depth24() ||
        svc->savestate_pending())
        return;
    ++s_window_no;
    clear_staged();
    overlay_loader_set_load_freeze(1);
    s_phase = SC_ARM_SAVE;
    s_arm_deadline = b + kArmFrames;
}

void record_step(uint32_t b)
{
    if (svc->savestate_pending()) {
        abort_window("user savestate during record");
        return;
    }
    // The snapshot falls between two boundaries: taken at 905, the frame ending at 906 has i = 1
    // and goes to s_rec[0]. With a span of 60, recording ends at 965.
    const uint32_t i = b - s_snap_boundary;
    if (i >= 1 && i <= s_cfg.span) {
        FrameDigest& d = s_rec[i - 1];
        digest_now(&d);
        std::memcpy(d.pads, s_staged, sizeof d.pads);
    }
    // Otherwise a slot that reports nothing next frame would keep this frame's pad.
    clear_staged();
    if (i >= s_cfg.span) {
        s_pass = 0;
        s_prime_left = s_cfg.prime;
        s_warming = s_cfg.prime != 0;
        arm_load(b);
    }
}

// ---- snapshot and load ----

void take_snapshot(CPUState* cpu, uint32_t resume_pc)
{
    const uint32_t candidates[] = {resume_pc, psx_last_irq_check_pc(), psx_compiled_irq_resume_pc(), cpu->gpr[31],
                                   cpu->pc};
    const uint32_t* chosen = nullptr;
    for (const uint32_t& pc : candidates)
        if (acceptable_snapshot_pc(pc)) {
            chosen = &pc;
            break;
        }
    // The phase stays SC_ARM_SAVE, so the next poll tries again until the deadline passes.
    if (!chosen)
        return;
    static CPUState copy;
    copy = *cpu;
    copy.pc = *chosen;
    free_blob();
    if (!svc->save_blob(&copy, s_bios_checksum, s_entry_pc, &s_blob, &s_blob_len) || !s_blob) {
        free_blob();
        abort_window("snap save failed");
        return;
    }
    // These three are kept beside the blob: the boundary gives recorded frames their index, and
    // do_load puts the cycle count and host frame back.
    s_snap_boundary = s_boundary;
    s_snap_csv = interrupts_get_cycles_since_vblank();
    s_snap_host_frame = s_frame_count;
    s_phase = SC_RECORD;
    line("corvantis: selfcheck win#%u snap boundary=%u pc=0x%08x bytes=%zu span=%u csv=%u host_f=%llu%s\n",
         s_window_no, s_snap_boundary, *chosen, s_blob_len, s_cfg.span, s_snap_csv,
         static_cast<unsigned long long>(s_snap_host_frame), *chosen != resume_pc ? " (picked)" : "");
}

// Runs before the load, so it shows these values as the previous run left them. s_pass is raised
// later in do_load, hence the + 1; priming passes print as 0.
void print_ambient(const char* via)
{
    KernelBlessStats bless{};
    psx_kernel_bless_stats(&bless);
    line("corvantis: selfcheck win#%u load ambient pre pass=%d via=%s dirty_resume=%08x irq_resume=%08x "
         "irq_chk_pc=%08x irq_chk_cyc=%llu tot_chk=%llu fast_m=%u code_gen=%u stores=%llu irqctx=%llu "
         "ls_sup=%d ls_mode=%d idle_skip=%d ovl=%d txt_div=%u kb_clean=%llu kb_mism=%llu\n",
         s_window_no, s_warming ? 0 : s_pass + 1, via, g_dirty_safe_resume_pc, psx_compiled_irq_resume_pc(),
         psx_last_irq_check_pc(), static_cast<unsigned long long>(psx_last_irq_check_cycle()),
         static_cast<unsigned long long>(psx_interrupt_total_checks()), psx_interrupt_fast_maintenance(),
         g_dirty_ram_code_gen, static_cast<unsigned long long>(g_guest_store_count),
         static_cast<unsigned long long>(g_irqctx_seq), g_ls_suppress_record, g_ls_mode, g_idle_skip_enabled,
         overlay_loader_registered_count(), dirty_ram_text_diverged_pages(),
         static_cast<unsigned long long>(bless.clean), static_cast<unsigned long long>(bless.mismatch));
}

void reset_window_counters()
{
    s_mismatches = s_first_bad_idx = 0;
    s_cold_mismatches = s_cold_first_idx = 0;
    s_drift = s_drift_first_idx = 0;
    s_drift_parts[0] = '\0';
    s_post_load_r1.valid = false;
}

void keep_post_load_reference(const FrameDigest& cur)
{
    PostLoadReference& r = s_post_load_r1;
    r.digest = cur;
    std::memcpy(r.gpr, s_cpu->gpr, sizeof r.gpr);
    r.pc = s_cpu->pc;
    r.cycles = psx_cycle_count;
    r.host_frame = s_frame_count;
    r.valid = true;
    line("corvantis: selfcheck win#%u replay#1 begin pc=0x%08x span=%u post_load core=%08x ram=%08x cpu=%08x "
         "clk=%08x cyc=%llu host_f=%llu ovl=%d freeze=%d\n",
         s_window_no, s_cpu->pc, s_cfg.span, cur.core, cur.ram, cur.cpu, cur.clk,
         static_cast<unsigned long long>(r.cycles), static_cast<unsigned long long>(r.host_frame),
         overlay_loader_registered_count(), overlay_loader_load_frozen());
}

// A mismatch here comes from the load itself, as no frame of this pass has been replayed yet. It
// is only logged and does not affect the verdict.
void compare_post_load(const FrameDigest& cur)
{
    const PostLoadReference& r = s_post_load_r1;
    char parts[128];
    const int n = selfcheck_diff_parts(r.digest, cur, parts);
    line("corvantis: selfcheck win#%u replay#%d begin pc=0x%08x span=%u post_load %s parts=%s core=%08x/%08x "
         "ram=%08x/%08x cpu=%08x/%08x clk=%08x/%08x cyc=%llu/%llu host_f=%llu/%llu ovl=%d freeze=%d\n",
         s_window_no, s_pass, s_cpu->pc, s_cfg.span, n ? "MISMATCH" : "MATCH", n ? parts : "-", r.digest.core,
         cur.core, r.digest.ram, cur.ram, r.digest.cpu, cur.cpu, r.digest.clk, cur.clk,
         static_cast<unsigned long long>(r.cycles), static_cast<unsigned long long>(psx_cycle_count),
         static_cast<unsigned long long>(r.host_frame), static_cast<unsigned long long>(s_frame_count),
         overlay_loader_registered_count(), overlay_loader_load_frozen());
    char label[64];
    if (n != 0) {
        std::snprintf(label, sizeof label, "win#%u post_load", s_window_no);
        selfcheck_dump_gpr_diff(r.gpr, s_cpu, label);
    } else if (std::memcmp(r.gpr, s_cpu->gpr, sizeof r.gpr) != 0) {
        std::snprintf(label, sizeof label, "win#%u post_load_gpr", s_window_no);
        selfcheck_dump_gpr_diff(r.gpr, s_cpu, label);
    }
    // The real digest zeroes the PC, so the PC needs its own check.
    if (r.pc != s_cpu->pc)
        line("corvantis: selfcheck win#%u post_load PC 0x%08x vs 0x%08x\n", s_window_no, r.pc, s_cpu->pc);
}

// Restores the snapshot, prepares the next pass and jumps into the guest. Phase, index, pass
// number and post-load comparison must be settled before resume_at, since with the real scheduler
// control does not come back here. A failed load aborts the window and returns normally.
void do_load(CPUState* cpu, const char* via)
{
    s_load_after_present = false;
    print_ambient(via);
    if (!svc->load_blob(s_blob, s_blob_len, s_bios_checksum, s_entry_pc, cpu)) {
        abort_window("snap load failed");
        return;
    }
    g_selfcheck_load_count.fetch_add(1, std::memory_order_relaxed);
    svc->after_load(cpu, s_snap_csv);
    // Rewound so that each replay runs under the same host frame numbers as the recording.
    s_frame_count = s_snap_host_frame;
    s_replay_idx = 0;
    s_cpu = cpu;
    if (s_warming) {
        s_phase = SC_REPLAY;
        line("corvantis: selfcheck win#%u ambient-prime begin pc=0x%08x span=%u via=%s\n", s_window_no, cpu->pc,
             s_cfg.span, via);
    } else {
        // Clears the tallies at the first counted load only, so passes 2 and 3 add to the same
        // window's figures.
        if (s_pass == 0)
            reset_window_counters();
        ++s_pass;
        s_phase = SC_REPLAY;
        FrameDigest cur;
        digest_now(&cur);
        if (s_pass == 1)
            keep_post_load_reference(cur);
        else if (s_post_load_r1.valid)
            compare_post_load(cur);
    }
    svc->resume_at(cpu->pc);
}

} // namespace

// ---- interface ----

int selfcheck_diff_parts(const FrameDigest& a, const FrameDigest& b, char names[128])
{
    struct Part {
        const char* name;
        uint32_t FrameDigest::*word;
    };
    // The parts that count as a difference. The combined checksum core is left out and only
    // logged, and pads are left out because digest_now zeroes them.
    static constexpr Part kParts[] = {
        {"cpu", &FrameDigest::cpu},     {"clk", &FrameDigest::clk},     {"tim", &FrameDigest::tim},
        {"ram", &FrameDigest::ram},     {"dirty", &FrameDigest::dirty}, {"av", &FrameDigest::av},
        {"aux", &FrameDigest::aux},     {"cd", &FrameDigest::cd},       {"spad", &FrameDigest::spad},
        {"dma", &FrameDigest::dma},     {"sioR", &FrameDigest::sio_r},  {"sioP", &FrameDigest::sio_p},
        {"sioM", &FrameDigest::sio_m},  {"sioT", &FrameDigest::sio_t},
    };
    names[0] = '\0';
    size_t used = 0;
    int count = 0;
    for (const Part& p : kParts) {
        if (a.*p.word == b.*p.word)
            continue;
        const int n = std::snprintf(names + used, 128 - used, "%s%s", count ? "," : "", p.name);
        // snprintf returns the length it wanted, so used is capped at 127 to keep 128 - used at
        // least 1. Differences in cpu and ram give "cpu,ram" and a count of 2.
        if (n > 0)
            used = used + static_cast<size_t>(n) < 127 ? used + static_cast<size_t>(n) : 127;
        ++count;
    }
    return count;
}

void selfcheck_dump_gpr_diff(const uint32_t reference[32], const CPUState* cpu, const char* label)
{
    // An entry takes at most 22 characters with its space, such as " r31=0000abcd/0000abce", so
    // twelve need 264 and fit. used is not capped here, so raise kGprDiffMax only with this buffer
    // in mind.
    char list[512];
    list[0] = '\0';
    size_t used = 0;
    int listed = 0;
    bool cut = false;
    for (int r = 0; r < 32; ++r) {
        if (reference[r] == cpu->gpr[r])
            continue;
        const int n = std::snprintf(list + used, sizeof list - used, "%sr%d=%08x/%08x", listed ? " " : "", r,
                                    reference[r], cpu->gpr[r]);
        if (n > 0)
            used += static_cast<size_t>(n);
        if (++listed == kGprDiffMax) {
            cut = true;
            break;
        }
    }
    line("corvantis: selfcheck %s gpr_diff n=%d %s%s\n", label, listed, listed ? list : "(none)", cut ? " ..." : "");
}

void selfcheck_start(CPUState* cpu, uint32_t bios_checksum, uint32_t entry_pc, const SelfcheckSettings& settings)
{
    // Hooks are registered even when the settings disable the check; the phase then stays SC_OFF
    // and the enabled query answers 0.
    DiagnosticsHooks hooks{};
    hooks.selfcheck_enabled = psx_selfcheck_enabled;
    hooks.selfcheck_poll = psx_selfcheck_poll;
    diagnostics_register_hooks(hooks);
    if (!settings.enabled)
        return;
    if (!svc->hle_scheduler()) {
        line("corvantis: selfcheck disabled \xE2\x80\x94 requires the HLE scheduler (rewind longjmp)\n");
        return;
    }
    s_cpu = cpu;
    s_bios_checksum = bios_checksum;
    s_entry_pc = entry_pc;
    s_cfg = settings;
    s_mash = selfcheck_mash_start(settings.mash_seed);
    s_phase = SC_IDLE;
    s_next_window = kFirstWindow;
    if (g_idle_skip_enabled) {
        g_idle_skip_enabled = 0;
        line("corvantis: selfcheck \xE2\x80\x94 idle_skip forced off\n");
    }
    line("corvantis: selfcheck enabled interval=%u span=%u fault=%d prime=%u mash=%d rate=%u seed=%u\n", s_cfg.interval,
         s_cfg.span, s_cfg.fault, s_cfg.prime, s_cfg.mash, s_cfg.mash_rate, s_cfg.mash_seed);
}

void psx_selfcheck_init(CPUState* cpu, uint32_t bios_checksum, uint32_t entry_pc)
{
    const SelfcheckSettings settings = selfcheck_read_settings([](const char* name) -> const char* {
        return std::getenv(name);
    });
    selfcheck_start(cpu, bios_checksum, entry_pc, settings);
}

void psx_selfcheck_finish_frame(int hold)
{
    if (s_phase == SC_OFF)
        return;
    // Netplay switches the check off until selfcheck_start runs again; an open window is dropped
    // along with its blob and load freeze.
    if (svc->netplay_active()) {
        line("corvantis: selfcheck off (netplay active)\n");
        free_blob();
        overlay_loader_set_load_freeze(0);
        s_phase = SC_OFF;
        return;
    }
    if (s_phase == SC_REPLAY)
        psx_scheduler_top_level_resume_clear();
    const uint32_t b = ++s_boundary;
    switch (s_phase) {
    case SC_IDLE:
        idle_step(b, hold);
        break;
    case SC_ARM_SAVE:
        clear_staged();
        if (b > s_arm_deadline)
            abort_window("no BB-edge save opportunity");
        break;
    case SC_RECORD:
        record_step(b);
        break;
    case SC_ARM_LOAD:
        if (b > s_arm_deadline)
            abort_window("no BB-edge load opportunity");
        break;
    case SC_REPLAY:
        if (svc->savestate_pending())
            abort_window("user savestate during replay");
        else
            replay_step(b);
        break;
    default:
        break;
    }
}

void psx_selfcheck_poll(CPUState* cpu, uint32_t resume_pc)
{
    if ((s_phase != SC_ARM_SAVE && s_phase != SC_ARM_LOAD) || !cpu || svc->netplay_active())
        return;
    if (s_phase == SC_ARM_SAVE) {
        take_snapshot(cpu, resume_pc);
        return;
    }
    if (s_load_after_present)
        return;
    if (s_blob)
        do_load(cpu, "poll");
    else
        abort_window("no snap blob");
}

// Carries out the load that arm_load reserved for this call. When it succeeds, the real resume_at
// leaves by long jump, so the caller's remaining code is not run.
void psx_selfcheck_flush_load()
{
    if (s_phase != SC_ARM_LOAD || !s_load_after_present || svc->netplay_active())
        return;
    if (!s_cpu)
        abort_window("load with null cpu");
    else if (!s_blob)
        abort_window("no snap blob");
    else
        do_load(s_cpu, "present");
}

// Stages a pad for the frame in progress; record_step copies it out at the frame's end. A second
// sample for the same slot replaces the first, and slots outside 0 to 7 are ignored.
void psx_selfcheck_note_pad(int slot, uint16_t buttons, uint8_t s0, uint8_t s1, uint8_t s2, uint8_t s3, int analog)
{
    if ((s_phase != SC_ARM_SAVE && s_phase != SC_RECORD) || slot < 0 || slot >= kSlots)
        return;
    s_staged[slot] = PadSample{buttons, {s0, s1, s2, s3}, static_cast<uint8_t>(analog), 1};
}

int psx_selfcheck_mash_override(uint16_t* word)
{
    // No mashing while a load is armed or replaying: replayed frames take the recorded pads, and
    // the generator stays where recording left it.
    if (!s_cfg.mash || s_phase == SC_OFF || s_phase == SC_ARM_LOAD || s_phase == SC_REPLAY || !word)
        return 0;
    *word = selfcheck_mash_word(&s_mash, s_boundary, s_cfg.mash_rate);
    return 1;
}

int psx_selfcheck_enabled() { return s_phase != SC_OFF; }
// These range tests rely on the numeric order of the phases from SC_ARM_SAVE to SC_REPLAY; a phase
// added between them would be included without further change.
int psx_selfcheck_defer_present() { return s_phase >= SC_ARM_SAVE && s_phase <= SC_REPLAY; }
int psx_selfcheck_resim_active() { return s_phase >= SC_RECORD && s_phase <= SC_REPLAY; }
int psx_selfcheck_input_locked() { return s_phase >= SC_RECORD && s_phase <= SC_REPLAY; }
// Leaves out SC_RECORD, where live pads are still in use.
int psx_selfcheck_replay_input() { return s_phase == SC_ARM_LOAD || s_phase == SC_REPLAY; }

int selfcheck_phase() { return s_phase; }

// Aborted windows appear in neither total; either pointer may be null.
void selfcheck_totals(uint32_t* pass, uint32_t* fail)
{
    if (pass) *pass = s_windows_pass;
    if (fail) *fail = s_windows_fail;
}

// Null brings back the real services. The table is not copied, so it has to outlive its use.
void selfcheck_set_services_for_tests(const SelfcheckServices* services)
{
    svc = services ? services : &kRealServices;
}

// Leaves svc as it is, so a test's service table survives the reset.
void selfcheck_reset_for_tests()
{
    free_blob();
    s_cfg = SelfcheckSettings{};
    s_phase = SC_OFF;
    s_boundary = s_arm_deadline = s_window_no = s_snap_boundary = s_snap_csv = 0;
    s_next_window = kFirstWindow;
    s_snap_host_frame = 0;
    s_replay_idx = 0;
    s_pass = 0;
    s_prime_left = 0;
    s_warming = s_load_after_present = false;
    reset_window_counters();
    s_windows_pass = s_windows_fail = 0;
    s_cpu = nullptr;
    s_bios_checksum = s_entry_pc = 0;
    clear_staged();
    s_mash = selfcheck_mash_start(1);
}
