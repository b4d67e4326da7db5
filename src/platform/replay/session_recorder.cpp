// Recording a session at the PC's input entry points.
#include "platform/replay/session_recorder.h"

#include <algorithm>

namespace platform {

// Sits between the PC and a host, passing pumps through and logging what each one brought. start()
// must come first: it sets pc_, the clock and the two observers. During a pump the input observer
// collects inputs in handed_, which pump() then writes out under one poll number and time, while
// file events are written as they come. finish() writes the end line and detaches; the destructor
// detaches if finish() was not called.
SessionRecorder::SessionRecorder(Host& host, std::FILE* out) : host_(host), out_(out) {}

SessionRecorder::~SessionRecorder() {
    if (pc_ && pc_->host() == this) pc_->attach(nullptr);
    if (pc_) pc_->input_observer = nullptr;
    if (pc_) named_file_observer = nullptr;
}

void SessionRecorder::start(EmulatedPC& pc, const std::string& opened) {
    pc_ = &pc;
    std::fprintf(out_, "%s\n", session_first_line);
    if (!opened.empty()) std::fprintf(out_, "open %s\n", opened.c_str());
    good_ = std::fflush(out_) == 0 && good_;
    // Set before attach(), since the PC reads this clock through now_us() from then on.
    origin_us_ = clock_us_ = host_.now_us();
    pc.attach(this);
    pc.power_on();
    pc.input_observer = [this](const HostInput& input) { handed_.push_back(input); };
    named_file_observer = [this](const NamedFileEvent& file) { write(file); };
}

void SessionRecorder::pump(EmulatedPC& pc, bool may_block) {
    polls_++;
    host_.pump(pc, may_block);
    // Taken after the host's pump, which may have slept until the input came.
    const uint64_t now = host_.now_us();
    if (handed_.empty() && pc.ticks_at(now) == pc.ticks_at(clock_us_)) return;
    // A host clock that steps back must not take the session's time with it: read_session refuses
    // a falling time.
    clock_us_ = std::max(clock_us_, now);
    SessionLine line;
    line.poll = polls_;
    line.time_us = clock_us_ - origin_us_;
    if (handed_.empty()) write(line);
    for (const HostInput& input : handed_) {
        line.kind = SessionLine::Input;
        line.input = input;
        write(line);
    }
    handed_.clear();
    good_ = std::fflush(out_) == 0 && good_;
}

void SessionRecorder::finish(const std::string& frame_sha256) {
    if (!pc_) return;
    pc_->input_observer = nullptr;
    named_file_observer = nullptr;
    SessionLine line;
    line.kind = SessionLine::End;
    line.poll = polls_;
    line.time_us = clock_us_ - origin_us_;
    line.frame_sha256 = frame_sha256;
    write(line);
    good_ = std::fflush(out_) == 0 && good_;
    if (pc_->host() == this) pc_->attach(nullptr);
    // With pc_ null, the destructor and a second finish() do nothing.
    pc_ = nullptr;
}

void SessionRecorder::write(const NamedFileEvent& event) {
    if (event.kind == NamedFileEvent::refused) return;  // no fence while recording
    const std::string text = session_line_text(session_file_of(event, polls_, clock_us_ - origin_us_));
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) good_ = false;
    // The flush stands first in the test, so it runs even after an earlier failure.
    good_ = std::fflush(out_) == 0 && good_;
}

void SessionRecorder::write(const SessionLine& line) {
    const std::string text = session_line_text(line);
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) good_ = false;
}

}  // namespace platform
