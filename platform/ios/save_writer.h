#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vosk {

// Writes files atomically (writeFileAtomically) on a thread of its own, in the order they were
// handed over: a save waits for the disk to sync twice, which on a busy disk takes tens of
// milliseconds the main loop would otherwise lose from its frames. The process-wide writer
// finishes what is still queued at process exit (std::exit or return from main); a program
// that forked starts a writer thread of its own at its first save.
class SaveWriter {
  public:
    static SaveWriter& instance();

    // Queues the bytes for path and returns at once; the failure is logged when it comes.
    void post(const std::string& path, std::vector<uint8_t> bytes);
    // Returns once every save handed over before the call is on disk (or has failed).
    void flush();
    // While set, a save is written on the thread that hands it over, before post returns: for
    // tests that write as another file-system user, which is the calling thread's alone.
    void setWritesOnCaller(bool onCaller);

    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

  private:
    struct Save {
        std::string path;
        std::vector<uint8_t> bytes;
    };

    SaveWriter() = default;
    void run();
    static void write(const Save& save);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable written_;
    std::deque<Save> queue_;
    bool writing_ = false;
    bool onCaller_ = false;
    // The process whose thread writes; another one (a forked child) starts its own.
    pid_t writer_ = 0;
};

}  // namespace vosk
