#pragma once

#include <boost/intrusive/list.hpp>
#include <memory>

#include "engine/core/function.h"

namespace vosk {

using TimedCallHook =
    boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

// A call that fires once its time, counted in frame time, has run out.
class TimedCall : public TimedCallHook {
  public:
    enum Flags {
        FIRE_ON_CLEAR = 1,  // clearing the list still fires it (with its time set to 0)
        OWNED = 2,          // the list destroys it after it fired or when it is cleared
    };

    TimedCall(float delay, int flags) : remaining_(delay), flags_(flags) {}
    virtual ~TimedCall();
    virtual void fire() = 0;

    float remaining() const { return remaining_; }
    int flags() const { return flags_; }

    TimedCall(const TimedCall&) = delete;
    TimedCall& operator=(const TimedCall&) = delete;

  private:
    friend class TimedCallList;

    float remaining_;
    int flags_;
};

// A timed call that runs a Function.
class FunctionTimedCall : public TimedCall {
  public:
    FunctionTimedCall(float delay, int flags, Function<void()> call)
        : TimedCall(delay, flags), call_(std::move(call)) {}
    void fire() override;

  private:
    Function<void()> call_;
};

// A view's calls that fire after a delay. Each counts down independently; items expiring in
// the same step fire in the order they were appended.
class TimedCallList {
  public:
    TimedCallList() = default;
    ~TimedCallList();

    TimedCallList(const TimedCallList&) = delete;
    TimedCallList& operator=(const TimedCallList&) = delete;

    // Appends an item the caller keeps (its OWNED flag must be clear); destroying it
    // unlinks it.
    void append(TimedCall& call);
    // Appends an item the list takes over; its OWNED flag is set.
    void append(std::unique_ptr<TimedCall> call);

    void advance(float dt);
    // Fires the owned items marked FIRE_ON_CLEAR, destroys every owned item and leaves the
    // others unlinked.
    void clear();

    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

  private:
    using Items = boost::intrusive::list<TimedCall, boost::intrusive::constant_time_size<false>>;
    Items items_;
};

}  // namespace vosk
