// The fence a replay puts round the names it is given, and the observer of
// the files read and saved by name.
#include "platform/files/named_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/safe_file.h"

namespace platform {

std::function<void(const NamedFileEvent&)> named_file_observer;

namespace {

constexpr std::size_t largest_taken = std::size_t(16) << 20;

bool fenced = false;
int fence_fd = -1;       // the folder fenced in (-1: it could not be opened)
std::string fence_path;  // the same, every link in it resolved (empty: unknown)

// Read as written, the name never climbs above the folder it starts in.
bool stays_below(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    int depth = 0;
    for (std::size_t at = 0; at <= name.size();) {
        std::size_t end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(at, end - at);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            depth++;
        }
        at = end + 1;
    }
    return true;
}

std::string folder_part(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

bool in_fence(const char* real) {
    const std::string path = real;
    if (fence_path.empty()) return false;
    return path == fence_path ||
           (path.compare(0, fence_path.size(), fence_path) == 0 &&
            (fence_path == "/" || path[fence_path.size()] == '/'));
}

// Whether the kernel, resolving the name's folder and then the name with
// its links, stays inside the fence: 1 yes, 0 no, -1 it cannot tell. A
// folder or file not there is inside: the operation itself then fails, or
// makes a new file inside.
int resolves_below(const std::string& name) {
#if defined(__linux__) && defined(SYS_openat2)
    for (const std::string& path : {folder_part(name), name}) {
        open_how how{};
        how.flags = O_PATH | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH;
        const long fd = ::syscall(SYS_openat2, fence_fd, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            ::close(int(fd));
            continue;
        }
        if (errno == ENOSYS) return -1;
        return errno == EXDEV || errno == ELOOP ? 0 : 1;
    }
    return 1;
#else
    (void)name;
    return -1;
#endif
}

// The same by the names' real paths, where the kernel cannot tell: a name
// that is there must resolve inside, a dangling link counts as leading out,
// and a new name's folder must lie inside.
bool real_path_below(const std::string& name) {
    char real[PATH_MAX];
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) return ::realpath(name.c_str(), real) && in_fence(real);
    if (!::realpath(folder_part(name).c_str(), real)) return true;
    return in_fence(real);
}

bool below_fence(const char* name) {
    // A fence that could not be put up holds everything out.
    if (fence_fd < 0 || !stays_below(name)) return false;
    const int kernel = resolves_below(name);
    return kernel < 0 ? real_path_below(name) : kernel == 1;
}

void tell(NamedFileEvent event) {
    if (named_file_observer) named_file_observer(event);
}

// The file's contents from its start, for the observer, where it has a
// start to read from again (not a pipe); the reader's place stays.
bool contents(int fd, std::vector<uint8_t>& bytes) {
    uint8_t block[1 << 16];
    for (off_t at = 0; bytes.size() <= largest_taken;) {
        const ssize_t got = ::pread(fd, block, sizeof block, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
        at += got;
    }
    return true;
}

void tell_contents(NamedFileEvent::Kind kind, const char* name, int fd) {
    std::vector<uint8_t> bytes;
    const int error = errno;
    if (named_file_observer && contents(fd, bytes)) tell({kind, name, bytes.data(), bytes.size()});
    errno = error;
}

}  // namespace

void fence_named_files_in_current_folder() {
    char real[PATH_MAX];
    fence_path = ::realpath(".", real) ? real : "";
    if (fence_fd >= 0) ::close(fence_fd);
    fence_fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    fenced = true;
}

bool named_file_allowed(const char* name) {
    if (!fenced || !name || !*name) return true;
    if (below_fence(name)) return true;
    tell({NamedFileEvent::refused, name});
    return false;
}

int open_named(const char* name) {
    if (!named_file_allowed(name)) {
        errno = EACCES;
        return -1;
    }
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) tell_contents(NamedFileEvent::read, name, fd);
    return fd;
}

std::FILE* open_named_file(const char* name) {
    const int fd = open_named(name);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!file && fd >= 0) ::close(fd);
    return file;
}

bool save_file(const char* name, const void* bytes, std::size_t n) {
    if (!named_file_allowed(name)) return false;
    if (!save_own_file(name, bytes, n)) return false;
    tell({NamedFileEvent::saved, name, static_cast<const uint8_t*>(bytes), n});
    return true;
}

void note_data_file(const char* part, const char* path) {
    if (!named_file_observer) return;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    tell_contents(NamedFileEvent::data, part, fd);
    ::close(fd);
}

}  // namespace platform
