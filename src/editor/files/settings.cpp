#include "editor/files/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

namespace {

// The words of a line, split at blanks; no stream, whose locale would cost
// every start-up more than the rest of the file's reading.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string::npos) break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

// Any line it cannot take makes the whole file the defaults: a file half
// understood is no choice the user made.
void read_settings_text(const std::string& text) {
    bool keep = false;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string> words = words_of(text.substr(at, end - at));
        at = end + 1;
        if (words.empty() || words[0][0] == '#') continue;  // blank lines and comments
        if (words.size() != 2 || words[0] != "keep-screen-colours" || (words[1] != "on" && words[1] != "off")) {
            keep_screen_colours = false;
            return;
        }
        keep = words[1] == "on";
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
