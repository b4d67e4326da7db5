// The recovery file on any bytes: the reader takes exactly the files of its
// layout and gives them back byte for byte; offered at start and answered
// "Yes", an accepted file becomes the pattern and its colours, and any other
// is moved aside without a question.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/history/history.h"
#include "editor/files/recovery.h"
#include "editor/files/recovery_file.h"
#include "fuzz_support.h"
#include "platform/pc/emulated_pc.h"

namespace {

namespace fs = std::filesystem;

// The layout, said once more on its own terms.
bool is_kept_pattern(const uint8_t* data, size_t size) {
    if (size < 778 || std::memcmp(data, "MOSAKRF1", 8) != 0) return false;
    const size_t w = data[8], h = data[9];
    if (w < 1 || w > 100 || h < 1 || h > 100 || size != 778 + w * h) return false;
    for (size_t i = 10; i < 778; i++)
        if (data[i] > 63) return false;
    return true;
}

const std::string& state_folder() {
    static const std::string folder = fuzz::input_path() + ".state";
    return folder;
}

void offer_at_start(const uint8_t* data, size_t size, bool whole) {
    fs::remove_all(state_folder());
    keep_unsaved_work_in(state_folder());
    const std::string kept = state_folder() + "/unsaved-20260101-000000-" + std::to_string(::getpid()) + ".pat";
    std::ofstream(kept, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    fuzz::KeysHost host;
    fuzz::start_editor(host);
    forget_history();
    host.key(13);  // "Yes"
    offer_recovered_pattern();
    fuzz::check(!host.ran_dry(), "the question takes its key");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "the pointer is shown again");

    const bool asked = !platform::pc().key_waiting();
    fuzz::check(asked == whole, "the question comes for a whole file only");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(state_folder())) {
        files++;
        const std::string name = e.path().filename().string();
        fuzz::check(name.rfind(whole ? "unsaved-" : "broken-", 0) == 0, "the file is taken over, or moved aside");
    }
    fuzz::check_equal(long(files), 1, "files in the recovery folder");
    if (whole) {
        fuzz::check(xgridsize == data[8] && ygridsize == data[9], "the pattern takes the file's size");
        for (int y = 0; y < ygridsize; y++)
            for (int x = 0; x < xgridsize; x++)
                if (fuzz::pattern_pixel(x, y) != data[778 + x + xgridsize * y])
                    fuzz::check_equal(fuzz::pattern_pixel(x, y), data[778 + x + xgridsize * y], "a pixel");
        fuzz::check(std::memcmp(platform::pc().dac, data + 10, 768) == 0, "the colours are the file's");
        fuzz::check(fuzz::grid_matches_pattern(), "the grid shows the pattern");
        fuzz::check(pattern_unsaved(), "a recovered pattern counts as unsaved");
    }
    keep_unsaved_work_in("");
    fs::remove_all(state_folder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kept_pattern kept;
    const bool read = read_kept_pattern(data, size, kept);
    const bool whole = is_kept_pattern(data, size);
    fuzz::check(read == whole, "a file is read exactly when it has the layout");
    if (read) {
        std::vector<uint8_t> back(kept_pattern_largest);
        const size_t n = write_kept_pattern(kept.xsize, kept.ysize, kept.pixels.data(), kept.dac.data(), back.data());
        fuzz::check(n == size && std::memcmp(back.data(), data, size) == 0, "written back byte for byte");
    }
    offer_at_start(data, size, whole);
    return 0;
}
