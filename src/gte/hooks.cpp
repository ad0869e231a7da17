// The GTE's entries in the core: the interpreter's COP2 and the precision shadows.
#include "core/device_hooks.h"
#include "gte/gte.h"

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
