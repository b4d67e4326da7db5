// Offering kept patterns back at start: the newest first, each once. "Yes"
// takes the file over as this run's own and shows the pattern as a resizing
// load would; "No" moves it aside under its date, never to be asked about
// again; a file that is no kept pattern is moved aside with a note.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/view/display_colours.h"
#include "editor/commands/grid_resize.h"
#include "editor/history/history.h"
#include "editor/files/pattern_files.h"
#include "editor/files/recovery.h"
#include "editor/files/recovery_file.h"
#include "editor/files/recovery_folder.h"
#include "editor/state.h"
#include "platform/files/whole_file.h"

namespace {

namespace fs = std::filesystem;

struct candidate {
    std::string path;
    std::time_t written;
};

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// A process that has ended but whose parent has not taken its status yet
// (a zombie) still answers kill(); /proc tells it apart.
bool has_ended(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const size_t name_end = all.rfind(')');  // the name may hold anything
    if (name_end == std::string::npos || name_end + 2 >= all.size()) return false;
    const char state = all[name_end + 2];
    return state == 'Z' || state == 'X';
}

// The file of a program still running is that program's to write.
bool of_a_running_program(const std::string& name) {
    const size_t dash = name.rfind('-');
    const long pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
    if (pid <= 0 || pid == long(::getpid())) return false;
    return (::kill(pid_t(pid), 0) == 0 || errno == EPERM) && !has_ended(pid);
}

std::vector<candidate> kept_files() {
    std::vector<candidate> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(recovery_folder(), ec)) {
        const std::string name = e.path().filename().string();
        if (!starts_with(name, "unsaved-") || !ends_with(name, ".pat") || of_a_running_program(name)) continue;
        struct stat st;
        if (::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({e.path().string(), st.st_mtime});
    }
    std::sort(found.begin(), found.end(),
              [](const candidate& a, const candidate& b) { return a.written > b.written; });
    return found;
}

// Moves the file to `<stem>-YYYYMMDD-HHMMSS.pat` of its date (a number added
// when that is taken), never over another file; gives the new name.
std::string move_aside(const candidate& c, const char* stem) {
    const std::string base = recovery_folder() + "/" + stem + "-" + date_stamp(c.written);
    for (int n = 1; n < 1000; n++) {
        const std::string aside = base + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".pat";
        if (::link(c.path.c_str(), aside.c_str()) == 0) {
            ::unlink(c.path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename where nothing is.
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return std::rename(c.path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

// As "Load" leaves a picture of this size after "Yes" to the resize.
void show_kept(const kept_pattern& kept) {
    std::vector<uint8_t> picture(2 + kept.pixels.size());
    picture[0] = uint8_t(kept.xsize);
    picture[1] = uint8_t(kept.ysize);
    std::copy(kept.pixels.begin(), kept.pixels.end(), picture.begin() + 2);
    take_grid_size(kept.xsize, kept.ysize);
    show_loaded_picture(picture.data());
    show_colours(kept.dac);
}

}  // namespace

void offer_recovered_pattern() {
    start_keeping();
    if (own_recovery_file().empty() || !offers_kept_patterns()) return;
    for (const candidate& c : kept_files()) {
        std::vector<uint8_t> bytes;
        kept_pattern kept;
        bool too_large = false;
        if (!platform::read_whole_file(c.path.c_str(), &bytes, &too_large)) {
            std::fprintf(stderr, "mosak: cannot read the kept pattern %s\n", c.path.c_str());
            continue;
        }
        if (!read_kept_pattern(bytes.data(), bytes.size(), kept)) {
            const std::string aside = move_aside(c, "broken");
            std::fprintf(stderr, "mosak: %s holds no pattern; moved to %s\n", c.path.c_str(),
                         aside.empty() ? "nowhere, it stays" : aside.c_str());
            continue;
        }
        showmouse(0);
        const int8_t answer = choose("Recover the unsaved pattern?", 2, "Yes", 13, "No", 27);
        if (quit_requested()) {  // the window closed before an answer: ask again next time
            showmouse(1);
            return;
        }
        if (answer == 0) {
            // This run's own now: a later end of any kind rewrites or removes it.
            std::rename(c.path.c_str(), own_recovery_file().c_str());
            show_kept(kept);
            // The recovered pattern is where this run starts: no undo takes
            // it away again, and it has no file yet, so "Save" asks for one
            // rather than write over a picture opened at start.
            picname[0] = '\0';
            forget_steps();
            showmouse(1);
            return;
        }
        move_aside(c, "recovered");
        showmouse(1);
    }
}
