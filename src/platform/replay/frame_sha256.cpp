/*
 * Hashes video memory before the DAC; the digest depends on that order.
 */
#include "platform/replay/frame_sha256.h"

#include "platform/replay/sha256.h"

namespace platform {

std::string frame_sha256(const EmulatedPC& pc) {
    Sha256 hash;
    hash.update(pc.vram, sizeof pc.vram);
    hash.update(pc.dac, sizeof pc.dac);
    return hash.hex();
}

}  // namespace platform
