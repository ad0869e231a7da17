// Thin wrapper over the SDL audio device: the only place the front end calls SDL audio.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"

#include <SDL.h>

// Opens SDL's default output device and passes playback, queue and lock calls on to it by id. An
// id of 0 means that opening failed, and obtained is then left untouched. SDL opens a device
// paused, so psx_sdl_audio_resume has to follow before anything is heard. A request with a
// callback is fed by that callback; one without is fed through the queue calls.
uint32_t psx_sdl_audio_open(const PsxAudioRequest* request, PsxAudioObtained* obtained) {
    if (!request) return 0;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = request->frequency;
    want.format = request->format;
    want.channels = request->channels;
    want.samples = request->samples;
    want.callback = request->callback;
    want.userdata = request->user_data;
    // Without this flag SDL converts to the hardware's rate itself, and the obtained frequency
    // equals the requested one.
    const int allowed = request->allow_frequency_change ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
    if (id != 0 && obtained) {
        obtained->frequency = have.freq;
        obtained->format = have.format;
        obtained->channels = have.channels;
        obtained->samples = have.samples;
    }
    return id;
}

int psx_sdl_audio_resume(uint32_t id) {
    SDL_PauseAudioDevice(id, 0);
    return 0;
}

void psx_sdl_audio_close(uint32_t id) { SDL_CloseAudioDevice(id); }
void psx_sdl_audio_clear(uint32_t id) { SDL_ClearQueuedAudio(id); }
uint32_t psx_sdl_audio_queued_size(uint32_t id) { return SDL_GetQueuedAudioSize(id); }
int psx_sdl_audio_queue(uint32_t id, const void* data, uint32_t bytes) {
    return SDL_QueueAudio(id, data, bytes);
}
void psx_sdl_audio_lock(uint32_t id) { SDL_LockAudioDevice(id); }
void psx_sdl_audio_unlock(uint32_t id) { SDL_UnlockAudioDevice(id); }
