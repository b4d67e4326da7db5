// SHA-256 (FIPS 180-4), for naming a frame or a file by its contents.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class Sha256 {
public:
    Sha256();
    void update(const void* data, size_t size);
    // The digest as 64 lower-case hex digits; the object is used up.
    std::string hex();

private:
    void block(const uint8_t* p);
    uint32_t h_[8];
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    uint64_t length_ = 0;  // bytes so far
};

std::string sha256_hex(const void* data, size_t size);

}  // namespace platform
