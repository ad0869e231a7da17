// Child-process probe for the platform tests. Modes:
//   exit N            exit with status N
//   say TEXT          TEXT on stdout, "err:TEXT" on stderr
//   env NAME          the variable's value, or "<unset>"
//   cwd               the working folder
//   stdin             the number of bytes readable from stdin
//   args ...          every argument on its own line
//   grandchild        forks a child that prints its pid and sleeps; both sleep
//   sleep MS          sleeps, then exits 0
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int count_stdin()
{
    char buf[256];
    int total = 0;
    ssize_t n;
    while ((n = read(STDIN_FILENO, buf, sizeof buf)) > 0) total += static_cast<int>(n);
    return total;
}

int grandchild()
{
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        std::printf("%d\n", static_cast<int>(getpid()));
        std::fflush(stdout);
        for (;;) pause();
    }
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 100;
    const char* mode = argv[1];
    const char* arg = argc > 2 ? argv[2] : "";
    if (!std::strcmp(mode, "exit")) return std::atoi(arg);
    if (!std::strcmp(mode, "say")) {
        std::printf("%s\n", arg);
        std::fflush(stdout);
        std::fprintf(stderr, "err:%s\n", arg);
        return 0;
    }
    if (!std::strcmp(mode, "env")) {
        const char* v = std::getenv(arg);
        std::printf("%s\n", v ? v : "<unset>");
        return 0;
    }
    if (!std::strcmp(mode, "cwd")) {
        char buf[4096];
        std::printf("%s\n", getcwd(buf, sizeof buf) ? buf : "<error>");
        return 0;
    }
    if (!std::strcmp(mode, "stdin")) {
        std::printf("%d\n", count_stdin());
        return 0;
    }
    if (!std::strcmp(mode, "args")) {
        for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
        return 0;
    }
    if (!std::strcmp(mode, "grandchild")) return grandchild();
    if (!std::strcmp(mode, "sleep")) {
        usleep(static_cast<useconds_t>(std::atoi(arg)) * 1000u);
        return 0;
    }
    return 100;
}
