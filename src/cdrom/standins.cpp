#include "cdrom/cdrom.h"

// Stand-in for the CD-ROM controller's advance.
void cdrom_advance(uint32_t) {}
// Stand-in for the CD-ROM controller's next-event query.
uint32_t cdrom_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }

// Stand-in for the CD-ROM DMA port read (no sector: 0).
uint32_t cdrom_dma_read() { return 0; }
// Stand-in for the CD-ROM DMA readiness (no sector).
int cdrom_dma_ready() { return 0; }
// Stand-in for the CD DMA block size (empty slot, mode 0: 512 words).
uint32_t cdrom_dma_sector_word_count() { return 512; }
// Stand-in for the Setloc sector.
int32_t cdrom_get_setloc_lba() { return 0; }
// Stand-in for the controller's debug record (all zero).
CdromDebugSnapshot* cdrom_debug_snapshot(CdromDebugSnapshot* out)
{
    if (out)
        *out = CdromDebugSnapshot{};
    return out;
}
// Stand-in for the CD-ROM register read.
uint32_t cdrom_read(uint32_t) { return 0; }
// Stand-in for the CD-ROM register write.
void cdrom_write(uint32_t, uint32_t) {}
