#include "diagnostics/diagnostics.h"

// Stand-in for the debug server poll: the server never listens.
void debug_server_poll() {}
// Stand-in for the debug server shutdown: nothing to stop.
void debug_server_shutdown() {}
// Stand-in for the debug server status: not listening, port 0, no error.
void debug_server_get_status(int32_t* listening, int32_t* port, int32_t* last_error)
{
    if (listening) *listening = 0;
    if (port) *port = 0;
    if (last_error) *last_error = 0;
}
// Stand-in for the read-watch recorder: the watch is never armed.
void debug_server_trace_ram_read_watch(uint32_t, uint32_t) {}
// Stand-in for the debug server's send stall: no server, no stall.
uint64_t debug_server_get_tcp_stall_ms() { return 0; }
// Stand-in for the debug server's dropped-client count: none.
uint32_t debug_server_get_tcp_drops() { return 0; }
// Stand-in for the self-check switch: not configured.
int psx_selfcheck_enabled() { return 0; }
// Stand-in for the self-check start-up: not configured.
void psx_selfcheck_init(CPUState*, uint32_t, uint32_t) {}
// Stand-in for the self-check poll: no window.
void psx_selfcheck_poll(CPUState*, uint32_t) {}
// Stand-in for the self-check frame boundary: no window.
void psx_selfcheck_finish_frame(int) {}
// Stand-in for the self-check deferred reload: none pending.
void psx_selfcheck_flush_load() {}
// Stand-in for the self-check button mashing: off.
int psx_selfcheck_mash_override(uint16_t*) { return 0; }
// Stand-in for the self-check pad staging: not recording.
void psx_selfcheck_note_pad(int, uint16_t, uint8_t, uint8_t, uint8_t, uint8_t, int) {}
// Stand-in for the self-check re-simulation query.
int psx_selfcheck_resim_active() { return 0; }
// Stand-in for the self-check input lock query.
int psx_selfcheck_input_locked() { return 0; }
// Stand-in for the self-check replay query.
int psx_selfcheck_replay_input() { return 0; }
