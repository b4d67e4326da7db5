// The sessions kept in tests/sessions, recorded in the real window by the
// real-window recording test, replayed by the program without a window:
// each must end on its recorded last frame and save the same files.
//
// NAME.session is the session file; NAME.expected holds what its replay
// gives, one a line: "frame SHA256" and "file NAME SHA256".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/run_folder.h"
#include "platform/replay/sha256.h"

namespace {

namespace fs = std::filesystem;

const fs::path kept = fs::path(MOSAK_SOURCE_DIR) / "tests" / "sessions";

std::vector<std::string> kept_sessions() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kept, ec))
        if (e.path().extension() == ".session") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct KeptSession : ::testing::TestWithParam<std::string> {};

TEST_P(KeptSession, ReplaysToItsLastFrameAndSavedFiles) {
    std::ifstream in(kept / (GetParam() + ".expected"));
    ASSERT_TRUE(in) << "no " << GetParam() << ".expected beside the session";
    std::string frame;
    std::map<std::string, std::string> files;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, name, sha;
        words >> what;
        if (what == "frame") words >> frame;
        if (what == "file" && words >> name >> sha) files[name] = sha;
    }
    ASSERT_EQ(frame.size(), 64u) << "no frame line in " << GetParam() << ".expected";

    RunFolder folder{std::vector<std::string>{}};  // the program finds its data files beside itself
    const child_process::Result r = child_process::run(
        {std::string(MOSAK_BUILD_DIR) + "/mosak", "--replay", (kept / (GetParam() + ".session")).string(), "--expect",
         frame},
        120000, child_process::state_in(folder.path() + "/state"), folder.path());
    ASSERT_TRUE(r.finished) << "the replay did not end";
    EXPECT_EQ(r.status, 0) << r.err << "(to see its frames: mosak --replay " << GetParam()
                           << ".session --frames DIR)";
    std::map<std::string, std::string> saved;
    for (const auto& e : fs::directory_iterator(folder.path())) {
        if (!e.is_regular_file()) continue;
        std::ifstream file(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        saved[e.path().filename().string()] = platform::sha256_hex(bytes.data(), bytes.size());
    }
    EXPECT_EQ(saved, files);
}

INSTANTIATE_TEST_SUITE_P(Recorded, KeptSession, ::testing::ValuesIn(kept_sessions()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
