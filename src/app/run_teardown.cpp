// After the run: the exit trace, the closing lines and the orderly teardown.
#include "app/launch_internal.h"

#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "overlays/overlays.h"
#include "overlays/compile.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace corv_app {

namespace {

constexpr uint64_t kExitTraceTail = 128;
constexpr uint32_t kStackWords = 40;
constexpr uint32_t kStackBelowSp = 0x40;
constexpr int kSp = 29, kRa = 31;

}  // namespace

bool write_exit_trace(CPUState& cpu, const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const uint64_t seq = g_fntrace_seq;
    std::string text;
    JsonWriter w(text, JSON_SPACED);
    JsonWriter entry(text);
    w.begin_object().gap("\n  ").hex("final_pc", cpu.pc).gap("\n  ").hex("final_ra", cpu.gpr[kRa])
        .gap("\n  ").hex("final_sp", cpu.gpr[kSp]).gap("\n  ").num("fntrace_seq", seq).gap("\n  ").key("tail")
        .begin_array();
    // The ring is mapped at the first traced dispatch; without it there is no tail to print.
    const uint64_t n = g_fntrace_ring != nullptr ? std::min(seq, kExitTraceTail) : 0;
    for (uint64_t k = seq - n; k < seq; ++k) {
        const FnTraceRecord& r = g_fntrace_ring[k & (FNTRACE_RING_SIZE - 1)];
        entry.gap("\n    ").begin_object().num("seq", k).num("frame", r.frame).hex("target", r.pc).hex("ra", r.ra)
            .hex("sp", r.sp).hex("a0", r.a0).hex("a1", r.a1).end_object();
    }
    w.text("\n  ").end_array().gap("\n  ").key("stack").begin_array();
    const uint32_t base = (cpu.gpr[kSp] - kStackBelowSp) & ~3u;
    for (uint32_t i = 0; i < kStackWords; ++i) {
        const uint32_t address = base + 4 * i;
        entry.gap("\n    ").begin_object().hex("addr", address).hex("val", cpu.read_word(address)).end_object();
    }
    w.text("\n  ").end_array().text("\n").end_object().text("\n");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return true;
}

namespace {

constexpr uint32_t kExceptionSentinel = 0x80000048;
constexpr const char* kReportName = "psx_last_run_report.json";

// The target the top-level dispatcher ran last, 0 before any dispatch.
uint32_t last_dispatch_target()
{
    if (g_disp_tail_seq == 0) return 0;
    return g_disp_tail[(g_disp_tail_seq - 1) & (DISPATCH_TAIL_SIZE - 1)].pc;
}

bool unknown_target_was_last(uint32_t target)
{
    const uint64_t seq = crash_trace_unknown_seq_get();
    return seq != 0 && crash_trace_unknown_get(seq - 1).addr == target;
}

// Why the guest left the top-level dispatch without a next PC. The run never ends by
// itself, so every cause is a fault.
std::string abnormal_end_reason(uint32_t target)
{
    char text[192];
    const char* unsupported = g_dirty_ram_last_unsupported_reason;
    if (g_dirty_ram_unsupported_midblock != 0 && unsupported != nullptr &&
        g_dirty_ram_last_unsupported_entry == target && std::strcmp(unsupported, "instruction guard") != 0) {
        std::snprintf(text, sizeof text, "an instruction the interpreter cannot run (%s: word 0x%08X at 0x%08X)",
                      unsupported, g_dirty_ram_last_unsupported_insn, g_dirty_ram_last_unsupported_pc);
    } else if ((target & ~0x20000000u) == kExceptionSentinel || target == (kExceptionSentinel & 0x1FFFFFFF)) {
        std::snprintf(text, sizeof text, "a return to the exception sentinel 0x%08X outside an exception",
                      kExceptionSentinel);
    } else if (target != 0 && unknown_target_was_last(target)) {
        std::snprintf(text, sizeof text, "a transfer to 0x%08X that no routine or interpreter takes", target);
    } else {
        std::snprintf(text, sizeof text, "a jump to address 0 (last dispatch 0x%08X left no next PC)", target);
    }
    return text;
}

std::string report_location()
{
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string(kReportName) : (cwd / kReportName).string();
}

void print_slice_diag()
{
    std::printf("corvantis runtime: [slice diag] slice_fired=%llu slice_irq_taken=%llu dirty_insns=%llu "
                "exit_pc=0x%08X reason=%u iter=%u dispatchable=%u dirty=%u in_text=%u want=%u\n",
                static_cast<unsigned long long>(g_slice_fired), static_cast<unsigned long long>(g_slice_irq_taken),
                static_cast<unsigned long long>(g_dirty_ram_insns_run), g_slice_exit_pc, g_slice_exit_reason,
                g_slice_exit_iter, g_slice_exit_dispatchable, g_slice_exit_dirty, g_slice_exit_in_text,
                g_slice_exit_want);
    std::fflush(stdout);
}

void release_host_side()
{
    shutdown_runtime();
    if (g_gl_active) gl_renderer_shutdown();
    if (g_vk_active) vk_renderer_shutdown();
    SDL_DestroyTexture(sdl_texture);
    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(sdl_window);
    sdl_texture = nullptr;
    sdl_renderer = nullptr;
    sdl_window = nullptr;
    SDL_Quit();
}

}  // namespace

int finish_run(CPUState& cpu)
{
    write_exit_trace(cpu);
    if (platform::env_rule_on(std::getenv("PSX_EXIT_HALT"), platform::SwitchRule::NotZero))
        psx_fatal_halt("top-level dispatch returned PC=0 (abnormal boot exit — inspect live)");
    if (psx_soft_exit_requested()) {
        // A stop signal ends the run at a safe point: an orderly end.
        std::printf("corvantis runtime: run stopped on request, PC=0x%08X\n", cpu.pc);
        print_slice_diag();
        release_host_side();
        return 0;
    }
    // The guest never ends the run itself: getting here is a fault, never a success.
    const uint32_t target = last_dispatch_target();
    static char message[512];
    std::snprintf(message, sizeof message,
                  "the run ended abnormally: %s; PC=0x%08X, last routine entered 0x%08X; last-run report: %s",
                  abnormal_end_reason(target).c_str(), cpu.pc, g_psx_last_fn_entry, report_location().c_str());
    print_slice_diag();
    int32_t listening = 0;
    debug_server_get_status(&listening, nullptr, nullptr);
    // With a debug server the fatal path keeps it serving; otherwise the host side goes first.
    if (!listening) release_host_side();
    psx_fatal_halt(message);
}

}  // namespace corv_app

void shutdown_runtime()
{
    psx_netplay_shutdown();
    psx_rewind_shutdown();
    // A card write that failed during the run gets its last retry here.
    memcard_flush_all();
    autocompile_shutdown();
    overlay_autocapture_shutdown();
    overlay_capture_wait_pending();
    overlay_capture_write_json();
    if (sdl_audio_device != 0) {
        // Cleared before it is closed, so the audio thread stops pulling before the buffer goes.
        psx_sdl_audio_clear(sdl_audio_device);
        psx_sdl_audio_close(sdl_audio_device);
        sdl_audio_device = 0;
    }
    if (s_drc_ready) {
        rab_free(&s_drc);
        s_drc_ready = 0;
    }
    for (PlayerInput& player : g_players) {
        if (player.controller != nullptr) {
            if (player.last_small_motor != 0 || player.last_large_motor != 0)
                SDL_GameControllerRumble(player.controller, 0, 0, 0);
            SDL_GameControllerClose(player.controller);
            player.controller = nullptr;
            player.instance_id = -1;
        }
        player.last_small_motor = 0;
        player.last_large_motor = 0;
        player.rumble_values_valid = 0;
    }
    debug_server_shutdown();
}

void launcher_warning(const char* title, const std::string& text)
{
    platform::message_box(title, text.c_str(), platform::MessageKind::Warning, g_headless != 0);
}
