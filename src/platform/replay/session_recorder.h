// Records a session: stands between the emulated PC and the real host, and
// writes each input the host hands the PC, with the poll and the host time
// at which the PC saw it, to a session file (session_file.h), flushed after
// every poll that wrote, so a crash keeps what came before it.
//
// Each file the program reads or saves by name, and each data file it starts
// with, goes in as a line with its SHA-256, at the poll it came in.
//
// It also keeps the PC's clock. The PC reads the time after every poll;
// replayed, it can only read the times the file holds. So the recorder lets
// the PC's clock move only at the end of a poll, to the host's time then,
// and only when that poll handed over input or when the tick count has moved
// on (a "clock" line). The PC sees the same ticks it would see unrecorded,
// and a replay gives it the very times it saw.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/named_files.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"
#include "platform/replay/session_file.h"

namespace platform {

class SessionRecorder : public Host {
public:
    // Writes to `out` (left open) through `host`.
    SessionRecorder(Host& host, std::FILE* out);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes the file's head, attaches itself and switches the PC on, so the
    // PC's clock starts at the session's time 0. `opened`: the picture the
    // program starts with, or empty.
    void start(EmulatedPC& pc, const std::string& opened);
    // The end line, with the SHA-256 of the last frame; detaches itself.
    void finish(const std::string& frame_sha256);
    // False once a write has failed (the disk is full, say).
    bool good() const { return good_; }

    // Host interface.
    void pump(EmulatedPC& pc, bool may_block) override;
    uint64_t now_us() override { return clock_us_; }
    void tone(uint16_t hz) override { host_.tone(hz); }
    void silence() override { host_.silence(); }
    void set_title(const char* title) override { host_.set_title(title); }

private:
    void write(const SessionLine& line);
    void write(const NamedFileEvent& file);

    Host& host_;
    std::FILE* out_;
    EmulatedPC* pc_ = nullptr;
    uint64_t origin_us_ = 0;  // host time at the session's time 0
    uint64_t clock_us_ = 0;   // what the PC reads, in host time
    uint64_t polls_ = 0;
    std::vector<HostInput> handed_;  // during the poll under way
    bool good_ = true;
};

}  // namespace platform
