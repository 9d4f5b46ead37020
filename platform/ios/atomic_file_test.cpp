/*
 * Tests writeFileAtomically on a real temporary folder in four ways: an in-place replacement that
 * keeps the file mode, failures on bad paths, repeated saves by a forked writer that is killed
 * mid-save, and the clean-up that removes only the stale temporaries belonging to the target. The
 * crash test relies on fork, a pipe and SIGKILL, so it needs POSIX.
 */
#include "platform/ios/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

using test::TempDir;

TEST(AtomicFileTest, ReplacesContentsAndKeepsTheMode) {
    TempDir dir;
    // The old contents are longer than the new ones, so any leftover tail would show if the file
    // were overwritten in place rather than replaced.
    std::string path = dir.write("save.xml", "old contents, longer than the new");
    // 0600 differs from the 0644 given to new files, so the mode check below proves the old mode
    // was carried over.
    chmod(path.c_str(), 0600);
    const std::string next = "new";
    ASSERT_TRUE(
        writeFileAtomically(path, reinterpret_cast<const uint8_t*>(next.data()), next.size()));
    EXPECT_EQ(TempDir::read(path), "new");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A null pointer with zero size is accepted and yields an empty file.
    EXPECT_TRUE(writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(TempDir::read(path), "");
    // Only the target remains: no temporary files left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicFileTest, FailureLeavesTheTargetAlone) {
    TempDir dir;
    const std::string data = "data";
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // With a missing parent folder, mkostemp fails before any file exists. The empty path and the
    // trailing-slash path are refused before any temporary is made, with ENOENT and EISDIR.
    EXPECT_FALSE(writeFileAtomically(dir / "missing/save.xml", bytes, data.size()));
    EXPECT_FALSE(writeFileAtomically("", bytes, data.size()));
    std::filesystem::create_directories(dir / "folder");
    EXPECT_FALSE(writeFileAtomically(dir / "folder/", bytes, data.size()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

// The names are sorted so that comparisons do not depend on the order the directory yields.
std::vector<std::string> fileNames(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whole contents are one repeated byte of a known length.
bool whole(const std::string& contents, size_t size) {
    // "AAAB" fails because find_first_not_of('A') returns 3; an empty string passes only when size
    // is 0.
    return contents.size() == size &&
           contents.find_first_not_of(contents.empty() ? '\0' : contents[0]) == std::string::npos;
}

TEST(AtomicFileTest, WriterKilledMidSaveLeavesTheOldOrTheNewFileWhole) {
    TempDir dir;
    // 4 MiB makes each save slow enough that the kill usually lands inside one.
    const size_t kSize = 4 << 20;
    std::string path = dir / "save.bin";
    std::vector<uint8_t> initial(kSize, 'A');
    ASSERT_TRUE(writeFileAtomically(path, initial.data(), initial.size()));
    const std::vector<uint8_t> b(kSize, 'B');
    const std::vector<uint8_t> c(kSize, 'C');

    // The sleeps grow from 1000 µs to 13500 µs in round 5, spreading the kills over different
    // phases of a save.
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves forever, C first (i = 0) and then alternating B and C, and ends only by
        // SIGKILL.
        if (child == 0) {
            close(ready[0]);
            for (int i = 0;; ++i) {
                writeFileAtomically(path, (i % 2 ? b : c).data(), kSize);
                if (i == 0) {
                    char one = 1;
                    (void)!write(ready[1], &one, 1);
                }
            }
        }
        close(ready[1]);
        char one = 0;
        // Waiting for the first completed save means the file can no longer hold A, which the
        // check at the end of the round relies on.
        ASSERT_EQ(read(ready[0], &one, 1), 1);  // one whole save done; more are under way
        close(ready[0]);
        usleep(1000 + 2500 * round);  // land at different points of a save
        // SIGKILL allows no clean-up, so a locked temporary may be left behind; its lock ends with
        // the process, which makes it stale for the next save.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string contents = TempDir::read(path);
        ASSERT_TRUE(whole(contents, kSize)) << "torn file after round " << round;
        EXPECT_TRUE(contents[0] == 'B' || contents[0] == 'C');
    }
    // Whatever temporaries the killed writers left are gone after the next save.
    ASSERT_TRUE(writeFileAtomically(path, initial.data(), initial.size()));
    EXPECT_EQ(fileNames(dir), std::vector<std::string>{"save.bin"});
}

TEST(AtomicFileTest, SaveRemovesOnlyTheStaleTemporariesOfItsTarget) {
    TempDir dir;
    // Each kept name fails one rule of the clean-up: the length, the dot, the letters and digits,
    // the target prefix, the lock check or the regular-file check.
    const std::vector<std::string> kept = {
        "save.xml.backup1",  // seven letters
        "save.xml.bak",      // three
        "save.xml.ab-c12",   // not a letter or digit
        "other.xml.Ab3xYz",  // another target's
        "save.xml.Live01",   // held by a live writer
        "save.xml.Link01",   // a link, not a file
    };
    for (const std::string& name : kept) {
        if (name != "save.xml.Link01") {
            dir.write(name, "keep");
        }
    }
    // The link points at another target's file. Opening with O_NOFOLLOW fails on the link, so
    // neither the link nor the file it points to is removed.
    ASSERT_EQ(symlink((dir / "other.xml.Ab3xYz").c_str(), (dir / "save.xml.Link01").c_str()), 0);
    dir.write("save.xml.Ab3xYz", "stale");
    // Six digits count as letters or digits, so this name is stale just like the mixed one above
    // it.
    dir.write("save.xml.000000", "stale");
    const int live = open((dir / "save.xml.Live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // The lock is held on a separate descriptor, so the writer's non-blocking flock fails and the
    // file is left in place; the descriptor is closed only after the save.
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    const std::string data = "new";
    ASSERT_TRUE(writeFileAtomically(dir / "save.xml", reinterpret_cast<const uint8_t*>(data.data()),
                                    data.size()));
    close(live);
    // The two stale names must be gone, while every kept name and the new target remain.
    std::vector<std::string> expected = kept;
    expected.push_back("save.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fileNames(dir), expected);
}

}  // namespace
}  // namespace vosk
