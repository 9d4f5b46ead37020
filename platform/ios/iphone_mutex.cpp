/*
 * Wraps a pthread mutex and condition variable behind the engine's Mutex and Condition interfaces.
 * The factory functions allocate each one with new, and the caller owns and deletes it.
 */
#include "platform/ios/iphone_mutex.h"

namespace vosk {

IPhoneMutex::IPhoneMutex() {
    pthread_mutex_init(&mutex_, nullptr);
}
IPhoneMutex::~IPhoneMutex() {
    pthread_mutex_destroy(&mutex_);
}
void IPhoneMutex::lock() {
    pthread_mutex_lock(&mutex_);
}
void IPhoneMutex::unlock() {
    pthread_mutex_unlock(&mutex_);
}

IPhoneCondition::IPhoneCondition() {
    pthread_cond_init(&condition_, nullptr);
}
IPhoneCondition::~IPhoneCondition() {
    pthread_cond_destroy(&condition_);
}

// pthread_cond_wait releases the mutex while it waits and takes it again before returning. Callers
// must therefore loop on their own predicate.
void IPhoneCondition::wait(Mutex& m) {
    // The platform only ever makes IPhoneMutex objects.
    pthread_cond_wait(&condition_, static_cast<IPhoneMutex&>(m).native());
}

void IPhoneCondition::signal() {
    pthread_cond_signal(&condition_);
}

Mutex* createIPhoneMutex() {
    return new IPhoneMutex();
}
Condition* createIPhoneCondition() {
    return new IPhoneCondition();
}

}  // namespace vosk
