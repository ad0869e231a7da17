// Loaded into the program by the controller system tests (LD_PRELOAD), so a controller exists
// where no hardware does: once the program's SDL has its joystick subsystem, an SDL virtual
// game controller is attached, and its inputs follow the lines a test writes into the pipe
// named by CORV_TEST_CONTROLLER_PIPE: "b <button> <0|1>" and "a <axis> <value>", with SDL's
// game-controller numbering. Nothing here allocates, so the program's leak check sees nothing.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SDL_Joystick* s_joystick = nullptr;
int s_pipe = -1;

void apply(const char* line)
{
    char kind = 0;
    int index = 0, value = 0;
    if (std::sscanf(line, " %c %d %d", &kind, &index, &value) != 3) return;
    if (kind == 'b') SDL_JoystickSetVirtualButton(s_joystick, index, value ? SDL_PRESSED : SDL_RELEASED);
    if (kind == 'a') SDL_JoystickSetVirtualAxis(s_joystick, index, static_cast<Sint16>(value));
}

void* read_pipe(void*)
{
    char line[128];
    size_t used = 0;
    for (;;) {
        char c;
        const ssize_t n = read(s_pipe, &c, 1);
        if (n <= 0) return nullptr;
        if (c != '\n' && used + 1 < sizeof line) {
            line[used++] = c;
            continue;
        }
        line[used] = '\0';
        apply(line);
        used = 0;
    }
}

void attach()
{
    static bool attached = false;
    if (attached || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    attached = true;
    const char* path = std::getenv("CORV_TEST_CONTROLLER_PIPE");
    if (!path) return;
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = 0x1234;
    d.product_id = 0x5678;
    d.name = "corvantis test controller";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) {
        std::fprintf(stderr, "virtual controller: %s\n", SDL_GetError());
        return;
    }
    // Open, so that the values set below are kept while the program has it closed.
    s_joystick = SDL_JoystickOpen(index);
    // A full-range joystick axis reads as a trigger at rest only at its lowest value.
    SDL_JoystickSetVirtualAxis(s_joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(s_joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // Read and written here, so opening it never waits; the test's writer finds it open.
    s_pipe = open(path, O_RDWR | O_CLOEXEC);
    pthread_t thread;
    if (s_joystick && s_pipe >= 0 && pthread_create(&thread, nullptr, read_pipe, nullptr) == 0)
        pthread_detach(thread);
}

template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags)
{
    static auto real = next<int (*)(Uint32)>("SDL_Init");
    const int rc = real(flags);
    if (rc == 0) attach();
    return rc;
}

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    static auto real = next<int (*)(Uint32)>("SDL_InitSubSystem");
    const int rc = real(flags);
    if (rc == 0) attach();
    return rc;
}
