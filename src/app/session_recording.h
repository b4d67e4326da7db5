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

    // Makes a new file, nameless for now, in the folder of `path`; false,
    // with a message on standard error, when it cannot. Whatever `path`
    // holds stays as it is until take_name.
    bool create(const std::string& path);
    // Puts the recorder between the PC and `host` and starts the session.
    void start(platform::Host& host, const std::string& picture);
    // Once the window is open: the new file replaces whatever `path` held.
    void take_name();
    // Writes the end line and closes the file; false, with a message, when
    // some of the session could not be written.
    bool finish();

private:
    std::string path_;
    std::string temporary_;  // the file's name until take_name, when it has one
    bool named_ = false;
    bool good_ = true;
    std::FILE* file_ = nullptr;
    std::unique_ptr<platform::SessionRecorder> recorder_;
};

}  // namespace app
