#pragma once

#include <memory>
#include <shared_mutex>

#include "engine/sound/player.h"

namespace vosk::snd {

// Plays a WavBuffer's OpenAL buffer on a source of its own. At most kMaxSources sources exist
// at once; a player that finds none free plays nothing and counts as stopped.
class OpenALPlayer : public Player {
  public:
    static constexpr int kMaxSources = 32;

    OpenALPlayer(Manager* manager, std::shared_ptr<Buffer> buffer, unsigned alBuffer, bool loop);
    ~OpenALPlayer() override;

    bool isPlaying() override;
    bool isStopped() override;
    float volume() override;
    void setVolume(float volume) override;
    // Seconds of the whole buffer, from its size, sample width, channels and rate.
    float duration() override;
    float currentTime() override;
    void setCurrentTime(float seconds) override;
    void play() override;
    void pause() override;
    void stop() override;

    bool hasSource() const { return source_ != 0; }
    unsigned source() const { return source_; }

    // Sources still free for new players.
    static int freeSources();

  private:
    // Gives the source back after an OpenAL error; the player is then stopped for good. Without
    // a current context the error says nothing about the source, which is kept.
    void dropSourceOnError();
    void dropSource();
    // Play, pause or stop, unless stopped; an OpenAL error then takes the source away.
    void control(void (*call)(unsigned source));

    unsigned source_ = 0;
    unsigned alBuffer_ = 0;
};

// The length of a PCM buffer of that many bytes.
float pcmDuration(int bytes, int bits, int channels, int frequency);

// OpenAL deletes nothing while no context is current (the application inactive, an audio
// interruption): a source given back then would keep playing, beyond reach. Names given back
// without a context are therefore kept and deleted once a context is current again; a player's
// source counts as free only from then on.
bool hasCurrentContext();
// The context is taken away and given back (an interruption) holding this exclusively; a
// thread whose OpenAL calls must all reach the context or none (a stream's pass, which counts
// the pieces it queued) holds it shared, so no call of its pass goes to no context.
std::shared_mutex& contextSwitchMutex();
// counted: the source was taken from the players' free sources.
void deleteSource(unsigned source, bool counted);
void deleteBuffer(unsigned buffer);
// Deletes the names kept meanwhile; the audio device calls it with its context current.
void deleteKeptNames();
// Names waiting for a context.
int keptNameCount();

}  // namespace vosk::snd
