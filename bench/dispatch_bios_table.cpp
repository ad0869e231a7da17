// Dispatches per second through psx_dispatch for a chain of tiny routines that call and
// return, on a table of 4,000 rows (the size of the BIOS table).
#include "dispatch_chain.h"

const uint32_t dispatch_chain::ROUTINES = 2000;

DISPATCH_CHAIN_UNIT(CHAIN_ROWS_1024(0) CHAIN_ROWS_256(1024) CHAIN_ROWS_256(1280) CHAIN_ROWS_256(1536)
                        CHAIN_ROWS_64(1792) CHAIN_ROWS_64(1856) CHAIN_ROWS_64(1920) CHAIN_ROWS_16(1984))
