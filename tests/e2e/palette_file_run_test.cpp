// "Load Palette" with the text palettes other programs share, and "Save
// Palette..." in each kind, in whole runs with the shipped menus.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/forked_session.h"
#include "e2e/pattern_run.h"
#include "e2e/save_faults.h"
#include "formats/palette_files.h"
#include "platform/files/safe_file.h"
#include "support/png_maker.h"

namespace {

using platform::pc;

// Scripts are queued and then played by run(), so keep_start() copies the display's colours at its
// place in the session, not when it is called. Called just before a load, it gives that load's
// checks a "before" to compare with.
struct PaletteRun : PatternRun {
    uint8_t start_dac[256][3] = {};
    void keep_start() {
        host.then([this] { std::memcpy(start_dac, pc().dac, sizeof start_dac); });
    }
    std::string dac_bytes() const { return std::string(reinterpret_cast<const char*>(pc().dac), 768); }
};

TEST_F(PaletteRun, AShortJascPaletteSetsItsColoursAndLeavesTheRest) {
    // The file's 8-bit values become 6-bit ones, v x 63 / 255 rounded: 255 gives 63, 128 gives 32
    // (from 31.6), 4 gives 1 and 12 gives 3.
    folder.write("two.pal", "JASC-PAL\r\n0100\r\n2\r\n255 128 0\r\n4 8 12\r\n");
    keep_start();
    pick("Load Palette").answer("two.pal").check([this] {
        EXPECT_EQ(pc().dac[0][0], 63);
        EXPECT_EQ(pc().dac[0][1], 32);
        EXPECT_EQ(pc().dac[0][2], 0);
        EXPECT_EQ(pc().dac[1][0], 1);
        EXPECT_EQ(pc().dac[1][2], 3);
        EXPECT_EQ(std::memcmp(pc().dac[2], start_dac[2], 254 * 3), 0);
    });
    run();
}

TEST_F(PaletteRun, ABadPaletteNamesItsLineAndChangesNothing) {
    folder.write("bad.gpl", "GIMP Palette\nName: x\n1 2 3\n1 2 300\n");
    keep_start();
    pick("Load Palette").answer("bad.gpl").check([this] {
        EXPECT_TRUE(dialog_on_screen::asks("Palette line 4: value over 255"));
        EXPECT_EQ(std::memcmp(pc().dac, start_dac, sizeof start_dac), 0);
    });
    press_key(13).check([this] { EXPECT_TRUE(editor_screen::screen_is(editor_screen::startup_frame())); });
    run();
}

TEST_F(PaletteRun, SavedPalettesLoadBackAsTheSameColours) {
    std::string raw(768, '\0');
    // The n / 7 keeps the run from repeating: n x 11 alone would start over after 64 bytes, while
    // here byte 64 is 9, not 0.
    for (size_t n = 0; n < 768; n++) raw[n] = char((n * 11 + n / 7) % 64);
    folder.write("mixed.pal", raw);
    folder.write("grey.pal", std::string(768, '\x20'));
    // Filled during the session and read by later steps through references, so it has to outlive
    // run().
    std::string shown;
    pick("Load Palette").answer("mixed.pal").check([&] { shown = dac_bytes(); });
    pick("Save Palette...").answer("out.gpl");
    pick("Save Palette...").answer("out.jasc");
    // The .gpl and .jasc endings settle the kind; .pal does not, so a question comes up: Enter
    // takes the raw 768 bytes, Escape cancels and 'j' takes JASC.
    pick("Save Palette...").answer("raw.pal").check([] {
        EXPECT_TRUE(dialog_on_screen::asks("Save as which palette file?"));
    });
    press_key(13);
    pick("Save Palette...").answer("kept.pal");
    press_key(27);  // "Cancel": nothing written
    pick("Save Palette...").answer("text.PAL");
    press_key('j').check([this, &shown] {
        EXPECT_EQ(file("raw.pal"), shown);
        EXPECT_EQ(file("kept.pal"), "<no file>");
        EXPECT_EQ(file("out.gpl").rfind("GIMP Palette\n", 0), 0u);
        EXPECT_EQ(file("out.jasc").rfind("JASC-PAL\r\n", 0), 0u);
        EXPECT_EQ(file("text.PAL").rfind("JASC-PAL\r\n", 0), 0u);
        for (const char* name : {"out.gpl", "out.jasc", "text.PAL"}) {
            // Widening to 8 bits and narrowing again must give back the same 6-bit value: 50 is
            // written as 202, and 202 x 63 / 255 is 49.9, read as 50.
            const formats::palette_read r = formats::read_palette(file(name));
            EXPECT_EQ(std::string(r.colours.begin(), r.colours.end()), shown) << name;
        }
    });
    // Flat grey replaces the colours first, so that the load after it has something to bring back.
    pick("Load Palette").answer("grey.pal");
    pick("Load Palette").answer("out.gpl").check([this, &shown] { EXPECT_EQ(dac_bytes(), shown); });
    run();
}

// A text palette's 8-bit values come back out of every file written after
// it: colour 0 is (204, 0, 0), not the 202 of its 6-bit 50; colour 2 is
// edited in mosak, so it is widened. A palette of 300 colours sets its first
// 256 and says so.
TEST_F(PaletteRun, ATextPalettesOwnValuesComeBackOutOfEveryFile) {
    std::string big = "GIMP Palette\n204 0 0\tbrick\n1 2 3\n";
    // Colours 2 to 299 share one value, so colour 2, which is edited, can be compared with 255,
    // which is not.
    for (int n = 2; n < 300; n++) big += "13 17 250\n";
    folder.write("big.gpl", big);
    pick("Load Palette").answer("big.gpl").check([] {
        EXPECT_TRUE(dialog_on_screen::asks("Only the first 256 colours were used."));
        EXPECT_EQ(pc().dac[0][0], 50);
        EXPECT_EQ(pc().dac[255][2], 62);
    });
    press_key(13);
    pick_colour(2);
    pick("Edit Colour");
    host.extended(72).key(13).wait_ms(5).key(13).wait_ms(5).key(13).wait_ms(5);  // red one up
    pick("Save Palette...").answer("out.gpl");
    pick("Export PNG...").answer("out.png").check([this] {
        const std::string gpl = file("out.gpl");
        EXPECT_NE(gpl.find("\n204   0   0\tIndex 0\n"), std::string::npos);
        EXPECT_NE(gpl.find("\n  1   2   3\tIndex 1\n"), std::string::npos);
        // The edit takes 6-bit (3, 4, 62) to (4, 4, 62) and drops the entry's own 8-bit values,
        // even for the channels not touched: green 17 comes out as 16 and blue 250 as 251.
        EXPECT_NE(gpl.find("\n 16  16 251\tIndex 2\n"), std::string::npos) << "edited: widened from (4, 4, 62)";
        EXPECT_NE(gpl.find("\n 13  17 250\tIndex 255\n"), std::string::npos);
        const std::string png = file("out.png");
        const size_t plte = png.find("PLTE");
        ASSERT_NE(plte, std::string::npos);
        // The length 9 is given because the text holds zero bytes that would otherwise end it; the
        // nine bytes after the tag are colours 0 to 2.
        EXPECT_EQ(png.substr(plte + 4, 9), std::string("\xCC\0\0\1\2\3\x10\x10\xFB", 9));
    });
    run();
}

// Files from other programs given to "Load Palette": each loads as what it
// is, or says why not and changes nothing.
TEST_F(PaletteRun, FilesFromOtherProgramsLoadAsWhatTheyAreOrAreRefused) {
    std::string table8;
    // The values go up to 255, beyond 6 bits, so the table has to be narrowed on loading: 0, 5,
    // 10, 15 become 0, 1, 2, 4.
    for (int n = 0; n < 768; n++) table8 += char((n * 5) % 256);
    // A 30 x 30 picture has 902 bytes, enough to fill a raw palette, and all of them are below 64.
    // It has to be refused on other grounds than too few bytes or too large values.
    std::string picture_file{char(30), char(30)};
    picture_file += std::string(900, '\x07');
    const std::vector<uint8_t> png = png_maker::indexed_with_extra_data(13, 9, 1 << 20);
    ASSERT_GT(png.size(), 768u);
    folder.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(2000, '\x21'));
    folder.write("tile.png", png);
    folder.write("TILE.PIC", picture_file);
    folder.write("short.pal", std::string(100, '\x01'));
    folder.write("MISTYPED.GPL", "GIMP Palettes\n255 0 0 Red\n");
    folder.write("lower.gpl", "GIMP palette\nname: brick\n204 0 0 Brick\n");
    folder.write("cr.pal", "JASC-PAL\r0100\r2\r255 128 0\r4 8 12\r");
    folder.write("TABLE8.PAL", table8);
    const struct {
        const char* name;
        const char* message;  // null when it loads
        std::vector<uint8_t> first_colours;
    } cases[] = {
        {"photo.jpg", "This is not a palette file.", {}},
        {"tile.png", "This is not a palette file.", {}},
        {"TILE.PIC", "This is not a palette file.", {}},
        {"short.pal", "This is not a palette file.", {}},
        {"MISTYPED.GPL", "Palette line 1: not GIMP Palette", {}},
        {"lower.gpl", nullptr, {50, 0, 0}},
        {"cr.pal", nullptr, {63, 32, 0, 1, 2, 3}},
        {"TABLE8.PAL", nullptr, {0, 1, 2, 4, 5, 6, 7, 9, 10}},
    };
    for (const auto& c : cases) {
        keep_start();
        pick("Load Palette").answer(c.name).check([this, c] {
            if (c.message) {
                EXPECT_TRUE(dialog_on_screen::asks(c.message)) << c.name;
                EXPECT_EQ(std::memcmp(pc().dac, start_dac, sizeof start_dac), 0) << c.name;
                return;
            }
            EXPECT_FALSE(dialog_on_screen::asks("This is not a palette file.")) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(&pc().dac[0][0], &pc().dac[0][0] + c.first_colours.size()),
                      c.first_colours) << c.name;
        });
        // Only a refusal leaves a message waiting; after a load the Enter would go to the editor
        // itself.
        if (c.message) press_key(13);
    }
    // The 8-bit table's own values are the document's: saved as text, they
    // come back out exactly.
    pick("Save Palette...").answer("out.gpl").check([this, table8] {
        const formats::palette_read r = formats::read_palette(file("out.gpl"));
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(std::string(r.colours8.begin(), r.colours8.end()), table8);
    });
    run();
}

// Saved over a link and over a private file, a palette changes their
// contents and nothing else.
TEST_F(PaletteRun, SavingOverALinkOrAPrivateFileKeepsThem) {
    folder.write("real.gpl", "old");
    // The link's target is relative, so it resolves beside the link, inside the run folder.
    std::filesystem::create_symlink("real.gpl", folder.path() + "/link.gpl");
    folder.write("mine.gpl", "old");
    ::chmod((folder.path() + "/mine.gpl").c_str(), 0600);
    pick("Save Palette...").answer("link.gpl");
    pick("Save Palette...").answer("mine.gpl").check([this] {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.path() + "/link.gpl"));
        EXPECT_EQ(file("real.gpl").rfind("GIMP Palette\n", 0), 0u);
        struct stat st;
        ASSERT_EQ(::stat((folder.path() + "/mine.gpl").c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also holds, leaving the permissions.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(file("mine.gpl").rfind("GIMP Palette\n", 0), 0u);
    });
    run();
}

// A palette that cannot be written whole (here past a file size limit, in a
// forked child) says so and leaves the old file as it was.
TEST_F(PaletteRun, AFailedSaveKeepsTheOldFile) {
    folder.write("old.gpl", "old contents");
    const forked_session::Result child = forked_session::run(
        [this] {
            platform::let_oversized_writes_fail();  // as the program does
            // 20 bytes leave room for the 12 of the old file but not for a GIMP palette of 256
            // colours, so the write cannot be completed.
            const std::string why = save_faults::limit_file_size(20);
            if (!why.empty()) {
                std::cout << why << "\n";
                return 2;
            }
            pick("Save Palette...").answer("old.gpl").check([] {
                EXPECT_TRUE(dialog_on_screen::asks("Unable to save file."));
            });
            press_key(13).check([this] { EXPECT_EQ(file("old.gpl"), "old contents"); });
            run();
            // Failures recorded in the forked child do not reach the parent's test, so the exit
            // status carries them, along with the text printed.
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        60000);
    ASSERT_TRUE(child.finished) << child.out;
    EXPECT_EQ(child.status, 0) << child.out;
    EXPECT_EQ(file("old.gpl"), "old contents");
    EXPECT_EQ(listing().size(), 3u) << "a temporary was left behind";  // the data files and old.gpl
}

}  // namespace
