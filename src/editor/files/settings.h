// The choices kept between runs, in a small text file of the program's own:
// one "name value" a line. A missing file, or a line it cannot take, leaves
// the defaults. Off until the program's entry names the file, so that runs
// of the editor from tests, tools and replays read and write none.
#pragma once
#include <string>

// $XDG_CONFIG_HOME/mosak/settings, else ~/.config/mosak/settings; empty when
// neither is known.
std::string settings_file_from_environment();
// The file read at start-up and written when a choice changes; empty: none.
void keep_settings_in(const std::string& file);

// At start-up: the kept choices, or the defaults.
void load_settings();
// After a choice has changed; a file that cannot be written keeps the old.
void save_settings();

// The settings file's text for the choices in force, and the choices its text
// gives (defaults for anything it does not say well).
std::string settings_text();
void read_settings_text(const std::string& text);
