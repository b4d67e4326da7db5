// Whole files and streams as text, to compare what a run wrote.
#pragma once
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes, or "<no file>" when it cannot be opened.
inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything written to `f`, from its start.
inline std::string stream_text(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}
