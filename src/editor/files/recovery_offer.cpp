// Offering kept patterns back at start: the newest first, each once. "Yes"
// takes the file over as this run's own and shows the pattern as a resizing
// load would; "No" moves it aside under its date, never to be asked about
// again; a file that is no kept pattern is moved aside with a note.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
#include "editor/files/document.h"
#include "editor/files/tile_set.h"
#include "editor/view/display_colours.h"
#include "editor/commands/grid_resize.h"
#include "editor/history/history.h"
#include "editor/files/kept_files.h"
#include "editor/files/pattern_files.h"
#include "editor/files/recovery.h"
#include "editor/files/recovery_file.h"
#include "editor/files/recovery_folder.h"
#include "editor/state.h"

namespace {

// As "Load" leaves a picture of this size after "Yes" to the resize, with
// its document back: the name "Save" writes to, the kind of file and the
// colours as that file holds them. No file holds this pattern: it is unsaved.
void show_kept(const kept_pattern& kept) {
    std::vector<uint8_t> picture(2 + kept.pixels.size());
    picture[0] = uint8_t(kept.xsize);
    picture[1] = uint8_t(kept.ysize);
    std::copy(kept.pixels.begin(), kept.pixels.end(), picture.begin() + 2);
    take_grid_size(kept.xsize, kept.ysize);
    show_loaded_picture(picture.data());
    show_colours(kept.dac);
    std::snprintf(picname, sizeof picname, "%s", kept.name.c_str());
    document& doc = current_document();
    doc.kind = kept.kind == 1 ? file_kind::png : file_kind::picture_file;
    doc.kept = kept.colours8;
    doc.palette_entries = kept.palette_entries;
    doc.alpha = kept.alpha;
    doc.content = nullptr;
    // A set comes back whole, the same tile on the grid.
    tile_set_state set;
    if (!kept.tiles.empty()) {
        set.tiles = kept.tiles;
        set.current = kept.current_tile;
    }
    set.generation = tile_set_generation() + 1;
    put_back_tiles(set);
}

}  // namespace

void offer_recovered_pattern() {
    start_keeping();
    if (!offers_kept_patterns()) return;
    std::vector<kept_file> found = lock_kept_files(recovery_folders());
    // Each lock is given up once its file is dealt with, and on every way out.
    struct release_all {
        std::vector<kept_file>& files;
        ~release_all() {
            for (kept_file& f : files) release_kept_file(f);
        }
    } releasing{found};
    for (kept_file& c : found) {
        std::vector<uint8_t> bytes;
        kept_pattern kept;
        if (!read_kept_file(c, &bytes, kept_pattern_largest)) {
            // Said once: it is not asked about at every start.
            const std::string aside = move_kept_file_aside(c, "broken");
            std::fprintf(stderr, "mosak: cannot read the kept pattern %s (%s); moved to %s\n", c.path.c_str(),
                         std::strerror(c.error ? c.error : EIO), aside.empty() ? "nowhere, it stays" : aside.c_str());
            release_kept_file(c);
            continue;
        }
        if (!read_kept_pattern(bytes.data(), bytes.size(), kept)) {
            const std::string aside = move_kept_file_aside(c, "broken");
            std::fprintf(stderr, "mosak: %s holds no pattern; moved to %s\n", c.path.c_str(),
                         aside.empty() ? "nowhere, it stays" : aside.c_str());
            release_kept_file(c);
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
            take_over_kept_file(c.folder, c.path, c.fd);
            c.fd = -1;
            show_kept(kept);
            // The recovered pattern is where this run starts: no undo takes
            // it away again.
            forget_steps();
            showmouse(1);
            return;
        }
        move_kept_file_aside(c, "recovered");
        release_kept_file(c);
        showmouse(1);
    }
}
