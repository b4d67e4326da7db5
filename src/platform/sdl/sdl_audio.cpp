/*
 * Plays the tone through an SDL callback device. tone() stores the pitch and opens the device if
 * need be; fill() then runs on SDL's audio thread, taking the pitch from the atomic hz_ and
 * carrying phase_ from one buffer to the next, until silence() closes the device.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {
constexpr int16_t amplitude = 1200;  // about 4% of full scale: a beep, not a blast
}

SpeakerAudio::~SpeakerAudio() {
    silence();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerAudio::fill(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SpeakerAudio*>(user);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int samples = bytes / int(sizeof(int16_t));
    const uint32_t hz = self->hz_.load();
    if (hz == 0 || self->rate_ <= 0) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    // Phase counts in waves: 441 Hz at a rate of 44100 steps by 0.01, about 50 samples high and 50
    // low.
    const double step = double(hz) / self->rate_;
    double phase = self->phase_;
    for (int i = 0; i < samples; i++) {
        out[i] = phase < 0.5 ? amplitude : int16_t(-amplitude);
        phase += step;
        // A pitch above the rate steps by more than one wave, so all whole waves come off.
        if (phase >= 1.0) phase -= int(phase);
    }
    self->phase_ = phase;
}

void SpeakerAudio::tone(uint16_t hz) {
    if (hz == 0) {
        silence();
        return;
    }
    hz_ = hz;
    if (device_ || unavailable_) return;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return give_up();
        subsystem_ = true;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SpeakerAudio::fill;
    want.userdata = this;
    phase_ = 0;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return give_up();
    // Set while the device is still paused, so fill() finds the rate at its first call.
    rate_ = got.freq;
    SDL_PauseAudioDevice(device_, 0);
}

// No sound card: the speaker stays mute, and said so once, not at every beep
// (the sound library also has its say at each try).
void SpeakerAudio::give_up() {
    unavailable_ = true;
    std::fprintf(stderr, "mosak: no sound: %s\n", SDL_GetError());
}

void SpeakerAudio::silence() {
    hz_ = 0;
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

}  // namespace platform
