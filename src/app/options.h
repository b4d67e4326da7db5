// The program's command line.
#pragma once
#include <string>

namespace app {

struct Options {
    std::string picture;  // FILE: a picture to open at start
    std::string record;   // --record SESSION
    std::string replay;   // --replay SESSION
    std::string frames;   // --frames DIR (with --replay)
    std::string expect;   // --expect SHA256 (with --replay), lower case
};

// Reads argv with getopt_long. Returns -1 to run with `options`, or the exit
// status to end with at once: 0 after --help or --version (printed on
// standard output; 1 when it cannot be written), 2 after a usage error (the error and the usage on
// standard error).
int read_options(int argc, char** argv, Options& options);

// Flushes standard output; false, with a message, when it cannot be written
// (a full disk, a closed pipe): the program then ends with status 1.
bool standard_output_written();

}  // namespace app
