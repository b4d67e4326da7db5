// Our picture file: two size bytes and the pixels, nothing else.
#include "formats/formats.h"

namespace formats {

read_result read_picture_file(const std::vector<uint8_t>& bytes) {
    read_result result;
    // Both size bytes must be there before they are read, and the subtraction further down would
    // wrap below zero on a shorter file.
    if (bytes.size() < 2) {
        result.error = fault::incomplete;
        return result;
    }
    const int width = bytes[0], height = bytes[1];
    const size_t pixels = size_t(width) * size_t(height);
    // A 3 x 2 picture needs 6 pixel bytes, so 8 in all. A zero side needs none and reads as an
    // empty picture without error.
    if (bytes.size() - 2 < pixels) {
        result.error = fault::incomplete;
        return result;
    }
    result.pic.width = width;
    result.pic.height = height;
    result.pic.indices.assign(bytes.begin() + 2, bytes.begin() + 2 + long(pixels));
    return result;
}

std::vector<uint8_t> write_picture_file(const picture& pic) {
    // The pixel count must match the sides, or the size bytes would misdescribe what follows them.
    if (pic.width < 0 || pic.height < 0 || pic.width > largest_side || pic.height > largest_side ||
        pic.indices.size() != size_t(pic.width) * size_t(pic.height))
        return {};
    std::vector<uint8_t> bytes{uint8_t(pic.width), uint8_t(pic.height)};
    bytes.insert(bytes.end(), pic.indices.begin(), pic.indices.end());
    return bytes;
}

}  // namespace formats
