// Internal: forget the read-once environment switches so that tests can read them anew.
#pragma once

void psx_load_timing_switches_reset();
void psx_icache_switch_reset();
void psx_spu_sample_switch_reset();
void psx_thread_switches_reset();
void psx_exception_switches_reset();
void psx_trap_switches_reset();
void psx_idle_skip_switch_reset();
void psx_precise_slice_switches_reset();
void psx_poll_compress_switch_reset();
