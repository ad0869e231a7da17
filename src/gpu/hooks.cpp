// The GPU's entries in the core (its ports on the bus, the vertical blank and the
// interpreter's widescreen sites) and in the GTE (the widescreen state it reads).
#include "core/bus_devices.h"
#include "core/device_hooks.h"
#include "gpu/gpu.h"
#include "gte/gte.h"

void gpu_register_hooks()
{
    BusDevices& bus = BUS_DEVICES;
    bus.gpu_read_gpuread = gpu_read_gpuread;
    bus.gpu_read_gpustat = gpu_read_gpustat;
    bus.gpu_status_reads_quiet = gpu_status_reads_quiet;
    bus.gpu_status_reads_skip = gpu_status_reads_skip;
    bus.gpu_set_gp0_source = gpu_set_gp0_source;
    bus.gpu_write_gp0 = gpu_write_gp0;
    bus.gpu_write_gp1 = gpu_write_gp1;
    DeviceHooks& d = g_device_hooks;
    d.gpu_vblank_tick = gpu_vblank_tick;
    d.gpu_vblank_flush_present = gpu_vblank_flush_present;
    d.gpu_vblank_clear_deferred_present = gpu_vblank_clear_deferred_present;
    gpu_register_site_hooks();
    g_gte_gpu_hooks = {
        .ws_present_native_43 = gpu_ws_present_native_43,
        .ws_precise_nclip_enabled = gpu_ws_precise_nclip_enabled,
        .ws_note_gte_project = psx_ws_note_gte_project,
        .pgxp_rederive_enable = gpu_pgxp_rederive_enable,
    };
}
