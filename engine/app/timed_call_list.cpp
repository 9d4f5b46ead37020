/*
 * Runs timed calls held in an intrusive list. advance counts each item down by dt and fires the
 * ones at or below zero, and clear disposes of all of them. The OWNED flag decides which items the
 * list deletes.
 */
#include "engine/app/timed_call_list.h"

namespace vosk {

TimedCall::~TimedCall() = default;

void FunctionTimedCall::fire() {
    if (call_)
        call_();
}

TimedCallList::~TimedCallList() {
    clear();
}

void TimedCallList::append(TimedCall& call) {
    items_.push_back(call);
}

void TimedCallList::append(std::unique_ptr<TimedCall> call) {
    call->flags_ |= TimedCall::OWNED;
    items_.push_back(*call.release());
}

void TimedCallList::advance(float dt) {
    auto it = items_.begin();
    while (it != items_.end()) {
        TimedCall& item = *it;
        item.remaining_ -= dt;
        if (item.remaining_ > 0) {
            ++it;
            continue;
        }
        auto next = std::next(it);
        // Unlinked before it fires, with the flag read first, so an item the caller keeps is not
        // read again after its fire.
        items_.erase(it);
        const bool owned = (item.flags_ & TimedCall::OWNED) != 0;
        item.fire();
        if (owned)
            delete &item;
        it = next;
    }
}

void TimedCallList::clear() {
    while (!items_.empty()) {
        TimedCall& item = items_.front();
        if (!(item.flags_ & TimedCall::OWNED)) {
            // Items the caller keeps are only unlinked; their owners destroy them.
            items_.pop_front();
            continue;
        }
        if (item.flags_ & TimedCall::FIRE_ON_CLEAR) {
            item.remaining_ = 0;
            item.fire();
        }
        // Its hook unlinks it; a fire that already took it out of the list is no matter.
        delete &item;
    }
}

}  // namespace vosk
