// Host front end, netplay, lobby and rewind entry points: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- netplay, lobby and rewind entry points (netplay_entry_points.cpp) ----

struct PsxNetPad {
    uint16_t buttons;
    uint8_t axes[4];
    uint8_t analog;
    uint8_t valid;
};

// The game's netplay local viewport: 1 for the vertical split; its aspect 1 16:9, 2 21:9,
// 3 adaptive, 0 none.
extern int g_netplay_local_viewport;
extern int g_netplay_local_viewport_aspect;
const char* psx_lobby_default_url();
int psx_netplay_is_running();
int psx_netplay_ice_failed();
int psx_netplay_input_player();
int psx_netplay_needs_local_sample();
int psx_netplay_input_desync();
int psx_netplay_peer_disconnected();
int psx_netplay_in_load_barrier();
int psx_netplay_consume_load_apply_failed();
int psx_netplay_remote_lead();
int psx_netplay_catchup_budget();
uint32_t psx_netplay_resolved_through();
uint32_t psx_netplay_hash_confirm_through();
int psx_netplay_rollback_mode();
int psx_netplay_local_slot();
int psx_netplay_poll_admit();
int psx_netplay_input_delay();
int psx_netplay_running_liveness_timeout_ms();
const char* psx_netplay_transport_name();
void psx_netplay_diag_tick();
void psx_netplay_pump();
void psx_netplay_finish_frame();
void psx_netplay_poll_snap(CPUState* cpu, uint32_t pc);
int psx_netplay_live_pad_buttons(uint16_t* out);
void psx_netplay_admit_wait_info(char* buf, size_t size, int* a, int* b);
int psx_netplay_diag_snapshot(char* buf, size_t size, int* a, int* b);
void psx_netplay_normalize_pad(PsxNetPad* pad);
void psx_netplay_release_pads();
void psx_netplay_rb_cpu_for_present_digest(CPUState* dst, const CPUState* src);
int psx_netplay_rb_recover_null_pc(CPUState* cpu, uint32_t* pc_out);
int psx_netplay_rb_active();
int psx_netplay_rb_is_resimulating();

int psx_lobby_connected();
int psx_lobby_connecting();
int psx_lobby_connect(const char* url);
void psx_lobby_disconnect();
void psx_lobby_pump();
void psx_lobby_request_list();
int psx_lobby_list_count();
int psx_lobby_in_lobby();
int psx_lobby_is_host();
int psx_lobby_member_count();
int psx_lobby_local_ready();
int psx_lobby_all_ready();
int psx_lobby_launch_pending();
void psx_lobby_clear_launch_pending();
void psx_lobby_clear_signals();
const char* psx_lobby_display_name();
const char* psx_lobby_player_id();
const char* psx_lobby_disc_fp();
const char* psx_lobby_host_player_id();
const char* psx_lobby_game_version();
int psx_lobby_settle_session_bios(char* buf, size_t size);

int psx_rewind_enabled();
int psx_rewind_is_open();
int psx_rewind_needs_present();
int psx_rewind_toggle();
int psx_rewind_cancel();
int psx_rewind_accept();
void psx_rewind_note_frame();
void psx_rewind_poll(CPUState* cpu, uint32_t pc);
void psx_rewind_move(int delta);
void psx_rewind_nav_held(int left, int right, int up, int down);
void psx_rewind_present_tick(uint32_t now_ms);

// The offline pad pass checks this before it logs, and then logs for slot 0 alone.
int psx_start_bisect_enabled();
int psx_start_consumer_enabled();
// The start flags are 1 for pressed while pad words are active low, so the caller inverts: word
// 0xFFF7, with bit 0x0008 clear, gives 1. The offline pad pass sends its frame number as sim, one
// value for both cap and deb, the start bit read back from the SIO as sio, then 1, 0 and 0.
void psx_start_bisect_log(const char* path, int sim, int sdl, int cap, int deb, int sio, int latch,
                          int tip_hold, int resim);
// The offline pass reads this once before its player loop, so both ports of a pass are noted under
// the same frame number; with the consumer diagnostics off it uses 0 instead.
uint32_t psx_start_consumer_offline_frame();
// slot counts from 0 and buttons is the active-low word just handed to the SIO, so 0xFFFF means
// nothing is pressed. A word forced to released by the input guard is noted as well.
void psx_start_consumer_note(unsigned slot, int sim, unsigned buttons);
// The offline pass asks for player 0 when it logs slot 0, while the keybind lookups in the same
// pass count players from 1; the two numberings must not be mixed.
int netplay_sdl_start_held(int player);
// Re-presents the held last frame with the overlay (the save-state menu's paused present).
void rewind_pause_present();
void netplay_note_present();
