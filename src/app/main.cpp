// The program: the editor on the emulated PC, shown in an SDL window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor/editor.h"
#include "platform/emulated_pc.h"
#include "platform/sdl_host.h"

namespace {

// The folder the program lies in, where a build keeps its data files.
std::string program_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace

int main() {
    platform::SdlHost host;
    if (!host.open()) {
        std::fprintf(stderr, "mosak: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    platform::pc().attach(&host);

    // Beside the program in a build folder, or in share/mosak under the
    // prefix it was installed to, whichever prefix that was.
    std::vector<std::string> folders;
    if (std::string own = program_folder(); !own.empty()) {
        folders.push_back(own);
        folders.push_back((std::filesystem::path(own).parent_path() / "share" / "mosak").string());
    }
    set_data_directories(folders);

    const int status = mosak::main();
    platform::pc().attach(nullptr);
    return status;
}
