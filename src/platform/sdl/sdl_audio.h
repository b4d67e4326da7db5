// The PC speaker as a quiet square wave. The audio device is opened on the
// first tone and closed on silence, so a silent editor keeps no audio thread
// busy; without an audio device the speaker is mute, and tries no more.
#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

class SpeakerAudio {
public:
    ~SpeakerAudio();
    void tone(uint16_t hz);
    void silence();
    bool playing() const { return device_ != 0; }

private:
    static void fill(void* self, uint8_t* stream, int bytes);
    void give_up();

    uint32_t device_ = 0;
    bool subsystem_ = false;
    bool unavailable_ = false;
    int rate_ = 0;
    std::atomic<uint32_t> hz_{0};
    double phase_ = 0;  // audio thread only
};

}  // namespace platform
