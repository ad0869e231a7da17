#include "devices/devices.h"

// Stand-in for the serial port's activity sequence.
uint32_t sio_get_seq() { return 0; }
// Stand-in for the memory-card transaction query.
int sio_card_protocol_active() { return 0; }
// Stand-in for the serial port's advance.
void sio_advance(uint32_t) {}
// Stand-in for the serial port's next-event query.
uint32_t sio_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }
// Stand-in for the serial port register read.
uint32_t sio_read(uint32_t) { return 0; }
// Stand-in for the serial port register write.
void sio_write(uint32_t, uint32_t) {}
// Stand-in for the serial port's timing catch-up.
void sio_tick(int) {}
// Stand-in for the memory-card I_MASK recovery: never holds.
int sio_card_should_hold_imask_bit7() { return 0; }
// Stand-in for the memory-card hand-off note.
void sio_card_handoff_on_imask(uint32_t, uint32_t) {}
// Stand-in for the card-data store check: never logs.
int card_data_writes_check(uint32_t, uint32_t, uint32_t) { return 0; }

// Stand-in for the memory-card recovery pump: nothing to pump.
void sio_zub_card_unstick_pump() {}
// Stand-in for the card-transaction present hold: never holds.
int sio_hold_present_for_card() { return 0; }

