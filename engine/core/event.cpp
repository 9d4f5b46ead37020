/*
 * Out-of-line Event destructor and the clones, each a field-by-field copy of the event that the
 * caller owns.
 */
#include "engine/core/event.h"

namespace vosk {

Event::~Event() = default;

std::unique_ptr<Event> TouchEvent::clone() const {
    return std::make_unique<TouchEvent>(*this);
}

std::unique_ptr<Event> AccelerometerEvent::clone() const {
    return std::make_unique<AccelerometerEvent>(*this);
}

}  // namespace vosk
