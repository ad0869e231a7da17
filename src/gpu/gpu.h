// GPU emulation: public interface.
#pragma once

// ---- widescreen engine queries used by the GTE ----

// Adds n perspective projections to the current frame's tally.
void psx_ws_note_gte_project(unsigned n);
// Non-zero when the current frame is presented as plain 4:3; 0 when the widened view is in force.
int gpu_ws_present_native_43();
// Non-zero when precise NCLIP is configured and the widened view is in force.
int gpu_ws_precise_nclip_enabled();
// Re-derives whether the precision shadows are on from the correction switches.
void gpu_pgxp_rederive_enable();
