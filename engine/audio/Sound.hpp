#pragma once
// Sound playback: effects with their own volume, one music channel, a global volume.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Channel.hpp"
#include "engine/core/Signal.hpp"

namespace eng {

/// What actually makes noise; SDL_mixer in the app, a recording stand-in in tests.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    /// Starts an asset; loops 0 = once, n = n extra times, -1 = forever. Returns 0 on failure.
    virtual ChannelId play(const std::string& asset, double volume, int loops) = 0;
    virtual void stop(ChannelId ch) = 0;
    virtual void setVolume(ChannelId ch, double volume) = 0;
    [[nodiscard]] virtual bool isPlaying(ChannelId ch) const = 0;
    virtual void playMusic(const std::string& asset, double volume, int loops) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(double volume) = 0;
    virtual void setGlobalVolume(double volume) = 0;
    /// Called every tick: advances a virtual clock (headless) or polls finished channels.
    virtual void update(double dtMs) { (void)dtMs; }
    /// The music track ended by itself.
    Signal<> musicEnded;
};

/// One sound start, as recorded for tests and dumps.
struct SoundEvent {
    std::string asset;
    double volume = 1;
    int loops = 0;
    bool music = false;
};

/// The game's view of sound: forwards to a backend and remembers what was started.
class Sound {
public:
    explicit Sound(std::unique_ptr<SoundBackend> backend);
    ChannelId play(const std::string& asset, double volume = 1, int loops = 0);
    void stop(ChannelId ch);
    void setVolume(ChannelId ch, double volume);
    [[nodiscard]] bool isPlaying(ChannelId ch) const;
    void playMusic(const std::string& asset, double volume = 1, int loops = 0);
    void stopMusic();
    void setMusicVolume(double volume);
    /// Global volume over everything (0 mutes).
    void setGlobalVolume(double volume);
    [[nodiscard]] double globalVolume() const { return global_; }
    /// The last (up to 50) assets started, oldest first.
    [[nodiscard]] std::vector<std::string> recent() const;
    /// History keeps at least this many of the latest starts (and at most twice as many).
    static constexpr std::size_t kHistoryLimit = 1000;
    /// The latest starts since the last clear, oldest first (for tests): bounded, so a long
    /// afternoon of taps does not grow memory.
    [[nodiscard]] const std::vector<SoundEvent>& history() const { return history_; }
    void clearHistory() {
        history_.clear();
        recent_.clear();
    }
    void update(double dtMs) { backend_->update(dtMs); }
    [[nodiscard]] SoundBackend& backend() { return *backend_; }
    /// Music ended by itself.
    Signal<>& musicEnded() { return backend_->musicEnded; }

private:
    void record(SoundEvent e);
    std::unique_ptr<SoundBackend> backend_;
    std::deque<std::string> recent_;
    std::vector<SoundEvent> history_;
    double global_ = 1;
};

/// Records every call; sounds "play" for the length of their WAV file (or 1 s) in game time.
std::unique_ptr<SoundBackend> makeRecordingSoundBackend(std::filesystem::path soundDir);
/// SDL_mixer output of the WAV files in `soundDir`; falls back to recording if no audio device.
std::unique_ptr<SoundBackend> makeMixerSoundBackend(std::filesystem::path soundDir);

}  // namespace eng
