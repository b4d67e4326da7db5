/*
 * Gives a fuzz target its input as a file, an emulated PC fed from a queue of keys, and a screen
 * in a known state. The input is written out, a KeysHost attaches itself to the PC that
 * platform::pc() returns, and a start function puts that PC and the editor's globals in place. The
 * first start runs in full and is copied; later ones put the copy back and now and then compare it
 * with a full start. Starting also drops queued keys and on_poll, so a target sets those
 * afterwards. A failed check prints to stderr and aborts.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/history/history.h"
#include "graphics/graphics.h"
#include "platform/files/whole_file.h"
#include "platform/pc/alloc.h"

namespace fuzz {

namespace {

// What the menu file of the program gives, read once.
struct MenuTable {
    bool read = false;
    // Must be as large as the editor's own menu table, since fresh_editor() copies sizeof menu
    // bytes in both directions.
    uint8_t menu[menu_count_limit][menu_entry_limit + 1][20];
    int16_t nummenus = 0;
};
MenuTable real_menus;

std::string link_made;  // input_path()'s link, once made

void remove_input_file() {
    std::remove(input_file().c_str());
    if (!link_made.empty()) std::remove(link_made.c_str());
}

}  // namespace

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void check_equal(long got, long want, const char* what) {
    if (got == want) return;
    std::fprintf(stderr, "fuzz check failed: %s: got %ld, want %ld\n", what, got, want);
    std::abort();
}

const std::string& input_file() {
    static const std::string path = [] {
        // In memory where the system has a folder for it: rewriting a file
        // on disk for every input costs more than most inputs.
        const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        // TMPDIR counts only when set and not empty, else /tmp is used. The process id keeps
        // fuzzers running side by side out of each other's file: process 1234 gets
        // /dev/shm/mf1234.
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/mf" + std::to_string(long(getpid()));
        std::atexit(remove_input_file);
        return p;
    }();
    return path;
}

const std::string& input_path() {
    // Worked out at the first call and then fixed. The link is named relative to the current
    // folder, so the process must not change folder afterwards.
    static const std::string name = [] {
        std::string short_name = "m";
        // Writes the process id in base 36, lowest digit first. Process 1234 gives 1234 % 36 = 10,
        // an "a", then 34, a "y", so the name is "may".
        for (unsigned long pid = unsigned(getpid()); pid > 0; pid /= 36)
            short_name += "0123456789abcdefghijklmnopqrstuvwxyz"[pid % 36];
        struct stat st;
        // A link left by an earlier process with the same id would make symlink() fail. lstat()
        // looks at the link itself, not its target, and anything other than a link is left in
        // place; symlink() then fails and the long name is used.
        if (::lstat(short_name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(short_name.c_str());
        if (::symlink(input_file().c_str(), short_name.c_str()) != 0) return input_file();
        // Set only once the link exists, because remove_input_file() deletes whatever is named
        // here. A file that already had this name must not be taken for ours.
        link_made = short_name;
        return short_name;
    }();
    return name;
}

void write_input(const uint8_t* data, size_t size) { write_file(input_file(), data, size); }

void write_file(const std::string& path, const uint8_t* data, size_t size) {
    // Written over and then cut to its length, rather than emptied first:
    // emptying a file in memory gives back its pages, which the write then
    // takes again.
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    check(out >= 0, "cannot create the input file");
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped. With
    // size 0 it does not run at all, and the cut below leaves an empty file.
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(out, data + done, size - done);
        check(n > 0, "cannot write the input file");
        done += size_t(n);
    }
    // Needed whenever the input is shorter than the one before: after 100 bytes and then 40, the
    // file would still end in 60 old bytes.
    check(::ftruncate(out, off_t(size)) == 0, "cannot write the input file");
    check(::close(out) == 0, "cannot write the input file");
}

const std::vector<uint8_t>& read_file(const std::string& path, const char* what) {
    // The next call overwrites this buffer, so a caller that compares two files must copy the
    // first result before reading the second.
    static std::vector<uint8_t> bytes;
    bytes.clear();
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool too_large = false;
    // A file over the reader's size limit counts as a failure too, so a caller never gets part of
    // a file.
    check(in >= 0 && platform::read_whole_stream(in, &bytes, &too_large) && !too_large, what);
    ::close(in);
    return bytes;
}

unsigned byte_sum(const uint8_t* data, size_t size) {
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

KeysHost::KeysHost() { platform::pc().attach(this); }

// Keeps the PC from holding a pointer to a host that is gone. It detaches whichever host is
// attached, so the lives of two hosts must not overlap.
KeysHost::~KeysHost() { platform::pc().attach(nullptr); }

void KeysHost::pump(platform::EmulatedPC& pc, bool) {
    // Each poll moves the virtual clock on by 1000 microseconds, so time passes only while the
    // program polls and does not depend on the speed of the machine.
    now_ += 1000;
    // Runs before the typing loop, so keys it queues can reach the PC in the same poll.
    if (on_poll) on_poll();
    while (!typed_.empty() && !pc.keyboard_buffer_full()) {
        if (typed_.front().extended) pc.host_extended_key(typed_.front().code);
        else pc.host_key(typed_.front().code);
        codes_typed_ -= typed_.front().extended ? 2 : 1;
        typed_.pop_front();
    }
    // Counted after typing, so only polls that leave the buffer empty add up, and one buffered key
    // starts the count again. With patience at 1000, the 1001st empty poll in a row closes the
    // window.
    empty_polls_ = pc.keys_buffered() == 0 ? empty_polls_ + 1 : 0;
    if (empty_polls_ > patience && !pc.quit_requested()) {
        ran_dry_ = true;
        pc.host_quit();
    }
}

void KeysHost::restart() {
    platform::pc().power_on();
    forget_keys();
}

// The clock now_ is left alone, so time does not jump back when a state is put back.
void KeysHost::forget_keys() {
    ran_dry_ = false;
    typed_.clear();
    codes_typed_ = 0;
    empty_polls_ = 0;
    tone_ = 0;
    on_poll = nullptr;
}

void KeysHost::keys(const std::string& text) {
    for (char c : text) key(uint8_t(c));
}

void KeysHost::key(uint8_t code) {
    typed_.push_back({false, code});
    codes_typed_ += 1;
}

void KeysHost::extended(uint8_t scan) {
    typed_.push_back({true, scan});
    // An extended key reaches a DOS program as two codes, a 0 and then the scan code. pump() takes
    // off the same 2 when it types the key.
    codes_typed_ += 2;
}

// With nothing typed yet, keys("ab") followed by one extended() call adds 2 + 2 = 4 codes to those
// already in the buffer.
size_t KeysHost::codes_waiting() const { return platform::pc().keys_buffered() + codes_typed_; }

void load_build_font() {
    // Whatever font is loaded stays. The blocks are made again only after an unload has left the
    // pointer null.
    if (font) return;
    // Read from its file once; after that the same blocks are made again from
    // the glyphs kept here, as a target that unloads it needs it for every input.
    static std::vector<std::vector<uint8_t>> glyphs;
    static uint8_t w = 0, h = 0;
    if (glyphs.empty()) {
        check(load_font(MOSAK_FONT_FILE) == 1, "cannot load " MOSAK_FONT_FILE);
        w = xfontsize, h = yfontsize;
        // A glyph block is 2 leading bytes and then w * h pixels, so a 6 x 6 glyph takes 38 bytes.
        // The 2 bytes are copied along with the pixels.
        for (int code = 0; code < 256; ++code) glyphs.emplace_back(font[code], font[code] + 2 + w * h);
        return;
    }
    font = static_cast<uint8_t**>(platform::allocate(256 * sizeof(uint8_t*)));
    check(font != nullptr, "no memory for the build's font");
    for (int code = 0; code < 256; ++code) {
        font[code] = static_cast<uint8_t*>(platform::allocate(glyphs[size_t(code)].size()));
        check(font[code] != nullptr, "no memory for the build's font");
        std::memcpy(font[code], glyphs[size_t(code)].data(), glyphs[size_t(code)].size());
    }
    // The size belongs with the glyphs: another font loaded in between may have left different
    // values here.
    xfontsize = w, yfontsize = h;
}

namespace {

// The editor's globals, as one value.
struct EditorGlobals {
    // A global added to the editor needs a field here and a line in both take() and give().
    // Without them a reset leaves it as the last input did, and observable_state() does not see
    // the difference.
    int16_t gridx, gridy, gridcolour, grid_showing, xgridsize, ygridsize, scale;
    int16_t nummenus, minmenux, minmenuy, maxmenux, maxmenuy;
    uint8_t menu[sizeof ::menu];
    uint8_t colour, textcolour;
    int8_t done;
    char picname[sizeof ::picname];
    int8_t highlight_direction;
    drawmodetype drawmode;
    int16_t airbrush_rate, airbrush_range;
    palettetype palette;
    bool wrap_drawing;
    int16_t shade_first, shade_last;
    brushtype brush;

    void take() {
        gridx = ::gridx, gridy = ::gridy, gridcolour = ::gridcolour, grid_showing = ::grid_showing;
        xgridsize = ::xgridsize, ygridsize = ::ygridsize, scale = ::scale;
        nummenus = ::nummenus, minmenux = ::minmenux, minmenuy = ::minmenuy;
        maxmenux = ::maxmenux, maxmenuy = ::maxmenuy;
        std::memcpy(menu, ::menu, sizeof menu);
        colour = ::colour, textcolour = ::textcolour, done = ::done;
        std::memcpy(picname, ::picname, sizeof picname);
        highlight_direction = ::highlight_direction, drawmode = ::drawmode;
        airbrush_rate = ::airbrush_rate, airbrush_range = ::airbrush_range;
        palette = ::palette;
        wrap_drawing = ::wrap_drawing, shade_first = ::shade_first, shade_last = ::shade_last;
        brush = ::brush;
    }
    void give() const {
        ::gridx = gridx, ::gridy = gridy, ::gridcolour = gridcolour, ::grid_showing = grid_showing;
        ::xgridsize = xgridsize, ::ygridsize = ygridsize, ::scale = scale;
        ::nummenus = nummenus, ::minmenux = minmenux, ::minmenuy = minmenuy;
        ::maxmenux = maxmenux, ::maxmenuy = maxmenuy;
        std::memcpy(::menu, menu, sizeof menu);
        ::colour = colour, ::textcolour = textcolour, ::done = done;
        std::memcpy(::picname, picname, sizeof picname);
        ::highlight_direction = highlight_direction, ::drawmode = drawmode;
        ::airbrush_rate = airbrush_rate, ::airbrush_range = airbrush_range;
        ::palette = palette;
        ::wrap_drawing = wrap_drawing, ::shade_first = shade_first, ::shade_last = shade_last;
        ::brush = brush;
    }
};

// Copies the raw bytes of the value, padding included, so a struct with padding must be zeroed
// before it is filled or equal values could compare as different.
template <typename T>
void append(std::vector<uint8_t>& out, const T& value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Everything a target or the editor can see of the machine, the editor and
// its history, as bytes: two states are the same exactly when these are.
std::vector<uint8_t> observable_state(KeysHost& host) {
    const platform::EmulatedPC& pc = platform::pc();
    // Video memory has to come first: reset_or_make() takes an offset below video_memory_size to
    // be a place on the screen.
    std::vector<uint8_t> out(pc.vram, pc.vram + platform::video_memory_size);
    append(out, pc.dac);
    append(out, pc.mode());
    out.insert(out.end(), pc.mode_history().begin(), pc.mode_history().end());
    append(out, pc.text_cursor_column());
    append(out, pc.text_cursor_row());
    append(out, pc.dac_write_index());
    append(out, pc.interrupts_enabled());
    append(out, pc.timer_divisor());
    append(out, pc.pit_control());
    append(out, pc.ticks_at(host.now_us()));
    append(out, pc.keys_buffered());
    append(out, pc.shift_flags());
    append(out, pc.typematic_rate());
    append(out, pc.typematic_delay());
    append(out, pc.mouse_hide_counter());
    append(out, pc.mouse_enabled());
    append(out, pc.mouse_x());
    append(out, pc.mouse_y());
    append(out, pc.mouse_buttons());
    append(out, pc.mouse_x_min());
    append(out, pc.mouse_x_max());
    append(out, pc.mouse_y_min());
    append(out, pc.mouse_y_max());
    append(out, pc.speaker_playing());
    append(out, pc.speaker_frequency());
    append(out, pc.quit_requested());
    EditorGlobals globals;
    std::memset(&globals, 0, sizeof globals);  // padding too
    globals.take();
    append(out, globals);
    // Records where vmem points as a yes or no, as it is not one of the fields of EditorGlobals.
    append(out, vmem == pc.vram);
    append(out, steps_to_undo());
    append(out, steps_to_redo());
    append(out, step_is_open());
    append(out, pattern_unsaved());
    return out;
}

// A started state, made once and given back for every input. A host is
// attached anew each time, so the copy of the PC is kept without one.
struct Start {
    bool made = false;
    long resets = 0;
    platform::EmulatedPC pc;
    EditorGlobals globals;
    std::vector<uint8_t> screen;  // what the start shows

    void reset_or_make(KeysHost& host, void (*start)(KeysHost&)) {
        if (!made) {
            start(host);
            take();
            return;
        }
        // Resets 1 to 16 are all checked, then numbers 4096, 8192 and so on. The other inputs
        // return right after this step.
        give(host);
        // Often at first, then once in 4096 inputs: a reset that drifts from a
        // fresh start shows soon, and costs next to nothing.
        if (++resets > 16 && resets % 4096 != 0) return;
        // Has to be taken before start() runs, which overwrites the very state being judged. When
        // the two agree, the target simply goes on from the fresh start.
        const std::vector<uint8_t> reset = observable_state(host);
        start(host);
        const long at = first_difference(observable_state(host), reset);
        if (at < 0) return;
        std::fprintf(stderr, "fuzz check failed: the state after a reset differs from a fresh start at byte %ld%s\n",
                     at, at < platform::video_memory_size ? " (the screen)" : "");
        std::abort();
    }
    void take() {
        platform::EmulatedPC& now = platform::pc();
        platform::Host* host = now.host();
        // The copy must not hold a host pointer, as that host ends with its input. The live PC
        // gets its host back right after.
        now.attach(nullptr);
        pc = now;
        now.attach(host);
        globals.take();
        screen.assign(vmem, vmem + 64000);
        made = true;
    }
    void give(KeysHost& host) const {
        platform::EmulatedPC& now = platform::pc();
        // The saved PC has no host, so this assignment also drops the current one and attach()
        // must follow it.
        now = pc;
        now.attach(&host);
        host.forget_keys();
        // The font is not part of the copy, so a target that unloads it has to call
        // load_build_font() itself.
        globals.give();
        vmem = now.vram;
        forget_history();
    }
};
Start editor_start, bare_start;

// Has to give the same state at every run, because a later run is compared byte for byte with the
// copy kept from the first. The same holds for fresh_editor().
void fresh_bare_screen(KeysHost& host) {
    load_build_font();
    host.restart();
    reset_editor_state();
    vmem = platform::pc().vram;
    initscrn(0x13);
    initmouse();
    forget_history();
}

void fresh_editor(KeysHost& host) {
    load_build_font();
    host.restart();
    reset_editor_state();
    if (!real_menus.read) {
        int16_t lengths[menu_count_limit] = {};
        // The loader fills the editor's global table, which is then saved. Later full starts take
        // the table from memory and do not open the file; the entry counts in lengths are not
        // kept.
        load_menus(reinterpret_cast<const uint8_t*>(MOSAK_MENU_FILE), &real_menus.nummenus, lengths);
        std::memcpy(real_menus.menu, menu, sizeof menu);
        real_menus.read = true;
    }
    std::memcpy(menu, real_menus.menu, sizeof menu);
    nummenus = real_menus.nummenus;
    vmem = platform::pc().vram;
    initscrn(0x13);
    initmouse();
    apply_scale_rule();
    drawmenus(nummenus);
    draw_grid();
    draw_palette();
    // The pattern and the background right of and below it, where a large
    // picture overhangs.
    for (int y = pattern_y; y < 200; ++y)
        for (int x = pattern_x; x < 320; ++x) vmem[x + 320 * y] = uint8_t(1 + (x * 7 + y * 13) % 250);
    // Comes after the painting so that the grid cells show the painted pattern, and not what was
    // there when draw_grid() ran.
    update_grid();
    showmouse(1);
    forget_history();
}

}  // namespace

void start_editor(KeysHost& host) { editor_start.reset_or_make(host, fresh_editor); }

// Empty until start_editor() has run once, since take() is what fills it.
const std::vector<uint8_t>& started_editor_screen() { return editor_start.screen; }

void start_bare_screen(KeysHost& host) { bare_start.reset_or_make(host, fresh_bare_screen); }

// Coordinates count from the pattern's top left corner and are not checked against its size.
uint8_t pattern_pixel(int x, int y) { return vmem[(pattern_y + y) * 320 + pattern_x + x]; }

const std::vector<uint8_t>& paint_background() {
    static const std::vector<uint8_t> image = [] {
        std::vector<uint8_t> image(64000);
        // The values run from 1 to 250, so a 0 on the screen was drawn later. Pixel (10, 2) is i =
        // 650: 4550 + 26 = 4576, and 1 + 4576 % 250 = 77. Neighbours differ too, so a shifted copy
        // shows.
        for (int i = 0; i < 64000; ++i) image[size_t(i)] = uint8_t(1 + (i * 7 + i / 320 * 13) % 250);
        return image;
    }();
    // Done at every call, as the input before may have drawn over the screen; only the picture
    // itself is made once.
    std::memcpy(vmem, image.data(), image.size());
    return image;
}

bool grid_matches_pattern() {
    // The view's layout read once: the loops then touch only the screen.
    const int x0 = gridx, y0 = gridy, cell = scale, inner = scale - grid_showing;
    const uint8_t* pattern = vmem + pattern_y * 320 + pattern_x;
    for (int py = 0; py < ygridsize; ++py)
        for (int px = 0; px < xgridsize; ++px) {
            const uint8_t c = pattern[py * 320 + px];
            // The 1 added in both directions steps over the grid line at the cell's top and left.
            // With scale 8 and grid_showing 1, cell (2, 0) is checked from x0 + 17, y0 + 1, over 7
            // x 7 pixels.
            const uint8_t* at = vmem + (y0 + py * cell + 1) * 320 + x0 + px * cell + 1;
            for (int y = 0; y < inner; ++y, at += 320)
                if (!all_are(at, c, inner)) return false;
        }
    return true;
}

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vmem, vmem + 64000); }

long first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a == b) return -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return long(i);
    // When one is the beginning of the other, they differ where the shorter ends: sizes 5 and 8
    // give 5.
    return a.size() == b.size() ? -1 : long(a.size() < b.size() ? a.size() : b.size());
}

void check_screen(const std::vector<uint8_t>& want, const char* what) {
    // Compares in place first, as screen() copies 64000 bytes and is needed only to find the pixel
    // to report.
    if (want.size() == 64000 && std::memcmp(vmem, want.data(), want.size()) == 0) return;
    const long at = first_difference(screen(), want);
    if (at < 0) return;
    // An offset turns into a pixel by the row length of 320: 3210 is reported as (10, 10).
    std::fprintf(stderr, "fuzz check failed: %s: pixel (%ld, %ld) is %d, want %d\n", what, at % 320,
                 at / 320, vmem[at], want[size_t(at)]);
    std::abort();
}

}  // namespace fuzz
