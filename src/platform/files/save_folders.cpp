/*
 * Decides whether a name lies inside one of a list of folders. may_save takes the name from the
 * current folder, resolves its dots as text and looks for a listed folder in front of the result.
 * An empty list means no limit.
 */
#include "platform/files/save_folders.h"

#include <unistd.h>

#include <utility>

namespace platform {

namespace {

std::vector<std::string> allowed;

// `name` from `base` with "." and ".." parts taken as written; "" when a
// ".." would climb above the root.
std::string resolved(const std::string& base, const std::string& name) {
    std::vector<std::string> parts;
    const std::string whole = name.empty() || name[0] != '/' ? base + "/" + name : name;
    size_t at = 0;
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos) end = whole.size();
        const std::string part = whole.substr(at, end - at);
        if (part == "..") {
            // The empty result is too short to pass the length test in may_save, so such a name is
            // refused whenever a limit is set.
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

}  // namespace

void save_only_within(std::vector<std::string> folders) { allowed = std::move(folders); }

bool may_save(const char* name) {
    if (allowed.empty()) return true;
    char here[4096];
    if (!name || !::getcwd(here, sizeof here)) return false;
    const std::string path = resolved(here, name);
    // With "/save" listed, "/save/a" passes, "/saved/a" fails on the slash test and "/save" itself
    // on the length test.
    for (const std::string& folder : allowed)
        if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/')
            return true;
    return false;
}

}  // namespace platform
