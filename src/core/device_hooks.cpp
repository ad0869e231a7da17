// The devices' entries in the core, as an absent device answers until a device registers.
#include "core/device_hooks.h"

namespace Corvantis::PGXP {
// Starts false, so psx_pgxp_on() reports off and callers skip the pgxp_ entries until tracking is
// switched on.
bool g_pgxp_active = false;
}

namespace {

// The largest uint32_t, so an unsigned minimum over several deadlines lets any real one win.
constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;

uint32_t no_event_masked(uint32_t) { return NO_EVENT; }
uint32_t no_event() { return NO_EVENT; }
void no_advance(uint32_t) {}
uint32_t zero() { return 0; }
int idle() { return 0; }
void nothing() {}
int no_card_write(uint32_t, uint32_t, uint32_t) { return 0; }
int not_recent(unsigned) { return 0; }

uint64_t no_command(CPUState*, uint32_t) { return 0; }
uint32_t no_register(CPUState*, unsigned) { return 0; }
void no_register_write(CPUState*, unsigned, uint32_t) {}
void no_store_word(uint32_t, uint32_t) {}
void no_shadow5(CPUState*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void no_shadow6(CPUState*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void no_shadow4(CPUState*, uint32_t, uint32_t, uint32_t) {}

int no_backdrop_hook(CPUState*, uint32_t, uint32_t) { return 0; }
// Computes the sum itself, as no plain result is passed in. The immediate is sign-extended and the
// sum wraps: s 0x80010000 with low half 0xFFFC (-4) gives 0x8000FFFC.
uint32_t plain_addi(uint32_t, uint32_t w, uint32_t s) { return s + uint32_t(int32_t(int16_t(w & 0xFFFF))); }
// The caller has already computed the ordinary result and passes it last; handing it back leaves
// the instruction unchanged.
uint32_t plain_ctx_s(CPUState*, uint32_t, uint32_t, uint32_t, uint32_t plain) { return plain; }
uint32_t plain_s(uint32_t, uint32_t, uint32_t, uint32_t plain) { return plain; }
uint32_t plain_w(uint32_t, uint32_t, uint32_t plain) { return plain; }
uint32_t plain_ctx(CPUState*, uint32_t, uint32_t, uint32_t plain) { return plain; }
// Tests the sign bit: 0x80000000 is taken, 0 is not.
bool plain_bltz(uint32_t, uint32_t s) { return int32_t(s) < 0; }
uint32_t plain_load(uint32_t, uint32_t loaded) { return loaded; }
uint32_t plain_half(uint32_t, uint32_t t) { return t & 0xFFFF; }

} // namespace

// Function addresses are constants, so the table is filled before any start-up code runs. An entry
// omitted here would be null, and callers rely on every one being callable.
DeviceHooks g_device_hooks = {
    .cdrom_cycles_to_irq = no_event_masked,
    .dma_cycles_to_irq = no_event_masked,
    .dma_cycles_to_internal_event = no_event,
    .sio_cycles_to_irq = no_event_masked,
    .sio_advance = no_advance,
    .cdrom_advance = no_advance,
    .dma_advance = no_advance,
    .sio_get_seq = zero,
    .sio_card_protocol_active = idle,
    .sio_zub_card_unstick_pump = nothing,
    .sio_hold_present_for_card = idle,
    .card_data_writes_check = no_card_write,
    .spu_ctrl_read = zero,
    .mdec_recently_active = not_recent,
    .dma_cdrom_transfer_active = idle,
    .gpu_vblank_tick = nothing,
    .gpu_vblank_flush_present = nothing,
    .gpu_vblank_clear_deferred_present = nothing,
    .cdrom_notify_game_started = idle,
    .cdrom_load_in_progress = idle,
};

GteHooks g_gte_hooks = {
    .execute = no_command,
    .read_data = no_register,
    .read_ctrl = no_register,
    .write_data = no_register_write,
    .write_ctrl = no_register_write,
    .precision_store_word = no_store_word,
    .pgxp_alu = no_shadow5,
    .pgxp_muldiv = no_shadow6,
    .pgxp_cop2 = no_shadow4,
    .pgxp_load = no_shadow4,
    .pgxp_store = no_shadow4,
};

// A backdrop_preload of 0 means the backdrop hook need not be asked; if it is, its 0 lets the
// instruction execute normally.
WidescreenSiteHooks g_ws_site_hooks = {
    .backdrop_preload = idle,
    .backdrop_hook = no_backdrop_hook,
    .addi_result = plain_addi,
    .slti_result = plain_ctx_s,
    .sltiu_result = plain_s,
    .lui_result = plain_w,
    .negsub_result = plain_w,
    .slt_result = plain_ctx,
    .sltu_result = plain_w,
    .bltz_taken = plain_bltz,
    .lw_result = plain_load,
    .sh_value = plain_half,
};
