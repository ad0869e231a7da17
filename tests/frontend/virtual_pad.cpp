/*
 * Feeds made-up controller input to SDL and records the rumble calls SDL makes in return. The
 * constructor attaches a virtual device, remembers its instance ID and opens it; button and axis
 * changes then go through that open handle and are pumped at once. Device indexes can shift as
 * pads come and go, so the current one is looked up from the instance ID.
 */
#include "virtual_pad.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

void virtual_pads_init() {
    static bool done = false;
    if (done) return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failure returns with done still false, so the next pad tries again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    done = true;
}

VirtualPad::VirtualPad(uint16_t product) {
    virtual_pads_init();
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = 0x1234;
    d.product_id = product;
    d.name = "corvantis test pad";
    d.userdata = this;
    d.Rumble = &VirtualPad::rumble;
    index_ = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index_, 0) << SDL_GetError();
    instance_ = SDL_JoystickGetDeviceInstanceID(index_);
    // Keeps the device's state updating while no controller of the code under test is open.
    joystick_ = SDL_JoystickOpen(index_);
    // Raw 0 is the middle of a trigger's travel, so both triggers are moved to released, raw
    // -32768.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
}

VirtualPad::~VirtualPad() {
    const int index = device_index();
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

int VirtualPad::device_index() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_) return i;
    return -1;
}

void VirtualPad::button(int b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
    SDL_GameControllerUpdate();
}

// A trigger value of 0 goes out as -32768, 16384 as 0 and 32767 as 32766; stick values pass
// through unchanged up to the cap.
void VirtualPad::axis(int a, int value) {
    // SDL reads a full-range joystick axis as a trigger of 0..32767.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) value = value * 2 - 32768;
    if (value > 32767) value = 32767;  // controller-level value -> raw joystick value
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
    SDL_GameControllerUpdate();
}

std::string VirtualPad::guid() const {
    char text[40];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index()), text, sizeof text);
    return text;
}

// SDL passes back the userdata set in the constructor, so self is the pad. A test sets
// rumble_result to choose what SDL is told; 0 means success.
int VirtualPad::rumble(void* self, Uint16 low, Uint16 high) {
    auto* pad = static_cast<VirtualPad*>(self);
    pad->rumbles.push_back({low, high});
    return pad->rumble_result;
}
