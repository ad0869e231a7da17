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

int finish_run(CPUState& cpu)
{
    write_exit_trace(cpu);
    if (platform::env_rule_on(std::getenv("PSX_EXIT_HALT"), platform::SwitchRule::NotZero))
        psx_fatal_halt("top-level dispatch returned PC=0 (abnormal boot exit — inspect live)");
    std::printf("corvantis runtime: execution completed, PC=0x%08X\n", cpu.pc);
    std::printf("corvantis runtime: [slice diag] slice_fired=%llu slice_irq_taken=%llu dirty_insns=%llu "
                "exit_pc=0x%08X reason=%u iter=%u dispatchable=%u dirty=%u in_text=%u want=%u\n",
                static_cast<unsigned long long>(g_slice_fired), static_cast<unsigned long long>(g_slice_irq_taken),
                static_cast<unsigned long long>(g_dirty_ram_insns_run), g_slice_exit_pc, g_slice_exit_reason,
                g_slice_exit_iter, g_slice_exit_dispatchable, g_slice_exit_dirty, g_slice_exit_in_text,
                g_slice_exit_want);
    std::fflush(stdout);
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
    return 0;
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
