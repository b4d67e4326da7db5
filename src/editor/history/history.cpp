// The undo history: the pattern as it now stands is kept whole (`present`),
// and each step only the other side of what it changed, so undo and redo put
// back exactly what was there, size and colours included, while a pencil dot
// costs a few bytes.
#include "editor/history/history.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/history/pattern_change.h"
#include "editor/history/pattern_state.h"
#include "editor/view/display_colours.h"

namespace {

using step = pattern_change;

constexpr size_t default_limit = size_t(64) << 20;

std::deque<step> done_steps;
std::vector<step> undone_steps;  // the redo branch, last undone at the back
size_t held_bytes = 0;
size_t limit_bytes = default_limit;

bool step_open = false;
pattern_state present;         // the pattern as the history last saw it
uint64_t present_colours = 0;  // the colours' generation it was read at
std::vector<pattern_listener> listeners;

void tell_listeners(const pattern_state& now) {
    const bool unsaved = pattern_unsaved(now);
    for (pattern_listener listener : listeners) listener(now, unsaved);
}

void drop_redo_branch() {
    for (const step& s : undone_steps) held_bytes -= s.bytes();
    undone_steps.clear();
}

void keep_within_limit() {
    while (held_bytes > limit_bytes && !done_steps.empty()) {
        held_bytes -= done_steps.front().bytes();
        done_steps.pop_front();
    }
}

void clear_steps() {
    done_steps.clear();
    undone_steps.clear();
    held_bytes = 0;
    step_open = false;
}

// Changes made outside a step (a picture opened at start-up) become the
// present without a step of their own.
void take_present(pattern_state now) {
    present = std::move(now);
    present_colours = display_colours_generation();
}

// The file (its name, kind and what it holds) and the grid colour go back
// only with a step that changed them: "Load" and "New" name another file, a
// resize sets the colour to 8. Otherwise they stay as they are now, so a
// "Save as..." or a grid colour chosen since the step is kept, and "Save"
// after undoing a load cannot write the earlier pattern over the loaded file.
// The listeners hear of the pattern as it then is.
void take_back(step& s) {
    // A step of another tile than the one shown brings its tile back first.
    if (s.present_tile() != current_tile() && s.present_tile() < tile_count()) {
        showmouse(0);
        make_tile_current(s.present_tile());
        showmouse(1);
        take_present(pattern_state::capture());
    }
    held_bytes -= s.bytes();  // a step that resized holds the other size now
    s.exchange_with(present);
    held_bytes += s.bytes();
    showmouse(0);
    present.restore(s.changes_grid_colour() ? present.gridcolour : gridcolour);
    if (s.changes_file()) {
        std::snprintf(picname, sizeof picname, "%s", present.file_name.c_str());
        current_document() = present.doc;
    }
    showmouse(1);
    present.scale = scale;
    present.gridcolour = gridcolour;
    present.file_name = picname;
    present_colours = display_colours_generation();
    tell_listeners(present);
}

}  // namespace

void begin_step() { step_open = true; }

void end_step() {
    if (!step_open) return;
    step_open = false;
    step s = step::follow_screen(present, present_colours);
    if (!s.changes_pattern()) return;
    drop_redo_branch();
    held_bytes += s.bytes();
    done_steps.push_back(std::move(s));
    tell_listeners(present);
    keep_within_limit();
}

bool step_is_open() { return step_open; }

bool undo_step() {
    end_step();  // a step still open (an undo chosen mid-command) ends first
    if (done_steps.empty()) return false;
    undone_steps.push_back(std::move(done_steps.back()));
    done_steps.pop_back();
    take_back(undone_steps.back());
    return true;
}

bool redo_step() {
    end_step();
    if (undone_steps.empty()) return false;
    done_steps.push_back(std::move(undone_steps.back()));
    undone_steps.pop_back();
    take_back(done_steps.back());
    return true;
}

void forget_steps() {
    clear_steps();
    take_present(pattern_state::capture());
    tell_listeners(present);
}

// The pattern as it now is, as what its file holds.
pattern_state take_as_file() {
    pattern_state now = pattern_state::capture();
    now.doc.content = current_document().content = std::make_shared<const file_content>(now.content());
    return now;
}

void forget_history() {
    clear_steps();
    take_present(take_as_file());
}

void follow_tile_change() {
    end_step();
    take_present(pattern_state::capture());
    tell_listeners(present);
}

size_t steps_to_undo() { return done_steps.size(); }
size_t steps_to_redo() { return undone_steps.size(); }
size_t history_bytes() { return held_bytes; }

void set_history_limit(size_t bytes) {
    limit_bytes = bytes;
    keep_within_limit();
}

void mark_saved() {
    pattern_state now = take_as_file();
    tell_listeners(now);
    if (!step_open) take_present(std::move(now));
}

// What the file holds is the pattern; a PNG holds its colours too.
bool pattern_unsaved(const pattern_state& now) {
    const file_content* file = now.doc.content.get();
    if (!file) return true;
    if (now.xsize != file->xsize || now.ysize != file->ysize || now.pixels != file->pixels) return true;
    return now.doc.kind == file_kind::png && now.colours8() != file->colours;
}
bool pattern_unsaved() { return pattern_unsaved(pattern_state::capture()); }

void add_pattern_listener(pattern_listener listener) {
    for (pattern_listener known : listeners)
        if (known == listener) return;
    listeners.push_back(listener);
}
