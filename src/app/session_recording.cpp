// mosak --record.
#include "app/session_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/pc/emulated_pc.h"
#include "platform/replay/frame_sha256.h"

namespace app {

namespace {

// The temporary file must lie in the session's own folder, since linkat and rename do not cross
// file systems. "a.rec" gives ".", "/a.rec" gives "/" and "out/a.rec" gives "out".
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SessionRecording::~SessionRecording() {
    // The recorder was given file_, so it goes first; left to member destruction it would outlive
    // the closed file.
    recorder_.reset();
    if (file_) std::fclose(file_);
    if (!named_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool SessionRecording::create(const std::string& path) {
    path_ = path;
    const std::string folder = folder_of(path);
    // A file without a name vanishes by itself if the program ends first.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // These errors can mean that the kernel or the file system has no O_TMPFILE, so a hidden named
    // file serves instead; others, such as a missing folder, go straight to the message.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        temporary_ = folder + "/.mosak-session-XXXXXX";
        fd = ::mkstemp(&temporary_[0]);
        if (fd < 0) temporary_.clear();
        // umask can only be read by setting it. mkstemp makes the file private to its owner, so
        // fchmod gives it the usual mode: with mask 022, 0666 becomes 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (fd >= 0) ::fchmod(fd, 0666 & ~mask);
    }
    if (fd >= 0) file_ = ::fdopen(fd, "w");
    if (file_) return true;
    std::fprintf(stderr, "mosak: cannot write the session to %s: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return false;
}

void SessionRecording::start(platform::Host& host, const std::string& picture) {
    recorder_ = std::make_unique<platform::SessionRecorder>(host, file_);
    recorder_->start(platform::pc(), picture);
    // The airbrush draws from rand(): a replay starts the sequence where
    // this run starts it.
    std::srand(1);
}

void SessionRecording::take_name() {
    if (named_ || !file_) return;
    std::fflush(file_);
    // linkat refuses a name that exists, so a nameless file first gets a spare name, and rename
    // then replaces the old session in one step.
    if (temporary_.empty()) {
        // The nameless file takes a name of its own beside the session's.
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
        for (int attempt = 0; attempt < 100 && temporary_.empty(); attempt++) {
            const std::string name = folder_of(path_) + "/.mosak-session-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temporary_ = name;
            else if (errno != EEXIST)
                break;
        }
    }
    named_ = !temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) == 0;
    if (named_) return;
    std::fprintf(stderr, "mosak: cannot write the session to %s: %s\n", path_.c_str(), std::strerror(errno));
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    // The recording can go on into the open file, but finish will report failure.
    good_ = false;
}

bool SessionRecording::finish() {
    if (!recorder_) return true;
    recorder_->finish(platform::frame_sha256(platform::pc()));
    const bool written = recorder_->good() && std::fclose(file_) == 0;
    file_ = nullptr;
    recorder_.reset();
    if (!written)
        std::fprintf(stderr, "mosak: some of the session could not be written to %s\n", path_.c_str());
    return written && good_;
}

}  // namespace app
