// Saving changes a file's contents and nothing else, tried on real files: a
// link, a private file, a second hard link, a file the user may write in a
// folder the user may not, and what a failed write leaves.
#include "platform/files/safe_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/forked_session.h"
#include "e2e/save_faults.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;  // an unprivileged user and its group
const std::string old_bytes = "old";
const std::string new_bytes("\3\2\1\2\3\4\5\6", 8);

void write(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

// What a name is, apart from the file's contents.
struct Entry {
    bool link = false;
    std::string target;  // of a link
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    std::map<std::string, std::string> attributes;  // extended ones: access lists, notes
};
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    out << (e.link ? "link to " + e.target : "file") << std::oct << " mode " << e.mode << std::dec << " owner "
        << e.uid << ":" << e.gid << ", " << e.links << " links, inode " << e.inode;
    return out;
}

std::map<std::string, std::string> attributes_of(const std::string& path) {
    std::map<std::string, std::string> found;
    char names[4096];
    const ssize_t size = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t n = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
        found[names + at] = n < 0 ? "<unreadable>" : std::string(value, size_t(n));
    }
    return found;
}

std::map<std::string, Entry> listing(const std::string& folder) {
    std::map<std::string, Entry> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        struct stat st;
        if (::lstat(e.path().c_str(), &st) != 0) continue;
        Entry entry{S_ISLNK(st.st_mode), {}, st.st_mode, st.st_uid, st.st_gid, st.st_nlink, st.st_ino, {}};
        if (entry.link) entry.target = fs::read_symlink(e.path()).string();
        entry.attributes = attributes_of(e.path().string());
        names[e.path().lexically_relative(folder).string()] = entry;
    }
    return names;
}

struct IdentityCase {
    const char* name;
    bool unprivileged;  // saved by another user than the files' maker, in a forked child
    mode_t umask;
    void (*make)(const std::string& folder);  // by the test's user
    const char* saved;                        // the name saved under
    std::vector<const char*> with_new_bytes;  // every name that then reads the new bytes
    const char* renamed;  // a name that may become another file (same mode, owner, group), or ""
    const char* created;  // a name that appears, with this mode, or ""
    mode_t created_mode;
};
void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }

void plain_600(const std::string& f) { write(f + "/P.PIC", old_bytes, 0600); }
void plain_644(const std::string& f) { write(f + "/P.PIC", old_bytes, 0644); }
void group_only(const std::string& f) {
    write(f + "/P.PIC", old_bytes, 0640);
    ::chown((f + "/P.PIC").c_str(), uid_t(-1), nobody);
}
void link_to_file(const std::string& f) {
    fs::create_directory(f + "/real");
    write(f + "/real/T.PIC", old_bytes, 0640);
    fs::create_symlink("real/T.PIC", f + "/P.PIC");
}
void link_to_nothing(const std::string& f) { fs::create_symlink("T.PIC", f + "/P.PIC"); }
void hard_link(const std::string& f) {
    write(f + "/P.PIC", old_bytes, 0644);
    fs::create_hard_link(f + "/P.PIC", f + "/SAME.PIC");
}
void nothing(const std::string&) {}
// Shared through its access list with another user (read and write), and
// noted by a file manager: as setfacl and setfattr would leave it.
void access_list_and_note(const std::string& f) {
    write(f + "/P.PIC", old_bytes, 0640);
    struct AclEntry {
        uint16_t tag, permissions;
        uint32_t id;
    };
    constexpr uint32_t undefined = 0xFFFFFFFF;
    const uint32_t version = 2;
    const AclEntry entries[] = {
        {0x01, 6, undefined},  // the owner
        {0x02, 6, nobody},     // one more user
        {0x04, 4, undefined},  // the group
        {0x10, 6, undefined},  // the mask
        {0x20, 0, undefined},  // others
    };
    std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    const std::string path = f + "/P.PIC";
    ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0);
    ::setxattr(path.c_str(), "user.xdg.comment", "bricks", 6, 0);
}
// Files handed to another user: one of the user's own in a folder of the
// test's user, and one of the test's user that anyone may write.
void users_file_in_foreign_folder(const std::string& f) {
    write(f + "/P.PIC", old_bytes, 0644);
    ::chown((f + "/P.PIC").c_str(), nobody, nobody);
}
void foreign_file_anyone_writes(const std::string& f) { write(f + "/P.PIC", old_bytes, 0666); }
// The user's own folder and file, but the file's group is not one of the user's.
void users_file_of_foreign_group(const std::string& f) {
    fs::create_directory(f + "/own");
    ::chown((f + "/own").c_str(), nobody, nobody);
    write(f + "/own/P.PIC", old_bytes, 0664);
    ::chown((f + "/own/P.PIC").c_str(), nobody, 0);
}

const IdentityCase identity_cases[] = {
    {"PlainFile", false, 022, plain_644, "P.PIC", {"P.PIC"}, "P.PIC", "", 0},
    {"PrivateFileStaysPrivate", false, 022, plain_600, "P.PIC", {"P.PIC"}, "P.PIC", "", 0},
    {"GroupIsKept", false, 022, group_only, "P.PIC", {"P.PIC"}, "P.PIC", "", 0},
    {"LinkStaysALink", false, 022, link_to_file, "P.PIC", {"P.PIC", "real/T.PIC"}, "", "", 0},
    {"LinkToNothingMakesItsTarget", false, 027, link_to_nothing, "P.PIC", {"P.PIC", "T.PIC"}, "", "T.PIC",
     0640},
    {"HardLinkSeesTheNewContents", false, 022, hard_link, "P.PIC", {"P.PIC", "SAME.PIC"}, "", "", 0},
    {"AccessListAndAttributesAreKept", false, 022, access_list_and_note, "P.PIC", {"P.PIC"}, "P.PIC", "", 0},
    {"NewNameTakesTheUmask", false, 027, nothing, "N.PIC", {"N.PIC"}, "", "N.PIC", 0640},
    {"UsersFileInAFolderTheUserMayNotWrite", true, 022, users_file_in_foreign_folder, "P.PIC", {"P.PIC"}, "",
     "", 0},
    {"FileHandedOverWithWritePermission", true, 022, foreign_file_anyone_writes, "P.PIC", {"P.PIC"}, "", "", 0},
    {"GroupTheUserIsNotIn", true, 022, users_file_of_foreign_group, "own/P.PIC", {"own/P.PIC"}, "", "", 0},
};

struct SafeFile : ::testing::Test {
    std::string folder;
    void SetUp() override {
        char pattern[] = "/tmp/mosak-safe-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // Another user must reach the files, not write beside them.
        ::chmod(folder.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(folder); }
};

struct SavingKeepsTheName : SafeFile, ::testing::WithParamInterface<IdentityCase> {};

TEST_P(SavingKeepsTheName, OnlyTheContentsChange) {
    const IdentityCase& c = GetParam();
    if ((c.unprivileged || c.make == group_only) && ::geteuid() != 0)
        GTEST_SKIP() << "making files of other users needs root";
    c.make(folder);
    const std::map<std::string, Entry> before = listing(folder);
    if (c.make == access_list_and_note && before.at("P.PIC").attributes.size() < 2)
        GTEST_SKIP() << "this file system takes no access lists or user attributes";
    const std::string name = folder + "/" + c.saved;
    const forked_session::Result child = forked_session::run(
        [&] {
            ::umask(c.umask);
            if (c.unprivileged && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                return 2;
            return platform::save_file(name.c_str(), new_bytes.data(), new_bytes.size()) ? 0 : 1;
        },
        10000);
    ASSERT_TRUE(child.finished) << child.out;
    ASSERT_EQ(child.status, 0) << (child.status == 2 ? "could not become another user" : "the save failed");

    const std::map<std::string, Entry> after = listing(folder);
    for (const auto& [entry, was] : before) {
        ASSERT_EQ(after.count(entry), 1u) << entry << " is gone";
        const Entry& now = after.at(entry);
        std::ostringstream said;
        said << entry << " was " << was << ", is " << now;
        EXPECT_EQ(now.link, was.link) << said.str();
        EXPECT_EQ(now.target, was.target) << said.str();
        EXPECT_EQ(now.mode, was.mode) << said.str();
        EXPECT_EQ(now.uid, was.uid) << said.str();
        EXPECT_EQ(now.gid, was.gid) << said.str();
        EXPECT_EQ(now.links, was.links) << said.str();
        EXPECT_EQ(now.attributes, was.attributes) << entry;
        if (entry != c.renamed) {
            EXPECT_EQ(now.inode, was.inode) << said.str();
        }
    }
    for (const auto& [entry, now] : after) {
        if (before.count(entry)) continue;
        EXPECT_EQ(entry, c.created) << "a name appeared (a temporary left behind?)";
        EXPECT_EQ(now.mode & 07777, c.created_mode) << entry;
    }
    for (const char* entry : c.with_new_bytes) EXPECT_EQ(file_text(folder + "/" + entry), new_bytes) << entry;
}

INSTANTIATE_TEST_SUITE_P(Files, SavingKeepsTheName, ::testing::ValuesIn(identity_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder with a default access list: setfacl sets it, or says why not.
std::string set_access_list(const std::vector<std::string>& arguments) {
    const std::string setfacl = child_process::find_program("setfacl");
    if (setfacl.empty()) return "no setfacl (package acl; scripts/install-deps.sh installs it)";
    std::vector<std::string> line{setfacl};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const child_process::Result r = child_process::run(line, 10000);
    if (!r.finished || r.status != 0) return "setfacl refused (no access lists on this file system?): " + r.err;
    return {};
}

// What the folder's default access list gives is what a plain create gets:
// a new file takes it as any program's would; an old file keeps exactly its
// own list, or none, and does not take up the folder's.
TEST_F(SafeFile, AFoldersDefaultAccessListActsOnNewFilesOnly) {
    const std::string shared = folder + "/SHARED";
    fs::create_directory(shared);
    // Anyone in the group and one more user may read and write what is made here.
    const std::string why = set_access_list({"-d", "-m", "u::rw,u:65534:rw,g::rw,o::-", shared});
    if (!why.empty()) GTEST_SKIP() << why;
    write(shared + "/NONE.PIC", old_bytes, 0644);
    ::removexattr((shared + "/NONE.PIC").c_str(), "system.posix_acl_access");  // as made before the list
    write(shared + "/OWN.PIC", old_bytes, 0640);
    ASSERT_EQ(set_access_list({"--set", "u::rw,u:65534:r,g::r,o::-", shared + "/OWN.PIC"}), "");
    if (::geteuid() == 0) {
        ASSERT_EQ(::setxattr((shared + "/OWN.PIC").c_str(), "trusted.mosak", "root's", 6, 0), 0);
        ASSERT_EQ(::setxattr((shared + "/OWN.PIC").c_str(), "user.xdg.comment", "bricks", 6, 0), 0);
    }
    const std::map<std::string, Entry> before = listing(shared);
    ASSERT_EQ(before.at("NONE.PIC").attributes.count("system.posix_acl_access"), 0u);

    const forked_session::Result child = forked_session::run(
        [&] {
            ::umask(077);  // a default access list sets aside the umask
            // What `touch` gets there.
            const int fd = ::open((shared + "/TOUCHED").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd < 0 || ::close(fd) != 0) return 2;
            for (const char* entry : {"NEW.PIC", "NONE.PIC", "OWN.PIC"})
                if (!platform::save_file((shared + "/" + entry).c_str(), new_bytes.data(), new_bytes.size())) return 1;
            return 0;
        },
        10000);
    ASSERT_TRUE(child.finished) << child.out;
    ASSERT_EQ(child.status, 0) << (child.status == 2 ? "could not create a file" : "a save failed");

    const std::map<std::string, Entry> after = listing(shared);
    const Entry& touched = after.at("TOUCHED");
    ASSERT_EQ(touched.attributes.count("system.posix_acl_access"), 1u) << "the default list acts";
    EXPECT_EQ(after.at("NEW.PIC").mode, touched.mode);
    EXPECT_EQ(after.at("NEW.PIC").attributes, touched.attributes);
    for (const char* entry : {"NONE.PIC", "OWN.PIC"}) {
        EXPECT_NE(after.at(entry).inode, before.at(entry).inode) << entry << " was saved by a rename";
        EXPECT_EQ(after.at(entry).mode, before.at(entry).mode) << entry;
        EXPECT_EQ(after.at(entry).attributes, before.at(entry).attributes) << entry;
        EXPECT_EQ(file_text(shared + "/" + entry), new_bytes) << entry;
    }
    EXPECT_EQ(after.size(), before.size() + 2) << "a temporary was left behind";
}

// A write in place that fails half-way (here past a file size limit) puts the
// old contents back, seen through both links; a renamed write leaves nothing.
TEST_F(SafeFile, FailedWritesLeaveTheOldContents) {
    write(folder + "/P.PIC", old_bytes, 0644);
    write(folder + "/ALONE.PIC", old_bytes, 0644);
    fs::create_hard_link(folder + "/P.PIC", folder + "/SAME.PIC");
    const std::map<std::string, Entry> before = listing(folder);
    const forked_session::Result child = forked_session::run(
        [&] {
            platform::let_oversized_writes_fail();  // as every program that saves does
            if (!save_faults::limit_file_size(5).empty()) return 2;  // room for part of the new bytes only
            const bool in_place = platform::save_file((folder + "/P.PIC").c_str(), new_bytes.data(), new_bytes.size());
            const bool renamed =
                platform::save_file((folder + "/ALONE.PIC").c_str(), new_bytes.data(), new_bytes.size());
            return in_place || renamed ? 1 : 0;
        },
        10000);
    ASSERT_TRUE(child.finished) << child.out;
    ASSERT_EQ(child.status, 0) << "a save past the limit said it worked";
    for (const char* entry : {"P.PIC", "SAME.PIC", "ALONE.PIC"}) EXPECT_EQ(file_text(folder + "/" + entry), old_bytes);
    const std::map<std::string, Entry> after = listing(folder);
    ASSERT_EQ(after.size(), before.size()) << "a temporary was left behind";
    for (const auto& [entry, was] : before) EXPECT_EQ(after.at(entry).inode, was.inode) << entry;
}

// Names that are no plain file are never written, through a link or not.
TEST_F(SafeFile, FoldersAndDevicesAreRefused) {
    fs::create_directory(folder + "/DIR");
    fs::create_symlink("DIR", folder + "/TO_DIR");
    fs::create_symlink("/dev/full", folder + "/TO_FULL");
    for (const char* entry : {"DIR", "TO_DIR", "TO_FULL", "NO/SUCH.PIC"})
        EXPECT_FALSE(platform::save_file((folder + "/" + entry).c_str(), new_bytes.data(), new_bytes.size()))
            << entry;
    EXPECT_FALSE(platform::save_file("/dev/null", new_bytes.data(), new_bytes.size()));
    EXPECT_EQ(listing(folder).size(), 3u);
}

TEST_F(SafeFile, OwnFileFromAHandlerIsRenamedIntoPlace) {
    const std::string name = folder + "/R.PAT", temporary = folder + "/.R.PAT.new";
    write(name, old_bytes, 0600);
    ASSERT_TRUE(platform::save_own_file_now(temporary.c_str(), name.c_str(), new_bytes.data(), new_bytes.size()));
    EXPECT_EQ(file_text(name), new_bytes);
    EXPECT_EQ(listing(folder).size(), 1u);
    EXPECT_FALSE(platform::save_own_file_now((folder + "/NO/.T").c_str(), (folder + "/NO/T").c_str(),
                                             new_bytes.data(), new_bytes.size()));
}

}  // namespace
