// Sanitizer settings every test program starts with, whatever runs it (ctest, a shell or a
// debugger); the environment can still add to them.
//
// intercept_tls_get_addr=0: the leak checker's own record of dynamic TLS (the blocks of
// libraries loaded at run time, such as the GL driver's libLLVM) takes a block that starts 16
// bytes into a page for one with a size-and-start header in front. This glibc allocates those
// blocks with malloc, so what it reads there is the allocator's chunk header, and at exit the
// leak check scans the "range" it found and faults ("Tracer caught signal 11"). The blocks are
// heap chunks allocated by the dynamic loader, which the leak check counts as reachable and
// scans in any case.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries outside the project (windowing, GL drivers, audio, D-Bus).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:dri.so\n"
           "leak:libdbus\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libX11\n";
}
