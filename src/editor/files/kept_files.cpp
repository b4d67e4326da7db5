/*
 * Finds the "unsaved-*.pat" files in the given folders, locks those it can, and reads, renames or
 * releases them. The descriptor opened while listing carries the lock and serves the reads, so it
 * has to stay open until release_kept_file, which comes last.
 */
#include "editor/files/kept_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "editor/files/recovery_folder.h"

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

std::vector<kept_file> lock_kept_files(const std::vector<std::string>& folders) {
    std::vector<kept_file> found;
    for (const std::string& folder : folders) {
        // Read with the system's own calls: a directory iterator costs more
        // than the rest of a start that finds nothing.
        DIR* listing = ::opendir(folder.c_str());
        if (!listing) continue;
        const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
        while (const dirent* e = ::readdir(listing)) {
            const std::string name = e->d_name;
            if (!starts_with(name, "unsaved-") || !ends_with(name, ".pat")) continue;
            kept_file f;
            f.folder = folder;
            f.path = prefix + name;
            struct stat st;
            if (::lstat(f.path.c_str(), &st) != 0) continue;  // gone meanwhile
            f.written = st.st_mtime;
            if (S_ISDIR(st.st_mode)) continue;
            // Never through a link: it is not a file this program wrote.
            f.fd = ::open(f.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // O_NONBLOCK keeps a FIFO of such a name from stalling the open, and O_NOFOLLOW makes
            // a link fail. What cannot be opened is still listed, with the reason in error.
            if (f.fd < 0) {
                f.error = errno;
            } else if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                ::close(f.fd);  // a running program's
                continue;
            } else if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(f.fd);
                f.fd = -1;
                f.error = EINVAL;
            }
            found.push_back(f);
        }
        ::closedir(listing);
    }
    std::sort(found.begin(), found.end(), [](const kept_file& a, const kept_file& b) { return a.written > b.written; });
    return found;
}

bool read_kept_file(const kept_file& file, std::vector<uint8_t>* bytes, size_t most) {
    if (file.fd < 0) return false;
    uint8_t block[4096];
    // Stops once the size has passed most, so a caller can tell a longer file by its size: with
    // most 10000, full blocks end at 12288 bytes. pread takes its own offset, so each call reads
    // from the start.
    for (off_t at = 0; bytes->size() <= most;) {
        const ssize_t got = ::pread(file.fd, block, sizeof block, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes->insert(bytes->end(), block, block + got);
        at += got;
    }
    return true;
}

// Tries stem-date.pat, then stem-date-2.pat and so on up to -999, and returns the path taken, or
// an empty string on failure. The open descriptor and its lock follow the file to its new name.
std::string move_kept_file_aside(const kept_file& file, const char* stem) {
    const std::string base = file.folder + "/" + stem + "-" + date_stamp(file.written);
    for (int n = 1; n < 1000; n++) {
        const std::string aside = base + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".pat";
        // link() takes a link itself, not what it leads to.
        if (::link(file.path.c_str(), aside.c_str()) == 0) {
            ::unlink(file.path.c_str());
            return aside;
        }
        // link() fails on a name in use instead of replacing it, so the next number is tried.
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename where nothing is.
        struct stat st;
        // rename() would replace a file of that name, hence the look beforehand.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return std::rename(file.path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

void release_kept_file(kept_file& file) {
    // Closing gives up the lock; the -1 makes a second release do nothing.
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
}
