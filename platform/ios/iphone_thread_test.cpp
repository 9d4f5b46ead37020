#include "platform/ios/iphone_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/function.h"
#include "engine/core/platform_factory.h"

namespace vosk {
namespace {

// A gate the test opens; threads wait on it through the platform's own mutex and condition.
struct Gate {
    std::unique_ptr<Mutex> mutex{PlatformFactory::createMutex()};
    std::unique_ptr<Condition> condition{PlatformFactory::createCondition()};
    bool open = false;
    std::atomic<int> passed{0};

    void wait() {
        {
            MutexLock lock(*mutex);
            while (!open) {
                condition->wait(*mutex);
            }
        }
        ++passed;  // last touch of the gate, so a watcher may destroy it after seeing this
    }
    void release() {
        MutexLock lock(*mutex);
        open = true;
        condition->signal();
    }
};

int waitAtGate(void* arg) {
    static_cast<Gate*>(arg)->wait();
    return 7;
}

int countUp(void* arg) {
    ++*static_cast<std::atomic<int>*>(arg);
    return 0;
}

TEST(IPhoneThreadTest, JoinWaitsForTheFunctionAndReturnsAtOnceWhenNothingRuns) {
    std::unique_ptr<Thread> never(PlatformFactory::createThread());
    never->join();  // never started

    Gate gate;
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    thread->start(&waitAtGate, &gate);
    gate.release();
    thread->join();
    EXPECT_EQ(gate.passed.load(), 1);
    thread->join();  // already finished
}

TEST(IPhoneThreadTest, SecondStartRunsAnotherThreadAndJoinWaitsForItOnly) {
    Gate first;
    std::atomic<int> count{0};
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    thread->start(&waitAtGate, &first);
    thread->start(&countUp, &count);
    thread->join();  // returns although the first thread is still held at its gate
    EXPECT_EQ(count.load(), 1);
    EXPECT_EQ(first.passed.load(), 0);

    // Destroying the object lets the first thread run on.
    thread.reset();
    first.release();
    while (first.passed.load() == 0) {
        std::this_thread::yield();
    }
}

TEST(IPhoneThreadTest, RunFunctionRunsAFunctionOnAPlatformThread) {
    std::atomic<int> calls{0};
    std::thread::id ranOn;
    Function<void()> body = makeFunction<void()>([&] {
        ranOn = std::this_thread::get_id();
        ++calls;
    });
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    thread->start(&runFunction, &body);
    thread->join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(IPhoneThreadTest, ConditionHandsOverBetweenThreads) {
    std::unique_ptr<Mutex> mutex(PlatformFactory::createMutex());
    std::unique_ptr<Condition> condition(PlatformFactory::createCondition());
    int turn = 0;
    const int kRounds = 200;
    struct Shared {
        Mutex* mutex;
        Condition* condition;
        int* turn;
    } shared{mutex.get(), condition.get(), &turn};
    auto pong = [](void* arg) -> int {
        auto* s = static_cast<Shared*>(arg);
        for (int i = 0; i < kRounds; ++i) {
            MutexLock lock(*s->mutex);
            while (*s->turn % 2 == 0)
                s->condition->wait(*s->mutex);
            ++*s->turn;
            s->condition->signal();
        }
        return 0;
    };
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    thread->start(pong, &shared);
    for (int i = 0; i < kRounds; ++i) {
        MutexLock lock(*mutex);
        while (turn % 2 == 1)
            condition->wait(*mutex);
        ++turn;
        condition->signal();
    }
    thread->join();
    EXPECT_EQ(turn, 2 * kRounds);
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

// Counts its calls; copies share the counter.
struct Counted {
    explicit Counted(std::atomic<int>* calls, Gate* gate = nullptr) : calls(calls), gate(gate) {}
    void run() {
        if (gate)
            gate->wait();
        ++*calls;
    }
    std::atomic<int>* calls;
    Gate* gate;
};

TEST(IPhoneThreadTest, StartFunctionKeepsItsOwnCopyWhileTheThreadRuns) {
    Gate gate;
    std::atomic<int> calls{0};
    Counted counted(&calls, &gate);
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    {
        // The caller's function is gone before the thread gets to call it.
        const Function<void()> f(bindMember<void()>(&Counted::run, &counted));
        thread->startFunction(f);
    }
    gate.release();
    thread->join();
    EXPECT_EQ(calls, 1);
}

TEST(IPhoneThreadTest, ThreadStartFunctorStartsTheThreadOnAFreshCopyEachCall) {
    std::atomic<int> calls{0};
    Counted counted(&calls);
    std::unique_ptr<Thread> thread(PlatformFactory::createThread());
    using Run = MemberFunctor<void(), Counted, void (Counted::*)()>;
    const Function<void()> start(threadStart(thread.get(), Run(&Counted::run, &counted)));
    // Copies of the start (as a view keeps them) start the same thread.
    const Function<void()> copy = start;
    start();
    thread->join();
    copy();
    thread->join();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vosk
