// SDL virtual game controllers for the controller tests: no hardware needed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct RumbleCall {
    uint16_t low;
    uint16_t high;
};

// Brings up SDL's game-controller subsystem once per test program.
void virtual_pads_init();

class VirtualPad {
public:
    explicit VirtualPad(uint16_t product);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void button(int b, bool down);
    void axis(int a, int value);
    int device_index() const;
    SDL_JoystickID instance() const { return instance_; }
    // The GUID text SDL prints for this device.
    std::string guid() const;

    std::vector<RumbleCall> rumbles;
    int rumble_result = 0;

private:
    static int rumble(void* self, Uint16 low, Uint16 high);
    int index_ = -1;
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
