// The dispatcher's optional listeners: each sets its bit while it listens (the mod runtime
// until its entry writes are done, translation while capturing or applying, the parity trace
// while armed). The trace hook calls them, in their order, only while some bit is set.
#pragma once

#include <cstdint>

enum DispatchListener : uint32_t {
    DISPATCH_LISTEN_MODS = 1u << 0,
    DISPATCH_LISTEN_XLATE = 1u << 1,
    DISPATCH_LISTEN_PARITY = 1u << 2,
};

void psx_dispatch_listen(uint32_t listener, bool on);
