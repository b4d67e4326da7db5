// Reading the menu file: a count of menus, then for each a title line, an
// entry count line and the entry lines, each read in 20-byte pieces.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"

namespace {

constexpr int16_t max_menus = menu_count_limit;
constexpr int16_t max_entries = menu_entry_limit;
constexpr int line_limit = 20;  // the size of every read, terminator included

// fgets on a text-mode file as the menu file was written for: a carriage
// return before a line feed is dropped, and Ctrl-Z ends the file.
bool read_line(FILE* file, char* buffer) {
    int length = 0;
    while (length < line_limit - 1) {
        int c = std::fgetc(file);
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        if (c == 26) std::ungetc(c, file);  // every later read meets the end too
        if (c == EOF || c == 26) break;
        buffer[length++] = char(c);
        if (c == '\n') break;
    }
    if (length == 0) return false;
    buffer[length] = '\0';
    return true;
}

// An entry line: read as every line is, less its last character, which is
// its line feed when the line fits the read. An entry of the table's full
// 19 characters, its line feed just behind the read, is kept whole and its
// line feed taken, so the next read starts on the next line.
bool read_entry(FILE* file, char* entry) {
    if (!read_line(file, entry)) return false;
    size_t length = std::strlen(entry);
    if (length == size_t(line_limit - 1) && entry[length - 1] != '\n') {
        long at = std::ftell(file);
        int next = std::fgetc(file);
        if (next == '\r') next = std::fgetc(file);
        if (next == '\n') return true;
        std::fseek(file, at, SEEK_SET);
    }
    if (length > 0) entry[length - 1] = '\0';  // a NUL byte can make it 0
    return true;
}

// As atoi reads it, but a number beyond int saturates instead of wrapping.
long count_in(const char* text) { return std::strtol(text, nullptr, 10); }

int16_t clamped_count(const char* text, int16_t limit) {
    long value = count_in(text);
    if (value < 0) return 0;
    return value > limit ? limit : int16_t(value);
}

}  // namespace

void load_menus(const uint8_t* filename, int16_t* nummenus, int16_t* menulength) {
    FILE* file = std::fopen(reinterpret_cast<const char*>(filename), "rb");
    if (!file) {
        *nummenus = 0;
        std::fprintf(stderr, "mosak: menu file \"%s\" not found; running without menus\n",
                     reinterpret_cast<const char*>(filename));
        return;
    }
    char scratch[line_limit];
    *nummenus = 0;
    if (!read_line(file, scratch)) {
        std::fclose(file);
        return;
    }
    // Counts beyond the table are cut to it; a file that ends early leaves
    // only what it held.
    int16_t wanted = clamped_count(scratch, max_menus);
    for (int16_t m = 0; m < wanted; m++) {
        char* title = reinterpret_cast<char*>(menu[m][0]);
        if (!read_line(file, title)) break;
        *nummenus = int16_t(m + 1);
        menulength[m] = 0;
        if (!read_line(file, scratch)) break;
        long declared = count_in(scratch);
        int16_t entries = clamped_count(scratch, max_entries);
        bool ended = false;
        for (int16_t n = 1; n <= entries; n++) {
            char* entry = reinterpret_cast<char*>(menu[m][n]);
            if (!read_entry(file, entry)) {
                ended = true;
                break;
            }
            menulength[m] = n;
        }
        // Entries past the table are read and dropped so the next menu
        // starts where the file means it to.
        for (long n = entries; !ended && n < declared; n++) ended = !read_line(file, scratch);
        if (ended) break;
    }
    std::fclose(file);
}
