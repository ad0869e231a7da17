// State the devices and overlays above the core keep for the bus and the interpreter.
#include "core/records.h"

int g_dma_exec_depth = 0;
int32_t g_dma_cur_ch = -1;
uint32_t g_dma_cur_madr = 0;
uint32_t g_dma_cur_bcr = 0;
uint32_t g_dma_initiator_pc = 0;
void (*g_overlay_flush_pending_cycles)(uint32_t, uint32_t) = nullptr;
int g_shadow_mmio_watch = 0;
int32_t g_call_unit_depth = 0;
int g_ws_interp_hooks_live = 0;
int g_card_write_watch_armed = 0;
