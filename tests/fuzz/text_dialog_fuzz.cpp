// The text entry dialog fed a stream of keys: the first byte picks one of a
// few call shapes, the rest are DOS codes (0 then a scan code for an extended
// key), as many as the field's redraws allow (fewer in a wider field); an
// Enter at the end closes it. A model of the editing rules follows
// every key: the field must show the model's text, and the dialog must end
// with its text and button, the screen put back and nothing left allocated.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "fuzz_support.h"
#include "graphics/copy_bytes.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

constexpr uint8_t enter = 13, backspace = 8;
constexpr uint8_t home = 71, left = 75, right = 77, end = 79, ins = 82, del = 83;
constexpr int maxlength = 1023;

struct Button {
    const char* label;
    uint8_t key;
};

struct Shape {
    const char* title;
    std::vector<Button> buttons;
};

const std::string wide_title(70, 'W');  // a box wider than the screen

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"What would you like to call it?", {{"Okay", 13}, {"Cancel", 27}}},
        {"What picture do you want to load?", {{"Okay", 13}, {"Cancel", 27}}},
        {"What size X-axis?", {{"Okay", 13}}},
        {"Name:", {}},
        {"", {}},
        {"Pick", {{"Yes", 'y'}, {"No", 'n'}, {"Zero", 0}}},
        {wide_title.c_str(), {{"Okay", 13}}},
    };
    return all;
}

char* ask(size_t shape, int8_t* used) {
    const Shape& s = shapes()[shape];
    switch (s.buttons.size()) {
    case 0: return taketext(s.title, used, 0);
    case 1: return taketext(s.title, used, 1, s.buttons[0].label, int(s.buttons[0].key));
    case 2:
        return taketext(s.title, used, 2, s.buttons[0].label, int(s.buttons[0].key), s.buttons[1].label,
                        int(s.buttons[1].key));
    default:
        return taketext(s.title, used, 3, s.buttons[0].label, int(s.buttons[0].key), s.buttons[1].label,
                        int(s.buttons[1].key), s.buttons[2].label, int(s.buttons[2].key));
    }
}

// What the field holds after some keys.
struct Field {
    std::string text;
    int coffset = 0, doffset = 0;
    bool insert = true;
    bool drawn = false;  // no cursor before the first key
    int cursor() const { return int(text.size()) + coffset; }
};

// The field's place, from the box layout of the dialogs.
struct Geometry {
    int textx1 = 0, texty = 0, displaywidth = 0;
};

Geometry geometry(const Shape& s) {
    const int f = xfontsize, g = yfontsize;
    int buttons = f;
    for (const Button& b : s.buttons) buttons += int(std::strlen(b.label) + 1) * f;
    const int title = int(std::strlen(s.title) + 2) * f;
    const int boxwidth = buttons > title ? buttons : title;
    const int boxx1 = 160 - boxwidth / 2, boxx2 = boxx1 + boxwidth - 1;
    int w = (boxx2 - boxx1) - 2 * f;
    w -= w % f;
    const int boxy1 = s.buttons.empty() ? 100 - 2 * g : 100 - 3 * g;
    const int boxy2 = boxy1 + (s.buttons.empty() ? 4 * g : 6 * g) - 1;
    const int bottom = s.buttons.empty() ? boxy2 : boxy2 - g / 2 + 1 - g - 2;
    return {160 - w / 2, int(bottom - 1.5 * g), w / f};
}

class Model {
public:
    Model(const Shape& shape, int displaywidth) : shape_(shape), width_(displaywidth) {}

    // Takes one keystroke (the scan code with a 0); false once it ends the dialog.
    bool take(uint8_t k, uint8_t scan) {
        for (size_t b = 0; b < shape_.buttons.size(); ++b)
            if (shape_.buttons[b].key == k) return finish(int(b));
        if (k == 0) extended(scan);
        else if (k == backspace) {
            if (f_.cursor() > 0) f_.text.erase(size_t(f_.cursor() - 1), 1);
        } else if (k == enter) return finish(0);
        else if (k >= 32 && k <= 126) type(char(k));
        scroll();
        return true;
    }
    const Field& field() const { return f_; }
    int used() const { return used_; }

private:
    bool finish(int button) {
        used_ = button;
        scroll();
        return false;
    }
    void extended(uint8_t scan) {
        switch (scan) {
        case home: f_.coffset = -int(f_.text.size()); break;
        case left: if (f_.cursor() > 0) f_.coffset--; break;
        case right: if (f_.coffset < 0) f_.coffset++; break;
        case end: f_.coffset = 0; break;
        case ins: f_.insert = !f_.insert; break;
        case del:
            if (f_.coffset < 0) {
                f_.text.erase(size_t(f_.cursor()), 1);
                f_.coffset++;
            }
            break;
        default: break;
        }
    }
    void type(char k) {
        if (int(f_.text.size()) >= maxlength) return;
        if (f_.insert) f_.text.insert(size_t(f_.cursor()), 1, k);
        else if (f_.coffset == 0) f_.text.push_back(k);
        else {
            f_.text[size_t(f_.cursor())] = k;
            f_.coffset++;
        }
    }
    void scroll() {
        const int c = f_.cursor(), a = f_.insert ? 0 : 1;
        if (f_.doffset + width_ - a < c) f_.doffset = c - width_ + a;
        if (c < f_.doffset) f_.doffset = c;
        f_.drawn = true;
    }

    const Shape& shape_;
    int width_;
    Field f_;
    int used_ = -1;
};

// What the field's cells show of a field: its text from the first shown
// character, padded with spaces, and the cursor's cell.
struct Shown {
    std::string cells;
    int cursor_cell = 0;
    bool insert = true;
    bool drawn = false;
};

Shown shown_of(const Field& f, int displaywidth) {
    Shown s;
    for (int i = 0; i < displaywidth; ++i) {
        const size_t index = size_t(f.doffset + i);
        s.cells += index < f.text.size() ? f.text[index] : ' ';
    }
    s.cursor_cell = f.cursor() - f.doffset;
    s.insert = f.insert;
    s.drawn = f.drawn;
    return s;
}

// A glyph of the build's font as the field shows it: 15 for ink, 0 around.
const uint8_t* field_glyph(uint8_t code) {
    static std::vector<uint8_t> glyphs;
    const size_t each = size_t(xfontsize) * yfontsize;
    if (glyphs.empty()) {
        glyphs.resize(256 * each);
        for (size_t c = 0; c < 256; ++c)
            for (size_t i = 0; i < each; ++i) glyphs[c * each + i] = font[c][2 + i] ? 15 : 0;
    }
    return glyphs.data() + code * each;
}

// The field as drawn: white glyphs on black, the cursor xored in yellow.
// The whole field is made, then compared with the screen row by row; from
// one check to the next only the cells whose character changed and the
// cursor are made again.
class FieldCheck {
public:
    explicit FieldCheck(const Geometry& at) : at_(at), width_(at.displaywidth * xfontsize) {
        want_.resize(size_t(width_) * yfontsize);
    }

    void check(const Shown& f) {
        if (!f.drawn || at_.displaywidth == 0) return;
        const int fw = xfontsize, fh = yfontsize;
        if (made_) xor_cursor(made_cells_);
        for (int i = 0; i < at_.displaywidth; ++i) {
            const char c = f.cells[size_t(i)];
            if (made_ && made_cells_.cells[size_t(i)] == c) continue;
            const uint8_t* glyph = field_glyph(uint8_t(c));
            for (int r = 0; r < fh; ++r)
                graphics::copy_bytes(want_.data() + r * width_ + i * fw, glyph + r * fw, fw);
        }
        xor_cursor(f);
        made_cells_ = f;
        made_ = true;
        for (int r = 0; r < fh; ++r) {
            const int y = at_.texty + r;
            const uint8_t* shown = vmem + y * 320 + at_.textx1;
            const uint8_t* row = want_.data() + r * width_;
            if (std::memcmp(shown, row, size_t(width_)) == 0) continue;
            for (int x = 0; x < width_; ++x)
                if (shown[x] != row[x]) {
                    std::fprintf(stderr, "field cell %d (cursor in cell %d) at (%d, %d)\n", x / fw, f.cursor_cell,
                                 at_.textx1 + x, y);
                    fuzz::check_equal(shown[x], row[x], "a pixel of the edit field");
                }
        }
    }

private:
    // The bar or block of the cursor, xored in (or out again).
    void xor_cursor(const Shown& f) {
        const int fw = xfontsize, fh = yfontsize;
        const int xc = at_.textx1 + fw * f.cursor_cell;
        const int mark_right = xc + (fw - 2) * (f.insert ? 0 : 1);
        for (int x = xc; x <= mark_right; ++x)
            if (x >= at_.textx1 && x < at_.textx1 + width_)
                for (int r = 0; r < fh; ++r) want_[size_t(r * width_ + x - at_.textx1)] ^= 14;
    }

    const Geometry at_;
    const int width_;
    std::vector<uint8_t> want_;
    Shown made_cells_;  // what want_ holds
    bool made_ = false;
};

// The same picture under every input, made once: painting it pixel by pixel
// cost more than many inputs. Gives the picture, to compare the screen with.
const std::vector<uint8_t>& fill_screen() {
    static const std::vector<uint8_t> image = [] {
        std::vector<uint8_t> image(64000);
        for (int i = 0; i < 64000; ++i) {
            uint8_t v = uint8_t(i * 7 + i / 320 * 13 + (i % 320) * (i / 320) / 5);
            if (v == 0 || v == 14 || v == 15 || v == 18 || v == 20 || v == 22) v = 100;
            image[size_t(i)] = v;
        }
        return image;
    }();
    std::memcpy(vmem, image.data(), image.size());
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::load_build_font();
    const size_t shape_index = data[0] % shapes().size();
    const Shape& shape = shapes()[shape_index];
    const Geometry at = geometry(shape);
    const bool field_on_screen = at.textx1 >= 0 && at.textx1 + at.displaywidth * xfontsize <= 320;

    fuzz::KeysHost host;
    fuzz::start_bare_screen(host);  // the pointer hidden, as the callers leave it
    const std::vector<uint8_t>& before = fill_screen();
    const long blocks = platform::blocks_live();

    // The keys, and the model's field after each whole keystroke, by the
    // number of codes read when it is shown.
    Model model(shape, at.displaywidth);
    std::vector<Shown> shown(1);
    std::vector<size_t> shown_after(1, 0);
    bool open = true;
    size_t codes = 0;
    auto press = [&](uint8_t k, uint8_t scan, bool extended) {
        if (extended) host.extended(scan);
        else host.key(k);
        if (!open) return;
        // A button on key 0 takes the 0 alone; its scan code stays unread.
        open = model.take(k, scan);
        codes += extended && open ? 2 : 1;
        shown.push_back(field_on_screen ? shown_of(model.field(), at.displaywidth) : Shown());
        shown_after.push_back(codes);
    };
    // Every key redraws the whole field: an input types at most as many keys
    // as keep the redraws within a number of cells (more in a narrower
    // field), and at most 64, enough to scroll any field shown whole. The
    // text's limit of 1023 characters lies beyond: the dialog's own tests
    // type it.
    constexpr int redraw_budget = 1600, key_limit = 64;  // cells, keys
    const size_t most_keys = size_t(std::min(key_limit, redraw_budget / (at.displaywidth + 1)));
    shown.reserve(most_keys + 2);
    shown_after.reserve(most_keys + 2);
    size_t keys = 0;
    for (size_t i = 1; i < size && keys < most_keys; ++i, ++keys) {
        if (data[i] == 0 && i + 1 < size) {
            press(0, data[i + 1], true);
            ++i;
        } else if (data[i] != 0) {
            press(data[i], 0, false);
        }
    }
    press(enter, 0, false);
    const size_t pushed = host.codes_waiting();

    // Before every poll the field shows what the keys read so far make of it.
    size_t next = 0;  // codes are read in order: the next state to look for
    FieldCheck field_check(at);
    host.on_poll = [&] {
        if (!field_on_screen) return;
        const size_t read = pushed - host.codes_waiting();
        if (next > 0 && shown_after[next - 1] == read) return;  // this state was checked
        while (next < shown_after.size() && shown_after[next] < read) ++next;
        fuzz::check(next < shown_after.size() && shown_after[next] == read,
                    "a poll between the two codes of an extended key");
        field_check.check(shown[next++]);
    };
    int8_t used = -99;
    const char* text = ask(shape_index, &used);
    host.on_poll = nullptr;

    fuzz::check(!host.ran_dry(), "the dialog waited past its closing key");
    fuzz::check_equal(used, model.used(), "the button that ended the dialog");
    fuzz::check(text == model.field().text, "the returned text is the typed text");
    fuzz::check_equal(long(pushed - host.codes_waiting()), long(codes),
                      "the dialog reads no key past the one that ends it");
    fuzz::check_screen(before, "the dialog puts back the screen");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the dialog");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), -1, "the pointer hidden again");
    return 0;
}
