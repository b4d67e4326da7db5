// The bit writer and reader of the font file.
#include "graphics/font_fixture.h"

using namespace font_test;

namespace {

// A -1 in the list goes to writebit as the flush. Opening with "wb" empties the file, so one path
// serves case after case.
std::vector<uint8_t> written(const std::string& path, const std::vector<int>& bits) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    for (int b : bits) writebit(f, int8_t(b));
    std::fclose(f);
    return read_bytes(path);
}

// Keeps the -1 results too instead of stopping at the first, so tests can see what reads past the
// end give.
std::vector<int> read_all(const std::string& path, int limit) {
    std::vector<int> bits;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bits;
    for (int i = 0; i < limit; ++i) bits.push_back(readbit(f));
    std::fclose(f);
    return bits;
}

}  // namespace

TEST_F(FontTest, WriterPacksMostSignificantBitFirstAndFlushPadsWithZeros) {
    std::string path = temp("bits.out");
    struct Case { std::vector<int> bits; std::vector<uint8_t> bytes; };
    // 1, 0, 1 and a flush give 10100000, which is 0xA0. A flush with no bits pending still writes
    // a zero byte, and an eighth bit completes its byte without a flush.
    const Case cases[] = {
        {{1, 0, 1, -1}, {0xA0}},
        {{-1}, {0x00}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {0xFF}},
        {{1, 1, 1, 1, 1, 1, 1, 1, -1}, {0xFF, 0x00}},
        {{5, 0, -3, 0, 0, 0, 0, 1, 1, -1}, {0xA1, 0x80}},  // any non-zero is a 1
    };
    for (const Case& c : cases) EXPECT_EQ(written(path, c.bits), c.bytes);
}

TEST_F(FontTest, ReaderGivesBitsThenEightOnesThenMinusOne) {
    std::string path = temp("bits.in");
    write_bytes(path, {0xA5});
    // Twenty reads: the eight bits of 0xA5, eight ones, then -1 four times.
    EXPECT_EQ(read_all(path, 20), (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                   1, -1, -1, -1, -1}));
    write_bytes(path, {});
    EXPECT_EQ(read_all(path, 10), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, -1, -1}));
}

TEST_F(FontTest, WrittenBitsReadBackInOrder) {
    std::string path = temp("bits.trip");
    std::vector<int> bits;
    // The count is a multiple of 8, so the flush adds a whole zero byte, the 38th, instead of
    // padding a partial one.
    for (int i = 0; i < 8 * 37; ++i) bits.push_back((i * i + i / 3) % 3 == 0);
    std::vector<int> stream = bits;
    stream.push_back(-1);
    ASSERT_EQ(written(path, stream).size(), 38u);  // 37 full bytes and the flushed zero
    std::vector<int> back = read_all(path, int(bits.size()) + 8 + 8 + 1);
    bits.insert(bits.end(), 8, 0);   // the flushed byte
    bits.insert(bits.end(), 8, 1);   // the end of the file reads as 0xFF
    bits.push_back(-1);
    EXPECT_EQ(back, bits);
}
