#include "engine/core/function.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vosk {
namespace {

// Stands in for the view stack that deferred calls receive by reference.
struct Stack {
    std::vector<std::string> calls;
};

struct Screen {
    void onPress(Stack& s) { s.calls.push_back("press"); }
    void onFive(Stack& s, int a, float b, const std::string& c, char d, long e) {
        s.calls.push_back(std::to_string(a) + "," + std::to_string(b) + "," + c + "," +
                          std::string(1, d) + "," + std::to_string(e));
    }
    // The result depends on bias, so a test can tell whether the object was bound by pointer or
    // copied.
    int twice(int x) const { return 2 * x + bias; }
    int bias = 0;
};

// Counts its own destruction so ownership can be watched.
struct CountingFunctor : Functor<void()> {
    explicit CountingFunctor(int* destroyed, int* calls) : destroyed_(destroyed), calls_(calls) {}
    CountingFunctor(const CountingFunctor&) = default;
    ~CountingFunctor() override { ++*destroyed_; }
    // Clones share the counters, so the calls and destructions of every copy add up in one place.
    CountingFunctor* clone() const override { return new CountingFunctor(*this); }
    void call() override { ++*calls_; }
    int* destroyed_;
    int* calls_;
};

TEST(FunctionTest, BoundMemberWithFiveValuesClonesAllAndCallsTheSame) {
    Screen screen;
    Function<void(Stack&)> original(
        bindMember<void(Stack&)>(&Screen::onFive, &screen, 7, 1.5f, std::string("word"), 'x', 99L));
    std::unique_ptr<Functor<void(Stack&)>> clone(original.functor()->clone());
    ASSERT_NE(clone.get(), original.functor());
    // Destroying the original before calling the clone shows that the clone holds its own copies
    // of all five bound values.
    original.reset();  // the clone must not depend on the original's storage

    Stack a;
    clone->call(a);
    Screen other;
    Function<void(Stack&)> fresh(
        bindMember<void(Stack&)>(&Screen::onFive, &other, 7, 1.5f, std::string("word"), 'x', 99L));
    Stack b;
    fresh(b);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls, b.calls);
    // std::to_string prints a float with six decimals, hence 1.500000.
    EXPECT_EQ(a.calls[0], "7,1.500000,word,x,99");
}

TEST(FunctionTest, CallArgumentsComeBeforeBoundValuesAndResultsPassThrough) {
    Screen screen;
    screen.bias = 1;
    Function<int(int)> f(bindMember<int(int)>(&Screen::twice, &screen));
    // 2 * 20 + bias 1 = 41; after bias becomes 3, the same Function gives 43.
    EXPECT_EQ(f(20), 41);
    screen.bias = 3;  // bound by pointer, not copied
    EXPECT_EQ(f(20), 43);

    Function<void(Stack&)> press(bindMember<void(Stack&)>(&Screen::onPress, &screen));
    Stack s;
    press(s);
    EXPECT_EQ(s.calls, std::vector<std::string>{"press"});
}

TEST(FunctionTest, OwnershipCloneReplaceDestroy) {
    int destroyed = 0;
    int calls = 0;
    auto* functor = new CountingFunctor(&destroyed, &calls);
    {
        Function<void()> f(functor);
        // reset returns early for the held pointer. Otherwise the unique_ptr would delete the
        // object and then adopt it.
        f.reset(functor);  // the same object: kept, not destroyed
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(f.functor(), functor);
        f();
        EXPECT_EQ(calls, 1);

        Function<void()> copy(f);  // an owner keeps a clone
        EXPECT_NE(copy.functor(), f.functor());
        copy();
        EXPECT_EQ(calls, 2);

        // destroyed reaches 1 because the old functor dies before the new one is adopted.
        f.reset(new CountingFunctor(&destroyed, &calls));  // the old one goes first
        EXPECT_EQ(destroyed, 1);

        Function<void()> assigned;
        assigned = copy;
        EXPECT_NE(assigned.functor(), copy.functor());
        assigned = assigned;  // self-assignment keeps the functor alive
        assigned();
        EXPECT_EQ(calls, 3);
    }
    // Four in all: the first functor when f was reset, then at scope end the replacement in f and
    // the clones in copy and assigned.
    EXPECT_EQ(destroyed, 4);  // f, copy and assigned each destroyed theirs
}

void idle(Stack&) {}
int square(int x) {
    return x * x;
}

TEST(FunctionTest, FunctionPointerFunctors) {
    Function<void(Stack&)> idleCall(new FunctionPointerFunctor<void(Stack&)>(&idle));
    Stack s;
    idleCall(s);
    EXPECT_TRUE(s.calls.empty());

    Function<int(int)> sq(new FunctionPointerFunctor<int(int)>(&square));
    Function<int(int)> copy(sq);
    EXPECT_EQ(copy(9), 81);
}

// Keeps at most one deferred call, like the App's post.
struct Poster {
    bool post(const Function<void(Stack&)>& call) {
        // Refusing while a call is pending is what makes buttonCopy return false.
        if (pending)
            return false;
        // Copy-assignment clones the forwarded functor, because the ForwardingFunctor destroys its
        // own after the call.
        pending = call;
        return true;
    }
    Function<void(Stack&)> pending;
};

TEST(FunctionTest, ForwardingFunctorMakesAFreshCallEachTime) {
    Screen screen;
    Poster poster;
    using Inner = MemberFunctor<void(Stack&), Screen, void (Screen::*)(Stack&)>;
    Function<bool()> button(
        forwardTo<bool()>(&Poster::post, &poster, Inner(&Screen::onPress, &screen)));
    Function<bool()> buttonCopy(button);

    // Each call builds a fresh Inner from the stored copy, so button and buttonCopy never share
    // one.
    EXPECT_TRUE(button());
    ASSERT_TRUE(poster.pending);
    EXPECT_FALSE(buttonCopy());  // one call pending already

    Stack s;
    poster.pending(s);
    EXPECT_EQ(s.calls, std::vector<std::string>{"press"});
    // Emptying pending lets the next forwarded call be accepted.
    poster.pending.reset();
    EXPECT_TRUE(buttonCopy());
}

TEST(FunctionTest, RunFunctionCallsOnceOnAThread) {
    int count = 0;
    Function<void()> body = makeFunction<void()>([&count] { ++count; });
    int (*entry)(void*) = &runFunction;
    int result = -1;
    // Joining before body goes out of scope keeps it alive until runFunction returns, as
    // runFunction requires.
    std::thread t([&] { result = entry(&body); });
    t.join();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace vosk
