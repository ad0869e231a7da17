// Internal: the vsync-query accelerator's reset (configuration, switches, sites, counters).
#pragma once

void psx_vsync_query_hle_reset_for_tests();
