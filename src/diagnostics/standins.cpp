#include "diagnostics/diagnostics.h"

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
