// mosak-convert as a user runs it: files in, files out, one line on
// standard error and exit status 1 for every fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/run_folder.h"
#include "formats/formats.h"
#include "formats/palette_files.h"
#include "support/png_maker.h"

namespace {

// Runs the built converter as a child process in a folder of its own and compares exit status,
// standard error and the files it wrote with what is expected. Inputs are made in memory and
// written to the folder, and results are read back as bytes or through the formats functions.
// Several tests feed the output of one run into the next, so the order of the runs within a test
// matters.
const std::string convert = std::string(MOSAK_BUILD_DIR) + "/mosak-convert";

struct Convert : ::testing::Test {
    RunFolder folder{{}};

    // Runs the converter in the folder with `args`, words apart by blanks.
    child_process::Result run(const std::string& args) const {
        // An empty `args` gives the program name alone. There is no quoting, so no argument here
        // can be empty or hold a blank.
        std::vector<std::string> line{convert};
        std::istringstream words(args);
        for (std::string word; words >> word;) line.push_back(word);
        child_process::Result r = child_process::run(line, 20000, {}, folder.path());
        // EXPECT rather than ASSERT, because ASSERT leaves with a bare return and this function
        // has to return a Result.
        EXPECT_TRUE(r.finished) << args;
        return r;
    }
    std::vector<uint8_t> bytes(const std::string& name) const {
        return png_maker::read_file(folder.path() + "/" + name);
    }
    // Opens for reading, so a file that can't be read counts as absent too.
    bool exists(const std::string& name) const { return std::ifstream(folder.path() + "/" + name).good(); }
};

// Picture file contents: width and height as one byte each, then the pixels row by row. 37 is odd,
// so the values repeat only after 256 pixels and a pixel out of place shows. For 3 x 2 the bytes
// are 3, 2, 5, 42, 79, 116, 153, 190. A size over 127 may be negative as a char, but as_bytes
// gives the same byte back.
std::string picture(int w, int h) {
    std::string b{char(w), char(h)};
    for (int n = 0; n < w * h; n++) b += char((n * 37 + 5) % 256);
    return b;
}

// A raw palette: 256 colours of three values, each from 0 to 63. As 7 and 64 share no factor, 64
// values in a row all differ; the first colour is (0, 7, 14).
std::string ramp_palette() {
    std::string b;
    for (int n = 0; n < 768; n++) b += char((n * 7) % 64);
    return b;
}

// Turns each char into its unsigned byte, so a char of -56 becomes 200 and compares equal to what
// was read from a file.
std::vector<uint8_t> as_bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(Convert, PictureFileThroughPngComesBackByteForByteWithItsPalette) {
    folder.write("A.PIC", picture(17, 9));
    folder.write("RAMP.PAL", ramp_palette());
    child_process::Result r = run("--palette RAMP.PAL A.PIC a.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The palette passed in is a blank one, so the ramp found below can only have come from the
    // PNG itself.
    const formats::read_result png = formats::read_png(bytes("a.png"), formats::palette6{});
    ASSERT_EQ(png.error, formats::fault::none) << formats::describe(png);
    EXPECT_EQ(std::vector<uint8_t>(png.pic.palette.begin(), png.pic.palette.end()),
              as_bytes(ramp_palette()));
    // The way back takes no --palette. 17 x 9 is not square, so swapped sides would show, and its
    // 153 pixel values are all different.
    r = run("a.png B.PIC");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes("B.PIC"), as_bytes(picture(17, 9)));
    // Without --palette: the start-up colours of the 256-colour mode.
    EXPECT_EQ(run("A.PIC plain.PNG").status, 0);
    const formats::read_result plain = formats::read_png(bytes("plain.PNG"), formats::palette6{});
    ASSERT_EQ(plain.error, formats::fault::none);
    EXPECT_EQ(std::vector<uint8_t>(plain.pic.palette.begin(), plain.pic.palette.begin() + 6),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 42}));
}

TEST_F(Convert, TileMakesASheetAndFromToOverrideTheEndings) {
    folder.write("T.PIC", picture(3, 2));
    // The ending .dat names no kind, so the run works only if --to decides it. This also covers
    // the spelling with an equals sign; the other options here mostly use a blank.
    EXPECT_EQ(run("--tile 4x3 --to=png T.PIC sheet.dat").status, 0);
    const formats::read_result sheet = formats::read_png(bytes("sheet.dat"), formats::palette6{});
    ASSERT_EQ(sheet.error, formats::fault::none) << formats::describe(sheet);
    const formats::picture one = formats::read_picture_file(as_bytes(picture(3, 2))).pic;
    EXPECT_EQ(sheet.pic.width, 12);
    EXPECT_EQ(sheet.pic.height, 6);
    EXPECT_EQ(sheet.pic.indices, formats::tiled(one, 4, 3).indices);
    // The 12 x 6 sheet set once across and twice down is 12 x 12, the same as the 3 x 2 picture
    // tiled 4 x 6. The output is a picture file in spite of its .png name, and options are taken
    // between and after the file names.
    EXPECT_EQ(run("--from png sheet.dat --tile=1x2 S.png --to pic").status, 0);
    EXPECT_EQ(bytes("S.png"), formats::write_picture_file(formats::tiled(one, 4, 6)));
}

TEST_F(Convert, ColourPngTakesTheNearestColoursOfThePalette) {
    // Two RGB pixels of 16 bits a sample: (0, 0, 0xAAAA) and white. 0xAAAA is two thirds of
    // 0xFFFF, and two thirds of 63 is 42, so the first pixel is exactly start-up colour 1, (0, 0,
    // 42); white is colour 15.
    png_maker::image s{2, 1, 2, 16, true, {0, 0, 0xAAAA, 0xFFFF, 0xFFFF, 0xFFFF}, {}, {}};
    const std::vector<uint8_t> png = png_maker::make(s);
    folder.write("c.png", png);
    EXPECT_EQ(run("c.png C.PIC").status, 0);
    EXPECT_EQ(bytes("C.PIC"), (std::vector<uint8_t>{2, 1, 1, 15}));
}

TEST_F(Convert, EveryFaultIsOneLineAndExitStatusOne) {
    folder.write("A.PIC", picture(2, 2));
    folder.write("WIDE.PIC", picture(200, 1));
    // Width 0 and height 5. It reads as a picture without pixels, so the fault comes from writing
    // the PNG and names out.png. The length is given because the text would otherwise end at its
    // leading zero.
    folder.write("FLAT.PIC", std::string("\0\5", 2));
    // Claims 5 x 5 pixels but holds one; SHORT.PAL below likewise stops at 700 of its 768 bytes.
    folder.write("SHORT.PIC", std::string("\5\5\1", 3));
    folder.write("SHORT.PAL", std::string(700, '\1'));
    folder.write("text.png", "hello\n");
    folder.write("BAD.GPL", "GIMP Palette\n1 2 256\n");
    // Far past any picture or palette, as a device or a wrong file would be.
    folder.write("HUGE.PNG", "");
    // Grows the empty file to 17 MiB, just over the 16 MiB limit, without building that much data
    // in the test.
    std::filesystem::resize_file(folder.path() + "/HUGE.PNG", std::uintmax_t(17) << 20);
    // `err` is the line without the program's name and the line feed, which the loop adds. It is a
    // std::string so that it can be joined to the literal before it. In the tiling case 200 pixels
    // doubled make 400, more than the 255 a size byte can hold.
    const struct {
        const char* args;
        std::string err;
    } cases[] = {
        {"", "give one input file and one output file (see --help)"},
        {"A.PIC", "give one input file and one output file (see --help)"},
        {"A.PIC out.png extra", "give one input file and one output file (see --help)"},
        {"--bogus A.PIC out.png", "unknown option or missing value: '--bogus' (see --help)"},
        {"A.PIC out.png --tile", "unknown option or missing value: '--tile' (see --help)"},
        {"--from gif A.PIC out.png", "--from takes pic, png, pal, jasc or gpl, not 'gif'"},
        {"--to jpg A.PIC out.png", "--to takes pic, png, pal, jasc or gpl, not 'jpg'"},
        {"A.PIC out.gpl", "A.PIC is a picture and out.gpl a palette: pictures convert to pictures"},
        {"BAD.GPL out.png", "BAD.GPL is a palette and out.png a picture: palettes convert to palettes"},
        {"BAD.GPL out.pal", "BAD.GPL: Palette line 2: value over 255"},
        {"--palette BAD.GPL A.PIC out.png", "BAD.GPL: Palette line 2: value over 255"},
        {"--tile 0x2 A.PIC out.png", "--tile takes NxM, each 1-16, not '0x2'"},
        {"--tile 17x1 A.PIC out.png", "--tile takes NxM, each 1-16, not '17x1'"},
        {"--tile 2x2x A.PIC out.png", "--tile takes NxM, each 1-16, not '2x2x'"},
        {"NONE.PIC out.png", "NONE.PIC: No such file or directory"},
        {". out.png", ".: Is a directory"},
        {"--palette . A.PIC out.png", ".: Is a directory"},
        {"SHORT.PIC out.png", "SHORT.PIC: the file ends early"},
        {"text.png out.pic", "text.png: not a PNG file"},
        {"--palette SHORT.PAL A.PIC out.png", "SHORT.PAL: the file ends early"},
        {"--palette NONE.PAL A.PIC out.png", "NONE.PAL: No such file or directory"},
        {"FLAT.PIC out.png", "out.png: a PNG needs at least one pixel"},
        {"--tile 2x1 WIDE.PIC out.pic", "out.pic: a picture file holds at most 255 x 255 pixels, not 400 x 1"},
        {"A.PIC no-folder/out.png", "no-folder/out.png: No such file or directory"},
        {"--to png A.PIC .", ".: cannot be written"},
        {"HUGE.PNG out.pic", "HUGE.PNG: over 16 MiB, larger than any picture or palette file"},
        {"--palette HUGE.PNG A.PIC out.png", "HUGE.PNG: over 16 MiB, larger than any picture or palette file"},
    };
    for (const auto& c : cases) {
        const child_process::Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.err, "mosak-convert: " + c.err + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // The cases share one folder, so this runs after each of them: an output left behind is
        // reported with the arguments that made it.
        EXPECT_FALSE(exists("out.png") || exists("out.pic") || exists("out.gpl") || exists("out.pal")) << c.args;
    }
}

TEST_F(Convert, PalettesConvertToEveryKindAndBack) {
    folder.write("RAMP.PAL", ramp_palette());
    // Raw to GIMP to JASC and back to raw. Equal bytes at the end show that no 6-bit value is
    // changed by the steps between.
    EXPECT_EQ(run("RAMP.PAL ramp.gpl").status, 0);
    EXPECT_EQ(run("ramp.gpl RAMP.JASC").status, 0);
    EXPECT_EQ(run("RAMP.JASC BACK.PAL").status, 0);
    EXPECT_EQ(bytes("BACK.PAL"), as_bytes(ramp_palette()));
    const std::string ramp_bytes = ramp_palette();
    formats::palette6 ramp;
    std::copy(ramp_bytes.begin(), ramp_bytes.end(), ramp.begin());
    EXPECT_EQ(bytes("ramp.gpl"), as_bytes(formats::write_palette(ramp, formats::palette_kind::gimp)));
    EXPECT_EQ(bytes("RAMP.JASC"), as_bytes(formats::write_palette(ramp, formats::palette_kind::jasc)));
    // By its ending, .PAL would be written raw, as BACK.PAL was; --to makes it JASC.
    EXPECT_EQ(run("--to jasc ramp.gpl AS-JASC.PAL").status, 0);
    EXPECT_EQ(bytes("AS-JASC.PAL"), bytes("RAMP.JASC"));
    EXPECT_EQ(run("--from gpl --to gpl ramp.gpl copy.txt").status, 0);
    EXPECT_EQ(bytes("copy.txt"), bytes("ramp.gpl"));

    // A palette of any kind gives a picture file its colours.
    folder.write("A.PIC", picture(2, 1));
    // Two colours only, with 8-bit values: 255 becomes 63, and 128 becomes 32, since 128 * 63 /
    // 255 is about 31.6. Entry 2 is not in the file and keeps start-up green, (0, 42, 0).
    folder.write("TWO.GPL", "GIMP Palette\n255 255 255 White\n128 0 0\n");
    EXPECT_EQ(run("--palette TWO.GPL A.PIC two.png").status, 0);
    const formats::read_result png = formats::read_png(bytes("two.png"), formats::palette6{});
    ASSERT_EQ(png.error, formats::fault::none);
    EXPECT_EQ(std::vector<uint8_t>(png.pic.palette.begin(), png.pic.palette.begin() + 9),
              (std::vector<uint8_t>{63, 63, 63, 32, 0, 0, 0, 42, 0}))
        << "two from the file, the rest the start-up colours";
}

TEST_F(Convert, HelpAndVersionGoToStandardOutput) {
    const child_process::Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: mosak-convert [OPTION]... IN OUT\n", 0), 0u) << help.out;
    for (const char* option : {"--from", "--to", "--palette", "--tile", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const child_process::Result version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "mosak-convert 1.0.0\n");
}

}  // namespace
