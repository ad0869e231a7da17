// The GTE's entries in the core (the interpreter's COP2 and the precision shadows), and the
// GPU's services to the GTE.
#include "core/device_hooks.h"
#include "gte/gte.h"

namespace {

int off() { return 0; }
void no_tally(unsigned) {}
void nothing() {}

} // namespace

GteGpuHooks g_gte_gpu_hooks = {
    .ws_present_native_43 = off,
    .ws_precise_nclip_enabled = off,
    .ws_note_gte_project = no_tally,
    .pgxp_rederive_enable = nothing,
};

void gte_register_hooks()
{
    g_gte_hooks = {
        .execute = gte_execute,
        .read_data = gte_read_data,
        .read_ctrl = gte_read_ctrl,
        .write_data = gte_write_data,
        .write_ctrl = gte_write_ctrl,
        .precision_store_word = gte_precision_store_word,
        .pgxp_alu = psx_pgxp_alu,
        .pgxp_muldiv = psx_pgxp_muldiv,
        .pgxp_cop2 = psx_pgxp_cop2,
        .pgxp_load = psx_pgxp_load,
        .pgxp_store = psx_pgxp_store,
    };
}
