// Sound: the facade's memory of what played, the recording stand-in's game-time playback, and
// the SDL_mixer backend on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/audio/Sound.hpp"

namespace fs = std::filesystem;
using namespace eng;

namespace {

struct WavLayout {
    int rate = 8000;
    int channels = 1;
    std::uint32_t frames = 2000;
    bool extraChunk = false;                    ///< a LIST chunk before the data, as editors write
    // When set, it replaces only the size in the data chunk's header. The RIFF size and the
    // samples still follow `frames`.
    std::optional<std::uint32_t> claimedBytes;  ///< a data size that disagrees with the file
};

// Writes the low `bytes` bytes of `v`, lowest first, whatever the host's byte order, as WAV needs.
// put(f, 8000, 4) gives 40 1F 00 00. `bytes` may not exceed 4, because the shift would then reach
// the width of `v`.
void put(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV holding a quiet 440 Hz tone.
void writeWav(const fs::path& p, const WavLayout& s) {
    std::ofstream f(p, std::ios::binary);
    // Bytes in one frame: 2 for mono, 4 for stereo. The byte rate below builds on it, so stereo at
    // 44100 Hz gives 176400 bytes a second.
    const std::uint32_t block = 2u * std::uint32_t(s.channels);
    const std::uint32_t data = s.frames * block;
    // Eight bytes of chunk header, five of content and one of padding make 14. RIFF chunks start
    // on even offsets and the size field leaves the padding out, so a reader that skips just 5
    // bytes misses the data chunk.
    const std::uint32_t extra = s.extraChunk ? 8 + 5 + 1 : 0;  // odd size, padded
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes. The 36 is "WAVE" (4), the whole format chunk
    // (24) and the data chunk's header (8), so the default layout writes 4036.
    put(f, 36 + extra + data, 4);
    f.write("WAVEfmt ", 8);
    put(f, 16, 4);
    put(f, 1, 2);
    put(f, std::uint32_t(s.channels), 2);
    put(f, std::uint32_t(s.rate), 4);
    put(f, std::uint32_t(s.rate) * block, 4);
    put(f, block, 2);
    put(f, 16, 2);
    if (s.extraChunk) {
        f.write("LIST", 4);
        put(f, 5, 4);
        f.write("abcde", 5);
        f.put(0);
    }
    f.write("data", 4);
    put(f, s.claimedBytes.value_or(data), 4);
    for (std::uint32_t i = 0; i < s.frames; ++i) {
        // The product is worked out from the left in double, so 440 * i cannot wrap as an integer
        // would in a long file.
        const auto v = std::int16_t(3000 * std::sin(2 * 3.14159265358979 * 440 * i / s.rate));
        for (int c = 0; c < s.channels; ++c) put(f, std::uint16_t(v), 2);
    }
}

class SoundDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
            ("burrow_sound_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A facade over a recording backend whose sounds last a known time.
class RecordedSound : public SoundDir {
protected:
    // The base SetUp has to run first, since `dir_` is empty until then and both the WAV and the
    // backend need it.
    void SetUp() override {
        SoundDir::SetUp();
        writeWav(dir_ / "Quarter.wav", {.rate = 8000, .frames = 2000});  // 250 ms
        auto b = std::make_unique<RecordingSoundBackend>(dir_);
        // The raw pointer is taken before the move, because `b` is null afterwards. The facade
        // owns the backend from then on, so `rec_` is good only as long as `sound_` lives.
        rec_ = b.get();
        sound_ = std::make_unique<Sound>(std::move(b));
    }
    std::unique_ptr<Sound> sound_;
    RecordingSoundBackend* rec_ = nullptr;
};

}  // namespace

// There are 61 starts: s0 to s54, Track, then s55 to s59. The last fifty leave out s0 to s10, so
// s11 comes first, s11 to s54 fill places 0 to 43, and Track stands at 44.
TEST_F(RecordedSound, RecentKeepsTheLastFiftyOldestFirst) {
    for (int i = 0; i < 60; ++i) {
        if (i == 55) sound_->playMusic("Track");
        sound_->play("s" + std::to_string(i));
    }
    const auto recent = sound_->recent();
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent.front(), "s11");
    EXPECT_EQ(recent[44], "Track");
    EXPECT_EQ(recent.back(), "s59");
    EXPECT_EQ(sound_->history().size(), 61u);  // history keeps this much whole

    sound_->clearHistory();
    EXPECT_TRUE(sound_->recent().empty());
    EXPECT_TRUE(sound_->history().empty());
}

// The accepted size runs from the limit up to just under twice the limit, which leaves the facade
// free to drop old entries in batches. The three starts past a round multiple keep the count from
// ending exactly on the limit's step.
TEST_F(RecordedSound, HistoryStaysBoundedOverALongPlay) {
    const std::size_t starts = 10 * eng::Sound::kHistoryLimit + 3;
    for (std::size_t i = 0; i < starts; ++i) sound_->play("s" + std::to_string(i));
    const auto& h = sound_->history();
    EXPECT_GE(h.size(), eng::Sound::kHistoryLimit);
    EXPECT_LT(h.size(), 2 * eng::Sound::kHistoryLimit);
    EXPECT_EQ(h.back().asset, "s" + std::to_string(starts - 1));
    // With n entries kept out of `starts`, the oldest must be number starts - n. Together with the
    // newest one this shows that the old end was cut and not the new one.
    EXPECT_EQ(h.front().asset, "s" + std::to_string(starts - h.size()));  // the latest, in order
}

// `loops` counts repeats after the first pass, and -1 means without end. Both kinds of start share
// one list in call order, told apart by the `music` flag.
TEST_F(RecordedSound, HistoryRecordsEffectsAndMusic) {
    sound_->play("Tap", 0.4, 2);
    sound_->playMusic("MusicDemo", 0.5, -1);
    sound_->play("Missing");  // a sound without a file still counts as started
    const auto& h = sound_->history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].asset, "Tap");
    EXPECT_DOUBLE_EQ(h[0].volume, 0.4);
    EXPECT_EQ(h[0].loops, 2);
    EXPECT_FALSE(h[0].music);
    EXPECT_EQ(h[1].asset, "MusicDemo");
    EXPECT_DOUBLE_EQ(h[1].volume, 0.5);
    EXPECT_EQ(h[1].loops, -1);
    EXPECT_TRUE(h[1].music);
    EXPECT_EQ(h[2].asset, "Missing");
    EXPECT_TRUE(rec_->musicPlaying());
    EXPECT_EQ(rec_->musicAsset(), "MusicDemo");
}

// The facade and the backend are both checked, so a clamp that stayed in one of them would show.
TEST_F(RecordedSound, GlobalVolumeIsClampedAndForwarded) {
    struct Case {
        double in, out;
    };
    for (const Case c : {Case{0.3, 0.3}, Case{-0.5, 0}, Case{1.7, 1}, Case{0, 0}, Case{1, 1}}) {
        sound_->setGlobalVolume(c.in);
        EXPECT_DOUBLE_EQ(sound_->globalVolume(), c.out) << c.in;
        EXPECT_DOUBLE_EQ(rec_->globalVolume(), c.out) << c.in;
    }
    sound_->setGlobalVolume(0.6);
    // NaN compares false with every number, so a plain range check can let it through. The last
    // good value has to stand in both places.
    sound_->setGlobalVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(sound_->globalVolume(), 0.6);
    EXPECT_DOUBLE_EQ(rec_->globalVolume(), 0.6);
}

// Each channel keeps its own volume: changing `a` leaves `b` at 1.0. A stopped channel has no
// volume at all, which reads as nullopt and not as 0.
TEST_F(RecordedSound, VolumesAreRecordedPerSoundAndForMusic) {
    const ChannelId a = sound_->play("Quarter", 0.4);
    const ChannelId b = sound_->play("Quarter", 2.0);
    EXPECT_EQ(rec_->volume(a), 0.4);
    EXPECT_EQ(rec_->volume(b), 1.0);  // clamped like a real mixer
    sound_->setVolume(a, 0.7);
    EXPECT_EQ(rec_->volume(a), 0.7);
    EXPECT_EQ(rec_->volume(b), 1.0);
    sound_->playMusic("Quarter", 0.25);
    EXPECT_DOUBLE_EQ(rec_->musicVolume(), 0.25);
    sound_->setMusicVolume(-1);
    EXPECT_DOUBLE_EQ(rec_->musicVolume(), 0);
    sound_->stop(a);
    EXPECT_EQ(rec_->volume(a), std::nullopt);
}

TEST_F(RecordedSound, SoundsLastTheirWavLengthTimesThePlays) {
    for (int loops : {0, 1, 3}) {
        SCOPED_TRACE(loops);
        const ChannelId ch = sound_->play("Quarter", 1, loops);
        // One pass plus the repeats: loops 0, 1 and 3 give 250, 500 and 1000 ms. The sound still
        // plays 1 ms before that and is over on reaching it exactly.
        const double total = 250.0 * (loops + 1);
        sound_->update(total - 1);
        EXPECT_TRUE(sound_->isPlaying(ch));
        sound_->update(1);
        EXPECT_FALSE(sound_->isPlaying(ch));
    }
    // Without a file a sound lasts one second.
    const ChannelId ch = sound_->play("NoSuchFile");
    sound_->update(999);
    EXPECT_TRUE(sound_->isPlaying(ch));
    sound_->update(1);
    EXPECT_FALSE(sound_->isPlaying(ch));
}

TEST_F(RecordedSound, EndlessLoopsPlayUntilStopped) {
    const ChannelId forever = sound_->play("Quarter", 1, -1);
    const ChannelId once = sound_->play("Quarter");
    // A thousand steps of 1e6 ms make 1e9 ms of game time, far beyond the 250 ms of the sound that
    // plays once.
    for (int i = 0; i < 1000; ++i) sound_->update(1e6);
    EXPECT_TRUE(sound_->isPlaying(forever));
    EXPECT_FALSE(sound_->isPlaying(once));
    sound_->stop(once);  // stale: no effect on anything else
    EXPECT_TRUE(sound_->isPlaying(forever));
    sound_->stop(forever);
    EXPECT_FALSE(sound_->isPlaying(forever));
    // Id 0 stands for no sound, so asking about it is allowed and answers false.
    EXPECT_FALSE(sound_->isPlaying(0));
    EXPECT_EQ(rec_->playingCount(), 0u);
}

// A caller may hold an id long after its sound is over. If `b` were given the id of `a`, the late
// stop(a) would silence the wrong sound.
TEST_F(RecordedSound, ChannelIdsAreNeverReused) {
    const ChannelId a = sound_->play("Quarter");
    sound_->stop(a);
    const ChannelId b = sound_->play("Quarter");
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    sound_->stop(a);
    EXPECT_TRUE(sound_->isPlaying(b));
}

TEST_F(RecordedSound, MusicEndsOnceAfterItsPlays) {
    int ended = 0;
    // The handler refers to a local of this test, so nothing may send the signal once the body has
    // returned.
    sound_->musicEnded().connect([&] { ++ended; }, Unowned{});
    sound_->playMusic("Quarter", 1, 1);  // two passes: 500 ms
    sound_->update(499);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(rec_->musicPlaying());
    sound_->update(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(rec_->musicPlaying());
    sound_->update(10000);
    EXPECT_EQ(ended, 1);

    // One long step over many passes still ends it once.
    sound_->playMusic("Quarter", 1, 5);
    // Six passes last 1500 ms, and this single step goes far past all of them. The signal belongs
    // to the end of the track, not to each pass.
    sound_->update(1e6);
    EXPECT_EQ(ended, 2);
}

// Only a track that runs out by itself sends the signal. Here one is stopped at 100 ms, one is
// replaced at 100 ms, and the last repeats its one-second pass through 1e7 ms without ending.
TEST_F(RecordedSound, StoppedReplacedOrEndlessMusicSendsNoEnd) {
    int ended = 0;
    sound_->musicEnded().connect([&] { ++ended; }, Unowned{});
    sound_->playMusic("Quarter");
    sound_->update(100);
    sound_->stopMusic();
    sound_->update(1000);
    sound_->playMusic("Quarter");
    sound_->update(100);
    sound_->playMusic("NoSuchFile", 1, -1);  // replaces the first track
    sound_->update(1e7);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(rec_->musicPlaying());
    EXPECT_EQ(rec_->musicAsset(), "NoSuchFile");
}

TEST_F(RecordedSound, AnEndHandlerMayStartTheNextTrack) {
    int ended = 0;
    sound_->musicEnded().connect(
        [&] {
            ++ended;
            sound_->playMusic("Quarter");
        },
        Unowned{});
    sound_->playMusic("Quarter");
    sound_->update(250);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(rec_->musicPlaying());
    sound_->update(250);
    EXPECT_EQ(ended, 2);
}

// The length is the data bytes divided by the bytes a second. Where the header claims 0xFFFFFFFF
// bytes, the 800 really present count, which is 400 frames or 50 ms. An empty data chunk is still
// a valid file and gives 0, not nullopt.
TEST_F(SoundDir, WavDurationsComeFromTheHeader) {
    struct Case {
        const char* label;
        WavLayout layout;
        double ms;
    };
    const Case cases[] = {
        {"mono 8 kHz", {.rate = 8000, .frames = 2000}, 250},
        {"stereo 44.1 kHz", {.rate = 44100, .channels = 2, .frames = 44100}, 1000},
        {"chunk before the data", {.rate = 8000, .frames = 800, .extraChunk = true}, 100},
        {"data size larger than the file", {.rate = 8000, .frames = 400, .claimedBytes = 0xFFFFFFFFu}, 50},
        {"empty", {.rate = 8000, .frames = 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeWav(dir_ / "t.wav", c.layout);
        const auto ms = wavDurationMs(dir_ / "t.wav");
        ASSERT_TRUE(ms.has_value());
        EXPECT_NEAR(*ms, c.ms, 1e-6);
    }
}

TEST_F(SoundDir, UnreadableWavsLastOneSecond) {
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(dir_ / "Text.wav") << "this is not a wave file at all, just words";
    std::ofstream(dir_ / "Short.wav") << "RIFF";
    {
        // A RIFF file without a format chunk.
        std::ofstream f(dir_ / "NoFmt.wav", std::ios::binary);
        // The length is given because the zero bytes would end a C string early. The parts are six
        // groups of four, 24 in all, and the RIFF size 0x10 is those 24 less the first 8.
        f.write("RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd", 24);
    }
    EXPECT_EQ(wavDurationMs(dir_ / "Text.wav"), std::nullopt);
    EXPECT_EQ(wavDurationMs(dir_ / "NoFmt.wav"), std::nullopt);
    EXPECT_EQ(wavDurationMs(dir_ / "Absent.wav"), std::nullopt);
    RecordingSoundBackend rec(dir_);
    for (const char* name : {"Text", "Short", "NoFmt", "Absent"}) EXPECT_EQ(rec.durationMs(name), 1000) << name;
    EXPECT_EQ(RecordingSoundBackend({}).durationMs("Anything"), 1000);
}

// The real mixer on SDL's dummy driver: no sound card needed, and playback runs in real time.
class MixerSound : public SoundDir {
protected:
    void SetUp() override {
        SoundDir::SetUp();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) oldDriver_ = old;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeWav(dir_ / "Long.wav", {.rate = 44100, .frames = 44100 * 5});
        writeWav(dir_ / "Blip.wav", {.rate = 44100, .frames = 4410});   // 100 ms
        writeWav(dir_ / "Pass.wav", {.rate = 44100, .frames = 11025});  // 250 ms
    }
    void TearDown() override {
        if (oldDriver_) ::setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
        SoundDir::TearDown();
    }
    std::optional<std::string> oldDriver_;
};

TEST_F(MixerSound, PlaysStopsAndSignalsTheEndOfMusic) {
    auto backend = makeMixerSoundBackend(dir_);
    // The factory answers with a recording backend when the mixer cannot start. That one runs on
    // game time and would prove nothing here, so the test is skipped.
    if (dynamic_cast<RecordingSoundBackend*>(backend.get())) GTEST_SKIP() << "SDL cannot start audio here";
    Sound sound(std::move(backend));

    const ChannelId a = sound.play("Long", 0.5);
    ASSERT_NE(a, 0);
    EXPECT_TRUE(sound.isPlaying(a));
    sound.setVolume(a, 0.2);
    sound.setGlobalVolume(0.5);
    sound.stop(a);
    EXPECT_FALSE(sound.isPlaying(a));

    // The next sound takes the freed mixer channel; the old id must not reach it.
    const ChannelId b = sound.play("Long");
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    sound.stop(a);
    sound.setVolume(a, 0);
    EXPECT_TRUE(sound.isPlaying(b));
    EXPECT_FALSE(sound.isPlaying(a));
    // Here a sound without a file gives id 0, while the recording backend gives it a channel and
    // one second of play.
    EXPECT_EQ(sound.play("NoSuchFile"), 0);

    int ended = 0;
    sound.musicEnded().connect([&] { ++ended; }, Unowned{});
    sound.playMusic("Long", 0.5, -1);
    sound.setMusicVolume(0.3);
    sound.stopMusic();  // a stop is not an end
    // Music ends are noticed during update, so one call is needed to show that the stop left none
    // waiting.
    sound.update(16);
    EXPECT_EQ(ended, 0);

    sound.playMusic("Blip");
    // The clip lasts 100 ms. The deadline turns a signal that never comes into a failed check in
    // place of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sound.update(10);
    }
    EXPECT_EQ(ended, 1);
    // Further updates with no music playing must not send the same end again.
    for (int i = 0; i < 5; ++i) sound.update(10);
    EXPECT_EQ(ended, 1);
    sound.stop(b);
    EXPECT_FALSE(sound.isPlaying(b));
}

TEST_F(MixerSound, MusicLoopsCountRepeats) {
    auto backend = makeMixerSoundBackend(dir_);
    if (dynamic_cast<RecordingSoundBackend*>(backend.get())) GTEST_SKIP() << "SDL cannot start audio here";
    Sound sound(std::move(backend));
    int ended = 0;
    sound.musicEnded().connect([&] { ++ended; }, Unowned{});
    // loops 1 = two passes of 250 ms; SDL_mixer counts passes, so an off-by-one ends it after one.
    // The dummy driver plays in real time, apart from the first buffer or two it takes at once.
    const auto start = std::chrono::steady_clock::now();
    sound.playMusic("Pass", 1, 1);
    const auto deadline = start + std::chrono::seconds(10);
    while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sound.update(5);
    }
    // An assert, because a run that hit the deadline would also pass the time check below.
    ASSERT_EQ(ended, 1);
    // One pass would end near 250 ms and two near 500 ms. 400 ms lies between them and allows 100
    // ms for the buffers taken at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST_F(MixerSound, FallsBackToRecordingWithoutAnAudioDevice) {
    {
        // The block destroys `first` before the driver name changes, so the next backend has to
        // open audio anew and meets the bad name.
        auto first = makeMixerSoundBackend(dir_);
        if (dynamic_cast<RecordingSoundBackend*>(first.get())) GTEST_SKIP() << "SDL cannot start audio here";
        // The device is the process's: a second backend must not fight over its channels.
        auto second = makeMixerSoundBackend(dir_);
        EXPECT_NE(dynamic_cast<RecordingSoundBackend*>(second.get()), nullptr);
    }
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = makeMixerSoundBackend(dir_);
    auto* rec = dynamic_cast<RecordingSoundBackend*>(backend.get());
    ASSERT_NE(rec, nullptr);
    const ChannelId ch = rec->play("Blip", 1, 0);
    EXPECT_TRUE(rec->isPlaying(ch));
    // Blip has 4410 frames at 44100 a second, so 100 ms ends it exactly. A file that was not found
    // would still be playing, as it lasts a second.
    rec->update(100);
    EXPECT_FALSE(rec->isPlaying(ch));  // still uses the WAV lengths from the folder
}
