#include "app/app.h"

#include <cstdio>

// Stand-in for the debug server start: no server is built in, so it never listens.
int debug_server_start(int port)
{
    std::fprintf(stderr, "corvantis: debug server is not available in this build; --debug-port %d ignored\n", port);
    return 0;
}
// Stand-in for reading the --debug-port text: a plain decimal number of at most 9 digits, else -1.
int debug_port_from_text(const char* text)
{
    if (text == nullptr || text[0] == '\0') return -1;
    int value = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] < '0' || text[i] > '9' || i >= 9) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
