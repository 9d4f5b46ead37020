#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/platform_factory.h"
#include "engine/scene/text_entry.h"
#include "engine/scene/ustring.h"
#include "platform/ios/news_desk.h"
#include "platform/ios/user_defaults.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

TEST(PlatformHooksTest, StaticInitialisersFillEveryHookWithAWindowlessService) {
    EXPECT_NE(PlatformFactory::createThread, nullptr);
    EXPECT_NE(PlatformFactory::createMutex, nullptr);
    EXPECT_NE(PlatformFactory::createCondition, nullptr);
    EXPECT_NE(PlatformFactory::createTimer, nullptr);
    EXPECT_NE(PlatformFactory::fileSystem, nullptr);
    EXPECT_NE(TextEntryFactory::createTextEntry, nullptr);
    EXPECT_NE(PlatformFactory::createMoviePlayer, nullptr);
    EXPECT_NE(PlatformFactory::createSystem, nullptr);
    EXPECT_NE(PlatformFactory::createFtpGet, nullptr);
    EXPECT_NE(PlatformFactory::createFtpPut, nullptr);
}

TEST(PlatformHooksTest, FactoriesMakeNewObjectsButTheFileSystemIsShared) {
    std::unique_ptr<System> a(PlatformFactory::createSystem());
    std::unique_ptr<System> b(PlatformFactory::createSystem());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(PlatformFactory::fileSystem(), PlatformFactory::fileSystem());

    std::unique_ptr<Timer> timer(PlatformFactory::createTimer(60.0f));
    EXPECT_EQ(timer->limit_, 60.0f);
    EXPECT_EQ(timer->measuredFps_, 0);
}

TEST(PlatformHooksTest, UnusedServicesAreHarmlessStubs) {
    std::ostringstream out;
    std::istringstream in("data");
    std::unique_ptr<FtpGet> get(PlatformFactory::createFtpGet());
    std::unique_ptr<FtpPut> put(PlatformFactory::createFtpPut());
    EXPECT_FALSE(get->get("ftp://host/file", out, "u", "p"));
    EXPECT_FALSE(put->put("ftp://host/file", in, "u", "p"));
    get->cancel();
    put->cancel();

    std::unique_ptr<System> system(PlatformFactory::createSystem());
    EXPECT_FALSE(system->ftpGet("ftp://host/file", out, "u", "p"));
    EXPECT_FALSE(system->ftpPut("ftp://host/file", in, "u", "p"));
    // The news panel reads its stored page from a scratch file, not the user's.
    test::TempDir dir;
    UserDefaults defaults(dir / UserDefaults::kFileName);
    NewsDesk::instance().setDefaults(&defaults);
    system->showNews("http://example.invalid/news", 0);
    system->closeNews();
    system->forgetNews();
    NewsDesk::instance().reset();

    EXPECT_TRUE(out.str().empty());
}

// The hooks make the desktop's text entry and movie player; on the main thread an entry is
// made at once and a movie refuses to play (the main thread delivers its finish).
TEST(PlatformHooksTest, TextEntryAndMoviePlayerComeFromTheHooks) {
    std::unique_ptr<MoviePlayer> movie(PlatformFactory::createMoviePlayer());
    movie->play("intro", "m4v");  // refused on the main thread: returns at once

    TextEntryParams params;
    params.limit = 12;
    std::unique_ptr<TextEntry> entry(TextEntryFactory::createTextEntry(params));
    EXPECT_FALSE(entry->didFinish());
    EXPECT_TRUE(entry->text().empty());
    EXPECT_EQ(entry->top(), 0.0f);
}

}  // namespace
}  // namespace vosk
