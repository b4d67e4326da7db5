// The files a recording read and saved, met again in order by its replay:
// the first file the replay reads or saves otherwise, or passes by, is what
// differs ("poll 1234: saved A.PIC differs").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/named_files.h"
#include "platform/replay/session_file.h"

namespace platform {

class RecordedFiles {
public:
    explicit RecordedFiles(const std::vector<SessionFile>& files) : files_(files) {}

    // A file the replay read or saved during `poll`: empty when it is the
    // recording's next one, else what differs.
    std::string met(const NamedFileEvent& event, uint64_t poll);
    // Empty while no recorded file lies before `poll` unmet (at the end of
    // the replay: none at all), else what differs.
    std::string passed(uint64_t poll) const;
    std::string left_at_end() const { return next_ < files_.size() ? differs(files_[next_]) : ""; }

private:
    static std::string differs(const SessionFile& file);

    const std::vector<SessionFile>& files_;
    size_t next_ = 0;
};

}  // namespace platform
