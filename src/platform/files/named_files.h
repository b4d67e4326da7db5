// The files the program reads and writes by the names a user gives them
// (pictures, palettes, PNG files) and the data files it starts with: every
// reader goes through open_named_file, every save through save_file. A
// replay fences the names into the folder it runs in; a recording and a
// replay hear of every such file read or saved.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace platform {

// Opens the file `name` for reading (binary); nullptr or -1, with errno
// saying why, when it cannot be opened or the fence refuses it (EACCES).
std::FILE* open_named_file(const char* name);
int open_named(const char* name);

// From now on a name must lead to a place inside the current folder: an
// absolute name, one climbing out with "..", or one reaching out through a
// link (dangling or not) is refused, as a file that cannot be opened or
// written is.
void fence_named_files_in_current_folder();
// Whether `name` may be used; tells the observer of a refusal.
bool named_file_allowed(const char* name);

struct NamedFileEvent {
    enum Kind { read, saved, data, refused } kind;
    const char* name;  // data: the file's part, "font" or "menu"
    const uint8_t* bytes = nullptr;  // read, saved, data: the whole contents
    std::size_t size = 0;            // (a file read is taken up to 16 MiB)
};
// Told of each file read or saved by its name, each data file, each name
// refused.
extern std::function<void(const NamedFileEvent&)> named_file_observer;

// A data file the program has read from `path`, for the observer.
void note_data_file(const char* part, const char* path);

}  // namespace platform
