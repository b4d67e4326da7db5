/*
 * Checks SHA-256 against known digests, then that feeding a message in pieces changes nothing, and
 * last that a frame's digest is that of video memory followed by the DAC.
 */
#include "platform/replay/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/emulated_pc.h"
#include "platform/replay/frame_sha256.h"

namespace {

// The examples of FIPS 180-2 (appendix B) and its long message, and the
// empty one: padding that fits the last block, that needs one more, none.
struct Known {
    std::string message;
    const char* digest;
};
// Padding adds at least 9 bytes to blocks of 64: 56 + 9 = 65 spills into a second block, while 112
// + 9 = 121 fits in two. The million is 15625 whole blocks, so its last block is padding alone.
const Known known[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

}  // namespace

TEST(Sha256, GivesTheStandardsDigests) {
    for (const Known& k : known)
        EXPECT_EQ(platform::sha256_hex(k.message.data(), k.message.size()), k.digest)
            << "message of " << k.message.size() << " bytes";
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    // Picked by its place in the table, so a new entry belongs after it.
    const Known& k = known[4];
    // Sizes just below, at and above the 64-byte block; pieces of 7 leave a last piece of one
    // byte.
    for (size_t piece : {1u, 7u, 63u, 64u, 65u, 1000u}) {
        platform::Sha256 hash;
        for (size_t at = 0; at < k.message.size(); at += piece)
            hash.update(k.message.data() + at, std::min(piece, k.message.size() - at));
        EXPECT_EQ(hash.hex(), k.digest) << "pieces of " << piece;
    }
}

TEST(FrameSha256, NamesVideoMemoryThenTheDac) {
    platform::EmulatedPC pc;
    pc.set_mode(platform::mode_13h);
    // The last pixel, at 63999, so a digest that stopped short would differ.
    pc.vram[320 * 199 + 319] = 7;
    platform::Sha256 hash;
    // sizeof gives the full size only while vram and dac are arrays, not pointers.
    hash.update(pc.vram, sizeof pc.vram);
    hash.update(pc.dac, sizeof pc.dac);
    const std::string before = platform::frame_sha256(pc);
    EXPECT_EQ(before, hash.hex());
    // A colour of the DAC changes the frame, as the screen would.
    pc.set_dac_register(255, 1, 2, 3);
    EXPECT_NE(platform::frame_sha256(pc), before);
}
