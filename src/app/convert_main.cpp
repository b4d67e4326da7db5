// mosak-convert: picture files and PNG, one into the other, and palette
// files of every kind, without the editor. Every failure is one line on
// standard error: exit status 2 for a command line that makes no sense, 1
// for a file that cannot be read, converted or written. A file of another
// kind of picture is refused by what it is, before anything is written.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/convert_options.h"
#include "formats/formats.h"
#include "formats/palette_files.h"
#include "formats/picture_kinds.h"
#include "platform/files/safe_file.h"
#include "platform/files/whole_file.h"
#include "platform/pc/emulated_pc.h"

namespace {

using convert::fail;
using convert::kind;
using convert::options;

bool is_standard(const std::string& name) { return name == convert::standard_stream; }

// How a message names a file.
std::string shown(const std::string& name, const char* stream) { return is_standard(name) ? stream : name; }
std::string shown_in(const std::string& name) { return shown(name, "standard input"); }

// A device or a wrong file named by mistake must not fill the memory.
std::vector<uint8_t> read_file(const std::string& name) {
    std::vector<uint8_t> bytes;
    bool too_large = false;
    errno = 0;
    const bool read = is_standard(name) ? platform::read_whole_stream(STDIN_FILENO, &bytes, &too_large)
                                        : platform::read_whole_file(name.c_str(), &bytes, &too_large);
    if (!read) fail(shown_in(name) + ": " + std::strerror(errno));
    if (too_large) fail(shown_in(name) + ": " + formats::describe(formats::fault::file_too_large));
    return bytes;
}

[[noreturn]] void refuse_other_picture(const std::string& name, const char* picture_kind) {
    fail(shown_in(name) + ": a " + picture_kind + " picture; mosak reads PNG and its own picture files");
}

// Colours as the DAC shows them, and as the files they came from hold them.
struct colours {
    formats::palette6 six;
    formats::palette8 eight;
};

colours standard_colours() {
    colours c;
    std::memcpy(c.six.data(), platform::vga_default_palette, c.six.size());
    c.eight = formats::widened(c.six);
    return c;
}

// A palette file of any kind over the standard colours: a text palette of
// fewer than 256 colours leaves the rest. The file's own 8-bit values are
// kept.
colours read_palette_file(const std::string& name) {
    const std::vector<uint8_t> file = read_file(name);
    const std::string bytes(file.begin(), file.end());
    const formats::palette_read p = formats::read_palette(bytes);
    if (!p.error.empty()) fail(shown_in(name) + ": " + p.error);
    colours c = standard_colours();
    const size_t n = size_t(3 * p.count);
    std::memcpy(c.six.data(), p.colours.data(), n);
    std::memcpy(c.eight.data(), p.colours8.data(), n);
    for (uint8_t& v : c.six) v &= 63;  // as the DAC keeps them
    return c;
}

colours chosen_palette(const options& o) {
    return o.palette_file.empty() ? standard_colours() : read_palette_file(o.palette_file);
}

// PNG by its signature under any name, unless --from says otherwise; a
// picture of another kind is refused, by its bytes or else by its name.
formats::picture read_input(const options& o, const colours& c) {
    const std::vector<uint8_t> bytes = read_file(o.in);
    const kind named = convert::resolved(o.from, o.in);
    if (o.from != kind::pic) {
        if (const char* other = formats::other_picture_kind(bytes)) refuse_other_picture(o.in, other);
    }
    const bool png = named == kind::png || (o.from == kind::by_name && formats::has_png_signature(bytes));
    if (!png && o.from == kind::by_name) {
        if (const char* other = formats::other_picture_kind_of_name(o.in)) refuse_other_picture(o.in, other);
    }
    formats::read_result r = png ? formats::read_png(bytes, c.six) : formats::read_picture_file(bytes);
    if (r.error != formats::fault::none) fail(shown_in(o.in) + ": " + formats::describe(r));
    // A picture file has no colours of its own; a PNG's palette may have
    // fewer than 256.
    if (r.pic.colours == 0) r.pic.palette = c.six;
    for (size_t v = size_t(3 * r.pic.colours); v < c.eight.size(); v++) r.pic.colours8[v] = c.eight[v];
    return r.pic;
}

// A file is saved safely; standard output, a pipe or a device is written
// straight through.
void save(const std::string& name, const std::vector<uint8_t>& bytes) {
    errno = 0;
    bool saved;
    if (is_standard(name))
        saved = platform::write_whole_stream(STDOUT_FILENO, bytes.data(), bytes.size());
    else if (platform::is_stream(name.c_str()))
        saved = platform::write_stream(name.c_str(), bytes.data(), bytes.size());
    else
        saved = platform::save_file(name.c_str(), bytes.data(), bytes.size());
    if (!saved)
        fail(shown(name, "standard output") + ": " + (errno ? std::strerror(errno) : "cannot be written"));
}

void convert_palette(const options& o) {
    const colours c = read_palette_file(o.in);
    const kind to = convert::resolved(o.to, o.out);
    const formats::palette_kind format = to == kind::gimp  ? formats::palette_kind::gimp
                                         : to == kind::jasc ? formats::palette_kind::jasc
                                                            : formats::palette_kind::raw;
    const std::string bytes = formats::write_palette(c.six, format, c.eight);
    save(o.out, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void write_output(const options& o, const formats::picture& pic) {
    const bool png = convert::resolved(o.to, o.out) == kind::png;
    const std::vector<uint8_t> bytes = png ? formats::write_png(pic) : formats::write_picture_file(pic);
    const std::string name = shown(o.out, "standard output");
    if (bytes.empty() && png) fail(name + ": a PNG needs at least one pixel");
    if (bytes.empty())
        fail(name + ": a picture file holds at most " + std::to_string(formats::largest_side) + " x " +
             std::to_string(formats::largest_side) + " pixels, not " + std::to_string(pic.width) + " x " +
             std::to_string(pic.height));
    save(o.out, bytes);
}

// A name that says JPEG gets no picture file under it, unless --to says so.
void check_output_name(const options& o) {
    if (o.to != kind::by_name) return;
    if (const char* other = formats::other_picture_kind_of_name(o.out))
        fail(o.out + ": the name of a " + other +
             " picture; mosak writes PNG and its own picture files (--to=pic or --to=png writes one under "
             "any name)");
}

// Standard input is read as a palette only when a palette is written.
bool converts_palettes(const options& o) {
    const kind in = convert::resolved(o.from, o.in), out = convert::resolved(o.to, o.out);
    return convert::is_palette(in) || (in == kind::by_name && convert::is_palette(out));
}

}  // namespace

int main(int argc, char** argv) {
    platform::let_oversized_writes_fail();
    try {
        options o;
        if (!convert::parse(argc, argv, &o)) return 0;
        check_output_name(o);
        if (converts_palettes(o)) {
            convert_palette(o);
            return 0;
        }
        const formats::picture pic = read_input(o, chosen_palette(o));
        write_output(o, o.across == 1 && o.down == 1 ? pic : formats::tiled(pic, o.across, o.down));
        return 0;
    } catch (const convert::failure& f) {
        std::fprintf(stderr, "mosak-convert: %s\n", f.message.c_str());
        return f.status;
    }
}
