// A frame named by its contents, the same on every host: the SHA-256 of the
// 64000 bytes of video memory, row by row, followed by the DAC's 256 x
// (red, green, blue), 6 bits each, 768 bytes.
#pragma once
#include <string>

#include "platform/pc/emulated_pc.h"

namespace platform {

std::string frame_sha256(const EmulatedPC& pc);

}  // namespace platform
