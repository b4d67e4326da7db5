// The kept patterns waiting in the recovery folders. A running program holds
// a lock (flock) on its own file, so a file is another program's exactly
// while its lock is taken, whatever process number its name holds.
#pragma once
#include <ctime>
#include <string>
#include <vector>

struct kept_file {
    std::string folder, path;
    std::time_t written = 0;
    int fd = -1;           // open and locked by this program, or -1: it cannot be read
    int error = 0;         // why it cannot, when fd is -1
};

// Every "unsaved-*.pat" in the folders that no running program holds,
// newest first, each locked so that no other program takes it meanwhile.
std::vector<kept_file> lock_kept_files(const std::vector<std::string>& folders);
// Its bytes, up to `most` of them (a larger file gives more than `most`).
bool read_kept_file(const kept_file& file, std::vector<uint8_t>* bytes, size_t most);
// Moves it to `<stem>-YYYYMMDD-HHMMSS.pat` of its date in its folder (a number
// added when that is taken), never over another file; the new name, or
// empty when it could not be moved. A link is moved, never what it leads to.
std::string move_kept_file_aside(const kept_file& file, const char* stem);
// Gives up the lock.
void release_kept_file(kept_file& file);
