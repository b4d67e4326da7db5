#include "colour/palclass.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/files/named_files.h"
#include "platform/pc/emulated_pc.h"

namespace {

constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;

// The product is exact in double; the DAC's six bits saturate at 63. A
// product that is not a number (0 times infinity, a NaN ratio) gives 0.
uint8_t scaled(uint8_t component, float ratio) {
    double product = double(component) * std::fabs(double(ratio));
    if (product >= 63.0) return 63;
    return product > 0.0 ? uint8_t(product) : 0;
}

}  // namespace

void colourtype::operator*=(float ratio) {
    red = scaled(red, ratio);
    green = scaled(green, ratio);
    blue = scaled(blue, ratio);
}

colourtype colourtype::operator*(float ratio) const {
    colourtype result = *this;
    result *= ratio;
    return result;
}

void palettetype::operator*=(float ratio) {
    for (colourtype& c : colour) c *= ratio;
}

palettetype palettetype::operator*(float ratio) const {
    palettetype result = *this;
    result *= ratio;
    return result;
}

int8_t palettetype::load(const char* name) {
    FILE* file = platform::open_named_file(name);
    if (!file) return 0;
    // Read into a copy: a file shorter than 768 bytes must not leave the
    // palette half overwritten with end-of-file bytes.
    uint8_t bytes[sizeof colour];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != sizeof bytes) return 0;
    for (int n = 0; n < 256; n++) {
        colour[n].red = bytes[3 * n];
        colour[n].green = bytes[3 * n + 1];
        colour[n].blue = bytes[3 * n + 2];
    }
    return 1;
}

void palettetype::apply() {
    platform::EmulatedPC& pc = platform::pc();
    pc.out(dac_write_index_port, 0);
    for (const colourtype& c : colour) {
        pc.out(dac_data_port, c.red);
        pc.out(dac_data_port, c.green);
        pc.out(dac_data_port, c.blue);
    }
}

void palettetype::read() {
    // Straight from the DAC's registers: an undo step reads them twice, and
    // 768 port reads would cost more than the rest of the step.
    // An entry is its three intensities in the DAC's order, so the table is
    // taken whole.
    static_assert(sizeof colour == sizeof platform::EmulatedPC::dac && sizeof(colourtype) == 3 &&
                  std::is_trivially_copyable_v<colourtype> && std::is_standard_layout_v<colourtype>);
    std::memcpy(colour, platform::pc().dac, sizeof colour);
}
