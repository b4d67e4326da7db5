// Saving a file without changing what the name is: a temporary file renamed
// over the name where that keeps the file's identity, otherwise the contents
// rewritten in place with the old ones kept to put back.
#include "platform/files/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/files/save_folders.h"
#include "platform/pc/alloc.h"

namespace platform {

namespace {

// All `n` bytes through `io` (pread or pwrite) from the file's start, on
// through interruptions and short transfers.
template <typename Byte, typename Io>
bool transfer_all(Io io, int fd, Byte* bytes, size_t n) {
    for (off_t at = 0; n > 0;) {
        const ssize_t done = io(fd, bytes, n, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        at += done;
        n -= size_t(done);
    }
    return true;
}

bool write_all(int fd, const uint8_t* bytes, size_t n) { return transfer_all(::pwrite, fd, bytes, n); }
bool read_all(int fd, uint8_t* bytes, size_t n) { return transfer_all(::pread, fd, bytes, n); }

std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Whether a file renamed over the name is the same file to everyone else.
bool rename_keeps_identity(const std::string& name, const struct stat& old) {
    return S_ISREG(old.st_mode) && old.st_nlink == 1 && old.st_uid == ::geteuid() &&
           ::faccessat(AT_FDCWD, folder_of(name).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

enum class outcome { saved, failed, identity_not_kept };

#ifdef __linux__
// The attribute names of a file (`from`, or the open `to`); none when the
// file system keeps none.
bool attribute_names(const std::string* from, int to, std::vector<std::string>* names) {
    auto list = [&](char* into, size_t room) {
        return from ? ::llistxattr(from->c_str(), into, room) : ::flistxattr(to, into, room);
    };
    ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string all(size_t(size), '\0');
    size = list(&all[0], all.size());
    if (size < 0) return false;
    for (size_t at = 0; at < size_t(size); at += std::strlen(&all[at]) + 1) names->push_back(&all[at]);
    return true;
}
#endif

// The old file's extended attributes on the new one, in every namespace the
// user may see (its access list, the notes of file managers, trusted.* for
// root), and none that it did not have: an access list the folder's default
// one gave the new file is taken away again. False when one cannot be read,
// given or taken away.
bool copy_attributes(const std::string& from, int to) {
#ifndef __linux__
    (void)from, (void)to;  // the web page's files have none
    return true;
#else
    std::vector<std::string> wanted, given;
    if (!attribute_names(&from, -1, &wanted) || !attribute_names(nullptr, to, &given)) return false;
    for (const std::string& key : given)
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end() && ::fremovexattr(to, key.c_str()) != 0)
            return false;
    for (const std::string& key : wanted) {
        ssize_t n = ::lgetxattr(from.c_str(), key.c_str(), nullptr, 0);
        if (n < 0) return false;
        std::string value(size_t(n), '\0');
        n = ::lgetxattr(from.c_str(), key.c_str(), &value[0], value.size());
        if (n < 0 || ::fsetxattr(to, key.c_str(), value.data(), size_t(n), 0) != 0) return false;
    }
    return true;
#endif
}

// A new file of an unused name beside `name`, in its folder so that the
// rename stays on one file system; short, so a name near the length limit
// still fits. Made with `mode` as any program makes a file: the umask, or the
// folder's default access list, act on it.
int create_beside(const std::string& name, mode_t mode, std::string* temporary) {
    static std::mt19937_64 random(std::random_device{}() ^ uint64_t(::getpid()) << 32);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; attempt++) {
        *temporary = folder + ".mosak-";
        for (int i = 0; i < 6; i++) *temporary += letters[random() % (sizeof letters - 1)];
        const int fd = ::open(temporary->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A new file beside `name`, renamed over it once complete: a new name gets
// what a plain create gives, an old one's mode, group and attributes.
outcome replace_by_rename(const std::string& name, const uint8_t* bytes, size_t n, const struct stat* old) {
    std::string temporary;
    // Private until it has the old file's identity.
    const int fd = create_beside(name, old ? 0600 : 0666, &temporary);
    if (fd < 0) {
        // The folder said yes to the check but no to the file: try in place.
        const bool refused = errno == EACCES || errno == EPERM;
        return old && refused ? outcome::identity_not_kept : outcome::failed;
    }
    auto give_up = [&](outcome why) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return why;
    };
    // The bytes first: a write may take away set-id bits and capabilities.
    if (!write_all(fd, bytes, n)) return give_up(outcome::failed);
    if (old) {
        struct stat made;
        if (::fstat(fd, &made) != 0) return give_up(outcome::failed);
        // A group the user may not give the file: only an in-place write keeps it.
        if (made.st_gid != old->st_gid && ::fchown(fd, uid_t(-1), old->st_gid) != 0)
            return give_up(outcome::identity_not_kept);
        // Who else may read it, and the notes kept on it: only an in-place
        // write keeps what cannot be copied.
        if (!copy_attributes(name, fd)) return give_up(outcome::identity_not_kept);
        // After the group: a change of group may clear the set-id bits.
        if (::fchmod(fd, old->st_mode & 07777) != 0) return give_up(outcome::failed);
    }
    if (::fsync(fd) != 0) return give_up(outcome::failed);
    if (::close(fd) != 0 || std::rename(temporary.c_str(), name.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return outcome::failed;
    }
    // The rename itself outlives a crash only once the folder is on disk.
    const int folder = ::open(folder_of(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return outcome::saved;
}

// Rewrites the file the name leads to, links followed. Its old contents are
// read first and written back when the new ones cannot be.
bool write_in_place(const char* name, const uint8_t* bytes, size_t n) {
    const int fd = ::open(name, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const size_t old_size = size_t(st.st_size);
    uint8_t* old = static_cast<uint8_t*>(allocate(old_size + 1));
    bool ok = old && read_all(fd, old, old_size);
    if (ok) {
        ok = write_all(fd, bytes, n) && ::ftruncate(fd, off_t(n)) == 0 && ::fsync(fd) == 0;
        if (!ok && write_all(fd, old, old_size)) {
            if (::ftruncate(fd, off_t(old_size)) == 0) ::fsync(fd);
        }
    }
    ok = ::close(fd) == 0 && ok;
    release(old);
    return ok;
}

}  // namespace

bool save_own_file(const char* name, const void* data, size_t n) {
    if (!name || !*name || !may_save(name)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    struct stat st;
    if (::lstat(name, &st) != 0)
        return errno == ENOENT && replace_by_rename(name, bytes, n, nullptr) == outcome::saved;
    if (S_ISLNK(st.st_mode)) return write_in_place(name, bytes, n);
    if (!S_ISREG(st.st_mode)) return false;  // a folder, a device, a pipe
    // A file made read-only stays so, though its folder would take a rename.
    if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) return false;
    if (rename_keeps_identity(name, st)) {
        const outcome done = replace_by_rename(name, bytes, n, &st);
        if (done != outcome::identity_not_kept) return done == outcome::saved;
    }
    return write_in_place(name, bytes, n);
}

bool save_own_file_now(const char* temporary, const char* name, const void* data, size_t n, int* locked) {
    // A new file, never one left there (or planted) under the same name.
    ::unlink(temporary);
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = !locked || ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ok = ok && write_all(fd, static_cast<const uint8_t*>(data), n) && ::fsync(fd) == 0;
    if (!ok || ::rename(temporary, name) != 0) {
        ::close(fd);
        ::unlink(temporary);
        return false;
    }
    if (locked) {
        *locked = fd;
        return true;
    }
    return ::close(fd) == 0;
}

void let_oversized_writes_fail() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
