#pragma once

#include <memory>

#include "engine/app/view_stack.h"
#include "engine/core/function.h"

namespace vosk {

// A deferred view-stack call that runs a ViewStack member handing back a view (pop, say) and
// gives the result to a function; whatever the function leaves in the pointer is destroyed
// afterwards.
class MemberResultFunctor : public Functor<void(ViewStack&)> {
  public:
    using Receiver = void (*)(std::unique_ptr<View>& view);
    using Member = std::unique_ptr<View> (ViewStack::*)();

    MemberResultFunctor(Receiver receiver, Member member) : receiver_(receiver), member_(member) {}

    MemberResultFunctor* clone() const override { return new MemberResultFunctor(*this); }
    void call(ViewStack& stack) override {
        std::unique_ptr<View> result = (stack.*member_)();
        receiver_(result);
    }

    // A receiver that keeps nothing, so the view dies.
    static void discard(std::unique_ptr<View>&) {}

  private:
    Receiver receiver_;
    Member member_;
};

}  // namespace vosk
