// The session file: what hosts handed the emulated PC, poll by poll, with the
// clock the PC read. A text file of lines:
//
//   mosak session 1             the first line, always
//   open NAME                   the picture the program was started with
//                               (optional; before the first poll line)
//   POLL TIME WHAT [ARGS]       one a line, in order
//
// POLL counts the PC's polls of its host from 1: the line took effect
// during that poll (0: before the program started); no recording makes more
// than 1000 polls a microsecond (and a million at the start). TIME is the host's
// clock in microseconds since the PC was switched on; from that poll on,
// the PC reads this time until the next line. Neither goes back. WHAT:
//
//   key C         a DOS code 0-255 into the keyboard buffer
//   extended S    an extended key: 0, then the scan code S
//   scan S        the byte at port 60h (bit 7 set: a release)
//   shift F       the BIOS shift flags
//   move X Y      the pointer to (X, Y) in driver units (x 0-639, y 0-199)
//   motion DX DY  mickeys of relative motion
//   buttons B     the buttons held: 1 left, 2 right, 4 middle
//   placed        the host put its pointer where the driver holds it
//   close         the window was closed
//   clock         no input: only the time moved on
//   end SHA256    the program ended; the SHA-256 of its last frame
//
// and what the program read and wrote, each file's SHA-256 with its name
// (the rest of the line; a backslash and control bytes written as \\ and
// \xHH), checked in order by a replay:
//
//   data SHA256 PART   a data file read at start: PART "font" or "menu"
//   read SHA256 NAME   a file read by the name the program was given
//   saved SHA256 NAME  a file saved (or exported) under that name
//
// Blank lines and lines starting with '#' are ignored.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/files/named_files.h"
#include "platform/pc/host_input.h"

namespace platform {

struct SessionLine {
    enum Kind : uint8_t { Input, Clock, End } kind = Clock;
    uint64_t poll = 0;
    uint64_t time_us = 0;
    HostInput input{HostInput::Key};
    std::string frame_sha256;  // End
};

// A file the program read or saved, and when.
struct SessionFile {
    enum Kind : uint8_t { Data, Read, Saved } kind = Read;
    uint64_t poll = 0;
    uint64_t time_us = 0;
    std::string sha256;
    std::string name;  // as written in the file
};

struct Session {
    std::string opened;  // empty: started without a picture
    std::vector<SessionLine> lines;
    std::vector<SessionFile> files;  // none in sessions recorded before they were
    bool ended() const { return !lines.empty() && lines.back().kind == SessionLine::End; }
};

extern const char* const session_first_line;  // "mosak session 1"

// One line of the file, with its line break.
std::string session_line_text(const SessionLine& line);
std::string session_line_text(const SessionFile& file);
// A name as a file line holds it: one line, backslashes doubled.
std::string session_file_name(const std::string& name);
// The line for a file the program read or saved (not a refusal).
SessionFile session_file_of(const NamedFileEvent& event, uint64_t poll, uint64_t time_us);

// Reads a whole session; false, with "line N: expected ..." in `error`, at
// the first line it cannot take.
bool read_session(std::istream& in, Session& session, std::string& error);

}  // namespace platform
