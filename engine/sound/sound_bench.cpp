// Starting a loaded 60 s stereo MP3 (long, so streamed) against what starting it cost when every
// player decoded its own copy (decode + upload of the same bytes), against starting a WAV sound
// of the same length decoded whole through the manager, and against the floor: that WAV's
// samples, uploaded once into an OpenAL buffer, started with bare OpenAL calls (a source made,
// the buffer attached, played); and starting that WAV streamed, with what each way holds
// decoded. Plays on OpenAL Soft's null device. Of the MP3's start, opening its sample
// stream is shown apart: the open walks every frame of the file (its length counted from the
// frames, the damaged ones counted) on the caller's thread. "--short" runs each a few times.
#include <AL/al.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/compressed_audio_player.h"
#include "engine/sound/manager.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_player.h"
#include "engine/sound/wav_buffer.h"
#include "tests/support/bench_short.h"
#include "tests/support/sound_test_support.h"

using namespace vosk;

namespace {

constexpr int kRate = 44100;
constexpr size_t kFrames = 60 * kRate;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Run>
double medianMilliseconds(int runs, Run run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// Set when a sound did not start or open: the run's check, which fails it.
bool failed = false;

// The manager's play of a loaded sound, started at once.
double playOnce(snd::Manager& manager, const std::shared_ptr<snd::Buffer>& buffer) {
    const Clock::time_point start = Clock::now();
    snd::Remote remote = manager.play(buffer, false, true);
    const double ms = millisecondsSince(start);
    if (!remote.isPlaying()) {
        std::fprintf(stderr, "the sound did not start\n");
        failed = true;
    }
    manager.clear();
    return ms;
}

// The floor: a source made for an uploaded buffer and started, with nothing of ours.
double playBare(ALuint buffer) {
    const Clock::time_point start = Clock::now();
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    const double ms = millisecondsSince(start);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        std::fprintf(stderr, "the bare source did not start\n");
        failed = true;
    }
    alSourceStop(source);
    alDeleteSources(1, &source);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = vosk::bench::takeShortFlag(argc, argv) ? 5 : 101;
    setenv("ALSOFT_DRIVERS", "null", 0);
    snd::AudioDevice device;
    if (!device.isOpen()) {
        std::fprintf(stderr, "no OpenAL device\n");
        return 1;
    }
    res::packtest::TempBundle bundle;
    res::Manager resources;
    const std::vector<uint8_t> mp3 = snd::test::makeMp3(2, kRate, kFrames);
    tools::PackWriter pack;
    pack.addFile("mp3", mp3);
    pack.addFile("wav", snd::test::makeWave(2, kRate, kFrames));
    bundle.writePack("1", pack);

    const Clock::time_point loadStart = Clock::now();
    std::shared_ptr<snd::Buffer> compressed = res::getFile(res::Id(1, 0));
    const double loadMs = millisecondsSince(loadStart);
    // Over ten seconds, so the loader makes it a stream; the floor decodes the same whole.
    std::shared_ptr<snd::Buffer> streamed = res::getFile(res::Id(1, 1));
    snd::Pcm pcm;
    const std::vector<uint8_t> waveBytes = snd::test::makeWave(2, kRate, kFrames);
    if (!compressed || !streamed || !snd::decodeWave(waveBytes.data(), waveBytes.size(), pcm)) {
        std::fprintf(stderr, "the sounds did not load\n");
        return 1;
    }
    auto wave = std::make_shared<snd::WavBuffer>(res::Id(1, 1), pcm);

    ALuint bare = 0;
    alGenBuffers(1, &bare);
    alBufferData(bare, AL_FORMAT_STEREO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(pcm.samples[0])), kRate);
    snd::Manager manager(1.0f);
    const double mp3Play = medianMilliseconds(runs, [&] { return playOnce(manager, compressed); });
    const double wavPlay = medianMilliseconds(runs, [&] { return playOnce(manager, wave); });
    const double barePlay = medianMilliseconds(runs, [&] { return playBare(bare); });
    const double streamPlay = medianMilliseconds(runs, [&] { return playOnce(manager, streamed); });
    const double openStream = medianMilliseconds(runs, [&] {
        const Clock::time_point start = Clock::now();
        const auto stream = snd::SampleStream::open(mp3.data(), mp3.size());
        const double ms = millisecondsSince(start);
        if (!stream) {
            std::fprintf(stderr, "the MP3 did not open\n");
            failed = true;
        }
        return ms;
    });
    const double decodeEach = medianMilliseconds(std::min(runs, 9), [&] {
        const Clock::time_point start = Clock::now();
        auto sound = snd::CompressedSound::decode(mp3.data(), mp3.size());
        auto player = sound ? snd::CompressedAudioPlayer::create(sound) : nullptr;
        if (player)
            player->play();
        return millisecondsSince(start);
    });

    std::printf("60 s stereo MP3, %zu bytes; load (streamed: no decoding): %.1f ms\n", mp3.size(),
                loadMs);
    std::printf("%-34s %10s\n", "median of", "ms");
    std::printf("%-34s %10.4f\n", "play loaded MP3 (streamed)", mp3Play);
    std::printf("%-34s %10.4f\n", "  of it, opening the sample stream", openStream);
    std::printf("%-34s %10.4f\n", "play WAV of the same length", wavPlay);
    std::printf("%-34s %10.4f\n", "bare OpenAL start of it (floor)", barePlay);
    std::printf("%-34s %10.4f\n", "decode + play per player (before)", decodeEach);
    std::printf("%-34s %10.4f\n", "play WAV streamed", streamPlay);
    const double wholeMiB = static_cast<double>(pcm.samples.size() * 2) / (1024.0 * 1024.0);
    const double ringMiB = snd::StreamPlayer::kRing * static_cast<double>(kRate) /
                           snd::StreamPlayer::kPiecesPerSecond * 4 / (1024.0 * 1024.0);
    std::printf("decoded and held: whole %.2f MiB, streamed %.2f MiB a player\n", wholeMiB,
                ringMiB);
    std::printf(
        "ratios: MP3 play / floor %.0f, WAV play / floor %.1f, decode per player / MP3 play %.0f, "
        "streamed / WAV play %.2f\n",
        mp3Play / barePlay, wavPlay / barePlay, decodeEach / mp3Play, streamPlay / wavPlay);
    alDeleteBuffers(1, &bare);
    std::printf("target: MP3 play median < 1 ms: %.4f ms, %s\n", mp3Play,
                mp3Play < 1.0 ? "met" : "MISSED");
    if (failed)
        return 1;
    return mp3Play < 1.0 ? 0 : 2;
}
