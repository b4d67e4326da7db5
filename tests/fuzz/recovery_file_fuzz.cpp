// The recovery file on any bytes: the reader takes exactly the files of its
// layout and gives them back byte for byte; offered at start and answered
// "Yes", an accepted file becomes the pattern and its colours, and any other
// is moved aside without a question.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Where the pixels begin in a file of any of the layouts, said once more on
// its own terms; 0 for a file of none. A tile set's file is the second
// layout with its other tiles after the pixels.
size_t pixels_at(const uint8_t* data, size_t size) {
    const bool first = size >= 778 && std::memcmp(data, "MOSAKRF1", 8) == 0;
    const bool set = size >= 1553 && std::memcmp(data, "MOSAKRF3", 8) == 0;
    const bool second = set || (size >= 1553 && std::memcmp(data, "MOSAKRF2", 8) == 0);
    if (!first && !second) return 0;
    const size_t w = data[8], h = data[9];
    if (w < 1 || w > 100 || h < 1 || h > 100) return 0;
    for (size_t i = 10; i < 778; i++)
        if (data[i] > 63) return 0;
    if (first) return size == 778 + w * h ? 778 : 0;
    const size_t entries = data[1547] + 256u * data[1548], alphas = data[1549] + 256u * data[1550],
                 name = data[1551] + 256u * data[1552];
    const size_t base = 1553 + alphas + name + w * h;
    if (data[1546] > 1 || entries > 256 || alphas > 256 || name > 256) return 0;
    if (!set && size != base) return 0;
    if (set && (size < base + 2 || data[base] < 2 || data[base] > 64 || data[base + 1] >= data[base] ||
                size != base + 2 + (data[base] - 1u) * w * h))
        return 0;
    if (std::memchr(data + 1553 + alphas, 0, name)) return 0;
    return 1553 + alphas + name;
}

// Made once for the run and emptied after every input: making and removing
// a folder for each input cost more than most inputs.
const std::string& state_folder() {
    static const std::string folder = [] {
        const std::string f = fuzz::input_file() + ".state";
        fs::remove_all(f);
        fs::create_directories(f);
        std::atexit([] { fs::remove_all(fuzz::input_file() + ".state"); });
        return f;
    }();
    return folder;
}

// The names in a folder, read as the system lists them: a directory
// iterator's allocations cost more than the rest of a short input.
std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    fuzz::check(dir != nullptr, "the recovery folder opens");
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    ::closedir(dir);
    return names;
}

void offer_at_start(const uint8_t* data, size_t size, size_t pixels) {
    const bool whole = pixels != 0;
    keep_unsaved_work_in(state_folder());
    static const std::string kept =
        state_folder() + "/unsaved-20260101-000000-" + std::to_string(::getpid()) + ".pat";
    fuzz::write_file(kept, data, size);

    fuzz::KeysHost host;
    fuzz::start_editor(host);
    host.key(13);  // "Yes"
    offer_recovered_pattern();
    fuzz::check(!host.ran_dry(), "the question takes its key");
    fuzz::check_equal(platform::pc().mouse_hide_counter(), 0, "the pointer is shown again");

    const bool asked = !platform::pc().key_waiting();
    fuzz::check(asked == whole, "the question comes for a whole file only");
    const std::vector<std::string> files = files_in(state_folder());
    for (const std::string& name : files)
        fuzz::check(name.rfind(whole ? "unsaved-" : "broken-", 0) == 0, "the file is taken over, or moved aside");
    fuzz::check_equal(long(files.size()), 1, "files in the recovery folder");
    if (whole) {
        fuzz::check(xgridsize == data[8] && ygridsize == data[9], "the pattern takes the file's size");
        for (int y = 0; y < ygridsize; y++)
            for (int x = 0; x < xgridsize; x++)
                if (fuzz::pattern_pixel(x, y) != data[pixels + x + xgridsize * y])
                    fuzz::check_equal(fuzz::pattern_pixel(x, y), data[pixels + x + xgridsize * y], "a pixel");
        fuzz::check(std::memcmp(platform::pc().dac, data + 10, 768) == 0, "the colours are the file's");
        fuzz::check(fuzz::grid_matches_pattern(), "the grid shows the pattern");
        fuzz::check(pattern_unsaved(), "a recovered pattern counts as unsaved");
    }
    keep_unsaved_work_in("");
    for (const std::string& name : files) ::unlink((state_folder() + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kept_pattern kept;
    const bool read = read_kept_pattern(data, size, kept);
    const size_t pixels = pixels_at(data, size);
    fuzz::check(read == (pixels != 0), "a file is read exactly when it has the layout");
    if (read) {
        static std::vector<uint8_t> back(kept_pattern_largest);  // the largest file, made once
        const size_t n = write_kept_pattern(kept, back.data());
        kept_pattern again;
        fuzz::check(n > 0 && read_kept_pattern(back.data(), n, again), "written back as a file that reads");
        if (data[7] != '1')
            fuzz::check(n == size && std::memcmp(back.data(), data, size) == 0, "written back byte for byte");
        fuzz::check(again.pixels == kept.pixels && again.dac == kept.dac && again.name == kept.name &&
                        again.tiles == kept.tiles && again.current_tile == kept.current_tile,
                    "written back as the same pattern");
    }
    offer_at_start(data, size, pixels);
    return 0;
}
