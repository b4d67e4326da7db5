// The file an unsaved pattern is kept in, as the tests expect it: put
// together here from its published layout, not with the editor's writer.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kept_file {

// The 6-bit palette mode 13h starts with: red, green, blue, 0-63 each.
inline std::vector<uint8_t> startup_dac() {
    std::vector<uint8_t> dac(768, 0);
    std::ifstream in(std::string(MOSAK_SOURCE_DIR) + "/data/vga-default-palette.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index, r, g, b;
        if (fields >> index >> r >> g >> b && index >= 0 && index < 256) {
            dac[size_t(3 * index)] = uint8_t(r);
            dac[size_t(3 * index + 1)] = uint8_t(g);
            dac[size_t(3 * index + 2)] = uint8_t(b);
        }
    }
    return dac;
}

// What the file says of the pattern's file: its name, kind (0 a picture
// file, 1 a PNG), palette entries, transparency and 8-bit colours (empty:
// each 6-bit one widened, v x 255 / 63 rounded).
struct file_part {
    std::string name;
    uint8_t kind = 0;
    int entries = 0;
    std::string alpha;
    std::string colours8;
};

inline std::string two_bytes(size_t v) { return {char(v & 0xff), char(v >> 8)}; }

// "MOSAKRF2", the width and height, the palette in 6 and in 8 bits, the
// file's kind, entries, the lengths of its transparency and name, those
// two, then every pixel of the w x h pattern area of this screen.
inline std::string of_screen(int w, int h, const uint8_t* vram, const uint8_t* dac, const file_part& file = {}) {
    std::string bytes = "MOSAKRF2";
    bytes += char(w);
    bytes += char(h);
    bytes.append(reinterpret_cast<const char*>(dac), 768);
    if (file.colours8.empty())
        for (int i = 0; i < 768; i++) bytes += char((dac[i] * 255 + 31) / 63);
    else
        bytes += file.colours8;
    bytes += char(file.kind);
    bytes += two_bytes(size_t(file.entries)) + two_bytes(file.alpha.size()) + two_bytes(file.name.size());
    bytes += file.alpha + file.name;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) bytes += char(vram[220 + x + 320 * (95 + y)]);
    return bytes;
}

// The same pattern in the first version's layout, which holds no file:
// "MOSAKRF1", the sizes, the 6-bit palette and the pixels.
inline std::string first_version_of_screen(int w, int h, const uint8_t* vram, const uint8_t* dac) {
    std::string bytes = "MOSAKRF1";
    bytes += char(w);
    bytes += char(h);
    bytes.append(reinterpret_cast<const char*>(dac), 768);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) bytes += char(vram[220 + x + 320 * (95 + y)]);
    return bytes;
}

// Every file in the folder by name, with its bytes.
inline std::map<std::string, std::string> in_folder(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

inline bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace kept_file
