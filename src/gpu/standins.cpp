#include "gpu/gpu.h"

// Stand-in for the GP0 source note.
void gpu_set_gp0_source(uint32_t) {}
// Stand-in for the GP0 command processor.
void gpu_write_gp0(uint32_t) {}
// Stand-in for GPUREAD (no VRAM read-back: 0).
uint32_t gpu_read_gpuread() { return 0; }
// Stand-in for the linked-list node note.
void gpu_set_gp0_linked_list_node(uint32_t, uint32_t) {}
// Stand-in for the linked-list grouping start.
void gpu_ws_begin_linked_list() {}
// Stand-in for the linked-list grouping end.
void gpu_ws_end_linked_list() {}
// Stand-in for the ordering-table rank restore.
void gpu_ws_restore_linked_list_rank(int32_t) {}
// Stand-in for the widescreen prepass of a chain.
void gpu_ws_prepass_linked_list(uint32_t) {}
