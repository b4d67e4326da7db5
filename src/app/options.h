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
// standard output), 2 after a usage error (the error and the usage on
// standard error).
int read_options(int argc, char** argv, Options& options);

}  // namespace app
