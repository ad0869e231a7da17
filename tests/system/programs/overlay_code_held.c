// programs/overlay_code.c, waiting for the test's start word once it has read its code.
#define WAIT_FOR_START
#include "overlay_code.c"
