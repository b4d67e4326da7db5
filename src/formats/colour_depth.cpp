/*
 * Converts whole palettes between 6 and 8 bits a component, one value at a time through widen6 and
 * narrow8, except where an original 8-bit colour can be kept.
 */
#include "formats/colour_depth.h"

#include <cstddef>

namespace formats {

palette8 widened(const palette6& shown) {
    palette8 out;
    for (std::size_t n = 0; n < out.size(); n++) out[n] = widen6(shown[n] & 63);
    return out;
}

palette6 narrowed(const palette8& colours) {
    palette6 out;
    for (std::size_t n = 0; n < out.size(); n++) out[n] = narrow8(colours[n]);
    return out;
}

palette8 kept_where_shown(const palette6& shown, const palette8& kept) {
    palette8 out = widened(shown);
    for (std::size_t n = 0; n < out.size(); n += 3) {
        // All three components must match, or the whole colour stays widened: a kept 131 narrows
        // to 32 and survives, though widening 32 gives 130.
        bool same = true;
        for (std::size_t c = n; c < n + 3; c++) same = same && narrow8(kept[c]) == (shown[c] & 63);
        if (same)
            for (std::size_t c = n; c < n + 3; c++) out[c] = kept[c];
    }
    return out;
}

}  // namespace formats
