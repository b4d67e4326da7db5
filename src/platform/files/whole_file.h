// Reading a whole file for the exchange formats, writing one to a stream,
// and telling files by their names' endings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The bytes of the file a user named (named_files.h); false when it cannot
// be read, with errno saying why. No PNG or palette a user means comes near
// 16 MiB: a larger file is read no further and `too_large` says so.
bool read_whole_file(const char* name, std::vector<uint8_t>* bytes, bool* too_large);
// The same from an open descriptor (standard input), to its end.
bool read_whole_stream(int fd, std::vector<uint8_t>* bytes, bool* too_large);

// Whether `name` is a stream to write through rather than a file to save: a
// pipe, a terminal or another device (/dev/stdout among them).
bool is_stream(const char* name);
// All `n` bytes, in order, on through short writes and interruptions; false
// with errno saying why.
bool write_whole_stream(int fd, const void* bytes, size_t n);
// The same through the stream `name`, opened for writing only.
bool write_stream(const char* name, const void* bytes, size_t n);

// Whether `name` ends in `ending`, in any letter case.
bool name_ends_with(const char* name, const char* ending);

}  // namespace platform
