// A temporary working folder for a run of the editor: holds copies of the
// data files from the build folder (or not, when a test wants them missing),
// is the current folder while the fixture lives, and is removed afterwards.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"

class RunFolder {
public:
    explicit RunFolder(const std::vector<std::string>& data_files = {"6X6.BLF", "MOSAK.MNU"}) {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        // The run folder lies in a folder of its own, so that what a run may
        // write beside it is never mixed up with other programs' files.
        char pattern[] = "/tmp/mosak-run-XXXXXX";
        outer_ = ::mkdtemp(pattern);
        path_ = outer_ + "/run";
        fs::create_directory(path_);
        for (const std::string& name : data_files)
            fs::copy_file(fs::path(MOSAK_BUILD_DIR) / name, fs::path(path_) / name);
        fs::current_path(path_);
        set_data_directories({});
    }
    ~RunFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(outer_);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes `bytes` to a file in the folder (binary: line endings as given).
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ + "/" + name, std::ios::binary);
        out << bytes;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::filesystem::path previous_;
    std::string outer_, path_;
};
