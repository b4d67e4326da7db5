// Builds the binary font file from its text source: one block per character
// code 0-255, a header line starting with the code, then one line per glyph
// row with '#' for ink and '.' for blank. Blank lines and lines starting
// with "//" are ignored. Every block must have the size of the first.
//
//   make_font <source.txt> <output.BLF>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

// Once read_blocks returns, a block's code equals its index in the vector.
struct Block {
    int code = -1;
    int line = 0;  // of the header
    std::vector<std::string> rows;
};

// Ends the program with status 1, so the code after a failed check can rely on what was checked.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << "make_font: " << where << ": " << what << "\n";
    std::exit(1);
}

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// Reads in one pass, with in_block telling whether glyph rows may come now. A header opens a block
// and a blank line closes it; a comment line leaves the state alone. The first error ends the
// program, so a returned vector holds exactly 256 blocks in code order.
std::vector<Block> read_blocks(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot open the font source");
    std::vector<Block> blocks;
    std::string text;
    int line = 0;
    bool in_block = false;
    while (std::getline(in, text)) {
        ++line;
        // Done before the blank test, so that the empty lines of a CRLF file still count as blank.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.rfind("//", 0) == 0) continue;
        if (text.empty()) {
            in_block = false;
            continue;
        }
        char first = text[0];
        if (first == '#' || first == '.') {
            // in_block is set only after a push, so this also guarantees that blocks.back() exists
            // below.
            if (!in_block) fail(at(path, line), "glyph row outside a block");
            for (char c : text)
                if (c != '#' && c != '.')
                    fail(at(path, line), "block " + std::to_string(blocks.back().code) +
                                             ": a row may hold only '#' and '.'");
            blocks.back().rows.push_back(text);
            continue;
        }
        size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // "65 A" and "65" both give code 65, and "65A" is refused. The limit of three digits keeps
        // stoi in range; text after the space is not looked at.
        if (digits == 0 || digits > 3 || (digits < text.size() && text[digits] != ' '))
            fail(at(path, line), "expected a block header \"<code> <character>\"");
        int code = std::stoi(text.substr(0, digits));
        // Comparing with the count so far catches gaps, repeats and wrong order at once: after
        // blocks 0 to 4 only 5 is accepted. A block 256 would pass here, but the final count
        // refuses it.
        int expected = int(blocks.size());
        if (code != expected)
            fail(at(path, line), "block " + std::to_string(code) + ": expected block " +
                                     std::to_string(expected) + " here");
        Block b;
        b.code = code;
        b.line = line;
        blocks.push_back(b);
        in_block = true;
    }
    if (blocks.size() != 256)
        fail(path, "has " + std::to_string(blocks.size()) + " blocks, expected 256 (codes 0-255)");
    return blocks;
}

// Every block must be w x h cells, w and h taken from block 0.
void check_sizes(const std::string& path, const std::vector<Block>& blocks, size_t& w, size_t& h) {
    h = blocks[0].rows.size();
    // A block 0 without rows gives width 0, so no missing row is read and the next test reports
    // it.
    w = h ? blocks[0].rows[0].size() : 0;
    // Each size must fit the one byte it gets in the glyph, and cells plus two size bytes may not
    // pass 32767: 181 x 181 makes 32763 and passes, 182 x 181 makes 32944 and fails.
    if (w == 0 || h == 0 || w > 255 || h > 255 || w * h + 2 > 32767)
        fail(at(path, blocks[0].line), "block 0: a glyph must be 1-255 cells each way");
    // Block 0 is included, as its later rows have yet to be compared with its first.
    for (const Block& b : blocks) {
        std::string name = "block " + std::to_string(b.code);
        if (b.rows.size() != h)
            fail(at(path, b.line), name + " has " + std::to_string(b.rows.size()) + " rows, expected " +
                                       std::to_string(h));
        for (size_t r = 0; r < h; ++r)
            if (b.rows[r].size() != w)
                fail(at(path, b.line + 1 + int(r)),
                     name + ": row " + std::to_string(r) + " has " + std::to_string(b.rows[r].size()) +
                         " cells, expected " + std::to_string(w));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_font <source.txt> <output.BLF>\n";
        return 2;
    }
    std::string source = argv[1];
    std::vector<Block> blocks = read_blocks(source);
    size_t w = 0, h = 0;
    check_sizes(source, blocks, w, h);

    // save_font is given only a path, so the glyphs reach it through the font globals, which must
    // be filled before the call.
    font = static_cast<uint8_t**>(platform::allocate(256 * sizeof(uint8_t*)));
    if (!font) fail(source, "out of memory");
    xfontsize = uint8_t(w);
    yfontsize = uint8_t(h);
    for (int n = 0; n < 256; ++n) {
        // Two size bytes, then one byte per cell, row by row, 1 for ink. In a 6 x 6 font, row 1,
        // column 2 is at 2 + 6 + 2 = 10.
        uint8_t* glyph = static_cast<uint8_t*>(platform::allocate(w * h + 2));
        if (!glyph) fail(source, "out of memory");
        glyph[0] = xfontsize;
        glyph[1] = yfontsize;
        for (size_t r = 0; r < h; ++r)
            for (size_t c = 0; c < w; ++c) glyph[2 + r * w + c] = blocks[n].rows[r][c] == '#';
        font[n] = glyph;
    }

    // An old file of the right length would otherwise pass the check below even if nothing new was
    // written.
    std::remove(argv[2]);
    save_font(argv[2]);
    unload_font();

    // save_font reports nothing: check the file it left.
    long expected = long(2 + 32 * w * h + 1);
    std::FILE* out = std::fopen(argv[2], "rb");
    // Stays -1 if the file cannot be opened, which never equals the expected length.
    long length = -1;
    if (out) {
        std::fseek(out, 0, SEEK_END);
        length = std::ftell(out);
        std::fclose(out);
    }
    // 256 glyphs at one bit per cell make 32 * w * h bytes, with three more around them: 1155 for
    // a 6 x 6 font.
    if (length != expected) {
        // A file of the wrong length is removed, so that a failed run does not leave a partial
        // font behind.
        std::remove(argv[2]);
        fail(argv[2], "could not be written");
    }
    return 0;
}
