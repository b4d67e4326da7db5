// The program: the editor on the emulated PC, shown in an SDL window, or a
// recorded session replayed without one.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "app/replay_session.h"
#include "app/session_recording.h"
#include "editor/editor.h"
#include "editor/files/recovery.h"
#include "editor/files/settings.h"
#include "platform/files/safe_file.h"
#include "platform/pc/emulated_pc.h"
#include "platform/sdl/sdl_host.h"

namespace {

// The folder the program lies in, where a build keeps its data files.
std::string program_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    // A replay saves files too.
    platform::let_oversized_writes_fail();
    app::Options options;
    if (const int status = app::read_options(argc, argv, options); status >= 0) return status;

    // Beside the program in a build folder, or in share/mosak under the
    // prefix it was installed to, whichever prefix that was.
    std::vector<std::string> folders;
    if (std::string own = program_folder(); !own.empty()) {
        folders.push_back(own);
        folders.push_back((std::filesystem::path(own).parent_path() / "share" / "mosak").string());
    }
    set_data_directories(folders);
    if (!options.replay.empty()) return app::replay_session(options);

    app::SessionRecording recording;
    if (!options.record.empty() && !recording.create(options.record)) return 1;
    platform::SdlHost host;
    if (!host.open_on_first_frame()) {
        std::fprintf(stderr, "mosak: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    if (options.record.empty()) {
        platform::pc().attach(&host);
    } else {
        recording.start(host, options.picture);
        host.when_window_opens = [&recording] { recording.take_name(); };
    }
    // Unsaved work outlives every way out of the program. A recorded session
    // is offered none at start: its replay must not depend on what this
    // machine's state folder held.
    keep_unsaved_work_in(recovery_folders_from_environment(), options.record.empty());
    keep_unsaved_work_on_signals();
    // The choices kept between runs; a recorded session starts from the
    // defaults and keeps none, so that its replay does as it did.
    if (options.record.empty()) keep_settings_in(settings_file_from_environment());

    int status = options.picture.empty() ? mosak::main() : mosak::main(options.picture.c_str());
    if (!recording.finish() && status == 0) status = 1;
    platform::pc().attach(nullptr);
    return status;
}
