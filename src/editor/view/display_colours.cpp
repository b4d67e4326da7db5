/*
 * Moves whole palettes between the screen and the exchange format as plain byte copies, with the
 * values unscaled. Reading goes through a local palette, so here only show_colours writes
 * `palette` itself.
 */
#include "editor/view/display_colours.h"

#include <cstring>

#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"

static_assert(sizeof(colourtype) == 3, "a palette is 768 bytes, as the DAC holds it");

formats::palette6 display_colours() {
    palettetype shown;
    shown.read();
    formats::palette6 colours;
    std::memcpy(colours.data(), shown.colour, colours.size());
    return colours;
}

uint64_t display_colours_generation() { return platform::pc().dac_generation(); }

void show_colours(const formats::palette6& colours) {
    std::memcpy(palette.colour, colours.data(), colours.size());
    palette.apply();
}
