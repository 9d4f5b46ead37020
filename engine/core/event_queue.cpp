/*
 * Queue bodies that never lock; callers hold mutex() around push and takeAll.
 */
#include "engine/core/event_queue.h"

#include <utility>

namespace vosk {

EventQueue::EventQueue() : mutex_(VOSK_PLATFORM_HOOK(createMutex)()) {}

EventQueue::~EventQueue() = default;

void EventQueue::push(std::unique_ptr<Event> event) {
    events_.push_back(std::move(event));
}

EventQueue::Events EventQueue::takeAll() {
    Events taken;
    // Swapping hands over the whole vector without moving events one by one, and leaves events_
    // empty.
    taken.swap(events_);
    return taken;
}

}  // namespace vosk
