// GPU emulation: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Records the guest address the next GP0 word came from.
void gpu_set_gp0_source(uint32_t address);
// Hands one word to the GP0 command processor.
void gpu_write_gp0(uint32_t word);
// The next GPUREAD word (VRAM read-back data).
uint32_t gpu_read_gpuread();
// Called once per linked-list node; a node with count 0 advances the ordering-table rank.
void gpu_set_gp0_linked_list_node(uint32_t address, uint32_t count);
// Set the ordering-table rank to -1 at the start and at the end of a linked-list transfer.
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
// Sets the ordering-table rank (after a snapshot restore).
void gpu_ws_restore_linked_list_rank(int32_t rank);
// Walks the chain at address without changing it and groups UI primitives by rank.
void gpu_ws_prepass_linked_list(uint32_t address);
