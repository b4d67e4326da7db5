// mosak --replay: a recorded session run again without a window, in the
// current folder, with its frames and the check of its last one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/replay_session.h"
#include "editor/editor.h"
#include "formats/frame_png.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/frame_sha256.h"
#include "platform/replay/replay_host.h"
#include "platform/files/named_files.h"
#include "platform/files/safe_file.h"
#include "platform/replay/recorded_files.h"
#include "platform/replay/session_file.h"

namespace app {

namespace {

// Each frame that differs from the last one written, as a numbered PNG.
class FrameFolder {
public:
    explicit FrameFolder(std::string folder) : folder_(std::move(folder)) {}
    bool take(const platform::EmulatedPC& pc) {
        if (folder_.empty() || !good_) return good_;
        if (same_as_last(pc)) return true;
        last_.assign(pc.vram, pc.vram + sizeof pc.vram);
        last_.insert(last_.end(), &pc.dac[0][0], &pc.dac[0][0] + sizeof pc.dac);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05u.png", ++count_);
        const std::string path = folder_ + "/" + name;
        using platform::screen_width, platform::screen_height;
        const std::vector<uint8_t> png = formats::frame_png(pc.vram, screen_width, screen_height, pc.dac);
        if (png.empty() || !platform::save_own_file(path.c_str(), png.data(), png.size())) {
            std::fprintf(stderr, "mosak: cannot write the frame %s\n", path.c_str());
            good_ = false;
        }
        return good_;
    }
    bool good() const { return good_; }

private:
    bool same_as_last(const platform::EmulatedPC& pc) const {
        // The size is tested first: last_ is empty before the first frame, which therefore counts
        // as different without memcmp reading past its end.
        return last_.size() == sizeof pc.vram + sizeof pc.dac &&
               std::memcmp(last_.data(), pc.vram, sizeof pc.vram) == 0 &&
               std::memcmp(last_.data() + sizeof pc.vram, pc.dac, sizeof pc.dac) == 0;
    }

    std::string folder_;
    std::vector<uint8_t> last_;
    unsigned count_ = 0;
    bool good_ = true;
};

}  // namespace

int replay_session(const Options& options) {
    std::ifstream in(options.replay, std::ios::binary);
    // A folder opens as a stream that reads nothing.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(options.replay, ec);
    if (!in || folder) {
        std::fprintf(stderr, "mosak: cannot read the session %s: %s\n", options.replay.c_str(),
                     std::strerror(folder ? EISDIR : errno));
        return 2;
    }
    platform::Session session;
    std::string error;
    if (!platform::read_session(in, session, error)) {
        std::fprintf(stderr, "mosak: %s: %s\n", options.replay.c_str(), error.c_str());
        return 2;
    }
    if (!options.frames.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.frames, ec);
        if (ec) {
            std::fprintf(stderr, "mosak: cannot make the folder %s for frames: %s\n", options.frames.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    platform::EmulatedPC& pc = platform::pc();
    FrameFolder frames(options.frames);
    platform::ReplayHost host(session, pc);
    // The files read and saved, checked as they come when the recording has
    // them (sessions recorded before it did have none): the first one met
    // otherwise ends the replay at the next poll.
    platform::RecordedFiles recorded(session.files);
    std::string file_differs;
    bool refused = false;
    // What the program ended with, checked against the recording and --expect.
    auto finish = [&](int program_status) {
        frames.take(pc);
        const std::string sha = platform::frame_sha256(pc);
        std::printf("%s\n", sha.c_str());
        int status = program_status != 0 ? program_status : frames.good() && !refused ? 0 : 1;
        if (!standard_output_written()) status = 1;
        if (file_differs.empty() && !session.files.empty()) file_differs = recorded.left_at_end();
        if (!file_differs.empty()) {
            std::fprintf(stderr, "mosak: %s\n", file_differs.c_str());
            return 1;
        }
        std::string wrong;
        const std::string ended_at = "the program ended at poll " + std::to_string(host.polls());
        if (session.ended() && host.polled_past_end()) {
            wrong = "the program was still running at poll " + std::to_string(session.lines.back().poll) +
                    ", where the recording ended";
        } else if (session.ended() && !host.finished_as_recorded()) {
            wrong = ended_at + ", the recording at poll " + std::to_string(session.lines.back().poll);
        } else if (!session.ended() && !host.finished_as_recorded()) {
            wrong = ended_at + ", before the session's line for poll " +
                    std::to_string(session.lines[host.lines_done()].poll);
        }
        if (!wrong.empty()) {
            std::fprintf(stderr, "mosak: the replay went another way: %s\n", wrong.c_str());
            status = 1;
        } else if (session.ended() && sha != session.lines.back().frame_sha256) {
            std::fprintf(stderr, "mosak: the last frame differs from the recorded one (%s)\n",
                         session.lines.back().frame_sha256.c_str());
            status = 1;
        } else if (!session.ended()) {
            std::fprintf(stderr, "mosak: the session has no end line: replayed up to its last line\n");
        }
        if (!options.expect.empty() && sha != options.expect) {
            std::fprintf(stderr, "mosak: the last frame's SHA-256 is not the expected %s\n",
                         options.expect.c_str());
            status = 1;
        }
        return status;
    };
    host.before_lines = [&] { frames.take(pc); };
    host.each_poll = [&] {
        if (file_differs.empty() && !session.files.empty()) file_differs = recorded.passed(host.polls());
        if (!file_differs.empty()) std::exit(finish(1));
    };
    // A session someone sent reads and writes in this folder and nowhere else.
    platform::fence_named_files_in_current_folder();
    platform::named_file_observer = [&](const platform::NamedFileEvent& file) {
        if (file.kind == platform::NamedFileEvent::refused) {
            std::fprintf(stderr, "mosak: poll %llu: refused %s: it lies outside the folder the replay runs in\n",
                         static_cast<unsigned long long>(host.polls()), file.name);
            refused = true;
        } else if (file_differs.empty() && !session.files.empty()) {
            file_differs = recorded.met(file, host.polls());
        }
    };
    // The program still polls when the session is over: this is its end.
    host.when_over = [&] { std::exit(finish(0)); };
    // The airbrush draws from rand(), from where the recording started it.
    std::srand(1);
    const int status = session.opened.empty() ? mosak::main() : mosak::main(session.opened.c_str());
    return finish(status);
}

}  // namespace app
