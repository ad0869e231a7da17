// The self-check's entries in the front end: the frame tick's input and load steps and the
// pad notes.
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"

void diagnostics_register_hooks()
{
    g_selfcheck_hooks = {
        .mash_override = psx_selfcheck_mash_override,
        .replay_input = psx_selfcheck_replay_input,
        .finish_frame = psx_selfcheck_finish_frame,
        .flush_load = psx_selfcheck_flush_load,
        .input_locked = psx_selfcheck_input_locked,
        .resim_active = psx_selfcheck_resim_active,
        .note_pad = psx_selfcheck_note_pad,
    };
}
