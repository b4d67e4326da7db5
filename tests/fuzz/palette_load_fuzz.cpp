// The editor's "Load Palette": the name typed into the dialog, the palette
// file read (raw 6-bit or 8-bit, or a text palette by its first line), the
// colours sent to the DAC or the failure shown.
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "formats/palette_files.h"
#include "fuzz_support.h"
#include "platform/pc/alloc.h"

namespace {

constexpr uint8_t enter = 13;
constexpr int16_t command_menu = 3, command_entry = 15;  // a slot the menu file leaves free

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(data, size);
    fuzz::KeysHost host;
    fuzz::start_editor(host);
    std::strcpy(reinterpret_cast<char*>(menu[command_menu][command_entry]), "Load Palette");
    // A palette and a DAC that differ from every file's bytes somewhere.
    for (int n = 0; n < 256; ++n) {
        palette.colour[n].red = uint8_t(n);
        palette.colour[n].green = uint8_t(255 - n);
        palette.colour[n].blue = uint8_t(n ^ 0xA5);
    }
    uint8_t dac_before[256][3];
    std::memcpy(dac_before, platform::pc().dac, sizeof dac_before);
    const palettetype palette_before = palette;
    const std::vector<uint8_t>& screen_before = fuzz::started_editor_screen();
    const long blocks = platform::blocks_live();

    // The name, Enter, and one more Enter for the failure message.
    host.keys(fuzz::input_path());
    host.key(enter);
    host.key(enter);
    handle_option(command_menu, command_entry);

    fuzz::check(!host.ran_dry(), "a dialog waited for more keys than the command needs");
    fuzz::check_equal(platform::blocks_live(), blocks, "blocks left allocated by the command");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "pointer shown after the command");
    fuzz::check_screen(screen_before, "the dialogs put back the screen");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const formats::palette_read r = formats::read_palette(bytes);
    const bool text = formats::palette_kind_of(bytes) != formats::palette_kind::raw;
    if (text || r.eight_bit || !r.error.empty()) {
        // A text palette or an 8-bit table: its colours over the ones shown;
        // a bad one or no palette at all: a message and nothing changed.
        const bool read = r.error.empty();
        fuzz::check_equal(long(host.codes_waiting()), !read || r.cut_to_256 ? 0 : 1,
                          "a message only when the file could not be read as a palette, or was cut");
        uint8_t shown[256][3];
        std::memcpy(shown, dac_before, sizeof shown);
        if (read) std::memcpy(shown, r.colours.data(), size_t(3 * r.count));
        fuzz::check(std::memcmp(platform::pc().dac, shown, sizeof shown) == 0,
                    "the DAC holds the file's colours over the old ones, or the old ones");
        fuzz::check(read ? std::memcmp(palette.colour, shown, sizeof shown) == 0
                         : std::memcmp(&palette, &palette_before, sizeof palette) == 0,
                    "the palette holds what the DAC shows, or stays as it was");
        return 0;
    }
    // A raw palette of 6-bit values: its bytes as they are.
    fuzz::check_equal(long(host.codes_waiting()), 1, "no message for a raw palette");
    for (int n = 0; n < 256; ++n) {
        const colourtype& c = palette.colour[n];
        const uint8_t* want = data + 3 * n;
        fuzz::check(c.red == want[0] && c.green == want[1] && c.blue == want[2],
                    "the palette holds the file's first 768 bytes");
        const uint8_t* dac = platform::pc().dac[n];
        fuzz::check(dac[0] == (want[0] & 63) && dac[1] == (want[1] & 63) && dac[2] == (want[2] & 63),
                    "the DAC holds the palette's six bits");
    }
    return 0;
}
