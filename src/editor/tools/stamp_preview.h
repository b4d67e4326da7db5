// Private: the stamp's preview, which the main loop keeps up between clicks.
#pragma once
#include <cstdint>

// With the pointer at (mx, my) and no button held: the brush shown on the
// grid where a click would stamp it, when the stamp is the tool and a click
// there stamps; otherwise no preview.
void follow_stamp_preview(int16_t mx, int16_t my);
// The grid's cells as the pattern holds them again, before anything else
// draws or reads the screen.
void hide_stamp_preview();
