// Plays a generated sound through OpenAL Soft's wave-file device and finds its samples in the
// written file, decoded whole and streamed. The device is chosen by a configuration file read
// once per process, so the playing half runs in a child process of this test binary.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "engine/sound/stream_buffer.h"
#include "tests/support/sound_test_support.h"

extern char** environ;

namespace vosk::snd {
namespace {

constexpr int kRate = 44100;
constexpr size_t kFrames = 11025;          // 0.25 s
constexpr size_t kStreamedFrames = 88200;  // 2 s: the ring of pieces is refilled
constexpr size_t kFadeIn = 1024;           // the device ramps a new sound in over these frames

// A rising tone: no two stretches of it look alike, so the match is found at one place only.
int16_t chirp(size_t frame, int) {
    const double t = static_cast<double>(frame) / kRate;
    return static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * (220.0 + 400.0 * t) * t));
}

const char* const kChildFlag = "VOSK_WAVE_OUTPUT_CHILD";
const char* const kStreamedFlag = "VOSK_WAVE_OUTPUT_STREAMED";

TEST(WaveFileOutput, ChildPlaysTheSound) {
    if (!std::getenv(kChildFlag)) {
        GTEST_SKIP() << "runs as the child of WaveFileOutput.PlayedSamplesReachTheFile";
    }
    AudioDevice device;
    ASSERT_TRUE(device.isOpen());
    {
        res::packtest::TempBundle bundle;
        res::Manager resources;
        const bool streamed = std::getenv(kStreamedFlag) != nullptr;
        const std::vector<uint8_t> bytes =
            test::makeWave(1, kRate, streamed ? kStreamedFrames : kFrames, &chirp);
        tools::PackWriter pack;
        pack.addFile("wav", bytes);
        bundle.writePack("9", pack);
        std::shared_ptr<Buffer> sound = res::getFile(res::Id(9, 0));
        if (streamed) {
            sound = std::make_shared<StreamBuffer>(
                res::Id(9, 0), SharedBuffer::wrap(bytes.data(), bytes.size()), 2.0f);
        }
        Manager manager(1.0f);
        Remote remote = manager.play(sound, false, true);
        ASSERT_TRUE(remote.isPlaying());
        ASSERT_TRUE(test::eventually([&] { return !remote.isPlaying(); }));
        usleep(100000);  // let the device write out its last mix
    }
}

std::vector<float> readLeftChannel(const std::string& path, int& rate) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) {
        ADD_FAILURE() << "no readable output: " << path;
        return {};
    }
    rate = info.samplerate;
    std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(sf, all.data(), info.frames);
    sf_close(sf);
    std::vector<float> left(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = all[i * info.channels];
    return left;
}

// Plays the chirp, decoded whole or streamed, in a child on the wave-file device; the left channel.
std::vector<float> playInChild(bool streamed, int& rate) {
    char pattern[] = "/tmp/vosk-wave-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string conf = dir + "/alsoft.conf";
    const std::string out = dir + "/out.wav";
    std::ofstream(conf) << "[general]\n"
                        << "drivers = wave\n"
                        << "channels = stereo\n"
                        << "sample-type = float32\n"
                        << "frequency = " << kRate << "\n"
                        << "dither = false\n"
                        << "output-limiter = false\n"
                        << "hrtf = false\n"
                        << "[wave]\n"
                        << "file = " << out << "\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("ALSOFT_CONF=" + conf);
    env.push_back(std::string(kChildFlag) + "=1");
    if (streamed)
        env.push_back(std::string(kStreamedFlag) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=WaveFileOutput.ChildPlaysTheSound";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "child status " << status;
        return {};
    }
    const std::vector<float> left = readLeftChannel(out, rate);
    std::remove(out.c_str());
    std::remove(conf.c_str());
    ::rmdir(dir.c_str());
    return left;
}

// The chirp's frames, each where the one before left off: a gap or a repeat between pieces
// moves the rest of the sound away from the best offset.
void expectChirpIn(const std::vector<float>& left, size_t frames) {
    size_t first = 0;
    while (first < left.size() && std::fabs(left[first]) < 1e-6f)
        ++first;
    ASSERT_LT(first + frames, left.size()) << "the sound is not in the file";

    // The sound's start lies near the first sound written; take the offset that matches best,
    // at the one gain the device gives a centred mono sound.
    const size_t from = kFadeIn, to = frames - 64;
    double bestError = 1e9, bestGain = 0;
    for (size_t offset = first > 64 ? first - 64 : 0; offset <= first + 64; ++offset) {
        double dot = 0, norm = 0;
        for (size_t n = from; n < to; ++n) {
            const double in = chirp(n, 0) / 32768.0;
            dot += left[offset + n] * in;
            norm += in * in;
        }
        const double gain = dot / norm;
        double error = 0;
        for (size_t n = from; n < to; ++n) {
            error = std::max(error, std::fabs(left[offset + n] - gain * chirp(n, 0) / 32768.0));
        }
        if (error < bestError) {
            bestError = error;
            bestGain = gain;
        }
    }
    EXPECT_GT(bestGain, 0.3) << "gain " << bestGain << ", error " << bestError;
    EXPECT_LT(bestGain, 1.05);
    EXPECT_LT(bestError, 1e-3);  // the tone's peaks are near 0.37
}

TEST(WaveFileOutput, PlayedSamplesReachTheFileDecodedWholeAndStreamed) {
    if (std::getenv(kChildFlag)) {
        GTEST_SKIP();
    }
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded whole");
        const size_t frames = streamed ? kStreamedFrames : kFrames;
        int rate = 0;
        const std::vector<float> left = playInChild(streamed, rate);
        ASSERT_EQ(rate, kRate);
        expectChirpIn(left, frames);
    }
}

}  // namespace
}  // namespace vosk::snd
