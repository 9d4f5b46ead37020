#pragma once

#include <memory>

namespace vosk::snd {

class Buffer;
class Manager;

// One playing sound. A manager holds it through a shared pointer; handles only weakly.
class Player {
  public:
    Player(Manager* manager, std::shared_ptr<Buffer> buffer);
    virtual ~Player();

    virtual bool isPlaying() = 0;
    // Ended for good: played out, stopped, or never able to play. Play, pause and stop are
    // then ignored.
    virtual bool isStopped() = 0;
    virtual float volume() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float duration() = 0;
    virtual float currentTime() = 0;
    virtual void setCurrentTime(float seconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    // The manager pauses and resumes with owner false, a handle with true: a sound paused
    // through its handle stays paused across a manager-wide pause and resume.
    void pauseBy(bool owner);
    void resumeBy(bool owner);
    bool pauseOwner() const { return pauseOwner_; }

    Manager* manager() const { return manager_; }
    const std::shared_ptr<Buffer>& buffer() const { return buffer_; }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

  protected:
    // Lets the sound data go; players call it last in their destructors.
    void releaseBuffer() { buffer_.reset(); }

  private:
    Manager* manager_;
    std::shared_ptr<Buffer> buffer_;
    bool pauseOwner_ = false;
};

}  // namespace vosk::snd
