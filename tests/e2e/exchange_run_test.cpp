// The pattern as PNG through the menus: exported whole and as a tiled sheet,
// and PNG files imported as "Load" loads picture files.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/pattern_run.h"
#include "formats/formats.h"
#include "support/png_maker.h"

namespace {

using dialog_on_screen::asks;
using dialog_on_screen::asks_for_text;
using dialog_on_screen::asks_for_value;
using editor_screen::screen_is;

// The screen must show this text letter for letter. One test also asserts that it is absent, and a
// misspelling here would let that check pass unnoticed.
const std::string palette_question = "Use the file's palette?";

using Exchange = PatternRun;

// Returns a copy, so a snapshot taken in one step can be compared with the display after later
// steps have changed it. Colour n occupies bytes 3 * n to 3 * n + 2.
formats::palette6 dac() {
    formats::palette6 p;
    std::memcpy(p.data(), platform::pc().dac, p.size());
    return p;
}

// Built from the iterator range, so zero bytes inside a PNG are kept instead of ending the string.
std::string as_string(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A palette file whose colour n is (n % 64, 63 - n % 64, n / 4).
std::string ramp_palette_file() {
    // The three components stay within 0 to 63, and the file comes to 768 bytes. Colour 200, for
    // example, is (8, 55, 50).
    std::string bytes;
    for (int n = 0; n < 256; n++) bytes += {char(n % 64), char(63 - n % 64), char(n / 4)};
    return bytes;
}

// The reader gets a value-initialised palette instead of the display's, so a result that matches
// the loaded display colours shows that they were stored in the file.
formats::read_result read_back(const PatternRun& run, const std::string& name) {
    return formats::read_png(png_maker::read_file(run.folder.path() + "/" + name), formats::palette6{});
}

// Reads the live pattern row by row, putting cell (x, y) at x + w * y, the layout of a picture's
// indices. Call it from inside a check: steps are queued first and carried out by run(), so a call
// made while queuing would see the pattern too early.
std::vector<uint8_t> pattern_area(int w, int h) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) pixels.push_back(PatternRun::pattern(x, y));
    return pixels;
}

TEST_F(Exchange, ExportWritesTheWholePatternInTheDisplayColours) {
    // A palette unlike the start-up one, so an export that ignored the display colours would fail
    // the comparison below.
    folder.write("RAMP.PAL", ramp_palette_file());
    pick("Load Palette").answer("RAMP.PAL");
    pick_colour(4).draw(3, 2).pick_colour(200).draw(23, 19);
    // Gives the pattern a file name before the export, so the check on picname can tell exporting
    // from saving.
    pick("Save as...").answer("MINE.PIC");
    pick("Export PNG...").check([] { EXPECT_TRUE(asks_for_text(name_question)); });
    answer("OUT.PNG").check([this] {
        const formats::read_result r = read_back(*this, "OUT.PNG");
        // A failed ASSERT leaves just this lambda; it keeps the checks below from examining a
        // picture that was not read.
        ASSERT_EQ(r.error, formats::fault::none) << formats::describe(r);
        EXPECT_TRUE(r.indexed);
        // The drawn cells span columns 3 to 23 and rows 2 to 19, so a trimmed picture would be 21
        // x 18.
        EXPECT_EQ(r.pic.width, 24) << "not trimmed to the drawn pixels";
        EXPECT_EQ(r.pic.height, 20);
        EXPECT_EQ(r.pic.indices, pattern_area(24, 20));
        EXPECT_EQ(r.pic.indices[3 + 24 * 2], 4);
        EXPECT_EQ(r.pic.palette, dac());
        // The green of colour 200: 200 % 64 is 8, so 55 is expected. It must come back exact
        // although a PNG palette stores 8 bits per component.
        EXPECT_EQ(r.pic.palette[3 * 200 + 1], 63 - 200 % 64);
        EXPECT_STREQ(picname, "MINE.PIC") << "an export is not the pattern's file";
        EXPECT_FALSE(asks_for_text(name_question));
    });
    run();
}

TEST_F(Exchange, ExportTilesRepeatsThePatternInPhase) {
    // Marks at the top left, the top right and the bottom row, in three colours, so a shifted or
    // mirrored tile would show.
    pick_colour(4).draw(0, 0).pick_colour(9).draw(23, 0).pick_colour(12).draw(5, 19);
    menus.choose(host, "Export Tiles...");
    host.wait_ms(20).then([] { EXPECT_TRUE(asks_for_value("Tiles across:")); });
    // Across: 2, down to 1, wrapping to 16. Down: 2 up to 3.
    host.extended(80).wait_ms(5).extended(80).wait_ms(5).key(13).wait_ms(20);
    host.then([] { EXPECT_TRUE(asks_for_value("Tiles down:")); });
    // Up raises the count from 2 to 3, and Enter accepts it.
    host.extended(72).wait_ms(5).key(13).wait_ms(20);
    check([] { EXPECT_TRUE(asks_for_text(name_question)); });
    answer("SHEET.PNG").check([this] {
        const formats::read_result r = read_back(*this, "SHEET.PNG");
        ASSERT_EQ(r.error, formats::fault::none) << "384 wide: a sheet mosak reads";
        EXPECT_EQ(r.pic.width, 24 * 16);
        const std::vector<uint8_t> png = png_maker::read_file(folder.path() + "/SHEET.PNG");
        // The offset is that of the chunk's length field, so width lies at +8 to +11 and height at
        // +12 to +15, high byte first. The low two bytes are enough here: 384 is 1 << 8 | 128, and
        // 60 fits in the last byte.
        const size_t ihdr = png_maker::find_chunk(png, "IHDR");
        // Without this stop a missing header would make the lines below index far outside the
        // file.
        ASSERT_NE(ihdr, std::string::npos);
        EXPECT_EQ(png[ihdr + 10] << 8 | png[ihdr + 11], 24 * 16);
        EXPECT_EQ(png[ihdr + 14] << 8 | png[ihdr + 15], 20 * 3);
    });
    // The same sheet at a size that reads back: 1 x 1, then 3 x 2.
    menus.choose(host, "Export Tiles...");
    // The dialog starts from the previous answer, 16. Right goes up by one and wraps, so three
    // presses give 1, 2 and then 3.
    host.extended(77).wait_ms(5).extended(77).wait_ms(5).extended(77).wait_ms(5).key(13).wait_ms(20);
    // Down starts from the earlier 3, and Left lowers it to 2.
    host.extended(75).wait_ms(5).key(13).wait_ms(20);
    answer("SMALL.PNG").check([this] {
        const formats::read_result r = read_back(*this, "SMALL.PNG");
        ASSERT_EQ(r.error, formats::fault::none) << formats::describe(r);
        formats::picture one;
        // One copy of the pattern as it stands when this step runs, to be tiled for comparison.
        one.width = 24, one.height = 20, one.indices = pattern_area(24, 20);
        EXPECT_EQ(r.pic.width, 72);
        EXPECT_EQ(r.pic.height, 40);
        EXPECT_EQ(r.pic.indices, formats::tiled(one, 3, 2).indices);
        // This and the next two checks use plain numbers, so they would catch a mistake in
        // formats::tiled that the comparison above shares with the export.
        EXPECT_EQ(r.pic.indices[0], 4);
        // Row 0 of the second tile: it starts at column 24, and its column 23 holds the 9.
        EXPECT_EQ(r.pic.indices[24 + 23], 9);
        // Row 39 is row 19 of the lower tiles, 48 is where the third tile starts, and column 5
        // holds the 12.
        EXPECT_EQ(r.pic.indices[72 * 39 + 48 + 5], 12);
        EXPECT_EQ(r.pic.palette, dac());
    });
    run();
}

TEST_F(Exchange, CancelledOrEmptyExportWritesNothing) {
    draw(1, 1);
    pick("Export PNG...");
    // Escape after a complete name: the typed text must be dropped, not used.
    host.type("GONE.PNG").key(27);
    pick("Export PNG...").answer("");
    check([this] {
        // The two files are what the run folder holds at the start, so neither the cancelled nor
        // the empty name added one.
        EXPECT_EQ(listing(), (std::set<std::string>{"6X6.BLF", "MOSAK.MNU"}));
        EXPECT_FALSE(asks("Unable to save file."));
    });
    // 257 characters is more than the 255 that common Linux file systems allow in one name, so the
    // file cannot be created.
    pick("Export PNG...").answer(std::string(257, 'n')).check([] { EXPECT_TRUE(asks("Unable to save file.")); });
    press_key(13);
    pick("Export PNG...").answer("no-folder/X.PNG").check([] { EXPECT_TRUE(asks("Unable to save file.")); });
    press_key(13);
    // "." names a folder, which cannot be replaced by a file.
    pick("Export PNG...").answer(".").check([] { EXPECT_TRUE(asks("Unable to save file.")); });
    press_key(13).check([this] { EXPECT_EQ(listing(), (std::set<std::string>{"6X6.BLF", "MOSAK.MNU"})); });
    run();
}

// An indexed 4 x 3 picture with a palette of its own.
png_maker::image small_indexed() {
    // Twelve samples, row by row, all below the four palette entries. The palette uses just 0 and
    // 255, which become 0 and 63 on the display without rounding questions.
    png_maker::image s;
    s.width = 4, s.height = 3, s.colour_type = 3;
    s.samples = {1, 2, 3, 0, 0, 3, 2, 1, 1, 1, 0, 2};
    s.palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    return s;
}

// Builds what "Load" reads: width and height in one byte apiece, then one byte per pixel. Sizes
// and samples must therefore fit in a byte.
std::string picture_of(const png_maker::image& s) {
    std::string bytes{char(s.width), char(s.height)};
    for (unsigned v : s.samples) bytes += char(v);
    return bytes;
}

TEST_F(Exchange, ImportShowsTheScreenALoadOfTheSamePixelsShows) {
    const png_maker::image s = small_indexed();
    folder.write("SMALL.PNG", png_maker::make(s));
    folder.write("SMALL.PIC", picture_of(s));
    std::vector<uint8_t> loaded;
    // The screen after loading the same pixels from a picture file is the reference for both
    // imports below. It is captured by reference because it is filled while the script runs.
    draw(10, 10).pick("Load").answer("SMALL.PIC").check([&loaded] { loaded = PatternRun::screen(); });
    // Draws over the loaded picture, so an import that did nothing could not match the reference,
    // and gives the pattern a name the import must leave alone.
    draw(10, 10).pick("Save as...").answer("KEEP.PIC");
    pick("Import PNG...").check([] { EXPECT_TRUE(asks_for_text(load_question)); });
    answer("SMALL.PNG").check([] { EXPECT_TRUE(asks(palette_question)); });
    const formats::palette6 before = dac();
    press_key(27).check([&loaded, before] {
        EXPECT_EQ(PatternRun::screen(), loaded);
        EXPECT_EQ(dac(), before) << "No keeps the display colours";
        EXPECT_STREQ(picname, "KEEP.PIC") << "an imported PNG is not the pattern's file";
    });
    pick("Import PNG...").answer("SMALL.PNG").press_key(13).check([&loaded, before] {
        // The screen is compared as colour numbers, so it must equal the reference even though the
        // palette has now changed.
        EXPECT_EQ(PatternRun::screen(), loaded);
        formats::palette6 want = before;
        const uint8_t own[12] = {0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63};
        // Replaces the first 12 bytes, which are colours 0 to 3; the remaining colours keep their
        // display values.
        std::memcpy(want.data(), own, sizeof own);
        EXPECT_EQ(dac(), want) << "Yes: the file's four colours, the rest as they were";
    });
    run();
}

TEST_F(Exchange, AnImportIsOneStepThatUndoTakesBack) {
    folder.write("SMALL.PNG", png_maker::make(small_indexed()));
    // Two separate drawing steps before the import: a single undo must bring back both marks, not
    // remove one of them.
    pick_colour(9).draw(1, 1).draw(20, 15);
    std::vector<uint8_t> drawn;
    formats::palette6 colours{};
    check([&] { drawn = pattern_area(24, 20), colours = dac(); });
    pick("Import PNG...").answer("SMALL.PNG").press_key(13).check([&] {
        // Shows that the import changed both pattern and colours; otherwise the comparison after
        // the undo would prove nothing.
        EXPECT_NE(pattern_area(24, 20), drawn);
        EXPECT_NE(dac(), colours);
    });
    press_key(ctrl_z).check([&] {
        EXPECT_EQ(pattern_area(24, 20), drawn) << "the pattern as drawn before the import";
        EXPECT_EQ(dac(), colours) << "and its colours";
    });
    run();
}

TEST_F(Exchange, ColourPngTakesTheNearestDisplayColours) {
    // The start-up palette: 0 black, 1 blue, 2 green, 4 red, 15 white.
    png_maker::image s;
    s.width = 3, s.height = 2, s.colour_type = 6;
    // Four bytes per pixel: red, green, blue, alpha. The fifth pixel is grey with alpha 0 and is
    // expected as colour 0, not as the nearest grey.
    s.samples = {0, 0, 170, 255, 170, 0, 0, 255, 0, 170, 0, 255,
                 255, 255, 255, 255, 99, 99, 99, 0, 170, 0, 0, 255};
    folder.write("RGBA.PNG", png_maker::make(s));
    // Width 3, height 2, then colours 1, 4, 2, 15, 0, 4; \17 is octal for 15. The length is given
    // because the text contains a zero byte.
    const std::string want("\3\2\1\4\2\17\0\4", 8);
    pick("Import PNG...").answer("RGBA.PNG").check([want] {
        EXPECT_FALSE(asks(palette_question)) << "a colour PNG has no palette to offer";
        EXPECT_TRUE(screen_is(loaded_screen(want, 24, 20, 8)));
    });
    run();
}

TEST_F(Exchange, LargerPngOffersToResize) {
    png_maker::image s;
    // Four bits per sample and interlaced rows, so the import has to unpack and reorder pixels.
    // The samples run from 1 to 15 and fit that depth.
    s.width = 30, s.height = 25, s.colour_type = 3, s.bit_depth = 4, s.interlaced = true;
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 30; x++) s.samples.push_back(unsigned(1 + (x + 2 * y) % 15));
    for (int n = 0; n < 16; n++) s.palette.insert(s.palette.end(), {uint8_t(n * 16), uint8_t(n), 0});
    folder.write("BIG.PNG", png_maker::make(s));
    const std::string big = picture_of(s);
    pick("Import PNG...").answer("BIG.PNG").check([] { EXPECT_TRUE(asks(resize_question)); });
    // Enter accepts the resize, and the palette question follows it.
    press_key(13).check([] { EXPECT_TRUE(asks(palette_question)); });
    press_key(27).check([big] {
        EXPECT_EQ(xgridsize, 30);
        EXPECT_EQ(ygridsize, 25);
        EXPECT_TRUE(screen_is(loaded_screen(big, 30, 25, scale)));
    });
    pick("Resize Grid").answer("24").answer("20");
    // The first Escape declines the resize and the second the palette, so the grid stays 24 x 20
    // and the picture is shown at that size.
    pick("Import PNG...").answer("BIG.PNG").press_key(27).press_key(27).check([big] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_TRUE(screen_is(loaded_screen(big, 24, 20, 8)));
    });
    run();
}

TEST_F(Exchange, BadFilesShowTheirMessageAndChangeNothing) {
    const std::vector<uint8_t> good = png_maker::make(small_indexed());
    std::vector<uint8_t> bad_crc = good;
    const size_t idat = png_maker::find_chunk(good, "IDAT");
    // Skips the length and type fields (8 bytes) and the data to reach the CRC. It reads just the
    // lowest length byte, so the IDAT data must stay under 256 bytes.
    bad_crc[idat + 8 + good[idat + 3]] ^= 1;  // the chunk's CRC
    std::vector<uint8_t> bomb = good;
    // The header now claims 3.6 thousand million pixels while the data still holds 12. The
    // expected message is the one about range, not about damage.
    png_maker::set_ihdr_size(bomb, 60000, 60000);
    png_maker::image wide = small_indexed();
    // One column past the 100 a grid may have; the tall picture below does the same with rows.
    wide.width = 101;
    wide.samples.assign(101 * 3, 1);
    png_maker::image tall;
    tall.width = 1, tall.height = 101, tall.colour_type = 0, tall.samples.assign(101, 9);
    // PIC.PNG holds a valid 2 x 1 picture file under a PNG name. CUT.PNG ends two bytes into the
    // IDAT data.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"TEXT.PNG", "not a picture at all\n", "File is not a PNG picture."},
        {"PIC.PNG", "\2\1\5\6", "File is not a PNG picture."},
        {"CUT.PNG", as_string({good.begin(), good.begin() + long(idat) + 10}), "File is incomplete."},
        {"CRC.PNG", as_string(bad_crc), "File is damaged."},
        {"WIDE.PNG", as_string(png_maker::make(wide)), range_message.c_str()},
        {"TALL.PNG", as_string(png_maker::make(tall)), range_message.c_str()},
        {"BOMB.PNG", as_string(bomb), range_message.c_str()},
    };
    pick_colour(7).draw(2, 2).pick("Save as...").answer("KEEP.PIC");
    std::vector<uint8_t> before;
    formats::palette6 colours{};
    // Filled when the script reaches this step. The later lambdas refer to the same variables,
    // which live until run() returns.
    check([&] { before = PatternRun::screen(), colours = dac(); });
    for (const auto& c : cases) {
        folder.write(c.name, c.bytes);
        pick("Import PNG...").answer(c.name).check([c] { EXPECT_TRUE(asks(c.message)) << c.name; });
        // Enter closes the message, so the comparison sees the plain screen again.
        press_key(13).check([&before, &colours, c] {
            EXPECT_EQ(PatternRun::screen(), before) << c.name;
            EXPECT_EQ(dac(), colours) << c.name;
            EXPECT_EQ(xgridsize, 24) << c.name;
            EXPECT_STREQ(picname, "KEEP.PIC") << c.name;
        });
    }
    // A name that does not exist and a folder must give the same message.
    for (const char* unreadable : {"MISSING.PNG", "."}) {
        pick("Import PNG...").answer(unreadable).check([unreadable] {
            EXPECT_TRUE(asks("Unable to open file.")) << unreadable;
        });
        press_key(13).check([&before] { EXPECT_EQ(PatternRun::screen(), before); });
    }
    run();
}

// Files from other programs given to "Import PNG...": a PNG that goes on
// past its last row, or lacks its IEND, or hides under another name, comes
// in with its pixels; anything else is refused in one message.
TEST_F(Exchange, FilesFromOtherProgramsComeInAsWhatTheyAreOrAreRefused) {
    const std::vector<uint8_t> good = png_maker::make(small_indexed());
    std::vector<uint8_t> padded = good;
    // Adds 17 MiB of zero bytes after an otherwise complete PNG, so the size of the file alone is
    // the reason to refuse it.
    padded.resize(padded.size() + (size_t(17) << 20));
    // Each of the 117 cells gets its own value, since x stays below 16; the largest is 12 + 16 * 8
    // = 140. A misplaced pixel would therefore show.
    const std::string zeros_picture = picture_bytes(13, 9, [](int x, int y) { return x + 16 * y; });
    // The last 12 bytes cut from no-iend.png are the whole IEND chunk: length, type and CRC, with
    // no data.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;  // null when it loads
        std::string picture;  // what it loads as
    } cases[] = {
        {"photo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, '\x21'), "File is not a PNG picture.", ""},
        {"anim.gif", "GIF89a" + std::string(40, '\0'), "File is not a PNG picture.", ""},
        {"padded.png", as_string(padded), "File is too large.", ""},
        {"no-iend.png", as_string({good.begin(), good.end() - 12}), nullptr, picture_of(small_indexed())},
        {"png-named.pic", as_string(good), nullptr, picture_of(small_indexed())},
        {"zeros.png", as_string(png_maker::indexed_with_extra_data(13, 9, uint64_t(64) << 20)), nullptr,
         zeros_picture},
    };
    // The script runs after this loop: each case's screen lives as long.
    std::vector<std::vector<uint8_t>> screens(std::size(cases));
    for (const auto& c : cases) {
        folder.write(c.name, c.bytes);
        // The index comes from the element's address, which works because c is a reference into
        // the array. The vector has its full size already, so these references stay valid.
        std::vector<uint8_t>& before = screens[size_t(&c - cases)];
        // Taken anew for every case, because an import that succeeds changes the screen for the
        // cases after it.
        check([&before] { before = PatternRun::screen(); });
        pick("Import PNG...").answer(c.name).check([c] {
            EXPECT_TRUE(asks(c.message ? c.message : palette_question.c_str())) << c.name;
        });
        press_key(c.message ? 13 : 27).check([&before, c] {  // Okay, or No to the file's palette
            if (c.message) EXPECT_EQ(PatternRun::screen(), before) << c.name;
            else EXPECT_TRUE(screen_is(loaded_screen(c.picture, 24, 20, 8))) << c.name;
        });
    }
    // "Open..." says the same of the padded file, as the converter does.
    pick("Open...").answer("padded.png").check([] { EXPECT_TRUE(asks("File is too large.")); });
    press_key(13);
    run();
}

}  // namespace
