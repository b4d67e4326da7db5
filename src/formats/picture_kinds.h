// Other programs' picture formats, told by their first bytes or by a name's
// ending, so that a file of one is refused by name instead of read as the
// headerless picture file it is not.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// Whether the bytes begin with PNG's signature.
bool has_png_signature(const std::vector<uint8_t>& bytes);

// "JPEG", "GIF", "BMP", "WebP", "TIFF" or "QOI" when the bytes begin as a
// file of that kind does; null for anything else, PNG included.
const char* other_picture_kind(const std::vector<uint8_t>& bytes);

// The same, told by the ending of `name` (any letter case): ".jpg" gives
// "JPEG". Null for ".png" and for any ending that is no picture format's.
const char* other_picture_kind_of_name(const std::string& name);

}  // namespace formats
