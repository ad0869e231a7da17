#include "devices/devices.h"

// Stand-in for the memory-card recovery pump: nothing to pump.
void sio_zub_card_unstick_pump() {}
// Stand-in for the card-transaction present hold: never holds.
int sio_hold_present_for_card() { return 0; }
