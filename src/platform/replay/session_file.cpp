// Writing and reading session files; the format is described in
// session_file.h and in the README.
#include "platform/replay/session_file.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/replay/sha256.h"

namespace platform {

// Turns session lines and file events into text, and reads a whole session back in one forward
// pass. Both directions look up input and file words in the same two tables; clock and end are
// handled by name. read_session splits a line into words, checks poll, time and arguments in that
// order, and stores the entry once they pass. The first bad line ends the reading with a message,
// and the session keeps what was stored before it.
const char* const session_first_line = "mosak session 1";

namespace {

struct InputWord {
    const char* word;
    HostInput::Kind kind;
    int arguments;
    long min, max;
};
// Each input kind that gets written needs a row here, since session_line_text goes straight on
// with the row word_for finds.
constexpr InputWord input_words[] = {
    {"key", HostInput::Key, 1, 0, 255},
    {"extended", HostInput::ExtendedKey, 1, 0, 255},
    {"scan", HostInput::ScanCode, 1, 0, 255},
    {"shift", HostInput::ShiftFlags, 1, 0, 255},
    {"move", HostInput::MoveTo, 2, -32768, 32767},
    {"motion", HostInput::Motion, 2, -32768, 32767},
    {"buttons", HostInput::Buttons, 1, 0, 255},
    {"placed", HostInput::Placed, 0, 0, 0},
    {"close", HostInput::Quit, 0, 0, 0},
};
// No recording polls faster than this: a poll number beyond it at its time
// was never recorded (and would keep a replay polling for ages).
constexpr uint64_t polls_per_us_at_most = 1000;
constexpr uint64_t polls_at_start_at_most = 1000000;

// Dividing the limit first keeps the product and sum from wrapping: a time too large for them
// gives UINT64_MAX, which no poll number exceeds. Time 5 allows 1000000 + 1000 * 5 = 1005000
// polls.
uint64_t polls_reachable_by(uint64_t time_us) {
    if (time_us > (UINT64_MAX - polls_at_start_at_most) / polls_per_us_at_most) return UINT64_MAX;
    return polls_at_start_at_most + polls_per_us_at_most * time_us;
}

// Message text only, kept by hand: a word added to either table has to be added here too.
constexpr const char* every_word =
    "key, extended, scan, shift, move, motion, buttons, placed, close, clock, data, read, saved or end";

const InputWord* word_for(HostInput::Kind kind) {
    for (const InputWord& w : input_words)
        if (w.kind == kind) return &w;
    return nullptr;
}

// Plain decimal digits only: no sign, blanks or base prefixes slip through.
bool whole_number(const std::string& text, uint64_t& value) {
    // UINT64_MAX has 20 digits, so longer text is refused outright, leading zeros included; a
    // 20-digit number can still be too large, which strtoull reports as ERANGE.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

// Takes off one minus sign and leaves the rest to whole_number, so "-" and "--5" fail. The cap of
// 65536 comes before the conversion, so the magnitude fits a long and can be negated: "-32768"
// gives 32768, then -32768.
bool number_in(const std::string& text, long min, long max, long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if (!whole_number(negative ? text.substr(1) : text, magnitude) || magnitude > 65536) return false;
    value = negative ? -long(magnitude) : long(magnitude);
    return value >= min && value <= max;
}

bool is_sha256(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct FileWord {
    const char* word;
    SessionFile::Kind kind;
};
constexpr FileWord file_words[] = {
    {"data", SessionFile::Data}, {"read", SessionFile::Read}, {"saved", SessionFile::Saved}};

// Runs of blanks count as one separator and are lost, so read_session goes back to the line itself
// for file names.
std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

// A move to (5, 7) at poll 12 and time 3400 gives "12 3400 move 5 7"; the table's argument count
// decides whether a and b are written.
std::string session_line_text(const SessionLine& line) {
    std::string text = std::to_string(line.poll) + " " + std::to_string(line.time_us) + " ";
    switch (line.kind) {
    case SessionLine::Clock: text += "clock"; break;
    case SessionLine::End: text += "end " + line.frame_sha256; break;
    case SessionLine::Input: {
        const InputWord* w = word_for(line.input.kind);
        text += w->word;
        if (w->arguments >= 1) text += " " + std::to_string(line.input.a);
        if (w->arguments >= 2) text += " " + std::to_string(line.input.b);
        break;
    }
    }
    return text + "\n";
}

std::string session_line_text(const SessionFile& file) {
    std::string text = std::to_string(file.poll) + " " + std::to_string(file.time_us) + " ";
    for (const FileWord& w : file_words)
        if (w.kind == file.kind) text += w.word;
    return text + " " + file.sha256 + " " + file.name + "\n";
}

std::string session_file_name(const std::string& name) {
    std::string text;
    for (const char c : name) {
        // Where char is signed, a byte of 128 or more would be negative and pass for a control
        // byte; as unsigned it is copied unchanged.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (u < 32 || u == 127) {
            static const char hex[] = "0123456789abcdef";
            // The high half of the byte, then the low: a line feed, 10, gives the digits 0 and a.
            text += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        } else {
            text += c;
        }
    }
    return text;
}

// A kind other than data or saved comes out as Read, a refusal too, so the recorder drops refusals
// before calling this.
SessionFile session_file_of(const NamedFileEvent& event, uint64_t poll, uint64_t time_us) {
    SessionFile file;
    file.kind = event.kind == NamedFileEvent::data    ? SessionFile::Data
                : event.kind == NamedFileEvent::saved ? SessionFile::Saved
                                                      : SessionFile::Read;
    file.poll = poll;
    file.time_us = time_us;
    file.sha256 = sha256_hex(event.bytes, event.size);
    file.name = session_file_name(event.name);
    return file;
}

bool read_session(std::istream& in, Session& session, std::string& error) {
    session = Session{};
    std::string line;
    uint64_t number = 0;
    auto fail = [&](const std::string& expected) {
        error = "line " + std::to_string(number) + ": expected " + expected;
        return false;
    };
    uint64_t last_poll = 0, last_time = 0;
    while (std::getline(in, line)) {
        number++;
        // getline takes off the line feed only; a carriage return left in place would become part
        // of a file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            // Read as the other lines are: by its words, after the mark some
            // editors put before a file's text.
            if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
            if (words_of(line) != words_of(session_first_line))
                return fail(std::string("\"") + session_first_line + "\"");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Tested after blank lines and comments, so those may still follow the end line.
        if (session.ended()) return fail("nothing after the end line");
        if (line.compare(0, 5, "open ") == 0) {
            if (!session.lines.empty() || !session.files.empty() || !session.opened.empty())
                return fail("\"open\" only once, before the first poll line");
            session.opened = line.substr(5);
            if (session.opened.empty()) return fail("a file name after \"open\"");
            continue;
        }
        const std::vector<std::string> words = words_of(line);
        SessionLine entry;
        if (words.empty() || !whole_number(words[0], entry.poll)) return fail("a poll number");
        // An equal number passes, as several inputs handed over in one poll share it.
        if (entry.poll < last_poll) return fail("a poll number of at least " + std::to_string(last_poll));
        if (words.size() < 2 || !whole_number(words[1], entry.time_us)) return fail("a time in microseconds");
        if (entry.time_us < last_time) return fail("a time of at least " + std::to_string(last_time));
        if (entry.poll > polls_reachable_by(entry.time_us))
            return fail("a poll number a recording reaches by time " + std::to_string(entry.time_us) +
                        " (at most " + std::to_string(polls_reachable_by(entry.time_us)) + ")");
        if (words.size() < 3) return fail(every_word);
        const std::string& what = words[2];
        const FileWord* file_word = nullptr;
        for (const FileWord& w : file_words)
            if (what == w.word) file_word = &w;
        if (file_word) {
            SessionFile file{file_word->kind, entry.poll, entry.time_us, words.size() > 3 ? words[3] : "", ""};
            if (!is_sha256(file.sha256))
                return fail("the file's SHA-256 (64 hex digits, lower case) after \"" + what + "\"");
            // The name is the rest of the line, blanks and all.
            const size_t sha_at = line.find(file.sha256, line.find(what) + what.size());
            // The blank after the digest is at sha_at + 64, so the name starts at sha_at + 65 and
            // keeps any further blanks. With nothing there the name stays empty and is refused
            // next.
            if (sha_at + 64 < line.size()) file.name = line.substr(sha_at + 65);
            if (file.name.empty()) return fail("a file name after the SHA-256");
            // File lines and input lines share one order, so both move these lower bounds on.
            last_poll = entry.poll;
            last_time = entry.time_us;
            session.files.push_back(file);
            continue;
        }
        size_t arguments = 0;
        if (what == "clock") {
            entry.kind = SessionLine::Clock;
        } else if (what == "end") {
            entry.kind = SessionLine::End;
            if (words.size() < 4 || !is_sha256(words[3]))
                return fail("the last frame's SHA-256 (64 hex digits, lower case) after \"end\"");
            entry.frame_sha256 = words[3];
            arguments = 1;
        } else {
            const InputWord* w = nullptr;
            for (const InputWord& candidate : input_words)
                if (what == candidate.word) w = &candidate;
            if (!w) return fail(every_word);
            entry.kind = SessionLine::Input;
            entry.input.kind = w->kind;
            long values[2] = {0, 0};
            for (int i = 0; i < w->arguments; i++)
                if (words.size() <= size_t(3 + i) || !number_in(words[size_t(3 + i)], w->min, w->max, values[i]))
                    return fail(std::string(w->arguments == 2 ? "two numbers " : "a number ") +
                                std::to_string(w->min) + " to " + std::to_string(w->max) + " after \"" +
                                w->word + "\"");
            // The table's ranges all fit int16_t, so the casts change no value.
            entry.input.a = int16_t(values[0]);
            entry.input.b = int16_t(values[1]);
            arguments = size_t(w->arguments);
        }
        // Poll, time and word make three: "9 100 move 1 2 3" has 6 words against the 3 + 2 allowed
        // and is refused.
        if (words.size() > 3 + arguments) return fail("the end of the line after \"" + what + "\"");
        last_poll = entry.poll;
        last_time = entry.time_us;
        session.lines.push_back(entry);
    }
    if (number == 0) {
        number = 1;  // an empty file lacks its first line
        return fail(std::string("\"") + session_first_line + "\"");
    }
    // A session without an end line is taken too; ended() tells the difference.
    return true;
}

}  // namespace platform
