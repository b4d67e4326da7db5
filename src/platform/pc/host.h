// The outside world behind the emulated PC: a real window or a test script.
#pragma once
#include <cstdint>

namespace platform {

class EmulatedPC;

class Host {
public:
    virtual ~Host() = default;

    // Brings host input into the PC (keys, pointer, buttons) and presents a
    // frame when one is due. `may_block` is true when the caller is an idle
    // input poll: the host may then wait for its next event (briefly).
    virtual void pump(EmulatedPC& pc, bool may_block) = 0;

    // Monotonic time in microseconds; drives the BIOS tick count.
    virtual uint64_t now_us() = 0;

    virtual void tone(uint16_t hz) = 0;
    virtual void silence() = 0;

    // How many polls in a row that find nothing new show that the program
    // is waiting (the PC's own count unless the host says otherwise). A host
    // whose every poll is dear may say fewer, though never fewer than a few
    // passes of a program's loop: x, y and the buttons are three polls.
    virtual uint32_t polls_before_waiting() const;

    // The title of the program's window, UTF-8. A host without a window
    // ignores it.
    virtual void set_title(const char* title) { (void)title; }

    // The program did not end on the user's close: a host that would end it
    // when it goes on polling stops waiting for that.
    virtual void quit_taken_back() {}
};

}  // namespace platform
