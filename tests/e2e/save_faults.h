// Ways for a process to lose the power to write a file, for tests that run
// in a forked child (forked_session.h): each changes only the calling process
// and says why when this machine does not allow it (empty when it worked).
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace save_faults {

inline std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Root writes into any folder through its capabilities; without an effective
// one it is held to the folder's mode bits like any user.
inline std::string give_up_capabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return failed("capget");
    for (auto& d : data) d.effective = 0;
    if (::syscall(SYS_capset, &header, data) != 0) return failed("capset");
    return {};
}

// Root gives up its capabilities, and `note` says so; false, with the reason
// in `note`, when it cannot. Any other user has none to give up.
inline bool without_root_capabilities(std::string& note) {
    if (::geteuid() != 0) return true;
    note += ", root without its capabilities";
    const std::string why = give_up_capabilities();
    if (why.empty()) return true;
    note = why;
    return false;
}

// Whether a new file can be made in `folder` (and removed again).
inline bool can_create_in(const std::string& folder) {
    const std::string probe = folder + "/.write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

inline bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

// A mount namespace of this process's own, so a mount made in it vanishes
// with the process and is never seen outside. Needs CAP_SYS_ADMIN, or a
// system that lets anyone make a user namespace.
inline std::string own_mount_namespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string plain = failed("unshare(mount)");
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return plain + "; " + failed("unshare(user, mount)");
        // Our own ids, seen as root inside.
        if (!write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map ids in a new user namespace";
    }
    // Shared mounts would pass ours back to the rest of the system.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("making / private");
    return {};
}

// A tmpfs of `bytes` (whole pages) over `folder`, in this process's own
// mount namespace.
inline std::string mount_small_tmpfs(const std::string& folder, int bytes) {
    std::string why = own_mount_namespace();
    if (!why.empty()) return why;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("mosak-full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return failed("mounting a tmpfs");
    return {};
}

// Fills the file system of `path` (a new file) up to its last page.
inline std::string fill_up(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return failed("creating " + path);
    static const char page[4096] = {};
    ssize_t n = 0;
    long total = 0;
    while ((n = ::write(fd, page, sizeof page)) > 0) {
        total += n;
        if (total > (64l << 20)) break;  // not the small file system meant
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    if (n >= 0 || error != ENOSPC) return failed("filling " + path + " did not end in ENOSPC");
    return {};
}

// No write into a regular file may pass `bytes`: the process gets SIGXFSZ,
// which ends it unless it ignores the signal (the write then fails with
// EFBIG). Lowering a limit needs no privilege.
inline std::string limit_file_size(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return failed("setrlimit(RLIMIT_FSIZE)");
    return {};
}

}  // namespace save_faults
