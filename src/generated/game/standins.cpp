// Until the generated game unit exists: empty tables (weak, so a unit that defines them wins).
#include "core/core.h"

// Stand-in for the game routine table: no rows.
__attribute__((weak)) extern const GameDispatchEntry k_psx_game_dispatch[] = {{0, 0, 0, 0, nullptr}};
// Stand-in for the game code ranges: none.
__attribute__((weak)) extern const GameCodeRange k_psx_game_code_ranges[] = {{0, 0}};
