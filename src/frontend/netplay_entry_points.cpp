// Netplay, lobby and rewind entry points: the configuration record is real, every session
// service answers "inactive" so callers take their offline branch.
#include "frontend/frontend.h"
#include "frontend/input_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/present_internal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/devices.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

namespace {

constexpr int kDefaultSlots = 2;
constexpr int kDefaultDelay = 2;
constexpr int kDefaultPrediction = 4;
constexpr const char* kDefaultBind = "0.0.0.0:7777";
constexpr const char* kDefaultLobbyUrl = "wss://lobby.corvantis.invalid/ws";
constexpr int kTransportIce = 1;
constexpr int kTransportLan = 2;
constexpr uint16_t kNoButtons = 0xFFFF;
constexpr uint8_t kStickCentre = 128;
// Both ends belong to the dead zone, which reaches 23 steps either side of the centre.
constexpr uint8_t kDeadZoneLow = 105;
constexpr uint8_t kDeadZoneHigh = 151;
// Pad words are active low, so Start is held when this bit is 0.
constexpr unsigned kStartBit = 0x0008;
constexpr int kLivenessTimeoutMs = 1500;
constexpr int kNetplaySlots = 2;

// Treats a variable that is set but empty like one that is not set.
const char* env_value(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Leaves the field alone when the variable is missing. Text that does not begin with a number
// stores 0.
void env_int(const char* name, int* field)
{
    if (const char* v = env_value(name))
        *field = static_cast<int>(std::strtol(v, nullptr, 10));
}

// The reference to a 64-byte array lets the compiler reject fields of another size, and makes
// sizeof the real capacity. Longer text is cut to 63 bytes and terminated.
void env_text(const char* name, char (&field)[64])
{
    if (const char* v = env_value(name)) {
        std::strncpy(field, v, sizeof field - 1);
        field[sizeof field - 1] = '\0';
    }
}

bool switch_on(const char* name) { return platform::env_rule_on(std::getenv(name), platform::SwitchRule::NotZero); }

void write_off(char* buf, size_t size)
{
    if (!buf || size == 0)
        return;
    std::snprintf(buf, size, "%s", "off");
}

// -1 means the environment has not been read yet; the first query replaces it with 0 or 1.
int s_start_bisect = -1;
int s_start_consumer = -1;
uint32_t s_bisect_lines = 0;
uint32_t s_consumer_lines = 0;
// Frame number handed out by psx_start_consumer_offline_frame, advanced only while the diagnostic
// is on.
uint32_t s_consumer_frame = 0;
// The state last logged for a slot. While noted is false there is nothing to compare with, so the
// first note is printed.
struct ConsumerSlot {
    bool noted;
    int sim;
    int start;
};
ConsumerSlot s_consumer_slots[kNetplaySlots] = {};

// Samples have three states: negative prints as na, zero as 0 and anything else as 1.
const char* sample_text(int v) { return v < 0 ? "na" : (v ? "1" : "0"); }

}  // namespace

// ---- configuration ----

void psx_netplay_config_defaults(PsxNetConfig* cfg)
{
    if (!cfg)
        return;
    // Clears the whole record first, so fields not set below, such as enabled, slot, mode,
    // transport and peer, start at zero.
    std::memset(cfg, 0, sizeof *cfg);
    cfg->slots = kDefaultSlots;
    cfg->input_player = -1;
    cfg->delay = kDefaultDelay;
    cfg->prediction = kDefaultPrediction;
    cfg->session_id = 1;
    std::snprintf(cfg->bind, sizeof cfg->bind, "%s", kDefaultBind);
}

// Overlays the environment on an existing record, so it must run after
// psx_netplay_config_defaults, which would wipe its changes. Variables that are not set keep the
// current values.
void psx_netplay_apply_env(PsxNetConfig* cfg)
{
    if (!cfg)
        return;
    // The switch can only turn netplay on; a value of 0 does not clear a flag that is already set.
    // PSX_NET_FORCE_TURN works the same way.
    if (switch_on("PSX_NETPLAY"))
        cfg->enabled = 1;
    env_int("PSX_NET_SLOT", &cfg->slot);
    env_int("PSX_NET_SLOTS", &cfg->slots);
    env_int("PSX_NET_INPUT_PLAYER", &cfg->input_player);
    env_int("PSX_NET_DELAY", &cfg->delay);
    env_int("PSX_NET_PREDICTION", &cfg->prediction);
    if (const char* v = env_value("PSX_NET_SESSION_ID"))
        cfg->session_id = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    env_text("PSX_NET_BIND", cfg->bind);
    env_text("PSX_NET_PEER", cfg->peer);
    // Only the all-lower and all-upper spellings match. Other text keeps the transport already in
    // the record.
    if (const char* v = env_value("PSX_NET_TRANSPORT")) {
        if (!std::strcmp(v, "ice") || !std::strcmp(v, "ICE"))
            cfg->transport = kTransportIce;
        else if (!std::strcmp(v, "lan") || !std::strcmp(v, "LAN"))
            cfg->transport = kTransportLan;
    }
    if (switch_on("PSX_NET_FORCE_TURN"))
        cfg->force_turn = 1;
    // Mode 1 is rollback and 0 is delay; an unknown word changes nothing.
    if (const char* v = env_value("PSX_NET_MODE")) {
        if (!std::strcmp(v, "rollback") || !std::strcmp(v, "rb"))
            cfg->mode = 1;
        else if (!std::strcmp(v, "delay") || !std::strcmp(v, "delay-sync"))
            cfg->mode = 0;
    }
}

int g_netplay_local_viewport = 0;
// Choice 1 to 3 into the aspect table; other values turn the local viewport off.
int g_netplay_local_viewport_aspect = 0;

void apply_netplay_local_viewport_aspect(bool netplay_requested)
{
    struct Aspect {
        unsigned num, den;
    };
    // Local aspect 1 and 3 start at 16:9; 3 then adapts up to 21:9.
    static constexpr Aspect kChoices[] = {{16, 9}, {21, 9}, {16, 9}};
    static constexpr Aspect kAdaptiveMax = {21, 9};
    const int choice = g_netplay_local_viewport_aspect;
    // The range test also guards the table index below. This path resets the viewport but leaves
    // the global aspect values as they are.
    if (!netplay_requested || !g_netplay_local_viewport || choice < 1 || choice > 3) {
        gpu_ws_set_netplay_local_viewport(0, 0);
        return;
    }
    gpu_ws_set_netplay_local_viewport(1, psx_netplay_local_slot());
    // Choices count from 1, so choice 2 reads element 1 and gives 21:9.
    const Aspect a = kChoices[choice - 1];
    g_video_aspect_num = static_cast<int>(a.num);
    g_video_aspect_den = static_cast<int>(a.den);
    std::printf("corvantis: mod selected fixed display aspect %u:%u\n", a.num, a.den);
    // Choices 1 and 2 do not touch the adaptive settings, so a value set earlier stays in force.
    if (choice == 3) {
        g_ws_adaptive_view = 1;
        g_ws_adaptive_max_num = static_cast<int>(kAdaptiveMax.num);
        g_ws_adaptive_max_den = static_cast<int>(kAdaptiveMax.den);
        std::printf("corvantis: mod selected adaptive display aspect (initial %d:%d, range 4:3 through %u:%u)\n",
                    g_video_aspect_num, g_video_aspect_den, kAdaptiveMax.num, kAdaptiveMax.den);
    }
    std::fflush(stdout);
}

// The result points at the environment's own text or at a constant, so the caller must not free or
// modify it.
const char* psx_lobby_default_url()
{
    const char* v = env_value("PSX_NET_LOBBY_URL");
    return v ? v : kDefaultLobbyUrl;
}

// ---- session entry points ----

int psx_netplay_active() { return 0; }
int psx_netplay_is_running() { return 0; }
int psx_netplay_ice_failed() { return 0; }
int psx_netplay_input_player() { return 0; }
uint32_t psx_netplay_sim_tick() { return 0; }
int psx_netplay_cd_bisect_active() { return 0; }
int psx_netplay_needs_local_sample() { return 0; }
int psx_netplay_input_desync() { return 0; }
int psx_netplay_peer_disconnected() { return 0; }
int psx_netplay_is_host() { return 0; }
int psx_netplay_request_save(int) { return 0; }
int psx_netplay_request_load(int) { return 0; }
int psx_netplay_in_load_barrier() { return 0; }
int psx_netplay_consume_load_apply_failed() { return 0; }
int psx_netplay_remote_lead() { return 0; }
int psx_netplay_catchup_budget() { return 0; }
uint32_t psx_netplay_resolved_through() { return 0; }
uint32_t psx_netplay_hash_confirm_through() { return 0; }
int psx_netplay_rollback_mode() { return 0; }
int psx_netplay_is_resimulating() { return 0; }
// Answers -1 because 0 would be a real slot number.
int psx_netplay_local_slot() { return -1; }
// Reports failure without looking at the configuration, even if it has netplay enabled.
int psx_netplay_start(const PsxNetConfig*) { return -1; }
// Answers 1, unlike the status queries above, so a caller that waits for admission is not held up.
int psx_netplay_poll_admit() { return 1; }
// Reports the same delay as the default configuration, not one set through PSX_NET_DELAY.
int psx_netplay_input_delay() { return kDefaultDelay; }
int psx_netplay_running_liveness_timeout_ms() { return kLivenessTimeoutMs; }
const char* psx_netplay_transport_name() { return "none"; }
void psx_netplay_diag_tick() {}
void psx_netplay_shutdown() {}
void psx_netplay_cold_reset() {}
void psx_netplay_pump() {}
void psx_netplay_finish_frame() {}
void psx_netplay_bind_cpu(CPUState*) {}
void psx_netplay_bind_guest_saves() {}
void psx_netplay_poll_snap(CPUState*, uint32_t) {}

// Hands out a word with no button pressed along with the 0 result, so a caller that ignores the
// result still sees a released pad.
int psx_netplay_live_pad_buttons(uint16_t* out)
{
    if (out)
        *out = kNoButtons;
    return 0;
}

// Each output is optional: a null pointer or a zero size is skipped, and the rest are still
// written.
void psx_netplay_admit_wait_info(char* buf, size_t size, int* a, int* b)
{
    write_off(buf, size);
    if (a) *a = 0;
    if (b) *b = 0;
}

int psx_netplay_diag_snapshot(char* buf, size_t size, int* a, int* b)
{
    psx_netplay_admit_wait_info(buf, size, a, b);
    return 0;
}

// Brings a pad to one agreed form. A digital pad gets all its axes centred; on an analog pad
// values from 105 to 151 become 128, so 110 is centred while 104 and 152 stay.
void psx_netplay_normalize_pad(PsxNetPad* pad)
{
    if (!pad)
        return;
    pad->valid = 1;
    for (uint8_t& axis : pad->axes)
        if (!pad->analog || (axis >= kDeadZoneLow && axis <= kDeadZoneHigh))
            axis = kStickCentre;
}

void psx_netplay_release_pads() { sio_netplay_canonicalize_session_pads(kNetplaySlots); }

// Copies the state with pc set to 0, so that two states differing only in pc give equal copies.
void psx_netplay_rb_cpu_for_present_digest(CPUState* dst, const CPUState* src)
{
    if (!dst || !src)
        return;
    *dst = *src;
    dst->pc = 0;
}

int psx_netplay_rb_recover_null_pc(CPUState*, uint32_t*) { return 0; }
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }
int psx_netplay_rb_active() { return 0; }
int psx_netplay_rb_is_resimulating() { return 0; }

// ---- lobby ----

int psx_lobby_connected() { return 0; }
int psx_lobby_connecting() { return 0; }
// Refuses at once, so no connecting phase follows and both connection queries stay at 0.
int psx_lobby_connect(const char*) { return -1; }
void psx_lobby_disconnect() {}
void psx_lobby_pump() {}
void psx_lobby_request_list() {}
int psx_lobby_list_count() { return 0; }
int psx_lobby_in_lobby() { return 0; }
int psx_lobby_is_host() { return 0; }
int psx_lobby_member_count() { return 0; }
int psx_lobby_local_ready() { return 0; }
int psx_lobby_all_ready() { return 0; }
int psx_lobby_launch_pending() { return 0; }
void psx_lobby_clear_launch_pending() {}
void psx_lobby_clear_signals() {}
const char* psx_lobby_display_name() { return ""; }
const char* psx_lobby_player_id() { return ""; }
const char* psx_lobby_disc_fp() { return ""; }
const char* psx_lobby_host_player_id() { return ""; }
const char* psx_lobby_game_version() { return "dev"; }
void psx_lobby_set_disc_fp(const char*) {}

// The buffer must hold the seven letters and the terminator: size 8 succeeds, while 7 returns -1
// and writes nothing.
int psx_lobby_settle_session_bios(char* buf, size_t size)
{
    static constexpr char kBiosName[] = "zozodira";
    if (!buf || size <= sizeof kBiosName - 1)
        return -1;
    // sizeof counts the terminating null, so the copy is a complete string.
    std::memcpy(buf, kBiosName, sizeof kBiosName);
    return 0;
}

// ---- rewind ----

int psx_rewind_enabled() { return 0; }
int psx_rewind_is_open() { return 0; }
int psx_rewind_needs_present() { return 0; }
int psx_rewind_toggle() { return 0; }
int psx_rewind_cancel() { return 0; }
int psx_rewind_accept() { return 0; }

// Clears the outputs it is given, so a caller never keeps an old image pointer or size.
int psx_rewind_overlay_image(void** pixels, int* w, int* h)
{
    if (pixels) *pixels = nullptr;
    if (w) *w = 0;
    if (h) *h = 0;
    return 0;
}

double psx_rewind_slide() { return 0.0; }
void psx_rewind_set_depth(int) {}
void psx_rewind_set_interval(int) {}
void psx_rewind_set_enabled(int) {}
void psx_rewind_configure(uint32_t, uint32_t) {}
void psx_rewind_shutdown() {}
void psx_rewind_note_frame() {}
void psx_rewind_poll(CPUState*, uint32_t) {}
void psx_rewind_move(int) {}
void psx_rewind_nav_held(int, int, int, int) {}
void psx_rewind_present_tick(uint32_t) {}

// ---- Start-button diagnostics ----

int psx_start_bisect_enabled()
{
    // The variable is read on the first call only; later changes to the environment have no
    // effect. The notice is printed once for the same reason.
    if (s_start_bisect < 0) {
        s_start_bisect = platform::env_rule_on(std::getenv("PSX_START_BISECT"), platform::SwitchRule::ExactlyOne);
        if (s_start_bisect) {
            std::fprintf(stderr, "corvantis: start-bisect ON (PSX_START_BISECT=1 \xE2\x80\x94 every SDL/cap/stage/sio "
                                 "Start sample; hold Start 1s offline + online; compare streams)\n");
            std::fflush(stderr);
        }
    }
    return s_start_bisect;
}

int psx_start_consumer_enabled()
{
    // Cached in the same way as the bisect switch, but independent of it, so either diagnostic can
    // run alone.
    if (s_start_consumer < 0) {
        s_start_consumer =
            platform::env_rule_on(std::getenv("PSX_START_CONSUMER"), platform::SwitchRule::ExactlyOne);
        if (s_start_consumer) {
            std::fprintf(stderr, "corvantis: start-consumer ON (PSX_START_CONSUMER=1 \xE2\x80\x94 per-sim Start bit "
                                 "at SIO apply; hold Start offline + online; compare game-visible timelines)\n");
            std::fflush(stderr);
        }
    }
    return s_start_consumer;
}

// Prints one line per call with the Start button as seen at each stage. The four samples may be
// negative for not available, while latch, tip_hold and resim are reduced to 0 or 1. Nothing is
// counted or printed while the switch is off.
void psx_start_bisect_log(const char* path, int sim, int sdl, int cap, int deb, int sio, int latch, int tip_hold,
                          int resim)
{
    if (!psx_start_bisect_enabled())
        return;
    ++s_bisect_lines;
    std::fprintf(stderr,
                 "corvantis: start-bisect n=%u mode=%s path=%s wall_ms=%u sim=%u sdl=%s cap=%s deb=%s sio=%s "
                 "latch=%d tip_hold=%d resim=%d\n",
                 s_bisect_lines, "offline", path ? path : "?", static_cast<unsigned>(psx_host_mono_ms()),
                 static_cast<unsigned>(sim), sample_text(sdl), sample_text(cap), sample_text(deb), sample_text(sio),
                 latch ? 1 : 0, tip_hold ? 1 : 0, resim ? 1 : 0);
    std::fflush(stderr);
}

// The first call returns 1, so 0 means the diagnostic is off.
uint32_t psx_start_consumer_offline_frame() { return psx_start_consumer_enabled() ? ++s_consumer_frame : 0; }

// Logs a slot on its first note, when Start changes and when sim changes. A repeat of the same sim
// with the same Start state is dropped, but a change within one sim is still printed.
void psx_start_consumer_note(unsigned slot, int sim, unsigned buttons)
{
    if (!psx_start_consumer_enabled() || slot >= kNetplaySlots)
        return;
    ConsumerSlot& s = s_consumer_slots[slot];
    // Inverts the active-low bit: buttons of 0xFFF7 give start = 1, and 0xFFFF gives 0.
    const int start = (buttons & kStartBit) == 0 ? 1 : 0;
    // The dash stands for no change and is also used on the first note, where no earlier state
    // exists.
    const char* edge = "-";
    if (s.noted) {
        if (start != s.start)
            edge = start ? "\xE2\x86\x93" : "\xE2\x86\x91";
        else if (sim == s.sim)
            return;
    }
    ++s_consumer_lines;
    std::fprintf(stderr,
                 "corvantis: start-consumer n=%u mode=%s sim=%u slot=%d start=%d edge=%s buttons=%04x wall_ms=%u "
                 "resim=%d\n",
                 s_consumer_lines, "offline", static_cast<unsigned>(sim), static_cast<int>(slot), start, edge,
                 buttons & 0xFFFFu, static_cast<unsigned>(psx_host_mono_ms()), 0);
    std::fflush(stderr);
    // Stored only after printing, so the next call compares with the last line logged.
    s = {true, sim, start};
}

// Tells whether Start is physically held for player 0 or 1. A keyboard player goes through the
// bindings, so a rebound or alternate key counts; a gamepad is asked for SDL's Start button
// directly, without its controller map.
int netplay_sdl_start_held(int player)
{
    if (player < 0 || player > 1)
        return 0;
    const PlayerInput& p = g_players[player];
    if (p.kind == PSX_DEVICE_KEYBOARD) {
        // Players count from 0 here but from 1 in the bindings, hence the + 1.
        const int word = psx_keybinds_pad_word(SDL_GetKeyboardState(nullptr), static_cast<unsigned>(player + 1));
        return (word & static_cast<int>(kStartBit)) == 0 ? 1 : 0;
    }
    // A gamepad player may have no open controller, which counts as not held.
    if (p.kind == PSX_DEVICE_GAMEPAD && p.controller)
        return SDL_GameControllerGetButton(p.controller, SDL_CONTROLLER_BUTTON_START) ? 1 : 0;
    return 0;
}

void netplay_note_present() {}
