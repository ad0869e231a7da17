#include "frontend/frontend.h"

#include <cstdio>

// Stand-in for the starvation watchdog check.
void starvation_watchdog_check() {}
// Stand-in for the starvation PC sample.
void starvation_ring_pc_sample() {}

// Stand-in for the stack-use profile: writes nothing.
int stack_profile_json(char*, int) { return 0; }
// Stand-in for the netplay re-simulation query.
int psx_netplay_is_resimulating() { return 0; }
// Stand-in for the CD command-bisect switch: off.
int psx_netplay_cd_bisect_active() { return 0; }
// Stand-in for the netplay simulation tick.
uint32_t psx_netplay_sim_tick() { return 0; }

// Stand-in for the netplay state: never active.
int psx_netplay_active() { return 0; }
// Stand-in for the rollback's sticky block PC: none.
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }
// Stand-in for the netplay snapshot poll.
void psx_netplay_poll_snap(CPUState*, uint32_t) {}
// Stand-in for the rewind poll.
void psx_rewind_poll(CPUState*, uint32_t) {}
// Stand-in for the rollback's recovery PC: none.
int psx_netplay_rb_recover_null_pc(CPUState*, uint32_t*) { return 0; }

// Stand-in for the save-state menu's notification: no message.
void psx_frontend_on_savestate_notify(int, int, int) {}
// Stand-in for the front-end resets after a load: nothing to reset.
void psx_frontend_on_savestate_loaded() {}

// Stand-in for the host volume of the on-screen overlay: full volume.
int host_volume_get() { return 100; }

#include <cstring>

// Stand-in for the netplay defaults.
void psx_netplay_config_defaults(PsxNetplayConfig* config)
{
    if (config == nullptr) return;
    std::memset(config, 0, sizeof(*config));
    config->slots = 2;
    config->input_player = -1;
    config->delay_frames = 2;
    config->prediction_frames = 4;
    config->session_id = 1;
    std::strcpy(config->bind_address, "0.0.0.0:7777");
}
// Stand-in for the netplay environment overrides: reads nothing.
void psx_netplay_apply_env(PsxNetplayConfig*) {}

// Stand-in for the mods' disc-speed setter: checks the range, stores nothing.
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget)
{
    if ((divisor >= 1 && divisor <= 1024) || (divisor == 0 && instant_budget >= 1 && instant_budget <= 256))
        return 1;
    std::fprintf(stderr, "corvantis: mod rejected disc speed (divisor %u, instant budget %u)\n", divisor,
                 instant_budget);
    return 0;
}
// Stand-in for the mods' load-acceleration setter: checks the range, stores nothing.
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames)
{
    if (multiplier <= 1024 && release_frames <= 60) return 1;
    std::fprintf(stderr, "corvantis: mod rejected load acceleration (multiplier %u, release frames %u)\n",
                 multiplier, release_frames);
    return 0;
}
// Stand-in for the mods' bezel artwork setter: checks the path, stores nothing.
int psx_mod_set_bezel_artwork(const char* path)
{
    if (!path || !*path) {
        std::fprintf(stderr, "corvantis: mod rejected empty bezel artwork path\n");
        return 0;
    }
    return 1;
}
