#include "frontend/frontend.h"

// Stand-in for the save-state menu's notification: no message.
void psx_frontend_on_savestate_notify(int, int, int) {}
// Stand-in for the front-end resets after a load: nothing to reset.
void psx_frontend_on_savestate_loaded() {}

// Stand-in for the save-state menu state: nothing drawn.
void psx_savestate_menu_set_state(int, int) {}
// Stand-in for the menu's load or save of the selected slot.
void savestate_menu_submit(int) {}
// Stand-in for the menu overlay image: none.
int psx_savestate_menu_overlay_image(void** pixels, int* w, int* h)
{
    if (pixels) *pixels = nullptr;
    if (w) *w = 0;
    if (h) *h = 0;
    return 0;
}
// Stand-in for the menu's present request: none.
int psx_savestate_menu_needs_present() { return 0; }
