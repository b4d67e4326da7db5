/*
 * Compares indexed pixels with a picture written as characters or with a second frame, and saves
 * frames as PNG for a person to look at. Checking and painting share one character lookup, so rows
 * painted on screen match the same rows and legend afterwards. A comparison describes the first
 * difference, counts them and writes files only when there is one. File names come from the
 * running test and colours from the global PC's DAC at the time of writing, so a palette changed
 * since the drawing changes the saved picture.
 */
#include "frame_check.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "formats/frame_png.h"
#include "platform/pc/emulated_pc.h"

namespace frame_check {

namespace {

constexpr int W = platform::screen_width;
constexpr int H = platform::screen_height;

// -1: not checked; -2: a character the legend does not know.
int expected_colour(char c, const Legend& legend) {
    // The legend comes first, so it can give a digit another colour, or even make '?' a checked
    // one: with {'1', 15}, '1' is 15 and '2' is still 2.
    auto it = legend.find(c);
    if (it != legend.end()) return it->second;
    if (c == '?') return -1;
    if (c >= '0' && c <= '9') return c - '0';
    return -2;
}

std::string test_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test outside a running one, hence the fallback name.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "frame";
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would be read as folders:
        // "Sizes/Frame.Draws/0" becomes "Sizes_Frame.Draws_0".
        if (c == '/' || c == ' ') c = '_';
    }
    return name;
}

std::string frame_path(const std::string& suffix) {
    ::mkdir("test-frames", 0777);
    return "test-frames/" + test_name() + suffix + ".png";
}

std::string write_frame(const uint8_t* pixels, int width, int height, const std::string& suffix) {
    std::string path = frame_path(suffix);
    // A failed write is returned as text in place of the path, so the caller's message still tells
    // of the pixels.
    if (!write_png(path, pixels, width, height, platform::pc().dac)) {
        return "(could not write " + path + ")";
    }
    return path;
}

}  // namespace

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const uint8_t palette[256][3]) {
    const std::vector<uint8_t> png = formats::frame_png(pixels, width, height, palette);
    // Straight to the name, without the editor's temporary beside it: the
    // build folder is one where the monkey test counts those.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // An empty encoding counts as failure, as does a stream that could not be opened or written.
    return !png.empty() && out.good();
}

bool write_png(const std::string& path, const platform::EmulatedPC& pc) {
    return write_png(path, pc.vram, W, H, pc.dac);
}

::testing::AssertionResult region_matches(const uint8_t* pixels, int width, int height, int x, int y,
                                          const Rows& rows, const Legend& legend) {
    long differing = 0;
    std::ostringstream first;
    for (size_t row = 0; row < rows.size(); row++) {
        for (size_t col = 0; col < rows[row].size(); col++) {
            int want = expected_colour(rows[row][col], legend);
            // Skipped before the position is worked out, so '?' may even lie off the buffer.
            if (want == -1) continue;
            if (want == -2) {
                // An unknown character is a mistake in the expectation, so this stops at once and
                // saves no frame.
                return ::testing::AssertionFailure()
                       << "character '" << rows[row][col] << "' at row " << row << ", column " << col
                       << " of the expectation is not in the legend";
            }
            // The indices become int first: added as size_t, a negative x or y would turn into a
            // huge number.
            int px = x + int(col), py = y + int(row);
            bool inside = px >= 0 && px < width && py >= 0 && py < height;
            // Colours wanted here are 0 to 255, so -1 never matches: a 0 expected at x = 320 of
            // the screen is a mismatch.
            int got = inside ? pixels[py * width + px] : -1;
            if (got == want) continue;
            if (differing++ == 0) {
                first << "first difference at (" << px << ", " << py << "): expected " << want << ", actual ";
                if (inside) first << got; else first << "off the buffer";
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    // The whole buffer is saved, not just the region, to show what surrounds the difference.
    std::string png = write_frame(pixels, width, height, ".actual");
    return ::testing::AssertionFailure() << first.str() << "; " << differing
                                         << " pixel(s) differ; actual frame in " << png;
}

::testing::AssertionResult region_matches(int x, int y, const Rows& rows, const Legend& legend) {
    return region_matches(platform::pc().vram, W, H, x, y, rows, legend);
}

::testing::AssertionResult frame_matches(const uint8_t* actual, const uint8_t* expected) {
    long differing = 0;
    int first = -1;
    for (int i = 0; i < W * H; i++) {
        if (actual[i] != expected[i]) {
            if (first < 0) first = i;
            differing++;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    // Different suffixes keep the second file from replacing the first.
    std::string got = write_frame(actual, W, H, ".actual");
    std::string want = write_frame(expected, W, H, ".expected");
    // Index 645 is (5, 2), as 645 = 2 * 320 + 5. The casts make the colours print as numbers; a
    // uint8_t would print as a character.
    return ::testing::AssertionFailure()
           << "first difference at (" << first % W << ", " << first / W << "): expected "
           << int(expected[first]) << ", actual " << int(actual[first]) << "; " << differing
           << " pixel(s) differ; frames in " << got << " and " << want;
}

void paint_rows(int x, int y, const Rows& rows, const Legend& legend) {
    uint8_t* vram = platform::pc().vram;
    for (size_t row = 0; row < rows.size(); row++) {
        for (size_t col = 0; col < rows[row].size(); col++) {
            int c = expected_colour(rows[row][col], legend);
            int px = x + int(col), py = y + int(row);
            // Both negative results leave the pixel as it was, so a character missing from the
            // legend paints nothing, and cells off the screen are dropped.
            if (c < 0 || px < 0 || px >= W || py < 0 || py >= H) continue;
            vram[py * W + px] = uint8_t(c);
        }
    }
}

// Screens saved in one test need different suffixes, or the later one replaces the earlier.
std::string save_screen(const std::string& suffix) { return write_frame(platform::pc().vram, W, H, suffix); }

}  // namespace frame_check
