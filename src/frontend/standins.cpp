#include "frontend/frontend.h"

// Stand-in for the stack-use profile: writes nothing.
int stack_profile_json(char*, int) { return 0; }
// Stand-in for the netplay re-simulation query.
int psx_netplay_is_resimulating() { return 0; }
