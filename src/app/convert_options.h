// mosak-convert's command line: what to read, what to write, and as what.
#pragma once
#include <string>

namespace convert {

enum class kind { by_name, pic, png, raw, jasc, gimp };

inline bool is_palette(kind k) { return k == kind::raw || k == kind::jasc || k == kind::gimp; }

// The name "-" is standard input or output.
constexpr const char* standard_stream = "-";

struct options {
    kind from = kind::by_name, to = kind::by_name;
    std::string palette_file;
    int across = 1, down = 1;
    bool tiled = false;  // --tile was given
    std::string in, out;
};

// A fault and the exit status it ends with: 2 for a command line that makes
// no sense, 1 for anything else.
struct failure {
    std::string message;
    int status = 1;
};
[[noreturn]] void fail(const std::string& message, int status = 1);

// The options, or a failure of status 2; false when --help or --version has
// been answered.
bool parse(int argc, char** argv, options* o);

// What `chosen` or the name's ending says: .png PNG, .pal raw, .jasc and
// .gpl the text palettes, anything else a picture file; by_name for "-"
// when nothing was chosen.
kind resolved(kind chosen, const std::string& name);

}  // namespace convert
