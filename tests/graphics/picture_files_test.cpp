/*
 * Checks savepic and loadpic on real files, inside a temporary folder made for each test and
 * removed after it. The tests compare file bytes and buffers exactly, so both a cut and an overrun
 * show up. Failed saves are provoked by a folder in the file's place, a file size limit, missing
 * write permission and a missing folder. Listing the folder afterwards shows whether a save left
 * anything extra behind.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture_fixture.h"

namespace {

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mosak-picfiles-XXXXXX";
        // mkdtemp overwrites the X characters in place, so tmpl must be a writable array and dir
        // is copied from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // Entries can be removed only while the folder is writable, and one test takes that
        // permission away.
        chmod(dir.c_str(), 0700);
        for (const std::string& name : entries()) {
            const std::string path = dir + "/" + name;
            // rmdir fails on a plain file, which is then unlinked; an empty folder such as
            // FOLDER.PIC goes at the first call.
            if (rmdir(path.c_str()) != 0) unlink(path.c_str());
        }
        rmdir(dir.c_str());
    }

    std::string path(const char* name) const { return dir + "/" + name; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            // The two dot entries are left out so that the counts in the tests hold and TearDown
            // does not try to remove the folder's parent.
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    static std::vector<uint8_t> file_bytes(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_bytes(const std::string& p, const std::vector<uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string dir;
    // A 3 x 2 picture: two size bytes and six pixels, eight bytes in all.
    const std::vector<uint8_t> pic{3, 2, 11, 12, 13, 14, 15, 16};
};

TEST_F(PictureFiles, ArraysizeCutsTheFileShort) {
    ASSERT_TRUE(savepic(pic.data(), 8, path("A.PIC").c_str()));
    EXPECT_EQ(file_bytes(path("A.PIC")), pic);
    // The array size is only an upper bound. With 100 the file still ends after 2 + 3 * 2 = 8
    // bytes, while 4 leaves the header and two pixels.
    ASSERT_TRUE(savepic(pic.data(), 100, path("B.PIC").c_str()));
    EXPECT_EQ(file_bytes(path("B.PIC")), pic);
    ASSERT_TRUE(savepic(pic.data(), 4, path("C.PIC").c_str()));
    EXPECT_EQ(file_bytes(path("C.PIC")), (std::vector<uint8_t>{3, 2, 11, 12}));
    EXPECT_EQ(entries().size(), 3u) << "a temporary file was left behind";
}

TEST_F(PictureFiles, SaveReplacesAnExistingFile) {
    // The old file is longer than the new one, so any of its 50 bytes surviving past the eighth
    // would show.
    write_bytes(path("A.PIC"), std::vector<uint8_t>(50, 7));
    ASSERT_TRUE(savepic(pic.data(), 8, path("A.PIC").c_str()));
    EXPECT_EQ(file_bytes(path("A.PIC")), pic);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(PictureFiles, NameAtTheFileSystemsLengthLimitSaves) {
    // 255 bytes is the usual limit for one file name, so a temporary name made by lengthening this
    // one could not be created.
    const std::string longest(255, 'p');
    ASSERT_TRUE(savepic(pic.data(), 8, path(longest.c_str()).c_str()));
    EXPECT_EQ(file_bytes(path(longest.c_str())), pic);
    EXPECT_EQ(entries(), std::vector<std::string>{longest}) << "no temporary left behind";
}

TEST_F(PictureFiles, LoadStoresTheHeaderAndAsManyPixelsAsFit) {
    ASSERT_TRUE(savepic(pic.data(), 8, path("A.PIC").c_str()));
    std::vector<uint8_t> buf(8, 99);
    // Five bytes take the header and three pixels. Pixels cut off by the array size still count as
    // success, and the 99s mark bytes that must stay untouched.
    EXPECT_TRUE(loadpic(buf.data(), 5, path("A.PIC").c_str()));
    EXPECT_EQ(buf, (std::vector<uint8_t>{3, 2, 11, 12, 13, 99, 99, 99}));
    std::vector<uint8_t> whole(20, 99);
    EXPECT_TRUE(loadpic(whole.data(), 20, path("A.PIC").c_str()));
    // The ninth byte stays 99: loading stops at the size the header gives, although the array has
    // room for 20.
    EXPECT_EQ(std::vector<uint8_t>(whole.begin(), whole.begin() + 9),
              (std::vector<uint8_t>{3, 2, 11, 12, 13, 14, 15, 16, 99}));
}

TEST_F(PictureFiles, ShortFilesLoadWhatTheyHoldAndReportFailure) {
    write_bytes(path("SHORT.PIC"), {3, 2, 11, 12});
    std::vector<uint8_t> buf(8, 99);
    // The header promises six pixels and the file holds two. Those two are stored, the rest of the
    // buffer is left alone, and the result is false.
    EXPECT_FALSE(loadpic(buf.data(), 8, path("SHORT.PIC").c_str()));
    EXPECT_EQ(buf, (std::vector<uint8_t>{3, 2, 11, 12, 99, 99, 99, 99}));

    write_bytes(path("ONE.PIC"), {3});
    buf.assign(8, 99);
    EXPECT_FALSE(loadpic(buf.data(), 8, path("ONE.PIC").c_str()));
    // A size byte the file does not hold is stored as 255, here the height; the empty file below
    // gives 255 for both.
    EXPECT_EQ(buf, (std::vector<uint8_t>{3, 255, 99, 99, 99, 99, 99, 99}));

    write_bytes(path("EMPTY.PIC"), {});
    buf.assign(8, 99);
    EXPECT_FALSE(loadpic(buf.data(), 8, path("EMPTY.PIC").c_str()));
    EXPECT_EQ(buf, (std::vector<uint8_t>{255, 255, 99, 99, 99, 99, 99, 99}));

    buf.assign(8, 99);
    EXPECT_FALSE(loadpic(buf.data(), 8, path("MISSING.PIC").c_str()));
    // A file that cannot be opened leaves even the size bytes alone, unlike an empty one.
    EXPECT_EQ(buf, std::vector<uint8_t>(8, 99));
}

TEST_F(PictureFiles, FailedSaveLeavesTheOldFileAndNoTemporary) {
    write_bytes(path("OLD.PIC"), {1, 1, 5});
    // A folder where the file should go.
    ASSERT_EQ(mkdir(path("FOLDER.PIC").c_str(), 0700), 0);
    EXPECT_FALSE(savepic(pic.data(), 8, path("FOLDER.PIC").c_str()));
    // The two entries are OLD.PIC and the folder itself.
    EXPECT_EQ(entries().size(), 2u) << "a temporary file was left behind";
    EXPECT_EQ(file_bytes(path("OLD.PIC")), (std::vector<uint8_t>{1, 1, 5}));
}

TEST_F(PictureFiles, WriteErrorLeavesTheOldFileAndNoTemporary) {
    write_bytes(path("OLD.PIC"), {1, 1, 5});
    // Files may grow to 4 bytes only, so writing the 8-byte picture fails.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so an ordinary user can raise it again.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later because the limit holds for the whole process,
    // including any report file the test framework writes.
    const bool saved_ok = savepic(pic.data(), 8, path("OLD.PIC").c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(file_bytes(path("OLD.PIC")), (std::vector<uint8_t>{1, 1, 5}));
    EXPECT_EQ(entries().size(), 1u) << "a temporary file was left behind";
}

TEST_F(PictureFiles, ReadOnlyFolderLeavesTheOldFile) {
    write_bytes(path("OLD.PIC"), {1, 1, 5});
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // A file the user may write is saved in place in any folder.
    ASSERT_EQ(chmod(path("OLD.PIC").c_str(), 0444), 0);
    // 0500 still allows listing and opening entries but not creating, renaming or removing them.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    EXPECT_FALSE(savepic(pic.data(), 8, path("OLD.PIC").c_str()));
    chmod(dir.c_str(), 0700);
    EXPECT_EQ(file_bytes(path("OLD.PIC")), (std::vector<uint8_t>{1, 1, 5}));
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(PictureFiles, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(savepic(pic.data(), 8, path("NO/SUCH.PIC").c_str()));
    // An empty listing also shows that savepic did not create the folder NO.
    EXPECT_TRUE(entries().empty());
}

}  // namespace
