#include "platform/ios/iphone_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

using test::LogCapture;
using test::TempDir;

// A file system whose roots are folders of a fresh temporary folder.
class FileSystemTest : public ::testing::Test {
  protected:
    FileSystemTest() : files_(rootsIn(dir_)) {}

    static FileSystemRoots rootsIn(const TempDir& dir) {
        FileSystemRoots roots;
        roots.bundle = dir / "bundle";
        roots.documents = dir / "documents";
        roots.caches = dir / "caches";
        roots.temporary = dir / "tmp";
        return roots;
    }

    TempDir dir_;
    IPhoneFileSystem files_;
};

TEST_F(FileSystemTest, CachesFolderOverridesTheBundle) {
    dir_.write("bundle/conf.xml", "bundle");
    dir_.write("bundle/1.mp", "pack");
    std::string cached = dir_.write("caches/conf.xml", "cached");
    LogCapture log;
    EXPECT_EQ(files_.resourcePath("conf", "xml"), cached);
    EXPECT_EQ(files_.resourcePath("1", "mp"), dir_ / "bundle/1.mp");
    EXPECT_TRUE(files_.resourceExists("conf", "xml"));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(FileSystemTest, MissingOrEscapingResourcesGiveAWarningAndNoPath) {
    dir_.write("bundle/sub/x.xml", "x");
    dir_.write("secret.xml", "outside the bundle");
    std::filesystem::create_directories(dir_ / "bundle/folder.xml");
    struct Case {
        std::string name, extension;
        std::string logged;  // the name as the log line writes it, when it differs
    };
    const Case cases[] = {
        {"nothing", "xml", ""},   {"sub/x", "xml", ""},
        {"../secret", "xml", ""}, {"..", "xml", ""},
        {"x", "/../x", ""},       {"folder", "xml", ""},
        {"", "xml", ""},          {std::string("conf\0x", 6), "xml", "conf\\x00x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "." + c.extension);
        LogCapture log;
        EXPECT_EQ(files_.resourcePath(c.name, c.extension), "");
        EXPECT_FALSE(files_.resourceExists(c.name, c.extension));
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& name = c.logged.empty() ? c.name : c.logged;
        EXPECT_TRUE(log.has("WARNING", "Did not find resource '" + name + "." + c.extension + "'"));
    }
}

TEST_F(FileSystemTest, RootsAndFoldersMadeOnDemand) {
    EXPECT_EQ(files_.bundlePath(), dir_ / "bundle");
    EXPECT_EQ(files_.temporaryDirectory(), dir_ / "tmp");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "documents"));
    EXPECT_EQ(files_.documentsDirectory(), dir_ / "documents");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "documents"));
    EXPECT_EQ(files_.cachesDirectory(), dir_ / "caches");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "caches"));
}

TEST(FileSystemRootsTest, EnvironmentGivesTheRoots) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    Saved saved[] = {{"VOSK_BUNDLE", "", false},
                     {"XDG_DATA_HOME", "", false},
                     {"XDG_CACHE_HOME", "", false},
                     {"TMPDIR", "", false},
                     {"HOME", "", false}};
    for (Saved& s : saved) {
        const char* v = std::getenv(s.name);
        s.set = v != nullptr;
        s.value = v != nullptr ? v : "";
    }

    setenv("VOSK_BUNDLE", "/games/data/", 1);
    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    setenv("TMPDIR", "/x/tmp/", 1);
    setenv("HOME", "/home/player", 1);
    FileSystemRoots roots = FileSystemRoots::fromEnvironment();
    EXPECT_EQ(roots.bundle, "/games/data");
    EXPECT_EQ(roots.documents, "/x/data/inkblade");
    EXPECT_EQ(roots.caches, "/x/cache/inkblade");
    EXPECT_EQ(roots.temporary, "/x/tmp");

    unsetenv("VOSK_BUNDLE");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    unsetenv("XDG_CACHE_HOME");
    unsetenv("TMPDIR");
    roots = FileSystemRoots::fromEnvironment();
    // Beside the program, so a moved build folder still finds its data.
    EXPECT_EQ(roots.bundle,
              (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data").string());
    EXPECT_EQ(roots.documents, "/home/player/.local/share/inkblade");
    EXPECT_EQ(roots.caches, "/home/player/.cache/inkblade");
    EXPECT_EQ(roots.temporary, "/tmp");

    for (const Saved& s : saved) {
        if (s.set) {
            setenv(s.name, s.value.c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}

TEST_F(FileSystemTest, ListCopyMoveRemove) {
    EXPECT_TRUE(files_.listDirectory(dir_ / "missing").empty());
    std::string a = dir_.write("work/b.txt", "new");
    std::string b = dir_.write("work/a.txt", "old");
    dir_.write("work/sub/c.txt", "c");
    EXPECT_EQ(files_.listDirectory(dir_ / "work"),
              (std::vector<std::string>{"a.txt", "b.txt", "sub"}));

    files_.copyFile(a, b);  // replaces the existing target
    EXPECT_EQ(TempDir::read(b), "new");
    EXPECT_EQ(TempDir::read(a), "new");
    files_.copyFile(a, a);  // copying a file onto itself keeps it
    EXPECT_EQ(TempDir::read(a), "new");
    files_.copyFile(dir_ / "work/none.txt", b);  // no source: the target stays
    EXPECT_EQ(TempDir::read(b), "new");

    std::string moved = dir_ / "work/moved.txt";
    dir_.write("work/moved.txt", "stale");
    files_.moveFile(a, moved);
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(TempDir::read(moved), "new");
    files_.moveFile(a, moved);  // no source: the target stays
    EXPECT_EQ(TempDir::read(moved), "new");

    files_.copyFile(dir_ / "work/sub", dir_ / "work/sub2");
    EXPECT_EQ(TempDir::read(dir_ / "work/sub2/c.txt"), "c");
    files_.removeFile(dir_ / "work/sub");
    files_.removeFile(moved);
    files_.removeFile(dir_ / "work/never-there");
    EXPECT_EQ(files_.listDirectory(dir_ / "work"), (std::vector<std::string>{"a.txt", "sub2"}));
}

// The shared instance, pointed at a temporary folder for the test.
class SharedFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainThreadQueue::instance().drain();
        SaveWriter::instance().flush();
        saved_ = IPhoneFileSystem::instance()->roots();
        FileSystemRoots roots;
        roots.bundle = dir_ / "bundle";
        roots.documents = dir_ / "documents";
        roots.caches = dir_ / "caches";
        roots.temporary = dir_ / "tmp";
        IPhoneFileSystem::instance()->setRoots(roots);
    }
    void TearDown() override {
        MainThreadQueue::instance().drain();
        SaveWriter::instance().flush();
        IPhoneFileSystem::instance()->setRoots(saved_);
    }

    static std::vector<uint8_t> bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    TempDir dir_;
    FileSystemRoots saved_;
};

// A save waits for the disk on the writer's thread: nothing of it is queued for the main
// thread, whose loop would stall on it, and saves from any thread land in call order.
TEST_F(SharedFileSystemTest, SavesAreWrittenOffTheMainThreadInCallOrder) {
    FileSystem* files = IPhoneFileSystem::instance();
    std::string save = files->documentsDirectory() + "/tavorin.xml";
    files->saveAtomically(save, bytes("first"));
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);

    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            std::vector<uint8_t> data = bytes("save " + std::to_string(i));
            files->saveAtomically(save, data);
            data.assign(data.size(), 'x');  // the caller's buffer is free at once
        }
    });
    worker.join();
    SaveWriter::instance().flush();
    EXPECT_EQ(TempDir::read(save), "save 49");
    EXPECT_EQ(files->listDirectory(dir_ / "documents"), std::vector<std::string>{"tavorin.xml"});
}

TEST_F(SharedFileSystemTest, PendingSavesAreWrittenWhenTheProgramExits) {
    std::string save = dir_ / "exit.xml";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nobody drains in the child: only the exit path can write these.
        IPhoneFileSystem::instance()->saveAtomically(save, bytes("one"));
        IPhoneFileSystem::instance()->saveAtomically(save, bytes("two"));
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(TempDir::read(save), "two");
}

}  // namespace
}  // namespace vosk
