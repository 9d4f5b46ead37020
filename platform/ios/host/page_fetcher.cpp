#include "platform/ios/host/page_fetcher.h"

#include <curl/curl.h>

#include <utility>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/link_policy.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/page_text.h"
#include "platform/ios/page_title.h"

namespace vosk {

namespace {
struct Download {
    std::string bytes;
    const std::atomic<bool>* cancel = nullptr;
};

size_t keep(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const size_t n = size * count;
    // Past the limit the transfer stops: the title sits at the top of the page.
    if (download->bytes.size() + n > PageFetcher::kMaxPageBytes)
        return 0;
    download->bytes.append(data, n);
    return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->cancel->load() ? 1 : 0;
}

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
    CURL* curl = curl_easy_init();
    if (!curl)
        return page;
    Download download;
    download.cancel = &cancel;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* finalUrl = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &finalUrl);
    // A page cut at the limit still has its title.
    const bool read = result == CURLE_OK || (result == CURLE_WRITE_ERROR && !cancel.load());
    if (read && status >= 200 && status < 300) {
        page.ok = true;
        page.url = finalUrl ? finalUrl : url;
        page.title = PageTitle::extract(download.bytes);
        page.text = PageText::extract(download.bytes);
    } else {
        LogMessage(LOG_WARNING) << "Could not load page '" << url
                                << "': " << curl_easy_strerror(result) << " (status " << status
                                << ")";
    }
    curl_easy_cleanup(curl);
    return page;
}

}  // namespace vosk
