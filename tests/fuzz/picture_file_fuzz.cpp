// The picture file reader of the format library, without the editor around
// it: the fast level, tens of thousands of inputs a second. A picture that
// reads is written back to the bytes it came from.
#include <vector>

#include "formats/formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const formats::read_result pic = formats::read_picture_file(bytes);
    const bool whole = size >= 2 && size - 2 >= size_t(data[0]) * data[1];
    fuzz::check((pic.error == formats::fault::none) == whole, "a picture reads exactly when it is whole");
    if (!whole) {
        fuzz::check(pic.pic.indices.empty(), "a short picture file gives no picture");
        return 0;
    }
    fuzz::check_equal(long(pic.pic.indices.size()), long(data[0]) * data[1], "one index a pixel");
    const std::vector<uint8_t> again = formats::write_picture_file(pic.pic);
    fuzz::check(again == std::vector<uint8_t>(data, data + 2 + size_t(data[0]) * data[1]),
                "a picture file is written back to its bytes");
    return 0;
}
