// Hands a click on the grid to the tool that drawmode selects.
#include "device/device.h"
#include "editor/editor.h"
#include "editor/commands/tile_tools.h"

void handle_drawing(int16_t px, int16_t py) {
    switch (drawmode) {
        case PENCIL: handle_pencil(px, py); break;
        case PAINTBRUSH: handle_paintbrush(); break;
        case AIRBRUSH: handle_airbrush(); break;
        case BOX_EMPTY: handle_empty_box(px, py); break;
        case BOX_FULL: handle_box(px, py); break;
        case SPILL: handle_spill(px, py); break;
        case LINE: handle_line(px, py); break;
        case REPLACE: handle_replacement(); break;
        case HIGHLIGHT: handle_highlighting(px, py); break;
        case ENVELOP: handle_envelopment(); break;
        case WRAP_SPILL: handle_wrap_spill(px, py); break;
        case SHADE: handle_shade(px, py); break;
        case GRAB_BRUSH: handle_grab(px, py); break;
        case STAMP: handle_stamp(px, py); break;
        default: break;  // the circles and dither have no tool
    }
    showmouse(1);
}
