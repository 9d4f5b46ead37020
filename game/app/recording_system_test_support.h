#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/platform_factory.h"

namespace vosk::test {

// The platform's system services, noting what the game asks of them as text: "created",
// "openUrl <address> outside|inside", "showNews <address> <kind>", "closeNews", "forgetNews",
// "destroyed". Installed, it fills PlatformFactory::createSystem; its destructor puts the
// earlier hook back.
class RecordingSystems {
  public:
    RecordingSystems() : saved_(PlatformFactory::createSystem) {
        current() = this;
        PlatformFactory::createSystem = &create;
    }
    ~RecordingSystems() {
        PlatformFactory::createSystem = saved_;
        current() = nullptr;
    }
    RecordingSystems(const RecordingSystems&) = delete;
    RecordingSystems& operator=(const RecordingSystems&) = delete;

    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    // Runs as openUrl is noted (a test looks at what was saved before the page opened).
    std::function<void(const std::string&)> onOpenUrl;

  private:
    class System : public vosk::System {
      public:
        ~System() override { note("destroyed"); }
        void openUrl(const std::string& url, bool inApplication) override {
            note("openUrl " + url + (inApplication ? " inside" : " outside"));
            if (current() && current()->onOpenUrl)
                current()->onOpenUrl(url);
        }
        void closeNews() override { note("closeNews"); }
        void showNews(const std::string& url, int kind) override {
            note("showNews " + url + " " + std::to_string(kind));
        }
        void forgetNews() override { note("forgetNews"); }
        bool ftpGet(const std::string&, std::ostream&, const std::string&,
                    const std::string&) override {
            return false;
        }
        bool ftpPut(const std::string&, std::istream&, const std::string&,
                    const std::string&) override {
            return false;
        }
    };

    static void note(const std::string& call) {
        if (current())
            current()->calls.push_back(call);
    }
    static vosk::System* create() {
        note("created");
        return new System();
    }
    static RecordingSystems*& current() {
        static RecordingSystems* systems = nullptr;
        return systems;
    }

    vosk::System* (*saved_)();
};

}  // namespace vosk::test
