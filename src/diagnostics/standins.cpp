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
