// mosak --record.
#include "app/session_recording.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/pc/emulated_pc.h"
#include "platform/replay/frame_sha256.h"

namespace app {

SessionRecording::~SessionRecording() {
    recorder_.reset();
    if (file_) std::fclose(file_);
}

bool SessionRecording::create(const std::string& path) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (file_) return true;
    std::fprintf(stderr, "mosak: cannot write the session to %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

void SessionRecording::start(platform::Host& host, const std::string& picture) {
    recorder_ = std::make_unique<platform::SessionRecorder>(host, file_);
    recorder_->start(platform::pc(), picture);
    // The airbrush draws from rand(): a replay starts the sequence where
    // this run starts it.
    std::srand(1);
}

bool SessionRecording::finish() {
    if (!recorder_) return true;
    recorder_->finish(platform::frame_sha256(platform::pc()));
    const bool written = recorder_->good() && std::fclose(file_) == 0;
    file_ = nullptr;
    recorder_.reset();
    if (!written)
        std::fprintf(stderr, "mosak: some of the session could not be written to %s\n", path_.c_str());
    return written;
}

}  // namespace app
