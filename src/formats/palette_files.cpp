// Text palettes are read line by line: CR LF, LF or CR ends, blank lines
// and trailing blanks allowed, header words in any letter case, comments
// where the format has them. A raw palette is told from the files a user may
// name by mistake: other pictures, our own picture files, short files.
#include "formats/palette_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "formats/picture_kinds.h"

namespace formats {

namespace {

// 256 colours of three bytes each, the size of `palette6`.
constexpr size_t raw_size = 768;

// Some text editors begin a saved file with the UTF-8 byte order mark. No
// raw palette starts so: its bytes are 6-bit values.
std::string without_byte_order_mark(const std::string& bytes) {
    // rfind with position 0 tests the start only, so the same three bytes further on stay.
    return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
}

// isspace counts CR as a blank, so this also takes off the CR of a CR LF end. The cast matters:
// isspace is undefined for the negative values a plain char can hold.
std::string without_trailing_blanks(std::string line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Where the line starting at `start` ends: at CR, LF or the end.
size_t line_end(const std::string& bytes, size_t start) {
    const size_t end = bytes.find_first_of("\r\n", start);
    return end == std::string::npos ? bytes.size() : end;
}

// Each line without its end and trailing blanks, so a blank line is empty.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = line_end(bytes, start);
        lines.push_back(without_trailing_blanks(bytes.substr(start, end - start)));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string lower_case(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string first_line(const std::string& bytes) {
    return without_trailing_blanks(bytes.substr(0, line_end(bytes, 0)));
}

bool begins_with_word(const std::string& line, const char* word) {
    return lower_case(line).rfind(word, 0) == 0;
}

const char* const jasc_header = "JASC-PAL";
const char* const gimp_header = "GIMP Palette";

// What no raw palette is: shorter than one, another kind of picture, or a
// picture file of ours, whose length its two size bytes give exactly (no
// picture file is 768 bytes long, as 766 is no product of two sizes of at
// most 255).
bool plainly_not_a_palette(const std::string& bytes) {
    if (bytes.size() < raw_size) return true;
    const std::vector<uint8_t> start(bytes.begin(), bytes.begin() + 18);
    if (has_png_signature(start) || other_picture_kind(start)) return true;
    const size_t w = uint8_t(bytes[0]), h = uint8_t(bytes[1]);
    return bytes.size() == w * h + 2;
}

void read_raw(const std::string& bytes, palette_read& out) {
    if (plainly_not_a_palette(bytes)) {
        out.not_palette = true;
        out.error = "not a palette file";
        return;
    }
    // The DAC's values go up to 63; a table with any value above that holds
    // 8-bit colours, as many programs save them.
    out.eight_bit = std::any_of(bytes.begin(), bytes.begin() + raw_size,
                                [](char v) { return uint8_t(v) > 63; });
    for (size_t n = 0; n < raw_size; n++) (out.eight_bit ? out.colours8 : out.colours)[n] = uint8_t(bytes[n]);
    if (out.eight_bit) out.colours = narrowed(out.colours8);
    else out.colours8 = widened(out.colours);
    out.count = 256;
}

std::string at_line(size_t index, const char* what) {
    return "Palette line " + std::to_string(index + 1) + ": " + what;
}

// Reads an unsigned decimal number at `pos`, skipping blanks before it; -1
// when there is none. Long numbers stop growing past any limit checked.
int number_at(const std::string& line, size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) pos++;
    // A minus sign is no digit, so negative numbers end here too.
    if (pos >= line.size() || !std::isdigit(static_cast<unsigned char>(line[pos]))) return -1;
    int value = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
        value = value * 10 + (line[pos] - '0');
        // Holding the value at 100000 keeps the next multiplication far from int overflow, while
        // it still exceeds the limits of 255 and 256. `pos` goes on past all the digits.
        if (value > 99999) value = 100000;
        pos++;
    }
    return value;
}

// One "r g b" colour; `rest_allowed` lets a name follow (GIMP), after a blank.
std::string read_colour(const std::string& line, size_t index, bool rest_allowed, palette_read& out) {
    size_t pos = 0;
    int rgb[3];
    for (int& v : rgb) {
        v = number_at(line, pos);
        if (v < 0) return at_line(index, "not r g b");
        if (v > 255) return at_line(index, "value over 255");
    }
    const bool ends = pos == line.size();
    if (!ends && !(rest_allowed && (line[pos] == ' ' || line[pos] == '\t')))
        return at_line(index, "not r g b");
    if (out.count == 256) {
        out.cut_to_256 = true;
        return {};
    }
    for (int c = 0; c < 3; c++) {
        out.colours8[size_t(3 * out.count + c)] = uint8_t(rgb[c]);
        out.colours[size_t(3 * out.count + c)] = narrow8(uint8_t(rgb[c]));
    }
    out.count++;
    return {};
}

void read_jasc(const std::vector<std::string>& lines, palette_read& out) {
    if (lower_case(lines[0]) != lower_case(jasc_header)) {
        out.error = at_line(0, "not JASC-PAL");
        return;
    }
    if (lines.size() < 2 || lines[1] != "0100") {
        out.error = at_line(1, "not 0100");
        return;
    }
    size_t pos = 0;
    const int count = lines.size() < 3 ? -1 : number_at(lines[2], pos);
    if (count < 0 || pos != lines[2].size()) {
        out.error = at_line(2, "no colour count");
        return;
    }
    size_t index = 3;
    int read = 0;  // colours past the 256th are checked but not kept
    for (; index < lines.size() && out.error.empty(); index++) {
        if (lines[index].empty()) continue;
        if (read++ == count) {
            out.error = at_line(index, "too many colours");
            return;
        }
        out.error = read_colour(lines[index], index, false, out);
    }
    if (out.error.empty() && read < count) out.error = at_line(index, "too few colours");
}

void read_gimp(const std::vector<std::string>& lines, palette_read& out) {
    if (lower_case(lines[0]) != lower_case(gimp_header)) {
        out.error = at_line(0, "not GIMP Palette");
        return;
    }
    for (size_t index = 1; index < lines.size() && out.error.empty(); index++) {
        const std::string& line = lines[index];
        if (line.empty() || line[0] == '#') continue;
        if (out.count == 0 && (begins_with_word(line, "name:") || begins_with_word(line, "columns:"))) continue;
        out.error = read_colour(line, index, true, out);
    }
}

}  // namespace

palette_kind palette_kind_of(const std::string& bytes) {
    const std::string line = first_line(without_byte_order_mark(bytes));
    if (begins_with_word(line, "jasc")) return palette_kind::jasc;
    if (begins_with_word(line, "gimp")) return palette_kind::gimp;
    return palette_kind::raw;
}

palette_read read_palette(const std::string& bytes) {
    palette_read out;
    switch (palette_kind_of(bytes)) {
        case palette_kind::raw: read_raw(bytes, out); break;
        case palette_kind::jasc: read_jasc(lines_of(without_byte_order_mark(bytes)), out); break;
        case palette_kind::gimp: read_gimp(lines_of(without_byte_order_mark(bytes)), out); break;
    }
    if (!out.error.empty()) out.count = 0, out.cut_to_256 = false;
    return out;
}

std::string write_palette(const palette6& colours, palette_kind kind) {
    return write_palette(colours, kind, widened(colours));
}

std::string write_palette(const palette6& colours, palette_kind kind, const palette8& colours8) {
    if (kind == palette_kind::raw) return std::string(colours.begin(), colours.end());
    const palette8 eight = kept_where_shown(colours, colours8);
    std::string text = kind == palette_kind::jasc ? "JASC-PAL\r\n0100\r\n256\r\n"
                                                  : "GIMP Palette\nName: mosak\nColumns: 16\n#\n";
    for (int n = 0; n < 256; n++) {
        char line[48];
        const int r = eight[size_t(3 * n)], g = eight[size_t(3 * n + 1)], b = eight[size_t(3 * n + 2)];
        if (kind == palette_kind::jasc)
            std::snprintf(line, sizeof line, "%d %d %d\r\n", r, g, b);
        else
            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", r, g, b, n);
        text += line;
    }
    return text;
}

}  // namespace formats
