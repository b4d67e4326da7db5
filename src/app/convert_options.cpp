/*
 * Turns mosak-convert's arguments into an options struct, or throws a failure of status 2. parse
 * walks the options with getopt_long, passes KIND and NxM values to small parsers that throw on
 * bad text, takes the two names left over, and ends with check_sense, which compares the kinds
 * both sides resolve to. The converter later calls resolved with the same fields, so the check
 * made here and the conversion done there agree on what each name is.
 */
#include "app/convert_options.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "platform/files/whole_file.h"

#ifndef MOSAK_VERSION
#define MOSAK_VERSION "unknown"
#endif

namespace convert {

namespace {

const char usage[] =
    "Usage: mosak-convert [OPTION]... IN OUT\n"
    "Converts between mosak's picture files and indexed PNG, or between palette\n"
    "files, chosen by the names' endings: .png is PNG; .pal a palette (read as\n"
    "raw, JASC-PAL or GIMP by its first line, written raw), .jasc a JASC-PAL\n"
    "and .gpl a GIMP palette; any other ending a picture file. A PNG is read as\n"
    "one under any name; other kinds of picture (JPEG, GIF, BMP, WebP, TIFF,\n"
    "QOI) are refused. IN or OUT '-' is the standard input or output.\n"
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
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when converted, 1 when a file could not be read or\n"
    "written, 2 for a command line that makes no sense.\n";

[[noreturn]] void bad_command_line(const std::string& message) { fail(message, 2); }

// Words are matched whole and in lower case: "PNG" or "pn" throws. "pal" gives raw, which fixes
// the format when writing; when reading it just says palette, and the reader finds the kind from
// the bytes. option is the bare name, used for the message alone.
kind parse_kind(const char* option, const char* value) {
    const struct {
        const char* name;
        kind k;
    } names[] = {{"pic", kind::pic}, {"png", kind::png}, {"pal", kind::raw},
                 {"jasc", kind::jasc}, {"gpl", kind::gimp}};
    for (const auto& n : names)
        if (std::strcmp(value, n.name) == 0) return n.k;
    bad_command_line(std::string("--") + option + " takes pic, png, pal, jasc or gpl, not '" + value + "'");
}

void parse_tile(const char* value, options* o) {
    int across = 0, down = 0;
    char extra = 0;
    // The %c catches anything after the second number: "2x3" fills two values and passes, "2x3a"
    // fills three and "2" fills one, so both are refused.
    if (std::sscanf(value, "%dx%d%c", &across, &down, &extra) != 2 || across < 1 || across > 16 ||
        down < 1 || down > 16)
        bad_command_line(std::string("--tile takes NxM, each 1-16, not '") + value + "'");
    o->across = across;
    o->down = down;
    // Kept apart from the counts because --tile=1x1 leaves across and down at their defaults, yet
    // must still be refused for a palette.
    o->tiled = true;
}

// Pictures convert to pictures and palettes to palettes, and the options
// given must do something, as far as the command line tells.
void check_sense(const options& o) {
    const kind in = resolved(o.from, o.in), out = resolved(o.to, o.out);
    if (in == kind::by_name || out == kind::by_name) {
        // "-" takes the kind of the other side.
    } else if (is_palette(in) && !is_palette(out)) {
        bad_command_line(o.in + " is a palette and " + o.out + " a picture: palettes convert to palettes");
    } else if (!is_palette(in) && is_palette(out)) {
        bad_command_line(o.in + " is a picture and " + o.out + " a palette: pictures convert to pictures");
    }
    // Also reached with "-" on one side: from "-" to out.pal, in is by_name and passes the tests
    // above, but --tile and --palette are still refused here.
    if (is_palette(in) || is_palette(out)) {
        if (o.tiled) bad_command_line("--tile does nothing to a palette (see --help)");
        if (!o.palette_file.empty()) bad_command_line("--palette does nothing to a palette (see --help)");
    }
}

}  // namespace

void fail(const std::string& message, int status) { throw failure{message, status}; }

kind resolved(kind chosen, const std::string& name) {
    if (chosen != kind::by_name) return chosen;
    // Must come before the endings: "-" matches none of them and would fall through to pic, so a
    // palette could no longer be piped without an explicit kind.
    if (name == standard_stream) return kind::by_name;
    const struct {
        const char* ending;
        kind k;
    } endings[] = {{".png", kind::png}, {".pal", kind::raw}, {".jasc", kind::jasc}, {".gpl", kind::gimp}};
    for (const auto& e : endings)
        if (platform::name_ends_with(name.c_str(), e.ending)) return e.k;
    return kind::pic;
}

bool parse(int argc, char** argv, options* o) {
    // The letters are just return values for the switch. The short option string lists h alone, so
    // -f or -T is an unknown option and lands in default.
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
        // Answers at once, so missing names or clashing options are not complained about; a bad
        // KIND or NxM standing before --help has already thrown.
        case 'h': std::fputs(usage, stdout); return false;
        case 'V': std::puts("mosak-convert " MOSAK_VERSION); return false;
        default:
            bad_command_line(std::string("unknown option or missing value: '") + argv[optind - 1] +
                             "' (see --help)");
        }
    }
    // getopt_long moves plain names behind the options, so these two are found at optind even when
    // an option stood between them. A lone "-" counts as a name.
    if (argc - optind != 2) bad_command_line("give one input file and one output file (see --help)");
    o->in = argv[optind];
    o->out = argv[optind + 1];
    check_sense(*o);
    return true;
}

}  // namespace convert
