// The pattern as a document: a name becomes the file's only once a file was
// read or written under it, "Open..." and `mosak FILE` open a picture file or
// a PNG at its own size, and a PNG is a file to work on, round trip exact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/pattern_run.h"
#include "editor/history/history.h"
#include "formats/formats.h"
#include "support/png_maker.h"

namespace {

using dialog_on_screen::asks;
using platform::pc;

using Document = PatternRun;

const std::string open_question = "What picture do you want to open?";

// Values run from 1 to 7, with no blank 0 and none of the colours from 33 up that the rows below
// draw, so a drawn pixel stands out from the original.
uint8_t bricks_pixel(int x, int y) { return uint8_t(1 + (x + y) % 7); }
const std::string bricks = picture_bytes(24, 20, bricks_pixel);
// Octal escapes: a width of 2, a height of 2 and four pixels of colour 9, which bricks.pat lacks.
// A stray write under victim.pat would change these six bytes.
const std::string victim("\2\2\11\11\11\11", 6);

// Clicks the text dialog's "Cancel" button.
void click_cancel(platform::ScriptedHost& host) { tap(host, 175, 110).wait_ms(20); }

// Each row opens bricks.pat, draws colour `colour` on pixel (0, 0), ends a
// dialog its own way and then chooses "Save": the name "Save" wrote under,
// and the files on disk, show whether the dialog's name was taken.
TEST_F(Document, ANameBecomesTheFilesOnlyWhenAFileWasReadOrWrittenUnderIt) {
    struct Row {
        const char* what;
        std::function<void(Document&)> ending;
        const char* name;  // picname after the later "Save"
    };
    // Only the first row ends with a file read under the typed name, so it alone expects
    // victim.pat. The rows whose file operation has to fail press Enter once more after the
    // answer, before the shared "Save" is picked.
    const Row rows[] = {
        {"Load, Okay", [](Document& t) { t.pick("Load").answer("victim.pat"); }, "victim.pat"},
        {"Load, Cancel",
         [](Document& t) {
             t.pick("Load");
             // The name is typed without a line feed, so the dialog still holds it when "Cancel"
             // is clicked. The wait gives the editor time to take the keys first.
             t.host.type("victim.pat").wait_ms(100);
             click_cancel(t.host);
         },
         "bricks.pat"},
        {"Load, Escape",
         [](Document& t) {
             t.pick("Load");
             t.host.type("victim.pat").key(27).wait_ms(100);
         },
         "bricks.pat"},
        {"Load of a missing file", [](Document& t) { t.pick("Load").answer("missing.pat").press_key(13); },
         "bricks.pat"},
        {"Load of a folder", [](Document& t) { t.pick("Load").answer("DIR").press_key(13); }, "bricks.pat"},
        {"Load of a file cut short", [](Document& t) { t.pick("Load").answer("short.pat").press_key(13); },
         "bricks.pat"},
        {"Open... of a file too large", [](Document& t) { t.pick("Open...").answer("wide.pat").press_key(13); },
         "bricks.pat"},
        {"Open..., Escape",
         [](Document& t) {
             t.pick("Open...");
             t.host.type("victim.pat").key(27).wait_ms(100);
         },
         "bricks.pat"},
        {"Save as..., Cancel",
         [](Document& t) {
             t.pick("Save as...");
             t.host.type("victim.pat").wait_ms(100);
             click_cancel(t.host);
         },
         "bricks.pat"},
        {"Save as..., Escape",
         [](Document& t) {
             t.pick("Save as...");
             t.host.type("victim.pat").key(27).wait_ms(100);
         },
         "bricks.pat"},
        {"Save as... into no folder", [](Document& t) { t.pick("Save as...").answer("no/victim.pat").press_key(13); },
         "bricks.pat"},
        {"Save Whole... into a folder's name", [](Document& t) { t.pick("Save Whole...").answer("DIR").press_key(13); },
         "bricks.pat"},
    };
    folder.write("bricks.pat", bricks);
    folder.write("victim.pat", victim);
    // The header promises 4 x 4 = 16 pixels but only two follow, so the read has to fail partway.
    folder.write("short.pat", std::string("\4\4\1\2", 4));
    folder.write("wide.pat", picture_bytes(200, 3, bricks_pixel));
    // A folder gives a name that exists on disk but can be neither read nor written as a picture.
    std::filesystem::create_directory(folder.path() + "/DIR");
    // Raised before each use, so the first row draws 33 and the twelfth 44. A different colour per
    // row keeps a "Save" left over from an earlier row from passing for the current one.
    int colour = 32;
    for (const Row& row : rows) {
        // The steps are only queued here and play in run() at the end. Row and colour are
        // therefore captured by value: by then the loop is over and colour holds its last value.
        pick("Open...").answer("bricks.pat").check([row] { EXPECT_STREQ(picname, "bricks.pat") << row.what; });
        pick_colour(++colour).draw(0, 0);
        row.ending(*this);
        pick("Save").check([this, row, colour] {
            EXPECT_FALSE(dialog_on_screen::asks_for_text(name_question)) << row.what;
            EXPECT_STREQ(picname, row.name) << row.what;
            // Holds in the first row too, where "Save" does write victim.pat: a picture loaded and
            // saved unchanged has to give the same six bytes.
            EXPECT_EQ(file("victim.pat"), victim) << row.what;
            if (std::string(row.name) == "bricks.pat") {
                std::string drawn = bricks;
                // Bytes 0 and 1 are the width and height, so byte 2 is pixel (0, 0). bricks.pat is
                // not restored between rows: the third row opens it with 34 there from the second,
                // and draws 35 over it.
                drawn[2] = char(colour);
                EXPECT_EQ(file("bricks.pat"), drawn) << row.what;
            }
        });
    }
    // With no name, a name typed and "Cancel": nothing written, still no name.
    pick("New").draw(1, 1).pick("Save");
    host.type("later.pat").key(27).wait_ms(100);
    check([this] {
        EXPECT_STREQ(picname, "");
        EXPECT_EQ(file("later.pat"), "<no file>");
    });
    // Being asked for a name again shows that the abandoned one was not kept. The Escape that
    // follows closes this dialog.
    pick("Save").check([] { EXPECT_TRUE(dialog_on_screen::asks_for_text(name_question)); });
    host.key(27);
    run();
}

// Nonzero values from 1 to 9 that shift by 3 from row to row, so a picture read with the wrong row
// length does not match: (0, 0) is 1 and (0, 1) is 4.
uint8_t stripes(int x, int y) { return uint8_t(1 + (x + 3 * y) % 9); }

// The start-up palette's black, light grey, dark grey and white, and its
// blue, green, red and yellow, as 8-bit values: each picks that colour.
const unsigned greys[] = {0, 170, 85, 255};
// Runs parallel to greys: entry n is the palette index expected for greys[n]. The order is not by
// brightness, as 170 is colour 7 and the darker 85 is colour 8.
const uint8_t grey_index[] = {0, 7, 8, 15};
const unsigned rgb[][3] = {{0, 0, 170}, {0, 170, 0}, {170, 0, 0}, {255, 255, 85}};
const uint8_t rgb_index[] = {1, 2, 4, 14};

// Colour type 3 is a palette PNG. At 4 bits a pixel the default width of 7 ends each row in half a
// byte, which the reader has to skip.
png_maker::image indexed_image(int width = 7, int height = 5) {
    png_maker::image i;
    i.width = width, i.height = height, i.colour_type = 3, i.bit_depth = 4;
    for (int y = 0; y < i.height; y++)
        for (int x = 0; x < i.width; x++) i.samples.push_back(unsigned((x + 2 * y) % 5));
    // Five entries of red, green and blue, matching the pixel values 0 to 4. Keep the two in step:
    // a pixel of 5 would have no entry.
    i.palette = {204, 0, 0, 1, 2, 3, 250, 250, 250, 17, 99, 201, 0, 0, 0};
    return i;
}

png_maker::image grey_image() {
    png_maker::image i;
    i.width = 12, i.height = 9, i.colour_type = 0;
    for (int y = 0; y < i.height; y++)
        for (int x = 0; x < i.width; x++) i.samples.push_back(greys[(x + y) % 4]);
    return i;
}

// The last pixel of every row is fully transparent.
png_maker::image rgba_image() {
    png_maker::image i;
    i.width = 5, i.height = 6, i.colour_type = 6;
    for (int y = 0; y < i.height; y++)
        for (int x = 0; x < i.width; x++) {
            const unsigned* c = rgb[(x + y) % 4];
            // Colour type 6 takes four samples a pixel. Column 4 keeps a real colour under its
            // zero alpha, so the expected 0 can only come from the transparency.
            i.samples.insert(i.samples.end(), {c[0], c[1], c[2], x == 4 ? 0u : 255u});
        }
    return i;
}

TEST(DocumentOpen, EachKindOpensAtItsSizeFromTheMenuAndTheCommandLine) {
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;
        std::function<uint8_t(int, int)> want;
    };
    // The sizes lie on both sides of the 24 x 20 grid, so the size has to come from the file. In
    // tile.pat all but one pixel is 0, and its blank edges still count towards the 16 x 16.
    const Case cases[] = {
        {"tile.pat", picture_bytes(16, 16, [](int x, int y) { return x == 5 && y == 5 ? 9 : 0; }), 16, 16,
         [](int x, int y) { return uint8_t(x == 5 && y == 5 ? 9 : 0); }},
        {"wide.pat", picture_bytes(30, 10, stripes), 30, 10, stripes},
        // Signatures tell the kinds apart, not names.
        {"indexed.pat", [] {
             const std::vector<uint8_t> png = png_maker::make(indexed_image());
             return std::string(png.begin(), png.end());
         }(),
         7, 5, [](int x, int y) { return uint8_t((x + 2 * y) % 5); }},
        {"grey.png", [] {
             const std::vector<uint8_t> png = png_maker::make(grey_image());
             return std::string(png.begin(), png.end());
         }(),
         12, 9, [](int x, int y) { return grey_index[(x + y) % 4]; }},
        {"rgba.PNG", [] {
             const std::vector<uint8_t> png = png_maker::make(rgba_image());
             return std::string(png.begin(), png.end());
         }(),
         5, 6, [](int x, int y) { return uint8_t(x == 4 ? 0 : rgb_index[(x + y) % 4]); }},
        // Read to the last row and no further.
        {"no-iend.png", [] {
             const std::vector<uint8_t> png = png_maker::indexed_with_extra_data(13, 9, 0);
             // The closing IEND chunk has no data and is 12 bytes long: length, type and checksum
             // of 4 bytes each. Cutting it off leaves the picture rows whole.
             return std::string(png.begin(), png.end() - 12);
         }(),
         13, 9, [](int x, int y) { return uint8_t(x + 16 * y); }},
        {"zeros.png", [] {
             const std::vector<uint8_t> png = png_maker::indexed_with_extra_data(13, 9, uint64_t(64) << 20);
             // With 13 columns and a step of 16 per row no two pixels share a value, the last
             // being 12 + 16 * 8 = 140, so a misplaced pixel shows.
             return std::string(png.begin(), png.end());
         }(),
         13, 9, [](int x, int y) { return uint8_t(x + 16 * y); }},
    };
    for (const Case& c : cases)
        for (bool from_menu : {true, false}) {
            const std::string what = std::string(c.name) + (from_menu ? " from the menu" : " from the command line");
            // Folder, clicks and host are made anew for each pass, so no file or queued step
            // carries over from one case or route to the next.
            RunFolder folder;
            MenuClicks menus;
            platform::ScriptedHost host;
            folder.write(c.name, c.bytes);
            if (from_menu) {
                menus.choose(host, "Open...");
                host.wait_ms(30).then([&] { EXPECT_TRUE(dialog_on_screen::asks_for_text(open_question)) << what; });
                host.type(std::string(c.name) + "\n").wait_ms(200);
            }
            // Both routes meet here and have to pass the same checks. The command line route has
            // queued nothing before this wait, so the file must be open without a key or click.
            host.wait_ms(50).then([&] {
                EXPECT_TRUE(opened_as(c.w, c.h, c.want)) << what;
                EXPECT_EQ(gridcolour, 8) << what;
                EXPECT_STREQ(picname, c.name) << what;
                EXPECT_FALSE(pattern_unsaved()) << what;
                if (std::string(c.name) == "indexed.pat") {
                    // The file's colours without a question, the rest as they were.
                    EXPECT_EQ(pc().dac[0][0], formats::narrow8(204)) << what;
                    EXPECT_EQ(pc().dac[3][2], formats::narrow8(201)) << what;
                    // The picture brings entries 0 to 4, so 5 is the first index its palette must
                    // leave alone.
                    EXPECT_EQ(pc().dac[5][0], 0x2a) << what << ": the start-up colour 5";
                }
            });
            host.key(27);
            const std::string name = c.name;
            EXPECT_TRUE(host.run([&] { from_menu ? mosak::main() : mosak::main(name.c_str()); }))
                << what << ": " << host.error();
        }
}

// A tile with colour-0 edges, saved whole, opens as exactly the same tile.
TEST_F(Document, AWholeSavedTileOpensAsTheSameTile) {
    draw(5, 5);
    pick("Resize Grid").answer("16").answer("16");
    pick("Save Whole...").answer("tile.pat");
    // The number of steps is known only while the script plays. The two checks share it through
    // this pointer, one storing it and the other comparing.
    auto steps = std::make_shared<size_t>();
    // Grid colour 9 differs from the usual 8, so the check after opening can tell a kept colour
    // from a reset one.
    pick("New").grid_colour_9().check([steps] { *steps = steps_to_undo(); });
    pick("Open...").answer("tile.pat").check([steps] {
        EXPECT_TRUE(opened_as(16, 16, [](int x, int y) { return uint8_t(x == 5 && y == 5 ? 15 : 0); }));
        EXPECT_EQ(gridcolour, 9) << "the grid colour is kept";
        EXPECT_EQ(PatternRun::pixel(gridx, gridy), 9);
        EXPECT_EQ(steps_to_undo(), *steps + 1) << "one step";
    });
    press_key(ctrl_z).check([] {
        EXPECT_EQ(PatternRun::pattern(5, 5), 0) << "undone: the pattern New left";
        EXPECT_STREQ(picname, "");
    });
    run();
}

// An indexed PNG with a palette of its own (40 entries, values that are
// not multiples of 4) and a transparency, opened and saved unchanged, read
// back by the project's second PNG decoder.
TEST_F(Document, AnIndexedPngOpenedAndSavedUnchangedIsTheSamePicture) {
    const std::string python = child_process::find_program("python3");
    ASSERT_FALSE(python.empty()) << "the second PNG decoder needs python3";
    png_maker::image i;
    i.width = 9, i.height = 7, i.colour_type = 3;
    for (int y = 0; y < i.height; y++)
        for (int x = 0; x < i.width; x++) i.samples.push_back(unsigned((x * 5 + y * 3) % 40));
    // The bytes go 1, 38, 75 and so on. A value such as 38 does not survive being cut to six bits
    // a channel, so a save that went through the screen's palette would be noticed.
    for (int n = 0; n < 3 * 40; n++) i.palette.push_back(uint8_t((n * 37 + 1) % 256));
    // One alpha value for each of the first three entries. PNG treats the entries after them as
    // opaque.
    i.transparent = {0, 77, 255};
    const std::vector<uint8_t> original = png_maker::make(i);
    // orig.png is the reference and is not opened by the editor; "Save" rewrites work.png only.
    folder.write("orig.png", original);
    folder.write("work.png", original);
    const std::string dash = " \xE2\x80\x94 ";
    pick("Open...").answer("work.png").check([&] {
        // rfind with position 0 tests for a prefix: the title has to begin with the program, the
        // name and the dashes, with nothing between the name and the second dash.
        EXPECT_EQ(host.title().rfind("mosak" + dash + "work.png" + dash, 0), 0u) << host.title() << ": not unsaved";
    });
    pick("Save");
    run();
    ASSERT_NE(file("work.png"), "<no file>");
    const child_process::Result same =
        child_process::run({python, std::string(MOSAK_SOURCE_DIR) + "/tests/formats/png_by_another_decoder.py",
                            "--same", folder.path() + "/orig.png", folder.path() + "/work.png"},
                           30000);
    ASSERT_TRUE(same.finished);
    EXPECT_EQ(same.status, 0) << same.out << same.err;
}

bool is_png_file(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Which kind of file each save writes: a PNG document stays a PNG whatever
// its name, a typed name chooses by its ending.
TEST_F(Document, EachSaveWritesTheKindItsNameOrItsDocumentAsks) {
    // Made as large as the grid, with a palette of only five entries, so drawing in 15 forces the
    // saved palette to grow to 16.
    const std::vector<uint8_t> png = png_maker::make(indexed_image(24, 20));
    folder.write("indexed.pat", png);
    pick("Open...").answer("indexed.pat").draw(6, 4).pick("Save").check([this] {
        const std::string saved = file("indexed.pat");
        ASSERT_TRUE(is_png_file(saved)) << "a PNG stays a PNG";
        const formats::read_result r =
            formats::read_png(std::vector<uint8_t>(saved.begin(), saved.end()), formats::palette6{});
        ASSERT_EQ(r.error, formats::fault::none);
        EXPECT_EQ(r.pic.colours, 16) << "entries up to the colour drawn in, 15";
        // 204 comes back as the 8-bit value it was, not widened from the screen's palette.
        EXPECT_EQ(r.pic.colours8[0], 204);
        EXPECT_EQ(r.pic.indices[size_t(4 * 24 + 6)], 15);
        EXPECT_EQ(r.pic.indices[0], 0);
    });
    pick("New").draw(0, 0).draw(1, 0);
    pick("Save as...").answer("a.png");
    pick("Save Whole...").answer("b.PNG");
    // The same two pixels are saved three ways: the PNGs keep the 24 x 20 grid, while the .pat is
    // trimmed to a width of 2, a height of 1 and two pixels of 15.
    pick("Save as...").answer("c.pat").check([this] {
        for (const char* name : {"a.png", "b.PNG"}) {
            const std::string saved = file(name);
            ASSERT_TRUE(is_png_file(saved)) << name;
            const formats::read_result r =
                formats::read_png(std::vector<uint8_t>(saved.begin(), saved.end()), formats::palette6{});
            EXPECT_EQ(r.pic.width, 24) << name << ": whole, not trimmed";
            EXPECT_EQ(r.pic.height, 20) << name;
            EXPECT_EQ(r.pic.colours, 256) << name;
        }
        EXPECT_EQ(file("c.pat"), std::string("\2\1\17\17", 4));
        EXPECT_STREQ(picname, "c.pat");
    });
    // The last typed name settles the kind: after c.pat a plain "Save" writes the trimmed picture
    // file again, though PNGs were saved before it.
    pick("Save").check([this] { EXPECT_EQ(file("c.pat"), std::string("\2\1\17\17", 4)); });
    run();
}

}  // namespace
