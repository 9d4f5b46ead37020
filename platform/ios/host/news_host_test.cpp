/*
 * Checks how the host parses its network option and how PageFetcher threads its loads. Accepted
 * loads run the injected fetch on a worker thread, and their answers are posted to MainThreadQueue
 * and drained on the test thread. Loads are cancelled when the fetcher is destroyed or when a
 * ticket is cancelled. The static https fetcher refuses other schemes. Every test but the last
 * injects its own fetch, so none of them touches the network.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/host/host_options.h"
#include "platform/ios/host/page_fetcher.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// With no arguments the mode is Detect, --headless on its own gives Offline, and an explicit
// --network value wins over --headless.
TEST(NewsHostTest, TheNetworkOptionAndItsDefaults) {
    struct Case {
        std::vector<const char*> args;
        NetworkMode mode;
    } cases[] = {
        {{}, NetworkMode::Detect},
        {{"--headless", "--frames", "1"}, NetworkMode::Offline},
        {{"--headless", "--frames", "1", "--network", "online"}, NetworkMode::Online},
        {{"--network", "offline"}, NetworkMode::Offline},
        {{"--network", "online"}, NetworkMode::Online},
    };
    for (const Case& c : cases) {
        // Each case gets a program name in front, as argv would have it, before its own arguments.
        std::vector<const char*> args = {"inkblade"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostOptions o;
        std::string error;
        ASSERT_TRUE(o.parse(static_cast<int>(args.size()), args.data(), error)) << error;
        EXPECT_EQ(o.networkMode(), c.mode) << ::testing::PrintToString(c.args);
    }
    HostOptions o;
    std::string error;
    const char* bad[] = {"inkblade", "--network", "maybe"};
    EXPECT_FALSE(o.parse(3, bad, error));
    // Any value other than online or offline makes parse fail with exactly this message.
    EXPECT_EQ(error, "unknown network: 'maybe' (online or offline)");
}

// Runs the queue's work until done or thirty seconds have passed.
template <typename Done>
bool drainUntil(MainThreadQueue& queue, Done done) {
    // Waits at most 10 ms per pass so that done is checked again even when nothing was posted;
    // returns false if done still fails after 30 seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        queue.waitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        queue.drain();
    }
    return done();
}

TEST(NewsHostTest, PagesAreFetchedOffTheMainThreadAndAnsweredOnIt) {
    MainThreadQueue queue;
    std::atomic<int> fetches{0};
    std::thread::id fetchThread;
    // Records the thread it runs on and how many times it ran; only loads that pass the https
    // check reach it.
    PageFetcher fetcher(queue, [&](const std::string& url, const std::atomic<bool>&) {
        fetchThread = std::this_thread::get_id();
        ++fetches;
        return NewsDesk::Page{true, url + "#moved", "8", "", {}};
    });
    std::vector<NewsDesk::Page> pages;
    std::vector<std::thread::id> answerThreads;
    auto done = [&](const NewsDesk::Page& page) {
        pages.push_back(page);
        answerThreads.push_back(std::this_thread::get_id());
    };
    test::LogCapture log;
    // Of these three loads, only the first is https; the http and file URLs are refused before any
    // thread starts.
    fetcher.load("https://news.example/news/latest?id=12", done);
    fetcher.load("http://news.example/news/latest?id=12", done);
    fetcher.load("file:///etc/passwd", done);
    // Refused loads answer too, with a default page, so all three answers arrive.
    ASSERT_TRUE(drainUntil(queue, [&] { return pages.size() == 3; }));
    EXPECT_EQ(fetches, 1) << "only https pages are fetched";
    // Each refused load logs exactly one warning.
    EXPECT_EQ(log.count("WARNING", "https only"), 2);
    int loaded = 0;
    for (const NewsDesk::Page& page : pages) {
        if (!page.ok)
            continue;
        ++loaded;
        EXPECT_EQ(page.url, "https://news.example/news/latest?id=12#moved");
        EXPECT_EQ(page.title, "8");
    }
    EXPECT_EQ(loaded, 1);
    // The fetch ran off the test thread, while every answer ran here, because drain is called on
    // this thread.
    EXPECT_NE(fetchThread, std::this_thread::get_id());
    for (const std::thread::id id : answerThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(NewsHostTest, GoingAwayCancelsAFetchThatHangs) {
    MainThreadQueue queue;
    std::atomic<bool> started{false};
    {
        // This fetch never finishes by itself: it loops until its cancel flag is set, and only the
        // destructor sets it here.
        PageFetcher fetcher(queue, [&](const std::string&, const std::atomic<bool>& cancel) {
            started = true;
            while (!cancel)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return NewsDesk::Page{};
        });
        fetcher.load("https://news.example/slow", [](const NewsDesk::Page&) {});
        // Waits until the worker is inside the fetch, so that it is the destructor's flag, not an
        // early return, that ends it.
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reached only because the fetcher's end set the cancel flag.
    EXPECT_TRUE(started);
}

// The browser's CLOSE stops its load: that fetch gives up and never answers; others go on.
TEST(NewsHostTest, ACancelledLoadStopsAndNeverAnswers) {
    MainThreadQueue queue;
    // The slow load polls its cancel flag 500 times, 10 ms apart, unless the flag stops it.
    constexpr int kSlowPolls = 500;
    std::atomic<int> slowPolls{0};
    std::atomic<bool> slowReturned{false};
    PageFetcher fetcher(queue, [&](const std::string& url, const std::atomic<bool>& cancel) {
        // Only the slow URL polls; the quick load returns at once with ok true.
        const bool slow = url.find("slow") != std::string::npos;
        for (int i = 0; i < kSlowPolls && slow && !cancel; ++i) {
            ++slowPolls;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        slowReturned = slowReturned || slow;
        // A load whose flag was set returns not ok, but the fetcher posts nothing for it anyway.
        return NewsDesk::Page{!cancel, url, "", "", {}};
    });
    std::vector<std::string> answered;
    const int slow = fetcher.load("https://news.example/slow",
                                  [&](const NewsDesk::Page& p) { answered.push_back(p.url); });
    fetcher.load("https://news.example/quick",
                 [&](const NewsDesk::Page& p) { answered.push_back(p.url); });
    // Accepted loads get tickets from 1 upward; 0 is kept for refused ones.
    EXPECT_GT(slow, 0);
    // The cancel may land before the slow fetch starts, in which case its loop runs zero times.
    fetcher.cancel(slow);
    // Waits both for the quick answer and for the slow fetch to return, since only then could a
    // stray answer be posted.
    ASSERT_TRUE(drainUntil(queue, [&] { return !answered.empty() && slowReturned; }));
    // A while for the cancelled one to answer, were it to.
    for (int i = 0; i < 20; ++i) {
        queue.waitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        queue.drain();
    }
    EXPECT_EQ(answered, std::vector<std::string>{"https://news.example/quick"});
    EXPECT_LT(slowPolls, kSlowPolls) << "the cancel stopped the slow load";
}

// fetchOverHttps checks the scheme first, so these return a not-ok page before the media module or
// any download is touched.
TEST(NewsHostTest, TheHttpsFetcherRefusesOtherSchemesWithoutConnecting) {
    std::atomic<bool> cancel{false};
    for (const char* url : {"http://127.0.0.1:9/", "ftp://127.0.0.1:9/", "not a url"})
        EXPECT_FALSE(PageFetcher::fetchOverHttps(url, cancel).ok) << url;
}

}  // namespace
}  // namespace vosk
