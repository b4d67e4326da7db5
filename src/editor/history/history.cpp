// The undo history: each step keeps the whole state before and after it, so
// undo and redo put back exactly what was there, size and colours included.
#include "editor/history/history.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "device/device.h"
#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/history/pattern_state.h"

namespace {

struct step {
    pattern_state before, after;
    size_t bytes() const { return before.bytes() + after.bytes(); }
};

constexpr size_t default_limit = size_t(64) << 20;

std::deque<step> done_steps;
std::vector<step> undone_steps;  // the redo branch, last undone at the back
size_t held_bytes = 0;
size_t limit_bytes = default_limit;

bool step_open = false;
pattern_state opened;  // the state when the open step began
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

bool changed(const pattern_state& a, const pattern_state& b) {
    return !a.same_pattern(b) || !a.same_colours(b);
}

// The file (its name, kind and what it holds) and the grid colour go back
// only with a step that changed them: "Load" and "New" name another file, a
// resize sets the colour to 8. Otherwise they stay as they are now, so a
// "Save as..." or a grid colour chosen since the step is kept, and "Save"
// after undoing a load cannot write the earlier pattern over the loaded file.
// The listeners hear of the pattern as it then is.
void put_back(const pattern_state& state, const pattern_state& other) {
    showmouse(0);
    state.restore(state.gridcolour != other.gridcolour ? state.gridcolour : gridcolour);
    if (state.file_name != other.file_name || !state.doc.same_file(other.doc)) {
        std::snprintf(picname, sizeof picname, "%s", state.file_name.c_str());
        document& doc = current_document();
        const formats::palette8 kept = doc.kept;
        doc = state.doc;
        doc.kept = kept;
    }
    showmouse(1);
    tell_listeners(pattern_state::capture());
}

}  // namespace

void begin_step() {
    opened = pattern_state::capture();
    step_open = true;
}

void end_step() {
    if (!step_open) return;
    step_open = false;
    pattern_state now = pattern_state::capture();
    if (!changed(opened, now)) return;
    drop_redo_branch();
    done_steps.push_back({std::move(opened), std::move(now)});
    held_bytes += done_steps.back().bytes();
    tell_listeners(done_steps.back().after);  // before the limit may drop it
    keep_within_limit();
}

bool step_is_open() { return step_open; }

bool undo_step() {
    end_step();  // a step still open (an undo chosen mid-command) ends first
    if (done_steps.empty()) return false;
    undone_steps.push_back(std::move(done_steps.back()));
    done_steps.pop_back();
    put_back(undone_steps.back().before, undone_steps.back().after);
    return true;
}

bool redo_step() {
    end_step();
    if (undone_steps.empty()) return false;
    done_steps.push_back(std::move(undone_steps.back()));
    undone_steps.pop_back();
    put_back(done_steps.back().after, done_steps.back().before);
    return true;
}

void forget_steps() {
    clear_steps();
    tell_listeners(pattern_state::capture());
}

void forget_history() {
    clear_steps();
    current_document().content = std::make_shared<const file_content>(pattern_state::capture().content());
}

size_t steps_to_undo() { return done_steps.size(); }
size_t steps_to_redo() { return undone_steps.size(); }

void set_history_limit(size_t bytes) {
    limit_bytes = bytes;
    keep_within_limit();
}

void mark_saved() {
    pattern_state now = pattern_state::capture();
    now.doc.content = current_document().content = std::make_shared<const file_content>(now.content());
    tell_listeners(now);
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
