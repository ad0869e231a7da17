// The entries of DMA, MDEC, SIO and the SPU in the core: their registers on the bus, their
// clocks and deadlines, and the states the core and the other devices read.
#include "core/bus_devices.h"
#include "core/device_hooks.h"
#include "devices/devices.h"

void devices_register_hooks()
{
    BusDevices& bus = BUS_DEVICES;
    bus.sio_read = sio_read;
    bus.sio_write = sio_write;
    bus.sio_tick = sio_tick;
    bus.sio_card_should_hold_imask_bit7 = sio_card_should_hold_imask_bit7;
    bus.sio_card_handoff_on_imask = sio_card_handoff_on_imask;
    bus.dma_read = dma_read;
    bus.dma_write = dma_write;
    bus.dma_write_masked = dma_write_masked;
    bus.mdec_read = mdec_read;
    bus.mdec_write = mdec_write;
    bus.mdec_write_narrow = mdec_write_narrow;
    bus.spu_read = spu_read;
    bus.spu_write = spu_write;
    DeviceHooks& d = g_device_hooks;
    d.dma_cycles_to_irq = dma_cycles_to_irq;
    d.dma_cycles_to_internal_event = dma_cycles_to_internal_event;
    d.sio_cycles_to_irq = sio_cycles_to_irq;
    d.sio_advance = sio_advance;
    d.dma_advance = dma_advance;
    d.sio_get_seq = sio_get_seq;
    d.sio_card_protocol_active = sio_card_protocol_active;
    d.sio_zub_card_unstick_pump = sio_zub_card_unstick_pump;
    d.sio_hold_present_for_card = sio_hold_present_for_card;
    d.card_data_writes_check = card_data_writes_check;
    d.spu_ctrl_read = spu_ctrl_read;
    d.mdec_recently_active = mdec_recently_active;
    d.dma_cdrom_transfer_active = dma_cdrom_transfer_active;
}
