#include "platform/files/whole_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr size_t largest_file = size_t(16) << 20;

}  // namespace

bool read_whole_file(const char* name, std::vector<uint8_t>* bytes, bool* too_large) {
    FILE* in = std::fopen(name, "rb");
    if (!in) return false;
    uint8_t block[4096];
    size_t got;
    while (bytes->size() <= largest_file && (got = std::fread(block, 1, sizeof block, in)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    *too_large = bytes->size() > largest_file;
    errno = error;
    return !failed;
}

bool name_ends_with(const char* name, const char* ending) {
    const size_t n = std::strlen(name), e = std::strlen(ending);
    if (n < e) return false;
    for (size_t i = 0; i < e; i++)
        if (std::tolower(static_cast<unsigned char>(name[n - e + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

}  // namespace platform
