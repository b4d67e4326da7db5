// Undo and redo. A step is taken around one user action, at the main loop: a
// stroke from press to release, or one menu command. A step that changed
// neither the pattern nor its colours is not kept.
#pragma once
#include <cstddef>

struct pattern_state;

// Before and after a user action.
void begin_step();
void end_step();
bool step_is_open();
// Back one step or on one; false (and nothing done) when there is none.
bool undo_step();
bool redo_step();
// A fresh start: no steps, the current pattern counts as saved.
void forget_history();
// No steps to take back from here, the saved pattern as it was; the
// listeners hear of the pattern as it now is.
void forget_steps();
// The pattern became another tile of the set: not a step of its own (a step
// still open ends first), but what follows starts from it.
void follow_tile_change();
// How many steps undo and redo can take now.
size_t steps_to_undo();
size_t steps_to_redo();
// The bytes the steps hold, the pattern as it now stands not counted.
size_t history_bytes();
// Oldest steps go first once the history holds more than this.
void set_history_limit(size_t bytes);

// The pattern as it stands was just saved or loaded. Outside a step, what was
// loaded becomes the present state without a step of its own.
void mark_saved();
// The pattern differs from what was last saved or loaded (or from the start).
bool pattern_unsaved();
bool pattern_unsaved(const pattern_state& now);

// Called after every change of the pattern (a step, an undo, a redo) and
// after mark_saved, so that what mirrors it (the recovery file, the window
// title) can follow. They are told the pattern as it now is, and whether it
// is unsaved.
using pattern_listener = void (*)(const pattern_state& now, bool unsaved);
void add_pattern_listener(pattern_listener listener);
