// The CD-ROM controller's entries in the core: its registers on the bus, its clock and
// deadline, game start and the load in progress.
#include "core/bus_devices.h"
#include "core/device_hooks.h"
#include "cdrom/cdrom.h"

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
}
