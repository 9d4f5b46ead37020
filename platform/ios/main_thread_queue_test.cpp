#include "platform/ios/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vosk {
namespace {

Function<void()> append(std::vector<std::string>& log, const std::string& entry) {
    return makeFunction<void()>([&log, entry] { log.push_back(entry); });
}

TEST(MainThreadQueueTest, TasksRunInPostOrderOnlyWhenDrained) {
    MainThreadQueue queue;
    std::vector<std::string> log;
    queue.post(append(log, "a"), false);
    queue.post(append(log, "b"), false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue.pending(), 2u);
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueueTest, WaitingPostOnTheMainThreadRunsAtOnce) {
    MainThreadQueue queue;
    std::vector<std::string> log;
    queue.post(append(log, "queued"), false);
    queue.post(append(log, "now"), true);
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    queue.drain();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "queued"}));
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> log;
    queue.post(makeFunction<void()>([&] {
                   log.push_back("outer");
                   queue.post(append(log, "inner"), false);
               }),
               false);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(MainThreadQueueTest, OtherThreadsWaitForTheMainThreadOrReturnAtOnce) {
    MainThreadQueue queue;
    std::thread::id ranOn;
    std::atomic<bool> waiterBack{false};
    std::atomic<bool> posterBack{false};
    std::vector<std::string> log;

    std::thread waiter([&] {
        queue.post(makeFunction<void()>([&] { ranOn = std::this_thread::get_id(); }), true);
        waiterBack = true;
    });
    std::thread poster([&] {
        queue.post(append(log, "later"), false);
        posterBack = true;
    });
    poster.join();
    EXPECT_TRUE(posterBack.load());  // returned without a drain
    EXPECT_TRUE(log.empty());

    // The waiting caller is released only by a drain on this thread.
    while (!waiterBack.load()) {
        queue.drain();
        std::this_thread::yield();
    }
    waiter.join();
    queue.drain();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(log, (std::vector<std::string>{"later"}));
}

TEST(MainThreadQueueTest, ShutdownRunsEverythingAndLaterPostsRunAtOnceInOrder) {
    std::vector<std::string> log;
    {
        MainThreadQueue queue;
        queue.post(append(log, "1"), false);
        queue.post(makeFunction<void()>([&] {
                       log.push_back("2");
                       queue.post(append(log, "3"), false);
                   }),
                   false);
        queue.shutdown();
        EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
        queue.post(append(log, "4"), false);
        EXPECT_EQ(log.back(), "4");
        queue.setMainThread(std::thread::id());  // no main thread any more
        std::thread([&] { queue.post(append(log, "5"), true); }).join();
        EXPECT_EQ(log.back(), "5");
        queue.post(append(log, "6"), false);
    }
    EXPECT_EQ(log.size(), 6u);
}

TEST(MainThreadQueueTest, DestroyingAQueueRunsWhatIsLeft) {
    std::vector<std::string> log;
    {
        MainThreadQueue queue;
        queue.post(append(log, "left"), false);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"left"}));
}

}  // namespace
}  // namespace vosk
