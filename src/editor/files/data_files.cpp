/*
 * Keeps an ordered list of folders and looks a data file up in the current folder, then in each of
 * them, the first regular file winning. Folders count only for lookups made after
 * set_data_directories, which replaces the whole list.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/files/data_files.h"
#include "editor/editor.h"

namespace {

std::vector<std::string>& data_directories() {
    static std::vector<std::string> dirs;
    return dirs;
}

// stat follows links, so a link to a regular file counts, while a folder of that name does not.
bool is_regular_file(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string joined(const std::string& dir, const char* name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

void set_data_directories(const std::vector<std::string>& dirs) {
    data_directories().clear();
    for (const std::string& dir : dirs)
        if (!dir.empty()) data_directories().push_back(dir);
}

std::string find_data_file(const char* name) {
    if (is_regular_file(name)) return name;
    for (const std::string& dir : data_directories()) {
        std::string path = joined(dir, name);
        if (is_regular_file(path)) return path;
    }
    return name;
}

std::string data_search_places() {
    std::string places = "the current folder";
    for (const std::string& dir : data_directories()) places += ", " + dir;
    return places;
}
