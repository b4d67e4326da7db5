// What the fuzz targets share: the input written to a file of this process,
// a PC with a host that only gives keys, the editor's screen, and checks that
// stop the run with a message libFuzzer keeps beside the crash input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"

namespace fuzz {

// Stops the run (abort) with `what` when `ok` is false.
void check(bool ok, const char* what);
void check_equal(long got, long want, const char* what);

// One file per process, rewritten for every input: the loaders take names.
const std::string& input_file();
// The name the targets type and the loaders open: short, as the text dialog
// draws its whole field at every key; a link in the current folder to
// input_file() where the folder takes one, else input_file() itself.
const std::string& input_path();
void write_input(const uint8_t* data, size_t size);
// The bytes as the whole of the file at `path`, made when missing.
void write_file(const std::string& path, const uint8_t* data, size_t size);
// The whole file at `path`, in one buffer kept for the run; the run stops
// with `what` when it cannot be read.
const std::vector<uint8_t>& read_file(const std::string& path, const char* what);
// The sum of the input's bytes: how a target lets the input choose its way.
unsigned byte_sum(const uint8_t* data, size_t size);

// The host of every target: no window, a virtual clock, keys pushed by the
// target, handed to the PC as its keyboard buffer has room for them. A dialog that keeps polling an empty keyboard sees the window
// closed, so no input can make a target hang; targets check that it never
// came to that.
class KeysHost : public platform::Host {
public:
    KeysHost();
    ~KeysHost() override;
    void pump(platform::EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override { return now_; }
    void tone(uint16_t hz) override { tone_ = hz; }
    void silence() override { tone_ = 0; }
    // Powers the PC on: empty keyboard, mouse reset, text mode.
    void restart();
    // Nothing typed, nothing waited for: as a new host.
    void forget_keys();
    void keys(const std::string& text);  // one DOS code per byte
    void key(uint8_t code);
    void extended(uint8_t scan);
    // Codes still to be read: those in the BIOS buffer and those not typed yet.
    size_t codes_waiting() const;
    bool ran_dry() const { return ran_dry_; }
    // Runs at every poll, before the host looks at the keyboard.
    std::function<void()> on_poll;

private:
    static constexpr int patience = 1000;  // polls with no key before the window closes
    struct Typed {
        bool extended;
        uint8_t code;
    };
    std::deque<Typed> typed_;
    size_t codes_typed_ = 0;  // what typed_ holds, counted as codes
    int empty_polls_ = 0;
    uint64_t now_ = 0;
    uint16_t tone_ = 0;
    bool ran_dry_ = false;
};

// Loads the 6 x 6 font of the build once for the whole run.
void load_build_font();

// An editor on a mode-13h screen as start-up leaves it: the menu bar of the
// real menu file, the grid, the palette strip, the pointer shown. The
// pattern and the background beside it are then painted non-zero so that
// whatever an operation leaves as 0 shows. One editor is started per process
// and put back to that state for every input (the emulated PC, the editor's
// globals, the history), far faster than a start; now and then a fresh start
// is made after the reset, and the run stops unless the two are the same.
void start_editor(KeysHost& host);
// The screen start_editor leaves, without a copy for every input.
const std::vector<uint8_t>& started_editor_screen();
// The same for a PC just powered on and put in mode 13h, the pointer reset
// (hidden) and the editor's globals at their start values, without the
// editor's screen.
void start_bare_screen(KeysHost& host);
uint8_t pattern_pixel(int x, int y);
// Whether the n bytes from p all hold c: eight or four at a time where there
// are as many, the last group overlapping the one before.
inline bool all_are(const uint8_t* p, uint8_t c, int n) {
    const uint64_t eight = c * 0x0101010101010101ull;
    if (n >= 8) {
        uint64_t got;
        for (int i = 0; i + 8 < n; i += 8) {
            std::memcpy(&got, p + i, 8);
            if (got != eight) return false;
        }
        std::memcpy(&got, p + n - 8, 8);
        return got == eight;
    }
    if (n >= 4) {
        uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return first == uint32_t(eight) && last == uint32_t(eight);
    }
    for (int i = 0; i < n; ++i)
        if (p[i] != c) return false;
    return true;
}
// The same picture under every input, painted over the whole screen: made
// once, as painting it pixel by pixel cost more than many inputs. Gives the
// picture, to compare the screen with.
const std::vector<uint8_t>& paint_background();
// Every cell of the grid view shows its pattern pixel.
bool grid_matches_pattern();

std::vector<uint8_t> screen();
// Where two screens first differ, or -1.
long first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
void check_screen(const std::vector<uint8_t>& want, const char* what);

}  // namespace fuzz
