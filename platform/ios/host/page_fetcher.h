#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/news_desk.h"

namespace vosk {

class MainThreadQueue;

// Loads the news panel's pages for the desktop, which has no web view: each page is fetched
// over https on a thread of its own and its title handed back on the main thread. Pages of
// other schemes are refused with one WARNING and never fetched.
class PageFetcher {
  public:
    // Fetches one page, giving up when cancel is set; runs off the main thread.
    using Fetch =
        std::function<NewsDesk::Page(const std::string& url, const std::atomic<bool>& cancel)>;

    explicit PageFetcher(MainThreadQueue& queue, Fetch fetch = fetchOverHttps);
    // Cancels the fetches still running and waits for their threads.
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    // Starts the fetch; done runs on the main thread with the page (not ok when refused or
    // failed). Answers the load's ticket (0 for a refused one).
    int load(const std::string& url, NewsDesk::PageDone done);
    // Stops the load: its fetch gives up and done is never called.
    void cancel(int ticket);

    // libcurl, https only (redirects too), at most kMaxPageBytes read, kTimeoutSeconds in all.
    static NewsDesk::Page fetchOverHttps(const std::string& url, const std::atomic<bool>& cancel);
    // The same, checking the server's certificate against the authority in caFile (PEM) in
    // place of the system's when caFile is not empty.
    static NewsDesk::Page fetchTrusting(const std::string& url, const std::atomic<bool>& cancel,
                                        const std::string& caFile);
    static constexpr size_t kMaxPageBytes = 256 * 1024;
    static constexpr long kTimeoutSeconds = 15;

  private:
    MainThreadQueue& queue_;
    Fetch fetch_;
    std::mutex mutex_;  // guards threads_, cancels_ and tickets_
    std::vector<std::thread> threads_;
    // The cancel flag of each load still fetching, by ticket.
    std::map<int, std::shared_ptr<std::atomic<bool>>> cancels_;
    int tickets_ = 0;
};

}  // namespace vosk
