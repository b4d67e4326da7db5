// The screenshot in docs/ and the icon in data/ are what the tools that draw
// them make from the editor as it is now; a change to what the editor shows
// means running `cmake --build <build> --target screenshot icon` again.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/child_process.h"

namespace {

struct Image {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool read_png(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = png.width;
    image.height = png.height;
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

TEST(ShowcaseImages, CommittedImagesAreWhatTheToolsDrawNow) {
    struct Case {
        const char* tool;
        std::vector<std::string> options;  // after the output name
        std::string committed;
        unsigned width, height;
    };
    const std::string build = MOSAK_BUILD_DIR, source = MOSAK_SOURCE_DIR;
    const Case cases[] = {
        {"make_screenshot", {"3", build}, source + "/docs/screenshot.png", 960, 600},
        {"make_icon", {build}, source + "/data/mosak.png", 48, 48},
    };
    char folder[] = "/tmp/mosak-showcase-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    for (const Case& c : cases) {
        const std::string fresh = std::string(folder) + "/" + c.tool + ".png";
        std::vector<std::string> args{build + "/" + c.tool, fresh};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const child_process::Result r = child_process::run(args, 60000);
        ASSERT_TRUE(r.finished) << c.tool;
        ASSERT_EQ(r.status, 0) << c.tool << " failed (is it built?)";

        Image now, committed;
        ASSERT_TRUE(read_png(fresh, now)) << fresh;
        ASSERT_TRUE(read_png(c.committed, committed)) << c.committed;
        EXPECT_EQ(now.width, c.width) << c.tool;
        EXPECT_EQ(now.height, c.height) << c.tool;
        EXPECT_TRUE(now.width == committed.width && now.height == committed.height && now.rgb == committed.rgb)
            << c.committed << " is out of date: cmake --build <build> --target screenshot icon";
        ::unlink(fresh.c_str());
    }
    ::rmdir(folder);
}

}  // namespace
