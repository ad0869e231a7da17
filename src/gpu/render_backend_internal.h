// Renderer backend switch: what tests use beyond the public forwarders.
#pragma once

#include "gpu/gpu.h"

// Makes a table active without a renderer kind (tests install recording tables with it).
void gr_set_backend_table(const RenderBackend* table);
