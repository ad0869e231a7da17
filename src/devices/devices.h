// I/O devices: public interface.
#pragma once

// ---- serial port ----

// Per-vblank pump of the per-title memory-card recovery.
void sio_zub_card_unstick_pump();
// Non-zero while a deferred present should wait for a memory-card transaction.
int sio_hold_present_for_card();
