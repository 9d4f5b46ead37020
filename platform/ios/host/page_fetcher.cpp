#include "platform/ios/host/page_fetcher.h"

#include <utility>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/https_download.h"
#include "platform/ios/link_policy.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/media_module.h"
#include "platform/ios/page_text.h"
#include "platform/ios/page_title.h"

namespace vosk {

namespace {
bool isHttps(const std::string& url) {
    WebAddress address;
    return WebAddress::parse(url, address) && address.https();
}
}  // namespace

PageFetcher::PageFetcher(MainThreadQueue& queue, Fetch fetch)
    : queue_(queue), fetch_(std::move(fetch)) {}

PageFetcher::~PageFetcher() {
    cancel_ = true;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
}

void PageFetcher::load(const std::string& url, NewsDesk::PageDone done) {
    if (!isHttps(url)) {
        LogMessage(LOG_WARNING) << "Refused to fetch page '" << url << "': https only";
        queue_.post(makeFunction<void()>([done] { done(NewsDesk::Page{}); }), false);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back([this, url, done] {
        const NewsDesk::Page page = fetch_(url, cancel_);
        queue_.post(makeFunction<void()>([done, page] { done(page); }), false);
    });
}

NewsDesk::Page PageFetcher::fetchOverHttps(const std::string& url,
                                           const std::atomic<bool>& cancel) {
    return fetchTrusting(url, cancel, std::string());
}

NewsDesk::Page PageFetcher::fetchTrusting(const std::string& url, const std::atomic<bool>& cancel,
                                          const std::string& caFile) {
    NewsDesk::Page page;
    if (!isHttps(url))
        return page;
    // libcurl comes with the media module, loaded by the first page (the loader says why not).
    if (!MediaModule::instance().load())
        return page;
    const HttpsDownload download =
        HttpsDownload::get(url, cancel, caFile, kMaxPageBytes, kTimeoutSeconds);
    // A page cut at the limit still has its title.
    if (download.read && download.status >= 200 && download.status < 300) {
        page.ok = true;
        page.url = download.finalUrl;
        page.title = PageTitle::extract(download.bytes);
        page.text = PageText::extract(download.bytes);
    } else {
        LogMessage(LOG_WARNING) << "Could not load page '" << url << "': " << download.error
                                << " (status " << download.status << ")";
    }
    return page;
}

}  // namespace vosk
