/*
 * Moves whole contents between memory and files or streams, and tells from a name which kind it
 * is. The functions that take a name open it, hand the descriptor to the matching stream loop and
 * close it again, passing on the errno of the loop.
 */
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files/named_files.h"

namespace platform {

namespace {

constexpr size_t largest_file = size_t(16) << 20;

}  // namespace

bool read_whole_stream(int fd, std::vector<uint8_t>* bytes, bool* too_large) {
    uint8_t block[1 << 16];
    // Exactly 16 MiB is still read on, so that the next read tells the end from a larger file; the
    // vector can pass the limit by up to one block of 65536 bytes.
    while (bytes->size() <= largest_file) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes->insert(bytes->end(), block, block + got);
    }
    *too_large = bytes->size() > largest_file;
    return true;
}

bool read_whole_file(const char* name, std::vector<uint8_t>* bytes, bool* too_large) {
    const int fd = open_named(name);
    if (fd < 0) return false;
    const bool ok = read_whole_stream(fd, bytes, too_large);
    // close may change errno, and the caller needs the reason the read failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool is_stream(const char* name) {
    struct stat st;
    // stat follows links, so a link to a device counts as one; a name that does not exist is no
    // stream.
    return ::stat(name, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool write_whole_stream(int fd, const void* data, size_t n) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (n > 0) {
        const ssize_t done = ::write(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, or the loop might never end.
        if (done <= 0) return false;
        bytes += done;
        n -= size_t(done);
    }
    return true;
}

bool write_stream(const char* name, const void* bytes, size_t n) {
    // Without O_CREAT a stream that has gone makes this fail instead of leaving a plain file
    // there.
    const int fd = ::open(name, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write_whole_stream(fd, bytes, n);
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool name_ends_with(const char* name, const char* ending) {
    const size_t n = std::strlen(name), e = std::strlen(ending);
    if (n < e) return false;
    for (size_t i = 0; i < e; i++)
        if (std::tolower(static_cast<unsigned char>(name[n - e + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

}  // namespace platform
