/*
 * Runs each accepted page load on its own thread, handing the injected fetch a shared atomic
 * cancel flag, and posts the result to MainThreadQueue. mutex_ guards the ticket counter, the map
 * of live flags and the thread list. The destructor sets every live flag and joins every thread,
 * so a fetch must poll its flag to end. fetchTrusting does the default fetch's work: scheme check,
 * module load, a bounded download, then the title, text and links taken from the bytes.
 */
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
// Unparsable strings such as "not a url" fail here, just as other schemes do.
bool isHttps(const std::string& url) {
    WebAddress address;
    return WebAddress::parse(url, address) && address.https();
}
}  // namespace

PageFetcher::PageFetcher(MainThreadQueue& queue, Fetch fetch)
    : queue_(queue), fetch_(std::move(fetch)) {}

// Sets the flags and takes the threads under the lock, but joins outside it: a worker locks mutex_
// to erase its ticket, so joining while holding the lock could wait forever. Finished threads also
// stay in threads_ until this point.
PageFetcher::~PageFetcher() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [ticket, flag] : cancels_)
            *flag = true;
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
}

int PageFetcher::load(const std::string& url, NewsDesk::PageDone done) {
    if (!isHttps(url)) {
        LogMessage(LOG_WARNING) << "Refused to fetch page '" << url << "': https only";
        // A refused load still answers through the queue, never directly, so done always runs
        // where the queue is drained.
        queue_.post(makeFunction<void()>([done] { done(NewsDesk::Page{}); }), false);
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Tickets start at 1.
    const int ticket = ++tickets_;
    // The flag is shared so that it outlives its erase from cancels_; the worker and the posted
    // task each keep it alive.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    cancels_[ticket] = cancel;
    threads_.emplace_back([this, url, done, cancel, ticket] {
        const NewsDesk::Page page = fetch_(url, *cancel);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Erased once the fetch returns, so cancelling a finished ticket has no effect.
            cancels_.erase(ticket);
        }
        // A cancelled load answers nothing.
        if (!*cancel)
            queue_.post(makeFunction<void()>([done, page, cancel] {
                            // Checked again when the task runs, so a cancel made after posting but
                            // before draining still suppresses done.
                            if (!*cancel)
                                done(page);
                        }),
                        false);
    });
    return ticket;
}

// Unknown, finished or zero tickets are ignored.
void PageFetcher::cancel(int ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = cancels_.find(ticket);
    if (found != cancels_.end())
        *found->second = true;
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
        // The URL after redirects becomes the page's URL and also the base given to
        // PageText::read.
        page.url = download.finalUrl;
        page.title = PageTitle::extract(download.bytes);
        PageText::Read read = PageText::read(download.bytes, download.finalUrl);
        page.text = std::move(read.text);
        page.links = std::move(read.links);
    } else {
        LogMessage(LOG_WARNING) << "Could not load page '" << url << "': " << download.error
                                << " (status " << download.status << ")";
    }
    return page;
}

}  // namespace vosk
