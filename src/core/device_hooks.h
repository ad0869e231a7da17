// The devices as the core reaches them: their clocks, interrupt deadlines and the few states
// the core and the other devices read. Each device folder fills its entries at start-up
// (its register_hooks, called by the program's wiring); until then an entry does what an
// absent device would: no event, nothing to advance, idle.
#pragma once

#include "core/cpu_state.h"

#include <cstdint>

struct DeviceHooks {
    // Cycle deadlines (0xFFFFFFFF: none) and the lazy catch-up, in the fixed device order.
    uint32_t (*cdrom_cycles_to_irq)(uint32_t mask);
    uint32_t (*dma_cycles_to_irq)(uint32_t i_mask);
    uint32_t (*dma_cycles_to_internal_event)();
    uint32_t (*sio_cycles_to_irq)(uint32_t mask);
    void (*sio_advance)(uint32_t cycles);
    void (*cdrom_advance)(uint32_t cycles);
    void (*dma_advance)(uint32_t cycles);

    // The serial port: the progress sequence, the card protocol, the stuck-card pump and the
    // card's claim on the presented frame.
    uint32_t (*sio_get_seq)();
    int (*sio_card_protocol_active)();
    void (*sio_zub_card_unstick_pump)();
    int (*sio_hold_present_for_card)();
    // Checks a RAM store against the memory card's data buffers.
    int (*card_data_writes_check)(uint32_t address, uint32_t value, uint32_t width);

    uint32_t (*spu_ctrl_read)();
    int (*mdec_recently_active)(unsigned frames);
    int (*dma_cdrom_transfer_active)();

    // The vertical blank: the GPU's tick at the line and its deferred present.
    void (*gpu_vblank_tick)();
    void (*gpu_vblank_flush_present)();
    void (*gpu_vblank_clear_deferred_present)();

    // The CD-ROM: game start, a load in progress.
    int (*cdrom_notify_game_started)();
    int (*cdrom_load_in_progress)();
};

// Every member is callable: a registered device function or the absent device's answer.
extern DeviceHooks g_device_hooks;

// The geometry coprocessor as the interpreter runs it (COP2), and its precision shadows.
struct GteHooks {
    uint64_t (*execute)(CPUState* cpu, uint32_t command);
    uint32_t (*read_data)(CPUState* cpu, unsigned n);
    uint32_t (*read_ctrl)(CPUState* cpu, unsigned n);
    void (*write_data)(CPUState* cpu, unsigned n, uint32_t value);
    void (*write_ctrl)(CPUState* cpu, unsigned n, uint32_t value);
    void (*precision_store_word)(uint32_t address, uint32_t reg);
    // The precision shadows through CPU arithmetic, loads, stores and COP2 moves: called only
    // while the tracking is on (psx_pgxp_on).
    void (*pgxp_alu)(CPUState* cpu, uint32_t instruction, uint32_t result, uint32_t a, uint32_t b);
    void (*pgxp_muldiv)(CPUState* cpu, uint32_t instruction, uint32_t hi, uint32_t lo,
                        uint32_t rs_value, uint32_t rt_value);
    void (*pgxp_cop2)(CPUState* cpu, uint32_t instruction, uint32_t value, uint32_t address);
    void (*pgxp_load)(CPUState* cpu, uint32_t instruction, uint32_t address, uint32_t value);
    void (*pgxp_store)(CPUState* cpu, uint32_t instruction, uint32_t address, uint32_t value);
};

extern GteHooks g_gte_hooks;

namespace Corvantis::PGXP {
// Set by the GTE while precision tracking is on.
extern bool g_pgxp_active;
}
// The precision hooks do nothing while this is false.
inline bool psx_pgxp_on() { return Corvantis::PGXP::g_pgxp_active; }

// The widescreen engine's instruction sites, as the interpreter meets them: each gives the
// widened result at a site and the plain one elsewhere.
struct WidescreenSiteHooks {
    // Non-zero while backdrop sites are preloaded (the backdrop hook is then asked).
    int (*backdrop_preload)();
    // 1 when it wrote the widened value of an ADDU, OR, ADDI or ADDIU (the instruction is
    // complete), 0 to execute it normally.
    int (*backdrop_hook)(CPUState* ctx, uint32_t pc, uint32_t w);
    uint32_t (*addi_result)(uint32_t pc, uint32_t w, uint32_t s);
    uint32_t (*slti_result)(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t s, uint32_t plain);
    uint32_t (*sltiu_result)(uint32_t pc, uint32_t w, uint32_t s, uint32_t plain);
    uint32_t (*lui_result)(uint32_t pc, uint32_t w, uint32_t plain);
    uint32_t (*negsub_result)(uint32_t pc, uint32_t t, uint32_t plain);
    uint32_t (*slt_result)(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t plain);
    uint32_t (*sltu_result)(uint32_t pc, uint32_t w, uint32_t plain);
    bool (*bltz_taken)(uint32_t pc, uint32_t s);
    uint32_t (*lw_result)(uint32_t pc, uint32_t loaded);
    // The half an SH stores.
    uint32_t (*sh_value)(uint32_t pc, uint32_t t);
};

extern WidescreenSiteHooks g_ws_site_hooks;
