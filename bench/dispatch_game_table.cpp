// Dispatches per second through psx_dispatch for a chain of tiny routines that call and
// return, on a table of 18,000 rows (the size of the game table).
#include "dispatch_chain.h"

const uint32_t dispatch_chain::ROUTINES = 9000;

DISPATCH_CHAIN_UNIT(CHAIN_ROWS_1024(0) CHAIN_ROWS_1024(1024) CHAIN_ROWS_1024(2048) CHAIN_ROWS_1024(3072)
                        CHAIN_ROWS_1024(4096) CHAIN_ROWS_1024(5120) CHAIN_ROWS_1024(6144) CHAIN_ROWS_1024(7168)
                            CHAIN_ROWS_256(8192) CHAIN_ROWS_256(8448) CHAIN_ROWS_256(8704) CHAIN_ROWS_16(8960)
                                CHAIN_ROWS_16(8976) CHAIN_ROWS_4(8992) CHAIN_ROWS_4(8996))
