#include "cdrom/cdrom.h"

// Stand-in for the CD-ROM controller's advance.
void cdrom_advance(uint32_t) {}
// Stand-in for the CD-ROM controller's next-event query.
uint32_t cdrom_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }
// Stand-in for the CD-ROM register read.
uint32_t cdrom_read(uint32_t) { return 0; }
// Stand-in for the CD-ROM register write.
void cdrom_write(uint32_t, uint32_t) {}
