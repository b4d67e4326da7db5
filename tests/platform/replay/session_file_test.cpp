/*
 * Checks the text form of a recorded session in both directions. Lines built in memory are written
 * with session_line_text(), read back with read_session() and compared field by field;
 * hand-written texts show which spellings the reader takes and the exact message for those it
 * refuses. Input, clock and end lines land in Session::lines, file lines in Session::files, and
 * the name after "open" in Session::opened. Poll numbers and times may repeat from line to line
 * but not go back.
 */
#include "platform/replay/session_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using platform::HostInput;
using platform::Session;
using platform::SessionLine;

namespace {

bool read(const std::string& text, Session& session, std::string& error) {
    std::istringstream in(text);
    return platform::read_session(in, session, error);
}

// Kinds with fewer than two operands leave a or b at 0, and the round trip below expects that 0
// back.
SessionLine input(uint64_t poll, uint64_t time, HostInput::Kind kind, int16_t a = 0, int16_t b = 0) {
    SessionLine line;
    line.kind = SessionLine::Input;
    line.poll = poll;
    line.time_us = time;
    line.input = {kind, a, b};
    return line;
}

// Only the form matters here, 64 lower-case hex digits; no content is hashed to compare with it.
const std::string sha(64, 'a');

}  // namespace

TEST(SessionFile, EveryKindOfLineReadsBackAsWritten) {
    // The values sit at the ends of their ranges where they have one, such as -32768 and 32767 for
    // a motion and 255 for a key. Several lines share poll 9 and time 40, which must keep both
    // their number and their order.
    std::vector<SessionLine> lines = {
        input(1, 0, HostInput::MoveTo, 639, 199),      input(1, 0, HostInput::Motion, -32768, 32767),
        input(2, 40, HostInput::Buttons, 5),           input(9, 40, HostInput::ScanCode, 0x9c),
        input(9, 40, HostInput::ShiftFlags, 0x83),     input(9, 40, HostInput::Key, 255),
        input(12, 55000, HostInput::ExtendedKey, 77),  input(30, 90000, HostInput::Quit),
        input(30, 90000, HostInput::Placed),
    };
    // No kind is set, so this line goes out with the default kind of a SessionLine.
    SessionLine clock;
    clock.poll = 31;
    // The largest 64-bit time; one more is refused in the table of errors below.
    clock.time_us = 18446744073709551615u;
    lines.push_back(clock);
    SessionLine end;
    end.kind = SessionLine::End;
    end.poll = 40;
    // The end line repeats the clock's time, as no later one exists and an earlier one would be
    // refused.
    end.time_us = clock.time_us;
    end.frame_sha256 = sha;
    lines.push_back(end);

    // The open line has to stand before the first poll line. The lines are joined with nothing
    // between them, as session_line_text() ends each with its own line break.
    std::string text = std::string(platform::session_first_line) + "\nopen a picture with blanks\n";
    for (const SessionLine& l : lines) text += platform::session_line_text(l);
    Session session;
    std::string error;
    ASSERT_TRUE(read(text, session, error)) << error << "\n" << text;
    EXPECT_EQ(session.opened, "a picture with blanks");
    ASSERT_EQ(session.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); i++) {
        const SessionLine &want = lines[i], &got = session.lines[i];
        // Equal texts alone would not do: a field that the writer left out would be missing from
        // both sides, so the fields are compared as well.
        EXPECT_EQ(platform::session_line_text(got), platform::session_line_text(want));
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_EQ(got.poll, want.poll) << i;
        EXPECT_EQ(got.time_us, want.time_us) << i;
        if (want.kind == SessionLine::Input) {
            EXPECT_EQ(got.input.kind, want.input.kind) << i;
            EXPECT_EQ(got.input.a, want.input.a) << i;
            EXPECT_EQ(got.input.b, want.input.b) << i;
        }
    }
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.lines.back().frame_sha256, sha);
}

// The files read and saved, kept apart from the input, names as written:
// blanks kept, a backslash and a line break each in a form of one line.
TEST(SessionFile, FileLinesComeBackAsWritten) {
    using platform::SessionFile;
    // Hides the file's other sha, so the digests here differ from those of the end lines.
    const std::string sha(64, 'c');
    const std::vector<SessionFile> files = {
        {SessionFile::Data, 0, 0, sha, "font"},
        {SessionFile::Read, 0, 0, sha, platform::session_file_name("a picture  with blanks.pic")},
        {SessionFile::Saved, 7, 90, sha, platform::session_file_name("back\\slash\nand line.pic")},
    };
    // The backslash is doubled and the line break becomes the four characters \x0a, so the name
    // stays on one line.
    EXPECT_EQ(files[2].name, "back\\\\slash\\x0aand line.pic");
    std::string text = std::string(platform::session_first_line) + "\n";
    for (const SessionFile& f : files) text += platform::session_line_text(f);
    // Same poll and time as the saved file before it, which the order allows.
    text += "7 90 key 27\n";
    Session session;
    std::string error;
    ASSERT_TRUE(read(text, session, error)) << error << "\n" << text;
    ASSERT_EQ(session.files.size(), files.size());
    for (size_t i = 0; i < files.size(); i++) {
        EXPECT_EQ(session.files[i].kind, files[i].kind) << i;
        EXPECT_EQ(session.files[i].poll, files[i].poll) << i;
        // The names compared are in their one-line form, so the reader hands them over still
        // escaped.
        EXPECT_EQ(session.files[i].name, files[i].name) << i;
        EXPECT_EQ(session.files[i].sha256, sha) << i;
    }
    // Only the key counts as a line; the three file lines went to session.files.
    ASSERT_EQ(session.lines.size(), 1u);
}

TEST(SessionFile, CommentsBlankLinesAndCrLfAreTaken) {
    Session session;
    std::string error;
    ASSERT_TRUE(read("mosak session 1\r\n# a note\r\n\r\n3 10 key 97\r\n", session, error)) << error;
    ASSERT_EQ(session.lines.size(), 1u);
    EXPECT_EQ(session.lines[0].input.a, 97);
    // A session without an end line still reads without error, and ended() is how a caller can
    // tell.
    EXPECT_FALSE(session.ended());
}

// The first line is read by its words, as every other line is, after the
// byte-order mark some editors write first.
TEST(SessionFile, TheFirstLineTakesAByteOrderMarkAndBlanks) {
    // Runs of blanks, a tab, a leading blank and a carriage return before the line break all count
    // as space between words.
    for (const std::string first : {"\xEF\xBB\xBFmosak session 1", "mosak session 1  ", "mosak session 1\t",
                                    "\xEF\xBB\xBFmosak  session 1 \r", " mosak session 1"}) {
        Session session;
        std::string error;
        EXPECT_TRUE(read(first + "\n3 10 key 97\n", session, error)) << error;
        EXPECT_EQ(session.lines.size(), 1u);
    }
    // Two of the mark's three bytes are not a mark, a further word is refused, and 12 must not
    // pass for a 1 with something after it.
    for (const std::string first : {"\xEF\xBBmosak session 1", "mosak session 1 x", "mosak session 12"}) {
        Session session;
        std::string error;
        EXPECT_FALSE(read(first + "\n3 10 key 97\n", session, error)) << first;
        EXPECT_EQ(error, "line 1: expected \"mosak session 1\"");
    }
}

TEST(SessionFile, ALineItCannotTakeGivesItsNumberAndWhatWasExpected) {
    const std::string head = "mosak session 1\n1 0 move 1 2\n";
    const std::string every_word =
        "key, extended, scan, shift, move, motion, buttons, placed, close, clock, data, read, saved or end";
    // A line is checked from left to right: poll, time, word, operands, then the end of the line,
    // and the message names the first part that fails. Numbers are decimal, so 0x20 is refused.
    // The poll limit grows with time: both figures fit 1000000 + 1000 * time, which gives 1000000
    // at time 0 and 1000000 + 999000 = 1999000 at time 999. The poll after a data line may not go
    // below that line's poll either, so file lines take part in the order.
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "line 1: expected \"mosak session 1\""},
        {"mosak session 2\n", "line 1: expected \"mosak session 1\""},
        {head + "x 0 clock\n", "line 3: expected a poll number"},
        {head + "-1 0 clock\n", "line 3: expected a poll number"},
        {head + "0 0 clock\n", "line 3: expected a poll number of at least 1"},
        {head + "2\n", "line 3: expected a time in microseconds"},
        {head + "2 18446744073709551616 clock\n", "line 3: expected a time in microseconds"},
        {"mosak session 1\n5 90 clock\n6 89 clock\n", "line 3: expected a time of at least 90"},
        {head + "2 0\n", "line 3: expected " + every_word},
        {head + "2 0 jump 1\n", "line 3: expected " + every_word},
        {head + "2 0 key 256\n", "line 3: expected a number 0 to 255 after \"key\""},
        {head + "2 0 key\n", "line 3: expected a number 0 to 255 after \"key\""},
        {head + "2 0 key 0x20\n", "line 3: expected a number 0 to 255 after \"key\""},
        {head + "2 0 buttons -1\n", "line 3: expected a number 0 to 255 after \"buttons\""},
        {head + "2 0 move 5\n", "line 3: expected two numbers -32768 to 32767 after \"move\""},
        {head + "2 0 motion 1 32768\n", "line 3: expected two numbers -32768 to 32767 after \"motion\""},
        {head + "2 0 key 13 13\n", "line 3: expected the end of the line after \"key\""},
        {head + "2 0 close now\n", "line 3: expected the end of the line after \"close\""},
        {head + "2 0 end abc\n",
         "line 3: expected the last frame's SHA-256 (64 hex digits, lower case) after \"end\""},
        {head + "2 0 end " + sha + "\n3 0 clock\n", "line 4: expected nothing after the end line"},
        {head + "open late\n", "line 3: expected \"open\" only once, before the first poll line"},
        {"mosak session 1\nopen \n", "line 2: expected a file name after \"open\""},
        {head + "2 0 saved abc A.PIC\n",
         "line 3: expected the file's SHA-256 (64 hex digits, lower case) after \"saved\""},
        {head + "2 0 read " + sha + "\n", "line 3: expected a file name after the SHA-256"},
        {head + "2 0 data " + sha + " font\n1 0 clock\n", "line 4: expected a poll number of at least 2"},
        {head + "0 0 data " + sha + " font\n", "line 3: expected a poll number of at least 1"},
        {"mosak session 1\n1000001 0 key 27\n",
         "line 2: expected a poll number a recording reaches by time 0 (at most 1000000)"},
        {"mosak session 1\n1000000000 999 key 27\n",
         "line 2: expected a poll number a recording reaches by time 999 (at most 1999000)"},
    };
    for (const Case& c : cases) {
        // A new session for each case, so nothing read before a failure carries over into the
        // next.
        Session session;
        std::string error;
        EXPECT_FALSE(read(c.text, session, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
