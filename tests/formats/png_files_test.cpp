/*
 * Checks reading PNG files and picture files into pictures of palette indices, and writing them
 * back. Input comes from write_png, whose output is read again or spoilt byte by byte, and from
 * png_maker, which assembles PNGs of chosen kinds. read_png also takes the palette in use: pixels
 * with colours of their own are matched to its nearest entries, while an indexed file keeps its
 * indices and replaces the entries it brings. A failed read must give a fault, a message and an
 * empty picture. Two tests belong together: one reads files with data after the pixels, the next
 * inflates such data by hand.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "formats/formats.h"
#include "support/png_maker.h"

namespace {

using formats::fault;
using formats::palette6;
using formats::picture;

// Colour n is (n % 64, n / 4, 63 - n % 64): every 6-bit value in each component.
palette6 ramp_palette() {
    // n % 64 and n / 4 together differ for every n, so no two colours are equal and a palette
    // shifted by one entry cannot pass as the right one.
    palette6 p{};
    for (int n = 0; n < 256; n++) {
        p[size_t(3 * n)] = uint8_t(n % 64);
        p[size_t(3 * n + 1)] = uint8_t(n / 4);
        p[size_t(3 * n + 2)] = uint8_t(63 - n % 64);
    }
    return p;
}

// Each digit is one index. The width is taken from the first row, so there must be one and the
// others must be as long.
picture rows_picture(const std::vector<std::string>& rows) {
    picture pic;
    pic.width = int(rows[0].size());
    pic.height = int(rows.size());
    for (const auto& row : rows)
        for (char c : row) pic.indices.push_back(uint8_t(c - '0'));
    return pic;
}

TEST(PngFiles, PictureFileThroughPngComesBackByteForByte) {
    std::vector<uint8_t> file{5, 3};
    for (int n = 0; n < 15; n++) file.push_back(uint8_t(n * 17));
    const formats::read_result pic = formats::read_picture_file(file);
    ASSERT_EQ(pic.error, fault::none);
    const palette6 colours = ramp_palette();
    picture coloured = pic.pic;
    coloured.palette = colours;
    // Read against an all-black palette, so the colours compared below can only have come from the
    // file.
    const formats::read_result back = formats::read_png(formats::write_png(coloured), palette6{});
    ASSERT_EQ(back.error, fault::none) << formats::describe(back);
    EXPECT_TRUE(back.indexed);
    EXPECT_EQ(back.pic.colours, 256);
    EXPECT_EQ(formats::write_picture_file(back.pic), file);
    EXPECT_EQ(back.pic.palette, colours) << "every 6-bit value comes back through PLTE";
}

TEST(PngFiles, PlteHoldsTheColoursWidenedAndRounded) {
    picture pic = rows_picture({"0"});
    pic.palette = ramp_palette();
    const std::vector<uint8_t> png = formats::write_png(pic);
    const size_t plte = png_maker::find_chunk(png, "PLTE");
    ASSERT_NE(plte, std::string::npos);
    // A chunk starts with four length bytes, the highest first, and its data begins 8 bytes in;
    // 768 is 3 * 256, so the lowest length byte is 0.
    EXPECT_EQ(png[plte + 3], 768 % 256);
    for (int n = 0; n < 256; n++)
        for (int c = 0; c < 3; c++) {
            // Adding 31, just under half of 63, rounds to the nearest: 32 gives 8191 / 63 = 130.
            const int v = pic.palette[size_t(3 * n + c)];
            ASSERT_EQ(png[plte + 8 + size_t(3 * n + c)], (v * 255 + 31) / 63) << n << " " << c;
        }
}

TEST(PngFiles, TiledSheetRepeatsThePictureInPhase) {
    // Two across and three down: 3 x 2 becomes 6 x 6, where swapped counts would give 9 x 4.
    const picture sheet = formats::tiled(rows_picture({"123", "456"}), 2, 3);
    ASSERT_EQ(sheet.width, 6);
    ASSERT_EQ(sheet.height, 6);
    const picture want = rows_picture({"123123", "456456", "123123", "456456", "123123", "456456"});
    EXPECT_EQ(sheet.indices, want.indices);
}

// Samples of a 4 x 2 picture in each file kind, and the indices it reads as
// against a palette whose colours 0-3 are black, red, green, white.
struct Kind {
    const char* name;
    png_maker::image image;
    std::vector<uint8_t> want;
};

palette6 four_colours() {
    palette6 p{};
    const uint8_t c[4][3] = {{0, 0, 0}, {63, 0, 0}, {0, 63, 0}, {63, 63, 63}};
    // The other entries are one dark grey that none of the samples matched by colour is nearest
    // to, so an index over 3 means a wrong match.
    for (int n = 4; n < 256; n++) p[size_t(3 * n)] = p[size_t(3 * n + 1)] = p[size_t(3 * n + 2)] = 20;
    for (int n = 0; n < 4; n++)
        for (int k = 0; k < 3; k++) p[size_t(3 * n + k)] = c[n][k];
    return p;
}

std::vector<Kind> kinds() {
    // The first row holds the four colours exactly; the second has near-white, near-red, black and
    // near-green, which must go to the nearest entry.
    const std::vector<unsigned> rgb8 = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255,
                                        250, 250, 250, 240, 10, 5, 0, 0, 0, 5, 240, 5};
    std::vector<unsigned> rgb16;
    for (unsigned v : rgb8) rgb16.push_back(v * 257);
    std::vector<unsigned> rgba;
    for (size_t n = 0; n < 8; n++) {
        for (size_t k = 0; k < 3; k++) rgba.push_back(rgb8[3 * n + k]);
        rgba.push_back(n == 4 ? 0 : 255);  // the near-white pixel is transparent
    }
    const std::vector<uint8_t> rgb_want = {0, 1, 2, 3, 3, 1, 0, 2};
    std::vector<Kind> k;
    // An image lists width, height, PNG colour type (0 grey, 2 RGB, 3 indexed, 4 grey with alpha,
    // 6 RGBA), bits a sample, interlacing, samples, PLTE bytes and tRNS bytes.
    k.push_back({"rgb 8", {4, 2, 2, 8, false, rgb8, {}, {}}, rgb_want});
    k.push_back({"rgb 16", {4, 2, 2, 16, false, rgb16, {}, {}}, rgb_want});
    k.push_back({"rgb interlaced", {4, 2, 2, 8, true, rgb8, {}, {}}, rgb_want});
    k.push_back({"rgba", {4, 2, 6, 8, false, rgba, {}, {}}, {0, 1, 2, 3, 0, 1, 0, 2}});
    // The tRNS colour is three 16-bit numbers, here (255, 0, 0). Only pure red matches it and
    // reads as 0; (240, 10, 5) stays red, index 1.
    k.push_back({"rgb with a transparent colour", {4, 2, 2, 8, false, rgb8, {}, {0, 255, 0, 0, 0, 0}},
                 {0, 0, 2, 3, 3, 1, 0, 2}});
    // Grey samples are scaled to their depth's full range, so 1 in one bit, 3 in two and 15 in
    // four are all white, index 3.
    k.push_back({"grey 1", {4, 2, 0, 1, false, {0, 1, 1, 0, 1, 1, 0, 0}, {}, {}}, {0, 3, 3, 0, 3, 3, 0, 0}});
    k.push_back({"grey 2", {4, 2, 0, 2, false, {0, 3, 3, 0, 0, 0, 3, 3}, {}, {}}, {0, 3, 3, 0, 0, 0, 3, 3}});
    k.push_back({"grey 4 interlaced", {4, 2, 0, 4, true, {15, 0, 15, 0, 0, 15, 0, 15}, {}, {}},
                 {3, 0, 3, 0, 0, 3, 0, 3}});
    k.push_back({"grey 16", {4, 2, 0, 16, false, {0, 65535, 0, 65535, 65535, 0, 65535, 0}, {}, {}},
                 {0, 3, 0, 3, 3, 0, 3, 0}});
    k.push_back({"grey alpha", {4, 2, 4, 8, false, {0, 255, 255, 0, 255, 255, 0, 255,
                                                    0, 255, 255, 255, 0, 0, 255, 255}, {}, {}},
                 {0, 0, 3, 0, 0, 3, 0, 3}});
    // Entries 1 and 2 differ from those of the palette passed to read_png, and the indices must
    // still come back unchanged: an indexed file is not matched by colour.
    const std::vector<uint8_t> plte = {0, 0, 0, 10, 20, 30, 40, 50, 60, 255, 255, 255};
    k.push_back({"indexed 8", {4, 2, 3, 8, false, {0, 1, 2, 3, 3, 2, 1, 0}, plte, {}}, {0, 1, 2, 3, 3, 2, 1, 0}});
    k.push_back({"indexed 2 interlaced", {4, 2, 3, 2, true, {3, 2, 1, 0, 0, 1, 2, 3}, plte, {}},
                 {3, 2, 1, 0, 0, 1, 2, 3}});
    const std::vector<uint8_t> two(plte.begin(), plte.begin() + 6);
    k.push_back({"indexed 1", {4, 2, 3, 1, false, {1, 0, 1, 1, 0, 0, 1, 0}, two, {}}, {1, 0, 1, 1, 0, 0, 1, 0}});
    // tRNS gives entry 0 alpha 0 and entry 1 alpha 128; the indices must come back as they are all
    // the same.
    k.push_back({"indexed 4 with tRNS", {4, 2, 3, 4, false, {3, 0, 1, 2, 2, 1, 0, 3}, plte, {0, 128}},
                 {3, 0, 1, 2, 2, 1, 0, 3}});
    return k;
}

TEST(PngFiles, EveryKindOfPngReads) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const formats::read_result r = formats::read_png(png_maker::make(kind.image), four_colours());
        ASSERT_EQ(r.error, fault::none) << formats::describe(r);
        EXPECT_EQ(r.pic.width, 4);
        EXPECT_EQ(r.pic.height, 2);
        EXPECT_EQ(r.pic.indices, kind.want);
        EXPECT_EQ(r.indexed, kind.image.colour_type == 3);
        if (r.indexed) {
            EXPECT_EQ(r.pic.colours, int(kind.image.palette.size() / 3));
            // Colour 1 is (10, 20, 30): 2.47, 4.94 and 7.41 in 6 bits.
            EXPECT_EQ(std::vector<uint8_t>(r.pic.palette.begin() + 3, r.pic.palette.begin() + 6),
                      (std::vector<uint8_t>{2, 5, 7}));
        } else {
            EXPECT_EQ(r.pic.colours, 0);
        }
    }
}

TEST(PngFiles, AnIndexedFilesPaletteFillsItsEntriesAndKeepsTheRest) {
    png_maker::image s{2, 1, 3, 8, false, {0, 1}, {255, 0, 0, 0, 4, 255}, {}};
    palette6 current = ramp_palette();
    const formats::read_result r = formats::read_png(png_maker::make(s), current);
    ASSERT_EQ(r.error, fault::none);
    palette6 want = current;
    // The file's two colours in 6 bits, where 4 * 63 / 255 is 0.99 and so 1; entries 2 to 255 stay
    // as they were.
    want[0] = 63, want[1] = 0, want[2] = 0, want[3] = 0, want[4] = 1, want[5] = 63;
    EXPECT_EQ(r.pic.palette, want);
    EXPECT_EQ(r.pic.colours, 2);
}

TEST(PngFiles, NearestColourPrefersTheFirstOfEqualOnes) {
    palette6 p{};  // all black: colour 0 is the first of 256 equal ones
    png_maker::image s{1, 1, 2, 8, false, {30, 30, 30}, {}, {}};
    const formats::read_result r = formats::read_png(png_maker::make(s), p);
    ASSERT_EQ(r.error, fault::none);
    EXPECT_EQ(r.pic.indices, std::vector<uint8_t>{0});
}

std::vector<uint8_t> good_png() {
    picture pic = rows_picture({"0123", "4567", "0123"});
    pic.palette = ramp_palette();
    return formats::write_png(pic);
}

TEST(PngFiles, BadFilesGiveTheirFaultAndNoPicture) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        fault want;
        const char* message;
    };
    std::vector<Case> cases;
    const std::vector<uint8_t> good = good_png();
    cases.push_back({"empty", {}, fault::not_png, "not a PNG file"});
    cases.push_back({"a picture file", {2, 1, 5, 6}, fault::not_png, "not a PNG file"});
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'}, fault::not_png,
                     "not a PNG file"});
    // Four bytes agree with the PNG signature as far as they go, so this counts as a PNG cut short
    // and not as another kind of file.
    cases.push_back({"half a signature", {good.begin(), good.begin() + 4}, fault::incomplete,
                     "the file ends early"});
    // Cut anywhere before the last row: a cut after it still reads (below).
    for (size_t cut : {size_t(8), size_t(20), png_maker::find_chunk(good, "IDAT") + 10})
        cases.push_back({"cut short", {good.begin(), good.begin() + long(cut)}, fault::incomplete,
                         "the file ends early"});
    const size_t idat = png_maker::find_chunk(good, "IDAT");
    const size_t idat_length = size_t(good[idat + 2]) << 8 | good[idat + 3];
    std::vector<uint8_t> bad_crc = good;
    bad_crc[idat + 8 + idat_length] ^= 1;
    cases.push_back({"the CRC of IDAT changed", bad_crc, fault::damaged, "damaged PNG file (IDAT: CRC error)"});
    std::vector<uint8_t> bad_data = good;
    // The last byte of the data belongs to zlib's checksum, not to the pixels. With the old chunk
    // CRC the CRC fails first; once set_crc makes it fit, zlib's own check is what fails.
    bad_data[idat + 8 + idat_length - 1] ^= 1;
    cases.push_back({"a byte of IDAT changed", bad_data, fault::damaged, "damaged PNG file (IDAT: CRC error)"});
    png_maker::set_crc(bad_data, idat);
    cases.push_back({"a byte of IDAT changed, its CRC made to fit", bad_data, fault::damaged,
                     "damaged PNG file (IDAT: incorrect data check)"});
    std::vector<uint8_t> bad_header = good;
    // The low byte of the width: 4 becomes 5 while the CRC still stands for 4.
    bad_header[png_maker::find_chunk(good, "IHDR") + 8 + 3] ^= 1;
    cases.push_back({"a byte of IHDR changed", bad_header, fault::damaged, "damaged PNG file (IHDR: CRC error)"});
    std::vector<uint8_t> wide = good;
    png_maker::set_ihdr_size(wide, 801, 3);
    cases.push_back({"801 wide", wide, fault::too_large, "picture larger than 255 x 255 (a PNG: 800 x 800)"});
    std::vector<uint8_t> bomb = good;
    // The data still holds 4 x 3 pixels, so the refusal can rest only on the sizes in the header.
    png_maker::set_ihdr_size(bomb, 100000, 100000);
    cases.push_back({"a header of 100000 x 100000", bomb, fault::too_large,
                     "picture larger than 255 x 255 (a PNG: 800 x 800)"});
    std::vector<uint8_t> zero = good;
    png_maker::set_ihdr_size(zero, 0, 3);
    cases.push_back({"0 wide", zero, fault::damaged, "damaged PNG file (Invalid IHDR data)"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formats::read_result r = formats::read_png(c.bytes, ramp_palette());
        EXPECT_EQ(r.error, c.want);
        EXPECT_EQ(formats::describe(r), c.message);
        EXPECT_TRUE(r.pic.indices.empty());
        EXPECT_EQ(r.pic.width, 0);
    }
}

// Reading stops with the chunk that holds the last row: whatever follows it
// (more compressed data, a damaged chunk, IEND or the lack of one) is never
// read, and the picture is all there.
TEST(PngFiles, FilesThatGoOnPastTheirLastRowReadWithTheirPixels) {
    const std::vector<uint8_t> plain = png_maker::indexed_with_extra_data(13, 9, 0);
    std::vector<uint8_t> damaged_after = png_maker::indexed_with_extra_data(13, 9, 1 << 20, 256);
    // With IDAT chunks of 256 bytes, more than 1000 bytes means several of them, so the byte
    // changed next lies in a chunk the pixels do not reach.
    ASSERT_GT(damaged_after.size(), 1000u);
    damaged_after[damaged_after.size() - 20] ^= 1;  // in the last IDAT, far past the pixels
    std::vector<uint8_t> then_chunks = plain;
    // IEND is 12 bytes: length, type and CRC, with no data. It comes off so that tEXt can stand
    // before a new one.
    then_chunks.resize(then_chunks.size() - 12);
    png_maker::add_chunk(then_chunks, "tEXt", {'a', 0, 'b'});
    png_maker::add_chunk(then_chunks, "IEND", {});
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"plain", plain},
        {"without IEND", {plain.begin(), plain.end() - 12}},
        {"cut inside IEND", {plain.begin(), plain.end() - 1}},
        {"cut in the last IDAT's CRC", {plain.begin(), plain.end() - 14}},
        {"a chunk before IEND", then_chunks},
        {"10 MiB of compressed zeros after the pixels", png_maker::indexed_with_extra_data(13, 9, 10 << 20)},
        {"the same in many IDAT chunks", png_maker::indexed_with_extra_data(13, 9, 10 << 20, 100)},
        {"a damaged IDAT after the last row", damaged_after},
    };
    std::vector<uint8_t> want;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 13; x++) want.push_back(uint8_t(x + 16 * y));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const formats::read_result r = formats::read_png(c.bytes, palette6{});
        ASSERT_EQ(r.error, fault::none) << formats::describe(r);
        EXPECT_EQ(r.pic.width, 13);
        EXPECT_EQ(r.pic.height, 9);
        EXPECT_EQ(r.pic.indices, want);
    }
}

// The files those tests read quickly hold what they say: compressed data
// that inflates to the pixels and then every one of the zeros, so only the
// reader's stop at the last row makes them quick.
TEST(PngFiles, TheZerosAfterThePixelsAreThereToInflate) {
    for (uint64_t zeros : {uint64_t(0), uint64_t(1000), uint64_t(3) << 20, (uint64_t(3) << 20) + 5}) {
        SCOPED_TRACE(zeros);
        const std::vector<uint8_t> png = png_maker::indexed_with_extra_data(13, 9, zeros, 1000);
        std::vector<uint8_t> data;
        // A chunk is its data and 12 bytes more, for length, type and CRC. The pieces of all IDAT
        // chunks are joined, since they form one zlib stream.
        for (size_t at = 8; at + 12 <= png.size();) {
            const size_t length =
                size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
            if (std::string(png.begin() + long(at + 4), png.begin() + long(at + 8)) == "IDAT")
                data.insert(data.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
            at += 12 + length;
        }
        z_stream z{};
        ASSERT_EQ(inflateInit(&z), Z_OK);
        z.next_in = data.data();
        z.avail_in = uInt(data.size());
        std::vector<uint8_t> out(1 << 16);
        uint64_t total = 0, nonzero_after_pixels = 0;
        int status = Z_OK;
        // The output buffer is reused for each piece, so megabytes are checked without being held.
        // If the input ran out early, inflate would return Z_BUF_ERROR and end the loop.
        while (status == Z_OK) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            status = inflate(&z, Z_NO_FLUSH);
            const size_t got = out.size() - z.avail_out;
            // A row is a filter byte and 13 indices, 14 bytes, so the zeros start at byte 126.
            // total still counts only the bytes before this piece.
            for (size_t n = 0; n < got; n++)
                if (total + n >= 9 * 14 && out[n] != 0) nonzero_after_pixels++;
            total += got;
        }
        inflateEnd(&z);
        EXPECT_EQ(status, Z_STREAM_END) << "a whole stream, its check included";
        EXPECT_EQ(total, 9 * 14 + zeros);
        EXPECT_EQ(nonzero_after_pixels, 0u);
    }
}

// The progressive reader hands over interlaced pictures pass by pass: every
// size, down to a single pixel, comes out whole.
TEST(PngFiles, InterlacedPicturesOfEverySmallSizeReadAsPlainOnes) {
    // Interlacing spreads each 8 x 8 block over seven passes. Pictures under 5 wide have no pixels
    // in the second pass, and those over 8 start a second block.
    for (int w = 1; w <= 10; w++)
        for (int h = 1; h <= 10; h++) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            png_maker::image s{w, h, 3, 8, true, {}, std::vector<uint8_t>(3 * 256, 9), {}};
            // 7 is odd, so up to 100 pixels get 100 different indices and one put in the wrong
            // place shows.
            for (int n = 0; n < w * h; n++) s.samples.push_back(unsigned(n * 7 + 1) % 256);
            const formats::read_result r = formats::read_png(png_maker::make(s), palette6{});
            ASSERT_EQ(r.error, fault::none) << formats::describe(r);
            ASSERT_EQ(r.pic.indices, std::vector<uint8_t>(s.samples.begin(), s.samples.end()));
        }
}

TEST(PngFiles, TheLargestPictureReads) {
    picture pic;
    pic.width = pic.height = formats::largest_side;
    pic.indices.assign(size_t(pic.width * pic.height), 7);
    const formats::read_result r = formats::read_png(formats::write_png(pic), palette6{});
    ASSERT_EQ(r.error, fault::none) << formats::describe(r);
    EXPECT_EQ(r.pic.indices, pic.indices);
}

TEST(PictureFile, ShortFilesAreIncompleteAndLongOnesCut) {
    EXPECT_EQ(formats::read_picture_file({}).error, fault::incomplete);
    EXPECT_EQ(formats::read_picture_file({3}).error, fault::incomplete);
    EXPECT_EQ(formats::read_picture_file({2, 2, 1, 2, 3}).error, fault::incomplete);
    const formats::read_result r = formats::read_picture_file({2, 1, 8, 9, 10});
    ASSERT_EQ(r.error, fault::none);
    EXPECT_EQ(r.pic.indices, (std::vector<uint8_t>{8, 9}));
    // A width of 0 needs no pixels, so two bytes are a whole file.
    EXPECT_EQ(formats::read_picture_file({0, 7}).pic.indices.size(), 0u);
    picture wide;
    // 256 does not fit the single byte a picture file has for its width, so the writer returns
    // nothing rather than a file that says 0.
    wide.width = 256;
    wide.height = 1;
    wide.indices.resize(256);
    EXPECT_TRUE(formats::write_picture_file(wide).empty());
}

}  // namespace
