// The showcase session: the editor run on the scripted host, drawing a small
// seamless pattern with a few tools and colours from the strip, as a person
// would with the mouse and keys. The screenshot and the icon are made from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace showcase {

struct Screen {
    uint8_t pixels[320 * 200];  // the frame buffer at the end of the session
    uint8_t dac[256][3];        // the colours it is shown in, 6 bits each
    int pattern_width = 0, pattern_height = 0;
    int pointer_x = 0, pointer_y = 0;  // where the pointer rests at the end
};

// Runs the session with "MOSAK.MNU" and "6X6.BLF" taken from `data_folder`
// (which becomes the current folder). False, with the reason told on the
// standard error under the name `tool`, when the run did not go to its end.
bool run(const char* tool, const std::string& data_folder, Screen& screen);

// Writes `pixels` (indices, `width` x `height`) in the session's colours;
// false, told as above, when the file cannot be written.
bool write_png(const char* tool, const std::string& path, const std::vector<uint8_t>& pixels, int width,
               int height, const Screen& screen);

}  // namespace showcase
