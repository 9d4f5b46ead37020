/*
 * Provides the desktop's System services. openUrl checks an address with isOpenableUrl, then hands
 * it either to the news desk's in-application hook or to a spawned xdg-open, which a detached
 * thread reaps. One shared News is kept in news_ across showNews, closeNews and forgetNews. FTP
 * transfers go through PlatformFactory creators that may be unset. A static initializer puts the
 * system and text entry factories in place when the program loads.
 */
#include "platform/ios/iphone_system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <thread>

#include "engine/core/log_message.h"
#include "platform/ios/iphone_text_entry.h"
#include "platform/ios/news.h"

extern char** environ;

namespace vosk {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) {
            return false;
        }
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IPhoneSystem::isOpenableUrl(const std::string& url) {
    // rest is the length of the scheme plus "://", so url[rest] is where the host must start.
    size_t rest = 0;
    if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') {
        return false;  // no host
    }
    // The whole address is scanned, scheme included, so a space, newline, NUL or DEL anywhere
    // refuses it.
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

void IPhoneSystem::openUrl(const std::string& url, bool inApplication) {
    if (!isOpenableUrl(url)) {
        LogMessage(LOG_WARNING) << "Refused to open URL '" << url << "'";
        return;
    }
    const NewsDesk::Hooks& hooks = NewsDesk::instance().hooks();
    if (inApplication && hooks.openInApplication) {
        hooks.openInApplication(url);
        return;
    }
    // argv needs mutable char pointers, so the program name and address are copied into local
    // strings that live until posix_spawnp returns.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {&program[0], &address[0], nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and passes argv unchanged, so no shell parses the address. A
    // nonzero result means the spawn failed, not the page.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        LogMessage(LOG_WARNING) << "Could not open URL '" << url << "'";
        return;
    }
    LogMessage(LOG_INFO) << "Opened " << url << " in the desktop's browser";
    // Reap the opener so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

IPhoneSystem::IPhoneSystem() = default;
IPhoneSystem::~IPhoneSystem() = default;

void IPhoneSystem::closeNews() {
    if (news_)
        news_->exit();
}

void IPhoneSystem::showNews(const std::string& url, int kind) {
    // Only the first call creates the panel; later calls change its kind and show the same object
    // again.
    if (!news_)
        news_ = std::make_shared<News>(url);
    news_->setType(kind);
    NewsDesk::instance().show(news_);
}

void IPhoneSystem::forgetNews() {
    news_.reset();
}

// The platform fills the FTP hooks; the client itself comes with the media module, loaded by
// the first transfer.
bool IPhoneSystem::ftpGet(const std::string& url, std::ostream& out, const std::string& user,
                          const std::string& password) {
    // A null creator is reported as a failed transfer rather than an error thrown.
    if (PlatformFactory::createFtpGet == nullptr) {
        LogMessage(LOG_ERROR) << "FTP get of '" << url << "': this program has no FTP client";
        return false;
    }
    // The transfer is owned here and deleted when the call returns, whatever get reports.
    std::unique_ptr<FtpGet> transfer(PlatformFactory::createFtpGet());
    return transfer->get(url, out, user, password);
}

bool IPhoneSystem::ftpPut(const std::string& url, std::istream& in, const std::string& user,
                          const std::string& password) {
    if (PlatformFactory::createFtpPut == nullptr) {
        LogMessage(LOG_ERROR) << "FTP put of '" << url << "': this program has no FTP client";
        return false;
    }
    std::unique_ptr<FtpPut> transfer(PlatformFactory::createFtpPut());
    return transfer->put(url, in, user, password);
}

System* createIPhoneSystem() {
    return new IPhoneSystem();
}
TextEntry* createIPhoneTextEntry(const TextEntryParams& params) {
    return new IPhoneTextEntry(params);
}

}  // namespace vosk

namespace {
// Runs during this unit's static initialization and assigns both factory pointers. The lambda
// returns a bool only so that it can initialize a variable.
const bool registered = [] {
    vosk::PlatformFactory::createSystem = &vosk::createIPhoneSystem;
    vosk::TextEntryFactory::createTextEntry = &vosk::createIPhoneTextEntry;
    return true;
}();
}  // namespace
