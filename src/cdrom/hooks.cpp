// The CD-ROM controller's entries in the core (its registers on the bus, its clock and
// deadline, game start and the load in progress) and its data port on DMA channel 3.
#include "core/bus_devices.h"
#include "core/device_hooks.h"
#include "cdrom/cdrom.h"
#include "devices/devices.h"

namespace {

// The sector as DMA's history records it: the slot's size, or the last sector's when the slot
// is empty; the last sector's mode, or the mode register's before the first sector.
void dma_sector(DmaCdromSector* out)
{
    CdromDebugSnapshot s;
    cdrom_debug_snapshot(&s);
    out->lba = s.last_sector_lba;
    out->size = s.slot_size ? s.slot_size : s.last_sector_size;
    out->read_pos = s.slot_read_pos;
    out->mode = s.last_sector_mode ? s.last_sector_mode : uint8_t(s.mode_reg);
    out->has_unread = s.slot_has_unread ? 1 : 0;
}

} // namespace

void cdrom_register_hooks()
{
    BusDevices& bus = BUS_DEVICES;
    bus.cdrom_read = cdrom_read;
    bus.cdrom_write = cdrom_write;
    DeviceHooks& d = g_device_hooks;
    d.cdrom_cycles_to_irq = cdrom_cycles_to_irq;
    d.cdrom_advance = cdrom_advance;
    d.cdrom_notify_game_started = cdrom_notify_game_started;
    d.cdrom_load_in_progress = cdrom_load_in_progress;
    dma_register_cdrom_port({.ready = cdrom_dma_ready,
                             .read = cdrom_dma_read,
                             .sector_words = cdrom_dma_sector_word_count,
                             .setloc_lba = cdrom_get_setloc_lba,
                             .sector = dma_sector});
}
