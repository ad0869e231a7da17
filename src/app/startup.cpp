// Program entry: brings every subsystem up in one fixed order, then hands the main thread to
// the guest until the run ends.
#include "app/launch_internal.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "gpu/gpu.h"
#include "mods/mods.h"
#include "overlays/overlays.h"
#include "platform/platform.h"
#include "xlate/xlate.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace fs = std::filesystem;

// Null when no game description is in use. Otherwise it points into the static string SDL_main
// fills, so it stays valid in exit handlers.
const char* g_active_config_path = nullptr;

namespace corv_app {

namespace {

// CPU cycles in one PAL frame: 33,868,800 per second / 50 frames = 677,376. The 20 ms period below
// is the same frame in host time, so the two must change together.
constexpr uint32_t kPalFrameCycles = 677376;
constexpr double kPalFramePeriodMs = 20.0;
constexpr int kSaveSlots = 12;
constexpr size_t kStdioBufferBytes = 512;
// Only quoted in the error text; memory_init_image itself decides whether the image size is
// accepted.
constexpr int kBiosRomBytes = 524288;

// The path of --game as the start-up uses it; empty when no game description is in use.
fs::path choose_game_description(const char* option, const char* argv0)
{
    // A named file that is found nowhere keeps the path as given, so loading it fails with that
    // name in the message. A missing default game.toml gives an empty path instead, and the
    // program starts without a game description.
    if (option != nullptr) {
        const fs::path given(option);
        // On Windows a path with both drive and root is taken without checking that it exists.
        // Elsewhere an ordinary absolute path has no root name, so it goes through the lookup and
        // its fallback.
        if (given.has_root_name() && given.has_root_directory()) return given;
        const fs::path found = resolve_existing_runtime_path(option, argv0);
        return found.empty() ? given : found;
    }
    return resolve_existing_runtime_path("game.toml", argv0);
}

// The try block covers applying the description as well as reading it, so a failure can leave
// config and front partly changed. The caller must stop on false, as SDL_main does.
bool load_game_layer(const fs::path& path, EffectiveConfig& config, FrontSettings& front)
{
    try {
        const CorvantisV4::GameConfig game = CorvantisV4::load_game_config(path);
        apply_game_description(game, config, front);
        std::printf("corvantis: loaded game config %s (%s, %s)\n", path.string().c_str(), game.name.c_str(),
                    game.id.c_str());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvantis: failed to load --game %s: %s\n", path.string().c_str(), e.what());
        return false;
    }
}

// The overlay set-up runs on its own thread; an exception is carried back and rethrown here.
bool run_overlay_setup(const char* game_toml, const EffectiveConfig& config)
{
    OverlaySetupInputs setup;
    setup.exe_dir = fs::absolute(fs::path(platform::program_dir()));
    setup.project_root = config.project_root;
    setup.game_id = config.game_id;
    setup.history = config.overlay_capture_history;
    setup.persist_dir = config.overlay_capture_dir;
    setup.config_hash = config.overlay_config_hash;
    setup.native_block = config.overlay_native_block;
    setup.backend = config.overlay_backend;
    setup.has_gcc_cmd = config.has_autocompile_cmd;
    setup.gcc_cmd = config.autocompile_cmd;
    setup.has_tcc_cmd = config.has_autocompile_cmd_tcc;
    setup.tcc_cmd = config.autocompile_cmd_tcc;
    setup.game_toml = game_toml;
    // Written by the worker and read only after join, which orders the two accesses, so no lock is
    // needed. The catch inside the thread is required: an exception that left the thread function
    // would end the process through std::terminate.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            overlay_pipeline_setup(setup);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvantis: overlay cache init failed: %s\n", e.what());
        return false;
    } catch (...) {
        // Reached when the worker threw something not derived from std::exception, which has no
        // what() to print.
        std::fprintf(stderr, "corvantis: overlay cache init failed: %s\n", "unknown exception");
        return false;
    }
    return true;
}

// A netplay run clears the mods instead of committing the selected ones. Either step failing stops
// the start, so the game does not run with a half-applied plan.
bool commit_mods(bool netplay, const std::string& disc_path)
{
    std::string error;
    if (netplay) {
        if (!CorvantisV4::mod_runtime_clear_for_netplay(&error)) {
            std::fprintf(stderr, "corvantis: cannot clear mods for netplay: %s\n", error.c_str());
            return false;
        }
    } else if (!CorvantisV4::mod_runtime_commit(disc_path, &error)) {
        std::fprintf(stderr, "corvantis: cannot launch with selected mods: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Runs before memory_init_image and the device set-up, so the cycle count, frame count, pacing and
// dispatch depths start from their boot values. A new global that has to start fresh at boot
// belongs here.
void reset_boot_state()
{
    psx_cycles_reset_for_boot();
    starvation_ring_reset();
    s_fps_base_title.clear();
    s_frame_pacer = FramePacer{};
    sdl_audio_fadein_left = 0;
    smooth_60_clear();
    present_cutover_clear();
    gpu_vblank_clear_deferred_present();
    psx_netplay_cold_reset();
    s_frame_count = 0;
    g_debug_current_func_addr = 0;
    g_debug_last_store_pc = 0;
    g_call_unit_depth = 0;
    g_psx_dispatch_depth = 0;
}

void show_mount_failure(const std::string& disc)
{
    std::string text =
        "The disc image was found and verified, but the CD-ROM drive could not mount it, so the game would boot "
        "with an empty drive.\n\nSelected:\n" +
        disc;
    // Resolved again only for the message: when the drive was given another file than the chosen
    // one, such as the cue sheet of a chosen .bin, the user sees both names.
    const CorvantisV4::DiscPathResolution resolution = CorvantisV4::resolve_disc_path(disc);
    if (!resolution.mount_path.empty() && resolution.mount_path != fs::path(disc))
        text += "\nMounted as:\n" + resolution.mount_path.string();
    if (!resolution.note.empty()) text += "\n\n" + resolution.note;
    text += "\n\nIf this is a .cue, check that every FILE line it names exists next to it; selecting the .bin "
            "directly also works.";
    launcher_warning("Disc Could Not Be Mounted", text);
}

// Reports through serial_matched whether the disc's serial is the expected one;
// arm_text_image_guard takes that result later. No netplay expectation is passed here, as
// netplay_disc_admitted does its own check.
void identify_effective_disc(const std::string& disc, const EffectiveConfig& config, bool* serial_matched)
{
    const CorvantisV4::DiscIdentity identity = CorvantisV4::identify_disc(
        disc, expected_serial_for_disc(disc, config.game_id), config.disc_crc, config.has_disc_crc, false, nullptr);
    *serial_matched = identity.serial_matched;
    // Guest cycles and both host periods change together, or guest time and presentation would run
    // at different rates. Any other region, or an unknown one, leaves the values as they were.
    if (identity.region == "PAL") {
        vblank_cycles = kPalFrameCycles;
        g_frame_period_ms = kPalFramePeriodMs;
        g_guest_frame_period_ms = kPalFramePeriodMs;
    }
    if (!identity.region.empty())
        std::printf("corvantis: disc region %s (serial %s)\n", identity.region.c_str(), identity.serial.c_str());
}

void open_memory_cards(const EffectiveConfig& config)
{
    // Named strings, because slots holds pointers into them that must stay valid during
    // memcard_init_slots. An empty path is passed as null rather than as an empty string.
    const std::string card1 = config.card1.string();
    const std::string card2 = config.card2.string();
    const MemcardSlotConfig slots[MEMCARD_SLOTS] = {
        {card1.empty() ? nullptr : card1.c_str(), config.card1_enabled ? 1 : 0},
        {card2.empty() ? nullptr : card2.c_str(), config.card2_enabled ? 1 : 0},
    };
    memcard_init_slots(config.memcard_dir.string().c_str(), slots);
}

// Also runs after an orderly end, when shutdown_runtime has already flushed, so memcard_flush_all
// has to accept a second call.
void flush_memory_cards_at_exit() { memcard_flush_all(); }

bool netplay_disc_admitted(const EffectiveConfig& config)
{
    // Without a disc path there is nothing to identify, so only a fingerprint already verified in
    // this session admits the run.
    if (config.disc_path.empty()) {
        if (!g_session_disc_fp.empty()) return true;
        std::fprintf(stderr, "corvantis: netplay refused — no verified disc TOC fingerprint (mount the supported .cue "
                             "dump)\n");
        return false;
    }
    const fs::path disc(config.disc_path);
    // A copy, so the requirement for this one disc does not change the program-wide expectation.
    // The table is keyed by upper-cased stem: for "discs/Game.cue" the key is "GAME", and its
    // fingerprint replaces the general one.
    CorvantisV4::NetplayDiscExpect expect = g_netplay_disc_expect;
    const auto fp = g_disc_netplay_fps.find(uppercase_ascii(disc.stem().string()));
    if (fp != g_disc_netplay_fps.end()) expect.required_disc_fp = fp->second;
    const CorvantisV4::DiscIdentity identity = CorvantisV4::identify_disc(
        disc, expected_serial_for_disc(disc, config.game_id), config.disc_crc, config.has_disc_crc, false, &expect);
    // Passing the policy is not enough: without a TOC fingerprint there would be nothing to hand
    // to the lobby. The identity's own message is preferred as the reason when the policy is what
    // failed.
    if (!identity.netplay_ok || identity.toc_fingerprint.empty()) {
        const std::string why = !identity.netplay_ok && !identity.message.empty()
                                    ? identity.message
                                    : "TOC fingerprint missing or policy failed";
        std::fprintf(stderr, "corvantis: netplay refused — disc mount not valid for online (%s)\n", why.c_str());
        return false;
    }
    g_session_disc_fp = identity.toc_fingerprint;
    psx_lobby_set_disc_fp(g_session_disc_fp.c_str());
    return true;
}

// Needs the pads connected first, as the choice of input player reads g_players. The disc is
// checked before anything is started, and false makes SDL_main exit.
bool start_netplay(PsxNetConfig& net, const EffectiveConfig& config)
{
    if (!netplay_disc_admitted(config)) return false;
    if (net.bind[0] == '\0') {
        std::fprintf(stderr, "corvantis: netplay refused — empty bind (bind='%s' peer='%s' session=%u)\n", net.bind,
                     net.peer, net.session_id);
        return false;
    }
    // Values 0 and 1 are kept; a larger one means the local player has to be chosen. The player
    // matching the net slot wins if it has a device. With slot 1 and a device only on player 0,
    // slot_has is false and the result is 0; with slot 0 and a device only on player 1, it is 1.
    // With no device at all it is 0.
    if (net.input_player > 1) {
        const bool has0 = g_players[0].kind != PSX_DEVICE_NONE;
        const bool has1 = g_players[1].kind != PSX_DEVICE_NONE;
        const bool slot_has = (net.slot == 0 && has0) || (net.slot == 1 && has1);
        net.input_player = slot_has ? net.slot : (!has0 && has1 ? 1 : 0);
    }
    net.slots = 2;
    const int code = psx_netplay_start(&net);
    if (code != 0) {
        std::fprintf(stderr, "corvantis: netplay refused — start failed (code %d, slot %d, bind '%s', peer '%s')\n",
                     code, net.slot, net.bind, net.peer);
        return false;
    }
    return true;
}

// PSX_LOAD_SLOT: a plain decimal slot number 0..11 stages that slot's state for the first poll.
void stage_load_slot()
{
    // Has to run after start_netplay, or psx_netplay_active could not yet tell that the slot must
    // be ignored. Unset, empty or malformed text is dropped without a message.
    const char* v = std::getenv("PSX_LOAD_SLOT");
    if (v == nullptr || v[0] == '\0') return;
    int slot = 0;
    for (const char* p = v; *p; ++p) {
        // The range test before each multiplication keeps slot at 119 or less, so long digit
        // strings cannot overflow. "11" passes; "12" leaves the loop as 12 and is refused by the
        // check below, and "120" is refused at its third digit.
        if (!std::isdigit(static_cast<unsigned char>(*p)) || slot >= kSaveSlots) return;
        slot = slot * 10 + (*p - '0');
    }
    if (slot >= kSaveSlots) return;
    if (psx_netplay_active()) {
        std::printf("corvantis: PSX_LOAD_SLOT=%d ignored (use the save-state menu after netplay starts)\n", slot);
    } else if (savestate_request_load(slot)) {
        std::printf("corvantis: PSX_LOAD_SLOT=%d staged\n", slot);
    }
}

// Memory and interrupt code get the addresses of single COP0 registers inside cpu, and the debug
// server and netplay get the whole context. It must therefore be filled beforehand and keep its
// address for the rest of the run.
void hand_out_context(CPUState& cpu, const EffectiveConfig& config)
{
    psx_netplay_bind_guest_saves();
    memory_set_sr_ptr(&cpu.cop0[COP0_SR]);
    psx_irq_set_cause_ptr(&cpu.cop0[COP0_CAUSE]);
    debug_server_set_cpu(&cpu);
    psx_netplay_bind_cpu(&cpu);
    psx_selfcheck_init(&cpu, memory_get_bios_checksum(), config.entry_pc);
}

// --debug-port wins over [runtime] debug_port; the server starts after it has the context.
// Without a server nothing reads the GPU's command ring or the primitive census, so they
// record nothing.
void start_debug_server(const LaunchOptions& options, const EffectiveConfig& config)
{
    int listening = 0;
    // The command line is tested by its flag, not its value, so a given port of 0 is still passed
    // on, while 0 in the configuration means no server.
    if (options.debug_port_given)
        listening = debug_server_start(options.debug_port);
    else if (config.debug_port != 0)
        listening = debug_server_start(config.debug_port);
    gpu_gp0_ring_set_enabled(listening != 0);
    if (!listening)
        gpu_ws_census_set(0);
}

}  // namespace

}  // namespace corv_app

extern "C" int SDL_main(int argc, char* argv[])
{
    using namespace corv_app;
    // Static because the streams keep using these buffers until they are flushed at process exit,
    // after SDL_main has returned.
    static char out_buffer[kStdioBufferBytes];
    static char err_buffer[kStdioBufferBytes];
    std::setvbuf(stdout, out_buffer, _IOLBF, sizeof out_buffer);
    std::setvbuf(stderr, err_buffer, _IOLBF, sizeof err_buffer);
    std::fprintf(stderr, "corvantis: main() entered\n");
    std::fflush(stderr);
    psx_crash_trace_install_handlers();
    frontend_register_runtime_hooks();
    // Both ways of quitting from outside the normal return share shutdown_runtime. They are
    // registered before any device exists, so that teardown has to cope with parts that were never
    // opened.
    host_set_window_close_teardown(shutdown_runtime);
    debug_server_set_quit_teardown(shutdown_runtime);
    const char* argv0 = argc > 0 ? argv[0] : nullptr;

    std::vector<std::string> owned;
    // Room for one string per argument: up to that many can be appended without a reallocation,
    // which would move the strings and break pointers into them.
    owned.reserve(static_cast<size_t>(argc > 0 ? argc : 0));
    PsxNetConfig net{};
    // Defaults, then environment, then command line, each writing over the one before. netplay is
    // read only after all three and then stays fixed for the start-up.
    psx_netplay_config_defaults(&net);
    psx_netplay_apply_env(&net);
    LaunchOptions options;
    parse_command_line(argc, argv, options, net, owned);
    const bool netplay = net.enabled != 0;

    const fs::path game_path = choose_game_description(options.game_path, argv0);
    // Static: the path stays readable for exit handlers after SDL_main returns.
    static std::string game_path_text;
    game_path_text = game_path.string();
    g_active_config_path = game_path.empty() ? nullptr : game_path_text.c_str();
    g_game_description_path = g_active_config_path;

    EffectiveConfig config;
    FrontSettings front;
    // Set before the game description and settings are applied, so those layers can see whether a
    // BIOS was already chosen.
    config.bios_argument = options.bios_argument;
    config.bios_chosen = options.bios_chosen;
    if (!game_path.empty() && !load_game_layer(game_path, config, front)) return 1;
    if (!config.game_name.empty()) s_picker_game_name = config.game_name;

    const fs::path exe_dir = exe_dir_from_argv(argv0);
    // The order decides who wins: the settings file comes after the game description, mod-owned
    // values are then forced off whatever the file said, and environment overrides come last.
    // Publishing earlier would copy values that a later layer still changes.
    apply_settings_file(exe_dir / "settings.toml", options.disc_path != nullptr, config, front);
    force_mod_owned_values_off(front);
    apply_environment_overrides(front);
    publish_front_settings(front);
    if (options.disc_path != nullptr) config.disc_path = options.disc_path;

    if (!apply_memcard_dir_option(options.memcard_dir, argv0, config)) return 1;
    if (config.has_game) arm_game_options(config);
    // The BIOS and the disc come first: the mod plan is resolved for the disc this run mounts,
    // also when that disc was remembered in disc.cfg or chosen in the dialog.
    std::vector<uint8_t> bios_image;
    const fs::path bios =
        resolve_bios_for_runtime(config.bios_argument.c_str(), argv0, config.bios_chosen, &bios_image);
    if (bios.empty()) {
        std::fprintf(stderr, "corvantis: no BIOS selected; exiting.\n");
        return 1;
    }
    // Skipped when there is neither a game nor a disc, which lets the BIOS start with an empty
    // drive. Only a run with a game description treats an unresolved disc as fatal.
    if (config.has_game || options.disc_path != nullptr || !config.disc_path.empty()) {
        config.disc_path = resolve_disc_for_runtime(config.disc_path, options.disc_path, config.game_id, argv0).string();
        if (config.has_game && config.disc_path.empty()) {
            std::fprintf(stderr, "corvantis: no disc image selected; exiting.\n");
            return 1;
        }
    }
    std::string error;
    // Not fatal by itself: the failure is reported and commit_mods below decides whether the run
    // can go on.
    if (!CorvantisV4::mod_runtime_initialize(exe_dir / "mods", config.game_id, config.entry_pc, config.exe_path, &error))
        std::fprintf(stderr, "corvantis: mods unavailable: %s\n", error.c_str());
    if (config.overlay_cache && !run_overlay_setup(options.game_path, config)) return 1;
    if (!commit_mods(netplay, config.disc_path)) return 1;
    apply_mod_owned_values(netplay, config);
    text_xlate_set_language(config.language.c_str());
    // -1 means no renderer was given. The program-wide copy is set here too because
    // publish_front_settings has already run.
    if (options.renderer != -1) {
        front.renderer = options.renderer;
        g_video_renderer = options.renderer;
    }
    if (options.window_title != nullptr) config.window_title = options.window_title;
    reapply_memcard_dir_option(options.memcard_dir, argv0, config);

    // A disc image built by the mods replaces only what is mounted; config.disc_path keeps the
    // player's own disc. The mods must be committed before this is read.
    std::string effective_disc = config.disc_path;
    const fs::path& mod_disc = CorvantisV4::mod_runtime_effective_disc_path();
    if (!mod_disc.empty()) {
        effective_disc = mod_disc.string();
        std::printf("corvantis: stock disc remains %s; mounting private mod cache %s\n", config.disc_path.c_str(),
                    effective_disc.c_str());
    }
    std::printf("corvantis runtime: loading BIOS from %s%s\n", bios.string().c_str(), "");

    reset_boot_state();
    if (!memory_init_image(bios_image.data(), bios_image.size())) {
        std::fprintf(stderr, "FATAL: BIOS file %s is %zu bytes (expected %d)\n", bios.string().c_str(),
                     bios_image.size(), kBiosRomBytes);
        return 1;
    }
    init_renderer_and_gpu(netplay, front);
    dma_init();
    mdec_init();
    timers_init();
    interrupts_init();
    sio_init();
    psx_event_step_conservative_env_init();
    connect_pads(netplay, config);
    spu_shadow_set_enabled(front.spu_hq ? 1 : 0);
    if (front.spu_hq) std::printf("corvantis: SPU float-shadow enabled (verified-enhancement)\n");
    spu_init();
    // The drive mounts what the disc resolution names (a bare image's cue sheet, with its audio
    // tracks); identity, fingerprints and disc.cfg keep the chosen file.
    const std::string mount = effective_disc.empty() ? std::string() : disc_mount_path(effective_disc);
    cdrom_init(mount.empty() ? nullptr : mount.c_str());
    // An empty drive is an error only when a disc was asked for. Stopping here avoids booting the
    // game without its disc.
    if (!effective_disc.empty() && !cdrom_has_disc()) {
        show_mount_failure(effective_disc);
        return 1;
    }
    for (const auto& route : config.warm_cd_routes) {
        cdrom_register_warm_route(static_cast<int32_t>(route.arm_lba), route.lbas.data(),
                                  static_cast<unsigned>(route.lbas.size()), route.instant_max_per_frame);
        std::printf("corvantis: warm CD route armed at LBA %d (%zu entries, %d sectors/frame)\n",
                    static_cast<int>(route.arm_lba), route.lbas.size(), route.instant_max_per_frame);
    }
    // Stays false without a disc, so the text image guard then sees an unmatched serial.
    bool serial_matched = false;
    if (!effective_disc.empty()) identify_effective_disc(effective_disc, config, &serial_matched);
    if (config.has_game)
        arm_text_image_guard(config.exe_path, config.load_address, effective_disc, config.text_size, serial_matched);
    mod_runtime_enable_disc_patches();
    apply_disc_speed(config);
    open_memory_cards(config);
    // Exit handlers run in reverse order of registration, so the game options are saved before the
    // cards are flushed. The early returns above happen before either is registered.
    std::atexit(flush_memory_cards_at_exit);
    std::atexit(game_options_save_now);
    freeze_heartbeat_start("psx-runtime");

    if (config.entry_pc != 0) fntrace_set_game_range(config.entry_pc, 0);
    // Comes before start_netplay and the guest context, so a host device failure ends the start
    // with no netplay session open and no guest code run.
    if (!bring_up_host_devices(netplay, argv0, config, front)) return 1;
    gpu_set_vblank_callback(sdl_vblank_present);
    if (netplay && !start_netplay(net, config)) return 1;

    // Static: the exit handlers still read the context the diagnostics were handed after
    // SDL_main has returned.
    static CPUState cpu;
    // The context is complete before hand_out_context shares its address, and the debug server
    // starts only after that, so a client cannot reach it half filled.
    fill_guest_context(cpu, config);
    load_hotkeys(argv0);
    configure_save_states(config, front);
    stage_load_slot();
    hand_out_context(cpu, config);
    start_debug_server(options, config);
    std::printf("corvantis runtime: executing from PC=0x%08X\n", cpu.pc);
    std::printf("corvantis: thread scheduler = %s (PSX_HLE_SCHEDULER)\n",
                psx_hle_scheduler_enabled() ? "HLE (deterministic TCB)" : "LLE (host fibers)");
    std::fflush(stdout);
    arm_diagnostic_traces();
    // Holds the main thread for the whole run; finish_run then turns the final state into the exit
    // status.
    psx_scheduler_run(&cpu);
    return finish_run(cpu);
}
