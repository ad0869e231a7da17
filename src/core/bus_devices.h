// The device register functions the I/O routing calls, gathered in one record so that tests
// can put recording fakes in their place.
#pragma once

#include <cstdint>

struct BusDevices {
    uint32_t (*sio_read)(uint32_t address);
    void (*sio_write)(uint32_t address, uint32_t value);
    void (*sio_tick)(int unused);
    int (*sio_card_should_hold_imask_bit7)();
    void (*sio_card_handoff_on_imask)(uint32_t mask_before, uint32_t mask_after);
    uint32_t (*dma_read)(uint32_t address);
    void (*dma_write)(uint32_t address, uint32_t value);
    void (*dma_write_masked)(uint32_t address, uint32_t value, uint32_t lane_mask);
    uint32_t (*timers_read)(uint32_t address);
    void (*timers_write)(uint32_t address, uint32_t value);
    uint32_t (*cdrom_read)(uint32_t address);
    void (*cdrom_write)(uint32_t address, uint32_t value);
    uint32_t (*gpu_read_gpuread)();
    uint32_t (*gpu_read_gpustat)();
    // Status reads that can be counted at once with no effect but the count, and the count.
    uint64_t (*gpu_status_reads_quiet)();
    void (*gpu_status_reads_skip)(uint64_t reads);
    void (*gpu_set_gp0_source)(uint32_t source);
    void (*gpu_write_gp0)(uint32_t word);
    void (*gpu_write_gp1)(uint32_t word);
    uint32_t (*mdec_read)(uint32_t address);
    void (*mdec_write)(uint32_t address, uint32_t value);
    void (*mdec_write_narrow)(uint32_t address, uint32_t value, uint32_t lane_mask);
    uint32_t (*spu_read)(uint32_t address);
    void (*spu_write)(uint32_t address, uint32_t value);
};

// The devices of the program: each device folder fills its entries at start-up (its
// register_hooks); an entry not filled reads 0 and drops writes.
extern BusDevices BUS_DEVICES;
// The record the routing uses; &BUS_DEVICES except while a test installs fakes.
extern const BusDevices* g_bus_devices;
