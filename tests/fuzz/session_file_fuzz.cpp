// The session file reader, which --replay runs on files people send: any
// bytes give a session or an error naming its line, and a session read
// writes back as lines that read as the same session.
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/replay/session_file.h"

namespace {

// The input lines and the file lines merged again by poll and time, files
// first where they meet (the end line last of all).
std::string text_of(const platform::Session& session) {
    std::string text = std::string(platform::session_first_line) + "\n";
    if (!session.opened.empty()) text += "open " + session.opened + "\n";
    size_t f = 0;
    for (const platform::SessionLine& line : session.lines) {
        for (; f < session.files.size(); f++) {
            const platform::SessionFile& file = session.files[f];
            if (line.kind != platform::SessionLine::End &&
                (file.poll > line.poll || (file.poll == line.poll && file.time_us > line.time_us)))
                break;
            text += platform::session_line_text(file);
        }
        text += platform::session_line_text(line);
    }
    for (; f < session.files.size(); f++) text += platform::session_line_text(session.files[f]);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    platform::Session session;
    std::string error;
    if (!platform::read_session(in, session, error)) {
        fuzz::check(error.rfind("line ", 0) == 0 && error.find(": expected ") != std::string::npos,
                    "an error names its line and what was expected");
        return 0;
    }
    // A line ending in CR LF loses its CR, so a name ending in CR cannot be
    // written; the recorder refuses such picture names and writes a CR in a
    // file's name as \x0d.
    if (!session.opened.empty() && session.opened.back() == '\r') return 0;
    for (const platform::SessionFile& file : session.files)
        if (file.name.back() == '\r') return 0;
    const std::string text = text_of(session);
    std::istringstream again_in(text);
    platform::Session again;
    fuzz::check(platform::read_session(again_in, again, error), "a session read writes back readable");
    fuzz::check(text_of(again) == text, "a session written back reads as the same session");
    fuzz::check(again.ended() == session.ended(), "the end line survives");
    return 0;
}
