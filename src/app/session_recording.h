// mosak --record: the session file, and the recorder between the PC and the
// window.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/pc/host.h"
#include "platform/replay/session_recorder.h"

namespace app {

class SessionRecording {
public:
    SessionRecording() = default;
    ~SessionRecording();
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    // Creates the file (or empties it); false, with a message on standard
    // error, when it cannot.
    bool create(const std::string& path);
    // Puts the recorder between the PC and `host` and starts the session.
    void start(platform::Host& host, const std::string& picture);
    // Writes the end line and closes the file; false, with a message, when
    // some of the session could not be written.
    bool finish();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<platform::SessionRecorder> recorder_;
};

}  // namespace app
