// PNG import at the level of the format library: any bytes give a picture
// within the limits or a fault and nothing, and a picture read comes back
// unchanged through the PNG writer.
#include <algorithm>
#include <vector>

#include "formats/formats.h"
#include "fuzz_support.h"

namespace {

// A fixed palette whose values run 0, 29, 58, 24 and so on. The remainder by 64 keeps each within
// six bits, as the check on pic.palette needs when a colour file hands these values back.
formats::palette6 some_colours() {
    formats::palette6 p;
    for (size_t n = 0; n < p.size(); n++) p[n] = uint8_t((n * 29 + n / 3) % 64);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once and passed to both reads, so the palettes of the two results can be compared
    // whole.
    static const formats::palette6 current = some_colours();
    const std::vector<uint8_t> bytes(data, data + size);
    const formats::read_result r = formats::read_png(bytes, current);
    const formats::picture& pic = r.pic;
    if (r.error != formats::fault::none) {
        fuzz::check(pic.indices.empty() && pic.width == 0 && pic.height == 0, "a fault gives no picture");
        fuzz::check(!formats::describe(r).empty(), "a fault has words");
        return 0;
    }
    fuzz::check(pic.width >= 1 && pic.width <= formats::largest_png_side, "width within the limit");
    fuzz::check(pic.height >= 1 && pic.height <= formats::largest_png_side, "height within the limit");
    fuzz::check_equal(long(pic.indices.size()), long(pic.width) * pic.height, "one index a pixel");
    fuzz::check(pic.colours >= 0 && pic.colours <= 256, "at most 256 colours");
    fuzz::check(r.indexed || pic.colours == 0, "only an indexed file has colours");
    for (uint8_t v : pic.palette) fuzz::check(v < 64, "6-bit colours");
    if (!r.indexed) fuzz::check(pic.palette == current, "a colour file keeps the current colours");

    const formats::read_result back = formats::read_png(formats::write_png(pic), current);
    fuzz::check(back.error == formats::fault::none, "what was read is written and read again");
    // The palette holds the file's own colours, or all 256, and every index
    // a pixel uses.
    int used = 0;
    // The sum is an int, so index 255 gives 256 and does not wrap to 0.
    for (uint8_t v : pic.indices) used = std::max(used, v + 1);
    // With 4 colours in the file and a pixel of index 9, used is 10 and 10 colours are expected
    // back; a colour file has a count of 0 and expects 256.
    const int written = pic.colours == 0 ? 256 : std::max(pic.colours, used);
    fuzz::check(back.indexed, "written indexed");
    fuzz::check_equal(back.pic.colours, written, "the colours written");
    // Alpha entries past the last colour written are not expected back, so the first picture's
    // list is cut to that length before comparing.
    fuzz::check(back.pic.alpha == std::vector<uint8_t>(pic.alpha.begin(),
                                                       pic.alpha.begin() + std::min<long>(long(pic.alpha.size()), written)),
                "the transparency comes back");
    fuzz::check(back.pic.indices == pic.indices, "the indices come back");
    fuzz::check(back.pic.palette == pic.palette, "the colours come back");
    // For a colour file the count is 0, so the range is empty and the comparison below holds
    // without looking at a value.
    const auto own_colours_end = pic.colours8.begin() + 3 * pic.colours;
    fuzz::check(std::equal(pic.colours8.begin(), own_colours_end, back.pic.colours8.begin()),
                "an indexed file's 8-bit colours come back exactly");
    return 0;
}
