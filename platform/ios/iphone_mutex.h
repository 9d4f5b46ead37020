#pragma once

#include <pthread.h>

#include "engine/core/platform_factory.h"

namespace vosk {

// A plain, non-recursive lock.
class IPhoneMutex : public Mutex {
  public:
    IPhoneMutex();
    ~IPhoneMutex() override;
    void lock() override;
    void unlock() override;
    pthread_mutex_t* native() { return &mutex_; }

    IPhoneMutex(const IPhoneMutex&) = delete;
    IPhoneMutex& operator=(const IPhoneMutex&) = delete;

  private:
    pthread_mutex_t mutex_;
};

// Waits with an IPhoneMutex; like any condition variable, a wait may also end unsignalled.
class IPhoneCondition : public Condition {
  public:
    IPhoneCondition();
    ~IPhoneCondition() override;
    // m must be an IPhoneMutex held by the caller.
    void wait(Mutex& m) override;
    void signal() override;

    IPhoneCondition(const IPhoneCondition&) = delete;
    IPhoneCondition& operator=(const IPhoneCondition&) = delete;

  private:
    pthread_cond_t condition_;
};

Mutex* createIPhoneMutex();
Condition* createIPhoneCondition();

}  // namespace vosk
