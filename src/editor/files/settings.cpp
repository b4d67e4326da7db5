#include "editor/files/settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "editor/view/screen_colours.h"
#include "platform/files/safe_file.h"
#include "platform/files/whole_file.h"

namespace {

std::string file_name;
// Far more than the file's own lines; anything larger is no file of ours.
constexpr size_t largest_settings = 4096;

}  // namespace

std::string settings_file_from_environment() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/mosak/settings";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/mosak/settings";
    return {};
}

void keep_settings_in(const std::string& file) { file_name = file; }

std::string settings_text() {
    return std::string("keep-screen-colours ") + (keep_screen_colours ? "on" : "off") + "\n";
}

// Any line it cannot take makes the whole file the defaults: a file half
// understood is no choice the user made.
void read_settings_text(const std::string& text) {
    bool keep = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, value, more;
        if (!(words >> name)) continue;  // a blank line
        if (name[0] == '#') continue;
        if (!(words >> value) || (words >> more) || name != "keep-screen-colours" ||
            (value != "on" && value != "off")) {
            keep_screen_colours = false;
            return;
        }
        keep = value == "on";
    }
    keep_screen_colours = keep;
}

void load_settings() {
    read_settings_text("");
    if (file_name.empty()) return;
    std::vector<uint8_t> bytes;
    bool too_large = false;
    if (!platform::read_whole_file(file_name.c_str(), &bytes, &too_large) || bytes.size() > largest_settings)
        return;
    read_settings_text(std::string(bytes.begin(), bytes.end()));
}

void save_settings() {
    if (file_name.empty()) return;
    const std::filesystem::path folder = std::filesystem::path(file_name).parent_path();
    std::error_code ec;
    if (std::filesystem::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
    const std::string text = settings_text();
    platform::save_file(file_name.c_str(), text.data(), text.size());
}
