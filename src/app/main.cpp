// The process entry hands over to SDL_main, as SDL's entry shim does on other hosts.
#include <SDL.h>

int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
