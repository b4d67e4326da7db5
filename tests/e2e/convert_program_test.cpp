// mosak-convert as a user runs it: files in, files out, one line on
// standard error for every fault, with exit status 1 (status 2 for a command
// line that makes no sense).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/run_folder.h"
#include "formats/formats.h"
#include "formats/palette_files.h"
#include "support/png_maker.h"

namespace {

// Must be absolute, as the converter is started from inside the run folder. It must also hold no
// single quote, because shell() puts it between single quotes.
const std::string convert = std::string(MOSAK_BUILD_DIR) + "/mosak-convert";

struct Convert : ::testing::Test {
    RunFolder folder{{}};

    // Runs the converter in the folder with `args`, words apart by blanks.
    child_process::Result run(const std::string& args) const {
        // The converter's path becomes args[0]. The rest is split at white space with no quoting,
        // so a case can hold neither a file name with a blank in it nor an empty argument.
        std::vector<std::string> line{convert};
        std::istringstream words(args);
        for (std::string word; words >> word;) line.push_back(word);
        child_process::Result r = child_process::run(line, 20000, {}, folder.path());
        EXPECT_TRUE(r.finished) << args;
        return r;
    }
    // Runs `command` with /bin/sh in the folder, `convert` standing for the
    // converter: pipes and redirections as a person types them.
    child_process::Result shell(std::string command) const {
        // The search takes in the blank after the word but replaces the seven letters alone, so
        // the blank stays. Afterwards the path's own ending, mosak-convert, is followed by the
        // closing quote and no longer matches. Without that quote the loop would find its own
        // replacement again and never end.
        for (size_t at; (at = command.find("convert ")) != std::string::npos;)
            command.replace(at, 7, "'" + convert + "'");
        child_process::Result r = child_process::run({"/bin/sh", "-c", command}, 20000, {}, folder.path());
        EXPECT_TRUE(r.finished) << command;
        return r;
    }
    std::vector<uint8_t> bytes(const std::string& name) const {
        return png_maker::read_file(folder.path() + "/" + name);
    }
    // True when the file can be opened for reading. Nothing is read, so an empty file counts as
    // existing too, and a failed conversion that leaves one behind is noticed.
    bool exists(const std::string& name) const { return std::ifstream(folder.path() + "/" + name).good(); }
};

// Builds a picture file: a byte of width, a byte of height, then one byte per pixel, row by row.
// As 37 is odd, the values repeat only after 256 pixels, so a shifted or swapped pixel shows. For
// example, picture(2, 1) is the bytes 2, 1, 5, 42.
std::string picture(int w, int h) {
    std::string b{char(w), char(h)};
    for (int n = 0; n < w * h; n++) b += char((n * 37 + 5) % 256);
    return b;
}

// 256 colours of three values each, all within the six-bit range 0 to 63. The values go 0, 7, 14
// and so on up to 63, then wrap to 6, and so differ from the start-up colours.
std::string ramp_palette() {
    std::string b;
    for (int n = 0; n < 768; n++) b += char((n * 7) % 64);
    return b;
}

// Turns text into unsigned bytes for comparing with file contents. A char of 200, negative where
// char is signed, comes out as 200 again.
std::vector<uint8_t> as_bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(Convert, PictureFileThroughPngComesBackByteForByteWithItsPalette) {
    folder.write("A.PIC", picture(17, 9));
    folder.write("RAMP.PAL", ramp_palette());
    child_process::Result r = run("--palette RAMP.PAL A.PIC a.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const formats::read_result png = formats::read_png(bytes("a.png"), formats::palette6{});
    ASSERT_EQ(png.error, formats::fault::none) << formats::describe(png);
    // The picture file has no place for colours, so they can have reached the PNG through
    // --palette alone. Comparing all 768 values shows that six-bit colours survive being written
    // to the PNG and read back.
    EXPECT_EQ(std::vector<uint8_t>(png.pic.palette.begin(), png.pic.palette.end()),
              as_bytes(ramp_palette()));
    r = run("a.png B.PIC");
    EXPECT_EQ(r.status, 0) << r.err;
    // The way back drops the palette: B.PIC must be the 2 size bytes and 153 pixels of the first
    // file and nothing more.
    EXPECT_EQ(bytes("B.PIC"), as_bytes(picture(17, 9)));
    // Without --palette: the start-up colours of the 256-colour mode.
    EXPECT_EQ(run("A.PIC plain.PNG").status, 0);
    // The output was named plain.PNG, so the ending has to be recognised in capitals too.
    const formats::read_result plain = formats::read_png(bytes("plain.PNG"), formats::palette6{});
    ASSERT_EQ(plain.error, formats::fault::none);
    EXPECT_EQ(std::vector<uint8_t>(plain.pic.palette.begin(), plain.pic.palette.begin() + 6),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 42}));
}

// A file's own 8-bit colours go through unchanged: an indexed PNG of 3
// entries with a transparency comes out with the same palette and tRNS, and
// a GIMP palette's 204, 0, 0 stays 204, 0, 0 in the PNG and the JASC-PAL made
// from it.
TEST_F(Convert, EightBitColoursOfFilesGoThroughUnchanged) {
    // An indexed image whose palette has close neighbours such as 1, 2, 3 and 250, 249. Six bits
    // have 64 levels for 256 values, so a detour through them could not keep all of these apart.
    // The two alpha values for three colours check that a short transparency list comes back at
    // its own length.
    png_maker::image i;
    i.width = 3, i.height = 2, i.colour_type = 3;
    i.samples = {0, 1, 2, 2, 1, 0};
    i.palette = {204, 0, 0, 1, 2, 3, 250, 249, 6};
    i.transparent = {0, 77};
    folder.write("in.png", png_maker::make(i));
    ASSERT_EQ(run("in.png out.png").status, 0);
    const formats::read_result again = formats::read_png(bytes("out.png"), formats::palette6{});
    ASSERT_EQ(again.error, formats::fault::none);
    EXPECT_EQ(again.pic.colours, 3);
    EXPECT_EQ(std::vector<uint8_t>(again.pic.colours8.begin(), again.pic.colours8.begin() + 9), i.palette);
    EXPECT_EQ(again.pic.alpha, i.transparent);

    folder.write("brick.gpl", "GIMP Palette\n204 0 0\tbrick\n1 2 3\n");
    // The two pixels have the indices 5 and 42, beyond the two colours of brick.gpl. The palette's
    // own values must arrive unchanged even though no pixel uses them.
    folder.write("T.PIC", picture(2, 1));
    ASSERT_EQ(run("--palette brick.gpl T.PIC t.png").status, 0);
    const formats::read_result t = formats::read_png(bytes("t.png"), formats::palette6{});
    ASSERT_EQ(t.error, formats::fault::none);
    EXPECT_EQ(std::vector<uint8_t>(t.pic.colours8.begin(), t.pic.colours8.begin() + 6),
              (std::vector<uint8_t>{204, 0, 0, 1, 2, 3}));
    ASSERT_EQ(run("brick.gpl brick.jasc").status, 0);
    const std::vector<uint8_t> jasc = bytes("brick.jasc");
    // The line breaks on both sides of the search text keep 204 from matching inside a longer
    // line, and they demand CR LF line ends.
    EXPECT_NE(std::string(jasc.begin(), jasc.end()).find("\r\n204 0 0\r\n1 2 3\r\n"), std::string::npos);
}

TEST_F(Convert, TileMakesASheetAndFromToOverrideTheEndings) {
    folder.write("T.PIC", picture(3, 2));
    // The ending .dat names no kind of file, so --to decides. The options are given here and below
    // both with an equals sign and with a blank, and both before and after the file names.
    EXPECT_EQ(run("--tile 4x3 --to=png T.PIC sheet.dat").status, 0);
    const formats::read_result sheet = formats::read_png(bytes("sheet.dat"), formats::palette6{});
    ASSERT_EQ(sheet.error, formats::fault::none) << formats::describe(sheet);
    const formats::picture one = formats::read_picture_file(as_bytes(picture(3, 2))).pic;
    EXPECT_EQ(sheet.pic.width, 12);
    EXPECT_EQ(sheet.pic.height, 6);
    EXPECT_EQ(sheet.pic.indices, formats::tiled(one, 4, 3).indices);
    // Tiles the sheet again: 12 x 6 pixels taken 1 x 2 make 12 x 12, the same as the 3 x 2
    // original tiled 4 x 6. The output is a picture file in spite of its name S.png, because --to
    // goes before the ending.
    EXPECT_EQ(run("--from png sheet.dat --tile=1x2 S.png --to pic").status, 0);
    EXPECT_EQ(bytes("S.png"), formats::write_picture_file(formats::tiled(one, 4, 6)));
}

TEST_F(Convert, ColourPngTakesTheNearestColoursOfThePalette) {
    // Two RGB pixels with 16-bit samples. 0xAAAA is two thirds of 0xFFFF, just as 42 is two thirds
    // of 63, so the first pixel matches the start-up colour 0, 0, 42 at index 1. The second is
    // white and must get index 15. The expected file is the size 2, 1 followed by those two
    // indices.
    png_maker::image s{2, 1, 2, 16, true, {0, 0, 0xAAAA, 0xFFFF, 0xFFFF, 0xFFFF}, {}, {}};
    const std::vector<uint8_t> png = png_maker::make(s);
    folder.write("c.png", png);
    EXPECT_EQ(run("c.png C.PIC").status, 0);
    EXPECT_EQ(bytes("C.PIC"), (std::vector<uint8_t>{2, 1, 1, 15}));
}

TEST_F(Convert, EveryFaultIsOneLineWithItsExitStatus) {
    folder.write("A.PIC", picture(2, 2));
    folder.write("WIDE.PIC", picture(200, 1));
    // Width 0 and height 5: complete as a picture file, since it promises no pixels, but nothing a
    // PNG could hold. The length is passed because the text starts with a zero byte, which would
    // otherwise end it at once.
    folder.write("FLAT.PIC", std::string("\0\5", 2));
    // Promises 5 x 5 pixels and holds one.
    folder.write("SHORT.PIC", std::string("\5\5\1", 3));
    folder.write("SHORT.PAL", std::string(700, '\1'));
    folder.write("text.png", "hello\n");
    folder.write("BAD.GPL", "GIMP Palette\n1 2 256\n");
    // Far past any picture or palette, as a device or a wrong file would be.
    folder.write("HUGE.PNG", "");
    // Sets the length to 17 MiB without writing the data, one MiB over the limit that the message
    // names.
    std::filesystem::resize_file(folder.path() + "/HUGE.PNG", std::uintmax_t(17) << 20);
    folder.write("GOOD.GPL", "GIMP Palette\n1 2 3\n");
    const int usage = 2;  // a command line that makes no sense
    // A case without a status expects 1. BAD.GPL shows the order of the checks: with out.png the
    // clash of kinds is reported as a usage error, and its value of 256 comes up only once the
    // command line makes sense. WIDE.PIC is 200 pixels wide, so two tiles across make 400, over
    // the 255 that one size byte can hold.
    const struct {
        const char* args;
        std::string err;
        int status = 1;
    } cases[] = {
        {"", "give one input file and one output file (see --help)", usage},
        {"A.PIC", "give one input file and one output file (see --help)", usage},
        {"A.PIC out.png extra", "give one input file and one output file (see --help)", usage},
        {"--bogus A.PIC out.png", "unknown option or missing value: '--bogus' (see --help)", usage},
        {"A.PIC out.png --tile", "unknown option or missing value: '--tile' (see --help)", usage},
        {"--from gif A.PIC out.png", "--from takes pic, png, pal, jasc or gpl, not 'gif'", usage},
        {"--to jpg A.PIC out.png", "--to takes pic, png, pal, jasc or gpl, not 'jpg'", usage},
        {"A.PIC out.gpl", "A.PIC is a picture and out.gpl a palette: pictures convert to pictures", usage},
        {"BAD.GPL out.png", "BAD.GPL is a palette and out.png a picture: palettes convert to palettes", usage},
        {"--tile 2x2 GOOD.GPL out.pal", "--tile does nothing to a palette (see --help)", usage},
        {"--palette GOOD.GPL GOOD.GPL out.pal", "--palette does nothing to a palette (see --help)", usage},
        {"--palette GOOD.GPL - out.gpl", "--palette does nothing to a palette (see --help)", usage},
        {"BAD.GPL out.pal", "BAD.GPL: Palette line 2: value over 255"},
        {"--palette BAD.GPL A.PIC out.png", "BAD.GPL: Palette line 2: value over 255"},
        {"--tile 0x2 A.PIC out.png", "--tile takes NxM, each 1-16, not '0x2'", usage},
        {"--tile 17x1 A.PIC out.png", "--tile takes NxM, each 1-16, not '17x1'", usage},
        {"--tile 2x2x A.PIC out.png", "--tile takes NxM, each 1-16, not '2x2x'", usage},
        {"NONE.PIC out.png", "NONE.PIC: No such file or directory"},
        {". out.png", ".: Is a directory"},
        {"--palette . A.PIC out.png", ".: Is a directory"},
        {"SHORT.PIC out.png", "SHORT.PIC: the file ends early"},
        {"text.png out.pic", "text.png: not a PNG file"},
        {"--palette SHORT.PAL A.PIC out.png", "SHORT.PAL: not a palette file"},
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
        EXPECT_EQ(r.status, c.status) << c.args;
        // Compares the whole of standard error, so a second line or a note from a library fails
        // the case as well.
        EXPECT_EQ(r.err, "mosak-convert: " + c.err + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // All cases share one folder and nothing is cleared in between, so an output left behind
        // by one case also fails the ones after it. The first failure in the log is the one to
        // look at.
        EXPECT_FALSE(exists("out.png") || exists("out.pic") || exists("out.gpl") || exists("out.pal")) << c.args;
    }
}

TEST_F(Convert, PalettesConvertToEveryKindAndBack) {
    folder.write("RAMP.PAL", ramp_palette());
    // A ring through all three kinds: raw six-bit values to GIMP text, on to JASC text and back to
    // raw. One value rounded differently on the way would change BACK.PAL.
    EXPECT_EQ(run("RAMP.PAL ramp.gpl").status, 0);
    EXPECT_EQ(run("ramp.gpl RAMP.JASC").status, 0);
    EXPECT_EQ(run("RAMP.JASC BACK.PAL").status, 0);
    EXPECT_EQ(bytes("BACK.PAL"), as_bytes(ramp_palette()));
    const std::string ramp_bytes = ramp_palette();
    formats::palette6 ramp;
    std::copy(ramp_bytes.begin(), ramp_bytes.end(), ramp.begin());
    EXPECT_EQ(bytes("ramp.gpl"), as_bytes(formats::write_palette(ramp, formats::palette_kind::gimp)));
    EXPECT_EQ(bytes("RAMP.JASC"), as_bytes(formats::write_palette(ramp, formats::palette_kind::jasc)));
    // The ending .PAL alone gives the raw 768 bytes, as BACK.PAL above shows, so this needs --to
    // to win over the name.
    EXPECT_EQ(run("--to jasc ramp.gpl AS-JASC.PAL").status, 0);
    EXPECT_EQ(bytes("AS-JASC.PAL"), bytes("RAMP.JASC"));
    EXPECT_EQ(run("--from gpl --to gpl ramp.gpl copy.txt").status, 0);
    EXPECT_EQ(bytes("copy.txt"), bytes("ramp.gpl"));

    // A palette of any kind gives a picture file its colours.
    folder.write("A.PIC", picture(2, 1));
    folder.write("TWO.GPL", "GIMP Palette\n255 255 255 White\n128 0 0\n");
    EXPECT_EQ(run("--palette TWO.GPL A.PIC two.png").status, 0);
    const formats::read_result png = formats::read_png(bytes("two.png"), formats::palette6{});
    ASSERT_EQ(png.error, formats::fault::none);
    // Eight-bit values are brought down to six bits: 255 becomes 63 and 128 becomes 32. The third
    // colour is not in the file and must be the start-up colour 0, 42, 0.
    EXPECT_EQ(std::vector<uint8_t>(png.pic.palette.begin(), png.pic.palette.begin() + 9),
              (std::vector<uint8_t>{63, 63, 63, 32, 0, 0, 0, 42, 0}))
        << "two from the file, the rest the start-up colours";
}

// The first bytes of other programs' pictures, as far as a reader needs to
// tell them.
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string bitmap_2x2() {
    std::string pixels(16, '\x40');  // two rows of 2 x 3 bytes, each padded to 8
    // The information header adds up to the 40 bytes it states: twelve for its length, width and
    // height, four for one plane of 24 bits, and six fields of four bytes. With the 14 bytes of
    // the file header in front, the pixels begin at 54 and the file is 70 bytes long.
    std::string info = le32(40) + le32(2) + le32(2) + std::string("\1\0\x18\0", 4) + le32(0) + le32(16) +
                       le32(2835) + le32(2835) + le32(0) + le32(0);
    return "BM" + le32(54 + 16) + le32(0) + le32(54) + info + pixels;
}

// As long as a six-bit palette file, but with values up to 255. The 14th byte, 13 * 5 = 65, is the
// first over 63 and rules out a reading as six-bit colours.
std::string table8() {
    std::string b;
    for (int n = 0; n < 768; n++) b += char((n * 5) % 256);
    return b;
}

// Files from other programs, made here: each comes in as what it is, or is
// refused in one line with nothing written.
TEST_F(Convert, FilesFromOtherProgramsComeInAsWhatTheyAreOrAreRefused) {
    const std::string a_pic = picture(13, 9);
    folder.write("A.PIC", a_pic);
    formats::picture a = formats::read_picture_file(as_bytes(a_pic)).pic;
    const std::vector<uint8_t> a_png = formats::write_png(a);
    folder.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(300, '\x21'));
    // JPEG data under the name of a picture file. Its first two bytes would also pass as a size of
    // 255 x 216, so the contents have to be looked at before the ending is believed. The case with
    // --from pic shows the other side: forced to that reading, photo.jpg just ends early.
    folder.write("jpeg-inside.pic", std::string("\xFF\xD8\xFF\xDB", 4) + std::string(300, '\x21'));
    folder.write("anim.gif", std::string("GIF89a\2\0\2\0\0\0\0", 13) + std::string(40, '\0'));
    folder.write("image.bmp", bitmap_2x2());
    folder.write("image.webp", "RIFF" + le32(30) + "WEBPVP8 " + std::string(22, '\x05'));
    folder.write("scan.tif", std::string("II*\0\x08\0\0\0", 8) + std::string(40, '\0'));
    folder.write("big.qoi", "qoif" + std::string(30, '\x01'));
    // With no bytes to look at, the name is all there is to go by, and the message still has to
    // call it a JPEG picture.
    folder.write("empty.jpg", "");
    folder.write("png-inside.pic", a_png);
    folder.write("png-inside.jpg", a_png);
    // The last 12 bytes of a PNG are its IEND chunk: length, type and checksum with no data. All
    // pixels come before it, so the picture must still be read.
    folder.write("no-iend.png", std::vector<uint8_t>(a_png.begin(), a_png.end() - 12));
    std::vector<uint8_t> padded = a_png;
    // A complete PNG with 17 MiB of zeros behind it. The limit counts the size of the file, not
    // what the picture needs.
    padded.resize(padded.size() + (size_t(17) << 20));
    folder.write("padded.png", padded);
    folder.write("zeros.png", png_maker::indexed_with_extra_data(13, 9, uint64_t(64) << 20));
    folder.write("TABLE8.PAL", table8());
    // A small p in the first line is accepted, while the extra s in MISTYPED.GPL is refused.
    folder.write("lower.gpl", "GIMP palette\nname: red\n255 0 0 Red\n");
    folder.write("MISTYPED.GPL", "GIMP Palettes\n255 0 0 Red\n");
    folder.write("cr.jasc", "JASC-PAL\r0100\r2\r255 0 0\r204 0 0\r");
    const std::string reads = "; mosak reads PNG and its own picture files";
    const std::string writes =
        "; mosak writes PNG and its own picture files (--to=pic or --to=png writes one under any name)";
    // An empty function for the cases that must fail. The loop moves on before it reaches check()
    // for them; calling an empty std::function would throw.
    const std::function<void()> nothing;
    const struct {
        const char* args;
        std::string err;  // empty when it converts
        std::function<void()> check;
    } cases[] = {
        {"photo.jpg out.png", "photo.jpg: a JPEG picture" + reads, nothing},
        {"jpeg-inside.pic out.png", "jpeg-inside.pic: a JPEG picture" + reads, nothing},
        {"--from png photo.jpg out.png", "photo.jpg: a JPEG picture" + reads, nothing},
        {"empty.jpg out.png", "empty.jpg: a JPEG picture" + reads, nothing},
        {"anim.gif out.png", "anim.gif: a GIF picture" + reads, nothing},
        {"image.bmp out.png", "image.bmp: a BMP picture" + reads, nothing},
        {"image.webp out.pic", "image.webp: a WebP picture" + reads, nothing},
        {"scan.tif out.png", "scan.tif: a TIFF picture" + reads, nothing},
        {"big.qoi out.png", "big.qoi: a QOI picture" + reads, nothing},
        {"--from pic photo.jpg out.pic", "photo.jpg: the file ends early", nothing},
        {"A.PIC out.jpg", "out.jpg: the name of a JPEG picture" + writes, nothing},
        {"A.PIC out.WebP", "out.WebP: the name of a WebP picture" + writes, nothing},
        {"--palette photo.jpg A.PIC out.png", "photo.jpg: not a palette file", nothing},
        {"--palette A.PIC A.PIC out.png", "A.PIC: not a palette file", nothing},
        {"--palette png-inside.pic A.PIC out.png", "png-inside.pic: not a palette file", nothing},
        {"MISTYPED.GPL out.pal", "MISTYPED.GPL: Palette line 1: not GIMP Palette", nothing},
        {"padded.png out.pic", "padded.png: over 16 MiB, larger than any picture or palette file", nothing},
        {"--to=png A.PIC out.jpg", "", [&] {
             // The file is a PNG under the name out.jpg: --to=png lifts the refusal that the same
             // name meets without it.
             EXPECT_EQ(formats::read_png(bytes("out.jpg"), formats::palette6{}).pic.indices, a.indices);
         }},
        {"png-inside.pic out.pic", "", [&] { EXPECT_EQ(bytes("out.pic"), as_bytes(a_pic)); }},
        {"png-inside.jpg out.pic", "", [&] { EXPECT_EQ(bytes("out.pic"), as_bytes(a_pic)); }},
        {"no-iend.png out.pic", "", [&] { EXPECT_EQ(bytes("out.pic"), as_bytes(a_pic)); }},
        {"zeros.png out.pic", "", [&] {
             const std::vector<uint8_t> out = bytes("out.pic");
             // 2 size bytes and 117 pixels, however much else the PNG carried. This is an ASSERT
             // because the lines below index into the bytes; the last one reads the bottom right
             // pixel at (12, 8), where 12 + 16 * 8 = 140 is expected.
             ASSERT_EQ(out.size(), 2u + 13 * 9);
             EXPECT_EQ(out[0], 13);
             EXPECT_EQ(out[2 + 13 * 8 + 12], 12 + 16 * 8);
         }},
        {"TABLE8.PAL out.gpl", "", [&] {
             // Colour 1 is made of the values n = 3, 4, 5 of table8(), hence 15, 20, 25. Colour 51
             // starts at n = 153, where 765 wraps to 253, followed by 2 and 7. The numbers are
             // padded to three places.
             const std::vector<uint8_t> gpl = bytes("out.gpl");
             const std::string text(gpl.begin(), gpl.end());
             EXPECT_NE(text.find("\n 15  20  25\tIndex 1\n"), std::string::npos) << "8-bit values, kept";
             EXPECT_NE(text.find("\n253   2   7\tIndex 51\n"), std::string::npos) << "8-bit values, kept";
         }},
        {"--palette TABLE8.PAL A.PIC out.png", "", [&] {
             const formats::read_result png = formats::read_png(bytes("out.png"), formats::palette6{});
             ASSERT_EQ(png.error, formats::fault::none);
             EXPECT_EQ(std::string(png.pic.colours8.begin(), png.pic.colours8.end()), table8());
         }},
        {"lower.gpl out.pal", "", [&] {
             const std::vector<uint8_t> pal = bytes("out.pal");
             ASSERT_EQ(pal.size(), 768u);
             // One colour in the file, but a raw palette always has 256: red goes from 255 to 63,
             // and the colour after it is the start-up blue.
             EXPECT_EQ(std::vector<uint8_t>(pal.begin(), pal.begin() + 6),
                       (std::vector<uint8_t>{63, 0, 0, 0, 0, 42}));
         }},
        {"cr.jasc out.gpl", "", [&] {
             const std::vector<uint8_t> gpl = bytes("out.gpl");
             const std::string text(gpl.begin(), gpl.end());
             // Lines that end in CR alone must be told apart too, or the two colours would run
             // together.
             EXPECT_NE(text.find("\n255   0   0\tIndex 0\n204   0   0\tIndex 1\n"), std::string::npos);
         }},
    };
    for (const auto& c : cases) {
        // Clears each possible output first, so that what exists after the run was written by this
        // case. Removing a file that is not there is no error.
        for (const char* out : {"out.png", "out.pic", "out.jpg", "out.WebP", "out.pal", "out.gpl"})
            std::filesystem::remove(folder.path() + "/" + out);
        const child_process::Result r = run(c.args);
        EXPECT_EQ(r.out, "") << c.args;
        if (!c.err.empty()) {
            EXPECT_EQ(r.status, 1) << c.args;
            EXPECT_EQ(r.err, "mosak-convert: " + c.err + "\n") << c.args;
            for (const char* out : {"out.png", "out.pic", "out.jpg", "out.WebP", "out.pal", "out.gpl"})
                EXPECT_FALSE(exists(out)) << c.args << ": " << out;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.args;
        // Puts the arguments into the failure messages of the check, which do not name the case
        // themselves. An ASSERT inside a check leaves just that function, so the loop goes on with
        // the next case.
        SCOPED_TRACE(c.args);
        c.check();
    }
}

// "-" is standard input or output, for pictures and palettes alike, and a
// pipe or /dev/stdout named as the output is written straight through.
TEST_F(Convert, StandardInputAndOutputThroughPipes) {
    const std::string t_pic = picture(7, 5);
    folder.write("T.PIC", t_pic);
    folder.write("RAMP.PAL", ramp_palette());
    folder.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, '\x21'));
    // Standard input has no name to judge by, so a bare "-" as the input is recognised by its
    // contents. Where the output is "-" and there is no --to, the kind of the input is kept: T.PIC
    // comes out as a picture file and RAMP.PAL as 768 raw bytes.
    const struct {
        const char* command;
        const char* result;  // the file that must hold `want`
        std::string want;
    } pipes[] = {
        {"convert --to=png T.PIC - | convert - back.pic", "back.pic", t_pic},
        {"convert - out.png < T.PIC && convert out.png back.pic", "back.pic", t_pic},
        {"convert T.PIC - > back.pic", "back.pic", t_pic},
        {"convert T.PIC /dev/stdout > back.pic", "back.pic", t_pic},
        {"convert --to=png T.PIC /dev/stdout | cat > out.png && convert out.png back.pic", "back.pic", t_pic},
        {"cat T.PIC | convert --from=pic - - | cat > back.pic", "back.pic", t_pic},
        {"convert --to=gpl RAMP.PAL - | convert - back.pal", "back.pal", ramp_palette()},
        {"convert RAMP.PAL - > back.pal", "back.pal", ramp_palette()},
    };
    for (const auto& p : pipes) {
        // Several cases write back.pic with the same expected contents, so a copy left by an
        // earlier one would hide a command that wrote nothing.
        std::filesystem::remove(folder.path() + "/" + p.result);
        const child_process::Result r = shell(p.command);
        // The shell returns the status of the last command in a pipe, which is cat in some cases.
        // A converter that fails earlier in the pipe shows up through standard error or the
        // contents of the result.
        EXPECT_EQ(r.status, 0) << p.command << ": " << r.err;
        EXPECT_EQ(r.err, "") << p.command;
        EXPECT_EQ(bytes(p.result), as_bytes(p.want)) << p.command;
    }
    const child_process::Result jpeg = shell("convert - out.png < photo.jpg");
    EXPECT_EQ(jpeg.status, 1);
    // With no file name to report, the message says "standard input" in its place.
    EXPECT_EQ(jpeg.err,
              "mosak-convert: standard input: a JPEG picture; mosak reads PNG and its own picture files\n");
}

TEST_F(Convert, HelpAndVersionGoToStandardOutput) {
    const child_process::Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The usage line must be the very first thing printed; the options below may stand anywhere in
    // the text.
    EXPECT_EQ(help.out.rfind("Usage: mosak-convert [OPTION]... IN OUT\n", 0), 0u) << help.out;
    for (const char* option : {"--from", "--to", "--palette", "--tile", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const child_process::Result version = run("--version");
    EXPECT_EQ(version.status, 0);
    // Compared in full, so this line has to change together with the version that the converter
    // prints.
    EXPECT_EQ(version.out, "mosak-convert 1.0.0\n");
}

}  // namespace
