// Where the program may save. Unlimited by default; the web page keeps every
// save inside its own folders, so that a typed name cannot reach the files
// the page itself is made of.
#pragma once
#include <string>
#include <vector>

namespace platform {

// From now on only names inside these folders (absolute, without "." or ".."
// parts) may be saved; none given lifts the limit.
void save_only_within(std::vector<std::string> folders);

// Whether `name` may be saved: relative names are taken from the current
// folder, and "." and ".." parts are followed as written.
bool may_save(const char* name);

}  // namespace platform
