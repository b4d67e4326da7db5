// Reading a whole file for the exchange formats, and telling files by their
// names' endings.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The file's bytes; false when it cannot be read, with errno saying why. No
// PNG or palette a user means comes near 16 MiB: a larger file is read no
// further and `too_large` says so.
bool read_whole_file(const char* name, std::vector<uint8_t>* bytes, bool* too_large);

// Whether `name` ends in `ending`, in any letter case.
bool name_ends_with(const char* name, const char* ending);

}  // namespace platform
