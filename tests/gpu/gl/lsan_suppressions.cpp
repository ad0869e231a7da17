// Leaks inside the GL driver stack, outside the project, silenced for this test program whatever
// the environment passes to the leak checker (the same libraries as tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:dri.so\n";
}
