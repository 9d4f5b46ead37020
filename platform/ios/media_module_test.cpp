#include "platform/ios/media_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/platform_factory.h"
#include "platform/ios/https_download.h"
#include "platform/ios/iphone_ftp.h"
#include "platform/ios/movie_decoder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// This program links the media archive, so its hooks are filled from the start; each test
// empties them to stand for a program that has to load the module, and puts them back.
class MediaModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MovieDecoder::factory = nullptr;
        IPhoneFtpGet::factory = nullptr;
        IPhoneFtpPut::factory = nullptr;
        HttpsDownload::get = nullptr;
    }
    void TearDown() override {
        MovieDecoder::factory = decoder_;
        IPhoneFtpGet::factory = get_;
        IPhoneFtpPut::factory = put_;
        HttpsDownload::get = download_;
    }

    // A real shared object that fills no hook: the zlib this program links, under the
    // module's name.
    static std::string anyOtherLibrary() {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&zlibVersion), &info) == 0 || !info.dli_fname)
            return {};
        return info.dli_fname;
    }

    test::TempDir dir_;
    MovieDecoder* (*const decoder_)() = MovieDecoder::factory;
    FtpGet* (*const get_)() = IPhoneFtpGet::factory;
    FtpPut* (*const put_)() = IPhoneFtpPut::factory;
    decltype(HttpsDownload::get) const download_ = HttpsDownload::get;
};

TEST_F(MediaModuleTest, AMissingOrBrokenModuleSaysWhyOnceEachTimeAndIsNotTriedAgain) {
    const std::string otherLibrary = anyOtherLibrary();
    ASSERT_FALSE(otherLibrary.empty());
    struct Case {
        const char* why;
        const char* contents;  // null: no file; "library": a shared object filling no hook
        const char* error;
    };
    const Case cases[] = {
        {"missing", nullptr, "No media module libvosk_media.so in "},
        {"not a shared object", "not an ELF file", "cannot be loaded ("},
        {"empty", "", "cannot be loaded ("},
        {"fills no hook", "library", "filled no hook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::TempDir folder;
        const std::string path = folder / MediaModule::kFileName;
        if (c.contents && std::string(c.contents) == "library")
            std::filesystem::copy_file(otherLibrary, path);
        else if (c.contents)
            folder.write(MediaModule::kFileName, c.contents);
        MediaModule module({"", dir_.path(), folder.path()});
        {
            test::LogCapture log;
            EXPECT_FALSE(module.load());
            EXPECT_EQ(log.count("ERROR", c.error), 1) << log.text();
            EXPECT_EQ(log.lines().size(), 1u) << log.text();
        }
        // Each movie and transfer fails cleanly after one line of its own.
        {
            test::LogCapture log;
            EXPECT_EQ(module.createMovieDecoder(), nullptr);
            std::ostringstream out;
            std::istringstream in("bytes");
            const std::unique_ptr<FtpGet> get(module.createFtpGet());
            const std::unique_ptr<FtpPut> put(module.createFtpPut());
            EXPECT_FALSE(get->get("ftp://127.0.0.1/f", out, "dev", "pw"));
            EXPECT_FALSE(put->put("ftp://127.0.0.1/f", in, "dev", "pw"));
            get->cancel();
            EXPECT_TRUE(out.str().empty());
            EXPECT_EQ(log.count("ERROR", c.error), 3) << log.text();
            EXPECT_EQ(log.lines().size(), 3u) << log.text();
        }
        // A module put in place later is not looked for: the first answer stands.
        std::filesystem::remove(path);
        std::filesystem::copy_file(otherLibrary, path);
        test::LogCapture log;
        EXPECT_FALSE(module.load());
        EXPECT_EQ(log.count("ERROR", c.error), 1) << log.text();
        EXPECT_TRUE(module.path().empty());
    }
}

// A program that links the media archive loads nothing.
TEST(MediaModuleLinked, FilledHooksNeedNoModule) {
    test::TempDir empty;
    MediaModule module({empty.path()});
    test::LogCapture log;
    EXPECT_TRUE(module.load());
    EXPECT_TRUE(module.path().empty());
    EXPECT_TRUE(log.text().empty()) << log.text();
    EXPECT_TRUE(MovieDecoder::create());
}

}  // namespace
}  // namespace vosk
