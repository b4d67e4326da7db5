// A session someone sent, replayed by the program: it reads and writes only
// in the folder it runs in, names the first file that came out otherwise than
// recorded, and never waits out a poll number however large.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/menu_clicks.h"
#include "e2e/pattern_run.h"
#include "e2e/run_folder.h"
#include "platform/replay/frame_sha256.h"
#include "platform/replay/session_recorder.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

const std::string program = std::string(MOSAK_BUILD_DIR) + "/mosak";

using Script = std::function<void(platform::ScriptedHost&, const MenuClicks&)>;

// The session of `script` (then Escape) played on the editor through the
// recorder, in the current folder; started for `picture` when one is given.
std::string record(const Script& script, const std::string& picture = "") {
    const MenuClicks menus;
    platform::ScriptedHost live;
    script(live, menus);
    live.key(27);
    std::FILE* out = std::tmpfile();
    platform::SessionRecorder recorder(live, out);
    recorder.start(platform::pc(), picture);
    std::srand(1);
    EXPECT_TRUE(live.run([&] { picture.empty() ? mosak::main() : mosak::main(picture.c_str()); })) << live.error();
    recorder.finish(platform::frame_sha256(platform::pc()));
    EXPECT_TRUE(recorder.good());
    const std::string text = stream_text(out);
    std::fclose(out);
    return text;
}

// A cell drawn, then "Save as..." NAME.
Script save_as(const std::string& name) {
    return [name](platform::ScriptedHost& host, const MenuClicks& menus) {
        tap(host, cell_x(3), cell_y(2));
        menus.choose(host, "Save as...");
        host.type(name + "\n").wait_ms(uint32_t(10 * (name.size() + 1)));
    };
}

// The program replaying s.session in `folder`, finding its data files
// beside itself unless the folder has its own.
child_process::Result replay(const RunFolder& folder) {
    return child_process::run({program, "--replay", "s.session"}, 60000, {"XDG_STATE_HOME=" + folder.path() + "/state"},
                              folder.path());
}

std::set<std::string> listing(const std::string& path) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(path)) names.insert(e.path().string());
    return names;
}

// ---- The folder a replay runs in ----

struct Refusal {
    const char* name;   // as the session gives it
    const char* kind;   // "saved" through "Save as...", or "open": the start picture
    // Set up in the replay's folder, whose outer folder is `outer`.
    void (*prepare)(const std::string& folder, const std::string& outer);
};
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

void nothing(const std::string&, const std::string&) {}
void sub_folder(const std::string& folder, const std::string&) { fs::create_directory(folder + "/SUB"); }
void link_out(const std::string& folder, const std::string&) {
    fs::create_symlink("../LINKED.PIC", folder + "/LINK.PIC");  // dangling: the save would make it
}
void link_to_a_file_outside(const std::string& folder, const std::string& outer) {
    std::FILE* f = std::fopen((outer + "/KEPT.PIC").c_str(), "wb");
    std::fputs("kept", f);
    std::fclose(f);
    fs::create_symlink(outer + "/KEPT.PIC", folder + "/LINK.PIC");
}
void folder_link_out(const std::string& folder, const std::string& outer) {
    fs::create_directory(outer + "/away");
    fs::create_symlink("../away", folder + "/AWAY");
}
void picture_outside(const std::string&, const std::string& outer) {
    const std::string bytes = picture_bytes(4, 3, [](int x, int y) { return uint8_t(1 + x + y); });
    std::FILE* f = std::fopen((outer + "/OUTSIDE.PIC").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct ReplayFolder : ::testing::TestWithParam<Refusal> {};

// Each name leading out of the folder is refused, as a file that cannot be
// written or read: the replay says so, goes on and fails; outside, nothing
// new is there and nothing changed.
TEST_P(ReplayFolder, RefusesANameLeadingOutOfIt) {
    const Refusal& c = GetParam();
    std::string text;
    std::string name = c.name;
    if (name.front() == '/') name = fs::temp_directory_path().string() + "/mosak-absolute-" +
                                     std::to_string(::getpid()) + "-" + name.substr(1);
    if (std::string(c.kind) == "saved") {
        RunFolder recording;
        for (const char* sub : {"SUB", "AWAY"}) fs::create_directory(recording.path() + "/" + sub);
        text = record(save_as(name));
        fs::remove(name);
        ASSERT_NE(text.find(" saved "), std::string::npos) << "the recording saved nothing:\n" << text;
    } else {
        text = "mosak session 1\nopen " + name + "\n60 4000 key 13\n100 5000 key 27\n";
    }

    RunFolder folder;
    const std::string outer = fs::path(folder.path()).parent_path().string();
    folder.write("s.session", text);
    c.prepare(folder.path(), outer);
    const std::set<std::string> before = listing(outer);
    const std::string kept = file_text(outer + "/KEPT.PIC");
    const child_process::Result r = replay(folder);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 1) << r.err;
    std::smatch m;
    EXPECT_TRUE(std::regex_search(r.err, m,
                                  std::regex("(^|\n)mosak: poll [0-9]+: refused " + std::regex_replace(name,
                                             std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                                             ": it lies outside the folder the replay runs in\n")))
        << r.err;
    if (std::string(c.kind) == "saved") {
        EXPECT_TRUE(std::regex_search(r.err, std::regex("mosak: poll [0-9]+: saved .* differs\n"))) << r.err;
    }
    EXPECT_EQ(listing(outer), before) << r.err;
    EXPECT_EQ(file_text(outer + "/KEPT.PIC"), kept);
    if (name.front() == '/') {
        EXPECT_FALSE(fs::exists(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReplayFolder,
    ::testing::Values(Refusal{"../OUT.PIC", "saved", nothing}, Refusal{"/ABS.PIC", "saved", nothing},
                      Refusal{"SUB/../../UP.PIC", "saved", sub_folder}, Refusal{"LINK.PIC", "saved", link_out},
                      Refusal{"LINK.PIC", "saved", link_to_a_file_outside},
                      Refusal{"AWAY/X.PIC", "saved", folder_link_out},
                      Refusal{"../OUTSIDE.PIC", "open", picture_outside},
                      Refusal{"/ABS.PIC", "open", nothing}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        return std::string(info.param.kind) + "_" + std::to_string(info.index);
    });

// The fence is for the session's names: the frames go where the command
// line says, outside the folder too.
TEST(ReplayFolderInside, FramesGoWhereTheCommandLineSays) {
    RunFolder folder{{}};
    const std::string outside = fs::path(folder.path()).parent_path().string() + "/seen";
    folder.write("s.session", "mosak session 1\n10 1000 move 98 51\n20 2000 buttons 1\n40 3000 buttons 0\n"
                              "60 4000 key 27\n");
    const child_process::Result r =
        child_process::run({program, "--replay", "s.session", "--frames", outside}, 60000,
                           {"XDG_STATE_HOME=" + folder.path() + "/state"}, folder.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(outside + "/frame-00001.png")) << r.err;
    EXPECT_TRUE(fs::exists(outside + "/frame-00002.png")) << r.err;
}

// Names that stay inside, links among them, are saved as recorded.
TEST(ReplayFolderInside, SavesWhatStaysInside) {
    for (const std::string name : {"SUB/IN.PIC", "SUB/../IN.PIC", "./IN.PIC", "LINK.PIC"}) {
        std::string text;
        {
            RunFolder recording;
            fs::create_directory(recording.path() + "/SUB");
            text = record(save_as(name));
        }
        RunFolder folder;
        fs::create_directory(folder.path() + "/SUB");
        fs::create_symlink("SUB/TARGET.PIC", folder.path() + "/LINK.PIC");
        folder.write("s.session", text);
        const child_process::Result r = replay(folder);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string saved = name == "LINK.PIC" ? "SUB/TARGET.PIC" : name;
        EXPECT_EQ(file_text(folder.path() + "/" + saved).size(), 3u) << name;  // one pixel and its size
    }
}

// ---- What a replay tells of the files ----

// The recording has the SHA-256 of each file read and saved: a replay whose
// key, menu file or start picture was changed fails on the first of them,
// naming it.
TEST(SentSession, NamesTheFirstFileThatDiffers) {
    const std::string start = picture_bytes(4, 3, [](int x, int y) { return uint8_t(1 + x + y); });
    std::string text, opened;
    {
        RunFolder recording;
        recording.write("START.PIC", start);
        text = record(save_as("A.PIC"));
        opened = record(save_as("A.PIC"), "START.PIC");
    }
    ASSERT_TRUE(std::regex_search(text, std::regex("\n0 0 data [0-9a-f]{64} font\n0 0 data [0-9a-f]{64} menu\n")))
        << text;
    ASSERT_TRUE(std::regex_search(opened, std::regex("\n[0-9]+ [0-9]+ read [0-9a-f]{64} START.PIC\n"))) << opened;
    std::smatch saved;
    ASSERT_TRUE(std::regex_search(text, saved, std::regex("\n([0-9]+) [0-9]+ saved [0-9a-f]{64} A.PIC\n"))) << text;
    // The typed "A" made "B": the same session saves B.PIC.
    std::string changed_key = text;
    const size_t key = changed_key.find(" key 65\n");
    ASSERT_NE(key, std::string::npos);
    changed_key.replace(key, 8, " key 66\n");

    struct Case {
        const char* what;
        std::string session;
        std::string menu_file, start_picture;  // in the replay's folder when not empty
        std::string message;                   // empty: the replay passes
    } cases[] = {
        {"as recorded", text, "", "", ""},
        {"another key", changed_key, "", "", "mosak: poll " + saved[1].str() + ": saved A.PIC differs"},
        {"another menu file", text, "File\n1\nSave as...\n", "", "mosak: the menu file differs from the recording's"},
        {"as recorded, with its start picture", opened, "", start, ""},
        {"another start picture", opened, "", picture_bytes(4, 3, [](int, int) { return uint8_t(9); }),
         "mosak: poll [0-9]+: read START.PIC differs from the recording's"},
    };
    for (const Case& c : cases) {
        RunFolder folder{{}};
        folder.write("s.session", c.session);
        if (!c.menu_file.empty()) folder.write("MOSAK.MNU", c.menu_file);
        if (!c.start_picture.empty()) folder.write("START.PIC", c.start_picture);
        const child_process::Result r = replay(folder);
        ASSERT_TRUE(r.finished) << c.what;
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
            EXPECT_EQ(r.err, "") << c.what;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(std::regex_match(r.err, std::regex(c.message + "\n"))) << c.what << ": " << r.err;
        EXPECT_EQ(r.out.size(), 65u) << c.what << ": the last frame's SHA-256 all the same";
    }
}

// ---- Polls ----

// A poll far off is reached at once when the program waits for it; one no
// recording could reach by its time is a line the replay cannot take.
TEST(SentSession, AFarPollIsReachedAtOnceAndAnImpossibleOneRefused) {
    RunFolder folder{{}};
    folder.write("s.session", "mosak session 1\n1000000000 1000000 key 27\n");
    const child_process::Result far = replay(folder);
    ASSERT_TRUE(far.finished) << "the replay waited out the polls";
    EXPECT_EQ(far.status, 0) << far.err;
    EXPECT_EQ(far.err, "mosak: the session has no end line: replayed up to its last line\n");

    folder.write("s.session", "mosak session 1\n18446744073709551615 0 key 27\n");
    const child_process::Result impossible = replay(folder);
    ASSERT_TRUE(impossible.finished);
    EXPECT_EQ(impossible.status, 2);
    EXPECT_EQ(impossible.err,
              "mosak: s.session: line 2: expected a poll number a recording reaches by time 0 (at most 1000000)\n");
}

}  // namespace
