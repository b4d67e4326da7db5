// What went wrong with a file, in words.
#include "formats/formats.h"

namespace formats {

// `detail` enters only the text for damaged files.
std::string describe(fault error, const std::string& detail) {
    switch (error) {
    case fault::none: return "read";
    case fault::incomplete: return "the file ends early";
    case fault::not_png: return "not a PNG file";
    case fault::damaged: return "damaged PNG file (" + detail + ")";
    case fault::file_too_large: return "over 16 MiB, larger than any picture or palette file";
    case fault::too_large:
        // The fault does not tell which format was refused, so both limits are given: 255 for a
        // picture file, 800 for a PNG.
        return "picture larger than " + std::to_string(largest_side) + " x " + std::to_string(largest_side) +
               " (a PNG: " + std::to_string(largest_png_side) + " x " + std::to_string(largest_png_side) + ")";
    }
    // Reached only by a value outside the enumeration, as each named fault returns above.
    return "unreadable";
}

}  // namespace formats
