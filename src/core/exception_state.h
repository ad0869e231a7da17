// Internal: the check and exception-delivery state that the interrupt controller resets.
#pragma once

// Resets every field of the interrupt check and the exception delivery: not in an
// exception, nesting 0, no cool-down, counters 0, no deferred switch, resume latches
// cleared (last check cycle all ones), no pending escape.
void psx_exception_state_reset();
// Notes serial-port activity since the last note (the full interrupt check's progress note).
void interrupts_note_sio_progress();
