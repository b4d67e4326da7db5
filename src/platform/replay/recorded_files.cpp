// Checking a replay's files against its recording's.
#include "platform/replay/recorded_files.h"

namespace platform {

std::string RecordedFiles::differs(const SessionFile& file) {
    const std::string at = "poll " + std::to_string(file.poll) + ": ";
    switch (file.kind) {
    case SessionFile::Data: return "the " + file.name + " file differs from the recording's";
    case SessionFile::Read: return at + "read " + file.name + " differs from the recording's";
    case SessionFile::Saved: break;
    }
    return at + "saved " + file.name + " differs";
}

// Compares an event with the one recorded file at next_ and moves on only when they match, so
// after a difference the same file is still expected. Refused events are passed over without using
// up a recorded file.
std::string RecordedFiles::met(const NamedFileEvent& event, uint64_t poll) {
    if (event.kind == NamedFileEvent::refused) return {};
    const SessionFile seen = session_file_of(event, poll, 0);
    if (next_ == files_.size()) {
        if (seen.kind == SessionFile::Data) return differs(seen);
        return "poll " + std::to_string(poll) + (seen.kind == SessionFile::Saved ? ": saved " : ": read ") +
               seen.name + ", which the recording did not";
    }
    const SessionFile& recorded = files_[next_];
    // The poll is not compared: a file met at another poll still matches here, and lateness is
    // left to passed().
    if (recorded.kind != seen.kind || recorded.name != seen.name || recorded.sha256 != seen.sha256)
        return differs(recorded);
    next_++;
    return {};
}

std::string RecordedFiles::passed(uint64_t poll) const {
    // A file recorded at poll 50 is not overdue in passed(50), only from passed(51) on.
    if (next_ < files_.size() && files_[next_].poll < poll) return differs(files_[next_]);
    return {};
}

}  // namespace platform
