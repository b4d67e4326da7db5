// The palette file reader at the format level: any bytes give either a clear
// error or colours that write and read back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/palette_files.h"
#include "fuzz_support.h"

// The input is read once; without an error its colours go through each writer and back through
// read_palette, and must come out as they went in. The kind is given only to the writer, so the
// reader has to tell it from the bytes alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const formats::palette_read r = formats::read_palette(bytes);
    if (!r.error.empty()) {
        fuzz::check(r.count == 0, "a palette with an error set colours");
        fuzz::check(r.error.size() < 50, "an error message too long for its dialog");
        return 0;
    }
    fuzz::check(r.count >= 0 && r.count <= 256, "more than 256 colours read");
    formats::palette6 six = r.colours;
    for (uint8_t& v : six) v &= 63;  // as the DAC holds them
    for (formats::palette_kind kind :
         {formats::palette_kind::raw, formats::palette_kind::jasc, formats::palette_kind::gimp}) {
        const formats::palette_read back = formats::read_palette(formats::write_palette(six, kind));
        // The count must be 256 even when the input held fewer colours, since the whole array is
        // written and not just its first r.count entries.
        fuzz::check(back.error.empty() && back.count == 256 && back.colours == six,
                   "a written palette reads back otherwise");
    }
    if (formats::palette_kind_of(bytes) != formats::palette_kind::raw || r.eight_bit) {
        const formats::palette_read again =
            formats::read_palette(formats::write_palette(six, formats::palette_kind::gimp, r.colours8));
        // Only entries the input supplied are compared: 16 colours give the first 48 bytes.
        fuzz::check(std::equal(r.colours8.begin(), r.colours8.begin() + 3 * r.count, again.colours8.begin()),
                    "a text palette's or an 8-bit table's values do not come back");
    }
    return 0;
}
