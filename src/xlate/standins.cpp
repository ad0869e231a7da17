#include "xlate/xlate.h"

// Stand-in for the translation VRAM patches: none.
void text_xlate_vram_upload(int, int, int, int) {}
