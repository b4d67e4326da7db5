/*
 * Checks the reading and writing of 256-colour palettes as raw tables, JASC text and GIMP text. A
 * palette of 6-bit values is written in each kind and read back; then tables of hand-made files go
 * through read_palette, good ones compared with the colours they hold and bad ones with their
 * message. A read yields the colours twice, in 6 and in 8 bits, and the later tests tie the two
 * together through narrow8 and widen6. The last tests settle when a file without a text header
 * counts as a raw palette.
 */
#include "formats/palette_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using formats::palette_kind;
using formats::palette6;
using formats::read_palette;
using formats::write_palette;

// Every 6-bit value in every component somewhere among the 256 colours.
palette6 all_values() {
    palette6 p{};
    // 7 is odd, so each run of 64 bytes holds every value from 0 to 63 once; n / 64 shifts the
    // next run by one, so byte 0 is 0 and byte 64 is (448 + 1) % 64 = 1.
    for (size_t n = 0; n < p.size(); n++) p[n] = uint8_t((n * 7 + n / 64) % 64);
    return p;
}

TEST(PaletteFiles, EverySixBitValueComesBackThroughEachKind) {
    const palette6 p = all_values();
    for (palette_kind kind : {palette_kind::raw, palette_kind::jasc, palette_kind::gimp}) {
        const std::string file = write_palette(p, kind);
        EXPECT_EQ(formats::palette_kind_of(file), kind);
        const formats::palette_read back = read_palette(file);
        EXPECT_EQ(back.error, "");
        EXPECT_EQ(back.count, 256);
        // The text kinds store 8-bit numbers, so equality here also needs the widening to be
        // undone exactly: 32 is written as 130 and read as 32.
        EXPECT_EQ(back.colours, p) << int(kind);
    }
}

TEST(PaletteFiles, WrittenAsOtherProgramsExpect) {
    palette6 p{};
    p[3 * 1] = 63;
    p[3 * 1 + 1] = 32;
    const std::string jasc = write_palette(p, palette_kind::jasc);
    EXPECT_EQ(jasc.substr(0, 32), "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n255 ");
    const std::string gimp = write_palette(p, palette_kind::gimp);
    // The 40th character is a blank because numbers are set right-aligned in three columns, so the
    // first line, black, starts with two blanks.
    EXPECT_EQ(gimp.substr(0, 40), "GIMP Palette\nName: mosak\nColumns: 16\n#\n ");
    EXPECT_NE(gimp.find("\n255 130   0\tIndex 1\n"), std::string::npos);
}

struct GoodFile {
    const char* what;
    std::string bytes;
    int count;
    int first_red, last_blue;  // 6-bit, of the first and the last colour read
};

const GoodFile good_files[] = {
    {"JASC with CR LF", "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 128\r\n", 2, 63, 32},
    {"JASC with LF, blank lines and trailing blanks",
     "JASC-PAL\n0100  \n3\n\n10 20 30 \n\n 0 0 0\t\n1 2 255\n\n", 3, 2, 63},
    {"GIMP with a name, columns, comments and names with blanks",
     "GIMP Palette\nName: Brick wall\nColumns: 4\n# made by hand\n#\n255 255 255\tLight grey mortar\n"
     " 12  34  56 Dark\tred\n", 2, 63, 14},
    {"GIMP with CR LF and no name", "GIMP Palette\r\n0 0 0\r\n4 4 4\r\n", 2, 0, 1},
    {"GIMP with nothing but its header", "GIMP Palette\n", 0, 0, 0},
    // Text editors on some systems start a saved file with a byte order mark.
    {"GIMP after a UTF-8 byte order mark", "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n255 0 0\tRed\r\n", 1, 63, 0},
    {"JASC after a UTF-8 byte order mark", "\xEF\xBB\xBFJASC-PAL\r\n0100\r\n1\r\n4 0 255\r\n", 1, 1, 63},
    // Headers as some programs and hands write them.
    {"GIMP with a small p", "GIMP palette\nName: x\n255 0 0\tRed\n0 0 4\n", 2, 63, 1},
    {"GIMP in small letters, name and columns too", "gimp palette\nname: x\ncolumns: 2\n8 0 0\n", 1, 2, 0},
    {"JASC with CR line ends", "JASC-PAL\r0100\r2\r255 0 0\r\r0 0 128\r", 2, 63, 32},
    {"JASC in small letters, lines mixed", "jasc-pal\n0100\r\n1\r4 0 255\n", 1, 1, 63},
};

TEST(PaletteFiles, TextPalettesAsOtherProgramsWriteThem) {
    for (const GoodFile& f : good_files) {
        const formats::palette_read r = read_palette(f.bytes);
        EXPECT_EQ(r.error, "") << f.what;
        EXPECT_EQ(r.count, f.count) << f.what;
        // With no colours, 3 * count - 1 would be -1 and turn into a huge index.
        if (f.count == 0) continue;
        EXPECT_EQ(r.colours[0], f.first_red) << f.what;
        EXPECT_EQ(r.colours[size_t(3 * f.count - 1)], f.last_blue) << f.what;
        EXPECT_EQ(r.colours[size_t(3 * f.count)], 0) << f.what << ": colours past the file stay unset";
    }
}

struct BadFile {
    std::string bytes;
    const char* message;
};

std::string gimp_of(int colours) {
    std::string text = "GIMP Palette\n";
    for (int n = 0; n < colours; n++) text += "1 2 3\n";
    return text;
}

const BadFile bad_files[] = {
    {"JASC-PAL\r\n0200\r\n1\r\n0 0 0\r\n", "Palette line 2: not 0100"},
    {"JASC-PAL\n0100\nmany\n", "Palette line 3: no colour count"},
    {"JASC-PAL\n0100\n2\n1 2 3\n", "Palette line 5: too few colours"},
    {"JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n", "Palette line 5: too many colours"},
    {"JASC-PAL\n0100\n1\n1 2 3 4\n", "Palette line 4: not r g b"},
    {"JASC-PAL\n0100\n1\n1 2\n", "Palette line 4: not r g b"},
    {"GIMP Palette\n0 0 256\n", "Palette line 2: value over 255"},
    {"GIMP Palette\n# fine\n1 2 3\n-1 2 3\n", "Palette line 4: not r g b"},
    {"GIMP Palette\n1 2 3x\n", "Palette line 2: not r g b"},
    {"GIMP Palette\n1 2 99999999999999999999\n", "Palette line 2: value over 255"},
    {gimp_of(300) + "1 2\n", "Palette line 302: not r g b"},
    {"GIMP Palettes\n1 2 3\n", "Palette line 1: not GIMP Palette"},
    {"GIMP\n1 2 3\n", "Palette line 1: not GIMP Palette"},
    {"JASC-PAL 0100\r\n1\r\n0 0 0\r\n", "Palette line 1: not JASC-PAL"},
    {"JASC-PAL\r0100\r1\r0 0\r", "Palette line 4: not r g b"},
    {std::string(767, '\x01'), "not a palette file"},
};

TEST(PaletteFiles, BadFilesNameTheLineAndSetNothing) {
    for (const BadFile& f : bad_files) {
        const formats::palette_read r = read_palette(f.bytes);
        EXPECT_EQ(r.error, f.message) << f.bytes.substr(0, 40);
        EXPECT_EQ(r.count, 0);
    }
    // Exactly 256 colours fill the palette without any being dropped, so the cut flag must stay
    // off.
    EXPECT_EQ(read_palette(gimp_of(256)).count, 256);
    EXPECT_FALSE(read_palette(gimp_of(256)).cut_to_256);
}

// The values as the file holds them, colour n being (n, 2n, 255 - n) mod 256.
std::string jasc_of(int colours) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours) + "\r\n";
    for (int n = 0; n < colours; n++)
        text += std::to_string(n % 256) + " " + std::to_string(2 * n % 256) + " " + std::to_string(255 - n % 256) + "\r\n";
    return text;
}

TEST(PaletteFiles, TextPalettesKeepTheirEightBitValuesAndTheirFirst256Colours) {
    struct Case {
        std::string bytes;
        bool cut;
    };
    // A GIMP file states no count, so here the cut can only show from the number of colour lines.
    std::string gimp = "GIMP Palette\n";
    for (int n = 0; n < 300; n++)
        gimp += std::to_string(n % 256) + " " + std::to_string(2 * n % 256) + " " + std::to_string(255 - n % 256) +
                "\tcolour\n";
    for (const Case& c : {Case{jasc_of(256), false}, Case{jasc_of(300), true}, Case{gimp, true}}) {
        const formats::palette_read r = read_palette(c.bytes);
        ASSERT_EQ(r.error, "") << c.bytes.substr(0, 20);
        EXPECT_EQ(r.count, 256);
        EXPECT_EQ(r.cut_to_256, c.cut);
        for (int n = 0; n < 256; n++) {
            const uint8_t want[3] = {uint8_t(n), uint8_t(2 * n), uint8_t(255 - n)};
            for (int k = 0; k < 3; k++) {
                ASSERT_EQ(r.colours8[size_t(3 * n + k)], want[k]) << "colour " << n;
                ASSERT_EQ(r.colours[size_t(3 * n + k)], formats::narrow8(want[k])) << "colour " << n;
            }
        }
    }
}

TEST(PaletteFiles, RawFilesKeepTheirBytesAndIgnoreWhatFollows) {
    std::string bytes(768, '\0');
    for (size_t n = 0; n < 768; n++) bytes[n] = char(n % 64);
    const formats::palette_read r = read_palette(bytes + "more");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(std::string(r.colours.begin(), r.colours.end()), bytes);
}

}  // namespace

namespace {

std::string table(int (*value)(int n)) {
    std::string bytes;
    for (int n = 0; n < 768; n++) bytes += char(value(n));
    return bytes;
}

// A raw file is whatever 768 bytes that no other kind of file could be: a
// table of 6-bit values as the DAC takes them, or of 8-bit ones as many
// programs save them; anything plainly else is refused.
TEST(PaletteFiles, RawFilesAreToldFromEightBitTablesAndFromOtherFiles) {
    const std::string six = table([](int n) { return n % 64; });
    // Values first pass 63 at n = 13, where 65 stands, and that marks the table as 8-bit.
    const std::string eight = table([](int n) { return (n * 5) % 256; });
    // Two size bytes and 30 * 30 pixels make 902 bytes, all below 64, so only the match of sizes
    // and length tells this from a raw palette.
    std::string picture_file{char(30), char(30)};
    picture_file += std::string(900, '\x30');
    // This and the JPEG are longer than 768 bytes and would pass as 8-bit tables by length alone;
    // their opening bytes give them away.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(800, '\x70');
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(1000, '\x11');
    struct Case {
        const char* what;
        std::string bytes;
        bool palette, eight_bit;
    };
    // One value of 64 is enough to make the whole table 8-bit, and then its smaller values are
    // narrowed as well. Only the first 768 bytes count: the 8-bit values after a 6-bit table
    // change nothing. With one byte added, the picture's length no longer fits its sizes, and it
    // is taken as a palette.
    const Case cases[] = {
        {"6-bit values", six, true, false},
        {"6-bit values, more bytes after", six + eight, true, false},
        {"8-bit values", eight, true, true},
        {"one value of 64 among 6-bit ones", six.substr(0, 767) + char(64), true, true},
        {"a 30 x 30 picture file", picture_file, false, false},
        {"the same with a byte more", picture_file + '\0', true, false},
        {"a PNG", png, false, false},
        {"a JPEG", jpeg, false, false},
        {"767 bytes", six.substr(0, 767), false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const formats::palette_read r = read_palette(c.bytes);
        EXPECT_EQ(r.not_palette, !c.palette);
        EXPECT_EQ(r.error, c.palette ? "" : "not a palette file");
        EXPECT_EQ(r.eight_bit, c.eight_bit);
        EXPECT_EQ(r.count, c.palette ? 256 : 0);
        // Refused files may be shorter than the 768 bytes compared below.
        if (!c.palette) continue;
        for (size_t n = 0; n < 768; n++) {
            // char may be signed, and a value such as 200 would then turn negative.
            const uint8_t v = uint8_t(c.bytes[n]);
            ASSERT_EQ(r.colours[n], c.eight_bit ? formats::narrow8(v) : v) << n;
            ASSERT_EQ(r.colours8[n], c.eight_bit ? v : formats::widen6(v)) << n;
        }
    }
}

}  // namespace
