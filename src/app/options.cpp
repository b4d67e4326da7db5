// The command line, read with getopt_long.
#include "app/options.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef MOSAK_VERSION
#define MOSAK_VERSION "unknown"
#endif

namespace app {

namespace {

// Kept apart from the description because a usage error prints this part alone, while --help
// prints both.
constexpr const char* synopsis =
    "Usage: mosak [FILE]\n"
    "   or: mosak --record SESSION [FILE]\n"
    "   or: mosak --replay SESSION [--frames DIR] [--expect SHA256]\n";
constexpr const char* description =
    "Edit small seamless 256-colour patterns; FILE is a picture file or a PNG to open.\n"
    "\n"
    "  --record SESSION   write every input to the file SESSION while you work\n"
    "  --replay SESSION   run a recorded session without a window, saving files in\n"
    "                     the current folder as it did, and print the SHA-256 of\n"
    "                     its last frame\n"
    "  --frames DIR       with --replay: write each frame that changed to DIR as PNG\n"
    "  --expect SHA256    with --replay: exit with status 1 unless the last frame\n"
    "                     has this SHA-256\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when all went well, 1 on a failure (a replay that came out\n"
    "differently, a file that cannot be written), 2 on a bad command line or a\n"
    "session file that cannot be read.\n";

// Returns the exit status so that a caller can report and leave in one statement. An empty message
// prints just the synopsis and the hint.
int usage_error(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "mosak: %s\n", message.c_str());
    std::fprintf(stderr, "%sTry 'mosak --help' for more.\n", synopsis);
    return 2;
}

// Lowers the digits in place, because the replay compares the hash with a plain != in which case
// counts. A refused text may be left half lowered: the message in read_options therefore quotes
// optarg.
bool is_sha256(std::string& text) {
    if (text.size() != 64) return false;
    for (char& c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}

// Two names of one file (or one name twice, the file not there yet).
bool same_file(const std::string& a, const std::string& b) {
    // stat follows links, so a symbolic or hard link to the picture counts as the same file. When
    // either cannot be examined only the spelling is left to compare: "a" and "./a" then pass as
    // different.
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return a == b;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The long options that `given` ("--re", "--re=x") abbreviates, as getopt
// names them: " '--record' '--replay'".
std::string options_abbreviated(const option* options, const std::string& given) {
    if (given.compare(0, 2, "--") != 0) return {};
    // Cuts the dashes and any value: in "--re=x" the '=' is at 4, so 4 - 2 characters from
    // position 2 give "re".
    const std::string stem = given.substr(2, given.find('=') == std::string::npos ? std::string::npos
                                                                                   : given.find('=') - 2);
    std::string found;
    for (const option* o = options; o->name; o++)
        if (std::string(o->name).compare(0, stem.size(), stem) == 0) found += " '--" + std::string(o->name) + "'";
    return found;
}

// Starts above every character value, so these cannot collide with 'h' or with the ':' and '?'
// that getopt returns for errors.
enum LongOnly { record_option = 256, replay_option, frames_option, expect_option, version_option };

}  // namespace

bool standard_output_written() {
    // printf may leave its text in the buffer, so a full disk can show up only at the flush.
    // ferror catches a write that failed earlier, which a later flush that succeeds would hide.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "mosak: cannot write to standard output: %s\n", std::strerror(errno));
    return false;
}

int read_options(int argc, char** argv, Options& options) {
    static const option long_options[] = {
        {"record", required_argument, nullptr, record_option},
        {"replay", required_argument, nullptr, replay_option},
        {"frames", required_argument, nullptr, frames_option},
        {"expect", required_argument, nullptr, expect_option},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version_option},
        {nullptr, 0, nullptr, 0},
    };
    options = Options{};
    opterr = 0;  // the messages below say it in our words
    // getopt keeps its position in a global; setting it back lets each call start from the first
    // argument.
    optind = 1;
    for (;;) {
        const int previous = optind;
        // The leading ':' makes getopt return ':' for a missing value instead of '?', which lets
        // the two cases below give different messages.
        const int c = getopt_long(argc, argv, ":h", long_options, nullptr);
        if (c == -1) break;
        const std::string given = previous < argc ? argv[previous] : "";
        // An empty string in Options means "not given", so "--record=" would otherwise run the
        // editor without recording and say nothing.
        if (optarg && optarg[0] == '\0') return usage_error("option " + given + " needs a value");
        switch (c) {
        case record_option: options.record = optarg; break;
        case replay_option: options.replay = optarg; break;
        case frames_option: options.frames = optarg; break;
        case expect_option:
            options.expect = optarg;
            if (!is_sha256(options.expect))
                return usage_error("--expect takes a SHA-256: 64 hex digits, not \"" + std::string(optarg) +
                                   "\"");
            break;
        case 'h': std::printf("%s%s", synopsis, description); return standard_output_written() ? 0 : 1;
        case version_option:
            std::printf("mosak %s\n", MOSAK_VERSION);
            return standard_output_written() ? 0 : 1;
        case ':': return usage_error("option " + given + " needs a value");
        default: {
            const std::string candidates = options_abbreviated(long_options, given);
            // Quote, space, quote occurs only between two listed names: "--re" yields " '--record'
            // '--replay'" and is ambiguous, while an option that matches nothing yields an empty
            // list.
            if (candidates.find("' '") != std::string::npos)
                return usage_error("option '" + given.substr(0, given.find('=')) +
                                   "' is ambiguous; possibilities:" + candidates);
            return usage_error("unknown option " + given);
        }
        }
    }
    // Stepping past the first name lets the next test see a second one: with "a b", picture is "a"
    // and the error names "b".
    if (optind < argc) options.picture = argv[optind++];
    if (optind < argc)
        return usage_error("one picture file at most, not also \"" + std::string(argv[optind]) + "\"");
    // Combinations are checked after the loop because options may come in any order: --frames may
    // stand before its --replay.
    if (!options.record.empty() && !options.replay.empty())
        return usage_error("--record and --replay together");
    if (options.replay.empty() && (!options.frames.empty() || !options.expect.empty()))
        return usage_error("--frames and --expect go with --replay");
    if (!options.replay.empty() && !options.picture.empty())
        return usage_error("--replay takes no FILE: the session names the picture it started with");
    // The picture's name goes into the session, which is made up of lines; a break inside the name
    // would split it.
    if (!options.record.empty() && options.picture.find_first_of("\r\n") != std::string::npos)
        return usage_error("a picture name with a line break cannot be recorded");
    // main creates the session file before the editor opens the picture, so the clash has to be
    // caught here, while the picture is still untouched.
    if (!options.record.empty() && !options.picture.empty() && same_file(options.record, options.picture))
        return usage_error("the session would be written over the picture " + options.picture);
    // Below every exit status, 0 included, so the caller's test for status >= 0 tells "run" from
    // "end now".
    return -1;
}

}  // namespace app
