#include "app/app.h"

// Stand-in for the orderly teardown: nothing to tear down yet.
void shutdown_runtime() {}
