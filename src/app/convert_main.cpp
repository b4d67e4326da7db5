// mosak-convert: picture files and PNG, one into the other, and palette
// files of every kind, without the editor. Every failure is one line on
// standard error and exit status 1.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/palette_files.h"
#include "platform/pc/emulated_pc.h"
#include "platform/files/safe_file.h"
#include "platform/files/whole_file.h"

#ifndef MOSAK_VERSION
#define MOSAK_VERSION "unknown"
#endif

namespace {

const char usage[] =
    "Usage: mosak-convert [OPTION]... IN OUT\n"
    "Converts between mosak's picture files and indexed PNG, or between palette\n"
    "files, chosen by the names' endings: .png is PNG; .pal a palette (read as\n"
    "raw, JASC-PAL or GIMP by its first line, written raw), .jasc a JASC-PAL\n"
    "and .gpl a GIMP palette; any other ending a picture file.\n"
    "\n"
    "  --from=KIND      read IN as this, whatever its ending: pic, png, or pal,\n"
    "                   jasc, gpl (a palette of any of the three kinds)\n"
    "  --to=KIND        write OUT as this: pic, png, pal (raw), jasc or gpl\n"
    "  --palette=FILE   the colours of a picture file (a palette file of any\n"
    "                   kind), and the colours a grey or colour PNG is matched\n"
    "                   to; without it the standard palette of the 256-colour\n"
    "                   mode\n"
    "  --tile=NxM       write N copies across and M down (each 1-16)\n"
    "  --help           show this and exit\n"
    "  --version        show the version and exit\n";

enum class kind { by_name, pic, png, raw, jasc, gimp };

bool is_palette(kind k) { return k == kind::raw || k == kind::jasc || k == kind::gimp; }

struct options {
    kind from = kind::by_name, to = kind::by_name;
    std::string palette_file;
    int across = 1, down = 1;
    std::string in, out;
};

struct failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw failure{message}; }

kind resolved(kind chosen, const std::string& name) {
    if (chosen != kind::by_name) return chosen;
    const struct {
        const char* ending;
        kind k;
    } endings[] = {{".png", kind::png}, {".pal", kind::raw}, {".jasc", kind::jasc}, {".gpl", kind::gimp}};
    for (const auto& e : endings)
        if (platform::name_ends_with(name.c_str(), e.ending)) return e.k;
    return kind::pic;
}

kind parse_kind(const char* option, const char* value) {
    const struct {
        const char* name;
        kind k;
    } names[] = {{"pic", kind::pic}, {"png", kind::png}, {"pal", kind::raw}, {"jasc", kind::jasc}, {"gpl", kind::gimp}};
    for (const auto& n : names)
        if (std::strcmp(value, n.name) == 0) return n.k;
    fail(std::string("--") + option + " takes pic, png, pal, jasc or gpl, not '" + value + "'");
}

void parse_tile(const char* value, options* o) {
    int across = 0, down = 0;
    char extra = 0;
    if (std::sscanf(value, "%dx%d%c", &across, &down, &extra) != 2 || across < 1 || across > 16 ||
        down < 1 || down > 16)
        fail(std::string("--tile takes NxM, each 1-16, not '") + value + "'");
    o->across = across;
    o->down = down;
}

// Options parsed; false when --help or --version has been answered.
bool parse(int argc, char** argv, options* o) {
    static const option longs[] = {
        {"from", required_argument, nullptr, 'f'}, {"to", required_argument, nullptr, 't'},
        {"palette", required_argument, nullptr, 'p'}, {"tile", required_argument, nullptr, 'T'},
        {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;  // our own one line instead of getopt's
    int c;
    while ((c = getopt_long(argc, argv, "h", longs, nullptr)) != -1) {
        switch (c) {
        case 'f': o->from = parse_kind("from", optarg); break;
        case 't': o->to = parse_kind("to", optarg); break;
        case 'p': o->palette_file = optarg; break;
        case 'T': parse_tile(optarg, o); break;
        case 'h': std::fputs(usage, stdout); return false;
        case 'V': std::puts("mosak-convert " MOSAK_VERSION); return false;
        default:
            fail(std::string("unknown option or missing value: '") + argv[optind - 1] + "' (see --help)");
        }
    }
    if (argc - optind != 2) fail("give one input file and one output file (see --help)");
    o->in = argv[optind];
    o->out = argv[optind + 1];
    return true;
}

// A device or a wrong file named by mistake must not fill the memory.
std::vector<uint8_t> read_file(const std::string& name) {
    std::vector<uint8_t> bytes;
    bool too_large = false;
    errno = 0;
    if (!platform::read_whole_file(name.c_str(), &bytes, &too_large)) fail(name + ": " + std::strerror(errno));
    if (too_large) fail(name + ": over 16 MiB, larger than any picture or palette file");
    return bytes;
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
// fewer than 256 colours leaves the rest. A text palette's own 8-bit values
// are kept.
colours read_palette_file(const std::string& name) {
    const std::vector<uint8_t> file = read_file(name);
    const std::string bytes(file.begin(), file.end());
    const formats::palette_read p = formats::read_palette(bytes);
    if (!p.error.empty()) {
        const bool raw = formats::palette_kind_of(bytes) == formats::palette_kind::raw;
        fail(name + ": " + (raw ? formats::describe(formats::fault::incomplete) : p.error));
    }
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

formats::picture read_input(const options& o, const colours& c) {
    const std::vector<uint8_t> bytes = read_file(o.in);
    formats::read_result r = resolved(o.from, o.in) == kind::png ? formats::read_png(bytes, c.six)
                                                                   : formats::read_picture_file(bytes);
    if (r.error != formats::fault::none) fail(o.in + ": " + formats::describe(r));
    // A picture file has no colours of its own; a PNG's palette may have
    // fewer than 256.
    if (r.pic.colours == 0) r.pic.palette = c.six;
    for (size_t v = size_t(3 * r.pic.colours); v < c.eight.size(); v++) r.pic.colours8[v] = c.eight[v];
    return r.pic;
}

void save(const std::string& name, const std::vector<uint8_t>& bytes) {
    errno = 0;
    if (!platform::save_file(name.c_str(), bytes.data(), bytes.size()))
        fail(name + ": " + (errno ? std::strerror(errno) : "cannot be written"));
}

void convert_palette(const options& o) {
    const colours c = read_palette_file(o.in);
    const kind to = resolved(o.to, o.out);
    const formats::palette_kind format = to == kind::gimp  ? formats::palette_kind::gimp
                                         : to == kind::jasc ? formats::palette_kind::jasc
                                                            : formats::palette_kind::raw;
    const std::string bytes = formats::write_palette(c.six, format, c.eight);
    save(o.out, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void write_output(const options& o, const formats::picture& pic) {
    const bool png = resolved(o.to, o.out) == kind::png;
    const std::vector<uint8_t> bytes = png ? formats::write_png(pic) : formats::write_picture_file(pic);
    if (bytes.empty() && png) fail(o.out + ": a PNG needs at least one pixel");
    if (bytes.empty())
        fail(o.out + ": a picture file holds at most " + std::to_string(formats::largest_side) + " x " +
             std::to_string(formats::largest_side) + " pixels, not " + std::to_string(pic.width) + " x " +
             std::to_string(pic.height));
    save(o.out, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    platform::let_oversized_writes_fail();
    try {
        options o;
        if (!parse(argc, argv, &o)) return 0;
        const bool palette_in = is_palette(resolved(o.from, o.in));
        if (palette_in != is_palette(resolved(o.to, o.out)))
            fail(palette_in ? o.in + " is a palette and " + o.out + " a picture: palettes convert to palettes"
                            : o.in + " is a picture and " + o.out + " a palette: pictures convert to pictures");
        if (palette_in) {
            convert_palette(o);
            return 0;
        }
        const formats::picture pic = read_input(o, chosen_palette(o));
        write_output(o, o.across == 1 && o.down == 1 ? pic : formats::tiled(pic, o.across, o.down));
        return 0;
    } catch (const failure& f) {
        std::fprintf(stderr, "mosak-convert: %s\n", f.message.c_str());
        return 1;
    }
}
