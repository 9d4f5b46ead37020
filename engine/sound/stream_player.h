#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/pcm.h"
#include "engine/sound/player.h"

namespace vosk::snd {

// Plays a StreamBuffer through a small ring of OpenAL buffers queued on one source. A worker
// thread decodes the next pieces into the buffers the source has played and queues them again;
// the calls from the frame thread only steer the source and never decode. The source starts
// once the first pieces are queued, and again after running dry.
class StreamPlayer : public Player {
  public:
    static constexpr int kRing = 4;
    // Each piece holds this share of a second.
    static constexpr int kPiecesPerSecond = 4;

    StreamPlayer(Manager* manager, std::shared_ptr<Buffer> buffer, bool loop);
    ~StreamPlayer() override;

    // Whether OpenAL gave the player its source and buffers and the bytes opened.
    bool hasSource() const { return source_ != 0; }
    unsigned source() const { return source_; }

    // Asked to play and not yet ended, whether or not the first pieces are queued yet.
    bool isPlaying() override;
    bool isStopped() override;
    float volume() override;
    void setVolume(float volume) override;
    float duration() override;
    float currentTime() override;
    // Takes effect on the worker, which decodes from there.
    void setCurrentTime(float seconds) override;
    void play() override;
    void pause() override;
    void stop() override;

    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

  private:
    enum class Wanted { Nothing, Playing, Paused };

    void run();
    // One pass of the worker: takes back played buffers, refills and queues them. Decodes
    // outside the lock, which it holds on entry and on return.
    void service(std::unique_lock<std::mutex>& lock);
    // Decodes the next piece into samples; 0 frames at the end of a sound that does not loop.
    size_t decodePiece(std::vector<int16_t>& samples);
    size_t pieceFrames() const;
    bool ended() const { return stopped_ || finished_; }

    bool loop_;
    unsigned source_ = 0;
    unsigned ring_[kRing] = {};
    int channels_ = 0;
    int rate_ = 0;
    int64_t length_ = 0;                    // frames the stream declares
    std::unique_ptr<SampleStream> stream_;  // the worker's alone once it runs

    std::mutex mutex_;
    std::condition_variable wake_;
    // Under mutex_:
    Wanted wanted_ = Wanted::Nothing;
    bool stopped_ = false;
    bool finished_ = false;
    bool quit_ = false;
    bool kick_ = false;  // something for the worker to do now
    bool endOfStream_ = false;
    int64_t seekTo_ = -1;
    int64_t playedFrames_ = 0;          // position of the first queued piece
    std::vector<unsigned> idle_;        // ring buffers neither queued nor being filled
    std::vector<size_t> queuedFrames_;  // frames of each queued piece, oldest first
    std::vector<int16_t> piece_;        // the worker's
    HeldSamples held_;                  // the ring's pieces and the one being decoded

    std::thread worker_;
};

}  // namespace vosk::snd
